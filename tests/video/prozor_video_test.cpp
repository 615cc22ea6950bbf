// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The video window against the document, on clips ffmpeg makes for the
// run: each frame carries its number as blocks, read back from the picture
// as drawn (GL on a real X server, the software path offscreen).
#include "subtitle/prozor_editor.h"

#include "subtitle/dijalozi_vremena.h"
#include "subtitle/video.h"
#include "un_vremena/vreme_frejma.h"
#include "video/plejer_videa.h"
#include "video/probni_snimak.h"
#include "video/prozor_videa.h"
#include "video/slika_videa.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenuBar>
#include <QProcess>

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

struct snimak {
    const char* ime;
    Tbroj_frejmova r;
    bool zvuk;
};
const snimak snimak_25{"25.mkv", {25, 1}, true};
const snimak snimak_23976{"23976.mp4", {24000, 1001}, false};

// The clips, made once for the whole program.
QTemporaryDir& folder_snimaka()
{
    static QTemporaryDir d;
    return d;
}
std::string snimak_za(const snimak& s)
{
    const QString put = folder_snimaka().filePath(QString::fromLatin1(s.ime));
    if (!QFile::exists(put)) {
        probni_snimak p;
        p.broj_frejmova = s.r;
        p.zvuk = s.zvuk;
        const QString greska = napravi_probni_snimak(put, p);
        EXPECT_TRUE(greska.isEmpty()) << greska.toStdString();
    }
    return QFile::encodeName(put).toStdString();
}

bool cekaj(const std::function<bool()>& uslov, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!uslov()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QTest::qWait(1);
    }
    return true;
}

class Video : public EditorTest {
protected:
    void SetUp() override
    {
        plejer_videa::postavi_izlaz_zvuka(QStringLiteral("null"));
        EditorTest::SetUp();
    }
    prozor_videa* prozor() const { return e->video()->prozor(); }
    plejer_videa& plejer() const { return prozor()->plejer(); }

    void otvori_video(const std::string& ime)
    {
        za_otvaranje = ime;
        e->otvori_video1->trigger();
        za_otvaranje.reset();
    }
    // Opens the clip and waits until it is loaded and shows frame 0.
    void otvori_snimak(const snimak& s)
    {
        otvori_video(snimak_za(s));
        ASSERT_NE(prozor(), nullptr);
        ASSERT_TRUE(cekaj([&] { return plejer().ucitan(); })) << prozor()->poruka().toStdString();
        EXPECT_EQ(plejer().broj_frejmova().brojilac, s.r.brojilac);
        EXPECT_EQ(plejer().broj_frejmova().imenilac, s.r.imenilac);
        // The path this display gives: GL on a real X server.
        EXPECT_EQ(prozor()->slika().koristi_gl(), QGuiApplication::platformName() != QLatin1String("offscreen"));
    }
    // The frame the picture shows once the player is at `k` (or gave up).
    std::int64_t prikazan(std::int64_t k)
    {
        cekaj([&] { return plejer().na_mestu_je() && plejer().frejm() == k; }, 5000);
        slika_videa& s = prozor()->slika();
        return procitaj_broj_frejma(s.slika(), s.pravougaonik_slike());
    }
    void izaberi(std::int32_t k, bool srt)
    {
        (srt ? kontrole().lista_pozicijasrt : kontrole().lista_pozicijasub).izaberi(k);
        srt ? e->lista_pozicijasrtClick() : e->lista_pozicijasubClick();
    }
    static std::string linija(int k) { return kontrole().linije.tekst(k - 1); }
};

// Target frames across the keyframes (every 10 s), at both rates.
std::vector<std::int64_t> ciljevi(const snimak& s)
{
    if (s.r.brojilac == 25)
        return {0, 1, 2, 124, 249, 250, 251, 400, 499, 500, 501, 623};
    return {0, 1, 2, 239, 240, 241, 300, 479, 480, 481, 597};
}

class VideoPoSnimku : public Video, public ::testing::WithParamInterface<snimak> {};

// SUB: each entry shows its start frame; a step either way shows the next
// and the previous frame; "Pocetak/Kraj iz videa" then give the exact line,
// and the text over the picture is that entry's.
TEST_P(VideoPoSnimku, SubUnosPokazujeSvojFrejm)
{
    const snimak s = GetParam();
    const std::vector<std::int64_t> c = ciljevi(s);
    std::string dok;
    for (std::size_t i = 0; i < c.size(); ++i)
        dok += "{" + std::to_string(c[i]) + "}{" + std::to_string(c[i] + 10) + "}Unos " + std::to_string(i + 1) +
               "|red\r\n";
    otvori(fajl("a.sub", dok));
    otvori_snimak(s);
    for (std::size_t i = 0; i < c.size(); ++i) {
        const auto k = static_cast<std::int32_t>(i + 1);
        SCOPED_TRACE("frejm " + std::to_string(c[i]));
        izaberi(k, false);
        EXPECT_EQ(prikazan(c[i]), c[i]);
        EXPECT_EQ(prozor()->slika().natpis(), (QStringList{QStringLiteral("Unos %1").arg(k), QStringLiteral("red")}));
        EXPECT_EQ(e->video()->unos_na_slici(), k);

        e->findChild<QAction*>(QStringLiteral("frejm_napred1"))->trigger();
        EXPECT_EQ(prikazan(c[i] + 1), c[i] + 1);
        // The end from the frame: the entry no longer holds that frame.
        e->kraj_iz_videa1->trigger();
        const std::string kraj = std::to_string(c[i] + 1);
        EXPECT_EQ(linija(k), "{" + std::to_string(c[i]) + "}{" + kraj + "}Unos " + std::to_string(k) + "|red");
        EXPECT_EQ(e->edit_vreme2sub->tekst().substr(0, kraj.size()), kraj);
        QCoreApplication::processEvents();
        EXPECT_NE(e->video()->unos_na_slici(), k);
        e->findChild<QAction*>(QStringLiteral("frejm_nazad1"))->trigger();
        e->findChild<QAction*>(QStringLiteral("frejm_nazad1"))->trigger();
        if (c[i] > 0) {
            EXPECT_EQ(prikazan(c[i] - 1), c[i] - 1);
            // The start from the frame, the length kept as typing keeps it.
            e->pocetak_iz_videa1->trigger();
            EXPECT_EQ(linija(k), "{" + std::to_string(c[i] - 1) + "}{" + std::to_string(c[i]) + "}Unos " +
                                     std::to_string(k) + "|red");
        } else {
            EXPECT_EQ(prikazan(0), 0);
        }
    }
    EXPECT_TRUE(poruke.empty());
}

// SRT: an entry shows the first frame that starts at or after its start;
// the start taken back from that frame leads to the same frame.
TEST_P(VideoPoSnimku, SrtUnosPokazujePrviFrejmOdPocetka)
{
    const snimak s = GetParam();
    struct slucaj {
        const char* pocetak;
        std::int64_t frejm;
    };
    const std::vector<slucaj> slucajevi = s.r.brojilac == 25
                                              ? std::vector<slucaj>{{"00:00:00,000", 0},   {"00:00:00,001", 1},
                                                                    {"00:00:00,040", 1},   {"00:00:09,960", 249},
                                                                    {"00:00:09,961", 250}, {"00:00:10,000", 250},
                                                                    {"00:00:10,001", 251}, {"00:00:19,999", 500},
                                                                    {"00:00:24,920", 623}}
                                              : std::vector<slucaj>{{"00:00:00,000", 0},   {"00:00:00,042", 1},
                                                                    {"00:00:00,043", 2},   {"00:00:09,968", 239},
                                                                    {"00:00:09,969", 240}, {"00:00:10,010", 240},
                                                                    {"00:00:10,011", 241}, {"00:00:20,020", 480},
                                                                    {"00:00:24,900", 597}};
    std::string dok;
    for (std::size_t i = 0; i < slucajevi.size(); ++i)
        dok += std::to_string(i + 1) + "\r\n" + slucajevi[i].pocetak + " --> 00:00:24,990\r\nTekst " +
               std::to_string(i + 1) + "\r\n\r\n";
    otvori(fajl("a.srt", dok));
    otvori_snimak(s);
    for (std::size_t i = 0; i < slucajevi.size(); ++i) {
        const auto k = static_cast<std::int32_t>(i + 1);
        SCOPED_TRACE(slucajevi[i].pocetak);
        izaberi(k, true);
        ASSERT_EQ(prikazan(slucajevi[i].frejm), slucajevi[i].frejm);
        // Start from the frame: the frame's time to the millisecond.
        e->pocetak_iz_videa1->trigger();
        const std::string ms = srt_ms_u_tekst(pocetak_frejma_ms(slucajevi[i].frejm, s.r));
        EXPECT_EQ(e->edit_vreme1srt->tekst(), ms);
        EXPECT_EQ(linija(k).substr(0, 9), srt_u_zapis(ms));
        // Choosing the entry again shows the same frame.
        izaberi(0, true);
        izaberi(k, true);
        EXPECT_EQ(prikazan(slucajevi[i].frejm), slucajevi[i].frejm);
    }
    EXPECT_TRUE(poruke.empty());
}

INSTANTIATE_TEST_SUITE_P(Snimci, VideoPoSnimku, ::testing::Values(snimak_25, snimak_23976),
                         [](const auto& i) { return std::string(i.param.r.brojilac == 25 ? "mkv25" : "mp4_23976"); });

TEST_F(Video, MeniPosleVremenaSaPrecicama)
{
    const QList<QAction*> meniji = e->MainMenu1->actions();
    ASSERT_GE(meniji.size(), 4);
    EXPECT_EQ(meniji[2]->text(), QStringLiteral("Vremena"));
    EXPECT_EQ(meniji[3]->text(), QStringLiteral("Video"));
    EXPECT_EQ(e->pocetak_iz_videa1->shortcut(), QKeySequence(QStringLiteral("Ctrl+[")));
    EXPECT_EQ(e->kraj_iz_videa1->shortcut(), QKeySequence(QStringLiteral("Ctrl+]")));
    // No video: nothing opens, and the commands that need one say so.
    EXPECT_EQ(prozor(), nullptr);
    e->NoviSRT1->trigger();
    e->pocetak_iz_videa1->trigger();
    ASSERT_EQ(poruke.size(), 1u);
    EXPECT_EQ(poruke[0].tekst, "Nijedan video nije otvoren.");
}

// The rate dialogs offer the video's rate first while it is open.
TEST_F(Video, BrojFrejmovaVideaUDijalozima)
{
    QStringList ponudjeno;
    dijalog_vremena::postavi_presretac([&](dijalog_vremena& d) {
        ponudjeno.clear();
        auto* f = dynamic_cast<dijalog_frejmova*>(&d);
        ASSERT_NE(f, nullptr);
        for (int i = 0; i < f->broj_od->count(); ++i)
            ponudjeno << f->broj_od->itemText(i);
    });
    otvori(fajl("a.sub", tri_sub));
    e->promeni_frejmove1->trigger();
    EXPECT_EQ(ponudjeno.value(0), QStringLiteral("23.976"));
    otvori_snimak(snimak_25);
    e->promeni_frejmove1->trigger();
    EXPECT_EQ(ponudjeno.value(0), QStringLiteral("25"));
    EXPECT_EQ(ponudjeno.count(QStringLiteral("25")), 1);
    e->zatvori_video1->trigger();
    e->promeni_frejmove1->trigger();
    EXPECT_EQ(ponudjeno.value(0), QStringLiteral("23.976"));
    dijalog_vremena::postavi_presretac(nullptr);
}

// Bad files: a clear message, the document untouched, the window usable.
TEST_F(Video, LosFajlDajePorukuADokumentOstaje)
{
    otvori(fajl("a.sub", tri_sub));
    const std::string pre = linija(1) + linija(2) + linija(3);
    otvori_video(put("nema.mkv"));
    ASSERT_EQ(poruke.size(), 1u);
    EXPECT_NE(poruke[0].tekst.find("Video fajl ne postoji"), std::string::npos) << poruke[0].tekst;
    EXPECT_TRUE(poruke[0].greska);

    otvori_video(fajl("tekst.mkv", "ovo nije video\r\n"));
    ASSERT_TRUE(cekaj([&] { return poruke.size() == 2; }));
    EXPECT_EQ(poruke[1].tekst, "Fajl nije video ni zvuk koji se moze pustiti: tekst.mkv.");
    EXPECT_EQ(prozor()->poruka(), QStringLiteral("Fajl nije video ni zvuk koji se moze pustiti: tekst.mkv"));
    EXPECT_FALSE(plejer().ucitan());
    EXPECT_EQ(linija(1) + linija(2) + linija(3), pre);

    // The same window then plays a good file.
    otvori_snimak(snimak_23976);
    EXPECT_TRUE(prozor()->poruka().isEmpty());
    EXPECT_EQ(poruke.size(), 2u);
}

// Sound alone: a black picture, time and frame at 25 a second.
TEST_F(Video, SamoZvukBrojiPo25)
{
    const std::string wav = put("zvuk.wav");
    QProcess p;
    p.start(QStringLiteral("ffmpeg"), {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                       "sine=frequency=440:duration=5", QString::fromStdString(wav)});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0);
    otvori(fajl("a.sub", tri_sub));
    otvori_video(wav);
    ASSERT_TRUE(cekaj([&] { return plejer().ucitan(); }));
    EXPECT_FALSE(plejer().ima_sliku());
    EXPECT_EQ(plejer().broj_frejmova().brojilac, 25);
    EXPECT_EQ(plejer().broj_frejmova().imenilac, 1);
    izaberi(1, false);  // frame 100: 4 s
    ASSERT_TRUE(cekaj([&] { return plejer().na_mestu_je() && plejer().frejm() == 100; }));
    EXPECT_EQ(prozor()->tekst_oznake(), QStringLiteral("00:00:04,000  frejm 100  25 fps"));
    e->findChild<QAction*>(QStringLiteral("frejm_napred1"))->trigger();
    ASSERT_TRUE(cekaj([&] { return plejer().na_mestu_je() && plejer().frejm() == 101; }));
    const QImage slika = prozor()->slika().slika();
    EXPECT_EQ(qGray(slika.pixel(slika.width() / 2, slika.height() / 4)), 0);
    EXPECT_EQ(prozor()->slika().natpis(), (QStringList{QStringLiteral("Prvi"), QStringLiteral("red")}));
    EXPECT_TRUE(poruke.empty());
}

// Sound alone with a SUB document changed to another rate: its frames count
// at that rate, and back at 25 for a new document.
TEST_F(Video, SamoZvukBrojiPoBrojuFrejmovaDokumenta)
{
    const std::string wav = put("zvuk.wav");
    QProcess p;
    p.start(QStringLiteral("ffmpeg"), {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                       "sine=frequency=440:duration=5", QString::fromStdString(wav)});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0);
    otvori(fajl("a.sub", tri_sub));
    dijalog_vremena::postavi_presretac([](dijalog_vremena& d) {
        auto& f = dynamic_cast<dijalog_frejmova&>(d);
        f.broj_od->setCurrentText(QStringLiteral("25"));
        f.broj_do->setCurrentText(QStringLiteral("50"));
        EXPECT_TRUE(f.potvrdi());
    });
    e->promeni_frejmove1->trigger();
    dijalog_vremena::postavi_presretac(nullptr);
    otvori_video(wav);
    ASSERT_TRUE(cekaj([&] { return plejer().ucitan(); }));
    EXPECT_FALSE(plejer().ima_sliku());
    EXPECT_EQ(plejer().broj_frejmova().brojilac, 50);
    EXPECT_EQ(plejer().broj_frejmova().imenilac, 1);
    izaberi(1, false);  // frame 200 at 50 a second: 4 s
    ASSERT_TRUE(cekaj([&] { return plejer().na_mestu_je() && plejer().frejm() == 200; }));
    EXPECT_EQ(prozor()->tekst_oznake(), QStringLiteral("00:00:04,000  frejm 200  50 fps"));
    // Sound alone stops on a sample of its own, at times one before the
    // time asked for (22.7 us at 44.1 kHz); the frame is what counts.
    EXPECT_LE(std::llabs(plejer().vreme_us() - 4000000), 1000);
    e->NoviSUB1->trigger();
    ASSERT_TRUE(cekaj([&] { return plejer().broj_frejmova().brojilac == 25; }));
    EXPECT_TRUE(poruke.empty());
}

// A file deleted or cut while open: the window says so, the editor works on.
TEST_F(Video, ObrisanIliSkracenFajlJavljaProzor)
{
    struct slucaj {
        const char* ime;
        std::function<bool(const QString&)> kvar;
        const char* poruka;
    };
    const slucaj slucajevi[] = {
        {"obrisan.mp4", [](const QString& p) { return QFile::remove(p); },
         "Video fajl je obrisan dok je bio otvoren: "},
        {"skracen.mp4", [](const QString& p) { return QFile::resize(p, QFileInfo(p).size() / 2); },
         "Video fajl je skracen dok je bio otvoren: "},
    };
    otvori(fajl("a.sub", tri_sub));
    for (const slucaj& s : slucajevi) {
        SCOPED_TRACE(s.ime);
        const QString ime = QString::fromStdString(put(s.ime));
        ASSERT_TRUE(QFile::copy(QFile::decodeName(QByteArray::fromStdString(snimak_za(snimak_23976))), ime));
        otvori_video(QFile::encodeName(ime).toStdString());
        ASSERT_TRUE(cekaj([&] { return plejer().ucitan(); }));
        ASSERT_TRUE(s.kvar(ime));
        ASSERT_TRUE(cekaj([&] { return !prozor()->poruka().isEmpty(); }));
        EXPECT_EQ(prozor()->poruka(), QString::fromLatin1(s.poruka) + QString::fromLatin1(s.ime));
        // The editor goes on, the window too: an entry, a step.
        izaberi(2, false);
        e->findChild<QAction*>(QStringLiteral("frejm_napred1"))->trigger();
        QTest::qWait(50);
        EXPECT_EQ(e->poz_listasub->tekst(), "2");
    }
    e->zatvori_video1->trigger();
    EXPECT_EQ(prozor(), nullptr);
    izaberi(3, false);
    EXPECT_EQ(e->poz_listasub->tekst(), "3");
    // Each failure was also shown in the failure display.
    ASSERT_EQ(poruke.size(), 2u);
    EXPECT_EQ(poruke[1].tekst, "Video fajl je skracen dok je bio otvoren: skracen.mp4.");
}

// During playback the text over the picture is at every frame the entry's
// that holds it, and "Pusti unos" stops at the entry's end; an entry put in
// or taken out makes its neighbour current, and the picture follows.
TEST_F(Video, NatpisPratiReprodukcijuIUnose)
{
    std::string dok;
    for (int i = 0; i < 30; ++i)
        dok += "{" + std::to_string(10 * i) + "}{" + std::to_string(10 * i + 7) + "}U" + std::to_string(i + 1) + "\r\n";
    otvori(fajl("a.sub", dok));
    otvori_snimak(snimak_23976);
    int provereno = 0;
    QObject::connect(&plejer(), &plejer_videa::pozicija_promenjena, prozor(), [&](std::int64_t f) {
        const std::int32_t ocekivan = f < 300 && f % 10 < 7 ? static_cast<std::int32_t>(f / 10 + 1) : 0;
        EXPECT_EQ(e->video()->unos_na_slici(), ocekivan) << f;
        EXPECT_EQ(prozor()->slika().natpis(),
                  ocekivan ? QStringList{QStringLiteral("U%1").arg(ocekivan)} : QStringList{});
        ++provereno;
    });
    izaberi(3, false);  // frames 20..27
    ASSERT_EQ(prikazan(20), 20);
    e->findChild<QAction*>(QStringLiteral("pusti_unos1"))->trigger();
    ASSERT_TRUE(cekaj([&] { return !plejer().pauziran(); }));
    ASSERT_TRUE(cekaj([&] { return plejer().pauziran(); }, 5000));
    EXPECT_GE(plejer().frejm(), 27);
    EXPECT_LE(plejer().frejm(), 30);
    EXPECT_GE(provereno, 4);

    // Deleting entry 3 makes a neighbour current, and the picture shows its
    // start at once.
    izaberi(1, false);
    ASSERT_EQ(prikazan(0), 0);
    izaberi(3, false);
    ASSERT_EQ(prikazan(20), 20);
    e->izbrisisubClick();
    const int p = std::stoi(e->poz_listasub->tekst());
    ASSERT_TRUE(p == 2 || p == 3) << p;
    const std::int64_t pocetak = vremena_unosa(linija(p), false).pocetak;
    EXPECT_EQ(pocetak, p == 2 ? 10 : 30);
    EXPECT_EQ(prikazan(pocetak), pocetak);
    EXPECT_EQ(prozor()->slika().natpis(), QStringList{QString::fromStdString(linija(p).substr(linija(p).find('U')))});
}

}  // namespace
