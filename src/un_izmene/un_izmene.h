// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Edits of whole entries over their encoded lines: merging two entries and
// splitting one. Each takes the line(s) and gives the new line(s); the text
// bytes are moved as they are, never re-encoded, and the caller puts the
// result in through the document's own store, insert and delete.
#pragma once

#include "platforma/kodne_strane.h"
#include "subtitle/vrste_dokumenta.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where an entry line's text part begins (after its times), for its kind.
std::size_t pocetak_teksta(const Tvrsta_dokumenta& vrsta, std::string_view red);

// The text lines of an entry line as its kind reads them, as views into
// `red`; memo_linija is left alone.
std::vector<std::string_view> linije_teksta(const Tvrsta_dokumenta& vrsta, std::string_view red);
// The same into a list the caller keeps (a pass over a million entries).
void linije_teksta(const Tvrsta_dokumenta& vrsta, std::string_view red, std::vector<std::string_view>& linije);

// The start of `prvi` and the end of `drugi`, with the lines of `prvi` and
// then those of `drugi`. A result over 4095 characters is refused with a
// greska_duzine before anything is built.
std::string spoji_unose(const Tvrsta_dokumenta& vrsta, std::string_view prvi, std::string_view drugi);

struct Tpodeljen_unos {
    std::string prvi;
    std::string drugi;
};

// Splits an entry line in two. With more than one text line the break
// falls before line `linija_kursora` (0-based; on the first line, after
// it); a single line breaks at the word start nearest its middle, the
// spaces before it staying at the end of the first half. The time between
// start and end is divided in proportion to the characters on each side
// (as decoded in `ks`), rounded to the millisecond (SRT) or the frame (SUB),
// halves away from zero; `trenutak` (milliseconds or a frame), when given
// and strictly inside the entry, is the split point instead. A text with
// no place to break is refused with a greska.
Tpodeljen_unos podeli_unos(const Tvrsta_dokumenta& vrsta, std::string_view red, kodna_strana ks, int linija_kursora,
                           std::optional<std::int64_t> trenutak = std::nullopt);
