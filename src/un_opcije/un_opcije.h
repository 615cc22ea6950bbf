// The options dialog: three display settings of the editor window (the
// line screen and the two time groups). Created hidden at start and shown
// modeless from the menu "Podesavanje Opcija"; it changes the settings
// record in memory only.
#pragma once

#include "platforma/vidzeti/forma.h"

#include <memory>

class QCheckBox;
class QFrame;
class QGroupBox;
class QKeyEvent;
class QTabWidget;
class dugme;

namespace Ui {
class opcije_raspored;
}

class Topcije : public forma {
public:
    explicit Topcije(QWidget* parent = nullptr);
    ~Topcije() override;

    // ---- controls ----------------------------------------------------------
    QFrame* Panel1 = nullptr;
    QTabWidget* PageControl = nullptr;
    QWidget* TabSheet1 = nullptr;
    QGroupBox* grupa_editor = nullptr;
    QCheckBox* prikaz_linija = nullptr;
    QWidget* TabSheet2 = nullptr;
    QGroupBox* grupa_sub = nullptr;
    QCheckBox* prikaz_vremesub = nullptr;
    QWidget* TabSheet3 = nullptr;
    QGroupBox* grupa_srt = nullptr;
    QCheckBox* prikaz_vremesrt = nullptr;
    QFrame* Panel2 = nullptr;
    dugme* dugme_OK = nullptr;
    dugme* dugme_cansel = nullptr;

    // ---- events ------------------------------------------------------------
    // Each time the dialog becomes active: the boxes show the record again,
    // so ticks not confirmed with OK are gone.
    void FormActivate();
    // Stores the three boxes, applies the settings to the editor, hides.
    void dugme_OKClick();
    void dugme_canselClick();

protected:
    void na_prikaz() override;
    void na_aktivaciju() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    std::unique_ptr<Ui::opcije_raspored> ui_;
    bool vec_prikazan_ = false;
};

extern Topcije* opcije;
