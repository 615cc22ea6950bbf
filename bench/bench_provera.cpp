// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// velmora_bench --provera FILE: the "Provera" window over the document open
// in an offscreen editor: the time to open it until its table is drawn, to
// filter to "Samo problemi" and back, to follow an insert and a delete at
// position 1 while filtered, and the data side's check alone; each against
// the plain read of the same file.

#include "merenje.h"
#include "platforma/kodne_strane.h"
#include "platforma/vidzeti/aplikacija.h"
#include "platforma/vidzeti/dijalozi.h"
#include "platforma/vidzeti/kodna_strana.h"
#include "subtitle/kontrole.h"
#include "subtitle/provera.h"
#include "subtitle/subtitle.h"
#include "subtitle/vrste_dokumenta.h"
#include "un_obavestenje/un_obavestenje.h"
#include "un_opcije/un_opcije.h"
#include "un_provera/un_provera.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>
#include <string>

namespace {
// The second pass handles events that were queued while the first one ran, such as a paint asked
// for by a layout change.
void odradi_dogadjaje()
{
    QApplication::processEvents();
    QApplication::processEvents();
}
}  // namespace

int bench_provera(int argc, char** argv, const std::string& fajl)
{
    // Qt picks its platform plugin when the QApplication is built, so this has to come first. A
    // value the caller has set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Made absolute now, because the current folder changes below and a relative name would then
    // point into the temporary one.
    const std::string put = QFileInfo(QString::fromLocal8Bit(fajl.c_str())).absoluteFilePath().toStdString();
    const Tvrsta_dokumenta* vrsta = vrsta_fajla(put);
    if (!vrsta) {
        std::fprintf(stderr, "fajl mora imati ekstenziju .srt ili .sub: %s\n", put.c_str());
        return 2;
    }
    QApplication app(argc, argv);
    postavi_naslov_aplikacije("Velmora");
    // editor.opt and the checks' settings go to folders of their own.
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    // setPath does not reach QSettings objects that already exist, so it runs before the editor
    // and the check window are built.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
    postavi_presretac_poruka([](const zapis_poruke& p) {
        std::fprintf(stderr, "%s: %s\n", p.greska ? "greska" : "poruka", p.tekst.c_str());
    });

    // A plain read first takes the process's first pages (which cost more
    // to fault in than pages given back), then the plain read measured.
    obrisi_liste();
    vrsta->ucitaj(put);
    obrisi_liste();
    double t0 = sada();
    vrsta->ucitaj(put);
    const double citanje = sada() - t0;
    provera_dokumenta samo_provera;
    // The kind is told by the address of the shared object: whatever is not vrsta_srt counts as
    // sub.
    samo_provera.postavi(vrsta == &vrsta_srt ? vrsta_unosa::srt : vrsta_unosa::sub,
                         prepoznaj_kodnu_stranu_dokumenta(kontrole().linije, prepoznaj_kodnu_stranu_fajla(put)), {});
    t0 = sada();
    samo_provera.proveri(kontrole().linije);
    const double provera = sada() - t0;
    std::size_t sa_problemima = 0;
    // Each comparison adds 0 or 1, so an entry with several problems counts once: values 0, 3, 1
    // give 2.
    for (std::size_t i = 0; i < samo_provera.broj(); ++i)
        sa_problemima += samo_provera.problemi(i) != 0;
    // The results and the lists are let go here, so the editor's open does not start beside an
    // earlier copy of the document.
    samo_provera = provera_dokumenta{};
    obrisi_liste();

    editor = new Teditor;
    opcije = new Topcije;
    form_obavestenje = new Tform_obavestenje;
    editor->show();
    odradi_dogadjaje();
    dijalog_otvaranja::postavi_presretac([&](dijalog_otvaranja& d) {
        d.ime_fajla = put;
        return true;
    });
    // Turns true only when the open command returns normally; an exception leaves it false, and
    // the bench stops below.
    bool uspeh = false;
    izvrsi_bezbedno([&] {
        editor->otvori_fajlClick();
        uspeh = true;
    });
    odradi_dogadjaje();
    const int unosa = broj_redova();
    if (!uspeh) {
        std::fprintf(stderr, "otvaranje nije uspelo: %s\n", put.c_str());
        return 1;
    }

    t0 = sada();
    editor->proveri_dokument1->trigger();
    prozor_provere* p = editor->prozor_provere1;
    // repaint() draws at once, where update() would only queue it, so drawing the table falls
    // inside the measured time.
    p->tabela->viewport()->repaint();
    odradi_dogadjaje();
    const double otvaranje = sada() - t0;

    t0 = sada();
    p->samo_problemi->setChecked(true);
    p->tabela->viewport()->repaint();
    odradi_dogadjaje();
    const double filter = sada() - t0;
    const int redova = p->model->rowCount();

    t0 = sada();
    p->model->osvezi_sve();
    p->tabela->viewport()->repaint();
    odradi_dogadjaje();
    const double ponovo = sada() - t0;

    lista_pozicija& pozicije = vrsta->lista();
    const bool srt = vrsta == &vrsta_srt;
    t0 = sada();
    pozicije.izaberi(1);
    srt ? editor->ubacisrtClick() : editor->ubacisubClick();
    odradi_dogadjaje();
    const double ubacivanje = sada() - t0;
    t0 = sada();
    // Selected again because the insert may have moved the selection. Both figures include the
    // selecting.
    pozicije.izaberi(1);
    srt ? editor->izbrisisrtClick() : editor->izbrisisubClick();
    odradi_dogadjaje();
    const double brisanje = sada() - t0;

    t0 = sada();
    p->samo_problemi->setChecked(false);
    p->tabela->scrollToBottom();
    p->tabela->viewport()->repaint();
    odradi_dogadjaje();
    const double bez_filtera = sada() - t0;

    std::printf("file                     %s\n", put.c_str());
    std::printf("entries                  %d (with problems %zu, rows filtered %d)\n", unosa, sa_problemima, redova);
    std::printf("plain read               %.3f s\n", citanje);
    // Ratios divide by the second plain read: a check of 0.30 s against a read of 0.20 s prints
    // 1.50.
    std::printf("check alone (data side)  %.3f s  ratio to read %.2f\n", provera, provera / citanje);
    std::printf("window open, drawn       %.3f s\n", otvaranje);
    std::printf("filter Samo problemi     %.4f s\n", filter);
    std::printf("open + filter            %.3f s  ratio to read %.2f\n", otvaranje + filter,
                (otvaranje + filter) / citanje);
    std::printf("check again, filtered    %.3f s\n", ponovo);
    std::printf("insert at 1, filtered    %.4f s\n", ubacivanje);
    std::printf("delete at 1, filtered    %.4f s\n", brisanje);
    std::printf("unfilter, scroll to end  %.4f s\n", bez_filtera);
    // The peak is not reset in this function, so it covers the plain reads and the lone check as
    // well as the window.
    std::printf("peak memory process      %.1f MB\n", vrh_memorije() / 1e6);

    // The hook holds a reference to put, so it goes before the locals do. The widgets have to be
    // deleted while app still exists, and app ends with this function.
    dijalog_otvaranja::postavi_presretac({});
    delete form_obavestenje;
    delete opcije;
    delete editor;
    form_obavestenje = nullptr;
    opcije = nullptr;
    editor = nullptr;
    return 0;
}
