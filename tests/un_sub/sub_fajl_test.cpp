// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "pomoc/dokument.h"
#include "pomoc/fajlovi.h"
#include "platforma/greske.h"
#include "pomoc/sopstveni_dokument.h"
#include "un_sub/un_sub.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {
using namespace std::string_literals;
using unosi_t = std::vector<std::string>;

// opis becomes part of the test name, so it must be unique and hold only letters, digits and
// underscores. The byte fields are std::string because some rows contain NULs.
struct slucaj_fajla {
    const char* opis;
    std::string bajtovi;
    unosi_t unosi;
    std::string zapisano;
};

// The document fixture is combined with WithParamInterface and not TestWithParam, which would
// bring in a second testing::Test base.
class SubFajl : public SopstveniDokument, public ::testing::WithParamInterface<slucaj_fajla> {
protected:
    privremeni_folder folder;
};

// The blank label comes first, so label n sits at index n: oznake_do(2) gives "", "1" and "2".
unosi_t oznake_do(int n)
{
    unosi_t v{""};
    for (int i = 1; i <= n; ++i)
        v.push_back(std::to_string(i));
    return v;
}

// Loading must fill the lines and the numbered positions, select nothing and leave the other
// position list with just its blank. Saving to a second file then shows what the lines alone turn
// into.
TEST_P(SubFajl, UcitavaIPamtiRedoveKakviSu)
{
    const slucaj_fajla& c = GetParam();
    const std::string ulaz = folder.fajl("ulaz.sub"), izlaz = folder.fajl("izlaz.sub");
    zapisi_bajtove(ulaz, c.bajtovi);
    sub_ucitaj_fajl(ulaz);
    EXPECT_EQ(stavke(kontrole().linije), c.unosi);
    EXPECT_EQ(stavke(kontrole().lista_pozicijasub), oznake_do(static_cast<int>(c.unosi.size())));
    EXPECT_EQ(kontrole().lista_pozicijasub.izabran(), -1);
    EXPECT_EQ(stavke(kontrole().lista_pozicijasrt), unosi_t{""});
    sub_zapamti_fajl(izlaz);
    EXPECT_EQ(procitaj_bajtove(izlaz), c.zapisano);
}

// CRLF, LF and lone CR all end a line on reading, but CRLF is written after each line, including a
// last one that had no ending. Trailing NULs are dropped, other bytes pass through unchanged, and
// an empty file gives no lines where a lone line break gives one empty line.
INSTANTIATE_TEST_SUITE_P(
    Primeri, SubFajl,
    ::testing::Values(
        slucaj_fajla{"crlf", "{1}{2}a\r\n{3}{4}b\r\n", {"{1}{2}a", "{3}{4}b"}, "{1}{2}a\r\n{3}{4}b\r\n"},
        slucaj_fajla{"bez_zavrsnog", "{1}{2}a\r\n{3}{4}b", {"{1}{2}a", "{3}{4}b"}, "{1}{2}a\r\n{3}{4}b\r\n"},
        slucaj_fajla{"lf", "{1}{2}a\n{3}{4}b\n", {"{1}{2}a", "{3}{4}b"}, "{1}{2}a\r\n{3}{4}b\r\n"},
        slucaj_fajla{"cr", "{1}{2}a\r{3}{4}b\r", {"{1}{2}a", "{3}{4}b"}, "{1}{2}a\r\n{3}{4}b\r\n"},
        slucaj_fajla{"prazan_u_sredini",
                     "{1}{2}a\r\n\r\n{3}{4}b\r\n",
                     {"{1}{2}a", "", "{3}{4}b"},
                     "{1}{2}a\r\n\r\n{3}{4}b\r\n"},
        slucaj_fajla{"samo_prelom", "\r\n", {""}, "\r\n"},
        slucaj_fajla{"nul_dopuna", "{1}{2}a\r\n{3}{4}c\r\n\0\0\0"s, {"{1}{2}a", "{3}{4}c"}, "{1}{2}a\r\n{3}{4}c\r\n"},
        slucaj_fajla{"nul_dopuna_sece_red", "{1}{2}a\0\0"s, {"{1}{2}a"}, "{1}{2}a\r\n"},
        slucaj_fajla{"prazan", "", {}, ""},
        slucaj_fajla{"neispravni_redovi",
                     "{007}{020}|x|\r\nbez okvira\r\n",
                     {"{007}{020}|x|", "bez okvira"},
                     "{007}{020}|x|\r\nbez okvira\r\n"},
        slucaj_fajla{"osmobitni_i_bom",
                     "\xEF\xBB\xBF{1}{2}\xE8\xE6\x80\xFF|{z}\r\n{3}{4}\xA0\r\n",
                     {"\xEF\xBB\xBF{1}{2}\xE8\xE6\x80\xFF|{z}", "{3}{4}\xA0"},
                     "\xEF\xBB\xBF{1}{2}\xE8\xE6\x80\xFF|{z}\r\n{3}{4}\xA0\r\n"}),
    [](const auto& info) { return std::string(info.param.opis); });

class SubFajlGreske : public SopstveniDokument {
protected:
    privremeni_folder folder;
};

// Reading an empty line as frame 0 with no text must not alter it. Only the setter rewrites it,
// and does so even though the end it sets is 0.
TEST_F(SubFajlGreske, PrazanRedDobijaOblikKoderaTekKadSeMenja)
{
    const std::string ime = folder.fajl("a.sub");
    zapisi_bajtove(ime, "{1}{2}a\r\n\r\n{3}{4}b\r\n");
    sub_ucitaj_fajl(ime);
    EXPECT_EQ(sub_pocetni_frejm(2), 0);
    EXPECT_EQ(sub_tekst(2).broj(), 0);
    sub_postavi_kraj(2, 0);
    sub_zapamti_fajl(ime);
    EXPECT_EQ(procitaj_bajtove(ime), "{1}{2}a\r\n{0}{0}\r\n{3}{4}b\r\n");
}

TEST_F(SubFajlGreske, NepostojeciFajlSeNeOtvara)
{
    const std::string ime = folder.fajl("nema.sub");
    try {
        sub_ucitaj_fajl(ime);
        // FAIL records the failure and returns from the test; it throws nothing, so the catch
        // below does not see it.
        FAIL() << "nije prijavljeno";
    } catch (const greska_fajla& g) {
        EXPECT_EQ(g.what(), "Cannot open file " + ime);
    }
    EXPECT_EQ(kontrole().linije.broj(), 0);
    EXPECT_EQ(stavke(kontrole().lista_pozicijasub), unosi_t{""});
}

// The first line is valid, yet it must not reach the list either: the whole file has to be
// accepted before the old entries are replaced.
TEST_F(SubFajlGreske, PredugacakRedOdbijaFajlINeMenjaListe)
{
    napuni_dokument(kontrole().lista_pozicijasub, {"{1}{2}staro"});
    const std::string ime = folder.fajl("dug.sub");
    zapisi_bajtove(ime, "{1}{2}a\r\n" + std::string(4096, 'x') + "\r\n");
    try {
        sub_ucitaj_fajl(ime);
        FAIL() << "nije odbijen";
    } catch (const greska_duzine& g) {
        EXPECT_STREQ(g.what(), "Red 2 datoteke je predugacak: 4096 znakova, a najvise je 4095");
    }
    EXPECT_EQ(stavke(kontrole().linije), unosi_t{"{1}{2}staro"});
    EXPECT_EQ(stavke(kontrole().lista_pozicijasub), (unosi_t{"", "1"}));

    // The longest line the list takes comes in whole.
    resetuj_dokument();
    zapisi_bajtove(ime, std::string(4095, 'y'));
    sub_ucitaj_fajl(ime);
    EXPECT_EQ(kontrole().linije.tekst(0).size(), 4095u);
}

TEST_F(SubFajlGreske, NeuspeloPamcenjeOstavljaStariFajl)
{
    const std::string ime = folder.fajl("stari.sub");
    const std::string staro = "{1}{2}stari sadrzaj\r\n";
    zapisi_bajtove(ime, staro);
    // Eight lines of 4006 characters plus CRLF make 32064 bytes, well over the 4096-byte limit set
    // below.
    for (int i = 0; i < 8; ++i)
        kontrole().linije.dodaj("{1}{2}" + std::string(4000, 'n'));

    // A file size limit makes the writes fail as a full disk would.
    std::string poruka;
    {
        granica_fajla pun_disk(4096);
        try {
            sub_zapamti_fajl(ime);
        } catch (const greska_fajla& g) {
            // Copied out because the exception is gone after the catch. If nothing is thrown, the
            // text stays empty and the comparison below fails.
            poruka = g.what();
        }
    }

    EXPECT_EQ(poruka, "Stream write error");
    EXPECT_EQ(procitaj_bajtove(ime), staro);
    std::vector<std::string> u_folderu;
    for (const auto& f : std::filesystem::directory_iterator(folder.putanja()))
        u_folderu.push_back(f.path().filename().string());
    // The old file must be the only entry, so a failed save may not leave a partial or temporary
    // file behind.
    EXPECT_EQ(u_folderu, std::vector<std::string>{"stari.sub"});
}

// The parent folder is not created here, so the save cannot create its file, and the message must
// name the path that was asked for.
TEST_F(SubFajlGreske, FajlKojiSeNeMozeNapraviti)
{
    const std::string ime = folder.fajl("nema_foldera/a.sub");
    kontrole().linije.dodaj("{1}{2}a");
    try {
        sub_zapamti_fajl(ime);
        FAIL() << "nije prijavljeno";
    } catch (const greska_fajla& g) {
        EXPECT_EQ(g.what(), "Cannot create file " + ime);
    }
}
}  // namespace
