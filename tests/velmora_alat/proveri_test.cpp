// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// velmora_alat proveri as a user runs it: the listing, the exit codes, the
// code page, the options and the fixed file.
#include "pomoc/fajlovi.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {
// Runs velmora_alat proveri through a shell and checks its listing of subtitle problems, its exit
// code and the file it writes with --popravi. Each test writes its input into the fixture's
// folder, calls pokreni with what follows the subcommand, and compares the returned rezultat with
// exact text. The code is 0 when nothing is found, 3 when there are problems, 1 when a file or the
// output fails and 2 for a wrong call. The sample srt_tri and its listing ispis_tri belong
// together and have to be changed together.
struct rezultat {
    int kod;
    std::string izlaz, greske;
};

class Proveri : public ::testing::Test {
protected:
    rezultat pokreni(const std::string& argumenti)
    {
        // The path must be absolute, since the command enters the test's folder before it starts
        // the program.
        const char* build = std::getenv("VELMORA_BUILD");
        const std::string program = std::string(build ? build : ".") + "/src/velmora_alat";
        const std::string komanda = "cd " + folder.putanja() + " && " + program + " proveri " + argumenti + " >" +
                                    folder.fajl("stdout") + " 2>" + folder.fajl("stderr");
        const int s = std::system(komanda.c_str());
        // A shell that did not end by itself gives -1, which no test expects.
        return {WIFEXITED(s) ? WEXITSTATUS(s) : -1, procitaj_bajtove(folder.fajl("stdout")),
                procitaj_bajtove(folder.fajl("stderr"))};
    }
    void fajl(const std::string& ime, const std::string& bajtovi) { zapisi_bajtove(folder.fajl(ime), bajtovi); }
    std::string sadrzaj(const std::string& ime) { return procitaj_bajtove(folder.fajl(ime)); }

    privremeni_folder folder;
};

// The blank line at the end closes the entry, so several results can be joined into one file. The
// underscore in do_ is there because do is a keyword.
std::string srt_unos(int k, const char* od, const char* do_, const std::string& tekst)
{
    return std::to_string(k) + "\r\n" + od + " --> " + do_ + "\r\n" + tekst + "\r\n\r\n";
}

// Entry 1 overlaps 2, 2 is short and fast with three lines, 3 only spaces.
const std::string srt_tri = srt_unos(1, "00:00:01,000", "00:00:02,000", "Prvi red ovde je") +
                            srt_unos(2, "00:00:01,900", "00:00:02,100", "Drugi\r\nred\r\ntreci") +
                            srt_unos(3, "00:00:03,000", "00:00:11,000", "   ");
// Entry 1 ends at 2,000 and entry 2 starts at 1,900, hence 100 ms of overlap, told at the earlier
// entry. Entry 2 has 5 + 3 + 5 = 13 characters, line breaks not counted, and 13 / 0.2 s gives
// 65.00 CPS. The last line counts problems and entries apart: six problems in three entries.
const std::string ispis_tri = "1: preklapanje: 100 ms\n"
                              "2: prekratko: 200 ms\n"
                              "2: brzina citanja: 65.00 CPS, 13 zn / 200 ms\n"
                              "2: previse linija: 3 lin\n"
                              "3: predugo: 8000 ms\n"
                              "3: prazan unos: 3 zn\n"
                              "unosa: 3, problema: 6, unosa sa problemima: 3\n";

TEST_F(Proveri, IspisPoUnosuIPraviluIIzlazniKod)
{
    fajl("a.srt", srt_tri);
    rezultat r = pokreni("a.srt");
    EXPECT_EQ(r.kod, 3) << r.greske;
    EXPECT_EQ(r.izlaz, ispis_tri);
    EXPECT_EQ(r.greske, "");

    // A clean file: only the summary, exit 0.
    fajl("b.sub", "{0}{50}Dobar dan\r\n{100}{150}Dobro veče\r\n");
    r = pokreni("b.sub");
    EXPECT_EQ(r.kod, 0);
    EXPECT_EQ(r.izlaz, "unosa: 2, problema: 0, unosa sa problemima: 0\n");

    // Options move the boundaries or turn rules off, by number or name.
    r = pokreni("a.srt --iskljuci '1,3,mali razmak,prekratko,brzina_citanja,10' --linije 3 --max 9000");
    // The list is quoted for the shell because of the blank in "mali razmak"; the names are taken
    // with a blank, a hyphen or an underscore. --linije 3 and --max 9000 let through the three
    // lines and the 8000 ms.
    EXPECT_EQ(r.kod, 0) << r.izlaz << r.greske;
    r = pokreni("a.srt --iskljuci preklapanje,prekratko,brzina-citanja,previse_linija,predugo --cps 10 --duzina 15");
    // "Prvi red ovde je" has 16 characters, one over --duzina 15. The stricter --cps 10 reports
    // nothing, since its rule is turned off in the same call.
    EXPECT_EQ(r.izlaz, "1: duga linija: 16 zn\n3: prazan unos: 3 zn\nunosa: 3, problema: 2, unosa sa problemima: 2\n");
    EXPECT_EQ(r.kod, 3);
}

TEST_F(Proveri, SubPoBrojuFrejmova)
{
    // 20 frames: 800 ms at 25, 834 ms at 24000/1001; a gap of 1 frame.
    fajl("a.sub", "{0}{20}Jedan\r\n{21}{60}Dva\r\n");
    // With no --fps the file is taken at 25 frames per second, and amounts are given in frames, as
    // SUB counts them.
    rezultat r = pokreni("a.sub");
    EXPECT_EQ(r.izlaz, "1: mali razmak: 1 fr\n1: prekratko: 20 fr\nunosa: 2, problema: 2, unosa sa problemima: 1\n");
    // The shortest time allowed lies between the two lengths, so the frame rate alone removes that
    // problem. A gap equal to --razmak is allowed.
    r = pokreni("a.sub --fps 23.976 --razmak 1");
    EXPECT_EQ(r.izlaz, "unosa: 2, problema: 0, unosa sa problemima: 0\n");
    EXPECT_EQ(r.kod, 0);
}

TEST_F(Proveri, ZnakoviUKodnojStrani)
{
    // 22 Cyrillic letters and a space: 45 bytes in UTF-8, 23 in Windows-1251.
    std::string utf8, cp1251;
    for (int i = 0; i < 22; ++i) {
        utf8 += "\xD0\xB4";
        cp1251 += "\xE4";
    }
    fajl("u.srt", srt_unos(1, "00:00:01,000", "00:00:05,000", utf8 + " x"));
    fajl("w.srt", srt_unos(1, "00:00:01,000", "00:00:05,000", cp1251 + " x"));
    // No code page is named, so the program has to tell the two encodings apart by itself and
    // count 24 characters in both. A line exactly as long as --duzina passes; only a longer one is
    // reported.
    for (const char* f : {"u.srt", "w.srt"}) {
        rezultat r = pokreni(std::string(f) + " --duzina 23");
        EXPECT_EQ(r.izlaz, "1: duga linija: 24 zn\nunosa: 1, problema: 1, unosa sa problemima: 1\n") << f;
        EXPECT_EQ(pokreni(std::string(f) + " --duzina 24").kod, 0) << f;
    }
    // Named, the code page decides: the UTF-8 bytes read as Windows-1251 are 46.
    rezultat r = pokreni("u.srt --duzina 23 --kodna-strana windows-1251");
    EXPECT_EQ(r.izlaz, "1: duga linija: 46 zn\nunosa: 1, problema: 1, unosa sa problemima: 1\n");
}

TEST_F(Proveri, PopraviPiseKrozPamcenjePrograma)
{
    fajl("a.srt", srt_tri);
    // The listing shows the file as it was before the fix, and the code stays 3 even though an
    // entry was mended.
    rezultat r = pokreni("a.srt --popravi b.srt");
    EXPECT_EQ(r.kod, 3);
    // Entry 1 is left: ending it 80 ms before entry 2 would make it too short.
    EXPECT_EQ(r.izlaz, ispis_tri + "popravljeno unosa: 1\n"
                                   "razmaci i preklapanja: promenjeno 0, ostavljeno 1\n"
                                   "prekratko: promenjeno 1, ostavljeno 0\n");
    EXPECT_EQ(sadrzaj("a.srt"), srt_tri);
    // Entry 2 is stretched to 833 ms, from 1,900 to 2,733. Entry 1 would have to end at 1,820,
    // which leaves only 820 ms, so its overlap stays. Entry 3 is written out by hand because the
    // saved file has no blank line after its last entry, which srt_unos would add.
    const std::string ocekivano = srt_unos(1, "00:00:01,000", "00:00:02,000", "Prvi red ovde je") +
                                  srt_unos(2, "00:00:01,900", "00:00:02,733", "Drugi\r\nred\r\ntreci") +
                                  "3\r\n00:00:03,000 --> 00:00:11,000\r\n   \r\n";
    EXPECT_EQ(sadrzaj("b.srt"), ocekivano);
    // The output may be the input; only the times move.
    fajl("c.sub", "{0}{30}A|b\r\n{25}{30}  \r\n");
    r = pokreni("c.sub --popravi c.sub");
    EXPECT_EQ(sadrzaj("c.sub"), "{0}{23}A|b\r\n{25}{46}  \r\n");
}

TEST_F(Proveri, VremeIspisujeFaze)
{
    fajl("a.srt", srt_tri);
    rezultat r = pokreni("a.srt --vreme");
    // Only the labels are checked, each at the start of a line, because the times vary.
    for (const char* faza : {"\ncitanje: ", "\nprovera: "})
        EXPECT_NE(r.izlaz.find(faza), std::string::npos) << faza;
}

TEST_F(Proveri, LosiArgumentiINeuspesi)
{
    fajl("a.srt", srt_tri);
    // The -1 after --cps is taken as its value and then refused for its range, not read as another
    // option. Rule 10 is accepted in an earlier test and 11 is not. The last two rows are correct
    // calls whose files cannot be opened or made, hence 1.
    struct {
        const char* argumenti;
        int kod;
        const char* poruka;
    } const slucajevi[] = {
        {"", 2, "velmora_alat: proveri trazi ULAZ\n\nupotreba:\n"},
        {"a.txt", 2, "velmora_alat: fajl mora imati ekstenziju .srt ili .sub: a.txt\n"},
        {"a.srt b.srt", 2, "velmora_alat: visak argumenata: b.srt\n"},
        {"a.srt --cps", 2, "velmora_alat: --cps trazi vrednost\n"},
        {"a.srt --cps -1", 2, "velmora_alat: --cps trazi ceo broj od 0 do 1000000000: -1\n"},
        {"a.srt --fps 0", 2, "velmora_alat: '0' nije broj frejmova"},
        {"a.srt --kodna-strana KOI8-R", 2, "velmora_alat: nepoznata kodna strana: KOI8-R"},
        {"a.srt --iskljuci 11", 2, "velmora_alat: nepoznato pravilo: 11\n"},
        {"a.srt --popravi b.sub", 2, "velmora_alat: IZLAZ mora imati ekstenziju .srt\n"},
        {"a.srt --boja plava", 2, "velmora_alat: nepoznata opcija: --boja\n"},
        {"a.srt --cps 5 --cps 30", 2, "velmora_alat: opcija --cps je navedena dva puta\n"},
        {"a.srt --vreme --duzina 9 --vreme", 2, "velmora_alat: opcija --vreme je navedena dva puta\n"},
        {"nema.srt", 1, "Cannot open file nema.srt"},
        {"a.srt --popravi nema/b.srt", 1, "Cannot create file nema/b.srt"},
    };
    for (const auto& c : slucajevi) {
        rezultat r = pokreni(c.argumenti);
        EXPECT_EQ(r.kod, c.kod) << c.argumenti;
        // Only the start is compared, so a row may give just the part of the message that matters.
        EXPECT_EQ(r.greske.rfind(c.poruka, 0), 0u) << c.argumenti << "\n" << r.greske;
    }
    EXPECT_EQ(sadrzaj("a.srt"), srt_tri);
}

// A listing that cannot be written is a failure, not a clean run.
TEST_F(Proveri, NeuspeoIspisJeGreska)
{
    fajl("a.srt", srt_tri);
    const char* build = std::getenv("VELMORA_BUILD");
    for (const char* izlaz : {"a.srt", "a.srt --popravi b.srt"}) {
        // Built by hand because pokreni sends stdout to a file, and here it must go to a device
        // that refuses every write.
        const std::string komanda = "cd " + folder.putanja() + " && " + (build ? build : ".") +
                                    "/src/velmora_alat proveri " + izlaz + " >/dev/full 2>stderr";
        const int s = std::system(komanda.c_str());
        // srt_tri has problems and would give 3; the failed listing has to win over that, with
        // --popravi as well as without.
        EXPECT_EQ(WIFEXITED(s) ? WEXITSTATUS(s) : -1, 1) << izlaz;
        EXPECT_EQ(sadrzaj("stderr"), "Ispis na standardni izlaz nije uspeo: nema mesta na disku.\n") << izlaz;
    }
}
}  // namespace
