// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The SUB operations over the window's document, kontrole(), as the window
// and its tests name them; the position operations share one implementation
// in vrste_dokumenta.cpp.
#include "subtitle/kontrole.h"
#include "subtitle/vrste_dokumenta.h"
#include "un_sub/un_sub.h"

// The returned `tekst` points at the document's own memo_linija, so the next decode through any of
// these forms refills it; copy the lines first if they must outlive that.
Tsub_red sub_procitaj_red(std::string_view red)
{
    return sub_procitaj_red(red, kontrole().memo_linija);
}

std::int32_t sub_pocetak_reda(std::string_view red)
{
    return sub_pocetak_reda(red, kontrole().memo_linija);
}

std::int32_t sub_kraj_reda(std::string_view red)
{
    return sub_kraj_reda(red, kontrole().memo_linija);
}

// The line is decoded and written afresh, so an irregular one comes back in the plain form:
// "x{12}{34}y" with start 20 gives "{20}{34}y".
std::string sub_zameni_pocetak(std::string_view red, std::int32_t frejm)
{
    return sub_zameni_pocetak(red, frejm, kontrole().memo_linija);
}

std::string sub_zameni_kraj(std::string_view red, std::int32_t frejm)
{
    return sub_zameni_kraj(red, frejm, kontrole().memo_linija);
}

// `linije` may be memo_linija itself, as sub_tekst returns it: the three-argument form copies such
// lines before its decode empties that list.
std::string sub_zameni_tekst(std::string_view red, const tekst_linije& linije)
{
    return sub_zameni_tekst(red, linije, kontrole().memo_linija);
}

// ---- positions -------------------------------------------------------------

std::int32_t sub_pozicija()
{
    return vrsta_sub.pozicija();
}

std::int32_t sub_memorija()
{
    return vrsta_sub.memorija();
}

void sub_ubaci_red()
{
    vrsta_sub.ubaci_red();
}

void sub_izbrisi_red()
{
    vrsta_sub.izbrisi_red();
}

// ---- files -----------------------------------------------------------------

void sub_ucitaj_fajl(const std::string& ime_fajla)
{
    sub_ucitaj_fajl(kontrole(), progres_dokumenta(), ime_fajla);
}

void sub_zapamti_fajl(const std::string& ime_fajla)
{
    sub_zapamti_fajl(kontrole(), progres_dokumenta(), ime_fajla);
}

// ---- entry editing ---------------------------------------------------------

std::int32_t sub_pocetni_frejm(std::int32_t k)
{
    return sub_pocetni_frejm(kontrole(), k);
}

std::int32_t sub_krajnji_frejm(std::int32_t k)
{
    return sub_krajnji_frejm(kontrole(), k);
}

// The reference is to memo_linija, not to the entry, so it shows other lines after the next
// decode; a k below 1 throws.
const tekst_linije& sub_tekst(std::int32_t k)
{
    return sub_tekst(kontrole(), k);
}

// The end moves along with the start: {100}{150} set to 200 becomes {200}{250}.
void sub_postavi_pocetak(std::int32_t k, std::int32_t frejm)
{
    sub_postavi_pocetak(kontrole(), k, frejm);
}

// The start stays where it is, and nothing checks the new end against it, so an end before the
// start is stored as given.
void sub_postavi_kraj(std::int32_t k, std::int32_t frejm)
{
    sub_postavi_kraj(kontrole(), k, frejm);
}

void sub_postavi_tekst(std::int32_t k, const tekst_linije& linije)
{
    sub_postavi_tekst(kontrole(), k, linije);
}
