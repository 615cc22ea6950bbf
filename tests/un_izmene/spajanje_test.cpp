// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Merging and splitting entry lines: times, text moved as bytes, the line
// limit, the cursor's line, the video's point and frame rounding.
#include "platforma/greske.h"
#include "un_izmene/un_izmene.h"

#include <gtest/gtest.h>

#include <string>

namespace {
std::string n_puta(char c, std::size_t n)
{
    return std::string(n, c);
}

TEST(Spajanje, VremenaPrvogIDrugogITekstJednogZaDrugim)
{
    struct {
        const Tvrsta_dokumenta& vrsta;
        std::string prvi, drugi, ocekivano;
    } const slucajevi[] = {
        {vrsta_srt, "000001000-000002000-Prvi", "000003000-000004500-Drugi|red", "000001000-000004500-Prvi|Drugi|red"},
        {vrsta_srt, "000001000-000002000-A", "000003000-000004000-", "000001000-000004000-A"},
        {vrsta_srt, "000001000-000002000-", "000003000-000004000-|B", "000001000-000004000-B"},
        // An empty line inside a text is a line of its own and stays.
        {vrsta_srt, "000001000-000002000-a||b", "000003000-000004000-c", "000001000-000004000-a||b|c"},
        // Bytes of any code page go over as they are.
        {vrsta_srt, "000001000-000002000-\xe8\x9a\xff", "000003000-000004000-\xc3\xa9",
         "000001000-000004000-\xe8\x9a\xff|\xc3\xa9"},
        {vrsta_sub, "{25}{50}Prvi", "{75}{112}Drugi|red", "{25}{112}Prvi|Drugi|red"},
        {vrsta_sub, "{-5}{0}|a", "{1}{2}", "{-5}{2}a"},
    };
    for (const auto& c : slucajevi)
        EXPECT_EQ(spoji_unose(c.vrsta, c.prvi, c.drugi), c.ocekivano) << c.prvi << " + " << c.drugi;
}

TEST(Spajanje, RedDoGraniceProlaziPrekoNjeOdbija)
{
    // 20 + 2000 + 1 + 2074 = 4095 characters fit one entry; one more does not.
    const std::string prvi = "000001000-000002000-" + n_puta('a', 2000);
    EXPECT_EQ(spoji_unose(vrsta_srt, prvi, "000003000-000004000-" + n_puta('b', 2074)).size(), 4095u);
    EXPECT_THROW(spoji_unose(vrsta_srt, prvi, "000003000-000004000-" + n_puta('b', 2075)), greska_duzine);
    EXPECT_THROW(spoji_unose(vrsta_sub, "{1}{2}" + n_puta('a', 3000), "{3}{4}" + n_puta('b', 1089)), greska_duzine);
}

TEST(Podela, VremenaSrazmernaZnakovimaSaObeStrane)
{
    struct {
        const Tvrsta_dokumenta& vrsta;
        kodna_strana ks;
        std::string red;
        int kursor;
        std::optional<std::int64_t> trenutak;
        std::string prvi, drugi;
    } const slucajevi[] = {
        // The word start nearest the middle: 7 of 12 characters, 583.3 ms of 1000.
        {vrsta_srt,
         kodna_strana::utf8,
         "000001000-000002000-Ovo je tekst",
         0,
         {},
         "000001000-000001583-Ovo je ",
         "000001583-000002000-tekst"},
        // At the cursor's line: before it, and after the first line when it is there.
        {vrsta_srt,
         kodna_strana::utf8,
         "000000000-000010000-ab|cdef|g",
         2,
         {},
         "000000000-000008571-ab|cdef",
         "000008571-000010000-g"},
        {vrsta_srt,
         kodna_strana::utf8,
         "000000000-000010000-ab|cdef|g",
         0,
         {},
         "000000000-000002857-ab",
         "000002857-000010000-cdef|g"},
        {vrsta_srt,
         kodna_strana::utf8,
         "000000000-000010000-ab|cdef|g",
         1,
         {},
         "000000000-000002857-ab",
         "000002857-000010000-cdef|g"},
        {vrsta_srt,
         kodna_strana::utf8,
         "000000000-000010000-ab|cdef|g",
         9,
         {},
         "000000000-000008571-ab|cdef",
         "000008571-000010000-g"},
        // Halves away from zero, for a negative duration too.
        {vrsta_srt,
         kodna_strana::utf8,
         "000000000-000000005-a|b",
         1,
         {},
         "000000000-000000003-a",
         "000000003-000000005-b"},
        {vrsta_srt,
         kodna_strana::utf8,
         "000000010-000000005-a|b",
         1,
         {},
         "000000010-000000007-a",
         "000000007-000000005-b"},
        // Characters, not bytes: "šš " is three characters of UTF-8 in five bytes.
        {vrsta_srt,
         kodna_strana::utf8,
         "000000000-000004000-\xc5\xa1\xc5\xa1 a",
         0,
         {},
         "000000000-000003000-\xc5\xa1\xc5\xa1 ",
         "000003000-000004000-a"},
        {vrsta_srt,
         kodna_strana::windows1250,
         "000000000-000004000-\xc5\xa1\xc5\xa1 a",
         0,
         {},
         "000000000-000003333-\xc5\xa1\xc5\xa1 ",
         "000003333-000004000-a"},
        // The video's point inside the entry, and only there.
        {vrsta_srt, kodna_strana::utf8, "000001000-000002000-Ovo je tekst", 0, 1200, "000001000-000001200-Ovo je ",
         "000001200-000002000-tekst"},
        {vrsta_srt, kodna_strana::utf8, "000001000-000002000-Ovo je tekst", 0, 2000, "000001000-000001583-Ovo je ",
         "000001583-000002000-tekst"},
        // SUB: whole frames; half a frame goes up, an exact third stays.
        {vrsta_sub, kodna_strana::utf8, "{10}{11}a|b", 1, {}, "{10}{11}a", "{11}{11}b"},
        {vrsta_sub, kodna_strana::utf8, "{0}{3}ab|c", 1, {}, "{0}{2}ab", "{2}{3}c"},
        {vrsta_sub, kodna_strana::utf8, "{-11}{-10}a|b", 1, {}, "{-11}{-10}a", "{-10}{-10}b"},
        {vrsta_sub, kodna_strana::utf8, "{100}{200}Jedan dva", 0, 150, "{100}{150}Jedan ", "{150}{200}dva"},
        {vrsta_sub, kodna_strana::utf8, "{100}{200}Jedan dva", 0, 100, "{100}{167}Jedan ", "{167}{200}dva"},
        // Leading spaces are no word start; a run of spaces stays with the first half.
        {vrsta_sub, kodna_strana::utf8, "{0}{9}  a   b", 0, {}, "{0}{8}  a   ", "{8}{9}b"},
    };
    for (const auto& c : slucajevi) {
        const Tpodeljen_unos r = podeli_unos(c.vrsta, c.red, c.ks, c.kursor, c.trenutak);
        EXPECT_EQ(r.prvi, c.prvi) << c.red << " @" << c.kursor;
        EXPECT_EQ(r.drugi, c.drugi) << c.red << " @" << c.kursor;
    }
}

TEST(Podela, NajduziRedSeDeliBezGubitkaBajta)
{
    const std::string tekst = n_puta('a', 2037) + ' ' + n_puta('b', 2037);
    const std::string red = "000000000-000001000-" + tekst;
    ASSERT_EQ(red.size(), 4095u);
    const Tpodeljen_unos r = podeli_unos(vrsta_srt, red, kodna_strana::windows1250, 0);
    EXPECT_EQ(r.prvi.substr(20) + r.drugi.substr(20), tekst);
    EXPECT_EQ(r.prvi.substr(0, 20), "000000000-000000500-");
}

TEST(Podela, TekstBezMestaZaPodeluSeOdbija)
{
    for (const char* red : {"000001000-000002000-Jednarec", "000001000-000002000-", "000001000-000002000-  x"})
        EXPECT_THROW(podeli_unos(vrsta_srt, red, kodna_strana::utf8, 0), greska) << red;
    EXPECT_THROW(podeli_unos(vrsta_sub, "{1}{2}", kodna_strana::utf8, 0), greska);
}

TEST(Podela, SpajanjePodeljenogVracaTekst)
{
    for (const char* red : {"{0}{100}Prvi red|drugi|treci", "{0}{100}jedan dva tri cetiri"}) {
        for (int kursor : {0, 1, 2}) {
            const Tpodeljen_unos r = podeli_unos(vrsta_sub, red, kodna_strana::utf8, kursor);
            const std::string spojen = spoji_unose(vrsta_sub, r.prvi, r.drugi);
            const std::vector<std::string_view> linije = linije_teksta(vrsta_sub, spojen);
            std::string tekst;
            for (std::string_view l : linije)
                tekst += l;
            std::string ocekivano;
            for (std::string_view l : linije_teksta(vrsta_sub, red))
                ocekivano += l;
            EXPECT_EQ(tekst, ocekivano);
            EXPECT_EQ(spojen.substr(0, 8), "{0}{100}");
        }
    }
}
}  // namespace
