// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "pomoc/dokument.h"
#include "platforma/greske.h"
#include "subtitle/kontrole.h"
#include "un_srt/un_srt.h"
#include "un_sub/un_sub.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {
using tekstovi = std::vector<std::string>;

// The two twins differ only in their list and template line.
struct vrsta {
    const char* ime;
    // Plain function pointers, so the static table holds no reference to a list: `kontrole()` is
    // called each time a test asks for one.
    lista_pozicija& (*lista)();
    // The other kind's position list; a step on this kind must leave it with only its blank item.
    lista_pozicija& (*druga)();
    std::int32_t (*pozicija)();
    std::int32_t (*memorija)();
    void (*ubaci)();
    void (*izbrisi)();
    std::string_view sablon;
};

const vrsta vrste[] = {
    {"srt", []() -> lista_pozicija& { return kontrole().lista_pozicijasrt; },
     []() -> lista_pozicija& { return kontrole().lista_pozicijasub; }, srt_pozicija, srt_memorija, srt_ubaci_red,
     srt_izbrisi_red, srt_prazan_red},
    {"sub", []() -> lista_pozicija& { return kontrole().lista_pozicijasub; },
     []() -> lista_pozicija& { return kontrole().lista_pozicijasrt; }, sub_pozicija, sub_memorija, sub_ubaci_red,
     sub_izbrisi_red, sub_prazan_red},
};

// One step: select a position (unless `izaberi` is -2), then insert or delete.
struct korak {
    // 0 is the blank item and 1..N are the entries. -2 keeps whatever selection the previous step
    // left, which is distinct from -1, the index of an empty selection.
    int izaberi;
    char radnja;  // 'u' insert, 'd' delete
};

struct scenario {
    // Becomes part of the test name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* opis;
    int unosa;  // entries e1..eN, labelled 1..N
    std::vector<korak> koraci;
    tekstovi oznake;  // labels after the blank item
    tekstovi unosi;   // "*" stands for the template line
    // Expected after the last step: an insert selects the new entry, a delete selects the item
    // before the removed one, down to 0.
    int pozicija;
};

// A new label is the entry count after the insert, not a position or a free number. With five
// entries and 2 selected, the first insert lands at 3 as "6" and the second after it at 4 as "7".
// After deleting "1" of three, two entries remain, so the next insert is labelled "3" again.
const scenario scenariji[] = {
    {"novi_dokument", 0, {{0, 'u'}}, {"1"}, {"*"}, 1},
    {"ubaci_na_nuli", 3, {{0, 'u'}}, {"4", "1", "2", "3"}, {"*", "e1", "e2", "e3"}, 1},
    {"ubaci_dvaput_u_sredini",
     5,
     {{2, 'u'}, {-2, 'u'}},
     {"1", "2", "6", "7", "3", "4", "5"},
     {"e1", "e2", "*", "*", "e3", "e4", "e5"},
     4},
    {"ubaci_na_kraju", 3, {{3, 'u'}}, {"1", "2", "3", "4"}, {"e1", "e2", "e3", "*"}, 4},
    {"obrisi_prvi", 3, {{1, 'd'}}, {"2", "3"}, {"e2", "e3"}, 0},
    {"obrisi_poslednji", 3, {{3, 'd'}}, {"1", "2"}, {"e1", "e2"}, 2},
    {"obrisi_srednji", 3, {{2, 'd'}}, {"1", "3"}, {"e1", "e3"}, 1},
    {"oznake_se_ponavljaju", 3, {{1, 'd'}, {0, 'u'}}, {"3", "2", "3"}, {"*", "e2", "e3"}, 1},
    {"obrisi_jedini", 1, {{1, 'd'}}, {}, {}, 0},
    // An opened file without entries has nothing selected; insert then puts
    // the new entry first, as at the blank item.
    {"ubaci_bez_izbora", 0, {{-2, 'u'}}, {"1"}, {"*"}, 1},
};

class Pozicije : public DokumentTest, public ::testing::WithParamInterface<std::tuple<vrsta, scenario>> {};

TEST_P(Pozicije, OznakeUnosiITekucaPozicija)
{
    const auto& [v, s] = GetParam();
    tekstovi pocetni;
    for (int i = 1; i <= s.unosa; ++i)
        pocetni.push_back("e" + std::to_string(i));
    napuni_dokument(v.lista(), pocetni);
    for (const korak& k : s.koraci) {
        if (k.izaberi != -2)
            v.lista().izaberi(k.izaberi);
        // Any letter other than 'u' deletes.
        k.radnja == 'u' ? v.ubaci() : v.izbrisi();
    }
    // The position list starts with a blank item that `linije` lacks, so position p belongs to
    // line p - 1.
    tekstovi oznake{""};
    oznake.insert(oznake.end(), s.oznake.begin(), s.oznake.end());
    tekstovi unosi;
    for (const std::string& u : s.unosi)
        unosi.push_back(u == "*" ? std::string(v.sablon) : u);

    EXPECT_EQ(stavke(v.lista()), oznake);
    EXPECT_EQ(stavke(kontrole().linije), unosi);
    EXPECT_EQ(v.pozicija(), s.pozicija);
    EXPECT_EQ(broj_redova(), static_cast<std::int32_t>(unosi.size()));
    EXPECT_EQ(stavke(v.druga()), tekstovi{""});
}

// Two kinds times ten scenarios give twenty tests, named like srt_obrisi_prvi.
INSTANTIATE_TEST_SUITE_P(Obe, Pozicije, ::testing::Combine(::testing::ValuesIn(vrste), ::testing::ValuesIn(scenariji)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).ime) + "_" + std::get<1>(info.param).opis;
                         });

class Memorija : public DokumentTest, public ::testing::WithParamInterface<vrsta> {};

TEST_P(Memorija, OznakaTekucePozicije)
{
    const vrsta& v = GetParam();
    napuni_dokument(v.lista(), {"e1", "e2", "e3", "e4", "e5", "e6"});
    v.lista().izaberi(0);
    EXPECT_EQ(v.memorija(), 0);
    v.ubaci();  // label 7 at position 1
    EXPECT_EQ(v.memorija(), 7);
    // The labels now run 7, 1, 2, 3 and on, so position 3 carries label 2: the result is the
    // label, not the position.
    v.lista().izaberi(3);
    EXPECT_EQ(v.memorija(), 2);
    v.lista().izaberi(-1);
    try {
        v.memorija();
        // `FAIL()` records the failure and returns without throwing, so the handler below can't
        // swallow it.
        FAIL() << "nema greske";
    } catch (const greska_liste& g) {
        EXPECT_STREQ(g.what(), "List index out of bounds (-1)");
    }
}

INSTANTIATE_TEST_SUITE_P(Obe, Memorija, ::testing::ValuesIn(vrste),
                         [](const auto& info) { return std::string(info.param.ime); });

TEST_F(DokumentTest, ObrisiListeVracaObeListeNaPraznuStavku)
{
    napuni_dokument(kontrole().lista_pozicijasrt, {"a", "b", "c"});
    kontrole().lista_pozicijasrt.izaberi(2);
    // Item 1, after the blank one. Both lists and `linije` get a selection first, so the checks
    // below can tell a reset from an untouched state.
    kontrole().lista_pozicijasub.dodaj("9");
    kontrole().lista_pozicijasub.izaberi(1);
    kontrole().linije.izaberi(1);
    obrisi_liste();
    for (const lista_pozicija* l : {&kontrole().lista_pozicijasrt, &kontrole().lista_pozicijasub}) {
        EXPECT_EQ(stavke(*l), tekstovi{""});
        // The blank item remains but is not selected, hence -1 and not 0.
        EXPECT_EQ(l->izabran(), -1);
    }
    EXPECT_EQ(broj_redova(), 0);
    EXPECT_EQ(kontrole().linije.izabran(), -1);
}
}  // namespace
