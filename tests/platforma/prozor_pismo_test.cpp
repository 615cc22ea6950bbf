// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The windows' typeface: the metric-compatible face at 5/4 px per point,
// and without it a face whose digits are no wider.
#include "platforma/vidzeti/pismo.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <gtest/gtest.h>

TEST(Pismo, LiberationSansUZamisljenojVeliciniIliZamenaKojaNijeSira)
{
    const struct {
        QFont pismo;
        const char* lice;  // nullptr: whatever the fallback is
        int najvise_piksela;
    } slucajevi[] = {
        {font_prozora(8), "Liberation Sans", 10},
        {font_prozora(12), "Liberation Sans", 15},
        {pismo({QStringLiteral("Nema Takvog Pisma")}, 10), nullptr, 10},
        {pismo({QStringLiteral("Nema Takvog Pisma")}, 15), nullptr, 15},
    };
    for (const auto& s : slucajevi) {
        const QFontInfo i(s.pismo);
        if (s.lice) {
            EXPECT_EQ(i.family(), QString::fromLatin1(s.lice));
            EXPECT_EQ(i.pixelSize(), s.najvise_piksela);
        } else {
            EXPECT_LE(i.pixelSize(), s.najvise_piksela);
        }
        // Arial's digits are 0.556 em wide.
        EXPECT_LE(QFontMetricsF(s.pismo).horizontalAdvance(QStringLiteral("0123456789")),
                  10 * 0.556 * s.najvise_piksela + 0.5)
            << i.family().toStdString() << " " << i.pixelSize();
    }
}
