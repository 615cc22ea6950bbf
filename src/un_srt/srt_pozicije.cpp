// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The SRT twins of the position operations; both kinds share one
// implementation in vrste_dokumenta.cpp.
#include "subtitle/vrste_dokumenta.h"

std::int32_t srt_pozicija()
{
    return vrsta_srt.pozicija();
}

std::int32_t srt_memorija()
{
    return vrsta_srt.memorija();
}

void srt_ubaci_red()
{
    vrsta_srt.ubaci_red();
}

void srt_izbrisi_red()
{
    vrsta_srt.izbrisi_red();
}
