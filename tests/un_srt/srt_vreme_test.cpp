// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platforma/greske.h"
#include "pomoc/dokument.h"
#include "un_srt/un_srt.h"
#include "un_str/un_str.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <cmath>
#include <limits>
#include <locale>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {
// The vreme field counts in days, so a second is 1/86400 of it. The constant is itself rounded, so
// n * sekunda and n / 86400.0 can differ in the last bit.
constexpr double sekunda = 1.0 / 86400.0;

// Milliseconds stay out of the day fraction: vr(0, 1, 0, 250) gives 60 * sekunda and 250. Nothing
// is range-checked.
Tsrt_vreme vr(int h, int m, int s, int ms)
{
    return Tsrt_vreme{(h * 3600 + m * 60 + s) * sekunda, ms};
}

struct slucaj_prikaza {
    const char* ulaz;    // display form as typed
    const char* zapis;   // compact form it gives
    const char* prikaz;  // display form of the value read back
    int milisekunde;
};

// Fields are taken by column, not by separator: characters 0-1, 3-4, 6-7 and 9-11 of the display
// form make the nine of the compact form. Blanks are packed too, so "1 :2 : 3,  5" becomes "1 2  3
// 5".
const slucaj_prikaza prikazi[] = {
    {"00:00:00,000", "000000000", "00:00:00,000", 0},
    {"23:59:59,999", "235959999", "23:59:59,999", 999},
    {"01:30:05,250", "013005250", "01:30:05,250", 250},
    // separators are not examined
    {"01.02.03.456", "010203456", "01:02:03,456", 456},
    {"12x34y56z007", "123456007", "12:34:56,007", 7},
    // a blank beside a one-digit field, leading blanks and a sign in the milliseconds
    {" 1:02:03,004", " 10203004", "01:02:03,004", 4},
    {"1 :2 : 3,  5", "1 2  3  5", "01:02:03,005", 5},
    {"00:00:00,+42", "000000+42", "00:00:00,042", 42},
    // text after the milliseconds is dropped
    {"00:00:01,500 --> x", "000001500", "00:00:01,500", 500},
};

class PrikazVremena : public ::testing::TestWithParam<slucaj_prikaza> {};

// The value read from the display form and the one read from the compact form must match exactly,
// so both paths have to round the day fraction the same way.
TEST_P(PrikazVremena, CitaSeIPiseKanonski)
{
    const slucaj_prikaza& c = GetParam();
    EXPECT_EQ(srt_u_zapis(c.ulaz), c.zapis);
    Tsrt_vreme v = srt_prikaz_u_vreme(c.ulaz);
    EXPECT_EQ(v.milisekunde, c.milisekunde);
    EXPECT_EQ(srt_vreme_u_prikaz(v), c.prikaz);
    Tsrt_vreme w = srt_zapis_u_vreme(c.zapis);
    EXPECT_EQ(w.vreme, v.vreme);
    EXPECT_EQ(w.milisekunde, v.milisekunde);
}

INSTANTIATE_TEST_SUITE_P(Primeri, PrikazVremena, ::testing::ValuesIn(prikazi));

// The expected fractions are whole milliseconds divided once by 86400000. The last three digits
// stay out of vreme: "013005250" gives 5405000 / 86400000.
TEST(VremeSrt, VrednostIzTekstaJeDeoDana)
{
    Tsrt_vreme v = srt_zapis_u_vreme("000000000");
    EXPECT_EQ(v.vreme, 0.0);
    EXPECT_EQ(v.milisekunde, 0);
    EXPECT_EQ(srt_zapis_u_vreme("013005250").vreme, (3600000.0 + 30 * 60000.0 + 5000.0) / 86400000.0);
    EXPECT_EQ(srt_zapis_u_vreme("235959000").vreme, 86399000.0 / 86400000.0);
}

// Both text conversions cut by position, without padding or complaint. The separators go in even
// around nothing, and a tenth compact character is ignored, so "0102030405" ends in ",040".
TEST(VremeSrt, KratakIliPrazanTekstNeDodajeNista)
{
    EXPECT_EQ(srt_u_prikaz(""), "::,");
    EXPECT_EQ(srt_u_prikaz("0123"), "01:23:,");
    EXPECT_EQ(srt_u_prikaz("01020304"), "01:02:03,04");
    EXPECT_EQ(srt_u_prikaz("0102030405"), "01:02:03,040");
    EXPECT_EQ(srt_u_zapis(""), "");
    EXPECT_EQ(srt_u_zapis("01:02"), "0102");
    EXPECT_EQ(srt_u_zapis("01:02:03,4"), "0102034");
}

struct slucaj_greske {
    const char* tekst;
    bool prikaz;  // display form (else compact)
    const char* poruka;
};

// The message quotes the failed part in display form, even for compact input. A short text is
// quoted as rebuilt: "00:00:0" packs to "00000", which spreads to "00:00:0,".
const slucaj_greske greske[] = {
    {"24:10:00,000", true, "'24:10:00' is not a valid time"},
    {"00:60:00,000", true, "'00:60:00' is not a valid time"},
    {"00:00:60,000", true, "'00:00:60' is not a valid time"},
    {"99:99:99,abc", true, "'99:99:99' is not a valid time"},  // the time is checked first
    {"-1:00:00,000", true, "'-1:00:00' is not a valid time"},
    {"  :00:00,000", true, "'  :00:00' is not a valid time"},
    {"0x:00:00,000", true, "'0x:00:00' is not a valid time"},
    {"00:00:00,12a", true, "'12a' is not a valid integer value"},
    {"00:00:00,1 2", true, "'1 2' is not a valid integer value"},
    {"00:00:00,5  ", true, "'5  ' is not a valid integer value"},
    {"00:00:00,   ", true, "'   ' is not a valid integer value"},
    {"00:00:00,-", true, "'-' is not a valid integer value"},
    {"00:00:00", true, "'' is not a valid integer value"},
    {"00:00:0", true, "'00:00:0,' is not a valid time"},
    {"", true, "'::,' is not a valid time"},
    {"", false, "'::,' is not a valid time"},
    {"-", false, "'-::,' is not a valid time"},
    {"000000", false, "'' is not a valid integer value"},
    {"0000001x", false, "'1x' is not a valid integer value"},
};

class GreskaVremena : public ::testing::TestWithParam<slucaj_greske> {};

TEST_P(GreskaVremena, PorukaNavodiLosDeo)
{
    const slucaj_greske& c = GetParam();
    std::string p = c.prikaz ? poruka([&] { srt_prikaz_u_vreme(c.tekst); })
                             : poruka([&] { srt_zapis_u_vreme(c.tekst); });
    EXPECT_EQ(p, c.poruka) << '"' << c.tekst << '"';
}

INSTANTIATE_TEST_SUITE_P(Primeri, GreskaVremena, ::testing::ValuesIn(greske));

TEST(VremeSrt, GreskaJeGreskaKonverzije)
{
    EXPECT_THROW(srt_prikaz_u_vreme("24:00:00,000"), greska_konverzije);
    EXPECT_THROW(srt_prikaz_u_vreme("00:00:00,x"), greska_konverzije);
}

struct slucaj_racuna {
    Tsrt_vreme a, b;
    bool sabiranje;
    const char* rezultat;
};

// At most one second moves between the two parts. 1,600 + 2,700 gives 1300 ms, so 300 stays and
// one second carries. 3,100 - 5,300 gives -200 ms, so one second is borrowed: 800 ms and 3 - 5 - 1
// = -3 s.
const slucaj_racuna racuni[] = {
    {vr(0, 0, 1, 600), vr(0, 0, 2, 700), true, "00:00:04,300"},
    {vr(0, 0, 0, 500), vr(0, 0, 0, 500), true, "00:00:01,000"},  // exactly 1000 carries
    {vr(0, 0, 0, 999), vr(0, 0, 0, 999), true, "00:00:01,998"},
    {vr(0, 59, 59, 999), vr(0, 0, 0, 1), true, "01:00:00,000"},
    {vr(23, 59, 59, 500), vr(0, 0, 1, 0), true, "00:00:00,500"},  // past midnight wraps
    {vr(23, 0, 0, 0), vr(2, 30, 0, 0), true, "01:30:00,000"},
    {vr(0, 0, 5, 100), vr(0, 0, 2, 300), false, "00:00:02,800"},
    {vr(0, 0, 2, 300), vr(0, 0, 2, 300), false, "00:00:00,000"},
    {vr(0, 1, 0, 0), vr(0, 0, 0, 1), false, "00:00:59,999"},
    {vr(1, 0, 0, 0), vr(0, 0, 0, 1), false, "00:59:59,999"},
    // negative results are shown by their magnitude
    {vr(0, 0, 3, 100), vr(0, 0, 5, 300), false, "00:00:03,800"},
    {vr(0, 0, 0, 0), vr(0, 0, 2, 0), false, "00:00:02,000"},
    {vr(0, 0, 0, 0), vr(0, 0, 0, 1), false, "00:00:01,999"},
};

class RacunVremena : public ::testing::TestWithParam<slucaj_racuna> {};

// A single carry or borrow is enough only while both operands hold 0 to 999 ms: the sum is then at
// most 1998 and the difference at least -999.
TEST_P(RacunVremena, JedanPrenosIliPozajmica)
{
    const slucaj_racuna& c = GetParam();
    Tsrt_vreme r = c.sabiranje ? srt_saberi(c.a, c.b) : srt_oduzmi(c.a, c.b);
    EXPECT_GE(r.milisekunde, 0);
    EXPECT_LE(r.milisekunde, 999);
    EXPECT_EQ(srt_vreme_u_prikaz(r), c.rezultat);
}

INSTANTIATE_TEST_SUITE_P(Primeri, RacunVremena, ::testing::ValuesIn(racuni));

// The sum is not reduced to one day: vreme reaches a full 1.0, and the wrap to "00:00:00" comes
// only with the conversion to text.
TEST(VremeSrt, ZbirPrekoPonociZadrzavaCeoDan)
{
    Tsrt_vreme r = srt_saberi(vr(23, 59, 59, 500), vr(0, 0, 1, 0));
    EXPECT_EQ(std::nearbyint(r.vreme * 86400000.0), 86400000.0);
    EXPECT_EQ(r.milisekunde, 500);
}

// The time meant is vreme plus the milliseconds, so -2.2 s is held as -3 s and +800 ms. The sign
// lives in vreme alone and is lost once the value becomes text.
TEST(VremeSrt, RazlikaPreNuleOstajeNegativna)
{
    Tsrt_vreme r = srt_oduzmi(vr(0, 0, 3, 100), vr(0, 0, 5, 300));
    EXPECT_EQ(std::nearbyint(r.vreme * 86400.0), -3.0);
    EXPECT_EQ(r.milisekunde, 800);
    // -2 s plus 300 ms written into an entry line reads back as 2.3 s
    std::string z = srt_vreme_u_zapis(Tsrt_vreme{-2 * sekunda, 300});
    EXPECT_EQ(z, "000002300");
    EXPECT_EQ(srt_vreme_u_prikaz(srt_zapis_u_vreme(z)), "00:00:02,300");
}

TEST(VremeSrt, SvakaSekundaDanaDajeSvojTekst)
{
    // A day fraction a hair below a whole second must not lose that second.
    for (int s = 0; s < 86400; ++s) {
        char ocekivano[9];
        // The expected text is built from integers, so no rounding can enter it. For s = 45296 the
        // digits come out as 12:34:56.
        ocekivano[0] = static_cast<char>('0' + s / 36000);
        ocekivano[1] = static_cast<char>('0' + s / 3600 % 10);
        ocekivano[2] = ':';
        ocekivano[3] = static_cast<char>('0' + s / 600 % 6);
        ocekivano[4] = static_cast<char>('0' + s / 60 % 10);
        ocekivano[5] = ':';
        ocekivano[6] = static_cast<char>('0' + s % 60 / 10);
        ocekivano[7] = static_cast<char>('0' + s % 10);
        ocekivano[8] = '\0';
        ASSERT_EQ(srt_dan_u_tekst(s / 86400.0), ocekivano) << s;
        // Multiplying by the rounded constant can give a slightly different double than the
        // division above, yet the text must be the same.
        ASSERT_EQ(srt_dan_u_tekst(s * sekunda), ocekivano) << s;
        ASSERT_EQ(srt_dan_u_tekst(-s / 86400.0), ocekivano) << s;
    }
}

// Rounding to milliseconds comes first and the cut to whole seconds second; the other order would
// show 999.5 ms as 0 seconds.
TEST(VremeSrt, DanUTekstZaokruzujeIOdbacujeDane)
{
    EXPECT_EQ(srt_dan_u_tekst(1.0), "00:00:00");
    EXPECT_EQ(srt_dan_u_tekst(2.0 + 3661 * sekunda), "01:01:01");
    EXPECT_EQ(srt_dan_u_tekst(-(1.0 + 5 * sekunda)), "00:00:05");
    EXPECT_EQ(srt_dan_u_tekst(999.5 / 86400000.0), "00:00:01");  // 999.5 ms rounds up
    EXPECT_EQ(srt_dan_u_tekst(999.4 / 86400000.0), "00:00:00");  // leftover ms are dropped
    EXPECT_EQ(srt_dan_u_tekst(std::numeric_limits<double>::quiet_NaN()), "00:00:00");
    EXPECT_EQ(srt_dan_u_tekst(std::numeric_limits<double>::infinity()), "00:00:00");
}

// A numpunct that writes 1234.5 as "1.234,5", as some regional settings do.
class zarez_tacka : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// Locales are process-wide, so each test must put the old ones back or it would affect the tests
// that run after it.
class VremeULokalu : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A later setlocale call may overwrite the returned string, so the name is copied before
        // anything changes.
        stari_c_ = std::setlocale(LC_ALL, nullptr);
        stari_ = std::locale::global(std::locale(std::locale::classic(), new zarez_tacka));
        std::setlocale(LC_ALL, "C.UTF-8");
        std::setlocale(LC_NUMERIC, "C.UTF-8");
        std::setlocale(LC_TIME, "C.UTF-8");
    }
    void TearDown() override
    {
        // Setting a named C++ locale globally also sets the C locale, so the saved C setting has
        // to be restored last.
        std::locale::global(stari_);
        std::setlocale(LC_ALL, stari_c_.c_str());
    }
    std::string stari_c_;
    std::locale stari_;
};

TEST_F(VremeULokalu, TekstVremenaNeZavisiOdLokala)
{
    std::ostringstream os;
    os.imbue(std::locale());
    os << 1234.5;
    // Without this guard the checks below could pass under the default locale and prove nothing.
    ASSERT_EQ(os.str(), "1.234,5");  // the hostile setting is really in force

    EXPECT_EQ(srt_vreme_u_prikaz(srt_prikaz_u_vreme("01:30:05,250")), "01:30:05,250");
    EXPECT_EQ(srt_vreme_u_zapis(vr(23, 59, 59, 999)), "235959999");
    EXPECT_EQ(srt_dan_u_tekst(13 * 3600 * sekunda), "13:00:00");
    EXPECT_EQ(srt_vreme_u_prikaz(srt_saberi(srt_prikaz_u_vreme("23:59:59,500"), srt_prikaz_u_vreme("00:00:01,000"))),
              "00:00:00,500");
    EXPECT_EQ(srt_prikaz_u_vreme("00:00:00,042").milisekunde, 42);
    EXPECT_EQ(poruka([] { srt_prikaz_u_vreme("24:00:00,000"); }), "'24:00:00' is not a valid time");
    EXPECT_EQ(poruka([] { srt_prikaz_u_vreme("00:00:00,1.2"); }), "'1.2' is not a valid integer value");
}

// ---- integer conversions against the day-fraction operations ---------------

// The day-fraction operations as they were before the integer paths: the
// reference the integer conversions must agree with, byte for byte.
std::string referenca_dan_u_tekst(double vreme)
{
    double x = std::fabs(std::nearbyint(vreme * 86400000.0));
    x = std::fmod(x, 86400000.0);
    // Written as a negation to catch NaN too, which fmod gives for infinity. It must become 0
    // before the cast below, which is undefined for NaN.
    if (!(x >= 0.0))
        x = 0.0;
    auto n = static_cast<std::int64_t>(x);
    char t[9];
    // With n = 5405250 the parts are 1, 90 % 60 = 30 and 5405 % 60 = 5, giving "01:30:05". Since n
    // is under one day, the hours fit two digits and the nine bytes suffice.
    std::snprintf(t, sizeof t, "%02d:%02d:%02d", static_cast<int>(n / 3600000), static_cast<int>(n / 60000 % 60),
                  static_cast<int>(n / 1000 % 60));
    return t;
}

// Nine digits with hours, minutes and seconds in range: what the old
// conversion read straight away, as a day fraction and milliseconds.
bool referenca_kanonski(std::string_view z, Tsrt_vreme& v)
{
    if (z.size() != 9)
        return false;
    for (char c : z)
        if (c < '0' || c > '9')
            return false;
    int h = (z[0] - '0') * 10 + (z[1] - '0'), m = (z[2] - '0') * 10 + (z[3] - '0'),
        s = (z[4] - '0') * 10 + (z[5] - '0');
    if (h > 23 || m > 59 || s > 59)
        return false;
    // The sum is exact in a double, so the division is the only rounding; that is what lets
    // uporedi_sa_referencom compare with plain equality. On the false returns v is left untouched.
    v = Tsrt_vreme{(h * 3600000.0 + m * 60000.0 + s * 1000.0) / 86400000.0,
                   (z[6] - '0') * 100 + (z[7] - '0') * 10 + (z[8] - '0')};
    return true;
}

// The text the file writer gave a time: time of day, ",", milliseconds.
std::string referenca_prikaz(Tsrt_vreme v)
{
    return referenca_dan_u_tekst(v.vreme) + "," + u_tekst_nule(v.milisekunde, 3);
}

// One compact form against the reference: the integer path takes exactly the
// canonical forms, and for those gives the reference's value and texts.
void uporedi_sa_referencom(const std::string& z)
{
    Tsrt_vreme ref;
    const bool kanonski = referenca_kanonski(z, ref);
    const std::int32_t ms = srt_zapis_u_ms(z);
    // A failed ASSERT returns only from this helper, so the loops that call it go on to the next
    // text.
    ASSERT_EQ(ms >= 0, kanonski) << '"' << z << '"';
    if (!kanonski) {
        ASSERT_EQ(ms, -1) << '"' << z << '"';
        return;
    }
    Tsrt_vreme v = srt_zapis_u_vreme(z);
    ASSERT_EQ(v.vreme, ref.vreme) << z;
    ASSERT_EQ(v.milisekunde, ref.milisekunde) << z;
    ASSERT_EQ(ms, (ms / 1000) * 1000 + ref.milisekunde);
    const std::string ref_prikaz = referenca_prikaz(ref);
    ASSERT_EQ(srt_u_zapis(ref_prikaz), z);        // a canonical form is its own encoding
    ASSERT_EQ(srt_u_prikaz(z), ref_prikaz) << z;  // the writer's copy with separators
    ASSERT_EQ(srt_vreme_u_zapis(v), z);
    ASSERT_EQ(srt_dan_u_tekst(v.vreme), referenca_dan_u_tekst(v.vreme)) << z;
}

// 3725 s and 7 ms give "010205007". Arguments within 0 to 86399 and 0 to 999 keep the text at nine
// characters plus the terminator.
std::string zapis_od(int sekunda_dana, int ms)
{
    char z[10];
    std::snprintf(z, sizeof z, "%02d%02d%02d%03d", sekunda_dana / 3600, sekunda_dana / 60 % 60, sekunda_dana % 60, ms);
    return std::string(z, 9);
}

TEST(VremeSrtCeli, CeoDanKaoDeoDana)
{
    // Every second of the day, and every millisecond value several times over.
    for (int s = 0; s < 86400; ++s)
        for (int ms : {s % 1000, 999 - s % 1000, s * 7 % 1000})
            uporedi_sa_referencom(zapis_od(s, ms));
}

TEST(VremeSrtCeli, NeprijateljskiZapisiIduOpstimPutem)
{
    // '/' and ':' sit right beside '0' and '9' in ASCII, so they catch a digit test that is off by
    // one. The last bytes before the tab are negative where char is signed.
    const char znakovi[] = {'0', '1', '2', '3', '4', '5', '6',  '9',    ' ',    '+',
                            '-', ':', ',', 'x', '/', ';', '\0', '\xFF', '\x80', '\t'};
    // every position of canonical and boundary forms replaced by every hostile character
    for (const char* osnova : {"000000000", "235959999", "240000000", "006000000", "000060000", "199999999"}) {
        uporedi_sa_referencom(osnova);
        for (std::size_t i = 0; i < 9; ++i)
            for (char c : znakovi) {
                std::string z = osnova;
                z[i] = c;
                uporedi_sa_referencom(z);
            }
    }
    // random texts of every length around nine
    std::mt19937 g(7);
    // The generator has a constant seed, so each run tries the same texts. Lengths run from 0 to
    // 11, and two picks in three are digits, so some texts come out canonical.
    for (int i = 0; i < 200000; ++i) {
        std::string z(g() % 12, '0');
        for (char& c : z)
            c = g() % 3 ? static_cast<char>('0' + g() % 10) : znakovi[g() % sizeof znakovi];
        uporedi_sa_referencom(z);
    }
    // and the general conversion still reads the forms the integer path leaves to it
    EXPECT_EQ(srt_zapis_u_ms(" 10203004"), -1);
    // The -1 above means "not canonical", not "invalid": the hour " 1" still reads as 1 and is
    // written back as "01".
    EXPECT_EQ(srt_vreme_u_zapis(srt_zapis_u_vreme(" 10203004")), "010203004");
    EXPECT_EQ(srt_zapis_u_ms("000000+42"), -1);
    EXPECT_EQ(srt_vreme_u_prikaz(srt_zapis_u_vreme("000000+42")), "00:00:00,042");
}

TEST(VremeSrtCeli, DanUTekstKaoReferenca)
{
    // whole and broken day fractions, negative values, many days, extremes
    std::mt19937_64 g(11);
    // 9.2e18 and 9.3e18 lie on either side of 2^63, the signed 64-bit limit. The largest doubles
    // overflow to infinity once scaled to milliseconds.
    std::vector<double> vrednosti = {0.0,
                                     -0.0,
                                     1.0,
                                     -1.0,
                                     0.5,
                                     1e15,
                                     -1e15,
                                     1e300,
                                     -1e300,
                                     1e19,
                                     9.2e18,
                                     9.3e18,
                                     std::numeric_limits<double>::max(),
                                     std::numeric_limits<double>::lowest(),
                                     std::numeric_limits<double>::denorm_min(),
                                     std::numeric_limits<double>::infinity(),
                                     -std::numeric_limits<double>::infinity(),
                                     std::numeric_limits<double>::quiet_NaN()};
    for (int i = 0; i < 100000; ++i) {
        // The remainder is cast to signed before the subtraction; as an unsigned value it would
        // wrap whenever it is below 1000000000.
        vrednosti.push_back(static_cast<double>(static_cast<std::int64_t>(g() % 2000000000) - 1000000000) / 86400000.0);
        vrednosti.push_back((static_cast<double>(g() % 172800) - 86400) * sekunda + (g() % 3 - 1) * 0.5 / 86400000.0);
        double d;
        std::uint64_t b = g();
        // Random bits also reach NaNs, infinities and subnormal values. memcpy is the defined way
        // to reinterpret them as a double.
        std::memcpy(&d, &b, sizeof d);
        vrednosti.push_back(d);
    }
    for (double v : vrednosti)
        ASSERT_EQ(srt_dan_u_tekst(v), referenca_dan_u_tekst(v)) << v;
}

struct slucaj_procenta {
    long long deo, celo;
    int procenat;
};

TEST(ZaokruzenProcenat, NajblizeCeloPolovinaKaParnom)
{
    // Exact halves go to the even neighbour: 1/8 is 12.5 and gives 12, 3/8 is 37.5 and gives 38. A
    // whole of 0 gives 0 instead of dividing by it.
    const slucaj_procenta slucajevi[] = {
        {23, 40, 58},
        {1, 8, 12},
        {3, 8, 38},
        {5, 8, 62},
        {7, 8, 88},
        {4, 9, 44},
        {8, 9, 89},
        {1, 200, 0},
        {3, 200, 2},
        {1, 3, 33},
        {2, 3, 67},
        {0, 7, 0},
        {7, 7, 100},
        {999999, 1000000, 100},
        {999994, 1000000, 100},
        {994999, 1000000, 99},
        {3000000000LL, 4000000000LL, 75},
        {1, 0, 0},
    };
    for (const slucaj_procenta& c : slucajevi)
        EXPECT_EQ(zaokruzen_procenat(c.deo, c.celo), c.procenat) << c.deo << '/' << c.celo;
}

// The reader's running percent divides only where the value changes; it
// must give what the division gives at every step, halves and ends too.
TEST(ZaokruzenProcenat, TokDajeIsteProcenteKaoDeljenje)
{
    std::mt19937_64 r(7);
    // With 200, each odd deo lands on an exact half, as 1/200 = 0.5; with 199 and 201 none does.
    // 4000000000 is beyond 32 bits.
    const long long celine[] = {0, 1, 2, 3, 7, 8, 9, 40, 199, 200, 201, 1000, 65537, 4800003, 4000000000LL};
    for (long long celo : celine) {
        procenat_toka tok(celo);
        // Every deo for a small whole; steps of up to 12 (an entry's lines)
        // otherwise, and the very end.
        for (long long deo = 0; deo <= celo;
             deo += celo <= 70000 ? 1 : static_cast<long long>(r() % 12) + 1 + (celo > 10000000 ? celo / 5000 : 0)) {
            ASSERT_EQ(tok.za(deo), zaokruzen_procenat(deo, celo)) << deo << '/' << celo;
        }
        // The random steps can jump past celo, so the end is asked for separately. For small
        // wholes this repeats the last deo, which must give the same answer again.
        EXPECT_EQ(tok.za(celo), zaokruzen_procenat(celo, celo)) << celo;
    }
}
}  // namespace
