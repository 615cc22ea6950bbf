// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The "Vremena" menu: its state, its dialogs and what the timing tools do
// to the document shown.
#include "subtitle/prozor_editor.h"

#include "subtitle/dijalozi_vremena.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>

#include <functional>

namespace {

// Counts how often a widget is shown.
struct brojac_prikaza : QObject {
    int prikaza = 0;
    bool eventFilter(QObject*, QEvent* d) override
    {
        prikaza += d->type() == QEvent::Show;
        return false;
    }
};

class Vremena : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        dijalog_vremena::postavi_presretac([this](dijalog_vremena& d) {
            ++dijaloga;
            if (popuni)
                popuni(d);
        });
    }
    void TearDown() override
    {
        dijalog_vremena::postavi_presretac(nullptr);
        EditorTest::TearDown();
    }
    // The menu's items as a user sees them: captions of the visible ones.
    std::vector<std::string> stavke_menija() const
    {
        std::vector<std::string> v;
        for (QAction* a : e->Vremena1->actions())
            if (a->isVisible())
                v.push_back(a->text().toStdString());
        return v;
    }
    static std::string linija(int k) { return kontrole().linije.tekst(k - 1); }

    // What the dialog is to do; nothing (a cancel) when empty.
    std::function<void(dijalog_vremena&)> popuni;
    int dijaloga = 0;
};

TEST_F(Vremena, MeniDolaziPosleOstalihIPratiDokument)
{
    const QList<QAction*> meniji = e->MainMenu1->actions();
    // The menus of the features beside the editor come after these three.
    ASSERT_GE(meniji.size(), 3);
    EXPECT_EQ(meniji[0]->text(), QStringLiteral("Subtitle"));
    EXPECT_EQ(meniji[1]->text(), QStringLiteral("Podesavanje"));
    EXPECT_EQ(meniji[2]->text(), QStringLiteral("Vremena"));
    // No document yet: the menu is off, and its commands do nothing.
    EXPECT_FALSE(e->Vremena1->menuAction()->isEnabled());
    e->pomeri_vremena1->trigger();
    EXPECT_EQ(dijaloga, 0);

    e->NoviSRT1->trigger();
    EXPECT_TRUE(e->Vremena1->menuAction()->isEnabled());
    EXPECT_EQ(stavke_menija(),
              (std::vector<std::string>{"Pomeri vremena...", "Sinhronizuj po dve tacke...", "Pretvori u SUB..."}));
    otvori(fajl("a.sub", tri_sub));
    EXPECT_EQ(stavke_menija(), (std::vector<std::string>{"Pomeri vremena...", "Sinhronizuj po dve tacke...",
                                                         "Promeni broj frejmova...", "Pretvori u SRT..."}));
    // A file of neither kind leaves no document (a failed open, with its
    // message): the menu goes off again.
    otvori(fajl("a.txt", "x"));
    EXPECT_FALSE(e->Vremena1->menuAction()->isEnabled());
    EXPECT_EQ(greske().size(), 1u);
}

TEST_F(Vremena, PomakUzimaIzmenuIOstavljaIzabraniUnos)
{
    otvori(fajl("a.srt", tri_srt));
    fokus(e->lista_pozicijasrt);
    QTest::keyClick(e->lista_pozicijasrt, Qt::Key_Down);
    // A new start typed into entry 2 and not yet left.
    fokus(e->edit_vreme1srt);
    QTest::keyClick(e->edit_vreme1srt, Qt::Key_Home);
    QTest::keyClicks(e->edit_vreme1srt, "000010000");
    ASSERT_EQ(linija(2), "000005000-000006000-Drugi");

    brojac_prikaza b;
    e->progresbar->installEventFilter(&b);
    popuni = [](dijalog_vremena& d) {
        auto& p = dynamic_cast<dijalog_pomaka&>(d);
        // what is offered: from the first entry on, no offset, the current
        // entry's start with the pending edit in it
        EXPECT_EQ(p.od_pozicije->value(), 1);
        EXPECT_EQ(p.polje_pomaka->text(), QStringLiteral("00:00:00,000"));
        EXPECT_EQ(p.polje_pocetka->text(), QStringLiteral("00:00:10,000"));
        EXPECT_EQ(p.natpis_pocetka->text(), QStringLiteral("Novi pocetak unosa 2:"));
        // the new start of entry 2 gives the offset
        p.polje_pocetka->setText(QStringLiteral("00:00:12,500"));
        emit p.polje_pocetka->textEdited(p.polje_pocetka->text());
        EXPECT_EQ(p.polje_pomaka->text(), QStringLiteral("00:00:02,500"));
        p.od_pozicije->setValue(2);
        EXPECT_TRUE(p.potvrdi());
    };
    e->pomeri_vremena1->trigger();
    EXPECT_EQ(dijaloga, 1);
    EXPECT_EQ(linija(1), "000001500-000003200-Prvi|red");
    EXPECT_EQ(linija(2), "000012500-000013500-Drugi");
    EXPECT_EQ(linija(3), "000102500-000104750-Treci");
    EXPECT_EQ(kontrole().lista_pozicijasrt.izabran(), 2);
    EXPECT_EQ(e->edit_vreme1srt->tekst(), "00:00:12,500");
    EXPECT_EQ(e->edit_vreme2srt->tekst(), "00:00:13,500");
    EXPECT_EQ(kontrole().linije.izabran(), 1);
    EXPECT_EQ(status(3), "Promenjeno unosa: 2, zadrzano na granici: 0");
    EXPECT_EQ(status(1), "Memorija= 3");
    EXPECT_GE(b.prikaza, 1);
    EXPECT_TRUE(e->progresbar->isHidden());
    EXPECT_TRUE(form_obavestenje->isHidden());
    EXPECT_TRUE(e->lista_pozicijasrt->hasFocus());
    EXPECT_TRUE(greske().empty());
}

// A bad value is named and the dialog stays open; a cancel changes nothing.
TEST_F(Vremena, DijalogKazeStaNeValja)
{
    otvori(fajl("a.sub", tri_sub));
    struct {
        QAction* Teditor::*stavka;
        std::function<void(dijalog_vremena&)> upisi;
        std::string poruka;
    } const slucajevi[] = {
        {&Teditor::pomeri_vremena1,
         [](dijalog_vremena& d) { dynamic_cast<dijalog_pomaka&>(d).polje_pomaka->setText(QStringLiteral("1,5")); },
         "'1,5' nije pomak: upisite ceo broj frejmova, npr. -50 ili 120."},
        {&Teditor::sinhronizuj1,
         [](dijalog_vremena& d) {
             auto& s = dynamic_cast<dijalog_sinhronizacije&>(d);
             s.unos_j->setValue(s.unos_i->value());
         },
         "Za sinhronizaciju su potrebna dva razlicita unosa."},
        {&Teditor::sinhronizuj1,
         [](dijalog_vremena& d) { dynamic_cast<dijalog_sinhronizacije&>(d).vreme_j->setText(QStringLiteral("x")); },
         "'x' nije frejm: upisite ceo broj od -2147483648 do 2147483647."},
        {&Teditor::promeni_frejmove1,
         [](dijalog_vremena& d) { dynamic_cast<dijalog_frejmova&>(d).broj_do->setCurrentText(QStringLiteral("0")); },
         "'0' nije broj frejmova: upisite broj veci od 0 i najvise 1000, npr. 25, 23.976 ili 24000/1001."},
        {&Teditor::pretvori_u_srt1,
         [](dijalog_vremena& d) {
             dynamic_cast<dijalog_pretvaranja&>(d).broj_frejmova->setCurrentText(QStringLiteral("25 fps"));
         },
         "'25 fps' nije broj frejmova: upisite broj veci od 0 i najvise 1000, npr. 25, 23.976 ili 24000/1001."},
    };
    for (const auto& c : slucajevi) {
        poruke.clear();
        popuni = [&](dijalog_vremena& d) {
            c.upisi(d);
            EXPECT_FALSE(d.potvrdi());
        };
        (e->*c.stavka)->trigger();
        EXPECT_EQ(greske(), std::vector<std::string>{c.poruka});
        EXPECT_EQ(stavke(kontrole().linije),
                  (std::vector<std::string>{"{100}{130}Prvi|red", "{200}{250}Drugi", "{300}{310}Treci"}));
        EXPECT_EQ(status(3), "");
        EXPECT_TRUE(e->grupa_editorsub->isVisible());
    }
}

TEST_F(Vremena, SinhronizacijaNudiIzabraniIPoslednjiUnos)
{
    otvori(fajl("a.sub", tri_sub));
    fokus(e->lista_pozicijasub);
    QTest::keyClick(e->lista_pozicijasub, Qt::Key_Down);
    popuni = [](dijalog_vremena& d) {
        auto& s = dynamic_cast<dijalog_sinhronizacije&>(d);
        EXPECT_EQ(s.unos_i->value(), 2);
        EXPECT_EQ(s.vreme_i->text(), QStringLiteral("200"));
        EXPECT_EQ(s.unos_j->value(), 3);
        EXPECT_EQ(s.vreme_j->text(), QStringLiteral("300"));
        // choosing another entry offers its start
        s.unos_j->setValue(1);
        EXPECT_EQ(s.vreme_j->text(), QStringLiteral("100"));
        s.vreme_i->setText(QStringLiteral("400"));
        s.vreme_j->setText(QStringLiteral("200"));
        EXPECT_TRUE(s.potvrdi());
    };
    e->sinhronizuj1->trigger();
    EXPECT_EQ(stavke(kontrole().linije),
              (std::vector<std::string>{"{200}{260}Prvi|red", "{400}{500}Drugi", "{600}{620}Treci"}));
    EXPECT_EQ(e->edit_vreme1sub->tekst(), "400     ");
    EXPECT_EQ(status(3), "Promenjeno unosa: 3, zadrzano na granici: 0");

    // A sync the tool refuses leaves the document and the window as they were.
    popuni = [](dijalog_vremena& d) {
        auto& s = dynamic_cast<dijalog_sinhronizacije&>(d);
        s.vreme_i->setText(QStringLiteral("900"));
        s.vreme_j->setText(QStringLiteral("100"));
        EXPECT_TRUE(s.potvrdi());
    };
    e->sinhronizuj1->trigger();
    EXPECT_EQ(greske(), std::vector<std::string>{"Nova vremena moraju biti u istom redosledu kao stara: unos 2 "
                                                 "pocinje pre unosa 3, pa mu i novo vreme mora biti ranije."});
    EXPECT_EQ(linija(2), "{400}{500}Drugi");
    EXPECT_TRUE(e->progresbar->isHidden());
    EXPECT_TRUE(e->grupa_editorsub->isVisible());
}

// A SUB shift stops at frame 0, and a line without frames stays as it was:
// the status bar counts both.
TEST_F(Vremena, SubPomakStajeNaNuliIPreskaceRedBezVremena)
{
    otvori(fajl("a.sub", "{10}{40}Prvi\r\nab}cd\r\n{100}{120}Drugi\r\nplain\r\n"));
    popuni = [](dijalog_vremena& d) {
        auto& p = dynamic_cast<dijalog_pomaka&>(d);
        p.polje_pomaka->setText(QStringLiteral("-20"));
        emit p.polje_pomaka->textEdited(p.polje_pomaka->text());
        // the new start offered stops at 0 too
        EXPECT_EQ(p.polje_pocetka->text(), QStringLiteral("0"));
        EXPECT_TRUE(p.potvrdi());
    };
    e->pomeri_vremena1->trigger();
    EXPECT_EQ(stavke(kontrole().linije), (std::vector<std::string>{"{0}{20}Prvi", "ab}cd", "{80}{100}Drugi", "plain"}));
    EXPECT_EQ(status(3), "Promenjeno unosa: 2, zadrzano na granici: 1, preskoceno: 2");
    zapamti(put("b.sub"));
    EXPECT_EQ(procitaj_bajtove(put("b.sub")), "{0}{20}Prvi\r\nab}cd\r\n{80}{100}Drugi\r\nplain\r\n");
    EXPECT_TRUE(greske().empty());
}

TEST_F(Vremena, BrojFrejmovaSePamtiZaSledeciPut)
{
    otvori(fajl("a.sub", tri_sub));
    popuni = [](dijalog_vremena& d) {
        auto& f = dynamic_cast<dijalog_frejmova&>(d);
        f.broj_od->setCurrentText(QStringLiteral("25"));
        f.broj_do->setCurrentText(QStringLiteral("50"));
        EXPECT_TRUE(f.potvrdi());
    };
    e->promeni_frejmove1->trigger();
    EXPECT_EQ(stavke(kontrole().linije),
              (std::vector<std::string>{"{200}{260}Prvi|red", "{400}{500}Drugi", "{600}{620}Treci"}));
    // The document is at 50 now: that is its current rate.
    popuni = [](dijalog_vremena& d) {
        auto& f = dynamic_cast<dijalog_frejmova&>(d);
        EXPECT_EQ(f.broj_od->currentText(), QStringLiteral("50"));
        EXPECT_EQ(f.broj_do->currentText(), QStringLiteral("50"));
    };
    e->promeni_frejmove1->trigger();
    EXPECT_EQ(dijaloga, 2);
}

// The converted document is one of the other kind in every way: its panel,
// its numbered list with the same entry current, and the save.
TEST_F(Vremena, PretvaranjeMenjaVrstuDokumenta)
{
    otvori(fajl("a.srt", tri_srt));
    fokus(e->lista_pozicijasrt);
    QTest::keyClick(e->lista_pozicijasrt, Qt::Key_End);
    popuni = [](dijalog_vremena& d) {
        auto& p = dynamic_cast<dijalog_pretvaranja&>(d);
        EXPECT_EQ(p.windowTitle(), QStringLiteral("Pretvori u SUB"));
        EXPECT_EQ(p.broj_frejmova->currentText(), QStringLiteral("25"));
        EXPECT_TRUE(p.potvrdi());
    };
    e->pretvori_u_sub1->trigger();
    EXPECT_TRUE(e->grupa_editorsub->isVisible());
    EXPECT_TRUE(e->grupa_editorsrt->isHidden());
    EXPECT_EQ(stavke(kontrole().linije),
              (std::vector<std::string>{"{38}{80}Prvi|red", "{125}{150}Drugi", "{1500}{1556}Treci"}));
    EXPECT_EQ(stavke(kontrole().lista_pozicijasub), (std::vector<std::string>{"", "1", "2", "3"}));
    EXPECT_EQ(stavke(kontrole().lista_pozicijasrt), std::vector<std::string>{""});
    EXPECT_EQ(kontrole().lista_pozicijasub.izabran(), 3);
    EXPECT_EQ(e->edit_vreme1sub->tekst(), "1500    ");
    EXPECT_EQ(tekst_polja(e->edit_memosub), "Treci\r\n");
    EXPECT_EQ(e->vrsta_dokumenta(), "sub");
    EXPECT_EQ(stavke_menija(), (std::vector<std::string>{"Pomeri vremena...", "Sinhronizuj po dve tacke...",
                                                         "Promeni broj frejmova...", "Pretvori u SRT..."}));
    EXPECT_EQ(status(3), "Promenjeno unosa: 3, zadrzano na granici: 0");

    EXPECT_TRUE(e->Zapamti1->isEnabled());
    zapamti(put("b"));
    EXPECT_EQ(filter_pamcenja, "SUB|*.sub");
    EXPECT_EQ(procitaj_bajtove(put("b.sub")), "{38}{80}Prvi|red\r\n{125}{150}Drugi\r\n{1500}{1556}Treci\r\n");

    // and back: the SRT document of the same times
    popuni = [](dijalog_vremena& d) { EXPECT_TRUE(d.potvrdi()); };
    e->pretvori_u_srt1->trigger();
    EXPECT_TRUE(e->grupa_editorsrt->isVisible());
    EXPECT_EQ(linija(1), "000001520-000003200-Prvi|red");
    EXPECT_EQ(kontrole().lista_pozicijasrt.izabran(), 3);
    zapamti(put("c.srt"));
    EXPECT_EQ(filter_pamcenja, "SRT|*.srt");
    EXPECT_TRUE(greske().empty());
}

TEST_F(Vremena, OdustajanjeNistaNeMenja)
{
    otvori(fajl("a.srt", tri_srt));
    for (QAction* a : {e->pomeri_vremena1, e->sinhronizuj1, e->pretvori_u_sub1})
        a->trigger();
    EXPECT_EQ(dijaloga, 3);
    EXPECT_EQ(linija(1), "000001500-000003200-Prvi|red");
    EXPECT_TRUE(e->grupa_editorsrt->isVisible());
    EXPECT_EQ(e->vrsta_dokumenta(), "srt");
    EXPECT_EQ(status(3), "");
    EXPECT_TRUE(e->lista_pozicijasrt->hasFocus());
}
}  // namespace
