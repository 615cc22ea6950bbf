// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// velmora_alat: the timing tools from the command line, with the program's
// own readers, writers and tools. The kind of a file is its extension; the
// output is written by the program's safe save, so it may be the input.
//
//   velmora_alat pomeri ULAZ IZLAZ POMAK [--od K]
//   velmora_alat sinhronizuj ULAZ IZLAZ I VREME_I J VREME_J
//   velmora_alat fps ULAZ IZLAZ OD DO
//   velmora_alat pretvori ULAZ IZLAZ BROJ_FREJMOVA
//   velmora_alat zameni ULAZ IZLAZ TRAZI ZAMENA [...] (zameni.cpp)
//
// Exit 0 on success, 1 with the program's message when a tool or a file
// fails, 2 with the usage text when the arguments are wrong.
#include "platforma/greske.h"
#include "subtitle/kontrole.h"
#include "subtitle/vrste_dokumenta.h"
#include "un_srt/un_srt.h"
#include "un_sub/un_sub.h"
#include "un_vremena/un_vremena.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

int alat_zameni(std::vector<std::string> argumenti);

namespace {
const char* const upotreba = "upotreba:\n"
                             "  velmora_alat pomeri ULAZ IZLAZ POMAK [--od K]\n"
                             "  velmora_alat sinhronizuj ULAZ IZLAZ I VREME_I J VREME_J\n"
                             "  velmora_alat fps ULAZ IZLAZ OD DO\n"
                             "  velmora_alat pretvori ULAZ IZLAZ BROJ_FREJMOVA\n"
                             "  velmora_alat zameni ULAZ IZLAZ TRAZI ZAMENA [--regex] [--zanemari-velika-mala]\n"
                             "               [--kodna-strana KS]\n"
                             "  (uz svaku i --vreme: koliko je trajala svaka faza)\n"
                             "\n"
                             "Vrsta fajla se bira po ekstenziji, .srt ili .sub. POMAK i vremena su za SRT\n"
                             "[-]HH:MM:SS,mmm, za SUB broj frejmova. I i J su pozicije unosa (1, 2, ...).\n"
                             "Broj frejmova: npr. 25, 23.976 (24000/1001), 29.97, 59.94 ili 24000/1001.\n"
                             "fps menja frejmove SUB fajla sa OD na DO; pretvori pravi SUB od SRT i obrnuto.\n";

// Wrong arguments: the message, then the usage text, exit code 2.
struct losi_argumenti {
    std::string poruka;
};

// The kind of a file by its extension, from the program's table of kinds.
const Tvrsta_dokumenta& vrsta(const std::string& ime)
{
    if (const Tvrsta_dokumenta* v = vrsta_fajla(ime))
        return *v;
    throw losi_argumenti{"fajl mora imati ekstenziju .srt ili .sub: " + ime};
}

// A value read with one of the tools' readers; its complaint is an argument error.
template <class F>
auto vrednost(F citaj, const std::string& tekst)
{
    try {
        return citaj(tekst);
    } catch (const greska& g) {
        throw losi_argumenti{g.what()};
    }
}

double sada()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int izvrsi(std::vector<std::string> a)
{
    if (!a.empty() && a[0] == "zameni")
        return alat_zameni(std::move(a));
    bool vreme = false;
    std::string od_k;
    for (std::size_t i = 0; i < a.size();) {
        if (a[i] == "--vreme") {
            vreme = true;
            a.erase(a.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (a[i] == "--od") {
            if (i + 1 >= a.size())
                throw losi_argumenti{"--od trazi poziciju"};
            od_k = a[i + 1];
            a.erase(a.begin() + static_cast<std::ptrdiff_t>(i), a.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        } else {
            ++i;
        }
    }
    if (a.empty())
        throw losi_argumenti{"nije navedena komanda"};
    const std::string& komanda = a[0];
    const std::size_t potrebno = komanda == "pomeri"        ? 4
                                 : komanda == "sinhronizuj" ? 7
                                 : komanda == "fps"         ? 5
                                 : komanda == "pretvori"    ? 4
                                                            : 0;
    if (potrebno == 0)
        throw losi_argumenti{"nepoznata komanda: " + komanda};
    if (a.size() != potrebno)
        throw losi_argumenti{komanda + " trazi " + std::to_string(potrebno - 1) + " argumenta"};
    if (!od_k.empty() && komanda != "pomeri")
        throw losi_argumenti{"--od ide samo uz pomeri"};

    const std::string &ulaz = a[1], &izlaz = a[2];
    const Tvrsta_dokumenta& vrsta_ulaza = vrsta(ulaz);
    const Tvrsta_dokumenta& vrsta_izlaza = vrsta(izlaz);
    const bool srt = &vrsta_ulaza == &vrsta_srt;

    // Every value is checked before any file is read.
    std::function<Tishod_vremena()> alat;
    if (komanda == "pomeri") {
        const std::int64_t pomak = srt ? vrednost(procitaj_srt_pomak, a[3]) : vrednost(procitaj_sub_pomak, a[3]);
        const std::int32_t k = od_k.empty() ? 1 : vrednost(procitaj_poziciju, od_k);
        alat = [=] { return srt ? srt_pomeri_vremena(pomak, k) : sub_pomeri_vremena(pomak, k); };
    } else if (komanda == "sinhronizuj") {
        auto vreme_unosa = [&](const std::string& t) {
            return srt ? vrednost(procitaj_srt_vreme, t) : vrednost(procitaj_frejm, t);
        };
        const std::int32_t i = vrednost(procitaj_poziciju, a[3]), j = vrednost(procitaj_poziciju, a[5]);
        const std::int64_t vi = vreme_unosa(a[4]), vj = vreme_unosa(a[6]);
        alat = [=] { return srt ? srt_sinhronizuj(i, vi, j, vj) : sub_sinhronizuj(i, vi, j, vj); };
    } else if (komanda == "fps") {
        if (srt)
            throw losi_argumenti{"fps menja broj frejmova SUB fajla; SRT vremena ne zavise od njega"};
        const Tbroj_frejmova r1 = vrednost(procitaj_broj_frejmova, a[3]), r2 = vrednost(procitaj_broj_frejmova, a[4]);
        alat = [=] { return sub_promeni_broj_frejmova(r1, r2); };
    } else {
        const Tbroj_frejmova r = vrednost(procitaj_broj_frejmova, a[3]);
        alat = [=] { return srt ? srt_u_sub(r) : sub_u_srt(r); };
    }
    const bool druga_vrsta = komanda == "pretvori";
    const bool trazi_srt = srt != druga_vrsta;
    if ((&vrsta_izlaza == &vrsta_srt) != trazi_srt)
        throw losi_argumenti{std::string("IZLAZ mora imati ekstenziju ") + (trazi_srt ? ".srt" : ".sub")};

    double t0 = sada();
    obrisi_liste();
    vrsta_ulaza.ucitaj(ulaz);
    double t1 = sada();
    const Tishod_vremena ishod = alat();
    double t2 = sada();
    vrsta_izlaza.zapamti(izlaz);
    double t3 = sada();

    std::printf("unosa: %d\npromenjeno: %d\nzadrzano na granici: %d\n", broj_redova(), ishod.promenjeno,
                ishod.zadrzano);
    if (vreme)
        std::printf("citanje: %.3f s\noperacija: %.3f s\npisanje: %.3f s\n", t1 - t0, t2 - t1, t3 - t2);
    return 0;
}
}  // namespace

int main(int argc, char** argv)
{
    try {
        return izvrsi(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const losi_argumenti& l) {
        std::fprintf(stderr, "velmora_alat: %s\n\n%s", l.poruka.c_str(), upotreba);
        return 2;
    } catch (const greska& g) {
        std::fprintf(stderr, "%s\n", tekst_greske(g.what()).c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
