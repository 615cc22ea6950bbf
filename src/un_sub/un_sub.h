// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The SUB format: entry lines, the file reader and writer, entry editing,
// and the SUB twins of the position operations.
//
// Each operation takes what it works on: a decode the scratch list it fills,
// the rest the document. The forms without one work on the window's
// document, kontrole(), and stay for the window and its tests
// (sub_kontrole.cpp).
#pragma once

#include "platforma/dokument.h"
#include "platforma/liste.h"
#include "platforma/progres.h"

#include <cstdint>
#include <string>
#include <string_view>

// A decoded entry. `tekst` refers to a line list it does not own: after a
// decode it is the scratch list handed in (memo_linija), refilled by the
// next decode of either kind.
struct Tsub_red {
    const tekst_linije* tekst = nullptr;
    std::int32_t pocetak = 0;
    std::int32_t kraj = 0;
};

inline constexpr std::string_view sub_prazan_red = "{0}{0}";

Tsub_red sub_procitaj_red(std::string_view red, tekst_linije& memo);
Tsub_red sub_procitaj_red(std::string_view red);
std::string sub_napisi_red(const Tsub_red& red);
// The same into a string the caller keeps, so that a loop of a million
// entries allocates nothing per entry. On a refusal `izlaz` is unchanged.
void sub_napisi_red_u(const Tsub_red& red, std::string& izlaz);
// The frames of an entry line, read as sub_procitaj_red reads them, and the
// place where its text part begins; no scratch list is touched.
struct Tsub_frejmovi {
    std::int32_t pocetak = 0;
    std::int32_t kraj = 0;
    std::size_t tekst_od = 0;
    // Both frames are written as numbers, each closed by its "}" ("{007}",
    // "{0x1F}", "x{12}{34}y" too). Not so "plain", "ab}cd", "{x}{y}z" or
    // an empty line: the reader shows 0 there only for want of a frame, and
    // the timing tools leave such a line as it is.
    bool vremena = false;
};
Tsub_frejmovi sub_procitaj_frejmove(std::string_view red);
std::int32_t sub_pocetak_reda(std::string_view red, tekst_linije& memo);
std::int32_t sub_kraj_reda(std::string_view red, tekst_linije& memo);
std::string sub_zameni_pocetak(std::string_view red, std::int32_t frejm, tekst_linije& memo);
std::string sub_zameni_kraj(std::string_view red, std::int32_t frejm, tekst_linije& memo);
std::string sub_zameni_tekst(std::string_view red, const tekst_linije& linije, tekst_linije& memo);
std::int32_t sub_pocetak_reda(std::string_view red);
std::int32_t sub_kraj_reda(std::string_view red);
std::string sub_zameni_pocetak(std::string_view red, std::int32_t frejm);
std::string sub_zameni_kraj(std::string_view red, std::int32_t frejm);
std::string sub_zameni_tekst(std::string_view red, const tekst_linije& linije);

// ---- positions (the window's document) -------------------------------------
std::int32_t sub_pozicija();
std::int32_t sub_memorija();
void sub_ubaci_red();
void sub_izbrisi_red();

// ---- files -----------------------------------------------------------------
// The reader fills the entry list and the SUB position list; it reports no
// progress (one pass over lines taken as they are), but takes a sink as the
// SRT reader does, so both kinds are called alike.
void sub_ucitaj_fajl(Tdokument& d, progres& napredak, const std::string& ime_fajla);
void sub_zapamti_fajl(Tdokument& d, progres& napredak, const std::string& ime_fajla);
void sub_ucitaj_fajl(const std::string& ime_fajla);
void sub_zapamti_fajl(const std::string& ime_fajla);

// ---- entry editing ---------------------------------------------------------
std::int32_t sub_pocetni_frejm(Tdokument& d, std::int32_t k);
std::int32_t sub_krajnji_frejm(Tdokument& d, std::int32_t k);
const tekst_linije& sub_tekst(Tdokument& d, std::int32_t k);
void sub_postavi_pocetak(Tdokument& d, std::int32_t k, std::int32_t frejm);
void sub_postavi_kraj(Tdokument& d, std::int32_t k, std::int32_t frejm);
void sub_postavi_tekst(Tdokument& d, std::int32_t k, const tekst_linije& linije);
std::int32_t sub_pocetni_frejm(std::int32_t k);
std::int32_t sub_krajnji_frejm(std::int32_t k);
const tekst_linije& sub_tekst(std::int32_t k);
void sub_postavi_pocetak(std::int32_t k, std::int32_t frejm);
void sub_postavi_kraj(std::int32_t k, std::int32_t frejm);
void sub_postavi_tekst(std::int32_t k, const tekst_linije& linije);

// Display operations (the window's prikaz_sub.cpp):
// sub_prikazi_vremena, sub_prikazi_tekst, sub_prikazi_poziciju.
