// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// velmora_bench --waveform on a short clip: the lines it names, in their
// form, and a dump of one line per millisecond with min and max in -1..1.
#include "pomoc/fajlovi.h"
#include "pomoc/zvuk.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

TEST(BenchTalasa, IspisujeSvojeRedoveIIzvozMilisekundi)
{
    privremeni_folder f;
    const std::string zvuk = f.fajl("ton.m4a"), csv = f.fajl("izvoz.csv");
    ASSERT_TRUE(napravi_ton(zvuk, 10, {{2000, 2500}}, "aac"));
    const std::string komanda = std::string(std::getenv("VELMORA_BUILD")) + "/bench/velmora_bench --waveform '" + zvuk +
                                "' --threads 2 --dump '" + csv + "' 2>&1";
    FILE* p = ::popen(komanda.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string izlaz;
    char b[512];
    while (std::fgets(b, sizeof b, p))
        izlaz += b;
    const int st = ::pclose(p);
    ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << izlaz;
    const char* const redovi[] = {
        R"(build [0-9.]+ s)",         R"(threads 1)",
        R"(buckets 100[0-9][0-9])",   R"(memory [0-9.]+ MB)",
        R"(plain decode [0-9.]+ s)",  R"(ratio build/plain decode [0-9.]+)",
        R"(cached reopen [0-9.]+ s)",
    };
    // Ten seconds are too short to split: one worker, whatever was asked.
    for (const char* r : redovi)
        EXPECT_TRUE(std::regex_search(izlaz, std::regex(std::string("(^|\n)") + r + "\n"))) << r << "\n" << izlaz;

    std::ifstream u(csv);
    std::string red;
    long long n = 0, glasnih = 0;
    while (std::getline(u, red)) {
        long long ms;
        double lo, hi;
        ASSERT_EQ(std::sscanf(red.c_str(), "%lld,%lf,%lf", &ms, &lo, &hi), 3) << red;
        ASSERT_EQ(ms, n);
        ASSERT_TRUE(-1 <= lo && lo <= hi && hi <= 1) << red;
        if (hi > 0.3) {
            EXPECT_GE(ms, 1995);
            EXPECT_LT(ms, 2505);
            ++glasnih;
        }
        ++n;
    }
    EXPECT_NEAR(n, 10000, 30);
    EXPECT_NEAR(glasnih, 500, 10);
}

}  // namespace
