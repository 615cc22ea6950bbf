// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "pomoc/dokument.h"
#include "platforma/greske.h"
#include "pomoc/sopstveni_dokument.h"
#include "un_sub/un_sub.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace {
// Drives the setters and getters that address a subtitle entry by its number, counted from 1,
// while the list behind them is indexed from 0. Each test fills the document with lines of the
// form "{start}{end}text", calls one or more of these functions and compares whole stored lines,
// so a stray change to a neighbour or to an untouched field shows up. The table cases cover frame
// changes; the later tests cover reading, replacing text, bad entry numbers and lines that would
// grow too long. Refused changes must leave the list as it was.
enum class polje { pocetak, kraj };

struct slucaj_postavljanja {
    std::string red;
    polje sta;
    std::int32_t frejm;
    std::string posle;
};

class SubPostavljanje : public SopstveniDokument, public ::testing::WithParamInterface<slucaj_postavljanja> {};

TEST_P(SubPostavljanje, MenjaSamoSvojUnos)
{
    const slucaj_postavljanja& c = GetParam();
    // The entry under test sits between two others, so entry 2 is index 1 and a write that is off
    // by one would alter a neighbour.
    napuni_dokument(kontrole().lista_pozicijasub, {"{1}{2}pre", c.red, "{3}{4}posle"});
    // The changed line is the selected one, which shows that rewriting it does not drop or move
    // the selection.
    kontrole().linije.izaberi(1);
    if (c.sta == polje::pocetak)
        sub_postavi_pocetak(2, c.frejm);
    else
        sub_postavi_kraj(2, c.frejm);
    // For "{10}{25}x" with new start 100, the duration 15 is kept and the end becomes 115. A
    // negative duration is kept as well: "{50}{40}x" gives 100 - 10 = 90.
    EXPECT_EQ(stavke(kontrole().linije), (std::vector<std::string>{"{1}{2}pre", c.posle, "{3}{4}posle"}));
    EXPECT_EQ(kontrole().linije.izabran(), 1);
}

// A new start moves the entry and keeps its duration; the end is held at the
// 32-bit limits instead of wrapping round.
INSTANTIATE_TEST_SUITE_P(
    Primeri, SubPostavljanje,
    ::testing::Values(slucaj_postavljanja{"{10}{25}x", polje::pocetak, 100, "{100}{115}x"},
                      slucaj_postavljanja{"{10}{25}x", polje::kraj, 20, "{10}{20}x"},
                      slucaj_postavljanja{"{50}{40}x", polje::pocetak, 100, "{100}{90}x"},
                      slucaj_postavljanja{"{007}{020}x", polje::pocetak, 7, "{7}{20}x"},
                      slucaj_postavljanja{"", polje::kraj, 0, "{0}{0}"},
                      slucaj_postavljanja{"{123456789}{123456799}|a|", polje::kraj, 12345679, "{123456789}{12345679}a"},
                      slucaj_postavljanja{"{0}{2147483647}x", polje::pocetak, 10, "{10}{2147483647}x"},
                      slucaj_postavljanja{"{-2147483648}{2147483647}x", polje::pocetak, 0, "{0}{2147483647}x"},
                      slucaj_postavljanja{"{0}{-2147483000}x", polje::pocetak, -1000, "{-1000}{-2147483648}x"},
                      slucaj_postavljanja{"{2147483647}{-2147483648}x", polje::pocetak, -1, "{-1}{-2147483648}x"}));

class SubUnos : public SopstveniDokument {};

TEST_F(SubUnos, CitaFrejmoveITekstUnosa)
{
    napuni_dokument(kontrole().lista_pozicijasub, {"{1}{2}a", "{123456789}{1234567890}b|c", "{5}{3}x"});
    EXPECT_EQ(sub_pocetni_frejm(2), 123456789);
    EXPECT_EQ(sub_krajnji_frejm(2), 1234567890);
    EXPECT_EQ(redovi(sub_tekst(2)), (std::vector<std::string>{"b", "c"}));
    // The text comes back as a reference to the document's shared scratch list, not to a list of
    // its own.
    EXPECT_EQ(&sub_tekst(1), &kontrole().memo_linija);
    // An end before the start is returned as stored, neither swapped nor held: 3 - 5 = -2.
    EXPECT_EQ(sub_krajnji_frejm(3) - sub_pocetni_frejm(3), -2);
}

TEST_F(SubUnos, PostavljaTekstIZadrzavaFrejmove)
{
    napuni_dokument(kontrole().lista_pozicijasub, {"{10}{20}old"});
    tekst_linije nove;
    nove.dodaj("A");
    nove.dodaj("B");
    sub_postavi_tekst(1, nove);
    EXPECT_EQ(kontrole().linije.tekst(0), "{10}{20}A|B");
    // An empty list clears the text but leaves both frames in place.
    sub_postavi_tekst(1, tekst_linije{});
    EXPECT_EQ(kontrole().linije.tekst(0), "{10}{20}");
}

// The message carries the index, which is the entry number minus one. For INT_MIN that is
// -2147483649, so the subtraction must not be done in 32 bits.
TEST_F(SubUnos, BrojUnosaVanListeJeGreskaListe)
{
    napuni_dokument(kontrole().lista_pozicijasub, {"{1}{2}a", "{3}{4}b"});
    struct {
        std::function<void()> radnja;
        const char* poruka;
    } slucajevi[] = {
        {[this] { sub_pocetni_frejm(0); }, "List index out of bounds (-1)"},
        {[this] { sub_krajnji_frejm(3); }, "List index out of bounds (2)"},
        {[this] { sub_tekst(INT_MIN); }, "List index out of bounds (-2147483649)"},
        {[this] { sub_postavi_pocetak(3, 1); }, "List index out of bounds (2)"},
        {[this] { sub_postavi_kraj(-1, 1); }, "List index out of bounds (-2)"},
        {[this] { sub_postavi_tekst(5, tekst_linije{}); }, "List index out of bounds (4)"},
    };
    for (auto& s : slucajevi) {
        try {
            s.radnja();
            // This records a failure without leaving the loop, so the remaining calls are still
            // tried.
            ADD_FAILURE() << "nema greske za " << s.poruka;
        } catch (const greska_liste& g) {
            EXPECT_STREQ(g.what(), s.poruka);
        }
    }
    EXPECT_EQ(stavke(kontrole().linije), (std::vector<std::string>{"{1}{2}a", "{3}{4}b"}));
}

TEST_F(SubUnos, PredugacakTekstOstavljaUnosNetaknut)
{
    napuni_dokument(kontrole().lista_pozicijasub, {"{10}{20}staro", "{30}{40}drugo"});
    kontrole().linije.izaberi(0);
    tekst_linije dug;
    // The prefix "{10}{20}" takes 8 characters, so the finished line would have 4098, over the
    // limit of 4095.
    dug.dodaj(std::string(4090, 'x'));
    EXPECT_THROW(sub_postavi_tekst(1, dug), greska_duzine);
    EXPECT_EQ(stavke(kontrole().linije), (std::vector<std::string>{"{10}{20}staro", "{30}{40}drugo"}));
    EXPECT_EQ(kontrole().linije.izabran(), 0);
    // A longer frame that would push a full line over the limit is refused too.
    std::string pun = "{1}{2}" + std::string(4095 - 6, 'y');
    // The prefix takes 6 characters and the text 4089, so this line is exactly 4095 long and still
    // fits.
    kontrole().linije.postavi(1, pun);
    EXPECT_THROW(sub_postavi_pocetak(2, 1000), greska_duzine);
    EXPECT_EQ(kontrole().linije.tekst(1), pun);
}
}  // namespace
