// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The "Unos" menu in the window: merge and split through the keys and the
// position list's menu, with the lists renumbered as an insert or delete
// does, and every other entry's line kept byte for byte.
#include "subtitle/prozor_editor.h"

#include "subtitle/dijalog_pretrage.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTextBlock>

namespace {

// Fixture for the merge and split tests. The helpers read the stored lines and the row labels as
// whole vectors, so one comparison also catches a change in an entry the command should have left
// alone.
class UnosIzmene : public EditorTest {
protected:
    static std::vector<std::string> linije()
    {
        std::vector<std::string> v;
        for (int i = 0; i < kontrole().linije.broj(); ++i)
            v.push_back(kontrole().linije.tekst(i));
        return v;
    }
    // Row 0 of a position list has an empty label and entry n stands in row n, so row n belongs to
    // linije()[n - 1].
    static std::vector<std::string> oznake(const lista_pozicija& l)
    {
        std::vector<std::string> v;
        for (int i = 0; i < l.broj(); ++i)
            v.push_back(l.tekst(i));
        return v;
    }
    // Puts the text cursor of a field at the start of line `linija`.
    static void kursor_na(tekstualno_polje* p, int linija)
    {
        QTextCursor c(p->document()->findBlockByNumber(linija));
        // The cursor made above is separate from the field's own; the field's caret moves only
        // when it is set back.
        p->setTextCursor(c);
    }
    // Separators are left out, so the comparisons cover the commands and their order but not the
    // grouping.
    static QStringList stavke(QMenu* m)
    {
        QStringList s;
        for (QAction* a : m->actions())
            if (!a->isSeparator())
                s << a->text();
        return s;
    }
};

TEST_F(UnosIzmene, MeniIPreciceIStavkeListePozicija)
{
    const QList<QAction*> meniji = e->MainMenu1->actions();
    ASSERT_GE(meniji.size(), 4);
    // Subtitle | Podesavanje | Vremena | Video | Unos | Provera
    EXPECT_EQ(meniji.indexOf(e->Video1->menuAction()), meniji.indexOf(e->Vremena1->menuAction()) + 1);
    // Menus are found by their action and not by their title, and each must stand directly after
    // the one before it.
    EXPECT_EQ(meniji.indexOf(e->Unos1->menuAction()), meniji.indexOf(e->Video1->menuAction()) + 1);
    EXPECT_EQ(meniji.indexOf(e->Provera1->menuAction()), meniji.indexOf(e->Unos1->menuAction()) + 1);
    EXPECT_EQ(stavke(e->Unos1), (QStringList{"Spoji sa sledecim", "Podeli", "Pronadji...", "Zameni...",
                                             "Pronadji sledeci", "Pronadji prethodni"}));
    EXPECT_EQ(e->spoji1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_J));
    EXPECT_EQ(e->podeli1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
    EXPECT_EQ(e->pronadji1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    EXPECT_EQ(e->zameni1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
    EXPECT_EQ(e->sledeci1->shortcut(), QKeySequence(Qt::Key_F3));
    EXPECT_EQ(e->prethodni1->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F3));
    for (QMenu* m : {e->PopupMenu1, e->PopupMenu2})
        EXPECT_EQ(stavke(m), (QStringList{"Ubaci novi red", "Izbrisi red", "Spoji sa sledecim", "Podeli"}));
    // Without a document the commands do nothing.
    e->spoji1->trigger();
    e->podeli1->trigger();
    EXPECT_TRUE(greske().empty());
}

TEST_F(UnosIzmene, SpajanjeKljucemIzListeBriseDrugiKaoIzbrisiRed)
{
    otvori(fajl("a.srt", tri_srt));
    const std::vector<std::string> pre = linije();
    fokus(e->lista_pozicijasrt);
    QTest::keyClick(e->lista_pozicijasrt, Qt::Key_J, Qt::ControlModifier);
    // The merged entry keeps the first one's start, 1500, and takes the second one's end, 6000.
    // The texts are joined with '|', the stored form of a line break, and the third line must be
    // the same bytes as before.
    EXPECT_EQ(linije(), (std::vector<std::string>{"000001500-000006000-Prvi|red|Drugi", pre[2]}));
    // The labels stay as "Izbrisi red" leaves them.
    EXPECT_EQ(oznake(kontrole().lista_pozicijasrt), (std::vector<std::string>{"", "1", "3"}));
    EXPECT_EQ(kontrole().lista_pozicijasrt.izabran(), 1);
    EXPECT_EQ(tekst_polja(e->edit_memosrt), "Prvi\r\nred\r\nDrugi\r\n");
    EXPECT_EQ(e->edit_vreme2srt->tekst(), "00:00:06,000");
    EXPECT_EQ(trenutna_kontrola(e), e->lista_pozicijasrt);
    // The last entry has no next one: a message, and nothing changes.
    kontrole().lista_pozicijasrt.izaberi(2);
    // The row is picked by code, so the click handler is called directly to act as the user's
    // click would. Row 2 is the last one now that two entries remain.
    e->lista_pozicijasrtClick();
    e->spoji1->trigger();
    // ASSERT and not EXPECT, because the next line reads greske()[0], which must exist.
    ASSERT_EQ(greske().size(), 1u);
    EXPECT_NE(greske()[0].find("poslednji"), std::string::npos);
    EXPECT_EQ(linije().size(), 2u);
}

TEST_F(UnosIzmene, PodelaUTekstuNaLinijiKursoraUzimaIzmenuPre)
{
    otvori(fajl("a.sub", tri_sub));
    const std::vector<std::string> pre = linije();
    fokus(e->edit_memosub);
    kursor_na(e->edit_memosub, 1);
    // The menu's keys act from the text field.
    QTest::keyClick(e->edit_memosub, Qt::Key_K, Qt::ControlModifier);
    // The 30 frames are shared by the characters on each side: "Prvi" has 4 of 7, 30 * 4 / 7 is
    // about 17, so the cut falls at 117. Both halves meet at that frame.
    EXPECT_EQ(linije(), (std::vector<std::string>{"{100}{117}Prvi", "{117}{130}red", pre[1], pre[2]}));
    // The new row takes the label 4 and the later rows keep 2 and 3, so labels no longer follow
    // the order of the rows.
    EXPECT_EQ(oznake(kontrole().lista_pozicijasub), (std::vector<std::string>{"", "1", "4", "2", "3"}));
    EXPECT_EQ(kontrole().lista_pozicijasub.izabran(), 1);
    EXPECT_EQ(tekst_polja(e->edit_memosub), "Prvi\r\n");
    EXPECT_EQ(trenutna_kontrola(e), e->edit_memosub);

    // A text typed and not yet left is split as typed: one line, at the word.
    prekucaj(e->edit_memosub, "Ovo je tekst");
    QTest::keyClick(e->edit_memosub, Qt::Key_K, Qt::ControlModifier);
    // The space stays with the first half and counts: 7 of 12 characters of 17 frames is 9.9,
    // rounded to 10, hence 110.
    EXPECT_EQ(linije()[0], "{100}{110}Ovo je ");
    EXPECT_EQ(linije()[1], "{110}{117}tekst");
    EXPECT_EQ(linije()[2], "{117}{130}red");
    // From a time field too.
    fokus(e->edit_vreme1sub);
    QTest::keyClick(e->edit_vreme1sub, Qt::Key_K, Qt::ControlModifier);
    // Entry 1 is still the current one, so its "Ovo je " is split again: 4 of 7 characters of 10
    // frames is 5.7, giving 106.
    EXPECT_EQ(linije()[0], "{100}{106}Ovo ");
    EXPECT_EQ(linije()[1], "{106}{110}je ");
    EXPECT_TRUE(greske().empty());
}

TEST_F(UnosIzmene, PodelaNaTrenutkuVideaIzMenijaListe)
{
    otvori(fajl("a.srt", tri_srt));
    std::optional<std::int64_t> trenutak = 2000;
    // The lambda holds trenutak by reference, so the assignment further down changes the time the
    // window gets without setting the hook again.
    e->trenutak_videa = [&](const Tvrsta_dokumenta& v) {
        EXPECT_EQ(&v, &vrsta_srt);
        return trenutak;
    };
    // Relies on "Podeli" being the last entry of the list's menu; an entry added after it would be
    // triggered here instead.
    QAction* podeli = e->PopupMenu2->actions().last();
    podeli->trigger();
    // The video time 2000 lies within 1500-3200 and becomes the cut. Sharing by characters would
    // have given about 2471, so the two ways can't be confused.
    EXPECT_EQ(linije()[0], "000001500-000002000-Prvi");
    EXPECT_EQ(linije()[1], "000002000-000003200-red");
    // Outside the entry the characters decide.
    kontrole().lista_pozicijasrt.izaberi(3);
    e->lista_pozicijasrtClick();
    // "Drugi", in row 3 after the split, ends at 6000, so 10000 is outside it.
    trenutak = 10'000;
    podeli->trigger();
    // "Drugi" is one word: a message, nothing changes.
    ASSERT_EQ(greske().size(), 1u);
    EXPECT_EQ(linije().size(), 4u);
    // The hook refers to a local variable, so it is removed before the test body ends.
    e->trenutak_videa = nullptr;
}

class PretragaUProzoru : public UnosIzmene {
protected:
    // Only fills in the dialog; the caller clicks the button. Each call also resets the
    // replacement and the regex box, so nothing carries over from an earlier search.
    void trazi(const char* tekst, const char* zamena = "", bool regex = false)
    {
        d()->trazi->setText(QString::fromUtf8(tekst));
        d()->zamena->setText(QString::fromUtf8(zamena));
        d()->regularni_izraz->setChecked(regex);
        d()->velika_mala->setChecked(true);
    }
    dijalog_pretrage* d() { return e->dijalog_pretrage1; }
    // The entry shown, and the text selected in its field.
    std::pair<int, QString> izabrano()
    {
        return {kontrole().lista_pozicijasrt.izabran(), e->edit_memosrt->textCursor().selectedText()};
    }
    // Entry 1 has one match, entry 2 none and entry 3 two on its second line, so a search has to
    // skip an entry, step within one and wrap around.
    static constexpr std::string_view dokument = "1\r\n00:00:01,000 --> 00:00:02,000\r\nmačka i pas\r\n\r\n"
                                                 "2\r\n00:00:03,000 --> 00:00:04,000\r\nnista\r\n\r\n"
                                                 "3\r\n00:00:05,000 --> 00:00:06,000\r\nprva\r\nmačka mačka\r\n";
};

TEST_F(PretragaUProzoru, SledeciIPrethodniIduKrozUnoseUKrug)
{
    otvori(fajl("a.srt", dokument));
    e->pronadji1->trigger();
    EXPECT_TRUE(d()->isVisible());
    EXPECT_FALSE(d()->zamena->isVisible());
    trazi("ma(č)ka", "", true);
    d()->sledeci->click();
    EXPECT_EQ(izabrano(), std::make_pair(1, QStringLiteral("mačka")));
    d()->sledeci->click();
    EXPECT_EQ(izabrano(), std::make_pair(3, QStringLiteral("mačka")));
    // "prva" and its line break take positions 0 to 4, so the first match starts at 5 and the
    // second, after "mačka ", at 11.
    EXPECT_EQ(e->edit_memosrt->textCursor().selectionStart(), 5);
    d()->sledeci->click();
    EXPECT_EQ(e->edit_memosrt->textCursor().selectionStart(), 11);
    d()->sledeci->click();
    EXPECT_EQ(izabrano().first, 1);
    EXPECT_TRUE(d()->stanje->text().contains(QStringLiteral("od pocetka")));
    // Going back from the first match wraps the other way, to the last match of entry 3 and not
    // its first.
    d()->prethodni->click();
    EXPECT_EQ(izabrano(), std::make_pair(3, QStringLiteral("mačka")));
    EXPECT_EQ(e->edit_memosrt->textCursor().selectionStart(), 11);
    // Plain c does not match č.
    trazi("macka");
    d()->sledeci->click();
    EXPECT_EQ(d()->stanje->text(), QStringLiteral("Nije pronadjeno"));
    EXPECT_TRUE(greske().empty());
}

// The search's report is about one document: a new one starts with none.
TEST_F(PretragaUProzoru, NoviDokumentBriseStanjePretrage)
{
    e->pronadji1->trigger();
    trazi("mačka");
    d()->sledeci->click();
    EXPECT_EQ(d()->stanje->text(), QStringLiteral("Nije otvoren nijedan dokument"));
    otvori(fajl("a.srt", dokument));
    EXPECT_EQ(d()->stanje->text(), QString());
    d()->sledeci->click();
    EXPECT_EQ(d()->stanje->text(), QStringLiteral("Unos 1"));
    otvori(fajl("b.srt", dokument));
    EXPECT_EQ(d()->stanje->text(), QString());
}

TEST_F(PretragaUProzoru, ZameniIzabraniPaSveSaBrojemUnapred)
{
    otvori(fajl("a.srt", dokument));
    const std::vector<std::string> pre = linije();
    e->zameni1->trigger();
    EXPECT_TRUE(d()->zamena->isVisible());
    // The regex gets \1, which stands for the captured "a", so the result is "MaCKA" with a small
    // a.
    trazi("m(a)čka", "M\\1CKA", true);
    d()->zameni->click();  // finds first
    EXPECT_EQ(linije(), pre);
    d()->zameni->click();  // replaces the selected one, goes to the next
    EXPECT_EQ(linije()[0], "000001000-000002000-MaCKA i pas");
    EXPECT_EQ(izabrano(), std::make_pair(3, QStringLiteral("mačka")));
    EXPECT_EQ(linije()[1], pre[1]);
    EXPECT_EQ(linije()[2], pre[2]);

    // "Zameni sve" asks first; "Ne" changes nothing.
    d()->zameni_sve->click();
    ASSERT_EQ(poruke.size(), 1u);
    EXPECT_TRUE(poruke[0].pitanje);
    // Entry 1 was already replaced, so the count covers just the two matches left in entry 3.
    EXPECT_NE(poruke[0].tekst.find("Pogodaka: 2, u unosa: 1"), std::string::npos) << poruke[0].tekst;
    EXPECT_EQ(linije()[2], pre[2]);
    postavi_odgovor_na_pitanja(true);
    d()->zameni_sve->click();
    EXPECT_EQ(linije(), (std::vector<std::string>{"000001000-000002000-MaCKA i pas", pre[1],
                                                  "000005000-000006000-prva|MaCKA MaCKA"}));
    EXPECT_EQ(tekst_polja(e->edit_memosrt), "prva\r\nMaCKA MaCKA\r\n");
    EXPECT_TRUE(greske().empty());
}

TEST_F(PretragaUProzoru, ZnakKogaKodnaStranaNemaNistaNeMenja)
{
    // Windows-1250 bytes: "mačka" with č as 0xE8.
    otvori(fajl("a.srt", "1\r\n00:00:01,000 --> 00:00:02,000\r\nma\xe8ka\r\n"));
    // Index 1 must be Windows-1250; the ASSERT below stops the test if the order of these actions
    // changes.
    e->kodne_strane1[1]->trigger();
    ASSERT_EQ(trenutna_kodna_strana(), kodna_strana::windows1250);
    const std::vector<std::string> pre = linije();
    e->zameni1->trigger();
    trazi("č", "Ж");
    // The answer is yes, so the unchanged lines below come from the refused character and not from
    // a declined question.
    postavi_odgovor_na_pitanja(true);
    d()->zameni_sve->click();
    EXPECT_EQ(linije(), pre);
    ASSERT_EQ(greske().size(), 1u);
    EXPECT_NE(greske()[0].find("\"Ж\" (U+0416)"), std::string::npos) << greske()[0];
    trazi("č", "ć");
    d()->zameni_sve->click();
    // Windows-1250 has ć, as 0xE6, and the line is stored in the document's own code page, not in
    // UTF-8.
    EXPECT_EQ(linije()[0], "000001000-000002000-ma\xe6ka");
}
}  // namespace
