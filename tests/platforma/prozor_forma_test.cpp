// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt widget layer: forms, the status bar, the check box and the
// read-only display field.
#include "pomoc/vidzeti_test.h"

namespace {

// ---- forms -----------------------------------------------------------------

TEST(Forma, CentarCelogDesktopa)
{
    struct slucaj {
        QRect desktop;
        QSize prozor;
        QPoint ocekivano;
    };
    // In the first row (1920 - 673) / 2 = 623.5 becomes 623, and (1080 - 600) / 2 is 240. In the
    // last row the offset counts from the desktop's left edge: -1920 + (3840 - 640) / 2 = -320.
    const slucaj slucajevi[] = {
        {{0, 0, 1920, 1080}, {673, 600}, {623, 240}},
        {{0, 0, 1921, 1081}, {656, 600}, {632, 240}},       // halves toward zero
        {{0, 0, 800, 600}, {1000, 700}, {0, 0}},            // larger: the corner
        {{-1920, 0, 3840, 1080}, {640, 480}, {-320, 300}},  // two screens side by side
    };
    for (const auto& s : slucajevi)
        EXPECT_EQ(polozaj_centra(s.desktop, s.prozor), s.ocekivano);
}

// A form whose handlers fail on demand: the show handler throws on each call, the close handler
// throws while baci is set and otherwise refuses while odbij is set.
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
    EXPECT_TRUE(f.isVisible());  // a failing show handler is shown, the window too
    EXPECT_EQ(f.prikazi, 1);
    EXPECT_FALSE(f.close());
    EXPECT_FALSE(f.close());
    EXPECT_TRUE(f.isVisible());
    // One message from the show and one from each of the two close attempts; poruke[0] is the show
    // handler's.
    ASSERT_EQ(poruke.size(), 3u);
    EXPECT_EQ(poruke[1].tekst, "Cannot create file editor.opt.");
    EXPECT_EQ(poruke[2].tekst, poruke[1].tekst);
    f.baci = false;
    f.odbij = true;  // a false result abandons it too, with no box
    EXPECT_FALSE(f.close());
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(poruke.size(), 3u);
    f.odbij = false;
    EXPECT_TRUE(f.close());
    EXPECT_FALSE(f.isVisible());
    f.show();
    // The show handler runs again when the form is shown after a close, not just the first time.
    EXPECT_EQ(f.prikazi, 2);
    f.baci = false;
    f.close();
}

TEST_F(VidzetiTest, FormaVelicinaICentriranje)
{
    forma f;
    f.postavi_klijentsku_velicinu(260, 126);
    // Equal limits keep the user from resizing the form.
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
    f.centriraj();
    EXPECT_EQ(f.pos(), polozaj_centra(ceo_desktop(), f.size()));
    f.postavi_ivice(false, false, false);
    EXPECT_FALSE(f.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(f.windowFlags() & Qt::WindowSystemMenuHint);
    f.postavi_ivice(true, true, false);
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
    // The size asked for is that of the area below the menu bar, so the window is taller by the
    // bar's height.
    EXPECT_EQ(f.height(), 539 + f.menuBar()->height());
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
    f.postavi_klijentsku_velicinu(657, 386);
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
    // The last panel takes what is left of the 657 px after its start at 350, that is 307.
    EXPECT_EQ(s.panel(3)->width(), 657 - 350);
    s.postavi_tekst(1, "Memorija= 12");
    // Index 7 is past the four panels: writing there changes nothing, and reading it back gives an
    // empty text.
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
    p.setChecked(true);  // same state: nothing
    p.setChecked(false);
    p.click();  // by the user
    // The counted changes are off to on, on to off, and the click back to on.
    EXPECT_EQ(promene, 3);
}

TEST_F(VidzetiTest, PoljePrikazaNijeTabStop)
{
    polje_prikaza p;
    // 0x8A lies outside ASCII, so the check below covers a byte whose meaning depends on the code
    // page.
    p.postavi_tekst(bajtovi({'1', 0x8A}));
    EXPECT_TRUE(p.isReadOnly());
    EXPECT_FALSE(je_tab_stop(&p));
    EXPECT_EQ(p.tekst(), bajtovi({'1', 0x8A}));
}

}  // namespace
