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

// Shortens the tests: turns a displayed time such as "00:00:10,100" into the value the setters
// take.
Tsrt_vreme t(const char* prikaz)
{
    return srt_prikaz_u_vreme(prikaz);
}

// Counts the rows a view of the entry list is told have new text.
struct brojac_promena : posmatrac_liste {
    // Keeps order and repeats, so two stores of the same row show up as two items.
    std::vector<int> promene;
    void pre_umetanja(int, int) override {}
    void posle_umetanja() override {}
    void pre_brisanja(int, int) override {}
    void posle_brisanja() override {}
    void pre_resetovanja() override {}
    void posle_resetovanja() override {}
    void promenjena(int i) override { promene.push_back(i); }
    void promenjen_izbor(int) override {}
};

// Starts each test with three entries: an empty one at time zero, one with two text lines, and one
// that ends half a second before midnight. The functions under test take positions counted from 1,
// while linije counts from 0.
class IzmeneSrt : public SopstveniDokument {
protected:
    void SetUp() override
    {
        SopstveniDokument::SetUp();
        napuni_dokument(kontrole().lista_pozicijasrt,
                        {"000000000-000000000-", "000001500-000003200-Hello|world", "235958000-235959500-Kraj"});
        // Item 2 here and item 1 in linije are the same entry, because lista_pozicijasrt has an
        // extra first item. Tests check that changing a row does not move either selection.
        kontrole().lista_pozicijasrt.izaberi(2);
        kontrole().linije.izaberi(1);
    }
    void TearDown() override
    {
        // The observer is a local of the test body, so the list must not keep its address while
        // the base class takes the document down.
        kontrole().linije.postavi_posmatraca(nullptr);
        SopstveniDokument::TearDown();
    }
    // Takes a position counted from 1, like the functions under test, and returns the raw row.
    std::string red(int k) { return kontrole().linije.tekst(k - 1); }
};

TEST_F(IzmeneSrt, CitanjeUnosa)
{
    EXPECT_EQ(srt_vreme_u_prikaz(srt_pocetno_vreme(2)), "00:00:01,500");
    EXPECT_EQ(srt_vreme_u_prikaz(srt_krajnje_vreme(2)), "00:00:03,200");
    const tekst_linije& tekst = srt_tekst(2);
    // The text is not a copy: the function decodes the row into the shared memo_linija and returns
    // a reference to it.
    EXPECT_EQ(&tekst, &kontrole().memo_linija);
    EXPECT_EQ(redovi(tekst), (redovi_t{"Hello", "world"}));
    // This call refills the same object, so the lines of entry 2 had to be checked before it.
    EXPECT_EQ(srt_tekst(1).broj(), 0);
}

TEST_F(IzmeneSrt, PomeranjePocetkaZadrzavaTrajanje)
{
    brojac_promena b;
    kontrole().linije.postavi_posmatraca(&b);
    // The duration is 3,200 - 1,500 = 1,700 seconds, so the new end is 10,100 + 1,700 = 11,800.
    srt_postavi_pocetak(2, t("00:00:10,100"));
    EXPECT_EQ(red(2), "000010100-000011800-Hello|world");
    EXPECT_EQ(srt_vreme_u_prikaz(srt_oduzmi(srt_krajnje_vreme(2), srt_pocetno_vreme(2))), "00:00:01,700");
    // The observer is given the index in linije, which is 1 for entry 2.
    EXPECT_EQ(b.promene, (std::vector<int>{1, 1}));  // stored with the new start, then with the new end
    EXPECT_EQ(kontrole().linije.izabran(), 1);
    EXPECT_EQ(kontrole().lista_pozicijasrt.izabran(), 2);
    EXPECT_EQ(red(1), "000000000-000000000-");
    EXPECT_EQ(red(3), "235958000-235959500-Kraj");
}

TEST_F(IzmeneSrt, KrajPrelaziPonoc)
{
    // The duration is 1,5 seconds; 23:59:59,000 plus that is 24:00:00,500, and the whole day is
    // dropped.
    srt_postavi_pocetak(3, t("23:59:59,000"));
    EXPECT_EQ(red(3), "235959000-000000500-Kraj");
}

TEST_F(IzmeneSrt, NegativnoTrajanjeOstaje)
{
    srt_postavi_kraj(2, t("00:00:01,000"));  // any end is taken, also one before the start
    EXPECT_EQ(red(2), "000001500-000001000-Hello|world");
    // -1 s plus 500 ms: the whole seconds are shown by their magnitude
    EXPECT_EQ(srt_vreme_u_prikaz(srt_oduzmi(srt_krajnje_vreme(2), srt_pocetno_vreme(2))), "00:00:01,500");

    srt_postavi_pocetak(2, t("00:00:10,100"));
    // The duration is held as -1 s and 500 ms, so 10 s 100 ms becomes 9 s 600 ms.
    EXPECT_EQ(red(2), "000010100-000009600-Hello|world");  // still half a second before the start

    // start plus a negative duration falls before midnight: -1 s plus 700 ms,
    // written by the magnitude of its whole seconds
    srt_postavi_pocetak(2, t("00:00:00,200"));
    // From here on the end lies 1,5 seconds after the start: once the sum falls below midnight,
    // the negative duration is not kept.
    EXPECT_EQ(red(2), "000000200-000001700-Hello|world");
}

TEST_F(IzmeneSrt, KrajMenjaSamoKraj)
{
    srt_postavi_kraj(2, t("01:02:03,456"));
    EXPECT_EQ(red(2), "000001500-010203456-Hello|world");
}

TEST_F(IzmeneSrt, TekstIzMemoPolja)
{
    // Stands in for an edit field: its text is split into lines at the line breaks before it is
    // joined with "|".
    tekst_linije polje;
    polje.postavi_tekst("Prvi\r\nDrugi\r\n");  // the final line break is no line
    srt_postavi_tekst(2, polje);
    EXPECT_EQ(red(2), "000001500-000003200-Prvi|Drugi");

    polje.postavi_tekst("Prvi\r\n\r\n");
    srt_postavi_tekst(2, polje);
    // The lines are "Prvi" and an empty one, so the row ends in "|". Decoding drops one empty
    // piece at the end, and the reader gets back just "Prvi".
    EXPECT_EQ(red(2), "000001500-000003200-Prvi|");
    EXPECT_EQ(redovi(srt_tekst(2)), redovi_t{"Prvi"});

    polje.postavi_tekst("\r\nPrvi");
    srt_postavi_tekst(2, polje);
    EXPECT_EQ(redovi(srt_tekst(2)), redovi_t{"Prvi"});  // a leading empty line is lost

    polje.isprazni();
    srt_postavi_tekst(2, polje);
    // With no lines the row keeps its two times and both dashes.
    EXPECT_EQ(red(2), "000001500-000003200-");
    EXPECT_EQ(kontrole().linije.izabran(), 1);
}

TEST_F(IzmeneSrt, TekstDrugogUnosaPrepisujeSe)
{
    // The argument is memo_linija itself, which decoding entry 1 overwrites. The new text has to
    // be taken before that, or entry 1 would get its own empty text back.
    srt_postavi_tekst(1, srt_tekst(3));
    EXPECT_EQ(red(1), "000000000-000000000-Kraj");
}

TEST_F(IzmeneSrt, PozicijaVanListeNistaNeMenja)
{
    // Positions on both sides of the valid range 1 to 3. The message holds the position less one,
    // and for INT32_MIN that does not fit in 32 bits, so the subtraction has to be done in a wider
    // type.
    const std::vector<std::pair<int, const char*>> slucajevi = {{0, "List index out of bounds (-1)"},
                                                                {4, "List index out of bounds (3)"},
                                                                {-5, "List index out of bounds (-6)"},
                                                                {INT32_MIN, "List index out of bounds (-2147483649)"}};
    for (const auto& [k, p] : slucajevi) {
        // The init capture k = k is needed because C++17 does not let a lambda capture a
        // structured binding by name.
        EXPECT_EQ(poruka([this, k = k] { srt_pocetno_vreme(k); }), p);
        EXPECT_EQ(poruka([this, k = k] { srt_krajnje_vreme(k); }), p);
        EXPECT_EQ(poruka([this, k = k] { srt_tekst(k); }), p);
        EXPECT_EQ(poruka([this, k = k] { srt_postavi_pocetak(k, {}); }), p);
        EXPECT_EQ(poruka([this, k = k] { srt_postavi_kraj(k, {}); }), p);
        EXPECT_EQ(poruka([this, k = k] { srt_postavi_tekst(k, tekst_linije{}); }), p);
    }
    // After 24 refused calls the rows are still those from SetUp.
    EXPECT_EQ(stavke(kontrole().linije),
              (redovi_t{"000000000-000000000-", "000001500-000003200-Hello|world", "235958000-235959500-Kraj"}));
}

TEST_F(IzmeneSrt, LoseVremeUUnosuOstavljaUnos)
{
    // Stored directly in the list, so the 63 seconds in the end time are not checked here.
    kontrole().linije.postavi(1, "000001500-000063200-Hello");
    tekst_linije polje;
    polje.dodaj("Novo");
    const char* p = "'00:00:63' is not a valid time";
    EXPECT_EQ(poruka([this] { srt_postavi_pocetak(2, t("00:00:05,000")); }), p);
    // Fails although it would replace the bad end: the row is decoded in full before a field is
    // changed.
    EXPECT_EQ(poruka([this] { srt_postavi_kraj(2, t("00:00:05,000")); }), p);
    EXPECT_EQ(poruka([&] { srt_postavi_tekst(2, polje); }), p);
    EXPECT_EQ(poruka([this] { srt_krajnje_vreme(2); }), p);
    // The error comes before the row is stored, so nothing of the new values is left in it.
    EXPECT_EQ(red(2), "000001500-000063200-Hello");
}
}  // namespace
