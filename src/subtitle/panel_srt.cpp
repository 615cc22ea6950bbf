// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The SRT panel's handlers: its position list, text and time fields,
// the insert and delete buttons and the skip box.
#include "subtitle/subtitle.h"

#include "platforma/vidzeti/dugme.h"
#include "platforma/vidzeti/fokus.h"
#include "platforma/vidzeti/polje_prikaza.h"
#include "platforma/vidzeti/maskirano_polje.h"
#include "platforma/vidzeti/spisak.h"
#include "platforma/vidzeti/tekstualno_polje.h"
#include "subtitle/kontrole.h"
#include "subtitle/podesavanja.h"
#include "un_srt/un_srt.h"
#include "subtitle/prikaz_srt.h"
#include "un_str/un_str.h"

namespace {

// A time field was left: the current entry takes its time through `postavi`
// and the three fields show the entry again.
void izlaz_vremena(maskirano_polje* polje, void (*postavi)(std::int32_t, Tsrt_vreme))
{
    const std::int32_t p = srt_pozicija();
    if (p > 0) {
        const Tsrt_vreme t = srt_prikaz_u_vreme(polje->tekst());
        upisi_polje(polje->izmenjeno(), p, [&] { postavi(p, t); });
        srt_prikazi_vremena();
    }
    oboji(polje, clInfoBk);
}

}  // namespace

void Teditor::lista_pozicijasrtClick()
{
    const std::int32_t p = srt_pozicija();
    if (p <= 0) {
        obrisi_polja();
    } else {
        srt_prikazi_tekst();
        srt_prikazi_vremena();
    }
    kontrole().linije.izaberi(p - 1);
    // With nothing selected there is no position and no label to show.
    if (p < 0) {
        poz_listasrt->postavi_tekst("");
        poz_memorijesrt->postavi_tekst("");
    } else {
        srt_prikazi_poziciju();
    }
}

void Teditor::lista_pozicijasrtEnter()
{
    ulaz(lista_pozicijasrt, "Odabir reda");
}

void Teditor::lista_pozicijasrtExit()
{
    oboji(lista_pozicijasrt, clInfoBk);
}

void Teditor::edit_memosrtEnter()
{
    ulaz(edit_memosrt, "Izmena teksta");
}

void Teditor::edit_memostrExit()
{
    const std::int32_t p = srt_pozicija();
    if (p > 0) {
        // A character the document's code page cannot hold is refused, as
        // a bad time is: the entry keeps its line, the field what was typed.
        if (edit_memosrt->izmenjeno())
            edit_memosrt->proveri_kodnu_stranu();
        upisi_polje(edit_memosrt->izmenjeno(), p, [&] { srt_postavi_tekst(p, edit_memosrt->linije()); });
    }
    oboji(edit_memosrt, clInfoBk);
}

void Teditor::edit_vreme1srtEnter()
{
    ulaz(edit_vreme1srt, "Izmena pocetnog vremena");
}

void Teditor::edit_vreme1srtExit()
{
    izlaz_vremena(edit_vreme1srt, &srt_postavi_pocetak);
}

void Teditor::edit_vreme2srtEnter()
{
    ulaz(edit_vreme2srt, "Izmena krajnjeg vremena");
}

void Teditor::edit_vreme2srtExit()
{
    izlaz_vremena(edit_vreme2srt, &srt_postavi_kraj);
}

void Teditor::edit_razlikasrtEnter()
{
    ulaz(edit_razlikasrt, "Izmena trajanja");
}

void Teditor::edit_razlikasrtExit()
{
    const std::int32_t p = srt_pozicija();
    if (p > 0) {
        // The duration is read first, then the start.
        const Tsrt_vreme d = srt_prikaz_u_vreme(edit_razlikasrt->tekst());
        const Tsrt_vreme s = srt_prikaz_u_vreme(edit_vreme1srt->tekst());
        upisi_polje(edit_razlikasrt->izmenjeno(), p, [&] { srt_postavi_kraj(p, srt_saberi(s, d)); });
        srt_prikazi_vremena();
    }
    oboji(edit_razlikasrt, clInfoBk);
}

void Teditor::ubacisrtClick()
{
    ubaci_unos(vrsta_srt);
}

void Teditor::izbrisisrtClick()
{
    izbrisi_unos(vrsta_srt);
}

void Teditor::preskocisrtClick()
{
    const bool preskoci = preskocisrt->isChecked();
    podesavanja.postavi_preskoci_srt(preskoci);
    for (maskirano_polje* m : {edit_vreme1srt, edit_vreme2srt, edit_razlikasrt})
        postavi_tab_stop(m, !preskoci);
}
