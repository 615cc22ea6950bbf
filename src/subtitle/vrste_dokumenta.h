// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The two kinds of document, SRT and SUB, in one table: what the commands,
// the bench and the fuzz targets ask of a kind (its name, extension, save
// filter, template line, position list, reader and writer) is read here.
#pragma once

#include "subtitle/kontrole.h"
#include "un_srt/un_srt.h"
#include "un_sub/un_sub.h"

#include <cstdint>
#include <string>
#include <string_view>

struct Tvrsta_dokumenta {
    std::string_view ime;         // "srt", "sub"
    std::string_view naziv;       // as messages name it: "SRT", "SUB"
    std::string_view ekstenzija;  // ".srt", ".sub"
    std::string_view filter;      // the save dialog's filter
    std::string_view prazan_red;  // the entry line of a new entry
    lista_pozicija Tdokument::*pozicije;
    // The reader and writer over a document and a progress sink, and the
    // same over the window's document.
    void (*ucitaj_dokument)(Tdokument& d, progres& napredak, const std::string& ime_fajla);
    void (*zapamti_dokument)(Tdokument& d, progres& napredak, const std::string& ime_fajla);
    void (*ucitaj)(const std::string& ime_fajla);
    void (*zapamti)(const std::string& ime_fajla);

    lista_pozicija& lista(Tdokument& d) const { return d.*pozicije; }
    lista_pozicija& lista() const { return lista(kontrole()); }

    // The position operations, one for both kinds (srt_pozicija, sub_pozicija, ...).
    std::int32_t pozicija() const;
    std::int32_t memorija() const;
    void ubaci_red() const;
    void izbrisi_red() const;
};

inline constexpr Tvrsta_dokumenta vrste_dokumenta[] = {
    {"srt", "SRT", ".srt", "SRT|*.srt", srt_prazan_red, &Tdokument::lista_pozicijasrt, &srt_ucitaj_fajl,
     &srt_zapamti_fajl, &srt_ucitaj_fajl, &srt_zapamti_fajl},
    {"sub", "SUB", ".sub", "SUB|*.sub", sub_prazan_red, &Tdokument::lista_pozicijasub, &sub_ucitaj_fajl,
     &sub_zapamti_fajl, &sub_ucitaj_fajl, &sub_zapamti_fajl},
};
inline constexpr const Tvrsta_dokumenta& vrsta_srt = vrste_dokumenta[0];
inline constexpr const Tvrsta_dokumenta& vrsta_sub = vrste_dokumenta[1];

// The kind of that name ("srt"), of that save filter, or of a file name's
// extension in any case; nullptr when none is.
const Tvrsta_dokumenta* vrsta_po_imenu(std::string_view ime);
const Tvrsta_dokumenta* vrsta_po_filteru(std::string_view filter);
const Tvrsta_dokumenta* vrsta_fajla(std::string_view ime_fajla);

// The extension of a file name: from its last '.' to the end, provided no
// folder separator follows that dot; otherwise empty.
std::string ekstenzija_fajla(std::string_view ime);

// The name a save writes for a document of kind `vrsta`: a name without an
// extension gets the kind's one; a name with the kind's extension (in any
// case) stays as it is; any other extension is refused with a greska naming
// the one expected. With no kind (nullptr) there is nothing to save.
std::string ime_za_pamcenje(const std::string& ime, const Tvrsta_dokumenta* vrsta);

// The name the save dialog offers for a document of kind `vrsta` last
// opened or saved as `ime`: that name, with the kind's extension in place
// of another one (a converted document); empty for a new document.
std::string ponudjeno_ime(const std::string& ime, const Tvrsta_dokumenta* vrsta);
// The folder part of a file name (without the last '/'), "/" for a file
// of the root folder, empty for a bare name.
std::string folder_fajla(const std::string& ime);
