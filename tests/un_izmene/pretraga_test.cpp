// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Find and replace over entry lines in three code pages: regular
// expressions and their groups, whole words, the refusals, and bytes that
// are not replaced staying as they were.
#include "platforma/greske.h"
#include "pomoc/iconv.h"
#include "un_izmene/pretraga.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {
// Both texts are written in UTF-8 and decoded to characters, so one pattern can serve documents in
// different code pages. By default it is plain text, case matters and parts of words match.
Topcije_pretrage opcije(const char* trazi, const char* zamena, bool regex = false, bool velika_mala = true,
                        bool cele_reci = false)
{
    Topcije_pretrage o;
    o.trazi = dekodiraj(trazi, kodna_strana::utf8);
    o.zamena = dekodiraj(zamena, kodna_strana::utf8);
    o.regularni_izraz = regex;
    o.razlikuj_velika_mala = velika_mala;
    o.cele_reci = cele_reci;
    return o;
}

// A UTF-8 literal in an 8-bit code page.
std::string u(const char* utf8, const char* kod)
{
    // iconv makes the expected bytes, so they do not depend on the program's own tables. A literal
    // that the page cannot hold makes value() throw and the test fail.
    return iconv_pretvori(utf8, "UTF-8", kod).value();
}

// The rows keep their order, so the first one has index 0 in the list.
lista_linija dokument(std::initializer_list<std::string> redovi)
{
    lista_linija l;
    for (const std::string& r : redovi)
        l.dodaj(r);
    return l;
}

TEST(Zamena, UTriKodneStraneSGrupamaIVelikimMalimSlovima)
{
    // In the entries "|" separates lines, which is why "^" matches twice in "prvi|drugi". The
    // replacement written "\\2\\\\\\1" reaches the search as \2\\\1: group 2, one backslash, group
    // 1, so "ab-1" becomes "1\ab". In whole words "_" counts as part of a word and "-" does not,
    // so "je_" stays and "đ-đ" changes twice.
    struct {
        kodna_strana ks;
        const char* kod;  // iconv's name
        Topcije_pretrage o;
        const char* pre;  // UTF-8, made into the code page
        const char* posle;
    } const slucajevi[] = {
        {kodna_strana::windows1250, "WINDOWS-1250", opcije("(\\S+) (\\S+)", "\\2 \\1", true), "Čačak grad|dva tri",
         "grad Čačak|tri dva"},
        {kodna_strana::windows1250, "WINDOWS-1250", opcije("čač", "Šab", false, false), "ČAČAK i čačak",
         "ŠabAK i Šabak"},
        {kodna_strana::windows1250, "WINDOWS-1250", opcije("đ", "dj", false, true, true), "đak đ đ-đ", "đak dj dj-dj"},
        {kodna_strana::windows1251, "WINDOWS-1251", opcije("(с)вете", "\\1ВЕТ", true), "Здраво свете", "Здраво сВЕТ"},
        {kodna_strana::windows1251, "WINDOWS-1251", opcije("ЗДРАВО", "Ћао", false, false), "здраво и Здраво",
         "Ћао и Ћао"},
        {kodna_strana::utf8, "UTF-8", opcije("([a-z]+)-([0-9])", "\\2\\\\\\1", true), "ab-1 cd-2", "1\\ab 2\\cd"},
        {kodna_strana::utf8, "UTF-8", opcije("je", "JE", false, true, true), "je jeste čje je_ ije je",
         "JE jeste čje je_ ije JE"},
        {kodna_strana::utf8, "UTF-8", opcije("^", "- ", true), "prvi|drugi", "- prvi|- drugi"},
        {kodna_strana::utf8, "UTF-8", opcije("ж", "ш", false, false), "Жижа", "шиша"},
        // A group that takes no part stands for nothing; plain text takes "\1" as it is.
        {kodna_strana::utf8, "UTF-8", opcije("a(x)?b", "[\\1]", true), "ab axb", "[] [x]"},
        {kodna_strana::utf8, "UTF-8", opcije("a.b", "\\1", false), "a.b acb", "\\1 acb"},
        // \w, \b and the classes know the letters of every code page, not only ASCII.
        {kodna_strana::windows1250, "WINDOWS-1250", opcije("\\w+", "#", true), "Šta je čudo|đak", "# # #|#"},
        {kodna_strana::windows1250, "WINDOWS-1250", opcije("\\bčudo", "X", true), "ovo čudo", "ovo X"},
        {kodna_strana::windows1251, "WINDOWS-1251", opcije("[[:alpha:]]+", "#", true), "Здраво, свете", "#, #"},
    };
    for (const auto& c : slucajevi) {
        pretraga p(c.o);
        // The times in front are not text to be searched. In the first case "\S+" would otherwise
        // take "{1}{2}" along with the word and move it.
        const std::string pre = "{1}{2}" + u(c.pre, c.kod);
        const std::optional<std::string> posle = zameni_u_unosu(p, vrsta_sub, pre, c.ks, 1);
        // An entry without a match gives no value, so this must hold before posle is read.
        ASSERT_TRUE(posle) << c.pre;
        EXPECT_EQ(*posle, "{1}{2}" + u(c.posle, c.kod)) << c.pre;
    }
}

TEST(Zamena, DokumentMenjaSamoUnoseSaPogocima)
{
    // Entries without a match keep every byte, including ones that are no
    // character of the code page and times the search never looks at.
    const std::string netaknut1 = "000001000-000002000-ni\xff\x81 ovde|ni tu";
    // Even the end time of this one is no number. It must pass through as it is, since an entry
    // without a match is not rewritten.
    const std::string netaknut2 = "000005000-00000xxxx-";
    // The second row has a stray byte right after the match. It has to come out unchanged beside
    // the replaced text.
    lista_linija l = dokument(
        {netaknut1, "000003000-000004000-\xc3\xa9 pa ovo\xff je", netaknut2, "000006000-000007000-ovo ovo"});
    pretraga p(opcije("ovo", "to"));
    const Tzamene_dokumenta z = zameni_u_dokumentu(p, vrsta_srt, l, kodna_strana::utf8);
    ASSERT_EQ(z.redovi.size(), 2u);
    // One match in the second row and two in the fourth.
    EXPECT_EQ(z.pogodaka, 3);
    // indeks is the row's place in the list, counted from 0, while linija takes the place among
    // the changed rows. So linija(1) is the text of row 3.
    EXPECT_EQ(z.redovi[0].indeks, 1);
    EXPECT_EQ(z.linija(0), "000003000-000004000-\xc3\xa9 pa to\xff je");
    EXPECT_EQ(z.redovi[1].indeks, 3);
    EXPECT_EQ(z.linija(1), "000006000-000007000-to to");
    // Counting must agree with replacing: three matches in two entries. The same search object
    // serves both calls.
    const Tbroj_pogodaka b = prebroj_pogotke(p, vrsta_srt, l, kodna_strana::utf8);
    EXPECT_EQ(b.pogodaka, 3);
    EXPECT_EQ(b.unosa, 2);
}

TEST(Zamena, ZnakKojiKodnaStranaNemaOdbijaCeluZamenu)
{
    lista_linija l = dokument({"{1}{2}mir", "{3}{4}mir"});
    // Each code page is paired with a character it lacks. The last one lies beyond U+FFFF, so its
    // number is printed with five digits.
    for (auto [ks, znak, kod] :
         {std::tuple{kodna_strana::windows1250, "Ж", "U+0416"}, std::tuple{kodna_strana::windows1251, "č", "U+010D"},
          std::tuple{kodna_strana::iso8859_5, "😀", "U+1F600"}}) {
        pretraga p(opcije("mir", (std::string("ok") + znak).c_str()));
        try {
            // No result is expected at all: one character that cannot be written refuses the whole
            // replacement with an exception. Getting past the call is the failure.
            zameni_u_dokumentu(p, vrsta_sub, l, ks);
            ADD_FAILURE() << kod;
        } catch (const greska& g) {
            const std::string poruka = g.what();
            EXPECT_NE(poruka.find(std::string("\"") + znak + "\" (" + kod + ")"), std::string::npos) << poruka;
            EXPECT_NE(poruka.find(ime_kodne_strane(ks)), std::string::npos) << poruka;
            // Messages count entries from 1, unlike indeks, so the first row is "unos 1".
            EXPECT_NE(poruka.find("unos 1"), std::string::npos) << poruka;
        }
    }
    // In UTF-8 every character has its bytes.
    pretraga p(opcije("mir", "Ж😀"));
    EXPECT_EQ(zameni_u_dokumentu(p, vrsta_sub, l, kodna_strana::utf8).linija(1), "{3}{4}Ж😀");
}

TEST(Zamena, RedPrekoGraniceSeOdbija)
{
    // The row is 6 + 4080 + 2 = 4088 bytes long and has two matches.
    const std::string red = "{1}{2}" + std::string(4080, 'a') + "xx";
    pretraga p(opcije("x", "yyyy"));
    // Each "x" grows by 3 bytes, so the result is 4088 + 6 = 4094 and is still accepted. The null
    // pointer asks for all matches, not a chosen one.
    EXPECT_EQ(zameni_u_unosu(p, vrsta_sub, red, kodna_strana::utf8, 7, nullptr)->size(), 4094u);
    pretraga duza(opcije("x", "yyyyy"));
    try {
        // Here each match grows by 4 bytes and the row would reach 4096. The message has to carry
        // that length and the entry number 7 passed in.
        zameni_u_unosu(duza, vrsta_sub, red, kodna_strana::utf8, 7);
        ADD_FAILURE();
    } catch (const greska& g) {
        EXPECT_NE(std::string(g.what()).find("unos 7 produzila na 4096"), std::string::npos) << g.what();
    }
}

TEST(Zamena, LosIzrazIliGrupaKojeNemaSeOdbija)
{
    // These errors come from the constructor, so a bad pattern is refused before any document is
    // touched. The cases are an open bracket, an empty search text and group 3 of a pattern that
    // has two.
    EXPECT_THROW(pretraga(opcije("(ab", "", true)), greska);
    EXPECT_THROW(pretraga(opcije("", "x")), greska);
    EXPECT_THROW(pretraga(opcije("(a)(b)", "\\3", true)), greska);
    // As plain text both strings are ordinary characters, with no bracket to close and no group to
    // look up.
    EXPECT_NO_THROW(pretraga(opcije("(ab", "\\3")));
}

TEST(Zamena, JedanPogodakNaMestuKojeJeNadjeno)
{
    const std::string red = "000001000-000002000-ab ab|ab";
    pretraga p(opcije("(a)b", "<\\1>", true));
    const std::vector<Tpogodak_unosa> pogoci = pogoci_unosa(p, vrsta_srt, red, kodna_strana::utf8);
    ASSERT_EQ(pogoci.size(), 3u);
    EXPECT_EQ(pogoci[1].linija, 0);
    EXPECT_EQ(pogoci[1].mesto.od, 3u);
    EXPECT_EQ(pogoci[2].linija, 1);
    // With a match passed in only that one is replaced, and the groups of the pattern still fill
    // the replacement.
    EXPECT_EQ(*zameni_u_unosu(p, vrsta_srt, red, kodna_strana::utf8, 1, &pogoci[1]), "000001000-000002000-ab <a>|ab");
    EXPECT_EQ(*zameni_u_unosu(p, vrsta_srt, red, kodna_strana::utf8, 1, &pogoci[2]), "000001000-000002000-ab ab|<a>");
    // A place where the match no longer is replaces nothing.
    const Tpogodak_unosa staro{0, {1, 2}};
    // Offset 1 of the first line is the "b" in the middle of a match, where none begins. The call
    // must give no value rather than replace the nearest match.
    EXPECT_FALSE(zameni_u_unosu(p, vrsta_srt, red, kodna_strana::utf8, 1, &staro));
}

// A replaced document differs from the original only inside the matches:
// with a replacement that no text holds, cutting the result at it and
// joining the pieces with the searched text gives back the original bytes.
TEST(Zamena, SvojstvoRazlikaSamoUPogocima)
{
    // The pieces mix letters, the line separator and bytes that are no character on their own, so
    // the search also has to step over broken text.
    struct {
        kodna_strana ks;
        std::vector<std::string> znaci;  // in the code page
        std::string trazi;               // UTF-8
    } const strane[] = {
        {kodna_strana::utf8, {"a", "b", " ", "|", "\xc5\xa1", "\xd0\x96", "\xff", "\xc3"}, "a\xc5\xa1"},
        {kodna_strana::windows1250, {"a", "b", " ", "|", "\x9a", "\xe8", "\x81"}, "a\xc5\xa1"},
        {kodna_strana::windows1251, {"a", "b", " ", "|", "\xc6", "\xe6", "\x98"}, "aa"},
    };
    // The seed is fixed, so each run makes the same documents and a failure can be repeated.
    std::mt19937 gen(2026);
    for (const auto& s : strane) {
        // The comparison below is done on bytes, so the searched text is needed as the document
        // holds it: "š" is two bytes in UTF-8 and one in windows-1250.
        const std::string trazi = kodiraj(dekodiraj(s.trazi, kodna_strana::utf8), s.ks);
        // "#" is in none of the pieces nor in the times, so each one in a result marks a replaced
        // match.
        pretraga p(opcije(s.trazi.c_str(), "#"));
        for (int krug = 0; krug < 200; ++krug) {
            lista_linija l;
            for (int i = 0; i < 20; ++i) {
                std::string red = "{" + std::to_string(i) + "}{" + std::to_string(i + 1) + "}";
                const int n = static_cast<int>(gen() % 12);
                // About one piece in three is the whole searched text; left to chance among single
                // characters it would be rare.
                for (int j = 0; j < n; ++j)
                    red += gen() % 3 == 0 ? trazi : s.znaci[gen() % s.znaci.size()];
                l.dodaj(red);
            }
            const Tzamene_dokumenta z = zameni_u_dokumentu(p, vrsta_sub, l, s.ks);
            // k walks the changed rows alongside the list. It moves on only when its row is
            // reached, so rows out of order or repeated would fail the checks.
            std::size_t k = 0;
            for (int i = 0; i < l.broj(); ++i) {
                const std::string_view pre = l.pogled(i);
                if (k < z.redovi.size() && z.redovi[k].indeks == i) {
                    std::string vraceno;
                    // Puts the searched text back in place of each mark. For "aa" in "aaa" the
                    // result "#a" turns back into "aaa".
                    for (char c : z.linija(k))
                        vraceno += c == '#' ? trazi : std::string(1, c);
                    EXPECT_EQ(vraceno, pre);
                    EXPECT_NE(pre.find(trazi), std::string_view::npos);
                    ++k;
                } else {
                    // A row that was not reported must hold no match, so a missed one is caught as
                    // well.
                    EXPECT_EQ(pre.find(trazi), std::string_view::npos) << pre;
                }
            }
        }
    }
}
}  // namespace

namespace {
// A document searched a block of lines at a time, or by the bytes of a
// plain text, finds exactly what the search of each line alone finds.
TEST(Zamena, SvojstvoDokumentKaoLinijaPoLinija)
{
    // Many of these could go wrong when lines are joined into a block. "\s" and "[^a]+" could run
    // over the end of a line, "^" and "$" depend on where a line ends, and "b*" or "(?=a)" can
    // match without taking a character.
    struct {
        const char* trazi;
        const char* zamena;
        bool regex, velika_mala, cele_reci;
    } const uzorci[] = {
        {"a", "#", false, true, false},          {"ab", "#", false, true, false},
        {"aa", "", false, true, false},          {"\xc5\xa1", "S", false, true, false},
        {"A\xc5\xa0", "#", false, false, false}, {"a", "#", false, true, true},
        {"^a", "#", true, true, false},          {"a$", "#", true, true, false},
        {"^", "- ", true, true, false},          {"$", ".", true, true, false},
        {"^$", "prazno", true, true, false},     {"b*", "#", true, true, false},
        {"\\s", "_", true, true, false},         {"a\\s*b", "#", true, true, false},
        {"[^a]+", "#", true, true, false},       {"(a)(b)?", "<\\2\\1>", true, true, false},
        {"(?=a)", "#", true, true, false},       {"(?<=a)b", "#", true, true, false},
        {"\\ba\\w*", "#", true, false, false},   {"(?i)\xc5\xa1", "#", true, true, false},
        {".", "#", true, true, false},
    };
    const std::vector<std::string> znaci = {"a", "b", "A", " ", "|", "\xc5\xa1", "\xc5\xa0", "\xff", "\xc3", "_"};
    std::mt19937 gen(7);
    for (const kodna_strana ks : {kodna_strana::utf8, kodna_strana::windows1250}) {
        for (int krug = 0; krug < 4; ++krug) {
            lista_linija l;
            // Thousands of short rows in each document, so that a block holds many of them and
            // matches fall close to its borders.
            for (int i = 0; i < 4000; ++i) {
                std::string red = "{" + std::to_string(i) + "}{1}";
                const int n = static_cast<int>(gen() % 14);
                for (int j = 0; j < n; ++j)
                    red += znaci[gen() % znaci.size()];
                l.dodaj(red);
            }
            for (const auto& u : uzorci) {
                pretraga p(opcije(u.trazi, u.zamena, u.regex, u.velika_mala, u.cele_reci));
                // The expected result is put together from single-entry calls in the same form
                // that the document call returns, so that linija reads both.
                Tzamene_dokumenta ocekivano;
                ocekivano.delovi.emplace_back();
                Tbroj_pogodaka broj;
                for (int i = 0; i < l.broj(); ++i) {
                    std::int64_t n = 0;
                    if (std::optional<std::string> r = zameni_u_unosu(p, vrsta_sub, l.pogled(i), ks, i + 1, nullptr,
                                                                      &n)) {
                        // The fields are the row's index, part 0, where its text starts and how
                        // long it is. The start is the size of the joined text so far, so this
                        // must come before the text is appended.
                        ocekivano.redovi.push_back({i, 0, ocekivano.delovi[0].size(), r->size()});
                        ocekivano.delovi[0] += *r;
                    }
                    // The number of matches replaced must also be the number that the plain search
                    // reports for the row.
                    EXPECT_EQ(static_cast<std::size_t>(n), pogoci_unosa(p, vrsta_sub, l.pogled(i), ks).size());
                    broj.pogodaka += n;
                    broj.unosa += n > 0;
                }
                const Tzamene_dokumenta z = zameni_u_dokumentu(p, vrsta_sub, l, ks);
                // Checked before the loop, which uses the same k for both lists.
                ASSERT_EQ(z.redovi.size(), ocekivano.redovi.size()) << u.trazi;
                for (std::size_t k = 0; k < z.redovi.size(); ++k) {
                    ASSERT_EQ(z.redovi[k].indeks, ocekivano.redovi[k].indeks) << u.trazi;
                    ASSERT_EQ(z.linija(k), ocekivano.linija(k)) << u.trazi;
                }
                EXPECT_EQ(z.pogodaka, broj.pogodaka) << u.trazi;
                // The same replaced in the list itself.
                lista_linija u_listi;
                // The replacement in place works on a copy, since l is searched again below and by
                // the patterns that follow.
                for (int i = 0; i < l.broj(); ++i)
                    u_listi.dodaj(l.pogled(i));
                const Tbroj_pogodaka ul = zameni_u_listi(p, vrsta_sub, u_listi, ks);
                EXPECT_EQ(ul.pogodaka, broj.pogodaka) << u.trazi;
                EXPECT_EQ(ul.unosa, broj.unosa) << u.trazi;
                // k moves on only when a changed row is used. The macro evaluates its arguments
                // once, so k++ in it is counted once.
                for (int i = 0, k = 0; i < l.broj(); ++i) {
                    const bool menjan = k < static_cast<int>(ocekivano.redovi.size()) &&
                                        ocekivano.redovi[k].indeks == i;
                    ASSERT_EQ(u_listi.pogled(i), menjan ? ocekivano.linija(k++) : l.pogled(i)) << u.trazi;
                }
                const Tbroj_pogodaka b = prebroj_pogotke(p, vrsta_sub, l, ks);
                EXPECT_EQ(b.pogodaka, broj.pogodaka) << u.trazi;
                EXPECT_EQ(b.unosa, broj.unosa) << u.trazi;
                // The search starts at row 100 instead of the beginning, so matches in earlier
                // rows must be passed over.
                const std::optional<std::int32_t> prvi = prvi_unos_sa_pogotkom(p, vrsta_sub, l, ks, 100, l.broj());
                // The expected rows were added in rising order, so the first with an index of 100
                // or more is the nearest one.
                const auto o = std::find_if(ocekivano.redovi.begin(), ocekivano.redovi.end(),
                                            [](const auto& r) { return r.indeks >= 100; });
                EXPECT_EQ(prvi, o == ocekivano.redovi.end() ? std::nullopt : std::optional<std::int32_t>(o->indeks))
                    << u.trazi;
            }
        }
    }
}
}  // namespace

namespace {
// A document big enough to be searched in parts on several threads gives
// what one pass gives, and its refusal names the earliest entry.
TEST(Zamena, VelikiDokumentPoDelovimaKaoJedanProlaz)
{
    lista_linija l;
    // Rows divisible by 7 have two matches. The others have none: "a b" comes close, but its
    // letters are apart.
    for (int i = 0; i < 300'000; ++i)
        l.dodaj("{" + std::to_string(i) + "}{1}" + (i % 7 == 0 ? "ab|x ab" : i % 5 == 0 ? "a b" : "xy"));
    for (const Topcije_pretrage& o : {opcije("ab", "#"), opcije("(a)(b)", "\\2\\1", true)}) {
        pretraga p(o);
        const Tzamene_dokumenta z = zameni_u_dokumentu(p, vrsta_sub, l, kodna_strana::utf8);
        // The rows 0, 7, ... 299999 are 299999 / 7 + 1 = 42858, each with two matches.
        ASSERT_EQ(z.redovi.size(), 42'858u);
        EXPECT_EQ(z.pogodaka, 2 * 42'858);
        // Only each 997th changed row is compared, which still reaches across the whole document.
        // Row k must be entry 7 * k, so 997 is entry 6979.
        for (std::size_t k = 0; k < z.redovi.size(); k += 997) {
            const int i = z.redovi[k].indeks;
            EXPECT_EQ(i, static_cast<int>(7 * k));
            EXPECT_EQ(z.linija(k), *zameni_u_unosu(p, vrsta_sub, l.pogled(i), kodna_strana::utf8, i + 1));
        }
        EXPECT_EQ(prebroj_pogotke(p, vrsta_sub, l, kodna_strana::utf8).unosa, 42'858);
    }
    // The first entry whose replacement is too long is one of the last part.
    l.postavi(299'999, "{1}{2}ab" + std::string(4086, 'x'));
    l.postavi(250'001, "{1}{2}ab" + std::string(4086, 'x'));
    // The first and last rows both have matches, so they would show it if a refused replacement
    // had already written part of the list.
    const std::string pre = l.tekst(0) + l.tekst(299'999);
    for (const Topcije_pretrage& o : {opcije("ab", "abcd"), opcije("(a)b", "\\1bcd", true)}) {
        pretraga p(o);
        for (bool u_listi : {false, true}) {
            try {
                if (u_listi)
                    zameni_u_listi(p, vrsta_sub, l, kodna_strana::utf8);
                else
                    zameni_u_dokumentu(p, vrsta_sub, l, kodna_strana::utf8);
                ADD_FAILURE();
            } catch (const greska& g) {
                // Index 250001 is entry 250002, even if the thread that meets row 299999 finishes
                // first. The space after the number keeps a longer one from passing.
                EXPECT_NE(std::string(g.what()).find("unos 250002 "), std::string::npos) << g.what();
            }
            EXPECT_EQ(l.tekst(0) + l.tekst(299'999), pre);
        }
    }
    // A character the code page lacks is refused at the first match.
    pretraga ne_moze(opcije("ab", "\xd0\x96"));
    try {
        // Unlike the length, this does not depend on the row: the first match is in entry 1, so
        // that is the entry named.
        zameni_u_listi(ne_moze, vrsta_sub, l, kodna_strana::windows1250);
        ADD_FAILURE();
    } catch (const greska& g) {
        EXPECT_NE(std::string(g.what()).find("(unos 1)"), std::string::npos) << g.what();
    }
    EXPECT_EQ(l.tekst(0) + l.tekst(299'999), pre);
    // And in place, every match of the big document.
    pretraga p(opcije("ab", "Q"));
    // The shorter replacement fits in the long rows too, so nothing is refused. The refusals above
    // left the list whole, and all its matches are still there to replace.
    const Tbroj_pogodaka b = zameni_u_listi(p, vrsta_sub, l, kodna_strana::utf8);
    // Row 299999 was already among the 42858 as a multiple of 7. Row 250001 was not, so it adds
    // one.
    EXPECT_EQ(b.unosa, 42'859);  // and the long entry 250002
    EXPECT_EQ(l.tekst(7), "{7}{1}Q|x Q");
    EXPECT_EQ(l.tekst(5), "{5}{1}a b");
}
}  // namespace

namespace {
// Replace all over a document big enough for threads, in an 8-bit code
// page: a text of either case and whole words found by their bytes, lines
// written over where they lie when the replacement is no longer, and new
// room when it is longer, give what the search of each line alone gives.
TEST(Zamena, SvojstvoZamenaUListiKaoLinijaPoLinija)
{
    // Windows-1250: š Š č Č ą, "˙" and "·" that are no letters, an unused byte.
    const std::vector<std::string> znaci = {"a",    "b",    "A",    "B",    " ",    "|",    "_",    "1",
                                            "\x9a", "\x8a", "\xe8", "\xc8", "\xb9", "\xff", "\xb7", "\x98"};
    std::mt19937 gen(11);
    lista_linija l;
    for (int i = 0; i < 210'000; ++i) {
        std::string red = "{" + std::to_string(i) + "}{1}";
        for (int j = static_cast<int>(gen() % 10); j > 0; --j)
            red += znaci[gen() % znaci.size()];
        l.dodaj(red);
    }
    // The replacements cover an empty text, a shorter one, one of the same length ("č" to "Č", a
    // byte each) and a longer one. One literal is split after "\xa1" because a hex escape would
    // also take the "a" that follows.
    const struct {
        const char* trazi;
        const char* zamena;
        bool velika_mala, cele_reci;
    } uzorci[] = {
        {"a", "", true, true},
        {"ab", "X", false, false},
        {"\xc5\xa1"
         "a",
         "\xc4\x8d", false, true},
        {"b", "bb", true, false},
        {"a b", "_", false, true},
        {"\xc4\x8d", "\xc4\x8c", true, true},
    };
    const kodna_strana ks = kodna_strana::windows1250;
    for (const auto& u : uzorci) {
        pretraga p(opcije(u.trazi, u.zamena, false, u.velika_mala, u.cele_reci));
        // Holds every row, changed or not, so the list can be compared in full and a write that
        // spills into a neighbouring row is seen.
        std::vector<std::string> ocekivano;
        Tbroj_pogodaka broj;
        for (int i = 0; i < l.broj(); ++i) {
            std::int64_t n = 0;
            const std::optional<std::string> r = zameni_u_unosu(p, vrsta_sub, l.pogled(i), ks, i + 1, nullptr, &n);
            ocekivano.push_back(r ? *r : std::string(l.pogled(i)));
            broj.pogodaka += n;
            broj.unosa += n > 0;
        }
        // Each pattern gets a new copy, so it starts from the original rows and not from what the
        // last one left.
        lista_linija u_listi;
        for (int i = 0; i < l.broj(); ++i)
            u_listi.dodaj(l.pogled(i));
        const Tbroj_pogodaka b = zameni_u_listi(p, vrsta_sub, u_listi, ks);
        EXPECT_EQ(b.pogodaka, broj.pogodaka) << u.trazi;
        EXPECT_EQ(b.unosa, broj.unosa) << u.trazi;
        // Counted in l, which was not changed, so counting is checked apart from the replacement
        // in place.
        EXPECT_EQ(prebroj_pogotke(p, vrsta_sub, l, ks).pogodaka, broj.pogodaka) << u.trazi;
        for (int i = 0; i < l.broj(); ++i)
            ASSERT_EQ(u_listi.pogled(i), ocekivano[static_cast<std::size_t>(i)]) << u.trazi << " " << i;
    }
}
}  // namespace
