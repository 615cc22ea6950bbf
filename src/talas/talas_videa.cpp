// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "talas/talas_videa.h"

#include "talas/panel_talasa.h"
#include "video/plejer_videa.h"
#include "video/prozor_videa.h"
#include "video/slika_videa.h"

#include <QSplitter>

#include <algorithm>
#include <cmath>

talas_videa::talas_videa(prozor_videa* p) : QObject(p), prozor_(p), panel_(new panel_talasa)
{
    panel_->setObjectName(QStringLiteral("panel_talasa"));
    panel_->setMinimumHeight(110);
    p->postavi_donji_vidzet(panel_);
    plejer_videa* pl = &p->plejer();
    connect(panel_, &panel_talasa::trazi, this,
            [pl](double ms) { pl->idi_na_us(static_cast<std::int64_t>(std::llround(ms * 1000))); });
    connect(pl, &plejer_videa::pozicija_promenjena, this, [this] { prati_plejer(); });
    connect(pl, &plejer_videa::stanje_promenjeno, this, [this] { prati_plejer(); });
    connect(pl, &plejer_videa::ucitan_fajl, this, [this, pl] {
        const Tbroj_frejmova b = pl->broj_frejmova();
        panel_->dokument().postavi_frejmove(static_cast<double>(b.brojilac) / static_cast<double>(b.imenilac));
        rasporedi(pl->ima_sliku());
        prati_plejer();
    });
    // The file's own streams decide too, so that sound alone gets its
    // layout even where the player cannot play it.
    connect(panel_, &panel_talasa::tokovi_procitani, this, [this] { rasporedi(panel_->ima_sliku()); });
}

void talas_videa::rasporedi(bool ima_sliku)
{
    // Sound alone: the waveform takes most of the window, the black picture
    // above it keeps the entry's text.
    QSplitter* r = prozor_->razdelnik();
    const int h = std::max(1, r->height());
    const int donji = ima_sliku ? std::min(panel_->sizeHint().height() + 40, h / 3) : h * 3 / 4;
    r->setSizes({h - donji, donji});
}

void talas_videa::otvori(const std::string& ime)
{
    panel_->otvori(ime);
}

void talas_videa::prati_plejer()
{
    const plejer_videa& pl = prozor_->plejer();
    if (pl.ucitan())
        panel_->prikaz().postavi_glavu(static_cast<double>(pl.vreme_us()) / 1000.0, true);
}
