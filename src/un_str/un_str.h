// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Conversions between numbers and 8-bit text that every module uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The integer at the start of a text; never fails (0 when there is none).
std::int32_t u_broj(std::string_view tekst);
// The same, and whether the text holds a number at all: false where u_broj
// gives 0 for want of any digit ("abc", "-", "$", an empty text).
std::int32_t u_broj_sa_cifrom(std::string_view tekst, bool& ima_cifru);
// Decimal text of a number.
std::string u_tekst(std::int32_t broj);
// Decimal text with leading zeros up to at least `sirina` characters.
std::string u_tekst_nule(std::int32_t broj, std::int32_t sirina);
// The ASCII capitals A to Z lower-cased; every other byte unchanged.
std::string mala_slova(std::string_view tekst);
// Characters od..od+duz-1 (0-based) of s; nothing where s ends before.
inline std::string_view deo(std::string_view s, std::size_t od, std::size_t duz)
{
    return od >= s.size() ? std::string_view{} : s.substr(od, duz);
}

// The 32-bit sum and difference that wrap around as the machine's integers
// do, without the overflow C++ leaves undefined.
inline std::int32_t zbir_32(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline std::int32_t razlika_32(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
