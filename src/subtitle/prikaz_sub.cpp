// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "subtitle/prikaz_sub.h"

#include "platforma/vidzeti/polje_prikaza.h"
#include "platforma/vidzeti/maskirano_polje.h"
#include "platforma/vidzeti/tekstualno_polje.h"
#include "subtitle/subtitle.h"
#include "un_str/un_str.h"
#include "un_sub/un_sub.h"

#include <cstdint>

// Fills the SUB panel one way, from the entry at sub_pozicija() to the widgets; nothing here reads
// a widget back, so a caller runs these functions again once the position or the entry has
// changed.
void sub_prikazi_vremena()
{
    // Read once, so that the start, the end and the difference come from one entry.
    const std::int32_t p = sub_pozicija();
    editor->edit_vreme1sub->postavi_tekst(u_tekst(sub_pocetni_frejm(p)));
    editor->edit_vreme2sub->postavi_tekst(u_tekst(sub_krajnji_frejm(p)));
    // Frames of any size: the difference wraps as a 32-bit value does.
    editor->edit_razlikasub->postavi_tekst(u_tekst(razlika_32(sub_krajnji_frejm(p), sub_pocetni_frejm(p))));
}

void sub_prikazi_tekst()
{
    editor->edit_memosub->postavi_linije(sub_tekst(sub_pozicija()));
}

void sub_prikazi_poziciju()
{
    editor->poz_listasub->postavi_tekst(u_tekst(sub_pozicija()));
    editor->poz_memorijesub->postavi_tekst(u_tekst(sub_memorija()));
}
