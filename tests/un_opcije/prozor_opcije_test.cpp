// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The options dialog: its layout, loading the boxes on activation, OK and
// Cancel, and what OK does to the editor window.
#include "pomoc/prozor_test.h"

#include "platforma/vidzeti/dugme.h"
#include "platforma/vidzeti/fokus.h"
#include "platforma/vidzeti/maskirano_polje.h"
#include "platforma/vidzeti/spisak.h"
#include "platforma/vidzeti/statusna_traka.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTabWidget>

namespace {

class DijalogOpcija : public ProzorTest {
protected:
    void otvori_opcije()
    {
        editor->podesavanje_opcije1->trigger();
        ASSERT_TRUE(cekaj_okvir(opcije));
    }

    // Where the editor window is and how big, before and after OK.
    struct stanje {
        QRect prozor;
        int progres, procenti;
        bool operator==(const stanje&) const = default;
    };
    stanje snimi() const { return {okvir(editor), editor->progresbar->y(), editor->text_procenti->y()}; }
};

}  // namespace

TEST_F(DijalogOpcija, RasporedDijaloga)
{
    pokreni();
    EXPECT_TRUE(opcije->isHidden());
    EXPECT_EQ(opcije->windowTitle(), QStringLiteral("Opcije"));
    EXPECT_EQ(opcije->klijentska_velicina(), QSize(284, 224));
    EXPECT_EQ(opcije->minimumSize(), opcije->maximumSize());
    const Qt::WindowFlags f = opcije->windowFlags();
    for (Qt::WindowType t : {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
                             Qt::WindowMaximizeButtonHint})
        EXPECT_FALSE(f.testFlag(t));

    EXPECT_EQ(opcije->Panel1->geometry(), QRect(0, 0, 284, 177));
    EXPECT_EQ(opcije->PageControl->geometry(), QRect(1, 1, 282, 175));
    EXPECT_EQ(opcije->Panel2->geometry(), QRect(0, 175, 284, 49));
    ASSERT_EQ(opcije->PageControl->count(), 3);
    EXPECT_EQ(opcije->PageControl->currentIndex(), 0);
    const struct {
        QWidget* list;
        const char* naslov;
        QGroupBox* grupa;
        const char* grupa_naslov;
        QCheckBox* kutija;
        const char* tekst;
        int sirina;
    } strane[] = {
        {opcije->TabSheet1, "Editor", opcije->grupa_editor, "Prikaz editor", opcije->prikaz_linija,
         "Prikazi ekran linija", 113},
        {opcije->TabSheet2, "Editor SUB", opcije->grupa_sub, "Prikaz SUB", opcije->prikaz_vremesub, "Prikazi vreme",
         105},
        {opcije->TabSheet3, "Editor SRT", opcije->grupa_srt, "Prikaz SRT", opcije->prikaz_vremesrt, "Prikazi vreme",
         105},
    };
    for (int i = 0; i < 3; ++i) {
        const auto& s = strane[i];
        EXPECT_EQ(opcije->PageControl->widget(i), s.list);
        EXPECT_EQ(opcije->PageControl->tabText(i), QString::fromLatin1(s.naslov));
        EXPECT_EQ(s.grupa->parentWidget(), s.list);
        EXPECT_EQ(s.grupa->title(), QString::fromLatin1(s.grupa_naslov));
        EXPECT_EQ(s.grupa->geometry(), QRect(0, 0, 273, 105));
        EXPECT_EQ(s.kutija->parentWidget(), s.grupa);
        EXPECT_EQ(s.kutija->text(), QString::fromLatin1(s.tekst));
        EXPECT_EQ(s.kutija->geometry(), QRect(16, 24, s.sirina, 17));
        EXPECT_FALSE(s.kutija->isChecked());
    }
    EXPECT_EQ(opcije->dugme_OK->text(), QStringLiteral("OK"));
    EXPECT_EQ(opcije->dugme_OK->geometry(), QRect(8, 8, 75, 25));
    EXPECT_FALSE(opcije->dugme_OK->icon().isNull());
    EXPECT_EQ(opcije->dugme_cansel->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(opcije->dugme_cansel->geometry(), QRect(96, 8, 75, 25));
    EXPECT_FALSE(opcije->dugme_cansel->icon().isNull());
    EXPECT_TRUE(je_tab_stop(opcije->dugme_OK));
    EXPECT_TRUE(je_tab_stop(opcije->dugme_cansel));
}

// Centred at its first showing; later it stays where it was left, on the
// tab last chosen.
TEST_F(DijalogOpcija, PrviPrikazCentriranKasnijeOstaje)
{
    pokreni();
    otvori_opcije();
    EXPECT_TRUE(centriran(opcije));
    opcije->PageControl->setCurrentIndex(2);
    opcije->move(5, 7);
    opcije->dugme_cansel->click();
    EXPECT_TRUE(opcije->isHidden());
    otvori_opcije();
    EXPECT_EQ(opcije->pos(), QPoint(5, 7));
    EXPECT_EQ(opcije->PageControl->currentIndex(), 2);
    // Showing it while open only brings it to the front.
    otvori_opcije();
    EXPECT_EQ(opcije->pos(), QPoint(5, 7));
}

// The dialog belongs to the editor: activating and raising the editor (a
// click on it) leaves the dialog above it, on the screen too, each time it
// is shown.
TEST_F(DijalogOpcija, OstajeIznadEditora)
{
    pokreni();
    for (int put = 0; put < 2; ++put) {
        otvori_opcije();
        EXPECT_EQ(opcije->windowType(), Qt::Dialog);
        EXPECT_FALSE(opcije->isModal());
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            editor->raise();
            editor->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
            QTest::qWait(200);
            // What the screen shows where the dialog lies is the dialog.
            const QImage sam = opcije->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QImage ekran = QGuiApplication::primaryScreen()
                                     ->grabWindow(0, opcije->x(), opcije->y(), opcije->width(), opcije->height())
                                     .toImage()
                                     .convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(sam.size(), ekran.size());
            int razlicitih = 0;
            // The caption changes colour with the activation: the client area.
            for (int y = forma::ivica + forma::naslov; y < sam.height() - forma::ivica; ++y)
                for (int x = forma::ivica; x < sam.width() - forma::ivica; ++x)
                    razlicitih += sam.pixel(x, y) != ekran.pixel(x, y);
            EXPECT_LT(razlicitih, sam.width() * 4) << "the dialog is behind the editor";
        }
        opcije->dugme_cansel->click();
    }
}

TEST_F(DijalogOpcija, OkBezPromeneNePomeraProzor)
{
    pokreni();
    editor->move(3, 4);
    const stanje pre = snimi();
    otvori_opcije();
    opcije->dugme_OK->click();
    EXPECT_TRUE(opcije->isHidden());
    EXPECT_EQ(snimi(), pre);
    EXPECT_EQ(editor->klijentska_velicina().height(), 386);
    EXPECT_TRUE(poruke.empty());
}

// Ticking the line screen grows the window by its height, moves the
// progress display down and centres the window again; unticking undoes it.
TEST_F(DijalogOpcija, EkranLinijaMenjaVisinuICentrira)
{
    pokreni();
    editor->move(3, 4);
    const stanje pre = snimi();
    const int visina = editor->linije->height();
    ASSERT_EQ(visina, 153);

    otvori_opcije();
    opcije->prikaz_linija->setChecked(true);
    opcije->dugme_OK->click();
    EXPECT_TRUE(podesavanja.ekran_linija());
    EXPECT_EQ(podesavanja.bajtovi()[Tzapis_opcija::mesto_ekran_linija], 1);
    EXPECT_TRUE(editor->linije->isVisible());
    EXPECT_EQ(editor->klijentska_velicina(), QSize(657, 539));
    EXPECT_EQ(okvir(editor).height(), pre.prozor.height() + visina);
    EXPECT_EQ(editor->progresbar->y(), 524);
    EXPECT_EQ(editor->text_procenti->y(), 525);
    EXPECT_EQ(editor->statusbar->geometry().bottom() + 1, 539);
    EXPECT_TRUE(centriran(editor));

    editor->move(3, 4);
    otvori_opcije();
    EXPECT_TRUE(opcije->prikaz_linija->isChecked());
    opcije->prikaz_linija->setChecked(false);
    opcije->dugme_OK->click();
    EXPECT_FALSE(editor->linije->isVisible());
    EXPECT_EQ(editor->klijentska_velicina(), QSize(657, 386));
    EXPECT_EQ(okvir(editor).height(), pre.prozor.height());
    EXPECT_EQ(editor->progresbar->y(), 371);
    EXPECT_EQ(editor->text_procenti->y(), 372);
    EXPECT_EQ(editor->statusbar->geometry().bottom() + 1, 386);
    EXPECT_TRUE(centriran(editor));
}

// A time group is only shown or hidden: no resize, no move.
TEST_F(DijalogOpcija, VremenskaGrupaBezPomeranja)
{
    pokreni();
    editor->move(3, 4);
    const stanje pre = snimi();
    otvori_opcije();
    opcije->PageControl->setCurrentIndex(2);
    opcije->prikaz_vremesrt->setChecked(true);
    opcije->dugme_OK->click();
    EXPECT_FALSE(editor->grupa_vremesrt->isHidden());
    EXPECT_TRUE(editor->grupa_vremesub->isHidden());
    EXPECT_TRUE(editor->linije->isHidden());
    EXPECT_EQ(snimi(), pre);
    EXPECT_EQ(podesavanja.vreme_srt(), true);
    EXPECT_EQ(podesavanja.vreme_sub(), false);
    EXPECT_EQ(podesavanja.ekran_linija(), false);

    otvori_opcije();
    opcije->prikaz_vremesub->setChecked(true);
    opcije->prikaz_vremesrt->setChecked(false);
    opcije->dugme_OK->click();
    EXPECT_FALSE(editor->grupa_vremesub->isHidden());
    EXPECT_TRUE(editor->grupa_vremesrt->isHidden());
    EXPECT_EQ(snimi(), pre);
}

// Ticks not confirmed are lost when the dialog becomes active again.
TEST_F(DijalogOpcija, AktivacijaVracaSacuvaneVrednosti)
{
    pokreni();
    otvori_opcije();
    ASSERT_TRUE(QTest::qWaitForWindowActive(opcije));
    opcije->prikaz_linija->setChecked(true);
    opcije->prikaz_vremesub->setChecked(true);
    ASSERT_TRUE(aktiviraj(*editor));
    EXPECT_TRUE(opcije->prikaz_linija->isChecked());
    ASSERT_TRUE(aktiviraj(*opcije));
    EXPECT_FALSE(opcije->prikaz_linija->isChecked());
    EXPECT_FALSE(opcije->prikaz_vremesub->isChecked());

    // The record changed elsewhere shows at the next activation.
    podesavanja.postavi_vreme_srt(true);
    ASSERT_TRUE(aktiviraj(*editor));
    ASSERT_TRUE(aktiviraj(*opcije));
    EXPECT_TRUE(opcije->prikaz_vremesrt->isChecked());
}

// Cancel, by its button or Esc, stores nothing and changes nothing; the
// next showing shows the stored values. Enter confirms like OK.
TEST_F(DijalogOpcija, CancelITasteri)
{
    pokreni();
    editor->move(3, 4);
    const stanje pre = snimi();
    const auto zapis_pre = podesavanja.bajtovi();

    otvori_opcije();
    opcije->prikaz_linija->setChecked(true);
    opcije->prikaz_vremesrt->setChecked(true);
    opcije->dugme_cansel->click();
    EXPECT_TRUE(opcije->isHidden());
    EXPECT_EQ(podesavanja.bajtovi(), zapis_pre);
    EXPECT_EQ(snimi(), pre);
    EXPECT_TRUE(editor->grupa_vremesrt->isHidden());

    otvori_opcije();
    ASSERT_TRUE(QTest::qWaitForWindowActive(opcije));
    EXPECT_FALSE(opcije->prikaz_linija->isChecked());
    EXPECT_FALSE(opcije->prikaz_vremesrt->isChecked());
    opcije->prikaz_vremesrt->setChecked(true);
    opcije->prikaz_vremesrt->setFocus();
    QTest::keyClick(opcije->prikaz_vremesrt, Qt::Key_Escape);
    EXPECT_TRUE(opcije->isHidden());
    EXPECT_EQ(podesavanja.bajtovi(), zapis_pre);

    otvori_opcije();
    ASSERT_TRUE(QTest::qWaitForWindowActive(opcije));
    opcije->prikaz_vremesrt->setChecked(true);
    QTest::keyClick(opcije->prikaz_vremesrt, Qt::Key_Return);
    EXPECT_TRUE(opcije->isHidden());
    EXPECT_TRUE(podesavanja.vreme_srt());
    EXPECT_FALSE(editor->grupa_vremesrt->isHidden());

    // Enter on the focused Cancel button is that button's press.
    otvori_opcije();
    ASSERT_TRUE(QTest::qWaitForWindowActive(opcije));
    opcije->prikaz_vremesrt->setChecked(false);
    opcije->dugme_cansel->setFocus();
    QTest::keyClick(opcije->dugme_cansel, Qt::Key_Return);
    EXPECT_TRUE(opcije->isHidden());
    EXPECT_TRUE(podesavanja.vreme_srt());
}

// A "Preskoci" box the user checked stays checked after OK, its time
// fields out of the Tab order, and OK re-sets the open dialog's folder and
// filter from the record.
TEST_F(DijalogOpcija, OkZadrzavaPreskociIPostavljaDijalog)
{
    pokreni();
    ASSERT_FALSE(editor->preskocisrt->isChecked());
    editor->preskocisrt->click();
    EXPECT_TRUE(podesavanja.preskoci_srt());
    EXPECT_FALSE(je_tab_stop(editor->edit_vreme1srt));

    editor->dialog_otvori.pocetni_folder = "/negde";
    editor->dialog_otvori.indeks_filtera = 4;
    podesavanja.postavi_indeks_filtera(2);
    otvori_opcije();
    opcije->prikaz_vremesub->setChecked(true);
    opcije->dugme_OK->click();
    EXPECT_TRUE(editor->preskocisrt->isChecked());
    EXPECT_FALSE(editor->preskocisub->isChecked());
    EXPECT_TRUE(podesavanja.preskoci_srt());
    for (QWidget* m : {static_cast<QWidget*>(editor->edit_vreme1srt), static_cast<QWidget*>(editor->edit_razlikasrt),
                       static_cast<QWidget*>(editor->edit_vreme2srt)})
        EXPECT_FALSE(je_tab_stop(m));
    EXPECT_TRUE(je_tab_stop(editor->edit_vreme1sub));
    EXPECT_EQ(editor->dialog_otvori.pocetni_folder, start_folder());
    EXPECT_EQ(editor->dialog_otvori.indeks_filtera, 2);

    // Only the close writes the file.
    EXPECT_FALSE(kao_zapis(procitaj_opcije()).vreme_sub());
    ASSERT_TRUE(editor->close());
    const Tzapis_opcija z = kao_zapis(procitaj_opcije());
    EXPECT_TRUE(z.vreme_sub());
    EXPECT_TRUE(z.preskoci_srt());
    EXPECT_EQ(z.indeks_filtera(), 2);
}
