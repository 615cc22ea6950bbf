// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A document as the data side works on it: the entry list, the two kinds'
// position lists and the scratch lists of a decode. Readers, writers, edits
// and timing passes are handed one; the window keeps its own in kontrole(),
// and the tool, the bench and the fuzz targets make theirs.
#pragma once

#include "platforma/liste.h"

#include <cstddef>

struct Tdokument {
    lista_linija linije;               // the entry list, one encoded line per entry
    lista_pozicija lista_pozicijasrt;  // SRT position list: item 0 blank, item k entry k
    lista_pozicija lista_pozicijasub;  // SUB position list, the same
    tekst_linije memo_linija;          // text lines of the entry decoded last
    tekst_linije memo_srt1;            // a whole SRT file while it is read or written
    tekst_linije memo_srt2;            // one entry's text lines meanwhile

    Tdokument()
    {
        lista_pozicijasrt.dodaj("");
        lista_pozicijasub.dodaj("");
    }
};

// Empties the document: both position lists back to their blank item, the
// entry list empty.
void obrisi_liste(Tdokument& d);

// Lines about to be merged into an entry: the decode that comes first
// refills `memo`, so lines that live there are copied into `kopija` and that
// copy is handed back; any other list is handed back as it is.
const tekst_linije& van_memo_linije(const tekst_linije& linije, const tekst_linije& memo, tekst_linije& kopija);

// An entry line's text part, the same in both kinds: its lines joined by
// "|". pocni_red_unosa empties s for a line of `vremena` bytes of times and
// then that part, with room for all of it, and refuses, before s changes, a
// line that would not fit one item of the entry list; the kind writes its
// times, and dodaj_tekst_unosa appends the text part.
void pocni_red_unosa(std::string& s, std::size_t vremena, const tekst_linije* tekst);
void dodaj_tekst_unosa(std::string& s, const tekst_linije* tekst);
