// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The SRT reader's parts: the canonical times it builds an entry line
// from, and a big file's stretches read and built on threads of their own.
#pragma once

#include "platforma/skladiste.h"
#include "un_srt/un_srt.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

class ulazni_fajl;

// The compact canonical form of the time at t (HH?MM?SS?mmm, separators
// whatever they are): its first eight characters as a word and its ninth;
// true when it is canonical, as srt_zapis_u_ms judges: nine digits, hours
// at most 23, minutes and seconds at most 59.
inline bool kanonsko_vreme(const char* t, std::uint64_t& prvih8, unsigned char& deveti)
{
    std::uint64_t x;
    std::uint32_t y;
    std::memcpy(&x, t, 8);
    std::memcpy(&y, t + 8, 4);
    // bytes 0 1 3 4 6 7 of the time, then 9 and 10
    prvih8 = (x & 0xFFFFu) | ((x >> 8) & 0xFFFF0000u) | ((x >> 16) & 0xFFFF00000000u) |
             (static_cast<std::uint64_t>((y >> 8) & 0xFFFFu) << 48);
    deveti = static_cast<unsigned char>(y >> 24);
    constexpr std::uint64_t visoko = 0xF0F0F0F0F0F0F0F0u, trojke = 0x3030303030303030u, sestice = 0x0606060606060606u;
    const std::uint64_t d = prvih8 - trojke;  // the digits' values, once they are digits
    const auto h = static_cast<unsigned>(d & 0xFF) * 10 + static_cast<unsigned>((d >> 8) & 0xFF);
    return ((prvih8 & visoko) == trojke) & (((prvih8 + sestice) & visoko) == trojke) &
           (static_cast<unsigned>(deveti) - unsigned{'0'} <= 9) & (h <= 23) & (((d >> 16) & 0xFF) <= 5) &
           (((d >> 32) & 0xFF) <= 5);
}

// Positions 1-12 and 18-29 of a time line, each in compact form, with the
// separators: the first 20 characters of the entry line. False when either
// is no canonical form; the general conversions then decide.
inline bool kanonska_vremena(std::string_view t, char* red)
{
    if (t.size() < 29)
        return false;
    if constexpr (std::endian::native != std::endian::little) {
        // The words below are laid out as a little-endian machine lays them.
        static constexpr std::size_t mesta[9] = {0, 1, 3, 4, 6, 7, 9, 10, 11};
        for (std::size_t i = 0; i < 9; ++i) {
            red[i] = t[mesta[i]];
            red[10 + i] = t[17 + mesta[i]];
        }
        red[9] = red[19] = '-';
        return srt_zapis_u_ms(std::string_view(red, 9)) >= 0 && srt_zapis_u_ms(std::string_view(red + 10, 9)) >= 0;
    }
    std::uint64_t a, b;
    unsigned char a9, b9;
    if (!kanonsko_vreme(t.data(), a, a9) || !kanonsko_vreme(t.data() + 17, b, b9))
        return false;
    const std::uint64_t drugi = a9 | std::uint64_t{'-'} << 8 | b << 16;
    const std::uint32_t treci = static_cast<std::uint32_t>(b >> 48) | std::uint32_t{b9} << 16 |
                                std::uint32_t{'-'} << 24;
    std::memcpy(red, &a, 8);
    std::memcpy(red + 8, &drugi, 8);
    std::memcpy(red + 16, &treci, 4);
    return true;
}

// What the threads built of a file's first stretches, which the reader
// takes into the entry list before it goes on from `od` line by line.
struct srt_delovi {
    niz_vrednosti<char> blok;              // the entry lines, in place of the file's bytes
    std::size_t bajtova = 0;               // the block's bytes up to the last entry line's end
    std::size_t zivih = 0;                 // the entry lines' bytes together
    std::vector<uzastopni_redovi> redovi;  // each stretch's entry lines
    // For each entry in order, the lines from the one before (or the
    // file's start) to the next entry's first line.
    std::vector<niz_vrednosti<std::uint8_t>> koraci;
    std::vector<std::uint64_t> linija_dela;  // each stretch's lines, from its first entry on
    std::size_t unosa = 0;
    std::vector<std::uint32_t> duzine;  // the last entry's text lines
    std::uint64_t od = 0;               // the first line not taken: an entry's number line
    std::uint64_t linija = 0;           // the file's lines before it
};

// The first stretches of a text of `kraj` bytes that read fast (canonical
// times, short lines and entries) built on threads; none when the text is
// small, when no thread can be had, or when the first stretch does not
// read so. Every thread is joined before it returns.
srt_delovi srt_procitaj_delove(ulazni_fajl& fajl, std::uint64_t kraj);
// Whether a text of `kraj` bytes is big enough for that.
bool srt_za_delove(std::uint64_t kraj);

// Tests compare the threaded read with the sequential one on the same
// bytes, and reach stretch edges in small files: texts of `najmanje` bytes
// and more are read by `niti` threads (0: as the machine allows).
void srt_postavi_delove(std::uint64_t najmanje, unsigned niti);
