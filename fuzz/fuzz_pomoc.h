// Shared by the fuzz targets: a property that fails stops the run loudly.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#define PROVERI(uslov)                                                                        \
    do {                                                                                      \
        if (!(uslov)) {                                                                       \
            std::fprintf(stderr, "%s:%d: svojstvo ne vazi: %s\n", __FILE__, __LINE__, #uslov); \
            std::abort();                                                                     \
        }                                                                                     \
    } while (0)

inline std::string_view kao_tekst(const unsigned char* p, std::size_t n)
{
    return std::string_view(reinterpret_cast<const char*>(p), n);
}
