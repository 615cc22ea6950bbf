// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "un_str/un_str.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace {
int cifra(char c, int osnova)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (osnova == 16) {
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
    }
    return -1;
}
}  // namespace

// Choices where the reading is open:
//  - a minus sign counts whether or not the digits run to the end of the
//    text: "-42 " and "-42}" give -42, as a reader of the text would expect;
//  - a decimal value beyond the 32-bit range is held at the nearest limit
//    (2147483647 or -2147483648);
//  - a hexadecimal text of more than eight digits keeps its last eight, the
//    32-bit pattern of the value, like eight digits do ($FFFFFFFF is -1).
std::int32_t u_broj(std::string_view tekst)
{
    bool cifre;
    return u_broj_sa_cifrom(tekst, cifre);
}

std::int32_t u_broj_sa_cifrom(std::string_view tekst, bool& ima_cifru)
{
    ima_cifru = false;
    std::size_t i = 0, n = tekst.size();
    auto kraj = [&](std::size_t k) { return k >= n || tekst[k] == '\0'; };
    while (!kraj(i) && tekst[i] == ' ')
        ++i;
    if (kraj(i))
        return 0;
    bool minus = false;
    int osnova = 10;
    if (tekst[i] == '-' || tekst[i] == '+') {
        minus = tekst[i] == '-';
        ++i;
    } else if (tekst[i] == '$' || tekst[i] == 'x' || tekst[i] == 'X') {
        osnova = 16;
        ++i;
    } else if (tekst[i] == '0' && !kraj(i + 1) && (tekst[i + 1] == 'x' || tekst[i + 1] == 'X')) {
        osnova = 16;
        i += 2;
    }
    ima_cifru = !kraj(i) && cifra(tekst[i], osnova) >= 0;
    if (osnova == 16) {
        std::uint32_t v = 0;
        for (int c; !kraj(i) && (c = cifra(tekst[i], 16)) >= 0; ++i)
            v = (v << 4) | static_cast<std::uint32_t>(c);
        return static_cast<std::int32_t>(v);
    }
    const std::int64_t granica = minus ? std::int64_t{1} << 31 : (std::int64_t{1} << 31) - 1;
    std::int64_t v = 0;
    for (int c; !kraj(i) && (c = cifra(tekst[i], 10)) >= 0; ++i)
        v = v * 10 + c > granica ? granica : v * 10 + c;
    return static_cast<std::int32_t>(minus ? -v : v);
}

std::string u_tekst(std::int32_t broj)
{
    char bafer[16];
    auto r = std::to_chars(bafer, bafer + sizeof bafer, broj);
    return std::string(bafer, r.ptr);
}

// A negative number keeps its sign first and gets the zeros behind it, the
// sign counting toward the width: -5 at width 3 is "-05".
std::string u_tekst_nule(std::int32_t broj, std::int32_t sirina)
{
    std::string s = u_tekst(broj);
    if (sirina <= 0 || s.size() >= static_cast<std::size_t>(sirina))
        return s;
    std::size_t nula = static_cast<std::size_t>(sirina) - s.size();
    s.insert(broj < 0 ? 1 : 0, nula, '0');
    return s;
}

std::string mala_slova(std::string_view tekst)
{
    std::string s(tekst);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return s;
}
