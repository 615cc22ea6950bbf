// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Clock and memory readings shared by the benchmark's two modes.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/resource.h>

inline double sada()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A field of /proc/self/status in bytes ("VmHWM:" peak, "VmRSS:" now), 0
// where the system has no such file.
inline long long polje_statusa(const char* ime)
{
    std::ifstream f("/proc/self/status");
    std::string l;
    while (std::getline(f, l))
        if (l.rfind(ime, 0) == 0)
            return std::atoll(l.c_str() + std::char_traits<char>::length(ime)) * 1024;
    return 0;
}

// Peak resident memory since the last reset.
inline long long vrh_memorije()
{
    if (long long v = polje_statusa("VmHWM:"))
        return v;
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<long long>(u.ru_maxrss) * 1024;
}

inline long long trenutna_memorija()
{
    return polje_statusa("VmRSS:");
}

// Starts a new peak from the present resident size.
inline void resetuj_vrh()
{
    std::ofstream f("/proc/self/clear_refs");
    f << "5";
}

// A memory figure against the file: "x file" and "x (file + 16 B/entry)",
// the budget of a document's lists beyond its own bytes.
inline std::string udeo_memorije(long long bajtova, long long fajl, long long unosa)
{
    char b[96];
    std::snprintf(b, sizeof b, "%.2f x file, %.2f x (file + 16 B/entry)", static_cast<double>(bajtova) / fajl,
                  static_cast<double>(bajtova) / (fajl + 16 * unosa));
    return b;
}
