// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// velmora_bench --video [CLIP]: the video window's seeks and frame steps,
// timed from the request until the frame is on the screen, each frame
// number read back from the drawn picture; and the lookup of the entry
// over the picture in a document of a million entries.
//
// Without a clip it makes its own with ffmpeg: 640x360 H.264 at 23.976,
// keyframes every 10 s. The path is the one the display gives (GL on an X
// server, the software renderer offscreen).

#include "merenje.h"
#include "platforma/liste.h"
#include "platforma/vidzeti/aplikacija.h"
#include "subtitle/subtitle.h"
#include "subtitle/video.h"
#include "un_obavestenje/un_obavestenje.h"
#include "un_opcije/un_opcije.h"
#include "un_vremena/vreme_frejma.h"
#include "video/plejer_videa.h"
#include "video/probni_snimak.h"
#include "video/prozor_videa.h"
#include "video/slika_videa.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {
// A SplitMix64 generator. The same seed gives the same sequence, so the shuffle and the seek
// targets repeat from run to run.
struct slucajni_video {
    std::uint64_t s;
    std::uint64_t sledeci()
    {
        // Only the fixed step goes back into s; the mixing works on the copy z. The unsigned
        // arithmetic wraps modulo 2^64, which the method relies on.
        std::uint64_t z = (s += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
};

// Runs the event loop until the condition holds, or returns false once more than ms milliseconds
// have passed. The condition is tested before the clock, so one that already holds returns at once
// without handling any event. Signal handlers run inside this loop, which is how the counters that
// the conditions read get changed.
bool cekaj(const std::function<bool()>& uslov, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!uslov()) {
        if (t.elapsed() > ms)
            return false;
        // Without WaitForMoreEvents this returns when nothing is pending, so the loop spins rather
        // than sleeps and notices a change quickly. The 2 ms limit keeps a long run of events from
        // delaying the next test.
        QApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    return true;
}

// Takes a copy because it sorts. An even count gives the mean of the middle two: 4, 1, 3, 2 sorts
// to 1, 2, 3, 4 and gives 2.5. An empty list gives 0.
double medijana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The million-entry document: entry i holds frames [10 i, 10 i + 8), in a
// shuffled order, so the index has to sort.
int meri_pretragu()
{
    constexpr int unosa = 1000000;
    std::vector<int> red(unosa);
    for (int i = 0; i < unosa; ++i)
        red[static_cast<std::size_t>(i)] = i;
    slucajni_video r{11};
    // A Fisher-Yates shuffle from the end: the partner is drawn from 0 to i - 1, so an element may
    // stay where it is. Afterwards red[j] is the number of the entry at list position j + 1.
    for (std::size_t i = red.size(); i > 1; --i)
        std::swap(red[i - 1], red[r.sledeci() % i]);
    lista_linija l;
    for (int i : red)
        l.dodaj("{" + std::to_string(10 * i) + "}{" + std::to_string(10 * i + 8) + "}Unos " + std::to_string(i));
    indeks_unosa x;
    const double t0 = sada();
    x.izgradi(l, false);
    const double izgradnja = sada() - t0;
    // Playback over the whole document, frame by frame.
    const std::int64_t frejmova = 10LL * unosa;
    int pogresnih = 0;
    const double t1 = sada();
    for (std::int64_t f = 0; f < frejmova; ++f) {
        // The result is a list position counted from 1, with 0 for a frame that no entry covers.
        const std::int32_t k = x.unos_u(f);
        const bool ocekivan = f % 10 < 8;
        // Frame 73 must lead to the entry whose red value is 7, while frame 78 lies in the gap and
        // must give 0. Testing k <= 0 first keeps k - 1 from becoming a negative index.
        if (ocekivan ? k <= 0 || red[static_cast<std::size_t>(k - 1)] != f / 10 : k != 0)
            ++pogresnih;
    }
    const double po_frejmu = (sada() - t1) / static_cast<double>(frejmova);
    std::printf("lookup per frame %.3f us (%d entries, %lld frames, index built in %.0f ms)\n", po_frejmu * 1e6, unosa,
                static_cast<long long>(frejmova), izgradnja * 1000);
    std::printf("lookups right %s\n", pogresnih == 0 ? "all" : std::to_string(pogresnih).append(" WRONG").c_str());
    return pogresnih;
}
// The editor with a million-entry SUB document open (entry i holds frames
// [10 i, 10 i + 8)) and the video beside it: during steps and playback the
// entry over the picture is checked on every frame the player reports.
int meri_dokument(const QString& video, const QString& folder)
{
    const std::string sub = QString(folder + QStringLiteral("/milion.sub")).toStdString();
    {
        // The inner block closes the stream, so the whole file is written out before the editor
        // opens it. Here the entries stand in frame order, unlike the shuffled list above.
        std::ofstream f(sub, std::ios::binary);
        std::string l;
        for (int i = 0; i < 1000000; ++i) {
            l = "{" + std::to_string(10 * i) + "}{" + std::to_string(10 * i + 8) + "}Unos " + std::to_string(i + 1) +
                "\r\n";
            f << l;
        }
    }
    QDir::setCurrent(folder);
    postavi_presretac_poruka([](const zapis_poruke& p) {
        std::fprintf(stderr, "%s: %s\n", p.greska ? "greska" : "poruka", p.tekst.c_str());
    });
    editor = new Teditor;
    opcije = new Topcije;
    form_obavestenje = new Tform_obavestenje;
    editor->show();
    const double t0 = sada();
    izvrsi_bezbedno([&] { editor->otvori_fajl(sub); });
    const double otvaranje = sada() - t0;
    izvrsi_bezbedno([&] { editor->otvori_video(QFile::encodeName(video).toStdString()); });
    veza_videa& v = *editor->video();
    plejer_videa& pl = v.prozor()->plejer();
    int frejmova = 0, pogresnih = 0;
    QObject::connect(&pl, &plejer_videa::pozicija_promenjena, [&](std::int64_t f) {
        // The entries are in order, so the position follows from the frame: 25 / 10 + 1 is entry
        // 3, and frame 28 falls in a gap and expects 0.
        const std::int32_t ocekivan = f % 10 < 8 ? static_cast<std::int32_t>(f / 10 + 1) : 0;
        ++frejmova;
        if (v.unos_na_slici() != ocekivan) {
            ++pogresnih;
            std::fprintf(stderr, "frame %lld: entry %d over the picture, %d expected\n", static_cast<long long>(f),
                         v.unos_na_slici(), ocekivan);
        }
    });
    // The handler is connected before this wait, so positions reported during loading are counted
    // too. A wait that runs out does not end the run.
    cekaj([&] { return pl.ucitan(); }, 20000);
    cekaj([&] { return pl.na_mestu_je(); }, 5000);
    for (int i = 0; i < 60; ++i) {
        // Each step waits for the player to arrive before the next is asked for.
        pl.korak(1);
        cekaj([&] { return pl.na_mestu_je(); }, 5000);
    }
    // Three seconds of playback.
    const int posle_koraka = frejmova;
    pl.pusti_raspon(pl.vreme_us(), pl.vreme_us() + 3000000);
    // The player may still be paused just after the request. Waiting straight away for the pause
    // at the end could then succeed before playback had begun.
    cekaj([&] { return !pl.pauziran(); }, 5000);
    cekaj([&] { return pl.pauziran(); }, 10000);
    const int pusteno = frejmova - posle_koraka;
    std::printf("document              1000000 entries, opened in %.2f s\n", otvaranje);
    std::printf("entry over picture    %d of %d frames right (60 steps, then 3 s of playback: %d frames)\n",
                frejmova - pogresnih, frejmova, pusteno);
    postavi_presretac_poruka(nullptr);
    delete form_obavestenje;
    delete opcije;
    delete editor;
    form_obavestenje = nullptr;
    opcije = nullptr;
    editor = nullptr;
    // No wrong frames is not enough, since a player that reports nothing has none either. More
    // than 60 reports are required, one beyond the number of steps.
    return pogresnih == 0 && frejmova > 60 ? 0 : 1;
}
}  // namespace

int bench_video(int argc, char** argv, const std::string& fajl)
{
    // With a DISPLAY the platform is left to Qt, so the real screen path is measured; offscreen is
    // the fallback when neither variable is set.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    plejer_videa::postavi_izlaz_zvuka(QStringLiteral("null"));
    QTemporaryDir folder;
    QString put = QString::fromLocal8Bit(fajl.c_str());
    if (put.isEmpty()) {
        put = folder.filePath(QStringLiteral("bench.mp4"));
        probni_snimak s;
        s.broj_frejmova = {24000, 1001};
        s.velicina = {640, 360};
        s.sekundi = 60;
        const double t = sada();
        const QString g = napravi_probni_snimak(put, s);
        // An empty string means the clip was made; otherwise it holds the error text.
        if (!g.isEmpty()) {
            std::fprintf(stderr, "%s\n", g.toLocal8Bit().constData());
            return 1;
        }
        std::printf("clip made             %.1f s (640x360 H.264, 23.976 fps, 60 s, keyframes every 10 s)\n",
                    sada() - t);
    }

    prozor_videa prozor;
    prozor.resize(680, 480);
    prozor.show();
    QString greska;
    // Connected before the open, so an error raised while opening is not missed. The wait below
    // ends on an error as well as on success, which is why greska is tested again after it.
    QObject::connect(&prozor.plejer(), &plejer_videa::greska, [&](const QString& g) { greska = g; });
    prozor.otvori(put);
    plejer_videa& pl = prozor.plejer();
    if (!cekaj([&] { return pl.ucitan() || !greska.isEmpty(); }, 20000) || !greska.isEmpty()) {
        std::fprintf(stderr, "%s\n", greska.isEmpty() ? "Video se nije ucitao" : greska.toLocal8Bit().constData());
        return 1;
    }
    slika_videa& slika = prozor.slika();
    int nacrtano = 0;
    QObject::connect(&slika, &slika_videa::nacrtano, [&](std::int64_t) { ++nacrtano; });
    const Tbroj_frejmova r = pl.broj_frejmova();
    const std::int64_t frejmova = frejm_u_us(pl.trajanje_us(), r);
    // A picture has to be drawn before the frame number can be read from it below.
    cekaj([&] { return pl.na_mestu_je() && nacrtano > 0; }, 5000);
    // A clip of our own carries its frame numbers; another is not checked.
    const bool proveri = procitaj_broj_frejma(slika.slika(), slika.pravougaonik_slike()) == pl.frejm();
    std::printf("video                 %s, %dx%d, %s fps, %lld frames, drawn by %s\n",
                QFileInfo(put).fileName().toLocal8Bit().constData(), pl.sirina(), pl.visina(),
                broj_frejmova_u_tekst(r).c_str(), static_cast<long long>(frejmova),
                slika.koristi_gl() ? "GL" : "software");

    int provereno = 0, pogresno = 0;
    // The time until frame `cilj` is on the screen after `zahtev`.
    const auto izmeri = [&](std::int64_t cilj, const std::function<void()>& zahtev) {
        // Counted before the request, so a picture drawn earlier cannot end the wait.
        const int pre = nacrtano;
        const double t = sada();
        zahtev();
        // Both parts are needed: the player has to have arrived, and something has to have been
        // drawn since the request. On a timeout only a message is printed, and the roughly 10 s
        // still enter the figures.
        if (!cekaj([&] { return pl.na_mestu_je() && nacrtano > pre; }, 10000))
            std::fprintf(stderr, "frame %lld: no picture within 10 s\n", static_cast<long long>(cilj));
        // Taken before the number is read back, so the reading does not count as seek time.
        const double ms = (sada() - t) * 1000;
        if (proveri) {
            ++provereno;
            const std::int64_t procitan = procitaj_broj_frejma(slika.slika(), slika.pravougaonik_slike());
            if (procitan != cilj || pl.frejm() != cilj) {
                ++pogresno;
                std::fprintf(stderr, "frame %lld: the picture shows %lld, the player says %lld\n",
                             static_cast<long long>(cilj), static_cast<long long>(procitan),
                             static_cast<long long>(pl.frejm()));
            }
        }
        return ms;
    };

    slucajni_video sl{2026};
    std::vector<double> trazenja, koraci, nazad;
    for (int i = 0; i < 100; ++i) {
        // The remainder runs from 0 to frejmova - 2, so the last frame is never a target.
        const auto k = static_cast<std::int64_t>(sl.sledeci() % static_cast<std::uint64_t>(frejmova - 1));
        trazenja.push_back(izmeri(k, [&] { pl.idi_na_frejm(k); }));
    }
    // Steps forward through a keyframe, then back.
    izmeri(frejmova / 2 - 50, [&] { pl.idi_na_frejm(frejmova / 2 - 50); });
    for (int i = 0; i < 100; ++i) {
        // The target comes from where the player is now, so one missed step does not make the
        // following ones wrong.
        const std::int64_t k = pl.frejm() + 1;
        koraci.push_back(izmeri(k, [&] { pl.korak(1); }));
    }
    for (int i = 0; i < 20; ++i) {
        const std::int64_t k = pl.frejm() - 1;
        nazad.push_back(izmeri(k, [&] { pl.korak(-1); }));
    }
    std::printf("seek median %.0f ms\n", medijana(trazenja));
    // The loops above fill each list with a fixed number of times, so the maximum exists.
    std::printf("seek max %.0f ms\n", *std::max_element(trazenja.begin(), trazenja.end()));
    std::printf("step median %.0f ms\n", medijana(koraci));
    std::printf("step max %.0f ms\n", *std::max_element(koraci.begin(), koraci.end()));
    std::printf("step back median %.0f ms\n", medijana(nazad));
    if (proveri)
        std::printf("frames read back      %d of %d right\n", provereno - pogresno, provereno);
    else
        std::printf("frames read back      not checked (the clip carries no frame numbers)\n");
    const int losih = meri_pretragu();
    prozor.hide();
    const int los_dokument = meri_dokument(put, folder.path());
    // The exit code tells only whether frames and entries were right; no timing makes the bench
    // fail.
    return pogresno == 0 && losih == 0 && los_dokument == 0 ? 0 : 1;
}
