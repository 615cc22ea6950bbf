// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platforma/vidzeti/statusna_traka.h"

#include "platforma/vidzeti/kodna_strana.h"

namespace {
// Places a row of sunken labels by hand, with no Qt layout, and converts their texts between bytes
// and QString on the way in and out. This width table drives both the placing, redone on each
// resize, and the computed left edges, so the two agree.
constexpr std::array<int, statusna_traka::broj_panela> sirine = {150, 100, 100, 50};
}

statusna_traka::statusna_traka(QWidget* parent) : QFrame(parent)
{
    for (auto& p : paneli_) {
        p = new QLabel(this);
        p->setFrameShape(QFrame::Panel);
        p->setFrameShadow(QFrame::Sunken);
        // Keeps QLabel from detecting rich text, so a text like <b> shows as typed.
        p->setTextFormat(Qt::PlainText);
        p->setIndent(2);
    }
    rasporedi();
}

void statusna_traka::postavi_tekst(int panel, std::string_view tekst)
{
    if (panel >= 0 && panel < broj_panela)
        paneli_[static_cast<std::size_t>(panel)]->setText(u_qstring(tekst));
}

std::string statusna_traka::tekst(int panel) const
{
    if (panel < 0 || panel >= broj_panela)
        return {};
    return u_bajtove(paneli_[static_cast<std::size_t>(panel)]->text());
}

QLabel* statusna_traka::panel(int i) const
{
    return i >= 0 && i < broj_panela ? paneli_[static_cast<std::size_t>(i)] : nullptr;
}

// Gives 0, 150, 250 and 350 for the panels; a negative index gives 0, one past the last 400.
int statusna_traka::pocetak_panela(int i) const
{
    int x = 0;
    for (int k = 0; k < i && k < broj_panela; ++k)
        x += sirine[static_cast<std::size_t>(k)];
    return x;
}

void statusna_traka::resizeEvent(QResizeEvent* e)
{
    QFrame::resizeEvent(e);
    rasporedi();
}

void statusna_traka::rasporedi()
{
    // Fixed widths; the last panel takes the rest of the bar.
    int x = 0;
    for (int i = 0; i < broj_panela; ++i) {
        int w = sirine[static_cast<std::size_t>(i)];
        // In a bar 600 wide the last panel starts at 350 and gets 250; below 400 it keeps 50 and
        // is cut off at the right.
        if (i == broj_panela - 1)
            w = std::max(w, width() - x);
        paneli_[static_cast<std::size_t>(i)]->setGeometry(x, 0, w, height());
        x += w;
    }
}
