// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "subtitle/kontrole.h"

#include "platforma/greske.h"

#include <string>

namespace {
progres bez_primaoca;  // goes nowhere
}  // namespace

Tkontrole_editora& kontrole()
{
    static Tkontrole_editora k;
    return k;
}

progres* detalj_progresa::aktivni = &bez_primaoca;

void postavi_progres_dokumenta(progres* p)
{
    detalj_progresa::aktivni = p ? p : &bez_primaoca;
}

void postavi_uslugu_progresa(std::function<void(int)> usluga, const int* poslednji)
{
    static progres usluzni;
    usluzni = progres(std::move(usluga), poslednji);
    postavi_progres_dokumenta(&usluzni);
}

const tekst_linije& van_memo_linije(const tekst_linije& linije, tekst_linije& kopija)
{
    if (&linije != &kontrole().memo_linija)
        return linije;
    kopija.dodeli(linije);
    return kopija;
}

void pocni_red_unosa(std::string& s, std::size_t vremena, const tekst_linije* tekst)
{
    const int n = tekst ? tekst->broj() : 0;
    std::size_t duzina = vremena;
    for (int i = 0; i < n; ++i)
        duzina += tekst->pogled(i).size() + (i + 1 < n ? 1 : 0);
    if (duzina > najduza_stavka)
        throw greska_duzine::predugacak_red(duzina);
    s.clear();
    s.reserve(duzina);
}

void dodaj_tekst_unosa(std::string& s, const tekst_linije* tekst)
{
    const int n = tekst ? tekst->broj() : 0;
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            s += '|';
        s += tekst->pogled(i);
    }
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

void upisi_polje(bool izmenjeno, std::int32_t k, const std::function<void()>& upis)
{
    if (izmenjeno) {
        upis();
        return;
    }
    lista_linija& l = kontrole().linije;
    const std::string pre = l.tekst(k - 1);
    // Put back only what changed: a write-back that keeps the line stores
    // it as before.
    const auto vrati = [&] {
        if (l.pogled(k - 1) != pre)
            l.postavi(k - 1, pre);
    };
    try {
        upis();
    } catch (...) {
        vrati();
        throw;
    }
    vrati();
}
