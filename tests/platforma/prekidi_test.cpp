// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A save killed (SIGKILL) at random moments: the target is always the old
// content byte for byte or the new one whole, and the folder holds nothing
// else once the next save has run. Short here; skripte/prekidi_pamcenja runs
// the long loop (VELMORA_PREKIDI kills of a VELMORA_PREKIDI_MB megabyte save).
#include "platforma/fajl.h"
#include "pomoc/fajlovi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

long broj_iz_okoline(const char* ime, long podrazumevano)
{
    const char* v = std::getenv(ime);
    return v && *v ? std::atol(v) : podrazumevano;
}

// SRT-like lines with the version's mark in each, so that every block of the
// file tells which save wrote it.
std::string sadrzaj(std::size_t bajtova, char oznaka)
{
    std::string s;
    s.reserve(bajtova + 128);
    for (long i = 1; s.size() < bajtova; ++i) {
        s += std::to_string(i);
        s += "\r\n00:00:01,000 --> 00:00:02,000\r\n";
        s.append(40, oznaka);
        s += "\r\n\r\n";
    }
    s.resize(bajtova);
    return s;
}

// Writes in pieces of one line, as the document writers do.
void sacuvaj(const std::string& ime, const std::string& s)
{
    izlazni_fajl f(ime);
    for (std::size_t i = 0; i < s.size(); i += 80)
        f.pisi(std::string_view(s).substr(i, 80));
    f.zavrsi();
}

std::size_t strani_fajlovi(const std::string& folder, const std::string& ime)
{
    std::size_t n = 0;
    for (const auto& u : std::filesystem::directory_iterator(folder))
        if (u.path().filename() != ime)
            ++n;
    return n;
}

TEST(Prekidi, UbijenoPamcenjeOstavljaStaroIliNovoCelo)
{
    const long prekida = broj_iz_okoline("VELMORA_PREKIDI", 12);
    const std::size_t bajtova = static_cast<std::size_t>(broj_iz_okoline("VELMORA_PREKIDI_MB", 4)) << 20;
    privremeni_folder f;
    const std::string ime = "film.srt";
    const std::string cilj = f.fajl(ime);
    const std::string verzije[2] = {sadrzaj(bajtova, 'a'), sadrzaj(bajtova, 'b')};

    // Two whole saves, the second over the first, to know how long one takes.
    double trajanje = 0;
    for (int i : {1, 0}) {
        const auto t0 = std::chrono::steady_clock::now();
        sacuvaj(cilj, verzije[i]);
        trajanje = std::max(trajanje, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }

    const auto seme = std::random_device{}();
    std::mt19937_64 slucaj(seme);
    std::uniform_real_distribution<double> trenutak(0.0, 1.5 * trajanje);
    int trenutna = 0;
    long staro = 0, novo = 0, ostalo_posle_prekida = 0;
    for (long k = 0; k < prekida; ++k) {
        const int sledeca = 1 - trenutna;
        const double cekaj = trenutak(slucaj);
        pid_t dete = ::fork();
        ASSERT_GE(dete, 0);
        if (dete == 0) {
            try {
                sacuvaj(cilj, verzije[sledeca]);
            } catch (...) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(cekaj));
        ::kill(dete, SIGKILL);
        int stanje = 0;
        ::waitpid(dete, &stanje, 0);
        ASSERT_TRUE(WIFSIGNALED(stanje) || (WIFEXITED(stanje) && WEXITSTATUS(stanje) == 0));

        const std::string posle = procitaj_bajtove(cilj);
        if (posle == verzije[trenutna]) {
            ++staro;
        } else if (posle == verzije[sledeca]) {
            ++novo;
            trenutna = sledeca;
        } else {
            ADD_FAILURE() << "seme " << seme << ", prekid " << k << " posle " << cekaj << " s: ni staro ni novo, "
                          << posle.size() << " bajtova";
            return;
        }
        ostalo_posle_prekida += static_cast<long>(strani_fajlovi(f.putanja(), ime));
    }
    // The next save clears whatever a kill left.
    sacuvaj(cilj, verzije[0]);
    EXPECT_EQ(strani_fajlovi(f.putanja(), ime), 0u);
    EXPECT_EQ(procitaj_bajtove(cilj), verzije[0]);
    std::printf("prekida %ld, fajl %zu bajtova, pamcenje %.3f s: staro celo %ld, novo celo %ld, "
                "drugo 0, zaostalih fajlova posle prekida %ld, posle sledeceg pamcenja 0\n",
                prekida, bajtova, trajanje, staro, novo, ostalo_posle_prekida);
}

}  // namespace
