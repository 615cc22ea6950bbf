// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The timing tools over the window's document, kontrole(), with its
// progress sink, as the window and its tests name them.
#include "subtitle/kontrole.h"
#include "un_vremena/un_vremena.h"

Tishod_vremena srt_pomeri_vremena(std::int64_t pomak_ms, std::int32_t od_pozicije)
{
    return srt_pomeri_vremena(kontrole(), progres_dokumenta(), pomak_ms, od_pozicije);
}

Tishod_vremena sub_pomeri_vremena(std::int64_t pomak_frejmova, std::int32_t od_pozicije)
{
    return sub_pomeri_vremena(kontrole(), progres_dokumenta(), pomak_frejmova, od_pozicije);
}

Tishod_vremena srt_sinhronizuj(std::int32_t i, std::int64_t novo_i, std::int32_t j, std::int64_t novo_j)
{
    return srt_sinhronizuj(kontrole(), progres_dokumenta(), i, novo_i, j, novo_j);
}

Tishod_vremena sub_sinhronizuj(std::int32_t i, std::int64_t novo_i, std::int32_t j, std::int64_t novo_j)
{
    return sub_sinhronizuj(kontrole(), progres_dokumenta(), i, novo_i, j, novo_j);
}

Tishod_vremena sub_promeni_broj_frejmova(Tbroj_frejmova r1, Tbroj_frejmova r2)
{
    return sub_promeni_broj_frejmova(kontrole(), progres_dokumenta(), r1, r2);
}

Tishod_vremena srt_u_sub(Tbroj_frejmova r)
{
    return srt_u_sub(kontrole(), progres_dokumenta(), r);
}

Tishod_vremena sub_u_srt(Tbroj_frejmova r)
{
    return sub_u_srt(kontrole(), progres_dokumenta(), r);
}
