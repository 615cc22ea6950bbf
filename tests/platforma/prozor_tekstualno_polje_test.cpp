// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The multi-line text field gives back exactly the lines it was given, in
// every code page, also lines holding the characters Qt's text document
// takes for breaks or objects; and it knows whether the user changed it.
#include "pomoc/vidzeti_test.h"

#include <QClipboard>
#include <QMimeData>
#include <QTextBlock>

#include <random>

namespace {

// One text field in the fixture's window.
class TekstualnoPoljeTest : public VidzetiTest {
protected:
    void SetUp() override
    {
        VidzetiTest::SetUp();
        polje = dodaj<tekstualno_polje>("tekst", 10);
        polje->setGeometry(10, 10, 280, 180);
    }

    void prikazi_polje()
    {
        prikazi();
        polje->setFocus();
    }

    // Fills the field with the lines and reads them back.
    std::vector<std::string> kroz_polje(const std::vector<std::string>& linije)
    {
        tekst_linije ulaz;
        for (const std::string& l : linije)
            ulaz.dodaj(l);
        polje->postavi_linije(ulaz);
        return procitano();
    }
    std::vector<std::string> procitano() const
    {
        const tekst_linije l = polje->linije();
        std::vector<std::string> r;
        for (int i = 0; i < l.broj(); ++i)
            r.push_back(l.linija(i));
        return r;
    }

    tekstualno_polje* polje = nullptr;
};

// UTF-8 of one code point.
std::string u8(char32_t c)
{
    return QString::fromUcs4(&c, 1).toUtf8().toStdString();
}

TEST_F(TekstualnoPoljeTest, PosebniZnaciOstajuUSvojojLiniji)
{
    postavi_kodnu_stranu(kodna_strana::utf8);
    const std::string ls = u8(0x2028), ps = u8(0x2029), od = u8(0xFDD0), dd = u8(0xFDD1), obj = u8(0xFFFC);
    const std::vector<std::vector<std::string>> slucajevi = {
        {"a" + ps + "b"},
        {ps},
        {ls + ps + od + dd + obj},
        {ps + "a", "b" + ps, "", obj + obj + "c"},
        {"x" + od + "y" + dd + "z", ls},
        {"\xC2\xA0" + ps + "\xEF\xBB\xBF", "kraj"},  // beside a no-break space and a byte order mark
        {ps + ps, dd + od},
    };
    for (const auto& linije : slucajevi) {
        EXPECT_EQ(kroz_polje(linije), linije) << testing::PrintToString(linije);
        // One line of the field per line: no block of its own for a separator.
        EXPECT_EQ(polje->document()->blockCount(), static_cast<int>(linije.size()));
        EXPECT_FALSE(polje->izmenjeno());
    }
}

// Random lines of every kind of character a line of the code page can hold,
// the characters the document treats apart among them.
TEST_F(TekstualnoPoljeTest, SvakaLinijaSeVracaIsta)
{
    std::mt19937 slucaj(20261222);
    const char32_t posebni[] = {0x2028, 0x2029, 0xFDD0, 0xFDD1, 0xFFFC, 0xFEFF,   0x00A0,  '\t',   0x0B, 0x0C,
                                0x85,   0x1F,   0xFFFD, 0xFFFF, 0xFDEF, 0x10FFFF, 0x1F600, 0xE000, ' ',  '|'};
    const auto znak_utf8 = [&]() -> std::string {
        switch (slucaj() % 4) {
        case 0: return u8(posebni[slucaj() % std::size(posebni)]);
        case 1: return std::string(1, static_cast<char>(0x20 + slucaj() % 0x5F));
        case 2: {
            char32_t c = 0x80 + slucaj() % (0xFFFE - 0x80);
            if (c >= 0xD800 && c < 0xE000)
                c -= 0x800;  // no surrogate halves in valid UTF-8
            return u8(c);
        }
        default: return u8(0x10000 + slucaj() % 0x100000);
        }
    };
    const auto znak_8bit = [&]() -> std::string {
        char b;
        do
            b = static_cast<char>(slucaj() % 256);
        while (b == '\0' || b == '\r' || b == '\n');
        return std::string(1, b);
    };
    // Characters of scripts no installed font covers are only warned about.
    const QtMessageHandler stari = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // Every code page the field shows documents in.
    for (kodna_strana ks : {kodna_strana::utf8, kodna_strana::windows1250}) {
        postavi_kodnu_stranu(ks);
        for (int k = 0; k < 1500; ++k) {
            std::vector<std::string> linije(slucaj() % 5);
            for (std::string& l : linije) {
                const int duzina = static_cast<int>(slucaj() % 12);
                for (int i = 0; i < duzina; ++i)
                    l += ks == kodna_strana::utf8 ? znak_utf8() : znak_8bit();
            }
            const std::vector<std::string> natrag = kroz_polje(linije);
            EXPECT_EQ(natrag, linije) << testing::PrintToString(linije);
            if (natrag != linije)
                break;
        }
    }
    qInstallMessageHandler(stari);
}

TEST_F(TekstualnoPoljeTest, KucanjePoredPosebnogZnakaJeObicanTekst)
{
    postavi_kodnu_stranu(kodna_strana::utf8);
    const std::string ps = u8(0x2029), obj = u8(0xFFFC);
    kroz_polje({"a" + ps + "b"});
    prikazi_polje();
    QTextCursor c = polje->textCursor();
    // The box is drawn as wide as a letter.
    c.setPosition(1);
    const int pre = polje->cursorRect(c).left();
    c.setPosition(2);
    EXPECT_GT(polje->cursorRect(c).left() - pre, 2);
    // Typed after it, before it, and a U+FFFC typed by the user stays one.
    polje->setTextCursor(c);
    QTest::keyClicks(polje, "x");
    c.setPosition(1);
    polje->setTextCursor(c);
    QTest::keyClicks(polje, "y");
    polje->insertPlainText(QString(QChar(0xFFFC)));
    EXPECT_EQ(procitano(), std::vector<std::string>{"ay" + obj + ps + "xb"});
    EXPECT_TRUE(polje->izmenjeno());
    // Deleting the box deletes the character.
    c.setPosition(3);
    c.setPosition(4, QTextCursor::KeepAnchor);
    polje->setTextCursor(c);
    QTest::keyClick(polje, Qt::Key_Delete);
    EXPECT_EQ(procitano(), std::vector<std::string>{"ay" + obj + "xb"});
    // Undone to what was put in: unchanged again, and the same line.
    polje->undo();
    polje->undo();
    polje->undo();
    polje->undo();
    EXPECT_EQ(procitano(), std::vector<std::string>{"a" + ps + "b"});
}

// Changed: by typing, Enter, Shift+Enter, Delete; not by filling or emptying.
TEST_F(TekstualnoPoljeTest, IzmenjenoSamoKorisnikovomIzmenom)
{
    prikazi_polje();
    struct slucaj {
        Qt::Key taster;
        Qt::KeyboardModifiers modifikatori;
        bool izmenjeno;
    };
    const slucaj slucajevi[] = {
        {Qt::Key_A, Qt::NoModifier, true},         {Qt::Key_Return, Qt::NoModifier, true},
        {Qt::Key_Return, Qt::ShiftModifier, true}, {Qt::Key_Delete, Qt::NoModifier, true},
        {Qt::Key_Right, Qt::NoModifier, false},    {Qt::Key_End, Qt::ControlModifier, false},
    };
    for (const auto& s : slucajevi) {
        kroz_polje({"prvi", "drugi"});
        EXPECT_FALSE(polje->izmenjeno());
        polje->moveCursor(QTextCursor::Start);
        QTest::keyClick(polje, s.taster, s.modifikatori);
        EXPECT_EQ(polje->izmenjeno(), s.izmenjeno) << s.taster;
    }
    polje->isprazni();
    EXPECT_FALSE(polje->izmenjeno());
    EXPECT_TRUE(procitano().empty());
}

// An empty clipboard holds no format at all: pasting it by key or by the
// middle button changes nothing (and ends nothing); a clipboard with text
// pastes as ever.
TEST_F(TekstualnoPoljeTest, PrazanKlipbordNistaNeUmece)
{
    prikazi_polje();
    kroz_polje({"prvi", "drugi"});
    QClipboard* k = QGuiApplication::clipboard();
    k->clear(QClipboard::Clipboard);
    if (k->supportsSelection())
        k->clear(QClipboard::Selection);
    QTest::qWait(50);
    ASSERT_TRUE(k->mimeData() == nullptr || k->mimeData()->formats().isEmpty());
    polje->moveCursor(QTextCursor::End);
    QTest::keyClick(polje, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(polje, Qt::Key_Insert, Qt::ShiftModifier);
    QTest::mouseClick(polje->viewport(), Qt::MiddleButton, Qt::NoModifier, QPoint(20, 10));
    polje->paste();
    EXPECT_EQ(procitano(), (std::vector<std::string>{"prvi", "drugi"}));
    EXPECT_FALSE(polje->izmenjeno());

    k->setText(QStringLiteral("x"));
    QTest::qWait(50);
    polje->moveCursor(QTextCursor::End);
    QTest::keyClick(polje, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(procitano(), (std::vector<std::string>{"prvi", "drugix"}));
}

// The field holds the entry's lines and no empty one after them: Ctrl+End
// goes to the end of the last line, and what is typed there joins it.
TEST_F(TekstualnoPoljeTest, CtrlEndJeNaKrajuPoslednjeLinije)
{
    prikazi_polje();
    kroz_polje({"prvi", "drugi"});
    EXPECT_EQ(polje->document()->blockCount(), 2);
    QTest::keyClick(polje, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(polje, "x");
    EXPECT_EQ(procitano(), (std::vector<std::string>{"prvi", "drugix"}));
    // An empty last line still comes back, so its break stays.
    EXPECT_EQ(kroz_polje({"a", ""}), (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(kroz_polje({}), std::vector<std::string>{});
    EXPECT_EQ(kroz_polje({""}), std::vector<std::string>{""});
}

}  // namespace
