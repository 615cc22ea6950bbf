// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// velmora_alat as a user runs it: arguments, exit code, what it prints and
// the file it writes.
#include "pomoc/fajlovi.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
// Runs velmora_alat through a shell in a folder of the test's own and compares its exit code, both
// output streams and the files it leaves. A test writes its input with fajl, calls pokreni, which
// gathers the code and the two streams in a rezultat, and reads the written files back with
// sadrzaj. The codes keep the outcomes apart: 0 for success, 1 for a failure while reading,
// changing, saving or printing, 2 for a wrong call. Several tests share the samples srt_dva and
// sub_dva and build the expected summary with ispis.
struct rezultat {
    int kod;
    std::string izlaz, greske;
};

// googletest builds a new fixture for each test, so each one starts with its own folder object.
// Within one test the folder stays, and a later run sees the files an earlier one left.
class Alat : public ::testing::Test {
protected:
    // Runs the tool in the test's folder with the arguments as they stand
    // (none holds a blank), after the shell command `pre` (a limit), with
    // stdout going to `izlaz` when given. A tool killed by a signal gives
    // 128 plus its number, as the shell tells it.
    rezultat pokreni(const std::string& argumenti, const std::string& pre = "", const std::string& izlaz = "")
    {
        // The command changes folder before it starts the program, so VELMORA_BUILD has to be an
        // absolute path.
        const char* build = std::getenv("VELMORA_BUILD");
        const std::string program = std::string(build ? build : ".") + "/src/velmora_alat";
        // Emptied before each run: when stdout goes elsewhere the shell does not touch this file,
        // and the read below would find the output of an earlier run or no file at all.
        zapisi_bajtove(folder.fajl("stdout"), "");
        // The shell splits this line, so quotes inside `argumenti` work as in a terminal and ''
        // passes an empty argument. The folder's path stands unquoted and may hold no blank
        // either. The redirections belong to the tool alone, not to `pre`.
        const std::string komanda = "cd " + folder.putanja() + " && " + pre + program + " " + argumenti + " >" +
                                    (izlaz.empty() ? folder.fajl("stdout") : izlaz) + " 2>" + folder.fajl("stderr");
        const int s = std::system(komanda.c_str());
        // system gives a wait status, not an exit code, so it has to be unpacked. The -1 stands
        // for a shell that did not end by itself and matches no code the tests expect.
        return {WIFEXITED(s) ? WEXITSTATUS(s) : -1, procitaj_bajtove(folder.fajl("stdout")),
                procitaj_bajtove(folder.fajl("stderr"))};
    }
    void fajl(const std::string& ime, const std::string& bajtovi) { zapisi_bajtove(folder.fajl(ime), bajtovi); }
    // Reading a file that does not exist throws std::runtime_error, and the tests use that to show
    // that no output was made.
    std::string sadrzaj(const std::string& ime) { return procitaj_bajtove(folder.fajl(ime)); }

    privremeni_folder folder;
};

// The two samples hold the same entries at 25 frames per second, except for the last end: 4.5 s is
// 112.5 frames, so sub_dva has 112. That half frame lets the conversions show how they round.
const std::string srt_dva = "1\r\n00:00:01,000 --> 00:00:02,000\r\nPrvi\r\n\r\n"
                            "2\r\n00:00:03,000 --> 00:00:04,500\r\nDrugi\r\nred\r\n";
const std::string sub_dva = "{25}{50}Prvi\r\n{75}{112}Drugi|red\r\n";

// The summary as the tool prints it: entries in the document, entries changed, and entries held at
// a limit. An entry counts once as held even when both its start and its end were stopped.
std::string ispis(int unosa, int promenjeno, int zadrzano)
{
    return "unosa: " + std::to_string(unosa) + "\npromenjeno: " + std::to_string(promenjeno) +
           "\nzadrzano na granici: " + std::to_string(zadrzano) + "\n";
}

TEST_F(Alat, SvakaKomandaPiseNoviFajl)
{
    // Shifting by -1.5 s would put the first start at -0.5 s, so it is held at 0 while its end
    // moves to 0.5 s: two changed, one held. Synchronising maps two old starts onto two new ones
    // and stretches the rest in line: 25 to 0 and 75 to 100 doubles the distances, so the end 112
    // becomes (112 - 25) * 2 = 174. The two points may be given in either order, as that row does.
    struct {
        const char* ulaz;
        const char* argumenti;
        const char* izlaz;
        // Results go to the nearest frame, halves upwards. From 25 to 23.976 frames per second,
        // 112 becomes 107.41 and so 107; 4.5 s at 25 is 112.5 and so 113. Back to SRT, frame 112
        // is 4.48 s.
        std::string ocekivano;
        std::string ispisano;
    } const slucajevi[] = {
        {"a.srt", "pomeri a.srt b.srt -00:00:01,500", "b.srt",
         "1\r\n00:00:00,000 --> 00:00:00,500\r\nPrvi\r\n\r\n2\r\n00:00:01,500 --> 00:00:03,000\r\nDrugi\r\nred\r\n",
         ispis(2, 2, 1)},
        {"a.SUB", "pomeri a.SUB a.SUB 10 --od 2", "a.SUB", "{25}{50}Prvi\r\n{85}{122}Drugi|red\r\n", ispis(2, 1, 0)},
        {"a.srt", "sinhronizuj a.srt b.srt 1 00:00:02,000 2 00:00:06,000", "b.srt",
         "1\r\n00:00:02,000 --> 00:00:04,000\r\nPrvi\r\n\r\n2\r\n00:00:06,000 --> 00:00:09,000\r\nDrugi\r\nred\r\n",
         ispis(2, 2, 0)},
        {"a.sub", "sinhronizuj a.sub b.sub 2 100 1 0", "b.sub", "{0}{50}Prvi\r\n{100}{174}Drugi|red\r\n",
         ispis(2, 2, 0)},
        {"a.sub", "fps a.sub b.sub 25 23.976", "b.sub", "{24}{48}Prvi\r\n{72}{107}Drugi|red\r\n", ispis(2, 2, 0)},
        {"a.srt", "pretvori a.srt b.sub 25", "b.sub", "{25}{50}Prvi\r\n{75}{113}Drugi|red\r\n", ispis(2, 2, 0)},
        {"a.sub", "pretvori a.sub b.srt 25", "b.srt",
         "1\r\n00:00:01,000 --> 00:00:02,000\r\nPrvi\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,480\r\nDrugi\r\nred\r\n",
         ispis(2, 2, 0)},
    };
    for (const auto& c : slucajevi) {
        // The input is written anew for each row, since a row may write over its own input. The
        // search minds case, so a.SUB gets the SUB sample, and that row shows the tool taking an
        // extension in capitals.
        fajl(c.ulaz, std::string(c.ulaz).find(".srt") != std::string::npos ? srt_dva : sub_dva);
        rezultat r = pokreni(c.argumenti);
        EXPECT_EQ(r.kod, 0) << c.argumenti << "\n" << r.greske;
        EXPECT_EQ(r.izlaz, c.ispisano) << c.argumenti;
        EXPECT_EQ(r.greske, "");
        EXPECT_EQ(sadrzaj(c.izlaz), c.ocekivano) << c.argumenti;
    }
}

TEST_F(Alat, VremeIspisujeFaze)
{
    fajl("a.sub", sub_dva);
    rezultat r = pokreni("--vreme pomeri a.sub b.sub 1");
    ASSERT_EQ(r.kod, 0);
    // The newline in front makes each phase start a line of its own after the summary's first
    // line. Only the labels are compared, because the measured times differ from run to run.
    for (const char* faza : {"\ncitanje: ", "\noperacija: ", "\npisanje: "})
        EXPECT_NE(r.izlaz.find(faza), std::string::npos) << faza;
}

// Wrong arguments: exit 2, what is wrong and the usage; no file is touched.
TEST_F(Alat, LosiArgumentiDajuUpotrebu)
{
    // The format of a shift or time follows the extension, so 1.5 is refused for SUB as no whole
    // number of frames. a.txt is never written and still gives code 2, not the code 1 of a file
    // that cannot be opened: arguments are judged first. In the row with both --od and
    // 25:00:00,000 the misplaced option is the one reported.
    struct {
        const char* argumenti;
        const char* poruka;
    } const slucajevi[] = {
        {"", "nije navedena komanda"},
        {"okreni a.srt b.srt", "nepoznata komanda: okreni"},
        {"pomeri a.srt b.srt", "pomeri trazi 3 argumenta"},
        {"pomeri a.srt b.srt 2500", "'2500' nije pomak: upisite [-]HH:MM:SS,mmm, npr. -00:00:02,500"},
        {"pomeri a.sub b.sub 1.5", "'1.5' nije pomak: upisite ceo broj frejmova, npr. -50 ili 120"},
        {"pomeri a.srt b.srt 00:00:01,000 --od 0", "'0' nije pozicija: upisite redni broj unosa, npr. 1"},
        {"pomeri a.srt b.srt 00:00:01,000 --od", "--od trazi poziciju"},
        {"pomeri a.srt b.srt 00:00:01,000 --od ''", "'' nije pozicija: upisite redni broj unosa, npr. 1"},
        {"pomeri a.sub b.sub 1 --od \"\"", "'' nije pozicija: upisite redni broj unosa, npr. 1"},
        {"pomeri a.sub b.sub 1 --od 1 --od 2", "opcija --od je navedena dva puta"},
        {"pomeri a.sub b.sub 1 --od '' --od 1", "opcija --od je navedena dva puta"},
        {"--vreme pomeri a.sub b.sub 1 --vreme", "opcija --vreme je navedena dva puta"},
        {"sinhronizuj a.srt b.srt 1 00:00:01,000 2 25:00:00,000 --od 1", "--od ide samo uz pomeri"},
        {"sinhronizuj a.srt b.srt 1 00:00:01,000 2 25:00:00,000",
         "'25:00:00,000' nije vreme: upisite HH:MM:SS,mmm, npr. 00:01:02,500"},
        {"fps a.srt b.srt 25 24", "fps menja broj frejmova SUB fajla; SRT vremena ne zavise od njega"},
        {"fps a.sub b.sub 25 0", "'0' nije broj frejmova: upisite broj veci od 0 i najvise 1000, npr. 25, 23.976 ili "
                                 "24000/1001"},
        {"pretvori a.srt b.srt 25", "IZLAZ mora imati ekstenziju .sub"},
        {"pomeri a.srt b.sub 00:00:01,000", "IZLAZ mora imati ekstenziju .srt"},
        {"pomeri a.txt b.txt 1", "fajl mora imati ekstenziju .srt ili .sub: a.txt"},
    };
    fajl("a.srt", srt_dva);
    fajl("a.sub", sub_dva);
    for (const auto& c : slucajevi) {
        rezultat r = pokreni(c.argumenti);
        EXPECT_EQ(r.kod, 2) << c.argumenti;
        EXPECT_EQ(r.izlaz, "");
        // rfind with position 0 can match only at the start, so this is a prefix check. It pins
        // the message and the heading of the usage and leaves the usage text itself free to
        // change.
        EXPECT_EQ(r.greske.rfind(std::string("velmora_alat: ") + c.poruka + "\n\nupotreba:\n", 0), 0u) << r.greske;
    }
    EXPECT_EQ(sadrzaj("a.srt"), srt_dva);
    EXPECT_EQ(sadrzaj("a.sub"), sub_dva);
    // Neither output may appear, not even an empty one.
    EXPECT_THROW(sadrzaj("b.srt"), std::runtime_error);
    EXPECT_THROW(sadrzaj("b.sub"), std::runtime_error);
}

// The subcommands that read their own options: an unknown one is named and
// refused whatever stands after it, --vreme may also come before the
// subcommand, and after "--" nothing is an option.
TEST_F(Alat, OpcijeProvereIZamene)
{
    // After "--" the word --regex is a plain argument, so zameni counts five instead of four; in
    // the same way --fps becomes a second input that proveri has no place for.
    struct {
        const char* argumenti;
        const char* poruka;
    } const losi[] = {
        {"zameni a.sub b.sub Prvi X --bogus", "nepoznata opcija: --bogus"},
        {"zameni --bogus a.sub b.sub Prvi X", "nepoznata opcija: --bogus"},
        {"zameni a.sub b.sub Prvi X --cele-reci --cele-reci", "opcija --cele-reci je navedena dva puta"},
        {"--vreme zameni a.sub b.sub Prvi X --vreme", "opcija --vreme je navedena dva puta"},
        {"zameni a.sub b.sub -- Prvi X --regex", "zameni trazi 4 argumenta"},
        {"proveri a.sub --bogus", "nepoznata opcija: --bogus"},
        {"proveri --bogus a.sub", "nepoznata opcija: --bogus"},
        {"proveri a.sub -- --fps", "visak argumenata: --fps"},
        {"--vreme proveri a.sub --vreme", "opcija --vreme je navedena dva puta"},
    };
    fajl("a.sub", sub_dva);
    for (const auto& c : losi) {
        const rezultat r = pokreni(c.argumenti);
        EXPECT_EQ(r.kod, 2) << c.argumenti;
        EXPECT_EQ(r.izlaz, "");
        EXPECT_EQ(r.greske.rfind(std::string("velmora_alat: ") + c.poruka + "\n\nupotreba:\n", 0), 0u) << r.greske;
    }
    // This has to stand before the runs below, which do write b.sub.
    EXPECT_THROW(sadrzaj("b.sub"), std::runtime_error);

    // proveri ends with 3 when it finds a problem, so the 0 expected here also needs sub_dva to
    // pass its default rules. A change to the sample's times or texts can break this.
    for (const char* a : {"--vreme zameni a.sub b.sub Prvi X", "--vreme proveri a.sub"}) {
        const rezultat r = pokreni(a);
        EXPECT_EQ(r.kod, 0) << a << r.greske;
        EXPECT_NE(r.izlaz.find("\ncitanje: "), std::string::npos) << a << r.izlaz;
    }
    EXPECT_EQ(sadrzaj("b.sub"), "{25}{50}X\r\n{75}{112}Drugi|red\r\n");
    // A search text that begins with dashes needs the "--" before it. With --cele-reci only the
    // first --x is a whole word: the middle x-- does not match, and in --x_ the underscore
    // continues the word.
    fajl("c.sub", "{1}{2}--x x--|--x_\r\n");
    ASSERT_EQ(pokreni("zameni c.sub d.sub --cele-reci -- --x Y").kod, 0);
    EXPECT_EQ(sadrzaj("d.sub"), "{1}{2}Y x--|--x_\r\n");
}

// A failure: exit 1 with the program's message, the output left alone.
TEST_F(Alat, NeuspehDajePorukuPrograma)
{
    fajl("a.srt", srt_dva);
    fajl("a.sub", sub_dva);
    // An hour of 24 is outside the valid range, so the file fails while it is read and b.srt is
    // never begun.
    fajl("los.srt", "1\r\n00:00:01,000 --> 24:00:00,000\r\nx\r\n");
    fajl("b.sub", "staro\r\n");
    // These calls are well formed and fail only on what the files hold or where they lie. That is
    // why --od 3 gives 1 here, where the document has two entries, while --od 0 is a wrong call in
    // any document. The last row names a folder that does not exist.
    struct {
        const char* argumenti;
        std::string poruka;
    } const slucajevi[] = {
        {"pomeri nema.sub b.sub 1", "Cannot open file nema.sub.\n"},
        {"pomeri los.srt b.srt 00:00:01,000", "'24:00:00' is not a valid time.\n"},
        {"pomeri a.sub b.sub 1 --od 3", "Pozicija 3 ne postoji: dokument ima 2 unosa.\n"},
        {"sinhronizuj a.sub b.sub 1 0 1 5", "Za sinhronizaciju su potrebna dva razlicita unosa.\n"},
        {"sinhronizuj a.sub b.sub 1 10 2 5",
         "Nova vremena moraju biti u istom redosledu kao stara: unos 1 pocinje pre unosa 2, pa mu i novo vreme mora "
         "biti ranije.\n"},
        {"pretvori a.srt nema/b.sub 25", "Cannot create file nema/b.sub.\n"},
    };
    for (const auto& c : slucajevi) {
        rezultat r = pokreni(c.argumenti);
        EXPECT_EQ(r.kod, 1) << c.argumenti;
        // The whole of stderr is compared, so a failure of this kind must not print the usage
        // after its message.
        EXPECT_EQ(r.greske, c.poruka) << c.argumenti;
        EXPECT_EQ(sadrzaj("b.sub"), "staro\r\n");
    }
}

// A file size limit makes the save fail as a full disk does: exit 1 with
// the program's message, the old output kept, nothing left beside it.
TEST_F(Alat, GranicaVelicineFajlaDajePoruku)
{
    // The shortest line, {0}{5}Red broj 0 with its line end, has 18 bytes, so 20000 lines make at
    // least 360000. That is far over 64 blocks, whether the shell counts them as 512 or 1024
    // bytes.
    std::string veliki;
    for (int i = 0; i < 20000; ++i)
        veliki += "{" + std::to_string(i * 10) + "}{" + std::to_string(i * 10 + 5) + "}Red broj " + std::to_string(i) +
                  "\r\n";
    fajl("a.sub", veliki);
    fajl("b.sub", "staro\r\n");
    // The limit is the shell's own; a signal this test ignored would be
    // ignored by the tool as well and hide the fault.
    void (*pre)(int) = std::signal(SIGXFSZ, SIG_DFL);
    // The three outputs differ in what could be lost: another file's old content, the input
    // itself, and a name that did not exist before.
    for (const char* izlaz : {"b.sub", "a.sub", "novo.sub"}) {
        rezultat r = pokreni(std::string("pomeri a.sub ") + izlaz + " 10", "ulimit -f 64 && ");
        EXPECT_EQ(r.kod, 1) << izlaz;
        EXPECT_EQ(r.greske, "Stream write error.\n") << izlaz;
        // No summary may be printed for a file that was not saved.
        EXPECT_EQ(r.izlaz, "");
    }
    // The signal setting belongs to the whole test process, so it is put back for the tests that
    // follow. The loop uses EXPECT and not ASSERT, which would return before this line.
    std::signal(SIGXFSZ, pre);
    EXPECT_EQ(sadrzaj("a.sub"), veliki);
    EXPECT_EQ(sadrzaj("b.sub"), "staro\r\n");
    EXPECT_THROW(sadrzaj("novo.sub"), std::runtime_error);
}

// The summary that cannot be written is a failure, told on stderr.
TEST_F(Alat, NeuspeoIspisJeGreska)
{
    fajl("a.sub", sub_dva);
    // /dev/full opens but refuses every write for lack of space. "&-" joins the ">" in pokreni to
    // form ">&-", which starts the tool with stdout closed.
    const struct {
        const char* izlaz;
        const char* poruka;
    } slucajevi[] = {
        {"/dev/full", "Ispis na standardni izlaz nije uspeo: nema mesta na disku.\n"},
        {"&-", "Ispis na standardni izlaz nije uspeo: izlaz nije otvoren.\n"},
    };
    for (const auto& c : slucajevi) {
        rezultat r = pokreni("pomeri a.sub b.sub 1", "", c.izlaz);
        EXPECT_EQ(r.kod, 1) << c.izlaz;
        EXPECT_EQ(r.greske, c.poruka);
    }
    // A reader that is gone: the same failure, not a silent death.
    const char* build = std::getenv("VELMORA_BUILD");
    // true ends at once without reading, and the sleep gives it time to do so before the tool
    // prints. The pipeline's own status is that of true, so the tool's code is kept in the file
    // kod. A tool killed by SIGPIPE would leave 141 there instead of 1.
    const std::string komanda = "cd " + folder.putanja() + " && { sleep 1; " + (build ? build : ".") +
                                "/src/velmora_alat --vreme pomeri a.sub b.sub 1 2>stderr; echo $? >kod; } | true";
    ASSERT_EQ(std::system(komanda.c_str()), 0);
    EXPECT_EQ(sadrzaj("kod"), "1\n");
    EXPECT_EQ(sadrzaj("stderr"), "Ispis na standardni izlaz nije uspeo: program koji cita izlaz se zatvorio.\n");
}

// SUB frames stop at 0 as SRT times stop at 00:00:00,000, held like any
// other limit; an entry before --od keeps what its file carries.
TEST_F(Alat, SubFrejmoviStajuNaNuli)
{
    fajl("a.sub", "{-500}{-426}a\r\n{25}{50}b\r\n{100}{200}c\r\n");
    // Entry 2 would run from -35 to -10, so both ends stop at 0 and it counts as one held entry.
    // Entry 1 stands before --od and keeps its negative frames.
    rezultat r = pokreni("pomeri a.sub b.sub -60 --od 2");
    EXPECT_EQ(r.kod, 0) << r.greske;
    EXPECT_EQ(r.izlaz, ispis(3, 2, 1));
    EXPECT_EQ(sadrzaj("b.sub"), "{-500}{-426}a\r\n{0}{0}b\r\n{40}{140}c\r\n");
    // Without --od entry 1 is moved too: -500 + 100 is still below 0, so it becomes {0}{0} and is
    // the one held.
    r = pokreni("pomeri a.sub b.sub 100");
    EXPECT_EQ(r.izlaz, ispis(3, 3, 1));
    EXPECT_EQ(sadrzaj("b.sub"), "{0}{0}a\r\n{125}{150}b\r\n{200}{300}c\r\n");
}

// A line whose frames are no numbers is left byte for byte by every tool
// and counted apart; the user is told which one comes first.
TEST_F(Alat, RedBezVremenaOstajeBajtPoBajt)
{
    // Entries 1, 3 and 4 have no readable frames. Entry 5 has: 007 is read as 7 and 0x1F as 31, so
    // a shift of 5 writes {12}{36}, in plain decimal.
    const std::string ulaz = "ab}cd\r\n{25}{50}Prvi\r\nplain\r\n{x}{y}z\r\n{007}{0x1F}t\r\n";
    const std::string napomena = "velmora_alat: preskoceno unosa: 3 (prvi je unos 1): nemaju vremena u obliku "
                                 "{pocetak}{kraj}, pa su ostavljeni kakvi jesu\n";
    const struct {
        const char* argumenti;
        const char* izlaz;
        // Synchronising entries 2 and 5 takes 25 to 50 and 7 to 14, which doubles every frame, as
        // going from 25 to 50 frames per second does; hence the equal results. SRT cannot leave
        // out a time, so there a skipped line gets zero times and its whole text, braces included.
        std::string ocekivano;
        int promenjeno;
    } slucajevi[] = {
        {"pomeri a.sub a.sub 5", "a.sub", "ab}cd\r\n{30}{55}Prvi\r\nplain\r\n{x}{y}z\r\n{12}{36}t\r\n", 2},
        {"sinhronizuj a.sub b.sub 2 50 5 14", "b.sub", "ab}cd\r\n{50}{100}Prvi\r\nplain\r\n{x}{y}z\r\n{14}{62}t\r\n",
         2},
        {"fps a.sub b.sub 25 50", "b.sub", "ab}cd\r\n{50}{100}Prvi\r\nplain\r\n{x}{y}z\r\n{14}{62}t\r\n", 2},
        {"pretvori a.sub b.srt 25", "b.srt",
         "1\r\n00:00:00,000 --> 00:00:00,000\r\nab}cd\r\n\r\n2\r\n00:00:01,000 --> 00:00:02,000\r\nPrvi\r\n\r\n"
         "3\r\n00:00:00,000 --> 00:00:00,000\r\nplain\r\n\r\n4\r\n00:00:00,000 --> 00:00:00,000\r\n{x}{y}z\r\n\r\n"
         "5\r\n00:00:00,280 --> 00:00:01,240\r\nt\r\n",
         2},
    };
    for (const auto& c : slucajevi) {
        // Restored each time because the first row writes its result over a.sub.
        fajl("a.sub", ulaz);
        rezultat r = pokreni(c.argumenti);
        EXPECT_EQ(r.kod, 0) << c.argumenti << "\n" << r.greske;
        EXPECT_EQ(r.izlaz, ispis(5, c.promenjeno, 0) + "preskoceno: 3\n") << c.argumenti;
        EXPECT_EQ(r.greske, napomena) << c.argumenti;
        EXPECT_EQ(sadrzaj(c.izlaz), c.ocekivano) << c.argumenti;
    }
    fajl("a.sub", ulaz);
    // Entry 1 may be skipped when others are changed, but it cannot serve as a point to
    // synchronise by, so here the whole call fails.
    rezultat r = pokreni("sinhronizuj a.sub b.sub 1 0 2 50");
    EXPECT_EQ(r.kod, 1);
    EXPECT_EQ(r.greske, "Unos 1 nema vremena u obliku {pocetak}{kraj}: po njemu se ne moze sinhronizovati.\n");
}

// Names are bytes: one that is no UTF-8 is read, written and run in place.
TEST_F(Alat, ImeKojeNijeUtf8)
{
    const std::string ime = "\xE8\x9A.sub", novo = "\xFF\xFEnovo.sub";
    fajl(ime, sub_dva);
    rezultat r = pokreni("pomeri " + ime + " " + ime + " 10");
    EXPECT_EQ(r.kod, 0) << r.greske;
    EXPECT_EQ(sadrzaj(ime), "{35}{60}Prvi\r\n{85}{122}Drugi|red\r\n");
    // The last four bytes, .sub, are replaced by .srt. The input is already moved by 10 frames, so
    // the first start is 35 / 25 = 1.4 s.
    r = pokreni("pretvori " + ime + " " + novo.substr(0, novo.size() - 4) + ".srt 25");
    EXPECT_EQ(r.kod, 0) << r.greske;
    EXPECT_EQ(sadrzaj("\xFF\xFEnovo.srt"), "1\r\n00:00:01,400 --> 00:00:02,400\r\nPrvi\r\n\r\n2\r\n00:00:03,400 --> "
                                           "00:00:04,880\r\nDrugi\r\nred\r\n");
}
}  // namespace
