// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt widget layer: list boxes.
#include "pomoc/vidzeti_test.h"

#include <QListView>
#include <QStringListModel>

namespace {

// ---- list boxes ------------------------------------------------------------

class SpisakTest : public VidzetiTest {
protected:
    void SetUp() override
    {
        VidzetiTest::SetUp();
        for (const char* s : {"nula", "jedan", "dva", "tri", "cetiri"})
            lista.dodaj(s);
        pogled = dodaj<spisak>("lista", 10);
        pogled->setGeometry(10, 10, 150, 200);
        pogled->postavi_visinu_stavke(13);
        pogled->povezi(lista);
        pogled->na_klik = [this] { klikovi.push_back(lista.izabran()); };
    }
    QPoint centar(int red) { return pogled->visualRect(pogled->model()->index(red, 0)).center(); }

    spisak* pogled = nullptr;
    std::vector<int> klikovi;  // lista.izabran() as the click saw it
};

TEST_F(SpisakTest, IzborProgramomNePokreceKlik)
{
    prikazi();
    lista.izaberi(2);
    EXPECT_EQ(pogled->izabrani_red(), 2);
    lista.izaberi(99);  // outside: nothing selected
    EXPECT_EQ(lista.izabran(), -1);
    EXPECT_EQ(pogled->izabrani_red(), -1);
    lista.izaberi(4);
    lista.izaberi(-1);
    EXPECT_EQ(pogled->izabrani_red(), -1);
    EXPECT_TRUE(klikovi.empty());
}

TEST_F(SpisakTest, KorisnikovIzborPrvoBiraPaKlikne)
{
    prikazi();
    pogled->setFocus();
    lista.izaberi(1);
    QTest::keyClick(pogled, Qt::Key_Down);
    QTest::keyClick(pogled, Qt::Key_End);
    QTest::keyClick(pogled, Qt::Key_Home);
    QTest::mouseClick(pogled->viewport(), Qt::LeftButton, {}, centar(3));
    // The row already selected: no change, no click.
    QTest::mouseClick(pogled->viewport(), Qt::LeftButton, {}, centar(3));
    QTest::keyClick(pogled, Qt::Key_Up);
    EXPECT_EQ(klikovi, (std::vector<int>{2, 4, 0, 3, 2}));
    EXPECT_EQ(lista.izabran(), 2);
}

TEST_F(SpisakTest, PogledPratiPromeneListe)
{
    prikazi();
    lista.izaberi(2);
    lista.umetni(0, "novi");
    EXPECT_EQ(lista.izabran(), 3);
    EXPECT_EQ(pogled->izabrani_red(), 3);
    EXPECT_EQ(pogled->model()->rowCount(), 6);
    lista.postavi(3, "izmenjen");
    EXPECT_EQ(pogled->model()->index(3, 0).data().toString(), QStringLiteral("izmenjen"));
    lista.obrisi(3);
    EXPECT_EQ(pogled->izabrani_red(), -1);
    EXPECT_EQ(pogled->model()->rowCount(), 5);
    lista.isprazni();
    EXPECT_EQ(pogled->model()->rowCount(), 0);
    EXPECT_TRUE(klikovi.empty());
}

TEST_F(SpisakTest, TekstStavkeIdeKrozTrenutnuKodnuStranu)
{
    lista.postavi(0, bajtovi({0x8A, 'a'}));
    EXPECT_EQ(pogled->model()->index(0, 0).data().toString(), QString::fromUtf8("\xC5\xA0"
                                                                                "a"));
    postavi_kodnu_stranu(kodna_strana::utf8);
    lista.postavi(1, "\xC5\xA0"
                     "b");
    EXPECT_EQ(pogled->model()->index(1, 0).data().toString(), QString::fromUtf8("\xC5\xA0"
                                                                                "b"));
}

TEST_F(SpisakTest, MilionStavki)
{
    velika.pocni_punjenje();
    for (int i = 0; i < 1000000; ++i)
        velika.dodaj_pri_punjenju("{100}{200}Tekst jednog reda|drugi red");
    velika.zavrsi_punjenje();
    pogled->povezi(velika);
    prikazi();
    EXPECT_EQ(pogled->model()->rowCount(), 1000000);
    velika.izaberi(999999);
    EXPECT_EQ(pogled->izabrani_red(), 999999);
    EXPECT_EQ(pogled->model()->index(999999, 0).data().toString(),
              QStringLiteral("{100}{200}Tekst jednog reda|drugi red"));
    // The old list is no longer watched.
    lista.izaberi(1);
    EXPECT_EQ(pogled->izabrani_red(), 999999);
    pogled->povezi(lista);
    // A second view of the same list takes it over; the first shows nothing
    // and going away leaves the second one bound.
    {
        spisak drugi;
        drugi.povezi(lista);
        EXPECT_EQ(pogled->model()->rowCount(), 0);
        EXPECT_EQ(pogled->lista(), nullptr);
        lista.izaberi(3);
        EXPECT_EQ(drugi.izabrani_red(), 3);
        auto* treci = new spisak;
        treci->povezi(velika);
        delete treci;
        drugi.povezi(lista);
        pogled->povezi(lista);
        EXPECT_EQ(drugi.model()->rowCount(), 0);
    }
    lista.izaberi(4);
    EXPECT_EQ(pogled->izabrani_red(), 4);
}

// Scrolling goes by whole items: at the end the top row is whole and the
// last row shown; PgDn and PgUp move by the rows the viewport shows, a
// partly shown one included.
TEST_F(SpisakTest, KlizanjePoCelimStavkama)
{
    for (int i = 5; i < 100; ++i)
        lista.dodaj("stavka " + std::to_string(i));
    prikazi();
    pogled->setFocus();
    const int visina = 13, vidljivo = pogled->viewport()->height();
    lista.izaberi(0);
    QTest::keyClick(pogled, Qt::Key_PageDown);
    EXPECT_EQ(lista.izabran(), (vidljivo + visina - 1) / visina);
    QTest::keyClick(pogled, Qt::Key_PageUp);
    EXPECT_EQ(lista.izabran(), 0);
    QTest::keyClick(pogled, Qt::Key_End);
    EXPECT_EQ(lista.izabran(), 99);
    EXPECT_LE(pogled->visualRect(pogled->model()->index(99, 0)).bottom(), vidljivo - 1);
    const QModelIndex gore = pogled->indexAt(QPoint(5, 0));
    EXPECT_EQ(gore.row(), 100 - vidljivo / visina);
    EXPECT_EQ(pogled->visualRect(gore).top(), 0);
    QTest::mouseClick(pogled->viewport(), Qt::LeftButton, {}, centar(97));
    EXPECT_EQ(lista.izabran(), 97);
    lista.izaberi(3);  // by program: brought into view at the top
    EXPECT_EQ(pogled->indexAt(QPoint(5, 0)).row(), 3);
    EXPECT_EQ(klikovi, (std::vector<int>{(vidljivo + visina - 1) / visina, 0, 99, 97}));
}

// A hundred million labels kept as a run: the view keeps nothing per row,
// so it shows, selects, scrolls and follows an insert at position 1 at once.
TEST_F(SpisakTest, StoMilionaOznaka)
{
    const int n = 100000000;
    lista_pozicija oznake;
    oznake.dodaj("");
    oznake.dodaj_brojeve(1, n);
    pogled->povezi(oznake);
    prikazi();
    pogled->setFocus();
    EXPECT_EQ(pogled->model()->rowCount(), n + 1);
    oznake.izaberi(n);
    const QModelIndex poslednji = pogled->indexAt(pogled->visualRect(pogled->model()->index(n, 0)).center());
    EXPECT_EQ(poslednji.row(), n);
    EXPECT_EQ(poslednji.data().toString(), QString::number(n));
    oznake.izaberi(1);
    oznake.umetni(2, std::to_string(n + 1));
    oznake.izaberi(2);
    EXPECT_EQ(pogled->izabrani_red(), 2);
    EXPECT_EQ(pogled->indexAt(centar(2)).data().toString(), QString::number(n + 1));
    QTest::keyClick(pogled, Qt::Key_End);
    EXPECT_EQ(oznake.izabran(), n + 1);
    EXPECT_EQ(pogled->indexAt(centar(n + 1)).data().toString(), QString::number(n));
    EXPECT_LT(oznake.zauzeto(), 1024u);
    pogled->povezi(lista);  // the window outlives this list
}

// Typing searches as Qt's own list view does: the same keys, quick or
// after a pause, make the same row current as in a QListView over the same
// texts (a repeated key, a longer text, any case, letters beyond ASCII, a
// text no row starts with). A row found is a user's selection: it runs the
// click.
TEST_F(SpisakTest, PretragaKucanjemNalaziIstiRedKaoQt)
{
    const QStringList tekstovi = {"", "1", "10", "11", "2", "Dva", "dva", "Đak", "đak", "12", "1", "b", "Ba"};
    lista_linija l;
    for (const QString& t : tekstovi)
        l.dodaj(u_bajtove(t));  // as the document holds them, in its code page
    pogled->povezi(l);
    pogled->na_klik = [&] { klikovi.push_back(l.izabran()); };
    QStringListModel qt_model(tekstovi);
    auto* qt_pogled = dodaj<QListView>("qt", 20);
    qt_pogled->setModel(&qt_model);
    prikazi();
    const int interval = QApplication::keyboardInputInterval();
    QApplication::setKeyboardInputInterval(100000);
    // "|" is a pause: the next key starts a new text.
    for (const QString& kucano : {QString("|1|1|11|10|1111|2"), QString("|d|D|dv|Đ|đa|x|b|ba|B")}) {
        SCOPED_TRACE(kucano.toStdString());
        l.izaberi(0);
        qt_pogled->setCurrentIndex(qt_model.index(0, 0));
        klikovi.clear();
        std::vector<int> ocekivani_klikovi;
        for (QChar c : kucano) {
            if (c == '|') {
                QApplication::setKeyboardInputInterval(0);
                QTest::qWait(5);
                continue;
            }
            for (QWidget* w : {static_cast<QWidget*>(qt_pogled), static_cast<QWidget*>(pogled)}) {
                // A key with its text, as the keyboard gives letters beyond ASCII.
                QKeyEvent taster(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QApplication::sendEvent(w, &taster);
            }
            QApplication::setKeyboardInputInterval(100000);
            QTRY_VERIFY(!pogled->pretraga_u_toku());
            const int red = qt_pogled->currentIndex().row();
            EXPECT_EQ(pogled->izabrani_red(), red) << static_cast<int>(c.unicode());
            EXPECT_EQ(l.izabran(), red);
            if (ocekivani_klikovi.empty() ? red != 0 : ocekivani_klikovi.back() != red)
                ocekivani_klikovi.push_back(red);
        }
        EXPECT_EQ(klikovi, ocekivani_klikovi);
    }
    QApplication::setKeyboardInputInterval(interval);
    pogled->povezi(lista);  // the window outlives this list
}

// A search through many rows goes in slices: the key returns while it runs,
// another key waits behind it and starts where it ended, and a key that
// moves the selection ends it.
TEST_F(SpisakTest, PretragaKrozMnogoRedovaIdeUKriskama)
{
    const int n = 20000000;
    lista_pozicija oznake;
    oznake.dodaj("");
    oznake.dodaj_brojeve(1, n);
    pogled->povezi(oznake);
    prikazi();
    pogled->setFocus();
    const int interval = QApplication::keyboardInputInterval();
    QApplication::setKeyboardInputInterval(100000);
    oznake.izaberi(2);
    QTest::keyClicks(pogled, "0");  // no label starts with 0
    EXPECT_TRUE(pogled->pretraga_u_toku());
    QTRY_VERIFY_WITH_TIMEOUT(!pogled->pretraga_u_toku(), 120000);
    EXPECT_EQ(oznake.izabran(), 2);
    EXPECT_TRUE(klikovi.empty());

    // Typed quickly, each key's text starts at the row the one before found
    // ("1" at 10, "19" at 19, ...). A key after a pause starts a new text.
    const auto posle_pauze = [&](const char* tasteri) {
        QApplication::setKeyboardInputInterval(0);
        QTest::qWait(5);
        QTest::keyClicks(pogled, QString(tasteri).left(1));
        QApplication::setKeyboardInputInterval(100000);
        QTest::keyClicks(pogled, QString(tasteri).mid(1));
    };
    oznake.izaberi(3);
    posle_pauze("1999999");
    QTRY_VERIFY_WITH_TIMEOUT(!pogled->pretraga_u_toku(), 120000);
    EXPECT_EQ(oznake.izabran(), 1999999);

    oznake.izaberi(3);
    posle_pauze("0");
    QTest::keyClick(pogled, Qt::Key_Down);
    EXPECT_FALSE(pogled->pretraga_u_toku());
    EXPECT_EQ(oznake.izabran(), 4);
    QApplication::setKeyboardInputInterval(interval);
    pogled->povezi(lista);
}

TEST_F(SpisakTest, NaKrajuGornjiRedCeo)
{
    for (int i = 0; i < 40; ++i)
        velika.dodaj("red " + std::to_string(i));
    pogled->povezi(velika);
    prikazi();
    // Viewports of every height against 13-px rows: at the end the top row
    // starts at the top edge and the last row is whole.
    for (int visina = 60; visina <= 90; ++visina) {
        pogled->resize(150, visina);
        for (int nacin = 0; nacin < 3; ++nacin) {
            velika.izaberi(0);
            pogled->scrollToTop();
            if (nacin == 0)
                pogled->scrollToBottom();
            else if (nacin == 1)
                velika.izaberi(39);
            else
                pogled->verticalScrollBar()->setValue(pogled->verticalScrollBar()->maximum());
            QApplication::processEvents();
            const int gornji = pogled->indexAt(QPoint(5, 0)).row();
            ASSERT_GE(gornji, 0);
            EXPECT_EQ(pogled->visualRect(pogled->model()->index(gornji, 0)).top(), 0) << visina << " " << nacin;
            EXPECT_LE(pogled->visualRect(pogled->model()->index(39, 0)).bottom(), pogled->viewport()->height())
                << visina << " " << nacin;
        }
    }
}

TEST_F(SpisakTest, ListaBezFokusaKlikomPomeraSamoSvojIzbor)
{
    pogled->setFocusPolicy(Qt::NoFocus);
    pogled->na_ulaz = nullptr;
    pogled->na_izlaz = nullptr;
    auto* polje = dodaj<tekstualno_polje>("tekst", 220);
    prikazi();
    polje->setFocus();
    dnevnik.clear();
    QTest::mouseClick(pogled->viewport(), Qt::LeftButton, {}, centar(2));
    EXPECT_EQ(lista.izabran(), 2);
    EXPECT_TRUE(polje->hasFocus());
    EXPECT_TRUE(dnevnik.empty());
}

}  // namespace
