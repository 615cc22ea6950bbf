// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// SUB entry lines: an encoded entry decodes to what was encoded, up to the
// empty-line rules; any line decodes without failing, and its re-encoded
// form decodes to the same frames and lines.
#include "fuzz_linije.h"
#include "fuzz_pomoc.h"
#include "platforma/greske.h"
#include "platforma/dokument.h"
#include "un_str/un_str.h"
#include "un_sub/un_sub.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* p, std::size_t n)
{
    tekst_linije memo;  // the decodes' scratch list
    if (n < 8)
        return 0;
    std::int32_t a, b;
    std::memcpy(&a, p, 4);
    std::memcpy(&b, p + 4, 4);
    std::string_view t = kao_tekst(p + 8, n - 8);

    tekst_linije linije = linije_iz(t);
    try {
        std::string red = sub_napisi_red(Tsub_red{&linije, a, b});
        PROVERI(red.size() <= najduza_stavka);
        Tsub_red d = sub_procitaj_red(red, memo);
        PROVERI(d.tekst == &memo);
        PROVERI(d.pocetak == a && d.kraj == b);
        std::string okvir = "{" + u_tekst(a) + "}{" + u_tekst(b) + "}";
        PROVERI(red.compare(0, okvir.size(), okvir) == 0);
        PROVERI(kao_vektor(*d.tekst) == ocekivane_linije(std::string_view(red).substr(okvir.size())));
        // Lines the encoder wrote come back as they were, unless they begin
        // or end empty.
        if (linije.broj() > 0 && !linije.linija(0).empty() && !linije.linija(linije.broj() - 1).empty())
            PROVERI(kao_vektor(*d.tekst) == kao_vektor(linije));
    } catch (const greska_duzine&) {
    }

    std::string_view sirov = kao_tekst(p, n);
    Tsub_red d = sub_procitaj_red(sirov, memo);
    tekst_linije kopija;
    kopija.dodeli(*d.tekst);
    try {
        std::string ponovo = sub_napisi_red(Tsub_red{&kopija, d.pocetak, d.kraj});
        Tsub_red e = sub_procitaj_red(ponovo, memo);
        PROVERI(e.pocetak == d.pocetak && e.kraj == d.kraj);
        PROVERI(kao_vektor(*e.tekst) == ocekivane_linije(spoji(kopija)));
    } catch (const greska_duzine&) {
    }
    return 0;
}
