// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The waveform view under the mouse: an edge dragged lands on the time or
// frame under the pointer and never past the other edge, a drag inside a
// band makes it current, a click moves the playhead, the wheel scrolls and
// zooms within its limits; with the editor's document the dragged edge
// gives the line that typing the same time gives; and the window keeps
// answering while a waveform is built.
#include "pomoc/zvuk.h"
#include "subtitle/prozor_editor.h"
#include "talas/dokument_editora.h"
#include "talas/prikaz_talasa.h"
#include "un_srt/un_srt.h"
#include "un_sub/un_sub.h"

#include <QElapsedTimer>
#include <QSignalSpy>

#include <cmath>
#include <memory>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool pod_sanitajzerom = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool pod_sanitajzerom = true;
#else
constexpr bool pod_sanitajzerom = false;
#endif
#else
constexpr bool pod_sanitajzerom = false;
#endif

// A document of plain numbers: what the view asked for is recorded.
class lazni_dokument : public dokument_talasa {
public:
    std::vector<unos> unosi;
    int tekuci = 0;
    double jedinica = 1;
    int upisa = 0;
    int broj_unosa() const override { return static_cast<int>(unosi.size()); }
    unos unos_na(int k) const override { return unosi[static_cast<std::size_t>(k - 1)]; }
    int trenutni() const override { return tekuci; }
    void izaberi(int k) override { tekuci = k; }
    void postavi_pocetak(int k, long long j) override
    {
        unosi[static_cast<std::size_t>(k - 1)].pocetak = j;
        ++upisa;
    }
    void postavi_kraj(int k, long long j) override
    {
        unosi[static_cast<std::size_t>(k - 1)].kraj = j;
        ++upisa;
    }
    double ms_jedinice() const override { return jedinica; }
    long long najveca_jedinica() const override { return 86'399'999; }
};

void vuci(QWidget* w, int od, int do_, int y = 40)
{
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(od, y));
    QTest::mouseMove(w, QPoint((od + do_) / 2, y));
    QTest::mouseMove(w, QPoint(do_, y));
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(do_, y));
}

class ProzorTalas : public ProzorTest {
protected:
    void SetUp() override
    {
        ProzorTest::SetUp();
        v = std::make_unique<prikaz_talasa>();
        v->resize(1000, 120);
        v->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(v.get()));
        v->postavi_dokument(&d);
    }
    void TearDown() override
    {
        v.reset();
        ProzorTest::TearDown();
    }
    // The pixel where a time is drawn.
    int x(double ms) const { return static_cast<int>(std::lround(v->x_za_ms(ms))); }

    lazni_dokument d;
    std::unique_ptr<prikaz_talasa> v;
};

TEST_F(ProzorTalas, IvicaPadaNaVremeIliFrejmPodPokazivacem)
{
    struct {
        const char* sta;
        double jedinica;  // ms per unit
        double od, sirina;
    } const slucajevi[] = {
        {"SRT, 1 ms per pixel", 1, 0, 1000},
        {"SRT, 7.3 ms per pixel", 1, 12345, 7300},
        {"SUB at 25 fps", 40, 0, 20000},
        {"SUB at 23.976 fps", 1000 / (24000.0 / 1001), 3000, 10000},
    };
    for (const auto& s : slucajevi) {
        SCOPED_TRACE(s.sta);
        d.jedinica = s.jedinica;
        v->postavi_pogled(s.od, s.sirina);
        // An entry from 20% to 60% of the view, in whole units.
        const auto u = [&](double deo) { return std::llround((s.od + deo * s.sirina) / s.jedinica); };
        d.unosi = {{u(0.2), u(0.6)}};
        d.tekuci = 0;
        for (const int cilj : {123, 321, 571}) {
            const int x0 = x(static_cast<double>(d.unosi[0].pocetak) * s.jedinica);
            vuci(v.get(), x0, cilj);
            EXPECT_EQ(d.unosi[0].pocetak, std::llround(v->ms_u_tacki(cilj) / s.jedinica)) << cilj;
            EXPECT_EQ(d.tekuci, 1);
        }
        // Over the other edge: it stops there.
        const long long kraj = d.unosi[0].kraj;
        vuci(v.get(), x(static_cast<double>(d.unosi[0].pocetak) * s.jedinica), 900);
        EXPECT_EQ(d.unosi[0].pocetak, kraj);
        EXPECT_EQ(d.unosi[0].kraj, kraj);
        // The end dragged back from there stops at the start.
        d.unosi[0] = {u(0.3), u(0.5)};
        vuci(v.get(), x(static_cast<double>(d.unosi[0].kraj) * s.jedinica), 10);
        EXPECT_EQ(d.unosi[0].kraj, d.unosi[0].pocetak);
        d.unosi[0] = {u(0.3), u(0.5)};
        vuci(v.get(), x(static_cast<double>(d.unosi[0].kraj) * s.jedinica), 777);
        EXPECT_EQ(d.unosi[0].kraj, std::llround(v->ms_u_tacki(777) / s.jedinica));
    }
}

TEST_F(ProzorTalas, VucenjeKrozTrakeBiraUnosKlikPomeraGlavu)
{
    v->postavi_pogled(0, 10000);
    d.unosi = {{1000, 2000}, {3000, 4000}, {3500, 6000}, {8000, 9000}};
    QSignalSpy trazeno(v.get(), &prikaz_talasa::trazi);

    // A click between the bands: the playhead, no entry.
    QTest::mouseClick(v.get(), Qt::LeftButton, {}, QPoint(x(2500), 40));
    ASSERT_EQ(trazeno.count(), 1);
    EXPECT_NEAR(trazeno.at(0).at(0).toDouble(), 2500, 10);
    EXPECT_EQ(d.tekuci, 0);

    // A click inside a band only moves the playhead.
    QTest::mouseClick(v.get(), Qt::LeftButton, {}, QPoint(x(1500), 40));
    EXPECT_EQ(d.tekuci, 0);
    ASSERT_EQ(trazeno.count(), 2);
    // Pressed in band 1 and dragged over 2 and 4: each becomes current.
    QTest::mousePress(v.get(), Qt::LeftButton, {}, QPoint(x(1500), 40));
    EXPECT_EQ(d.tekuci, 0);
    QTest::mouseMove(v.get(), QPoint(x(1500) + 4, 40));
    EXPECT_EQ(d.tekuci, 1);
    QTest::mouseMove(v.get(), QPoint(x(3200), 40));
    EXPECT_EQ(d.tekuci, 2);
    // Where 2 and 3 overlap the current one stays.
    QTest::mouseMove(v.get(), QPoint(x(3700), 40));
    EXPECT_EQ(d.tekuci, 2);
    QTest::mouseMove(v.get(), QPoint(x(5000), 40));
    EXPECT_EQ(d.tekuci, 3);
    QTest::mouseMove(v.get(), QPoint(x(8500), 40));
    EXPECT_EQ(d.tekuci, 4);
    QTest::mouseRelease(v.get(), Qt::LeftButton, {}, QPoint(x(8500), 40));
    EXPECT_EQ(d.upisa, 0);
    EXPECT_NEAR(v->glava(), 1500, 10);
}

TEST_F(ProzorTalas, TockicPomeraACtrlTockicZumiraUGranicama)
{
    v->postavi_pogled(60000, 20000);
    const auto tocak = [&](int koraka, Qt::KeyboardModifiers m, QPointF gde = {500, 40}) {
        QWheelEvent e(gde, v->mapToGlobal(gde), {}, QPoint(0, 120 * koraka), Qt::NoButton, m, Qt::NoScrollPhase, false);
        QApplication::sendEvent(v.get(), &e);
    };
    tocak(1, {});
    EXPECT_DOUBLE_EQ(v->od_ms(), 58000);
    EXPECT_DOUBLE_EQ(v->sirina_ms(), 20000);
    tocak(-2, {});
    EXPECT_DOUBLE_EQ(v->od_ms(), 62000);
    // Zoom in about the pointer: the time under it stays there.
    const double pod = v->ms_u_tacki(500);
    tocak(1, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(v->sirina_ms(), 16000);
    EXPECT_NEAR(v->ms_u_tacki(500), pod, 1e-6);
    tocak(40, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(v->sirina_ms(), 1000);
    tocak(-80, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(v->sirina_ms(), 600000);
    // Never before the start.
    tocak(30, {});
    EXPECT_DOUBLE_EQ(v->od_ms(), 0);
    // Playback keeps the playhead in sight.
    v->postavi_pogled(0, 10000);
    v->postavi_glavu(25000, true);
    EXPECT_LE(v->od_ms(), 25000);
    EXPECT_GT(v->od_ms() + v->sirina_ms(), 25000);
    v->postavi_glavu(90000, false);
    EXPECT_LE(v->od_ms(), 25000);
}

TEST_F(ProzorTalas, ProzorOdgovaraDokSeTalasGradi)
{
    const std::string fajl = put("dug.mka");
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "sine=f=440:r=48000:d=1800", "-ac", "2", "-c:a", "ac3", fajl}));
    v->postavi_pogled(0, 600000);
    QElapsedTimer sat;
    qint64 najduze = 0, poslednji = 0;
    QTimer kucanje;
    kucanje.setInterval(5);
    QObject::connect(&kucanje, &QTimer::timeout, [&] {
        const qint64 t = sat.elapsed();
        najduze = std::max(najduze, t - poslednji);
        poslednji = t;
    });
    opcije_talasa o;
    sat.start();
    kucanje.start();
    auto g = std::make_shared<gradnja_talasa>(fajl, o);
    v->postavi_gradnju(g);
    int slika = 0;
    while (!g->gotova()) {
        QTest::qWait(1);
        v->repaint();
        ++slika;
    }
    QTest::qWait(100);
    kucanje.stop();
    EXPECT_EQ(g->stanje_gradnje(), gradnja_talasa::stanje::gotova) << g->poruka();
    EXPECT_GT(slika, 0);
    // The reliability run builds everything with AddressSanitizer, which
    // makes every drawing several times slower: there the same build may
    // hold the loop four times as long, and still no longer.
    constexpr qint64 najduze_dozvoljeno = pod_sanitajzerom ? 200 : 50;
    EXPECT_LE(najduze, najduze_dozvoljeno);
    g->citaj([](const talas& t) { EXPECT_NEAR(t.trajanje_ms(), 1800000, 50); });
}

// The editor's own document under the view: a dragged edge against the
// same time typed into the entry's field and left.
class ProzorTalasEditor : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        v = std::make_unique<prikaz_talasa>();
        v->resize(1000, 120);
        v->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(v.get()));
        dok = std::make_unique<dokument_editora>([this] { v->update(); });
        v->postavi_dokument(dok.get());
    }
    void TearDown() override
    {
        v.reset();
        dok.reset();
        EditorTest::TearDown();
    }
    int x(double ms) const { return static_cast<int>(std::lround(v->x_za_ms(ms))); }
    static std::string linija(int k) { return kontrole().linije.tekst(k - 1); }

    std::unique_ptr<prikaz_talasa> v;
    std::unique_ptr<dokument_editora> dok;
};

TEST_F(ProzorTalasEditor, PrevucenaIvicaDajeRedKaoKucanoVreme)
{
    struct {
        const char* ime;
        std::string_view sadrzaj;
        double od, sirina;
        int unos;
        bool pocetak;
        int cilj;  // pixel
    } const slucajevi[] = {
        {"a.srt", tri_srt, 4000, 1000, 2, true, 437},   // 1 ms per pixel: 00:00:04,437
        {"a.srt", tri_srt, 4000, 3000, 2, false, 911},  // 3 ms per pixel: 00:00:06,733
        {"a.srt", tri_srt, 0, 10000, 1, true, 97},      // 00:00:00,970
        {"a.sub", tri_sub, 7000, 4000, 2, true, 301},   // 25 fps: frame 205
        {"a.sub", tri_sub, 7000, 4000, 2, false, 997},  // frame 275
    };
    for (const auto& s : slucajevi) {
        SCOPED_TRACE(std::string(s.ime) + " " + std::to_string(s.cilj));
        const bool srt = std::string(s.ime).ends_with(".srt");
        otvori(fajl(s.ime, s.sadrzaj));
        v->postavi_pogled(s.od, s.sirina);
        const std::string pre = linija(s.unos);
        const dokument_talasa::unos u = dok->unos_na(s.unos);
        const double j = dok->ms_jedinice();
        vuci(v.get(), x(static_cast<double>(s.pocetak ? u.pocetak : u.kraj) * j), s.cilj);
        const long long pod = std::llround(v->ms_u_tacki(s.cilj) / j);
        const dokument_talasa::unos posle = dok->unos_na(s.unos);
        EXPECT_EQ(s.pocetak ? posle.pocetak : posle.kraj, pod);
        EXPECT_EQ(dok->trenutni(), s.unos);
        const std::string prevuceno = linija(s.unos);
        EXPECT_NE(prevuceno, pre);

        // The same document again, the same time typed into the field.
        otvori(fajl(s.ime, s.sadrzaj));
        spisak* l = srt ? e->lista_pozicijasrt : e->lista_pozicijasub;
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualRect(l->model()->index(s.unos, 0)).center());
        maskirano_polje* polje = srt ? (s.pocetak ? e->edit_vreme1srt : e->edit_vreme2srt)
                                     : (s.pocetak ? e->edit_vreme1sub : e->edit_vreme2sub);
        fokus(polje);
        char tekst[32];
        if (srt)
            std::snprintf(tekst, sizeof tekst, "%02lld:%02lld:%02lld,%03lld", pod / 3600000, pod / 60000 % 60,
                          pod / 1000 % 60, pod % 1000);
        else
            std::snprintf(tekst, sizeof tekst, "%-8lld", pod);
        kucaj(polje, tekst);
        fokus(l);
        EXPECT_EQ(prevuceno, linija(s.unos));
        // The field shows the dragged time too.
        EXPECT_EQ(polje->tekst(), QString::fromLatin1(tekst).toStdString());
    }
    EXPECT_TRUE(greske().empty());
}

}  // namespace
