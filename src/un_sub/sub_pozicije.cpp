#include "subtitle/kontrole.h"
#include "un_str/un_str.h"
#include "un_sub/un_sub.h"

#include <algorithm>

std::int32_t sub_pozicija()
{
    return kontrole().lista_pozicijasub.izabran();
}

std::int32_t sub_memorija()
{
    const lista_pozicija& p = kontrole().lista_pozicijasub;
    return u_broj(p.tekst(p.izabran()));
}

// With no current position (an opened file without entries) the new entry
// goes first, as at the blank item, so that insert always works.
void sub_ubaci_red()
{
    Tkontrole_editora& k = kontrole();
    int p = std::max(sub_pozicija(), 0);
    k.linije.umetni(p, sub_prazan_red);
    k.lista_pozicijasub.umetni(p + 1, u_tekst(broj_redova()));
    k.lista_pozicijasub.izaberi(p + 1);
}

void sub_izbrisi_red()
{
    Tkontrole_editora& k = kontrole();
    int p = sub_pozicija();
    k.linije.obrisi(p - 1);
    k.lista_pozicijasub.izaberi(p - 1);
    k.lista_pozicijasub.obrisi(p);
}
