// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The editor window's services: the status bar's texts, the progress
// display and the wait notice, emptying the panels' fields, and each
// panel's insert and delete.
#include "subtitle/subtitle.h"

#include "platforma/vidzeti/forma.h"
#include "platforma/vidzeti/maskirano_polje.h"
#include "platforma/vidzeti/statusna_traka.h"
#include "platforma/vidzeti/tekstualno_polje.h"
#include "subtitle/kontrole.h"
#include "un_obavestenje/un_obavestenje.h"
#include "un_str/un_str.h"

#include <QLabel>
#include <QProgressBar>

void Teditor::poruka_statusa(std::string_view tekst)
{
    statusbar->postavi_tekst(0, tekst);
}

void Teditor::prikazi_memoriju(std::int32_t broj)
{
    statusbar->postavi_tekst(1, "Memorija= " + u_tekst(broj));
}

void Teditor::postavi_progres(int procenat)
{
    progres_.postavi(procenat);
}

void Teditor::prikazi_progres(int procenat)
{
    text_procenti->setText(QString::fromStdString(u_tekst(procenat) + " %"));
    text_procenti->adjustSize();
    // A visible bar repaints itself at every new percent; the drawing is
    // left to the sink's rule.
    progresbar->setUpdatesEnabled(false);
    progresbar->setValue(procenat);
    progresbar->setUpdatesEnabled(true);
    // No events are handled while a file is read, so the change is drawn
    // here, when the sink says so.
    if (progresbar->isVisible() && progres_.crtati(procenat))
        nacrtaj_progres();
}

void Teditor::nacrtaj_progres()
{
    // The bar and its percent in one pass: each drawing of its own waits
    // for the screen.
    if (QWidget* p = progresbar->parentWidget(); p && p == text_procenti->parentWidget()) {
        p->repaint(progresbar->geometry() | text_procenti->geometry());
    } else {
        text_procenti->repaint();
        progresbar->repaint();
    }
}

void Teditor::pokreni_progres(const std::function<void()>& dok_se_prikazuje)
{
    progres_.od_pocetka();  // the first change of this run is drawn
    postavi_progres(0);
    progresbar->show();
    text_procenti->show();
    // The command that follows handles no events: what is shown now must
    // be drawn now.
    nacrtaj_progres();
    if (form_obavestenje)
        form_obavestenje->show();
    if (dok_se_prikazuje)
        dok_se_prikazuje();
    if (form_obavestenje)
        iscrtaj_odmah(form_obavestenje);
}

void Teditor::zavrsi_progres()
{
    // Hidden first: a visible bar set back to 0 repaints itself at once,
    // only to vanish.
    progresbar->hide();
    text_procenti->hide();
    if (form_obavestenje)
        form_obavestenje->hide();
    postavi_progres(0);
}

void Teditor::tekst_obavestenja(const std::string& tekst)
{
    if (form_obavestenje) {
        form_obavestenje->postavi_tekst(tekst);
        if (form_obavestenje->isVisible())
            form_obavestenje->repaint();
    }
}

void Teditor::obrisi_polja()
{
    edit_memosub->isprazni();
    edit_vreme1sub->isprazni();
    edit_vreme2sub->isprazni();
    edit_razlikasub->isprazni();
    edit_memosrt->isprazni();
    edit_vreme1srt->isprazni();
    edit_vreme2srt->isprazni();
    edit_razlikasrt->isprazni();
}

void Teditor::ubaci_unos(const Tvrsta_dokumenta& vrsta)
{
    // Nothing selected counts as the blank item: the new entry comes first.
    if (vrsta.pozicija() < 0)
        vrsta.lista().izaberi(0);
    vrsta.ubaci_red();
    (this->*panel(vrsta).klik)();
    prikazi_memoriju(broj_redova());
}

void Teditor::izbrisi_unos(const Tvrsta_dokumenta& vrsta)
{
    if (vrsta.pozicija() <= 0)
        return;
    vrsta.izbrisi_red();
    (this->*panel(vrsta).klik)();
    prikazi_memoriju(broj_redova());
}
