// A list box drawn from a data-side list (lista_stavki). The view holds no
// copy of the items: a small model reads them on demand, so a list of a
// million items costs nothing to show. It is a one-column table without
// headers: its fixed-height rows need no per-item layout, so inserting or
// deleting an item of a million-item list stays instant (a list view lays
// every item out again after each change).
//
// Selection: single. The view follows lista.izaberi() without running the
// click; an index outside the list selects nothing. A change of the
// selection by the user (mouse, arrow keys, Home/End/PgUp/PgDn) first
// selects the row in the list (lista.izaberi), then runs na_klik.
#pragma once

#include "platforma/liste.h"
#include "platforma/vidzeti/fokus.h"

#include <QColor>
#include <QTableView>

#include <functional>

class model_spiska;

class spisak : public QTableView, public ucesnik_fokusa {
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

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    QModelIndex moveCursor(CursorAction radnja, Qt::KeyboardModifiers modifikatori) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& indeks,
                                                         const QEvent* e = nullptr) const override;

private:
    friend class model_spiska;
    void prati_izbor(int red);           // the list selected a row by program
    void posle_korisnikove_radnje();     // compares and runs the click

    lista_stavki* lista_ = nullptr;
    model_spiska* model_ = nullptr;
    bool programski_ = false;
    int visina_ = 0;
};
