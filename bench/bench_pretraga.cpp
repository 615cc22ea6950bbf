// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Type-to-search in a position list of N rows (100,000,000 unless given),
// in an offscreen window: for each text typed after a pause, how long its
// keys took to be answered, the longest slice of the search between two
// turns of the event loop, and how long until the row was found.
#include "merenje.h"
#include "platforma/liste.h"
#include "platforma/vidzeti/spisak.h"

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>

int bench_pretraga(int argc, char** argv, long long n)
{
    if (n < 1 || n > 2000000000) {
        std::fprintf(stderr, "upotreba: velmora_bench --search [BROJ_REDOVA]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    lista_pozicija oznake;
    oznake.dodaj("");
    oznake.dodaj_brojeve(1, static_cast<int>(n));
    spisak pogled;
    pogled.resize(200, 400);
    pogled.postavi_visinu_stavke(16);
    pogled.povezi(oznake);
    pogled.show();
    pogled.setFocus();
    QApplication::processEvents();
    oznake.izaberi(1);

    std::printf("rows                  %lld\n", n);
    std::printf("%-12s %8s %10s %10s %12s\n", "typed", "row", "worst key", "worst turn", "found after");
    double najgori_taster = 0, najgori_korak = 0;
    const std::string n_tekst = std::to_string(n);
    // No label starts with 0: a search through every row. The others are
    // found near the start, in the middle, and at the end.
    for (const std::string& kucano : {std::string("0"), std::string("5"), n_tekst.substr(0, n_tekst.size() / 2 + 1),
                                      std::to_string(n / 2), n_tekst, std::string("0")}) {
        // A pause: the next key starts a new text (a key within the same
        // millisecond would still extend the last one).
        QApplication::setKeyboardInputInterval(0);
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const double t0 = sada();
        double taster = 0, korak = 0;
        for (std::size_t i = 0; i < kucano.size(); ++i) {
            QKeyEvent e(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(kucano[i])));
            const double t = sada();
            QApplication::sendEvent(&pogled, &e);
            taster = std::max(taster, sada() - t);
            if (i == 0)
                QApplication::setKeyboardInputInterval(1000000);
        }
        while (pogled.pretraga_u_toku()) {
            const double t = sada();
            QApplication::processEvents();
            korak = std::max(korak, sada() - t);
        }
        const double ukupno = sada() - t0;
        najgori_taster = std::max(najgori_taster, taster);
        najgori_korak = std::max(najgori_korak, korak);
        std::printf("%-12s %8d %8.1f ms %8.1f ms %10.3f s\n", kucano.c_str(), oznake.izabran(), taster * 1e3,
                    korak * 1e3, ukupno);
    }
    std::printf("worst key             %.1f ms\n", najgori_taster * 1e3);
    std::printf("worst turn            %.1f ms (the window waits at most this long for its events)\n",
                najgori_korak * 1e3);
    return 0;
}
