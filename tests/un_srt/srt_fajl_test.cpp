// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platforma/greske.h"
#include "pomoc/dokument.h"
#include "pomoc/fajlovi.h"
#include "pomoc/sopstveni_dokument.h"
#include "un_srt/un_srt.h"
#include "un_str/un_str.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {
using redovi_t = std::vector<std::string>;

// Builds the expected contents of lista_pozicijasrt for n entries: an empty item, then the numbers
// 1 to n as text. The empty item at index 0 shifts the labels by one, so label k belongs to item k
// - 1 of linije, and n = 0 still gives a list with one empty item.
redovi_t brojevi(int n)
{
    redovi_t v{""};
    for (int i = 1; i <= n; ++i)
        v.push_back(u_tekst(i));
    return v;
}

// Counts the resets a view of the entry list is told about.
struct brojac_resetovanja : posmatrac_liste {
    // Counted apart so that a test can compare them: a reset that was begun but not ended leaves
    // pre larger than posle.
    int pre = 0, posle = 0;
    void pre_umetanja(int, int) override {}
    void posle_umetanja() override {}
    void pre_brisanja(int, int) override {}
    void posle_brisanja() override {}
    void pre_resetovanja() override { ++pre; }
    void posle_resetovanja() override { ++posle; }
    void promenjena(int) override {}
    void promenjen_izbor(int) override {}
};

class FajlSrt : public SopstveniDokument {
protected:
    void SetUp() override
    {
        SopstveniDokument::SetUp();
        // The callback appends to procenti in the order of the reports, so a test can compare the
        // whole sequence and not just the last value.
        postavi_uslugu_progresa([this](int p) { procenti.push_back(p); });
    }

    // Puts the given bytes on disk and returns the path, so the call can be nested in
    // srt_ucitaj_fajl. The bytes must arrive untranslated, because the cases depend on exact CR,
    // LF and NUL bytes. Write tests pass the name of the target to give it old content first.
    std::string fajl(std::string_view bajtovi, const char* ime = "ulaz.srt")
    {
        std::string put = folder.fajl(ime);
        zapisi_bajtove(put, bajtovi);
        return put;
    }

    privremeni_folder folder;
    std::vector<int> procenti;
};

// The blank line separates entries and does not end them: the second entry has no text, and the
// file stops right after the line break of its time line.
const std::string dva_unosa = "1\r\n00:00:01,500 --> 00:00:03,200\r\nHello\r\nworld\r\n\r\n"
                              "2\r\n00:01:00,000 --> 00:01:02,250\r\n";

TEST_F(FajlSrt, UpisanFajlSeCitaIstim)
{
    Tdokument& k = kontrole();
    napuni_dokument(k.lista_pozicijasrt, {"000001500-000003200-Hello|world", "000100000-000102250-"});
    std::string put = folder.fajl("izlaz.srt");
    srt_zapamti_fajl(put);
    EXPECT_EQ(procitaj_bajtove(put), dva_unosa);
    // Writing reports after each entry, as a share of the entries: 1 of 2 and 2 of 2.
    EXPECT_EQ(procenti, (std::vector<int>{50, 100}));

    // Both lists are emptied so that the comparison below can succeed only with what was read from
    // the file.
    obrisi_liste();
    procenti.clear();
    srt_ucitaj_fajl(put);
    EXPECT_EQ(stavke(k.linije), (redovi_t{"000001500-000003200-Hello|world", "000100000-000102250-"}));
    EXPECT_EQ(stavke(k.lista_pozicijasrt), brojevi(2));
    EXPECT_EQ(k.linije.izabran(), -1);
    EXPECT_EQ(procenti, (std::vector<int>{56, 89}));  // 5 and 8 of 9 buffer lines
}

// One input file and the rows it must produce. A row is the start and the end as nine digits,
// hhmmss and milliseconds, each followed by a dash, then the text with its lines joined by "|".
struct slucaj_citanja {
    const char* naziv;
    std::string bajtovi;
    redovi_t unosi;
};

// t1 and t2 are time lines as the file holds them, z1 and z2 the row beginnings they turn into.
// They must stay above the tables, which use them while being initialized; within one source file
// that happens in order of definition.
const std::string t1 = "00:00:01,000 --> 00:00:02,000";
const std::string t2 = "00:00:03,000 --> 00:00:04,000";
const std::string z1 = "000001000-000002000-";
const std::string z2 = "000003000-000004000-";

// The time line is read by column: 12 characters of start, 5 of anything, 12 of end, and what
// follows the 29th is ignored. In "jednocifreni_sati" the blanks count as zeros, so " 1:02:03,004"
// gives 010203004 and "  5" gives 005 milliseconds. The number line is skipped unread, which is
// why a byte order mark before it does no harm. CR, LF and CR LF each end a line, and one holding
// a blank is text, not a separator. A last "2" without a line break makes no entry; with one it is
// an error, as the failure table shows.
const slucaj_citanja citanja[] = {
    {"brojevi_se_ne_citaju",
     "7\r\n" + t1 + "\r\nA\r\n\r\n1\r\n" + t2 + "\r\nB\r\n\r\n1\r\n00:00:05,000 --> 00:00:06,000\r\nC\r\n",
     {z1 + "A", z2 + "B", "000005000-000006000-C"}},
    {"smece_pre_prvog_broja",
     "\xEF\xBB\xBF"
     "1\r\n" +
         t1 + "\r\nA\r\n",
     {z1 + "A"}},
    {"vise_praznih_linija",
     "\r\n\r\n1\r\n" + t1 + "\r\nA\r\n\r\n\r\n\r\n2\r\n" + t2 + "\r\nB\r\n\r\n\r\n",
     {z1 + "A", z2 + "B"}},
    {"tacke_kao_razdvajaci", "1\r\n00.00.01.500 --> 00.00.03.200\r\nX\r\n", {"000001500-000003200-X"}},
    {"tekst_posle_29_znaka", "1\r\n00:00:01,500 --> 00:00:03,200 X1:10 X2:20\r\nX\r\n", {"000001500-000003200-X"}},
    {"bilo_sta_izmedju_vremena", "1\r\n00:00:01,500=====00:00:03,200\r\nX\r\n", {"000001500-000003200-X"}},
    {"jednocifreni_sati", "1\r\n 1:02:03,004 -->  1:02:04,  5\r\n", {"010203004-010204005-"}},
    {"samo_cr", "1\r" + t1 + "\rA\rB\r\r2\r" + t2 + "\rC", {z1 + "A|B", z2 + "C"}},
    {"samo_lf", "1\n" + t1 + "\nA\n\n2\n" + t2 + "\nC\n", {z1 + "A", z2 + "C"}},
    {"mesani_prelomi", "1\r\n" + t1 + "\nA\rB\n\r\n2\r" + t2 + "\r\nC", {z1 + "A|B", z2 + "C"}},
    {"nul_dopuna_na_kraju", "1\r\n" + t1 + "\r\nA\r\n" + std::string(5, '\0'), {z1 + "A"}},
    {"nul_dopuna_sece_red", "1\r\n" + t1 + "\r\nAB\0\0"s, {z1 + "AB"}},
    {"crta_u_tekstu", "1\r\n" + t1 + "\r\nlevo|desno\r\n", {z1 + "levo|desno"}},
    {"unos_bez_teksta", "1\r\n" + t1 + "\r\n\r\n2\r\n" + t2 + "\r\nB\r\n", {z1, z2 + "B"}},
    {"linija_razmaka_je_tekst", "1\r\n" + t1 + "\r\n \r\nA\r\n", {z1 + " |A"}},
    {"broj_na_kraju_bez_preloma", "1\r\n" + t1 + "\r\nA\r\n\r\n2", {z1 + "A"}},
    {"bez_preloma_na_kraju", "1\r\n" + t1 + "\r\nA", {z1 + "A"}},
    {"prazan_fajl", "", {}},
    {"samo_prazne_linije", "\r\n\n\r\r\n", {}},
};

class CitanjeSrt : public FajlSrt, public ::testing::WithParamInterface<slucaj_citanja> {};

TEST_P(CitanjeSrt, UnosiIOznake)
{
    const slucaj_citanja& c = GetParam();
    srt_ucitaj_fajl(fajl(c.bajtovi));
    EXPECT_EQ(stavke(kontrole().linije), c.unosi);
    // The labels follow from the number of entries, whatever numbers the file had; without entries
    // the empty first item remains.
    EXPECT_EQ(stavke(kontrole().lista_pozicijasrt), brojevi(static_cast<int>(c.unosi.size())));
    EXPECT_EQ(procenti.size(), c.unosi.size());  // one report per entry
}

INSTANTIATE_TEST_SUITE_P(Primeri, CitanjeSrt, ::testing::ValuesIn(citanja),
                         [](const auto& i) { return std::string(i.param.naziv); });

// An input that must be refused, with the exact message and the state left behind. Entries before
// the faulty one stay in the list, and procenti has one report for each of them.
struct slucaj_neuspeha {
    const char* naziv;
    std::string bajtovi;
    std::string poruka;
    redovi_t procitano;  // entries that stay in the list
    std::vector<int> procenti;
};

// The columns explain the odd messages. In "strelica_bez_razmaka" the end is still taken from
// offset 17, two characters too far, so its fields are ":0", ":0" and ",2". In "nul_pa_tekst" the
// NUL is at 3 + 29 + 2 + 1 + 2 = 37. In "predugacak_unos" either text line would fit alone, but
// the row would need 20 + 3000 + 1 + 3000 = 6021 characters.
const slucaj_neuspeha neuspesi[] = {
    {"strelica_bez_razmaka", "1\r\n00:00:01,500-->00:00:03,200\r\nA\r\n", "':0::0:,2' is not a valid time", {}, {}},
    {"kraj_bez_milisekundi", "1\r\n00:00:01,500 --> 00:00:03\r\nA\r\n", "'' is not a valid integer value", {}, {}},
    {"broj_bez_vremena", "1\r\n\r\n" + t1 + "\r\nA\r\n", "'-::,' is not a valid time", {}, {}},
    {"sati_24", "1\r\n24:00:01,000 --> 24:00:02,000\r\nA\r\n", "'24:00:01' is not a valid time", {}, {}},
    {"kraj_sa_sekundama_60", "1\r\n00:00:01,000 --> 00:00:60,000\r\n", "'00:00:60' is not a valid time", {}, {}},
    {"broj_na_kraju_sa_prelomom",
     "1\r\n" + t1 + "\r\nA\r\n\r\n2\r\n",
     "'-::,' is not a valid time",
     {z1 + "A"},
     {57}},  // 4 of 7 buffer lines
    {"los_drugi_unos",
     "1\r\n" + t1 + "\r\nA\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,0x0\r\nB\r\n",
     "'0x0' is not a valid integer value",
     {z1 + "A"},
     {44}},  // 4 of 9
    {"samo_razmaci", "   ", "'-::,' is not a valid time", {}, {}},
    // Bytes after a NUL would be lost: the file is refused before anything is read.
    {"nul_pa_tekst",
     "1\r\n" + t1 + "\r\nA\r\n\0\r\n2\r\n"s + t2 + "\r\nB\r\n",
     "Datoteka ima NUL bajt na mestu 37 (brojeci od 0), a iza njega jos podataka: otvaraju se samo tekstovi bez NUL "
     "bajtova",
     {},
     {}},
    {"predugacak_unos",
     "1\r\n" + t1 + "\r\nA\r\n\r\n2\r\n" + t2 + "\r\n" + std::string(3000, 'x') + "\r\n" + std::string(3000, 'y') +
         "\r\n\r\n3\r\n" + t1 + "\r\nC\r\n",
     "Unos 2 datoteke je predugacak: red unosa bi imao vise od 4095 znakova",
     {z1 + "A"},
     {29}},  // 4 of 14
};

class NeuspehCitanja : public FajlSrt, public ::testing::WithParamInterface<slucaj_neuspeha> {};

TEST_P(NeuspehCitanja, PrethodniUnosiOstajuBezOznaka)
{
    const slucaj_neuspeha& c = GetParam();
    brojac_resetovanja b;
    // Attached before the read, so that the resets made by a failing read are counted too.
    kontrole().linije.postavi_posmatraca(&b);
    std::string p = poruka([&] { srt_ucitaj_fajl(fajl(c.bajtovi)); });
    // The counter is local to this test, so the list must let go of it before it is destroyed.
    kontrole().linije.postavi_posmatraca(nullptr);
    EXPECT_EQ(p, c.poruka);
    EXPECT_EQ(stavke(kontrole().linije), c.procitano);
    // Labels are missing even for entries that were read: the list keeps just its empty first
    // item.
    EXPECT_EQ(stavke(kontrole().lista_pozicijasrt), redovi_t{""});
    EXPECT_EQ(procenti, c.procenti);
    EXPECT_EQ(b.pre, b.posle);  // the batch fill was ended
}

INSTANTIATE_TEST_SUITE_P(Primeri, NeuspehCitanja, ::testing::ValuesIn(neuspesi),
                         [](const auto& i) { return std::string(i.param.naziv); });

TEST_F(FajlSrt, NepostojeciFajlNeDiraDokument)
{
    napuni_dokument(kontrole().lista_pozicijasrt, {z1 + "A"});
    // This path is only composed; no file is created there.
    std::string put = folder.fajl("nema.srt");
    EXPECT_EQ(poruka([&] { srt_ucitaj_fajl(put); }), "Cannot open file " + put);
    // The entry that was in the document has to survive, so a failed open may not empty the list
    // first.
    EXPECT_EQ(stavke(kontrole().linije), redovi_t{z1 + "A"});
    EXPECT_TRUE(procenti.empty());
}

TEST_F(FajlSrt, NapredakCitanjaPoLinijamaBafera)
{
    // two one-line entries, a final line break: nine buffer lines
    srt_ucitaj_fajl(fajl("1\r\n" + t1 + "\r\nA\r\n\r\n2\r\n" + t2 + "\r\nB\r\n"));
    // An entry takes its number, time, text and closing blank line: 4 of 9 is 44.4 and 8 of 9 is
    // 88.9, both rounded to the nearest. The ninth line is not reported, so reading ends below
    // 100.
    EXPECT_EQ(procenti, (std::vector<int>{44, 89}));
}

TEST_F(FajlSrt, NapredakPisanjaOsamUnosa)
{
    redovi_t unosi(8, z1 + "A");
    napuni_dokument(kontrole().lista_pozicijasrt, unosi);
    srt_zapamti_fajl(folder.fajl("izlaz.srt"));
    // The exact halves go to the even neighbour: 12.5 gives 12 and 37.5 gives 38, 62.5 gives 62
    // and 87.5 gives 88.
    EXPECT_EQ(procenti, (std::vector<int>{12, 25, 38, 50, 62, 75, 88, 100}));
}

TEST_F(FajlSrt, UpisujeRedneBrojeveIKanonskaVremena)
{
    // The numbers 7, 1, 1 are out of order, the first time line has dots and trailing text, and
    // line breaks are mixed. None of this may reach the output. The "|" inside "B|C" is taken as a
    // line separator, so that text is written as two lines.
    std::string ulaz = "7\r\n00.00.01.500 --> 00.00.03.200 X1:10\r\nA\r\n\r\n1\r\n" + t1 + "\nB|C\n\n1\n" + t2 + "\n";
    srt_ucitaj_fajl(fajl(ulaz));
    // the labels are not the file's numbers and not what is written either
    kontrole().lista_pozicijasrt.postavi(1, "9");
    std::string put = folder.fajl("izlaz.srt");
    srt_zapamti_fajl(put);
    EXPECT_EQ(procitaj_bajtove(put), "1\r\n00:00:01,500 --> 00:00:03,200\r\nA\r\n\r\n"
                                     "2\r\n" +
                                         t1 +
                                         "\r\nB\r\nC\r\n\r\n"
                                         "3\r\n" +
                                         t2 + "\r\n");
}

TEST_F(FajlSrt, VelikiDokumentIdeTamoIOpet)
{
    redovi_t unosi;
    for (int i = 0; i < 300; ++i) {
        // A time is whole seconds as a fraction of a day, plus milliseconds. At i = 27 the start
        // is 189 s and 999 ms; adding 2 s and 297 ms makes the milliseconds 1296, so the sum has
        // to carry into the seconds.
        Tsrt_vreme p{(i * 7 % 86400) / 86400.0, i * 37 % 1000};
        Tsrt_vreme kr = srt_saberi(p, Tsrt_vreme{(i % 5) / 86400.0, i * 11 % 1000});
        std::string tekst;
        // Gives 0 to 3 lines; for i = 30 there are two, the second ending in a blank, a tab and a
        // byte above 127, which must come back unchanged. No line is empty, since empty lines
        // would not survive the trip.
        for (int j = 0; j < i % 4; ++j)
            tekst += (j ? "|" : "") + std::string("linija ") + u_tekst(i) + (j % 2 ? " \t\xE8" : "");
        unosi.push_back(srt_vreme_u_zapis(p) + "-" + srt_vreme_u_zapis(kr) + "-" + tekst);
    }
    napuni_dokument(kontrole().lista_pozicijasrt, unosi);
    std::string prvi = folder.fajl("prvi.srt"), drugi = folder.fajl("drugi.srt");
    srt_zapamti_fajl(prvi);
    obrisi_liste();
    srt_ucitaj_fajl(prvi);
    EXPECT_EQ(stavke(kontrole().linije), unosi);
    EXPECT_EQ(stavke(kontrole().lista_pozicijasrt), brojevi(300));
    srt_zapamti_fajl(drugi);
    // Reading and writing again must reach a fixed point, byte for byte.
    EXPECT_EQ(procitaj_bajtove(drugi), procitaj_bajtove(prvi));
}

TEST_F(FajlSrt, PraznaLinijaUSrediniTekstaNeKvariFajl)
{
    // Written as it stands, the empty line would end the entry and "b" would
    // be read back as the next number line: the file would no longer open.
    napuni_dokument(kontrole().lista_pozicijasrt, {z1 + "a||b", z2});
    std::string put = folder.fajl("izlaz.srt");
    srt_zapamti_fajl(put);
    EXPECT_EQ(procitaj_bajtove(put), "1\r\n" + t1 + "\r\na\r\nb\r\n\r\n2\r\n" + t2 + "\r\n");
    obrisi_liste();
    srt_ucitaj_fajl(put);
    // The empty line is gone for good: after one save and load the row has a single "|".
    EXPECT_EQ(stavke(kontrole().linije), (redovi_t{z1 + "a|b", z2}));
}

TEST_F(FajlSrt, PisanjeIdeKrozDekodiranjeReda)
{
    // "|a|" decodes to the one line "a". "||" decodes to one empty line, which is then left out of
    // the file, so the second entry is written without text.
    napuni_dokument(kontrole().lista_pozicijasrt, {z1 + "|a|", z1 + "||"});
    std::string put = folder.fajl("izlaz.srt");
    srt_zapamti_fajl(put);
    EXPECT_EQ(procitaj_bajtove(put), "1\r\n" + t1 + "\r\na\r\n\r\n2\r\n" + t1 + "\r\n");
}

TEST_F(FajlSrt, PraznaListaDajePrazanFajl)
{
    std::string put = fajl("stari sadrzaj\r\n", "izlaz.srt");
    srt_zapamti_fajl(put);
    // The old content must go even though there is no entry to write.
    EXPECT_EQ(procitaj_bajtove(put), "");
    EXPECT_TRUE(procenti.empty());
}

TEST_F(FajlSrt, LosUnosZaustavljaPisanjePreFajla)
{
    // The second row has hour 25. The first is valid, so the fault turns up after writing could
    // have begun.
    napuni_dokument(kontrole().lista_pozicijasrt, {z1 + "A", "250000000-000000000-"});
    std::string put = fajl("stari sadrzaj\r\n", "izlaz.srt");
    EXPECT_EQ(poruka([&] { srt_zapamti_fajl(put); }), "'25:00:00' is not a valid time");
    EXPECT_EQ(procitaj_bajtove(put), "stari sadrzaj\r\n");
    // A report for the first entry is allowed, but not the final 100.
    EXPECT_TRUE(procenti.empty() || procenti.back() < 100);
}

TEST_F(FajlSrt, FajlSeNeMozeNapraviti)
{
    napuni_dokument(kontrole().lista_pozicijasrt, {z1 + "A"});
    // The folder "nema" does not exist, so the file cannot be created inside it.
    std::string put = folder.fajl("nema/izlaz.srt");
    EXPECT_EQ(poruka([&] { srt_zapamti_fajl(put); }), "Cannot create file " + put);
}

TEST_F(FajlSrt, NeuspeloPisanjeCuvaStariFajl)
{
    // Makes well over 380,000 bytes of output, far beyond the 4096 allowed below, so the write is
    // bound to fail midway.
    redovi_t unosi(5000, z1 + std::string(40, 'x'));
    napuni_dokument(kontrole().lista_pozicijasrt, unosi);
    const std::string staro = "1\r\n" + t1 + "\r\nstari tekst\r\n";
    std::string put = fajl(staro, "izlaz.srt");

    std::string p;
    {
        // The limit is confined to this block, so that the checks after it run without it.
        granica_fajla pun_disk(4096);
        p = poruka([&] { srt_zapamti_fajl(put); });
    }

    EXPECT_EQ(p, "Stream write error");
    EXPECT_EQ(procitaj_bajtove(put), staro);
    int fajlova = 0;
    // The target itself is the one file expected in the folder.
    for (const auto& f : std::filesystem::directory_iterator(folder.putanja())) {
        (void)f;
        ++fajlova;
    }
    EXPECT_EQ(fajlova, 1);  // no temporary file left behind
}
}  // namespace
