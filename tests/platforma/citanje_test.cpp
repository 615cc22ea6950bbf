// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a document's file: lines split in pieces exactly as a loaded line
// list splits them, the NUL rule, the refusal of UTF-16 and UTF-32, and a
// file that another process keeps appending to.
#include "platforma/citanje.h"
#include "platforma/liste.h"
#include "platforma/skladiste.h"
#include "pomoc/dokument.h"
#include "pomoc/fajlovi.h"
#include "pomoc/sopstveni_dokument.h"
#include "un_srt/un_srt.h"
#include "un_sub/un_sub.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace std::string_literals;

namespace {
using redovi_t = std::vector<std::string>;
constexpr std::size_t komad = std::size_t{1} << 20;

// The lines a loaded line list makes of the bytes, as read back (at most
// 4096 characters each).
redovi_t kao_lista(const std::string& bajtovi)
{
    tekst_linije t;
    t.postavi_bajtove(std::string(bajtovi));
    redovi_t r;
    for (int i = 0; i < t.broj(); ++i)
        r.emplace_back(t.pogled(i));
    return r;
}

void uporedi_sa_listom(const std::string& ime, const std::string& bajtovi)
{
    zapisi_bajtove(ime, bajtovi);
    ulazni_fajl f(ime);
    const tekst_fajla t = pregledaj_tekst(f);
    const redovi_t ocekivano = kao_lista(bajtovi);
    const std::size_t kraj = std::min(bajtovi.find('\0'), bajtovi.size());
    ASSERT_EQ(t.kraj, kraj);
    ASSERT_EQ(t.linija, ocekivano.size());
    ASSERT_EQ(t.prelom_na_kraju, kraj == 0 || bajtovi[kraj - 1] == '\r' || bajtovi[kraj - 1] == '\n');
    citac_linija c(f, t.kraj);
    redovi_t procitano;
    std::string_view l;
    while (c.sledeca(l))
        procitano.emplace_back(l);
    ASSERT_EQ(procitano.size(), ocekivano.size());
    for (std::size_t i = 0; i < procitano.size(); ++i)
        ASSERT_EQ(procitano[i], ocekivano[i]) << "linija " << i;
}

class Citanje : public SopstveniDokument {
protected:
    privremeni_folder folder;
};

TEST_F(Citanje, LinijeKaoUListi)
{
    const std::string ime = folder.fajl("a.txt");
    for (const std::string& b : {""s, "a"s, "\r\n"s, "\n\n"s, "\r\r"s, "\r\n\r\n"s, "a\r\nb"s, "a\rb\nc\r\nd"s,
                                 "a\n\rb"s, "a\r"s, "\ra"s, "a\r\n\r"s, "a\0\0"s, "\0"s, "a\r\0"s,
                                 std::string(5000, 'x') + "\ny", std::string(4096, 'x'), std::string(4097, 'x')})
        uporedi_sa_listom(ime, b);
}

// Files over several pieces: breaks of every kind at and around the pieces'
// edges, lines far longer than what is read of them.
TEST_F(Citanje, LinijePrekoKomada)
{
    const std::string ime = folder.fajl("veliki.txt");
    std::mt19937 g(5);
    const char* const prelomi[] = {"\r\n", "\n", "\r", "\n\r", "\r\r"};
    for (int krug = 0; krug < 4; ++krug) {
        std::string s;
        while (s.size() < 3 * komad) {
            std::size_t duz = g() % 8 == 0 ? g() % 20000 : g() % 60;
            s += std::string(duz, static_cast<char>('a' + g() % 26));
            s += prelomi[g() % std::size(prelomi)];
        }
        uporedi_sa_listom(ime, s);
    }
    for (std::size_t pomak = 0; pomak < 4; ++pomak) {
        std::string s(komad - 2 + pomak, 'x');
        s += "\r\n\r\ry\r";
        uporedi_sa_listom(ime, s);
        uporedi_sa_listom(ime, s + std::string(100, '\0'));  // NUL padding past the first piece
    }
}

// Lines taken a batch at a time split as they do one by one, and a SUB file
// read in pieces straight into the list holds the lines its whole bytes make:
// breaks at and around the pieces' edges (a CR LF split between two, a lone
// CR ending one), a last line without a break, a text of exactly one piece,
// a line over several pieces, an empty file.
TEST_F(Citanje, LinijeUNizovimaIUKomadima)
{
    const std::string ime = folder.fajl("nizovi.sub");
    std::vector<std::string> slucajevi = {""s,
                                          "a"s,
                                          "\r\n"s,
                                          "a\r\nb"s,
                                          "\r\r\n\n\r"s,
                                          "a\rb\nc\r\nd\r"s,
                                          std::string(komad, 'x'),
                                          std::string(4097, 'y') + "\r\nz"};
    for (std::size_t pomak = 0; pomak < 3; ++pomak)
        for (const char* kraj : {"\r\n", "\r", "\n", "\r\r"})
            slucajevi.push_back(std::string(komad - 1 - pomak, 'x') + kraj + "y\r\n" + std::string(70, 'w'));
    slucajevi.push_back(std::string(3 * komad + 5, 'q') + "\n" + std::string(komad, 'r'));
    std::mt19937 g(11);
    std::string mesano;
    while (mesano.size() < komad + 4096)
        mesano += std::string(g() % 90, 'm') + (g() % 2 ? "\r\n" : g() % 2 ? "\r" : "\n");
    slucajevi.push_back(mesano);
    for (const std::string& b : slucajevi) {
        zapisi_bajtove(ime, b);
        const redovi_t ocekivano = kao_lista(b);
        for (std::size_t niz : {1u, 3u, 256u}) {
            ulazni_fajl f(ime);
            citac_linija c(f, pregledaj_tekst(f).kraj);
            std::vector<std::string_view> deo(niz);
            redovi_t procitano;
            for (std::size_t n; (n = c.sledece(deo.data(), niz)) > 0;)
                procitano.insert(procitano.end(), deo.begin(), deo.begin() + static_cast<std::ptrdiff_t>(n));
            ASSERT_EQ(procitano, ocekivano) << b.size() << " po " << niz;
        }
        skladiste_linija u_komadima, cele;
        ASSERT_EQ(ucitaj_tekst(u_komadima, ime, najduza_stavka), cele.ucitaj_bajtove(std::string(b), najduza_stavka));
        ASSERT_EQ(u_komadima.broj(), cele.broj()) << b.size();
        for (std::size_t i = 0; i < cele.broj(); ++i)
            ASSERT_EQ(u_komadima.linija(i), cele.linija(i)) << b.size() << ": " << i;
    }
}

struct slucaj_odbijanja {
    const char* naziv;
    std::string bajtovi;
    std::string poruka;
};

const std::string nul_tekst = "otvaraju se samo tekstovi bez NUL bajtova";
const std::string utf16 = "Datoteka je u UTF-16 kodu: otvaraju se samo 8-bitni tekstovi";
const std::string utf32 = "Datoteka je u UTF-32 kodu: otvaraju se samo 8-bitni tekstovi";

std::string nul_na(std::size_t mesto)
{
    return "Datoteka ima NUL bajt na mestu " + std::to_string(mesto) +
           " (brojeci od 0), a iza njega jos podataka: " + nul_tekst;
}

const slucaj_odbijanja odbijanja[] = {
    {"nul_u_sredini", "{1}{2}a\0b\r\n{3}{4}c\r\n"s, nul_na(7)},
    {"nul_na_pocetku", "\0{1}{2}a\r\n"s, nul_na(0)},
    {"nul_pa_dopuna_pa_tekst", "ab" + std::string(3 * komad, '\0') + "c", nul_na(2)},
    {"nul_iza_prvog_komada", std::string(komad + 10, 'a') + "\0b"s, nul_na(komad + 10)},
    {"utf16le_oznaka", "\xFF\xFE{\0001\0}\0"s, utf16},
    {"utf16be_oznaka", "\xFE\xFF\0{\0001\0}"s, utf16},
    // text in UTF-16 without a single NUL is known by its mark alone
    {"utf16le_oznaka_bez_nula", "\xFF\xFE\x1A\x04\x30\x04"s, utf16},
    {"utf16le_nule", "{\0001\0}\0{\0002\0}\0a\0\r\0\n\0"s, utf16},
    {"utf16be_nule", "\0{\0001\0}\0{\0002\0}\0a\0\r\0\n"s, utf16},
    {"utf32le_oznaka", "\xFF\xFE\0\0{\0\0\0"s, utf32},
    {"utf32be_oznaka", "\0\0\xFE\xFF\0\0\0{"s, utf32},
    {"utf32le_nule", "{\0\0\0001\0\0\0}\0\0\0a\0\0\0"s, utf32},
    {"utf32be_nule", "\0\0\0{\0\0\0001\0\0\0}\0\0\0a"s, utf32},
};

// A big file is counted in stretches at once; the counts, the text's end
// and the NUL rule come out as one pass from the start gives them. Every
// piece's edge gets a break of some kind across it, so whatever edges the
// stretches have, each case stands at one.
TEST_F(Citanje, VelikiFajlBrojiSeUDelovimaKaoRedom)
{
    const std::string ime = folder.fajl("delovi.txt");
    constexpr std::size_t komad_citanja = std::size_t{1} << 17;
    const char* const preko_ivice[][2] = {{"\r", "\n"}, {"\r", "x"},  {"x", "\n"},
                                          {"\r", "\r"}, {"\n", "\r"}, {"\n", "\n"}};
    std::mt19937 g(7);
    std::string s;
    while (s.size() < 17 * komad) {
        const std::size_t ivica = (s.size() / komad_citanja + 1) * komad_citanja;
        const std::size_t duz = g() % 80;
        if (s.size() + duz + 1 < ivica) {
            s += std::string(duz, 'a') + (g() % 2 ? "\r\n" : "\n");
            continue;
        }
        s.resize(ivica - 1, 'b');
        const auto& p = preko_ivice[g() % std::size(preko_ivice)];
        s += p[0];
        s += p[1];
    }
    uporedi_sa_listom(ime, s);
    uporedi_sa_listom(ime, s + "\r");  // a lone CR as the very last byte
    // A NUL at a piece's edge two thirds in, only NULs after it: the text ends there.
    const std::size_t nul = s.size() * 2 / 3 / komad_citanja * komad_citanja;
    uporedi_sa_listom(ime, s.substr(0, nul) + std::string(s.size() - nul, '\0'));
    // A NUL a third in, then NULs and, in a later stretch, one other byte.
    std::string losa = s.substr(0, s.size() / 3) + std::string(s.size() - s.size() / 3, '\0');
    losa[losa.size() - 10] = 'z';
    zapisi_bajtove(ime, losa);
    ulazni_fajl f(ime);
    EXPECT_EQ(poruka([&] { pregledaj_tekst(f); }), nul_na(s.size() / 3));
}

class OdbijanjeTeksta : public Citanje, public ::testing::WithParamInterface<slucaj_odbijanja> {};

// Both readers refuse before the document changes, as a file that cannot be
// opened does.
TEST_P(OdbijanjeTeksta, PorukaIDokumentNetaknut)
{
    const slucaj_odbijanja& c = GetParam();
    EXPECT_EQ(poruka([&] { kraj_teksta(c.bajtovi); }), c.poruka);
    for (const char* ekst : {".srt", ".sub"}) {
        const bool srt = ekst == std::string(".srt");
        resetuj_dokument();
        const std::string ime = folder.fajl(std::string("f") + ekst);
        zapisi_bajtove(ime, c.bajtovi);
        lista_pozicija& pozicije = srt ? kontrole().lista_pozicijasrt : kontrole().lista_pozicijasub;
        napuni_dokument(pozicije, {srt ? "000001000-000002000-A" : "{1}{2}A"});
        std::vector<int> procenti;
        postavi_uslugu_progresa([&](int p) { procenti.push_back(p); });
        EXPECT_EQ(poruka([&] { srt ? srt_ucitaj_fajl(ime) : sub_ucitaj_fajl(ime); }), c.poruka) << ekst;
        EXPECT_EQ(stavke(kontrole().linije), redovi_t{srt ? "000001000-000002000-A" : "{1}{2}A"}) << ekst;
        EXPECT_EQ(stavke(pozicije), (redovi_t{"", "1"})) << ekst;
        EXPECT_TRUE(procenti.empty()) << ekst;
        postavi_uslugu_progresa({});
    }
}

INSTANTIATE_TEST_SUITE_P(Primeri, OdbijanjeTeksta, ::testing::ValuesIn(odbijanja),
                         [](const auto& i) { return std::string(i.param.naziv); });

TEST_F(Citanje, SamoNuleIzaTekstaSuDopuna)
{
    for (const std::string& b :
         {"{1}{2}a\r\n"s + std::string(10, '\0'), "{1}{2}a"s + std::string(komad * 2, '\0'), std::string(7, '\0')}) {
        EXPECT_EQ(kraj_teksta(b), b.find('\0'));
        const std::string ime = folder.fajl("dopuna.sub");
        zapisi_bajtove(ime, b);
        skladiste_linija linije;
        ucitaj_tekst(linije, ime, SIZE_MAX);
        redovi_t procitano;
        for (std::size_t i = 0; i < linije.broj(); ++i)
            procitano.emplace_back(linije.linija(i));
        EXPECT_EQ(procitano, kao_lista(b.substr(0, b.find('\0'))));
    }
    // a mark of UTF-8 is 8-bit text
    EXPECT_EQ(kraj_teksta("\xEF\xBB\xBF{1}{2}a"), 10u);
}

// ---- a file that grows while it is read --------------------------------------

// A process of its own that appends to the file: at full speed until it is
// stopped (or has written `najvise` bytes), or, with a pipe, one burst each
// time it is asked.
class dopisivac {
public:
    dopisivac(const std::string& ime, std::string deo, std::size_t najvise, bool na_zahtev)
    {
        int zahtev[2], gotovo[2];
        if (::pipe(zahtev) != 0 || ::pipe(gotovo) != 0)
            throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            int fd = ::open(ime.c_str(), O_WRONLY | O_APPEND);
            std::string blok;
            while (blok.size() < 65536)
                blok += deo;
            std::size_t napisano = 0;
            char c;
            while (napisano < najvise) {
                if (na_zahtev && ::read(zahtev[0], &c, 1) != 1)
                    break;
                for (int i = 0; i < (na_zahtev ? 32 : 1); ++i)
                    napisano += static_cast<std::size_t>(std::max<ssize_t>(0, ::write(fd, blok.data(), blok.size())));
                if (na_zahtev)
                    (void)!::write(gotovo[1], "g", 1);
            }
            ::_exit(0);
        }
        ::close(zahtev[0]);
        ::close(gotovo[1]);
        zahtev_ = zahtev[1];
        gotovo_ = gotovo[0];
    }
    // One burst of appending, waited for.
    void dopisi()
    {
        char c = 'z';
        ASSERT_EQ(::write(zahtev_, &c, 1), 1);
        ASSERT_EQ(::read(gotovo_, &c, 1), 1);
    }
    bool jos_radi() { return ::waitpid(pid_, nullptr, WNOHANG) == 0; }
    ~dopisivac()
    {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        ::close(zahtev_);
        ::close(gotovo_);
    }

private:
    pid_t pid_ = -1;
    int zahtev_ = -1, gotovo_ = -1;
};

std::string srt_unosi(int n)
{
    std::string s;
    for (int i = 1; i <= n; ++i)
        s += std::to_string(i) + "\r\n00:00:01,000 --> 00:00:02,000\r\nunos " + std::to_string(i) + "\r\n\r\n";
    return s;
}

// The SRT reader goes over the file twice; what is appended in between, or
// while the entries are made, is not read.
TEST_F(Citanje, SrtRasteDokSeCita)
{
    const std::string ime = folder.fajl("raste.srt");
    const int n = 60000;  // several pieces
    zapisi_bajtove(ime, srt_unosi(n));
    dopisivac d(ime, "7\r\n00:00:07,000 --> 00:00:08,000\r\nkasnije\r\n\r\n", std::size_t{1} << 30, true);
    int izvestaja = 0;
    postavi_uslugu_progresa([&](int) {
        if (izvestaja++ % 20000 == 0)
            d.dopisi();  // 2 MB more each time
    });
    srt_ucitaj_fajl(ime);
    postavi_uslugu_progresa({});
    EXPECT_EQ(kontrole().linije.broj(), n);
    EXPECT_EQ(kontrole().linije.pogled(n - 1), "000001000-000002000-unos " + std::to_string(n));
    EXPECT_EQ(izvestaja, n);
    EXPECT_GT(procitaj_bajtove(ime).size(), srt_unosi(n).size() + (std::size_t{4} << 20));
}

// A process that appends without pause no longer keeps the open going: the
// SUB reader (and the file read under it) stops at the size of the opening.
TEST_F(Citanje, SubRasteBezPrestanka)
{
    const std::string ime = folder.fajl("raste.sub");
    std::string pocetak;
    for (int i = 0; i < 100000; ++i)
        pocetak += "{1}{2}pocetak\r\n";
    zapisi_bajtove(ime, pocetak);
    const std::size_t najvise = std::size_t{512} << 20;
    dopisivac d(ime, "{3}{4}kasnije\r\n", najvise, false);
    struct stat st {};
    while (::stat(ime.c_str(), &st) == 0 && static_cast<std::size_t>(st.st_size) < pocetak.size() + (1u << 20)) {
    }  // it has begun
    sub_ucitaj_fajl(ime);
    ASSERT_TRUE(d.jos_radi());  // the open ended while the file still grew
    const int n = kontrole().linije.broj();
    ASSERT_GT(n, 100000);
    EXPECT_EQ(kontrole().linije.pogled(99999), "{1}{2}pocetak");
    EXPECT_EQ(kontrole().linije.pogled(100000), "{3}{4}kasnije");
    EXPECT_LT(static_cast<std::size_t>(n) * 15, pocetak.size() + najvise / 2);
}
}  // namespace
