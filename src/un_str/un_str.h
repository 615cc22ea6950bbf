// Conversions between numbers and 8-bit text that every module uses.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The integer at the start of a text; never fails (0 when there is none).
std::int32_t u_broj(std::string_view tekst);
// Decimal text of a number.
std::string u_tekst(std::int32_t broj);
// Decimal text with leading zeros up to at least `sirina` characters.
std::string u_tekst_nule(std::int32_t broj, std::int32_t sirina);
// The ASCII capitals A to Z lower-cased; every other byte unchanged.
std::string mala_slova(std::string_view tekst);
