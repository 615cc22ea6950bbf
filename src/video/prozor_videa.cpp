// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "video/prozor_videa.h"

#include "un_vremena/un_vremena.h"
#include "un_vremena/vreme_frejma.h"
#include "video/plejer_videa.h"
#include "video/slika_videa.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QSplitter>
#include <QVBoxLayout>

namespace {
// Builds the video window around a player and keeps the controls in step with it. The keys, the
// button and the slider only send commands to the player; its signals lead back to osvezi, which
// sets the button, slider and label from the player's state. Errors come through prikazi_gresku,
// which refreshes the controls too. This flag is shared by all windows and read once, in the
// constructor.
bool samo_sw = false;

// Each call makes a new object on the same ini file; a value set through the temporary is written
// out when it is destroyed.
QSettings podesavanja_videa()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("velmora"), QStringLiteral("video"));
}
}  // namespace

void prozor_videa::postavi_samo_sw(bool da)
{
    samo_sw = da;
}

prozor_videa::prozor_videa(QWidget* roditelj) : QWidget(roditelj, Qt::Window), plejer_(std::make_unique<plejer_videa>())
{
    setWindowTitle(QStringLiteral("Video"));
    // The editor's window alone ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    setObjectName(QStringLiteral("prozor_videa"));
    slika_ = new slika_videa(plejer_.get(), !samo_sw && slika_videa::gl_moguc());
    razdelnik_ = new QSplitter(Qt::Vertical);
    razdelnik_->setChildrenCollapsible(false);
    razdelnik_->addWidget(slika_);
    razdelnik_->setStretchFactor(0, 1);

    pusti_ = new QPushButton(QStringLiteral("Pusti"));
    // Without focus the button and the slider cannot take Space and the arrow keys, which
    // keyPressEvent needs.
    pusti_->setFocusPolicy(Qt::NoFocus);
    klizac_ = new QSlider(Qt::Horizontal);
    klizac_->setFocusPolicy(Qt::NoFocus);
    klizac_->setRange(0, 0);
    oznaka_ = new QLabel;
    oznaka_->setObjectName(QStringLiteral("oznaka_videa"));
    oznaka_->setTextInteractionFlags(Qt::NoTextInteraction);
    poruka_ = new QLabel;
    poruka_->setObjectName(QStringLiteral("poruka_videa"));
    poruka_->setWordWrap(true);
    poruka_->setStyleSheet(QStringLiteral("color: #a00000"));
    poruka_->hide();

    auto* kontrole = new QHBoxLayout;
    kontrole->addWidget(pusti_);
    kontrole->addWidget(klizac_, 1);
    kontrole->addWidget(oznaka_);
    auto* raspored = new QVBoxLayout(this);
    raspored->addWidget(razdelnik_, 1);
    raspored->addLayout(kontrole);
    raspored->addWidget(poruka_);

    connect(pusti_, &QPushButton::clicked, plejer_.get(), &plejer_videa::pusti_pauziraj);
    // sliderMoved comes only from a drag by the user, not from setValue, so the updates in osvezi
    // do not return as seeks.
    connect(klizac_, &QSlider::sliderMoved, plejer_.get(), [this](int v) { plejer_->idi_na_frejm(v); });
    connect(plejer_.get(), &plejer_videa::stanje_promenjeno, this, &prozor_videa::osvezi);
    connect(plejer_.get(), &plejer_videa::greska, this, &prozor_videa::prikazi_gresku);

    resize(640, 480);
    // With nothing stored the byte array is empty and restoreGeometry returns false, which leaves
    // the size set just above.
    sacuvan_polozaj_ = restoreGeometry(podesavanja_videa().value(QStringLiteral("geometrija")).toByteArray());
    osvezi();
}

// Members are destroyed before QWidget deletes its children. Left to that order, the player would
// be gone when the picture's destructor calls it.
prozor_videa::~prozor_videa()
{
    // The picture frees mpv's render context before the player goes.
    delete slika_;
    slika_ = nullptr;
}

bool prozor_videa::otvori(const QString& put)
{
    // Cleared before the open, so that an error raised during it stays on show.
    poruka_->clear();
    poruka_->hide();
    return plejer_->otvori(put);
}

QString prozor_videa::poruka() const
{
    return poruka_->text();
}

QString prozor_videa::tekst_oznake() const
{
    return oznaka_->text();
}

void prozor_videa::postavi_donji_vidzet(QWidget* w)
{
    // Index 0 is the picture; whatever lies below it is deleted, so pointers to the earlier view
    // are dead after this. A null w just leaves the place empty.
    while (razdelnik_->count() > 1)
        delete razdelnik_->widget(1);
    if (w) {
        razdelnik_->addWidget(w);
        razdelnik_->setStretchFactor(1, 0);
    }
}

void prozor_videa::prikazi_gresku(const QString& poruka)
{
    poruka_->setText(poruka);
    poruka_->show();
    osvezi();
}

void prozor_videa::osvezi()
{
    const plejer_videa& p = *plejer_;
    const Tbroj_frejmova r = p.broj_frejmova();
    pusti_->setText(p.pauziran() ? QStringLiteral("Pusti") : QStringLiteral("Pauza"));
    pusti_->setEnabled(p.ucitan());
    klizac_->setEnabled(p.ucitan());
    if (!p.ucitan()) {
        oznaka_->setText(QStringLiteral("--:--:--,---  frejm -  ") + QString::fromStdString(broj_frejmova_u_tekst(r)) +
                         QStringLiteral(" fps"));
        return;
    }
    const std::int64_t f = p.frejm();
    // Frames count from 0, hence one less; the floor of 0 keeps the range valid when the duration
    // is zero.
    const std::int64_t poslednji = std::max<std::int64_t>(0, frejm_u_us(p.trajanje_us(), r) - 1);
    // While the user holds the handle it is left alone, or playback would pull it away from the
    // mouse. QSlider takes an int, so larger frame numbers are capped.
    if (!klizac_->isSliderDown()) {
        klizac_->setRange(0, static_cast<int>(std::min<std::int64_t>(poslednji, INT32_MAX)));
        klizac_->setValue(static_cast<int>(std::min<std::int64_t>(f, INT32_MAX)));
    }
    // Only the time is capped here; the frame number in the label is shown as it is.
    const std::int64_t ms = std::min(pocetak_frejma_ms(f, r), srt_najkasnije_ms);
    oznaka_->setText(QString::fromStdString(srt_ms_u_tekst(ms)) + QStringLiteral("  frejm ") + QString::number(f) +
                     QStringLiteral("  ") + QString::fromStdString(broj_frejmova_u_tekst(r)) + QStringLiteral(" fps"));
}

void prozor_videa::keyPressEvent(QKeyEvent* e)
{
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    // Combinations with Ctrl, Alt or Meta go on to QWidget, so they do not move the video.
    const bool ostali = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!ostali) {
        switch (e->key()) {
        case Qt::Key_Space: plejer_->pusti_pauziraj(); return;
        // skok takes microseconds, korak a count of frames.
        case Qt::Key_Left: shift ? plejer_->skok(-1000000) : plejer_->korak(-1); return;
        case Qt::Key_Right: shift ? plejer_->skok(1000000) : plejer_->korak(1); return;
        default: break;
        }
    }
    QWidget::keyPressEvent(e);
}

// The geometry is stored here and not in the destructor, so a window destroyed without being
// closed leaves the old one in place. The signal goes out while the event is still handled, before
// Qt hides the window.
void prozor_videa::closeEvent(QCloseEvent* e)
{
    podesavanja_videa().setValue(QStringLiteral("geometrija"), saveGeometry());
    e->accept();
    emit zatvoren();
}
