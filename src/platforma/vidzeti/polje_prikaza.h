// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A read-only one-line edit that shows a value (position, label): no Tab
// stop, never takes the focus by keyboard.
#pragma once

#include <QColor>
#include <QLineEdit>

#include <string>
#include <string_view>

class polje_prikaza : public QLineEdit {
public:
    explicit polje_prikaza(QWidget* parent = nullptr);

    void postavi_tekst(std::string_view tekst);  // bytes, current code page
    std::string tekst() const;
    void postavi_boje(const QColor& pozadina, const QColor& tekst);
};
