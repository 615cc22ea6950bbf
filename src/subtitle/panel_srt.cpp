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
#include "un_srt/un_srt_prikaz.h"
#include "un_str/un_str.h"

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
    poruka_statusa("Odabir reda");
    oboji(lista_pozicijasrt, clWindow);
}

void Teditor::lista_pozicijasrtExit()
{
    oboji(lista_pozicijasrt, clInfoBk);
}

void Teditor::edit_memosrtEnter()
{
    poruka_statusa("Izmena teksta");
    oboji(edit_memosrt, clWindow);
}

void Teditor::edit_memostrExit()
{
    const std::int32_t p = srt_pozicija();
    if (p > 0)
        upisi_polje(edit_memosrt->izmenjeno(), p, [&] { srt_postavi_tekst(p, edit_memosrt->linije()); });
    oboji(edit_memosrt, clInfoBk);
}

void Teditor::edit_vreme1srtEnter()
{
    poruka_statusa("Izmena pocetnog vremena");
    oboji(edit_vreme1srt, clWindow);
}

void Teditor::edit_vreme1srtExit()
{
    const std::int32_t p = srt_pozicija();
    if (p > 0) {
        const Tsrt_vreme t = srt_prikaz_u_vreme(edit_vreme1srt->tekst());
        upisi_polje(edit_vreme1srt->izmenjeno(), p, [&] { srt_postavi_pocetak(p, t); });
        srt_prikazi_vremena();
    }
    oboji(edit_vreme1srt, clInfoBk);
}

void Teditor::edit_vreme2srtEnter()
{
    poruka_statusa("Izmena krajnjeg vremena");
    oboji(edit_vreme2srt, clWindow);
}

void Teditor::edit_vreme2srtExit()
{
    const std::int32_t p = srt_pozicija();
    if (p > 0) {
        const Tsrt_vreme t = srt_prikaz_u_vreme(edit_vreme2srt->tekst());
        upisi_polje(edit_vreme2srt->izmenjeno(), p, [&] { srt_postavi_kraj(p, t); });
        srt_prikazi_vremena();
    }
    oboji(edit_vreme2srt, clInfoBk);
}

void Teditor::edit_razlikasrtEnter()
{
    poruka_statusa("Izmena trajanja");
    oboji(edit_razlikasrt, clWindow);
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
    // Nothing selected counts as the blank item: the new entry comes first.
    if (srt_pozicija() < 0)
        kontrole().lista_pozicijasrt.izaberi(0);
    srt_ubaci_red();
    lista_pozicijasrtClick();
    prikazi_memoriju(broj_redova());
}

void Teditor::izbrisisrtClick()
{
    if (srt_pozicija() <= 0)
        return;
    srt_izbrisi_red();
    lista_pozicijasrtClick();
    prikazi_memoriju(broj_redova());
}

void Teditor::preskocisrtClick()
{
    const bool preskoci = preskocisrt->isChecked();
    podesavanja.postavi_preskoci_srt(preskoci);
    for (maskirano_polje* m : {edit_vreme1srt, edit_vreme2srt, edit_razlikasrt})
        postavi_tab_stop(m, !preskoci);
}
