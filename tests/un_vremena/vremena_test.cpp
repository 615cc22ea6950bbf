// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platforma/greske.h"
#include "pomoc/dokument.h"
#include "pomoc/sopstveni_dokument.h"
#include "un_srt/un_srt.h"
#include "un_sub/un_sub.h"
#include "un_vremena/un_vremena.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {
using redovi_t = std::vector<std::string>;

// Short form for the tables and tool calls below. It adds no check of its own, so a bad text fails
// inside procitaj_broj_frejmova and its message reaches the caller unchanged; the refusal loop
// further down relies on that.
Tbroj_frejmova fps(const char* tekst)
{
    return procitaj_broj_frejmova(tekst);
}

// ---- exact rounding --------------------------------------------------------

TEST(VremenaRacun, KolicnikSeZaokruzujeNaNajblizeIPolovineOdNule)
{
    // The sign of the result comes from both operands: 7/-2 is -3.5 and goes to -4, while -7/-2 is
    // 3.5 and goes to 4. The last two rows sit on either side of a half: 1001/2002 is exactly 0.5
    // and gives 1, 1000/2002 is just under it and gives 0.
    struct {
        long long n, d, q;
    } const slucajevi[] = {
        {7, 2, 4},   {-7, 2, -4}, {5, 2, 3}, {-5, 2, -3}, {7, -2, -4},  {-7, -2, 4},     {1, 3, 0},       {2, 3, 1},
        {-2, 3, -1}, {-1, 3, 0},  {0, 5, 0}, {10, 5, 2},  {-10, 5, -2}, {1001, 2002, 1}, {1000, 2002, 0},
    };
    // The quotient is narrowed to long long for the comparison, which loses nothing here because
    // the results in the table are small. The 128-bit case below is therefore checked apart from
    // the table.
    for (const auto& c : slucajevi)
        EXPECT_EQ(static_cast<long long>(zaokruzen_kolicnik(c.n, c.d)), c.q) << c.n << "/" << c.d;
    // Beyond 64 bits: (2^31 * 2^40 + 1) / 2 stays exact.
    const __int128 velik = (__int128{1} << 71) + 1;
    // 2^71 + 1 is odd, so half of it is 2^70 + 0.5, and the half goes away from zero to 2^70 + 1.
    // Arithmetic in double would drop the lowest bit and give 2^70. The comparison is made inside
    // EXPECT_TRUE, so gtest only has a bool to print.
    EXPECT_TRUE(zaokruzen_kolicnik(velik, 2) == (__int128{1} << 70) + 1);
}

TEST(VremenaRacun, MilisekundeIVremeSeSlazu)
{
    // The values lie where a carry can go wrong: 999 and 1000 on either side of a second, 59999 as
    // the last millisecond of a minute, 3600000 as a whole hour, and both ends of the range.
    for (std::int64_t ms : {std::int64_t{0}, std::int64_t{1}, std::int64_t{999}, std::int64_t{1000},
                            std::int64_t{59999}, std::int64_t{3600000}, srt_najkasnije_ms}) {
        Tsrt_vreme v = srt_iz_ms(ms);
        EXPECT_EQ(srt_u_ms(v), ms);
        // The full circle, from milliseconds through the time and its display form and back. The
        // comparison is exact, so a loss of one millisecond in either direction of the conversion
        // fails it.
        EXPECT_EQ(srt_u_ms(srt_prikaz_u_vreme(srt_vreme_u_prikaz(v))), ms);
        // bit for bit the value its text reads as
        EXPECT_EQ(srt_prikaz_u_vreme(srt_ms_u_tekst(ms)).vreme, v.vreme);
    }
    EXPECT_EQ(srt_ms_u_tekst(srt_najkasnije_ms), "23:59:59,999");
    // A shift is written with a sign only when it is negative. The next line shows the positive
    // form and a carry through three fields: 61001 is 1 minute, 1 second and 1 millisecond.
    EXPECT_EQ(srt_pomak_u_tekst(-2500), "-00:00:02,500");
    EXPECT_EQ(srt_pomak_u_tekst(61001), "00:01:01,001");
}

// ---- typed values ----------------------------------------------------------

struct slucaj_vrednosti {
    // One signature for all the readers, so that a single table can hold them although they return
    // different types. The small functions below do the adapting.
    std::function<long long(const char*)> citaj;
    const char* tekst;
    // Not looked at when poruka is set; the refused rows put 0 here just to fill the place.
    long long vrednost;  // when the text is good
    // nullptr marks a row whose text must be accepted. The test chooses its branch by this field,
    // not by vrednost, since 0 is also a good result, as for "00:00:00,000".
    const char* poruka;  // when it is not: the message
};

// This and the next four functions widen a reader's result to long long, which holds the whole
// range of each value in the table, and give it the signature slucaj_vrednosti::citaj asks for.
long long vreme(const char* t)
{
    return procitaj_srt_vreme(t);
}
long long pomak_srt(const char* t)
{
    return procitaj_srt_pomak(t);
}
long long frejm(const char* t)
{
    return procitaj_frejm(t);
}
// A frame shift needs more than 32 bits: the distance from frame -2147483648 to frame 2147483647
// is 4294967295. That is the largest shift the table expects to be read, and 4294967296 is
// refused.
long long pomak_sub(const char* t)
{
    return procitaj_sub_pomak(t);
}
// Positions count from 1, as the user sees them, so 0 is refused just like a negative number.
long long pozicija(const char* t)
{
    return procitaj_poziciju(t);
}

TEST(VremenaVrednosti, CitajuSeIliKazuStaSeOcekuje)
{
    // Good rows carry a value and nullptr, refused rows 0 and the full message, which quotes the
    // text as it was typed. In " 01:02:03.004 " the spaces and the dot are accepted and the sum is
    // 3600000 + 120000 + 3000 + 4 = 3723004. "1:02:03,004" is refused because the hour needs two
    // digits.
    const slucaj_vrednosti slucajevi[] = {
        {vreme, "00:00:00,000", 0, nullptr},
        {vreme, "23:59:59,999", srt_najkasnije_ms, nullptr},
        {vreme, " 01:02:03.004 ", 3723004, nullptr},
        {vreme, "24:00:00,000", 0, "'24:00:00,000' nije vreme: upisite HH:MM:SS,mmm, npr. 00:01:02,500"},
        {vreme, "00:60:00,000", 0, "'00:60:00,000' nije vreme: upisite HH:MM:SS,mmm, npr. 00:01:02,500"},
        {vreme, "1:02:03,004", 0, "'1:02:03,004' nije vreme: upisite HH:MM:SS,mmm, npr. 00:01:02,500"},
        {vreme, "", 0, "'' nije vreme: upisite HH:MM:SS,mmm, npr. 00:01:02,500"},
        {pomak_srt, "-00:00:02,500", -2500, nullptr},
        {pomak_srt, "+00:00:02,500", 2500, nullptr},
        {pomak_srt, "23:59:59,999", srt_najkasnije_ms, nullptr},
        {pomak_srt, "-23:59:59,999", -srt_najkasnije_ms, nullptr},
        {pomak_srt, "--00:00:02,500", 0, "'--00:00:02,500' nije pomak: upisite [-]HH:MM:SS,mmm, npr. -00:00:02,500"},
        {pomak_srt, "2500", 0, "'2500' nije pomak: upisite [-]HH:MM:SS,mmm, npr. -00:00:02,500"},
        {frejm, "-2147483648", -2147483648LL, nullptr},
        {frejm, "2147483647", 2147483647, nullptr},
        {frejm, "2147483648", 0, "'2147483648' nije frejm: upisite ceo broj od -2147483648 do 2147483647"},
        {frejm, "12a", 0, "'12a' nije frejm: upisite ceo broj od -2147483648 do 2147483647"},
        {pomak_sub, "-4294967295", -4294967295LL, nullptr},
        {pomak_sub, "+120", 120, nullptr},
        {pomak_sub, "4294967296", 0, "'4294967296' nije pomak: upisite ceo broj frejmova, npr. -50 ili 120"},
        {pozicija, "1", 1, nullptr},
        {pozicija, "0", 0, "'0' nije pozicija: upisite redni broj unosa, npr. 1"},
        {pozicija, "-3", 0, "'-3' nije pozicija: upisite redni broj unosa, npr. 1"},
    };
    for (const slucaj_vrednosti& c : slucajevi) {
        // For a refused text the reader's result is dropped and just the error text is compared.
        // Inside the loop c.poruka is the expected text, while poruka(...) is the helper that runs
        // the call and hands back its message.
        if (c.poruka)
            EXPECT_EQ(poruka([&] { c.citaj(c.tekst); }), c.poruka);
        else
            EXPECT_EQ(c.citaj(c.tekst), c.vrednost) << c.tekst;
    }
}

TEST(VremenaVrednosti, BrojFrejmovaJeTacanRazlomak)
{
    // Usual decimal rates stand for a fraction over 1001: "23.976" must give 24000/1001, not
    // 2997/125. Other decimals are taken literally and reduced, so 23.98 is 2398/100 = 1199/50 and
    // 12.5 is 25/2. A typed fraction is reduced too: 30000/1000 becomes 30/1.
    struct {
        const char* tekst;
        // The expected numerator and denominator, in lowest terms. They are compared one by one,
        // so a fraction of equal value that was left unreduced would fail.
        long long p, q;
        // The text the rate is shown as, which need not be the text that was typed. 1/64 is
        // exactly 0.015625, six decimals, and is shown so; 1/128 is 0.0078125, seven decimals, and
        // stays a fraction, as does 10/3, whose decimals never end.
        const char* prikaz;
    } const slucajevi[] = {
        {"23.976", 24000, 1001, "23.976"},
        {"23,976", 24000, 1001, "23.976"},
        {"23.9760", 24000, 1001, "23.976"},
        {"29.97", 30000, 1001, "29.97"},
        {"59.94", 60000, 1001, "59.94"},
        {"24000/1001", 24000, 1001, "23.976"},
        {"25", 25, 1, "25"},
        {"24", 24, 1, "24"},
        {"12.5", 25, 2, "12.5"},
        {"23.98", 1199, 50, "23.98"},
        {"1000", 1000, 1, "1000"},
        {"0.000001", 1, 1000000, "0.000001"},
        {"30000/1000", 30, 1, "30"},
        {"10/3", 10, 3, "10/3"},
        // decimals only as many as a typed rate may have, so the text reads back
        {"1/64", 1, 64, "0.015625"},
        {"1/128", 1, 128, "1/128"},
        {"1001/512", 1001, 512, "1001/512"},
    };
    for (const auto& c : slucajevi) {
        Tbroj_frejmova r = fps(c.tekst);
        EXPECT_EQ(r.brojilac, c.p) << c.tekst;
        EXPECT_EQ(r.imenilac, c.q) << c.tekst;
        EXPECT_EQ(broj_frejmova_u_tekst(r), c.prikaz);
        // What the program shows must be something the user can type again: reading the shown text
        // has to lead to the same fraction, or a rate would drift each time it is displayed and
        // read back.
        const Tbroj_frejmova nazad = fps(c.prikaz);
        EXPECT_EQ(nazad.brojilac, c.p) << c.prikaz;
        EXPECT_EQ(nazad.imenilac, c.q) << c.prikaz;
    }
    // Each text breaks a rule in its own way: 0 and -25 are not above 0, 1000.5 is over the limit,
    // "25." and ".5" lack digits on one side of the point, 23.9760001 has a seventh decimal, and
    // 1/0 has no value.
    for (const char* los : {"0", "-25", "1000.5", "25.", ".5", "23.9760001", "abc", "", "1/0", "25 fps"})
        EXPECT_EQ(poruka([&] { fps(los); }), "'" + std::string(los) +
                                                 "' nije broj frejmova: upisite broj veci od 0 i najvise 1000, "
                                                 "npr. 25, 23.976 ili 24000/1001");
}

// ---- the tools: exact cases at the limits ----------------------------------

struct slucaj_alata {
    // Becomes part of the gtest name of the case, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* ime;
    bool srt;  // the document's kind before the tool runs
    // Lines in the document's own form. An SRT line is two times of nine digits (HHMMSSmmm), each
    // followed by a dash, 20 bytes in all, and then the text; a SUB line is {start}{end} and then
    // the text. A | divides the lines of a subtitle.
    redovi_t pre;
    // The document and the progress come in as parameters because the table is built before any
    // fixture exists. The lambdas in it therefore capture nothing.
    std::function<Tishod_vremena(Tdokument&, progres&)> alat;
    redovi_t posle;
    // Both count entries, not single times. When 23:59:59,998 to 23:59:59,999 moves by 2 ms, both
    // times are held at the limit, yet the entry adds 1 to zadrzano. An entry already at the limit
    // is held without being changed, so the two counts are independent.
    int promenjeno, zadrzano;
    // Entries whose line has no readable pair of frames. The default lets the rows that skip
    // nothing leave the field out.
    int preskoceno = 0;
};

// gtest finds this overload by argument-dependent lookup, so it has to stay in the namespace of
// slucaj_alata. Without it a failing case would be printed as a dump of the structure's bytes.
void PrintTo(const slucaj_alata& c, std::ostream* o)
{
    *o << c.ime;
}

// The base gives each case a document of its own along with the progress object, and
// WithParamInterface adds the row to run. No case sees lines or lists left by another.
class VremenaAlat : public SopstveniDokument, public ::testing::WithParamInterface<slucaj_alata> {};

TEST_P(VremenaAlat, DajeTacneRedoveIBrojeve)
{
    const slucaj_alata& c = GetParam();
    // Which of the two position lists is filled is what makes the document SRT or SUB, so the
    // row's srt flag must agree with the form of its lines.
    napuni_dokument(c.srt ? kontrole().lista_pozicijasrt : kontrole().lista_pozicijasub, c.pre);
    Tishod_vremena r = c.alat(d, napredak);
    // Whole lines are compared, so the text after the times is checked byte for byte together with
    // them.
    EXPECT_EQ(stavke(kontrole().linije), c.posle);
    EXPECT_EQ(r.promenjeno, c.promenjeno);
    EXPECT_EQ(r.zadrzano, c.zadrzano);
    EXPECT_EQ(r.preskoceno, c.preskoceno);
}

// Sync maps the two chosen starts onto the new times and the rest along the same straight line. In
// SubSinhronizacijaPolovineOdNule 1 goes to 10 and 3 to 11, a slope of 1/2, so frame 0 lands on
// 9.5 and becomes 10. Rounding just the offset, -0.5 to -1, would wrongly give 9. Conversion at 25
// frames works alike: 20 ms is 0.5 of a frame and gives 1, 19 ms is 0.475 and gives 0.
const slucaj_alata alati[] = {
    // SRT shift: held at 00:00:00,000 and 23:59:59,999, from position k on
    {"SrtPomakNapred",
     true,
     {"000001500-000003200-Hello|world"},
     [](Tdokument& d, progres& p) { return srt_pomeri_vremena(d, p, 2500, 1); },
     {"000004000-000005700-Hello|world"},
     1,
     0},
    {"SrtPomakDoKrajaDana",
     true,
     {"235959998-235959999-a", "235959999-235959999-b", "120000000-120000001-c"},
     [](Tdokument& d, progres& p) { return srt_pomeri_vremena(d, p, 2, 1); },
     {"235959999-235959999-a", "235959999-235959999-b", "120000002-120000003-c"},
     2,
     2},
    {"SrtPomakNazadDoNule",
     true,
     {"000000500-000001500-a", "000000000-000000000-"},
     [](Tdokument& d, progres& p) { return srt_pomeri_vremena(d, p, -1000, 1); },
     {"000000000-000000500-a", "000000000-000000000-"},
     1,
     2},
    {"SrtPomakOdPozicije",
     true,
     {"000001000-000002000-a", "000003000-000004000-b", "000005000-000006000-c"},
     [](Tdokument& d, progres& p) { return srt_pomeri_vremena(d, p, -500, 2); },
     {"000001000-000002000-a", "000002500-000003500-b", "000004500-000005500-c"},
     2,
     0},
    // A line shorter than its 20 bytes of times grows to them, beside
    // lines rewritten where they are.
    {"SrtKratakRedRaste",
     true,
     {"000001000-000002000-a", "000003000-000004000", "000005000-000006000-c"},
     [](Tdokument& d, progres& p) { return srt_pomeri_vremena(d, p, 1, 1); },
     {"000001001-000002001-a", "000003001-000004001-", "000005001-000006001-c"},
     3,
     0},
    {"SrtPomakCeoDan",
     true,
     {"120000000-120000000-a"},
     [](Tdokument& d, progres& p) { return srt_pomeri_vremena(d, p, srt_najkasnije_ms, 1); },
     {"235959999-235959999-a"},
     1,
     1},
    // the text part stays byte for byte, also what a re-encode would strip
    {"SrtTekstOstaje",
     true,
     {"000001000-000002000-|a||", "000001000-000002000-"},
     [](Tdokument& d, progres& p) { return srt_pomeri_vremena(d, p, 1, 1); },
     {"000001001-000002001-|a||", "000001001-000002001-"},
     2,
     0},
    {"SrtPomakNulaNistaNeMenja",
     true,
     {" 0000 000-000002000-a"},
     [](Tdokument& d, progres& p) { return srt_pomeri_vremena(d, p, 0, 1); },
     {" 0000 000-000002000-a"},
     0,
     0},

    // SUB shift: held at frame 0 and at the 32-bit top
    {"SubPomakPreNule",
     false,
     {"{5}{20}x"},
     [](Tdokument& d, progres& p) { return sub_pomeri_vremena(d, p, -10, 1); },
     {"{0}{10}x"},
     1,
     1},
    // frames a file already carries below 0 come to 0 as well
    {"SubNegativniFrejmoviDoNule",
     false,
     {"{-500}{-426}a", "{-50}{100}b", "{-5}{-1}c"},
     [](Tdokument& d, progres& p) { return sub_pomeri_vremena(d, p, 100, 1); },
     {"{0}{0}a", "{50}{200}b", "{95}{99}c"},
     3,
     1},
    {"SubPomakDoGornjeGranice",
     false,
     {"{2147483646}{2147483647}x", "{2147483647}{2147483647}y"},
     [](Tdokument& d, progres& p) { return sub_pomeri_vremena(d, p, 2, 1); },
     {"{2147483647}{2147483647}x", "{2147483647}{2147483647}y"},
     1,
     2},
    {"SubPomakDoDonjeGranice",
     false,
     {"{-2147483648}{0}x", "{1}{2}y"},
     [](Tdokument& d, progres& p) { return sub_pomeri_vremena(d, p, -1, 1); },
     {"{0}{0}x", "{0}{1}y"},
     2,
     1},
    {"SubPomakPrekoCelogOpsega",
     false,
     {"{-2147483648}{2147483647}x"},
     [](Tdokument& d, progres& p) { return sub_pomeri_vremena(d, p, 4294967295, 1); },
     {"{2147483647}{2147483647}x"},
     1,
     1},
    {"SubTekstOstaje",
     false,
     {"{1}{2}a||", "{007}{020}|Text", "", "Text without frames", "x{12}{34}y"},
     [](Tdokument& d, progres& p) { return sub_pomeri_vremena(d, p, 1, 1); },
     {"{2}{3}a||", "{8}{21}|Text", "", "Text without frames", "{13}{35}y"},
     3,
     0,
     2},
    // frames are what the reader reads as numbers, in every form it takes
    {"SubFrejmoviKakoIhCitac",
     false,
     {"{ 5}{6}a", "{0x1F}{$10}b", "{12abc}{34}c", "{+3}{-0}d", "{99999999999}{7}e"},
     [](Tdokument& d, progres& p) { return sub_pomeri_vremena(d, p, 5, 1); },
     {"{10}{11}a", "{36}{21}b", "{17}{39}c", "{8}{5}d", "{2147483647}{12}e"},
     5,
     1},
    // a line whose frames are not numbers keeps every byte, in a shift from
    // any position, a sync and a frame-rate change
    {"SubBezVremenaOstajeUPomaku",
     false,
     {"{1}{2}a", "ab}cd", "plain", "{x}{y}z", "{12}{x}t", "{}{}u", "{-}{5}v", "{$}{1}w", "{5}", "{1}{2}b"},
     [](Tdokument& d, progres& p) { return sub_pomeri_vremena(d, p, 5, 2); },
     {"{1}{2}a", "ab}cd", "plain", "{x}{y}z", "{12}{x}t", "{}{}u", "{-}{5}v", "{$}{1}w", "{5}", "{6}{7}b"},
     1,
     0,
     8},
    {"SubBezVremenaOstajeUSinhronizaciji",
     false,
     {"{10}{20}a", "ab}cd", "{30}{40}b"},
     [](Tdokument& d, progres& p) { return sub_sinhronizuj(d, p, 1, 20, 3, 60); },
     {"{20}{40}a", "ab}cd", "{60}{80}b"},
     2,
     0,
     1},
    {"SubBezVremenaOstajeUPromeniFrejmova",
     false,
     {"plain|x", "{25}{50}a"},
     [](Tdokument& d, progres& p) { return sub_promeni_broj_frejmova(d, p, fps("25"), fps("50")); },
     {"plain|x", "{50}{100}a"},
     1,
     0,
     1},

    // two-point sync: the whole value is rounded, halves away from zero
    {"SrtSinhronizacija",
     true,
     {"000001000-000001500-a", "000002000-000002500-b", "000003000-000004000-c"},
     [](Tdokument& d, progres& p) { return srt_sinhronizuj(d, p, 1, 2000, 3, 6000); },
     {"000002000-000003000-a", "000004000-000005000-b", "000006000-000008000-c"},
     3,
     0},
    {"SrtSinhronizacijaPolovine",
     true,
     {"000000000-000000001-a", "000000002-000000003-b"},
     [](Tdokument& d, progres& p) { return srt_sinhronizuj(d, p, 1, 0, 2, 1); },
     {"000000000-000000001-a", "000000001-000000002-b"},
     1,
     0},
    {"SrtSinhronizacijaDrziGranice",
     true,
     {"000001000-000002000-a", "120000000-235959999-b"},
     [](Tdokument& d, progres& p) { return srt_sinhronizuj(d, p, 1, 0, 2, 86000000); },
     {"000000000-000001991-a", "235320000-235959999-b"},
     2,
     1},
    {"SubSinhronizacijaPolovineOdNule",
     false,
     {"{1}{0}a", "{3}{-1}b", "{-18}{-22}c"},
     [](Tdokument& d, progres& p) { return sub_sinhronizuj(d, p, 1, 10, 2, 11); },
     {"{10}{10}a", "{11}{9}b", "{1}{0}c"},
     3,
     1},
    {"SubSinhronizacijaDrziGranice",
     false,
     {"{0}{2147483647}a", "{1}{-2147483648}b"},
     [](Tdokument& d, progres& p) { return sub_sinhronizuj(d, p, 1, 0, 2, 2); },
     {"{0}{2147483647}a", "{2}{0}b"},
     1,
     2},

    // frame-rate change, exact rationals
    {"Fps25U23976",
     false,
     {"{25}{1001}a", "{-1001}{0}b", "{2147483647}{-2147483648}c"},
     [](Tdokument& d, progres& p) { return sub_promeni_broj_frejmova(d, p, fps("25"), fps("23.976")); },
     {"{24}{960}a", "{0}{0}b", "{2059524776}{0}c"},
     3,
     2},
    {"Fps23976U25Drzi",
     false,
     {"{2059480405}{2147483647}a", "{24}{960}b"},
     [](Tdokument& d, progres& p) { return sub_promeni_broj_frejmova(d, p, fps("23.976"), fps("25")); },
     {"{2147437381}{2147483647}a", "{25}{1001}b"},
     2,
     1},
    {"FpsIstiNistaNeMenja",
     false,
     {"{007}{20}a"},
     [](Tdokument& d, progres& p) { return sub_promeni_broj_frejmova(d, p, fps("25"), fps("25")); },
     {"{007}{20}a"},
     0,
     0},

    // conversion: times rounded halves away from zero, text through both codecs
    {"SrtUSub25",
     true,
     {"000001000-000000020-a||b", "000000019-000000000-|a", "235959999-235959999-x|", "000000000-000000000-"},
     [](Tdokument& d, progres& p) { return srt_u_sub(d, p, fps("25")); },
     {"{25}{1}a||b", "{0}{0}a", "{2160000}{2160000}x", "{0}{0}"},
     4,
     0},
    {"SrtUSub23976",
     true,
     {"000001001-235959999-a"},
     [](Tdokument& d, progres& p) { return srt_u_sub(d, p, fps("23.976")); },
     {"{24}{2071528}a"},
     1,
     0},
    {"SubUSrt25",
     false,
     {"{1}{-1}a||", "{2160000}{2147483647}|b", "", "{0}{0}x|y"},
     [](Tdokument& d, progres& p) { return sub_u_srt(d, p, fps("25")); },
     {"000000040-000000000-a|", "235959999-235959999-b", "000000000-000000000-", "000000000-000000000-x|y"},
     3,
     2,
     1},
    // a line without frames comes over whole, as the entry's text, at 0
    {"SubUSrtBezVremena",
     false,
     {"plain|x", "ab}cd", "{5}{x}y", "{50}{75}z"},
     [](Tdokument& d, progres& p) { return sub_u_srt(d, p, fps("25")); },
     {"000000000-000000000-plain|x", "000000000-000000000-ab}cd", "000000000-000000000-{5}{x}y",
      "000002000-000003000-z"},
     1,
     0,
     3},
    {"SubUSrt23976",
     false,
     {"{1}{12}a"},
     [](Tdokument& d, progres& p) { return sub_u_srt(d, p, fps("24000/1001")); },
     {"000000042-000000501-a"},
     1,
     0},
};

// The last argument names each case after its row, as in
// Granice/VremenaAlat.DajeTacneRedoveIBrojeve/SrtPomakNapred. A single row can then be picked with
// a filter, and adding a row does not rename the others.
INSTANTIATE_TEST_SUITE_P(Granice, VremenaAlat, ::testing::ValuesIn(alati),
                         [](const auto& info) { return std::string(info.param.ime); });

// ---- what a tool leaves around the entry list ------------------------------

class VremenaDokument : public SopstveniDokument {};

TEST_F(VremenaDokument, IzborIPozicijeOstajuPosleAlata)
{
    napuni_dokument(kontrole().lista_pozicijasub, {"{1}{2}a", "{3}{4}b", "{5}{6}c"});
    // The position list starts with an empty row, so its index 2 is entry 2, while linije counts
    // from 0 and has the same entry at index 1.
    kontrole().lista_pozicijasub.izaberi(2);
    kontrole().linije.izaberi(1);
    sub_pomeri_vremena(10, 1);
    EXPECT_EQ(kontrole().lista_pozicijasub.izabran(), 2);
    EXPECT_EQ(kontrole().linije.izabran(), 1);
    // The shift rewrites lines only; the labels, with the empty row ahead of them, must come
    // through as they were.
    EXPECT_EQ(stavke(kontrole().lista_pozicijasub), (redovi_t{"", "1", "2", "3"}));
}

TEST_F(VremenaDokument, PretvaranjeNumeriseDruguListuIZadrzavaPoziciju)
{
    Tdokument& k = kontrole();
    napuni_dokument(k.lista_pozicijasub, {"{25}{50}a", "{75}{100}b", "{125}{150}c"});
    // labels that an insert and a delete left out of order
    k.lista_pozicijasub.postavi(1, "7");
    // Entry 3 is selected in both lists: index 3 behind the empty row here, index 2 in linije on
    // the next line.
    k.lista_pozicijasub.izaberi(3);
    k.linije.izaberi(2);
    Tishod_vremena r = sub_u_srt(fps("25"));
    EXPECT_EQ(r.promenjeno, 3);
    // The list of the old kind goes back to its single empty row, so that the document does not
    // look like both kinds at once.
    EXPECT_EQ(stavke(k.lista_pozicijasub), (redovi_t{""}));
    // The labels are numbered anew from 1 and not copied, so the "7" set above is gone.
    EXPECT_EQ(stavke(k.lista_pozicijasrt), (redovi_t{"", "1", "2", "3"}));
    EXPECT_EQ(k.lista_pozicijasrt.izabran(), 3);
    EXPECT_EQ(k.linije.izabran(), 2);
    // At 25 frames a second, frame 125 is 125 * 1000 / 25 = 5000 ms and frame 150 is 6000 ms.
    // These divide evenly, which is why the conversion back below returns the very same lines.
    EXPECT_EQ(k.linije.tekst(2), "000005000-000006000-c");

    srt_u_sub(fps("25"));
    EXPECT_EQ(stavke(k.linije), (redovi_t{"{25}{50}a", "{75}{100}b", "{125}{150}c"}));
    EXPECT_EQ(stavke(k.lista_pozicijasrt), (redovi_t{""}));
    EXPECT_EQ(k.lista_pozicijasub.izabran(), 3);
}

TEST_F(VremenaDokument, ProgresIdeDoSto)
{
    // Far more entries than there are percentages, so a tool that reported progress for each entry
    // would exceed the limit checked below.
    redovi_t unosi(5000, "{1}{2}a");
    napuni_dokument(kontrole().lista_pozicijasub, unosi);
    std::vector<int> procenti;
    postavi_uslugu_progresa([&](int p) { procenti.push_back(p); });
    sub_pomeri_vremena(1, 1);
    // Must be ASSERT and not EXPECT: back() on an empty vector is undefined, so the test has to
    // stop here when nothing was reported.
    ASSERT_FALSE(procenti.empty());
    EXPECT_EQ(procenti.back(), 100);
    // 0 to 100 is 101 different values. Together with the sorted order this bounds how often the
    // tool reports, however long the document is.
    EXPECT_LE(procenti.size(), 101u);
    EXPECT_TRUE(std::is_sorted(procenti.begin(), procenti.end()));
}

// A refused tool leaves every line and list as it was.
TEST_F(VremenaDokument, OdbijenAlatNistaNeMenja)
{
    Tdokument& k = kontrole();
    // 6 bytes of frames and 4089 of text make 4095, the longest line allowed. A shift by 10 turns
    // {0}{0} into {10}{10}, two bytes more, for 4097; as SRT the line would need 20 + 4089 = 4109.
    const std::string dugacak = "{0}{0}" + std::string(4089, 'x');
    struct {
        bool srt;
        // Where a line is at fault, it comes second, after one the tool could have changed. A tool
        // that wrote as it went would already have altered the first line when it met the bad one,
        // and the comparison with unosi would show it.
        redovi_t unosi;
        // Takes no arguments, unlike the table above: these rows are built inside the test, so the
        // lambdas capture the fixture and use its own document and progress.
        std::function<Tishod_vremena()> alat;
        std::string poruka;
    } const slucajevi[] = {
        {false,
         {"{1}{2}a", dugacak},
         [this] { return sub_pomeri_vremena(10, 1); },
         "Unos 2 bi bio predugacak: red unosa bi imao vise od 4095 znakova"},
        {false,
         {"{1}{2}a", dugacak},
         [this] { return sub_u_srt(fps("25")); },
         "Unos 2 bi bio predugacak: red unosa bi imao vise od 4095 znakova"},
        {true,
         {"000001000-000002000-a", "000001000-0000x2000-b"},
         [this] { return srt_pomeri_vremena(1, 1); },
         "'00:00:x2' is not a valid time"},
        {true,
         {"000001000-000002000-a"},
         [this] { return srt_pomeri_vremena(1, 2); },
         "Pozicija 2 ne postoji: dokument ima 1 unosa"},
        {true,
         {"000001000-000002000-a"},
         [this] { return srt_pomeri_vremena(1, 0); },
         "Pozicija 0 ne postoji: dokument ima 1 unosa"},
        {true,
         {"000001000-000002000-a", "000003000-000004000-b"},
         [this] { return srt_sinhronizuj(1, 0, 3, 5); },
         "Pozicija 3 ne postoji: dokument ima 2 unosa"},
        {true,
         {"000001000-000002000-a", "000003000-000004000-b"},
         [this] { return srt_sinhronizuj(2, 0, 2, 5); },
         "Za sinhronizaciju su potrebna dva razlicita unosa"},
        {false,
         {"{5}{6}a", "{5}{9}b"},
         [this] { return sub_sinhronizuj(1, 0, 2, 5); },
         "Unosi 1 i 2 pocinju u isto vreme: po njima se ne moze sinhronizovati"},
        {false,
         {"{5}{6}a", "{9}{9}b"},
         [this] { return sub_sinhronizuj(1, 10, 2, 5); },
         "Nova vremena moraju biti u istom redosledu kao stara: unos 1 pocinje pre unosa 2, pa mu i novo vreme "
         "mora biti ranije"},
        {false,
         {"{5}{6}a", "ab}cd"},
         [this] { return sub_sinhronizuj(1, 0, 2, 5); },
         "Unos 2 nema vremena u obliku {pocetak}{kraj}: po njemu se ne moze sinhronizovati"},
        {false,
         {"{9}{9}a", "{5}{6}b"},
         [this] { return sub_sinhronizuj(1, 3, 2, 3); },
         "Nova vremena moraju biti u istom redosledu kao stara: unos 2 pocinje pre unosa 1, pa mu i novo vreme "
         "mora biti ranije"},
    };
    for (const auto& c : slucajevi) {
        // All the cases share one fixture, so each has to start from an empty document, or lines
        // and lists of the other kind would remain from the case before.
        resetuj_dokument();
        lista_pozicija& p = c.srt ? k.lista_pozicijasrt : k.lista_pozicijasub;
        napuni_dokument(p, c.unosi);
        // A selection is made before the refused call so that the check below can tell a kept
        // selection from one that was reset.
        p.izaberi(1);
        EXPECT_EQ(poruka(c.alat), c.poruka);
        EXPECT_EQ(stavke(k.linije), c.unosi);
        EXPECT_EQ(p.izabran(), 1);
        // One more than the number of entries, for the empty row at the head of the position list.
        EXPECT_EQ(p.broj(), static_cast<int>(c.unosi.size()) + 1);
    }
}

// SUB tools write a line that keeps its length where it is and move one
// whose digits grow or shrink: the same lines and counts whether the
// document was opened from a file (its bytes the lines' block), added line
// by line, or both; and a refusal leaves an opened document as it was.
TEST_F(VremenaDokument, SubRedoviIstiKakoGodDaJeDokumentNastao)
{
    // Long enough to tell apart from the short lines around it. A line moved or cut at the wrong
    // place shows up as a wrong number of t's or as t's in a neighbouring line.
    const std::string tekst(40, 't');
    using alat_t = std::function<Tishod_vremena()>;
    // Builds the shift for a row. The inner lambda copies pomak and od, since it runs long after
    // this call has returned and its parameters are gone.
    auto pomeri = [this](std::int64_t pomak, std::int32_t od) -> alat_t {
        return [=, this] { return sub_pomeri_vremena(pomak, od); };
    };
    struct {
        const char* ime;
        // Needs at least two lines in each row, because the loop selects entry 2 before running
        // the tool.
        redovi_t pre;
        alat_t alat;
        // For a refused row this repeats pre, so the same comparison after the run also proves
        // that nothing was changed.
        redovi_t posle;
        int promenjeno, zadrzano, preskoceno;
        // nullptr when the tool must succeed; otherwise the exact message, and the three counts of
        // the row are not compared.
        const char* poruka;
    } const slucajevi[] = {
        {"IstaDuzina",
         {"{1}{2}a", "{10}{20}" + tekst},
         pomeri(1, 1),
         {"{2}{3}a", "{11}{21}" + tekst},
         2,
         0,
         0,
         nullptr},
        {"Raste",
         {"{9}{99}a|b", "{1}{2}" + tekst, "{3}{4}" + tekst},
         pomeri(1, 1),
         {"{10}{100}a|b", "{2}{3}" + tekst, "{4}{5}" + tekst},
         3,
         0,
         0,
         nullptr},
        {"SkracujeSe",
         {"{10}{100}a", "{12}{13}" + tekst, "{14}{15}" + tekst},
         pomeri(-1, 1),
         {"{9}{99}a", "{11}{12}" + tekst, "{13}{14}" + tekst},
         3,
         0,
         0,
         nullptr},
        {"SviRastu", {"{9}{9}a", "{99}{99}b"}, pomeri(1, 1), {"{10}{10}a", "{100}{100}b"}, 2, 0, 0, nullptr},
        {"PreskaceIDrziNaNuli",
         {"plain", "{3}{100}" + tekst, "{20}{30}y", "ab}cd", "{007}{20}z"},
         pomeri(-10, 1),
         {"plain", "{0}{90}" + tekst, "{10}{20}y", "ab}cd", "{0}{10}z"},
         3,
         2,
         2,
         nullptr},
        {"OdPozicije",
         {"{9}{9}a", "{9}{9}" + tekst, "{1}{1}c"},
         pomeri(1, 2),
         {"{9}{9}a", "{10}{10}" + tekst, "{2}{2}c"},
         2,
         0,
         0,
         nullptr},
        {"Sinhronizacija",
         {"{10}{20}a", "{30}{40}" + tekst, "{50}{99}b"},
         [this] { return sub_sinhronizuj(1, 10, 2, 40); },
         {"{10}{25}a", "{40}{55}" + tekst, "{70}{144}b"},
         3,
         0,
         0,
         nullptr},
        {"BrojFrejmova",
         {"{25}{1001}" + tekst, "{-1001}{0}b", "{2147483647}{9}c"},
         [this] { return sub_promeni_broj_frejmova(fps("25"), fps("23.976")); },
         {"{24}{960}" + tekst, "{0}{0}b", "{2059524776}{9}c"},
         3,
         1,
         0,
         nullptr},
        {"PredugacakNistaNeMenja",
         {"{9}{9}a", "{0}{0}" + std::string(4089, 'x'), "{5}{5}" + tekst},
         pomeri(10, 1),
         {"{9}{9}a", "{0}{0}" + std::string(4089, 'x'), "{5}{5}" + tekst},
         0,
         0,
         0,
         "Unos 2 bi bio predugacak: red unosa bi imao vise od 4095 znakova"},
    };
    // Every row runs three times, once for each way the document can come about, against the same
    // expected lines and counts. In Sinhronizacija 10 stays 10 and 30 becomes 40, a slope of 3/2,
    // so 99 lands on 10 + 133.5 = 143.5 and is written as 144, which makes that line longer.
    for (const auto& c : slucajevi) {
        std::string fajl;
        for (const std::string& r : c.pre)
            fajl += r + "\r\n";
        for (const char* nastanak : {"ucitan", "dodat", "mesovit"}) {
            resetuj_dokument();
            Tdokument& k = kontrole();
            if (std::string(nastanak) == "dodat") {
                napuni_dokument(k.lista_pozicijasub, c.pre);
            } else {
                // A copy is handed over so that fajl stays whole for the next way of building the
                // document.
                k.linije.ucitaj_bajtove(std::string(fajl));
                // ucitaj_bajtove fills linije alone, so the labels from 1 to the number of lines
                // are added here; napuni_dokument is not used on this path.
                k.lista_pozicijasub.dodaj_brojeve(1, k.linije.broj());
                if (std::string(nastanak) == "mesovit")  // the first line in the added lines' block
                    k.linije.postavi(0, c.pre[0]);
            }
            // Set after the document is filled and before the tool runs, so the checks at the end
            // measure the tool and not the loading.
            k.lista_pozicijasub.izaberi(2);
            k.linije.izaberi(1);
            if (c.poruka) {
                EXPECT_EQ(poruka(c.alat), c.poruka) << c.ime << " " << nastanak;
            } else {
                const Tishod_vremena r = c.alat();
                EXPECT_EQ(r.promenjeno, c.promenjeno) << c.ime << " " << nastanak;
                EXPECT_EQ(r.zadrzano, c.zadrzano) << c.ime << " " << nastanak;
                EXPECT_EQ(r.preskoceno, c.preskoceno) << c.ime << " " << nastanak;
            }
            // Outside the branch on purpose: lines and selection are checked after a success and
            // after a refusal alike.
            EXPECT_EQ(stavke(k.linije), c.posle) << c.ime << " " << nastanak;
            EXPECT_EQ(k.lista_pozicijasub.izabran(), 2) << c.ime << " " << nastanak;
            EXPECT_EQ(k.linije.izabran(), 1) << c.ime << " " << nastanak;
        }
    }
}

TEST_F(VremenaDokument, PrazanDokumentSePomeraBezGreske)
{
    // Position 1 is accepted although there is no entry 1, so a shift of an empty document is a
    // plain no-op with zero counts. Sync below differs: it needs two real entries to measure by,
    // and refuses.
    Tishod_vremena r = srt_pomeri_vremena(1000, 1);
    EXPECT_EQ(r.promenjeno, 0);
    EXPECT_EQ(broj_redova(), 0);
    EXPECT_EQ(poruka([this] { srt_sinhronizuj(1, 0, 2, 1); }), "Pozicija 1 ne postoji: dokument ima 0 unosa");
}
}  // namespace

namespace {
// The entry list takes a tool's result whole: one reset for a view, the
// selection kept, and a line it cannot hold refused before anything changes.
TEST(VremenaLista, ZamenaSvihRedovaJeJedanKorak)
{
    // Counts finished resets; the other notifications are left empty. Replacing the lines one by
    // one through inserts and deletes would leave the count at 0 and fail the last check.
    struct brojac : posmatrac_liste {
        int resetovanja = 0;
        void pre_umetanja(int, int) override {}
        void posle_umetanja() override {}
        void pre_brisanja(int, int) override {}
        void posle_brisanja() override {}
        void pre_resetovanja() override {}
        void posle_resetovanja() override { ++resetovanja; }
        void promenjena(int) override {}
        void promenjen_izbor(int) override {}
    } b;
    lista_linija l;
    l.dodaj("a");
    l.dodaj("b");
    l.izaberi(1);
    // Attached after the two lines and the selection are in place, so the counter starts clean for
    // the replacement alone.
    l.postavi_posmatraca(&b);
    skladiste_linija predugacko;
    predugacko.dodaj("x");
    // One byte over the limit of 4095, and placed after a valid line, so the whole store has to be
    // checked before the list takes anything from it.
    predugacko.dodaj(std::string(4096, 'y'));
    EXPECT_EQ(poruka([&] { l.zameni_sve(std::move(predugacko)); }),
              "Red unosa je predugacak: 4096 znakova, a najvise je 4095");
    EXPECT_EQ(stavke(l), (std::vector<std::string>{"a", "b"}));
    // The refusal must come before the view is told anything; a reset announced for a change that
    // did not happen would make it drop its state for nothing.
    EXPECT_EQ(b.resetovanja, 0);
    skladiste_linija novo;
    novo.dodaj("c");
    novo.dodaj("d");
    l.zameni_sve(std::move(novo));
    EXPECT_EQ(stavke(l), (std::vector<std::string>{"c", "d"}));
    // The selection is kept by index, not by text: row 1 was "b" and is now "d".
    EXPECT_EQ(l.izabran(), 1);
    EXPECT_EQ(b.resetovanja, 1);
    // Takes the local observer off the list before both go out of scope, so the list ends without
    // a pointer to it.
    l.postavi_posmatraca(nullptr);
}
}  // namespace
