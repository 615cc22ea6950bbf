// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt widget layer: the failure display, the guard, and the message
// and question boxes.
#include "pomoc/vidzeti_test.h"

namespace {

// ---- failure display and the guard -----------------------------------------

TEST_F(VidzetiTest, PrikazGreskeDodajeTackuINosiNaslov)
{
    struct slucaj {
        const char* poruka;
        const char* prikaz;
    };
    // A full stop is added after a text ending in a letter, as in a.srt; one ending in ')' or '.'
    // and an empty one stay as they are.
    const slucaj slucajevi[] = {
        {"Cannot open file a.srt", "Cannot open file a.srt."},
        {"List index out of bounds (7)", "List index out of bounds (7)"},
        {"Stream write error.", "Stream write error."},
        {"", ""},
    };
    for (const auto& s : slucajevi)
        prikazi_gresku(s.poruka);
    // There is one message per case, in the same order, so the index below serves both arrays.
    ASSERT_EQ(poruke.size(), std::size(slucajevi));
    for (std::size_t i = 0; i < poruke.size(); ++i) {
        EXPECT_TRUE(poruke[i].greska);
        EXPECT_EQ(poruke[i].tekst, slucajevi[i].prikaz);
        EXPECT_EQ(poruke[i].naslov, "Velmora");
    }
    prikazi_poruku("Pamcenje datoteke: a.sub\nuspesno!");
    ASSERT_EQ(poruke.size(), std::size(slucajevi) + 1);
    EXPECT_FALSE(poruke.back().greska);
    EXPECT_EQ(poruke.back().tekst, "Pamcenje datoteke: a.sub\nuspesno!");
}

TEST_F(VidzetiTest, ZastitaHvataSveIPrikazuje)
{
    EXPECT_TRUE(izvrsi_bezbedno([] {}));
    EXPECT_TRUE(poruke.empty());

    int korak = 0;
    EXPECT_FALSE(izvrsi_bezbedno([&] {
        korak = 1;
        throw greska_konverzije::nije_vreme("25:00:00,000");
        korak = 2;
    }));
    // The value 1 shows that the body stopped at the throw.
    EXPECT_EQ(korak, 1);
    EXPECT_FALSE(izvrsi_bezbedno([] { throw std::bad_alloc(); }));
    EXPECT_FALSE(izvrsi_bezbedno([] { throw 42; }));
    ASSERT_EQ(poruke.size(), 3u);
    EXPECT_EQ(poruke[0].tekst, "'25:00:00,000' is not a valid time.");
    // An exception from the standard library shows its what() text with the full stop added. A
    // thrown int carries no text, so for it only some non-empty message is expected.
    EXPECT_EQ(poruke[1].tekst, std::string(std::bad_alloc().what()) + ".");
    EXPECT_TRUE(poruke[2].greska);
    EXPECT_FALSE(poruke[2].tekst.empty());
}

// What every box of the program shows: its caption, the icon, the text and
// the number of buttons.
void proveri_prozor(QMessageBox* box, QMessageBox::Icon ikona, const QString& tekst, int dugmadi)
{
    // The ASSERT macros return only from this function, so the callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->icon(), ikona);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Velmora"));
    EXPECT_EQ(box->text(), tekst);
    ASSERT_EQ(box->buttons().size(), dugmadi);
}

TEST_F(VidzetiTest, PraviProzorPorukeBezIkoneSaJednimOk)
{
    // Without the interceptor the call below opens a real box instead of adding to poruke.
    postavi_presretac_poruka(nullptr);
    bool provereno = false;
    // Must be set before prikazi_poruku, which does not return until the box is closed. The timer
    // fires in the box's own event loop, while the box is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NO_FATAL_FAILURE(
            proveri_prozor(box, QMessageBox::NoIcon, QStringLiteral("Pamcenje datoteke: a.sub\nuspesno!"), 1));
        EXPECT_EQ(box->buttons()[0]->text(), QStringLiteral("OK"));
        EXPECT_EQ(box->defaultButton(), box->buttons()[0]);
        provereno = true;
        QTest::keyClick(box, Qt::Key_Escape);  // Esc answers too
    });
    prikazi_poruku("Pamcenje datoteke: a.sub\nuspesno!");
    // Fails if the checks in the timer did not run to their end, which the return of the call
    // alone would not show.
    EXPECT_TRUE(provereno);
}

// The question box: "Da" and "Ne" with "Ne" the default, so Enter and Esc
// both answer "Ne"; only "Da" itself says yes.
TEST_F(VidzetiTest, PraviProzorPitanjaDaNeSaNeKaoPodrazumevanim)
{
    postavi_presretac_poruka(nullptr);
    struct slucaj {
        const char* dugme;  // clicked; nullptr: the key below
        int taster;
        bool odgovor;
    };
    for (const slucaj& c : {slucaj{nullptr, Qt::Key_Return, false}, slucaj{nullptr, Qt::Key_Escape, false},
                            slucaj{"Ne", 0, false}, slucaj{"Da", 0, true}}) {
        SCOPED_TRACE(c.dugme ? c.dugme : std::to_string(c.taster));
        bool provereno = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NO_FATAL_FAILURE(
                proveri_prozor(box, QMessageBox::Question,
                               QStringLiteral("Podesavanja nisu zapamcena. Ipak zatvoriti program?"), 2));
            // Stays null in the two key cases, which then take the keyClick branch.
            QAbstractButton* trazeno = nullptr;
            QStringList natpisi;
            for (QAbstractButton* b : box->buttons()) {
                natpisi << b->text();
                if (c.dugme && b->text() == QString::fromLatin1(c.dugme))
                    trazeno = b;
            }
            // Sorted so that the check does not depend on the order in which the box returns its
            // buttons.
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
        // Returns only after the timer's code has clicked a button or pressed a key; the expected
        // answer is true for "Da" alone.
        EXPECT_EQ(pitaj_da_ne("Podesavanja nisu zapamcena. Ipak zatvoriti program?"), c.odgovor);
        EXPECT_TRUE(provereno);
    }
}

}  // namespace
