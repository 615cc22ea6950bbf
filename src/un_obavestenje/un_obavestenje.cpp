// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "un_obavestenje/un_obavestenje.h"

#include "platforma/vidzeti/ime_fajla.h"
#include "platforma/vidzeti/pismo.h"

#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

Tform_obavestenje* form_obavestenje = nullptr;

namespace {
// The frame of a captioned window adds about this much around the client
// area, which makes the outer size 260 x 126.
constexpr int sirina_klijenta = 252;
constexpr int visina_klijenta = 99;
// The text's place in the layout, and the margin it keeps from the edge.
constexpr int levo = 61;
constexpr int razmak = 4;

// The path as it fits `sirina`: whole, or with the middle of its folder
// part left out ("/home/.../filmovi/ime.srt"); the last component stays
// whole even when nothing of the folders fits beside it.
QString skraceno(const QString& put, const QFontMetrics& m, int sirina)
{
    if (m.horizontalAdvance(put) <= sirina)
        return put;
    const qsizetype kosa = put.lastIndexOf(QLatin1Char('/'));
    if (kosa < 0)
        return put;
    const QString ime = put.mid(kosa);
    const int za_folder = sirina - m.horizontalAdvance(ime);
    const QString folder = m.elidedText(put.left(kosa), Qt::ElideMiddle, std::max(0, za_folder));
    return (folder.isEmpty() ? QString(QChar(0x2026)) : folder) + ime;
}
}  // namespace

Tform_obavestenje::Tform_obavestenje(QWidget* parent) : forma(parent)
{
    setupUi(this);
    setFont(font_prozora(8));
    postavi_klijentsku_velicinu(sirina_klijenta, visina_klijenta);
    postavi_ivice(false, false, false);
    // The notice is drawn while a command runs; it never takes the focus or
    // the activation from the editor window behind it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    text_progres->adjustSize();
    // Only the editor window's close ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);
}

Tform_obavestenje::~Tform_obavestenje()
{
    if (form_obavestenje == this)
        form_obavestenje = nullptr;
}

void Tform_obavestenje::postavi_tekst(const std::string& tekst)
{
    tekst_ = tekst;
    const QFontMetrics m(text_progres->font());
    const QString prikaz = skraceno(ime_u_qstring(tekst), m, sirina_klijenta - levo - razmak);
    text_progres->setText(prikaz);
    text_progres->adjustSize();
    // A name that alone is wider than the room right of its place starts
    // further left, as far as the window allows.
    const int x = std::clamp(sirina_klijenta - razmak - text_progres->width(), razmak, levo);
    text_progres->move(x, text_progres->y());
}

std::string Tform_obavestenje::tekst() const
{
    return tekst_;
}

void Tform_obavestenje::na_prikaz()
{
    centriraj();
}
