// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "subtitle/subtitle.h"

#include "platforma/vidzeti/dugme.h"
#include "platforma/vidzeti/spisak.h"
#include "platforma/vidzeti/statusna_traka.h"
#include "subtitle/podesavanja.h"

#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>

namespace {

void pomeri_vertikalno(QWidget* w, int za)
{
    w->move(w->x(), w->y() + za);
}

}  // namespace

// Applies the settings record to the window: the open dialog's folder and
// filter, the "Preskoci" boxes, the line screen and the time groups. A flag
// byte other than 0 or 1 from a damaged file counts as set, as everywhere
// the record is read.
void Teditor::primeni_opcije()
{
    // The visibility flag, not the on-screen state: before the first showing
    // the line screen counts as shown, as it is laid out.
    const bool bilo_prikazano = !linije->isHidden();
    const bool prikazati = podesavanja.ekran_linija();

    dialog_otvori.pocetni_folder = podesavanja.poslednji_folder();
    // A box set to another state runs its handler (toggled), one set to the
    // state it has runs nothing.
    preskocisub->setChecked(podesavanja.preskoci_sub());
    preskocisrt->setChecked(podesavanja.preskoci_srt());
    dialog_otvori.indeks_filtera = podesavanja.indeks_filtera();

    linije->setVisible(prikazati);
    grupa_vremesub->setVisible(podesavanja.vreme_sub());
    grupa_vremesrt->setVisible(podesavanja.vreme_srt());

    if (bilo_prikazano == prikazati)
        return;

    // The current height, so a window scaled for another resolution moves
    // by its scaled amount.
    const int visina = linije->height();
    const int za = prikazati ? visina : -visina;
    const QSize klijent = klijentska_velicina();
    postavi_klijentsku_velicinu(klijent.width(), klijent.height() + za);
    pomeri_vertikalno(progresbar, za);
    pomeri_vertikalno(text_procenti, za);
    // The status bar keeps to the bottom edge of the client area.
    statusbar->move(statusbar->x(), klijent.height() + za - statusbar->height());

    centriraj();
}
