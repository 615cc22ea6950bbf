// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "un_str/un_str.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

struct slucaj_broja {
    // A std::string and not a char pointer, so that a text with a NUL inside keeps its full
    // length.
    std::string tekst;
    std::int32_t ocekivano;
};

class UBroj : public ::testing::TestWithParam<slucaj_broja> {};

TEST_P(UBroj, CitaBrojIliNulu)
{
    EXPECT_EQ(u_broj(GetParam().tekst), GetParam().ocekivano) << '"' << GetParam().tekst << '"';
}

// Leading blanks are skipped but a tab is not, and reading stops at the first character that is no
// digit. "$", "x" and "0x" in either case start a hex number, which takes no sign: "-$10" gives 0.
// Hex fills the 32 bits as they are, so "$FFFFFFFF" is -1 while decimal 2147483648 stops at
// INT_MAX.
INSTANTIATE_TEST_SUITE_P(
    Primeri, UBroj,
    ::testing::Values(slucaj_broja{"", 0}, slucaj_broja{"  42", 42}, slucaj_broja{"42  ", 42}, slucaj_broja{"-42", -42},
                      slucaj_broja{"+7", 7}, slucaj_broja{"12abc", 12}, slucaj_broja{"abc", 0}, slucaj_broja{"-", 0},
                      slucaj_broja{"$1F", 31}, slucaj_broja{"$ff", 255}, slucaj_broja{"x10", 16},
                      slucaj_broja{"X10", 16}, slucaj_broja{"0x10", 16}, slucaj_broja{"0X1f", 31},
                      slucaj_broja{"-$10", 0}, slucaj_broja{"007", 7}, slucaj_broja{"0a", 0}, slucaj_broja{"   ", 0},
                      slucaj_broja{"12}{34}", 12}, slucaj_broja{"123     ", 123}, slucaj_broja{"\t5", 0},
                      slucaj_broja{"5\t", 5}, slucaj_broja{"$FFFFFFFF", -1}, slucaj_broja{"$80000000", INT_MIN},
                      slucaj_broja{"$", 0}, slucaj_broja{"0x", 0}, slucaj_broja{"+$1", 0},
                      slucaj_broja{std::string("4\0"
                                               "2",
                                               3),
                                   4},
                      slucaj_broja{"- 5", 0}, slucaj_broja{"+-5", 0},
                      // Choices of this module: the sign holds before a stop, decimal
                      // values are held at the 32-bit limits, long hex keeps its low bits.
                      slucaj_broja{"-42 ", -42}, slucaj_broja{"-42}", -42}, slucaj_broja{"2147483647", INT_MAX},
                      slucaj_broja{"2147483648", INT_MAX}, slucaj_broja{"99999999999999999999", INT_MAX},
                      slucaj_broja{"-2147483648", INT_MIN}, slucaj_broja{"-99999999999", INT_MIN},
                      slucaj_broja{"$123456789", 0x23456789}, slucaj_broja{"$FFFFFFFFF", -1}));

// Whether the text holds a number at all: a 0 read from digits is one, a 0
// for want of any is not. The value is u_broj's every time.
TEST(UBroj, KazeImaLiCifre)
{
    // The 0 in "0x" belongs to the prefix and does not count as a digit, while the one in "0a"
    // does, although both texts give the value 0.
    const struct {
        std::string tekst;
        bool ima;
    } slucajevi[] = {
        {"", false},
        {"   ", false},
        {"abc", false},
        {"-", false},
        {"+", false},
        {"$", false},
        {"x", false},
        {"0x", false},
        {"+$1", false},
        {"- 5", false},
        {"\t5", false},
        {std::string("\0"
                     "5",
                     2),
         false},
        {"0", true},
        {"-0", true},
        {"0a", true},
        {"  42", true},
        {"12}", true},
        {"$1F", true},
        {"x10", true},
        {"0X1f", true},
        {"+7", true},
        {"99999999999", true},
    };
    for (const auto& c : slucajevi) {
        // Starts as the opposite of the expected answer, so the check fails if the function leaves
        // the flag unwritten.
        bool ima = !c.ima;
        EXPECT_EQ(u_broj_sa_cifrom(c.tekst, ima), u_broj(c.tekst)) << c.tekst;
        EXPECT_EQ(ima, c.ima) << '"' << c.tekst << '"';
    }
}

// INT_MIN is the edge case: its magnitude does not fit in 32 bits, so a conversion that negates
// first would overflow.
TEST(UTekst, DecimalniTekst)
{
    EXPECT_EQ(u_tekst(0), "0");
    EXPECT_EQ(u_tekst(-7), "-7");
    EXPECT_EQ(u_tekst(INT_MAX), "2147483647");
    EXPECT_EQ(u_tekst(INT_MIN), "-2147483648");
}

// The width is a minimum: 1000 at width 3 is not cut, and a width of 0 or less adds nothing.
TEST(UTekstNule, DopunjujeNulamaDoSirine)
{
    EXPECT_EQ(u_tekst_nule(5, 3), "005");
    EXPECT_EQ(u_tekst_nule(45, 3), "045");
    EXPECT_EQ(u_tekst_nule(999, 3), "999");
    EXPECT_EQ(u_tekst_nule(0, 3), "000");
    EXPECT_EQ(u_tekst_nule(1000, 3), "1000");
    EXPECT_EQ(u_tekst_nule(1234, 3), "1234");
    EXPECT_EQ(u_tekst_nule(7, 0), "7");
    EXPECT_EQ(u_tekst_nule(7, -4), "7");
    // The sign stays first and counts toward the width.
    EXPECT_EQ(u_tekst_nule(-5, 3), "-05");
    EXPECT_EQ(u_tekst_nule(-123, 3), "-123");
}

TEST(MalaSlova, SamoAsciiVelikaSlova)
{
    EXPECT_EQ(mala_slova(".SRT"), ".srt");
    EXPECT_EQ(mala_slova(".SuB"), ".sub");
    EXPECT_EQ(mala_slova(""), "");
    // '@' and '[' are the ASCII neighbours of 'A' and 'Z', and '`' comes just before 'a', so a
    // range that is off by one shows here. Bytes above 127 stay as they are, whatever letter a
    // code page gives them.
    EXPECT_EQ(mala_slova("\xC8\xE8Z@[`"), "\xC8\xE8z@[`");
}

// Plain signed overflow is undefined in C++, so these helpers have to define the wrap themselves.
// INT_MAX + 1 becomes INT_MIN, and 0 - INT_MIN is INT_MIN again, since 2147483648 has no positive
// 32-bit form.
TEST(Racun32, ZbirIRazlikaSePrelivajuKao32Bita)
{
    struct slucaj {
        std::int32_t a, b, zbir, razlika;
    };
    for (const slucaj& c :
         {slucaj{2, 3, 5, -1}, slucaj{INT_MAX, 1, INT_MIN, INT_MAX - 1}, slucaj{INT_MIN, -1, INT_MAX, INT_MIN + 1},
          slucaj{INT_MAX, INT_MIN, -1, -1}, slucaj{0, INT_MIN, INT_MIN, INT_MIN}}) {
        EXPECT_EQ(zbir_32(c.a, c.b), c.zbir) << c.a << " + " << c.b;
        EXPECT_EQ(razlika_32(c.a, c.b), c.razlika) << c.a << " - " << c.b;
    }
}
