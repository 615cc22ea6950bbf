// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The SRT format: time values, encoded entry lines, the file reader and
// writer, entry editing, and the SRT twins of the position operations.
//
// Each operation takes what it works on: a decode the scratch list it fills,
// the rest the document. The forms without one work on the window's
// document, kontrole(), and stay for the window and its tests
// (srt_kontrole.cpp).
#pragma once

#include "platforma/dokument.h"
#include "platforma/liste.h"
#include "platforma/progres.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// A whole-second time of day as a fraction of a day, plus milliseconds.
struct Tsrt_vreme {
    double vreme = 0.0;
    std::int32_t milisekunde = 0;
};

// ---- time values -----------------------------------------------------------
std::string srt_u_prikaz(std::string_view zapis);  // HHMMSSmmm -> HH:MM:SS,mmm
std::string srt_u_zapis(std::string_view prikaz);  // HH:MM:SS,mmm -> HHMMSSmmm
Tsrt_vreme srt_zapis_u_vreme(std::string_view zapis);
std::string srt_vreme_u_zapis(Tsrt_vreme v);
Tsrt_vreme srt_prikaz_u_vreme(std::string_view prikaz);
std::string srt_vreme_u_prikaz(Tsrt_vreme v);
Tsrt_vreme srt_saberi(Tsrt_vreme a, Tsrt_vreme b);
Tsrt_vreme srt_oduzmi(Tsrt_vreme a, Tsrt_vreme b);
// The time-of-day text HH:MM:SS of a day fraction (the writer uses it too).
std::string srt_dan_u_tekst(double vreme);

// The integer reading for the file reader's and writer's hot paths, which
// never go through the day fraction. A canonical compact form (nine digits,
// hours 0-23, minutes and seconds 0-59) is read as milliseconds of the day;
// every other text gives -1 and is left to the general conversions above.
// For a canonical form the day-fraction operations give exactly this: its
// value is these milliseconds, its encoding (srt_vreme_u_zapis of its value)
// is the form itself, and its written form (time of day, ",", milliseconds)
// is the form with separators (srt_u_prikaz).
// Inline: the writer and the reader call it twice per entry.
inline std::int32_t srt_zapis_u_ms(std::string_view zapis)
{
    if (zapis.size() != 9)
        return -1;
    // The first eight characters at once: each byte's high half must be 3
    // and its low half at most 9 (adding 6 then carries into the high half).
    std::uint64_t x;
    std::memcpy(&x, zapis.data(), 8);
    constexpr std::uint64_t visoko = 0xF0F0F0F0F0F0F0F0u, trojke = 0x3030303030303030u, sestice = 0x0606060606060606u;
    const auto c8 = static_cast<unsigned>(static_cast<unsigned char>(zapis[8])) - unsigned{'0'};
    if ((x & visoko) != trojke || ((x + sestice) & visoko) != trojke || c8 > 9)
        return -1;
    auto c = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(zapis[i])) - unsigned{'0'}; };
    const unsigned h = c(0) * 10 + c(1), m = c(2) * 10 + c(3), s = c(4) * 10 + c(5);
    if ((h > 23) | (m > 59) | (s > 59))
        return -1;
    return static_cast<std::int32_t>(((h * 60 + m) * 60 + s) * 1000 + c(6) * 100 + c(7) * 10 + c8);
}

// ---- entry lines -----------------------------------------------------------
// A decoded entry. `tekst` refers to a line list it does not own: after a
// decode it is the scratch list handed in (memo_linija), refilled by the
// next decode of either kind.
struct Tsrt_red {
    const tekst_linije* tekst = nullptr;
    Tsrt_vreme pocetak;
    Tsrt_vreme kraj;
};

inline constexpr std::string_view srt_prazan_red = "000000000-000000000-";

Tsrt_red srt_procitaj_red(std::string_view red, tekst_linije& memo);
Tsrt_red srt_procitaj_red(std::string_view red);
std::string srt_napisi_red(const Tsrt_red& red);
// The same into a string the caller keeps, so that a loop of a million
// entries allocates nothing per entry. On a refusal `izlaz` is unchanged.
void srt_napisi_red_u(const Tsrt_red& red, std::string& izlaz);
Tsrt_vreme srt_pocetak_reda(std::string_view red, tekst_linije& memo);
Tsrt_vreme srt_kraj_reda(std::string_view red, tekst_linije& memo);
std::string srt_zameni_pocetak(std::string_view red, Tsrt_vreme t, tekst_linije& memo);
std::string srt_zameni_kraj(std::string_view red, Tsrt_vreme t, tekst_linije& memo);
std::string srt_zameni_tekst(std::string_view red, const tekst_linije& linije, tekst_linije& memo);
Tsrt_vreme srt_pocetak_reda(std::string_view red);
Tsrt_vreme srt_kraj_reda(std::string_view red);
std::string srt_zameni_pocetak(std::string_view red, Tsrt_vreme t);
std::string srt_zameni_kraj(std::string_view red, Tsrt_vreme t);
std::string srt_zameni_tekst(std::string_view red, const tekst_linije& linije);

// ---- positions (the window's document) -------------------------------------
std::int32_t srt_pozicija();
std::int32_t srt_memorija();
void srt_ubaci_red();
void srt_izbrisi_red();

// ---- files -----------------------------------------------------------------
// The reader fills the entry list and the SRT position list, the writer
// reads the entry list; both report each entry to `napredak`.
void srt_ucitaj_fajl(Tdokument& d, progres& napredak, const std::string& ime_fajla);
void srt_zapamti_fajl(Tdokument& d, progres& napredak, const std::string& ime_fajla);
void srt_ucitaj_fajl(const std::string& ime_fajla);
void srt_zapamti_fajl(const std::string& ime_fajla);

// ---- entry editing ---------------------------------------------------------
Tsrt_vreme srt_pocetno_vreme(Tdokument& d, std::int32_t k);
Tsrt_vreme srt_krajnje_vreme(Tdokument& d, std::int32_t k);
const tekst_linije& srt_tekst(Tdokument& d, std::int32_t k);
void srt_postavi_pocetak(Tdokument& d, std::int32_t k, Tsrt_vreme t);
void srt_postavi_kraj(Tdokument& d, std::int32_t k, Tsrt_vreme t);
void srt_postavi_tekst(Tdokument& d, std::int32_t k, const tekst_linije& linije);
Tsrt_vreme srt_pocetno_vreme(std::int32_t k);
Tsrt_vreme srt_krajnje_vreme(std::int32_t k);
const tekst_linije& srt_tekst(std::int32_t k);
void srt_postavi_pocetak(std::int32_t k, Tsrt_vreme t);
void srt_postavi_kraj(std::int32_t k, Tsrt_vreme t);
void srt_postavi_tekst(std::int32_t k, const tekst_linije& linije);

// Display operations (the window's prikaz_srt.cpp):
// srt_prikazi_vremena, srt_prikazi_tekst, srt_prikazi_poziciju.
