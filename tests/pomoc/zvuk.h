// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Media for the waveform's tests, made at test time by ffmpeg from its
// built-in sources: a tone that sounds only inside known intervals.
#pragma once

#include <string>
#include <vector>

struct interval_ms {
    long long od;
    long long do_;
};

// Runs ffmpeg with these arguments (after -nostdin -v error -y); true when
// it made the file.
bool ffmpeg(const std::vector<std::string>& argumenti);

// A 1 kHz sine at 48 kHz, amplitude 0.75 inside the intervals and silent
// elsewhere, `sekundi` long, `kanala` channels, coded by `kodek` ("aac",
// "pcm_s16le", "flac", ...) into `izlaz`. The gate opens and closes on whole
// milliseconds: the source gives frames of 48 samples. `pozadina` > 0
// leaves the tone at that amplitude between the intervals (so that a coded
// stream's bytes follow its time).
bool napravi_ton(const std::string& izlaz, double sekundi, const std::vector<interval_ms>& kad,
                 const std::string& kodek, int kanala = 2, double pozadina = 0);
