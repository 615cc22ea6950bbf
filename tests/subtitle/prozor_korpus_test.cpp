// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile files opened through the window's real open command: whatever a
// file holds, the answer is a document or exactly one clear failure, and the
// window goes on working. Small files live in tests/korpus; the big ones are
// made here, so the repository never carries them.
#include "subtitle/prozor_editor.h"

#include "un_str/un_str.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <random>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int bilo_koliko = -1;  // a document, of whatever size
constexpr int greska_ = -2;      // exactly one failure

struct slucaj_korpusa {
    const char* naziv;
    const char* fajl;                      // the name opened (its extension picks the reader)
    std::function<std::string()> napravi;  // empty: the file is read from tests/korpus
    int unosa;                             // entries of the document, bilo_koliko or greska_
    const char* poruka = nullptr;          // the failure's exact text, where the program defines it
    bool veliki = false;                   // the time it takes is printed
};

std::string iz_korpusa(const std::string& ime)
{
    return procitaj_bajtove(std::string(VELMORA_IZVOR) + "/tests/korpus/" + ime);
}

// Bytes of a fixed-seed engine; its output sequence is fixed by the language.
std::string nasumicno(std::size_t n, bool bez_nule)
{
    std::mt19937 g(20240611u);
    std::string s(n, '\0');
    for (char& c : s) {
        auto b = static_cast<unsigned char>(g() >> 24);
        if (bez_nule && b == 0)
            b = 1;
        c = static_cast<char>(b);
    }
    return s;
}

std::string ponovi(std::string_view deo, std::size_t puta)
{
    std::string s;
    s.reserve(deo.size() * puta);
    for (std::size_t i = 0; i < puta; ++i)
        s.append(deo);
    return s;
}

// One SRT entry whose text lines are `linija` lines of `duzina` characters.
std::string srt_sa_tekstom(int linija, std::size_t duzina)
{
    std::string s = "1\r\n00:00:01,000 --> 00:00:02,000\r\n";
    for (int i = 0; i < linija; ++i)
        s += std::string(duzina, static_cast<char>('a' + i % 26)) + "\r\n";
    return s;
}

constexpr std::size_t mb50 = 50u << 20;

// 8-bit text in UTF-16 or UTF-32 (every byte one character), with or
// without its byte-order mark.
std::string u_utf(std::string_view tekst, int sirina, bool big_endian, bool oznaka)
{
    std::string s;
    auto znak = [&](unsigned z) {
        for (int i = 0; i < sirina; ++i) {
            int bajt = big_endian ? sirina - 1 - i : i;
            s += static_cast<char>((z >> (8 * bajt)) & 0xFF);
        }
    };
    if (oznaka)
        znak(0xFEFF);
    for (char c : tekst)
        znak(static_cast<unsigned char>(c));
    return s;
}

const char* const utf16 = "Datoteka je u UTF-16 kodu: otvaraju se samo 8-bitni tekstovi.";
const char* const utf32 = "Datoteka je u UTF-32 kodu: otvaraju se samo 8-bitni tekstovi.";
const char* const nul_na_mestu_0 =
    "Datoteka ima NUL bajt na mestu 0 (brojeci od 0), a iza njega jos podataka: otvaraju se samo tekstovi bez NUL "
    "bajtova.";

const slucaj_korpusa slucajevi[] = {
    // ---- SRT ---------------------------------------------------------------
    // Text after a NUL would be lost: the file is refused.
    {"srt_nul_na_pocetku", "nul_na_pocetku.srt", {}, greska_, nul_na_mestu_0},
    {"srt_nul_kao_dopuna", "dopuna.srt", [] { return std::string(tri_srt) + std::string(300, '\0'); }, 3},
    {"srt_samo_cr", "samo_cr.srt", {}, 0},
    {"srt_cr_prelomi", "cr_prelomi.srt", {}, 3},
    {"srt_bom_utf8", "bom_utf8.srt", {}, 3},
    // A mark of UTF-16 or UTF-32, or their pattern of NULs, names the code.
    {"srt_bom_utf16le", "bom_utf16le.srt", {}, greska_, utf16},
    {"srt_bom_utf16be", "bom_utf16be.srt", {}, greska_, utf16},
    {"srt_utf16le", "utf16le.srt", {}, greska_, utf16},
    {"srt_utf16be", "utf16be.srt", {}, greska_, utf16},
    {"srt_utf16le_bez_oznake", "utf16le_bez.srt", [] { return u_utf(tri_srt, 2, false, false); }, greska_, utf16},
    {"srt_utf16be_bez_oznake", "utf16be_bez.srt", [] { return u_utf(tri_srt, 2, true, false); }, greska_, utf16},
    {"srt_utf32le", "utf32le.srt", [] { return u_utf(tri_srt, 4, false, true); }, greska_, utf32},
    {"srt_utf32be_bez_oznake", "utf32be.srt", [] { return u_utf(tri_srt, 4, true, false); }, greska_, utf32},
    {"srt_samo_brojevi", "samo_brojevi.srt", {}, greska_, "'2-::,' is not a valid time."},
    {"srt_krnje_vreme_kraj", "krnje_vreme_kraj.srt", {}, greska_, "'00:00:0,' is not a valid time."},
    // The start's text is joined to the end's before it is decoded.
    {"srt_krnje_vreme_pocetak", "krnje_vreme_pocetak.srt", {}, greska_, "'00:00:0-' is not a valid time."},
    {"srt_bez_kraja", "bez_kraja.srt", {}, greska_, "'::,' is not a valid time."},
    {"srt_bez_milisekundi", "bez_milisekundi.srt", {}, greska_, "'' is not a valid integer value."},
    {"srt_bez_vremena", "bez_vremena.srt", {}, greska_, "'-::,' is not a valid time."},
    {"srt_vreme_24", "vreme_24.srt", {}, greska_, "'24:00:00' is not a valid time."},
    {"srt_vreme_99", "vreme_99.srt", {}, greska_, "'99:99:99' is not a valid time."},
    // A 20-digit number line is never read; signed and blank-led
    // milliseconds are integers.
    {"srt_cudni_brojevi", "cudni_brojevi.srt", {}, 2},
    {"srt_heks_vreme", "heks_vreme.srt", {}, greska_, "'0x:00:01' is not a valid time."},
    {"srt_heks_milisekunde", "heks_milisekunde.srt", {}, greska_, "'$1F' is not a valid integer value."},
    {"srt_crte", "crte.srt", {}, 2},
    {"srt_nasumicno", "nasumicno.srt", [] { return nasumicno(1u << 20, false); }, greska_},
    {"srt_nasumicno_bez_nule", "nasumicno_bez_nule.srt", [] { return nasumicno(1u << 20, true); }, greska_},
    {"srt_jedan_red_50mb", "jedan_red.srt", [] { return std::string(mb50, 'a'); }, greska_,
     "'-::,' is not a valid time.", true},
    {"srt_deset_miliona_praznih", "prazni.srt", [] { return ponovi("\r\n", 10'000'000); }, 0, nullptr, true},
    // The entry line holds 20 characters of times before the text.
    {"srt_tekst_4075", "tekst_4075.srt", [] { return srt_sa_tekstom(1, 4075); }, 1},
    {"srt_tekst_4076", "tekst_4076.srt", [] { return srt_sa_tekstom(1, 4076); }, greska_,
     "Unos 1 datoteke je predugacak: red unosa bi imao vise od 4095 znakova."},
    {"srt_tekst_spojen_5119", "tekst_5119.srt", [] { return srt_sa_tekstom(100, 50); }, greska_,
     "Unos 1 datoteke je predugacak: red unosa bi imao vise od 4095 znakova."},
    // A text line is read back with at most 4096 characters: the message
    // names the entry, not a count.
    {"srt_tekst_jedan_red_5000", "tekst_5000.srt", [] { return srt_sa_tekstom(1, 5000); }, greska_,
     "Unos 1 datoteke je predugacak: red unosa bi imao vise od 4095 znakova."},

    // ---- SUB ---------------------------------------------------------------
    {"sub_nul_na_pocetku", "nul_na_pocetku.sub", {}, greska_, nul_na_mestu_0},
    {"sub_nul_kao_dopuna", "dopuna.sub", [] { return std::string(tri_sub) + std::string(300, '\0'); }, 3},
    {"sub_samo_cr", "samo_cr.sub", {}, 64},
    {"sub_cr_prelomi", "cr_prelomi.sub", {}, 3},
    {"sub_bom_utf8", "bom_utf8.sub", {}, 3},
    {"sub_bom_utf16le", "bom_utf16le.sub", {}, greska_, utf16},
    {"sub_bom_utf16be", "bom_utf16be.sub", {}, greska_, utf16},
    {"sub_utf16le", "utf16le.sub", {}, greska_, utf16},
    {"sub_utf16be", "utf16be.sub", {}, greska_, utf16},
    {"sub_utf16le_bez_oznake", "utf16le_bez.sub", [] { return u_utf(tri_sub, 2, false, false); }, greska_, utf16},
    {"sub_utf32be", "utf32be.sub", [] { return u_utf(tri_sub, 4, true, true); }, greska_, utf32},
    {"sub_utf32le_bez_oznake", "utf32le.sub", [] { return u_utf(tri_sub, 4, false, false); }, greska_, utf32},
    {"sub_samo_brojevi", "samo_brojevi.sub", {}, 5},
    {"sub_frejmovi_20_cifara", "frejmovi_20_cifara.sub", {}, 2},
    {"sub_frejmovi_negativni", "frejmovi_negativni.sub", {}, 3},
    {"sub_frejmovi_heks", "frejmovi_heks.sub", {}, 3},
    {"sub_crte", "crte.sub", {}, 5},
    // Random bytes hold NULs with more bytes after them.
    {"sub_nasumicno", "nasumicno.sub", [] { return nasumicno(1u << 20, false); }, greska_},
    {"sub_nasumicno_bez_nule", "nasumicno_bez_nule.sub", [] { return nasumicno(1u << 20, true); }, bilo_koliko},
    {"sub_jedan_red_50mb", "jedan_red.sub", [] { return std::string(mb50, 'a'); }, greska_,
     "Red 1 datoteke je predugacak: 52428800 znakova, a najvise je 4095.", true},
    {"sub_deset_miliona_praznih", "prazni.sub", [] { return ponovi("\r\n", 10'000'000); }, 10'000'000, nullptr, true},
    {"sub_red_4095", "red_4095.sub", [] { return "{1}{2}" + std::string(4089, 'x') + "\r\n"; }, 1},
    {"sub_red_4096", "red_4096.sub", [] { return "{1}{2}" + std::string(4090, 'x') + "\r\n"; }, greska_,
     "Red 1 datoteke je predugacak: 4096 znakova, a najvise je 4095."},
    {"sub_treci_red_5000", "treci_red.sub",
     [] { return "{1}{2}a\r\n{3}{4}b\r\n" + std::string(5000, 'c') + "\r\n{5}{6}d\r\n"; }, greska_,
     "Red 3 datoteke je predugacak: 5000 znakova, a najvise je 4095."},
};

void PrintTo(const slucaj_korpusa& s, std::ostream* os)
{
    *os << s.fajl;
}

class Korpus : public EditorTest, public ::testing::WithParamInterface<slucaj_korpusa> {
protected:
    bool srt() const { return mala_slova(ekstenzija_fajla(GetParam().fajl)) == ".srt"; }

    // The window shows nothing of a document and no progress.
    void proveri_prazan_prozor()
    {
        EXPECT_TRUE(e->grupa_editorsrt->isHidden());
        EXPECT_TRUE(e->grupa_editorsub->isHidden());
        EXPECT_EQ(kontrole().linije.broj(), 0);
        EXPECT_EQ(stavke(kontrole().lista_pozicijasrt), std::vector<std::string>{""});
        EXPECT_EQ(stavke(kontrole().lista_pozicijasub), std::vector<std::string>{""});
    }

    void proveri_bez_progresa()
    {
        EXPECT_TRUE(e->progresbar->isHidden());
        EXPECT_TRUE(e->text_procenti->isHidden());
        EXPECT_TRUE(form_obavestenje->isHidden());
    }

    // The document the reader made, shown at its first entry (or at the blank
    // item when it has none).
    void proveri_dokument(int ocekivano)
    {
        ASSERT_TRUE(greske().empty()) << greske().front();
        const int n = kontrole().linije.broj();
        if (ocekivano != bilo_koliko) {
            EXPECT_EQ(n, ocekivano);
        }
        EXPECT_TRUE((srt() ? e->grupa_editorsrt : e->grupa_editorsub)->isVisible());
        EXPECT_TRUE((srt() ? e->grupa_editorsub : e->grupa_editorsrt)->isHidden());
        EXPECT_EQ(status(1), "Memorija= " + u_tekst(n));
        const lista_pozicija& p = srt() ? kontrole().lista_pozicijasrt : kontrole().lista_pozicijasub;
        EXPECT_EQ(p.broj(), n + 1);
        EXPECT_EQ(p.izabran(), n > 0 ? 1 : 0);
        EXPECT_EQ((srt() ? e->poz_listasrt : e->poz_listasub)->tekst(), n > 0 ? "1" : "0");
        proveri_bez_progresa();
    }

    // A document is never damaged on its way back to disk: what it writes
    // opens again to the same number of entries, and that writes the same
    // bytes.
    void proveri_povratak()
    {
        const int n = kontrole().linije.broj();
        const std::string ekst = srt() ? ".srt" : ".sub";
        const std::string prva = put("kopija1" + ekst), druga = put("kopija2" + ekst);
        poruke.clear();
        zapamti(prva);
        ASSERT_EQ(poruke.size(), 1u);
        ASSERT_FALSE(poruke[0].greska) << poruke[0].tekst;
        poruke.clear();
        otvori(prva);
        ASSERT_TRUE(greske().empty()) << greske().front();
        EXPECT_EQ(kontrole().linije.broj(), n);
        zapamti(druga);
        ASSERT_TRUE(greske().empty()) << greske().front();
        EXPECT_TRUE(procitaj_bajtove(prva) == procitaj_bajtove(druga));
    }
};

TEST_P(Korpus, OtvaraDokumentIliJednuJasnuGresku)
{
    const slucaj_korpusa& s = GetParam();
    // A document of the other kind is open before, so that a failure shows
    // it is gone and not half-replaced.
    otvori(fajl(srt() ? "pre.sub" : "pre.srt", srt() ? tri_sub : tri_srt));
    ASSERT_TRUE(greske().empty());

    const std::string ime = fajl(s.fajl, s.napravi ? s.napravi() : iz_korpusa(s.fajl));
    const auto pocetak = std::chrono::steady_clock::now();
    otvori(ime);
    const auto trajanje = std::chrono::steady_clock::now() - pocetak;
    if (s.veliki)
        std::printf("[ korpus ] %s: %lld ms\n", s.naziv,
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(trajanje).count()));

    if (s.unosa == greska_) {
        ASSERT_EQ(greske().size(), 1u);
        if (s.poruka) {
            EXPECT_EQ(greske()[0], s.poruka);
        }
        proveri_prazan_prozor();
        proveri_bez_progresa();
        // No document is left, so nothing can be saved over the file.
        EXPECT_FALSE(e->Zapamti1->isEnabled());
    } else {
        proveri_dokument(s.unosa);
        proveri_povratak();
    }

    // The window goes on working.
    poruke.clear();
    e->NoviSRT1->trigger();
    EXPECT_TRUE(greske().empty());
    EXPECT_TRUE(e->grupa_editorsrt->isVisible());
    EXPECT_EQ(status(1), "Memorija= 1");
    EXPECT_EQ(kontrole().lista_pozicijasrt.izabran(), 1);
}

INSTANTIATE_TEST_SUITE_P(Fajlovi, Korpus, ::testing::ValuesIn(slucajevi),
                         [](const auto& i) { return std::string(i.param.naziv); });

}  // namespace

namespace {

// Names the open dialog can return that are no regular file: a folder, a
// named pipe nobody writes to, an endless device, a link to nowhere. Each is
// refused at once with "Cannot open file ...", instead of waiting forever for
// a writer or reading until memory runs out.
struct poseban_fajl {
    const char* naziv;
    std::function<bool(const std::string&)> napravi;
};

void PrintTo(const poseban_fajl& p, std::ostream* os)
{
    *os << p.naziv;
}

const poseban_fajl posebni[] = {
    {"folder", [](const std::string& ime) { return ::mkdir(ime.c_str(), 0755) == 0; }},
    {"cev", [](const std::string& ime) { return ::mkfifo(ime.c_str(), 0644) == 0; }},
    {"beskrajan_uredjaj", [](const std::string& ime) { return ::symlink("/dev/zero", ime.c_str()) == 0; }},
    {"prazan_uredjaj", [](const std::string& ime) { return ::symlink("/dev/null", ime.c_str()) == 0; }},
    {"veza_u_prazno", [](const std::string& ime) { return ::symlink("nema_ga", ime.c_str()) == 0; }},
};

class PosebanFajl : public EditorTest, public ::testing::WithParamInterface<poseban_fajl> {};

TEST_P(PosebanFajl, OdbijaSeOdmahIProzorRadiDalje)
{
    for (const char* ekst : {".srt", ".sub"}) {
        poruke.clear();
        otvori(fajl(std::string("pre") + ekst, ekst == std::string(".srt") ? tri_srt : tri_sub));
        ASSERT_TRUE(greske().empty());
        const std::string ime = put(std::string(GetParam().naziv) + ekst);
        ASSERT_TRUE(GetParam().napravi(ime));
        otvori(ime);
        ASSERT_EQ(greske().size(), 1u) << ekst;
        EXPECT_EQ(greske()[0], "Cannot open file " + ime + ".");
        EXPECT_TRUE(e->grupa_editorsrt->isHidden());
        EXPECT_TRUE(e->grupa_editorsub->isHidden());
        EXPECT_TRUE(e->progresbar->isHidden());
        EXPECT_TRUE(form_obavestenje->isHidden());
        EXPECT_EQ(kontrole().linije.broj(), 0);
        e->NoviSUB1->trigger();
        EXPECT_EQ(greske().size(), 1u);
        EXPECT_EQ(status(1), "Memorija= 1");
    }
}

INSTANTIATE_TEST_SUITE_P(Vrste, PosebanFajl, ::testing::ValuesIn(posebni),
                         [](const auto& i) { return std::string(i.param.naziv); });

}  // namespace
