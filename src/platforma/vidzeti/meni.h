// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Menu helpers. Every action runs its handler through izvrsi_bezbedno.
//
// A popup menu belongs to one control (a position list): it opens on a
// right click there, and its shortcuts (Ins, Del) act only while that
// control has the keyboard focus; in a text or time field the same keys
// edit the text.
#pragma once

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QString>

#include <functional>

// Connects an existing action (e.g. one made by a .ui layout) to a handler.
void povezi_akciju(QAction* akcija, std::function<void()> radnja);

// A new item of a menu with an optional picture; no shortcut.
QAction* dodaj_stavku(QMenu* meni, const QString& naslov, const QIcon& slika, std::function<void()> radnja);

// A popup menu of `vlasnik`, shown on its context-menu request.
QMenu* napravi_iskacuci_meni(QWidget* vlasnik);

// A popup item whose shortcut acts only while `vlasnik` holds the focus.
QAction* dodaj_iskacucu_stavku(QMenu* meni, QWidget* vlasnik, const QString& naslov, const QIcon& slika,
                               const QKeySequence& precica, std::function<void()> radnja);
