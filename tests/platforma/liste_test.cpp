// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "pomoc/fajlovi.h"
#include "platforma/greske.h"
#include "platforma/liste.h"
#include "pomoc/dokument.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {
using namespace std::string_literals;
using tekstovi = std::vector<std::string>;

// Reads the lines through broj() and pogled(i) and copies each into a string of its own, so the
// result stays as it was when the list changes later. For tekst_linije, pogled() stops at 4096
// characters, so a comparison made with this does not see the rest of a longer line.
template <class L>
tekstovi sadrzaj(const L& l)
{
    tekstovi v;
    for (int i = 0; i < l.broj(); ++i)
        v.emplace_back(l.pogled(i));
    return v;
}

// Puts a terminator after every line, the last one included: {"a"} gives "a\r\n", {""} gives
// "\r\n" and no lines give "". So input "a", with no line end, is expected to be saved as three
// bytes.
std::string sa_crlf(const tekstovi& v)
{
    std::string s;
    for (const std::string& l : v)
        s += l + "\r\n";
    return s;
}

// ---- loading and saving, both flavours --------------------------------------

struct slucaj_deljenja {
    std::string bajtovi;
    // The expected lines, without their terminators.
    tekstovi linije;
};

class Deljenje : public ::testing::TestWithParam<slucaj_deljenja> {
protected:
    privremeni_folder folder;
};

TEST_P(Deljenje, SvakiNacinUcitavanjaDeliIstoIPamtiSaCrlf)
{
    const slucaj_deljenja& c = GetParam();
    const std::string ulaz = folder.fajl("ulaz.txt"), izlaz = folder.fajl("izlaz.txt");
    zapisi_bajtove(ulaz, c.bajtovi);

    tekst_linije polje;
    // Four ways in are held to one expected split: text set directly, a file read into
    // tekst_linije, bytes given to lista_linija and a file read into lista_linija.
    polje.postavi_tekst(c.bajtovi);
    EXPECT_EQ(sadrzaj(polje), c.linije) << "postavi_tekst";
    EXPECT_EQ(polje.tekst(), sa_crlf(c.linije));

    tekst_linije iz_fajla;
    iz_fajla.ucitaj_iz_fajla(ulaz);
    EXPECT_EQ(sadrzaj(iz_fajla), c.linije) << "tekst_linije::ucitaj_iz_fajla";
    iz_fajla.zapamti_u_fajl(izlaz);
    EXPECT_EQ(procitaj_bajtove(izlaz), sa_crlf(c.linije));

    lista_linija lista;
    // The parameter is const and is used again below, so the list gets a copy of its own to take
    // over.
    lista.ucitaj_bajtove(std::string(c.bajtovi));
    EXPECT_EQ(sadrzaj(lista), c.linije) << "lista_linija::ucitaj_bajtove";

    lista_linija lista_iz_fajla;
    // An item from before the load shows that loading replaces the contents and does not append to
    // them.
    lista_iz_fajla.dodaj("staro");
    lista_iz_fajla.ucitaj_iz_fajla(ulaz);
    EXPECT_EQ(sadrzaj(lista_iz_fajla), c.linije) << "lista_linija::ucitaj_iz_fajla";
    // The output file still holds the right bytes from the save above, which would hide a save
    // that did nothing. The new filler is also longer than any expected result, so a save that did
    // not cut the file would leave a tail behind.
    zapisi_bajtove(izlaz, "stari duzi sadrzaj fajla\r\n");
    lista_iz_fajla.zapamti_u_fajl(izlaz);
    EXPECT_EQ(procitaj_bajtove(izlaz), sa_crlf(c.linije));
}

// CRLF, CR and LF each end a line, and a terminator at the end opens no further line. In
// "a\r\r\nb" the first CR stands alone and the second pairs with LF, giving "a", "", "b"; "\n\r"
// is no pair, so "a\n\rb" gives the same. A NUL ends the whole text: "\0a\r\n" has no lines at
// all. The s suffix matters there, because a plain literal would stop at the NUL and the case
// would turn into the empty one. Bytes that are not UTF-8 pass through unchanged.
INSTANTIATE_TEST_SUITE_P(Primeri, Deljenje,
                         ::testing::Values(slucaj_deljenja{"", {}}, slucaj_deljenja{"a", {"a"}},
                                           slucaj_deljenja{"a\r\n", {"a"}}, slucaj_deljenja{"a\r\nb", {"a", "b"}},
                                           slucaj_deljenja{"a\r\n\r\n", {"a", ""}}, slucaj_deljenja{"\r\n", {""}},
                                           slucaj_deljenja{"\n\n", {"", ""}},
                                           slucaj_deljenja{"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
                                           slucaj_deljenja{"a\r\r\nb", {"a", "", "b"}},
                                           slucaj_deljenja{"a\n\rb", {"a", "", "b"}}, slucaj_deljenja{"a\r", {"a"}},
                                           slucaj_deljenja{"a\0b\nc"s, {"a"}}, slucaj_deljenja{"\0a\r\n"s, {}},
                                           slucaj_deljenja{"\xEF\xBB\xBF\x80\xFF\r\n", {"\xEF\xBB\xBF\x80\xFF"}}));

TEST(UcitavanjeListe, NepostojeciFajl)
{
    privremeni_folder folder;
    const std::string ime = folder.fajl("nema.txt");
    lista_linija l;
    l.dodaj("ostaje");
    tekst_linije t;
    // Two lambdas have different types, so both are wrapped in std::function to stand in one
    // initializer list.
    for (const std::function<void()>& f : {std::function<void()>([&] { l.ucitaj_iz_fajla(ime); }),
                                           std::function<void()>([&] { t.ucitaj_iz_fajla(ime); })}) {
        try {
            f();
            ADD_FAILURE() << "nema greske";
        } catch (const greska_fajla& g) {
            EXPECT_EQ(g.what(), "Cannot open file " + ime);
        }
    }
    // The failed load has to leave the old item, so the file must be opened before the contents
    // are dropped.
    EXPECT_EQ(sadrzaj(l), tekstovi{"ostaje"});
}

// ---- the lenient lines of text fields and scratch lists ---------------------

TEST(TekstLinije, CitanjeIBrisanjeVanListeNePadaju)
{
    tekst_linije t;
    EXPECT_EQ(t.linija(0), "");
    // On an empty list broj() - 1 is -1, the index that code asking for the last line would pass.
    EXPECT_EQ(t.linija(t.broj() - 1), "");
    t.obrisi(0);
    // Setting a line that does not exist is ignored; it does not create one.
    t.postavi(0, "x");
    EXPECT_EQ(t.broj(), 0);
    t.dodaj("a");
    t.dodaj("b");
    // One below the range, the first index past two lines, and one far outside.
    for (int i : {-1, 2, 1000}) {
        EXPECT_EQ(t.linija(i), "") << i;
        t.obrisi(i);
        t.postavi(i, "x");
    }
    EXPECT_EQ(sadrzaj(t), (tekstovi{"a", "b"}));
    // Inserting clamps its position where reading and deleting ignore a bad one: -5 becomes the
    // start and 99 the end.
    t.umetni(-5, "pre");
    t.umetni(99, "posle");
    EXPECT_EQ(sadrzaj(t), (tekstovi{"pre", "a", "b", "posle"}));
}

TEST(TekstLinije, DugaLinijaSeCitaDo4096Znakova)
{
    std::string duga(5000, 'd');
    // K is the last character within the limit and X the first beyond it, so a cut one place too
    // early or too late changes the compared text.
    duga[4095] = 'K';
    duga[4096] = 'X';
    tekst_linije t;
    t.postavi_tekst("kratka\r\n" + duga + "\r\n");
    ASSERT_EQ(t.broj(), 2);
    EXPECT_EQ(t.linija(1), duga.substr(0, 4096));
    EXPECT_EQ(t.pogled(1), duga.substr(0, 4096));
    // Only the reading is cut; the stored line keeps all 5000 characters.
    EXPECT_EQ(t.cela_linija(1), duga);
    tekst_linije kopija;
    // dodeli() has to carry over the whole line, not the cut view, and the copy must not follow
    // the change made to t right after it.
    kopija.dodeli(t);
    t.postavi(0, "promenjena");
    EXPECT_EQ(kopija.linija(0), "kratka");
    EXPECT_EQ(kopija.cela_linija(1), duga);
}

// ---- the strict list boxes, both kinds --------------------------------------

struct zapisnik : posmatrac_liste {
    // Must be set before the first notice arrives, since upisi() reads the count through it.
    const lista_stavki* lista = nullptr;
    tekstovi dogadjaji;
    // Adds the item count at the moment of the notice, which shows on which side of the change it
    // was sent: an insert into five items reads @5 before and @6 after.
    void upisi(const std::string& s) { dogadjaji.push_back(s + " @" + std::to_string(lista->broj())); }
    // Both ends belong to the range, so three items inserted from position 1 are reported as 1-3.
    void pre_umetanja(int od, int do_) override
    {
        upisi("pre_umetanja " + std::to_string(od) + "-" + std::to_string(do_));
    }
    void posle_umetanja() override { upisi("posle_umetanja"); }
    void pre_brisanja(int od, int do_) override
    {
        upisi("pre_brisanja " + std::to_string(od) + "-" + std::to_string(do_));
    }
    void posle_brisanja() override { upisi("posle_brisanja"); }
    void pre_resetovanja() override { upisi("pre_resetovanja"); }
    void posle_resetovanja() override { upisi("posle_resetovanja"); }
    void promenjena(int i) override { upisi("promenjena " + std::to_string(i)); }
    void promenjen_izbor(int i) override { upisi("izbor " + std::to_string(i)); }
};

template <class L>
class StrogaLista : public ::testing::Test {
protected:
    // Items are labels so that both kinds hold them as they are.
    void SetUp() override
    {
        for (const char* s : {"1", "2", "3", "4", "5"})
            l.dodaj(s);
        z.lista = &l;
        // Attached only after the five items are in, so each test starts with an empty record.
        l.postavi_posmatraca(&z);
    }
    L l;
    zapisnik z;
};

using vrste_lista = ::testing::Types<lista_linija, lista_pozicija>;
// Every TYPED_TEST below runs once for each of the two list types.
TYPED_TEST_SUITE(StrogaLista, vrste_lista);

TYPED_TEST(StrogaLista, IndeksVanListeJeGreskaSaIndeksom)
{
    // The base fixture depends on the type parameter, so its members are reached through this->.
    auto& l = this->l;
    struct {
        std::function<void()> radnja;
        int indeks;
    } slucajevi[] = {
        {[&] { l.tekst(-1); }, -1},        {[&] { l.tekst(5); }, 5},         {[&] { l.postavi(5, "9"); }, 5},
        {[&] { l.postavi(-3, "9"); }, -3}, {[&] { l.obrisi(5); }, 5},        {[&] { l.obrisi(-1); }, -1},
        {[&] { l.umetni(6, "9"); }, 6},    {[&] { l.umetni(-1, "9"); }, -1},
    };
    // With five items, reading, replacing and deleting accept 0 to 4. Inserting also accepts 5,
    // which appends, so its first bad index is 6.
    for (auto& s : slucajevi) {
        try {
            s.radnja();
            ADD_FAILURE() << "nema greske za " << s.indeks;
        } catch (const greska_liste& g) {
            EXPECT_EQ(g.what(), "List index out of bounds (" + std::to_string(s.indeks) + ")");
        }
    }
    EXPECT_EQ(stavke(l), (tekstovi{"1", "2", "3", "4", "5"}));
    // A refused call must send no "pre" notice either, or an observer would be left with a change
    // that never finishes.
    EXPECT_TRUE(this->z.dogadjaji.empty());
}

// The selection belongs to the item "3" at index 2, not to the index. Inserting at 0 or at 2
// pushes it to 3, deleting 0 pulls it to 1, and changes behind it leave it alone. Deleting the
// item, emptying the list or selecting an index outside it gives -1, and the last of these throws
// nothing.
TYPED_TEST(StrogaLista, IzborPratiStavku)
{
    struct slucaj {
        const char* opis;
        std::function<void(TypeParam&)> radnja;
        int izabran;
    } slucajevi[] = {
        {"umetni iza", [](TypeParam& l) { l.umetni(3, "9"); }, 2},
        {"obrisi iza", [](TypeParam& l) { l.obrisi(3); }, 2},
        {"umetni ispred", [](TypeParam& l) { l.umetni(0, "9"); }, 3},
        {"umetni na izabranu", [](TypeParam& l) { l.umetni(2, "9"); }, 3},
        {"obrisi ispred", [](TypeParam& l) { l.obrisi(0); }, 1},
        {"obrisi izabranu", [](TypeParam& l) { l.obrisi(2); }, -1},
        {"dodaj", [](TypeParam& l) { l.dodaj("9"); }, 2},
        {"zameni izabranu", [](TypeParam& l) { l.postavi(2, "9"); }, 2},
        {"isprazni", [](TypeParam& l) { l.isprazni(); }, -1},
        {"izaberi van liste", [](TypeParam& l) { l.izaberi(5); }, -1},
        {"izaberi ispod nule", [](TypeParam& l) { l.izaberi(-7); }, -1},
    };
    for (const slucaj& s : slucajevi) {
        TypeParam l;
        for (const char* t : {"1", "2", "3", "4", "5"})
            l.dodaj(t);
        EXPECT_EQ(l.izabran(), -1) << "dodavanje ne bira";
        l.izaberi(2);
        s.radnja(l);
        EXPECT_EQ(l.izabran(), s.izabran) << s.opis;
        // A replaced item keeps the selection but now reads "9", so its text is not compared with
        // "3".
        if (l.izabran() >= 0 && std::string(s.opis) != "zameni izabranu") {
            EXPECT_EQ(l.tekst(l.izabran()), "3") << s.opis;
        }
    }
}

TYPED_TEST(StrogaLista, PosmatracDobijaParovePreIPosle)
{
    auto& l = this->l;
    l.umetni(1, "9");
    l.obrisi(0);
    l.postavi(1, "8");
    l.izaberi(2);
    // Selecting what is already selected sends no second notice.
    l.izaberi(2);
    // Emptying is reported as one reset pair, without delete notices and without a notice that the
    // selection went from 2 to -1.
    l.isprazni();
    EXPECT_EQ(this->z.dogadjaji,
              (tekstovi{"pre_umetanja 1-1 @5", "posle_umetanja @6", "pre_brisanja 0-0 @6", "posle_brisanja @5",
                        "promenjena 1 @5", "izbor 2 @5", "pre_resetovanja @5", "posle_resetovanja @0"}));
}

// A window beside the editor follows the same list as its view: it hears
// every notice the view hears, after it, until it is taken off.
TYPED_TEST(StrogaLista, PratilacCujeIstoKaoPrikaz)
{
    auto& l = this->l;
    zapisnik pratilac;
    pratilac.lista = &l;
    l.dodaj_pratioca(&pratilac);
    l.dodaj_pratioca(&pratilac);  // once is enough
    l.umetni(1, "9");
    l.postavi(1, "8");
    l.izaberi(3);
    l.obrisi(3);
    EXPECT_EQ(pratilac.dogadjaji, this->z.dogadjaji);
    // Two for the insert, one for the replace, one for the selection and two for the delete. The
    // deleted item was the selected one, yet losing the selection adds no notice.
    EXPECT_EQ(pratilac.dogadjaji.size(), 6u);
    l.ukloni_pratioca(&pratilac);
    l.isprazni();
    EXPECT_EQ(pratilac.dogadjaji.size(), 6u);
    // The view heard the same six and then the reset pair, which the removed follower missed.
    EXPECT_EQ(this->z.dogadjaji.size(), 8u);
}

TEST(ListaPozicija, OznakeZadrzavajuTacanTekst)
{
    lista_pozicija l;
    // Texts that a conversion to a number and back could alter or reject: "007" has leading zeros
    // and 2147483648 is one above the largest 32-bit int.
    const tekstovi t{"", "1", "007", "-3", "0", "2147483647", "2147483648", "x y", "12a"};
    for (const std::string& s : t)
        l.dodaj(s);
    l.postavi(1, "+5");
    tekstovi ocekivano = t;
    ocekivano[1] = "+5";
    EXPECT_EQ(stavke(l), ocekivano);

    lista_pozicija brojevi;
    zapisnik z;
    z.lista = &brojevi;
    brojevi.dodaj("");
    brojevi.postavi_posmatraca(&z);
    // The whole run goes in under one pair of notices, taking the count from 1 to 4.
    brojevi.dodaj_brojeve(1, 3);
    // A range whose end lies below its start is empty: it adds nothing and sends no notice.
    brojevi.dodaj_brojeve(5, 4);
    EXPECT_EQ(stavke(brojevi), (tekstovi{"", "1", "2", "3"}));
    EXPECT_EQ(z.dogadjaji, (tekstovi{"pre_umetanja 1-3 @1", "posle_umetanja @4"}));
}

// After a load the labels are a run 1..N that costs nothing per label; the
// first change either keeps the run (an insert or delete at position 1 or
// at the end) or spells out the labels before it. Either way the list reads
// as if every label were kept on its own.
TEST(ListaPozicija, OznakePosleUcitavanjaKaoNiz)
{
    // A const int with a constant value, so the lambdas in the table can use it without capturing
    // it. With "" at index 0, label k stands at index k and the last index is n.
    const int n = 100000;
    struct slucaj {
        const char* opis;
        std::function<void(lista_pozicija&)> radnja;
        tekstovi pocetak;  // the first items afterwards
        tekstovi kraj;     // the last items afterwards
        // Chooses the bound on zauzeto() below: under 1024 when the run survives the change, under
        // 5 * 100000 = 500000 when labels had to be spelled out.
        bool niz_ostaje;
    } slucajevi[] = {
        {"bez promene", [](lista_pozicija&) {}, {"", "1", "2"}, {"99999", "100000"}, true},
        {"umetni na 1", [](lista_pozicija& l) { l.umetni(2, "100001"); }, {"", "1", "100001", "2"}, {"100000"}, true},
        {"umetni na 0", [](lista_pozicija& l) { l.umetni(1, "100001"); }, {"", "100001", "1"}, {"100000"}, true},
        {"obrisi 1", [](lista_pozicija& l) { l.obrisi(1); }, {"", "2", "3"}, {"100000"}, true},
        {"obrisi poslednju", [](lista_pozicija& l) { l.obrisi(n); }, {"", "1"}, {"99998", "99999"}, true},
        {"umetni na kraj", [](lista_pozicija& l) { l.dodaj("100001"); }, {"", "1"}, {"100000", "100001"}, true},
        {"dodaj drugi tekst", [](lista_pozicija& l) { l.dodaj("x"); }, {"", "1"}, {"100000", "x"}, false},
        {"dodaj brojeve dalje",
         [](lista_pozicija& l) { l.dodaj_brojeve(n + 1, n + 2); },
         {"", "1"},
         {"100000", "100001", "100002"},
         true},
        {"dodaj brojeve s prekidom",
         [](lista_pozicija& l) { l.dodaj_brojeve(5, 6); },
         {"", "1"},
         {"100000", "5", "6"},
         false},
        {"umetni u sredinu", [](lista_pozicija& l) { l.umetni(50001, "100001"); }, {"", "1"}, {"100000"}, false},
        {"obrisi u sredini", [](lista_pozicija& l) { l.obrisi(50000); }, {"", "1"}, {"100000"}, false},
        {"zameni u sredini", [](lista_pozicija& l) { l.postavi(50000, "7"); }, {"", "1"}, {"100000"}, false},
        {"zameni prvu", [](lista_pozicija& l) { l.postavi(1, "7"); }, {"", "7", "2"}, {"100000"}, true},
    };
    for (const slucaj& c : slucajevi) {
        lista_pozicija l;
        tekstovi model{""};
        l.dodaj("");
        // This list gets its labels as one run, while obicna gets the same texts one by one; the
        // same change is then made to both and they must read alike.
        l.dodaj_brojeve(1, n);
        for (int b = 1; b <= n; ++b)
            model.push_back(std::to_string(b));
        l.izaberi(1);
        c.radnja(l);
        // The model takes the same change through a plain list of texts.
        lista_pozicija obicna;
        for (const std::string& t : model)
            obicna.dodaj(t);
        obicna.izaberi(1);
        c.radnja(obicna);
        const tekstovi sve = stavke(l);
        ASSERT_EQ(sve, stavke(obicna)) << c.opis;
        EXPECT_EQ(tekstovi(sve.begin(), sve.begin() + static_cast<std::ptrdiff_t>(c.pocetak.size())), c.pocetak)
            << c.opis;
        EXPECT_EQ(tekstovi(sve.end() - static_cast<std::ptrdiff_t>(c.kraj.size()), sve.end()), c.kraj) << c.opis;
        EXPECT_EQ(l.izabran(), obicna.izabran()) << c.opis;
        if (c.niz_ostaje) {
            EXPECT_LT(l.zauzeto(), 1024u) << c.opis;
        } else {
            EXPECT_LT(l.zauzeto(), static_cast<std::size_t>(n) * 5) << c.opis;
        }
    }
}

// Random position-list work (loads, the insert and delete steps, replaces,
// appends) on the list and on a plain model.
TEST(ListaPozicija, DugoUredjivanjeKaoModel)
{
    // The fixed seed repeats the same steps on each run, so a failure reported with its step
    // number can be reproduced.
    std::mt19937 g(5);
    lista_pozicija l;
    tekstovi model;
    for (int korak = 0; korak < 20000; ++korak) {
        const int n = static_cast<int>(model.size());
        const unsigned izbor = g() % 100;
        // Reloads in about 2 of 100 steps and always on the first, when the list is empty. Deletes
        // below never touch index 0, so the list stays non-empty afterwards and the remainders by
        // n never divide by zero.
        if (izbor < 2 || n == 0) {
            l.isprazni();
            l.dodaj("");
            model = {""};
            // May be 0, which makes the range 1 to 0 and leaves only the "" item.
            const int do_ = static_cast<int>(g() % 300);
            l.dodaj_brojeve(1, do_);
            for (int b = 1; b <= do_; ++b)
                model.push_back(std::to_string(b));
        } else if (izbor < 30) {
            // Insert after position p with the entry count as its label.
            const int p = static_cast<int>(g() % static_cast<unsigned>(n));
            const std::string t = std::to_string(n);
            l.umetni(p + 1, t);
            model.insert(model.begin() + p + 1, t);
        } else if (izbor < 55 && n > 1) {
            // Picks from 1 to n - 1. The n > 1 condition also keeps the divisor n - 1 from being
            // zero.
            const int p = 1 + static_cast<int>(g() % static_cast<unsigned>(n - 1));
            l.obrisi(p);
            model.erase(model.begin() + p);
        } else if (izbor < 65) {
            const int i = static_cast<int>(g() % static_cast<unsigned>(n));
            const std::string t = g() % 2 ? std::to_string(g() % 1000) : "t" + std::to_string(g() % 10);
            l.postavi(i, t);
            model[static_cast<std::size_t>(i)] = t;
        } else if (izbor < 80) {
            // In a fresh list of "" and 1 to n - 1 the next label is n, so two times in three the
            // append can continue the run; otherwise it is a number from 0 to 49.
            const std::string t = std::to_string(g() % 3 ? n : g() % 50);
            l.dodaj(t);
            model.push_back(t);
        } else {
            // Adds one to five labels. Starting at n - 1 repeats the last label of an unbroken
            // run, and the other choice starts anywhere from -1 to 398, so negative labels occur
            // too.
            const int od = static_cast<int>(g() % 3 ? n : g() % 400) - 1, do_ = od + static_cast<int>(g() % 5);
            l.dodaj_brojeve(od, do_);
            for (long long b = od; b <= do_; ++b)
                model.push_back(std::to_string(b));
        }
        if (korak % 200 == 0) {
            ASSERT_EQ(stavke(l), model) << "korak " << korak;
        }
    }
    // The last check inside the loop is at step 19800; this one covers the steps after it.
    ASSERT_EQ(stavke(l), model);
}

TEST(ListaLinija, PredugackaStavkaSeOdbijaBezPromene)
{
    lista_linija l;
    zapisnik z;
    z.lista = &l;
    l.postavi_posmatraca(&z);
    // 4095 characters is the longest item accepted; one more is refused by every way of adding or
    // replacing below.
    l.dodaj(std::string(4095, 'a'));
    l.izaberi(0);
    // Drops the notices of the append and the selection, so the record shows only what the refused
    // calls send.
    z.dogadjaji.clear();
    const std::string duga(4096, 'b');
    EXPECT_THROW(l.dodaj(duga), greska_duzine);
    EXPECT_THROW(l.umetni(0, duga), greska_duzine);
    EXPECT_THROW(l.postavi(0, duga), greska_duzine);
    EXPECT_THROW(l.dodaj_pri_punjenju(duga), greska_duzine);
    try {
        // The first line is fine and only the second is too long, so the whole input has to be
        // checked before the old items are replaced. The item, the selection and the empty record
        // below confirm it.
        l.ucitaj_bajtove("kratak\r\n" + duga);
        ADD_FAILURE() << "nema greske";
    } catch (const greska_duzine& g) {
        EXPECT_STREQ(g.what(), "Red 2 datoteke je predugacak: 4096 znakova, a najvise je 4095");
    }
    EXPECT_EQ(sadrzaj(l), tekstovi{std::string(4095, 'a')});
    EXPECT_EQ(l.izabran(), 0);
    EXPECT_TRUE(z.dogadjaji.empty());

    l.ucitaj_bajtove("x\r\ny");
    // A load that succeeds clears the selection, and the reset pair is the only notice of it.
    EXPECT_EQ(l.izabran(), -1);
    EXPECT_EQ(z.dogadjaji, (tekstovi{"pre_resetovanja @1", "posle_resetovanja @2"}));
}

TEST(ListaLinija, PunjenjeUJednomKoraku)
{
    lista_linija l;
    zapisnik z;
    z.lista = &l;
    l.postavi_posmatraca(&z);
    // Items added between pocni_punjenje() and zavrsi_punjenje() are covered by one reset pair,
    // from 0 items to 2, and not by a pair for each item.
    l.pocni_punjenje();
    l.dodaj_pri_punjenju("a");
    l.dodaj_pri_punjenju("b");
    l.zavrsi_punjenje();
    EXPECT_EQ(sadrzaj(l), (tekstovi{"a", "b"}));
    EXPECT_EQ(l.izabran(), -1);
    EXPECT_EQ(z.dogadjaji, (tekstovi{"pre_resetovanja @0", "posle_resetovanja @2"}));
}

// ---- long edit sessions: head deletions, inserts, replaces, compaction ------

// The same random edits on a list and on a plain model; the arena is made to
// outgrow its compaction threshold several times over.
template <class L>
void uporedi_sa_modelom(L& l, std::uint32_t seme)
{
    std::mt19937 g(seme);
    std::deque<std::string> model;
    // Makes a line of 0 to 1199 characters, within the limit of lista_linija and short enough for
    // pogled() to show it whole. The capital at the front marks where a line begins, so lines
    // joined or cut at the wrong place stand out.
    auto nova = [&] {
        std::string s(g() % 1200, static_cast<char>('a' + g() % 26));
        if (!s.empty())
            s[0] = static_cast<char>('A' + g() % 26);
        return s;
    };
    std::string pocetak;
    for (int i = 0; i < 3000; ++i) {
        model.push_back(nova());
        // Alternates CRLF and LF. The last line is terminated as well, so it survives the load
        // even when it is empty.
        pocetak += model.back() + (i % 2 ? "\n" : "\r\n");
    }
    // The branch not taken is never instantiated, so each list type needs only its own loader.
    if constexpr (std::is_same_v<L, lista_linija>)
        l.ucitaj_bajtove(std::move(pocetak));
    else
        l.postavi_tekst(pocetak);

    // Out of 100 steps about 40 delete, 32 of them at the head, and 40 insert, so the length
    // wanders around the initial 3000 while 20 more rewrite lines in place. That keeps leaving
    // dead text in the store without the list growing.
    for (int korak = 0; korak < 60000; ++korak) {
        int n = static_cast<int>(model.size());
        unsigned izbor = g() % 100;
        if (izbor < 32 && n > 0) {
            l.obrisi(0);
            model.pop_front();
        } else if (izbor < 44) {
            std::string s = nova();
            l.umetni(0, s);
            model.push_front(s);
        } else if (izbor < 59) {
            std::string s = nova();
            l.dodaj(s);
            model.push_back(s);
        } else if (izbor < 74 && n > 0) {
            int i = static_cast<int>(g() % static_cast<unsigned>(n));
            std::string s = nova();
            l.postavi(i, s);
            model[static_cast<std::size_t>(i)] = s;
        } else if (izbor < 79 && n > 0) {
            // A line copied from the list's own storage.
            int i = static_cast<int>(g() % static_cast<unsigned>(n)),
                j = static_cast<int>(g() % static_cast<unsigned>(n));
            // The argument points into the storage that postavi() is about to change, so its bytes
            // must still be readable if the store grows or is compacted during the call. i and j
            // may also be equal.
            l.postavi(i, l.pogled(j));
            model[static_cast<std::size_t>(i)] = model[static_cast<std::size_t>(j)];
        } else if (izbor < 92) {
            int i = static_cast<int>(g() % static_cast<unsigned>(n + 1));
            std::string s = nova();
            l.umetni(i, s);
            model.insert(model.begin() + i, s);
        } else if (n > 0) {
            int i = static_cast<int>(g() % static_cast<unsigned>(n));
            l.obrisi(i);
            model.erase(model.begin() + i);
        }
        // Comparing everything is costly, so it is done every 1000 steps; step 59999 is among
        // them, so the final state is checked too.
        if (korak % 1000 == 999) {
            ASSERT_EQ(sadrzaj(l), tekstovi(model.begin(), model.end())) << "posle koraka " << korak;
        }
    }
    std::size_t zivo = 0;
    for (const std::string& s : model)
        zivo += s.size();
    // Some 20 MB were written while about 2 MB stay live; compaction keeps
    // the store near the live size.
    EXPECT_LT(l.zauzeto(), 4 * zivo + (1u << 20));
    while (l.broj() > 0) {
        l.obrisi(0);
        model.pop_front();
        // Zero is a multiple of 97 too, so the emptied list is also compared.
        if (model.size() % 97 == 0) {
            ASSERT_EQ(sadrzaj(l), tekstovi(model.begin(), model.end()));
        }
    }
    // An emptied list must still take new lines at both ends.
    l.dodaj("posle");
    l.umetni(0, "prva");
    EXPECT_EQ(sadrzaj(l), (tekstovi{"prva", "posle"}));
}

TEST(DugoUredjivanje, ListaLinijaOstajeTacna)
{
    lista_linija l;
    uporedi_sa_modelom(l, 7);
}

TEST(DugoUredjivanje, TekstLinijaOstajeTacan)
{
    // No generated line reaches 4096 characters, so the cut in pogled() cannot hide a difference
    // here.
    tekst_linije l;
    uporedi_sa_modelom(l, 11);
}
}  // namespace
