// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "video/probni_snimak.h"

#include <QProcess>

namespace {
// Writes a test clip whose frames carry their own number as light and dark blocks, and reads that
// number back from a picture of such a frame. The writer hands ffmpeg a filter that paints the
// bits of N into equal columns; the reader samples the middle of the same columns and puts the
// bits together again. Both sides must agree on this column count and on the two bands in the top
// half. Twelve bits hold 0 to 4095, so frame 4096 reads as 0 again.
constexpr int bitova = 12;

// 0 dark, 1 light, -1 neither: the mean of a 5x5 patch.
int procitaj_blok(const QImage& slika, int x, int y)
{
    // Pixels outside the picture are left out of the mean: at the corner (0, 0) only 9 of the 25
    // count.
    int zbir = 0, n = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const int px = x + dx, py = y + dy;
            if (px < 0 || py < 0 || px >= slika.width() || py >= slika.height())
                continue;
            zbir += qGray(slika.pixel(px, py));
            ++n;
        }
    if (n == 0)
        return -1;
    const int s = zbir / n;
    // Means from 85 to 170, both included, are refused, so a blurred or misplaced block is not
    // guessed at.
    return s > 170 ? 1 : s < 85 ? 0 : -1;
}
}  // namespace

QString napravi_probni_snimak(const QString& put, const probni_snimak& s)
{
    const QString r = QStringLiteral("%1/%2").arg(s.broj_frejmova.brojilac).arg(s.broj_frejmova.imenilac);
    const QString izvor = QStringLiteral("color=c=black:s=%1x%2:r=%3:d=%4")
                              .arg(s.velicina.width())
                              .arg(s.velicina.height())
                              .arg(r)
                              .arg(s.sekundi);
    // Bit i of N in column i of the top quarter, its inverse below it.
    const QString bit = QStringLiteral("mod(floor(N/pow(2,floor(X*%1/W))),2)").arg(bitova);
    const QString filter = QStringLiteral(
                               "format=gray,geq=lum='if(lt(Y,H/4),255*%1,if(lt(Y,H/2),255*(1-%1),40))',format=yuv420p")
                               .arg(bit);
    // Frames between key frames, rounded to the nearest: 25/1 over 10 s gives 250, 30000/1001
    // gives 300500 / 1001 = 300.
    const long long g = (s.broj_frejmova.brojilac * s.kljucni_svakih_sekundi + s.broj_frejmova.imenilac / 2) /
                        s.broj_frejmova.imenilac;
    QStringList a{"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i", izvor};
    if (s.zvuk)
        // The sound ends a second before the picture: past the last frame
        // mpv's position would follow the sound.
        a << "-f"
          << "lavfi"
          << "-i" << QStringLiteral("sine=frequency=440:duration=%1").arg(std::max(1, s.sekundi - 1));
    a << "-vf" << filter << "-c:v"
      << "libx264"
      << "-preset"
      << "veryfast"
      << "-bf"
      << "2"
      << "-g" << QString::number(g) << "-keyint_min" << QString::number(g) << "-sc_threshold"
      << "0"
      << "-pix_fmt"
      << "yuv420p";
    if (s.zvuk)
        a << "-c:a"
          << "aac";
    a << put;
    QProcess p;
    p.start(QStringLiteral("ffmpeg"), a);
    if (!p.waitForStarted(10000))
        return QStringLiteral("ffmpeg se ne moze pokrenuti");
    // On a timeout the QProcess destructor kills ffmpeg as this returns.
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("ffmpeg: ") + QString::fromLocal8Bit(p.readAllStandardError());
    return {};
}

std::int64_t procitaj_broj_frejma(const QImage& slika, const QRect& r)
{
    if (r.width() < bitova || r.height() < 8)
        return -1;
    std::int64_t broj = 0;
    // The middles of the two bands: in a rectangle 240 high from 0, rows 30 and 90.
    const int y1 = r.top() + r.height() / 8, y2 = r.top() + r.height() * 3 / 8;
    for (int i = 0; i < bitova; ++i) {
        // The middle of column i: at width 320 from 0, column 0 is sampled at 13 and column 11 at
        // 306.
        const int x = r.left() + (2 * i + 1) * r.width() / (2 * bitova);
        const int a = procitaj_blok(slika, x, y1), b = procitaj_blok(slika, x, y2);
        // A real column has one light and one dark block; equal ones, as in an all black picture,
        // are no number.
        if (a < 0 || b < 0 || a == b)
            return -1;
        broj |= std::int64_t{a} << i;
    }
    return broj;
}
