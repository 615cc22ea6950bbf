// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platforma/vidzeti/pismo.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>

// Chooses a font sized in pixels: font_prozora converts points in whole numbers, so 9 pt gives 45
// / 4 = 11 px, and pismo takes the first installed family or shrinks the system font.
QFont font_prozora(int tacaka)
{
    // Arimo is the same face under its other name.
    return pismo({QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Arial")}, tacaka * 5 / 4);
}

QFont pismo(const QStringList& lica, int piksela)
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    f.setPixelSize(piksela);
    for (const QString& lice : lica) {
        if (QFontDatabase::hasFamily(lice)) {
            f.setFamily(lice);
            return f;
        }
    }
    // At 10 px the ten digits may take 55.6 px together; the loop goes no lower than 7 px, even if
    // they are still wider.
    const double cifra = 0.556 * piksela;
    for (int p = piksela; p > 6; --p) {
        f.setPixelSize(p);
        if (QFontMetricsF(f).horizontalAdvance(QStringLiteral("0123456789")) <= 10 * cifra)
            break;
    }
    return f;
}
