#include "subtitle/kontrole.h"
#include "un_srt/un_srt.h"
#include "un_str/un_str.h"

#include <algorithm>

std::int32_t srt_pozicija()
{
    return kontrole().lista_pozicijasrt.izabran();
}

std::int32_t srt_memorija()
{
    const lista_pozicija& p = kontrole().lista_pozicijasrt;
    return u_broj(p.tekst(p.izabran()));
}

// With no current position (an opened file without entries) the new entry
// goes first, as at the blank item, so that insert always works.
void srt_ubaci_red()
{
    Tkontrole_editora& k = kontrole();
    int p = std::max(srt_pozicija(), 0);
    k.linije.umetni(p, srt_prazan_red);
    k.lista_pozicijasrt.umetni(p + 1, u_tekst(broj_redova()));
    k.lista_pozicijasrt.izaberi(p + 1);
}

void srt_izbrisi_red()
{
    Tkontrole_editora& k = kontrole();
    int p = srt_pozicija();
    k.linije.obrisi(p - 1);
    k.lista_pozicijasrt.izaberi(p - 1);
    k.lista_pozicijasrt.obrisi(p);
}
