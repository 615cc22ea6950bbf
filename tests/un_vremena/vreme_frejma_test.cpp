// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Time against frames in exact arithmetic, and the index that finds the
// entry holding a time among unsorted and overlapping entries.
#include "un_vremena/vreme_frejma.h"

#include <gtest/gtest.h>

#include <random>

namespace {
constexpr Tbroj_frejmova r25{25, 1};
constexpr Tbroj_frejmova r23976{24000, 1001};

TEST(VremeFrejma, PocetakFrejmaIPrviFrejmOdVremena)
{
    struct slucaj {
        Tbroj_frejmova r;
        std::int64_t frejm;
        std::int64_t ms;  // its start, rounded
    };
    for (const slucaj& s :
         {slucaj{r25, 0, 0}, slucaj{r25, 1, 40}, slucaj{r25, 250, 10000}, slucaj{r23976, 1, 42}, slucaj{r23976, 2, 83},
          slucaj{r23976, 239, 9968}, slucaj{r23976, 240, 10010}, slucaj{r23976, 241, 10052},
          // An hour and more: where doubles of milliseconds drift.
          slucaj{r23976, 86313, 3599971}, slucaj{r23976, 2071260, 86388803}}) {
        SCOPED_TRACE(s.frejm);
        EXPECT_EQ(pocetak_frejma_ms(s.frejm, s.r), s.ms);
        // The start taken from a frame leads back to it, and a millisecond
        // later to the next one.
        EXPECT_EQ(frejm_od_ms(s.ms, s.r), s.frejm);
        EXPECT_EQ(frejm_od_ms(s.ms + 1, s.r), s.frejm + 1);
    }
    EXPECT_EQ(frejm_od_ms(-5, r25), 0);
    EXPECT_EQ(pocetak_frejma_us(1, r23976), 41708);
}

TEST(VremeFrejma, TrazenjeUSredinuPrethodnogFrejmaIPozicija)
{
    EXPECT_EQ(vreme_trazenja(0, r25), "0");
    EXPECT_EQ(vreme_trazenja(1, r25), "0.020000");
    EXPECT_EQ(vreme_trazenja(250, r25), "9.980000");
    EXPECT_EQ(vreme_trazenja(240, r23976), "9.989146");  // 479 * 1001 / 48000
    // A timestamp kept to the millisecond by the container still gives its frame.
    for (std::int64_t k : {0, 1, 2, 239, 240, 241, 86313}) {
        EXPECT_EQ(frejm_u_us(pocetak_frejma_ms(k, r23976) * 1000, r23976), k);
        EXPECT_EQ(frejm_u_us(pocetak_frejma_us(k, r23976), r23976), k);
    }
}

TEST(VremeFrejma, TekstUnosaKaoDekoderi)
{
    EXPECT_EQ(linije_teksta_srt("000001000-000002000-Prvi|red"), (std::vector<std::string_view>{"Prvi", "red"}));
    EXPECT_EQ(linije_teksta_srt("000001000-000002000-|a|"), (std::vector<std::string_view>{"a"}));
    EXPECT_EQ(linije_teksta_sub("{1}{2}Prvi|red|"), (std::vector<std::string_view>{"Prvi", "red"}));
    EXPECT_EQ(linije_teksta_sub("{1}{2}|a"), (std::vector<std::string_view>{"a"}));
    const Tvremena_unosa v = vremena_unosa("010203003-235959999-x", true);
    EXPECT_EQ(v.pocetak, 3723003);
    EXPECT_EQ(v.kraj, srt_najkasnije_ms);
    EXPECT_EQ(vremena_unosa("{-5}{70}x", false).pocetak, -5);
}

TEST(IndeksUnosa, NalaziUnosKojiDrziVreme)
{
    lista_linija l;
    // Unsorted, a gap, an entry inside a longer one, equal starts.
    for (const char* s : {"{300}{310}c", "{100}{130}a", "{200}{250}b", "{120}{400}dugi", "{500}{510}e", "{500}{505}f",
                          "{600}{600}prazan"})
        l.dodaj(s);
    indeks_unosa x;
    x.izgradi(l, false);
    struct slucaj {
        std::int64_t t;
        std::int32_t unos;
    };
    for (const slucaj& s : {slucaj{99, 0}, slucaj{100, 2}, slucaj{119, 2}, slucaj{120, 4}, slucaj{129, 4},
                            slucaj{200, 3}, slucaj{260, 4}, slucaj{300, 1}, slucaj{399, 4}, slucaj{400, 0},
                            slucaj{500, 6}, slucaj{506, 5}, slucaj{510, 0}, slucaj{600, 0}}) {
        SCOPED_TRACE(s.t);
        EXPECT_EQ(x.unos_u(s.t), s.unos);
    }
    // An entry's own times tell whether a change of its line needs a new index.
    EXPECT_TRUE(x.ima_vremena(4, {120, 400}));
    EXPECT_FALSE(x.ima_vremena(4, {120, 401}));
    EXPECT_FALSE(x.ima_vremena(8, {0, 0}));
    lista_linija srt;
    srt.dodaj("000001000-000002000-a");
    x.izgradi(srt, true);
    EXPECT_EQ(x.unos_u(999), 0);
    EXPECT_EQ(x.unos_u(1000), 1);
    EXPECT_EQ(x.unos_u(2000), 0);
}

// Against a scan over every entry, for non-overlapping entries in random order.
TEST(IndeksUnosa, IstoKaoPretragaSvihUnosa)
{
    std::mt19937 g(7);
    std::vector<std::pair<int, int>> v;
    for (int i = 0; i < 500; ++i)
        v.push_back({i * 10 + static_cast<int>(g() % 3), i * 10 + 3 + static_cast<int>(g() % 7)});
    std::shuffle(v.begin(), v.end(), g);
    lista_linija l;
    for (auto [a, b] : v)
        l.dodaj("{" + std::to_string(a) + "}{" + std::to_string(b) + "}x");
    indeks_unosa x;
    x.izgradi(l, false);
    for (int t = -1; t < 5020; ++t) {
        std::int32_t ocekivan = 0;
        for (std::size_t i = 0; i < v.size(); ++i)
            if (v[i].first <= t && t < v[i].second)
                ocekivan = static_cast<std::int32_t>(i + 1);
        ASSERT_EQ(x.unos_u(t), ocekivan) << t;
    }
}

}  // namespace
