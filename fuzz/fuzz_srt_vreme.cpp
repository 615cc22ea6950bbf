// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// SRT time texts: a text either fails with the conversion failure or gives a
// value whose own display form reads back to the same value.
#include "fuzz_pomoc.h"
#include "platforma/greske.h"
#include "un_srt/un_srt.h"

namespace {
bool ispravno(const Tsrt_vreme& v)
{
    return v.milisekunde >= 0 && v.milisekunde <= 999 && v.vreme >= 0 && v.vreme < 1;
}

void proveri_povratak(const Tsrt_vreme& v)
{
    std::string d = srt_vreme_u_prikaz(v);
    if (!ispravno(v))
        return;
    PROVERI(d.size() == 12);
    Tsrt_vreme w = srt_prikaz_u_vreme(d);
    PROVERI(w.milisekunde == v.milisekunde);
    PROVERI(srt_vreme_u_prikaz(w) == d);
    PROVERI(srt_zapis_u_vreme(srt_u_zapis(d)).milisekunde == v.milisekunde);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* p, std::size_t n)
{
    std::string_view t = kao_tekst(p, n);
    Tsrt_vreme a{}, b{};
    bool ima_a = false, ima_b = false;
    try {
        a = srt_prikaz_u_vreme(t);
        ima_a = true;
        proveri_povratak(a);
    } catch (const greska_konverzije&) {
    }
    try {
        b = srt_zapis_u_vreme(t);
        ima_b = true;
        proveri_povratak(b);
    } catch (const greska_konverzije&) {
    }
    // Conversions to text never fail, whatever the value.
    (void)srt_vreme_u_zapis(a);
    (void)srt_u_prikaz(t);
    (void)srt_u_zapis(t);
    if (ima_a && ima_b && ispravno(a) && ispravno(b)) {
        Tsrt_vreme z = srt_saberi(a, b);
        PROVERI(z.milisekunde >= 0 && z.milisekunde <= 999);
        Tsrt_vreme r = srt_oduzmi(z, b);
        PROVERI(r.milisekunde == a.milisekunde);
        PROVERI(srt_vreme_u_prikaz(r) == srt_vreme_u_prikaz(a));
    }
    return 0;
}
