// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// velmora_bench --recovery FILE: what one recovery copy of the opened file
// costs, the pause the editor takes while the user is idle (a big
// document waits for 2 s without input before it is written): the copy
// written as its kind saves it, its checksum read back and its record, in
// a state folder of its own that goes away afterwards.
#include "merenje.h"
#include "oporavak/kopija_oporavka.h"
#include "subtitle/vrste_dokumenta.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int bench_oporavak(const std::string& fajl)
{
    const Tvrsta_dokumenta* vrsta = vrsta_fajla(fajl);
    if (!vrsta) {
        std::fprintf(stderr, "fajl mora imati ekstenziju .srt ili .sub: %s\n", fajl.c_str());
        return 1;
    }
    std::string folder = (std::filesystem::temp_directory_path() / "velmora_bench_XXXXXX").string();
    if (!::mkdtemp(folder.data()))
        return 1;
    ::setenv("XDG_STATE_HOME", folder.c_str(), 1);
    const double t0 = sada();
    vrsta->ucitaj(fajl);
    const double t1 = sada();
    double najbrze = 1e9, najsporije = 0;
    {
        kopija_oporavka k;
        for (int i = 0; i < 3; ++i) {
            const double p = sada();
            k.zapisi([vrsta](const std::string& put) { vrsta->zapamti(put); }, zapis_oporavka{}, vrsta->ekstenzija);
            const double d = sada() - p;
            najbrze = std::min(najbrze, d);
            najsporije = std::max(najsporije, d);
        }
        k.ukloni();
    }
    std::filesystem::remove_all(folder);
    std::printf("entries               %d\n", broj_redova());
    std::printf("read                  %.3f s\n", t1 - t0);
    std::printf("recovery copy         %.3f s (fastest of 3), slowest %.3f s\n", najbrze, najsporije);
    return 0;
}
