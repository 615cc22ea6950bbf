// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A list box drawn from a data-side list (lista_stavki). The view holds no
// copy of the items and nothing per row: a small model reads them on
// demand, and the view draws its fixed-height rows from the row index alone,
// so a list of a hundred million items costs no memory to show, and
// inserting or deleting an item of it stays instant (Qt's own list and table
// views keep a position or a header section per row and revisit every row
// after a change).
//
// Scrolling goes by whole items: the top row is always shown whole.
//
// Selection: single. The view follows lista.izaberi() without running the
// click; an index outside the list selects nothing. A change of the
// selection by the user (mouse, arrow keys, Home/End/PgUp/PgDn, typing)
// first selects the row in the list (lista.izaberi), then runs na_klik.
//
// Typing searches as Qt's views do (the first row from the current one on,
// round the end, whose text starts with what was typed, in any case), but
// in slices of a few milliseconds between which the window handles its
// events, so no key waits on a search through a hundred million rows.
#pragma once

#include "platforma/liste.h"
#include "platforma/vidzeti/fokus.h"

#include <QColor>
#include <QAbstractItemView>

#include <functional>
#include <memory>

class model_spiska;

class spisak : public QAbstractItemView, public ucesnik_fokusa {
public:
    explicit spisak(QWidget* parent = nullptr);
    ~spisak() override;

    // Shows `lista` and follows its changes from now on. A list is followed
    // by one view at a time: binding it to another view leaves this one
    // without rows. The list must outlive the view or be unbound (povezi
    // with another list) first.
    void povezi(lista_stavki& lista);
    lista_stavki* lista() const { return lista_; }
    // Redraws every item (after the current code page changed).
    void osvezi();

    void postavi_visinu_stavke(int visina);
    void postavi_boje(const QColor& pozadina, const QColor& tekst);

    // Runs when the user changes the selection (after lista.izaberi).
    std::function<void()> na_klik;

    // The row the view shows as selected, -1 for none.
    int izabrani_red() const;

    // QAbstractItemView
    QRect visualRect(const QModelIndex& indeks) const override;
    void scrollTo(const QModelIndex& indeks, ScrollHint nacin = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& tacka) const override;
    void keyboardSearch(const QString& tekst) override;
    // True while a search typed is still going through the rows.
    bool pretraga_u_toku() const;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    QModelIndex moveCursor(CursorAction radnja, Qt::KeyboardModifiers modifikatori) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& indeks,
                                                         const QEvent* e = nullptr) const override;
    int horizontalOffset() const override { return 0; }
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex&) const override { return false; }
    void setSelection(const QRect& pravougaonik, QItemSelectionModel::SelectionFlags nacin) override;
    QRegion visualRegionForSelection(const QItemSelection& izbor) const override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void rowsInserted(const QModelIndex& roditelj, int od, int do_) override;
    void paintEvent(QPaintEvent* e) override;

private:
    friend class model_spiska;
    void prati_izbor(int red);        // the list selected a row by program
    void posle_korisnikove_radnje();  // compares and runs the click
    int broj_redova() const;
    int prvi_red() const;  // the top row
    // Rows the viewport shows whole (at least 1).
    int celih_redova() const;
    // The scroll range after the row count or the height changed.
    void uskladi_klizac();
    // Type-to-search: the searches typed, each run where the last one ended.
    struct stanje_pretrage;
    void nastavi_pretragu();
    void prekini_pretragu();
    std::unique_ptr<stanje_pretrage> pretraga_;

    lista_stavki* lista_ = nullptr;
    model_spiska* model_ = nullptr;
    bool programski_ = false;
    int visina_ = 0;
};
