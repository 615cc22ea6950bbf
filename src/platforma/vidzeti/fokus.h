// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The focus rules of every window, in one place.
//
//  1. Leaving a control runs its exit before the next control's enter. Both
//     are driven from one application-wide event filter on FocusOut and
//     FocusIn; the exit runs on every leave, changed or not.
//  2. A mouse press on a list or button moves the focus before the click
//     acts (Qt gives click focus before it delivers the press; a press on
//     a window that is not active yet activates it first, so this holds
//     there too).
//  3. Hiding a container takes the focus from the control inside it and
//     runs that control's exit at that moment; nothing else takes the focus.
//     A control inside a hidden container cannot take the focus.
//  4. A control may refuse to be left (a masked field with an incomplete
//     change): the focus stays, its exit does not run, and the mouse press
//     that tried to move the focus is dropped.
//
// Enter and exit follow the window's own current control: switching to
// another window, opening a popup menu or a message box runs neither.
#pragma once

#include <QWidget>

#include <functional>
#include <initializer_list>
#include <vector>

// A control that takes part in the focus rules. Its handlers run through
// izvrsi_bezbedno.
class ucesnik_fokusa {
public:
    virtual ~ucesnik_fokusa() = default;

    std::function<void()> na_ulaz;   // the control became current
    std::function<void()> na_izlaz;  // the control was left

    // True while the control must not be left.
    virtual bool odbija_izlaz() const { return false; }
    // The refusal itself (beep and message); the focus is already back.
    virtual void odbij_izlaz() {}
    // The focus was taken by force (its container hidden) while refusing:
    // the control drops its change.
    virtual void napusti_izmenu() {}
};

// Installs the rules once for the whole application; every control of this
// layer does it in its constructor, so calling it is rarely needed.
void ukljuci_pravila_fokusa();

// Hides a container; the control inside it that holds the focus is left
// first (its exit runs now) and no other control takes the focus. A plain
// hide() of a container behaves the same once the rules are on.
void sakrij(QWidget* kontejner);

// Gives the focus to w unless w (or a container of it) is hidden or
// disabled. Returns whether w holds the focus afterwards.
bool daj_fokus(QWidget* w);

// Tab stop or not: Qt::StrongFocus or Qt::ClickFocus (still reachable by
// mouse). A control with Qt::NoFocus stays so.
void postavi_tab_stop(QWidget* w, bool tab_stop);
bool je_tab_stop(const QWidget* w);

// The Tab order of the given controls, in this order.
void postavi_redosled_taba(const std::vector<QWidget*>& redosled);

// The control of w's window whose enter ran last and whose exit has not
// run yet (nullptr for none).
QWidget* trenutna_kontrola(const QWidget* prozor);
