// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Timing tools over the open document: a shift, a two-point sync, a
// frame-rate change (SUB) and the conversion between SRT and SUB.
//
// Times are whole milliseconds (SRT) or frames (SUB), computed exactly in
// integers and rounded to the nearest, halves away from zero. Each tool makes
// one pass over the entry list and changes it only at the end, so a failure
// leaves the document exactly as it was: a shift, a sync or a frame-rate
// change computes the new times aside and writes them where the old ones
// were (a SUB line whose digits grow or shrink moves to a block of its own),
// a conversion builds the new lines aside and puts them in.
//
// Each tool takes the document it works on and the sink its progress goes
// to; the forms without them work on the window's document, kontrole(), and
// stay for the window and its tests (vremena_kontrole.cpp).
#pragma once

#include "platforma/dokument.h"
#include "platforma/progres.h"
#include "un_srt/un_srt.h"

#include <cstdint>
#include <string>
#include <string_view>

// What a tool did: entries whose line changed, entries with a time held at
// a limit of their kind, and entries left as they were because their line
// holds no times to read (Tsub_frejmovi::vremena), the first of them by
// position (0 when none).
struct Tishod_vremena {
    std::int32_t promenjeno = 0;
    std::int32_t zadrzano = 0;
    std::int32_t preskoceno = 0;
    std::int32_t prvi_preskocen = 0;
};

// A frame rate as an exact fraction brojilac/imenilac, reduced, both > 0.
struct Tbroj_frejmova {
    std::int64_t brojilac = 25;
    std::int64_t imenilac = 1;
};

// SRT times are held at 00:00:00,000 and 23:59:59,999, SUB frames at 0 and
// the 32-bit top: no video has a frame before its first. A file may still
// carry frames down to the 32-bit bottom; they open and save as they are.
inline constexpr std::int64_t srt_najkasnije_ms = 86'399'999;
inline constexpr std::int64_t sub_prvi_frejm = 0;
inline constexpr std::int64_t sub_najmanji_frejm = INT32_MIN;
inline constexpr std::int64_t sub_najveci_frejm = INT32_MAX;

// ---- exact arithmetic ------------------------------------------------------
// brojilac / imenilac rounded to the nearest integer, halves away from
// zero; imenilac is not 0.
__int128 zaokruzen_kolicnik(__int128 brojilac, __int128 imenilac);

// An SRT time value as milliseconds and back (0..23:59:59,999).
std::int64_t srt_u_ms(Tsrt_vreme v);
Tsrt_vreme srt_iz_ms(std::int64_t ms);

// ---- values as a user types them -------------------------------------------
// The window's dialogs and velmora_alat read their values here; a bad value
// is a greska whose message says what is expected.
std::int64_t procitaj_srt_vreme(std::string_view tekst);  // HH:MM:SS,mmm
std::int64_t procitaj_srt_pomak(std::string_view tekst);  // [-]HH:MM:SS,mmm
std::int64_t procitaj_frejm(std::string_view tekst);      // a 32-bit integer
std::int64_t procitaj_sub_pomak(std::string_view tekst);  // [-]frames
std::int32_t procitaj_poziciju(std::string_view tekst);   // 1, 2, ...
Tbroj_frejmova procitaj_broj_frejmova(std::string_view tekst);

// The texts the dialogs show for such values.
std::string srt_ms_u_tekst(std::int64_t ms);          // HH:MM:SS,mmm
std::string srt_pomak_u_tekst(std::int64_t ms);       // -HH:MM:SS,mmm when negative
std::string broj_frejmova_u_tekst(Tbroj_frejmova r);  // "23.976", "25", "12.5"

// ---- the tools over a document ---------------------------------------------
// Entries od_pozicije..N move by the offset (milliseconds or frames).
Tishod_vremena srt_pomeri_vremena(Tdokument& d, progres& napredak, std::int64_t pomak_ms, std::int32_t od_pozicije);
Tishod_vremena sub_pomeri_vremena(Tdokument& d, progres& napredak, std::int64_t pomak_frejmova,
                                  std::int32_t od_pozicije);
// Every time t becomes A2 + (t - A) * (B2 - A2) / (B - A), A and B being the
// starts of entries i and j, A2 and B2 the starts wanted for them.
Tishod_vremena srt_sinhronizuj(Tdokument& d, progres& napredak, std::int32_t i, std::int64_t novo_i, std::int32_t j,
                               std::int64_t novo_j);
Tishod_vremena sub_sinhronizuj(Tdokument& d, progres& napredak, std::int32_t i, std::int64_t novo_i, std::int32_t j,
                               std::int64_t novo_j);
// Every frame f becomes f * r2 / r1: each entry stays at the same time.
Tishod_vremena sub_promeni_broj_frejmova(Tdokument& d, progres& napredak, Tbroj_frejmova r1, Tbroj_frejmova r2);
// The document becomes one of the other kind: the entry list holds the
// other kind's lines, that kind's position list is numbered 1..N with the
// same position current, and this kind's list keeps only its blank item.
Tishod_vremena srt_u_sub(Tdokument& d, progres& napredak, Tbroj_frejmova r);
Tishod_vremena sub_u_srt(Tdokument& d, progres& napredak, Tbroj_frejmova r);

// ---- the same over the window's document -----------------------------------
Tishod_vremena srt_pomeri_vremena(std::int64_t pomak_ms, std::int32_t od_pozicije);
Tishod_vremena sub_pomeri_vremena(std::int64_t pomak_frejmova, std::int32_t od_pozicije);
Tishod_vremena srt_sinhronizuj(std::int32_t i, std::int64_t novo_i, std::int32_t j, std::int64_t novo_j);
Tishod_vremena sub_sinhronizuj(std::int32_t i, std::int64_t novo_i, std::int32_t j, std::int64_t novo_j);
Tishod_vremena sub_promeni_broj_frejmova(Tbroj_frejmova r1, Tbroj_frejmova r2);
Tishod_vremena srt_u_sub(Tbroj_frejmova r);
Tishod_vremena sub_u_srt(Tbroj_frejmova r);
