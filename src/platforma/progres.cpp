// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platforma/progres.h"

int zaokruzen_procenat(long long deo, long long celo)
{
    if (celo <= 0)
        return 0;
    if (deo < 0)
        return -zaokruzen_procenat(-deo, celo);
    long long sto = deo * 100;
    long long q = sto / celo, r = sto % celo;
    if (2 * r > celo || (2 * r == celo && q % 2 != 0))
        ++q;
    return static_cast<int>(q);
}

void procenat_toka::preracunaj(long long deo)
{
    procenat_ = zaokruzen_procenat(deo, celo_);
    od_ = deo;
    // The percent never falls as deo grows: the first deo with a higher one
    // is found by halving (celo + 1 when there is none up to celo).
    long long dole = deo, gore = celo_ + 1;
    if (gore <= dole) {
        sledeci_ = dole + 1;
        return;
    }
    while (gore - dole > 1) {
        const long long m = dole + (gore - dole) / 2;
        (zaokruzen_procenat(m, celo_) > procenat_ ? gore : dole) = m;
    }
    sledeci_ = gore;
}

bool progres::crtati(int procenat)
{
    const auto sada = std::chrono::steady_clock::now();
    if (procenat < 100 && sada - nacrtan_ < std::chrono::milliseconds(40))
        return false;
    nacrtan_ = sada;
    return true;
}
