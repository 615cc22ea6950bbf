// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// velmora_alat zameni: find and replace over a whole file, with the same
// matching and refusals as the window's "Zameni sve".
#include "platforma/greske.h"
#include "platforma/kodne_strane.h"
#include "subtitle/kontrole.h"
#include "subtitle/vrste_dokumenta.h"
#include "un_izmene/pretraga.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// Text in the shared list behind kontrole() is replaced between one load and one save, and a short
// report goes to stdout. A wrong call is answered with pogresno's code 2 before the document is
// loaded, while a greska from the load, the replacing, the save or the report passes up to
// pokreni_alat, which gives 1. The search is built first, then the lines are loaded and the code
// page settled, because the replacing is given that code page.
void ispisi_alata(std::string_view tekst);  // velmora_alat.cpp

namespace {
const char* const
    upotreba_zamene = "upotreba:\n"
                      "  velmora_alat zameni ULAZ IZLAZ TRAZI ZAMENA [--regex] [--zanemari-velika-mala]\n"
                      "                      [--cele-reci] [--kodna-strana KS] [--vreme] [--]\n"
                      "\n"
                      "TRAZI i ZAMENA su UTF-8. Uz --regex TRAZI je regularni izraz, a \\1..\\9 u ZAMENI su\n"
                      "njegove grupe. Uz --cele-reci pogodak ne sme imati slovo, cifru ili _ odmah pre\n"
                      "ili posle sebe. KS: UTF-8, Windows-1250, Windows-1251, Windows-1252, ISO-8859-2,\n"
                      "ISO-8859-5; bez nje se kodna strana prepoznaje kao u prozoru. Posle -- nijedan\n"
                      "argument nije opcija (TRAZI ili ZAMENA koji pocinju sa --).\n";

// Returns the code so that a caller can write "return pogresno(...)". Throwing losi_argumenti
// instead would make the pokreni_alat around izvrsi print the general usage text, not this one.
int pogresno(const std::string& poruka)
{
    std::fprintf(stderr, "velmora_alat: %s\n\n%s", poruka.c_str(), upotreba_zamene);
    return 2;
}

// Seconds from an arbitrary start, unaffected by changes of the system time; subtract two readings
// to get a duration.
double sada()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

// `a` still has the subcommand's name at index 0, so the options are read from 1.
int alat_zameni(std::vector<std::string> a)
{
    Topcije_pretrage o;
    bool vreme = false;
    std::optional<kodna_strana> zadata;
    std::vector<std::string> polozajni;
    std::set<std::string> navedene;
    bool samo_polozajni = false;
    for (std::size_t i = 1; i < a.size(); ++i) {
        // A text to search for that begins with "--" comes after "--".
        if (samo_polozajni || a[i].size() <= 2 || a[i].rfind("--", 0) != 0) {
            // The first "--" is a switch and a later one is text: in "-- a.srt b.srt -- x" the
            // second is TRAZI. An empty argument is kept as well, so ZAMENA may be empty.
            if (a[i] == "--" && !samo_polozajni)
                samo_polozajni = true;
            else
                polozajni.push_back(a[i]);
            continue;
        }
        const bool opcija = a[i] == "--regex" || a[i] == "--zanemari-velika-mala" || a[i] == "--cele-reci" ||
                            a[i] == "--vreme" || a[i] == "--kodna-strana";
        if (!opcija)
            return pogresno("nepoznata opcija: " + a[i]);
        // A second code page would silently win over the first.
        if (!navedene.insert(a[i]).second)
            return pogresno("opcija " + a[i] + " je navedena dva puta");
        if (a[i] == "--regex") {
            o.regularni_izraz = true;
        } else if (a[i] == "--zanemari-velika-mala") {
            o.razlikuj_velika_mala = false;
        } else if (a[i] == "--cele-reci") {
            o.cele_reci = true;
        } else if (a[i] == "--vreme") {
            vreme = true;
        } else if (a[i] == "--kodna-strana") {
            if (i + 1 >= a.size())
                return pogresno("--kodna-strana trazi ime kodne strane");
            // ++i steps over the value, so it is not read again as a positional argument, and the
            // message below names the value and not the option. An unknown name comes back here as
            // an empty optional.
            zadata = kodna_strana_po_imenu(a[++i]);
            if (!zadata)
                return pogresno("nepoznata kodna strana: " + a[i]);
        }
    }
    if (polozajni.size() != 4)
        return pogresno("zameni trazi 4 argumenta");
    const std::string &ulaz = polozajni[0], &izlaz = polozajni[1];
    const Tvrsta_dokumenta* vrsta = vrsta_fajla(ulaz);
    if (!vrsta)
        return pogresno("fajl mora imati ekstenziju .srt ili .sub: " + ulaz);
    // An unknown extension of IZLAZ gives null, which differs from the kind found for ULAZ, so
    // this one test covers it too.
    if (vrsta_fajla(izlaz) != vrsta)
        return pogresno("IZLAZ mora imati ekstenziju " + std::string(vrsta->ekstenzija));
    // Bytes that are not UTF-8 would become private-use characters that
    // match nothing or are reported as missing from the code page.
    for (const char* ime : {"TRAZI", "ZAMENA"})
        if (!ispravan_utf8(polozajni[ime[0] == 'T' ? 2 : 3]))
            return pogresno(std::string(ime) + " nije ispravan UTF-8 tekst");
    // The two texts are UTF-8 whatever --kodna-strana says; that option concerns the document.
    o.trazi = dekodiraj(polozajni[2], kodna_strana::utf8);
    o.zamena = dekodiraj(polozajni[3], kodna_strana::utf8);
    // The optional lets the search be built inside the try and used after it. A pattern it refuses
    // is a wrong argument, code 2, and is found before the lists are emptied.
    std::optional<pretraga> p;
    try {
        p.emplace(o);
    } catch (const greska& g) {
        return pogresno(g.what());
    }

    const double t0 = sada();
    obrisi_liste();
    // A first guess from the file, used again once the lines are loaded; a code page given by the
    // user wins in both places.
    const kodna_strana pretpostavka = zadata.value_or(prepoznaj_kodnu_stranu_fajla(ulaz));
    vrsta->ucitaj(ulaz);
    // A reference and not a copy: zapamti gets a file name and no list, so the replacements must
    // land in the shared one.
    lista_linija& linije = kontrole().linije;
    const kodna_strana ks = zadata.value_or(prepoznaj_kodnu_stranu_dokumenta(linije, pretpostavka));
    const double t1 = sada();
    // Every check comes before the first line goes in: a refusal leaves
    // the document, and the output file, untouched.
    const Tbroj_pogodaka z = zameni_u_listi(*p, *vrsta, linije, ks);
    const double t2 = sada();
    // Saved also when nothing matched, so IZLAZ is written on a run without hits too.
    vrsta->zapamti(izlaz);
    const double t3 = sada();

    std::string izvestaj = "unosa: " + std::to_string(linije.broj()) + "\nkodna strana: " + ime_kodne_strane(ks) +
                           "\npromenjeno: " + std::to_string(z.unosa) + "\nzamena: " + std::to_string(z.pogodaka) +
                           "\n";
    if (vreme) {
        char faze[128];
        std::snprintf(faze, sizeof faze, "citanje: %.3f s\noperacija: %.3f s\npisanje: %.3f s\n", t1 - t0, t2 - t1,
                      t3 - t2);
        izvestaj += faze;
    }
    // This comes after the save, so a failed print gives code 1 although IZLAZ is already written.
    ispisi_alata(izvestaj);
    return 0;
}
