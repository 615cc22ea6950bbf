// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "talas/panel_talasa.h"

#include "talas/kes_talasa.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>
#include <QVBoxLayout>

#include <optional>
#include <thread>

namespace {
// Joins the waveform view, the editor's document and the build into one widget. otvori replaces
// the build and, for a new path, also reads the stream list on a detached thread. The answer
// returns through the application's event queue and is taken if the generation in pokolenje_ still
// matches; zatvori raises that generation too, so a late answer is dropped. The context menu works
// from the list and calls otvori with the same path, which keeps the list.
std::optional<std::string> folder_kesa_;
}

void panel_talasa::postavi_folder_kesa(const std::string& folder)
{
    folder_kesa_ = folder;
}

panel_talasa::panel_talasa(QWidget* roditelj)
    : QWidget(roditelj), prikaz_(new prikaz_talasa(this)), dokument_([this] { prikaz_->update(); })
{
    auto* raspored = new QVBoxLayout(this);
    raspored->setContentsMargins(0, 0, 0, 0);
    raspored->addWidget(prikaz_);
    prikaz_->postavi_dokument(&dokument_);
    connect(prikaz_, &prikaz_talasa::trazi, this, &panel_talasa::trazi);
}

// prikaz_ is a child widget and is still alive here; the QWidget base deletes it after this
// class's members are gone.
panel_talasa::~panel_talasa()
{
    // The build stops before the view that draws it goes.
    prikaz_->postavi_gradnju(nullptr);
}

void panel_talasa::otvori(const std::string& put, int tok)
{
    const bool nov = put != put_;
    put_ = put;
    tok_ = tok;
    prikaz_->postavi_poruku({});
    opcije_talasa o;
    o.tok = tok;
    o.folder_kesa = folder_kesa_ ? *folder_kesa_ : podrazumevani_folder_kesa();
    // The old build is cancelled; its workers stop at their next packet.
    if (prikaz_->gradnja())
        prikaz_->gradnja()->otkazi();
    prikaz_->postavi_gradnju(std::make_shared<gradnja_talasa>(put, o));
    if (!nov)
        return;
    tokovi_.clear();
    // The streams for the menu, read off this thread; an answer for a file
    // no longer shown is dropped.
    const int pokolenje = ++*pokolenje_;
    // The thread keeps a weak pointer, so the counter goes with the panel and lock() then gives
    // null.
    std::weak_ptr<int> ziv = pokolenje_;
    QPointer<panel_talasa> ja(this);
    std::thread([put, pokolenje, ziv, ja] {
        zvuk_fajla z = zvucni_tokovi(put);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [z = std::move(z), pokolenje, ziv, ja] {
                const auto p = ziv.lock();
                if (ja && p && *p == pokolenje) {
                    ja->tokovi_ = z.tokovi;
                    // A file that could not be read counts as having a picture, which is also the
                    // starting value.
                    ja->ima_sliku_ = z.ima_sliku || !z.greska.empty();
                    emit ja->tokovi_procitani();
                }
            },
            Qt::QueuedConnection);
    }).detach();
}

void panel_talasa::zatvori()
{
    ++*pokolenje_;
    put_.clear();
    tokovi_.clear();
    if (prikaz_->gradnja())
        prikaz_->gradnja()->otkazi();
    prikaz_->postavi_gradnju(nullptr);
    prikaz_->postavi_poruku({});
}

void panel_talasa::contextMenuEvent(QContextMenuEvent* e)
{
    if (tokovi_.size() < 2)
        return;
    QMenu meni(this);
    QMenu* zvuk = meni.addMenu(QStringLiteral("Zvucni zapis"));
    // tok_ may be -1 for "the first one", so the build's own stream number decides the check mark.
    const int sada = prikaz_->gradnja() ? prikaz_->gradnja()->tok() : tok_;
    for (const zvucni_tok& t : tokovi_) {
        QAction* a = zvuk->addAction(QString::fromStdString(t.opis));
        a->setCheckable(true);
        a->setChecked(t.indeks == sada);
        const int indeks = t.indeks;
        connect(a, &QAction::triggered, this, [this, indeks] { otvori(put_, indeks); });
    }
    meni.exec(e->globalPos());
}
