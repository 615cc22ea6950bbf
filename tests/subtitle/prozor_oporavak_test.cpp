// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery copy in the window: when it is written and removed, what a
// start offers and what each answer does, a copy of a running instance, a
// damaged copy, and a state folder that takes nothing or lets nothing go.
#include "oporavak/kopija_oporavka.h"
#include "pomoc/korisnik.h"
#include "pomoc/stanje.h"
#include "prozor_editor.h"
#include "subtitle/oporavak.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sys/stat.h>

namespace {

constexpr int interval = 150;

std::set<std::string> u_stanju()
{
    std::set<std::string> imena;
    for (const auto& u : std::filesystem::directory_iterator(folder_stanja_testa()))
        imena.insert(u.path().filename().string());
    return imena;
}

// The copy files (neither lock nor record).
std::vector<std::string> kopije()
{
    std::vector<std::string> k;
    for (const std::string& ime : u_stanju())
        if (!ime.ends_with(".brava") && !ime.ends_with(".zapis"))
            k.push_back(folder_stanja_testa() + "/" + ime);
    return k;
}

std::string zapis_kopije()
{
    for (const std::string& ime : u_stanju())
        if (ime.ends_with(".zapis"))
            return folder_stanja_testa() + "/" + ime;
    return {};
}

class Oporavak : public EditorTest {
protected:
    void SetUp() override
    {
        ::setenv("VELMORA_OPORAVAK_MS", std::to_string(interval).c_str(), 1);
        EditorTest::SetUp();
        oporavak_dokumenta::postavi_odgovor([this](const std::string& p) {
            pitanja.push_back(p);
            return odgovor;
        });
    }
    void TearDown() override
    {
        o.reset();
        oporavak_dokumenta::postavi_odgovor(nullptr);
        for (const std::string& ime : u_stanju())
            std::filesystem::remove(folder_stanja_testa() + "/" + ime);
        EditorTest::TearDown();
    }

    // The user's file, opened and its first entry's text changed.
    void izmeni_otvoreni(std::string_view bajtovi = tri_srt)
    {
        original = fajl("film.srt", bajtovi);
        otvori(original);
        prekucaj(e->edit_memosrt, ("Izmena " + std::to_string(++izmena)).c_str());
        fokus(e->lista_pozicijasrt);
    }
    // The instance goes as a killed one would leave it: its copy stays,
    // its lock goes.
    void kraj_instance() { o.reset(); }
    static void cekaj_interval(int puta = 3) { QTest::qWait(interval * puta); }

    std::unique_ptr<oporavak_dokumenta> o;
    int izmena = 0;
    std::vector<std::string> pitanja;
    odgovor_oporavka odgovor = odgovor_oporavka::ne;
    std::string original;
};

TEST_F(Oporavak, KopijaSePiseSamoUzIzmeneIJeBajtPoBajtKaoPamcenje)
{
    o = std::make_unique<oporavak_dokumenta>(e);
    original = fajl("film.srt", tri_srt);
    otvori(original);
    struct stat pre {};
    ASSERT_EQ(::stat(original.c_str(), &pre), 0);
    cekaj_interval();
    EXPECT_TRUE(kopije().empty()) << "bez izmena nema kopije";

    prekucaj(e->edit_memosrt, "Izmenjeno");
    fokus(e->lista_pozicijasrt);
    cekaj_interval();
    ASSERT_EQ(kopije().size(), 1u);
    const std::string kopija = procitaj_bajtove(kopije()[0]);
    const std::optional<zapis_oporavka> z = zapis_iz_bajtova(procitaj_bajtove(zapis_kopije()));
    ASSERT_TRUE(z);
    EXPECT_EQ(z->original, original);
    EXPECT_TRUE(z->ima_original);
    EXPECT_EQ(z->velicina_originala, tri_srt.size());
    EXPECT_EQ(z->mtime_originala_ns, pre.st_mtim.tv_sec * 1000000000LL + pre.st_mtim.tv_nsec);
    EXPECT_EQ(z->vrsta, "srt");
    EXPECT_EQ(z->kodna_strana, "");
    // The user's file is not touched.
    EXPECT_EQ(procitaj_bajtove(original), tri_srt);
    struct stat posle {};
    ASSERT_EQ(::stat(original.c_str(), &posle), 0);
    EXPECT_EQ(posle.st_mtim.tv_nsec, pre.st_mtim.tv_nsec);

    // Byte for byte what a save writes; the save removes the copy.
    zapamti(put("sacuvano.srt"));
    EXPECT_EQ(procitaj_bajtove(put("sacuvano.srt")), kopija);
    EXPECT_TRUE(kopije().empty());
    EXPECT_EQ(zapis_kopije(), "");
    // A close after the save leaves nothing.
    o.reset();
    EXPECT_EQ(u_stanju(), std::set<std::string>{});
}

TEST_F(Oporavak, NoviDokumentUklanjaKopijuZatvaranjeSaIzmenamaJeCuva)
{
    o = std::make_unique<oporavak_dokumenta>(e);
    izmeni_otvoreni();
    cekaj_interval();
    ASSERT_EQ(kopije().size(), 1u);
    e->NoviSUB1->trigger();
    EXPECT_TRUE(kopije().empty());

    // A change in the last moments before a close is in the copy it keeps.
    izmeni_otvoreni();
    kraj_instance();
    ASSERT_EQ(kopije().size(), 1u);
    EXPECT_NE(procitaj_bajtove(kopije()[0]).find("Izmena 2"), std::string::npos);
    EXPECT_EQ(procitaj_bajtove(original), tri_srt);
}

// At the next start each answer does what it says; "Da" gives the document
// byte for byte, named after the user's file, which is not written.
TEST_F(Oporavak, PonudaPriStartuDaNeObrisi)
{
    o = std::make_unique<oporavak_dokumenta>(e);
    izmeni_otvoreni();
    cekaj_interval();
    const std::string kopija = procitaj_bajtove(kopije()[0]);
    const std::optional<zapis_oporavka> z = zapis_iz_bajtova(procitaj_bajtove(zapis_kopije()));
    ASSERT_TRUE(z);
    kraj_instance();
    e->NoviSRT1->trigger();

    for (odgovor_oporavka a : {odgovor_oporavka::ne, odgovor_oporavka::da}) {
        pitanja.clear();
        odgovor = a;
        o = std::make_unique<oporavak_dokumenta>(e);
        const bool vraceno = o->ponudi_kopije();
        ASSERT_EQ(pitanja.size(), 1u);
        char vreme[32];
        const std::time_t t = static_cast<std::time_t>(z->vreme);
        std::strftime(vreme, sizeof vreme, "%d.%m.%Y %H:%M:%S", std::localtime(&t));
        EXPECT_EQ(pitanja[0], "Pronadjena je kopija nesacuvanog rada (" + original + ", " + vreme + "). Vratiti je?");
        EXPECT_EQ(vraceno, a == odgovor_oporavka::da);
        if (a == odgovor_oporavka::ne) {
            EXPECT_EQ(e->ime_dokumenta(), "");
            EXPECT_EQ(kopije().size(), 1u);
            kraj_instance();
        }
    }
    EXPECT_EQ(e->ime_dokumenta(), original);
    EXPECT_EQ(e->vrsta_dokumenta(), "srt");
    EXPECT_EQ(procitaj_bajtove(original), tri_srt);
    EXPECT_TRUE(greske().empty());
    vrsta_srt.zapamti(put("vraceno.srt"));
    EXPECT_EQ(procitaj_bajtove(put("vraceno.srt")), kopija);
    // The work taken back is unsaved work of this instance now: a kill keeps
    // it, a save removes it.
    EXPECT_EQ(kopije().size(), 1u);
    zapamti(original);
    EXPECT_EQ(procitaj_bajtove(original), kopija);
    EXPECT_TRUE(kopije().empty());

    // Obrisi deletes it.
    izmeni_otvoreni();
    kraj_instance();
    pitanja.clear();
    odgovor = odgovor_oporavka::obrisi;
    o = std::make_unique<oporavak_dokumenta>(e);
    EXPECT_FALSE(o->ponudi_kopije());
    EXPECT_EQ(pitanja.size(), 1u);
    EXPECT_EQ(u_stanju(), std::set<std::string>{});
}

// A SUB document in a code page the user chose comes back byte for byte,
// in that code page.
TEST_F(Oporavak, SubUIzabranojKodnojStraniSeVracaUNjoj)
{
    o = std::make_unique<oporavak_dokumenta>(e);
    original = fajl("film.sub", "{100}{130}\xC4\xE0|\xED\xE5\r\n{200}{250}Drugi\r\n");
    otvori(original);
    e->kodne_strane1[2]->trigger();
    ASSERT_EQ(trenutna_kodna_strana(), kodna_strana::windows1251);
    prekucaj(e->edit_memosub, "novo");
    fokus(e->lista_pozicijasub);
    cekaj_interval();
    ASSERT_EQ(kopije().size(), 1u);
    const std::string kopija = procitaj_bajtove(kopije()[0]);
    EXPECT_EQ(kopija, "{100}{130}novo\r\n{200}{250}Drugi\r\n");
    kraj_instance();
    e->NoviSRT1->trigger();
    ASSERT_EQ(trenutna_kodna_strana(), kodna_strana::utf8);

    odgovor = odgovor_oporavka::da;
    o = std::make_unique<oporavak_dokumenta>(e);
    ASSERT_TRUE(o->ponudi_kopije());
    EXPECT_EQ(e->vrsta_dokumenta(), "sub");
    EXPECT_EQ(e->ime_dokumenta(), original);
    EXPECT_EQ(trenutna_kodna_strana(), kodna_strana::windows1251);
    EXPECT_FALSE(e->automatski1->isChecked());
    vrsta_sub.zapamti(put("vraceno.sub"));
    EXPECT_EQ(procitaj_bajtove(put("vraceno.sub")), kopija);
}

// Another instance that runs holds its copy: it is not offered.
TEST_F(Oporavak, KopijaZiveInstanceSeNeNudi)
{
    o = std::make_unique<oporavak_dokumenta>(e);
    izmeni_otvoreni();
    cekaj_interval();
    ASSERT_EQ(kopije().size(), 1u);
    oporavak_dokumenta druga(e);
    EXPECT_FALSE(druga.ponudi_kopije());
    EXPECT_TRUE(pitanja.empty());
}

// A damaged copy or record is offered for deletion, never opened.
TEST_F(Oporavak, OstecenaKopijaSeNudiZaBrisanje)
{
    for (bool osteti_zapis : {false, true}) {
        for (bool obrisi : {false, true}) {
            SCOPED_TRACE(std::string(osteti_zapis ? "zapis" : "kopija") + (obrisi ? ", obrisi" : ", ostavi"));
            o = std::make_unique<oporavak_dokumenta>(e);
            izmeni_otvoreni();
            kraj_instance();
            e->NoviSRT1->trigger();
            const std::string p = osteti_zapis ? zapis_kopije() : kopije()[0];
            std::string b = procitaj_bajtove(p);
            b[b.size() / 2] ^= 1;
            zapisi_bajtove(p, b);
            poruke.clear();
            postavi_odgovor_na_pitanja(obrisi);
            o = std::make_unique<oporavak_dokumenta>(e);
            EXPECT_FALSE(o->ponudi_kopije());
            EXPECT_TRUE(pitanja.empty());
            ASSERT_EQ(poruke.size(), 1u);
            EXPECT_TRUE(poruke[0].pitanje);
            EXPECT_EQ(poruke[0].tekst, "Kopija nesacuvanog rada je ostecena i ne moze se vratiti. Obrisati je?");
            EXPECT_EQ(e->ime_dokumenta(), "");
            EXPECT_EQ(broj_redova(), 1);
            o.reset();
            EXPECT_EQ(u_stanju().empty(), obrisi);
            for (const std::string& ime : u_stanju())
                std::filesystem::remove(folder_stanja_testa() + "/" + ime);
        }
    }
}

// A state folder that takes no copy: the status bar says so once, and the
// next interval tries again.
TEST_F(Oporavak, NeuspeloPisanjeSeJavljaJednomIPonavlja)
{
    std::optional<mali_disk> disk;
    std::string koren = folder() + "/stanje";
    if (je_root()) {
        disk.emplace(1 << 16);
        koren = disk->putanja();
    } else {
        ASSERT_EQ(::mkdir(koren.c_str(), 0700), 0);
    }
    const std::string folder_kopija = koren + "/velmora";
    ASSERT_EQ(::mkdir(folder_kopija.c_str(), 0700), 0);
    if (je_root()) {
        try {
            zapisi_bajtove(koren + "/puni", std::string(1 << 20, 'x'));
        } catch (const std::exception&) {
            // As much as fits: the disk is full.
        }
    } else {
        ASSERT_EQ(::chmod(folder_kopija.c_str(), 0500), 0);
    }
    const std::string staro = std::getenv("XDG_STATE_HOME");
    ::setenv("XDG_STATE_HOME", koren.c_str(), 1);
    o = std::make_unique<oporavak_dokumenta>(e);
    izmeni_otvoreni();
    cekaj_interval();
    const std::string poruka = status(0);
    EXPECT_EQ(poruka.rfind("Kopija za oporavak nije zapisana: ", 0), 0u) << poruka;
    e->poruka_statusa("drugo");
    cekaj_interval();
    EXPECT_EQ(status(0), "drugo");

    if (je_root())
        std::filesystem::remove(koren + "/puni");
    else
        ::chmod(folder_kopija.c_str(), 0700);
    cekaj_interval();
    std::size_t kopija = 0;
    for (const auto& u : std::filesystem::directory_iterator(folder_kopija))
        kopija += u.path().extension() == ".srt";
    EXPECT_EQ(kopija, 1u);
    o.reset();
    ::setenv("XDG_STATE_HOME", staro.c_str(), 1);
}

// A state folder the user may not write (mode 0555, with the normal
// user's rights): deleting a copy, whole or damaged, fails, the failure
// display says why, the copy and its record stay as they were, and the
// next start offers the copy again.
TEST_F(Oporavak, BrisanjeKojeFolderOdbijaSeJavljaIKopijaOstaje)
{
    const std::string folder = folder_stanja_testa();
    const std::string poruka = "Kopija nesacuvanog rada nije obrisana: nema prava pisanja u folder " + folder + ".";
    const std::string ostecena_pitanje = "Kopija nesacuvanog rada je ostecena i ne moze se vratiti. Obrisati je?";
    for (bool ostecena : {false, true}) {
        SCOPED_TRACE(ostecena ? "ostecena" : "cela");
        o = std::make_unique<oporavak_dokumenta>(e);
        izmeni_otvoreni();
        kraj_instance();
        e->NoviSRT1->trigger();
        if (ostecena) {
            std::string b = procitaj_bajtove(kopije()[0]);
            b[0] ^= 1;
            zapisi_bajtove(kopije()[0], b);
        }
        std::map<std::string, std::string> pre;
        for (const std::string& ime : u_stanju()) {
            pre[ime] = procitaj_bajtove(folder + "/" + ime);
            ASSERT_EQ(::chown((folder + "/" + ime).c_str(), uid_korisnika(), gid_korisnika()), 0);
        }
        ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
        for (int start = 0; start < 2; ++start) {
            SCOPED_TRACE(start);
            pitanja.clear();
            poruke.clear();
            odgovor = odgovor_oporavka::obrisi;
            postavi_odgovor_na_pitanja(true);
            {
                const prava_korisnika kao_korisnik;
                o = std::make_unique<oporavak_dokumenta>(e);
                EXPECT_FALSE(o->ponudi_kopije());
                o.reset();
            }
            EXPECT_EQ(pitanja.size(), ostecena ? 0u : 1u);
            std::vector<std::string> tekstovi;
            for (const zapis_poruke& z : poruke)
                tekstovi.push_back(z.tekst);
            const std::vector<std::string> ocekivano = ostecena ? std::vector<std::string>{ostecena_pitanje, poruka}
                                                                : std::vector<std::string>{poruka};
            EXPECT_EQ(tekstovi, ocekivano);
            EXPECT_TRUE(!poruke.empty() && poruke.back().greska);
            std::map<std::string, std::string> posle;
            for (const std::string& ime : u_stanju())
                posle[ime] = procitaj_bajtove(folder + "/" + ime);
            EXPECT_EQ(posle, pre);
        }
        ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
        for (const std::string& ime : u_stanju())
            std::filesystem::remove(folder + "/" + ime);
    }
}

}  // namespace
