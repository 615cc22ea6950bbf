// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "un_vremena/vreme_frejma.h"

#include "un_srt/un_srt.h"
#include "un_sub/un_sub.h"

#include <algorithm>
#include <cstdio>

namespace {
// ceil(n / d) for d > 0.
__int128 gornji_kolicnik(__int128 n, __int128 d)
{
    // Integer division drops the fraction towards zero, which is already the ceiling for a
    // negative n (-7/2 gives -3); a positive n with a remainder needs one more (7/2 gives 3, then
    // 4).
    __int128 q = n / d;
    if (n % d != 0 && n > 0)
        ++q;
    return q;
}

std::int64_t ms_zapisa(std::string_view zapis)
{
    // A negative result means the quick reader gave no time, and the full decode takes over; 0 is
    // a valid time and must not fall through.
    const std::int32_t brzo = srt_zapis_u_ms(zapis);
    return brzo >= 0 ? brzo : srt_u_ms(srt_zapis_u_vreme(zapis));
}

std::string_view deo(std::string_view s, std::size_t od, std::size_t n)
{
    // substr throws when its start lies past the end, so a line cut short yields an empty view
    // here instead.
    return od >= s.size() ? std::string_view() : s.substr(od, n);
}

std::int32_t u_32(std::int64_t v)
{
    // The index keeps 32-bit times; a value outside that range is held at the limit rather than
    // wrapped, which would upset the sort order.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}
}  // namespace

std::int64_t pocetak_frejma_ms(std::int64_t k, Tbroj_frejmova r)
{
    // The products are formed in 128 bits and divided once, so nothing is lost before the
    // rounding: at 24000/1001, frame 1 is 1001000/24000 = 41.7, giving 42 ms.
    return static_cast<std::int64_t>(zaokruzen_kolicnik(__int128{k} * r.imenilac * 1000, r.brojilac));
}

std::int64_t pocetak_frejma_us(std::int64_t k, Tbroj_frejmova r)
{
    return static_cast<std::int64_t>(zaokruzen_kolicnik(__int128{k} * r.imenilac * 1000000, r.brojilac));
}

std::int64_t frejm_od_ms(std::int64_t ms, Tbroj_frejmova r)
{
    // Rounded halves up, a start k*d/n*1000 reaches ms exactly when it is
    // at least ms - 1/2: k >= (2ms - 1) * n / (2000 d).
    if (ms <= 0)
        return 0;
    // At 24000/1001, 42 ms gives 83 * 24000 / 2002000 = 0.995, hence frame 1, whose rounded start
    // is 42; 43 ms gives 1.02, hence frame 2.
    return static_cast<std::int64_t>(gornji_kolicnik((__int128{2} * ms - 1) * r.brojilac, __int128{2000} * r.imenilac));
}

std::int64_t frejm_u_us(std::int64_t us, Tbroj_frejmova r)
{
    return static_cast<std::int64_t>(zaokruzen_kolicnik(__int128{us} * r.brojilac, __int128{1000000} * r.imenilac));
}

std::string vreme_trazenja(std::int64_t k, Tbroj_frejmova r)
{
    if (k <= 0)
        return "0";
    // Doubling both sides keeps the half frame in integers: frame 2 at 25 a second is 3000000/50 =
    // 60000 us, written "0.060000".
    const auto us = static_cast<std::int64_t>(
        zaokruzen_kolicnik((__int128{2} * k - 1) * r.imenilac * 1000000, __int128{2} * r.brojilac));
    char b[40];
    // The fraction must be padded to six digits, or 60000 us would read as "0.60000"; us is not
    // negative here, so the remainder carries no sign.
    std::snprintf(b, sizeof b, "%lld.%06lld", static_cast<long long>(us / 1000000),
                  static_cast<long long>(us % 1000000));
    return b;
}

Tvremena_unosa vremena_unosa(std::string_view red, bool srt)
{
    // The SRT times sit in fixed columns, 0 to 8 and 10 to 18, and linije_teksta_srt takes the
    // text from column 20; the three places must agree.
    if (srt)
        return {ms_zapisa(deo(red, 0, 9)), ms_zapisa(deo(red, 10, 9))};
    const Tsub_frejmovi f = sub_procitaj_frejmove(red);
    return {f.pocetak, f.kraj};
}

std::vector<std::string_view> linije_teksta_srt(std::string_view red)
{
    std::vector<std::string_view> v;
    std::string_view ostatak = deo(red, 20, std::string_view::npos);
    // One leading "|" is passed over, so "|a" is the single line "a", while "||a" is an empty line
    // and then "a".
    if (ostatak.find('|') == 0)
        ostatak.remove_prefix(1);
    for (;;) {
        const std::size_t crta = ostatak.find('|');
        if (crta == std::string_view::npos) {
            // An empty remainder adds no line, so a closing "|" leaves none behind: "a|b|" gives
            // "a" and "b", and "a||" gives "a" and one empty line.
            if (!ostatak.empty())
                v.push_back(ostatak);
            break;
        }
        v.push_back(ostatak.substr(0, crta));
        ostatak.remove_prefix(crta + 1);
    }
    return v;
}

std::vector<std::string_view> linije_teksta_sub(std::string_view red)
{
    std::vector<std::string_view> v;
    red.remove_prefix(std::min(red.size(), sub_procitaj_frejmove(red).tekst_od));
    constexpr auto nema = std::string_view::npos;
    // This loop repeats the one in sub_procitaj_red and must change together with it. The
    // remainder keeps its "|" in front, and the next round strips it, so the test at the bottom
    // also sees a separator that ends the text.
    do {
        if (!red.empty() && red.front() == '|')
            red.remove_prefix(1);
        const std::size_t k = red.find('|');
        v.push_back(red.substr(0, k));
        red.remove_prefix(k == nema ? red.size() : k);
    } while (red.find('|') != nema);
    // For an empty text the loop still adds one empty line; dropping it here leaves no lines at
    // all.
    if (!v.empty() && v.back().empty())
        v.pop_back();
    return v;
}

// The index is a snapshot: entry numbers and times are copied, so it must be built again after
// entries are added, removed or retimed. The sort comes first, because mesto_ and najdalji_ both
// hold places in the sorted unosi_.
void indeks_unosa::izgradi(const lista_linija& linije, bool srt)
{
    const int n = linije.broj();
    unosi_.clear();
    unosi_.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const std::string_view red = linije.pogled(i);
        const Tvremena_unosa v = vremena_unosa(red, srt);
        unosi_.push_back(unos{u_32(v.pocetak), u_32(v.kraj), i + 1});
    }
    // Loaded documents are mostly in order already.
    const auto pre = [](const unos& a, const unos& b) {
        // Breaking ties by number makes the order complete, so equal starts always sort the same
        // way although std::sort is not stable.
        return a.pocetak != b.pocetak ? a.pocetak < b.pocetak : a.broj < b.broj;
    };
    if (!std::is_sorted(unosi_.begin(), unosi_.end(), pre))
        std::sort(unosi_.begin(), unosi_.end(), pre);
    mesto_.resize(unosi_.size());
    // This inverts the sort, from entry number to place; the numbers are exactly 1..N, so each
    // slot is filled once.
    for (std::size_t i = 0; i < unosi_.size(); ++i)
        mesto_[static_cast<std::size_t>(unosi_[i].broj - 1)] = static_cast<std::int32_t>(i);
    najdalji_.resize(unosi_.size());
    std::int32_t naj = 0;
    for (std::size_t i = 0; i < unosi_.size(); ++i) {
        // The strict comparison keeps the earlier entry when ends are equal. Intervals [0,100),
        // [10,20) and [30,40) all get place 0.
        if (unosi_[i].kraj > unosi_[static_cast<std::size_t>(naj)].kraj)
            naj = static_cast<std::int32_t>(i);
        najdalji_[i] = naj;
    }
}

void indeks_unosa::isprazni()
{
    unosi_.clear();
    najdalji_.clear();
    mesto_.clear();
}

bool indeks_unosa::ima_vremena(std::int32_t k, Tvremena_unosa v) const
{
    if (k < 1 || static_cast<std::size_t>(k) > mesto_.size())
        return false;
    // mesto_ leads straight to the entry without a search; the range check above also answers
    // false for an empty index.
    const unos& u = unosi_[static_cast<std::size_t>(mesto_[static_cast<std::size_t>(k - 1)])];
    return u.pocetak == v.pocetak && u.kraj == v.kraj;
}

std::int32_t indeks_unosa::unos_u(std::int64_t t) const
{
    // The last entry that started at or before t.
    const auto iza = std::upper_bound(unosi_.begin(), unosi_.end(), t,
                                      [](std::int64_t v, const unos& u) { return v < u.pocetak; });
    // No entry has started by t, or the index is empty; stepping back from here would leave the
    // vector.
    if (iza == unosi_.begin())
        return 0;
    const auto p = static_cast<std::size_t>(iza - unosi_.begin() - 1);
    if (unosi_[p].kraj > t)
        return unosi_[p].broj;
    // If even the furthest end among the entries begun by t is not past it, none holds t. With
    // [0,100), [10,20) and [30,40), t = 35 gives entry 3, t = 50 falls back to entry 1, and t =
    // 100 gives 0, as ends are exclusive.
    const unos& naj = unosi_[static_cast<std::size_t>(najdalji_[p])];
    return naj.kraj > t ? naj.broj : 0;
}
