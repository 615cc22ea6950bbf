// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery copies without a window: the record's bytes, which copies a
// start finds (only those nobody holds), what a kill at each step of a
// write leaves, and a deletion the state folder refuses.
#include "oporavak/kopija_oporavka.h"
#include "pomoc/fajlovi.h"
#include "platforma/greske.h"
#include "pomoc/korisnik.h"
#include "pomoc/stanje.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::set<std::string> u_stanju()
{
    std::set<std::string> imena;
    for (const auto& u : std::filesystem::directory_iterator(folder_stanja_testa()))
        imena.insert(u.path().filename().string());
    return imena;
}

zapis_oporavka primer()
{
    zapis_oporavka z;
    z.original = std::string("/tmp/a b:\n\xE8\x01.srt", 16);
    z.ima_original = true;
    z.velicina_originala = 123456789012ULL;
    z.mtime_originala_ns = -5;
    z.vrsta = "srt";
    z.kodna_strana = "Windows-1251";
    z.vreme = 1766646000;
    z.kopija = "oporavak-1-00000000-3.srt";
    z.velicina_kopije = 42;
    z.zbir_kopije = 0xdeadbeef;
    return z;
}

class KopijaOporavka : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (const std::string& ime : u_stanju())
            std::filesystem::remove(folder_stanja_testa() + "/" + ime);
    }
    static void pisi(const std::string& sadrzaj, kopija_oporavka& k)
    {
        k.zapisi([&](const std::string& p) { zapisi_bajtove(p, sadrzaj); }, primer(), ".srt");
    }
};

TEST(ZapisOporavka, BajtoviTamoIOpetNazadIBiloKojiOstecenBajtSeOdbija)
{
    const zapis_oporavka z = primer();
    const std::string b = zapis_u_bajtove(z);
    const std::optional<zapis_oporavka> nazad = zapis_iz_bajtova(b);
    ASSERT_TRUE(nazad);
    EXPECT_EQ(nazad->original, z.original);
    EXPECT_EQ(nazad->ima_original, z.ima_original);
    EXPECT_EQ(nazad->velicina_originala, z.velicina_originala);
    EXPECT_EQ(nazad->mtime_originala_ns, z.mtime_originala_ns);
    EXPECT_EQ(nazad->vrsta, z.vrsta);
    EXPECT_EQ(nazad->kodna_strana, z.kodna_strana);
    EXPECT_EQ(nazad->vreme, z.vreme);
    EXPECT_EQ(nazad->kopija, z.kopija);
    EXPECT_EQ(nazad->velicina_kopije, z.velicina_kopije);
    EXPECT_EQ(nazad->zbir_kopije, z.zbir_kopije);
    for (std::size_t i = 0; i < b.size(); ++i) {
        std::string o = b;
        o[i] ^= 0x10;
        EXPECT_FALSE(zapis_iz_bajtova(o)) << "bajt " << i;
    }
    for (std::size_t n = 0; n < b.size(); ++n)
        EXPECT_FALSE(zapis_iz_bajtova(b.substr(0, n))) << n << " bajtova";
    EXPECT_FALSE(zapis_iz_bajtova(b + "x"));
}

// A copy is found only once its instance is gone, and then with its record.
TEST_F(KopijaOporavka, NalaziSeSamoKopijaBezVlasnika)
{
    auto k = std::make_unique<kopija_oporavka>();
    pisi("prva", *k);
    pisi("druga", *k);
    EXPECT_TRUE(nadji_napustene_kopije().empty());
    k.reset();
    std::vector<napustena_kopija> n = nadji_napustene_kopije();
    ASSERT_EQ(n.size(), 1u);
    ASSERT_TRUE(n[0].zapis());
    EXPECT_EQ(procitaj_bajtove(n[0].putanja_kopije()), "druga");
    EXPECT_EQ(n[0].zapis()->original, primer().original);
    // While this start holds it, another start does not offer it.
    EXPECT_TRUE(nadji_napustene_kopije().empty());
    n[0].obrisi();
    EXPECT_EQ(u_stanju(), std::set<std::string>{});
}

// A kill between the steps of a write: a new copy whose record was not yet
// written leaves the last whole copy offered (the new one goes); a lock
// with nothing beside it goes without a word.
TEST_F(KopijaOporavka, PrekidIzmedjuKorakaOstavljaPoslednjuCeluKopiju)
{
    const pid_t dete = ::fork();
    if (dete == 0) {
        kopija_oporavka k;
        pisi("cela", k);
        // The next copy is on disk, its record is not: as a kill there.
        try {
            k.zapisi(
                [](const std::string& p) {
                    zapisi_bajtove(p, "nova");
                    ::_exit(0);
                },
                primer(), ".srt");
        } catch (...) {
        }
        ::_exit(1);
    }
    int s = 0;
    ::waitpid(dete, &s, 0);
    ASSERT_TRUE(WIFEXITED(s) && WEXITSTATUS(s) == 0);
    EXPECT_EQ(u_stanju().size(), 4u);  // lock, record, two copies
    std::vector<napustena_kopija> n = nadji_napustene_kopije();
    ASSERT_EQ(n.size(), 1u);
    ASSERT_TRUE(n[0].zapis());
    EXPECT_EQ(procitaj_bajtove(n[0].putanja_kopije()), "cela");
    EXPECT_EQ(u_stanju().size(), 3u);
    n.clear();

    // Only a lock: an instance killed before its first copy.
    TearDown();
    const pid_t drugo = ::fork();
    if (drugo == 0) {
        kopija_oporavka k;
        try {
            k.zapisi([](const std::string&) { ::_exit(0); }, primer(), ".srt");
        } catch (...) {
        }
        ::_exit(1);
    }
    ::waitpid(drugo, &s, 0);
    EXPECT_EQ(u_stanju().size(), 1u);
    EXPECT_TRUE(nadji_napustene_kopije().empty());
    EXPECT_EQ(u_stanju(), std::set<std::string>{});
}

// A copy that does not match its record, or one with no record, is found
// damaged: it can only be deleted.
TEST_F(KopijaOporavka, OstecenaKopijaSeNalaziBezZapisa)
{
    for (int slucaj = 0; slucaj < 3; ++slucaj) {
        SCOPED_TRACE(slucaj);
        {
            kopija_oporavka k;
            pisi("sadrzaj kopije", k);
        }
        for (const std::string& ime : u_stanju()) {
            const std::string p = folder_stanja_testa() + "/" + ime;
            if (slucaj == 0 && ime.ends_with(".srt"))
                zapisi_bajtove(p, "sadrzaj kopijE");
            if (slucaj == 1 && ime.ends_with(".srt"))
                zapisi_bajtove(p, "sadrzaj");
            if (slucaj == 2 && ime.ends_with(".zapis"))
                std::filesystem::remove(p);
        }
        std::vector<napustena_kopija> n = nadji_napustene_kopije();
        ASSERT_EQ(n.size(), 1u);
        EXPECT_FALSE(n[0].zapis());
        n[0].obrisi();
        EXPECT_EQ(u_stanju(), std::set<std::string>{});
    }
}

// A state folder the user may not write (mode 0555, as the normal user):
// a deletion, of a whole copy or a damaged one, says why it failed and
// leaves the copy and its record as they were; the next start finds it
// again.
TEST_F(KopijaOporavka, BrisanjeKojeFolderOdbijaKazeZastoIOstavljaKopiju)
{
    const std::string folder = folder_stanja_testa();
    for (bool ostecena : {false, true}) {
        SCOPED_TRACE(ostecena ? "ostecena" : "cela");
        const std::string ishod = kao_korisnik([&] {
            {
                kopija_oporavka k;
                pisi("sadrzaj kopije", k);
            }
            if (ostecena)
                for (const std::string& ime : u_stanju())
                    if (ime.ends_with(".srt"))
                        zapisi_bajtove(folder + "/" + ime, "sadrzaj kopijE");
            std::map<std::string, std::string> pre;
            for (const std::string& ime : u_stanju())
                pre[ime] = procitaj_bajtove(folder + "/" + ime);
            if (::chmod(folder.c_str(), 0555) != 0)
                return std::string("chmod");
            std::string poruka = "obrisana";
            {
                std::vector<napustena_kopija> n = nadji_napustene_kopije();
                if (n.size() != 1 || n[0].zapis().has_value() == ostecena)
                    poruka = "nije nadjena";
                else
                    try {
                        n[0].obrisi();
                    } catch (const greska& g) {
                        poruka = g.what();
                    }
            }
            std::map<std::string, std::string> posle;
            for (const std::string& ime : u_stanju())
                posle[ime] = procitaj_bajtove(folder + "/" + ime);
            const std::size_t nadjeno = nadji_napustene_kopije().size();
            ::chmod(folder.c_str(), 0700);
            if (posle != pre)
                return poruka + "; fajlovi su se promenili";
            return nadjeno == 1 ? poruka : poruka + "; nije ponovo nadjena";
        });
        EXPECT_EQ(ishod, "Kopija nesacuvanog rada nije obrisana: nema prava pisanja u folder " + folder);
        TearDown();
    }
}

}  // namespace
