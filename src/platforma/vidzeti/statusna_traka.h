// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The status bar: four panels of widths 150, 100, 100 and 50; the last
// stretches to the right edge. Texts are document bytes in the current
// code page (the program's own texts are plain ASCII).
#pragma once

#include <QFrame>
#include <QLabel>

#include <array>
#include <string>
#include <string_view>

class statusna_traka : public QFrame {
public:
    explicit statusna_traka(QWidget* parent = nullptr);

    static constexpr int broj_panela = 4;
    // A panel outside 0..3: nothing happens / an empty text.
    void postavi_tekst(int panel, std::string_view tekst);
    std::string tekst(int panel) const;
    QLabel* panel(int i) const;
    // Left edge of a panel within the bar.
    int pocetak_panela(int i) const;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void rasporedi();
    std::array<QLabel*, broj_panela> paneli_{};
};
