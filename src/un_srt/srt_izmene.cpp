// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and changing entry k of an SRT document (index k-1 of the entry
// list). A change is a decode, one field replaced, an encode, and the line
// put back in place, which keeps the list's selection.
#include "platforma/greske.h"
#include "un_srt/un_srt.h"

namespace {
// Entry k's line; "List index out of bounds (%d)" with k-1 outside the list.
std::string_view red_unosa(const Tdokument& d, std::int32_t k)
{
    const lista_linija& l = d.linije;
    long long i = static_cast<long long>(k) - 1;
    if (i < 0 || i >= l.broj())
        throw greska_liste::van_granica(i);
    return l.pogled(static_cast<int>(i));
}
}  // namespace

Tsrt_vreme srt_pocetno_vreme(Tdokument& d, std::int32_t k)
{
    return srt_procitaj_red(red_unosa(d, k), d.memo_linija).pocetak;
}

Tsrt_vreme srt_krajnje_vreme(Tdokument& d, std::int32_t k)
{
    return srt_procitaj_red(red_unosa(d, k), d.memo_linija).kraj;
}

const tekst_linije& srt_tekst(Tdokument& d, std::int32_t k)
{
    return *srt_procitaj_red(red_unosa(d, k), d.memo_linija).tekst;
}

// The entry keeps its duration: the end moves by as much as the start. The
// line is stored twice, first with the new start, then with the new end.
void srt_postavi_pocetak(Tdokument& d, std::int32_t k, Tsrt_vreme t)
{
    std::string_view red = red_unosa(d, k);
    Tsrt_red staro = srt_procitaj_red(red, d.memo_linija);
    Tsrt_vreme razlika = srt_oduzmi(staro.pocetak, staro.kraj);  // old start minus old end
    std::string novi = srt_zameni_pocetak(red, t, d.memo_linija);
    lista_linija& l = d.linije;
    l.postavi(k - 1, novi);
    l.postavi(k - 1, srt_zameni_kraj(novi, srt_oduzmi(t, razlika), d.memo_linija));
}

void srt_postavi_kraj(Tdokument& d, std::int32_t k, Tsrt_vreme t)
{
    std::string novi = srt_zameni_kraj(red_unosa(d, k), t, d.memo_linija);
    d.linije.postavi(k - 1, novi);
}

void srt_postavi_tekst(Tdokument& d, std::int32_t k, const tekst_linije& linije)
{
    std::string novi = srt_zameni_tekst(red_unosa(d, k), linije, d.memo_linija);
    d.linije.postavi(k - 1, novi);
}
