// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Buttons and check boxes of the panels.
//
// `dugme`: a push button with a picture that is no Tab stop but takes the
// focus on a mouse press, so the control left before runs its exit before
// the click acts. `na_klik` runs through izvrsi_bezbedno.
//
// Check boxes: a plain QCheckBox does. Connect its `toggled` signal (it
// fires on every change of state, by the user or by setChecked, and not
// when the state stays the same), not `clicked` (user only). `potvrda`
// does that wiring: `na_promenu` runs on every change of state.
#pragma once

#include <QCheckBox>
#include <QPushButton>

#include <functional>

class dugme : public QPushButton {
public:
    explicit dugme(QWidget* parent = nullptr);
    std::function<void()> na_klik;
};

class potvrda : public QCheckBox {
public:
    explicit potvrda(QWidget* parent = nullptr);
    std::function<void()> na_promenu;
};
