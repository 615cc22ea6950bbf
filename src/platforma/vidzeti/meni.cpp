// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platforma/vidzeti/meni.h"

#include "platforma/vidzeti/aplikacija.h"

// Builds menu actions whose handlers run through izvrsi_bezbedno; an empty handler does nothing.
// dodaj_iskacucu_stavku extends dodaj_stavku, which connects through povezi_akciju. The action is
// also the connection's context, so the stored handler lives no longer than the action.
void povezi_akciju(QAction* akcija, std::function<void()> radnja)
{
    QObject::connect(akcija, &QAction::triggered, akcija, [radnja = std::move(radnja)] {
        if (radnja)
            izvrsi_bezbedno(radnja);
    });
}

QAction* dodaj_stavku(QMenu* meni, const QString& naslov, const QIcon& slika, std::function<void()> radnja)
{
    QAction* a = meni->addAction(slika, naslov);
    a->setIconVisibleInMenu(!slika.isNull());
    povezi_akciju(a, std::move(radnja));
    return a;
}

QMenu* napravi_iskacuci_meni(QWidget* vlasnik)
{
    auto* meni = new QMenu(vlasnik);
    vlasnik->setContextMenuPolicy(Qt::CustomContextMenu);
    // The request carries a point in the owner's coordinates, while popup wants a global one.
    QObject::connect(vlasnik, &QWidget::customContextMenuRequested, meni,
                     [vlasnik, meni](const QPoint& p) { meni->popup(vlasnik->mapToGlobal(p)); });
    return meni;
}

QAction* dodaj_iskacucu_stavku(QMenu* meni, QWidget* vlasnik, const QString& naslov, const QIcon& slika,
                               const QKeySequence& precica, std::function<void()> radnja)
{
    QAction* a = dodaj_stavku(meni, naslov, slika, std::move(radnja));
    a->setShortcut(precica);
    // The shortcut belongs to the owner control alone: in any other control
    // the same key does that control's own work.
    a->setShortcutContext(Qt::WidgetShortcut);
    // A widget shortcut fires only for widgets that hold the action, so being in the menu is not
    // enough for the owner's keys.
    vlasnik->addAction(a);
    return a;
}
