// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// velmora_bench as its user meets it: every failure an open can raise comes
// out as a message and an exit code, in the plain and the window mode; none
// ends the bench with an abort.
#include "pomoc/fajlovi.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORA_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VELMORA_ASAN 1
#endif

namespace {
struct izlaz_programa {
    int status = -1;  // the exit code, or -signal
    std::string greske;
};

// Runs the bench with the arguments, its address space limited to `granica`
// bytes when that is not 0; what it writes to stderr is caught.
izlaz_programa pokreni(const std::vector<std::string>& argumenti, rlim_t granica = 0)
{
    const std::string bench = std::string(std::getenv("VELMORA_BUILD")) + "/bench/velmora_bench";
    int cev[2];
    if (::pipe(cev) != 0)
        return {};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(cev[1], 2);
        int nula = ::open("/dev/null", O_WRONLY);
        ::dup2(nula, 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        if (granica) {
            rlimit r{granica, granica};
            ::setrlimit(RLIMIT_AS, &r);
        }
        std::vector<char*> argv{const_cast<char*>(bench.c_str())};
        for (const std::string& a : argumenti)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(bench.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(cev[1]);
    izlaz_programa i;
    char b[4096];
    for (ssize_t n; (n = ::read(cev[0], b, sizeof b)) > 0;)
        i.greske.append(b, static_cast<std::size_t>(n));
    ::close(cev[0]);
    int s = 0;
    ::waitpid(pid, &s, 0);
    i.status = WIFEXITED(s) ? WEXITSTATUS(s) : -WTERMSIG(s);
    return i;
}

class Bench : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("VELMORA_BUILD") ||
            ::access((std::string(std::getenv("VELMORA_BUILD")) + "/bench/velmora_bench").c_str(), X_OK) != 0)
            GTEST_SKIP() << "velmora_bench is not built";
    }
    privremeni_folder folder;
};

struct slucaj_neuspeha {
    const char* naziv;
    const char* ime;
    std::function<void(const std::string&)> napravi;
    rlim_t granica;      // address space of the bench, 0 for none
    const char* poruka;  // as the bench prints it
};

const slucaj_neuspeha neuspesi[] = {
    {"utf16", "u16.srt",
     [](const std::string& f) {
         zapisi_bajtove(f, std::string("\xFF\xFE"
                                       "1\0\r\0\n\0",
                                       8));
     },
     0, "Datoteka je u UTF-16 kodu: otvaraju se samo 8-bitni tekstovi."},
    {"lose_vreme", "sati.srt",
     [](const std::string& f) { zapisi_bajtove(f, "1\r\n24:00:00,000 --> 24:00:01,000\r\n"); }, 0,
     "'24:00:00' is not a valid time."},
    {"predugacak_red", "dug.sub", [](const std::string& f) { zapisi_bajtove(f, std::string(5000, 'x')); }, 0,
     "Red 1 datoteke je predugacak: 5000 znakova, a najvise je 4095."},
    // No memory for the file's bytes: a failure that is none of the
    // program's own kinds. The file is sparse, so it costs no disk.
    {"bez_memorije", "velik.sub",
     [](const std::string& f) {
         int fd = ::open(f.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
         ASSERT_EQ(::ftruncate(fd, off_t{3} << 30), 0);
         ::close(fd);
     },
     rlim_t{1536} << 20, "std::bad_alloc."},
};

class NeuspehBencha : public Bench, public ::testing::WithParamInterface<slucaj_neuspeha> {};

TEST_P(NeuspehBencha, PorukaUmestoPrekida)
{
    const slucaj_neuspeha& c = GetParam();
#ifdef VELMORA_ASAN
    if (c.granica)
        GTEST_SKIP() << "the sanitizer's shadow memory needs the whole address space";
#endif
    const std::string ulaz = folder.fajl(c.ime);
    c.napravi(ulaz);
    const izlaz_programa obicno = pokreni({ulaz, "--save", folder.fajl(std::string("izlaz_") + c.ime)}, c.granica);
    EXPECT_EQ(obicno.status, 1) << obicno.greske;
    EXPECT_EQ(obicno.greske, std::string(c.poruka) + "\n");
    const izlaz_programa prozor = pokreni({"--window", ulaz}, c.granica);
    EXPECT_EQ(prozor.status, 1) << prozor.greske;
    EXPECT_NE(prozor.greske.find(std::string("greska: ") + c.poruka + "\n"), std::string::npos) << prozor.greske;
}

INSTANTIATE_TEST_SUITE_P(Primeri, NeuspehBencha, ::testing::ValuesIn(neuspesi),
                         [](const auto& i) { return std::string(i.param.naziv); });

// What the program refuses to open, the bench refuses with the program's
// message, in both modes, before any baseline: a pipe (which a plain open
// would wait on for a writer), a device and a folder.
TEST_F(Bench, OdbijaStoIProgramOdbija)
{
    const std::string cev = folder.fajl("cev.srt"), uredjaj = folder.fajl("nule.sub"), fascikla = folder.fajl("f.srt");
    ASSERT_EQ(::mkfifo(cev.c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", uredjaj.c_str()), 0);
    ASSERT_EQ(::mkdir(fascikla.c_str(), 0700), 0);
    for (const std::string& ime : {cev, uredjaj, fascikla}) {
        SCOPED_TRACE(ime);
        const std::string poruka = "Cannot open file " + ime + ".\n";
        const izlaz_programa obicno = pokreni({ime, "--save", folder.fajl("izlaz.srt")});
        EXPECT_EQ(obicno.status, 1);
        EXPECT_EQ(obicno.greske, poruka);
        const izlaz_programa prozor = pokreni({"--window", ime});
        EXPECT_EQ(prozor.status, 1);
        EXPECT_EQ(prozor.greske, poruka);
    }
}
}  // namespace
