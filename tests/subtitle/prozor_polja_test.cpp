// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Moving through the entries, editing them in place, inserting and
// deleting, and the Tab order of the panels.
#include "subtitle/prozor_editor.h"

#include "un_srt/un_srt.h"
#include "un_sub/un_sub.h"

#include <QMenu>

namespace {

class Polja : public EditorTest {
protected:
    void otvori_srt() { otvori(fajl("a.srt", tri_srt)); }
    void otvori_sub() { otvori(fajl("a.sub", tri_sub)); }
    static QPoint red(spisak* l, int i) { return l->visualRect(l->model()->index(i, 0)).center(); }
    static void klik(QWidget* w, QPoint gde = {})
    {
        QTest::mouseClick(w, Qt::LeftButton, {}, gde.isNull() ? w->rect().center() : gde);
    }
    static void klik_red(spisak* l, int i) { QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, red(l, i)); }
    static std::string linija(int k) { return kontrole().linije.tekst(k - 1); }
};

TEST_F(Polja, MisITasteriBirajuUnos)
{
    otvori_sub();
    spisak* l = e->lista_pozicijasub;
    klik_red(l, 2);
    EXPECT_EQ(kontrole().lista_pozicijasub.izabran(), 2);
    EXPECT_EQ(tekst_polja(e->edit_memosub), "Drugi\r\n");
    EXPECT_EQ(e->edit_vreme1sub->tekst(), "200     ");
    EXPECT_EQ(e->edit_razlikasub->tekst(), "50      ");
    EXPECT_EQ(e->poz_listasub->tekst(), "2");
    EXPECT_EQ(kontrole().linije.izabran(), 1);

    QTest::keyClick(l, Qt::Key_Down);
    EXPECT_EQ(e->poz_listasub->tekst(), "3");
    EXPECT_EQ(tekst_polja(e->edit_memosub), "Treci\r\n");
    EXPECT_EQ(kontrole().linije.izabran(), 2);

    // The blank item: fields empty, position and label 0, no line selected.
    QTest::keyClick(l, Qt::Key_Home);
    EXPECT_EQ(kontrole().lista_pozicijasub.izabran(), 0);
    EXPECT_EQ(tekst_polja(e->edit_memosub), "");
    EXPECT_EQ(e->edit_vreme1sub->tekst(), "        ");
    EXPECT_EQ(e->poz_listasub->tekst(), "0");
    EXPECT_EQ(e->poz_memorijesub->tekst(), "0");
    EXPECT_EQ(kontrole().linije.izabran(), -1);

    // Entering and leaving fields at the blank item changes no entry.
    fokus(e->edit_memosub);
    QTest::keyClicks(e->edit_memosub, "x");
    fokus(e->edit_vreme1sub);
    fokus(l);
    EXPECT_EQ(kontrole().linije.broj(), 3);
    EXPECT_EQ(linija(1), "{100}{130}Prvi|red");
    EXPECT_TRUE(greske().empty());
}

TEST_F(Polja, UlazPrikazujeNapomenuIBeluBojuIzlazBleduBoju)
{
    otvori_srt();
    struct {
        QWidget* w;
        const char* hint;
    } const slucajevi[] = {
        {e->edit_memosrt, "Izmena teksta"},
        {e->edit_vreme1srt, "Izmena pocetnog vremena"},
        {e->edit_vreme2srt, "Izmena krajnjeg vremena"},
        {e->edit_razlikasrt, "Izmena trajanja"},
        {e->lista_pozicijasrt, "Odabir reda"},
    };
    QWidget* pre = e->lista_pozicijasrt;
    for (const auto& s : slucajevi) {
        fokus(s.w);
        EXPECT_EQ(status(0), s.hint);
        EXPECT_EQ(boja(s.w), clWindow);
        EXPECT_EQ(boja(pre), clInfoBk);
        pre = s.w;
    }
}

// Every exit writes the field back into the current entry and refills
// the time fields from the line.
TEST_F(Polja, SrtIzlaziUpisujuUTekuciUnos)
{
    otvori_srt();
    spisak* l = e->lista_pozicijasrt;

    fokus(e->edit_vreme1srt);
    kucaj(e->edit_vreme1srt, "00:00:10,100");
    fokus(l);
    // The start moves the whole entry.
    EXPECT_EQ(srt_vreme_u_prikaz(srt_pocetno_vreme(1)), "00:00:10,100");
    EXPECT_EQ(srt_vreme_u_prikaz(srt_krajnje_vreme(1)), "00:00:11,800");
    EXPECT_EQ(e->edit_vreme2srt->tekst(), "00:00:11,800");

    fokus(e->edit_vreme2srt);
    kucaj(e->edit_vreme2srt, "00:00:12,000");
    fokus(l);
    EXPECT_EQ(srt_vreme_u_prikaz(srt_krajnje_vreme(1)), "00:00:12,000");
    EXPECT_EQ(e->edit_razlikasrt->tekst(), "00:00:01,900");

    // The duration sets the end from the start field's value.
    fokus(e->edit_vreme1srt);
    kucaj(e->edit_vreme1srt, "00:00:01,600");
    fokus(e->edit_razlikasrt);  // the start's own exit moves the entry first
    kucaj(e->edit_razlikasrt, "00:00:02,700");
    fokus(l);
    EXPECT_EQ(srt_vreme_u_prikaz(srt_pocetno_vreme(1)), "00:00:01,600");
    EXPECT_EQ(srt_vreme_u_prikaz(srt_krajnje_vreme(1)), "00:00:04,300");
    EXPECT_EQ(e->edit_razlikasrt->tekst(), "00:00:02,700");
    EXPECT_EQ(e->edit_vreme2srt->tekst(), "00:00:04,300");

    prekucaj(e->edit_memosrt, "Jedan");
    QTest::keyClick(e->edit_memosrt, Qt::Key_Return);
    QTest::keyClicks(e->edit_memosrt, "dva");
    fokus(l);
    EXPECT_EQ(redovi(srt_tekst(1)), (std::vector<std::string>{"Jedan", "dva"}));
    EXPECT_EQ(srt_vreme_u_prikaz(srt_pocetno_vreme(1)), "00:00:01,600");
    // The other entries are untouched.
    EXPECT_EQ(srt_vreme_u_prikaz(srt_pocetno_vreme(2)), "00:00:05,000");
    EXPECT_TRUE(greske().empty());
}

TEST_F(Polja, SubIzlaziUpisujuUTekuciUnos)
{
    otvori_sub();
    spisak* l = e->lista_pozicijasub;
    struct {
        maskirano_polje* polje;
        const char* tekst;
        const char* red;
    } const slucajevi[] = {
        // A start of 150 moves the entry 100..130 to 150..180.
        {e->edit_vreme1sub, "150", "{150}{180}Prvi|red"},
        {e->edit_vreme2sub, "170", "{150}{170}Prvi|red"},
        {e->edit_vreme1sub, "100", "{100}{120}Prvi|red"},
        // The end is the start field's number plus the duration.
        {e->edit_razlikasub, "25", "{100}{125}Prvi|red"},
        // Only the leading digits count; an empty first place reads as 0.
        {e->edit_vreme2sub, "12_4", "{100}{12}Prvi|red"},
        {e->edit_vreme1sub, "", "{0}{-88}Prvi|red"},
    };
    for (const auto& s : slucajevi) {
        fokus(s.polje);
        kucaj(s.polje, s.tekst);
        fokus(l);
        EXPECT_EQ(linija(1), s.red) << s.tekst;
    }
    EXPECT_EQ(e->edit_razlikasub->tekst(), "-88     ");

    prekucaj(e->edit_memosub, "novi");
    fokus(l);
    EXPECT_EQ(linija(1), "{0}{-88}novi");
    EXPECT_EQ(linija(2), "{200}{250}Drugi");
    EXPECT_TRUE(greske().empty());
}

// A field left while another entry is clicked writes into the entry it
// was edited for.
TEST_F(Polja, IzmenaNaCekanjuIdeUSvojUnosKadSeKlikneDrugi)
{
    otvori_sub();
    prekucaj(e->edit_memosub, "izmena");
    klik_red(e->lista_pozicijasub, 3);
    EXPECT_EQ(linija(1), "{100}{130}izmena");
    EXPECT_EQ(tekst_polja(e->edit_memosub), "Treci\r\n");
}

TEST_F(Polja, NeispravnoSrtVremePrikazujeGreskuINistaNeMenja)
{
    otvori_srt();
    const std::string pre = linija(1);
    fokus(e->edit_vreme1srt);
    kucaj(e->edit_vreme1srt, "25:00:00,000");
    fokus(e->lista_pozicijasrt);
    ASSERT_EQ(greske(), std::vector<std::string>{"'25:00:00' is not a valid time."});
    EXPECT_EQ(linija(1), pre);
    EXPECT_EQ(e->edit_vreme1srt->tekst(), "25:00:00,000");
    // The field keeps its focus colour until it is entered and left again.
    EXPECT_EQ(boja(e->edit_vreme1srt), clWindow);

    // The duration is read before the start: its own text is quoted first;
    // with a valid duration the start's bad time is quoted.
    fokus(e->edit_razlikasrt);
    kucaj(e->edit_razlikasrt, "00:61:00,000");
    fokus(e->lista_pozicijasrt);
    ASSERT_EQ(greske().size(), 2u);
    EXPECT_EQ(greske()[1], "'00:61:00' is not a valid time.");
    fokus(e->edit_razlikasrt);
    kucaj(e->edit_razlikasrt, "00:00:01,000");
    fokus(e->lista_pozicijasrt);
    ASSERT_EQ(greske().size(), 3u);
    EXPECT_EQ(greske()[2], "'25:00:00' is not a valid time.");
    EXPECT_EQ(linija(1), pre);
}

TEST_F(Polja, NepotpunoSrtVremeSeOdbijaIZadrzavaFokus)
{
    otvori_srt();
    const std::string pre = linija(1);
    fokus(e->edit_vreme1srt);
    QTest::keyClick(e->edit_vreme1srt, Qt::Key_Home);
    QTest::keyClick(e->edit_vreme1srt, Qt::Key_Delete);
    ASSERT_EQ(e->edit_vreme1srt->tekst(), "_0:00:01,500");
    klik_red(e->lista_pozicijasrt, 2);
    ASSERT_EQ(greske(), std::vector<std::string>{"Invalid input value.  Use escape key to abandon changes."});
    EXPECT_TRUE(e->edit_vreme1srt->hasFocus());
    EXPECT_EQ(kontrole().lista_pozicijasrt.izabran(), 1);
    EXPECT_EQ(linija(1), pre);
    // Esc abandons the change; then the field may be left.
    QTest::keyClick(e->edit_vreme1srt, Qt::Key_Escape);
    fokus(e->lista_pozicijasrt);
    EXPECT_EQ(linija(1), pre);
    EXPECT_EQ(greske().size(), 1u);
}

TEST_F(Polja, UbacivanjeIBrisanjeDugmetomMenijemITasterom)
{
    otvori_sub();
    spisak* l = e->lista_pozicijasub;
    lista_pozicija& p = kontrole().lista_pozicijasub;

    // Insert at the blank item: the new entry comes first with label 4.
    klik_red(l, 0);
    klik(e->ubacisub);
    EXPECT_EQ(stavke(p), (std::vector<std::string>{"", "4", "1", "2", "3"}));
    EXPECT_EQ(p.izabran(), 1);
    EXPECT_EQ(linija(1), "{0}{0}");
    EXPECT_EQ(status(1), "Memorija= 4");
    EXPECT_EQ(e->poz_memorijesub->tekst(), "4");

    e->ubacired1->trigger();
    EXPECT_EQ(stavke(p), (std::vector<std::string>{"", "4", "5", "1", "2", "3"}));
    EXPECT_EQ(p.izabran(), 2);

    fokus(l);
    QTest::keyClick(l, Qt::Key_Insert);
    EXPECT_EQ(status(1), "Memorija= 6");
    EXPECT_EQ(p.izabran(), 3);
    QTest::keyClick(l, Qt::Key_Delete);
    EXPECT_EQ(status(1), "Memorija= 5");
    EXPECT_EQ(p.izabran(), 2);
    e->izbrisired1->trigger();
    klik(e->izbrisisub);
    EXPECT_EQ(stavke(p), (std::vector<std::string>{"", "1", "2", "3"}));
    EXPECT_EQ(p.izabran(), 0);
    EXPECT_EQ(status(1), "Memorija= 3");
    EXPECT_EQ(tekst_polja(e->edit_memosub), "");

    // Delete at the blank item does nothing, not even to the status bar.
    e->statusbar->postavi_tekst(1, "x");
    klik(e->izbrisisub);
    QTest::keyClick(l, Qt::Key_Delete);
    EXPECT_EQ(status(1), "x");
    EXPECT_EQ(kontrole().linije.broj(), 3);
    EXPECT_TRUE(greske().empty());
}

TEST_F(Polja, KlikNaDugmePrvoUpisujeIzmenuNaCekanju)
{
    otvori_srt();
    prekucaj(e->edit_memosrt, "pre ubacivanja");
    klik(e->ubacisrt);
    EXPECT_EQ(redovi(srt_tekst(1)), std::vector<std::string>{"pre ubacivanja"});
    EXPECT_EQ(kontrole().lista_pozicijasrt.izabran(), 2);
    EXPECT_EQ(linija(2), std::string(srt_prazan_red));
    EXPECT_EQ(e->edit_vreme1srt->tekst(), "00:00:00,000");
}

TEST_F(Polja, BrisanjeJedinogUnosaOstavljaPraznuStavku)
{
    e->NoviSRT1->trigger();
    klik(e->izvrisisrt);
    EXPECT_EQ(kontrole().lista_pozicijasrt.izabran(), 0);
    EXPECT_EQ(kontrole().linije.broj(), 0);
    EXPECT_EQ(kontrole().linije.izabran(), -1);
    EXPECT_EQ(status(1), "Memorija= 0");
    EXPECT_EQ(e->poz_listasrt->tekst(), "0");
    EXPECT_EQ(e->poz_memorijesrt->tekst(), "0");
    EXPECT_EQ(e->edit_vreme1srt->tekst(), "__:__:__,___");
    // The emptied fields are unchanged: entering and leaving them is fine.
    fokus(e->edit_vreme1srt);
    fokus(e->lista_pozicijasrt);
    EXPECT_TRUE(greske().empty());
}

// In a text or time field Ins and Del edit the text, not the entries.
TEST_F(Polja, InsIDelUPoljuMenjajuNjegovTekst)
{
    otvori_srt();
    fokus(e->edit_memosrt);
    QTest::keyClick(e->edit_memosrt, Qt::Key_Home);
    QTest::keyClick(e->edit_memosrt, Qt::Key_Delete);
    QTest::keyClick(e->edit_memosrt, Qt::Key_Insert);
    EXPECT_EQ(e->edit_memosrt->toPlainText().left(4), QStringLiteral("rvi\n"));
    fokus(e->edit_vreme2srt);
    QTest::keyClick(e->edit_vreme2srt, Qt::Key_Delete);
    QTest::keyClick(e->edit_vreme2srt, Qt::Key_Insert);
    EXPECT_EQ(kontrole().linije.broj(), 3);
    EXPECT_EQ(stavke(kontrole().lista_pozicijasrt).size(), 4u);
    EXPECT_EQ(status(1), "Memorija= 3");
}

TEST_F(Polja, PreskociIzbacujeVremenskaPoljaIzRedosledaTaba)
{
    for (bool srt : {true, false}) {
        (srt ? e->NoviSRT1 : e->NoviSUB1)->trigger();
        spisak* l = srt ? e->lista_pozicijasrt : e->lista_pozicijasub;
        tekstualno_polje* memo = srt ? e->edit_memosrt : e->edit_memosub;
        potvrda* box = srt ? e->preskocisrt : e->preskocisub;
        const std::vector<QWidget*> vremena = srt ? std::vector<QWidget*>{e->edit_vreme1srt, e->edit_razlikasrt,
                                                                          e->edit_vreme2srt}
                                                  : std::vector<QWidget*>{e->edit_vreme1sub, e->edit_razlikasub,
                                                                          e->edit_vreme2sub};
        auto tab = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); };

        ASSERT_TRUE(box->isChecked());
        fokus(l);
        tab();
        EXPECT_EQ(QApplication::focusWidget(), memo);
        tab();
        EXPECT_EQ(QApplication::focusWidget(), l);

        klik(box);
        EXPECT_FALSE(box->isChecked());
        EXPECT_FALSE(srt ? podesavanja.preskoci_srt() : podesavanja.preskoci_sub());
        fokus(l);
        std::vector<QWidget*> put_taba;
        for (int i = 0; i < 5; ++i) {
            tab();
            put_taba.push_back(QApplication::focusWidget());
        }
        std::vector<QWidget*> ocekivano{memo};
        ocekivano.insert(ocekivano.end(), vremena.begin(), vremena.end());
        ocekivano.push_back(l);
        EXPECT_EQ(put_taba, ocekivano);

        // Set by program to the state it has: nothing runs.
        podesavanja.postavi_preskoci_srt(true);
        podesavanja.postavi_preskoci_sub(true);
        box->setChecked(false);
        EXPECT_TRUE(srt ? podesavanja.preskoci_srt() : podesavanja.preskoci_sub());
        // Set to another state: the handler runs as for a click.
        podesavanja.postavi_preskoci_srt(false);
        podesavanja.postavi_preskoci_sub(false);
        box->setChecked(true);
        EXPECT_TRUE(srt ? podesavanja.preskoci_srt() : podesavanja.preskoci_sub());
        for (QWidget* w : vremena)
            EXPECT_FALSE(je_tab_stop(w));
    }
}

// A click in the line screen moves only its own selection.
TEST_F(Polja, KlikNaEkranLinijaNistaDrugoNeMenja)
{
    otvori_srt();
    QWidget* pre_fokus = QApplication::focusWidget();
    klik_red(e->linije, 2);
    EXPECT_EQ(kontrole().linije.izabran(), 2);
    EXPECT_EQ(kontrole().lista_pozicijasrt.izabran(), 1);
    EXPECT_EQ(e->poz_listasrt->tekst(), "1");
    EXPECT_EQ(tekst_polja(e->edit_memosrt), "Prvi\r\nred\r\n");
    EXPECT_EQ(QApplication::focusWidget(), pre_fokus);
    EXPECT_EQ(status(0), "Odabir reda");
    // The next click action selects the current entry's line again.
    e->lista_pozicijasrtClick();
    EXPECT_EQ(kontrole().linije.izabran(), 0);
}

}  // namespace
