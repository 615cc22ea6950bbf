// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where a long command's progress goes. A worker reports how many of its
// steps are done; the sink turns that into the whole percent the user sees,
// decides which percents reach its receiver, and when a drawing one draws.
#pragma once

#include <chrono>
#include <functional>

// deo/celo as a whole percent, rounded to the nearest, halves to even
// (integer arithmetic: 23 of 40 gives 58). 0 when celo is not positive.
int zaokruzen_procenat(long long deo, long long celo);

// zaokruzen_procenat(deo, celo) for a deo that never falls, as a reader
// reports it once per entry: the division runs only where the percent
// changes, about a hundred times however many entries there are.
class procenat_toka {
public:
    explicit procenat_toka(long long celo = 0) : celo_(celo) {}
    int za(long long deo)
    {
        if (deo >= sledeci_ || deo < od_)
            preracunaj(deo);
        return procenat_;
    }

private:
    void preracunaj(long long deo);
    long long celo_;
    long long od_ = 0;  // the percent is procenat_ for every deo in [od_, sledeci_)
    long long sledeci_ = 0;
    int procenat_ = 0;
};

class progres {
public:
    using primalac = std::function<void(int procenat)>;

    // Goes nowhere, and a report costs no call.
    progres() = default;
    // Every percent reported reaches `p`; with `samo_promene`, only one that
    // differs from the percent it took last (a reader reports once per
    // entry, and a call per entry costs a few percent of a read).
    explicit progres(primalac p, bool samo_promene = false) : primalac_(std::move(p)), samo_promene_(samo_promene) {}
    // A receiver that keeps its percent itself, at *poslednji: a report
    // equal to it is spared, however that percent was set.
    progres(primalac p, const int* poslednji) : primalac_(std::move(p)), poslednji_(primalac_ ? poslednji : nullptr) {}

    // A worker begins a pass of `ukupno` steps.
    void pocni(long long ukupno)
    {
        tok_ = procenat_toka(ukupno);
        u_prolazu_ = -1;
    }
    // `uradjeno` of the pass's steps are done, told once per step: the
    // percent goes on each time, to the receiver's own rule.
    void javi(long long uradjeno)
    {
        if (primalac_)
            postavi(tok_.za(uradjeno));
    }
    // The same, told only when the percent is not the one this pass told
    // last, so a million entries cost a hundred reports.
    void javi_promenu(long long uradjeno)
    {
        if (!primalac_)
            return;
        const int p = tok_.za(uradjeno);
        if (p != u_prolazu_)
            postavi(u_prolazu_ = p);
    }
    // A percent as it is (the display set back to 0 after a command).
    void postavi(int procenat)
    {
        if (!primalac_ || (poslednji_ ? *poslednji_ == procenat : samo_promene_ && procenat == sopstveni_))
            return;
        sopstveni_ = procenat;
        primalac_(procenat);
    }

    // For a receiver that draws: true when the percent just taken is drawn
    // now, always at 100 % and otherwise not more often than every 40 ms,
    // as one drawing costs as much as reading thousands of entries.
    bool crtati(int procenat);
    // The first change after this is drawn at once (a new run).
    void od_pocetka() { nacrtan_ = {}; }

private:
    primalac primalac_;
    const int* poslednji_ = nullptr;
    bool samo_promene_ = false;
    int sopstveni_ = -1;  // the percent the receiver took last
    procenat_toka tok_;
    int u_prolazu_ = -1;  // the percent this pass told last
    std::chrono::steady_clock::time_point nacrtan_{};
};
