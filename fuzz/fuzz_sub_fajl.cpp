// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The SUB reader on any bytes: the lines come in as they are, are written
// back as they are, and read again give the same entry lines.
#include "fuzz_linije.h"
#include "fuzz_pomoc.h"
#include "platforma/fajl.h"
#include "platforma/greske.h"
#include "platforma/dokument.h"
#include "platforma/progres.h"
#include "subtitle/vrste_dokumenta.h"
#include "un_sub/un_sub.h"

constexpr const Tvrsta_dokumenta& vrsta = vrsta_sub;

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* p, std::size_t n)
{
    static const std::string ulaz = privremena_putanja("ulaz", vrsta.ekstenzija),
                             izlaz = privremena_putanja("izlaz", vrsta.ekstenzija);
    std::string_view t = kao_tekst(p, n);
    zapisi_fajl(ulaz, t);
    Tdokument d;
    progres napredak;
    try {
        vrsta.ucitaj_dokument(d, napredak, ulaz);
    } catch (const greska_duzine&) {
        PROVERI(d.linije.broj() == 0);
        return 0;
    } catch (const greska_fajla&) {
        // Refused as no 8-bit text: a mark of UTF-16 or UTF-32, or a NUL
        // with other bytes after it.
        PROVERI(d.linije.broj() == 0);
        const std::size_t nul = t.find('\0');
        PROVERI(t.substr(0, 2) == "\xFF\xFE" || t.substr(0, 2) == "\xFE\xFF" ||
                t.substr(0, 4) == std::string_view("\0\0\xFE\xFF", 4) ||
                (nul != std::string_view::npos && t.find_first_not_of('\0', nul) != std::string_view::npos));
        return 0;
    }
    std::vector<std::string> prvi = unosi_dokumenta(d);
    std::string ocekivano;
    for (const std::string& l : prvi)
        ocekivano += l + "\r\n";
    vrsta.zapamti_dokument(d, napredak, izlaz);
    std::string zapisano = procitaj_fajl(izlaz);
    PROVERI(zapisano == ocekivano);
    // Without NUL and with CR LF breaks only, the file comes back byte for byte.
    if (t.find('\0') == std::string_view::npos && t == ocekivano)
        PROVERI(zapisano == std::string(t));
    obrisi_liste(d);
    vrsta.ucitaj_dokument(d, napredak, izlaz);
    PROVERI(unosi_dokumenta(d) == prvi);
    PROVERI(vrsta.lista(d).broj() == static_cast<int>(prvi.size()) + 1);
    return 0;
}
