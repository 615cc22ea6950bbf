// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "pomoc/dokument.h"
#include "platforma/greske.h"
#include "pomoc/sopstveni_dokument.h"
#include "un_str/un_str.h"
#include "un_sub/un_sub.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

namespace {
using linije_t = std::vector<std::string>;

// One line as read and as written back. The two strings differ where decoding accepts more forms
// than the encoder produces, such as leading zeros, hexadecimal numbers, missing frames or a bar
// at either end of the text.
struct slucaj_dekodiranja {
    std::string red;
    std::int32_t pocetak, kraj;
    linije_t tekst;
    std::string napisan;  // what the encoder writes back
};

class SubDekodiranje : public SopstveniDokument, public ::testing::WithParamInterface<slucaj_dekodiranja> {};

TEST_P(SubDekodiranje, CitaPoljaIPiseIhNazad)
{
    const slucaj_dekodiranja& c = GetParam();
    Tsub_red r = sub_procitaj_red(c.red);
    EXPECT_EQ(r.pocetak, c.pocetak);
    EXPECT_EQ(r.kraj, c.kraj);
    // This stops the test on a mismatch because the next line follows the pointer. The decoded
    // text lives in the document's scratch list, so it has to be checked and encoded before
    // another line is decoded.
    ASSERT_EQ(r.tekst, &kontrole().memo_linija);
    EXPECT_EQ(redovi(*r.tekst), c.tekst);
    EXPECT_EQ(sub_napisi_red(r), c.napisan);
    // The readers of a single field must agree with the full decode, also on malformed lines.
    EXPECT_EQ(sub_pocetak_reda(c.red), c.pocetak);
    EXPECT_EQ(sub_kraj_reda(c.red), c.kraj);
}

// One bar at the start of the text is dropped, and a bar at its end closes the last line instead
// of opening another. So "||a" gives an empty line and "a", "Prvi||" gives "Prvi" and an empty
// line, "||" gives one empty line and "|" gives none. Where no braces enclose a frame, as in
// "{12", both frames are 0 and the whole line becomes text.
INSTANTIATE_TEST_SUITE_P(
    Primeri, SubDekodiranje,
    ::testing::Values(
        slucaj_dekodiranja{"{100}{250}Hello|World", 100, 250, {"Hello", "World"}, "{100}{250}Hello|World"},
        slucaj_dekodiranja{"{0}{0}", 0, 0, {}, "{0}{0}"},
        slucaj_dekodiranja{"{10}{20}Prvi||Drugi", 10, 20, {"Prvi", "", "Drugi"}, "{10}{20}Prvi||Drugi"},
        slucaj_dekodiranja{"{10}{20}|Prvi", 10, 20, {"Prvi"}, "{10}{20}Prvi"},
        slucaj_dekodiranja{"{10}{20}Prvi|", 10, 20, {"Prvi"}, "{10}{20}Prvi"},
        slucaj_dekodiranja{"{10}{20}Prvi||", 10, 20, {"Prvi", ""}, "{10}{20}Prvi|"},
        slucaj_dekodiranja{"{007}{0x1F}Text", 7, 31, {"Text"}, "{7}{31}Text"},
        slucaj_dekodiranja{"{5}{9}{b}", 5, 9, {"{b}"}, "{5}{9}{b}"}, slucaj_dekodiranja{"", 0, 0, {}, "{0}{0}"},
        slucaj_dekodiranja{"Text without frames", 0, 0, {"Text without frames"}, "{0}{0}Text without frames"},
        slucaj_dekodiranja{"x{12}{34}y", 12, 34, {"y"}, "{12}{34}y"},
        // The number is cut from the first "{" by the place of the first "}".
        slucaj_dekodiranja{"}{5}x", 0, 5, {"x"}, "{0}{5}x"}, slucaj_dekodiranja{"ab}{12}", 1, 12, {}, "{1}{12}"},
        slucaj_dekodiranja{"{12", 0, 0, {"{12"}, "{0}{0}{12"}, slucaj_dekodiranja{"{1}{2}|", 1, 2, {}, "{1}{2}"},
        slucaj_dekodiranja{"{1}{2}||", 1, 2, {""}, "{1}{2}"},
        slucaj_dekodiranja{"{1}{2}||a", 1, 2, {"", "a"}, "{1}{2}|a"},
        slucaj_dekodiranja{"{-5}{abc}x", -5, 0, {"x"}, "{-5}{0}x"},
        slucaj_dekodiranja{"{123456789}{1234567890}", 123456789, 1234567890, {}, "{123456789}{1234567890}"},
        slucaj_dekodiranja{"{-2147483648}{2147483647}", INT_MIN, INT_MAX, {}, "{-2147483648}{2147483647}"}));

struct slucaj_kodiranja {
    std::int32_t pocetak, kraj;
    linije_t tekst;
};

class SubKodiranje : public SopstveniDokument, public ::testing::WithParamInterface<slucaj_kodiranja> {};

// Lines without "|" whose first and last are not empty survive a round trip.
TEST_P(SubKodiranje, DekodiranjeVracaIsto)
{
    const slucaj_kodiranja& c = GetParam();
    tekst_linije l = linije_od(c.tekst);
    // The encoder gets a pointer to the local list, which must outlive the call. Decoding then
    // fills the scratch list, so the comparison below is between two separate lists.
    std::string red = sub_napisi_red(Tsub_red{&l, c.pocetak, c.kraj});
    Tsub_red r = sub_procitaj_red(red);
    EXPECT_EQ(r.pocetak, c.pocetak);
    EXPECT_EQ(r.kraj, c.kraj);
    EXPECT_EQ(redovi(*r.tekst), c.tekst);
    // Encoding the decoded entry again must give the same string, so the encoder's form is stable.
    EXPECT_EQ(sub_napisi_red(r), red);
}

// The cases include an empty text, an empty line in the middle, braces and 8-bit bytes inside the
// text, negative frames and both 32-bit limits.
INSTANTIATE_TEST_SUITE_P(Primeri, SubKodiranje,
                         ::testing::Values(slucaj_kodiranja{0, 0, {}}, slucaj_kodiranja{1, 2, {"a"}},
                                           slucaj_kodiranja{100, 250, {"Hello", "", "World"}},
                                           slucaj_kodiranja{123456789, 1234567890, {"{x}", "\xE8\xE6"}},
                                           slucaj_kodiranja{-7, -3, {"a b", "c"}},
                                           slucaj_kodiranja{INT_MIN, INT_MAX, {"z"}}));

class SubRed : public SopstveniDokument {};

TEST_F(SubRed, PrazanPrviRedSeGubiAUspravnaCrtaDeliRed)
{
    resetuj_dokument();
    tekst_linije prazan_prvi = linije_od({"", "a"});
    std::string red = sub_napisi_red(Tsub_red{&prazan_prvi, 1, 2});
    // An empty first line leaves only a leading bar, which the decoder drops, so the line cannot
    // be recovered.
    EXPECT_EQ(red, "{1}{2}|a");
    EXPECT_EQ(redovi(*sub_procitaj_red(red).tekst), linije_t{"a"});

    tekst_linije sa_crtom = linije_od({"a|b"});
    // A bar inside a line is written without any escape and reads back as a line break.
    EXPECT_EQ(redovi(*sub_procitaj_red(sub_napisi_red(Tsub_red{&sa_crtom, 1, 2})).tekst), (linije_t{"a", "b"}));
}

TEST_F(SubRed, SledeceDekodiranjeZamenjujeLinije)
{
    resetuj_dokument();
    Tsub_red a = sub_procitaj_red("{1}{2}prvi|drugi");
    Tsub_red b = sub_procitaj_red("{3}{4}treci");
    // Both results point to the same scratch list, so the second decode has already replaced the
    // text seen through the first. A caller that needs the earlier lines must copy them before
    // decoding again.
    EXPECT_EQ(a.tekst, b.tekst);
    EXPECT_EQ(redovi(*a.tekst), linije_t{"treci"});
    sub_procitaj_red("{5}{6}");
    // Decoding an entry without text empties the list rather than leaving the previous lines
    // there.
    EXPECT_EQ(a.tekst->broj(), 0);
}

TEST_F(SubRed, Zamene)
{
    resetuj_dokument();
    const std::string red = "{100}{250}Hello|World";
    // Only the start changes here and the end stays at 250, unlike sub_postavi_pocetak, which
    // moves the end along to keep the duration.
    EXPECT_EQ(sub_zameni_pocetak(red, 90), "{90}{250}Hello|World");
    EXPECT_EQ(sub_zameni_kraj(red, 300), "{100}{300}Hello|World");
    EXPECT_EQ(sub_zameni_tekst(red, linije_od({"A", "B", "C"})), "{100}{250}A|B|C");
    // A single empty line encodes the same as no lines at all.
    EXPECT_EQ(sub_zameni_tekst(red, linije_od({""})), "{100}{250}");
    EXPECT_EQ(sub_zameni_tekst(red, linije_od({})), "{100}{250}");
    // A replacement brings the unchanged parts into the encoder's form.
    EXPECT_EQ(sub_zameni_pocetak("{007}{020}|x||", 7), "{7}{20}x|");
    // New lines that are the scratch list itself are not lost to the decode.
    sub_procitaj_red("{1}{2}a|b");
    EXPECT_EQ(sub_zameni_tekst("{5}{6}staro", kontrole().memo_linija), "{5}{6}a|b");
}

TEST_F(SubRed, PredugacakRedSeOdbija)
{
    resetuj_dokument();
    // "{1}{2}" plus the text: 4095 characters fit, 4096 do not.
    tekst_linije staje = linije_od({std::string(4000, 'a'), std::string(4095 - 6 - 4001, 'b')});
    // The text is 4000 characters, one bar and 88 more, so 4089, and the prefix adds 6.
    EXPECT_EQ(sub_napisi_red(Tsub_red{&staje, 1, 2}).size(), 4095u);
    // One character more in the second line brings the total to 4096. The bar between the lines
    // counts towards the length.
    tekst_linije ne_staje = linije_od({std::string(4000, 'a'), std::string(4095 - 6 - 4000, 'b')});
    try {
        sub_napisi_red(Tsub_red{&ne_staje, 1, 2});
        FAIL() << "nije odbijen";
    } catch (const greska_duzine& g) {
        // The message must name the length that was refused, which is why the exception is caught
        // here instead of being checked with EXPECT_THROW.
        EXPECT_NE(std::string(g.what()).find("4096"), std::string::npos) << g.what();
    }
    EXPECT_THROW(sub_zameni_tekst("{1}{2}x", ne_staje), greska_duzine);
}
}  // namespace

namespace {
// A line that begins with "{" reads as its number exactly what stands
// between the braces, through u_broj; the quick reading of the usual
// "{digits}" form gives the same as the general one for every text.
TEST_F(SubRed, FrejmIzmedjuZagradaJeUBrojTeksta)
{
    // A fixed seed makes the same texts come up on each run, so a failure can be repeated.
    std::mt19937 g(31);
    // There is no "}" in this set, so the first closing brace after each text is the one the test
    // adds. An opening brace may occur inside.
    const std::string slova = "0123456789-+ x$aF{";
    // Texts are 0 to 13 characters long. Two picks in three are plain digits, so that both
    // well-formed numbers and odd mixtures turn up often.
    auto tekst = [&] {
        std::string t;
        for (int n = static_cast<int>(g() % 14); n > 0; --n)
            t += g() % 3 ? slova[g() % 10] : slova[g() % slova.size()];
        return t;
    };
    for (int i = 0; i < 20000; ++i) {
        const std::string a = tekst(), b = tekst();
        const Tsub_frejmovi f = sub_procitaj_frejmove("{" + a + "}{" + b + "}x|y");
        ASSERT_EQ(f.pocetak, u_broj(a)) << a;
        ASSERT_EQ(f.kraj, u_broj(b)) << b;
        // The offset of the text counts both numbers and the four braces: for "12" and "345" it is
        // 2 + 3 + 4 = 9, the index of "x".
        ASSERT_EQ(f.tekst_od, a.size() + b.size() + 4);
    }
    // Random texts seldom land on the 32-bit limits, so values at and just past them are tried by
    // name, along with a number made long only by its leading zeros.
    for (const char* t : {"2147483647", "2147483648", "99999999999", "-2147483648", "-2147483649", "0000000000012"})
        EXPECT_EQ(sub_pocetak_reda(std::string("{") + t + "}{0}"), u_broj(t)) << t;
}
}  // namespace
