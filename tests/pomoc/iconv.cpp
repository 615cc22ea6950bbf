// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "pomoc/iconv.h"

#include <iconv.h>

// Converts the whole input with a single iconv call, into a buffer sized beforehand and trimmed
// afterwards.
std::optional<std::string> iconv_pretvori(const std::string& ulaz, const char* iz, const char* u)
{
    iconv_t cd = iconv_open(u, iz);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::string izlaz(ulaz.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(ulaz.data());
    std::size_t in_n = ulaz.size();
    char* out = izlaz.data();
    std::size_t out_n = izlaz.size();
    const std::size_t r = iconv(cd, &in, &in_n, &out, &out_n);
    iconv_close(cd);
    if (r == static_cast<std::size_t>(-1))
        return std::nullopt;
    // out_n is now the unused room: 3 input bytes get 16 bytes, and with 13 left the result has 3.
    izlaz.resize(izlaz.size() - out_n);
    return izlaz;
}
