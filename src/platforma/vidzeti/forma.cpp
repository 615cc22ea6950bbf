#include "platforma/vidzeti/forma.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QShowEvent>

#include <algorithm>

QPoint polozaj_centra(const QRect& desktop, const QSize& prozor)
{
    // Integer division rounds toward zero, also for a window wider than
    // the desktop; such a window is then pushed back to the corner.
    const int levo = std::max(0, (desktop.width() - prozor.width()) / 2);
    const int gore = std::max(0, (desktop.height() - prozor.height()) / 2);
    return desktop.topLeft() + QPoint(levo, gore);
}

QRect ceo_desktop()
{
    QRect r;
    for (QScreen* s : QGuiApplication::screens())
        r = r.united(s->geometry());
    return r;
}

Qt::WindowFlags zastavice_ivica(bool sistemski_meni, bool minimizuj, bool maksimizuj)
{
    Qt::WindowFlags f = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (sistemski_meni) {
        f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (minimizuj)
            f |= Qt::WindowMinimizeButtonHint;
        if (maksimizuj)
            f |= Qt::WindowMaximizeButtonHint;
    }
    return f;
}

void centriraj_prozor(QWidget* w)
{
    // The outer size counts the frame once the window has one.
    QSize spolja = w->frameGeometry().size();
    if (!w->isVisible() || spolja.isEmpty())
        spolja = w->size();
    w->move(polozaj_centra(ceo_desktop(), spolja));
}

// ---- glavna_forma ----------------------------------------------------------

void glavna_forma::postavi_klijentsku_velicinu(int w, int h)
{
    if (!centralWidget())
        setCentralWidget(new QWidget(this));
    centralWidget()->setFixedSize(w, h);
    // The window follows the client area and the menu bar, and cannot be
    // resized by the user.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    layout()->activate();
}

QSize glavna_forma::klijentska_velicina() const
{
    return centralWidget() ? centralWidget()->size() : QSize();
}
