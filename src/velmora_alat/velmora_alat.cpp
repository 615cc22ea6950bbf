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
//   velmora_alat proveri ULAZ [...] (proveri.cpp)
//
// Exit 0 on success, 1 with the program's message when a tool or a file
// fails, 2 with the usage text when the arguments are wrong.
#include "velmora_alat/alat.h"

#include "platforma/greske.h"
#include "platforma/dokument.h"
#include "platforma/progres.h"
#include "platforma/zurnal.h"
#include "subtitle/vrste_dokumenta.h"
#include "un_srt/un_srt.h"
#include "un_sub/un_sub.h"
#include "un_vremena/un_vremena.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

int alat_zameni(std::vector<std::string> argumenti);

namespace {
const char* const upotreba = "upotreba:\n"
                             "  velmora_alat pomeri ULAZ IZLAZ POMAK [--od K]\n"
                             "  velmora_alat sinhronizuj ULAZ IZLAZ I VREME_I J VREME_J\n"
                             "  velmora_alat fps ULAZ IZLAZ OD DO\n"
                             "  velmora_alat pretvori ULAZ IZLAZ BROJ_FREJMOVA\n"
                             "  velmora_alat proveri ULAZ [OPCIJE] (velmora_alat proveri bez ULAZ: opcije)\n"
                             "  velmora_alat zameni ULAZ IZLAZ TRAZI ZAMENA [--regex] [--zanemari-velika-mala]\n"
                             "               [--cele-reci] [--kodna-strana KS] [--]\n"
                             "  (uz svaku i --vreme: koliko je trajala svaka faza)\n"
                             "\n"
                             "Vrsta fajla se bira po ekstenziji, .srt ili .sub. POMAK i vremena su za SRT\n"
                             "[-]HH:MM:SS,mmm, za SUB broj frejmova. I i J su pozicije unosa (1, 2, ...).\n"
                             "Broj frejmova: npr. 25, 23.976 (24000/1001), 29.97, 59.94 ili 24000/1001.\n"
                             "fps menja frejmove SUB fajla sa OD na DO; pretvori pravi SUB od SRT i obrnuto.\n";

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

// Why a write failed, in the program's words.
std::string razlog(int e)
{
    switch (e) {
    case ENOSPC:
    case EDQUOT: return "nema mesta na disku";
    case EFBIG: return "fajl bi bio veci od dozvoljenog";
    case EPIPE: return "program koji cita izlaz se zatvorio";
    case EBADF: return "izlaz nije otvoren";
    case EIO: return "greska uredjaja";
    default: return "greska sistema " + std::to_string(e);
    }
}

}  // namespace

// The summary goes to stdout; a failed write there (a full disk, a closed
// pipe) is a failure of the run like a failed save. The subcommands use it too.
void ispisi_alata(std::string_view tekst)
{
    errno = 0;
    if (std::fwrite(tekst.data(), 1, tekst.size(), stdout) != tekst.size() || std::fflush(stdout) != 0)
        throw greska("Ispis na standardni izlaz nije uspeo: " + razlog(errno));
}

namespace {

int izvrsi(std::vector<std::string> a)
{
    if (!a.empty() && a[0] == "zameni")
        return alat_zameni(std::move(a));
    bool vreme = false;
    std::optional<std::string> od_k;
    for (std::size_t i = 0; i < a.size();) {
        if (a[i] == "--vreme") {
            if (vreme)
                throw losi_argumenti{"opcija --vreme je navedena dva puta"};
            vreme = true;
            a.erase(a.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (a[i] == "--od") {
            if (i + 1 >= a.size())
                throw losi_argumenti{"--od trazi poziciju"};
            if (od_k)
                throw losi_argumenti{"opcija --od je navedena dva puta"};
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
    if (od_k && komanda != "pomeri")
        throw losi_argumenti{"--od ide samo uz pomeri"};

    const std::string &ulaz = a[1], &izlaz = a[2];
    const Tvrsta_dokumenta& vrsta_ulaza = vrsta(ulaz);
    const Tvrsta_dokumenta& vrsta_izlaza = vrsta(izlaz);
    const bool srt = &vrsta_ulaza == &vrsta_srt;

    // The tool's own document; its progress goes nowhere.
    Tdokument d;
    progres napredak;
    // Every value is checked before any file is read.
    std::function<Tishod_vremena()> alat;
    if (komanda == "pomeri") {
        const std::int64_t pomak = srt ? vrednost(procitaj_srt_pomak, a[3]) : vrednost(procitaj_sub_pomak, a[3]);
        const std::int32_t k = od_k ? vrednost(procitaj_poziciju, *od_k) : 1;
        alat = [=, &d, &napredak] {
            return srt ? srt_pomeri_vremena(d, napredak, pomak, k) : sub_pomeri_vremena(d, napredak, pomak, k);
        };
    } else if (komanda == "sinhronizuj") {
        auto vreme_unosa = [&](const std::string& t) {
            return srt ? vrednost(procitaj_srt_vreme, t) : vrednost(procitaj_frejm, t);
        };
        const std::int32_t i = vrednost(procitaj_poziciju, a[3]), j = vrednost(procitaj_poziciju, a[5]);
        const std::int64_t vi = vreme_unosa(a[4]), vj = vreme_unosa(a[6]);
        alat = [=, &d, &napredak] {
            return srt ? srt_sinhronizuj(d, napredak, i, vi, j, vj) : sub_sinhronizuj(d, napredak, i, vi, j, vj);
        };
    } else if (komanda == "fps") {
        if (srt)
            throw losi_argumenti{"fps menja broj frejmova SUB fajla; SRT vremena ne zavise od njega"};
        const Tbroj_frejmova r1 = vrednost(procitaj_broj_frejmova, a[3]), r2 = vrednost(procitaj_broj_frejmova, a[4]);
        alat = [=, &d, &napredak] { return sub_promeni_broj_frejmova(d, napredak, r1, r2); };
    } else {
        const Tbroj_frejmova r = vrednost(procitaj_broj_frejmova, a[3]);
        alat = [=, &d, &napredak] { return srt ? srt_u_sub(d, napredak, r) : sub_u_srt(d, napredak, r); };
    }
    const bool druga_vrsta = komanda == "pretvori";
    const bool trazi_srt = srt != druga_vrsta;
    if ((&vrsta_izlaza == &vrsta_srt) != trazi_srt)
        throw losi_argumenti{std::string("IZLAZ mora imati ekstenziju ") + (trazi_srt ? ".srt" : ".sub")};

    double t0 = sada();
    vrsta_ulaza.ucitaj_dokument(d, napredak, ulaz);
    double t1 = sada();
    const Tishod_vremena ishod = alat();
    double t2 = sada();
    vrsta_izlaza.zapamti_dokument(d, napredak, izlaz);
    double t3 = sada();

    std::string izvestaj = "unosa: " + std::to_string(d.linije.broj()) +
                           "\npromenjeno: " + std::to_string(ishod.promenjeno) +
                           "\nzadrzano na granici: " + std::to_string(ishod.zadrzano) + "\n";
    if (ishod.preskoceno > 0)
        izvestaj += "preskoceno: " + std::to_string(ishod.preskoceno) + "\n";
    if (vreme) {
        char faze[128];
        std::snprintf(faze, sizeof faze, "citanje: %.3f s\noperacija: %.3f s\npisanje: %.3f s\n", t1 - t0, t2 - t1,
                      t3 - t2);
        izvestaj += faze;
    }
    ispisi_alata(izvestaj);
    // The user is told which lines were left, so they can be found and fixed.
    if (ishod.preskoceno > 0)
        std::fprintf(stderr,
                     "velmora_alat: preskoceno unosa: %d (prvi je unos %d): nemaju vremena u obliku "
                     "{pocetak}{kraj}, pa su ostavljeni kakvi jesu\n",
                     ishod.preskoceno, ishod.prvi_preskocen);
    return 0;
}
}  // namespace

// The delivery checks (proveri.cpp), with their own usage and exit codes.
int alat_proveri(const std::vector<std::string>& argumenti);

int pokreni_alat(const char* upotreba, const std::function<int()>& posao)
{
    try {
        return posao();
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

int main(int argc, char** argv)
{
    // A write past the file size limit is to fail as on a full disk, with
    // the old file kept and a message, not to end the program; so is a
    // write to a pipe whose reader is gone.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    // A save that a kill cut off while it wrote over a file is finished
    // first, also for a save of the editor's.
    for (const std::string& p : dovrsi_zurnale())
        std::fprintf(stderr, "velmora_alat: %s\n", tekst_greske(p).c_str());
    std::vector<std::string> a(argv + 1, argv + argc);
    // --vreme may stand before the subcommand, as it may anywhere for the
    // timing tools: the subcommands that read their own options get it after
    // their name, where a second one is refused as usual.
    std::size_t k = 0;
    while (k < a.size() && a[k] == "--vreme")
        ++k;
    if (k > 0 && k < a.size() && (a[k] == "proveri" || a[k] == "zameni"))
        std::rotate(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(k),
                    a.begin() + static_cast<std::ptrdiff_t>(k) + 1);
    if (!a.empty() && a[0] == "proveri")
        return alat_proveri(std::vector<std::string>(a.begin() + 1, a.end()));
    return pokreni_alat(upotreba, [&] { return izvrsi(std::move(a)); });
}
