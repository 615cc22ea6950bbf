// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Clips for the tests and the bench, made with ffmpeg's own sources: every
// frame carries its number as blocks (a row of 12 bits, then the same bits
// inverted), which procitaj_broj_frejma reads back from a drawn picture.
#pragma once

#include "un_vremena/un_vremena.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>

struct probni_snimak {
    Tbroj_frejmova broj_frejmova{25, 1};
    int sekundi = 25;
    QSize velicina{320, 240};
    int kljucni_svakih_sekundi = 10;
    bool zvuk = true;
};

// Runs ffmpeg to write the clip (H.264 with B-frames; the container by the
// name's extension). Empty on success, else what went wrong.
QString napravi_probni_snimak(const QString& put, const probni_snimak& s);

// The frame number drawn into a picture whose video lies in `r`; -1 when
// the blocks do not read as a number and its inverse.
std::int64_t procitaj_broj_frejma(const QImage& slika, const QRect& r);
