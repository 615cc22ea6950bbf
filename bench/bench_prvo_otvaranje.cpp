// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The first open a user sees: a fresh process that has been idle for six
// seconds reads the file (cold), frees it, and reads it again (warm). With
// --no-huge-pages the process runs without transparent huge pages, so the
// two ways of backing the big buffers can be compared on one machine.
#include "merenje.h"
#include "platforma/citanje.h"
#include "platforma/dokument.h"
#include "platforma/progres.h"
#include "subtitle/vrste_dokumenta.h"

#include <cstdio>
#include <string>
#include <sys/prctl.h>
#include <thread>

int bench_prvo_otvaranje(const std::string& fajl, bool bez_velikih_strana)
{
    const Tvrsta_dokumenta* vrsta = vrsta_fajla(fajl);
    if (!vrsta) {
        std::fprintf(stderr, "fajl mora imati ekstenziju .srt ili .sub: %s\n", fajl.c_str());
        return 2;
    }
    // Refused as the program refuses it, before the wait.
    (void)ulazni_fajl(fajl).velicina();
    if (bez_velikih_strana && ::prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0) != 0) {
        std::fprintf(stderr, "huge pages cannot be turned off here\n");
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::seconds(6));
    double hladno = 0, toplo = 0;
    int unosa = 0;
    for (double* t : {&hladno, &toplo}) {
        Tdokument d;
        progres napredak;
        const double t0 = sada();
        vrsta->ucitaj_dokument(d, napredak, fajl);
        *t = sada() - t0;
        unosa = d.linije.broj();
    }
    std::printf("file                  %s\n", fajl.c_str());
    std::printf("entries               %d\n", unosa);
    std::printf("huge pages            %s\n", bez_velikih_strana ? "off" : "as the program asks");
    std::printf("first open, cold      %.3f s (a fresh process after 6 s idle)\n", hladno);
    std::printf("first open, warm      %.3f s (the same read repeated)\n", toplo);
    std::printf("ratio cold/warm       %.2f\n", hladno / toplo);
    return 0;
}
