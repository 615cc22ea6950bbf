// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "un_opcije/un_opcije.h"

#include "platforma/vidzeti/aplikacija.h"
#include "platforma/vidzeti/dugme.h"
#include "platforma/vidzeti/fokus.h"
#include "platforma/vidzeti/pismo.h"
#include "subtitle/podesavanja.h"
#include "subtitle/subtitle.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>

Topcije* opcije = nullptr;

Topcije::Topcije(QWidget* parent) : forma(parent)
{
    setupUi(this);

    setWindowTitle(QStringLiteral("Opcije"));
    setFont(font_prozora(8));
    postavi_klijentsku_velicinu(284, 224);
    // No border icons at all: the dialog is left by its two buttons.
    postavi_ivice(false, false, false);
    // A dialog to the window system, so that it is shown transient for the
    // editor (na_prikaz).
    setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    // Only the editor window's close ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);

    dugme_OK->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    dugme_cansel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    // Unlike the editor's buttons these two take part in tabbing.
    postavi_tab_stop(dugme_OK, true);
    postavi_tab_stop(dugme_cansel, true);
    PageControl->setCurrentIndex(0);

    dugme_OK->na_klik = [this] { dugme_OKClick(); };
    dugme_cansel->na_klik = [this] { dugme_canselClick(); };
}

Topcije::~Topcije()
{
    if (opcije == this)
        opcije = nullptr;
}

void Topcije::FormActivate()
{
    prikaz_linija->setChecked(podesavanja.ekran_linija());
    prikaz_vremesub->setChecked(podesavanja.vreme_sub());
    prikaz_vremesrt->setChecked(podesavanja.vreme_srt());
}

void Topcije::dugme_OKClick()
{
    podesavanja.postavi_ekran_linija(prikaz_linija->isChecked());
    podesavanja.postavi_vreme_sub(prikaz_vremesub->isChecked());
    podesavanja.postavi_vreme_srt(prikaz_vremesrt->isChecked());
    if (editor)
        editor->primeni_opcije();
    hide();
}

void Topcije::dugme_canselClick()
{
    hide();
}

void Topcije::na_prikaz()
{
    // Shown transient for the editor, the window manager keeps the dialog
    // above it when the editor is clicked. The window system takes the
    // link when the window is mapped, right after this; Qt's own link is
    // dropped again then, since Qt would count the dialog active whenever
    // the editor is, and its activation would no longer be seen.
    if (editor && windowHandle() && editor->windowHandle()) {
        windowHandle()->setTransientParent(editor->windowHandle());
        QTimer::singleShot(0, this, [this] {
            if (windowHandle())
                windowHandle()->setTransientParent(nullptr);
        });
    }
    // A showing is an activation too, also where the platform does not
    // report one because the dialog was still the active window when it
    // was hidden.
    FormActivate();
    // Centred only the first time; later showings stay where the user left
    // the dialog.
    if (!vec_prikazan_) {
        vec_prikazan_ = true;
        centriraj();
    }
}

void Topcije::na_aktivaciju()
{
    FormActivate();
}

void Topcije::keyPressEvent(QKeyEvent* e)
{
    // A window that is no QDialog has no default and cancel buttons of its
    // own: Enter presses the focused button, or else OK; Esc presses Cancel.
    // Keys reach this point only when the focused control did not use them.
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (auto* b = qobject_cast<QPushButton*>(focusWidget()))
            b->click();
        else
            dugme_OK->click();
        return;
    case Qt::Key_Escape: dugme_cansel->click(); return;
    default: forma::keyPressEvent(e);
    }
}
