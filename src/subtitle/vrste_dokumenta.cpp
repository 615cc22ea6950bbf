// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "subtitle/vrste_dokumenta.h"

#include "platforma/greske.h"
#include "un_str/un_str.h"

#include <algorithm>

const Tvrsta_dokumenta* vrsta_po_imenu(std::string_view ime)
{
    for (const Tvrsta_dokumenta& v : vrste_dokumenta)
        if (v.ime == ime)
            return &v;
    return nullptr;
}

const Tvrsta_dokumenta* vrsta_po_filteru(std::string_view filter)
{
    for (const Tvrsta_dokumenta& v : vrste_dokumenta)
        if (v.filter == filter)
            return &v;
    return nullptr;
}

const Tvrsta_dokumenta* vrsta_fajla(std::string_view ime_fajla)
{
    const std::string ekst = mala_slova(ekstenzija_fajla(ime_fajla));
    for (const Tvrsta_dokumenta& v : vrste_dokumenta)
        if (v.ekstenzija == ekst)
            return &v;
    return nullptr;
}

std::string ekstenzija_fajla(std::string_view ime)
{
    // On this system '/' is the only folder separator.
    const auto tacka = ime.rfind('.');
    if (tacka == std::string_view::npos || ime.find('/', tacka) != std::string_view::npos)
        return {};
    return std::string(ime.substr(tacka));
}

std::string ime_za_pamcenje(const std::string& ime, const Tvrsta_dokumenta* vrsta)
{
    if (!vrsta)
        throw greska("Nije otvoren nijedan dokument");
    const std::string trazena(vrsta->ekstenzija);
    const std::string ekst = ekstenzija_fajla(ime);
    // A name typed without an extension gets the document's one.
    if (ekst.empty())
        return ime + trazena;
    // Any other extension is refused: one kind's writer never runs over the
    // other kind's entry lines, and a name that is neither would write
    // nothing while the confirmation said it did.
    if (mala_slova(ekst) != trazena)
        throw greska("Dokument je " + std::string(vrsta->naziv) + ": ime fajla mora imati ekstenziju " + trazena);
    return ime;
}

std::string ponudjeno_ime(const std::string& ime, const Tvrsta_dokumenta* vrsta)
{
    if (ime.empty() || !vrsta)
        return ime;
    const std::string ekst = ekstenzija_fajla(ime);
    if (mala_slova(ekst) == vrsta->ekstenzija)
        return ime;
    return ime.substr(0, ime.size() - ekst.size()) + std::string(vrsta->ekstenzija);
}

std::string folder_fajla(const std::string& ime)
{
    const auto kosa = ime.rfind('/');
    if (kosa == std::string::npos)
        return {};
    return kosa == 0 ? std::string("/") : ime.substr(0, kosa);
}

// ---- position operations ---------------------------------------------------

std::int32_t Tvrsta_dokumenta::pozicija() const
{
    return lista().izabran();
}

std::int32_t Tvrsta_dokumenta::memorija() const
{
    const lista_pozicija& p = lista();
    return u_broj(p.tekst(p.izabran()));
}

// With no current position (an opened file without entries) the new entry
// goes first, as at the blank item, so that insert always works.
void Tvrsta_dokumenta::ubaci_red() const
{
    Tkontrole_editora& k = kontrole();
    lista_pozicija& l = lista();
    int p = std::max(pozicija(), 0);
    k.linije.umetni(p, prazan_red);
    l.umetni(p + 1, u_tekst(broj_redova()));
    l.izaberi(p + 1);
}

void Tvrsta_dokumenta::izbrisi_red() const
{
    Tkontrole_editora& k = kontrole();
    lista_pozicija& l = lista();
    int p = pozicija();
    k.linije.obrisi(p - 1);
    l.izaberi(p - 1);
    l.obrisi(p);
}
