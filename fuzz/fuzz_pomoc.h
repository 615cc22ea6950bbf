// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Shared by the fuzz targets: a property that fails stops the run loudly.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>
#include <unistd.h>

#define PROVERI(uslov)                                                                                                 \
    do {                                                                                                               \
        if (!(uslov)) {                                                                                                \
            std::fprintf(stderr, "%s:%d: svojstvo ne vazi: %s\n", __FILE__, __LINE__, #uslov);                         \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (0)

inline std::string_view kao_tekst(const unsigned char* p, std::size_t n)
{
    return std::string_view(reinterpret_cast<const char*>(p), n);
}

// A scratch file of this process, in memory where the system offers it,
// removed when the run ends.
inline std::string privremena_putanja(const char* ime, std::string_view ekstenzija)
{
    static std::vector<std::string> putanje;
    if (putanje.empty())
        std::atexit([] {
            for (const std::string& p : putanje)
                ::unlink(p.c_str());
        });
    std::string folder = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    putanje.push_back(folder + "/velmora_fuzz_" + std::to_string(::getpid()) + "_" + ime + std::string(ekstenzija));
    return putanje.back();
}
