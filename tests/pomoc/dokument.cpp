// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "pomoc/dokument.h"

#include "subtitle/kontrole.h"

// Moves text between plain string vectors and the editor's own lists, which live in the shared
// object that kontrole() returns. What one test puts there stays for the next until the reset
// runs, and napuni_dokument adds to the entries it finds.
void resetuj_dokument()
{
    obrisi_liste();
    Tkontrole_editora& k = kontrole();
    k.memo_linija.isprazni();
    k.memo_srt1.isprazni();
    k.memo_srt2.isprazni();
    postavi_uslugu_progresa(nullptr);
}

std::vector<std::string> stavke(const lista_stavki& lista)
{
    std::vector<std::string> v;
    for (int i = 0; i < lista.broj(); ++i)
        v.push_back(lista.tekst(i));
    return v;
}

std::vector<std::string> redovi(const tekst_linije& linije)
{
    std::vector<std::string> v;
    for (int i = 0; i < linije.broj(); ++i)
        v.push_back(linije.linija(i));
    return v;
}

tekst_linije linije_od(const std::vector<std::string>& redovi)
{
    tekst_linije l;
    for (const std::string& s : redovi)
        l.dodaj(s);
    return l;
}

void napuni_dokument(lista_pozicija& pozicije, const std::vector<std::string>& unosi)
{
    Tkontrole_editora& k = kontrole();
    for (const std::string& u : unosi)
        k.linije.dodaj(u);
    // The count covers the whole entry list, so numbers and entries match only if both lists
    // started empty.
    pozicije.dodaj_brojeve(1, k.linije.broj());
}
