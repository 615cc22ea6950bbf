// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platforma/greske.h"
#include "pomoc/dokument.h"
#include "pomoc/sopstveni_dokument.h"
#include "un_srt/un_srt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using redovi_t = std::vector<std::string>;

// The fixed 20 characters of a row: start, dash, end, dash. The text begins right after them, so
// tests append it directly.
const std::string vremena = "000001500-000003200-";

// The part of a row after its times, and the lines it must decode to.
struct slucaj_deljenja {
    const char* ostatak;
    redovi_t linije;
};

// One "|" at the beginning is skipped, the rest is split at each "|", and an empty last piece is
// dropped. "||Hello" becomes "|Hello" and then an empty line and "Hello"; "|||" becomes "||",
// three empty pieces, of which two remain.
const slucaj_deljenja deljenja[] = {
    {"", {}},
    {"Hello", {"Hello"}},
    {"Hello|world", {"Hello", "world"}},
    {"Hello||world", {"Hello", "", "world"}},
    {"Hello|", {"Hello"}},
    {"Hello||", {"Hello", ""}},
    {"|Hello", {"Hello"}},
    {"||Hello", {"", "Hello"}},
    {"|", {}},
    {"||", {""}},
    {"|||", {"", ""}},
    {"a|b|c", {"a", "b", "c"}},
    {" ", {" "}},
};

class DeljenjeTeksta : public SopstveniDokument, public ::testing::WithParamInterface<slucaj_deljenja> {};

TEST_P(DeljenjeTeksta, LinijeUMemoLiniji)
{
    // Leaves an old line behind, which must be gone after decoding, also when the new text is
    // empty.
    kontrole().memo_linija.dodaj("od ranije");
    Tsrt_red r = srt_procitaj_red(vremena + GetParam().ostatak);
    // The decoded row does not own its lines; it points to memo_linija of the document.
    EXPECT_EQ(r.tekst, &kontrole().memo_linija);
    EXPECT_EQ(redovi(*r.tekst), GetParam().linije);
    EXPECT_EQ(srt_vreme_u_prikaz(r.pocetak), "00:00:01,500");
    EXPECT_EQ(srt_vreme_u_prikaz(r.kraj), "00:00:03,200");
}

INSTANTIATE_TEST_SUITE_P(Primeri, DeljenjeTeksta, ::testing::ValuesIn(deljenja));

// The reverse direction: lines in memory and the text part they must be written as.
struct slucaj_zapisa {
    redovi_t linije;
    const char* ostatak;
};

// Lines are joined with one "|" less than there are lines, so a single empty line looks the same
// as no lines. Writing is not the exact reverse of reading: "Hello" and an empty line give
// "Hello|", which reads back as "Hello" alone.
const slucaj_zapisa zapisi[] = {
    {{}, ""},
    {{"Hello", "world"}, "Hello|world"},
    {{"Hello", "", "world"}, "Hello||world"},
    {{"Hello", ""}, "Hello|"},  // an empty last line adds nothing
    {{""}, ""},
    {{"", "Hello"}, "|Hello"},
    {{"", ""}, "|"},
};

// Needs no document, since encoding reads the lines through the pointer it is given.
TEST(ZapisReda, SpajaLinijeCrtom)
{
    for (const slucaj_zapisa& c : zapisi) {
        tekst_linije l = linije_od(c.linije);
        // Holds the address of l, so l has to live as long as r is used.
        Tsrt_red r{&l, srt_prikaz_u_vreme("00:00:01,500"), srt_prikaz_u_vreme("00:00:03,200")};
        EXPECT_EQ(srt_napisi_red(r), vremena + c.ostatak);
    }
}

class RedSrt : public SopstveniDokument {};

TEST_F(RedSrt, PrazanUnosTamoIOpet)
{
    Tsrt_red r = srt_procitaj_red(srt_prazan_red);
    EXPECT_EQ(r.tekst->broj(), 0);
    EXPECT_EQ(srt_vreme_u_prikaz(r.pocetak), "00:00:00,000");
    EXPECT_EQ(srt_vreme_u_prikaz(r.kraj), "00:00:00,000");
    EXPECT_EQ(srt_napisi_red(r), srt_prazan_red);
    // Two times of nine digits and two dashes.
    EXPECT_EQ(srt_prazan_red.size(), 20u);
}

TEST_F(RedSrt, ZamenaSaIstimPocetkomPrimenjujePraznaPravila)
{
    // Even with the start unchanged, the row is decoded and encoded again, so the rules for empty
    // lines show in the result. "||Hello" decodes to an empty line and "Hello", which are written
    // as "|Hello".
    const struct {
        const char* pre;
        const char* posle;
    } slucajevi[] = {
        {"Hello||world", "Hello||world"},
        {"Hello|", "Hello"},
        {"|Hello", "Hello"},
        {"||Hello", "|Hello"},
        {"Hello||", "Hello|"},
        {"|", ""},
    };
    Tsrt_vreme t = srt_prikaz_u_vreme("00:00:01,500");
    for (const auto& c : slucajevi)
        EXPECT_EQ(srt_zameni_pocetak(vremena + c.pre, t), vremena + c.posle) << c.pre;
    // each further pass strips one more empty line at either end
    EXPECT_EQ(srt_zameni_pocetak(srt_zameni_pocetak(vremena + "||Hello||", t), t), vremena + "Hello");
}

TEST_F(RedSrt, ZamenaMenjaSamoSvojePolje)
{
    std::string red = "000001500-000003200-Hello|world";
    // The replace functions return a new row and leave red as it was, which lets the calls below
    // start from the same text.
    EXPECT_EQ(srt_zameni_pocetak(red, srt_prikaz_u_vreme("01:02:03,004")), "010203004-000003200-Hello|world");
    EXPECT_EQ(srt_zameni_kraj(red, srt_prikaz_u_vreme("23:59:59,999")), "000001500-235959999-Hello|world");
    tekst_linije nove = linije_od({"Jedan", "dva"});
    EXPECT_EQ(srt_zameni_tekst(red, nove), "000001500-000003200-Jedan|dva");
    EXPECT_EQ(srt_zameni_tekst(red, tekst_linije{}), "000001500-000003200-");
    EXPECT_EQ(srt_vreme_u_prikaz(srt_pocetak_reda(red)), "00:00:01,500");
    EXPECT_EQ(srt_vreme_u_prikaz(srt_kraj_reda(red)), "00:00:03,200");
    // Holds what the last decode of red gave, not the replacement lines used above.
    EXPECT_EQ(redovi(kontrole().memo_linija), (redovi_t{"Hello", "world"}));
}

TEST_F(RedSrt, VremenaSaRazmacimaPostajuKanonska)
{
    // blanks beside one-digit fields and before the milliseconds, dashes unexamined
    std::string red = " 0 001  5x0000 3200yTekst";
    EXPECT_EQ(srt_zameni_kraj(red, srt_kraj_reda(red)), "000001005-000003200-Tekst");
    EXPECT_EQ(srt_zameni_tekst(red, linije_od({"Tekst"})), "000001005-000003200-Tekst");
}

TEST_F(RedSrt, CrtaUTekstuPostajeDveLinije)
{
    // A "|" inside a line is not escaped, so after one trip it can't be told from a line
    // separator.
    tekst_linije l = linije_od({"levo|desno"});
    std::string red = srt_napisi_red(Tsrt_red{&l, {}, {}});
    EXPECT_EQ(redovi(*srt_procitaj_red(red).tekst), (redovi_t{"levo", "desno"}));
}

TEST_F(RedSrt, DrugoCitanjeZamenjujeLinije)
{
    // A reference to the shared lines, so the next decode changes what it shows.
    const tekst_linije& prve = *srt_procitaj_red(vremena + "a|b").tekst;
    srt_procitaj_red(vremena + "c");
    EXPECT_EQ(redovi(prve), (redovi_t{"c"}));
}

TEST_F(RedSrt, LoseVremeOstavljaPraznuMemoLiniju)
{
    // The first bad field decides the message: hours, minutes and seconds together, then
    // milliseconds, and the start before the end. In "00000150x" the time 00:00:01 is valid, so
    // the complaint is about "50x". A row that is too short yields empty fields, not an index
    // error.
    const struct {
        std::string red;
        const char* poruka;
    } slucajevi[] = {
        {"240000000-000003200-Hello", "'24:00:00' is not a valid time"},
        {"000001500-006000000-Hello", "'00:60:00' is not a valid time"},
        {"99999999x-00000x000-Hello", "'99:99:99' is not a valid time"},  // the start goes first
        {"00000150x-000003200-Hello", "'50x' is not a valid integer value"},
        {"000001500", "'::,' is not a valid time"},
        {"000001500-000003", "'' is not a valid integer value"},
        {"", "'::,' is not a valid time"},
    };
    for (const auto& c : slucajevi) {
        // Fills memo_linija first, so the check for zero lines proves that it is emptied before
        // the times are read.
        srt_procitaj_red(vremena + "stari|tekst");
        EXPECT_EQ(poruka([&] { srt_procitaj_red(c.red); }), c.poruka) << c.red;
        EXPECT_EQ(kontrole().memo_linija.broj(), 0) << c.red;
        // A new start does not rescue a row with a bad old one, since the old row is decoded
        // first.
        EXPECT_EQ(poruka([&] { srt_zameni_pocetak(c.red, {}); }), c.poruka);
        EXPECT_EQ(poruka([&] { srt_zameni_tekst(c.red, linije_od({"x"})); }), c.poruka);
    }
}

TEST_F(RedSrt, RedDoNajveceDuzinePrihvataSeDuziOdbija)
{
    // The sum is 4095, exactly the longest row allowed.
    tekst_linije l = linije_od({std::string(2000, 'a'), std::string(2074, 'b')});  // 20 + 2000 + 1 + 2074
    std::string red = srt_napisi_red(Tsrt_red{&l, {}, {}});
    EXPECT_EQ(red.size(), najduza_stavka);
    EXPECT_EQ(redovi(*srt_procitaj_red(red).tekst), redovi(l));

    l.dodaj("");  // one more "|"
    // The added line is empty, but its separator makes the row 4096 characters long.
    EXPECT_EQ(poruka([&] { srt_napisi_red(Tsrt_red{&l, {}, {}}); }), greska_duzine::predugacak_red(4096).what());
    EXPECT_THROW(srt_napisi_red(Tsrt_red{&l, {}, {}}), greska_duzine);
}

TEST_F(RedSrt, PredugacakTekstNeMenjaRedNiListu)
{
    Tdokument& k = kontrole();
    napuni_dokument(k.lista_pozicijasrt, {vremena + "prvi", vremena + "drugi|red"});
    k.lista_pozicijasrt.izaberi(2);
    k.linije.izaberi(1);
    tekst_linije dugo = linije_od({"kratko", std::string(5000, 'x')});  // read back as 4096

    // Decoding the old row succeeds and encoding the new one fails, so the error comes before the
    // list is touched.
    EXPECT_THROW(srt_postavi_tekst(2, dugo), greska_duzine);
    EXPECT_EQ(stavke(k.linije), (redovi_t{vremena + "prvi", vremena + "drugi|red"}));
    EXPECT_EQ(k.linije.izabran(), 1);
    EXPECT_EQ(k.lista_pozicijasrt.izabran(), 2);
    // The decode has already replaced the shared lines, so these hold the old text of entry 2 and
    // not the rejected one.
    EXPECT_EQ(redovi(k.memo_linija), (redovi_t{"drugi", "red"}));  // what the decode gave

    std::string red = vremena + "a";
    EXPECT_THROW(srt_zameni_tekst(red, dugo), greska_duzine);
    EXPECT_EQ(red, vremena + "a");
}

TEST_F(RedSrt, TekstIzMemoLinijeSeNeGubi)
{
    // Another entry's text, read just before, handed straight to the replace.
    const tekst_linije& tudji = *srt_procitaj_red(vremena + "tudji|tekst").tekst;
    // The argument is the same object that decoding the row fills with "moj", so the new text has
    // to be saved before the decode.
    EXPECT_EQ(srt_zameni_tekst("000000000-000000000-moj", tudji), "000000000-000000000-tudji|tekst");
}
}  // namespace
