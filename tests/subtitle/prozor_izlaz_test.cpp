// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A way out when editor.opt can never be written: each close still shows
// the failure and is abandoned, then asks whether to close anyway; "Ne"
// keeps the window, "Da" closes it without writing anything.
#include "pomoc/korisnik.h"
#include "subtitle/prozor_editor.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* pitanje = "Podesavanja nisu zapamcena. Ipak zatvoriti program?";

struct nezapisiv {
    const char* naziv;
    enum { bilo_ko, obican_korisnik, root } ko;
    const char* poruka;
};

void PrintTo(const nezapisiv& n, std::ostream* os)
{
    *os << n.naziv;
}

class NemaIzlaza : public EditorTest, public ::testing::WithParamInterface<nezapisiv> {
protected:
    void TearDown() override
    {
        ::chmod(folder_programa.c_str(), 0755);
        ::chmod(put("editor.opt").c_str(), 0644);
        ::rmdir(put("editor.opt").c_str());
        ::unlink(put("editor.opt").c_str());
        EditorTest::TearDown();
    }
    std::unique_ptr<mali_disk> disk;
};

// What the user sees at the close, and what stands where editor.opt was:
// both must be the same after every answer.
std::string stanje_opcija(const std::string& putanja)
{
    struct stat st {};
    if (::lstat(putanja.c_str(), &st) != 0)
        return "nema";
    std::string s = std::to_string(st.st_mode) + " " + std::to_string(st.st_ino);
    if (S_ISREG(st.st_mode) && (st.st_mode & S_IRUSR))
        s += " " + procitaj_bajtove(putanja);
    return s;
}

TEST_P(NemaIzlaza, PosleGreskePitaIDaZatvaraBezPisanja)
{
    const nezapisiv& n = GetParam();
    if (n.ko == nezapisiv::obican_korisnik && je_root())
        GTEST_SKIP() << "root pise svuda";
    if (n.ko == nezapisiv::root && !je_root())
        GTEST_SKIP() << "tmpfs postavlja samo root";
    const std::string opt = put("editor.opt");
    const std::string naziv = n.naziv;
    if (naziv == "folder_bez_upisa") {
        ASSERT_EQ(::unlink(opt.c_str()), 0);
        ASSERT_EQ(::chmod(folder_programa.c_str(), 0555), 0);
    } else if (naziv == "samo_za_citanje") {
        ASSERT_EQ(::chmod(opt.c_str(), 0444), 0);
    } else if (naziv == "folder") {
        ASSERT_EQ(::unlink(opt.c_str()), 0);
        ASSERT_EQ(::mkdir(opt.c_str(), 0755), 0);
    } else if (naziv == "cev") {
        ASSERT_EQ(::unlink(opt.c_str()), 0);
        ASSERT_EQ(::mkfifo(opt.c_str(), 0644), 0);
    } else if (naziv == "veza_u_krug") {
        ASSERT_EQ(::unlink(opt.c_str()), 0);
        ASSERT_EQ(::symlink("editor.opt", opt.c_str()), 0);
    } else if (naziv == "pun_disk") {
        // The start folder on a disk that the old editor.opt and a filler
        // fill to the last byte.
        disk = std::make_unique<mali_disk>(64 * 1024);
        zapisi_bajtove(disk->fajl("editor.opt"), procitaj_bajtove(opt));
        {
            FILE* f = std::fopen(disk->fajl("punjenje").c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::string blok(4096, 'x');
            while (std::fwrite(blok.data(), 1, blok.size(), f) == blok.size() && std::fflush(f) == 0) {
            }
            std::fclose(f);
        }
        folder_programa = disk->putanja();
    }
    const std::string mesto = folder_programa + "/editor.opt";
    const std::string pre = stanje_opcija(mesto);
    podesavanja.postavi_indeks_filtera(3);  // a change that would be written

    for (int pokusaj = 1; pokusaj <= 2; ++pokusaj) {
        EXPECT_FALSE(e->close());
        EXPECT_TRUE(e->isVisible());
    }
    postavi_odgovor_na_pitanja(true);
    EXPECT_TRUE(e->close());
    EXPECT_FALSE(e->isVisible());

    // Failure, question, three times over, and nothing else.
    ASSERT_EQ(poruke.size(), 6u);
    for (std::size_t i = 0; i < poruke.size(); i += 2) {
        EXPECT_TRUE(poruke[i].greska);
        EXPECT_EQ(poruke[i].tekst, n.poruka);
        EXPECT_FALSE(poruke[i + 1].greska);
        EXPECT_TRUE(poruke[i + 1].pitanje);
        EXPECT_EQ(poruke[i + 1].tekst, pitanje);
        EXPECT_EQ(poruke[i + 1].naslov, "Velmora");
    }
    EXPECT_EQ(stanje_opcija(mesto), pre);
}

INSTANTIATE_TEST_SUITE_P(
    Slucajevi, NemaIzlaza,
    ::testing::Values(nezapisiv{"folder_bez_upisa", nezapisiv::obican_korisnik, "File access denied."},
                      nezapisiv{"samo_za_citanje", nezapisiv::obican_korisnik, "File access denied."},
                      nezapisiv{"folder", nezapisiv::bilo_ko, "File access denied."},
                      nezapisiv{"cev", nezapisiv::bilo_ko, "I/O error 6."},
                      nezapisiv{"veza_u_krug", nezapisiv::bilo_ko, "Invalid filename."},
                      nezapisiv{"pun_disk", nezapisiv::root, "Disk full."}),
    [](const auto& i) { return std::string(i.param.naziv); });

// The question only follows a failure: a close that writes asks nothing.
using Izlaz = EditorTest;

TEST_F(Izlaz, ZatvaranjeKojeUspeNistaNePita)
{
    EXPECT_TRUE(e->close());
    EXPECT_TRUE(poruke.empty());
}

}  // namespace
