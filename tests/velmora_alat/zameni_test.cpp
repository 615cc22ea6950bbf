// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// velmora_alat zameni as a user runs it: the file it writes, what it
// prints, and a refusal that writes nothing.
#include "pomoc/fajlovi.h"
#include "pomoc/iconv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Runs the built command line program through the shell in a folder of the fixture's own and
// checks the exit code, the printed text and the exact bytes of the files left behind. A test
// writes its input there, calls pokreni, then compares izlaz, greske and the output file. Both
// strings hold only the latest run, so they must be checked before the next call. gtest builds a
// new fixture for each test, so these members don't carry over between tests.
class AlatZameni : public ::testing::Test {
protected:
    // The arguments reach the shell unescaped, so callers quote patterns themselves. The cd comes
    // first, which makes bare file names in them resolve inside folder.
    int pokreni(const std::string& argumenti)
    {
        const char* build = std::getenv("VELMORA_BUILD");
        const std::string program = std::string(build ? build : ".") + "/src/velmora_alat";
        const std::string komanda = "cd " + folder.putanja() + " && " + program + " " + argumenti + " >" +
                                    folder.fajl("stdout") + " 2>" + folder.fajl("stderr");
        const int s = std::system(komanda.c_str());
        izlaz = procitaj_bajtove(folder.fajl("stdout"));
        greske = procitaj_bajtove(folder.fajl("stderr"));
        // std::system gives a wait status, not an exit code. A run that did not end normally
        // becomes -1, which no test expects.
        return WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    }
    std::string cp1251(const char* utf8) { return iconv_pretvori(utf8, "UTF-8", "WINDOWS-1251").value(); }

    privremeni_folder folder;
    std::string izlaz, greske;
};

TEST_F(AlatZameni, RegularniIzrazSGrupamaUKodnojStraniFajla)
{
    const std::string pre = cp1251("1\r\n00:00:01,000 --> 00:00:02,000\r\nЗдраво свете\r\n\r\n"
                                   "2\r\n00:00:03,000 --> 00:00:04,500\r\nНема\r\nничег\r\n");
    zapisi_bajtove(folder.fajl("a.srt"), pre);
    // The shell gets \2\1, so the groups "с" and "вете" swap and "свете" becomes "ветес".
    ASSERT_EQ(pokreni("zameni a.srt b.srt '(с)(вете)' '\\2\\1' --regex --kodna-strana Windows-1251"), 0) << greske;
    EXPECT_EQ(izlaz, "unosa: 2\nkodna strana: Windows-1251\npromenjeno: 1\nzamena: 1\n");
    EXPECT_EQ(procitaj_bajtove(folder.fajl("b.srt")),
              cp1251("1\r\n00:00:01,000 --> 00:00:02,000\r\nЗдраво ветес\r\n\r\n"
                     "2\r\n00:00:03,000 --> 00:00:04,500\r\nНема\r\nничег\r\n"));
    // Case matters unless told otherwise.
    ASSERT_EQ(pokreni("zameni a.srt c.srt 'ЗДРАВО' 'Ћао' --kodna-strana Windows-1251"), 0) << greske;
    // No match still exits with 0 and writes the output, byte for byte equal to the input.
    EXPECT_EQ(procitaj_bajtove(folder.fajl("c.srt")), pre);
    ASSERT_EQ(pokreni("zameni a.srt c.srt 'ЗДРАВО' 'Ћао' --kodna-strana Windows-1251 --zanemari-velika-mala"), 0);
    EXPECT_NE(procitaj_bajtove(folder.fajl("c.srt")).find(cp1251("Ћао свете")), std::string::npos);
}

TEST_F(AlatZameni, KodnaStranaSePrepoznajeKaoUProzoru)
{
    // The literal is split because a hex escape takes every hex digit after it: "\x8da" would be
    // read as one escape.
    zapisi_bajtove(folder.fajl("a.sub"), "{1}{2}\xc4\x8di\xc4\x8d"
                                         "a|\xc4\x8dika\r\n{3}{4}x\r\n");
    ASSERT_EQ(pokreni("zameni a.sub a.sub 'č' 'c'"), 0) << greske;
    // Two matches in "čiča" and one in "čika" make three replacements, but one changed entry.
    EXPECT_EQ(izlaz, "unosa: 2\nkodna strana: UTF-8\npromenjeno: 1\nzamena: 3\n");
    EXPECT_EQ(procitaj_bajtove(folder.fajl("a.sub")), "{1}{2}cica|cika\r\n{3}{4}x\r\n");
}

TEST_F(AlatZameni, ZnakKojegNemaUKodnojStraniNistaNePise)
{
    const std::string pre = "{1}{2}mir\r\n";
    zapisi_bajtove(folder.fajl("a.sub"), pre);
    // Windows-1250 has no Cyrillic, so "м" (U+043C) cannot be stored.
    EXPECT_EQ(pokreni("zameni a.sub a.sub mir 'мир' --kodna-strana Windows-1250"), 1);
    EXPECT_NE(greske.find("U+043C"), std::string::npos) << greske;
    EXPECT_EQ(procitaj_bajtove(folder.fajl("a.sub")), pre);
    EXPECT_EQ(pokreni("zameni a.sub b.sub mir 'мир' --kodna-strana Windows-1250"), 1);
    // A nonzero result from access here means b.sub was not created.
    EXPECT_NE(access(folder.fajl("b.sub").c_str(), F_OK), 0);
}

TEST_F(AlatZameni, LosiArgumentiDajuUputstvo)
{
    zapisi_bajtove(folder.fajl("a.sub"), "{1}{2}x\r\n");
    for (const char* a :
         {"zameni a.sub b.sub x", "zameni a.sub b.srt x y", "zameni a.sub b.sub '(' y --regex",
          "zameni a.sub b.sub x y --kodna-strana KOI8-R", "zameni a.sub b.sub '(x)' '\\2' --regex",
          "zameni a.sub b.sub x y --kodna-strana UTF-8 --kodna-strana Windows-1250",
          "zameni a.sub b.sub x y --regex --regex", "zameni a.sub b.sub '\xe8' y", "zameni a.sub b.sub x '\xe8'"}) {
        // Bad arguments exit with 2, while a replacement that cannot be encoded exits with 1.
        EXPECT_EQ(pokreni(a), 2) << a;
        EXPECT_NE(greske.find("upotreba"), std::string::npos) << a;
    }
}

// Whole words as the find dialog's "Samo cele reci": no letter (of the
// code page too), digit or "_" right beside a match.
TEST_F(AlatZameni, CeleReci)
{
    zapisi_bajtove(folder.fajl("a.sub"), cp1251("{1}{2}je jeste|ije je_ (je) жje\r\n"));
    ASSERT_EQ(pokreni("zameni a.sub b.sub je JE --cele-reci --kodna-strana Windows-1251"), 0) << greske;
    // Only the first "je" and the one in parentheses count; "жje" fails because "ж" is a letter in
    // this code page.
    EXPECT_EQ(izlaz, "unosa: 1\nkodna strana: Windows-1251\npromenjeno: 1\nzamena: 2\n");
    EXPECT_EQ(procitaj_bajtove(folder.fajl("b.sub")), cp1251("{1}{2}JE jeste|ije je_ (JE) жje\r\n"));
}

// The summary that cannot be written is a failure, told on stderr.
TEST_F(AlatZameni, NeuspeoIspisJeGreska)
{
    zapisi_bajtove(folder.fajl("a.sub"), "{1}{2}x\r\n");
    const char* build = std::getenv("VELMORA_BUILD");
    // /dev/full opens normally but fails each write with ENOSPC. pokreni cannot be used, as it
    // sends stdout to a file.
    const std::string komanda = "cd " + folder.putanja() + " && " + (build ? build : ".") +
                                "/src/velmora_alat zameni a.sub b.sub x y >/dev/full 2>stderr";
    const int s = std::system(komanda.c_str());
    EXPECT_EQ(WIFEXITED(s) ? WEXITSTATUS(s) : -1, 1);
    EXPECT_EQ(procitaj_bajtove(folder.fajl("stderr")), "Ispis na standardni izlaz nije uspeo: nema mesta na disku.\n");
}
}  // namespace
