// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platforma/vidzeti/fokus.h"

#include "platforma/vidzeti/aplikacija.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace {

bool sadrzi(const QWidget* kontejner, const QWidget* w)
{
    return w && (w == kontejner || kontejner->isAncestorOf(w));
}

// One filter on the application sees every focus change of every window
// before the widgets do, so the order of exit and enter is ours to keep.
class pravila_fokusa : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::FocusOut:
        case QEvent::FocusIn:
        case QEvent::Hide:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease: break;
        default: return false;
        }
        if (o->isWindowType()) {
            if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)
                aktiviraj(vidzet_prozora(static_cast<QWindow*>(o)));
            return false;
        }
        if (!o->isWidgetType())
            return false;
        QWidget* w = static_cast<QWidget*>(o);
        if ((e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) && e->spontaneous())
            aktiviraj(w->window());
        switch (e->type()) {
        case QEvent::FocusOut: return izlaz(w, static_cast<QFocusEvent*>(e)->reason());
        case QEvent::FocusIn: return ulaz(w);
        case QEvent::Hide:
            // the control still sees its own hide event
            skrivanje(w);
            return false;
        default: return mis(w, e->type());
        }
    }

    QWidget* aktivna(const QWidget* prozor)
    {
        for (auto& s : prozori_)
            if (s.prozor == prozor)
                return s.aktivna;
        return nullptr;
    }

    void skrivanje(QWidget* w)
    {
        // A window that hides (or goes away) keeps its current control, as
        // switching to another window does; only a container hidden inside
        // a visible window takes the focus away.
        if (w->isWindow() || !w->window()->isVisible())
            return;
        QWidget* fw = QApplication::focusWidget();
        if (sadrzi(w, fw)) {
            ++prisilno_;
            fw->clearFocus();
            --prisilno_;
            return;
        }
        // The window is not the active one (a dialog has just closed and the
        // system has not given the activation back yet): its current control
        // is left all the same, and will not get the focus back.
        QPointer<QWidget>& a = mesto(w->window());
        if (!sadrzi(w, a))
            return;
        QPointer<QWidget> stara = a;
        a = nullptr;
        napusti_bez_izbora(stara);
        if (stara)
            stara->clearFocus();
    }

private:
    static QWidget* vidzet_prozora(QWindow* prozor)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowHandle() == prozor)
                return w;
        return nullptr;
    }

    // A press on a window that is not active yet: the window system hands
    // the activation over only later, and until then Qt moves the focus
    // silently and the click acts before anything is left. Activate it
    // now, so that the press moves the focus with its exit and enter first.
    static void aktiviraj(QWidget* prozor)
    {
        if (!prozor || prozor == QApplication::activeWindow() || QApplication::activePopupWidget() ||
            !prozor->isVisible() || prozor->windowType() == Qt::Popup || prozor->windowType() == Qt::ToolTip ||
            prozor->testAttribute(Qt::WA_ShowWithoutActivating) ||
            prozor->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus))
            return;
        if (QWidget* modalni = QApplication::activeModalWidget(); modalni && modalni != prozor)
            return;
        QApplication::setActiveWindow(prozor);
    }

    struct stanje {
        QPointer<QWidget> prozor;
        QPointer<QWidget> aktivna;
    };

    QPointer<QWidget>& mesto(QWidget* prozor)
    {
        prozori_.erase(std::remove_if(prozori_.begin(), prozori_.end(),
                                      [](const stanje& s) { return s.prozor.isNull(); }),
                       prozori_.end());
        for (auto& s : prozori_)
            if (s.prozor == prozor)
                return s.aktivna;
        prozori_.push_back({prozor, nullptr});
        return prozori_.back().aktivna;
    }

    static void pokreni(const std::function<void()>& f)
    {
        if (f)
            izvrsi_bezbedno(f);
    }

    // The control is left without a choice (its container was hidden, or
    // the focus moved while the window was inactive): a refusing control
    // drops its change instead of writing it back.
    static void napusti_bez_izbora(QWidget* w)
    {
        auto* u = dynamic_cast<ucesnik_fokusa*>(w);
        if (!u)
            return;
        if (u->odbija_izlaz()) {
            izvrsi_bezbedno([u] { u->odbij_izlaz(); });
            izvrsi_bezbedno([u] { u->napusti_izmenu(); });
            return;
        }
        pokreni(u->na_izlaz);
    }

    bool izlaz(QWidget* w, Qt::FocusReason razlog)
    {
        // Another window, a popup menu or the menu bar took the keyboard:
        // the window's current control stays current.
        if (razlog == Qt::ActiveWindowFocusReason || razlog == Qt::PopupFocusReason || razlog == Qt::MenuBarFocusReason)
            return false;
        if (vraca_se_)
            return false;
        QPointer<QWidget>& a = mesto(w->window());
        if (a != w)
            return false;
        auto* u = dynamic_cast<ucesnik_fokusa*>(w);
        if (u && u->odbija_izlaz() && prisilno_ == 0 && w->isVisible()) {
            QPointer<QWidget> novi = QApplication::focusWidget();
            vraca_se_ = w;
            w->setFocus(Qt::OtherFocusReason);
            vraca_se_ = nullptr;
            // The press that tried to move the focus must not act.
            if (razlog == Qt::MouseFocusReason)
                odbijen_cilj_ = novi;
            izvrsi_bezbedno([u] { u->odbij_izlaz(); });
            QTimer::singleShot(0, this, [this] { odbijen_cilj_ = nullptr; });
            return true;  // the field never saw itself lose the focus
        }
        a = nullptr;
        if (u && u->odbija_izlaz())
            napusti_bez_izbora(w);
        else if (u)
            pokreni(u->na_izlaz);
        return false;
    }

    bool ulaz(QWidget* w)
    {
        if (vraca_se_)
            return w == vraca_se_;
        // A control inside a hidden container cannot hold the focus.
        if (!w->isVisible()) {
            QPointer<QWidget>& a = mesto(w->window());
            if (a == w) {
                a = nullptr;
                napusti_bez_izbora(w);
            }
            w->clearFocus();
            return true;
        }
        QPointer<QWidget>& a = mesto(w->window());
        if (a == w)
            return false;
        if (a) {
            QPointer<QWidget> stara = a;
            a = nullptr;
            napusti_bez_izbora(stara);
        }
        mesto(w->window()) = w;
        if (auto* u = dynamic_cast<ucesnik_fokusa*>(w))
            pokreni(u->na_ulaz);
        return false;
    }

    bool mis(QWidget* w, QEvent::Type tip)
    {
        if (tip == QEvent::MouseButtonRelease) {
            if (otpustanje_ && otpustanje_ == w) {
                otpustanje_ = nullptr;
                return true;
            }
            return false;
        }
        if (odbijen_cilj_ && sadrzi(odbijen_cilj_, w)) {
            odbijen_cilj_ = nullptr;
            otpustanje_ = w;
            return true;
        }
        return false;
    }

    std::vector<stanje> prozori_;
    QPointer<QWidget> vraca_se_;      // the refusing control taking the focus back
    QPointer<QWidget> odbijen_cilj_;  // its mouse press is dropped
    QPointer<QWidget> otpustanje_;    // and so is the release that follows
    int prisilno_ = 0;
};

pravila_fokusa* pravila = nullptr;

}  // namespace

void ukljuci_pravila_fokusa()
{
    if (pravila || !qApp)
        return;
    pravila = new pravila_fokusa;
    pravila->setParent(qApp);
    QObject::connect(pravila, &QObject::destroyed, [] { pravila = nullptr; });
    qApp->installEventFilter(pravila);
}

void sakrij(QWidget* kontejner)
{
    if (!kontejner)
        return;
    ukljuci_pravila_fokusa();
    // Leave the focused control first, while it is still visible, so its
    // exit sees the panel as it was.
    if (pravila && !kontejner->isWindow())
        pravila->skrivanje(kontejner);
    kontejner->hide();
}

bool daj_fokus(QWidget* w)
{
    if (!w || !w->isVisible() || !w->isEnabled())
        return false;
    w->setFocus(Qt::OtherFocusReason);
    return w->hasFocus();
}

void postavi_tab_stop(QWidget* w, bool tab_stop)
{
    if (!w || w->focusPolicy() == Qt::NoFocus)
        return;
    w->setFocusPolicy(tab_stop ? Qt::StrongFocus : Qt::ClickFocus);
}

bool je_tab_stop(const QWidget* w)
{
    return w && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

void postavi_redosled_taba(const std::vector<QWidget*>& redosled)
{
    for (std::size_t i = 1; i < redosled.size(); ++i)
        QWidget::setTabOrder(redosled[i - 1], redosled[i]);
}

QWidget* trenutna_kontrola(const QWidget* prozor)
{
    if (!pravila || !prozor)
        return nullptr;
    return pravila->aktivna(prozor->window());
}
