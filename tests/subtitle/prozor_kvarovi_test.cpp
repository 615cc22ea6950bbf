// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The disk failing under the window's commands: a full disk during a save,
// a folder that takes no file, a file gone before it is read, and a settings
// file that cannot be written at close. Each gives one clear message, keeps
// what the user had, and leaves a window that goes on working.
#include "subtitle/prozor_editor.h"

#include <QDir>

#include <cerrno>
#include <sys/stat.h>

namespace {

using Kvarovi = EditorTest;

std::vector<std::string> redovi_dokumenta()
{
    return stavke(kontrole().linije);
}

// The names in the test folder, to show no temporary file stays behind.
QStringList imena_u(const std::string& folder)
{
    return QDir(QString::fromStdString(folder))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A document of `n` entries of the kind, as bytes of its file.
std::string dokument(bool srt, int n)
{
    std::string s;
    for (int i = 1; i <= n; ++i) {
        if (srt)
            s += std::to_string(i) + "\r\n00:00:01,000 --> 00:00:02,000\r\nRed broj " + std::to_string(i) +
                 " sa nesto teksta\r\n\r\n";
        else
            s += "{" + std::to_string(i * 10) + "}{" + std::to_string(i * 10 + 5) + "}Red broj " + std::to_string(i) +
                 " sa nesto teksta\r\n";
    }
    return s;
}

struct pun_disk {
    const char* naziv;
    bool srt;
    int unosa;  // a small document fits the writer's buffer, a big one does not
};

void PrintTo(const pun_disk& p, std::ostream* os)
{
    *os << p.naziv;
}

class PunDisk : public EditorTest, public ::testing::WithParamInterface<pun_disk> {};

// A save that runs out of disk keeps the old file byte for byte, says
// "Stream write error." and confirms nothing; the document stays, and a
// save once there is room again writes it.
TEST_P(PunDisk, PamcenjeCuvaStariFajlIKazeTo)
{
    const pun_disk& p = GetParam();
    const std::string ekst = p.srt ? ".srt" : ".sub";
    const std::string sadrzaj = dokument(p.srt, p.unosa);
    otvori(fajl("izvor" + ekst, sadrzaj));
    ASSERT_TRUE(greske().empty());
    const std::string stari = p.srt ? std::string(tri_srt) : std::string(tri_sub);
    const std::string cilj = fajl("stari" + ekst, stari);
    const QStringList pre = imena_u(QDir::currentPath().toStdString());
    const std::vector<std::string> linije = redovi_dokumenta();

    {
        granica_fajla g(4096);
        zapamti(cilj);
    }
    ASSERT_EQ(poruke.size(), 1u);
    EXPECT_TRUE(poruke[0].greska);
    EXPECT_EQ(poruke[0].tekst, "Stream write error.");
    EXPECT_TRUE(procitaj_bajtove(cilj) == stari);
    EXPECT_EQ(imena_u(QDir::currentPath().toStdString()), pre);
    EXPECT_TRUE((p.srt ? e->grupa_editorsrt : e->grupa_editorsub)->isVisible());
    EXPECT_TRUE(e->progresbar->isHidden());
    EXPECT_TRUE(e->text_procenti->isHidden());
    EXPECT_TRUE(form_obavestenje->isHidden());
    EXPECT_EQ(redovi_dokumenta(), linije);

    poruke.clear();
    zapamti(cilj);
    ASSERT_EQ(poruke.size(), 1u);
    EXPECT_FALSE(poruke[0].greska) << poruke[0].tekst;
    EXPECT_TRUE(procitaj_bajtove(cilj) == sadrzaj.substr(0, p.srt ? sadrzaj.size() - 2 : sadrzaj.size()));
}

INSTANTIATE_TEST_SUITE_P(Velicine, PunDisk,
                         ::testing::Values(pun_disk{"srt_mali", true, 150}, pun_disk{"srt_veliki", true, 5000},
                                           pun_disk{"sub_mali", false, 150}, pun_disk{"sub_veliki", false, 5000}),
                         [](const auto& i) { return std::string(i.param.naziv); });

// A save into a folder that cannot take the file (a missing folder, or a
// regular file where the folder should be), or over a name that is no
// regular file (a named pipe, a folder): the pipe and the folder stay.
TEST_F(Kvarovi, PamcenjeUFolderKojiNePrimaFajlKazeDaGaNeMozeNapraviti)
{
    fajl("obican", "nije folder");
    for (bool srt : {true, false}) {
        const std::string ekst = srt ? ".srt" : ".sub";
        otvori(fajl("izvor" + ekst, srt ? tri_srt : tri_sub));
        ASSERT_EQ(::mkfifo(put("cev" + ekst).c_str(), 0644), 0);
        ASSERT_TRUE(QDir().mkdir(QString::fromStdString(put("folder" + ekst))));
        for (const std::string& ime :
             {put("nema/a" + ekst), put("obican/a" + ekst), put("cev" + ekst), put("folder" + ekst)}) {
            SCOPED_TRACE(ime);
            poruke.clear();
            zapamti(ime);
            ASSERT_EQ(poruke.size(), 1u);
            EXPECT_TRUE(poruke[0].greska);
            EXPECT_EQ(poruke[0].tekst, "Cannot create file " + ime + ".");
            EXPECT_TRUE((srt ? e->grupa_editorsrt : e->grupa_editorsub)->isVisible());
            EXPECT_TRUE(e->progresbar->isHidden());
            EXPECT_TRUE(form_obavestenje->isHidden());
            EXPECT_EQ(kontrole().linije.broj(), 3);
        }
        EXPECT_EQ(procitaj_bajtove(put("obican")), "nije folder");
        struct stat st {};
        EXPECT_TRUE(::lstat(put("cev" + ekst).c_str(), &st) == 0 && S_ISFIFO(st.st_mode));
        EXPECT_TRUE(::lstat(put("folder" + ekst).c_str(), &st) == 0 && S_ISDIR(st.st_mode));
        poruke.clear();
        zapamti(put("dobar" + ekst));
        ASSERT_EQ(poruke.size(), 1u);
        EXPECT_FALSE(poruke[0].greska);
    }
}

// The file goes away between the dialog and the reader.
TEST_F(Kvarovi, FajlNestaoPreCitanjaKazeDaSeNeOtvara)
{
    for (bool srt : {true, false}) {
        const std::string ekst = srt ? ".srt" : ".sub";
        otvori(fajl("pre" + ekst, srt ? tri_srt : tri_sub));
        const std::string ime = fajl("nestaje" + ekst, srt ? tri_srt : tri_sub);
        poruke.clear();
        dijalog_otvaranja::postavi_presretac([&](dijalog_otvaranja& d) {
            EXPECT_TRUE(QFile::remove(QString::fromStdString(ime)));
            d.ime_fajla = ime;
            return true;
        });
        e->Otvori1->trigger();
        ASSERT_EQ(greske().size(), 1u);
        EXPECT_EQ(greske()[0], "Cannot open file " + ime + ".");
        EXPECT_TRUE(e->grupa_editorsrt->isHidden());
        EXPECT_TRUE(e->grupa_editorsub->isHidden());
        EXPECT_TRUE(e->progresbar->isHidden());
        EXPECT_TRUE(form_obavestenje->isHidden());

        dijalog_otvaranja::postavi_presretac([&](dijalog_otvaranja& d) {
            d.ime_fajla = put("pre" + ekst);
            return true;
        });
        e->Otvori1->trigger();
        EXPECT_EQ(greske().size(), 1u);
        EXPECT_EQ(status(1), "Memorija= 3");
    }
}

// ---- the settings file at close -------------------------------------------

struct kvar_zatvaranja {
    const char* naziv;
    korak_opcija korak;
    int greska_sistema;
    const char* poruka;
};

void PrintTo(const kvar_zatvaranja& k, std::ostream* os)
{
    *os << k.naziv;
}

class KvarPriZatvaranju : public EditorTest, public ::testing::WithParamInterface<kvar_zatvaranja> {
protected:
    // What the user sees and has: document, selection, fields, panel, status.
    std::vector<std::string> stanje() const
    {
        std::vector<std::string> s = redovi_dokumenta();
        s.push_back("izabran " + std::to_string(kontrole().lista_pozicijasrt.izabran()));
        s.push_back(tekst_polja(e->edit_memosrt));
        s.push_back(e->edit_vreme1srt->tekst());
        s.push_back(e->edit_vreme2srt->tekst());
        s.push_back(e->grupa_editorsrt->isVisible() ? "srt vidljiv" : "srt skriven");
        for (int i = 0; i < 4; ++i)
            s.push_back(status(i));
        return s;
    }
};

// The close is abandoned at whatever step the write fails: the failure is
// shown once, and the document, the window, the record in memory and the
// file on disk are as they were, with no temporary file left. Once the
// fault is gone the close succeeds and writes the record.
TEST_P(KvarPriZatvaranju, ProzorOstajeOtvorenINistaSeNeMenja)
{
    const kvar_zatvaranja& k = GetParam();
    otvori(fajl("a.srt", tri_srt));
    kontrole().lista_pozicijasrt.izaberi(2);
    e->lista_pozicijasrtClick();
    podesavanja.postavi_indeks_filtera(3);  // a change in memory, not yet on disk
    const std::vector<std::string> pre = stanje();
    const auto zapis = podesavanja.bajtovi();
    const std::string na_disku = procitaj_bajtove(put("editor.opt"));
    const QStringList imena = imena_u(QDir::currentPath().toStdString());
    poruke.clear();

    postavi_kvar_opcija([&](korak_opcija korak) { return korak == k.korak ? k.greska_sistema : 0; });
    for (int pokusaj = 1; pokusaj <= 2; ++pokusaj) {
        EXPECT_FALSE(e->close());
        EXPECT_TRUE(e->isVisible());
        ASSERT_EQ(greske().size(), static_cast<std::size_t>(pokusaj));
        EXPECT_EQ(greske().back(), k.poruka);
        EXPECT_EQ(stanje(), pre);
        EXPECT_TRUE(podesavanja.bajtovi() == zapis);
        EXPECT_TRUE(procitaj_bajtove(put("editor.opt")) == na_disku);
        EXPECT_EQ(imena_u(QDir::currentPath().toStdString()), imena);
    }
    // Each failure is followed by the question whether to close anyway,
    // answered "Ne"; no other box.
    ASSERT_EQ(poruke.size(), 4u);
    for (std::size_t i = 0; i < poruke.size(); ++i)
        EXPECT_EQ(poruke[i].pitanje, i % 2 == 1) << i;

    postavi_kvar_opcija(nullptr);
    EXPECT_TRUE(e->close());
    EXPECT_FALSE(e->isVisible());
    const std::string novo = procitaj_bajtove(put("editor.opt"));
    EXPECT_TRUE(novo == std::string(reinterpret_cast<const char*>(zapis.data()), zapis.size()));
    EXPECT_EQ(greske().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Koraci, KvarPriZatvaranju,
    ::testing::Values(kvar_zatvaranja{"otvaranje_pristup", korak_opcija::otvaranje, EACCES, "File access denied."},
                      kvar_zatvaranja{"privremeni_pun_disk", korak_opcija::privremeni, ENOSPC, "Disk full."},
                      kvar_zatvaranja{"privremeni_previse_fajlova", korak_opcija::privremeni, EMFILE,
                                      "Too many open files."},
                      kvar_zatvaranja{"pisanje_pun_disk", korak_opcija::pisanje, ENOSPC, "Disk full."},
                      kvar_zatvaranja{"pisanje_ui", korak_opcija::pisanje, EIO, "I/O error 5."},
                      kvar_zatvaranja{"zatvaranje_ui", korak_opcija::zatvaranje, EIO, "I/O error 5."},
                      kvar_zatvaranja{"zamena_pristup", korak_opcija::zamena, EACCES, "File access denied."},
                      kvar_zatvaranja{"zamena_drugi_disk", korak_opcija::zamena, EXDEV, "I/O error 18."}),
    [](const auto& i) { return std::string(i.param.naziv); });

// A folder where editor.opt should be, made while the program runs: a real
// refusal, no seam.
TEST_F(Kvarovi, FolderUmestoFajlaPodesavanjaOstavljaProzorOtvoren)
{
    ASSERT_TRUE(QFile::remove(QString::fromStdString(put("editor.opt"))));
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(put("editor.opt"))));
    EXPECT_FALSE(e->close());
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(greske(), std::vector<std::string>{"File access denied."});
    ASSERT_TRUE(QDir().rmdir(QString::fromStdString(put("editor.opt"))));
    EXPECT_TRUE(e->close());
    EXPECT_EQ(procitaj_bajtove(put("editor.opt")).size(), Tzapis_opcija::velicina);
}

}  // namespace
