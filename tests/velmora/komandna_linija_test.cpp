// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: what it asks for, and the real program answering a
// wrong call before it makes any window.
#include "pomoc/fajlovi.h"
#include "velmora/komandna_linija.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>

namespace {

TEST(KomandnaLinija, CitaFajlIliKazeZastoNe)
{
    struct slucaj {
        std::vector<std::string> argumenti;
        std::optional<int> izlaz;
        std::optional<std::string> fajl;
        std::string stderr_pocinje;
    };
    const slucaj slucajevi[] = {
        {{"velmora"}, {}, {}, ""},
        {{"velmora", "proba.srt"}, {}, "proba.srt", ""},
        {{"velmora", "/tmp/Ime sa razmakom.SUB"}, {}, "/tmp/Ime sa razmakom.SUB", ""},
        {{"velmora", "beleska.txt"}, {}, "beleska.txt", ""},
        // A name that is no valid UTF-8 comes through byte for byte.
        {{"velmora", "\xE8\x9A.srt"}, {}, "\xE8\x9A.srt", ""},
        {{"velmora", "--", "-crtica.srt"}, {}, "-crtica.srt", ""},
        {{"velmora", "--nepoznata"}, 2, {}, "velmora: nepoznata opcija 'nepoznata'\nUpotreba: velmora"},
        {{"velmora", "-x", "a.srt"}, 2, {}, "velmora: nepoznata opcija 'x'\nUpotreba: velmora"},
        {{"velmora", "a.srt", "b.srt"}, 2, {}, "velmora: zadata je vise od jedne datoteke\nUpotreba: velmora"},
        {{"velmora", "--help"}, 0, {}, ""},
        {{"velmora", "-v"}, 0, {}, ""},
    };
    for (const auto& s : slucajevi) {
        SCOPED_TRACE(testing::PrintToString(s.argumenti));
        const komandna_linija k = procitaj_komandnu_liniju(s.argumenti);
        EXPECT_EQ(k.izlaz, s.izlaz);
        EXPECT_EQ(k.fajl, s.fajl);
        EXPECT_EQ(k.za_stderr.substr(0, s.stderr_pocinje.size()), s.stderr_pocinje);
        EXPECT_EQ(k.za_stderr.empty(), s.stderr_pocinje.empty());
    }
    EXPECT_EQ(procitaj_komandnu_liniju({"velmora", "--version"}).za_stdout, "velmora 1.1\n");
    EXPECT_NE(procitaj_komandnu_liniju({"velmora", "-h"}).za_stdout.find("Upotreba: velmora"), std::string::npos);
}

// --video names a video beside the document, its name kept as bytes too.
TEST(KomandnaLinija, VideoPoredDokumenta)
{
    struct slucaj {
        std::vector<std::string> argumenti;
        std::optional<std::string> fajl;
        std::optional<std::string> video;
    };
    const slucaj slucajevi[] = {
        {{"velmora", "a.sub", "--video", "film.mkv"}, "a.sub", "film.mkv"},
        {{"velmora", "--video", "\xE8 film.mp4", "a.srt"}, "a.srt", "\xE8 film.mp4"},
        {{"velmora", "--video=/tmp/x y.mkv"}, {}, "/tmp/x y.mkv"},
        {{"velmora", "a.srt"}, "a.srt", {}},
    };
    for (const slucaj& s : slucajevi) {
        SCOPED_TRACE(s.argumenti.back());
        const komandna_linija k = procitaj_komandnu_liniju(s.argumenti);
        EXPECT_FALSE(k.izlaz);
        EXPECT_EQ(k.fajl, s.fajl);
        EXPECT_EQ(k.video, s.video);
    }
    // A missing value is a wrong call.
    EXPECT_EQ(procitaj_komandnu_liniju({"velmora", "--video"}).izlaz, 2);
    EXPECT_NE(procitaj_komandnu_liniju({"velmora", "-h"}).za_stdout.find("--video VIDEO"), std::string::npos);
}

// The real program, with no display to make a window on: a wrong call ends
// with code 2 and the usage before the window (and with it editor.opt)
// would come; help and version need no display either.
TEST(KomandnaLinija, PogresanPozivSeZavrsavaPrePrvogProzora)
{
    const char* build = std::getenv("VELMORA_BUILD");
    ASSERT_NE(build, nullptr);
    const std::string program = std::string(build) + "/src/velmora";
    ASSERT_TRUE(std::filesystem::exists(program)) << program;
    privremeni_folder f;
    struct slucaj {
        const char* argumenti;
        int izlaz;
        const char* stdout_tekst;
        const char* stderr_tekst;
    };
    const slucaj slucajevi[] = {
        {"--nepoznata", 2, "",
         "velmora: nepoznata opcija 'nepoznata'\nUpotreba: velmora [--help] [--version] [DATOTEKA]\n"},
        {"a.srt b.sub", 2, "",
         "velmora: zadata je vise od jedne datoteke\nUpotreba: velmora [--help] [--version] [DATOTEKA]\n"},
        {"--version", 0, "velmora 1.1\n", ""},
    };
    for (const auto& s : slucajevi) {
        SCOPED_TRACE(s.argumenti);
        const std::string komanda = "cd '" + f.putanja() +
                                    "' && timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY "
                                    "QT_QPA_PLATFORM=xcb '" +
                                    program + "' " + s.argumenti + " >izlaz 2>greske";
        const int r = std::system(komanda.c_str());
        ASSERT_TRUE(WIFEXITED(r));
        EXPECT_EQ(WEXITSTATUS(r), s.izlaz);
        EXPECT_EQ(procitaj_bajtove(f.fajl("izlaz")), s.stdout_tekst);
        EXPECT_EQ(procitaj_bajtove(f.fajl("greske")), s.stderr_tekst);
        EXPECT_FALSE(std::filesystem::exists(f.fajl("editor.opt")));
    }
}

// With no display to be had (none named, or one that does not answer) the
// program says so in its own words, naming what to set, and ends with
// code 1 before any window or editor.opt.
TEST(KomandnaLinija, BezEkranaKazeStaTreba)
{
    const char* build = std::getenv("VELMORA_BUILD");
    ASSERT_NE(build, nullptr);
    const std::string program = std::string(build) + "/src/velmora";
    privremeni_folder f;
    const char* okruzenja[] = {
        "-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM",
        "-u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb",
        "-u WAYLAND_DISPLAY QT_QPA_PLATFORM=wayland DISPLAY=:0",
        "-u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb DISPLAY=:9876",
    };
    for (const char* o : okruzenja) {
        SCOPED_TRACE(o);
        const std::string komanda = "cd '" + f.putanja() + "' && timeout 60 env " + o + " '" + program +
                                    "' proba.srt >izlaz 2>greske";
        const int r = std::system(komanda.c_str());
        ASSERT_TRUE(WIFEXITED(r));
        EXPECT_EQ(WEXITSTATUS(r), 1);
        const std::string greske = procitaj_bajtove(f.fajl("greske"));
        EXPECT_EQ(greske.rfind("velmora: nema ekrana za prozor.", 0), 0u) << greske;
        EXPECT_NE(greske.find("DISPLAY"), std::string::npos);
        EXPECT_NE(greske.find("QT_QPA_PLATFORM"), std::string::npos);
        EXPECT_EQ(greske.find("qt."), std::string::npos) << greske;
        EXPECT_EQ(procitaj_bajtove(f.fajl("izlaz")), "");
        EXPECT_FALSE(std::filesystem::exists(f.fajl("editor.opt")));
    }
}

}  // namespace
