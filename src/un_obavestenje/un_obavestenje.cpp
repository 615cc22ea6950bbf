// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "un_obavestenje/un_obavestenje.h"

#include "platforma/vidzeti/ime_fajla.h"
#include "platforma/vidzeti/pismo.h"

#include <QLabel>

Tform_obavestenje* form_obavestenje = nullptr;

namespace {
// The frame of a captioned window adds about this much around the client
// area, which makes the outer size 260 x 126.
constexpr int sirina_klijenta = 252;
constexpr int visina_klijenta = 99;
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
    text_progres->setText(ime_u_qstring(tekst));
    text_progres->adjustSize();
}

std::string Tform_obavestenje::tekst() const
{
    return ime_u_bajtove(text_progres->text());
}

void Tform_obavestenje::na_prikaz()
{
    centriraj();
}
