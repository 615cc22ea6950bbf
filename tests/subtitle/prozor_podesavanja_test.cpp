// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The settings applied to the editor window at start, the open dialog's
// folder and filter reaching editor.opt, and a settings file that fails.
#include "pomoc/prozor_test.h"

#include "platforma/vidzeti/dugme.h"
#include "platforma/vidzeti/fokus.h"
#include "platforma/vidzeti/maskirano_polje.h"
#include "platforma/vidzeti/spisak.h"
#include "platforma/vidzeti/statusna_traka.h"

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>

#include <cerrno>
#include <unistd.h>

namespace {

struct pocetak {
    const char* ime;
    bool ima_fajl;
    unsigned char preskoci, ekran, vreme;  // the same byte in both twins
    bool linije, grupe, preskoci_stiklirano;
    int visina, progres, procenti;
};

// No file: defaults. A stored line screen starts without re-layout. A
// damaged file's flag bytes (255) count as set.
const pocetak pocetci[] = {
    {"bez_fajla", false, 0, 0, 0, false, false, false, 386, 371, 372},
    {"ekran_linija", true, 0, 1, 0, true, false, false, 539, 524, 525},
    {"sve_ukljuceno", true, 1, 1, 1, true, true, true, 539, 524, 525},
    {"bajtovi_255", true, 255, 255, 255, true, true, true, 539, 524, 525},
};

using PodesavanjaProzora = ProzorTest;

class PocetakProzora : public ProzorTest, public ::testing::WithParamInterface<pocetak> {};

}  // namespace

TEST_P(PocetakProzora, PrimenjujeZapisICentrira)
{
    const pocetak& p = GetParam();
    const std::string fajl = zapis("/nema", p.preskoci, p.preskoci, p.ekran, p.vreme, p.vreme, 2);
    if (p.ima_fajl)
        zapisi_opcije(fajl);
    pokreni();

    EXPECT_TRUE(poruke.empty());
    EXPECT_EQ(editor->linije->isVisible(), p.linije);
    EXPECT_EQ(editor->grupa_vremesub->isHidden(), !p.grupe);
    EXPECT_EQ(editor->grupa_vremesrt->isHidden(), !p.grupe);
    EXPECT_EQ(editor->klijentska_velicina(), QSize(657, p.visina));
    EXPECT_EQ(editor->progresbar->y(), p.progres);
    EXPECT_EQ(editor->text_procenti->y(), p.procenti);
    EXPECT_EQ(editor->statusbar->geometry().bottom() + 1, p.visina);
    EXPECT_TRUE(centriran(editor));

    // The boxes, checked as laid out, follow the record; an unchecked box
    // makes its panel's time fields tab stops.
    EXPECT_EQ(editor->preskocisub->isChecked(), p.preskoci_stiklirano);
    EXPECT_EQ(editor->preskocisrt->isChecked(), p.preskoci_stiklirano);
    for (QWidget* m : {static_cast<QWidget*>(editor->edit_vreme1srt), static_cast<QWidget*>(editor->edit_razlikasrt),
                       static_cast<QWidget*>(editor->edit_vreme2srt), static_cast<QWidget*>(editor->edit_vreme1sub),
                       static_cast<QWidget*>(editor->edit_razlikasub), static_cast<QWidget*>(editor->edit_vreme2sub)})
        EXPECT_EQ(je_tab_stop(m), !p.preskoci_stiklirano);

    if (!p.ima_fajl) {
        EXPECT_EQ(editor->dialog_otvori.pocetni_folder, start_folder());
        EXPECT_EQ(editor->dialog_otvori.indeks_filtera, 1);
    } else {
        EXPECT_EQ(editor->dialog_otvori.pocetni_folder, "/nema");
        EXPECT_EQ(editor->dialog_otvori.indeks_filtera, 2);
    }

    // Applying the record changes nothing in it: a box handler runs only on
    // a change and stores what the record already said; even 255 stays.
    ASSERT_TRUE(editor->close());
    if (p.ima_fajl)
        EXPECT_EQ(procitaj_opcije(), fajl);
    else
        EXPECT_EQ(procitaj_opcije().size(), Tzapis_opcija::velicina);
}

INSTANTIATE_TEST_SUITE_P(Zapisi, PocetakProzora, ::testing::ValuesIn(pocetci),
                         [](const auto& i) { return std::string(i.param.ime); });

// Browsing into D in the open dialog and cancelling: the folder is in the
// record at once, the next opening starts there, and the filter selected
// when it closed reaches editor.opt at the close.
TEST_F(PodesavanjaProzora, FolderIFilterOtvaranjaStizuUFajl)
{
    pokreni();
    ASSERT_TRUE(QDir(QString::fromStdString(start_folder())).mkdir(QStringLiteral("D")));
    const std::string d = start_folder() + "/D";

    std::vector<std::string> pocetni;
    dijalog_otvaranja::postavi_presretac([&](dijalog_otvaranja& dlg) {
        pocetni.push_back(dlg.pocetni_folder);
        if (pocetni.size() == 1) {
            QDir::setCurrent(QString::fromStdString(d));
            if (dlg.na_promenu_foldera)
                dlg.na_promenu_foldera();
            EXPECT_EQ(podesavanja.poslednji_folder(), d + "/");
        }
        dlg.indeks_filtera = 3;  // "SRT", then cancel
        return false;
    });
    editor->Otvori1->trigger();
    EXPECT_EQ(podesavanja.indeks_filtera(), 3);
    editor->Otvori1->trigger();
    ASSERT_EQ(pocetni.size(), 2u);
    EXPECT_EQ(pocetni[0], start_folder());
    EXPECT_EQ(pocetni[1], d + "/");
    EXPECT_TRUE(greske().empty());

    // The file stays in the start-up folder although the dialog moved the
    // current directory.
    ASSERT_TRUE(editor->close());
    const std::string bajtovi = procitaj_opcije();
    ASSERT_EQ(bajtovi.size(), Tzapis_opcija::velicina);
    const Tzapis_opcija z = kao_zapis(bajtovi);
    EXPECT_EQ(z.poslednji_folder(), d + "/");
    EXPECT_EQ(z.indeks_filtera(), 3);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(d + "/editor.opt")));
}

// In the real dialog: a folder path typed into the name field with Enter,
// then a cancel. The next opening starts in that folder and editor.opt
// keeps it.
TEST_F(PodesavanjaProzora, UpisanFolderUPravomDijaloguSePamti)
{
    pokreni();
    ASSERT_TRUE(QDir(QString::fromStdString(start_folder())).mkdir(QStringLiteral("D")));
    const QString d = QString::fromStdString(start_folder() + "/D");
    std::vector<QString> pocetni;
    int korak = 0;
    const auto odgovori = [&] {
        auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        pocetni.push_back(dlg->directory().canonicalPath());
        if (korak++ == 0 && QTest::qWaitForWindowActive(dlg)) {
            auto* ime = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (ime) {
                ime->setFocus();
                ime->setText(d);
                QTest::keyClick(ime, Qt::Key_Return);
            }
        }
        dlg->reject();
    };
    QTimer::singleShot(0, odgovori);
    editor->Otvori1->trigger();
    EXPECT_EQ(podesavanja.poslednji_folder(), d.toStdString() + "/");
    QTimer::singleShot(0, odgovori);
    editor->Otvori1->trigger();
    ASSERT_EQ(pocetni.size(), 2u);
    EXPECT_EQ(pocetni[0].toStdString(), start_folder());
    EXPECT_EQ(pocetni[1], d);
    EXPECT_TRUE(greske().empty());

    ASSERT_TRUE(editor->close());
    const std::string bajtovi = procitaj_opcije();
    ASSERT_EQ(bajtovi.size(), Tzapis_opcija::velicina);
    const Tzapis_opcija z = kao_zapis(bajtovi);
    EXPECT_EQ(z.poslednji_folder(), d.toStdString() + "/");
}

// A shorter folder text leaves the older characters behind it in the record.
TEST_F(PodesavanjaProzora, KraciFolderOstavljaStareZnakove)
{
    pokreni();
    const std::string pre = podesavanja.poslednji_folder();
    dijalog_otvaranja::postavi_presretac([&](dijalog_otvaranja& dlg) {
        QDir::setCurrent(QStringLiteral("/"));
        dlg.na_promenu_foldera();
        return false;
    });
    editor->Otvori1->trigger();
    EXPECT_EQ(podesavanja.poslednji_folder(), "//");
    const auto& b = podesavanja.bajtovi();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data()) + 3, pre.size() - 2), pre.substr(2));
}

// A folder longer than 255 characters is cut in the record and in the
// dialog's starting folder alike.
TEST_F(PodesavanjaProzora, DugacakFolderSeSeceNa255)
{
    pokreni();
    std::string dug = start_folder();
    QDir koren(QString::fromStdString(start_folder()));
    while (dug.size() < 300) {
        const QString deo(60, QLatin1Char('f'));
        ASSERT_TRUE(koren.mkdir(deo));
        ASSERT_TRUE(koren.cd(deo));
        dug += "/" + deo.toStdString();
    }
    dijalog_otvaranja::postavi_presretac([&](dijalog_otvaranja& dlg) {
        QDir::setCurrent(koren.path());
        dlg.na_promenu_foldera();
        return false;
    });
    editor->Otvori1->trigger();
    EXPECT_EQ(podesavanja.poslednji_folder(), (dug + "/").substr(0, 255));
    EXPECT_EQ(editor->dialog_otvori.pocetni_folder, (dug + "/").substr(0, 255));
}

// A settings file that cannot be opened for writing: the failure shows at
// start-up (the window runs on a zero record) and at every close, which it
// abandons, until the file can be written.
TEST_F(PodesavanjaProzora, FajlSamoZaCitanjeZadrzavaProzor)
{
    zapisi_opcije(zapis("/x", 1, 1, 1, 1, 1, 3));
    postavi_kvar_opcija([](korak_opcija k) { return k == korak_opcija::otvaranje ? EACCES : 0; });
    pokreni();
    // At start the failure names the file.
    EXPECT_EQ(greske(), std::vector<std::string>{"File access denied " + start_folder() + "/editor.opt."});
    for (unsigned char b : podesavanja.bajtovi())
        ASSERT_EQ(b, 0);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->linije->isHidden());
    EXPECT_EQ(editor->klijentska_velicina().height(), 386);

    for (int pokusaj = 1; pokusaj <= 2; ++pokusaj) {
        EXPECT_FALSE(editor->close());
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(greske().size(), 1u + pokusaj);
        EXPECT_EQ(greske().back(), "File access denied.");
    }
    EXPECT_EQ(procitaj_opcije(), zapis("/x", 1, 1, 1, 1, 1, 3));

    postavi_kvar_opcija(nullptr);
    EXPECT_TRUE(editor->close());
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(greske().size(), 3u);
    // The zero record, as the window had it.
    EXPECT_EQ(procitaj_opcije(), std::string(Tzapis_opcija::velicina, '\0'));
}

// Real refusals at start: a read-only editor.opt (for a user that is not
// root) and a folder standing in its place both name the file.
TEST_F(PodesavanjaProzora, OdbijenPristupPriStartuImenujeFajl)
{
    const std::string ime = start_folder() + "/editor.opt";
    if (::geteuid() != 0) {
        zapisi_opcije(zapis("/x", 1, 1, 1, 1, 1, 3));
        ASSERT_TRUE(QFile::setPermissions(QString::fromStdString(put("editor.opt")), QFile::ReadOwner));
        pokreni();
        EXPECT_EQ(greske(), std::vector<std::string>{"File access denied " + ime + "."});
        ASSERT_TRUE(
            QFile::setPermissions(QString::fromStdString(put("editor.opt")), QFile::ReadOwner | QFile::WriteOwner));
        delete opcije;
        delete editor;
        poruke.clear();
        ASSERT_TRUE(QFile::remove(QString::fromStdString(put("editor.opt"))));
    }
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(put("editor.opt"))));
    pokreni();
    EXPECT_EQ(greske(), std::vector<std::string>{"File access denied " + ime + "."});
    ASSERT_TRUE(QDir().rmdir(QString::fromStdString(put("editor.opt"))));
}

// A 10-byte file: the failure shows, the window opens with those bytes and
// zeros after them, and the close writes a whole record.
TEST_F(PodesavanjaProzora, KratakFajlDajeGreskuICeoZapisPriZatvaranju)
{
    const std::string deset("\x04/tmpABCDE", 10);
    zapisi_opcije(deset);
    pokreni();
    EXPECT_EQ(greske(), std::vector<std::string>{"Read beyond end of file."});
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->dialog_otvori.pocetni_folder, "/tmp");
    EXPECT_EQ(editor->dialog_otvori.indeks_filtera, 0);
    ASSERT_TRUE(editor->close());
    std::string ocekivano = deset;
    ocekivano.resize(Tzapis_opcija::velicina, '\0');
    EXPECT_EQ(procitaj_opcije(), ocekivano);
}
