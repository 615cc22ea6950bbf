#include "subtitle/kontrole.h"

namespace {
std::function<void(int)>& usluga_progresa()
{
    static std::function<void(int)> u;
    return u;
}
}  // namespace

Tkontrole_editora& kontrole()
{
    static Tkontrole_editora k;
    return k;
}

void postavi_progres(int procenat)
{
    if (auto& u = usluga_progresa())
        u(procenat);
}

void postavi_uslugu_progresa(std::function<void(int)> usluga)
{
    usluga_progresa() = std::move(usluga);
}

const tekst_linije& van_memo_linije(const tekst_linije& linije, tekst_linije& kopija)
{
    if (&linije != &kontrole().memo_linija)
        return linije;
    kopija.dodeli(linije);
    return kopija;
}

void obrisi_liste()
{
    Tkontrole_editora& k = kontrole();
    k.lista_pozicijasub.isprazni();
    k.lista_pozicijasub.dodaj("");
    k.lista_pozicijasrt.isprazni();
    k.lista_pozicijasrt.dodaj("");
    k.linije.isprazni();
}

std::int32_t broj_redova()
{
    return kontrole().linije.broj();
}
