// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The code pages of the documents: every byte goes there and back, the
// tables agree with the C library's converters, and detection tells the
// code pages apart on short subtitle texts.
#include "platforma/kodne_strane.h"
#include "platforma/liste.h"
#include "pomoc/fajlovi.h"
#include "pomoc/iconv.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <optional>
#include <random>
#include <string>

namespace {

// The C library's name for each 8-bit code page.
const char* iconv_ime(kodna_strana ks)
{
    switch (ks) {
    case kodna_strana::windows1250: return "WINDOWS-1250";
    case kodna_strana::windows1251: return "WINDOWS-1251";
    case kodna_strana::windows1252: return "WINDOWS-1252";
    case kodna_strana::iso8859_2: return "ISO-8859-2";
    case kodna_strana::iso8859_5: return "ISO-8859-5";
    case kodna_strana::utf8: break;
    }
    return "UTF-8";
}

std::string svi_bajtovi()
{
    std::string s;
    for (int b = 0; b < 256; ++b)
        s.push_back(static_cast<char>(b));
    return s;
}

TEST(KodneStrane, SvakiBajtSeVracaKrozSvakuKodnuStranu)
{
    const std::string svi = svi_bajtovi();
    for (kodna_strana ks : sve_kodne_strane) {
        SCOPED_TRACE(ime_kodne_strane(ks));
        // Each byte alone, all of them in a row, and each between letters.
        for (int b = 0; b < 256; ++b) {
            const std::string s(1, static_cast<char>(b));
            EXPECT_EQ(kodiraj(dekodiraj(s, ks), ks), s) << b;
            EXPECT_EQ(kodiraj(dekodiraj("a" + s + "b", ks), ks), "a" + s + "b") << b;
        }
        EXPECT_EQ(kodiraj(dekodiraj(svi, ks), ks), svi);
        // Bytes in any order, UTF-8's broken sequences among them.
        std::mt19937 g(static_cast<unsigned>(ks) + 1);
        for (int k = 0; k < 2000; ++k) {
            std::string s(g() % 12, '\0');
            for (char& c : s)
                c = static_cast<char>(g() % 2 ? 0x80 + g() % 0x80 : g() % 256);
            ASSERT_EQ(kodiraj(dekodiraj(s, ks), ks), s) << testing::PrintToString(s);
        }
    }
}

TEST(KodneStrane, TabeleSeSlazuSaBibliotekomINedefinisaniBajtoviSuPrivatni)
{
    for (kodna_strana ks : sve_kodne_strane) {
        if (ks == kodna_strana::utf8)
            continue;
        SCOPED_TRACE(ime_kodne_strane(ks));
        int nedefinisanih = 0;
        for (int b = 0; b < 256; ++b) {
            const std::string s(1, static_cast<char>(b));
            const std::u16string z = dekodiraj(s, ks);
            ASSERT_EQ(z.size(), 1u);
            const auto kod_biblioteke = iconv_pretvori(s, iconv_ime(ks), "UTF-16LE");
            if (!kod_biblioteke) {
                ++nedefinisanih;
                EXPECT_EQ(z[0], static_cast<char16_t>(0xEF00 + b)) << b;
                continue;
            }
            ASSERT_EQ(kod_biblioteke->size(), 2u) << b;
            const char16_t ocekivano = static_cast<char16_t>(static_cast<unsigned char>((*kod_biblioteke)[0]) |
                                                             static_cast<unsigned char>((*kod_biblioteke)[1]) << 8);
            EXPECT_EQ(z[0], ocekivano) << b;
        }
        const int ocekivano_nedefinisanih = ks == kodna_strana::windows1250 || ks == kodna_strana::windows1252 ? 5
                                            : ks == kodna_strana::windows1251                                  ? 1
                                                                                                               : 0;
        EXPECT_EQ(nedefinisanih, ocekivano_nedefinisanih);
    }
}

TEST(KodneStrane, Utf8CitaZnakoveAOstatakCuvaBajtPoBajt)
{
    const std::string tekst = "\xEF\xBB\xBF\xC5\xA0ta \xC4\x8D\xC4\x87 \xF0\x9F\x98\x80 \xEF\xBF\xBF kraj";
    EXPECT_EQ(dekodiraj(tekst, kodna_strana::utf8), u"\uFEFF\u0160ta \u010D\u0107 \U0001F600 \uFFFF kraj");
    EXPECT_EQ(kodiraj(dekodiraj(tekst, kodna_strana::utf8), kodna_strana::utf8), tekst);
    // A broken sequence and a private character that stands for a byte,
    // written as a real character: each byte stands for itself.
    EXPECT_EQ(dekodiraj("a\xC4z", kodna_strana::utf8), u"a\uEFC4z");
    EXPECT_EQ(dekodiraj("\xEE\xBE\x81", kodna_strana::utf8), u"\uEFEE\uEFBE\uEF81");
    EXPECT_EQ(dekodiraj("\xEE\xBD\xBF", kodna_strana::utf8), u"\uEF7F");
}

TEST(KodneStrane, ZnakKogKodnaStranaNemaPostajeUpitnik)
{
    struct slucaj {
        kodna_strana ks;
        std::u16string tekst;
        std::string bajtovi;
    };
    const slucaj slucajevi[] = {
        {kodna_strana::windows1250, u"a\u4E2D\U0001F600\u0107", "a??\xE6"},
        {kodna_strana::windows1251, u"\u0436\u0161", "\xE6?"},
        {kodna_strana::windows1252, u"\u00E9\u0107", "\xE9?"},
        {kodna_strana::iso8859_2, u"\u0161\u20AC", "\xB9?"},
        {kodna_strana::iso8859_5, u"\u0436\u00E9", "\xD6?"},
        {kodna_strana::utf8, u"x\xD800y", "x?y"},
    };
    for (const auto& s : slucajevi)
        EXPECT_EQ(kodiraj(s.tekst, s.ks), s.bajtovi) << ime_kodne_strane(s.ks);
}

// Short subtitle texts, written here in UTF-8 and brought into each code
// page by the C library.
TEST(KodneStrane, PrepoznajeKodnuStranuKratkihTekstova)
{
    const std::string cirilica = "1\r\n00:00:01,000 --> 00:00:04,000\r\nДобро вече, како сте данас?\r\n"
                                 "Ја сам добро, хвала на питању.\r\n\r\n";
    const std::string latinica2 =
        "{10}{50}Dobro veče, kako ste? Šta ćemo raditi sutra?|Žena je rekla da će doći. Đak čita knjigu.\r\n";
    const std::string
        zapadni = "1\r\n00:00:01,000 --> 00:00:04,000\r\nOù est la bibliothèque? Je ne sais pas, peut-être là-bas.\r\n"
                  "Ça coûte très cher, n'est-ce pas?\r\n\r\n";
    struct slucaj {
        const std::string& tekst;
        kodna_strana ks;
    };
    const slucaj slucajevi[] = {
        {cirilica, kodna_strana::windows1251}, {cirilica, kodna_strana::iso8859_5},
        {zapadni, kodna_strana::windows1252},  {latinica2, kodna_strana::windows1250},
        {latinica2, kodna_strana::iso8859_2},  {cirilica, kodna_strana::utf8},
        {latinica2, kodna_strana::utf8},
    };
    for (const auto& s : slucajevi) {
        const auto bajtovi = iconv_pretvori(s.tekst, "UTF-8", iconv_ime(s.ks));
        ASSERT_TRUE(bajtovi);
        EXPECT_EQ(prepoznaj_kodnu_stranu(*bajtovi), s.ks) << ime_kodne_strane(s.ks) << ": " << *bajtovi;
        // The way it is shown is the text that was written.
        EXPECT_EQ(*iconv_pretvori(kodiraj(dekodiraj(*bajtovi, s.ks), kodna_strana::utf8), "UTF-8", "UTF-8"), s.tekst);
    }
    // With a byte order mark, and a sample that ends inside a character.
    EXPECT_EQ(prepoznaj_kodnu_stranu("\xEF\xBB\xBF" + cirilica), kodna_strana::utf8);
    std::string dug(najveci_uzorak - 1, 'a');
    dug += "\xD0\x96 \xE8";  // Ж cut after its first byte, then a byte UTF-8 has no place for
    EXPECT_EQ(prepoznaj_kodnu_stranu(dug), kodna_strana::utf8);
    // Nothing but ASCII is UTF-8 as well.
    EXPECT_EQ(prepoznaj_kodnu_stranu("{1}{2}abc\r\n"), kodna_strana::utf8);
}

// The file's first bytes decide; the whole document only overrules an
// 8-bit choice when every line is UTF-8 after all.
TEST(KodneStrane, DokumentPotvrdjujeIzborIzUzorka)
{
    const std::string cir1251 = *iconv_pretvori("Добро вече, како сте данас? Шта ћемо радити сутра увече?", "UTF-8",
                                                "WINDOWS-1251");
    lista_linija l;
    l.dodaj("000000000-000001000-\xD0\x96");
    EXPECT_EQ(prepoznaj_kodnu_stranu_dokumenta(l, kodna_strana::windows1250), kodna_strana::utf8);
    EXPECT_EQ(prepoznaj_kodnu_stranu_dokumenta(l, kodna_strana::utf8), kodna_strana::utf8);
    l.dodaj("000001000-000002000-" + cir1251);
    EXPECT_EQ(prepoznaj_kodnu_stranu_dokumenta(l, kodna_strana::iso8859_5), kodna_strana::iso8859_5);
    // Past the sample the lines are shown as the sample chose, losslessly.
    EXPECT_EQ(prepoznaj_kodnu_stranu_dokumenta(l, kodna_strana::utf8), kodna_strana::utf8);
}

TEST(KodneStrane, FajlSePrepoznajeDoPrvogNulBajta)
{
    privremeni_folder f;
    const std::string cir = *iconv_pretvori("{1}{2}Добро вече, како сте данас?|Ја сам добро, хвала.\r\n", "UTF-8",
                                            "ISO-8859-5");
    zapisi_bajtove(f.fajl("a.sub"), cir);
    EXPECT_EQ(prepoznaj_kodnu_stranu_fajla(f.fajl("a.sub")), kodna_strana::iso8859_5);
    zapisi_bajtove(f.fajl("b.sub"), std::string("{1}{2}abc\r\n") + '\0' + cir);
    EXPECT_EQ(prepoznaj_kodnu_stranu_fajla(f.fajl("b.sub")), kodna_strana::utf8);
    EXPECT_EQ(prepoznaj_kodnu_stranu_fajla(f.fajl("nema.sub")), kodna_strana::utf8);
    // A pipe is not waited on: the reader refuses it with its own message.
    ASSERT_EQ(::mkfifo(f.fajl("cev.sub").c_str(), 0644), 0);
    EXPECT_EQ(prepoznaj_kodnu_stranu_fajla(f.fajl("cev.sub")), kodna_strana::utf8);
}

// The first character a code page cannot hold, as the text field refuses
// it; every character that comes from a byte of the page is held.
TEST(KodneStrane, PrviZnakVanKodneStrane)
{
    const struct {
        std::u16string tekst;
        kodna_strana ks;
        std::optional<char32_t> van;
    } slucajevi[] = {
        {u"\u0416\u20AC ", kodna_strana::windows1250, U'\u0416'},
        {u"\u20AC\u0160\u0416", kodna_strana::windows1250, U'\u0416'},
        {u"\u0416\u0160", kodna_strana::windows1251, U'\u0160'},
        {u"abc", kodna_strana::iso8859_5, std::nullopt},
        {u"a\U0001F600", kodna_strana::windows1252, U'\U0001F600'},
        {u"a\U0001F600\u0416", kodna_strana::utf8, std::nullopt},
        {std::u16string(u"a") + char16_t(0xD800), kodna_strana::utf8, U'\xD800'},
        {std::u16string(1, u'\0') + u"x", kodna_strana::windows1250, std::nullopt},
    };
    for (const auto& s : slucajevi) {
        SCOPED_TRACE(ime_kodne_strane(s.ks));
        EXPECT_EQ(prvi_znak_van(s.tekst, s.ks), s.van);
    }
    for (kodna_strana ks : sve_kodne_strane) {
        std::string svi;
        for (int b = 1; b < 256; ++b)
            svi.push_back(static_cast<char>(b));
        EXPECT_EQ(prvi_znak_van(dekodiraj(svi, ks), ks), std::nullopt) << ime_kodne_strane(ks);
    }
}

}  // namespace
