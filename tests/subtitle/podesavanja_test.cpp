// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "subtitle/podesavanja.h"

#include "platforma/greske.h"
#include "pomoc/fajlovi.h"
#include "pomoc/korisnik.h"
#include "pomoc/stanje.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using bajtovi = std::vector<unsigned char>;

// Gives an empty string when the current folder has no path, as after it was removed.
std::string tekuci()
{
    char b[PATH_MAX];
    return ::getcwd(b, sizeof b) ? std::string(b) : std::string();
}

// A file that is missing or can't be opened reads as empty, the same as a file of no bytes, so the
// tests compare with the full expected content.
bajtovi procitaj(const std::string& ime)
{
    std::ifstream f(ime, std::ios::binary);
    return bajtovi(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Truncates first, so a shorter array leaves no tail of the old file.
void zapisi(const std::string& ime, const bajtovi& b)
{
    std::ofstream f(ime, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Copies the global record out, so it can be compared with a file's bytes and is not affected by
// later changes to the settings.
bajtovi zapis_kao_vektor()
{
    const auto& b = podesavanja.bajtovi();
    return bajtovi(b.begin(), b.end());
}

// Runs f and checks that it fails with exactly this code and message.
template <class F>
void ocekuj_gresku(F f, int kod, const std::string& poruka)
{
    // Both the missing exception and a wrong code are non-fatal failures, so the caller goes on
    // and can still undo what it set up. An exception of another type is not caught here and fails
    // the test through GoogleTest.
    try {
        f();
        ADD_FAILURE() << "nije bilo greske, ocekivano: " << poruka;
    } catch (const greska_ui& g) {
        EXPECT_EQ(g.kod(), kod);
        EXPECT_EQ(std::string(g.what()), poruka);
    }
}

// Every test runs in a fresh start-up folder of its own, with the record and
// the start-up folder as they are when the program starts.
class Opcije : public ::testing::Test {
protected:
    // The record, the start-up folder and the fault hook are global, so they are reset here and
    // again in TearDown; a test may then leave them in whatever state it likes.
    void SetUp() override
    {
        ASSERT_TRUE(tmp_.isValid());
        stari_ = tekuci();
        ASSERT_EQ(::chdir(QFile::encodeName(tmp_.path()).constData()), 0);
        // Asked back from the system instead of taken from tmp_, because a temporary path that
        // runs through a link reads differently once it is resolved, and the tests compare this
        // string with folder_programa.
        folder_ = tekuci();
        podesavanja = Tzapis_opcija{};
        folder_programa.clear();
        postavi_kvar_opcija({});
    }
    // Undoes what a test may have left even when it stopped early: the hook, a read-only file, the
    // current folder. The process has to be out of the folder before tmp_, destroyed after this,
    // removes it.
    void TearDown() override
    {
        postavi_kvar_opcija({});
        ::chmod(fajl().c_str(), 0644);
        ASSERT_EQ(::chdir(stari_.c_str()), 0);
        podesavanja = Tzapis_opcija{};
        folder_programa.clear();
    }

    // An absolute path, so it still names the same file after a test has changed the current
    // folder.
    std::string fajl() const { return folder_ + "/editor.opt"; }

    // Hidden is needed because the temporary files of a save start with a dot, and System because
    // Qt lists a link without a target only with it. Without these two, leftovers and broken links
    // would go unseen.
    QStringList sadrzaj_foldera() const
    {
        return QDir(QString::fromStdString(folder_))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    // A valid file with recognisable bytes everywhere.
    bajtovi dobar_fajl() const
    {
        // The multiplier is odd, so neighbouring bytes differ and a shifted or lost byte shows up:
        // byte 1 is 10, byte 2 is 17, byte 264 is 1851 mod 256 = 59.
        bajtovi b(Tzapis_opcija::velicina);
        for (std::size_t i = 0; i < b.size(); ++i)
            b[i] = static_cast<unsigned char>(i * 7 + 3);
        // The folder's length byte: the pattern would give 3, here the folder is bytes 1 to 20.
        // The loop below then gives the five flags at 256 to 260 the values 0, 1, 0, 1, 0.
        b[0] = 20;
        for (std::size_t i = 256; i <= 260; ++i)
            b[i] = i % 2;
        return b;
    }

    QTemporaryDir tmp_;
    std::string stari_;
    std::string folder_;
};

TEST_F(Opcije, PrviStartPraviFajlBajtPoBajt)
{
    ucitaj_opcije();
    EXPECT_EQ(folder_programa, folder_);
    ASSERT_LE(folder_.size(), 255u);

    // The record's layout in full: a length byte, up to 255 bytes of folder, five flags at 256 to
    // 260, three bytes that no setting uses, and a four-byte filter index at 264, lowest byte
    // first. A folder of 7 bytes gives 7 in byte 0, its text in bytes 1 to 7 and zeros up to 264.
    bajtovi ocekivano(268, 0);
    ocekivano[0] = static_cast<unsigned char>(folder_.size());
    std::copy(folder_.begin(), folder_.end(), ocekivano.begin() + 1);
    ocekivano[264] = 1;
    EXPECT_EQ(procitaj(fajl()), ocekivano);
    EXPECT_EQ(zapis_kao_vektor(), ocekivano);
    EXPECT_EQ(podesavanja.poslednji_folder(), folder_);
    EXPECT_FALSE(podesavanja.preskoci_sub() || podesavanja.preskoci_srt() || podesavanja.ekran_linija() ||
                 podesavanja.vreme_sub() || podesavanja.vreme_srt());
    EXPECT_EQ(podesavanja.indeks_filtera(), 1);
    EXPECT_EQ(sadrzaj_foldera(), QStringList{"editor.opt"}) << "privremeni fajl je ostao";

    // The next start reads the file as it is and leaves it alone.
    podesavanja = Tzapis_opcija{};
    ucitaj_opcije();
    EXPECT_EQ(zapis_kao_vektor(), ocekivano);
}

// The record has room for 255 bytes of folder, while folder_programa keeps the whole path. The
// file must be looked for through the whole path, or a long folder would lose its settings at each
// start.
TEST_F(Opcije, DugFolderSeSeceAliSeFajlNalazi)
{
    std::string dug = folder_;
    // Each turn adds 61 bytes: a folder of 20 grows through 81, 142, 203 and 264 to 325, well past
    // the 255 that fit.
    while (dug.size() <= 300) {
        dug += "/" + std::string(60, 'd');
        ASSERT_EQ(::mkdir(dug.c_str(), 0755), 0);
    }
    ASSERT_EQ(::chdir(dug.c_str()), 0);
    dug = tekuci();

    ucitaj_opcije();
    EXPECT_EQ(folder_programa, dug);
    EXPECT_EQ(podesavanja.bajtovi()[0], 255);
    EXPECT_EQ(podesavanja.poslednji_folder(), dug.substr(0, 255));

    // Found again at the next start: a changed byte in it is read, not
    // replaced by the defaults.
    bajtovi b = procitaj(dug + "/editor.opt");
    ASSERT_EQ(b.size(), 268u);
    // The flag behind ekran_linija, which is 0 in the defaults, so reading it as set proves that
    // the file was used.
    b[258] = 1;
    zapisi(dug + "/editor.opt", b);
    podesavanja = Tzapis_opcija{};
    ucitaj_opcije();
    EXPECT_TRUE(podesavanja.ekran_linija());
    EXPECT_EQ(zapis_kao_vektor(), b);
}

TEST_F(Opcije, NepostavljeniBajtoviSeCuvajuIPisu)
{
    bajtovi b = dobar_fajl();
    // Longer than the "/x/" set later: the new folder overwrites only bytes 0 to 3, and the tail
    // of this one must stay in bytes 4 to 22.
    const std::string dug = "/jedan/dugacak/folder/";
    b[0] = static_cast<unsigned char>(dug.size());
    std::copy(dug.begin(), dug.end(), b.begin() + 1);
    b[261] = 0xAA;
    b[262] = 0xBB;
    b[263] = 0xCC;
    zapisi(fajl(), b);
    ucitaj_opcije();

    podesavanja.postavi_poslednji_folder("/x/");
    EXPECT_EQ(podesavanja.poslednji_folder(), "/x/");
    zapamti_opcije();

    bajtovi ocekivano = b;
    ocekivano[0] = 3;
    ocekivano[1] = '/';
    ocekivano[2] = 'x';
    ocekivano[3] = '/';
    EXPECT_EQ(procitaj(fajl()), ocekivano);
}

// A short file is an error, yet the bytes that did arrive stay in the record and the rest is zero.
// The defaults are not put in: the filter index stays 0, not 1.
TEST_F(Opcije, KratakFajlDajeCitanjePrekoKraja)
{
    const bajtovi deset{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    zapisi(fajl(), deset);
    ocekuj_gresku([] { ucitaj_opcije(); }, 100, "Read beyond end of file");

    bajtovi ocekivano(268, 0);
    std::copy(deset.begin(), deset.end(), ocekivano.begin());
    EXPECT_EQ(zapis_kao_vektor(), ocekivano);

    // The failed load does not block saving, and the file grows from 10 bytes to a full record.
    zapamti_opcije();
    EXPECT_EQ(procitaj(fajl()), ocekivano);
}

// Bytes past the record are no error when loading; the next save drops them, so the file shrinks
// from 300 bytes to 268.
TEST_F(Opcije, DuziFajlSeCitaDo268ISeSkracuje)
{
    bajtovi b = dobar_fajl();
    b.resize(300, 0x55);
    zapisi(fajl(), b);
    ucitaj_opcije();
    const bajtovi prvih(b.begin(), b.begin() + 268);
    EXPECT_EQ(zapis_kao_vektor(), prvih);
    zapamti_opcije();
    EXPECT_EQ(procitaj(fajl()), prvih);
}

// The hook answers for each step: a non-zero errno makes that step fail, 0 lets it go on. Here
// opening fails at the start and at both saves, and each call must report it anew.
TEST_F(Opcije, OdbijenPristupPriStartuIPriSvakomZatvaranju)
{
    const bajtovi b = dobar_fajl();
    zapisi(fajl(), b);
    postavi_kvar_opcija([](korak_opcija k) { return k == korak_opcija::otvaranje ? EACCES : 0; });

    ocekuj_gresku([] { ucitaj_opcije(); }, 5, "File access denied");
    EXPECT_EQ(folder_programa, folder_);
    // All zero, not the defaults: those are for a file that isn't there, and this one only refuses
    // to open.
    EXPECT_EQ(zapis_kao_vektor(), bajtovi(268, 0));
    ocekuj_gresku([] { zapamti_opcije(); }, 5, "File access denied");
    ocekuj_gresku([] { zapamti_opcije(); }, 5, "File access denied");
    EXPECT_EQ(procitaj(fajl()), b);

    // With the fault gone, the save writes the record as it stands, here the zeros left by the
    // failed load.
    postavi_kvar_opcija({});
    zapamti_opcije();
    EXPECT_EQ(procitaj(fajl()), bajtovi(268, 0));
}

// The same refusal as above from real permissions instead of the hook. The file could be read, but
// the load needs more than reading and fails with the same code.
TEST_F(Opcije, FajlSamoZaCitanjeSeOdbija)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root ne postuje prava pristupa";
    const bajtovi b = dobar_fajl();
    zapisi(fajl(), b);
    ASSERT_EQ(::chmod(fajl().c_str(), 0444), 0);
    ocekuj_gresku([] { ucitaj_opcije(); }, 5, "File access denied");
    EXPECT_EQ(zapis_kao_vektor(), bajtovi(268, 0));
    ocekuj_gresku([] { zapamti_opcije(); }, 5, "File access denied");
    EXPECT_EQ(procitaj(fajl()), b);
    ASSERT_EQ(::chmod(fajl().c_str(), 0644), 0);
    zapamti_opcije();
    EXPECT_EQ(procitaj(fajl()), bajtovi(268, 0));
}

// A folder in the file's place is refused, but unlike a refused file it leaves the defaults in the
// record.
TEST_F(Opcije, FolderImenaEditorOptNijeFajl)
{
    ASSERT_EQ(::mkdir(fajl().c_str(), 0755), 0);
    ocekuj_gresku([] { ucitaj_opcije(); }, 5, "File access denied");
    // The defaults were built before the write failed.
    EXPECT_EQ(podesavanja.poslednji_folder(), folder_);
    EXPECT_EQ(podesavanja.indeks_filtera(), 1);
    struct stat st {};
    ASSERT_EQ(::stat(fajl().c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(sadrzaj_foldera(), QStringList{"editor.opt"});
}

struct kvar_slucaj {
    // Becomes part of the test's name, so it must be unique in its list and hold only letters,
    // digits and underscores.
    const char* opis;
    korak_opcija korak;
    // The errno the hook returns at `korak`; `kod` and `poruka` are what the caller must see for
    // it.
    int greska_sistema;
    int kod;
    const char* poruka;
};

class KvarPamcenja : public Opcije, public ::testing::WithParamInterface<kvar_slucaj> {};

// Whatever step of a save fails, the old editor.opt is left whole and no
// temporary file stays behind.
TEST_P(KvarPamcenja, StariFajlOstajeCeo)
{
    const kvar_slucaj& s = GetParam();
    const bajtovi b = dobar_fajl();
    zapisi(fajl(), b);
    ucitaj_opcije();
    // Makes the record differ from the file; otherwise a save that did go through would look like
    // an untouched old file.
    podesavanja.postavi_indeks_filtera(3);
    postavi_kvar_opcija([&s](korak_opcija k) { return k == s.korak ? s.greska_sistema : 0; });

    ocekuj_gresku([] { zapamti_opcije(); }, s.kod, s.poruka);
    EXPECT_EQ(procitaj(fajl()), b);
    EXPECT_EQ(sadrzaj_foldera(), QStringList{"editor.opt"});

    // The same record is saved once the fault is gone, so the failed attempt has not spoiled it.
    postavi_kvar_opcija({});
    zapamti_opcije();
    EXPECT_EQ(procitaj(fajl()), zapis_kao_vektor());
}

// Several errnos share one code: no space or quota gives 101, a refusal 5, a bad path 3, too many
// open files 4. The others keep their own number as the code and in the message. EIO is itself 5,
// the code of a refusal, so only the text "I/O error 5" tells those two apart.
INSTANTIATE_TEST_SUITE_P(
    Koraci, KvarPamcenja,
    ::testing::Values(kvar_slucaj{"PunDisk", korak_opcija::pisanje, ENOSPC, 101, "Disk full"},
                      kvar_slucaj{"Kvota", korak_opcija::pisanje, EDQUOT, 101, "Disk full"},
                      kvar_slucaj{"GreskaDiska", korak_opcija::pisanje, EIO, EIO, "I/O error 5"},
                      kvar_slucaj{"Odbijeno", korak_opcija::otvaranje, EPERM, 5, "File access denied"},
                      kvar_slucaj{"SamoCitanje", korak_opcija::otvaranje, EROFS, 5, "File access denied"},
                      kvar_slucaj{"NijeFolder", korak_opcija::otvaranje, ENOTDIR, 3, "Invalid filename"},
                      kvar_slucaj{"PredugackoIme", korak_opcija::otvaranje, ENAMETOOLONG, 3, "Invalid filename"},
                      kvar_slucaj{"MnogoFajlova", korak_opcija::privremeni, EMFILE, 4, "Too many open files"},
                      kvar_slucaj{"MnogoFajlovaSistem", korak_opcija::otvaranje, ENFILE, 4, "Too many open files"},
                      kvar_slucaj{"Zatvaranje", korak_opcija::zatvaranje, EIO, EIO, "I/O error 5"},
                      kvar_slucaj{"Zamena", korak_opcija::zamena, EBUSY, EBUSY, "I/O error 16"}),
    [](const auto& info) { return std::string(info.param.opis); });

struct kvar_ucitavanja {
    const char* opis;
    korak_opcija korak;
    int greska_sistema;
    int kod;
    const char* poruka;
    // Whether the whole record was in before the step failed. When it was not, the record must be
    // all zero.
    bool zapis_procitan;
};

class KvarUcitavanja : public Opcije, public ::testing::WithParamInterface<kvar_ucitavanja> {};

// A failed load may change the record but not the file. Only a failing close comes late enough for
// the bytes read to stay in the record.
TEST_P(KvarUcitavanja, ZapisOstajeKolikoJeStiglo)
{
    const kvar_ucitavanja& s = GetParam();
    const bajtovi b = dobar_fajl();
    zapisi(fajl(), b);
    postavi_kvar_opcija([&s](korak_opcija k) { return k == s.korak ? s.greska_sistema : 0; });
    ocekuj_gresku([] { ucitaj_opcije(); }, s.kod, s.poruka);
    EXPECT_EQ(zapis_kao_vektor(), s.zapis_procitan ? b : bajtovi(268, 0));
    EXPECT_EQ(procitaj(fajl()), b);
}

// "NemaFajla" returns ENOENT for a file that is there: the load must report it, not take it for a
// first start and write the defaults over the old settings.
INSTANTIATE_TEST_SUITE_P(
    Koraci, KvarUcitavanja,
    ::testing::Values(kvar_ucitavanja{"NemaFajla", korak_opcija::otvaranje, ENOENT, 2, "File not found", false},
                      kvar_ucitavanja{"Zakljucan", korak_opcija::otvaranje, EAGAIN, EAGAIN, "I/O error 11", false},
                      kvar_ucitavanja{"Citanje", korak_opcija::citanje, EIO, EIO, "I/O error 5", false},
                      kvar_ucitavanja{"Zatvaranje", korak_opcija::zatvaranje, EBADF, EBADF, "I/O error 9", true}),
    [](const auto& info) { return std::string(info.param.opis); });

// With no editor.opt yet, its creation fails at the temporary file. The defaults are already in
// the record by then, and the folder stays empty.
TEST_F(Opcije, NemaNovogFajlaUFolderuKojiGaNePrima)
{
    postavi_kvar_opcija([](korak_opcija k) { return k == korak_opcija::privremeni ? EACCES : 0; });
    ocekuj_gresku([] { ucitaj_opcije(); }, 5, "File access denied");
    EXPECT_EQ(podesavanja.indeks_filtera(), 1);
    EXPECT_TRUE(sadrzaj_foldera().isEmpty());
}

// The same fault as above, but here the file exists, so the save succeeds by writing into it. The
// 300 bytes to start with check that writing in place also cuts the file to the record's length.
TEST_F(Opcije, PostojeciFajlSePiseNaMestuKadFolderNePrimaNoviFajl)
{
    bajtovi b = dobar_fajl();
    b.resize(300, 0x55);
    zapisi(fajl(), b);
    ucitaj_opcije();
    podesavanja.postavi_vreme_srt(true);
    postavi_kvar_opcija([](korak_opcija k) { return k == korak_opcija::privremeni ? EACCES : 0; });
    zapamti_opcije();
    EXPECT_EQ(procitaj(fajl()), zapis_kao_vektor());
    EXPECT_EQ(sadrzaj_foldera(), QStringList{"editor.opt"});
}

// Written in place through a journal in the state folder, which goes once
// the record is in; a state folder that cannot take the journal refuses the
// save before editor.opt is touched.
TEST_F(Opcije, NaMestuKrozZurnal)
{
    zapisi(fajl(), dobar_fajl());
    ucitaj_opcije();
    podesavanja.postavi_vreme_srt(true);
    postavi_kvar_opcija([](korak_opcija k) { return k == korak_opcija::privremeni ? EACCES : 0; });
    zapamti_opcije();
    EXPECT_EQ(procitaj(fajl()), zapis_kao_vektor());
    // Nothing may be left in the state folder after a save that went well.
    EXPECT_TRUE(QDir(QString::fromStdString(folder_stanja_testa()))
                    .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

    const std::string koren = folder_ + "/stanje";
    ASSERT_EQ(::mkdir(koren.c_str(), 0755), 0);
    zapisi(koren + "/velmora", bajtovi{});  // a file where the folder should be
    // Never null here: the environment in pomoc/stanje.cpp sets the variable before the first
    // test. It is put back below, as later tests in this process use it too.
    const std::string staro_okruzenje = std::getenv("XDG_STATE_HOME");
    ::setenv("XDG_STATE_HOME", koren.c_str(), 1);
    // Taken after the first save, with vreme_srt set; the flag is then cleared so that any write
    // to the file would show.
    const bajtovi pre = procitaj(fajl());
    podesavanja.postavi_vreme_srt(false);
    // Any code will do here; what matters is that the save is refused. The check is non-fatal, so
    // the variable is restored in either case.
    EXPECT_THROW(zapamti_opcije(), greska_ui);
    ::setenv("XDG_STATE_HOME", staro_okruzenje.c_str(), 1);
    EXPECT_EQ(procitaj(fajl()), pre);
    EXPECT_EQ(sadrzaj_foldera(), (QStringList{"editor.opt", "stanje"}));
}

// Renaming a new file over the link would put a plain file in its place and leave the target old.
// lstat is used because stat would follow the link and report on the target.
TEST_F(Opcije, VezaOstajeVeza)
{
    const std::string pravi = folder_ + "/pravi.opt";
    zapisi(pravi, dobar_fajl());
    ASSERT_EQ(::symlink(pravi.c_str(), fajl().c_str()), 0);
    ucitaj_opcije();
    podesavanja.postavi_preskoci_sub(true);
    zapamti_opcije();
    struct stat st {};
    ASSERT_EQ(::lstat(fajl().c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(procitaj(pravi), zapis_kao_vektor());
}

// A link to a file not there yet: the start makes that file with the
// defaults and the close writes it, the link staying a link. A link into a
// folder that does not exist fails as a missing file does, and stays.
TEST_F(Opcije, VezaBezFajlaPraviFajlNaKojiPokazuje)
{
    const std::string pravi = folder_ + "/pravi.opt";
    ASSERT_EQ(::symlink(pravi.c_str(), fajl().c_str()), 0);
    ucitaj_opcije();
    EXPECT_EQ(procitaj(pravi), zapis_kao_vektor());
    // Checked on its own, because the comparison above would also hold for two values that are
    // both wrong in length.
    EXPECT_EQ(procitaj(pravi).size(), Tzapis_opcija::velicina);
    podesavanja.postavi_ekran_linija(true);
    zapamti_opcije();
    struct stat st {};
    ASSERT_EQ(::lstat(fajl().c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(procitaj(pravi), zapis_kao_vektor());
    EXPECT_EQ(sadrzaj_foldera(), (QStringList{"editor.opt", "pravi.opt"}));

    // Removes only the link; pravi.opt stays, which is why the last listing still has it.
    ASSERT_EQ(::unlink(fajl().c_str()), 0);
    ASSERT_EQ(::symlink((folder_ + "/nema/pravi.opt").c_str(), fajl().c_str()), 0);
    ocekuj_gresku([] { zapamti_opcije(); }, 2, "File not found");
    ASSERT_EQ(::lstat(fajl().c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(sadrzaj_foldera(), (QStringList{"editor.opt", "pravi.opt"}));
}

// Root's save of a user's editor.opt leaves it the user's.
TEST_F(Opcije, PravaStarogFajlaOstaju)
{
    zapisi(fajl(), dobar_fajl());
    // Changes the owner only when the tests run as root; for a normal user these are already their
    // own ids.
    ASSERT_EQ(::chown(fajl().c_str(), uid_korisnika(), gid_korisnika()), 0);
    ASSERT_EQ(::chmod(fajl().c_str(), 0640), 0);
    ucitaj_opcije();
    zapamti_opcije();
    struct stat st {};
    ASSERT_EQ(::stat(fajl().c_str(), &st), 0);
    // The mask drops the file type and leaves the permission bits; 0640 must survive even where
    // the save puts a new file in the old one's place.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(st.st_uid, uid_korisnika());
    EXPECT_EQ(st.st_gid, gid_korisnika());
}

// A start-up folder that no longer exists gives no path at all; the save must
// not fall back to the root folder.
TEST_F(Opcije, NestaliStartniFolder)
{
    const std::string pod = folder_ + "/nestaje";
    ASSERT_EQ(::mkdir(pod.c_str(), 0755), 0);
    ASSERT_EQ(::chdir(pod.c_str()), 0);
    // The process now stands in a folder without a name, so asking for the current path fails.
    ASSERT_EQ(::rmdir(pod.c_str()), 0);
    // The machine may already have such a file, and then finding it after the save proves nothing.
    const bool bio_u_korenu = ::access("/editor.opt", F_OK) == 0;

    ocekuj_gresku([] { ucitaj_opcije(); }, 2, "File not found");
    EXPECT_TRUE(folder_programa.empty());
    // With an empty folder_programa, joining folder and name would give "/editor.opt". The save
    // must stop before that, with a code different from the load's.
    ocekuj_gresku([] { zapamti_opcije(); }, 3, "Invalid filename");
    if (!bio_u_korenu) {
        EXPECT_NE(::access("/editor.opt", F_OK), 0);
    }
}

// Any non-zero byte reads as set, be it 255, 2 or 0x80. The raw byte stays in the record until its
// own setter is called, so 260 is still 0x80 at the end.
TEST_F(Opcije, ZastavicaRazlicitaOdNuleJePostavljena)
{
    bajtovi b(268, 0);
    b[256] = 255;
    b[257] = 0;
    b[258] = 2;
    b[259] = 1;
    b[260] = 0x80;
    zapisi(fajl(), b);
    ucitaj_opcije();
    EXPECT_TRUE(podesavanja.preskoci_sub());
    EXPECT_FALSE(podesavanja.preskoci_srt());
    EXPECT_TRUE(podesavanja.ekran_linija());
    EXPECT_TRUE(podesavanja.vreme_sub());
    EXPECT_TRUE(podesavanja.vreme_srt());

    // What the program stores is always 0 or 1.
    podesavanja.postavi_preskoci_sub(true);
    podesavanja.postavi_preskoci_srt(true);
    podesavanja.postavi_ekran_linija(false);
    EXPECT_EQ(podesavanja.bajtovi()[256], 1);
    EXPECT_EQ(podesavanja.bajtovi()[257], 1);
    EXPECT_EQ(podesavanja.bajtovi()[258], 0);
    EXPECT_EQ(podesavanja.bajtovi()[260], 0x80);
}

// The index is a signed 32-bit number, lowest byte first, taken without a range check: E8 03 00 00
// is 232 + 3 * 256 = 1000, and four FF bytes are -1. A load and a save give back the same bytes.
TEST_F(Opcije, IndeksFilteraSeUzimaKakavJe)
{
    struct slucaj {
        bajtovi na_disku;
        std::int32_t indeks;
    };
    const slucaj slucajevi[] = {{{0xFF, 0xFF, 0xFF, 0xFF}, -1},
                                {{0xE8, 0x03, 0x00, 0x00}, 1000},
                                {{0x00, 0x00, 0x00, 0x80}, INT_MIN},
                                {{0x04, 0x00, 0x00, 0x00}, 4}};
    for (const slucaj& s : slucajevi) {
        bajtovi b(268, 0);
        std::copy(s.na_disku.begin(), s.na_disku.end(), b.begin() + 264);
        zapisi(fajl(), b);
        podesavanja = Tzapis_opcija{};
        ucitaj_opcije();
        EXPECT_EQ(podesavanja.indeks_filtera(), s.indeks);
        zapamti_opcije();
        EXPECT_EQ(procitaj(fajl()), b);

        // The other way round: the setter alone, on a blank record, must produce the bytes that
        // were read.
        podesavanja = Tzapis_opcija{};
        podesavanja.postavi_indeks_filtera(s.indeks);
        EXPECT_TRUE(std::equal(s.na_disku.begin(), s.na_disku.end(), podesavanja.bajtovi().begin() + 264));
    }
}

}  // namespace

namespace {

// In place (the folder takes no new file), the whole record is reserved
// before any old byte changes: a file size limit below 268 bytes leaves a
// short old file byte for byte.
TEST_F(Opcije, NaMestuGranicaVelicineOstavljaStariFajl)
{
    const bajtovi staro(10, 0x42);
    zapisi(fajl(), staro);
    // Set by hand in place of a load, which would fail on a 10-byte file. The save takes its path
    // from here.
    folder_programa = folder_;
    postavi_kvar_opcija([](korak_opcija k) { return k == korak_opcija::privremeni ? EACCES : 0; });
    {
        // The limit lies between the old 10 bytes and the record's 268, so the old content fits
        // and the new does not. It is held only for this block.
        granica_fajla g(100);
        ocekuj_gresku([] { zapamti_opcije(); }, EFBIG, "I/O error " + std::to_string(EFBIG));
    }
    EXPECT_EQ(procitaj(fajl()), staro);
    EXPECT_EQ(sadrzaj_foldera(), QStringList{"editor.opt"});
}

// A temporary file left by a killed save is removed by the next save; one
// of a running process, and a fresh one, stay.
TEST_F(Opcije, ZaostaliPrivremeniFajlSeBrise)
{
    pid_t mrtav = ::fork();
    ASSERT_GE(mrtav, 0);
    if (mrtav == 0)
        ::_exit(0);
    // Once waited for, the child is gone from the process table, so its number stands for a
    // process that no longer runs.
    ASSERT_EQ(::waitpid(mrtav, nullptr, 0), mrtav);
    const std::string zaostao = ".editor.opt." + std::to_string(mrtav) + ".0";
    const std::string svez = ".editor.opt." + std::to_string(mrtav) + ".1";
    const std::string ziv = ".editor.opt.1.0";  // init never goes away
    for (const std::string& ime : {zaostao, svez, ziv})
        zapisi(folder_ + "/" + ime, bajtovi(5, 1));
    // An hour back, given to two of the three files. Only `zaostao` is both old and of a dead
    // process; `svez` is too fresh and `ziv` belongs to a live one, so each condition is checked
    // alone.
    const timespec staro[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (folder_ + "/" + zaostao).c_str(), staro, 0), 0);
    ASSERT_EQ(::utimensat(AT_FDCWD, (folder_ + "/" + ziv).c_str(), staro, 0), 0);
    folder_programa = folder_;
    zapamti_opcije();
    QStringList ocekivano{QString::fromStdString(svez), QString::fromStdString(ziv), "editor.opt"};
    QStringList imena = sadrzaj_foldera();
    // Both lists are sorted the same way, since the place of the names depends on the process
    // number and the listing's own order.
    ocekivano.sort();
    imena.sort();
    EXPECT_EQ(imena, ocekivano);
}

}  // namespace
