// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file on any bytes: the load takes exactly the first 268 of
// them (or reports a short file with what it read), applying the record
// puts the editor window in the state the record says, and the save writes
// the record back byte for byte.
#include "fuzz_pomoc.h"
#include "platforma/greske.h"
#include "platforma/vidzeti/aplikacija.h"
#include "platforma/vidzeti/dugme.h"
#include "platforma/vidzeti/spisak.h"
#include "subtitle/podesavanja.h"
#include "subtitle/subtitle.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>

#include <cstring>
#include <fstream>
#include <iterator>
#include <cstdlib>
#include <stdlib.h>
#include <unistd.h>

namespace {

std::string start_folder;

void zapisi(const std::string& ime, std::string_view bajtovi)
{
    std::ofstream f(ime, std::ios::binary | std::ios::trunc);
    f.write(bajtovi.data(), static_cast<std::streamsize>(bajtovi.size()));
    PROVERI(static_cast<bool>(f));
}

std::string procitaj(const std::string& ime)
{
    std::ifstream f(ime, std::ios::binary);
    PROVERI(static_cast<bool>(f));
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void napravi_prozor()
{
    static int argc = 1;
    static char ime[] = "fuzz_opcije";
    static char* argv[] = {ime, nullptr};
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(argc, argv);

    // A start-up folder of this run's own, current from now on.
    char sablon[] = "/tmp/velmora_fuzz_opcije_XXXXXX";
    PROVERI(::mkdtemp(sablon) != nullptr);
    start_folder = sablon;
    PROVERI(::chdir(sablon) == 0);
    std::atexit([] {
        ::unlink((start_folder + "/editor.opt").c_str());
        ::rmdir(start_folder.c_str());
    });

    // A failure would show a modal box; here it is only noted.
    postavi_presretac_poruka([](const zapis_poruke&) {});
    editor = new Teditor;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    napravi_prozor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* p, std::size_t n)
{
    const std::string putanja = start_folder + "/editor.opt";
    zapisi(putanja, kao_tekst(p, n));
    podesavanja = Tzapis_opcija{};
    folder_programa.clear();

    // Only the two failures a load may raise are caught; anything else ends
    // the run.
    int kod = 0;
    try {
        ucitaj_opcije();
    } catch (const greska_ui& e) {
        kod = e.kod();
    }
    PROVERI(folder_programa == start_folder);
    const auto& b = podesavanja.bajtovi();
    const std::size_t procitano = std::min(n, Tzapis_opcija::velicina);
    PROVERI(std::memcmp(b.data(), p, procitano) == 0);
    for (std::size_t i = procitano; i < b.size(); ++i)
        PROVERI(b[i] == 0);
    PROVERI(kod == (n >= Tzapis_opcija::velicina ? 0 : 100));

    editor->primeni_opcije();
    const bool ekran = podesavanja.ekran_linija();
    PROVERI(!editor->linije->isHidden() == ekran);
    PROVERI(editor->klijentska_velicina().height() == (ekran ? 539 : 386));
    PROVERI(editor->progresbar->y() == (ekran ? 524 : 371));
    PROVERI(editor->text_procenti->y() == (ekran ? 525 : 372));
    PROVERI(editor->grupa_vremesub->isHidden() == !podesavanja.vreme_sub());
    PROVERI(editor->grupa_vremesrt->isHidden() == !podesavanja.vreme_srt());
    PROVERI(editor->preskocisub->isChecked() == podesavanja.preskoci_sub());
    PROVERI(editor->preskocisrt->isChecked() == podesavanja.preskoci_srt());
    PROVERI(editor->dialog_otvori.pocetni_folder == podesavanja.poslednji_folder());
    PROVERI(editor->dialog_otvori.indeks_filtera == podesavanja.indeks_filtera());

    zapamti_opcije();
    const std::string zapisano = procitaj(putanja);
    PROVERI(zapisano.size() == Tzapis_opcija::velicina);
    PROVERI(std::memcmp(zapisano.data(), b.data(), b.size()) == 0);
    return 0;
}
