// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt widget layer: the focus rules and the popup menu shortcuts.
#include "pomoc/vidzeti_test.h"

namespace {

// ---- focus rules -----------------------------------------------------------

TEST_F(VidzetiTest, IzlazPreUlazaPriSvakojPromeni)
{
    auto* a = dodaj<tekstualno_polje>("a", 10);
    auto* b = dodaj<maskirano_polje>("b", 40);
    // The mask is set before the window is shown, so the field already has it when Tab brings the
    // focus there.
    b->postavi_masku(maska_sub);
    auto* c = dodaj<spisak>("c", 70);
    prikazi();
    a->setFocus();
    QTest::keyClick(a, Qt::Key_Tab);
    QTest::keyClick(b, Qt::Key_Tab);
    c->setFocus();  // already there: nothing
    a->setFocus();
    // The first focus on a gives one entry, each Tab an exit and then an enter, the repeated
    // setFocus on c none, and the return to a the last pair: 1 + 2 + 2 + 0 + 2 = 7.
    EXPECT_EQ(dnevnik,
              (std::vector<std::string>{"a ulaz", "a izlaz", "b ulaz", "b izlaz", "c ulaz", "c izlaz", "a ulaz"}));
    EXPECT_EQ(trenutna_kontrola(&prozor()), a);
}

// Losing the focus because another window becomes active does not count as leaving the control.
// The log is not cleared here, so its single entry covers the switch away, the switch back and the
// hiding.
TEST_F(VidzetiTest, DrugiProzorNePokreceIzlazNiUlaz)
{
    auto* a = dodaj<tekstualno_polje>("a", 10);
    prikazi();
    a->setFocus();
    forma drugi;
    ASSERT_TRUE(aktiviraj(drugi));
    ASSERT_TRUE(aktiviraj(prozor()));
    EXPECT_TRUE(a->hasFocus());
    // Hiding the window itself leaves its current control current.
    prozor().hide();
    EXPECT_EQ(dnevnik, (std::vector<std::string>{"a ulaz"}));
}

TEST_F(VidzetiTest, SkrivanjeKontejneraPokreceIzlazOdmah)
{
    auto* grupa = new QGroupBox(&prozor());
    grupa->setGeometry(10, 100, 300, 100);
    auto* a = new tekstualno_polje(grupa);
    a->setGeometry(10, 20, 100, 50);
    // The handler reads the visibility at the moment it runs, so the log tells whether the exit
    // came before or after the hiding.
    a->na_izlaz = [&] { dnevnik.push_back(a->isVisible() ? "izlaz vidljiv" : "izlaz skriven"); };
    a->na_ulaz = [&] { dnevnik.push_back("ulaz"); };
    auto* van = dodaj<tekstualno_polje>("van", 10);
    prikazi();

    for (bool obicno : {false, true}) {
        grupa->show();
        a->setFocus();
        // Drops the enter just logged by setFocus, so the size of 1 below counts the exit alone.
        dnevnik.clear();
        if (obicno)
            grupa->hide();  // a plain hide keeps the same rules
        else
            sakrij(grupa);
        ASSERT_EQ(dnevnik.size(), 1u);
        if (!obicno) {  // sakrij leaves the control while the panel still shows
            EXPECT_EQ(dnevnik[0], "izlaz vidljiv");
        }
        EXPECT_EQ(QApplication::focusWidget(), nullptr);

        // No control inside the hidden container takes the focus.
        EXPECT_FALSE(daj_fokus(a));
        a->setFocus();
        EXPECT_FALSE(a->hasFocus());
        EXPECT_EQ(dnevnik.size(), 1u);
    }
    EXPECT_TRUE(daj_fokus(van));
}

// While another window is active, a has no focus for Qt to take away, yet hiding its panel must
// log the exit at once. Once the first window is active again, the focus does not return to a and
// no second exit follows.
TEST_F(VidzetiTest, SkrivanjeDokProzorNijeAktivanIpakPokreceIzlaz)
{
    // As after a file dialog, before the system hands the activation back.
    auto* grupa = new QGroupBox(&prozor());
    grupa->setGeometry(10, 100, 300, 100);
    auto* a = new tekstualno_polje(grupa);
    a->na_izlaz = [&] { dnevnik.push_back("izlaz"); };
    a->na_ulaz = [&] { dnevnik.push_back("ulaz"); };
    prikazi();
    a->setFocus();
    forma drugi;
    ASSERT_TRUE(aktiviraj(drugi));
    sakrij(grupa);
    EXPECT_EQ(dnevnik, (std::vector<std::string>{"ulaz", "izlaz"}));
    drugi.hide();
    ASSERT_TRUE(aktiviraj(prozor()));
    EXPECT_FALSE(a->hasFocus());
    EXPECT_EQ(dnevnik.size(), 2u);
}

TEST_F(VidzetiTest, PritisakUNeaktivnomProzoruPrvoNapustaKontrolu)
{
    auto* a = dodaj<tekstualno_polje>("a", 10);
    auto* d = dodaj<dugme>("d", 40);
    d->na_klik = [&] { dnevnik.push_back("klik"); };
    prikazi();
    a->setFocus();
    forma drugi;
    ASSERT_TRUE(aktiviraj(drugi));
    dnevnik.clear();
    // The event goes to the QWindow and not to the button, so Qt finds the widget under the point
    // itself. The point is therefore mapped to the window's coordinates.
    QTest::mouseClick(prozor().windowHandle(), Qt::LeftButton, {}, d->mapTo(&prozor(), d->rect().center()));
    EXPECT_EQ(dnevnik, (std::vector<std::string>{"a izlaz", "klik"}));
    EXPECT_TRUE(d->hasFocus());
}

TEST_F(VidzetiTest, PritisakMisaPomeraFokusPreKlika)
{
    auto* a = dodaj<tekstualno_polje>("a", 10);
    auto* d = dodaj<dugme>("d", 40);
    d->na_klik = [&] { dnevnik.push_back(d->hasFocus() ? "klik sa fokusom" : "klik bez fokusa"); };
    lista_linija& stavke = lista;
    stavke.dodaj("x");
    stavke.dodaj("y");
    auto* l = dodaj<spisak>("l", 70);
    l->setGeometry(10, 70, 150, 100);
    l->povezi(stavke);
    l->na_klik = [&] { dnevnik.push_back("klik liste"); };
    prikazi();
    a->setFocus();
    dnevnik.clear();

    QTest::mouseClick(d, Qt::LeftButton);
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualRect(l->model()->index(1, 0)).center());
    EXPECT_EQ(dnevnik, (std::vector<std::string>{"a izlaz", "klik sa fokusom", "l ulaz", "klik liste"}));
    EXPECT_FALSE(je_tab_stop(d));
}

TEST_F(VidzetiTest, TabStopIRedosled)
{
    auto* a = dodaj<tekstualno_polje>("a", 10);
    auto* b = dodaj<maskirano_polje>("b", 40);
    auto* c = dodaj<maskirano_polje>("c", 70);
    // Differs from the creation order a, b, c, so the step from a to c below can come only from
    // this call.
    postavi_redosled_taba({a, c, b});
    prikazi();
    a->setFocus();
    QTest::keyClick(a, Qt::Key_Tab);
    EXPECT_TRUE(c->hasFocus());
    postavi_tab_stop(b, false);
    EXPECT_FALSE(je_tab_stop(b));
    // With b left out, c is the last stop and Tab wraps round to a.
    QTest::keyClick(c, Qt::Key_Tab);
    EXPECT_TRUE(a->hasFocus());
    postavi_tab_stop(b, true);
    EXPECT_TRUE(je_tab_stop(b));
}

// ---- popup menu shortcuts --------------------------------------------------

TEST_F(VidzetiTest, PreciceIskacucegMenijaSamoUVlasniku)
{
    lista_linija& stavke = lista;
    stavke.dodaj("x");
    auto* l = dodaj<spisak>("l", 10);
    l->povezi(stavke);
    auto* tekst = dodaj<tekstualno_polje>("t", 120);
    auto* vreme = dodaj<maskirano_polje>("v", 160);
    vreme->postavi_masku(maska_sub);
    int ubaci = 0, izbrisi = 0;
    QMenu* meni = napravi_iskacuci_meni(l);
    dodaj_iskacucu_stavku(meni, l, QStringLiteral("Ubaci novi red"), QIcon(), QKeySequence(Qt::Key_Insert),
                          [&] { ++ubaci; });
    dodaj_iskacucu_stavku(meni, l, QStringLiteral("Izbrisi red"), QIcon(), QKeySequence(Qt::Key_Delete), [&] {
        ++izbrisi;
        // Thrown after the counter is raised, so both can be checked: the handler ran once, and
        // its exception ended as a message.
        throw greska_liste::van_granica(3);
    });
    prikazi();

    l->setFocus();
    QTest::keyClick(l, Qt::Key_Insert);
    QTest::keyClick(l, Qt::Key_Delete);
    EXPECT_EQ(ubaci, 1);
    EXPECT_EQ(izbrisi, 1);
    ASSERT_EQ(poruke.size(), 1u);  // the handler's failure was shown
    EXPECT_EQ(poruke[0].tekst, "List index out of bounds (3)");

    tekst->setFocus();
    tekst->setPlainText(QStringLiteral("abc"));
    QTest::keyClick(tekst, Qt::Key_Delete);
    QTest::keyClick(tekst, Qt::Key_Insert);
    // setPlainText leaves the cursor at the start, so Delete removes the 'a'. The key reaches the
    // text field and not the menu item, whose shortcut is tied to the list.
    EXPECT_EQ(tekst->toPlainText(), QStringLiteral("bc"));
    vreme->setFocus();
    vreme->postavi_tekst("123");
    vreme->setCursorPosition(0);
    QTest::keyClick(vreme, Qt::Key_Delete);
    // Delete blanks the first place with '_' and does not pull the 2 and 3 to the left; the text
    // keeps eight places, the last five of them spaces.
    EXPECT_EQ(vreme->tekst(), "_23     ");
    EXPECT_EQ(ubaci, 1);
    EXPECT_EQ(izbrisi, 1);
}

}  // namespace
