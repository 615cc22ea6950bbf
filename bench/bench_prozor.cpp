// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// velmora_bench --window FILE: the real open command in an offscreen editor
// window, answered through the open dialog's seam, with the time until
// entry 1 is shown, insert and delete at position 1, scrolling to the end,
// and peak memory.

#include "merenje.h"
#include "platforma/vidzeti/aplikacija.h"
#include "platforma/vidzeti/dijalozi.h"
#include "platforma/vidzeti/spisak.h"
#include "platforma/citanje.h"
#include "subtitle/kontrole.h"
#include "subtitle/subtitle.h"
#include "subtitle/vrste_dokumenta.h"
#include "un_obavestenje/un_obavestenje.h"
#include "un_opcije/un_opcije.h"
#include "un_str/un_str.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QTemporaryDir>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <string>

namespace {
void zatvori_prozore()
{
    dijalog_otvaranja::postavi_presretac({});
    delete form_obavestenje;
    delete opcije;
    delete editor;
    form_obavestenje = nullptr;
    opcije = nullptr;
    editor = nullptr;
}

// Lets the window lay out and paint what changed.
void odradi_dogadjaje()
{
    QApplication::processEvents();
    QApplication::processEvents();
}
}  // namespace

int bench_prozor(int argc, char** argv, const std::string& fajl)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::string put = QFileInfo(QString::fromLocal8Bit(fajl.c_str())).absoluteFilePath().toStdString();
    // What the program does not open (a pipe, a device, a folder) is
    // refused with its message before anything is measured.
    const long long bajtova = vrsta_fajla(put) ? static_cast<long long>(ulazni_fajl(put).velicina()) : 0;
    QApplication app(argc, argv);
    postavi_naslov_aplikacije("Velmora");
    // The settings file goes to a folder of its own, not beside the caller.
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    postavi_presretac_poruka([](const zapis_poruke& p) {
        std::fprintf(stderr, "%s: %s\n", p.greska ? "greska" : "poruka", p.tekst.c_str());
    });

    editor = new Teditor;
    opcije = new Topcije;
    form_obavestenje = new Tform_obavestenje;
    editor->show();
    odradi_dogadjaje();

    // Pages a process gets for the first time cost several times more to
    // fault in than pages it has just given back. A plain read right before
    // the window's open takes the first ones, so that the open, like the
    // plain read after it, starts just after the same document was freed
    // (done before the window is built, the window would take part of them).
    // Its figure is printed too; a failure shows in the window's open.
    double prvo_citanje = -1;
    if (const Tvrsta_dokumenta* v = vrsta_fajla(put)) {
        try {
            Tdokument d;
            progres napredak;
            const double t = sada();
            v->ucitaj_dokument(d, napredak, put);
            prvo_citanje = sada() - t;
        } catch (const std::exception&) {
        }
        odradi_dogadjaje();
    }

    dijalog_otvaranja::postavi_presretac([&](dijalog_otvaranja& d) {
        d.ime_fajla = put;
        return true;
    });
    const Tvrsta_dokumenta* vrsta = vrsta_fajla(put);
    if (!vrsta) {
        std::fprintf(stderr, "fajl mora imati ekstenziju .srt ili .sub: %s\n", put.c_str());
        return 2;
    }
    const bool srt = vrsta == &vrsta_srt;
    const long long pre = trenutna_memorija();
    resetuj_vrh();

    // The open runs as the menu runs it, inside the program's guard: a
    // failure of any kind is shown (here: printed) and the bench stops.
    bool uspeh = false;
    double t0 = sada();
    izvrsi_bezbedno([&] {
        editor->otvori_fajlClick();
        uspeh = true;
    });
    odradi_dogadjaje();
    double otvaranje = sada() - t0;
    const long long vrh_otvaranja = vrh_memorije() - pre;
    const int unosa = broj_redova();
    if (!uspeh || (unosa > 0 && vrsta->lista().izabran() != 1)) {
        zatvori_prozore();
        std::fprintf(stderr, "otvaranje nije uspelo: %s\n", put.c_str());
        return 1;
    }
    // A picture of the window with the document open, when asked for.
    if (const char* snimak = std::getenv("VELMORA_BENCH_SNIMAK"))
        editor->grab().save(QString::fromLocal8Bit(snimak));

    lista_pozicija& pozicije = (srt ? vrsta_srt : vrsta_sub).lista();
    spisak* lista = srt ? editor->lista_pozicijasrt : editor->lista_pozicijasub;

    t0 = sada();
    pozicije.izaberi(1);
    srt ? editor->ubacisrtClick() : editor->ubacisubClick();
    odradi_dogadjaje();
    double ubacivanje = sada() - t0;

    t0 = sada();
    pozicije.izaberi(1);
    srt ? editor->izbrisisrtClick() : editor->izbrisisubClick();
    odradi_dogadjaje();
    double brisanje = sada() - t0;

    t0 = sada();
    lista->scrollToBottom();
    editor->linije->scrollToBottom();
    odradi_dogadjaje();
    double skrol = sada() - t0;

    std::printf("file                  %s\n", put.c_str());
    std::printf("entries               %d\n", unosa);
    std::printf("open to entry 1 shown %.3f s\n", otvaranje);
    std::printf("insert at position 1  %.4f s\n", ubacivanje);
    std::printf("delete at position 1  %.4f s\n", brisanje);
    std::printf("scroll lists to end   %.4f s\n", skrol);
    std::printf("peak memory of open   %.1f MB (%s; window before open %.1f MB)\n", vrh_otvaranja / 1e6,
                udeo_memorije(vrh_otvaranja, bajtova, unosa).c_str(), pre / 1e6);
    std::printf("peak memory process   %.1f MB\n", vrh_memorije() / 1e6);
    zatvori_prozore();

    // The bench's plain read of the same file, in this process, with no
    // window left to follow the lists: what the window adds to an open.
    obrisi_liste();
    double citanje = 0;
    {
        Tdokument d;
        progres napredak;
        t0 = sada();
        vrsta->ucitaj_dokument(d, napredak, put);
        citanje = sada() - t0;
    }
    std::printf("plain read            %.3f s (the first in the process, before the window's open: %.3f s)\n", citanje,
                prvo_citanje);
    std::printf("ratio open/plain read %.2f\n", otvaranje / citanje);
    return 0;
}
