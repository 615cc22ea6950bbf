// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The find and replace window: non-modal, beside the editor. It only holds
// the search's values and buttons; the editor does the searching.
#pragma once

#include "un_izmene/pretraga.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class dijalog_pretrage : public QDialog {
public:
    explicit dijalog_pretrage(QWidget* parent);

    // "Pronadji" shows only the search, "Zameni" the replacement too.
    void otvori(bool sa_zamenom);
    Topcije_pretrage opcije() const;
    void postavi_stanje(const QString& tekst);

    QLineEdit* trazi = nullptr;
    QLineEdit* zamena = nullptr;
    QCheckBox* regularni_izraz = nullptr;
    QCheckBox* velika_mala = nullptr;
    QCheckBox* cele_reci = nullptr;
    QPushButton* sledeci = nullptr;
    QPushButton* prethodni = nullptr;
    QPushButton* zameni = nullptr;
    QPushButton* zameni_sve = nullptr;
    QLabel* stanje = nullptr;

    // Each runs through izvrsi_bezbedno.
    std::function<void()> na_sledeci, na_prethodni, na_zamenu, na_zamenu_svih;

private:
    QLabel* natpis_zamene_ = nullptr;
    bool postavljen_ = false;
};
