// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// velmora_bench_liste [N]: what the entry list and a position list cost per
// entry, and how long an insert and a delete at position 1 take, for a
// document of N entries (1,000,000 unless given) loaded the way a SUB file
// is: the entry list from the file's bytes, the labels 1..N behind the blank.

#include "merenje.h"
#include "platforma/liste.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
void stanje(const char* kada, const lista_linija& linije, const lista_pozicija& pozicije, std::size_t fajl)
{
    const double n = linije.broj();
    std::printf("%-34s entry list %6.2f B/entry, position list %6.2f B/entry, together %6.2f B/entry\n", kada,
                static_cast<double>(linije.zauzeto() - fajl) / n, static_cast<double>(pozicije.zauzeto()) / n,
                static_cast<double>(linije.zauzeto() + pozicije.zauzeto() - fajl) / n);
}

// The insert and delete steps of the position operations at position p.
double ubaci(lista_linija& linije, lista_pozicija& pozicije, int p)
{
    const double t0 = sada();
    linije.umetni(p, "{0}{0}");
    pozicije.umetni(p + 1, std::to_string(linije.broj()));
    pozicije.izaberi(p + 1);
    return sada() - t0;
}

double izbrisi(lista_linija& linije, lista_pozicija& pozicije, int p)
{
    const double t0 = sada();
    linije.obrisi(p - 1);
    pozicije.izaberi(p - 1);
    pozicije.obrisi(p);
    return sada() - t0;
}
}  // namespace

int main(int argc, char** argv)
{
    const long long n = argc > 1 ? std::atoll(argv[1]) : 1000000;
    if (n < 2 || n > 2000000000) {
        std::fprintf(stderr, "upotreba: velmora_bench_liste [N], N od 2 do 2000000000\n");
        return 2;
    }
    std::string bajtovi;
    bajtovi.reserve(static_cast<std::size_t>(n) * 22);
    for (long long i = 0; i < n; ++i)
        bajtovi += "{" + std::to_string(i * 25) + "}{" + std::to_string(i * 25 + 15) + "}Tekst|red\r\n";
    const std::size_t fajl = bajtovi.capacity();

    lista_linija linije;
    lista_pozicija pozicije;
    pozicije.dodaj("");
    const double t0 = sada();
    linije.ucitaj_bajtove(std::move(bajtovi));
    pozicije.dodaj_brojeve(1, linije.broj());
    const double ucitavanje = sada() - t0;
    std::printf("entries %d, file bytes %zu, load %.3f s\n", linije.broj(), fajl, ucitavanje);
    stanje("after the load", linije, pozicije, fajl);

    pozicije.izaberi(1);
    const double u1 = ubaci(linije, pozicije, 1);
    const double b1 = izbrisi(linije, pozicije, 1);
    std::printf("insert at position 1  %.4f ms\ndelete at position 1  %.4f ms\n", u1 * 1e3, b1 * 1e3);
    stanje("after insert and delete at 1", linije, pozicije, fajl);

    const int sredina = linije.broj() / 2;
    const double us = ubaci(linije, pozicije, sredina);
    const double bs = izbrisi(linije, pozicije, sredina + 1);
    std::printf("insert in the middle  %.4f ms\ndelete in the middle  %.4f ms\n", us * 1e3, bs * 1e3);
    stanje("after insert and delete in middle", linije, pozicije, fajl);
    return 0;
}
