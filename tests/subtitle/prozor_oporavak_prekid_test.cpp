// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The editor in a process of its own (tests/subtitle/proba_oporavka.cpp),
// edited through its widgets and killed with SIGKILL; the next start offers
// the copy, and "Da" gives the document's bytes. The recovery interval is
// short here (VELMORA_OPORAVAK_MS); skripte/prekidi_oporavka runs the loop
// with the program's own 30 s.
#include "pomoc/fajlovi.h"
#include "pomoc/stanje.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <random>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using sat = std::chrono::steady_clock;

long broj_iz_okoline(const char* ime, long podrazumevano)
{
    const char* v = std::getenv(ime);
    return v && *v ? std::atol(v) : podrazumevano;
}

// One run of the editor, spoken to through its stdin and stdout.
class proba {
public:
    proba(const std::string& folder, const char* odgovor)
    {
        int ulaz[2], izlaz[2];
        if (::pipe(ulaz) != 0 || ::pipe(izlaz) != 0)
            throw std::runtime_error("pipe");
        const char* build = std::getenv("VELMORA_BUILD");
        const std::string
            program = std::filesystem::absolute(std::string(build ? build : ".") + "/tests/proba_oporavka").string();
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(ulaz[0], STDIN_FILENO);
            ::dup2(izlaz[1], STDOUT_FILENO);
            for (int fd : {ulaz[0], ulaz[1], izlaz[0], izlaz[1]})
                ::close(fd);
            if (::chdir(folder.c_str()) != 0)
                ::_exit(126);
            ::execl(program.c_str(), program.c_str(), "--odgovor", odgovor, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(ulaz[0]);
        ::close(izlaz[1]);
        pisi_ = ulaz[1];
        citaj_ = izlaz[0];
        for (std::string l; (l = linija()) != "spreman";)
            if (l.rfind("pitanje: ", 0) == 0)
                pitanja.push_back(l.substr(9));
    }
    ~proba()
    {
        if (pid_ > 0) {
            ::close(pisi_);
            int s = 0;
            ::waitpid(pid_, &s, 0);
        }
        ::close(citaj_);
    }
    proba(const proba&) = delete;
    proba& operator=(const proba&) = delete;

    std::string komanda(const std::string& k)
    {
        const std::string s = k + "\n";
        if (::write(pisi_, s.data(), s.size()) != static_cast<ssize_t>(s.size()))
            throw std::runtime_error("write");
        for (;;) {
            std::string l = linija();
            if (l.rfind("poruka: ", 0) != 0)
                return l;
            poruke.push_back(l.substr(8));
        }
    }
    void ubij()
    {
        ::kill(pid_, SIGKILL);
        int s = 0;
        ::waitpid(pid_, &s, 0);
        pid_ = -1;
        ::close(pisi_);
    }

    std::vector<std::string> pitanja, poruke;

private:
    std::string linija()
    {
        for (;;) {
            if (const std::size_t n = bafer_.find('\n'); n != std::string::npos) {
                std::string l = bafer_.substr(0, n);
                bafer_.erase(0, n + 1);
                return l;
            }
            pollfd p{citaj_, POLLIN, 0};
            if (::poll(&p, 1, 60000) <= 0)
                throw std::runtime_error("editor ne odgovara");
            char b[4096];
            const ssize_t r = ::read(citaj_, b, sizeof b);
            if (r <= 0)
                throw std::runtime_error("editor je zavrsio");
            bafer_.append(b, static_cast<std::size_t>(r));
        }
    }
    pid_t pid_ = -1;
    int pisi_ = -1, citaj_ = -1;
    std::string bafer_;
};

constexpr std::string_view pocetni = "1\r\n00:00:01,500 --> 00:00:03,200\r\nPrvi\r\nred\r\n\r\n"
                                     "2\r\n00:00:05,000 --> 00:00:06,000\r\nDrugi\r\n\r\n"
                                     "3\r\n00:01:00,000 --> 00:01:02,250\r\nTreci\r\n";

class OporavakPrekid : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("VELMORA_OPORAVAK_MS", std::to_string(interval_ms).c_str(), 1); }
    void TearDown() override
    {
        for (const auto& u : std::filesystem::directory_iterator(folder_stanja_testa()))
            std::filesystem::remove(u.path());
    }

    std::string izvezeno(proba& p)
    {
        const std::string put = tmp.fajl("izvoz.srt");
        EXPECT_EQ(p.komanda("izvezi " + put), "ok");
        return procitaj_bajtove(put);
    }

    const long interval_ms = broj_iz_okoline("VELMORA_OPORAVAK_MS_TESTA", 300);
    privremeni_folder tmp;
    const std::string original = tmp.fajl("film.srt");
};

TEST_F(OporavakPrekid, UbijenProcesPosleIntervalaVracaTacneBajtove)
{
    zapisi_bajtove(original, pocetni);
    std::string ocekivano;
    {
        proba p(tmp.putanja(), "ne");
        EXPECT_TRUE(p.pitanja.empty());
        ASSERT_EQ(p.komanda("otvori " + original), "ok");
        ASSERT_EQ(p.komanda("tekst 2 Izmenjen drugi"), "ok");
        ASSERT_EQ(p.komanda("ubaci"), "ok");
        ASSERT_EQ(p.komanda("tekst 3 Novi unos"), "ok");
        ocekivano = izvezeno(p);
        ASSERT_NE(ocekivano, pocetni);
        std::this_thread::sleep_for(std::chrono::milliseconds(3 * interval_ms));
        p.ubij();
    }
    proba p(tmp.putanja(), "da");
    ASSERT_EQ(p.pitanja.size(), 1u);
    EXPECT_EQ(p.pitanja[0].rfind("Pronadjena je kopija nesacuvanog rada (" + original + ", ", 0), 0u) << p.pitanja[0];
    EXPECT_EQ(p.komanda("ime"), original);
    EXPECT_EQ(izvezeno(p), ocekivano);
    EXPECT_EQ(procitaj_bajtove(original), pocetni);
    EXPECT_TRUE(p.poruke.empty());
}

// Real use: edits at random moments, a kill at a random moment, a start
// that takes the copy back and goes on with it. Each time the document
// taken back is one it had, and every edit older than one interval (and
// the time a write takes) before the kill is in it.
TEST_F(OporavakPrekid, PrekidiUTokuRadaGubeNajviseJedanInterval)
{
    const long prekida = broj_iz_okoline("VELMORA_PREKIDI_OPORAVKA", 20);
    const auto interval = std::chrono::milliseconds(interval_ms);
    // Timers run late on a busy machine, and the write itself takes time.
    const auto zazor = std::chrono::milliseconds(std::max(250L, interval_ms / 10));
    zapisi_bajtove(original, pocetni);
    const auto seme = std::random_device{}();
    std::mt19937_64 slucaj(seme);

    struct stanje {
        sat::time_point kada;
        std::string bajtovi;
    };
    std::vector<stanje> istorija;  // what the document was, from its start in this run
    long izmena = 0, vraceno = 0, izgubljeno_izmena = 0;
    double najduze_izgubljeno = 0;
    for (long k = 0; k < prekida; ++k) {
        proba p(tmp.putanja(), "da");
        if (p.pitanja.empty()) {
            // Nothing to take back: the file as it is.
            ASSERT_EQ(p.komanda("otvori " + original), "ok");
        } else {
            ++vraceno;
        }
        const std::string pocetak = izvezeno(p);
        if (!istorija.empty()) {
            // The document taken back is one it had; every later edit is
            // younger than an interval before the kill.
            const sat::time_point ubijen = istorija.back().kada;  // set at the kill below
            std::size_t j = istorija.size() - 1;
            while (j > 0 && istorija[j - 1].bajtovi != pocetak)
                --j;
            ASSERT_GT(j, 0u) << "seme " << seme << ", prekid " << k << ": vracen dokument koji nije postojao";
            --j;
            if (j + 2 < istorija.size()) {
                const auto izgubljeno = ubijen - istorija[j + 1].kada;
                najduze_izgubljeno = std::max(najduze_izgubljeno, std::chrono::duration<double>(izgubljeno).count());
                izgubljeno_izmena += static_cast<long>(istorija.size() - 2 - j);
                EXPECT_LE(izgubljeno, interval + zazor) << "seme " << seme << ", prekid " << k;
            }
        }
        istorija = {{sat::now(), pocetak}};

        std::uniform_int_distribution<int> izmena_u_krugu(1, 8);
        std::uniform_int_distribution<int> pauza(0, static_cast<int>(interval_ms));
        const int izmena_ovde = izmena_u_krugu(slucaj);
        for (int i = 0; i < izmena_ovde; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(pauza(slucaj)));
            const int broj = std::stoi(p.komanda("broj"));
            if (slucaj() % 4 == 0) {
                ASSERT_EQ(p.komanda("ubaci"), "ok");
            } else {
                const int unos = 1 + static_cast<int>(slucaj() % static_cast<unsigned>(broj));
                ASSERT_EQ(p.komanda("tekst " + std::to_string(unos) + " izmena " + std::to_string(++izmena)), "ok");
            }
            istorija.push_back({sat::now(), izvezeno(p)});
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(pauza(slucaj) * 3));
        // The kill's moment closes the history.
        p.ubij();
        istorija.push_back({sat::now(), std::string()});
        EXPECT_EQ(procitaj_bajtove(original), pocetni);
    }
    std::printf("prekida %ld (interval %ld ms), izmena %ld, kopija vraceno %ld, izgubljenih izmena %ld, "
                "najduze izgubljeno %.3f s\n",
                prekida, interval_ms, izmena, vraceno, izgubljeno_izmena, najduze_izgubljeno);
}

}  // namespace
