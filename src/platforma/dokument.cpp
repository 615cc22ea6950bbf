// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platforma/dokument.h"

#include "platforma/greske.h"

// Resets a document's lists and composes entry text; pocni_red_unosa must run before
// dodaj_tekst_unosa, which only appends.
void obrisi_liste(Tdokument& d)
{
    d.lista_pozicijasub.isprazni();
    d.lista_pozicijasub.dodaj("");
    d.lista_pozicijasrt.isprazni();
    d.lista_pozicijasrt.dodaj("");
    d.linije.isprazni();
}

const tekst_linije& van_memo_linije(const tekst_linije& linije, const tekst_linije& memo, tekst_linije& kopija)
{
    // Addresses are compared, not contents, so an equal list stored elsewhere is not copied.
    if (&linije != &memo)
        return linije;
    kopija.dodeli(linije);
    return kopija;
}

void pocni_red_unosa(std::string& s, std::size_t vremena, const tekst_linije* tekst)
{
    const int n = tekst ? tekst->broj() : 0;
    std::size_t duzina = vremena;
    // Each line but the last adds one byte for its bar: 10 bytes of times with "ab" and "cde" give
    // 10 + 3 + 3 = 16.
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
        // An empty line still keeps its bar: "a", "", "b" become a||b.
        if (i > 0)
            s += '|';
        s += tekst->pogled(i);
    }
}
