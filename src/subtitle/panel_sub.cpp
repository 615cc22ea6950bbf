// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The SUB panel's handlers: its position list, text and time fields,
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
#include "un_sub/un_sub.h"
#include "subtitle/prikaz_sub.h"
#include "un_str/un_str.h"

namespace {

// A frame field was left: the current entry takes its frame through
// `postavi` and the three fields show the entry again.
void izlaz_frejma(maskirano_polje* polje, void (*postavi)(std::int32_t, std::int32_t))
{
    const std::int32_t p = sub_pozicija();
    if (p > 0) {
        const std::int32_t f = u_broj(polje->tekst());
        upisi_polje(polje->izmenjeno(), p, [&] { postavi(p, f); });
        sub_prikazi_vremena();
    }
    oboji(polje, clInfoBk);
}

}  // namespace

void Teditor::lista_pozicijasubClick()
{
    const std::int32_t p = sub_pozicija();
    if (p <= 0) {
        obrisi_polja();
    } else {
        sub_prikazi_tekst();
        sub_prikazi_vremena();
    }
    kontrole().linije.izaberi(p - 1);
    if (p < 0) {
        poz_listasub->postavi_tekst("");
        poz_memorijesub->postavi_tekst("");
    } else {
        sub_prikazi_poziciju();
    }
}

void Teditor::lista_pozicijasubEnter()
{
    ulaz(lista_pozicijasub, "Odabir reda");
}

void Teditor::lista_pozicijasubExit()
{
    oboji(lista_pozicijasub, clInfoBk);
}

void Teditor::edit_memosubEnter()
{
    ulaz(edit_memosub, "Izmena teksta");
}

void Teditor::edit_memosubExit()
{
    const std::int32_t p = sub_pozicija();
    if (p > 0) {
        // A character the document's code page cannot hold is refused, as
        // a bad time is: the entry keeps its line, the field what was typed.
        if (edit_memosub->izmenjeno())
            edit_memosub->proveri_kodnu_stranu();
        upisi_polje(edit_memosub->izmenjeno(), p, [&] { sub_postavi_tekst(p, edit_memosub->linije()); });
    }
    oboji(edit_memosub, clInfoBk);
}

void Teditor::edit_vreme1subEnter()
{
    ulaz(edit_vreme1sub, "Izmena pocetnog vremena");
}

void Teditor::edit_vreme1subExit()
{
    izlaz_frejma(edit_vreme1sub, &sub_postavi_pocetak);
}

void Teditor::edit_vreme2subEnter()
{
    ulaz(edit_vreme2sub, "Izmena krajnjeg vremena");
}

void Teditor::edit_vreme2subExit()
{
    izlaz_frejma(edit_vreme2sub, &sub_postavi_kraj);
}

void Teditor::edit_razlikasubEnter()
{
    ulaz(edit_razlikasub, "Izmena trajanja");
}

void Teditor::edit_razlikasubExit()
{
    const std::int32_t p = sub_pozicija();
    if (p > 0) {
        const std::int32_t a = u_broj(edit_vreme1sub->tekst());
        const std::int32_t b = u_broj(edit_razlikasub->tekst());
        // Frames of any size: the sum wraps as a 32-bit value does.
        upisi_polje(edit_razlikasub->izmenjeno(), p, [&] { sub_postavi_kraj(p, zbir_32(a, b)); });
        sub_prikazi_vremena();
    }
    oboji(edit_razlikasub, clInfoBk);
}

void Teditor::ubacisubClick()
{
    ubaci_unos(vrsta_sub);
}

void Teditor::izbrisisubClick()
{
    izbrisi_unos(vrsta_sub);
}

void Teditor::preskocisubClick()
{
    const bool preskoci = preskocisub->isChecked();
    podesavanja.postavi_preskoci_sub(preskoci);
    for (maskirano_polje* m : {edit_vreme1sub, edit_vreme2sub, edit_razlikasub})
        postavi_tab_stop(m, !preskoci);
}
