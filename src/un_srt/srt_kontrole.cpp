// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The SRT operations over the window's document, kontrole(), as the window
// and its tests name them; the position operations share one implementation
// in vrste_dokumenta.cpp.
#include "subtitle/kontrole.h"
#include "subtitle/vrste_dokumenta.h"
#include "un_srt/un_srt.h"

// Forwards each call to the overload that takes a scratch list or a document, filling in
// kontrole() or its memo_linija. The extra argument picks the overload, so no function here calls
// itself. Reading or replacing part of a line empties and refills that one scratch list, so the
// text of an earlier Tsrt_red lasts only until the next such call.
Tsrt_red srt_procitaj_red(std::string_view red)
{
    return srt_procitaj_red(red, kontrole().memo_linija);
}

Tsrt_vreme srt_pocetak_reda(std::string_view red)
{
    return srt_pocetak_reda(red, kontrole().memo_linija);
}

Tsrt_vreme srt_kraj_reda(std::string_view red)
{
    return srt_kraj_reda(red, kontrole().memo_linija);
}

// Returns a new line with the old end kept, so the duration changes; the entry list is not
// touched.
std::string srt_zameni_pocetak(std::string_view red, Tsrt_vreme t)
{
    return srt_zameni_pocetak(red, t, kontrole().memo_linija);
}

std::string srt_zameni_kraj(std::string_view red, Tsrt_vreme t)
{
    return srt_zameni_kraj(red, t, kontrole().memo_linija);
}

std::string srt_zameni_tekst(std::string_view red, const tekst_linije& linije)
{
    return srt_zameni_tekst(red, linije, kontrole().memo_linija);
}

// ---- positions -------------------------------------------------------------

std::int32_t srt_pozicija()
{
    return vrsta_srt.pozicija();
}

std::int32_t srt_memorija()
{
    return vrsta_srt.memorija();
}

void srt_ubaci_red()
{
    vrsta_srt.ubaci_red();
}

void srt_izbrisi_red()
{
    vrsta_srt.izbrisi_red();
}

// ---- files -----------------------------------------------------------------

void srt_ucitaj_fajl(const std::string& ime_fajla)
{
    srt_ucitaj_fajl(kontrole(), progres_dokumenta(), ime_fajla);
}

void srt_zapamti_fajl(const std::string& ime_fajla)
{
    srt_zapamti_fajl(kontrole(), progres_dokumenta(), ime_fajla);
}

// ---- entry editing ---------------------------------------------------------

Tsrt_vreme srt_pocetno_vreme(std::int32_t k)
{
    return srt_pocetno_vreme(kontrole(), k);
}

Tsrt_vreme srt_krajnje_vreme(std::int32_t k)
{
    return srt_krajnje_vreme(kontrole(), k);
}

// The reference is to the shared scratch list: after srt_tekst(1) and then srt_tekst(2), both
// results show entry 2's lines. Copy the lines to keep them.
const tekst_linije& srt_tekst(std::int32_t k)
{
    return srt_tekst(kontrole(), k);
}

// With an entry from 1 s to 3 s and t = 5 s, the difference is -2 s and the new end 5 - (-2) = 7
// s.
void srt_postavi_pocetak(std::int32_t k, Tsrt_vreme t)
{
    srt_postavi_pocetak(kontrole(), k, t);
}

void srt_postavi_kraj(std::int32_t k, Tsrt_vreme t)
{
    srt_postavi_kraj(kontrole(), k, t);
}

// The result of srt_tekst may be passed as linije, since it is copied before the decode empties
// the scratch list.
void srt_postavi_tekst(std::int32_t k, const tekst_linije& linije)
{
    srt_postavi_tekst(kontrole(), k, linije);
}
