// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Program entry: the command line, the application, its three windows, the
// event loop.
#include "platforma/vidzeti/aplikacija.h"
#include "subtitle/subtitle.h"
#include "un_obavestenje/un_obavestenje.h"
#include "un_opcije/un_opcije.h"
#include "velmora/komandna_linija.h"

#include <QApplication>
#include <QTimer>
#include <QWindow>

#include <csignal>
#include <cstdio>

int main(int argc, char** argv)
{
    // Help, version and a wrong call are answered before any window.
    const komandna_linija k = procitaj_komandnu_liniju(std::vector<std::string>(argv, argv + argc));
    if (k.izlaz) {
        std::fputs(k.za_stdout.c_str(), stdout);
        std::fputs(k.za_stderr.c_str(), stderr);
        return *k.izlaz;
    }

    // A write past the file size limit is to fail as on a full disk, with
    // the old file kept and a message, not to end the program.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    postavi_naslov_aplikacije("Velmora");

    // The editor first (creating it loads the settings), then the two
    // windows that stay hidden until needed.
    editor = new Teditor;
    opcije = new Topcije;
    form_obavestenje = new Tform_obavestenje;

    // Showing the main window applies the settings; closing it ends the
    // loop.
    editor->show();
    // A file named on the command line opens as "Otvori" would open it,
    // once the window is on the screen (and so its settings applied); a
    // window that never gets there opens it after two seconds all the same.
    // The video named with --video opens after it, beside the editor.
    if (k.fajl || k.video) {
        const std::string ime = k.fajl.value_or(std::string());
        const std::string video = k.video.value_or(std::string());
        auto* cekanje = new QTimer(editor);
        cekanje->setInterval(10);
        QObject::connect(cekanje, &QTimer::timeout, editor, [cekanje, ime, video, pokusaja = 0]() mutable {
            const QWindow* w = editor->windowHandle();
            if (!(w && w->isExposed()) && ++pokusaja < 200)
                return;
            cekanje->deleteLater();
            cekanje->stop();
            if (!ime.empty())
                izvrsi_bezbedno([&ime] { editor->otvori_fajl(ime); });
            if (!video.empty())
                izvrsi_bezbedno([&video] { editor->otvori_video(video); });
        });
        cekanje->start();
    }
    const int rezultat = app.exec();

    delete form_obavestenje;
    delete opcije;
    delete editor;
    return rezultat;
}
