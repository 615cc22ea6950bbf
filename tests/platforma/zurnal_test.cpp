// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The journal of a save that writes over a file in place, under real faults:
// the saver is a real process of the normal user in a folder that takes no
// new file, killed with SIGKILL or cut off by a file size limit; the next
// start leaves the file old or new, whole, and the state folder empty.
#include "platforma/fajl.h"
#include "platforma/greske.h"
#include "platforma/zurnal.h"
#include "pomoc/fajlovi.h"
#include "pomoc/korisnik.h"
#include "pomoc/stanje.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <optional>
#include <random>
#include <set>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

long broj_iz_okoline(const char* ime, long podrazumevano)
{
    const char* v = std::getenv(ime);
    return v && *v ? std::atol(v) : podrazumevano;
}

std::set<std::string> imena_u(const std::string& folder)
{
    std::set<std::string> imena;
    for (const auto& u : std::filesystem::directory_iterator(folder))
        imena.insert(u.path().filename().string());
    return imena;
}

// Bytes no two contents share, so a mix shows.
std::string bajtovi(std::size_t n, char oznaka)
{
    std::string s(n, oznaka);
    for (std::size_t i = 0; i < n; i += 97)
        s[i] = static_cast<char>('0' + (i / 97) % 10);
    return s;
}

// A child process of the normal user; it ends with _exit, as a killed one
// would leave things, once `posao` is done.
pid_t dete_kao_korisnik(const std::function<void()>& posao)
{
    const uid_t uid = uid_korisnika();
    const gid_t gid = gid_korisnika();
    const pid_t dete = ::fork();
    if (dete == 0) {
        if (je_root() && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0))
            ::_exit(2);
        try {
            posao();
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    return dete;
}

int sacekaj(pid_t dete)
{
    int stanje = 0;
    while (::waitpid(dete, &stanje, 0) < 0 && errno == EINTR) {
    }
    return stanje;
}

// The next start, as the user: the messages it gives, one per line.
std::string pokretanje()
{
    return kao_korisnik([] {
        std::string sve;
        for (const std::string& p : dovrsi_zurnale())
            sve += p + "\n";
        return sve;
    });
}

// Writes in pieces of one line, as the document writers do.
void sacuvaj(const std::string& ime, const std::string& s)
{
    izlazni_fajl f(ime);
    for (std::size_t i = 0; i < s.size(); i += 80)
        f.pisi(std::string_view(s).substr(i, 80));
    f.zavrsi();
}

// The user's file a.srt in a folder of the user's that takes no new file, so
// every save of it is written in place.
class Zurnal : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(::chown(tmp_.putanja().c_str(), uid_korisnika(), gid_korisnika()), 0);
        ASSERT_EQ(::chmod(tmp_.putanja().c_str(), 0755), 0);
        ASSERT_EQ(imena_u(folder_stanja_testa()), std::set<std::string>{});
    }
    void TearDown() override
    {
        ::chmod(tmp_.putanja().c_str(), 0755);
        for (const std::string& ime : imena_u(folder_stanja_testa()))
            std::filesystem::remove(folder_stanja_testa() + "/" + ime);
    }

    void postavi(const std::string& sadrzaj)
    {
        zapisi_bajtove(cilj, sadrzaj);
        ASSERT_EQ(::chown(cilj.c_str(), uid_korisnika(), gid_korisnika()), 0);
        ASSERT_EQ(::chmod(tmp_.putanja().c_str(), 0555), 0);
    }

    // A save cut off in the middle of writing over the file: its journal is
    // whole and stays, the file holds the first 64 KiB of the new content
    // and the old bytes after them (a file size limit stops the writes).
    void prekinuto_pamcenje(const std::string& staro, const std::string& novo)
    {
        postavi(staro);
        const pid_t dete = dete_kao_korisnik([&] {
            const int fd = ::open(cilj.c_str(), O_WRONLY | O_CLOEXEC);
            zurnal_pamcenja z(cilj, fd);
            z.dodaj(novo.data(), novo.size());
            granica_fajla g(65536);
            try {
                z.prepisi();
            } catch (const greska&) {
                return;
            }
            ::_exit(3);
        });
        ASSERT_EQ(sacekaj(dete), 0);
        ASSERT_EQ(imena_u(folder_stanja_testa()).size(), 1u);
        const std::string mesano = procitaj_bajtove(cilj);
        ASSERT_EQ(mesano, novo.substr(0, 65536) + staro.substr(65536));
    }

    std::string zurnal() const { return folder_stanja_testa() + "/" + *imena_u(folder_stanja_testa()).begin(); }

    privremeni_folder tmp_;
    const std::string cilj = tmp_.fajl("a.srt");
};

TEST_F(Zurnal, PokretanjeDovrsavaPrekinutoPamcenje)
{
    const std::string novo = bajtovi(200000, 'N');
    prekinuto_pamcenje(bajtovi(300000, 's'), novo);
    struct stat pre {};
    ASSERT_EQ(::stat(cilj.c_str(), &pre), 0);

    EXPECT_EQ(pokretanje(), "");
    EXPECT_EQ(procitaj_bajtove(cilj), novo);
    struct stat posle {};
    ASSERT_EQ(::stat(cilj.c_str(), &posle), 0);
    EXPECT_EQ(posle.st_ino, pre.st_ino);
    EXPECT_EQ(imena_u(folder_stanja_testa()), std::set<std::string>{});
    EXPECT_EQ(imena_u(tmp_.putanja()), std::set<std::string>{"a.srt"});
}

// The start of the editor, of the command-line tool and of the bench
// finishes it too (the editor, offscreen in a folder of its own, is killed
// once it has had two seconds to start).
class PokretanjePrograma : public Zurnal, public ::testing::WithParamInterface<const char*> {};

TEST_P(PokretanjePrograma, DovrsavaPrekinutoPamcenje)
{
    const char* build = std::getenv("VELMORA_BUILD");
    const std::string program = std::filesystem::absolute(std::string(build ? build : ".")).string() + "/" + GetParam();
    privremeni_folder start;
    const std::string komanda = "cd " + start.putanja() + " && " +
                                (std::string(GetParam()) == "src/velmora"
                                     ? "QT_QPA_PLATFORM=offscreen timeout -s KILL 2 " + program
                                     : program) +
                                " >/dev/null 2>&1";
    const std::string novo = bajtovi(100000, 'N');
    prekinuto_pamcenje(bajtovi(150000, 's'), novo);

    (void)std::system(komanda.c_str());

    EXPECT_EQ(procitaj_bajtove(cilj), novo);
    EXPECT_EQ(imena_u(folder_stanja_testa()), std::set<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Programi, PokretanjePrograma,
                         ::testing::Values("src/velmora", "src/velmora_alat", "bench/velmora_bench --help"),
                         [](const auto& i) {
                             return std::string(i.index == 0 ? "editor" : i.index == 1 ? "alat" : "bench");
                         });

// A damaged journal is removed with a message, and the file keeps what it
// has, byte for byte.
struct ostecenje {
    const char* ime;
    std::function<void(std::string&)> osteti;
    bool poruka;
};

class OstecenZurnal : public Zurnal, public ::testing::WithParamInterface<ostecenje> {};

TEST_P(OstecenZurnal, BriseSeFajlOstajeKakavJe)
{
    prekinuto_pamcenje(bajtovi(300000, 's'), bajtovi(200000, 'N'));
    const std::string mesano = procitaj_bajtove(cilj);
    std::string z = procitaj_bajtove(zurnal());
    GetParam().osteti(z);
    zapisi_bajtove(zurnal(), z);

    const std::string poruke = pokretanje();

    if (GetParam().poruka)
        EXPECT_EQ(poruke.rfind("Ostecen zapis prekinutog pamcenja ", 0), 0u) << poruke;
    else
        EXPECT_EQ(poruke, "");
    EXPECT_EQ(procitaj_bajtove(cilj), mesano);
    EXPECT_EQ(imena_u(folder_stanja_testa()), std::set<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Slucajevi, OstecenZurnal,
                         ::testing::Values(ostecenje{"sadrzaj", [](std::string& z) { z[z.size() - 1000] ^= 1; }, true},
                                           ostecenje{"oznaka", [](std::string& z) { z[0] ^= 1; }, true},
                                           ostecenje{"nova_velicina", [](std::string& z) { z[40] ^= 1; }, true},
                                           ostecenje{"inode", [](std::string& z) { z[24] ^= 1; }, true},
                                           ostecenje{"putanja", [](std::string& z) { z[70] ^= 1; }, true},
                                           ostecenje{"skracen", [](std::string& z) { z.pop_back(); }, true},
                                           ostecenje{"produzen", [](std::string& z) { z += 'x'; }, true},
                                           ostecenje{"samo_pocetak", [](std::string& z) { z.resize(30); }, true},
                                           ostecenje{"smece", [](std::string& z) { z = std::string(5000, '\xff'); },
                                                     true},
                                           // A name whose save died before its journal was whole.
                                           ostecenje{"prazan", [](std::string& z) { z.clear(); }, false}),
                         [](const auto& i) { return std::string(i.param.ime); });

// A file that a later save replaced, or that is gone, has nothing to finish:
// the journal goes without a word, and the file under the name is not
// touched.
TEST_F(Zurnal, ZamenjenIliObrisanFajlSeNeDira)
{
    for (bool zamenjen : {true, false}) {
        SCOPED_TRACE(zamenjen ? "zamenjen" : "obrisan");
        prekinuto_pamcenje(bajtovi(300000, 's'), bajtovi(200000, 'N'));
        ASSERT_EQ(::chmod(tmp_.putanja().c_str(), 0755), 0);
        const std::string drugi = bajtovi(250000, 'd');
        if (zamenjen) {
            zapisi_bajtove(tmp_.fajl("drugi"), drugi);
            ASSERT_EQ(::rename(tmp_.fajl("drugi").c_str(), cilj.c_str()), 0);
        } else {
            ASSERT_EQ(::unlink(cilj.c_str()), 0);
        }

        EXPECT_EQ(pokretanje(), "");

        EXPECT_EQ(imena_u(folder_stanja_testa()), std::set<std::string>{});
        if (zamenjen)
            EXPECT_EQ(procitaj_bajtove(cilj), drugi);
        else
            EXPECT_FALSE(std::filesystem::exists(cilj));
    }
}

// A journal whose save is still running (its lock held) is left alone by a
// start of another instance; once its process is gone, the next start
// finishes it.
TEST_F(Zurnal, ZurnalZivogPamcenjaSeNeDira)
{
    const std::string novo = bajtovi(200000, 'N');
    prekinuto_pamcenje(bajtovi(300000, 's'), novo);
    const std::string mesano = procitaj_bajtove(cilj);
    const std::string ime = zurnal();
    int cev[2];
    ASSERT_EQ(::pipe(cev), 0);
    const pid_t drzi = dete_kao_korisnik([&] {
        const int fd = ::open(ime.c_str(), O_RDONLY);
        ::flock(fd, LOCK_EX);
        (void)!::write(cev[1], "x", 1);
        ::pause();
    });
    char c;
    ASSERT_EQ(::read(cev[0], &c, 1), 1);

    EXPECT_EQ(pokretanje(), "");
    EXPECT_EQ(procitaj_bajtove(cilj), mesano);
    EXPECT_TRUE(std::filesystem::exists(ime));

    ::kill(drzi, SIGKILL);
    sacekaj(drzi);
    ::close(cev[0]);
    ::close(cev[1]);
    EXPECT_EQ(pokretanje(), "");
    EXPECT_EQ(procitaj_bajtove(cilj), novo);
}

// Where the state folder cannot take the journal, the in-place save is
// refused with the write failure before the file is touched.
struct bez_mesta {
    const char* ime;
    std::size_t disk;   // a tmpfs of this size as the state folder; 0: none
    bool samo_citanje;  // the state folder is the user's but closed to him
};

class BezMestaZaZurnal : public Zurnal, public ::testing::WithParamInterface<bez_mesta> {};

TEST_P(BezMestaZaZurnal, PamcenjeSeOdbijaStaroOstaje)
{
    const bez_mesta& c = GetParam();
    if (c.disk && !je_root())
        GTEST_SKIP() << "tmpfs postavlja samo root";
    privremeni_folder drugo;
    ASSERT_EQ(::chmod(drugo.putanja().c_str(), 0755), 0);
    std::optional<mali_disk> disk;
    std::string koren = drugo.putanja();
    if (c.disk) {
        disk.emplace(c.disk);
        koren = disk->putanja();
    }
    const std::string folder = koren + "/velmora";
    if (c.disk || c.samo_citanje) {
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        ASSERT_EQ(::chown(folder.c_str(), uid_korisnika(), gid_korisnika()), 0);
        if (c.samo_citanje) {
            ASSERT_EQ(::chmod(folder.c_str(), 0500), 0);
        }
    } else {
        zapisi_bajtove(folder, "");  // a file where the folder should be
    }
    const char* staro_okruzenje = std::getenv("XDG_STATE_HOME");
    const std::string sacuvano = staro_okruzenje ? staro_okruzenje : "";
    ::setenv("XDG_STATE_HOME", koren.c_str(), 1);
    const std::string staro = bajtovi(100000, 's');
    postavi(staro);

    const std::string ishod = kao_korisnik([&] {
        zapisi_fajl(cilj, bajtovi(200000, 'N'));
        return std::string("uspesno");
    });

    ::setenv("XDG_STATE_HOME", sacuvano.c_str(), 1);
    EXPECT_EQ(ishod, "Stream write error");
    EXPECT_EQ(procitaj_bajtove(cilj), staro);
    EXPECT_EQ(imena_u(tmp_.putanja()), std::set<std::string>{"a.srt"});
    if (c.disk || c.samo_citanje) {
        ::chmod(folder.c_str(), 0700);
        EXPECT_EQ(imena_u(folder), std::set<std::string>{});
    }
}

INSTANTIATE_TEST_SUITE_P(Slucajevi, BezMestaZaZurnal,
                         ::testing::Values(bez_mesta{"pun", 65536, false}, bez_mesta{"samo_za_citanje", 0, true},
                                           bez_mesta{"nije_folder", 0, false}),
                         [](const auto& i) { return std::string(i.param.ime); });

// Two instances that save the same file in place at once take turns: the
// file ends as one of the two contents, whole, and no journal stays.
TEST_F(Zurnal, DveInstanceNaIstomFajlu)
{
    const std::string verzije[2] = {bajtovi(300000, 'a'), bajtovi(200000, 'b')};
    postavi(verzije[0]);
    pid_t deca[2];
    for (int i = 0; i < 2; ++i)
        deca[i] = dete_kao_korisnik([&, i] {
            for (int k = 0; k < 15; ++k)
                sacuvaj(cilj, verzije[i]);
        });
    for (pid_t d : deca)
        EXPECT_EQ(sacekaj(d), 0);
    const std::string posle = procitaj_bajtove(cilj);
    EXPECT_TRUE(posle == verzije[0] || posle == verzije[1]) << posle.size() << " bajtova";
    EXPECT_EQ(imena_u(folder_stanja_testa()), std::set<std::string>{});
}

// The saver killed at random moments of in-place saves: after the next start
// the file is the old content or the new one, whole, every time. Short here;
// skripte/prekidi_pamcenja runs the long loop (VELMORA_PREKIDI_NA_MESTU kills
// of a VELMORA_PREKIDI_NA_MESTU_MB megabyte save).
TEST_F(Zurnal, UbijenoPamcenjeNaMestuJePosleStartaStaroIliNovo)
{
    const long prekida = broj_iz_okoline("VELMORA_PREKIDI_NA_MESTU", 30);
    const std::size_t bajtova = static_cast<std::size_t>(broj_iz_okoline("VELMORA_PREKIDI_NA_MESTU_MB", 2)) << 20;
    const std::string verzije[2] = {bajtovi(bajtova, 'a'), bajtovi(bajtova - bajtova / 3, 'b')};
    postavi(verzije[1]);

    double trajanje = 0;
    for (int i : {0, 1}) {
        const auto t0 = std::chrono::steady_clock::now();
        ASSERT_EQ(sacekaj(dete_kao_korisnik([&] { sacuvaj(cilj, verzije[i]); })), 0);
        trajanje = std::max(trajanje, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    ASSERT_EQ(procitaj_bajtove(cilj), verzije[1]);

    const auto seme = std::random_device{}();
    std::mt19937_64 slucaj(seme);
    std::uniform_real_distribution<double> trenutak(0.0, 1.5 * trajanje);
    int trenutna = 1;
    long staro = 0, novo = 0, mesano_pre_starta = 0, dovrseno = 0;
    for (long k = 0; k < prekida; ++k) {
        const int sledeca = 1 - trenutna;
        const double cekaj = trenutak(slucaj);
        const pid_t dete = dete_kao_korisnik([&] { sacuvaj(cilj, verzije[sledeca]); });
        std::this_thread::sleep_for(std::chrono::duration<double>(cekaj));
        ::kill(dete, SIGKILL);
        const int stanje = sacekaj(dete);
        ASSERT_TRUE(WIFSIGNALED(stanje) || (WIFEXITED(stanje) && WEXITSTATUS(stanje) == 0));

        const std::string pre_starta = procitaj_bajtove(cilj);
        if (pre_starta != verzije[0] && pre_starta != verzije[1])
            ++mesano_pre_starta;
        const bool zurnal_ostao = !imena_u(folder_stanja_testa()).empty();
        ASSERT_EQ(pokretanje(), "");
        if (zurnal_ostao)
            ++dovrseno;
        const std::string posle = procitaj_bajtove(cilj);
        if (posle == verzije[trenutna]) {
            ++staro;
        } else if (posle == verzije[sledeca]) {
            ++novo;
            trenutna = sledeca;
        } else {
            ADD_FAILURE() << "seme " << seme << ", prekid " << k << " posle " << cekaj << " s: ni staro ni novo, "
                          << posle.size() << " bajtova";
            return;
        }
        ASSERT_EQ(imena_u(folder_stanja_testa()), std::set<std::string>{});
        ASSERT_EQ(imena_u(tmp_.putanja()), std::set<std::string>{"a.srt"});
    }
    std::printf("prekida %ld, fajl %zu bajtova, pamcenje %.3f s: posle starta staro celo %ld, novo celo %ld, "
                "drugo 0; pre starta mesano %ld, zurnala dovrseno ili obrisano %ld\n",
                prekida, bajtova, trajanje, staro, novo, mesano_pre_starta, dovrseno);
}

}  // namespace
