// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and changing entry k of an SRT document (index k-1 of the entry
// list). A change is a decode, one field replaced, an encode, and the line
// put back in place, which keeps the list's selection.
#include "platforma/greske.h"
#include "subtitle/kontrole.h"
#include "un_srt/un_srt.h"

namespace {
// Entry k's line; "List index out of bounds (%d)" with k-1 outside the list.
std::string_view red_unosa(std::int32_t k)
{
    const lista_linija& l = kontrole().linije;
    long long i = static_cast<long long>(k) - 1;
    if (i < 0 || i >= l.broj())
        throw greska_liste::van_granica(i);
    return l.pogled(static_cast<int>(i));
}
}  // namespace

Tsrt_vreme srt_pocetno_vreme(std::int32_t k)
{
    return srt_procitaj_red(red_unosa(k)).pocetak;
}

Tsrt_vreme srt_krajnje_vreme(std::int32_t k)
{
    return srt_procitaj_red(red_unosa(k)).kraj;
}

const tekst_linije& srt_tekst(std::int32_t k)
{
    return *srt_procitaj_red(red_unosa(k)).tekst;
}

// The entry keeps its duration: the end moves by as much as the start. The
// line is stored twice, first with the new start, then with the new end.
void srt_postavi_pocetak(std::int32_t k, Tsrt_vreme t)
{
    std::string_view red = red_unosa(k);
    Tsrt_red staro = srt_procitaj_red(red);
    Tsrt_vreme d = srt_oduzmi(staro.pocetak, staro.kraj);  // old start minus old end
    std::string novi = srt_zameni_pocetak(red, t);
    lista_linija& l = kontrole().linije;
    l.postavi(k - 1, novi);
    l.postavi(k - 1, srt_zameni_kraj(novi, srt_oduzmi(t, d)));
}

void srt_postavi_kraj(std::int32_t k, Tsrt_vreme t)
{
    std::string novi = srt_zameni_kraj(red_unosa(k), t);
    kontrole().linije.postavi(k - 1, novi);
}

void srt_postavi_tekst(std::int32_t k, const tekst_linije& linije)
{
    std::string novi = srt_zameni_tekst(red_unosa(k), linije);
    kontrole().linije.postavi(k - 1, novi);
}
