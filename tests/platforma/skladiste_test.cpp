// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The storage under every line list: 8-byte references, offsets past 4 GiB,
// lines of 16 MiB and more, and what a loaded document costs per entry.
#include "platforma/greske.h"
#include "platforma/liste.h"
#include "platforma/skladiste.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <string>
#include <vector>

namespace {
using tekstovi = std::vector<std::string>;

tekstovi sadrzaj(const skladiste_linija& s)
{
    tekstovi v;
    for (std::size_t i = 0; i < s.broj(); ++i)
        v.emplace_back(s.linija(i));
    return v;
}

// The array under the references, against a vector, across the size where
// it moves into pages of its own and back.
TEST(Skladiste, NizVrednostiKaoVektor)
{
    niz_vrednosti<std::uint64_t> a;
    std::vector<std::uint64_t> model;
    auto isto = [&](const niz_vrednosti<std::uint64_t>& n) {
        if (n.size() != model.size())
            return false;
        for (std::size_t i = 0; i < n.size(); ++i)
            if (n[i] != model[i])
                return false;
        return true;
    };
    for (std::uint64_t i = 0; i < 300000; ++i) {  // 2.4 MB
        a.push_back(i * 7);
        model.push_back(i * 7);
    }
    a.umetni(1, 5);
    model.insert(model.begin() + 1, 5);
    a.obrisi(100);
    model.erase(model.begin() + 100);
    ASSERT_TRUE(isto(a));
    niz_vrednosti<std::uint64_t> kopija = a;
    a.stegni();
    EXPECT_LT(a.kapacitet(), a.size() + 4096);
    ASSERT_TRUE(isto(a));
    a.obrisi_pocetak(299000);
    model.erase(model.begin(), model.begin() + 299000);
    a.stegni();  // back under 1 MiB
    EXPECT_EQ(a.kapacitet(), a.size());
    ASSERT_TRUE(isto(a));
    niz_vrednosti<std::uint64_t> premesten = std::move(a);
    ASSERT_TRUE(isto(premesten));
    EXPECT_EQ(kopija.size(), 300000u);
    EXPECT_EQ(kopija[299999], 299999u * 7);
    kopija = premesten;
    ASSERT_TRUE(isto(kopija));
}

constexpr std::uint64_t gib4 = std::uint64_t{1} << 32;

// Random edits on the storage and on a plain model, with the lines added
// after the load placed from `pomak` on: past 4 GiB the references need the
// bits above 32 of their offsets. The edits outgrow the compaction threshold,
// which moves everything back to offset 0 and on again.
class SkladisteIzaGranice : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(SkladisteIzaGranice, OstajeIstoKaoModel)
{
    std::mt19937 g(static_cast<std::uint32_t>(GetParam() % 1000 + 3));
    std::deque<std::string> model;
    auto nova = [&] { return std::string(g() % 700, static_cast<char>('a' + g() % 26)) + std::to_string(g() % 1000); };
    std::string pocetak;
    for (int i = 0; i < 500; ++i) {
        model.push_back(nova());
        pocetak += model.back() + "\n";
    }
    skladiste_linija s;
    s.ucitaj_bajtove(std::move(pocetak));
    s.pocni_dodatke_od(GetParam());
    for (int korak = 0; korak < 20000; ++korak) {
        const std::size_t n = model.size();
        const unsigned izbor = g() % 100;
        const std::size_t i = n ? g() % n : 0;
        if (izbor < 20 && n) {
            s.obrisi(0);
            model.pop_front();
        } else if (izbor < 35) {
            std::string t = nova();
            s.umetni(0, t);
            model.push_front(t);
        } else if (izbor < 50) {
            std::string t = nova();
            s.dodaj(t);
            model.push_back(t);
        } else if (izbor < 65 && n) {
            std::string t = nova();
            s.zameni(i, t);
            model[i] = t;
        } else if (izbor < 70 && n) {
            const std::size_t j = g() % n;
            s.zameni(i, s.linija(j));
            model[i] = model[j];
        } else if (izbor < 85) {
            const std::size_t k = g() % (n + 1);
            std::string t = nova();
            s.umetni(k, t);
            model.insert(model.begin() + static_cast<std::ptrdiff_t>(k), t);
        } else if (n) {
            s.obrisi(i);
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(i));
        }
        if (korak % 500 == 0 || korak < 50) {
            ASSERT_EQ(sadrzaj(s), tekstovi(model.begin(), model.end())) << "korak " << korak;
        }
    }
    ASSERT_EQ(sadrzaj(s), tekstovi(model.begin(), model.end()));
}

INSTANTIATE_TEST_SUITE_P(Pomaci, SkladisteIzaGranice,
                         ::testing::Values(0, gib4 - 3000, gib4, 5 * gib4 + 7,
                                           skladiste_linija::najvise_bajtova - (std::uint64_t{1} << 26)));

// A big list keeps room before its first line: from the load on (a file of
// 1 MiB or more) or opened by the first insert near the front. Inserts and
// deletes near the front use it up, more room is opened, and the list reads
// as the model throughout.
TEST(Skladiste, MestoNaPocetkuVelikeListe)
{
    for (std::size_t duzina : {2u, 20u}) {
        std::mt19937 g(static_cast<std::uint32_t>(duzina));
        std::deque<std::string> model;
        std::string bajtovi;
        for (int i = 0; i < 70000; ++i) {
            model.push_back(std::string(duzina - 1, static_cast<char>('a' + i % 26)) + std::to_string(i % 10));
            bajtovi += model.back() + "\n";
        }
        skladiste_linija s;
        s.ucitaj_bajtove(std::move(bajtovi));
        for (int korak = 0; korak < 6000; ++korak) {
            const std::size_t n = model.size();
            // Mostly the first few positions, sometimes anywhere.
            const std::size_t i = g() % 4 ? g() % 8 : g() % n;
            if (g() % 2) {
                const std::string t = "u" + std::to_string(korak);
                s.umetni(i, t);
                model.insert(model.begin() + static_cast<std::ptrdiff_t>(i), t);
            } else {
                s.obrisi(i);
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(i));
            }
            if (korak % 1000 == 0 || korak < 20) {
                ASSERT_EQ(sadrzaj(s), tekstovi(model.begin(), model.end())) << duzina << " korak " << korak;
            }
        }
        ASSERT_EQ(sadrzaj(s), tekstovi(model.begin(), model.end())) << duzina;
    }
}

TEST(Skladiste, PrekoNajvecegPomakaJeGreskaBezPromene)
{
    skladiste_linija s;
    s.dodaj("prva");
    s.pocni_dodatke_od(skladiste_linija::najvise_bajtova);  // refused: a line is already added
    s.dodaj("druga");
    EXPECT_EQ(sadrzaj(s), (tekstovi{"prva", "druga"}));

    skladiste_linija pun;
    pun.pocni_dodatke_od(skladiste_linija::najvise_bajtova - 10);
    pun.dodaj("0123456789");  // exactly up to the limit
    for (auto radnja : {+[](skladiste_linija& s) { s.dodaj("x"); }, +[](skladiste_linija& s) { s.umetni(0, "x"); },
                        +[](skladiste_linija& s) { s.zameni(0, "x"); }}) {
        try {
            radnja(pun);
            ADD_FAILURE() << "nema greske";
        } catch (const greska& g) {
            EXPECT_STREQ(g.what(), "Lista ne moze da primi vise od 1 TiB teksta");
        }
        EXPECT_EQ(sadrzaj(pun), tekstovi{"0123456789"});
        EXPECT_EQ(pun.bajtova(), 10u);
    }
    pun.zameni(0, "");  // an empty line still fits
    EXPECT_EQ(sadrzaj(pun), tekstovi{""});
}

// Lines around the 16 MiB mark, where a length no longer fits the reference
// itself, in a text field: added, loaded, replaced, deleted, copied, and
// carried through a compaction.
TEST(Skladiste, DugeLinijeUTekstualnomPolju)
{
    const std::size_t granica = (std::size_t{1} << 24) - 1;
    auto linija = [](std::size_t n, char c) {
        std::string s(n, c);
        s.front() = '<';
        s.back() = '>';
        return s;
    };
    const tekstovi duge{linija(granica - 1, 'a'), linija(granica, 'b'), linija(granica + 1, 'c'),
                        linija(2 * granica, 'd')};
    std::string tekst;
    for (const std::string& l : duge)
        tekst += l + "\r\n";
    tekst_linije t;
    t.postavi_tekst(tekst);
    ASSERT_EQ(t.broj(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(t.cela_linija(i) == duge[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(t.linija(i), duge[static_cast<std::size_t>(i)].substr(0, 4096)) << i;
    }
    EXPECT_EQ(t.tekst().size(), tekst.size());

    // Replace and delete until compaction rewrites the block (dead bytes
    // outweigh live ones), then check the lengths kept aside came along.
    t.postavi(1, duge[3]);
    t.obrisi(3);
    t.umetni(0, duge[2]);
    t.dodaj("kratka");
    t.postavi(2, "b");
    const tekstovi ocekivano{duge[2], duge[0], "b", duge[2], "kratka"};
    tekst_linije kopija;
    kopija.dodeli(t);
    for (const tekst_linije* p : {&t, &kopija}) {
        ASSERT_EQ(p->broj(), 5);
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE(p->cela_linija(i) == ocekivano[static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_LT(t.zauzeto(), 4 * granica);  // compacted: about 3 x 16 MiB live
    while (t.broj() > 0)
        t.obrisi(0);
    t.dodaj("posle");
    EXPECT_EQ(t.linija(0), "posle");
}

// A rewrite of line beginnings: a line of the file's block that keeps its
// length is written where it is, a line that grows or shrinks and every line
// of the additions move to a new block, or all lines do when the dead bytes
// would outweigh the live ones; lines of 16 MiB and more keep their lengths.
struct izmena {
    std::size_t i;
    std::string glava;
    std::size_t od;
};

void prepisi_po(skladiste_linija& s, const std::vector<izmena>& izmene)
{
    std::size_t menja = 0, starih = 0, novih = 0;
    for (const izmena& z : izmene) {
        const std::size_t stara = s.linija(z.i).size(), nova = z.glava.size() + stara - z.od;
        if (nova != stara) {
            ++menja;
            starih += stara;
            novih += nova;
        }
    }
    skladiste_linija::prepis_linija p = s.pripremi_prepis(menja, starih, novih);
    s.prepisi(std::move(p), [&](std::size_t i, std::string_view, std::string_view& glava, std::size_t& od) {
        for (const izmena& z : izmene)
            if (z.i == i) {
                glava = z.glava;
                od = z.od;
                return true;
            }
        return false;
    });
}

TEST(Skladiste, PrepisPocetakaNaMestuIUNovomBloku)
{
    const std::string duga(std::size_t{1} << 24, 'd');
    struct slucaj {
        const char* ime;
        std::string fajl;
        tekstovi dodati;
        std::vector<izmena> izmene;
        tekstovi posle;
    } const slucajevi[] = {
        {"IstaDuzinaNaMestu",
         "{1}{2}abc\r\n{3}{4}def\r\n",
         {},
         {{0, "{5}{6}", 6}, {1, "{7}{8}", 6}},
         {"{5}{6}abc", "{7}{8}def"}},
        {"RasteISkracujeSeUzOstale",
         "{9}{9}" + std::string(40, 'a') + "\r\n{10}{10}b\r\n{1}{1}" + std::string(40, 'c') + "\r\n",
         {"{4}{4}dodat"},
         {{0, "{10}{10}", 6}, {1, "{9}{9}", 8}, {3, "{5}{5}", 6}},
         {"{10}{10}" + std::string(40, 'a'), "{9}{9}b", "{1}{1}" + std::string(40, 'c'), "{5}{5}dodat"}},
        {"SviRastu",
         "{9}x\r\n{8}y\r\n",
         {"{7}z"},
         {{0, "{10}", 3}, {1, "{11}", 3}, {2, "{12}", 3}},
         {"{10}x", "{11}y", "{12}z"}},
        {"DugeLinije",
         "{1}" + duga + "\r\n{2}b" + std::string(100, 'b') + "\r\n",
         {"{3}" + duga + "e"},
         {{0, "{7}", 3}, {1, "{22}", 3}, {2, "{8}", 3}},
         {"{7}" + duga, "{22}b" + std::string(100, 'b'), "{8}" + duga + "e"}},
        {"DugeLinijeSveSeli",
         "{17}" + duga + "\r\n",
         {"{33}" + duga},
         {{0, "{1}", 4}, {1, "{8}", 4}},
         {"{1}" + duga, "{8}" + duga}},
    };
    for (const slucaj& c : slucajevi) {
        skladiste_linija s;
        s.ucitaj_bajtove(std::string(c.fajl));
        for (const std::string& t : c.dodati)
            s.dodaj(t);
        prepisi_po(s, c.izmene);
        ASSERT_EQ(s.broj(), c.posle.size()) << c.ime;
        std::size_t bajtova = 0;
        for (std::size_t i = 0; i < s.broj(); ++i) {
            EXPECT_TRUE(s.linija(i) == c.posle[i]) << c.ime << " " << i;
            bajtova += c.posle[i].size();
        }
        EXPECT_EQ(s.bajtova(), bajtova) << c.ime;
        // Later edits find every line where its reference says.
        s.zameni(0, "posle");
        s.obrisi(s.broj() - 1);
        EXPECT_EQ(s.linija(0), "posle") << c.ime;
        for (std::size_t i = 1; i < s.broj(); ++i)
            EXPECT_TRUE(s.linija(i) == c.posle[i]) << c.ime << " " << i;
    }
}

// The old blocks go when nothing refers to them: after a rewrite of every
// line, and after a rewrite that moves every line of the file's block, the
// storage holds about the new bytes, not the old file's beside them.
TEST(Skladiste, PrepisOslobadjaStareBlokove)
{
    std::string fajl;
    std::vector<izmena> sve;
    for (std::size_t i = 0; i < 40000; ++i) {
        fajl += "{9}{9}" + std::string(50, 'a') + "\n";
        sve.push_back({i, "{10}{10}", 6});
    }
    const std::size_t fajla = fajl.size();
    skladiste_linija s;
    s.ucitaj_bajtove(std::move(fajl));
    std::size_t pre = s.zauzeto();
    prepisi_po(s, sve);
    EXPECT_EQ(s.linija(39999), "{10}{10}" + std::string(50, 'a'));
    EXPECT_LE(s.zauzeto(), pre - fajla + s.bajtova() + 64);

    // A small file block beside big additions: its every line moves.
    skladiste_linija m;
    m.ucitaj_bajtove(std::string(200000, 'x') + "\n{1}{2}\n");
    for (int i = 0; i < 4; ++i)
        m.dodaj(std::string(100000, 'y'));
    m.obrisi(0);
    prepisi_po(m, {{0, "{10}{20}", 6}});
    EXPECT_EQ(m.linija(0), "{10}{20}");
    EXPECT_LE(m.zauzeto(), m.bajtova() + 4096);
}

// A compaction down to a few bytes gives the big block back: moved into, a
// long string whose new value is short would keep its buffer.
TEST(Skladiste, SazimanjeOslobadjaVelikiBlok)
{
    skladiste_linija s;
    s.dodaj(std::string(600000, 'a'));
    s.dodaj(std::string(600000, 'b'));
    s.dodaj("x");
    s.obrisi(1);
    s.zameni(0, "y");  // dead bytes outweigh live ones: compacted
    EXPECT_EQ(sadrzaj(s), (tekstovi{"y", "x"}));
    EXPECT_LT(s.zauzeto(), 4096u);
}

// A loaded document: the entry list and the position list together cost at
// most 16 bytes per entry beyond the file's bytes, and an insert or delete
// at position 1 or at the end keeps it so.
TEST(Skladiste, UcitanDokumentPoUnosu)
{
    const int n = 200000;
    struct slucaj {
        const char* opis;
        std::string bajtovi;
    } slucajevi[] = {
        {"prazne linije", std::string(static_cast<std::size_t>(n), '\n')},
        {"SUB linije",
         [&] {
             std::string s;
             for (int i = 0; i < n; ++i)
                 s += "{" + std::to_string(i) + "}{" + std::to_string(i + 1) + "}tekst\r\n";
             return s;
         }()},
    };
    for (slucaj& c : slucajevi) {
        c.bajtovi.shrink_to_fit();
        const std::size_t fajl = c.bajtovi.capacity();
        lista_linija linije;
        lista_pozicija pozicije;
        pozicije.dodaj("");
        linije.ucitaj_bajtove(std::move(c.bajtovi));
        pozicije.dodaj_brojeve(1, linije.broj());
        ASSERT_EQ(linije.broj(), n) << c.opis;
        auto po_unosu = [&] { return static_cast<double>(linije.zauzeto() + pozicije.zauzeto() - fajl) / n; };
        EXPECT_LE(po_unosu(), 8.2) << c.opis;
        pozicije.izaberi(1);
        linije.umetni(1, "{0}{0}");
        pozicije.umetni(2, std::to_string(n + 1));
        linije.obrisi(0);
        pozicije.obrisi(1);
        linije.dodaj("{0}{0}");
        pozicije.dodaj(std::to_string(n + 1));
        EXPECT_LE(po_unosu(), 8 * 1.13 + 0.2) << c.opis;
        // An insert in the middle spells the labels out: still under 16.
        linije.umetni(n / 2, "{0}{0}");
        pozicije.umetni(n / 2 + 1, "7");
        EXPECT_LE(po_unosu(), 16.0) << c.opis;
        EXPECT_EQ(pozicije.tekst(n / 2 + 1), "7");
        EXPECT_EQ(pozicije.tekst(n / 2 + 2), std::to_string(n / 2 + 1));
    }
}
}  // namespace
