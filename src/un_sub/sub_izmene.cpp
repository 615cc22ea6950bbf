// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and changing one SUB entry, given by its number k (1..N).
#include "platforma/greske.h"
#include "un_sub/un_sub.h"

#include <algorithm>
#include <limits>

namespace {
// Entry k is the entry-list line at index k-1.
std::string_view red_unosa(const Tdokument& d, std::int32_t k)
{
    if (k < 1)
        throw greska_liste::van_granica(static_cast<long long>(k) - 1);
    return d.linije.pogled(k - 1);
}

void postavi_red(Tdokument& d, std::int32_t k, const std::string& red)
{
    d.linije.postavi(k - 1, red);
}
}  // namespace

std::int32_t sub_pocetni_frejm(Tdokument& d, std::int32_t k)
{
    return sub_pocetak_reda(red_unosa(d, k), d.memo_linija);
}

std::int32_t sub_krajnji_frejm(Tdokument& d, std::int32_t k)
{
    return sub_kraj_reda(red_unosa(d, k), d.memo_linija);
}

const tekst_linije& sub_tekst(Tdokument& d, std::int32_t k)
{
    return *sub_procitaj_red(red_unosa(d, k), d.memo_linija).tekst;
}

// Moves the entry to start at `frejm`, keeping its duration (negative ones
// too). Duration and new end are computed in 64 bits and the end is held at
// the 32-bit limits: an entry pushed past the largest frame number stops
// there instead of wrapping round to a negative frame. The new line is built
// whole and put once, so a refused line leaves the entry as it was.
void sub_postavi_pocetak(Tdokument& d, std::int32_t k, std::int32_t frejm)
{
    std::string red(red_unosa(d, k));
    const std::int64_t trajanje = static_cast<std::int64_t>(sub_kraj_reda(red, d.memo_linija)) -
                                  sub_pocetak_reda(red, d.memo_linija);
    const std::int64_t kraj = std::clamp<std::int64_t>(frejm + trajanje, std::numeric_limits<std::int32_t>::min(),
                                                       std::numeric_limits<std::int32_t>::max());
    std::string novi = sub_zameni_pocetak(red, frejm, d.memo_linija);
    postavi_red(d, k, sub_zameni_kraj(novi, static_cast<std::int32_t>(kraj), d.memo_linija));
}

void sub_postavi_kraj(Tdokument& d, std::int32_t k, std::int32_t frejm)
{
    postavi_red(d, k, sub_zameni_kraj(red_unosa(d, k), frejm, d.memo_linija));
}

void sub_postavi_tekst(Tdokument& d, std::int32_t k, const tekst_linije& linije)
{
    postavi_red(d, k, sub_zameni_tekst(red_unosa(d, k), linije, d.memo_linija));
}
