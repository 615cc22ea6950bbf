// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The waveform's builder and cache over clips that ffmpeg makes here: tone
// bursts found where they are, threads that agree with one, a cache that
// gives back what was built and is built again when it no longer fits the
// file, and the bad inputs.
#include "pomoc/fajlovi.h"
#include "pomoc/zvuk.h"
#include "talas/kes_talasa.h"
#include "talas/talas.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Builds the waveform of one file and waits for it, since uzmi is called once cekaj has returned.
// A caller that passes poruka gets the message and checks the outcome itself. Otherwise a build
// that does not end as gotova fails the test and prints its message.
talas izgradi(const std::string& put, opcije_talasa o = {}, std::string* poruka = nullptr)
{
    gradnja_talasa g(put, o);
    g.cekaj();
    if (poruka)
        *poruka = g.poruka();
    else
        EXPECT_EQ(g.stanje_gradnje(), gradnja_talasa::stanje::gotova) << g.poruka();
    return g.uzmi();
}

// The runs of buckets whose peak passes the threshold.
std::vector<interval_ms> glasni(const talas& t, double prag = 0.3)
{
    // The result holds half-open runs of bucket indexes of the finest level. The tests compare
    // them with times in ms, so one bucket stands for one millisecond.
    std::vector<interval_ms> r;
    const auto& n = t.nivoi[0];
    // The default 0.3 gives 9830 of 32767. Only a bucket beyond that on either side counts as
    // loud.
    const int p = static_cast<int>(prag * 32767);
    for (long long i = 0; i < static_cast<long long>(n.size()); ++i) {
        // Both ends are tested, because the strongest sample of a bucket may be a negative one.
        const bool glasan = n[static_cast<std::size_t>(i)].max > p || n[static_cast<std::size_t>(i)].min < -p;
        if (!glasan)
            continue;
        // A bucket that starts where the last run ends makes it longer, any other opens a new run.
        // Loud buckets 5, 6, 7 and 9 give {5, 8} and {9, 10}.
        if (!r.empty() && r.back().do_ == i)
            r.back().do_ = i + 1;
        else
            r.push_back({i, i + 1});
    }
    return r;
}

// Compares the runs in order, the start and the end each within the tolerance in ms. A burst split
// in two or joined to its neighbour shows up as a wrong count.
void uporedi_intervale(const std::vector<interval_ms>& nadjeni, const std::vector<interval_ms>& znani,
                       long long tolerancija)
{
    // The loop indexes both lists by the size of znani, so the sizes must agree first. A failed
    // ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(nadjeni.size(), znani.size());
    for (std::size_t i = 0; i < znani.size(); ++i) {
        EXPECT_NEAR(nadjeni[i].od, znani[i].od, tolerancija) << "interval " << i;
        EXPECT_NEAR(nadjeni[i].do_, znani[i].do_, tolerancija) << "interval " << i;
    }
}

// Bursts over 160 s, some across the places where four workers' segments
// meet (36.864 s, 81.92 s, 118.784 s), some a few ms long.
const std::vector<interval_ms> praskovi = {{1000, 1500},     {3200, 3205},     {36000, 37500},
                                           {81900, 81950},   {81960, 82100},   {118700, 118790},
                                           {118800, 119000}, {150000, 150020}, {159000, 159900}};

// GoogleTest makes a new fixture object for each test, so the folder member is built anew each
// time and tests can use the same file names.
class Talas : public ::testing::Test {
protected:
    privremeni_folder folder;
};

TEST_F(Talas, PraskoviSuNadjeniUPetMilisekundiINitiSeSlazuSaJednom)
{
    // Each codec runs through the same checks, and only the allowed difference between one thread
    // and four changes. The channel count varies too, so mixing several channels is covered.
    struct {
        const char* kodek;
        const char* ime;
        int kanala;
        double tolerancija;  // threaded against one thread, of full scale
    } const slucajevi[] = {
        // Samples are exact: the threads give the very same buckets.
        {"pcm_s16le", "ton.wav", 1, 0.0},
        {"flac", "ton.flac", 6, 0.0},
        // A coded stream: each worker's decoder starts 0.5 s early, and
        // its noise may differ slightly from one that ran from the start.
        {"aac", "ton.m4a", 2, 0.01},
    };
    for (const auto& s : slucajevi) {
        SCOPED_TRACE(s.kodek);
        const std::string put = folder.fajl(s.ime);
        ASSERT_TRUE(napravi_ton(put, 160, praskovi, s.kodek, s.kanala));
        opcije_talasa jedna;
        jedna.niti = 1;
        opcije_talasa cetiri;
        cetiri.niti = 4;
        const talas t1 = izgradi(put, jedna);
        // Not built through izgradi, because the number of workers is asked of the builder itself.
        gradnja_talasa g(put, cetiri);
        g.cekaj();
        EXPECT_EQ(g.niti(), 4);
        const talas t4 = g.uzmi();

        EXPECT_NEAR(t1.trajanje_ms(), 160000, 30);
        uporedi_intervale(glasni(t1), praskovi, 5);
        uporedi_intervale(glasni(t4), praskovi, 5);
        // The loop below reads t4 at the indexes of t1, so the two lengths have to be the same
        // before it runs.
        ASSERT_EQ(t1.trajanje_ms(), t4.trajanje_ms());
        // For aac 0.01 gives 327 steps of 32767. For the exact codecs it is 0, so a single
        // differing bucket fails.
        const int dozvoljeno = static_cast<int>(s.tolerancija * 32767);
        // The largest difference over all buckets is kept and checked once, instead of one failure
        // for each bucket.
        int najvise = 0;
        for (std::size_t i = 0; i < t1.nivoi[0].size(); ++i) {
            najvise = std::max(najvise, std::abs(t1.nivoi[0][i].min - t4.nivoi[0][i].min));
            najvise = std::max(najvise, std::abs(t1.nivoi[0][i].max - t4.nivoi[0][i].max));
        }
        EXPECT_LE(najvise, dozvoljeno);
        // Every coarser bucket spans the ones below it.
        for (int n = 1; n < talas::broj_nivoa; ++n) {
            const auto& gore = t4.nivoi[n];
            const auto& dole = t4.nivoi[n - 1];
            // The count is rounded up, so a last group of fewer than four still gets a bucket: 10
            // fine buckets make (10 + 3) / 4 = 3 coarse ones.
            ASSERT_EQ(gore.size(), (dole.size() + 3) / 4);
            // Fine bucket j lies under coarse bucket j / 4, so 8 and 9 of those ten lie under
            // bucket 2.
            for (std::size_t j = 0; j < dole.size(); ++j) {
                ASSERT_LE(gore[j / 4].min, dole[j].min);
                ASSERT_GE(gore[j / 4].max, dole[j].max);
            }
        }
    }
}

TEST_F(Talas, SporRadnikPrepustaOstatakIstiTalas)
{
    const std::string put = folder.fajl("ton.wav");
    ASSERT_TRUE(napravi_ton(put, 160, praskovi, "pcm_s16le", 1));
    opcije_talasa jedna;
    jedna.niti = 1;
    // The waveform from one thread is what the shared work must reproduce bucket for bucket. PCM
    // samples are exact, so no tolerance is needed.
    const talas t1 = izgradi(put, jedna);
    opcije_talasa cetiri;
    cetiri.niti = 4;
    // The first worker to report is slowed to a crawl: the others finish
    // their parts and take over the rest of its.
    std::mutex m;
    // Empty until the first progress call, whose thread then counts as the slow one for the rest
    // of the build.
    std::optional<std::thread::id> spor;
    int komada_sporog = 0;
    // The callback runs on the worker that reports, which is how it can tell threads apart and
    // delay just one. Several workers may report at once, so the shared variables are touched
    // under the mutex.
    cetiri.pri_napretku = [&] {
        bool ja;
        {
            std::lock_guard<std::mutex> z(m);
            if (!spor)
                spor = std::this_thread::get_id();
            ja = *spor == std::this_thread::get_id();
            // A bool adds 0 or 1, so this counts the progress calls of the slow thread alone.
            komada_sporog += ja;
        }
        // The sleep comes after the lock is released. Inside it, the other workers would wait on
        // the mutex too, and none would be free to take over work.
        if (ja)
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
    };
    gradnja_talasa g(put, cetiri);
    g.cekaj();
    // A worker left with its whole part would report ten times. At most eight means that others
    // did at least two of its pieces.
    EXPECT_EQ(g.stanje_gradnje(), gradnja_talasa::stanje::gotova);
    // A part is 40 s, ten pieces of 4 s: the slow one did fewer.
    EXPECT_LT(komada_sporog, 9);
    const talas t4 = g.uzmi();
    ASSERT_EQ(t4.trajanje_ms(), t1.trajanje_ms());
    // All levels are compared, not only the finest, so the coarser buckets must also come out
    // right where a part changed hands.
    for (int n = 0; n < talas::broj_nivoa; ++n)
        for (std::size_t i = 0; i < t1.nivoi[n].size(); ++i) {
            ASSERT_EQ(t4.nivoi[n][i].min, t1.nivoi[n][i].min) << n << " " << i;
            ASSERT_EQ(t4.nivoi[n][i].max, t1.nivoi[n][i].max) << n << " " << i;
        }
}

TEST_F(Talas, DrugiZvucniTokPoIndeksu)
{
    // The two sounds have their bursts at different times, so the place of the burst tells which
    // stream was drawn.
    const std::string a = folder.fajl("a.wav"), b = folder.fajl("b.wav"), v = folder.fajl("dva.mkv");
    ASSERT_TRUE(napravi_ton(a, 5, {{1000, 2000}}, "pcm_s16le"));
    ASSERT_TRUE(napravi_ton(b, 5, {{3000, 3500}}, "pcm_s16le"));
    // The maps put the picture first, then a, then b, which makes them streams 0, 1 and 2 of the
    // new file.
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "testsrc=d=5:s=64x48:r=25", "-i", a, "-i", b, "-map", "0", "-map", "1",
                        "-map", "2", "-c:v", "mpeg4", "-c:a", "flac", v}));
    const zvuk_fajla z = zvucni_tokovi(v);
    EXPECT_TRUE(z.ima_sliku);
    EXPECT_FALSE(zvucni_tokovi(a).ima_sliku);
    ASSERT_EQ(z.tokovi.size(), 2u);
    // The index counts every stream of the file, not just the sound ones, so with a picture at 0
    // the first sound is 1.
    EXPECT_EQ(z.tokovi[0].indeks, 1);
    EXPECT_EQ(z.tokovi[1].indeks, 2);
    // With no stream chosen the first sound is drawn, the one with its burst at 1 s.
    uporedi_intervale(glasni(izgradi(v)), {{1000, 2000}}, 5);
    opcije_talasa o;
    // This is the stream's index in the file, the same number that zvucni_tokovi reports.
    o.tok = 2;
    uporedi_intervale(glasni(izgradi(v, o)), {{3000, 3500}}, 5);
}

TEST_F(Talas, KesVracaIstoAIzmenjenFajlSeGradiPonovo)
{
    const std::string put = folder.fajl("ton.m4a");
    ASSERT_TRUE(napravi_ton(put, 40, {{2000, 2600}, {30000, 30010}}, "aac"));
    opcije_talasa o;
    // Neither of the two folder levels exists yet, so the build has to make both before it can
    // write.
    o.folder_kesa = folder.fajl("kes/velmora");
    talas prvi;
    {
        gradnja_talasa g(put, o);
        g.cekaj();
        EXPECT_FALSE(g.iz_kesa());
        prvi = g.uzmi();
    }
    // The name of the cache file follows from the key, and the key from the file and the chosen
    // stream. The test works it out the same way to look for it on disk.
    const std::string fajl = fajl_kesa(o.folder_kesa, kljuc_fajla(put, o.tok));
    ASSERT_EQ(::access(fajl.c_str(), R_OK), 0);
    {
        gradnja_talasa g(put, o);
        g.cekaj();
        // Nothing about the file or the options has changed, so this build must come from the
        // cache and equal the first at every level.
        EXPECT_TRUE(g.iz_kesa());
        const talas drugi = g.uzmi();
        for (int n = 0; n < talas::broj_nivoa; ++n) {
            ASSERT_EQ(drugi.nivoi[n].size(), prvi.nivoi[n].size());
            for (std::size_t i = 0; i < prvi.nivoi[n].size(); ++i) {
                ASSERT_EQ(drugi.nivoi[n][i].min, prvi.nivoi[n][i].min);
                ASSERT_EQ(drugi.nivoi[n][i].max, prvi.nivoi[n][i].max);
            }
        }
    }
    // Another stream of the same file has a cache file of its own.
    EXPECT_NE(fajl_kesa(o.folder_kesa, kljuc_fajla(put, 0)), fajl);

    // A new modification time: a new key, so the cache is not read.
    timespec vremena[2] = {{0, UTIME_OMIT}, {1'700'000'000, 5}};
    // UTIME_OMIT leaves the access time alone, and only the modification time is set. The content
    // stays the same, so a rebuild can only come from the new time.
    ASSERT_EQ(::utimensat(AT_FDCWD, put.c_str(), vremena, 0), 0);
    gradnja_talasa g(put, o);
    g.cekaj();
    EXPECT_FALSE(g.iz_kesa());
    // The bytes of the sound were not touched, so the rebuilt waveform still has both bursts.
    EXPECT_EQ(glasni(g.uzmi()).size(), 2u);
}

TEST_F(Talas, OstecenKesSeGradiPonovo)
{
    const std::string put = folder.fajl("ton.wav");
    ASSERT_TRUE(napravi_ton(put, 10, {{2000, 2600}}, "pcm_s16le", 1));
    opcije_talasa o;
    o.folder_kesa = folder.fajl("kes");
    // Run only to fill the cache; the waveform itself is not needed.
    izgradi(put, o);
    const std::string fajl = fajl_kesa(o.folder_kesa, kljuc_fajla(put, o.tok));
    const std::string dobar = procitaj_bajtove(fajl);
    // Besides showing that the buckets were stored, this keeps the positions changed below (byte
    // 8, the middle, 100 from the end) inside the file.
    ASSERT_GT(dobar.size(), 40000u);

    // Works on a copy of the good bytes, so each case has just its own damage.
    const auto pokvaren = [&](auto izmena) {
        std::string b = dobar;
        izmena(b);
        return b;
    };
    struct {
        const char* sta;
        std::string bajtovi;
    } const slucajevi[] = {
        {"a bucket changed", pokvaren([](std::string& b) { b[b.size() / 2] ^= 0x40; })},
        {"cut short", dobar.substr(0, dobar.size() - 100)},
        {"longer", dobar + "xyz"},
        {"another version", pokvaren([](std::string& b) { b[8] = 99; })},
        {"empty", ""},
        {"not ours", std::string(1000, 'x')},
    };
    for (const auto& s : slucajevi) {
        SCOPED_TRACE(s.sta);
        // The media file stays untouched, so its key still leads to this path and the builder does
        // meet the damaged bytes.
        zapisi_bajtove(fajl, s.bajtovi);
        gradnja_talasa g(put, o);
        g.cekaj();
        EXPECT_FALSE(g.iz_kesa());
        EXPECT_EQ(g.stanje_gradnje(), gradnja_talasa::stanje::gotova);
        uporedi_intervale(glasni(g.uzmi()), {{2000, 2600}}, 5);
        // The build put a good file back.
        EXPECT_EQ(procitaj_bajtove(fajl), dobar);
    }
}

TEST_F(Talas, KesZadrzavaNajnovijeDoGranice)
{
    opcije_talasa o;
    o.folder_kesa = folder.fajl("kes");
    // Each waveform of 10 s is about 40 kB on disk: three fit, not four.
    o.granica_kesa = 130'000;
    std::vector<std::string> fajlovi;
    for (int i = 0; i < 4; ++i) {
        const std::string put = folder.fajl("t" + std::to_string(i) + ".wav");
        ASSERT_TRUE(napravi_ton(put, 10, {{1000, 1100}}, "pcm_s16le", 1));
        izgradi(put, o);
        fajlovi.push_back(fajl_kesa(o.folder_kesa, kljuc_fajla(put, o.tok)));
        // The next file is newer by the clock of any file system.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The oldest one had to go, and the three newer ones stay.
    EXPECT_NE(::access(fajlovi[0].c_str(), F_OK), 0);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(::access(fajlovi[static_cast<std::size_t>(i)].c_str(), F_OK), 0) << i;
}

TEST_F(Talas, KesKojiNeMozeDaSeZapiseNeSmetaGradnji)
{
    const std::string put = folder.fajl("ton.wav");
    ASSERT_TRUE(napravi_ton(put, 5, {{1000, 1100}}, "pcm_s16le", 1));
    // The cache's folder would be under a plain file: nothing can be made.
    zapisi_bajtove(folder.fajl("fajl"), "x");
    opcije_talasa o;
    o.folder_kesa = folder.fajl("fajl/velmora");
    // The second round shows that the failed write left nothing behind that a later build would
    // take for a cache.
    for (int i = 0; i < 2; ++i) {
        gradnja_talasa g(put, o);
        g.cekaj();
        EXPECT_EQ(g.stanje_gradnje(), gradnja_talasa::stanje::gotova);
        EXPECT_FALSE(g.iz_kesa());
        // A cache that cannot be written is not reported: the waveform is whole, and the message
        // stays empty.
        EXPECT_EQ(g.poruka(), "");
        uporedi_intervale(glasni(g.uzmi()), {{1000, 1100}}, 5);
    }
}

TEST_F(Talas, LosUlazDajePorukuINistaViseOdToga)
{
    const std::string video = folder.fajl("bez_zvuka.mkv");
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "testsrc=d=2:s=64x48:r=25", "-c:v", "mpeg4", video}));
    const std::string titl = folder.fajl("titl.srt");
    zapisi_bajtove(titl, "1\r\n00:00:01,000 --> 00:00:02,000\r\nx\r\n");
    const std::string sum = folder.fajl("sum.bin");
    // The bytes come from a formula, so the file is the same in each run. The i / 13 term keeps
    // the pattern from repeating every 256 bytes.
    std::string b(3000, '\0');
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<char>((i * 7919 + i / 13) & 0xff);
    zapisi_bajtove(sum, b);
    // Stream -1 leaves the choice to the builder, and the message then has no number. Stream 0 of
    // the video does exist but is its picture, so the refusal names it.
    struct {
        std::string put;
        int tok;
        std::string poruka;
    } const slucajevi[] = {
        {video, -1, "Fajl nema zvucni zapis."},
        {video, 0, "Fajl nema zvucni zapis broj 0."},
        // A subtitle file is a media file too, one with no sound.
        {titl, -1, "Fajl nema zvucni zapis."},
        {sum, -1, "Fajl '" + sum + "' ne moze da se procita kao zvuk ili video."},
        {folder.fajl("nema.wav"), -1,
         "Fajl '" + folder.fajl("nema.wav") + "' ne moze da se procita kao zvuk ili video."},
    };
    for (const auto& s : slucajevi) {
        SCOPED_TRACE(s.put);
        opcije_talasa o;
        o.tok = s.tok;
        o.folder_kesa = folder.fajl("kes");
        gradnja_talasa g(s.put, o);
        g.cekaj();
        EXPECT_EQ(g.stanje_gradnje(), gradnja_talasa::stanje::greska);
        EXPECT_EQ(g.poruka(), s.poruka);
        // After such an error uzmi can still be called and gives a waveform of length 0.
        EXPECT_EQ(g.uzmi().trajanje_ms(), 0);
    }
    // Checked after all the cases: a failed build does not even make the cache's folder.
    EXPECT_NE(::access(folder.fajl("kes").c_str(), F_OK), 0);
}

TEST_F(Talas, OstecenZapisCrtaOnoStoSeDekodira)
{
    const std::string put = folder.fajl("ton.m4a");
    ASSERT_TRUE(napravi_ton(put, 60, {{2000, 3000}, {50000, 51000}}, "aac", 2, 0.05));
    // Garbage over the middle of the samples (about 24 s to 30 s); the
    // header at the end stays whole.
    std::string b = procitaj_bajtove(put);
    // The range lies between the two bursts, so both must still be found, the second by decoding
    // on past the damage.
    for (std::size_t i = b.size() * 4 / 10; i < b.size() * 5 / 10; ++i)
        b[i] = static_cast<char>((i * 7919) & 0xff);
    zapisi_bajtove(put, b);
    opcije_talasa o;
    o.folder_kesa = folder.fajl("kes");
    gradnja_talasa g(put, o);
    g.cekaj();
    // The state is an error although there is a waveform to draw; the message tells the user that
    // it is partial.
    EXPECT_EQ(g.stanje_gradnje(), gradnja_talasa::stanje::greska);
    EXPECT_EQ(g.poruka(), "Zvucni zapis je delom ostecen: nacrtano je ono sto je moglo da se procita.");
    const talas t = g.uzmi();
    // The damaged stretch keeps its place in time. Were it left out, the second burst would move
    // earlier.
    EXPECT_NEAR(t.trajanje_ms(), 60000, 30);
    const auto nadjeni = glasni(t);
    // Garbage may decode to loud noise in the middle, so more runs are allowed and only the first
    // and last are compared. Both must exist before front and back are used.
    ASSERT_GE(nadjeni.size(), 2u);
    uporedi_intervale({nadjeni.front()}, {{2000, 3000}}, 5);
    uporedi_intervale({nadjeni.back()}, {{50000, 51000}}, 5);
    // A damaged waveform is not kept: the next open tries again.
    EXPECT_NE(::access(fajl_kesa(o.folder_kesa, kljuc_fajla(put, -1)).c_str(), F_OK), 0);
}

TEST_F(Talas, FajlKojiSeSmanjiZavrsavaGradnjuPorukom)
{
    const std::string put = folder.fajl("ton.wav");
    // A quarter of 120 s is 30 s, so the burst at 1 s to 2 s lies in the part that is left after
    // the cut.
    ASSERT_TRUE(napravi_ton(put, 120, {{1000, 2000}}, "pcm_s16le", 2));
    const long long pre = static_cast<long long>(procitaj_bajtove(put).size());
    opcije_talasa o;
    o.niti = 1;
    o.folder_kesa = folder.fajl("kes");
    // The first piece in: the file is cut to a quarter while it is read.
    std::atomic<bool> skracen{false};
    o.pri_napretku = [&] {
        // exchange returns the old value, so the cut is made on the first call and not on later
        // ones.
        if (!skracen.exchange(true)) {
            EXPECT_EQ(::truncate(put.c_str(), pre / 4), 0);
        }
    };
    gradnja_talasa g(put, o);
    g.cekaj();
    EXPECT_TRUE(skracen);
    EXPECT_EQ(g.stanje_gradnje(), gradnja_talasa::stanje::greska);
    EXPECT_EQ(g.poruka(), "Fajl se smanjio dok je citan: talas je nepotpun.");
    uporedi_intervale(glasni(g.uzmi()), {{1000, 2000}}, 5);
    // An incomplete waveform must not be kept in the cache, where it would be taken for the whole
    // one.
    EXPECT_NE(::access(fajl_kesa(o.folder_kesa, kljuc_fajla(put, -1)).c_str(), F_OK), 0);
}

TEST_F(Talas, OtkazanaGradnjaStajeOdmah)
{
    const std::string put = folder.fajl("dug.m4a");
    ASSERT_TRUE(napravi_ton(put, 600, {{1000, 2000}}, "aac"));
    opcije_talasa o;
    o.niti = 1;
    gradnja_talasa g(put, o);
    // Waits until the build has made some progress, so that the cancel meets work under way. The
    // second condition ends the loop if the build stops without any.
    while (g.napredak() <= 0.0 && !g.gotova())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto t0 = std::chrono::steady_clock::now();
    g.otkazi();
    g.cekaj();
    // The time covers both the cancel and the wait for the workers to stop. A 600 s clip leaves
    // plenty of work that must be dropped.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(200));
    EXPECT_EQ(g.stanje_gradnje(), gradnja_talasa::stanje::otkazana);
    EXPECT_LT(g.napredak(), 1.0);
}

}  // namespace

namespace {

TEST(KesTalasa, FolderJeXdgCacheHomeIliCacheUKucnomFolderu)
{
    // The value is copied into a string, because the pointer from getenv may not stay valid once
    // setenv changes the variable.
    const auto sacuvaj = [](const char* ime) -> std::optional<std::string> {
        const char* v = std::getenv(ime);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    // Keeps an unset variable apart from an empty one: nullopt removes it, while an empty string
    // sets it to nothing.
    const auto vrati = [](const char* ime, const std::optional<std::string>& v) {
        if (v)
            ::setenv(ime, v->c_str(), 1);
        else
            ::unsetenv(ime);
    };
    // The real values are read before the first change and put back after the loop. The loop uses
    // EXPECT, which does not leave the test, so a failed case does not skip the restoring.
    const auto xdg = sacuvaj("XDG_CACHE_HOME"), home = sacuvaj("HOME");
    struct {
        const char* xdg;
        const char* home;
        std::string folder;
    } const slucajevi[] = {
        {"/var/tmp/kes", "/home/ana", "/var/tmp/kes/velmora"},
        {nullptr, "/home/ana", "/home/ana/.cache/velmora"},
        // A relative XDG_CACHE_HOME is not to be used.
        {"kes", "/home/ana", "/home/ana/.cache/velmora"},
        {"", "/home/ana", "/home/ana/.cache/velmora"},
        {nullptr, nullptr, ""},
    };
    for (const auto& s : slucajevi) {
        vrati("XDG_CACHE_HOME", s.xdg ? std::optional<std::string>(s.xdg) : std::nullopt);
        vrati("HOME", s.home ? std::optional<std::string>(s.home) : std::nullopt);
        EXPECT_EQ(podrazumevani_folder_kesa(), s.folder);
    }
    vrati("XDG_CACHE_HOME", xdg);
    vrati("HOME", home);
}

}  // namespace
