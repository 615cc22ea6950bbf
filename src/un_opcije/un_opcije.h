// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The options dialog: three display settings of the editor window (the
// line screen and the two time groups). Created hidden at start and shown
// modeless from the menu "Podesavanje Opcija"; it changes the settings
// record in memory only.
#pragma once

#include "platforma/vidzeti/forma.h"

#include "ui_opcije.h"

class QKeyEvent;

// The controls are the layout's own (Ui::opcije_raspored), under the names
// it gives them: Panel1, PageControl, the three TabSheets with their group
// and box (prikaz_linija, prikaz_vremesub, prikaz_vremesrt), Panel2 with
// dugme_OK and dugme_cansel.
class Topcije : public forma, public Ui::opcije_raspored {
public:
    explicit Topcije(QWidget* parent = nullptr);
    ~Topcije() override;

    // ---- events ------------------------------------------------------------
    // Each time the dialog becomes active: the boxes show the record again,
    // so ticks not confirmed with OK are gone.
    void FormActivate();
    // Stores the three boxes, applies the settings to the editor, hides.
    void dugme_OKClick();
    void dugme_canselClick();

protected:
    void na_prikaz() override;
    void na_aktivaciju() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool vec_prikazan_ = false;
};

extern Topcije* opcije;
