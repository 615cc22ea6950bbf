// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The SRT reader on any bytes: it fails with one of the program's own
// failures or gives a document; a document it gave is written without
// failing, reads back with the same entries, times and non-empty text
// lines, and a second round changes nothing more.
#include "fuzz_linije.h"
#include "fuzz_pomoc.h"
#include "platforma/fajl.h"
#include "platforma/greske.h"
#include "platforma/dokument.h"
#include "platforma/progres.h"
#include "subtitle/vrste_dokumenta.h"
#include "un_srt/un_srt.h"
#include "un_str/un_str.h"

constexpr const Tvrsta_dokumenta& vrsta = vrsta_srt;

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* p, std::size_t n)
{
    static const std::string ulaz = privremena_putanja("ulaz", vrsta.ekstenzija),
                             izlaz = privremena_putanja("izlaz", vrsta.ekstenzija),
                             izlaz2 = privremena_putanja("izlaz2", vrsta.ekstenzija);
    zapisi_fajl(ulaz, kao_tekst(p, n));
    Tdokument d;
    progres napredak;
    try {
        vrsta.ucitaj_dokument(d, napredak, ulaz);
    } catch (const greska&) {
        // A failure keeps the entries read so far and numbers nothing.
        PROVERI(vrsta.lista(d).broj() == 1);
        return 0;
    }
    std::vector<std::string> prvi = unosi_dokumenta(d);
    PROVERI(vrsta.lista(d).broj() == static_cast<int>(prvi.size()) + 1);
    for (std::size_t i = 0; i < prvi.size(); ++i)
        PROVERI(vrsta.lista(d).tekst(static_cast<int>(i) + 1) == u_tekst(static_cast<int>(i) + 1));

    vrsta.zapamti_dokument(d, napredak, izlaz);
    obrisi_liste(d);
    vrsta.ucitaj_dokument(d, napredak, izlaz);
    std::vector<std::string> drugi = unosi_dokumenta(d);
    PROVERI(drugi.size() == prvi.size());
    for (std::size_t i = 0; i < prvi.size(); ++i) {
        // Times survive exactly; text survives up to the "|" rules.
        PROVERI(prvi[i].substr(0, 20) == drugi[i].substr(0, 20));
        tekst_linije a, b;
        srt_procitaj_red(prvi[i], d.memo_linija);
        a.dodeli(d.memo_linija);
        srt_procitaj_red(drugi[i], d.memo_linija);
        b.dodeli(d.memo_linija);
        std::vector<std::string> bez_praznih;
        for (const std::string& l : kao_vektor(a))
            if (!l.empty())
                bez_praznih.push_back(l);
        PROVERI(kao_vektor(b) == bez_praznih);
    }
    vrsta.zapamti_dokument(d, napredak, izlaz2);
    PROVERI(procitaj_fajl(izlaz2) == procitaj_fajl(izlaz));
    return 0;
}
