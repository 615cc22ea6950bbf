// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platforma/vidzeti/forma.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLayout>
#include <QMargins>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>
#include <qdrawutil.h>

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

QRect okvir_prozora(const QWidget* w)
{
    // The widget keeps its own copy of the frame, taken when the window
    // system last reported a move or resize. A window manager that frames
    // the window after that report (a busy openbox does) leaves the copy
    // without the frame, or with the 1x1 frame it starts from, until the
    // next move; the window handle asks the window system anew.
    const QWindow* p = w->windowHandle();
    if (!w->isWindow() || !w->isVisible() || !p || !p->handle())
        return w->frameGeometry();
    const QMargins m = p->frameMargins();
    // A frame smaller than the window is one the manager has not sized yet.
    const QMargins okvir(std::max(0, m.left()), std::max(0, m.top()), std::max(0, m.right()), std::max(0, m.bottom()));
    return w->geometry().marginsAdded(okvir);
}

void premesti_okvir(QWidget* w, QPoint mesto)
{
    if (!w->isWindow() || !w->isVisible()) {
        w->move(mesto);
        return;
    }
    // Placed by its client area: move() would count the widget's own copy
    // of the frame (see okvir_prozora).
    const QPoint klijent = w->geometry().topLeft() - okvir_prozora(w).topLeft();
    w->setGeometry(QRect(mesto + klijent, w->size()));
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

namespace {

// A window manager frames a window only once it is mapped, after its first
// show event: until then Qt knows no frame and centres the bare client
// area. This waits for the window's first exposure, when the frame is
// there, and centres the whole window again, unless it was moved meanwhile.
class centriranje_s_okvirom : public QObject {
public:
    explicit centriranje_s_okvirom(QWidget* w) : QObject(w), prozor_(w) { setObjectName(ime); }
    static constexpr const char* ime = "centriranje_s_okvirom";

    void cekaj(QPoint klijent)
    {
        klijent_ = klijent;
        prozor_->windowHandle()->removeEventFilter(this);
        prozor_->windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Expose && prozor_->windowHandle()->isExposed()) {
            o->removeEventFilter(this);
            if (prozor_->geometry().topLeft() == klijent_)
                premesti_okvir(prozor_, polozaj_centra(ceo_desktop(), okvir_prozora(prozor_).size()));
        }
        return false;
    }

private:
    QWidget* prozor_;
    QPoint klijent_;
};

}  // namespace

void centriraj_prozor(QWidget* w)
{
    // The outer size counts the frame once the window has one.
    QSize spolja = okvir_prozora(w).size();
    if (!w->isVisible() || spolja.isEmpty())
        spolja = w->size();
    premesti_okvir(w, polozaj_centra(ceo_desktop(), spolja));
    const bool bez_okvira = okvir_prozora(w).size() == w->size();
    if (w->isVisible() && w->windowHandle() && !w->windowHandle()->isExposed() && bez_okvira) {
        // Found by name: the class has no meta-object of its own.
        auto* c = dynamic_cast<centriranje_s_okvirom*>(
            w->findChild<QObject*>(QString::fromLatin1(centriranje_s_okvirom::ime), Qt::FindDirectChildrenOnly));
        if (!c)
            c = new centriranje_s_okvirom(w);
        c->cekaj(w->geometry().topLeft());
    }
}

void iscrtaj_odmah(QWidget* w)
{
    if (!w->isVisible())
        return;
    // A newly shown window is mapped (and framed by the window manager) a
    // little later; until then nothing drawn reaches the screen. Keys and
    // mouse clicks wait meanwhile, as they do for the whole command.
    QWidget* aktivan = QApplication::activeWindow();
    QElapsedTimer t;
    t.start();
    // The wait ends with the window system's event, not at the next tick of
    // a sleep; the timer bounds each wait should no event come at all.
    QTimer budilnik;
    budilnik.start(5);
    while (w->windowHandle() && !w->windowHandle()->isExposed() && t.elapsed() < 1000)
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    budilnik.stop();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // A window that is not to take the activation may get it all the same
    // (offscreen gives it to every window shown): it goes back at once to
    // the window that had it, so that the command's window keeps its keys.
    const bool bez_aktivacije = w->testAttribute(Qt::WA_ShowWithoutActivating) ||
                                w->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus);
    if (bez_aktivacije && aktivan && aktivan != w && aktivan->isVisible() && QApplication::activeWindow() == w)
        QApplication::setActiveWindow(aktivan);
    w->repaint();
}

// ---- forma ------------------------------------------------------------------

void forma::postavi_klijentsku_velicinu(int w, int h)
{
    if (klijent_) {
        klijent_->setGeometry(ivica, ivica + naslov, w, h);
        setFixedSize(w + 2 * ivica, h + 2 * ivica + naslov);
    } else {
        setFixedSize(w, h);
    }
}

QSize forma::klijentska_velicina() const
{
    return klijent_ ? klijent_->size() : size();
}

void forma::postavi_ivice(bool sistemski_meni, bool minimizuj, bool maksimizuj)
{
    if (sistemski_meni || klijent_) {
        prozor_sa_kukama::postavi_ivice(sistemski_meni, minimizuj, maksimizuj);
        // Once framed by itself, the window stays so.
        if (klijent_)
            setWindowFlag(Qt::FramelessWindowHint);
        return;
    }
    const QSize klijentska = size();
    klijent_ = new QWidget(this);
    klijent_->setObjectName(QStringLiteral("klijent"));
    for (QWidget* c : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (c == klijent_ || c->isWindow())
            continue;
        const bool sakriven = c->testAttribute(Qt::WA_WState_ExplicitShowHide) && c->isHidden();
        const QRect g = c->geometry();
        c->setParent(klijent_);
        c->setGeometry(g);
        c->setVisible(!sakriven);
    }
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    postavi_klijentsku_velicinu(klijentska.width(), klijentska.height());
    // The caption's bold font is loaded now rather than at the first
    // drawing, which for the wait notice falls inside the command it shows.
    QFont f = font();
    f.setBold(true);
    (void)QFontMetrics(f).horizontalAdvance(windowTitle().isEmpty() ? QStringLiteral("Velmora") : windowTitle());
}

void forma::paintEvent(QPaintEvent* e)
{
    if (!klijent_) {
        prozor_sa_kukama::paintEvent(e);
        return;
    }
    QPainter p(this);
    // A raised two-line border, as a dialog frame.
    qDrawWinPanel(&p, rect(), palette(), false);
    // The caption: the window's title on the selection colour while it is
    // the active window, on a grey one otherwise.
    const QRect traka(ivica, ivica, width() - 2 * ivica, naslov - 1);
    const bool aktivan = isActiveWindow();
    p.fillRect(traka, aktivan ? palette().color(QPalette::Active, QPalette::Highlight)
                              : palette().color(QPalette::Inactive, QPalette::Mid));
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    p.setPen(aktivan ? palette().color(QPalette::Active, QPalette::HighlightedText)
                     : palette().color(QPalette::Inactive, QPalette::Light));
    const QRect tekst = traka.adjusted(4, 0, -4, 0);
    p.drawText(tekst, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
               QFontMetrics(f).elidedText(windowTitle(), Qt::ElideRight, tekst.width()));
}

void forma::mousePressEvent(QMouseEvent* e)
{
    // The caption moves the window, as the window manager's would.
    if (klijent_ && e->button() == Qt::LeftButton && e->position().y() < ivica + naslov && windowHandle() &&
        windowHandle()->startSystemMove()) {
        e->accept();
        return;
    }
    prozor_sa_kukama::mousePressEvent(e);
}

void forma::changeEvent(QEvent* e)
{
    prozor_sa_kukama::changeEvent(e);
    if (klijent_ && (e->type() == QEvent::ActivationChange || e->type() == QEvent::WindowTitleChange))
        update(0, 0, width(), ivica + naslov);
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
