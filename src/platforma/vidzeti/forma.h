// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Top-level windows. `forma` is a plain window (dialogs, the wait notice);
// `glavna_forma` is the main window with a menu bar, whose client area is
// the central widget below the menu.
//
// The hooks run through izvrsi_bezbedno: a failure in them is shown and the
// window goes on (it is shown, activated as usual). A failure in
// na_zatvaranje abandons the close, and so does a false result, quietly.
#pragma once

#include "platforma/vidzeti/aplikacija.h"
#include "platforma/vidzeti/fokus.h"

#include <QCloseEvent>
#include <QEvent>
#include <QMainWindow>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QShowEvent>
#include <QWidget>

// Where a window of outer size `prozor` lands when centred on `desktop`:
// half the free room, rounded toward zero, never above or left of the
// desktop's corner.
QPoint polozaj_centra(const QRect& desktop, const QSize& prozor);
// The whole desktop: the union of all screens' geometry.
QRect ceo_desktop();
// A shown window's outer rectangle, its frame as the window system has it
// now; a hidden window's as Qt last knew it.
QRect okvir_prozora(const QWidget* prozor);
// Moves a window so that the top left corner of its outer rectangle (as
// okvir_prozora has it) lands on `mesto`.
void premesti_okvir(QWidget* prozor, QPoint mesto);

// Shared by both kinds of window: border icons, centring, and the hooks,
// each run through the one guard (izvrsi_bezbedno).
Qt::WindowFlags zastavice_ivica(bool sistemski_meni, bool minimizuj, bool maksimizuj);
void centriraj_prozor(QWidget* prozor);
// Draws a shown window now, while a command holds the event loop: waits a
// little for the window system to map it (so that the drawing is not lost),
// letting no user input through, then paints it whole.
void iscrtaj_odmah(QWidget* prozor);

template <class Osnova>
class prozor_sa_kukama : public Osnova {
public:
    explicit prozor_sa_kukama(QWidget* parent = nullptr) : Osnova(parent) { ukljuci_pravila_fokusa(); }

    // Border icons; without the system menu there are none at all (no close
    // box). Set them before the window is first shown.
    void postavi_ivice(bool sistemski_meni, bool minimizuj, bool maksimizuj)
    {
        this->setWindowFlags(zastavice_ivica(sistemski_meni, minimizuj, maksimizuj));
    }
    // Centre on the whole desktop by the window's outer size.
    void centriraj() { centriraj_prozor(this); }

protected:
    virtual void na_prikaz() {}                    // each time the window is shown
    virtual void na_aktivaciju() {}                // each time it becomes the active window
    virtual bool na_zatvaranje() { return true; }  // a close attempt; false or a failure abandons it

    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::WindowActivate)
            izvrsi_bezbedno([this] { na_aktivaciju(); });
        return Osnova::event(e);
    }
    void showEvent(QShowEvent* e) override
    {
        Osnova::showEvent(e);
        if (!e->spontaneous())
            izvrsi_bezbedno([this] { na_prikaz(); });
    }
    void closeEvent(QCloseEvent* e) override
    {
        bool zatvori = false;
        if (izvrsi_bezbedno([&] { zatvori = na_zatvaranje(); }) && zatvori)
            e->accept();
        else
            e->ignore();
    }
};

class forma : public prozor_sa_kukama<QWidget> {
public:
    using prozor_sa_kukama::prozor_sa_kukama;

    // Fixed client size; the window cannot be resized.
    void postavi_klijentsku_velicinu(int w, int h);
    QSize klijentska_velicina() const;
    // With no system menu the window has no border icons at all. A window
    // manager's frame always brings a close box (and most a minimise box
    // too), so such a window draws its own border and caption instead, 4 px
    // and 19 px as a dialog frame at 96 dpi, and is moved by its caption.
    // The controls already placed move into the client area inside it.
    void postavi_ivice(bool sistemski_meni, bool minimizuj, bool maksimizuj);
    // The client area inside the own frame, or the window itself.
    QWidget* klijent() { return klijent_ ? klijent_ : this; }

    static constexpr int ivica = 4;
    static constexpr int naslov = 19;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    QWidget* klijent_ = nullptr;
};

class glavna_forma : public prozor_sa_kukama<QMainWindow> {
public:
    using prozor_sa_kukama::prozor_sa_kukama;

    // The client area is the central widget (created here when the layout
    // does not set one); its size is fixed, the menu bar comes on top.
    void postavi_klijentsku_velicinu(int w, int h);
    QSize klijentska_velicina() const;
};
