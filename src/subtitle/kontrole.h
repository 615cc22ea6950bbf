// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The editor window's document and its work space, as plain data. The
// window draws these same objects; the named procedures of the formats and
// the timing tools (their *_kontrole.cpp wrappers) reach them here.
#pragma once

#include "platforma/dokument.h"
#include "platforma/liste.h"
#include "platforma/progres.h"

#include <cstdint>
#include <functional>
#include <string>

// The window's document: the lists it shows and their scratch lists.
using Tkontrole_editora = Tdokument;

// The one set of controls, alive for the program's whole life.
Tkontrole_editora& kontrole();

// van_memo_linije over the window's memo_linija.
const tekst_linije& van_memo_linije(const tekst_linije& linije, tekst_linije& kopija);

// Shared by both kinds: empty the document (both position lists back to
// their blank item, the entry list empty); count its entries.
void obrisi_liste();
std::int32_t broj_redova();

// The write-back of a field's exit into entry k (1..N). A field the user
// has not changed since it was filled can only differ from the entry by
// what it cannot show (a frame of nine digits, a negative duration): its
// write-back runs, but the entry's line stays as it was whenever the
// write-back would have changed it. A changed field's write-back runs as it
// is, failures included.
void upisi_polje(bool izmenjeno, std::int32_t k, const std::function<void()>& upis);

// The document's progress sink: the window's while it lives, else one that
// goes nowhere. The named procedures over kontrole() report through it.
namespace detalj_progresa {
extern progres* aktivni;
}  // namespace detalj_progresa
inline progres& progres_dokumenta()
{
    return *detalj_progresa::aktivni;
}
// The window puts its own sink here, and takes it away (nullptr) when it goes.
void postavi_progres_dokumenta(progres* p);
// A receiver of its own instead: `poslednji`, where given, is the percent it
// took last, which it would ignore again, so such a report stops before it.
void postavi_uslugu_progresa(std::function<void(int)> usluga, const int* poslednji = nullptr);
inline void postavi_progres(int procenat)
{
    progres_dokumenta().postavi(procenat);
}
