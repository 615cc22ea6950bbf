// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "subtitle/kontrole.h"

#include "platforma/greske.h"

#include <string>

namespace {
// Holds the editor's single document and the sink for its progress, and wraps document procedures
// so callers need not pass it.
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
    // Null selects the idle sink, because progres_dokumenta() dereferences aktivni without a
    // check.
    detalj_progresa::aktivni = p ? p : &bez_primaoca;
}

void postavi_uslugu_progresa(std::function<void(int)> usluga, const int* poslednji)
{
    static progres usluzni;
    // A later call replaces the receiver inside the same static object, so the installed pointer
    // stays valid.
    usluzni = progres(std::move(usluga), poslednji);
    postavi_progres_dokumenta(&usluzni);
}

const tekst_linije& van_memo_linije(const tekst_linije& linije, tekst_linije& kopija)
{
    return van_memo_linije(linije, kontrole().memo_linija, kopija);
}

void obrisi_liste()
{
    obrisi_liste(kontrole());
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
        // A write-back may change the line before it throws, so restore it first.
        vrati();
        throw;
    }
    vrati();
}
