// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Saves as a normal user and under real faults: each leaves the old file
// byte for byte, or the new one whole, and nothing else in the folder.
#include "platforma/fajl.h"
#include "platforma/greske.h"
#include "pomoc/fajlovi.h"
#include "pomoc/korisnik.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::set<std::string> sadrzaj(const std::string& folder)
{
    std::set<std::string> imena;
    for (const auto& u : std::filesystem::directory_iterator(folder))
        imena.insert(u.path().filename().string());
    return imena;
}

// Bytes no two contents share, so a mix of old and new shows.
std::string bajtovi(std::size_t n, char oznaka)
{
    std::string s(n, oznaka);
    for (std::size_t i = 0; i < n; i += 97)
        s[i] = static_cast<char>('0' + (i / 97) % 10);
    return s;
}

// The save as the normal user: the failure's message, or "uspesno".
std::string sacuvaj_kao_korisnik(const std::string& ime, const std::string& novo, rlim_t granica = 0)
{
    return kao_korisnik([&] {
        if (granica) {
            granica_fajla g(granica);
            zapisi_fajl(ime, novo);
        } else {
            zapisi_fajl(ime, novo);
        }
        return std::string("uspesno");
    });
}

struct stat lstat_ili_nista(const std::string& ime)
{
    struct stat st {};
    ::lstat(ime.c_str(), &st);
    return st;
}

// Gives the folder to the user, writable or not, and makes it writable again
// at the end so that it can be removed.
class folder_korisnika {
public:
    explicit folder_korisnika(const std::string& putanja) : putanja_(putanja)
    {
        EXPECT_EQ(::chown(putanja_.c_str(), uid_korisnika(), gid_korisnika()), 0);
        EXPECT_EQ(::chmod(putanja_.c_str(), 0755), 0);
    }
    ~folder_korisnika() { ::chmod(putanja_.c_str(), 0755); }
    void zatvori_za_nove_fajlove() { EXPECT_EQ(::chmod(putanja_.c_str(), 0555), 0); }

private:
    std::string putanja_;
};

// The user's own file, in a folder that takes no new file: it is written in
// place, and only once its whole new size is reserved. A file size limit and
// a full disk then fail before any old byte changes.
struct slucaj_na_mestu {
    const char* ime;
    std::size_t staro, novo;
    rlim_t granica;    // file size limit of the saving process; 0: none
    std::size_t disk;  // the folder is a tmpfs of this size; 0: an ordinary folder
    bool uspeva;
};

class NaMestu : public ::testing::TestWithParam<slucaj_na_mestu> {};

TEST_P(NaMestu, StariCeoIliNoviCeo)
{
    const slucaj_na_mestu& c = GetParam();
    if (c.disk && !je_root())
        GTEST_SKIP() << "tmpfs postavlja samo root";
    privremeni_folder tmp;
    mali_disk disk(c.disk);
    const std::string folder = c.disk ? disk.putanja() : tmp.putanja();
    const std::string ime = folder + "/a.sub";
    const std::string staro = bajtovi(c.staro, 's');
    const std::string novo = bajtovi(c.novo, 'N');
    zapisi_bajtove(ime, staro);
    ASSERT_EQ(::chown(ime.c_str(), uid_korisnika(), gid_korisnika()), 0);
    std::optional<folder_korisnika> moj;
    if (!c.disk) {
        moj.emplace(folder);
        moj->zatvori_za_nove_fajlove();
    }
    const struct stat pre = lstat_ili_nista(ime);

    const std::string ishod = sacuvaj_kao_korisnik(ime, novo, c.granica);

    EXPECT_EQ(ishod, c.uspeva ? "uspesno" : "Stream write error");
    const std::string posle = procitaj_bajtove(ime);
    EXPECT_TRUE(posle == (c.uspeva ? novo : staro)) << posle.size() << " bytes";
    const struct stat st = lstat_ili_nista(ime);
    EXPECT_EQ(st.st_ino, pre.st_ino);
    EXPECT_EQ(st.st_uid, uid_korisnika());
    EXPECT_EQ(sadrzaj(folder), std::set<std::string>{"a.sub"});
}

INSTANTIATE_TEST_SUITE_P(Slucajevi, NaMestu,
                         ::testing::Values(slucaj_na_mestu{"manji", 100000, 10000, 0, 0, true},
                                           slucaj_na_mestu{"veci", 10, 300000, 0, 0, true},
                                           slucaj_na_mestu{"prazan", 5000, 0, 0, 0, true},
                                           slucaj_na_mestu{"granica_velicine", 20000, 100000, 65536, 0, false},
                                           slucaj_na_mestu{"staro_vece_od_granice", 100000, 30000, 65536, 0, true},
                                           slucaj_na_mestu{"pun_disk", 100000, 400000, 0, 262144, false},
                                           slucaj_na_mestu{"staje_na_disk", 100000, 200000, 0, 262144, true}),
                         [](const auto& i) { return std::string(i.param.ime); });

// Saving over anything the user may not write, or that is no regular file,
// is refused as a truncating open would refuse it, also in a folder where
// the rename alone would pass; the thing itself stays as it was.
struct slucaj_odbijanja {
    const char* ime;
    bool samo_root;  // making it needs root
    void (*napravi)(const privremeni_folder& f, const std::string& ime);
};

class Odbijanje : public ::testing::TestWithParam<slucaj_odbijanja> {};

TEST_P(Odbijanje, NistaSeNeMenja)
{
    const slucaj_odbijanja& c = GetParam();
    if (c.samo_root && !je_root())
        GTEST_SKIP() << "pravi ga samo root";
    privremeni_folder f;
    folder_korisnika moj(f.putanja());
    const std::string ime = f.fajl("a.sub");
    c.napravi(f, ime);
    const auto pre_imena = sadrzaj(f.putanja());
    const struct stat pre = lstat_ili_nista(ime);
    char pre_veza[256] = {};
    ::readlink(ime.c_str(), pre_veza, sizeof pre_veza - 1);

    EXPECT_EQ(sacuvaj_kao_korisnik(ime, "novo"), "Cannot create file " + ime);

    const struct stat st = lstat_ili_nista(ime);
    EXPECT_EQ(st.st_mode, pre.st_mode);
    EXPECT_EQ(st.st_ino, pre.st_ino);
    char veza[256] = {};
    ::readlink(ime.c_str(), veza, sizeof veza - 1);
    EXPECT_STREQ(veza, pre_veza);
    if (S_ISREG(st.st_mode)) {
        EXPECT_EQ(procitaj_bajtove(ime), "staro");
    }
    EXPECT_EQ(sadrzaj(f.putanja()), pre_imena);
}

INSTANTIATE_TEST_SUITE_P(
    Vrste, Odbijanje,
    ::testing::Values(slucaj_odbijanja{"samo_za_citanje", false,
                                       [](const privremeni_folder&, const std::string& ime) {
                                           zapisi_bajtove(ime, "staro");
                                           EXPECT_EQ(::chown(ime.c_str(), uid_korisnika(), gid_korisnika()), 0);
                                           EXPECT_EQ(::chmod(ime.c_str(), 0444), 0);
                                       }},
                      slucaj_odbijanja{"cev", false,
                                       [](const privremeni_folder&, const std::string& ime) {
                                           EXPECT_EQ(::mkfifo(ime.c_str(), 0666), 0);
                                       }},
                      slucaj_odbijanja{"folder", false,
                                       [](const privremeni_folder&, const std::string& ime) {
                                           EXPECT_EQ(::mkdir(ime.c_str(), 0777), 0);
                                       }},
                      slucaj_odbijanja{"uredjaj", true,
                                       [](const privremeni_folder&, const std::string& ime) {
                                           EXPECT_EQ(::mknod(ime.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
                                       }},
                      slucaj_odbijanja{"veza_na_uredjaj", false,
                                       [](const privremeni_folder&, const std::string& ime) {
                                           EXPECT_EQ(::symlink("/dev/null", ime.c_str()), 0);
                                       }},
                      slucaj_odbijanja{"veza_na_cev", false,
                                       [](const privremeni_folder& f, const std::string& ime) {
                                           EXPECT_EQ(::mkfifo(f.fajl("cev").c_str(), 0666), 0);
                                           EXPECT_EQ(::symlink("cev", ime.c_str()), 0);
                                       }},
                      slucaj_odbijanja{"veza_u_krug", false,
                                       [](const privremeni_folder&, const std::string& ime) {
                                           EXPECT_EQ(::symlink("a.sub", ime.c_str()), 0);
                                       }},
                      slucaj_odbijanja{"veza_nikuda", false,
                                       [](const privremeni_folder&, const std::string& ime) {
                                           EXPECT_EQ(::symlink("nema.sub", ime.c_str()), 0);
                                       }}),
    [](const auto& i) { return std::string(i.param.ime); });

// The new file takes the old one's owner, group and permission bits; the
// setuid, setgid and sticky bits go, as they go when a file is written.
// Root's save of a user's file leaves it the user's.
struct slucaj_prava {
    mode_t pre, posle;
    bool samo_root;  // a normal user may not write it
};

class Prava : public ::testing::TestWithParam<slucaj_prava> {};

TEST_P(Prava, VlasnikGrupaIPravaOstaju)
{
    const slucaj_prava& c = GetParam();
    if (c.samo_root && !je_root())
        GTEST_SKIP() << "samo root sme da pise ovaj fajl";
    privremeni_folder f;
    const std::string ime = f.fajl("a.srt");
    zapisi_bajtove(ime, "staro");
    ASSERT_EQ(::chown(ime.c_str(), uid_korisnika(), gid_korisnika()), 0);
    ASSERT_EQ(::chmod(ime.c_str(), c.pre), 0);
    const struct stat pre = lstat_ili_nista(ime);

    zapisi_fajl(ime, "novo");

    const struct stat st = lstat_ili_nista(ime);
    EXPECT_NE(st.st_ino, pre.st_ino);
    EXPECT_EQ(st.st_uid, uid_korisnika());
    EXPECT_EQ(st.st_gid, gid_korisnika());
    EXPECT_EQ(st.st_mode & 07777, c.posle);
    ASSERT_EQ(::chmod(ime.c_str(), 0600), 0);  // readable for the check
    EXPECT_EQ(procitaj_bajtove(ime), "novo");
    EXPECT_EQ(sadrzaj(f.putanja()), std::set<std::string>{"a.srt"});
}

INSTANTIATE_TEST_SUITE_P(Modovi, Prava,
                         ::testing::Values(slucaj_prava{0640, 0640, false}, slucaj_prava{0600, 0600, false},
                                           slucaj_prava{0606, 0606, false}, slucaj_prava{04755, 0755, false},
                                           slucaj_prava{02775, 0775, false}, slucaj_prava{01666, 0666, false},
                                           slucaj_prava{0444, 0444, true}, slucaj_prava{0200, 0200, false}),
                         [](const auto& i) {
                             char ime[16];
                             std::snprintf(ime, sizeof ime, "m%04o", static_cast<unsigned>(i.param.pre));
                             return std::string(ime);
                         });

// A user who may not give the new file the old one's group: the group then
// gets no more than everyone else, so a group the file was closed to does
// not gain access.
TEST(PravaKorisnika, TudjaGrupaNeDobijaVisePrava)
{
    if (!je_root())
        GTEST_SKIP() << "fajl tudje grupe pravi samo root";
    privremeni_folder f;
    folder_korisnika moj(f.putanja());
    const std::string ime = f.fajl("a.sub");
    zapisi_bajtove(ime, "staro");
    ASSERT_EQ(::chown(ime.c_str(), uid_korisnika(), 0), 0);
    ASSERT_EQ(::chmod(ime.c_str(), 0664), 0);

    EXPECT_EQ(sacuvaj_kao_korisnik(ime, "novo"), "uspesno");

    EXPECT_EQ(procitaj_bajtove(ime), "novo");
    const struct stat st = lstat_ili_nista(ime);
    EXPECT_EQ(st.st_uid, uid_korisnika());
    EXPECT_EQ(st.st_gid, gid_korisnika());
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

// A shared folder (sticky) where the user may write someone else's file but
// not replace it: the file is written in place and stays its owner's.
TEST(PravaKorisnika, TudjiFajlULepljivomFolderuSePiseNaMestu)
{
    if (!je_root())
        GTEST_SKIP() << "tudji fajl pravi samo root";
    privremeni_folder f;
    ASSERT_EQ(::chmod(f.putanja().c_str(), 01777), 0);
    const std::string ime = f.fajl("a.sub");
    zapisi_bajtove(ime, bajtovi(5000, 's'));
    ASSERT_EQ(::chmod(ime.c_str(), 0666), 0);
    const struct stat pre = lstat_ili_nista(ime);

    EXPECT_EQ(sacuvaj_kao_korisnik(ime, bajtovi(300, 'N')), "uspesno");

    EXPECT_EQ(procitaj_bajtove(ime), bajtovi(300, 'N'));
    const struct stat st = lstat_ili_nista(ime);
    EXPECT_EQ(st.st_ino, pre.st_ino);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(sadrzaj(f.putanja()), std::set<std::string>{"a.sub"});
}

// A link to a regular file is written through to it, from another folder
// too; the link stays a link. Another hard link keeps the old content: the
// save gives the name a new file.
TEST(Veze, SimbolickaSePiseKrozTvrdaZadrzavaStaro)
{
    privremeni_folder f;
    ASSERT_EQ(::mkdir(f.fajl("A").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(f.fajl("B").c_str(), 0755), 0);
    zapisi_bajtove(f.fajl("A/pravi.srt"), "staro");
    ASSERT_EQ(::symlink("../A/pravi.srt", f.fajl("B/veza.srt").c_str()), 0);
    ASSERT_EQ(::link(f.fajl("A/pravi.srt").c_str(), f.fajl("A/druga.srt").c_str()), 0);

    zapisi_fajl(f.fajl("B/veza.srt"), "novo");

    EXPECT_EQ(procitaj_bajtove(f.fajl("A/pravi.srt")), "novo");
    EXPECT_TRUE(S_ISLNK(lstat_ili_nista(f.fajl("B/veza.srt")).st_mode));
    EXPECT_EQ(procitaj_bajtove(f.fajl("A/druga.srt")), "staro");
    EXPECT_EQ(sadrzaj(f.fajl("A")), (std::set<std::string>{"druga.srt", "pravi.srt"}));
    EXPECT_EQ(sadrzaj(f.fajl("B")), std::set<std::string>{"veza.srt"});
}

// A new file left by a save that was killed is removed by the next save in
// its folder; one that a running save still holds, and any other name, stay.
TEST(Zaostali, UbijenoPamcenjeSeCistiDrzanoOstaje)
{
    privremeni_folder f;
    const std::string zaostao = ".velmora-0123abcd-a.sub";
    const std::string drzan = ".velmora-89abcdef-b.sub";
    const std::string tudj = ".velmora-notmine!-a.sub";
    for (const std::string& ime : {zaostao, drzan, tudj})
        zapisi_bajtove(f.fajl(ime), "pola");
    int fd = ::open(f.fajl(drzan).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);

    zapisi_fajl(f.fajl("a.sub"), "novo");
    ::close(fd);

    EXPECT_EQ(sadrzaj(f.putanja()), (std::set<std::string>{"a.sub", drzan, tudj}));
}

}  // namespace
