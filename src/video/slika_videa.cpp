// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "video/slika_videa.h"

#include "video/plejer_videa.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

// Shows the player's picture with text over it in one of two ways: libmpv renders into this OpenGL
// child, or slika_videa paints an image filled in software. gl_ decides which: while it is set,
// the outer widget paints nothing itself. The player's nov_frejm asks for a repaint, and a repaint
// ends with nacrtano and the player's current frame. When GL setup fails, predji_na_sw deletes the
// child and stays with software. The player must outlive both widgets, as their destructors
// release its render context.
class gl_povrsina : public QOpenGLWidget {
public:
    gl_povrsina(slika_videa* vlasnik, plejer_videa* plejer) : QOpenGLWidget(vlasnik), vlasnik_(vlasnik), plejer_(plejer)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    ~gl_povrsina() override
    {
        // The render context goes while its GL context is still there.
        if (plejer_->ima_crtanje() && context()) {
            // A destructor runs outside painting, so the context has to be made current by hand.
            // It is null if the widget was never initialised.
            makeCurrent();
            plejer_->oslobodi_crtanje();
            doneCurrent();
        }
    }

protected:
    void initializeGL() override
    {
        const bool ok = plejer_->napravi_gl(
            [](void*, const char* ime) -> void* {
                QOpenGLContext* c = QOpenGLContext::currentContext();
                return c ? reinterpret_cast<void*>(c->getProcAddress(ime)) : nullptr;
            },
            nullptr);
        // The switch deletes this widget, so it waits for the event loop instead of running inside
        // initializeGL. With vlasnik_ as the context object, the call is dropped if the owner dies
        // first.
        if (!ok)
            QTimer::singleShot(0, vlasnik_, [v = vlasnik_] { v->predji_na_sw(); });
    }
    void paintGL() override
    {
        // mpv needs the size in device pixels: 320 wide at a ratio of 1.5 is 480. The target is
        // the widget's own framebuffer, which is not number 0.
        const qreal dpr = devicePixelRatioF();
        plejer_->iscrtaj_gl(static_cast<int>(defaultFramebufferObject()), qRound(width() * dpr),
                            qRound(height() * dpr));
        QPainter p(this);
        slika_videa::nacrtaj_natpis(p, vlasnik_->pravougaonik_slike(), vlasnik_->natpis_);
        p.end();
        emit vlasnik_->nacrtano(plejer_->frejm());
    }

private:
    slika_videa* vlasnik_;
    plejer_videa* plejer_;
};

bool slika_videa::gl_moguc()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen") ||
        QGuiApplication::platformName() == QLatin1String("minimal"))
        return false;
    // Creating a context is not proof enough; it must also become current, here on an offscreen
    // surface as no window is needed for that.
    QOpenGLContext c;
    if (!c.create())
        return false;
    QOffscreenSurface s;
    s.setFormat(c.format());
    s.create();
    const bool ok = s.isValid() && c.makeCurrent(&s);
    if (ok)
        c.doneCurrent();
    return ok;
}

slika_videa::slika_videa(plejer_videa* plejer, bool gl, QWidget* roditelj) : QWidget(roditelj), plejer_(plejer)
{
    setMinimumSize(160, 90);
    // Qt does not clear the background for us, so paintEvent has to cover the whole widget, with
    // black when there is no video.
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto* raspored = new QVBoxLayout(this);
    raspored->setContentsMargins(0, 0, 0, 0);
    if (gl) {
        gl_ = new gl_povrsina(this, plejer_);
        raspored->addWidget(gl_);
    } else {
        plejer_->napravi_sw();
    }
    // gl_ is looked at on each signal and not once at connection, because predji_na_sw may clear
    // it later.
    connect(plejer_, &plejer_videa::nov_frejm, this, [this] {
        if (gl_)
            gl_->update();
        else
            update();
    });
}

slika_videa::~slika_videa()
{
    // The child goes first, so that it can free a GL renderer with its context current. The check
    // after it serves the software renderer, which has no child to free it.
    delete gl_;
    gl_ = nullptr;
    if (plejer_->ima_crtanje())
        plejer_->oslobodi_crtanje();
}

void slika_videa::predji_na_sw()
{
    if (!gl_)
        return;
    qWarning("video: GL crtanje nije moguce, slika se crta u softveru");
    delete gl_;
    gl_ = nullptr;
    plejer_->napravi_sw();
    update();
}

void slika_videa::postavi_natpis(const QStringList& linije)
{
    if (linije == natpis_)
        return;
    natpis_ = linije;
    if (gl_)
        gl_->update();
    else
        update();
}

QRect slika_videa::pravougaonik_slike() const
{
    const qreal dpr = devicePixelRatioF();
    const int w = qRound(width() * dpr), h = qRound(height() * dpr);
    if (!plejer_->ima_sliku() || w <= 0 || h <= 0)
        return QRect(0, 0, w, h);
    // The smaller ratio fits both sides: a 1280x720 video in 640x480 pixels gets 0.5, so 640x360
    // at (0, 60).
    const double s = std::min(double(w) / plejer_->sirina(), double(h) / plejer_->visina());
    const int sw = qRound(plejer_->sirina() * s), sh = qRound(plejer_->visina() * s);
    return QRect((w - sw) / 2, (h - sh) / 2, sw, sh);
}

QImage slika_videa::slika()
{
    if (gl_)
        return gl_->grabFramebuffer();
    // Drawn afresh as the GL path's grab is: what the next paint shows.
    const int w = std::max(1, width()), h = std::max(1, height());
    // Sixteen pixels of four bytes make 64 bytes: a width of 170 gets lines of 176 pixels.
    QImage slika((w + 15) / 16 * 16, h, QImage::Format_RGB32);
    QImage pogled(slika.bits(), w, h, slika.bytesPerLine(), QImage::Format_RGB32);
    if (plejer_->ima_crtanje() && plejer_->ucitan())
        plejer_->iscrtaj_sw(pogled);
    else
        pogled.fill(Qt::black);
    // pogled only borrows the memory of slika, which ends with this function, so the result must
    // be a deep copy.
    return pogled.copy();
}

void slika_videa::paintEvent(QPaintEvent*)
{
    if (gl_)
        return;
    // Lines a multiple of 64 bytes long, as mpv's software renderer prefers.
    const int w = std::max(1, width()), h = std::max(1, height());
    const int zaokruzeno = (w + 15) / 16 * 16;
    // The buffer is kept between paints and made anew only when the size changes.
    if (sw_.height() != h || sw_.width() != zaokruzeno)
        sw_ = QImage(zaokruzeno, h, QImage::Format_RGB32);
    QImage pogled(sw_.bits(), w, h, sw_.bytesPerLine(), QImage::Format_RGB32);
    if (plejer_->ima_crtanje() && plejer_->ucitan())
        plejer_->iscrtaj_sw(pogled);
    else
        pogled.fill(Qt::black);
    QPainter p(this);
    p.drawImage(0, 0, pogled);
    nacrtaj_natpis(p, pravougaonik_slike(), natpis_);
    p.end();
    emit nacrtano(plejer_->frejm());
}

void slika_videa::nacrtaj_natpis(QPainter& p, const QRect& r, const QStringList& linije)
{
    if (linije.isEmpty() || r.height() <= 0)
        return;
    QFont f = p.font();
    // A picture 240 high gets letters of 17 pixels; below 154 the minimum of 10 holds.
    f.setPixelSize(std::max(10, r.height() / 14));
    f.setBold(true);
    const QFontMetrics m(f);
    const int visina = m.height();
    // The baseline of the first line, raised so that the last one stays put however many there
    // are. With bottom 239, line height 20 and descent 4, two lines stand at 205 and 225.
    int y = r.bottom() - visina / 2 - m.descent() - (static_cast<int>(linije.size()) - 1) * visina;
    QPainterPath put;
    for (const QString& l : linije) {
        const int x = r.left() + (r.width() - m.horizontalAdvance(l)) / 2;
        put.addText(x, y, f, l);
        y += visina;
    }
    p.setRenderHint(QPainter::Antialiasing);
    // The stroke lies half inside the letters, so the fill must come after it or the outline would
    // eat into them.
    p.strokePath(put,
                 QPen(QColor(0, 0, 0), std::max(2.0, f.pixelSize() / 8.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.fillPath(put, QColor(255, 255, 240));
}
