// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Program entry: the command line, the application, its three windows, the
// event loop.
#include "platforma/vidzeti/aplikacija.h"
#include "platforma/zurnal.h"
#include "subtitle/oporavak.h"
#include "subtitle/subtitle.h"
#include "un_obavestenje/un_obavestenje.h"
#include "un_opcije/un_opcije.h"
#include "velmora/komandna_linija.h"

#include <QApplication>
#include <QTimer>
#include <QWindow>

#include <QByteArray>
#include <QList>

#include <csignal>
#include <cstdio>
#include <memory>
#include <cstdlib>
#include <unistd.h>
#include <utility>

namespace {

constexpr const char* bez_ekrana =
    "velmora: nema ekrana za prozor. Program treba X server (promenljiva DISPLAY) ili Wayland "
    "(WAYLAND_DISPLAY), ili platformu koju imenuje QT_QPA_PLATFORM (na primer QT_QPA_PLATFORM=offscreen).\n";

// Whether the platform Qt would take can have a window at all: X and
// Wayland need their display named; any other platform is taken as able.
bool ima_ekrana()
{
    const auto postoji = [](const char* ime) {
        const char* v = std::getenv(ime);
        return v && *v;
    };
    const QByteArray platforme = qgetenv("QT_QPA_PLATFORM");
    if (platforme.trimmed().isEmpty())
        return postoji("DISPLAY") || postoji("WAYLAND_DISPLAY");
    for (const QByteArray& p : platforme.split(';')) {
        const QByteArray ime = p.trimmed().split(':').first();
        if (ime == "xcb" ? postoji("DISPLAY") : ime.startsWith("wayland") ? postoji("WAYLAND_DISPLAY") : true)
            return true;
    }
    return false;
}

// While the application is built, Qt's own messages wait here: when it
// cannot reach its platform (a display that does not answer) it ends the
// program with a fatal message, and the user reads the program's own text
// and exit code 1 instead; otherwise they are passed on as they came.
QtMessageHandler prethodni_rukovalac = nullptr;
QList<std::pair<QtMsgType, QString>>* poruke_pri_pokretanju = nullptr;

void rukovalac_pokretanja(QtMsgType tip, const QMessageLogContext& kontekst, const QString& poruka)
{
    if (tip == QtFatalMsg) {
        std::fputs(bez_ekrana, stderr);
        std::fflush(stderr);
        _exit(1);
    }
    if (poruke_pri_pokretanju)
        poruke_pri_pokretanju->append({tip, poruka});
    (void)kontekst;
}

}  // namespace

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
    if (!ima_ekrana()) {
        std::fputs(bez_ekrana, stderr);
        return 1;
    }
    QList<std::pair<QtMsgType, QString>> poruke;
    poruke_pri_pokretanju = &poruke;
    prethodni_rukovalac = qInstallMessageHandler(rukovalac_pokretanja);
    QApplication app(argc, argv);
    qInstallMessageHandler(prethodni_rukovalac);
    poruke_pri_pokretanju = nullptr;
    for (const auto& [tip, tekst] : std::as_const(poruke)) {
        const QMessageLogContext kontekst;
        qt_message_output(tip, kontekst, tekst);
    }
    postavi_naslov_aplikacije("Velmora");
    // A save that a kill cut off while it wrote over a file (editor.opt
    // too) is finished before anything is read.
    for (const std::string& p : dovrsi_zurnale())
        prikazi_gresku(p);

    // The editor first (creating it loads the settings), then the two
    // windows that stay hidden until needed.
    editor = new Teditor;
    opcije = new Topcije;
    form_obavestenje = new Tform_obavestenje;

    // Showing the main window applies the settings; closing it ends the
    // loop.
    editor->show();
    // Unsaved work of an instance that is gone is offered first; the work
    // taken back is the document, and a file named on the command line is
    // then not opened over it.
    auto oporavak = std::make_unique<oporavak_dokumenta>(editor);
    const bool vraceno = oporavak->ponudi_kopije();
    // A file named on the command line opens as "Otvori" would open it,
    // once the window is on the screen (and so its settings applied); a
    // window that never gets there opens it after two seconds all the same.
    // The video named with --video opens after it, beside the editor.
    if ((k.fajl && !vraceno) || k.video) {
        const std::string ime = vraceno ? std::string() : k.fajl.value_or(std::string());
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

    oporavak.reset();
    delete form_obavestenje;
    delete opcije;
    delete editor;
    return rezultat;
}
