// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The application object's services: its title, the one guard that every
// event handler runs through, the failure display and the plain message box.
#pragma once

#include "platforma/vidzeti/kodna_strana.h"

#include <functional>
#include <string>

class QWidget;

// The title is the caption of every message box ("Velmora").
void postavi_naslov_aplikacije(const std::string& naslov);
const std::string& naslov_aplikacije();

// Runs f so that no exception ever reaches Qt's event loop: a greska, any
// other std::exception (bad_alloc included) and anything else thrown is
// shown by the failure display. Returns false when something was caught.
bool izvrsi_bezbedno(const std::function<void()>& f);

// True while a handler runs through izvrsi_bezbedno. A command that draws
// its progress lets window-system events through meaning no user input;
// what would start another command then (a dropped file) checks this.
bool komanda_u_toku();

// Failure display: modal box, caption the title, stop icon, one OK; the
// text is tekst_greske(poruka) (a full stop added where it belongs). A
// dialog that asked for the failing value passes itself as `vlasnik`: the
// box then stands over it, not over whatever window is behind it.
void prikazi_gresku(const std::string& poruka, QWidget* vlasnik = nullptr);

// Plain message box: modal, centred on the screen, caption the title, no
// icon, one "OK" button that answers both Enter and Esc.
void prikazi_poruku(const std::string& tekst);

// Question box: modal, centred on the screen, caption the title, a question
// icon, the buttons "Da" and "Ne"; "Ne" is the default (Enter) and Esc
// answers it too. True for "Da".
bool pitaj_da_ne(const std::string& tekst);

// Test seam: while set, the boxes are not shown but handed over here.
// `tekst` is the text the box would show, as bytes (for the failure
// display with its full stop already added). A question is answered as
// postavi_odgovor_na_pitanja says, "Ne" until it is called; setting or
// clearing the seam sets the answer back to "Ne".
struct zapis_poruke {
    bool greska;
    std::string tekst;
    std::string naslov;    // the caption the box would carry
    bool pitanje = false;  // a question of pitaj_da_ne
};
void postavi_presretac_poruka(std::function<void(const zapis_poruke&)> presretac);
void postavi_odgovor_na_pitanja(bool da);
