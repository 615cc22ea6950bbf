// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The SUB twins of the position operations; both kinds share one
// implementation in vrste_dokumenta.cpp.
#include "subtitle/vrste_dokumenta.h"

std::int32_t sub_pozicija()
{
    return vrsta_sub.pozicija();
}

std::int32_t sub_memorija()
{
    return vrsta_sub.memorija();
}

void sub_ubaci_red()
{
    vrsta_sub.ubaci_red();
}

void sub_izbrisi_red()
{
    vrsta_sub.izbrisi_red();
}
