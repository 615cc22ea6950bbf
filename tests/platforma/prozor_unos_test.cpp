// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt widget layer: the multi-line text field, the masked fields and
// the read-only display field.
#include "pomoc/vidzeti_test.h"

namespace {

// ---- multi-line text field -------------------------------------------------

TEST_F(VidzetiTest, TekstualnoPoljeCitaLinijeKaoSpisak)
{
    auto* p = dodaj<tekstualno_polje>("tekst", 10);
    struct slucaj {
        const char* tekst;
        std::vector<std::string> linije;
    };
    // A trailing break ends the last line and opens no new one: "a\nb\n" reads as the same two
    // lines as "a\nb", while "a\n\n" gives "a" and an empty line. A lone "\n" is one empty line,
    // and no text at all is no line.
    const slucaj slucajevi[] = {
        {"", {}},     {"a", {"a"}},         {"a\nb", {"a", "b"}},     {"a\nb\n", {"a", "b"}},
        {"\n", {""}}, {"a\n\n", {"a", ""}}, {"\n\nc", {"", "", "c"}},
    };
    for (const auto& s : slucajevi) {
        // setPlainText goes past postavi_linije, so the splitting done by linije() is checked on
        // its own.
        p->setPlainText(QString::fromLatin1(s.tekst));
        const tekst_linije l = p->linije();
        // Must stop here on a mismatch: the loop below indexes s.linije by the count the field
        // returned.
        ASSERT_EQ(l.broj(), static_cast<int>(s.linije.size())) << s.tekst;
        for (int i = 0; i < l.broj(); ++i)
            EXPECT_EQ(l.linija(i), s.linije[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(p->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_TRUE(p->tabChangesFocus());
}

// Scroll bars come only when the text needs them: a long line brings the
// horizontal one, many lines the vertical one; lines never wrap.
TEST_F(VidzetiTest, TekstualnoPoljeKlizaciSamoKadTrebaju)
{
    auto* p = dodaj<tekstualno_polje>("tekst", 10);
    // Replaces the 150 by 24 place the fixture gives; two short lines have to fit here without a
    // bar.
    p->setGeometry(10, 10, 300, 120);
    prikazi();
    const QString dugacka(200, QLatin1Char('m'));
    const QString mnogo = QStringLiteral("a\n").repeated(40);
    // The last row is empty again, after the one that brings both bars, to show that the bars also
    // go away.
    const struct {
        QString tekst;
        bool vodoravni, uspravni;
    } slucajevi[] = {
        {QString(), false, false}, {QStringLiteral("kratko\ndva"), false, false},     {dugacka, true, false},
        {mnogo, false, true},      {dugacka + QLatin1Char('\n') + mnogo, true, true}, {QString(), false, false},
    };
    for (const auto& s : slucajevi) {
        p->setPlainText(s.tekst);
        // Lets posted layout events run, so that the visibility read next belongs to this text and
        // not to the one before.
        QApplication::processEvents();
        EXPECT_EQ(p->horizontalScrollBar()->isVisible(), s.vodoravni) << s.tekst.left(20).toStdString();
        EXPECT_EQ(p->verticalScrollBar()->isVisible(), s.uspravni) << s.tekst.left(20).toStdString();
    }
}

// One round trip for the awkward lines: high bytes, an empty line, one that is too long, blanks at
// the end and control characters.
TEST_F(VidzetiTest, TekstualnoPoljeVracaBajtoveIReze4096)
{
    auto* p = dodaj<tekstualno_polje>("tekst", 10);
    std::string gornji;
    for (int b = 128; b < 256; ++b)
        gornji.push_back(static_cast<char>(b));
    tekst_linije ulaz;
    ulaz.dodaj(gornji);
    ulaz.dodaj("");
    // Of these 5000 characters 4096 come back; the lines after it must still arrive whole and in
    // their places.
    ulaz.dodaj(std::string(5000, 'x'));
    ulaz.dodaj("kraj\t ");
    std::string kontrolni;
    // NUL is left out by starting at 1, and CR and LF because they would end the line.
    for (int b = 1; b < 32; ++b)
        if (b != '\n' && b != '\r')
            kontrolni.push_back(static_cast<char>(b));
    ulaz.dodaj(kontrolni);
    p->postavi_linije(ulaz);
    tekst_linije l = p->linije();
    ASSERT_EQ(l.broj(), 5);
    EXPECT_EQ(l.linija(4), kontrolni);
    EXPECT_EQ(l.linija(0), gornji);
    EXPECT_EQ(l.linija(1), "");
    EXPECT_EQ(l.linija(2), std::string(4096, 'x'));
    EXPECT_EQ(l.linija(3), "kraj\t ");

    // The code page has to change before the filling, since the bytes are turned into characters
    // by the current one.
    postavi_kodnu_stranu(kodna_strana::utf8);
    tekst_linije u8;
    // The literal is cut in pieces because a hex escape takes every hex digit that follows:
    // "\xA0abac" would swallow the letters. The text holds a U+2028, which must stay inside its
    // one line.
    u8.dodaj("\xC5\xA0"
             "abac \xC4\x91"
             "ak \xC2\xA0"
             "nbsp \xE2\x80\xA8 \xF0\x9F\x98\x80");
    p->postavi_linije(u8);
    l = p->linije();
    ASSERT_EQ(l.broj(), 1);
    EXPECT_EQ(l.linija(0), u8.linija(0));

    p->isprazni();
    EXPECT_EQ(p->linije().broj(), 0);
}

// Every byte a line can hold (all but NUL, CR and LF) comes back from the
// field as it went in, in every code page: alone between letters, and all
// of them in one line.
TEST_F(VidzetiTest, TekstualnoPoljeVracaSvakiBajtUSvakojKodnojStrani)
{
    auto* p = dodaj<tekstualno_polje>("tekst", 10);
    tekst_linije ulaz;
    std::string svi;
    for (int b = 1; b < 256; ++b) {
        if (b == '\n' || b == '\r')
            continue;
        // The letters on both sides show a byte that is lost or that splits the line: byte 9 goes
        // in as "a\tb" and must come back so.
        ulaz.dodaj("a" + std::string(1, static_cast<char>(b)) + "b");
        svi.push_back(static_cast<char>(b));
    }
    // 253 lines of one byte between letters are in by now, and this one, with the 253 bytes
    // together, makes 254.
    ulaz.dodaj(svi);
    for (kodna_strana ks : sve_kodne_strane) {
        // Names the code page in a failure message, as the loop checks the same lines for each
        // one.
        SCOPED_TRACE(ime_kodne_strane(ks));
        postavi_kodnu_stranu(ks);
        p->postavi_linije(ulaz);
        const tekst_linije l = p->linije();
        ASSERT_EQ(l.broj(), ulaz.broj());
        for (int i = 0; i < l.broj(); ++i)
            EXPECT_EQ(l.linija(i), ulaz.linija(i)) << testing::PrintToString(ulaz.linija(i));
    }
}

// Qt puts a line separator into the same block on Shift+Enter instead of starting a new block.
// linije() has to count both as the end of a line, though a U+2028 that came in by postavi_linije
// stays within its line.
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
// Eight digit places. In tekst() the empty places after the last digit read as spaces and those
// before a digit as '_', so "1 3" reads "1_3     ". With maska_srt the empty places at the end
// read as '_' too.
constexpr const char* maska_sub = "99999999;1;_";

TEST_F(VidzetiTest, MaskiranoPoljeSubCitanje)
{
    auto* p = dodaj<maskirano_polje>("sub", 10);
    p->postavi_masku(maska_sub);
    prikazi();
    p->setFocus();
    p->isprazni();
    // text() is what the field draws, tekst() what the program reads; for the same empty field
    // they differ.
    EXPECT_EQ(p->text(), QStringLiteral("________"));
    EXPECT_EQ(p->tekst(), "        ");
    QTest::keyClicks(p, "123");
    EXPECT_EQ(p->tekst(), "123     ");
    EXPECT_TRUE(p->izmenjeno());
    QTest::keyClicks(p, "x.-");  // nothing but digits goes in
    EXPECT_EQ(p->tekst(), "123     ");

    p->postavi_tekst("12345678");
    p->setCursorPosition(1);
    // Delete empties the place at the cursor and moves nothing: the 3 stays in the third place.
    QTest::keyClick(p, Qt::Key_Delete);
    EXPECT_EQ(p->tekst(), "1_345678");
    p->setCursorPosition(8);
    // Two Backspaces from the end empty the places of 8 and then 7, which leaves "1_3456  ".
    QTest::keyClick(p, Qt::Key_Backspace);
    QTest::keyClick(p, Qt::Key_Backspace);
    EXPECT_EQ(p->tekst(), "1_3456  ");
    // Typing overwrites the place at the cursor.
    p->setCursorPosition(0);
    QTest::keyClicks(p, "99");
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
    // Text set by the program is cut to the length of the mask but not checked: letters pass a
    // mask of digits, and 99:99:99,999 passes as a time.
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
        // Setting the text also clears the changed mark, on which the refusal to give up the focus
        // depends.
        EXPECT_FALSE(s.polje->izmenjeno());
    }
    srt->isprazni();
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
    // Nine digits fill the nine places; the cursor steps over the colons and the comma by itself.
    QTest::keyClicks(p, "123456789");
    EXPECT_EQ(p->tekst(), "12:34:56,789");
    EXPECT_FALSE(p->nepotpuno());
}

// A masked time field with the focus, a text field and a button to go to. Tests make the time
// incomplete, try to leave it and look at what was logged.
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
        // Behind the last digit, so that one Backspace makes the time incomplete: "00:00:01,00_".
        vreme->setCursorPosition(12);
        // Drops the "vreme ulaz" that setFocus has just logged; from here an empty log means that
        // no focus change went through.
        dnevnik.clear();
    }
    void proveri_odbijanje()
    {
        EXPECT_TRUE(vreme->hasFocus());
        EXPECT_TRUE(dnevnik.empty()) << testing::PrintToString(dnevnik);
        // Exactly one box: the refusal must not be shown again while the focus goes back.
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
    EXPECT_EQ(vreme->tekst(), "00:00:01,00_");
    QTest::keyClick(vreme, Qt::Key_Tab);
    proveri_odbijanje();
    // Esc goes back to the text it had when entered; then it may be left.
    QTest::keyClick(vreme, Qt::Key_Escape);
    EXPECT_EQ(vreme->tekst(), "00:00:01,000");
    EXPECT_FALSE(vreme->izmenjeno());
    drugo->setFocus();
    EXPECT_TRUE(drugo->hasFocus());
    EXPECT_EQ(dnevnik, (std::vector<std::string>{"vreme izlaz", "drugo ulaz"}));
}

TEST_F(OdbijanjeTest, KlikNaDugmeNeDelujeKadPoljeOdbija)
{
    QTest::keyClick(vreme, Qt::Key_Backspace);
    QTest::mouseClick(taster, Qt::LeftButton);
    proveri_odbijanje();
    // Afterwards the button works as usual.
    QTest::keyClick(vreme, Qt::Key_Escape);
    QTest::mouseClick(taster, Qt::LeftButton);
    EXPECT_EQ(dnevnik, (std::vector<std::string>{"vreme izlaz", "klik"}));
}

// With the real modal box: its own event loop runs inside the focus change.
TEST_F(OdbijanjeTest, PraviProzorGreskeNePomeraFokus)
{
    // Without the interceptor the real message box opens.
    postavi_presretac_poruka(nullptr);
    QString tekst;
    QMessageBox::Icon ikona = QMessageBox::NoIcon;
    int zatvoreno = 0;
    auto zatvori_kad_se_pojavi = [&] {
        // The timer is set before the key, which does not return until the box is closed; the
        // box's own loop runs the timer. Text and icon are copied out because the box is gone when
        // they are compared.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            tekst = box->text();
            ikona = box->icon();
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Velmora"));
            ++zatvoreno;
            box->button(QMessageBox::Ok)->click();
        });
    };
    QTest::keyClick(vreme, Qt::Key_Backspace);
    zatvori_kad_se_pojavi();
    QTest::keyClick(vreme, Qt::Key_Tab);
    EXPECT_EQ(zatvoreno, 1);
    EXPECT_EQ(tekst, QStringLiteral("Invalid input value.  Use escape key to abandon changes."));
    EXPECT_EQ(ikona, QMessageBox::Critical);
    // The box took the activation; the press goes through the window, as
    // the system delivers it, and must still not reach the button.
    zatvori_kad_se_pojavi();
    // The place is given in window coordinates, as the press is sent to the window and not to the
    // button.
    QTest::mouseClick(prozor().windowHandle(), Qt::LeftButton, {}, taster->mapTo(&prozor(), taster->rect().center()));
    EXPECT_EQ(zatvoreno, 2);
    QApplication::processEvents();
    EXPECT_TRUE(vreme->hasFocus());
    EXPECT_TRUE(dnevnik.empty()) << testing::PrintToString(dnevnik);
}

TEST_F(OdbijanjeTest, NeizmenjenoPoljeSeNikadNeOdbija)
{
    vreme->isprazni();  // every place empty, but unchanged
    drugo->setFocus();
    EXPECT_TRUE(drugo->hasFocus());
    EXPECT_TRUE(poruke.empty());
    EXPECT_EQ(dnevnik, (std::vector<std::string>{"vreme izlaz", "drugo ulaz"}));
}

TEST_F(OdbijanjeTest, SkrivanjeOduzimaFokusIOdbaciIzmenu)
{
    auto* grupa = new QGroupBox(&prozor());
    grupa->setGeometry(200, 10, 150, 100);
    // setParent hides a widget and takes its focus, hence the show, the new setFocus and the
    // clearing of the log.
    vreme->setParent(grupa);
    vreme->show();
    grupa->show();
    vreme->setFocus();
    dnevnik.clear();
    QTest::keyClick(vreme, Qt::Key_Backspace);
    sakrij(grupa);
    // The field cannot keep the focus; its pending incomplete edit is
    // dropped and nothing is written back.
    EXPECT_FALSE(vreme->hasFocus());
    EXPECT_TRUE(dnevnik.empty());
    // The refused edit is still reported, once, although the focus goes all the same.
    ASSERT_EQ(poruke.size(), 1u);
    EXPECT_EQ(vreme->tekst(), "00:00:01,000");
    EXPECT_FALSE(vreme->izmenjeno());
}

}  // namespace
