// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The SRT reader and writer against models that go through the scratch
// buffers line by line, as the format's steps describe: the whole file in
// memo_srt1, one entry's text in memo_srt2. On hostile files and entry
// lines the real ones must give the same entries, labels, bytes, progress,
// failures and scratch lists.
#include "pomoc/dokument.h"
#include "pomoc/fajlovi.h"
#include "pomoc/sopstveni_dokument.h"
#include "platforma/citanje.h"
#include "un_srt/srt_delovi.h"
#include "un_srt/un_srt.h"
#include "un_str/un_str.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {
using redovi_t = std::vector<std::string>;

// Everything a reader or writer leaves that a caller can see.
struct ishod {
    redovi_t unosi, oznake, memo_srt1, memo_srt2, memo_linija;
    std::vector<int> procenti;
    std::string poruka = "(bez greske)";
    std::string bajtovi;  // the file written

    bool operator==(const ishod&) const = default;
};

void PrintTo(const ishod& i, std::ostream* os)
{
    *os << "poruka " << i.poruka << ", " << i.unosi.size() << " unosa, " << i.procenti.size()
        << " procenata, memo_srt2 " << i.memo_srt2.size() << ", memo_linija " << i.memo_linija.size() << ", "
        << i.bajtovi.size() << " bajtova";
}

class ModelSrt : public SopstveniDokument {
protected:
    void SetUp() override
    {
        SopstveniDokument::SetUp();
        postavi_uslugu_progresa([this](int p) { procenti_.push_back(p); });
    }

    // The scratch lists hold something beforehand, so that what a reader
    // leaves in them shows.
    void pocni(const std::vector<std::string>& unosi = {})
    {
        resetuj_dokument();
        postavi_uslugu_progresa([this](int p) { procenti_.push_back(p); });
        Tdokument& k = d;
        napuni_dokument(k.lista_pozicijasrt, unosi);
        if (unosi.empty())
            obrisi_liste();
        for (tekst_linije* t : {&k.memo_srt1, &k.memo_srt2, &k.memo_linija})
            t->postavi_tekst("staro\r\nstanje\r\n");
        procenti_.clear();
    }

    // What `korak` leaves, run from a fresh document with these entries; with
    // `izlaz`, the bytes of the file it wrote too.
    template <class F>
    ishod posle(F korak, const std::vector<std::string>& unosi = {}, const std::string& izlaz = "")
    {
        pocni(unosi);
        const std::string p = poruka(korak);
        return stanje(p, izlaz);
    }

    ishod stanje(const std::string& poruka, const std::string& izlaz = "")
    {
        Tdokument& k = d;
        ishod i;
        i.unosi = stavke(k.linije);
        i.oznake = stavke(k.lista_pozicijasrt);
        i.memo_srt1 = redovi(k.memo_srt1);
        i.memo_srt2 = redovi(k.memo_srt2);
        i.memo_linija = redovi(k.memo_linija);
        i.procenti = procenti_;
        i.poruka = poruka;
        if (!izlaz.empty())
            i.bajtovi = procitaj_bajtove(izlaz);
        return i;
    }

    privremeni_folder folder;
    std::vector<int> procenti_;
};

// ---- the models ------------------------------------------------------------

// The reader's steps over memo_srt1 holding the whole file.
void model_citanja(Tdokument& k, progres& napredak, const std::string& ime)
{
    tekst_linije& buf = k.memo_srt1;
    tekst_linije& tekst = k.memo_srt2;
    std::string bajtovi = procitaj_bajtove(ime);
    bajtovi.resize(bajtovi.find('\0') == std::string::npos ? bajtovi.size() : bajtovi.find('\0'));
    bool prelom = bajtovi.empty() || bajtovi.back() == '\r' || bajtovi.back() == '\n';
    buf.postavi_bajtove(std::move(bajtovi));
    struct isprazni {
        tekst_linije& b;
        ~isprazni() { b.isprazni(); }
    } na_kraju{buf};
    buf.dodaj("");
    if (prelom)
        buf.dodaj("");
    k.linije.isprazni();
    const long long c0 = buf.broj();
    for (;;) {
        while (buf.broj() > 0 && buf.pogled(0).empty())
            buf.obrisi(0);
        if (buf.broj() == 0)
            break;
        tekst.isprazni();
        buf.obrisi(0);
        std::string t(buf.pogled(0));
        std::string s = srt_u_zapis(deo(t, 0, 12)) + "-" + srt_u_zapis(deo(t, 17, 12));
        Tsrt_red vremena = srt_procitaj_red(s, k.memo_linija);
        buf.obrisi(0);
        while (!buf.pogled(0).empty() && buf.broj() > 1) {
            tekst.dodaj(buf.pogled(0));
            buf.obrisi(0);
        }
        while (buf.pogled(0).empty() && buf.broj() > 1)
            buf.obrisi(0);
        std::string red;
        try {
            red = srt_napisi_red(Tsrt_red{&tekst, vremena.pocetak, vremena.kraj});
        } catch (const greska_duzine&) {
            throw greska_duzine("Unos " + std::to_string(k.linije.broj() + 1) +
                                " datoteke je predugacak: red unosa bi imao vise od 4095 znakova");
        }
        k.linije.dodaj(red);
        napredak.postavi(zaokruzen_procenat(c0 - buf.broj(), c0));
        if (buf.broj() < 3)
            break;
    }
    k.lista_pozicijasrt.dodaj_brojeve(1, k.linije.broj());
}

// The writer's steps: every entry decoded, its text copied into memo_srt2,
// the file built line by line in memo_srt1 (without empty text lines, which
// would end the entry in the file).
void model_pisanja(Tdokument& k, progres& napredak, const std::string& ime)
{
    tekst_linije& buf = k.memo_srt1;
    const int n = k.linije.broj();
    for (int a = 1; a <= n; ++a) {
        srt_zapis_u_vreme(deo(k.linije.pogled(a - 1), 0, 9));
        srt_zapis_u_vreme(deo(k.linije.pogled(a - 1), 10, 9));
    }
    buf.isprazni();
    std::string sve;
    for (int a = 1; a <= n; ++a) {
        buf.dodaj(u_tekst(a));
        Tsrt_red r = srt_procitaj_red(k.linije.pogled(a - 1), k.memo_linija);
        buf.dodaj(srt_dan_u_tekst(r.pocetak.vreme) + "," + u_tekst_nule(r.pocetak.milisekunde, 3) + " --> " +
                  srt_dan_u_tekst(r.kraj.vreme) + "," + u_tekst_nule(r.kraj.milisekunde, 3));
        k.memo_srt2.dodeli(*r.tekst);
        for (int i = 0; i < k.memo_srt2.broj(); ++i)
            if (!k.memo_srt2.pogled(i).empty())
                buf.dodaj(k.memo_srt2.pogled(i));
        buf.dodaj("");
        napredak.postavi(zaokruzen_procenat(a, n));
    }
    buf.obrisi(buf.broj() - 1);
    sve = buf.tekst();
    buf.isprazni();
    zapisi_bajtove(ime, sve);
}

// ---- hostile material ------------------------------------------------------

const char* const vremenske[] = {
    "00:00:01,500 --> 00:00:03,200",
    "23:59:59,999 --> 00:00:00,000",
    "01.02.03.456 ==> 04.05.06.789 dodatak",
    " 1:02:03,004 -->  1:02:04,  5",
    "00:00:00,+42 --> 00:00:00, -5",
    "1 :2 : 3,  5 --> 1 :2 : 3,999",
    "00:00:01,500 --> 00:00:03,5",
    "24:00:00,000 --> 24:00:01,000",
    "00:60:00,000 --> 00:00:00,000",
    "00:00:01,500-->00:00:03,200",
    "00:00:01,500 --> 00:00:03",
    "00:00:01,500 --> 00:00:03,0x0",
    "0x:00:01,000 --> 00:00:02,000",
    "",
    "   ",
};

std::string nasumican_srt(std::mt19937& g)
{
    const char* const prelomi[] = {"\r\n", "\n", "\r"};
    auto prelom = [&] { return prelomi[g() % 3]; };
    std::string s;
    const int unosa = static_cast<int>(g() % 6);
    for (int u = 0; u < unosa; ++u) {
        for (unsigned i = g() % 3; i-- > 0;)
            s += prelom();  // empty lines before and between entries
        const char* broj[] = {"1", "77", " ", "x|y"};
        s += broj[g() % 4];
        s += prelom();
        // mostly good time lines, now and then a hostile one
        s += g() % 3 ? vremenske[g() % 3] : vremenske[g() % std::size(vremenske)];
        for (unsigned l = g() % 4; l-- > 0;) {
            s += prelom();
            switch (g() % 8) {
            case 0: s += std::string(1000 + g() % 3500, 'd'); break;  // long: may exceed the entry list's items
            case 1: s += "a|b"; break;
            case 2: s += "|"; break;
            case 3: s += " "; break;
            default: s += "tekst " + std::to_string(g() % 100); break;
            }
        }
        if (g() % 2)
            s += prelom();
    }
    if (g() % 5 == 0)
        s += std::string(g() % 5, '\0');  // padding after the text
    return s;
}

// Entry lines with times of every form the general conversions meet, valid
// ones (canonical, with blanks, with a sign) and now and then a bad one.
std::string nasumican_unos(std::mt19937& g, bool los)
{
    const char* const dobri[] = {"000001500", "235959999", "123456789", " 10203004",
                                 "1 2  3  5", "000000+42", "000000 -5", " 0 0 0  1"};
    const char* const losi[] = {"010203", "", "250000000", "0000001x", "-"};
    auto vreme = [&](bool los_ovde) { return los_ovde ? losi[g() % std::size(losi)] : dobri[g() % std::size(dobri)]; };
    const bool los_pocetak = los && g() % 2;
    std::string s = vreme(los_pocetak);
    s += g() % 8 ? "-" : "x";
    s += vreme(los && !los_pocetak);
    if (g() % 6)
        s += "-";
    const char* const tekstovi[] = {"", "a", "a|b", "|a", "a|", "||", "|", "a||b", "|a|b|", " | "};
    s += tekstovi[g() % std::size(tekstovi)];
    return s;
}

// ---- the comparisons -------------------------------------------------------

TEST_F(ModelSrt, CitanjeKaoKrozBafere)
{
    std::mt19937 g(2026);
    for (int i = 0; i < 3000; ++i) {
        // a new file each time: rewriting one in place makes the disk flush it
        const std::string ime = folder.fajl("ulaz" + std::to_string(i) + ".srt");
        const std::string bajtovi = nasumican_srt(g);
        zapisi_bajtove(ime, bajtovi);
        const ishod ocekivano = posle([&] { model_citanja(d, napredak, ime); });
        ASSERT_EQ(posle([&] { srt_ucitaj_fajl(ime); }), ocekivano) << i << ": " << testing::PrintToString(bajtovi);
        std::remove(ime.c_str());
    }
}

// Files over a piece of the reader: lines that cross from one piece into the
// next, a CR LF split between two pieces, lines far over 4096 characters.
TEST_F(ModelSrt, CitanjeVelikihFajlova)
{
    const std::string ime = folder.fajl("veliki.srt");
    const std::size_t komad = std::size_t{1} << 20;
    std::vector<std::string> fajlovi;
    std::string s;
    for (int i = 0; s.size() < 3 * komad; ++i)
        s += std::to_string(i) + "\r\n00:00:01,000 --> 00:00:02,000\r\nred " + std::to_string(i) +
             (i % 3 ? "\n\n" : "\r\r");
    fajlovi.push_back(s);
    for (std::size_t pomak = 0; pomak < 4; ++pomak) {
        // the CR of a CR LF in the last byte of the first piece, or around it
        std::string t = "1\r\n00:00:01,000 --> 00:00:02,000\r\n";
        t += std::string(komad - t.size() - 2 + pomak, 'x');
        t += "\r\nkraj\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,000\r\nB\r\n";
        fajlovi.push_back(t);
    }
    // a number line and a text line over several pieces
    fajlovi.push_back(std::string(komad * 2 + 5, '7') + "\n00:00:01,000 --> 00:00:02,000\n" +
                      std::string(komad + 9, 'y'));
    fajlovi.push_back("1\n00:00:01,000 --> 00:00:02,000\nA\n\n" + std::string(komad * 2, '5') + "\r");
    for (const std::string& bajtovi : fajlovi) {
        zapisi_bajtove(ime, bajtovi);
        const ishod ocekivano = posle([&] { model_citanja(d, napredak, ime); });
        ASSERT_EQ(posle([&] { srt_ucitaj_fajl(ime); }), ocekivano) << bajtovi.size();
    }
}

// A file refused before its first line is read (it cannot be opened, bytes
// follow a NUL, it is UTF-16) fails where loading it into memo_srt1 would:
// the document and all three scratch lists stay as they were.
TEST_F(ModelSrt, OdbijenFajlNeDiraDokumentNiBafere)
{
    using namespace std::string_literals;
    const std::string nema = folder.fajl("nema.srt");
    const std::string nul = folder.fajl("nul.srt"), utf16 = folder.fajl("utf16.srt");
    zapisi_bajtove(nul, "1\r\n00:00:01,000 --> 00:00:02,000\r\nA\0B\r\n"s);
    zapisi_bajtove(utf16, "\xFF\xFE"
                          "1\0\r\0\n\0"s);
    const redovi_t unosi = {"000001000-000002000-a|b", "000003000-000004000-c"};
    for (const std::string& ime : {nema, nul, utf16}) {
        pocni(unosi);
        const ishod pre = stanje("");
        std::string p = poruka([&] { srt_ucitaj_fajl(ime); });
        EXPECT_NE(p, "(bez greske)") << ime;
        EXPECT_EQ(stanje(""), pre) << ime << ": " << p;
    }
}

TEST_F(ModelSrt, PisanjeKaoKrozBafere)
{
    std::mt19937 g(1001);
    const std::string model = folder.fajl("model.srt"), pravi = folder.fajl("pravi.srt");
    // every save waits for the disk: fewer saves of more entries
    for (int i = 0; i < 150; ++i) {
        std::vector<std::string> unosi(g() % 40);
        const std::size_t los = g() % 4 == 0 ? g() % 40 : 40;  // a bad entry in one save of four
        for (std::size_t u = 0; u < unosi.size(); ++u)
            unosi[u] = nasumican_unos(g, u == los);
        zapisi_bajtove(model, "staro");
        zapisi_bajtove(pravi, "staro");
        const ishod ocekivano = posle([&] { model_pisanja(d, napredak, model); }, unosi, model);
        ASSERT_EQ(posle([&] { srt_zapamti_fajl(pravi); }, unosi, pravi), ocekivano)
            << i << ": " << testing::PrintToString(unosi);
    }
}

// ---- a big file read in stretches on threads ---------------------------------

// Files of a few stretches: mostly entries the threads build, with every
// kind of line break, runs of empty lines and text lines near the longest
// an entry line takes, now and then one that sends the rest to the
// sequential reader.
// `vrsta`: CR LF, LF or CR alone, or all mixed (3), where a CR and an LF
// in a row make one break and the entries run together; -1: any.
std::string srt_za_niti(std::mt19937& g, std::size_t bajtova, int vrsta = -1)
{
    const char* const prelomi[] = {"\r\n", "\n", "\r"};
    if (vrsta < 0)
        vrsta = static_cast<int>(g() % 4);
    auto prelom = [&] { return prelomi[vrsta < 3 ? vrsta : static_cast<int>(g() % 3)]; };
    std::string s;
    for (unsigned i = g() % 3; i-- > 0;)
        s += prelom();
    for (int u = 1; s.size() < bajtova; ++u) {
        s += std::to_string(u);
        s += prelom();
        char t[40];
        auto d = [&](unsigned m) { return static_cast<unsigned>(g() % m); };
        std::snprintf(t, sizeof t, "%02u:%02u:%02u,%03u --> %02u:%02u:%02u,%03u", d(24), d(60), d(60), d(1000), d(24),
                      d(60), d(60), d(1000));
        s += t;
        if (g() % 60 == 0) {
            s += prelom();
            s += std::string(4075 - g() % 6, 'd');  // the entry line just fits
        } else {
            for (unsigned l = 1 + g() % 3; l-- > 0;) {
                s += prelom();
                s += g() % 10 ? "tekst " + std::to_string(g() % 1000) : std::string("a|b");
            }
        }
        s += prelom();
        for (unsigned i = 1 + (g() % 4 == 0 ? g() % 3 : 0); i-- > 0;)
            s += prelom();
    }
    return s;
}

class NitiSrt : public ModelSrt {
protected:
    void TearDown() override
    {
        srt_postavi_delove(std::uint64_t{4} << 20, 0);
        ModelSrt::TearDown();
    }
    // What the read leaves on threads against the same bytes read line by line.
    void uporedi(const std::string& bajtovi, unsigned niti, const std::string& opis)
    {
        const std::string ime = folder.fajl("niti" + std::to_string(broj_++) + ".srt");
        zapisi_bajtove(ime, bajtovi);
        srt_postavi_delove(UINT64_MAX, 0);
        const ishod ocekivano = posle([&] { srt_ucitaj_fajl(ime); });
        srt_postavi_delove(1, niti);
        ASSERT_EQ(posle([&] { srt_ucitaj_fajl(ime); }), ocekivano) << opis;
        std::remove(ime.c_str());
    }
    // Entries the threads built of it.
    std::size_t unosa_iz_niti(const std::string& bajtovi, unsigned niti)
    {
        const std::string ime = folder.fajl("delovi.srt");
        zapisi_bajtove(ime, bajtovi);
        srt_postavi_delove(1, niti);
        ulazni_fajl f(ime);
        return srt_procitaj_delove(f, pregledaj_tekst(f).kraj).unosa;
    }
    int broj_ = 0;
};

TEST_F(NitiSrt, IstoKaoRedPoRed)
{
    std::mt19937 g(77);
    for (int i = 0; i < 120; ++i) {
        const std::string s = srt_za_niti(g, 20000 + g() % 40000);
        // the stretch edges move with the number of threads
        const unsigned niti = 1 + static_cast<unsigned>(i % 4);
        uporedi(s, niti, std::to_string(i) + " (" + std::to_string(niti) + " niti)");
        if (HasFatalFailure())
            return;
    }
    // stretches of several of the pieces a thread reads them in
    for (int i = 0; i < 3; ++i) {
        uporedi(srt_za_niti(g, 3000000 + g() % 100000), 4, "veliki " + std::to_string(i));
        if (HasFatalFailure())
            return;
    }
    // and the threads did build them: a clean file is taken whole but its last stretch
    std::mt19937 g2(5);
    for (int vrsta = 0; vrsta < 3; ++vrsta)
        EXPECT_GT(unosa_iz_niti(srt_za_niti(g2, 60000, vrsta), 4), 0u) << vrsta;
}

// Every edge of a stretch inside a CR LF, and on either side of it.
TEST_F(NitiSrt, IvicaUPreloma)
{
    std::string osnova;
    for (int u = 1; osnova.size() < 30000; ++u)
        osnova += std::to_string(u) + "\r\n00:00:01,000 --> 00:00:02,000\r\nred " + std::to_string(u) + "\r\n\r\n";
    for (std::size_t dodatak = 0; dodatak < 24; ++dodatak) {
        // padding at the end moves every edge by a few bytes
        const std::string s = osnova + std::string(dodatak, '\r');
        uporedi(s, 4, "dodatak " + std::to_string(dodatak));
        if (HasFatalFailure())
            return;
    }
}

// Off the fast path in a middle stretch: the rest is read line by line from
// the last entry the threads built, to the same entries, labels, scratch
// lists, progress and message.
TEST_F(NitiSrt, VanBrzogPutaUSredini)
{
    struct slucaj {
        const char* opis;
        std::string umetak;  // an entry or lines put in at the middle
    };
    const slucaj slucajevi[] = {
        {"vreme nije kanonsko", "9999\r\n 1:02:03,004 -->  1:02:04,  5\r\nsredina\r\n\r\n"},
        {"predugacak unos", "9999\r\n00:00:01,000 --> 00:00:02,000\r\n" + std::string(3000, 'a') + "\r\n" +
                                std::string(1100, 'b') + "\r\n\r\n"},
        {"red duzi od 4096", "9999\r\n00:00:01,000 --> 00:00:02,000\r\n" + std::string(5000, 'c') + "\r\n\r\n"},
        {"deo bez praznog reda", "9999\r\n00:00:01,000 --> 00:00:02,000\r\n" +
                                     [] {
                                         std::string t;
                                         for (int i = 0; i < 2000; ++i)
                                             t += "bez praznog " + std::to_string(i) + "\n";
                                         return t;
                                     }() +
                                     "\r\n"},
        {"los broj vremena", "9999\r\nxx:00:01,000 --> 00:00:02,000\r\nA\r\n\r\n"},
    };
    std::mt19937 g(3);
    const std::string pre = srt_za_niti(g, 18000, 0), posle_ = srt_za_niti(g, 18000, 0);
    for (const slucaj& s : slucajevi) {
        const std::string bajtovi = pre + s.umetak + posle_;
        uporedi(bajtovi, 4, s.opis);
        // the first stretch was built on a thread, the rest line by line
        EXPECT_GT(unosa_iz_niti(bajtovi, 4), 0u) << s.opis;
    }
}
}  // namespace
