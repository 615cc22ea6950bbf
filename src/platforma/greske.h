// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Failures the program raises. Each carries the exact text the user sees;
// the failure display adds the final full stop where it belongs.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// Every failure of the program derives from this; anything else escaping a
// handler is a programming error.
class greska : public std::runtime_error {
public:
    explicit greska(const std::string& poruka) : std::runtime_error(poruka) {}
};

// "'%s' is not a valid time" and "'%s' is not a valid integer value".
class greska_konverzije : public greska {
public:
    using greska::greska;
    static greska_konverzije nije_vreme(std::string_view tekst);
    static greska_konverzije nije_broj(std::string_view tekst);
};

// "List index out of bounds (%d)".
class greska_liste : public greska {
public:
    using greska::greska;
    static greska_liste van_granica(long long indeks);
};

// A line that does not fit one item of the entry list (4095 characters).
class greska_duzine : public greska {
public:
    using greska::greska;
    static greska_duzine predugacak_red(std::size_t duzina);
};

// Whole-file load and save of line lists.
class greska_fajla : public greska {
public:
    using greska::greska;
    static greska_fajla ne_otvara(std::string_view ime);  // Cannot open file %s
    static greska_fajla ne_kreira(std::string_view ime);  // Cannot create file %s
    static greska_fajla pisanje();                        // Stream write error
    // A document's file that is no 8-bit text (see platforma/citanje.h).
    static greska_fajla nul_bajt(unsigned long long mesto);
    static greska_fajla nije_8_bitni(std::string_view kod);  // "UTF-16", "UTF-32"
};

// Record-file I/O errors, carrying a code (2, 3, 4, 5, 100, 101 or the
// system's own code) and the message that goes with it.
class greska_ui : public greska {
public:
    greska_ui(int kod, const std::string& poruka) : greska(poruka), kod_(kod) {}
    static greska_ui za_kod(int kod);
    int kod() const { return kod_; }

private:
    int kod_;
};

// The text the failure display shows for a message: a full stop is added
// when the message is not empty and its last byte sorts after '.'.
std::string tekst_greske(std::string_view poruka);
