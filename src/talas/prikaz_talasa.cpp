// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "talas/prikaz_talasa.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Draws the waveform, the entry bands, the time axis and the playhead, and turns mouse and wheel
// input into document edits and view changes. One linear mapping, ms_u_tacki and x_za_ms, serves
// both painting and hit tests, so an edge is grabbed where it is drawn. A press decides the
// gesture for the moves that follow: an edge sets vucena_, the inside of a band sets u_traci_, and
// the release clears both. Entry times are in document units and are multiplied by ms_jedinice
// before they meet the mapping. While a build runs, a timer repaints the view.
constexpr int visina_ose = 18;
// How near an edge, in pixels, the pointer takes it.
constexpr double hvat_ivice = 4;

const QColor boja_pozadine{24, 26, 32};
const QColor boja_talasa{96, 200, 130};
// The two band colours are translucent, so overlapping bands stay visible through one another.
const QColor boja_trake{90, 140, 220, 70};
const QColor boja_tekuce{240, 200, 60, 90};
const QColor boja_ivice{120, 170, 240};
const QColor boja_tekuce_ivice{250, 215, 80};
const QColor boja_glave{235, 70, 60};

// Hours appear from 3600 s on: 65000 ms gives 1:05 and 3725000 ms gives 1:02:05. With sa_ms, 1500
// ms gives 0:01,500.
QString vreme_ose(long long ms, bool sa_ms)
{
    const long long s = ms / 1000;
    QString t = s >= 3600 ? QString::asprintf("%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60)
                          : QString::asprintf("%lld:%02lld", s / 60, s % 60);
    if (sa_ms)
        t += QString::asprintf(",%03lld", ms % 1000);
    return t;
}

}  // namespace

prikaz_talasa::prikaz_talasa(QWidget* parent) : QWidget(parent)
{
    // Without tracking, moves with no button down would not arrive and the cursor could not change
    // over an edge.
    setMouseTracking(true);
    setMinimumHeight(80);
    // Qt does not clear the background with this attribute, so paintEvent has to fill the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    osvezavanje_.setInterval(50);
    connect(&osvezavanje_, &QTimer::timeout, this, [this] {
        // The update below still runs on the tick that stops the timer, so the finished state gets
        // painted.
        if (!gradnja_ || gradnja_->gotova())
            osvezavanje_.stop();
        update();
    });
}

prikaz_talasa::~prikaz_talasa() = default;

void prikaz_talasa::postavi_gradnju(std::shared_ptr<gradnja_talasa> g)
{
    gradnja_ = std::move(g);
    if (gradnja_)
        osvezavanje_.start();
    else
        osvezavanje_.stop();
    update();
}

void prikaz_talasa::postavi_poruku(const QString& p)
{
    poruka_ = p;
    update();
}

QString prikaz_talasa::poruka() const
{
    // A message set on the view wins over the one from the build.
    if (!poruka_.isEmpty() || !gradnja_)
        return poruka_;
    return QString::fromStdString(gradnja_->poruka());
}

void prikaz_talasa::postavi_dokument(dokument_talasa* d)
{
    dokument_ = d;
    // A dragged edge is known by its entry number, which means nothing in another document.
    vucena_ = {};
    update();
}

void prikaz_talasa::postavi_pogled(double od, double sirina)
{
    sirina_ms_ = std::clamp(sirina, najuzi_ms, najsiri_ms);
    // The start is held at 0 or later but has no upper bound, so the view can lie past the end of
    // the audio.
    od_ms_ = std::max(0.0, od);
    update();
}

double prikaz_talasa::ms_u_tacki(double x) const
{
    // The divisor is at least 1 for a widget with no width yet. With 20000 ms over 1000 pixels
    // from 0, x = 250 is 5000 ms.
    return od_ms_ + x * sirina_ms_ / std::max(1, width());
}

double prikaz_talasa::x_za_ms(double ms) const
{
    return (ms - od_ms_) * std::max(1, width()) / sirina_ms_;
}

void prikaz_talasa::postavi_glavu(double ms, bool prati)
{
    glava_ms_ = std::max(0.0, ms);
    // Out of sight while playing: the next page, the playhead near its left.
    if (prati && (glava_ms_ < od_ms_ || glava_ms_ >= od_ms_ + sirina_ms_))
        od_ms_ = std::max(0.0, glava_ms_ - sirina_ms_ / 10);
    update();
}

QRect prikaz_talasa::oblast_talasa() const
{
    return QRect(0, 0, width(), std::max(1, height() - visina_ose));
}

// Finds the nearest edge within 4.5 pixels, or entry 0 when there is none. The current entry is
// tried last and with <=, so it wins over another entry's edge at the same place. When its own
// start and end coincide, the end is tried second and wins, so a drag to the right can open the
// entry.
prikaz_talasa::ivica prikaz_talasa::ivica_kod(double x) const
{
    if (!dokument_)
        return {};
    ivica najbliza;
    double razmak = hvat_ivice + 0.5;
    const int tekuci = dokument_->trenutni();
    const double j = dokument_->ms_jedinice();
    const auto probaj = [&](int k) {
        const dokument_talasa::unos u = dokument_->unos_na(k);
        for (bool poc : {true, false}) {
            const double d = std::abs(x_za_ms(static_cast<double>(poc ? u.pocetak : u.kraj) * j) - x);
            // The current entry's edges win a tie.
            if (d < razmak || (d <= razmak && k == tekuci)) {
                razmak = d;
                najbliza = {k, poc};
            }
        }
    };
    const int n = dokument_->broj_unosa();
    for (int k = 1; k <= n; ++k)
        if (k != tekuci)
            probaj(k);
    if (tekuci >= 1 && tekuci <= n)
        probaj(tekuci);
    return najbliza;
}

// Both ends of a band count as inside. Where bands overlap, the current entry is returned at once;
// otherwise the one with the latest start is taken, and the lowest number among equal starts.
int prikaz_talasa::unos_kod(double x) const
{
    if (!dokument_)
        return 0;
    const double ms = ms_u_tacki(x);
    const double j = dokument_->ms_jedinice();
    const int tekuci = dokument_->trenutni();
    int nadjen = 0;
    long long najkasniji = -1;
    const int n = dokument_->broj_unosa();
    for (int k = 1; k <= n; ++k) {
        const dokument_talasa::unos u = dokument_->unos_na(k);
        if (ms < static_cast<double>(u.pocetak) * j || ms > static_cast<double>(u.kraj) * j)
            continue;
        if (k == tekuci)
            return k;
        if (u.pocetak > najkasniji) {
            najkasniji = u.pocetak;
            nadjen = k;
        }
    }
    return nadjen;
}

void prikaz_talasa::vuci_ivicu(double x)
{
    // The number is checked again on each move, as the document may have lost entries since the
    // press.
    const int k = vucena_.unos;
    if (!dokument_ || k < 1 || k > dokument_->broj_unosa())
        return;
    const dokument_talasa::unos u = dokument_->unos_na(k);
    // The unit under the pointer: the nearest frame boundary, or the
    // millisecond, never past the entry's other edge.
    long long j = std::llround(ms_u_tacki(x) / dokument_->ms_jedinice());
    // With units of 40 ms, a pointer at 1010 ms gives 25.25 and so unit 25. The clamp then keeps
    // it within what the document can hold.
    j = std::clamp(j, 0LL, dokument_->najveca_jedinica());
    if (vucena_.pocetak) {
        j = std::min(j, u.kraj);
        // Storing is skipped while the pointer stays within the same unit, so small moves do not
        // write the same time again. Start and end may become equal but do not cross.
        if (j != u.pocetak)
            dokument_->postavi_pocetak(k, j);
    } else {
        j = std::max(j, u.pocetak);
        if (j != u.kraj)
            dokument_->postavi_kraj(k, j);
    }
    update();
}

void prikaz_talasa::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(e);
        return;
    }
    const double x = e->position().x();
    // Edges are tested before bands, because an edge is also part of its band. A hit here leaves
    // the playhead where it is.
    vucena_ = ivica_kod(x);
    u_traci_ = false;
    if (vucena_.unos) {
        if (dokument_->trenutni() != vucena_.unos)
            dokument_->izaberi(vucena_.unos);
        update();
        return;
    }
    // A click moves the playhead; only a drag from a band picks entries.
    glava_ms_ = std::max(0.0, ms_u_tacki(x));
    emit trazi(glava_ms_);
    u_traci_ = unos_kod(x) != 0;
    pritisak_x_ = x;
    vuce_se_ = false;
    update();
}

void prikaz_talasa::mouseMoveEvent(QMouseEvent* e)
{
    const double x = e->position().x();
    if (e->buttons() & Qt::LeftButton) {
        if (vucena_.unos) {
            vuci_ivicu(x);
        } else if (u_traci_) {
            // Below 3 pixels of movement the press is still a click. Once past that, vuce_se_
            // stays set, so coming back near the start does not stop the picking.
            if (!vuce_se_ && std::abs(x - pritisak_x_) < 3)
                return;
            vuce_se_ = true;
            const int k = unos_kod(x);
            if (k && dokument_->trenutni() != k) {
                dokument_->izaberi(k);
                update();
            }
        }
        return;
    }
    setCursor(ivica_kod(x).unos ? Qt::SizeHorCursor : Qt::ArrowCursor);
}

void prikaz_talasa::mouseReleaseEvent(QMouseEvent* e)
{
    // The release position may differ from the last move, so the edge is placed once more before
    // the drag ends.
    if (e->button() == Qt::LeftButton && vucena_.unos)
        vuci_ivicu(e->position().x());
    vucena_ = {};
    u_traci_ = false;
}

void prikaz_talasa::wheelEvent(QWheelEvent* e)
{
    const QPoint d = e->angleDelta();
    // One wheel notch is 120 units. The horizontal delta is used when there is no vertical one.
    const double koraci = (d.y() != 0 ? d.y() : d.x()) / 120.0;
    if (koraci == 0)
        return;
    if (e->modifiers() & Qt::ControlModifier) {
        // Zooms about the time under the pointer.
        const double x = e->position().x();
        const double ms = ms_u_tacki(x);
        // One notch up narrows 20000 ms to 16000. With the pointer in the middle of 1000 pixels at
        // 10000 ms, the view then starts at 10000 - 500 * 16 = 2000 ms, and 10000 ms stays under
        // the pointer.
        const double sirina = std::clamp(sirina_ms_ * std::pow(1.25, -koraci), najuzi_ms, najsiri_ms);
        postavi_pogled(ms - x * sirina / std::max(1, width()), sirina);
    } else {
        postavi_pogled(od_ms_ - koraci * sirina_ms_ / 10, sirina_ms_);
    }
    e->accept();
}

void prikaz_talasa::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), boja_pozadine);
    const QRect r = oblast_talasa();
    // The order is the stacking: bands lie under the waveform, and the playhead is drawn after
    // both.
    nacrtaj_unose(p, r);
    nacrtaj_talas(p, r);
    nacrtaj_osu(p, QRect(0, r.bottom() + 1, width(), visina_ose));

    const double xg = x_za_ms(glava_ms_);
    if (xg >= 0 && xg < width()) {
        p.setPen(QPen(boja_glave, 1));
        p.drawLine(QPointF(xg + 0.5, 0), QPointF(xg + 0.5, r.bottom()));
    }

    p.setPen(Qt::white);
    const QString poruka_sada = poruka();
    bool ima_talasa = false;
    // A build may already exist with nothing to draw; the length of its waveform decides where the
    // message goes.
    if (gradnja_)
        gradnja_->citaj([&](const talas& t) { ima_talasa = t.trajanje_ms() > 0; });
    if (!poruka_sada.isEmpty() && !ima_talasa) {
        // Where the waveform would be.
        p.drawText(r.adjusted(8, 4, -8, -4), Qt::AlignCenter | Qt::TextWordWrap, poruka_sada);
    } else if (!poruka_sada.isEmpty()) {
        // Over a waveform drawn in part: a line at the top, on its own ground.
        const QRect okvir = p.fontMetrics().boundingRect(r.adjusted(8, 4, -8, -4),
                                                         Qt::AlignTop | Qt::AlignLeft | Qt::TextWordWrap, poruka_sada);
        p.fillRect(okvir.adjusted(-4, -2, 4, 2), QColor(90, 30, 30, 220));
        p.drawText(okvir, Qt::AlignTop | Qt::AlignLeft | Qt::TextWordWrap, poruka_sada);
    } else if (gradnja_ && !gradnja_->gotova()) {
        p.drawText(r.adjusted(8, 4, -8, -4), Qt::AlignTop | Qt::AlignRight,
                   QString("Talas: %1%").arg(static_cast<int>(gradnja_->napredak() * 100)));
    }
}

void prikaz_talasa::nacrtaj_talas(QPainter& p, const QRect& r) const
{
    const double sredina = r.top() + r.height() / 2.0;
    p.setPen(QColor(60, 70, 80));
    p.drawLine(QPointF(0, sredina), QPointF(width(), sredina));
    if (!gradnja_)
        return;
    const double pola = r.height() / 2.0 - 1;
    p.setPen(boja_talasa);
    gradnja_->citaj([&](const talas& t) {
        // Scaled to the loudest peak so far, so a quiet track still shows
        // its shape; near silence stays small.
        int vrh = 1;
        // The coarsest level has the fewest buckets and still holds the extremes of the whole
        // track, so it is the cheapest place to find the peak. Negating as int keeps -32768
        // representable.
        for (const par_talasa& b : t.nivoi[talas::broj_nivoa - 1])
            vrh = std::max({vrh, -static_cast<int>(b.min), static_cast<int>(b.max)});
        // A full-scale peak takes 1/1.1 of the half height, about 91%. The floor of 0.1 stops the
        // enlargement for peaks below about 2979, so a peak of 327 fills a tenth of the half
        // height.
        const double skala = pola / std::max(vrh / 32767.0 * 1.1, 0.1) / 32767.0;
        const double ms_po_tacki = sirina_ms_ / std::max(1, width());
        // Picks the coarsest level whose buckets are no wider than a pixel, which keeps the
        // buckets read for a column few at wide zoom.
        int n = 0;
        while (n + 1 < talas::broj_nivoa && static_cast<double>(talas::ms_nivoa(n + 1)) <= ms_po_tacki)
            ++n;
        const auto& nivo = t.nivoi[n];
        const double m = static_cast<double>(talas::ms_nivoa(n));
        const long long broj = static_cast<long long>(nivo.size());
        for (int x = 0; x < width(); ++x) {
            const long long a = static_cast<long long>(std::floor(ms_u_tacki(x) / m));
            // At least one bucket is read per column. At 0.5 ms per pixel on 1 ms buckets, columns
            // 0 and 1 both show bucket 0.
            const long long b = std::max(a + 1, static_cast<long long>(std::ceil(ms_u_tacki(x + 1) / m)));
            if (a >= broj)
                break;
            if (b <= 0)
                continue;
            int lo = 0, hi = 0;
            for (long long i = std::max(0LL, a); i < std::min(b, broj); ++i) {
                lo = std::min<int>(lo, nivo[static_cast<std::size_t>(i)].min);
                hi = std::max<int>(hi, nivo[static_cast<std::size_t>(i)].max);
            }
            // Silence needs no line of its own; the centre line is already there.
            if (lo == 0 && hi == 0)
                continue;
            p.drawLine(QPointF(x + 0.5, sredina - hi * skala), QPointF(x + 0.5, sredina - lo * skala));
        }
    });
}

void prikaz_talasa::nacrtaj_unose(QPainter& p, const QRect& r) const
{
    if (!dokument_)
        return;
    const double j = dokument_->ms_jedinice();
    const int tekuci = dokument_->trenutni();
    const int n = dokument_->broj_unosa();
    const auto traka = [&](int k, bool tekuca) {
        const dokument_talasa::unos u = dokument_->unos_na(k);
        const double x1 = x_za_ms(static_cast<double>(u.pocetak) * j);
        const double x2 = x_za_ms(static_cast<double>(u.kraj) * j);
        // The margin of one pixel keeps an edge line that lies just outside but is partly visible.
        if (x2 < -1 || x1 > width() + 1)
            return;
        p.fillRect(QRectF(x1, r.top(), std::max(1.0, x2 - x1), r.height()), tekuca ? boja_tekuce : boja_trake);
        p.setPen(QPen(tekuca ? boja_tekuce_ivice : boja_ivice, tekuca ? 2 : 1));
        p.drawLine(QPointF(x1, r.top()), QPointF(x1, r.bottom()));
        p.drawLine(QPointF(x2, r.top()), QPointF(x2, r.bottom()));
        const QString broj = QString::number(k);
        const int sirina = p.fontMetrics().horizontalAdvance(broj) + 6;
        // The number is left out of bands too narrow for it, except for the current one. For a
        // band that begins left of the view it is drawn at the view's left side.
        if (tekuca || x2 - x1 >= sirina) {
            p.setPen(tekuca ? boja_tekuce_ivice : Qt::white);
            p.drawText(QRectF(std::max(x1, 0.0) + 3, r.top() + 2, std::max<double>(sirina, x2 - x1), 16),
                       Qt::AlignLeft | Qt::AlignTop, broj);
        }
    };
    for (int k = 1; k <= n; ++k)
        if (k != tekuci)
            traka(k, false);
    // Drawn last, so that the current band and its edges lie over the neighbours that overlap it.
    if (tekuci >= 1 && tekuci <= n)
        traka(tekuci, true);
}

void prikaz_talasa::nacrtaj_osu(QPainter& p, const QRect& r) const
{
    p.fillRect(r, QColor(36, 38, 46));
    static const long long koraci[] = {10,   20,    50,    100,   200,   500,    1000,   2000,
                                       5000, 10000, 15000, 30000, 60000, 120000, 300000, 600000};
    const double ms_po_tacki = sirina_ms_ / std::max(1, width());
    // Takes the smallest step at least 90 pixels wide, leaving room for the labels. At 20 ms per
    // pixel, 1000 ms is 50 pixels and 2000 ms is 100, so marks come every 2 s. The largest step is
    // the fallback.
    long long korak = koraci[std::size(koraci) - 1];
    for (long long k : koraci)
        if (static_cast<double>(k) / ms_po_tacki >= 90) {
            korak = k;
            break;
        }
    p.setPen(QColor(170, 175, 185));
    // Integer division puts the first mark on a multiple of the step at or before the view: from
    // 4500 ms with a step of 2000 it is 4000, which the test below skips.
    for (long long t = static_cast<long long>(od_ms_) / korak * korak; t <= od_ms_ + sirina_ms_; t += korak) {
        const double x = x_za_ms(static_cast<double>(t));
        if (x < 0)
            continue;
        p.drawLine(QPointF(x, r.top()), QPointF(x, r.top() + 4));
        p.drawText(QRectF(x + 3, r.top(), 100, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   vreme_ose(t, korak < 1000));
    }
}
