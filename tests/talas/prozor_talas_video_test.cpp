// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The waveform in the video window: under the picture, most of the window
// for sound alone, the player's rate for SUB frames, a click that moves the
// player, a view that follows the player, and a build that a new file or
// closing the window cancels.
#include "pomoc/zvuk.h"
#include "subtitle/prozor_editor.h"
#include "subtitle/video.h"
#include "talas/kes_talasa.h"
#include "talas/panel_talasa.h"
#include "video/plejer_videa.h"
#include "video/probni_snimak.h"
#include "video/prozor_videa.h"
#include "video/slika_videa.h"

#include <QElapsedTimer>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QSplitter>

#include <functional>

namespace {

// Polls uslov until it holds and gives false once ms milliseconds have passed. The condition is
// tested before the clock, so one that already holds costs no wait. Between two tests qWait runs
// the event loop for 2 ms; a plain sleep would block the very events that most conditions here
// wait for.
bool cekaj(const std::function<bool()>& uslov, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!uslov()) {
        if (t.elapsed() > ms)
            return false;
        QTest::qWait(2);
    }
    return true;
}

class TalasVidea : public EditorTest {
protected:
    void SetUp() override
    {
        // Comes before the base SetUp, so the setting is already in place for whatever that
        // creates.
        plejer_videa::postavi_izlaz_zvuka(QStringLiteral("null"));
        EditorTest::SetUp();
        panel_talasa::postavi_folder_kesa(put("kes"));
    }
    void TearDown() override
    {
        // The cache folder is a static setting that outlives the fixture. It goes back to the
        // default only after the base TearDown, so anything still closing there keeps to the
        // test's folder.
        EditorTest::TearDown();
        panel_talasa::postavi_folder_kesa(podrazumevani_folder_kesa());
    }
    prozor_videa* prozor() const { return e->video()->prozor(); }
    // Looked up anew on each call, since the window comes and goes within a test; null without a
    // window.
    panel_talasa* panel() const { return prozor() ? prozor()->findChild<panel_talasa*>() : nullptr; }
    // Returns once the player has loaded the file, not once the waveform is built: tests that need
    // the waveform wait for gotov() themselves, and the cancelling test relies on the build still
    // running.
    void otvori_video(const std::string& ime)
    {
        za_otvaranje = ime;
        e->otvori_video1->trigger();
        za_otvaranje.reset();
        ASSERT_NE(prozor(), nullptr);
        ASSERT_TRUE(cekaj([&] { return prozor()->plejer().ucitan(); })) << prozor()->poruka().toStdString();
    }
    // True for a build that has ended in whatever way, a cancelled one included. Needs an open
    // window, as panel() is not checked.
    bool gotov() const { return panel()->prikaz().gradnja() && panel()->prikaz().gradnja()->gotova(); }
};

TEST_F(TalasVidea, PodSlikomPratiPlejerIKlikGaPomera)
{
    const std::string snimak = put("snimak.mkv");
    probni_snimak s;
    s.sekundi = 30;
    ASSERT_EQ(napravi_probni_snimak(QFile::decodeName(snimak.c_str()), s), QString());
    otvori(fajl("a.sub", tri_sub));
    otvori_video(snimak);
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(prozor()->razdelnik()->widget(1), panel());
    EXPECT_TRUE(prozor()->slika().isVisible());
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_LT(panel()->height(), prozor()->razdelnik()->height() / 2);
    ASSERT_TRUE(cekaj([&] { return gotov(); }));
    EXPECT_EQ(panel()->prikaz().poruka(), QString());
    panel()->prikaz().gradnja()->citaj([](const talas& t) { EXPECT_NEAR(t.trajanje_ms(), 30000, 100); });
    // SUB frames are the video's.
    EXPECT_DOUBLE_EQ(panel()->dokument().ms_jedinice(), 40);

    // A click on the waveform, between the entries, moves the player there.
    prikaz_talasa& v = panel()->prikaz();
    // At 40 ms a frame the last entry ends at frame 310, which is 12400 ms, so 15340 ms is clear
    // of every band and edge.
    v.postavi_pogled(0, 20000);
    const int x = static_cast<int>(std::lround(v.x_za_ms(15340)));
    QTest::mouseClick(&v, Qt::LeftButton, {}, QPoint(x, v.height() / 3));
    ASSERT_TRUE(cekaj([&] { return prozor()->plejer().na_mestu_je(); }));
    // Compared with the time under the whole pixel clicked, not with 15340, and within one frame
    // of 40 ms.
    EXPECT_NEAR(static_cast<double>(prozor()->plejer().vreme_us()) / 1000, v.ms_u_tacki(x), 40);

    // The player elsewhere: the view goes there.
    v.postavi_pogled(0, 5000);
    // Frame 600 is at 600 * 40 = 24000 ms, well outside the 0 to 5000 ms in view, so the view has
    // to move to show it.
    prozor()->plejer().idi_na_frejm(600);
    ASSERT_TRUE(cekaj([&] { return prozor()->plejer().na_mestu_je() && prozor()->plejer().frejm() == 600; }));
    QTest::qWait(20);
    EXPECT_NEAR(v.glava(), 24000, 1);
    EXPECT_LE(v.od_ms(), 24000);
    EXPECT_GT(v.od_ms() + v.sirina_ms(), 24000);
    EXPECT_TRUE(greske().empty());
}

TEST_F(TalasVidea, ZvukBezSlikeJeCeoProzorNovFajlIZatvaranjeOtkazuju)
{
    const std::string zvuk = put("ton.m4a");
    ASSERT_TRUE(napravi_ton(zvuk, 20, {{2000, 3000}}, "aac"));
    const std::string dug = put("dug.mka");
    // An hour of sound, so that the build is still running when the next file is opened.
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "sine=f=440:r=48000:d=3600", "-ac", "2", "-c:a", "ac3", dug}));
    otvori(fajl("a.srt", tri_srt));
    otvori_video(zvuk);
    ASSERT_TRUE(cekaj([&] { return gotov(); }));
    // The waveform is most of the window; the black picture keeps the text.
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_GE(panel()->height(), prozor()->razdelnik()->height() * 2 / 3);
    EXPECT_DOUBLE_EQ(panel()->dokument().ms_jedinice(), 1);

    // A long build, then another file: the first one is cancelled.
    otvori_video(dug);
    // Holding the build keeps it readable after the panel drops it, and keeps its address from
    // being reused, so the comparison below is sound.
    std::shared_ptr<gradnja_talasa> prva = panel()->prikaz().gradnja();
    ASSERT_TRUE(prva);
    otvori_video(zvuk);
    EXPECT_NE(panel()->prikaz().gradnja(), prva);
    ASSERT_TRUE(cekaj([&] { return prva->gotova(); }, 1000));
    // gotova() alone would also be true of a build that ran to its end.
    EXPECT_EQ(prva->stanje_gradnje(), gradnja_talasa::stanje::otkazana);
    // And closing the window cancels what it was building.
    otvori_video(dug);
    // Taken before closing, because panel() finds it through the window.
    std::shared_ptr<gradnja_talasa> druga = panel()->prikaz().gradnja();
    e->zatvori_video1->trigger();
    ASSERT_TRUE(cekaj([&] { return druga->gotova(); }, 1000));
    EXPECT_EQ(druga->stanje_gradnje(), gradnja_talasa::stanje::otkazana);
    EXPECT_TRUE(greske().empty());
}

TEST_F(TalasVidea, DrugiZvucniZapisIzMenija)
{
    const std::string a = put("a.wav"), b = put("b.wav"), dva = put("dva.mka");
    ASSERT_TRUE(napravi_ton(a, 6, {{1000, 2000}}, "pcm_s16le"));
    ASSERT_TRUE(napravi_ton(b, 6, {{4000, 4500}}, "pcm_s16le"));
    // Two tracks with their tones at different times, so the levels tell which one was drawn.
    ASSERT_TRUE(ffmpeg({"-i", a, "-i", b, "-map", "0", "-map", "1", "-c:a", "flac", dva}));
    otvori_video(dva);
    ASSERT_TRUE(cekaj([&] { return gotov() && panel()->tokovi().size() == 2; }));
    EXPECT_EQ(panel()->prikaz().gradnja()->tok(), 0);
    // The menu lists both, the one drawn checked.
    QTimer::singleShot(0, [&] {
        // Runs from the event loop while the menu is up, which is why it is queued before the
        // event is sent.
        QMenu* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->actions().size(), 1);
        QMenu* zvuk = m->actions()[0]->menu();
        ASSERT_NE(zvuk, nullptr);
        ASSERT_EQ(zvuk->actions().size(), 2);
        EXPECT_TRUE(zvuk->actions()[0]->isChecked());
        EXPECT_FALSE(zvuk->actions()[1]->isChecked());
        zvuk->actions()[1]->trigger();
        // Triggering an action from code does not close the popup.
        m->close();
    });
    QContextMenuEvent d(QContextMenuEvent::Mouse, QPoint(20, 20), panel()->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(panel(), &d);
    ASSERT_TRUE(cekaj([&] { return gotov(); }));
    EXPECT_EQ(panel()->prikaz().gradnja()->tok(), 1);
    // The second track sounds from 4000 to 4500 ms and level 0 has one entry per millisecond, so
    // loud entries may only lie at 4000 to 4499, and over 490 of those 500 must be loud. The first
    // track's tone would show from 1000 on.
    panel()->prikaz().gradnja()->citaj([](const talas& t) {
        int glasnih = 0;
        for (std::size_t i = 0; i < t.nivoi[0].size(); ++i)
            if (t.nivoi[0][i].max > 10000) {
                EXPECT_GE(i, 4000u);
                EXPECT_LT(i, 4500u);
                ++glasnih;
            }
        EXPECT_GT(glasnih, 490);
    });
}

TEST_F(TalasVidea, BezZvukaKratkaPoruka)
{
    const std::string snimak = put("bez_zvuka.mkv");
    probni_snimak s;
    s.sekundi = 5;
    s.zvuk = false;
    ASSERT_EQ(napravi_probni_snimak(QFile::decodeName(snimak.c_str()), s), QString());
    otvori_video(snimak);
    // Without sound the build still ends, and the reason appears in the view, not as an error
    // message.
    ASSERT_TRUE(cekaj([&] { return gotov(); }));
    EXPECT_EQ(panel()->prikaz().poruka(), QStringLiteral("Fajl nema zvucni zapis."));
    EXPECT_TRUE(greske().empty());
}

}  // namespace
