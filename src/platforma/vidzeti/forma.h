// Top-level windows. `forma` is a plain window (dialogs, the wait notice);
// `glavna_forma` is the main window with a menu bar, whose client area is
// the central widget below the menu.
//
// The hooks run through izvrsi_bezbedno: a failure in them is shown and the
// window goes on (it is shown, activated as usual). A failure in
// na_zatvaranje abandons the close.
#pragma once

#include <QMainWindow>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

// Where a window of outer size `prozor` lands when centred on `desktop`:
// half the free room, rounded toward zero, never above or left of the
// desktop's corner.
QPoint polozaj_centra(const QRect& desktop, const QSize& prozor);
// The whole desktop: the union of all screens' geometry.
QRect ceo_desktop();

class forma : public QWidget {
public:
    explicit forma(QWidget* parent = nullptr);

    // Fixed client size; the window cannot be resized.
    void postavi_klijentsku_velicinu(int w, int h);
    QSize klijentska_velicina() const { return size(); }
    // Border icons; without the system menu there are none at all (no close
    // box). Set them before the window is first shown.
    void postavi_ivice(bool sistemski_meni, bool minimizuj, bool maksimizuj);
    // Centre on the whole desktop by the window's outer size.
    void centriraj();

protected:
    virtual void na_prikaz() {}        // each time the window is shown
    virtual void na_aktivaciju() {}    // each time it becomes the active window
    virtual void na_zatvaranje() {}    // a close attempt; a failure abandons it

    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};

class glavna_forma : public QMainWindow {
public:
    explicit glavna_forma(QWidget* parent = nullptr);

    // The client area is the central widget (created here when the layout
    // does not set one); its size is fixed, the menu bar comes on top.
    void postavi_klijentsku_velicinu(int w, int h);
    QSize klijentska_velicina() const;
    void postavi_ivice(bool sistemski_meni, bool minimizuj, bool maksimizuj);
    void centriraj();

protected:
    virtual void na_prikaz() {}
    virtual void na_aktivaciju() {}
    virtual void na_zatvaranje() {}

    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};
