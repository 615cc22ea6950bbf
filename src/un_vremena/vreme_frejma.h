// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Time against the frames of a video of rate r (r.brojilac / r.imenilac
// frames a second): frame k starts exactly at k * imenilac / brojilac
// seconds. Everything here is integer arithmetic on that fraction; a time
// from outside comes in as whole microseconds.
//
// The entry index finds, for a time (SRT milliseconds or SUB frames), the
// entry whose interval [start, end) holds it, in O(log n) whatever the
// order of the entries.
#pragma once

#include "platforma/liste.h"
#include "un_vremena/un_vremena.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The start of frame k in milliseconds, rounded halves away from zero (the
// SRT time of the frame), and in microseconds.
std::int64_t pocetak_frejma_ms(std::int64_t k, Tbroj_frejmova r);
std::int64_t pocetak_frejma_us(std::int64_t k, Tbroj_frejmova r);
// The first frame whose start, as an SRT time (pocetak_frejma_ms), is at or
// after `ms`; 0 for times before the first frame. So an SRT start taken
// from frame k leads back to frame k.
std::int64_t frejm_od_ms(std::int64_t ms, Tbroj_frejmova r);
// The frame whose start is nearest to a time in microseconds (a frame's
// presentation time, which a container keeps rounded to its own unit).
std::int64_t frejm_u_us(std::int64_t us, Tbroj_frejmova r);
// The time to ask the player for to show frame k: (k - 1/2) frames, so
// that a timestamp rounded either way still falls to frame k; frame 0 (and
// below) is the start. Seconds as decimal text with six places ("0.020000").
std::string vreme_trazenja(std::int64_t k, Tbroj_frejmova r);

// An entry line's start and end: SRT milliseconds or SUB frames, read as
// the kind's decoder reads them; memo_linija is left alone.
struct Tvremena_unosa {
    std::int64_t pocetak = 0;
    std::int64_t kraj = 0;
};
Tvremena_unosa vremena_unosa(std::string_view red, bool srt);

// The lines of an entry's text part (the part after its times), as the
// kind's decoder splits it at "|"; memo_linija is left alone.
std::vector<std::string_view> linije_teksta_srt(std::string_view red);
std::vector<std::string_view> linije_teksta_sub(std::string_view red);

class indeks_unosa {
public:
    // Reads the start and end of every entry line (SRT: milliseconds, SUB:
    // frames) and sorts them by start.
    void izgradi(const lista_linija& linije, bool srt);
    void isprazni();
    // The entry number (1..N) whose interval holds t, 0 when none does. Of
    // overlapping entries the latest starting one that holds t wins when it
    // is also the last one started; otherwise the one that reaches furthest.
    std::int32_t unos_u(std::int64_t t) const;
    std::size_t broj() const { return unosi_.size(); }
    // True when entry k (1..N) is in the index with exactly these times, so
    // that a change of its text leaves the index as it is.
    bool ima_vremena(std::int32_t k, Tvremena_unosa v) const;

private:
    struct unos {
        std::int32_t pocetak;
        std::int32_t kraj;
        std::int32_t broj;
    };
    std::vector<unos> unosi_;             // sorted by start, then number
    std::vector<std::int32_t> najdalji_;  // index of the furthest end in 0..i
    std::vector<std::int32_t> mesto_;     // where entry k is in unosi_, by k - 1
};
