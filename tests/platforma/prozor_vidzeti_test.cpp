// The Qt widget layer: code pages, the failure display, list boxes, text
// and masked fields, the focus rules, popup shortcuts, file dialogs, forms
// and the status bar. Runs offscreen with real widgets.
#include "platforma/greske.h"
#include "platforma/liste.h"
#include "platforma/vidzeti/aplikacija.h"
#include "platforma/vidzeti/dijalozi.h"
#include "platforma/vidzeti/dugme.h"
#include "platforma/vidzeti/fokus.h"
#include "platforma/vidzeti/forma.h"
#include "platforma/vidzeti/ime_fajla.h"
#include "platforma/vidzeti/polje_prikaza.h"
#include "platforma/vidzeti/kodna_strana.h"
#include "platforma/vidzeti/maskirano_polje.h"
#include "platforma/vidzeti/meni.h"
#include "platforma/vidzeti/spisak.h"
#include "platforma/vidzeti/statusna_traka.h"
#include "platforma/vidzeti/tekstualno_polje.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

// Catches every message box the code under test would show.
class VidzetiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Messages are collected in poruke instead of opening a modal box, which would wait for a
        // user and stop the run.
        postavi_presretac_poruka([this](const zapis_poruke& z) { poruke.push_back(z); });
        postavi_kodnu_stranu(kodna_strana::windows1250);
    }
    void TearDown() override
    {
        // The interceptor and the code page are set through free functions and would last into the
        // next test. The interceptor also holds this fixture's address, so it has to go before the
        // fixture does.
        postavi_presretac_poruka(nullptr);
        postavi_kodnu_stranu(kodna_strana::windows1250);
    }

    // A shown, active window to put controls into.
    forma& prozor()
    {
        // Made on first use, so tests that need no window build none.
        if (!prozor_) {
            prozor_ = std::make_unique<forma>();
            prozor_->resize(400, 300);
        }
        return *prozor_;
    }
    void prikazi()
    {
        prozor().show();
        prozor().activateWindow();
        // Qt gives the keyboard focus to a widget only in the active window, so the focus tests
        // depend on this wait. A failed ASSERT leaves this helper alone; the test itself goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&prozor()));
    }

    // What the code under test wanted to show, in order; tests check the count before they index
    // it.
    std::vector<zapis_poruke> poruke;
    // Order of focus events and clicks, as written by the callbacks of the controls.
    std::vector<std::string> dnevnik;
    // Lists shown by views in the window: they must outlive it.
    lista_linija lista;
    lista_linija velika;
    // Members are destroyed in reverse order, so the window, declared last, goes first and its
    // views let go of lists that still exist.
    std::unique_ptr<forma> prozor_;

    // Makes a control as a child of the window, which owns and deletes it. Controls that take part
    // in the focus rules log "name ulaz" and "name izlaz"; for other types, such as a button, the
    // branch is left out at compile time and nothing is logged.
    template <class W>
    W* dodaj(const std::string& ime, int y)
    {
        auto* w = new W(&prozor());
        w->setGeometry(10, y, 150, 24);
        if constexpr (std::is_base_of_v<ucesnik_fokusa, W>) {
            // The name is captured by value, as the argument is often a temporary that is gone
            // when the callback runs.
            w->na_ulaz = [this, ime] { dnevnik.push_back(ime + " ulaz"); };
            w->na_izlaz = [this, ime] { dnevnik.push_back(ime + " izlaz"); };
        }
        return w;
    }
};

// Takes int so that bytes such as 0x8A can stand in the braces; where char is signed they would be
// a narrowing error in a list of char.
std::string bajtovi(std::initializer_list<int> b)
{
    std::string s;
    for (int c : b)
        s.push_back(static_cast<char>(c));
    return s;
}

// ---- code pages ------------------------------------------------------------

TEST(KodnaStrana, Windows1250VracaSvaki256BajtaBezGubitka)
{
    std::string svi;
    for (int b = 0; b < 256; ++b)
        svi.push_back(static_cast<char>(b));
    const QString q = u_qstring(svi, kodna_strana::windows1250);
    // Stops the test on a wrong length, since the checks below index q up to 0xF0.
    ASSERT_EQ(q.size(), 256);
    // The way back must give the same 256 bytes, NUL among them, so nothing on the way may stop at
    // a zero.
    EXPECT_EQ(u_bajtove(q, kodna_strana::windows1250), svi);
    // A few known places of the code page, the undefined bytes among them.
    EXPECT_EQ(q[0x8A].unicode(), 0x0160);   // Š
    EXPECT_EQ(q[0xE8].unicode(), 0x010D);   // č
    EXPECT_EQ(q[0xF0].unicode(), 0x0111);   // đ
    EXPECT_EQ(q[0x80].unicode(), 0x20AC);   // €
    // Bytes with no character in the code page become the code point of the same number, 0x81 to
    // U+0081, which is what keeps them from being lost.
    for (int b : {0x81, 0x83, 0x88, 0x90, 0x98})
        EXPECT_EQ(q[b].unicode(), b);
}

TEST(KodnaStrana, ZnakVanKodneStranePostajeUpitnik)
{
    // One '?' per character, also for a character outside the BMP.
    const QString t = QStringLiteral("a") + QChar(0x4E2D) + QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("\u0107");
    // Four characters give four bytes. The emoji takes two UTF-16 units in the QString and still
    // gives one '?', and U+0107 is in the code page as 0xE6.
    EXPECT_EQ(u_bajtove(t, kodna_strana::windows1250), bajtovi({'a', '?', '?', 0xE6}));
}

TEST(KodnaStrana, Utf8TekstSeVracaIsti)
{
    // The awkward parts are the byte order mark at the start, which must not be dropped, the emoji
    // outside the BMP and U+FFFF near the end.
    const std::string t = "\xEF\xBB\xBF\xC5\xA0ta \xC4\x8D\xC4\x87 \xF0\x9F\x98\x80 \xEF\xBF\xBF kraj";
    // The round trip below means something only if this text would be taken for UTF-8 in the first
    // place.
    ASSERT_EQ(odaberi_kodnu_stranu(t), kodna_strana::utf8);
    EXPECT_EQ(u_bajtove(u_qstring(t, kodna_strana::utf8), kodna_strana::utf8), t);
}

TEST(KodnaStrana, OdabirPoIspravnostiUtf8)
{
    struct slucaj {
        std::string bajtovi;
        kodna_strana ocekivano;
    };
    // One bad sequence is enough to choose windows1250, while empty and plain ASCII text count as
    // UTF-8. The pair F4 8F BF BF and F4 90 80 80 lies on the two sides of the last code point,
    // U+10FFFF.
    const slucaj slucajevi[] = {
        {"", kodna_strana::utf8},
        {"samo ASCII\r\n", kodna_strana::utf8},
        {"\xC4\x8D", kodna_strana::utf8},
        {"\xF4\x8F\xBF\xBF", kodna_strana::utf8},            // U+10FFFF
        {"\xE8", kodna_strana::windows1250},                 // č in 1250
        {"\xC4", kodna_strana::windows1250},                 // cut short
        {"\xE2\x82", kodna_strana::windows1250},
        {"\xC0\x80", kodna_strana::windows1250},             // overlong
        {"\xE0\x9F\xBF", kodna_strana::windows1250},         // overlong
        {"\xED\xA0\x80", kodna_strana::windows1250},         // surrogate
        {"\xF4\x90\x80\x80", kodna_strana::windows1250},     // above U+10FFFF
        {"\xC4\x41", kodna_strana::windows1250},
    };
    for (const auto& s : slucajevi)
        EXPECT_EQ(odaberi_kodnu_stranu(s.bajtovi), s.ocekivano) << testing::PrintToString(s.bajtovi);
}

// ---- failure display and the guard -----------------------------------------

TEST_F(VidzetiTest, PrikazGreskeDodajeTackuINosiNaslov)
{
    struct slucaj {
        const char* poruka;
        const char* prikaz;
    };
    // A full stop is added after a letter, but not after a closing bracket or a full stop already
    // there, and an empty message stays empty.
    const slucaj slucajevi[] = {
        {"Cannot open file a.srt", "Cannot open file a.srt."},
        {"List index out of bounds (7)", "List index out of bounds (7)"},
        {"Stream write error.", "Stream write error."},
        {"", ""},
    };
    for (const auto& s : slucajevi)
        prikazi_gresku(s.poruka);
    // One record for each case, in the same order, is what lets the loop compare them by index.
    ASSERT_EQ(poruke.size(), std::size(slucajevi));
    for (std::size_t i = 0; i < poruke.size(); ++i) {
        EXPECT_TRUE(poruke[i].greska);
        EXPECT_EQ(poruke[i].tekst, slucajevi[i].prikaz);
        EXPECT_EQ(poruke[i].naslov, "Velmora");
    }
    // A plain message goes through the same interceptor, without the error mark and with its text
    // unchanged.
    prikazi_poruku("Pamcenje datoteke: a.sub\nuspesno!");
    ASSERT_EQ(poruke.size(), std::size(slucajevi) + 1);
    EXPECT_FALSE(poruke.back().greska);
    EXPECT_EQ(poruke.back().tekst, "Pamcenje datoteke: a.sub\nuspesno!");
}

TEST_F(VidzetiTest, ZastitaHvataSveIPrikazuje)
{
    // The result tells whether the action ran to its end; an action that does not throw shows
    // nothing.
    EXPECT_TRUE(izvrsi_bezbedno([] {}));
    EXPECT_TRUE(poruke.empty());

    int korak = 0;
    EXPECT_FALSE(izvrsi_bezbedno([&] {
        korak = 1;
        throw greska_konverzije::nije_vreme("25:00:00,000");
        korak = 2;
    }));
    // Still 1: the throw left the action at once, and the guard did not run the rest.
    EXPECT_EQ(korak, 1);
    EXPECT_FALSE(izvrsi_bezbedno([] { throw std::bad_alloc(); }));
    // An int is no std::exception and has no text of its own, so for this one the test asks just
    // for some message.
    EXPECT_FALSE(izvrsi_bezbedno([] { throw 42; }));
    ASSERT_EQ(poruke.size(), 3u);
    EXPECT_EQ(poruke[0].tekst, "'25:00:00,000' is not a valid time.");
    // Built from what() because the wording belongs to the standard library; the full stop is the
    // one prikazi_gresku adds.
    EXPECT_EQ(poruke[1].tekst, std::string(std::bad_alloc().what()) + ".");
    EXPECT_TRUE(poruke[2].greska);
    EXPECT_FALSE(poruke[2].tekst.empty());
}

// ---- list boxes ------------------------------------------------------------

class SpisakTest : public VidzetiTest {
protected:
    // Five rows in lista, shown by pogled with rows 13 pixels high. Selecting goes through the
    // list and clicking through the view, and the tests check that each follows the other.
    void SetUp() override
    {
        VidzetiTest::SetUp();
        for (const char* s : {"nula", "jedan", "dva", "tri", "cetiri"})
            lista.dodaj(s);
        pogled = dodaj<spisak>("lista", 10);
        pogled->setGeometry(10, 10, 150, 200);
        // The fixed height is what the scrolling tests count with.
        pogled->postavi_visinu_stavke(13);
        pogled->povezi(lista);
        // Reads the selection out of the list at the moment of the click, which shows whether the
        // list was updated before the callback ran.
        pogled->na_klik = [this] { klikovi.push_back(lista.izabran()); };
    }
    // Middle of a row in viewport coordinates, for mouse events; the row has to be scrolled into
    // view for a click there to reach it.
    QPoint centar(int red) { return pogled->visualRect(pogled->model()->index(red, 0)).center(); }

    spisak* pogled = nullptr;
    std::vector<int> klikovi;   // lista.izabran() as the click saw it
};

// The view follows a selection made in the list, also when it is cleared, but na_klik is kept for
// the user's own choice.
TEST_F(SpisakTest, IzborProgramomNePokreceKlik)
{
    prikazi();
    lista.izaberi(2);
    EXPECT_EQ(pogled->izabrani_red(), 2);
    lista.izaberi(99);   // outside: nothing selected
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
    // From row 1: Down gives 2, End 4, Home 0, the first click 3, the second click nothing, Up 2.
    // The values are the list's own selection, so it was set before each callback.
    EXPECT_EQ(klikovi, (std::vector<int>{2, 4, 0, 3, 2}));
    EXPECT_EQ(lista.izabran(), 2);
}

TEST_F(SpisakTest, PogledPratiPromeneListe)
{
    prikazi();
    lista.izaberi(2);
    lista.umetni(0, "novi");
    // A row put in above the selected one moves the selection along with its text, from 2 to 3.
    EXPECT_EQ(lista.izabran(), 3);
    EXPECT_EQ(pogled->izabrani_red(), 3);
    EXPECT_EQ(pogled->model()->rowCount(), 6);
    lista.postavi(3, "izmenjen");
    EXPECT_EQ(pogled->model()->index(3, 0).data().toString(), QStringLiteral("izmenjen"));
    lista.obrisi(3);
    // Deleting the selected row leaves nothing selected; the selection does not pass to a
    // neighbour.
    EXPECT_EQ(pogled->izabrani_red(), -1);
    EXPECT_EQ(pogled->model()->rowCount(), 5);
    lista.isprazni();
    EXPECT_EQ(pogled->model()->rowCount(), 0);
    EXPECT_TRUE(klikovi.empty());
}

// The list holds bytes and the model makes text of them, so the code page in force decides what is
// shown: byte 0x8A is U+0160 in windows1250, while UTF-8 needs C5 A0 for the same letter.
TEST_F(SpisakTest, TekstStavkeIdeKrozTrenutnuKodnuStranu)
{
    lista.postavi(0, bajtovi({0x8A, 'a'}));
    EXPECT_EQ(pogled->model()->index(0, 0).data().toString(), QString::fromUtf8("\xC5\xA0" "a"));
    // Switched before the second row is set and read, as that row is written in UTF-8.
    postavi_kodnu_stranu(kodna_strana::utf8);
    lista.postavi(1, "\xC5\xA0" "b");
    EXPECT_EQ(pogled->model()->index(1, 0).data().toString(), QString::fromUtf8("\xC5\xA0" "b"));
}

TEST_F(SpisakTest, MilionStavki)
{
    // The rows are put in between the start and the end of filling, before a view is bound to the
    // list.
    velika.pocni_punjenje();
    for (int i = 0; i < 1000000; ++i)
        velika.dodaj_pri_punjenju("{100}{200}Tekst jednog reda|drugi red");
    velika.zavrsi_punjenje();
    pogled->povezi(velika);
    prikazi();
    EXPECT_EQ(pogled->model()->rowCount(), 1000000);
    velika.izaberi(999999);
    // The last row, to show that selection and text still work at the far end of a million rows.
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
        // A view without a parent, which ends with this block; the list it is bound to lives on.
        spisak drugi;
        drugi.povezi(lista);
        EXPECT_EQ(pogled->model()->rowCount(), 0);
        // The first view has let go of the list, not just stopped drawing it.
        EXPECT_EQ(pogled->lista(), nullptr);
        lista.izaberi(3);
        EXPECT_EQ(drugi.izabrani_red(), 3);
        auto* treci = new spisak;
        treci->povezi(velika);
        // Deleted while still bound to velika; the list must not be left pointing to a view that
        // is gone.
        delete treci;
        // Binding again the list it already shows, before pogled takes that list back.
        drugi.povezi(lista);
        pogled->povezi(lista);
        EXPECT_EQ(drugi.model()->rowCount(), 0);
    }
    // drugi has been destroyed by now. It no longer held the list, so its end must not have cut
    // off pogled.
    lista.izaberi(4);
    EXPECT_EQ(pogled->izabrani_red(), 4);
}

// Scrolling goes by whole items: at the end the top row is whole and the
// last row shown; PgDn and PgUp move by the rows the viewport shows, a
// partly shown one included.
TEST_F(SpisakTest, KlizanjePoCelimStavkama)
{
    // With the five rows from SetUp this makes 100, rows 0 to 99.
    for (int i = 5; i < 100; ++i)
        lista.dodaj("stavka " + std::to_string(i));
    prikazi();
    pogled->setFocus();
    // Measured after the window is shown, since the frame takes part of the height that was set.
    const int visina = 13, vidljivo = pogled->viewport()->height();
    lista.izaberi(0);
    QTest::keyClick(pogled, Qt::Key_PageDown);
    // Division rounded up, so a partly shown row counts. With a viewport of 198 pixels, 198 / 13
    // is 15 and a bit, and PgDn goes from row 0 to row 16.
    EXPECT_EQ(lista.izabran(), (vidljivo + visina - 1) / visina);
    QTest::keyClick(pogled, Qt::Key_PageUp);
    EXPECT_EQ(lista.izabran(), 0);
    QTest::keyClick(pogled, Qt::Key_End);
    EXPECT_EQ(lista.izabran(), 99);
    EXPECT_LE(pogled->visualRect(pogled->model()->index(99, 0)).bottom(), vidljivo - 1);
    const QModelIndex gore = pogled->indexAt(QPoint(5, 0));
    // Division rounded down, as just the whole rows count here. With 198 pixels 15 rows fit, so
    // the top one is 100 - 15 = 85 and the last is 99.
    EXPECT_EQ(gore.row(), 100 - vidljivo / visina);
    EXPECT_EQ(pogled->visualRect(gore).top(), 0);
    QTest::mouseClick(pogled->viewport(), Qt::LeftButton, {}, centar(97));
    EXPECT_EQ(lista.izabran(), 97);
    lista.izaberi(3);  // by program: brought into view at the top
    EXPECT_EQ(pogled->indexAt(QPoint(5, 0)).row(), 3);
    // The keys and the click are here; the two selections made by the program, 0 at the start and
    // 3 at the end, are not.
    EXPECT_EQ(klikovi, (std::vector<int>{(vidljivo + visina - 1) / visina, 0, 99, 97}));
}

// A hundred million labels kept as a run: the view keeps nothing per row,
// so it shows, selects, scrolls and follows an insert at position 1 at once.
TEST_F(SpisakTest, StoMilionaOznaka)
{
    const int n = 100000000;
    lista_pozicija oznake;
    oznake.dodaj("");
    // After the empty label in row 0 this adds the labels 1 to n, so row i reads i and there are n
    // + 1 rows.
    oznake.dodaj_brojeve(1, n);
    pogled->povezi(oznake);
    prikazi();
    pogled->setFocus();
    EXPECT_EQ(pogled->model()->rowCount(), n + 1);
    oznake.izaberi(n);
    // Goes from row to place and back to row, so both directions are checked at a position far
    // beyond what small lists reach.
    const QModelIndex poslednji = pogled->indexAt(pogled->visualRect(pogled->model()->index(n, 0)).center());
    EXPECT_EQ(poslednji.row(), n);
    EXPECT_EQ(poslednji.data().toString(), QString::number(n));
    oznake.izaberi(1);
    // The new label n + 1 stands in row 2, and the old labels 2 to n move down by one row.
    oznake.umetni(2, std::to_string(n + 1));
    oznake.izaberi(2);
    EXPECT_EQ(pogled->izabrani_red(), 2);
    EXPECT_EQ(pogled->indexAt(centar(2)).data().toString(), QString::number(n + 1));
    QTest::keyClick(pogled, Qt::Key_End);
    EXPECT_EQ(oznake.izabran(), n + 1);
    // The last row is now n + 1 and still reads n, moved there by the insert.
    EXPECT_EQ(pogled->indexAt(centar(n + 1)).data().toString(), QString::number(n));
    // The insert must have split the run and not written out the labels one by one, which could
    // not stay under this bound.
    EXPECT_LT(oznake.zauzeto(), 1024u);
    pogled->povezi(lista);  // the window outlives this list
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
        // Three ways to the end: the view's own call, selecting the last row, and the scroll bar
        // at its maximum. Each has to stop at the same kind of place.
        for (int nacin = 0; nacin < 3; ++nacin) {
            // Back to the top first, so that no way starts from where the one before it ended.
            velika.izaberi(0);
            pogled->scrollToTop();
            if (nacin == 0)
                pogled->scrollToBottom();
            else if (nacin == 1)
                velika.izaberi(39);
            else
                pogled->verticalScrollBar()->setValue(pogled->verticalScrollBar()->maximum());
            // Changes of size and scroll range that were posted take effect here, before the
            // positions are read.
            QApplication::processEvents();
            const int gornji = pogled->indexAt(QPoint(5, 0)).row();
            // indexAt gives row -1 where there is no item, and the check below needs a real row.
            ASSERT_GE(gornji, 0);
            // Zero means that no strip of the row above is left at the top, whatever remains when
            // the height is divided by 13.
            EXPECT_EQ(pogled->visualRect(pogled->model()->index(gornji, 0)).top(), 0) << visina << " " << nacin;
            EXPECT_LE(pogled->visualRect(pogled->model()->index(39, 0)).bottom(), pogled->viewport()->height())
                << visina << " " << nacin;
        }
    }
}

TEST_F(SpisakTest, ListaBezFokusaKlikomPomeraSamoSvojIzbor)
{
    // A list that refuses the focus still answers the mouse: the click moves its own selection,
    // and the control that had the focus keeps it.
    pogled->setFocusPolicy(Qt::NoFocus);
    pogled->na_ulaz = nullptr;
    pogled->na_izlaz = nullptr;
    // Placed below the list, which reaches down to 210, so the click on row 2 cannot land on this
    // field.
    auto* polje = dodaj<tekstualno_polje>("tekst", 220);
    prikazi();
    polje->setFocus();
    dnevnik.clear();
    QTest::mouseClick(pogled->viewport(), Qt::LeftButton, {}, centar(2));
    EXPECT_EQ(lista.izabran(), 2);
    EXPECT_TRUE(polje->hasFocus());
    // Neither leaving nor entering was run for the text field.
    EXPECT_TRUE(dnevnik.empty());
}

// ---- multi-line text field -------------------------------------------------

TEST_F(VidzetiTest, TekstualnoPoljeCitaLinijeKaoSpisak)
{
    auto* p = dodaj<tekstualno_polje>("tekst", 10);
    struct slucaj {
        const char* tekst;
        std::vector<std::string> linije;
    };
    // A break at the end closes a line and does not begin another. So "\n" is one empty line,
    // "a\nb\n" is two lines, and it takes a second break after "a" to give an empty line behind
    // it.
    const slucaj slucajevi[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\nb", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"\n", {""}},
        {"a\n\n", {"a", ""}},
        {"\n\nc", {"", "", "c"}},
    };
    for (const auto& s : slucajevi) {
        // Filled by Qt's own call, so that what is tested is how linije() cuts a text into lines.
        p->setPlainText(QString::fromLatin1(s.tekst));
        const tekst_linije l = p->linije();
        ASSERT_EQ(l.broj(), static_cast<int>(s.linije.size())) << s.tekst;
        for (int i = 0; i < l.broj(); ++i)
            EXPECT_EQ(l.linija(i), s.linije[static_cast<std::size_t>(i)]);
    }
    // With wrapping off, a row on the screen is a line of the text, and Tab moves on to the next
    // control instead of going into the text.
    EXPECT_EQ(p->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_TRUE(p->tabChangesFocus());
}

TEST_F(VidzetiTest, TekstualnoPoljeVracaBajtoveIReze4096)
{
    auto* p = dodaj<tekstualno_polje>("tekst", 10);
    std::string gornji;
    // The upper half of the code page, with the bytes that have no character in it; these must
    // survive as well.
    for (int b = 128; b < 256; ++b)
        gornji.push_back(static_cast<char>(b));
    tekst_linije ulaz;
    ulaz.dodaj(gornji);
    ulaz.dodaj("");
    // Longer than the 4096 characters that come back, as the check below shows.
    ulaz.dodaj(std::string(5000, 'x'));
    ulaz.dodaj("kraj\t ");
    std::string kontrolni;
    // Control characters other than CR and LF, which would break the line, and NUL, which the loop
    // leaves out by starting at 1.
    for (int b = 1; b < 32; ++b)
        if (b != '\n' && b != '\r')
            kontrolni.push_back(static_cast<char>(b));
    ulaz.dodaj(kontrolni);
    p->postavi_linije(ulaz);
    tekst_linije l = p->linije();
    // Five lines in and five out: neither the empty line nor any control character may change the
    // count.
    ASSERT_EQ(l.broj(), 5);
    EXPECT_EQ(l.linija(4), kontrolni);
    EXPECT_EQ(l.linija(0), gornji);
    EXPECT_EQ(l.linija(1), "");
    EXPECT_EQ(l.linija(2), std::string(4096, 'x'));
    EXPECT_EQ(l.linija(3), "kraj\t ");

    // From here the same field works in UTF-8; the switch comes before the filling, because bytes
    // are converted by the code page in force.
    postavi_kodnu_stranu(kodna_strana::utf8);
    tekst_linije u8;
    // Split into pieces so that letters such as a and b are not read as further digits of the hex
    // escape before them. The U+2028 near the end must not make a second line.
    u8.dodaj("\xC5\xA0" "abac \xC4\x91" "ak \xC2\xA0" "nbsp \xE2\x80\xA8 \xF0\x9F\x98\x80");
    p->postavi_linije(u8);
    l = p->linije();
    ASSERT_EQ(l.broj(), 1);
    EXPECT_EQ(l.linija(0), u8.linija(0));

    p->isprazni();
    EXPECT_EQ(p->linije().broj(), 0);
}

// Enter starts a new block, while Shift+Enter puts Qt's line separator into the current one; both
// must read as the end of a line.
TEST_F(VidzetiTest, TekstualnoPoljeNovRedShiftEnteromJeLinija)
{
    auto* p = dodaj<tekstualno_polje>("tekst", 10);
    prikazi();
    p->setFocus();
    QTest::keyClicks(p, "ab");
    QTest::keyClick(p, Qt::Key_Return);
    QTest::keyClicks(p, "c");
    QTest::keyClick(p, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(p, "d");
    const tekst_linije l = p->linije();
    ASSERT_EQ(l.broj(), 3);
    EXPECT_EQ(l.linija(0), "ab");
    EXPECT_EQ(l.linija(1), "c");
    EXPECT_EQ(l.linija(2), "d");
}

// ---- masked fields ---------------------------------------------------------

constexpr const char* maska_srt = "!00:00:00,000;1;_";
// In tekst() this mask gives spaces for the empty places at the end but '_' for one with a digit
// after it. maska_srt gives '_' in both cases.
constexpr const char* maska_sub = "99999999;1;_";

TEST_F(VidzetiTest, MaskiranoPoljeSubCitanje)
{
    auto* p = dodaj<maskirano_polje>("sub", 10);
    p->postavi_masku(maska_sub);
    prikazi();
    p->setFocus();
    p->isprazni();
    EXPECT_EQ(p->text(), QStringLiteral("________"));
    // The drawn text shows '_' for empty places where the reading has spaces, so a caller has to
    // know which of the two it asked for.
    EXPECT_EQ(p->tekst(), "        ");
    QTest::keyClicks(p, "123");
    EXPECT_EQ(p->tekst(), "123     ");
    // Typing sets the changed mark; postavi_tekst clears it, as the next test shows.
    EXPECT_TRUE(p->izmenjeno());
    QTest::keyClicks(p, "x.-");   // nothing but digits goes in
    EXPECT_EQ(p->tekst(), "123     ");

    p->postavi_tekst("12345678");
    p->setCursorPosition(1);
    QTest::keyClick(p, Qt::Key_Delete);
    // The emptied place stays where it was and the digits behind it do not close up.
    EXPECT_EQ(p->tekst(), "1_345678");
    p->setCursorPosition(8);
    QTest::keyClick(p, Qt::Key_Backspace);
    QTest::keyClick(p, Qt::Key_Backspace);
    // Backspace also empties places without moving others. The two at the end now read as spaces,
    // while the one between digits still reads as '_'.
    EXPECT_EQ(p->tekst(), "1_3456  ");
    // Typing overwrites the place at the cursor.
    p->setCursorPosition(0);
    QTest::keyClicks(p, "99");
    // The first 9 replaces the 1 and the second fills the empty place beside it; 3456 is
    // untouched.
    EXPECT_EQ(p->tekst(), "993456  ");
}

TEST_F(VidzetiTest, MaskiranoPoljeTekstProgramomNijeProveren)
{
    auto* sub = dodaj<maskirano_polje>("sub", 10);
    sub->postavi_masku(maska_sub);
    auto* srt = dodaj<maskirano_polje>("srt", 40);
    srt->postavi_masku(maska_srt);
    struct slucaj {
        maskirano_polje* polje;
        const char* ulaz;
        const char* citanje;
    };
    // The program may set what a user could not type: letters, or 99 hours. Too long a text is cut
    // to the places of the mask, 1234567890 to eight digits, and for a short one the rest stays
    // empty.
    const slucaj slucajevi[] = {
        {sub, "100", "100     "},
        {sub, "1234567890", "12345678"},
        {sub, "ab", "ab      "},
        {sub, "", "        "},
        {sub, "1 3", "1_3     "},
        {srt, "00:01:02,500", "00:01:02,500"},
        {srt, "99:99:99,999", "99:99:99,999"},
        {srt, "00:01:02,5001234", "00:01:02,500"},
        {srt, "12", "12:__:__,___"},
    };
    for (const auto& s : slucajevi) {
        s.polje->postavi_tekst(s.ulaz);
        EXPECT_EQ(s.polje->tekst(), s.citanje) << s.ulaz;
        // A text set by the program is a starting point and not an edit, so the field may be left
        // even when it is incomplete.
        EXPECT_FALSE(s.polje->izmenjeno());
    }
    srt->isprazni();
    // The colons and the comma belong to the mask and remain when the digits are cleared.
    EXPECT_EQ(srt->text(), QStringLiteral("__:__:__,___"));
    EXPECT_FALSE(srt->izmenjeno());
}

TEST_F(VidzetiTest, MaskiranoPoljeKucanjePreskaceZnakeMaske)
{
    auto* p = dodaj<maskirano_polje>("srt", 10);
    p->postavi_masku(maska_srt);
    prikazi();
    p->setFocus();
    p->isprazni();
    QTest::keyClicks(p, "123456789");
    // Digits alone were typed; the separators in the reading come from the mask.
    EXPECT_EQ(p->tekst(), "12:34:56,789");
    EXPECT_FALSE(p->nepotpuno());
}

// Starts each test inside a time field that is complete and unchanged. One Backspace makes it
// changed and incomplete, the state in which it refuses to be left; the text field and the button
// are the places a test tries to go to.
class OdbijanjeTest : public VidzetiTest {
protected:
    void SetUp() override
    {
        VidzetiTest::SetUp();
        vreme = dodaj<maskirano_polje>("vreme", 10);
        vreme->postavi_masku(maska_srt);
        vreme->postavi_tekst("00:00:01,000");
        drugo = dodaj<tekstualno_polje>("drugo", 40);
        taster = dodaj<dugme>("dugme", 70);
        taster->na_klik = [this] { dnevnik.push_back("klik"); };
        prikazi();
        vreme->setFocus();
        // At the end of the twelve characters, so Backspace takes the last digit.
        vreme->setCursorPosition(12);
        // Entering the field has been logged by now; cleared so that the tests see just their own
        // events.
        dnevnik.clear();
    }
    // What a refusal looks like: the field keeps the focus, no control logged leaving, entering or
    // a click, and one error box was shown. It counts the messages of the whole test, so it fits
    // after the first refusal only.
    void proveri_odbijanje()
    {
        EXPECT_TRUE(vreme->hasFocus());
        EXPECT_TRUE(dnevnik.empty()) << testing::PrintToString(dnevnik);
        ASSERT_EQ(poruke.size(), 1u);
        EXPECT_TRUE(poruke[0].greska);
        EXPECT_EQ(poruke[0].tekst, "Invalid input value.  Use escape key to abandon changes.");
    }
    maskirano_polje* vreme = nullptr;
    tekstualno_polje* drugo = nullptr;
    dugme* taster = nullptr;
};

TEST_F(OdbijanjeTest, IzmenjenoNepotpunoPoljeNePustaFokusTabom)
{
    QTest::keyClick(vreme, Qt::Key_Backspace);
    // The cut time is what makes Tab fail: the field is changed and one place is empty.
    EXPECT_EQ(vreme->tekst(), "00:00:01,00_");
    QTest::keyClick(vreme, Qt::Key_Tab);
    proveri_odbijanje();
    // Esc goes back to the text it had when entered; then it may be left.
    QTest::keyClick(vreme, Qt::Key_Escape);
    EXPECT_EQ(vreme->tekst(), "00:00:01,000");
    EXPECT_FALSE(vreme->izmenjeno());
    drugo->setFocus();
    EXPECT_TRUE(drugo->hasFocus());
    // Leaving is logged once, for the successful try; the refused Tab left no trace.
    EXPECT_EQ(dnevnik, (std::vector<std::string>{"vreme izlaz", "drugo ulaz"}));
}

TEST_F(OdbijanjeTest, KlikNaDugmeNeDelujeKadPoljeOdbija)
{
    QTest::keyClick(vreme, Qt::Key_Backspace);
    // The press would move the focus to the button first. As the time field refuses, the click is
    // lost as well.
    QTest::mouseClick(taster, Qt::LeftButton);
    proveri_odbijanje();
    // Afterwards the button works as usual.
    QTest::keyClick(vreme, Qt::Key_Escape);
    QTest::mouseClick(taster, Qt::LeftButton);
    // The button takes the focus without logging it, so the field's leaving and the click are the
    // two entries.
    EXPECT_EQ(dnevnik, (std::vector<std::string>{"vreme izlaz", "klik"}));
}

// With the real modal box: its own event loop runs inside the focus change.
TEST_F(OdbijanjeTest, PraviProzorGreskeNePomeraFokus)
{
    postavi_presretac_poruka(nullptr);
    QString tekst;
    QMessageBox::Icon ikona = QMessageBox::NoIcon;
    int zatvoreno = 0;
    auto zatvori_kad_se_pojavi = [&] {
        // A timer of zero runs when an event loop next turns, which here is the loop of the box,
        // while the key event is still waiting. It has to be set before each action that opens a
        // box.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            tekst = box->text();
            ikona = box->icon();
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Velmora"));
            ++zatvoreno;
            // Ends the loop of the box; without it the key event would not come back.
            box->button(QMessageBox::Ok)->click();
        });
    };
    QTest::keyClick(vreme, Qt::Key_Backspace);
    zatvori_kad_se_pojavi();
    QTest::keyClick(vreme, Qt::Key_Tab);
    // Counts the boxes closed from inside, which proves that a box did open.
    EXPECT_EQ(zatvoreno, 1);
    EXPECT_EQ(tekst, QStringLiteral("Invalid input value.  Use escape key to abandon changes."));
    EXPECT_EQ(ikona, QMessageBox::Critical);
    // The box took the activation; the press goes through the window, as
    // the system delivers it, and must still not reach the button.
    zatvori_kad_se_pojavi();
    // Sent to the window at the button's place in window coordinates, so the choice of the
    // receiver and the change of focus run as for a real press.
    QTest::mouseClick(prozor().windowHandle(), Qt::LeftButton, {}, taster->mapTo(&prozor(), taster->rect().center()));
    EXPECT_EQ(zatvoreno, 2);
    QApplication::processEvents();
    EXPECT_TRUE(vreme->hasFocus());
    EXPECT_TRUE(dnevnik.empty()) << testing::PrintToString(dnevnik);
}

TEST_F(VidzetiTest, PraviProzorPorukeBezIkoneSaJednimOk)
{
    postavi_presretac_poruka(nullptr);
    bool provereno = false;
    // prikazi_poruku does not return until the box is closed, so the checks are put in the queue
    // beforehand and run inside the box.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Velmora"));
        EXPECT_EQ(box->text(), QStringLiteral("Pamcenje datoteke: a.sub\nuspesno!"));
        ASSERT_EQ(box->buttons().size(), 1);
        EXPECT_EQ(box->buttons()[0]->text(), QStringLiteral("OK"));
        EXPECT_EQ(box->defaultButton(), box->buttons()[0]);
        provereno = true;
        QTest::keyClick(box, Qt::Key_Escape);   // Esc answers too
    });
    prikazi_poruku("Pamcenje datoteke: a.sub\nuspesno!");
    // Without this the test would also pass if no box had opened and no check had run.
    EXPECT_TRUE(provereno);
}

// The question box: "Da" and "Ne" with "Ne" the default, so Enter and Esc
// both answer "Ne"; only "Da" itself says yes.
TEST_F(VidzetiTest, PraviProzorPitanjaDaNeSaNeKaoPodrazumevanim)
{
    postavi_presretac_poruka(nullptr);
    struct slucaj {
        const char* dugme;   // clicked; nullptr: the key below
        int taster;
        bool odgovor;
    };
    // With no button named the key goes to the box itself, where Enter takes the default button
    // and Esc the refusing one. The last row shows that the answer can also be yes.
    for (const slucaj& c : {slucaj{nullptr, Qt::Key_Return, false}, slucaj{nullptr, Qt::Key_Escape, false},
                            slucaj{"Ne", 0, false}, slucaj{"Da", 0, true}}) {
        SCOPED_TRACE(c.dugme ? c.dugme : std::to_string(c.taster));
        bool provereno = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->icon(), QMessageBox::Question);
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Velmora"));
            EXPECT_EQ(box->text(), QStringLiteral("Podesavanja nisu zapamcena. Ipak zatvoriti program?"));
            ASSERT_EQ(box->buttons().size(), 2);
            QAbstractButton* trazeno = nullptr;
            QStringList natpisi;
            for (QAbstractButton* b : box->buttons()) {
                natpisi << b->text();
                if (c.dugme && b->text() == QString::fromLatin1(c.dugme))
                    trazeno = b;
            }
            // Sorted because the order of buttons in a box depends on the platform's style.
            natpisi.sort();
            EXPECT_EQ(natpisi, (QStringList{"Da", "Ne"}));
            ASSERT_NE(box->defaultButton(), nullptr);
            EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("Ne"));
            provereno = true;
            if (trazeno)
                trazeno->click();
            else
                QTest::keyClick(box, static_cast<Qt::Key>(c.taster));
        });
        // Runs the box and waits; the timer above answers it, and the answer comes back as the
        // result.
        EXPECT_EQ(pitaj_da_ne("Podesavanja nisu zapamcena. Ipak zatvoriti program?"), c.odgovor);
        EXPECT_TRUE(provereno);
    }
}

TEST_F(OdbijanjeTest, NeizmenjenoPoljeSeNikadNeOdbija)
{
    // Emptying by program does not mark the field as changed, and an incomplete field refuses only
    // after an edit.
    vreme->isprazni();   // every place empty, but unchanged
    drugo->setFocus();
    EXPECT_TRUE(drugo->hasFocus());
    EXPECT_TRUE(poruke.empty());
    EXPECT_EQ(dnevnik, (std::vector<std::string>{"vreme izlaz", "drugo ulaz"}));
}

TEST_F(OdbijanjeTest, SkrivanjeOduzimaFokusIOdbaciIzmenu)
{
    auto* grupa = new QGroupBox(&prozor());
    grupa->setGeometry(200, 10, 150, 100);
    // Qt hides a widget that gets a new parent and takes its focus away, so it is shown again and
    // focused again, and the log is cleared after that.
    vreme->setParent(grupa);
    vreme->show();
    grupa->show();
    vreme->setFocus();
    dnevnik.clear();
    QTest::keyClick(vreme, Qt::Key_Backspace);
    // The whole group disappears, so here a refusal cannot hold the focus as it does with Tab.
    sakrij(grupa);
    // The field cannot keep the focus; its pending incomplete edit is
    // dropped and nothing is written back.
    EXPECT_FALSE(vreme->hasFocus());
    EXPECT_TRUE(dnevnik.empty());
    ASSERT_EQ(poruke.size(), 1u);
    // Back to the text from before the edit, not left half empty under the hidden group.
    EXPECT_EQ(vreme->tekst(), "00:00:01,000");
    EXPECT_FALSE(vreme->izmenjeno());
}

// ---- focus rules -----------------------------------------------------------

TEST_F(VidzetiTest, IzlazPreUlazaPriSvakojPromeni)
{
    auto* a = dodaj<tekstualno_polje>("a", 10);
    auto* b = dodaj<maskirano_polje>("b", 40);
    // The field stays empty but unedited, so Tab may pass through it without a refusal.
    b->postavi_masku(maska_sub);
    auto* c = dodaj<spisak>("c", 70);
    prikazi();
    a->setFocus();
    QTest::keyClick(a, Qt::Key_Tab);
    QTest::keyClick(b, Qt::Key_Tab);
    c->setFocus();   // already there: nothing
    a->setFocus();
    // For each move the control that is left comes first. The setFocus on the control that already
    // had the focus adds nothing.
    EXPECT_EQ(dnevnik, (std::vector<std::string>{"a ulaz", "a izlaz", "b ulaz", "b izlaz", "c ulaz",
                                                 "c izlaz", "a ulaz"}));
    EXPECT_EQ(trenutna_kontrola(&prozor()), a);
}

TEST_F(VidzetiTest, DrugiProzorNePokreceIzlazNiUlaz)
{
    auto* a = dodaj<tekstualno_polje>("a", 10);
    prikazi();
    a->setFocus();
    // A second window takes the activation. Qt then sends a focus-out to the control, which must
    // not be taken for leaving it.
    forma drugi;
    drugi.show();
    drugi.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&drugi));
    prozor().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&prozor()));
    // Coming back also makes Qt send a focus-in, and this must not log a second entering.
    EXPECT_TRUE(a->hasFocus());
    // Hiding the window itself leaves its current control current.
    prozor().hide();
    EXPECT_EQ(dnevnik, (std::vector<std::string>{"a ulaz"}));
}

TEST_F(VidzetiTest, SkrivanjeKontejneraPokreceIzlazOdmah)
{
    auto* grupa = new QGroupBox(&prozor());
    grupa->setGeometry(10, 100, 300, 100);
    // Made by hand and not by dodaj, because its parent is the group and its callback has to note
    // whether it could still be seen.
    auto* a = new tekstualno_polje(grupa);
    a->setGeometry(10, 20, 100, 50);
    a->na_izlaz = [&] { dnevnik.push_back(a->isVisible() ? "izlaz vidljiv" : "izlaz skriven"); };
    a->na_ulaz = [&] { dnevnik.push_back("ulaz"); };
    auto* van = dodaj<tekstualno_polje>("van", 10);
    prikazi();

    // The first round hides by sakrij, the second by Qt's own hide; both must run the leaving
    // once.
    for (bool obicno : {false, true}) {
        grupa->show();
        a->setFocus();
        dnevnik.clear();
        if (obicno)
            grupa->hide();   // a plain hide keeps the same rules
        else
            sakrij(grupa);
        ASSERT_EQ(dnevnik.size(), 1u);
        // With a plain hide the moment is not fixed, so just the count is checked for it.
        if (!obicno) {   // sakrij leaves the control while the panel still shows
            EXPECT_EQ(dnevnik[0], "izlaz vidljiv");
        }
        // The focus is not handed on to another control, although van is visible and could take
        // it.
        EXPECT_EQ(QApplication::focusWidget(), nullptr);

        // No control inside the hidden container takes the focus.
        EXPECT_FALSE(daj_fokus(a));
        // Qt's own call is tried too, as it can remember a hidden widget for later; no entering
        // may be logged for it.
        a->setFocus();
        EXPECT_FALSE(a->hasFocus());
        EXPECT_EQ(dnevnik.size(), 1u);
    }
    // Shows that daj_fokus refused above because the control was hidden and not for some general
    // reason.
    EXPECT_TRUE(daj_fokus(van));
}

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
    drugi.show();
    drugi.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&drugi));
    // The control has no keyboard focus now, as another window is active, but it is still the
    // current one of its own window and so has to be left.
    sakrij(grupa);
    EXPECT_EQ(dnevnik, (std::vector<std::string>{"ulaz", "izlaz"}));
    drugi.hide();
    prozor().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&prozor()));
    // Qt gives the focus back to a window's last control on activation; a control that has been
    // left must not get it this way.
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
    drugi.show();
    drugi.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&drugi));
    dnevnik.clear();
    // Goes to the window that is not active, as when a user clicks a button in a window behind
    // another.
    QTest::mouseClick(prozor().windowHandle(), Qt::LeftButton, {}, d->mapTo(&prozor(), d->rect().center()));
    // Though no control of this window had the keyboard, the current one is left first, and the
    // same press still works the button.
    EXPECT_EQ(dnevnik, (std::vector<std::string>{"a izlaz", "klik"}));
    EXPECT_TRUE(d->hasFocus());
}

TEST_F(VidzetiTest, PritisakMisaPomeraFokusPreKlika)
{
    auto* a = dodaj<tekstualno_polje>("a", 10);
    auto* d = dodaj<dugme>("d", 40);
    // Notes whether the button had the focus at the time of the click, which the order of entries
    // alone would not tell.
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
    // The button logs no entering or leaving, so its focus shows in the click entry. For the list,
    // entering comes before the click that selects row 1.
    EXPECT_EQ(dnevnik, (std::vector<std::string>{"a izlaz", "klik sa fokusom", "l ulaz", "klik liste"}));
    // A button takes the focus by mouse but is passed over by Tab.
    EXPECT_FALSE(je_tab_stop(d));
}

TEST_F(VidzetiTest, TabStopIRedosled)
{
    auto* a = dodaj<tekstualno_polje>("a", 10);
    auto* b = dodaj<maskirano_polje>("b", 40);
    auto* c = dodaj<maskirano_polje>("c", 70);
    // Differs from the order in which the fields were made, so the test cannot pass by Qt's
    // default order.
    postavi_redosled_taba({a, c, b});
    prikazi();
    a->setFocus();
    QTest::keyClick(a, Qt::Key_Tab);
    EXPECT_TRUE(c->hasFocus());
    postavi_tab_stop(b, false);
    EXPECT_FALSE(je_tab_stop(b));
    // b is next after c but is no longer a stop, so Tab goes round to a.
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
    // Counts first and throws afterwards, so the test can tell that the handler ran and that its
    // failure was caught and shown.
    dodaj_iskacucu_stavku(meni, l, QStringLiteral("Izbrisi red"), QIcon(), QKeySequence(Qt::Key_Delete), [&] {
        ++izbrisi;
        throw greska_liste::van_granica(3);
    });
    prikazi();

    l->setFocus();
    QTest::keyClick(l, Qt::Key_Insert);
    QTest::keyClick(l, Qt::Key_Delete);
    EXPECT_EQ(ubaci, 1);
    EXPECT_EQ(izbrisi, 1);
    ASSERT_EQ(poruke.size(), 1u);   // the handler's failure was shown
    // No full stop is added behind the closing bracket.
    EXPECT_EQ(poruke[0].tekst, "List index out of bounds (3)");

    tekst->setFocus();
    tekst->setPlainText(QStringLiteral("abc"));
    QTest::keyClick(tekst, Qt::Key_Delete);
    QTest::keyClick(tekst, Qt::Key_Insert);
    // The cursor stands at the start after setPlainText, so Delete takes the "a". The key worked
    // on the text and not through the menu of the list.
    EXPECT_EQ(tekst->toPlainText(), QStringLiteral("bc"));
    vreme->setFocus();
    vreme->postavi_tekst("123");
    vreme->setCursorPosition(0);
    QTest::keyClick(vreme, Qt::Key_Delete);
    // Here too Delete does the field's own work and empties the first place.
    EXPECT_EQ(vreme->tekst(), "_23     ");
    // Still 1: the keys pressed in the other two controls did not reach the menu's actions.
    EXPECT_EQ(ubaci, 1);
    EXPECT_EQ(izbrisi, 1);
}

// ---- file dialogs ----------------------------------------------------------

TEST(Dijalozi, FilterUQtOblik)
{
    // The parts come in pairs of description and patterns. Semicolons become spaces, and "*.*"
    // becomes "*", as in Qt's filters the former would leave out names without a dot.
    EXPECT_EQ(u_qt_filtere("Svi (Sub,Srt)|*.sub;*.srt|SUB|*.sub|SRT|*.srt|Svi fajlovi|*.*"),
              (QStringList{"Svi (Sub,Srt) (*.sub *.srt)", "SUB (*.sub)", "SRT (*.srt)", "Svi fajlovi (*)"}));
    EXPECT_EQ(u_qt_filtere("SRT|*.srt"), QStringList{"SRT (*.srt)"});
    EXPECT_TRUE(u_qt_filtere("").isEmpty());
    // A last description with no patterns after it is dropped.
    EXPECT_EQ(u_qt_filtere("SUB|*.sub|bez obrasca"), QStringList{"SUB (*.sub)"});
}

TEST_F(VidzetiTest, PresretacDijalogaIZatvaranje)
{
    dijalog_otvaranja o;
    o.filter = "Svi (Sub,Srt)|*.sub;*.srt|SUB|*.sub|SRT|*.srt|Svi fajlovi|*.*";
    std::vector<std::string> dogadjaji;
    o.na_promenu_foldera = [&] { dogadjaji.push_back("folder"); };
    o.na_zatvaranje = [&] { dogadjaji.push_back("zatvoren " + std::to_string(o.indeks_filtera) + " " + o.ime_fajla); };
    // Stands in for the dialog: it gets the object, may change its fields and run its callbacks,
    // and what it returns is the result of izvrsi.
    dijalog_otvaranja::postavi_presretac([](dijalog_otvaranja& d) {
        d.na_promenu_foldera();
        d.indeks_filtera = 3;
        d.ime_fajla = "/tmp/a.srt";
        return true;
    });
    EXPECT_TRUE(o.izvrsi());
    // Sets no name and gives up, so the name from the first run is still there in the second
    // closing entry.
    dijalog_otvaranja::postavi_presretac([](dijalog_otvaranja& d) {
        d.indeks_filtera = 2;
        return false;
    });
    EXPECT_FALSE(o.izvrsi());
    dijalog_otvaranja::postavi_presretac(nullptr);
    // The closing callback runs after the interceptor has set its values and also when the dialog
    // was given up.
    EXPECT_EQ(dogadjaji, (std::vector<std::string>{"folder", "zatvoren 3 /tmp/a.srt", "zatvoren 2 /tmp/a.srt"}));

    dijalog_pamcenja z;
    z.na_zatvaranje = [&] { dogadjaji.push_back("pamcenje"); };
    // The saving dialog has an interceptor of its own, which is set and removed separately.
    dijalog_pamcenja::postavi_presretac([](dijalog_pamcenja& d) {
        d.ime_fajla = "b.sub";
        return true;
    });
    EXPECT_TRUE(z.izvrsi());
    dijalog_pamcenja::postavi_presretac(nullptr);
    EXPECT_EQ(z.ime_fajla, "b.sub");
    EXPECT_EQ(dogadjaji.back(), "pamcenje");
}

TEST_F(VidzetiTest, PraviDijalogPratiFolderIFilterIPriOdustajanju)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    ASSERT_TRUE(QDir(tmp.path()).mkdir(QStringLiteral("pod")));
    // The dialog changes the current directory of the whole process, so the old one is kept to be
    // put back for later tests.
    const QString staro = QDir::currentPath();
    dijalog_otvaranja o;
    o.filter = "Svi (Sub,Srt)|*.sub;*.srt|SUB|*.sub|SRT|*.srt|Svi fajlovi|*.*";
    // The filters are counted from 1 here, so 2 is the SUB filter.
    o.indeks_filtera = 2;
    o.pocetni_folder = ime_u_bajtove(tmp.path());
    o.ime_fajla = "ostaje";
    int folderi = 0;
    int zatvaranja = 0;
    QStringList videni_filteri;
    QString izabran_pri_otvaranju;
    o.na_promenu_foldera = [&] { ++folderi; };
    o.na_zatvaranje = [&] { ++zatvaranja; };
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        videni_filteri = d->nameFilters();
        izabran_pri_otvaranju = d->selectedNameFilter();
        EXPECT_EQ(d->fileMode(), QFileDialog::ExistingFile);
        EXPECT_TRUE(d->testOption(QFileDialog::DontUseNativeDialog));
        // Sends the signal by hand, which reports a folder change without waiting for the dialog
        // to read the disk.
        emit d->directoryEntered(tmp.path() + QStringLiteral("/pod"));
        // Qt's list counts from 0, so its third filter is number 3 in indeks_filtera, the value
        // expected below.
        d->selectNameFilter(d->nameFilters().at(2));
        d->reject();
    });
    EXPECT_FALSE(o.izvrsi());
    // Read before the old directory is put back, as the change made by the dialog is what is being
    // checked.
    const QString tekuci = QDir::currentPath();
    QDir::setCurrent(staro);
    EXPECT_EQ(videni_filteri.size(), 4);
    EXPECT_EQ(izabran_pri_otvaranju, QStringLiteral("SUB (*.sub)"));
    EXPECT_EQ(folderi, 1);
    // Both paths are resolved because the temporary folder may be reached through a symbolic link.
    EXPECT_EQ(QDir(tekuci).canonicalPath(), QDir(tmp.path() + QStringLiteral("/pod")).canonicalPath());
    EXPECT_EQ(zatvaranja, 1);
    // Giving up still keeps the filter that was chosen last; the file name beside it stays as it
    // was before the dialog.
    EXPECT_EQ(o.indeks_filtera, 3);
    EXPECT_EQ(o.ime_fajla, "ostaje");
}

// Every way of moving the dialog to another folder runs the folder change
// once, with the current directory already there; what changes nothing
// (the same folder again) runs nothing.
TEST_F(VidzetiTest, PraviDijalogJavljaSvakuPromenuFoldera)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // Resolved once here, because the callback cuts this prefix off by its length and compares
    // what is left.
    const QString koren = QDir(tmp.path()).canonicalPath();
    for (const char* f : {"a", "a/b", "c"})
        ASSERT_TRUE(QDir(koren).mkpath(QString::fromLatin1(f)));
    const QString staro = QDir::currentPath();
    dijalog_otvaranja o;
    o.filter = "Svi fajlovi|*.*";
    o.pocetni_folder = QFile::encodeName(koren).toStdString();
    QStringList videni;  // the current directory at each change
    // Records the folder relative to koren, so "/a/b" is the inner folder and an empty text is
    // koren itself.
    o.na_promenu_foldera = [&] { videni << QDir::current().canonicalPath().mid(koren.size()); };
    QStringList ocekivani;
    QFileDialog* d = nullptr;
    // Each way in turn; a failed step still closes the dialog.
    const auto koraci = [&] {
        auto* ime = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* gore = d->findChild<QToolButton*>(QStringLiteral("toParentButton"));
        auto* nazad = d->findChild<QToolButton*>(QStringLiteral("backButton"));
        auto* napred = d->findChild<QToolButton*>(QStringLiteral("forwardButton"));
        auto* spisak_fajlova = d->findChild<QListView*>(QStringLiteral("listView"));
        auto* strana = d->findChild<QListView*>(QStringLiteral("sidebar"));
        // These are the names Qt gives to parts of its own dialog; if one cannot be found, the
        // steps below have nothing to work on.
        ASSERT_TRUE(ime && gore && nazad && napred && spisak_fajlova && strana);
        // Typing goes to the name field of the active dialog, as a user's does.
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));

        // A path typed into the name field, then Enter.
        const auto upisi = [&](const QString& put) {
            ime->setFocus();
            ime->setText(put);
            QTest::keyClick(ime, Qt::Key_Return);
        };
        upisi(koren + QStringLiteral("/a"));
        ocekivani << QStringLiteral("/a");
        upisi(koren + QStringLiteral("/a/b"));
        ocekivani << QStringLiteral("/a/b");
        gore->click();
        ocekivani << QStringLiteral("/a");
        // Back undoes the step up and returns to "/a/b"; forward then repeats it and ends in "/a".
        nazad->click();
        ocekivani << QStringLiteral("/a/b");
        napred->click();
        ocekivani << QStringLiteral("/a");
        upisi(koren + QStringLiteral("/a"));  // the folder it shows: no change
        gore->click();
        ocekivani << QString();

        // A double click on a folder of the list, once the model has read it.
        QModelIndex c;
        // The file model reads folders in the background, so the row is looked for up to 200 times
        // with 10 ms between, about two seconds.
        for (int i = 0; i < 200 && !c.isValid(); ++i) {
            QTest::qWait(10);
            const QAbstractItemModel* m = spisak_fajlova->model();
            for (int r = 0; r < m->rowCount(spisak_fajlova->rootIndex()); ++r)
                if (m->index(r, 0, spisak_fajlova->rootIndex()).data().toString() == QStringLiteral("c"))
                    c = m->index(r, 0, spisak_fajlova->rootIndex());
        }
        ASSERT_TRUE(c.isValid());
        spisak_fajlova->scrollTo(c);
        const QPoint tacka = spisak_fajlova->visualRect(c).center();
        // A real double click begins with a single one, which also selects the row.
        QTest::mouseClick(spisak_fajlova->viewport(), Qt::LeftButton, {}, tacka);
        QTest::mouseDClick(spisak_fajlova->viewport(), Qt::LeftButton, {}, tacka);
        ocekivani << QStringLiteral("/c");

        // A place of the side bar.
        d->setSidebarUrls({QUrl::fromLocalFile(koren + QStringLiteral("/a/b"))});
        const QModelIndex mesto = strana->model()->index(0, 0);
        QTest::mouseClick(strana->viewport(), Qt::LeftButton, {}, strana->visualRect(mesto).center());
        ocekivani << QStringLiteral("/a/b");
    };
    QTimer::singleShot(0, [&] {
        d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        koraci();
        d->reject();
    });
    EXPECT_FALSE(o.izvrsi());
    // Done before tmp is destroyed, while the current directory is still inside it.
    QDir::setCurrent(staro);
    // Joined so that a failure prints the whole path taken. The expected text is "/a /a/b /a /a/b
    // /a  /c /a/b", where the two spaces together are the empty entry for koren.
    EXPECT_EQ(videni.join(QLatin1Char(' ')).toStdString(), ocekivani.join(QLatin1Char(' ')).toStdString());
}

TEST_F(VidzetiTest, PraviDijalogPamcenjaDodajeEkstenzijuIPita)
{
    dijalog_pamcenja z;
    z.filter = "SUB|*.sub";
    // Given as a pattern; the dialog must get the bare "sub", as Qt adds the dot itself.
    z.podrazumevana_ekstenzija = "*.sub";
    QString nastavak;
    bool pita = false;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        nastavak = d->defaultSuffix();
        // The option is named in the negative, so the dialog asks before overwriting when it is
        // off.
        pita = !d->testOption(QFileDialog::DontConfirmOverwrite);
        EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptSave);
        d->reject();
    });
    EXPECT_FALSE(z.izvrsi());
    EXPECT_EQ(nastavak, QStringLiteral("sub"));
    EXPECT_TRUE(pita);
}

// ---- forms -----------------------------------------------------------------

TEST(Forma, CentarCelogDesktopa)
{
    struct slucaj {
        QRect desktop;
        QSize prozor;
        QPoint ocekivano;
    };
    // Half of the free space on each axis, added to the desktop's corner: (1920 - 673) / 2 = 623
    // and (1080 - 600) / 2 = 240. For two screens it is -1920 + (3840 - 640) / 2 = -320, so a
    // negative place is allowed when the desktop itself begins there.
    const slucaj slucajevi[] = {
        {{0, 0, 1920, 1080}, {673, 600}, {623, 240}},
        {{0, 0, 1921, 1081}, {656, 600}, {632, 240}},      // halves toward zero
        {{0, 0, 800, 600}, {1000, 700}, {0, 0}},           // larger: the corner
        {{-1920, 0, 3840, 1080}, {640, 480}, {-320, 300}},  // two screens side by side
    };
    for (const auto& s : slucajevi)
        EXPECT_EQ(polozaj_centra(s.desktop, s.prozor), s.ocekivano);
}

// A form whose show handler counts and then throws, and whose close handler throws, refuses or
// agrees, as the two flags say.
class probna_forma : public forma {
public:
    bool baci = true;
    int prikazi = 0;
    void na_prikaz() override
    {
        ++prikazi;
        throw greska("Prikaz nije uspeo");
    }
    bool odbij = false;
    bool na_zatvaranje() override
    {
        // Looked at before odbij, so the refusal can be tested only after baci is switched off.
        if (baci)
            throw greska_fajla::ne_kreira("editor.opt");
        return !odbij;
    }
};

TEST_F(VidzetiTest, FormaZatvaranjeSaGreskomSeNapusta)
{
    probna_forma f;
    f.postavi_klijentsku_velicinu(260, 126);
    f.show();
    EXPECT_TRUE(f.isVisible());   // a failing show handler is shown, the window too
    EXPECT_EQ(f.prikazi, 1);
    EXPECT_FALSE(f.close());
    EXPECT_FALSE(f.close());
    EXPECT_TRUE(f.isVisible());
    // One message from showing and one from each of the two failed closings.
    ASSERT_EQ(poruke.size(), 3u);
    EXPECT_EQ(poruke[1].tekst, "Cannot create file editor.opt.");
    EXPECT_EQ(poruke[2].tekst, poruke[1].tekst);
    f.baci = false;
    f.odbij = true;   // a false result abandons it too, with no box
    EXPECT_FALSE(f.close());
    EXPECT_TRUE(f.isVisible());
    // A refusal by result is silent, unlike one by exception.
    EXPECT_EQ(poruke.size(), 3u);
    f.odbij = false;
    EXPECT_TRUE(f.close());
    EXPECT_FALSE(f.isVisible());
    f.show();
    // Showing the form again after it was closed runs the handler a second time, although it
    // failed the first time.
    EXPECT_EQ(f.prikazi, 2);
    f.baci = false;
    f.close();
}

TEST_F(VidzetiTest, FormaVelicinaICentriranje)
{
    forma f;
    f.postavi_klijentsku_velicinu(260, 126);
    // Equal limits mean that the user cannot resize the form.
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
    f.centriraj();
    EXPECT_EQ(f.pos(), polozaj_centra(ceo_desktop(), f.size()));
    f.postavi_ivice(false, false, false);
    EXPECT_FALSE(f.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(f.windowFlags() & Qt::WindowSystemMenuHint);
    f.postavi_ivice(true, true, false);
    // A form can be given the minimize button while the maximize button stays out.
    EXPECT_TRUE(f.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(f.windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(VidzetiTest, GlavnaFormaKlijentIspodMenija)
{
    glavna_forma f;
    f.menuBar()->addMenu(QStringLiteral("Subtitle"));
    f.postavi_klijentsku_velicinu(657, 539);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(f.klijentska_velicina(), QSize(657, 539));
    EXPECT_EQ(f.centralWidget()->y(), f.menuBar()->height());
    // The size that was set is for the client area alone, so the window is higher by the menu bar,
    // whose height depends on the style.
    EXPECT_EQ(f.height(), 539 + f.menuBar()->height());
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
    f.postavi_klijentsku_velicinu(657, 386);
    // The new height reaches the window once the layout events have run.
    QApplication::processEvents();
    EXPECT_EQ(f.height(), 386 + f.menuBar()->height());
}

// ---- status bar ------------------------------------------------------------

TEST_F(VidzetiTest, StatusnaTrakaCetiriPanela)
{
    statusna_traka s;
    s.resize(657, 19);
    s.show();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(s.panel(i)->x(), s.pocetak_panela(i));
    EXPECT_EQ(s.pocetak_panela(3), 350);
    EXPECT_EQ(s.panel(0)->width(), 150);
    // The last panel takes the rest of the width: 657 - 350 = 307.
    EXPECT_EQ(s.panel(3)->width(), 657 - 350);
    s.postavi_tekst(1, "Memorija= 12");
    // There are panels 0 to 3. Writing to number 7 is ignored, and reading it below gives an empty
    // text.
    s.postavi_tekst(7, "nigde");
    EXPECT_EQ(s.tekst(1), "Memorija= 12");
    EXPECT_EQ(s.tekst(0), "");
    EXPECT_EQ(s.tekst(7), "");
}

TEST_F(VidzetiTest, PotvrdaJavljaSamoPromenuStanja)
{
    potvrda p;
    int promene = 0;
    p.na_promenu = [&] { ++promene; };
    p.setChecked(true);
    p.setChecked(true);    // same state: nothing
    p.setChecked(false);
    p.click();             // by the user
    // Setting, clearing and the click each change the state; the repeated setChecked does not, so
    // three of four calls count.
    EXPECT_EQ(promene, 3);
}

TEST_F(VidzetiTest, PoljePrikazaNijeTabStop)
{
    polje_prikaza p;
    p.postavi_tekst(bajtovi({'1', 0x8A}));
    EXPECT_TRUE(p.isReadOnly());
    EXPECT_FALSE(je_tab_stop(&p));
    // The byte 0x8A goes through the text of the widget and back, so the field gives back bytes
    // and not what it draws.
    EXPECT_EQ(p.tekst(), bajtovi({'1', 0x8A}));
}

}  // namespace
