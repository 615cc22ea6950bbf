// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "subtitle/prikaz_srt.h"

#include "platforma/vidzeti/polje_prikaza.h"
#include "platforma/vidzeti/maskirano_polje.h"
#include "platforma/vidzeti/tekstualno_polje.h"
#include "subtitle/subtitle.h"
#include "un_srt/un_srt.h"
#include "un_str/un_str.h"

void srt_prikazi_vremena()
{
    // The position is read afresh for each field, as each field is filled
    // on its own.
    editor->edit_vreme1srt->postavi_tekst(srt_vreme_u_prikaz(srt_pocetno_vreme(srt_pozicija())));
    editor->edit_vreme2srt->postavi_tekst(srt_vreme_u_prikaz(srt_krajnje_vreme(srt_pozicija())));
    const Tsrt_vreme kraj = srt_krajnje_vreme(srt_pozicija());
    const Tsrt_vreme pocetak = srt_pocetno_vreme(srt_pozicija());
    editor->edit_razlikasrt->postavi_tekst(srt_vreme_u_prikaz(srt_oduzmi(kraj, pocetak)));
}

void srt_prikazi_tekst()
{
    editor->edit_memosrt->postavi_linije(srt_tekst(srt_pozicija()));
}

void srt_prikazi_poziciju()
{
    editor->poz_listasrt->postavi_tekst(u_tekst(srt_pozicija()));
    editor->poz_memorijesrt->postavi_tekst(u_tekst(srt_memorija()));
}
