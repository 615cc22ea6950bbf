// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "subtitle/subtitle.h"

#include "subtitle/podesavanja.h"

// The open dialog showed another folder: remember it for the next opening.
// The dialog keeps the process's current directory at the folder it shows.
void Teditor::dialog_otvoriFolderChange()
{
    podesavanja.postavi_poslednji_folder(tekuci_folder() + "/");
    // From the record, as cut to its 255 characters, so the next opening
    // starts there also when this one is cancelled.
    dialog_otvori.pocetni_folder = podesavanja.poslednji_folder();
}

// The open dialog closed, by a choice or a cancel: remember the filter
// selected in it (1-based).
void Teditor::dialog_otvoriClose()
{
    podesavanja.postavi_indeks_filtera(dialog_otvori.indeks_filtera);
}
