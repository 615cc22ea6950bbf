// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The delivery checks: every rule at its boundary, characters counted in the
// code page, the engine against a plain model of the rules' table on random
// documents, following edits, and the fixes' properties.
#include "platforma/liste.h"
#include "pomoc/dokument.h"
#include "subtitle/kontrole.h"
#include "un_provera/un_provera.h"
#include "un_srt/un_srt.h"
#include "un_sub/un_sub.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {
using i128 = __int128;

// Builds the nine-digit time of an SRT entry line, hhmmssmmm without separators: 3723004 ms gives
// "010203004". The widths are minimums, so the result keeps nine digits only for times from 0 up
// to just under 100 hours.
std::string srt_zapis(std::int64_t ms)
{
    char b[64];
    // The casts match "%lld" on platforms where std::int64_t is long and not long long.
    std::snprintf(b, sizeof b, "%02lld%02lld%02lld%03lld", static_cast<long long>(ms / 3600000),
                  static_cast<long long>(ms / 60000 % 60), static_cast<long long>(ms / 1000 % 60),
                  static_cast<long long>(ms % 1000));
    return b;
}

// Puts "|" between lines and none at the edges. No lines and one empty line both give an empty
// text, so an entry line cannot tell the two apart.
std::string spoji(const std::vector<std::string>& linije)
{
    std::string s;
    for (std::size_t i = 0; i < linije.size(); ++i)
        s += (i ? "|" : "") + linije[i];
    return s;
}

// An entry line of the kind, as the readers build them.
std::string red(vrsta_unosa v, std::int64_t a, std::int64_t b, const std::vector<std::string>& linije)
{
    // The SRT prefix has a fixed length, 9 + 1 + 9 + 1 = 20 characters, which the tests below use
    // to cut off the text. A SUB prefix grows with its digits, so there the reader's tekst_od is
    // used.
    if (v == vrsta_unosa::srt)
        return srt_zapis(a) + "-" + srt_zapis(b) + "-" + spoji(linije);
    return "{" + std::to_string(a) + "}{" + std::to_string(b) + "}" + spoji(linije);
}

// Entries keep the order given, so a position in redovi is also the zero-based index that the
// checks and fixes report.
lista_linija lista(const std::vector<std::string>& redovi)
{
    lista_linija l;
    for (const std::string& r : redovi)
        l.dodaj(r);
    return l;
}

// Joins the bits of the named rules into one expected mask. Tests compare whole masks for
// equality, so a rule that is broken but not listed fails them too.
std::uint16_t maska(std::initializer_list<pravilo> p)
{
    std::uint16_t m = 0;
    for (pravilo x : p)
        m |= bit(x);
    return m;
}

// Checks a list from scratch. The kind, code page and limits go in through postavi before proveri
// reads any entry; callers that pass no settings get the default limits.
provera_dokumenta proveri(const lista_linija& l, vrsta_unosa v, Tpodesavanja_provere p = {},
                          kodna_strana ks = kodna_strana::utf8)
{
    provera_dokumenta d;
    d.postavi(v, ks, p);
    d.proveri(l);
    return d;
}

// Exactly the default reading speed limit when shown for one second; one more character breaks it.
const std::string x17(17, 'x');

// ---- each rule at its boundary ------------------------------------------------

TEST(Provera, SvakoPraviloNaGranici)
{
    // Only the frame rate is set per row, so the rows also pin the default limits: 17 CPS, 833 to
    // 7000 ms, a gap of 2 frames, 42 characters a line and 2 lines.
    const auto srt = vrsta_unosa::srt;
    const auto sub = vrsta_unosa::sub;
    const Tbroj_frejmova ntsc{24000, 1001};
    struct {
        const char* sta;
        vrsta_unosa v;
        // For SUB it turns frames into time for duration and speed. For SRT it matters only to the
        // gap rule, whose limit is given in frames.
        Tbroj_frejmova fps;
        std::vector<std::string> redovi;
        std::size_t unos;  // the entry looked at
        // The whole mask of that entry; 0 means that no rule is broken. A row about one rule must
        // therefore stay inside the limits of all the others.
        std::uint16_t ocekivano;
    } const slucajevi[] = {
        // Reading speed: 17 characters in a second is exactly 17 CPS.
        {"17 CPS", srt, {25, 1}, {red(srt, 0, 1000, {x17})}, 0, 0},
        {"18 CPS", srt, {25, 1}, {red(srt, 0, 1000, {x17 + "y"})}, 0, maska({pravilo::brzina_citanja})},
        {"17 CPS u dve linije", srt, {25, 1}, {red(srt, 0, 2000, {x17, x17})}, 0, 0},
        {"razmak i interpunkcija",
         srt,
         {25, 1},
         {red(srt, 0, 1000, {"a, b. c! d? e- f; g"})},
         0,
         maska({pravilo::brzina_citanja})},
        {"SUB 17 CPS", sub, {25, 1}, {red(sub, 0, 25, {x17})}, 0, 0},
        {"SUB 18 CPS", sub, {25, 1}, {red(sub, 0, 25, {x17 + "y"})}, 0, maska({pravilo::brzina_citanja})},
        // 24 frames at 24000/1001 are 1001 ms: 17.017 characters fit.
        {"NTSC 24 fr, 17 zn", sub, ntsc, {red(sub, 0, 24, {x17})}, 0, 0},
        {"NTSC 24 fr, 18 zn", sub, ntsc, {red(sub, 0, 24, {x17 + "y"})}, 0, maska({pravilo::brzina_citanja})},
        // Duration.
        {"832 ms", srt, {25, 1}, {red(srt, 0, 832, {"a"})}, 0, maska({pravilo::prekratko})},
        {"833 ms", srt, {25, 1}, {red(srt, 0, 833, {"a"})}, 0, 0},
        {"834 ms", srt, {25, 1}, {red(srt, 0, 834, {"a"})}, 0, 0},
        {"7000 ms", srt, {25, 1}, {red(srt, 0, 7000, {"a"})}, 0, 0},
        {"7001 ms", srt, {25, 1}, {red(srt, 0, 7001, {"a"})}, 0, maska({pravilo::predugo})},
        // 20 frames at 24000/1001 are 834.2 ms, 19 are 792.5 ms.
        {"NTSC 19 fr", sub, ntsc, {red(sub, 0, 19, {"a"})}, 0, maska({pravilo::prekratko})},
        {"NTSC 20 fr", sub, ntsc, {red(sub, 0, 20, {"a"})}, 0, 0},
        // 167 frames at 24000/1001 are 6965 ms, 168 are 7007 ms.
        {"NTSC 167 fr", sub, ntsc, {red(sub, 0, 167, {"a"})}, 0, 0},
        {"NTSC 168 fr", sub, ntsc, {red(sub, 0, 168, {"a"})}, 0, maska({pravilo::predugo})},
        {"SUB 25 fps 21 fr", sub, {25, 1}, {red(sub, 0, 21, {"a"})}, 0, 0},
        {"SUB 25 fps 20 fr", sub, {25, 1}, {red(sub, 0, 20, {"a"})}, 0, maska({pravilo::prekratko})},
        // End before start: only rule 1, and no speed.
        {"kraj pre pocetka", srt, {25, 1}, {red(srt, 1000, 999, {"a"})}, 0, maska({pravilo::kraj_pre_pocetka})},
        {"nula trajanja", srt, {25, 1}, {red(srt, 1000, 1000, {"a"})}, 0, maska({pravilo::prekratko})},
        // Order.
        {"isti pocetak", srt, {25, 1}, {red(srt, 1000, 2000, {"a"}), red(srt, 1000, 2000, {"b"})}, 1, 0},
        {"raniji pocetak",
         srt,
         {25, 1},
         {red(srt, 5000, 6000, {"a"}), red(srt, 4999, 6000, {"b"})},
         1,
         maska({pravilo::van_redosleda})},
        // Overlap and gap: 2 frames at 25 fps are 80 ms.
        {"kraj = sledeci pocetak",
         srt,
         {25, 1},
         {red(srt, 0, 1000, {"a"}), red(srt, 1000, 2000, {"b"})},
         0,
         maska({pravilo::mali_razmak})},
        {"kraj posle sledeceg",
         srt,
         {25, 1},
         {red(srt, 0, 1001, {"a"}), red(srt, 1000, 2000, {"b"})},
         0,
         maska({pravilo::preklapanje})},
        {"razmak 79 ms",
         srt,
         {25, 1},
         {red(srt, 0, 921, {"a"}), red(srt, 1000, 2000, {"b"})},
         0,
         maska({pravilo::mali_razmak})},
        {"razmak 80 ms", srt, {25, 1}, {red(srt, 0, 920, {"a"}), red(srt, 1000, 2000, {"b"})}, 0, 0},
        // 2 frames at 24000/1001 are 83.4 ms.
        {"NTSC razmak 83 ms",
         srt,
         ntsc,
         {red(srt, 0, 917, {"a"}), red(srt, 1000, 2000, {"b"})},
         0,
         maska({pravilo::mali_razmak})},
        {"NTSC razmak 84 ms", srt, ntsc, {red(srt, 0, 916, {"a"}), red(srt, 1000, 2000, {"b"})}, 0, 0},
        {"SUB razmak 1 fr",
         sub,
         ntsc,
         {red(sub, 0, 29, {"a"}), red(sub, 30, 60, {"b"})},
         0,
         maska({pravilo::mali_razmak})},
        {"SUB razmak 2 fr", sub, ntsc, {red(sub, 0, 28, {"a"}), red(sub, 30, 60, {"b"})}, 0, 0},
        {"poslednji unos", srt, {25, 1}, {red(srt, 0, 1000, {"a"}), red(srt, 1000, 2000, {"b"})}, 1, 0},
        // Lines.
        {"42 znaka", srt, {25, 1}, {red(srt, 0, 5000, {std::string(42, 'x')})}, 0, 0},
        {"43 znaka", srt, {25, 1}, {red(srt, 0, 5000, {std::string(43, 'x')})}, 0, maska({pravilo::duga_linija})},
        {"dve linije", srt, {25, 1}, {red(srt, 0, 5000, {"a", "b"})}, 0, 0},
        {"tri linije", srt, {25, 1}, {red(srt, 0, 5000, {"a", "b", "c"})}, 0, maska({pravilo::previse_linija})},
        {"SUB tri linije", sub, {25, 1}, {red(sub, 0, 100, {"a", "b", "c"})}, 0, maska({pravilo::previse_linija})},
        // Empty.
        {"samo razmaci", srt, {25, 1}, {red(srt, 0, 1000, {"   "})}, 0, maska({pravilo::prazan_unos})},
        {"bez teksta", sub, {25, 1}, {red(sub, 0, 25, {})}, 0, maska({pravilo::prazan_unos})},
        {"jedno slovo", srt, {25, 1}, {red(srt, 0, 1000, {" a "})}, 0, 0},
    };
    // Spaces and punctuation count as characters: "a, b. c! d? e- f; g" has 7 letters but 19
    // characters, over 17 in its one second. A zero duration gives only the too-short problem,
    // since there is no speed to work out.
    for (const auto& c : slucajevi) {
        Tpodesavanja_provere p;
        p.fps = c.fps;
        const lista_linija l = lista(c.redovi);
        const provera_dokumenta d = proveri(l, c.v, p);
        EXPECT_EQ(d.problemi(c.unos), c.ocekivano) << c.sta;
    }
}

TEST(Provera, PodesavanjaMenjajuGraniceIIskljucuju)
{
    // One entry breaks three default limits: 500 ms is under 833, 30 + 1 + 1 = 32 characters in
    // half a second are 64 CPS, and there are three lines. Its longest line, 30 characters, is
    // still allowed.
    const lista_linija l = lista({red(vrsta_unosa::srt, 0, 500, {std::string(30, 'x'), "b", "c"})});
    Tpodesavanja_provere p;
    EXPECT_EQ(proveri(l, vrsta_unosa::srt, p).problemi(0),
              maska({pravilo::prekratko, pravilo::brzina_citanja, pravilo::previse_linija}));
    // Limits and switches are indexed by the rule's number minus one. The new limits 500 and 64
    // equal the measured values, and a value equal to its limit passes.
    p.broj[static_cast<int>(pravilo::prekratko) - 1] = 500;
    p.broj[static_cast<int>(pravilo::brzina_citanja) - 1] = 64;
    // One below the 30 characters of the longest line, so a rule that was quiet before is now the
    // only one to report.
    p.broj[static_cast<int>(pravilo::duga_linija) - 1] = 29;
    // The entry still has three lines; the switch alone removes the problem from the mask.
    p.ukljuceno[static_cast<int>(pravilo::previse_linija) - 1] = false;
    EXPECT_EQ(proveri(l, vrsta_unosa::srt, p).problemi(0), maska({pravilo::duga_linija}));
}

TEST(Provera, VrednostiKakoIhIspisujeListanje)
{
    const auto srt = vrsta_unosa::srt;
    // The times are picked so that each difference is a distinct number: the second entry starts
    // 2000 ms before the first, ends 50 ms after the third starts and lasts 500 ms.
    const lista_linija l = lista({red(srt, 5000, 4000, {"a"}), red(srt, 3000, 3500, {"bb", "c", "d"}),
                                  red(srt, 3450, 4450, {std::string(50, 'z')})});
    const provera_dokumenta d = proveri(l, srt);
    // Differences are signed: end minus start here, and start minus the previous start for the
    // order rule, so both come out negative. An overlap is printed as a positive length.
    EXPECT_EQ(d.vrednost(0, pravilo::kraj_pre_pocetka), "-1000 ms");
    EXPECT_EQ(d.vrednost(1, pravilo::van_redosleda), "-2000 ms");
    EXPECT_EQ(d.vrednost(1, pravilo::preklapanje), "50 ms");
    EXPECT_EQ(d.vrednost(1, pravilo::prekratko), "500 ms");
    EXPECT_EQ(d.vrednost(1, pravilo::previse_linija), "3 lin");
    EXPECT_EQ(d.vrednost(2, pravilo::duga_linija), "50 zn");
    // Speed is printed with the two numbers it comes from, the characters of all lines and the
    // duration.
    EXPECT_EQ(d.vrednost(2, pravilo::brzina_citanja), "50.00 CPS, 50 zn / 1000 ms");
    // Hundredths rounded half away from zero: 2 in 3 frames at 25 fps is 16.666...
    EXPECT_EQ(tekst_brzine(2, 3, vrsta_unosa::sub, {25, 1}), "16.67");
    EXPECT_EQ(tekst_brzine(1, 8, vrsta_unosa::srt, {25, 1}), "125.00");
    EXPECT_EQ(tekst_brzine(1, 800, vrsta_unosa::srt, {25, 1}), "1.25");
    // 1000 / 1600 is 0.625, an exact half of a hundredth. Rounding half to even would give 0.62,
    // so this case tells the two ways apart.
    EXPECT_EQ(tekst_brzine(1, 1600, vrsta_unosa::srt, {25, 1}), "0.63");
}

// ---- characters in the code page ---------------------------------------------

TEST(Provera, ZnakoviUKodnojStraniNeBajtovi)
{
    // "Привет, мир" in Windows-1251 (one byte each) and in UTF-8 (two each).
    const std::string cp1251 = "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0";
    // Nine letters of two bytes and ", " of one byte each make 20 bytes for 11 characters.
    const std::string utf8 = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD0\xBC\xD0\xB8\xD1\x80";
    EXPECT_EQ(broj_znakova(cp1251, kodna_strana::windows1251), 11);
    EXPECT_EQ(broj_znakova(utf8, kodna_strana::utf8), 11);
    // The same bytes read as Windows-1251 are 20 characters.
    EXPECT_EQ(broj_znakova(utf8, kodna_strana::windows1251), 20);
    // A character above U+FFFF is one, and so is each byte that forms none.
    EXPECT_EQ(broj_znakova("\xF0\x9F\x98\x80!", kodna_strana::utf8), 2);
    // 0xFF can never occur in UTF-8, and 0xC3 begins a two-byte character that the string ends
    // before completing. Each counts as one, so the total is 1 + 1 + 1 = 3.
    EXPECT_EQ(broj_znakova("a\xFF\xC3", kodna_strana::utf8), 3);

    // A line of 42 Cyrillic letters is not too long in either; 43 is.
    std::string l1251_42, lutf8_42;
    // Both strings hold the same letter 42 times, in 42 bytes and in 84. A check that counted
    // bytes would call the UTF-8 line too long.
    for (int i = 0; i < 42; ++i) {
        l1251_42 += "\xE4";
        lutf8_42 += "\xD0\xB4";
    }
    struct {
        std::string linija;
        kodna_strana ks;
        bool duga;
    } const slucajevi[] = {
        {l1251_42, kodna_strana::windows1251, false},
        {l1251_42 + "\xE4", kodna_strana::windows1251, true},
        {lutf8_42, kodna_strana::utf8, false},
        {lutf8_42 + "\xD0\xB4", kodna_strana::utf8, true},
    };
    for (const auto& c : slucajevi) {
        for (vrsta_unosa v : {vrsta_unosa::srt, vrsta_unosa::sub}) {
            // 5000 ms and 125 frames are both five seconds at the default 25 frames per second.
            const lista_linija l = lista({red(v, 0, v == vrsta_unosa::srt ? 5000 : 125, {c.linija})});
            const provera_dokumenta d = proveri(l, v, {}, c.ks);
            // The measured length is looked at as well as the verdict, so a wrong count that
            // happens to fall on the right side of the limit still fails.
            EXPECT_EQ(d.mere(0).najduza_linija, c.duga ? 43 : 42);
            // Only this rule's bit is tested; what other rules say about the entry does not matter
            // here.
            EXPECT_EQ((d.problemi(0) & bit(pravilo::duga_linija)) != 0, c.duga);
        }
    }
}

// The lines the checks count are the lines the editor shows: the decode's.
TEST_F(DokumentTest, LinijeKaoUEditoru)
{
    // With a fixed seed std::mt19937 gives the same numbers everywhere, and the plain remainder
    // keeps it so; the standard distributions may differ between libraries.
    std::mt19937 g(7);
    // The separator is there twice, so about two characters in five are "|". That makes leading,
    // trailing and doubled separators common, which is where two ways of splitting would disagree.
    const char slova[] = {'a', '|', ' ', 'b', '|'};
    for (int k = 0; k < 3000; ++k) {
        std::string tekst;
        const int n = static_cast<int>(g() % 8);
        for (int i = 0; i < n; ++i)
            tekst += slova[g() % sizeof slova];
        for (vrsta_unosa v : {vrsta_unosa::srt, vrsta_unosa::sub}) {
            // Only the prefix comes from red; the random text is appended raw, so separators at
            // its edges reach both readers untouched.
            const std::string r = red(v, 0, 1000, {}) + tekst;
            const tekst_linije& memo = v == vrsta_unosa::srt ? *srt_procitaj_red(r).tekst : *sub_procitaj_red(r).tekst;
            // Holds copies, because the callback below is given views into r.
            std::vector<std::string> nase;
            const std::string_view deo_teksta = std::string_view(r).substr(
                v == vrsta_unosa::srt ? 20 : sub_procitaj_frejmove(r).tekst_od);
            za_linije_teksta(deo_teksta, [&](std::string_view l) { nase.emplace_back(l); });
            // The whole vectors are compared, so a dropped or an extra empty line counts as a
            // difference.
            EXPECT_EQ(nase, redovi(memo)) << tekst;
        }
    }
}

// ---- against a plain model of the rules' table --------------------------------

struct unos_modela {
    // Start and end in the unit of the kind: milliseconds for SRT, frames for SUB.
    std::int64_t a, b;
    // Lines as code points, so size() is already the character count and the model needs no
    // decoding of its own.
    std::vector<std::vector<char32_t>> linije;
};

// Straight from the table: durations as fractions of a millisecond (SUB
// frame f is f * 1000 * imenilac / brojilac ms), compared cross-multiplied.
std::vector<std::uint16_t> model(const std::vector<unos_modela>& d, vrsta_unosa v, const Tpodesavanja_provere& p)
{
    // The model stays in integers by measuring time in 1/q ms. SRT times are whole milliseconds,
    // so q is 1; for SUB it is the numerator of the frame rate.
    const i128 q = v == vrsta_unosa::srt ? 1 : p.fps.brojilac;
    // At 24000/1001, 19 frames become 19019000 and 20 frames 20020000. The limit of 833 ms becomes
    // 833 * 24000 = 19992000, so 19 frames are too short and 20 are enough. The 128-bit type
    // leaves room for these products.
    auto ms = [&](std::int64_t t) { return v == vrsta_unosa::srt ? i128{t} : i128{t} * 1000 * p.fps.imenilac; };
    auto granica = [&](int k) { return i128{p.broj[static_cast<std::size_t>(k) - 1]}; };
    auto ukljuceno = [&](int k) { return p.ukljuceno[static_cast<std::size_t>(k) - 1]; };
    std::vector<std::uint16_t> r;
    for (std::size_t i = 0; i < d.size(); ++i) {
        // Numbers of the broken rules, from 1 to 10, gathered first without regard to which rules
        // are switched on.
        std::vector<int> prekrsena;
        const unos_modela& e = d[i];
        const i128 trajanje = ms(e.b) - ms(e.a);  // in 1/q ms
        if (e.b < e.a)
            prekrsena.push_back(1);
        // The first entry has nothing before it and cannot be out of order; an equal start is in
        // order.
        if (i > 0 && e.a < d[i - 1].a)
            prekrsena.push_back(2);
        // Overlap and gap belong to the earlier entry of a pair, so the last entry can break
        // neither.
        if (i + 1 < d.size()) {
            if (e.b > d[i + 1].a)
                prekrsena.push_back(3);
            // 2 frames = 2 * 1000 * imenilac / brojilac ms
            const i128 razmak = ms(d[i + 1].a) - ms(e.b);
            // A SUB gap already carries the factor brojilac from ms(), an SRT gap does not. At
            // 24000/1001 an SRT gap of 83 ms becomes 1992000, under the 2 * 1000 * 1001 = 2002000
            // of two frames, while 84 ms becomes 2016000 and passes.
            const i128 razmak_ms_q = v == vrsta_unosa::srt ? razmak * p.fps.brojilac : razmak;
            // A negative gap is an overlap and is left to rule 3, so an entry never gets both.
            if (razmak >= 0 && razmak_ms_q < granica(4) * 1000 * p.fps.imenilac)
                prekrsena.push_back(4);
        }
        // An end before the start is reported by rule 1 alone; a zero duration still comes in here
        // and is too short.
        if (e.b >= e.a) {
            if (trajanje < granica(5) * q)
                prekrsena.push_back(5);
            if (trajanje > granica(6) * q)
                prekrsena.push_back(6);
        }
        std::size_t znakova = 0, najduza = 0;
        // Starts as true, so an entry with no lines at all also counts as empty.
        bool samo_razmaci = true;
        for (const auto& l : e.linije) {
            znakova += l.size();
            najduza = std::max(najduza, l.size());
            for (char32_t c : l)
                samo_razmaci = samo_razmaci && c == U' ';
        }
        // Characters per second against the limit without a division: 18 characters in 1000 ms
        // give 18000 > 17000, while 17 give 17000 and pass. Zero and negative durations have no
        // speed.
        if (trajanje > 0 && i128(znakova) * 1000 * q > granica(7) * trajanje)
            prekrsena.push_back(7);
        if (i128(najduza) > granica(8))
            prekrsena.push_back(8);
        if (i128(e.linije.size()) > granica(9))
            prekrsena.push_back(9);
        if (samo_razmaci)
            prekrsena.push_back(10);
        // Rule k takes bit k - 1, and only rules that are switched on enter the mask.
        std::uint16_t m = 0;
        for (int k : prekrsena)
            if (ukljuceno(k))
                m |= static_cast<std::uint16_t>(1u << (k - 1));
        r.push_back(m);
    }
    return r;
}

// Encodes one code point in one to four bytes by its range. U+0434 becomes 0xC0 | 0x10 and 0x80 |
// 0x34, the bytes D0 B4.
std::string utf8(char32_t c)
{
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// A random document around the boundaries: times close together, lines
// near the limits, some entries only spaces.
std::vector<unos_modela> slucajan_dokument(std::mt19937& g, vrsta_unosa v)
{
    // Mixes characters of one, two and four UTF-8 bytes, so that counting bytes would disagree
    // with the model. There is no "|", since it would split a line that the model holds as one.
    const char32_t abeceda[] = {U'a', U' ', U',', U'.', U'\u0434', U'\u017E', U'\U0001F600', U'Z', U'-'};
    const int n = 1 + static_cast<int>(g() % 12);
    // About one second in the unit of the kind; every time below is scaled by it.
    const std::int64_t korak = v == vrsta_unosa::srt ? 1000 : 25;
    std::vector<unos_modela> d;
    std::int64_t t = static_cast<std::int64_t>(g() % 5) * korak;
    for (int i = 0; i < n; ++i) {
        unos_modela e;
        // From half a second before t to almost a second and a half after it. The start can so
        // fall before the previous one, which breaks the order rule; it is held at 0, as SRT times
        // have no sign.
        e.a = std::max<std::int64_t>(0, t + static_cast<std::int64_t>(g() % (2 * korak)) - korak / 2);
        // One entry in four lasts a whole number of steps from -1 to 7, which hits a zero
        // duration, exactly 7000 ms and an end before the start. The others last anything from
        // zero to just under eight seconds.
        const std::int64_t trajanje = g() % 4 == 0 ? static_cast<std::int64_t>(g() % 9) * korak - korak
                                                   : static_cast<std::int64_t>(g() % (8 * korak));
        e.b = std::max<std::int64_t>(0, e.a + trajanje);
        // From none to three lines: none makes an empty entry, three break the default limit of
        // two.
        const int linija = static_cast<int>(g() % 4);
        for (int k = 0; k < linija; ++k) {
            std::vector<char32_t> l;
            // Lengths from 1 to 48 lie around the limit of 42. A line is never empty, so the
            // joined text has no "|" at its edges and the model's line count holds.
            const int duz = 1 + static_cast<int>(g() % 48);
            const bool razmaci = g() % 6 == 0;
            for (int z = 0; z < duz; ++z)
                l.push_back(razmaci ? U' ' : abeceda[g() % std::size(abeceda)]);
            e.linije.push_back(l);
        }
        d.push_back(e);
        // The next start is drawn from this start and not from this end, so overlaps and short
        // gaps come up often.
        t = e.a + static_cast<std::int64_t>(g() % (3 * korak));
    }
    return d;
}

TEST(Provera, IstoKaoModelTabeleNaSlucajnimDokumentima)
{
    std::mt19937 g(2026);
    const Tbroj_frejmova rates[] = {{25, 1}, {24000, 1001}, {30000, 1001}, {24, 1}, {50, 1}};
    std::uint16_t vidjeno = 0;
    for (int k = 0; k < 3000; ++k) {
        const vrsta_unosa v = k % 2 ? vrsta_unosa::sub : vrsta_unosa::srt;
        Tpodesavanja_provere p;
        p.fps = rates[g() % std::size(rates)];
        // Every third document gets random limits and switches, the others the defaults. As the
        // kind changes with every second document, both kinds get both sorts of settings.
        if (k % 3 == 0) {
            for (auto& u : p.ukljuceno)
                u = g() % 4 != 0;
            // Index 3 is rule 4, and so on up to rule 9. A gap of 0 frames is possible and makes
            // that rule unbreakable; the shortest duration, at most 999, stays below the longest,
            // at least 1000.
            p.broj[3] = g() % 4;
            p.broj[4] = 600 + g() % 400;
            p.broj[5] = 1000 + g() % 7000;
            p.broj[6] = 10 + g() % 15;
            p.broj[7] = 30 + g() % 15;
            p.broj[8] = 1 + g() % 3;
        }
        const std::vector<unos_modela> d = slucajan_dokument(g, v);
        lista_linija l;
        for (const unos_modela& e : d) {
            std::vector<std::string> linije;
            for (const auto& lin : e.linije) {
                std::string s;
                for (char32_t c : lin)
                    s += utf8(c);
                linije.push_back(s);
            }
            l.dodaj(red(v, e.a, e.b, linije));
        }
        const provera_dokumenta engine = proveri(l, v, p);
        const std::vector<std::uint16_t> ocekivano = model(d, v, p);
        // Sizes are settled first because the loop below indexes both sides.
        ASSERT_EQ(engine.broj(), ocekivano.size());
        for (std::size_t i = 0; i < d.size(); ++i)
            ASSERT_EQ(engine.problemi(i), ocekivano[i]) << "dokument " << k << ", unos " << i + 1;
        for (std::uint16_t m : ocekivano)
            vidjeno |= m;
    }
    // The documents broke every rule somewhere.
    EXPECT_EQ(vidjeno, (1u << broj_pravila) - 1);
}

// A big list is checked in parts at once: the same as entry by entry, and
// the list of entries with problems is complete and in order.
TEST(Provera, VelikaListaUDelovimaKaoUnosPoUnos)
{
    std::mt19937 g(5);
    for (vrsta_unosa v : {vrsta_unosa::srt, vrsta_unosa::sub}) {
        lista_linija l;
        std::int64_t t = 0;
        // An odd count, so it cannot be cut into an even number of equal parts.
        for (int i = 0; i < 300'001; ++i) {
            t += static_cast<std::int64_t>(g() % 400);
            // The cap, 23:53:20, keeps the hours of an SRT time in two digits even if every step
            // were the largest, as 300001 * 399 ms would be over 33 hours.
            const std::int64_t a = std::min<std::int64_t>(t, 86'000'000);
            l.dodaj(red(v, a, a + static_cast<std::int64_t>(g() % 3000), {std::string(g() % 50, 'x')}));
        }
        provera_dokumenta d;
        d.postavi(v, kodna_strana::utf8, {});
        std::vector<std::int32_t> sa_problemima;
        d.proveri(l, &sa_problemima);
        std::vector<std::int32_t> ocekivano;
        for (std::size_t i = 0; i < d.broj(); ++i) {
            // The mask stored by the run over the whole list against the one worked out for this
            // entry by itself. Entries next to a cut between parts need a neighbour from the other
            // part.
            ASSERT_EQ(d.problemi(i), d.nadji_probleme(i)) << i;
            if (d.problemi(i))
                ocekivano.push_back(static_cast<std::int32_t>(i));
        }
        // Equality of the vectors covers order as well as content, so results of parts joined in
        // the wrong order would fail.
        EXPECT_EQ(sa_problemima, ocekivano);
        EXPECT_EQ(d.sa_problemima(), ocekivano.size());
        // Guards the test's own data: with hardly any problems, or with nothing but problems, the
        // comparison above would prove little.
        EXPECT_GT(ocekivano.size(), 1000u);
        EXPECT_LT(ocekivano.size(), d.broj());
    }
}

// Followed entry by entry, the problems are those of a fresh check.
TEST(Provera, PracenjeIzmenaJeKaoNovaProvera)
{
    std::mt19937 g(11);
    for (vrsta_unosa v : {vrsta_unosa::srt, vrsta_unosa::sub}) {
        lista_linija l;
        provera_dokumenta d;
        d.postavi(v, kodna_strana::utf8, {});
        d.proveri(l);
        for (int k = 0; k < 600; ++k) {
            const int n = l.broj();
            // Starts within five seconds and short durations keep neighbours close, so most edits
            // can also change the problems of the entries beside them.
            const std::int64_t a = static_cast<std::int64_t>(g() % 5000), b = a + static_cast<std::int64_t>(g() % 1500);
            const std::string r = red(v, a, b, {std::string(g() % 30, 'x')});
            // 0 inserts, 1 deletes, 2 replaces; an empty list allows only an insert.
            const unsigned radnja = n == 0 ? 0 : g() % 3;
            // An insert may also go after the last entry, so it has n + 1 places, while deleting
            // and replacing have n.
            const int i = n == 0 ? 0 : static_cast<int>(g() % static_cast<unsigned>(n + (radnja == 0)));
            if (radnja == 0) {
                l.umetni(i, r);
                // The list is changed first and the checker told second. It is given only an
                // index, so the new entry has to be in the list by then.
                d.umetnut(static_cast<std::size_t>(i));
            } else if (radnja == 1) {
                l.obrisi(i);
                // The index now belongs to the entry that followed the deleted one. It and the
                // entry before it have become neighbours, so order, overlap and gap can change for
                // them.
                d.obrisan(static_cast<std::size_t>(i));
            } else {
                l.postavi(i, r);
                // A new start also affects the entry before, through overlap and gap, and the
                // entry after, through order.
                d.promenjen(static_cast<std::size_t>(i));
            }
            const provera_dokumenta nova = proveri(l, v);
            ASSERT_EQ(d.broj(), nova.broj());
            // All entries are compared, not just those near the edit, so masks left at shifted
            // positions would show.
            for (std::size_t j = 0; j < nova.broj(); ++j)
                ASSERT_EQ(d.problemi(j), nova.problemi(j)) << k;
        }
    }
}

// ---- fixes ------------------------------------------------------------------

TEST(Popravke, PomeraKrajIliOstavljaIPrijavljuje)
{
    const auto srt = vrsta_unosa::srt;
    // 1 overlaps 2; 2 is within the gap of 3; 3 overlaps 4 so far that the
    // fix would end it before its start; 5 is too short with room; 6 is too
    // short with the next start close; 8 overlaps 9, and the fix would make
    // it too short; 10, short already, overlaps 11.
    const lista_linija l = lista({
        red(srt, 0, 1500, {"a"}),
        red(srt, 1000, 1950, {"b"}),
        red(srt, 2000, 5000, {"c"}),
        red(srt, 1900, 3000, {"d"}),
        red(srt, 10000, 10100, {"e"}),
        red(srt, 20000, 20200, {"f"}),
        red(srt, 20500, 21500, {"g"}),
        red(srt, 30000, 30900, {"h"}),
        red(srt, 30850, 32000, {"i"}),
        red(srt, 40000, 40500, {"j"}),
        red(srt, 40450, 41500, {"k"}),
    });
    std::vector<Tpopravka> promene;
    // Works out the changes without touching the list, which is why the same l serves the second
    // call below.
    const Tpregled_popravki p = popravi(l, srt, {}, {}, &promene);
    // Moved are entries 1, 2 and 10. Left are 3, whose end would go to 1820, before its start at
    // 2000, and 8, which would last 770 ms, under 833.
    EXPECT_EQ(p.razmaci.promenjeno, 3);
    EXPECT_EQ(p.razmaci.ostavljeno, 2);
    // Entry 6 counts on both sides: it is lengthened to 420 ms and is still too short. Entry 10 is
    // the other one left, as the gap fix has already cut it to 370 ms.
    EXPECT_EQ(p.prekratki.promenjeno, 2);
    EXPECT_EQ(p.prekratki.ostavljeno, 2);
    std::vector<std::pair<int, std::string>> dobijeno;
    for (const Tpopravka& x : promene)
        dobijeno.emplace_back(x.indeks, x.red);
    const std::vector<std::pair<int, std::string>> ocekivano = {
        {0, red(srt, 0, 920, {"a"})},        // 1000 - 80
        {1, red(srt, 1000, 1920, {"b"})},    // 2000 - 80
        {4, red(srt, 10000, 10833, {"e"})},  // start + 833
        {5, red(srt, 20000, 20420, {"f"})},  // 20500 - 80, short still
        {9, red(srt, 40000, 40370, {"j"})},  // 40450 - 80, short still
    };
    EXPECT_EQ(dobijeno, ocekivano);
    // With rule 5 off nothing is too short: 8 is moved as the others are.
    Tpodesavanja_provere bez_trajanja;
    bez_trajanja.ukljuceno[static_cast<int>(pravilo::prekratko) - 1] = false;
    // The pair chooses the fixes, gaps yes and short entries no. The vector is refilled and not
    // appended to: the four changes expected next are those of this call alone.
    popravi(l, srt, bez_trajanja, {true, false}, &promene);
    ASSERT_EQ(promene.size(), 4u);
    EXPECT_EQ(promene[2].indeks, 7);
    EXPECT_EQ(promene[2].red, red(srt, 30000, 30770, {"h"}));

    // SUB at 24000/1001: the gap is 2 frames, the minimum 20 frames.
    Tpodesavanja_provere ntsc;
    ntsc.fps = {24000, 1001};
    const auto sub = vrsta_unosa::sub;
    // The first must end at 100 - 2 = 98. The second grows to 100 + 20 = 120, well before 200 - 2
    // = 198, and the last has no next entry to hold it back.
    const lista_linija s = lista({red(sub, 0, 110, {"a"}), red(sub, 100, 105, {"b"}), red(sub, 200, 201, {"c"})});
    popravi(s, sub, ntsc, {}, &promene);
    ASSERT_EQ(promene.size(), 3u);
    EXPECT_EQ(promene[0].red, red(sub, 0, 98, {"a"}));
    EXPECT_EQ(promene[1].red, red(sub, 100, 120, {"b"}));
    EXPECT_EQ(promene[2].red, red(sub, 200, 220, {"c"}));
    // Only what is chosen runs; with rule 4 off the gap is 0.
    ntsc.ukljuceno[static_cast<int>(pravilo::mali_razmak) - 1] = false;
    popravi(s, sub, ntsc, {true, false}, &promene);
    ASSERT_EQ(promene.size(), 1u);
    EXPECT_EQ(promene[0].red, red(sub, 0, 100, {"a"}));
}

// Fixes change no text byte and no start, and leave no overlap or short
// gap that could be fixed; run again, they find nothing more to do.
TEST_F(DokumentTest, PopravkeNeDirajuTekstINeOstavljajuPreklapanja)
{
    std::mt19937 g(99);
    for (int k = 0; k < 1500; ++k) {
        const vrsta_unosa v = k % 2 ? vrsta_unosa::sub : vrsta_unosa::srt;
        Tpodesavanja_provere p;
        p.fps = k % 3 ? Tbroj_frejmova{24000, 1001} : Tbroj_frejmova{25, 1};
        const std::vector<unos_modela> d = slucajan_dokument(g, v);
        lista_linija l;
        for (const unos_modela& e : d) {
            std::vector<std::string> linije;
            for (const auto& lin : e.linije) {
                std::string s;
                for (char32_t c : lin)
                    s += utf8(c);
                linije.push_back(s);
            }
            // Text parts as files carry them, "|" at the edges too.
            std::string r = red(v, e.a, e.b, linije);
            if (g() % 5 == 0)
                r += "|";
            l.dodaj(r);
        }
        // A separate copy of the entries, as primeni_popravke writes into l and the original texts
        // are needed for the comparison.
        lista_linija pre = lista({});
        for (int i = 0; i < l.broj(); ++i)
            pre.dodaj(l.pogled(i));
        std::vector<Tpopravka> promene;
        const Tpregled_popravki ishod = popravi(l, v, p, {}, &promene);
        primeni_popravke(l, promene);
        ASSERT_EQ(l.broj(), pre.broj());

        const provera_dokumenta posle = proveri(l, v, p);
        // The gap the fixes keep, in the unit of the kind, so it can be compared directly with
        // starts and ends.
        const std::int64_t razmak = razmak_popravke(v, p);
        int ne_moze = 0;
        for (int i = 0; i < l.broj(); ++i) {
            const std::string_view a = pre.pogled(i), b = l.pogled(i);
            // Measured separately before and after, since a new end can have another number of
            // digits: "{90}{99}" is one character shorter than "{90}{110}".
            const std::size_t od_a = v == vrsta_unosa::srt ? 20 : sub_procitaj_frejmove(a).tekst_od;
            const std::size_t od_b = v == vrsta_unosa::srt ? 20 : sub_procitaj_frejmove(b).tekst_od;
            // std::min keeps the position within the string, because substr throws when it lies
            // past the end.
            ASSERT_EQ(a.substr(std::min(od_a, a.size())), b.substr(std::min(od_b, b.size()))) << k;
            ASSERT_EQ(posle.mere(static_cast<std::size_t>(i)).pocetak, proveri(pre, v, p).mere(i).pocetak);
            if (i + 1 < l.broj()) {
                const Tmere_unosa& m = posle.mere(static_cast<std::size_t>(i));
                const std::int64_t sledeci = posle.mere(static_cast<std::size_t>(i) + 1).pocetak;
                // Either an overlap or a gap from zero up to just under the required one.
                const bool preblizu = m.kraj > sledeci || (sledeci - m.kraj >= 0 && sledeci - m.kraj < razmak);
                if (preblizu) {
                    // Left only where the fix would end it at or before its
                    // start, or make an entry long enough too short.
                    const std::int64_t najkrace = posle.granice().najkrace;
                    // True where the entry is long enough now but would fall under the shortest
                    // duration if moved back. An entry that was short already is no reason to
                    // leave the gap.
                    const bool skratio = m.kraj - m.pocetak >= najkrace && sledeci - razmak - m.pocetak < najkrace;
                    ASSERT_TRUE(sledeci - razmak <= m.pocetak || skratio) << k << " " << i;
                    ++ne_moze;
                }
            }
        }
        // Each pair still too close must have been reported as left, and nothing else may be.
        EXPECT_EQ(ne_moze, ishod.razmaci.ostavljeno) << k;
        // Only the counts matter on this second run, so no vector is passed for the changes.
        const Tpregled_popravki opet = popravi(l, v, p, {}, nullptr);
        EXPECT_EQ(opet.razmaci.promenjeno, 0) << k;
        EXPECT_EQ(opet.prekratki.promenjeno, 0) << k;
    }
}
}  // namespace
