// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platforma/vidzeti/dugme.h"

#include "platforma/vidzeti/aplikacija.h"
#include "platforma/vidzeti/fokus.h"

// Both controls install the shared focus rules and forward a Qt signal to a handler checked at
// each firing.
dugme::dugme(QWidget* parent) : QPushButton(parent)
{
    ukljuci_pravila_fokusa();
    setFocusPolicy(Qt::ClickFocus);
    // Inside a QDialog, Enter could otherwise click this button.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        if (na_klik)
            izvrsi_bezbedno(na_klik);
    });
}

potvrda::potvrda(QWidget* parent) : QCheckBox(parent)
{
    ukljuci_pravila_fokusa();
    connect(this, &QCheckBox::toggled, this, [this] {
        // A setChecked made before the handler is assigned goes unreported.
        if (na_promenu)
            izvrsi_bezbedno(na_promenu);
    });
}
