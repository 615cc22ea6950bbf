// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The progress service between a reader's reports and the window.
#include "subtitle/kontrole.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A service that names the percent it took last is spared the reports
// equal to it, however that percent was set; one that names none gets
// every report. Taking the service away takes its percent away too.
TEST(UslugaProgresa, IzvestajJednakPoslednjemPrimljenomNeStizeDoUsluge)
{
    int poslednji = -1;
    std::vector<int> primljeni;
    postavi_uslugu_progresa(
        [&](int p) {
            primljeni.push_back(p);
            poslednji = p;
        },
        &poslednji);
    for (int p : {0, 0, 1, 1, 1, 100, 100})
        postavi_progres(p);
    poslednji = 0;  // as the window sets its display back after a command
    postavi_progres(0);
    postavi_progres(100);
    EXPECT_EQ(primljeni, (std::vector<int>{0, 1, 100, 100}));

    primljeni.clear();
    postavi_uslugu_progresa([&](int p) { primljeni.push_back(p); });
    for (int p : {7, 7, 8})
        postavi_progres(p);
    EXPECT_EQ(primljeni, (std::vector<int>{7, 7, 8}));

    postavi_uslugu_progresa({}, &poslednji);
    poslednji = 3;
    postavi_progres(4);  // goes nowhere, and reads nothing it was given
    EXPECT_EQ(primljeni, (std::vector<int>{7, 7, 8}));
}

}  // namespace
