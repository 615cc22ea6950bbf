// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// SRT entry lines: an encoded entry decodes to what was encoded, up to the
// empty-line rules; any line either decodes or fails with the conversion
// failure, and what decodes re-encodes to a line that decodes the same.
#include "fuzz_linije.h"
#include "fuzz_pomoc.h"
#include "platforma/greske.h"
#include "platforma/dokument.h"
#include "un_srt/un_srt.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* p, std::size_t n)
{
    tekst_linije memo;  // the decodes' scratch list
    if (n < 5)
        return 0;
    std::string_view t = kao_tekst(p + 5, n - 5);
    Tsrt_vreme a{(p[0] * 60 + p[1] % 60) / 86400.0, (p[2] * 7 + p[4]) % 1000};
    Tsrt_vreme b{(p[3] * 300 + p[1]) / 86400.0, (p[4] * 13 + p[2]) % 1000};

    tekst_linije linije = linije_iz(t);
    try {
        std::string red = srt_napisi_red(Tsrt_red{&linije, a, b});
        PROVERI(red.size() <= najduza_stavka);
        Tsrt_red d = srt_procitaj_red(red, memo);
        PROVERI(d.tekst == &memo);
        PROVERI(kao_vektor(*d.tekst) == ocekivane_linije(red.substr(20)));
        PROVERI(srt_vreme_u_prikaz(d.pocetak) == srt_vreme_u_prikaz(a));
        PROVERI(srt_vreme_u_prikaz(d.kraj) == srt_vreme_u_prikaz(b));
        if (linije.broj() > 0 && !linije.linija(0).empty() && !linije.linija(linije.broj() - 1).empty())
            PROVERI(kao_vektor(*d.tekst) == kao_vektor(linije));
    } catch (const greska_duzine&) {
        PROVERI(20 + spoji(linije).size() > najduza_stavka);
    }

    std::string_view sirov = kao_tekst(p, n);
    try {
        Tsrt_red d = srt_procitaj_red(sirov, memo);
        std::vector<std::string> prve = kao_vektor(*d.tekst);
        PROVERI(prve == ocekivane_linije(sirov.size() > 20 ? sirov.substr(20) : std::string_view{}));
        tekst_linije kopija;
        kopija.dodeli(*d.tekst);
        std::string ponovo = srt_napisi_red(Tsrt_red{&kopija, d.pocetak, d.kraj});
        Tsrt_red e = srt_procitaj_red(ponovo, memo);
        PROVERI(kao_vektor(*e.tekst) == ocekivane_linije(spoji(kopija)));
        PROVERI(srt_napisi_red(Tsrt_red{e.tekst, e.pocetak, e.kraj}).substr(0, 20) == ponovo.substr(0, 20));
    } catch (const greska_konverzije&) {
        PROVERI(memo.broj() == 0);
    } catch (const greska_duzine&) {
    }
    return 0;
}
