// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The editor as the program starts it (journals finished, the window shown,
// the recovery copy kept and offered), driven through its widgets by lines
// on stdin, for the tests that kill it with SIGKILL. Each command answers
// one line on stdout ("ok", a value, or "greska: ..."); the start's
// question is printed as "pitanje: ..." and answered as --odgovor says.
//
//   otvori FAJL        the open command
//   tekst K TEKST      types TEKST over entry K's text and leaves the field
//   ubaci              inserts an entry after the current one
//   izvezi FAJL        writes the document as its kind saves it (not a save)
//   ime | broj         the document's file name | its number of entries
//   kraj               closes the window
#include "platforma/vidzeti/aplikacija.h"
#include "platforma/vidzeti/fokus.h"
#include "platforma/vidzeti/spisak.h"
#include "platforma/vidzeti/tekstualno_polje.h"
#include "platforma/zurnal.h"
#include "subtitle/kontrole.h"
#include "subtitle/oporavak.h"
#include "subtitle/subtitle.h"
#include "subtitle/vrste_dokumenta.h"
#include "un_obavestenje/un_obavestenje.h"
#include "un_opcije/un_opcije.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTest>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

void odgovori(const std::string& s)
{
    std::fputs((s + "\n").c_str(), stdout);
    std::fflush(stdout);
}

QPoint red(spisak* l, int i)
{
    l->scrollTo(l->model()->index(i, 0));
    return l->visualRect(l->model()->index(i, 0)).center();
}

std::string izvrsi_komandu(const std::string& linija)
{
    const std::size_t razmak = linija.find(' ');
    const std::string komanda = linija.substr(0, razmak);
    const std::string ostatak = razmak == std::string::npos ? std::string() : linija.substr(razmak + 1);
    const Tvrsta_dokumenta* vrsta = vrsta_po_imenu(editor->vrsta_dokumenta());
    spisak* lista = vrsta == &vrsta_sub ? editor->lista_pozicijasub : editor->lista_pozicijasrt;
    tekstualno_polje* memo = vrsta == &vrsta_sub ? editor->edit_memosub : editor->edit_memosrt;
    std::string greska;
    const auto bezbedno = [&](const std::function<void()>& f) {
        if (!izvrsi_bezbedno(f))
            greska = "greska: komanda nije uspela";
    };
    if (komanda == "otvori") {
        bezbedno([&] { editor->otvori_fajl(ostatak); });
    } else if (komanda == "tekst" && vrsta) {
        const std::size_t r = ostatak.find(' ');
        const int k = std::stoi(ostatak.substr(0, r));
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, red(lista, k));
        daj_fokus(memo);
        memo->selectAll();
        QTest::keyClicks(memo, QString::fromStdString(ostatak.substr(r + 1)));
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, red(lista, k));
    } else if (komanda == "ubaci" && vrsta) {
        daj_fokus(lista);
        QTest::keyClick(lista, Qt::Key_Insert);
    } else if (komanda == "izvezi" && vrsta) {
        bezbedno([&] { vrsta->zapamti(ostatak); });
    } else if (komanda == "ime") {
        return editor->ime_dokumenta();
    } else if (komanda == "broj") {
        return std::to_string(broj_redova());
    } else if (komanda == "kraj") {
        editor->close();
    } else {
        return "greska: nepoznata komanda " + linija;
    }
    return greska.empty() ? "ok" : greska;
}

}  // namespace

int main(int argc, char** argv)
{
    odgovor_oporavka odgovor = odgovor_oporavka::ne;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--odgovor") {
            const std::string a = argv[i + 1];
            odgovor = a == "da"       ? odgovor_oporavka::da
                      : a == "obrisi" ? odgovor_oporavka::obrisi
                                      : odgovor_oporavka::ne;
        }
    QApplication app(argc, argv);
    postavi_naslov_aplikacije("Velmora");
    postavi_presretac_poruka([](const zapis_poruke& z) { odgovori("poruka: " + z.tekst); });
    oporavak_dokumenta::postavi_odgovor([odgovor](const std::string& p) {
        odgovori("pitanje: " + p);
        return odgovor;
    });
    for (const std::string& p : dovrsi_zurnale())
        odgovori("poruka: " + p);
    editor = new Teditor;
    opcije = new Topcije;
    form_obavestenje = new Tform_obavestenje;
    editor->show();
    auto oporavak = std::make_unique<oporavak_dokumenta>(editor);
    oporavak->ponudi_kopije();
    odgovori("spreman");

    std::string ulaz;
    QSocketNotifier citac(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&citac, &QSocketNotifier::activated, [&] {
        char b[4096];
        const ssize_t n = ::read(STDIN_FILENO, b, sizeof b);
        if (n <= 0) {
            citac.setEnabled(false);
            editor->close();
            return;
        }
        ulaz.append(b, static_cast<std::size_t>(n));
        for (std::size_t kraj; (kraj = ulaz.find('\n')) != std::string::npos;) {
            const std::string linija = ulaz.substr(0, kraj);
            ulaz.erase(0, kraj + 1);
            odgovori(izvrsi_komandu(linija));
        }
    });
    const int rezultat = app.exec();
    oporavak.reset();
    delete form_obavestenje;
    delete opcije;
    delete editor;
    return rezultat;
}
