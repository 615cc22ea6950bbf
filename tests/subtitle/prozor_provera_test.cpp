// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The "Provera" window: its table and filter, choosing an entry from it,
// following the document's edits, its settings in the user's config folder,
// its fixes, and agreement with velmora_alat proveri on the same files.
#include "subtitle/prozor_editor.h"

#include "subtitle/provera.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QMenuBar>
#include <QSettings>
#include <QSpinBox>
#include <QStyle>
#include <QTableView>

#include <cstdlib>
#include <sys/wait.h>

namespace {

class Provera : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // The user's config folder of this test.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(put("konfig")));
        dijalog_vremena::postavi_presretac([this](dijalog_vremena& d) {
            ++dijaloga;
            if (popuni)
                popuni(d);
        });
    }
    void TearDown() override
    {
        dijalog_vremena::postavi_presretac(nullptr);
        EditorTest::TearDown();
    }

    prozor_provere* otvori_proveru()
    {
        e->proveri_dokument1->trigger();
        prozor_provere* p = e->prozor_provere1;
        EXPECT_TRUE(p && p->isVisible());
        // It comes up as the active window (under a window manager, a
        // moment later).
        EXPECT_TRUE(p && QTest::qWaitForWindowActive(p));
        return p;
    }
    static std::string celija(prozor_provere* p, int red, int kolona)
    {
        return p->model->data(p->model->index(red, kolona)).toString().toStdString();
    }
    // What a fresh check of the document finds, entry by entry.
    static std::vector<std::uint16_t> sveza_provera(vrsta_unosa v, const Tpodesavanja_provere& pod = {})
    {
        provera_dokumenta d;
        d.postavi(v, trenutna_kodna_strana(), pod);
        d.proveri(kontrole().linije);
        std::vector<std::uint16_t> m;
        for (std::size_t i = 0; i < d.broj(); ++i)
            m.push_back(d.problemi(i));
        return m;
    }
    static std::vector<std::uint16_t> u_prozoru(prozor_provere* p)
    {
        std::vector<std::uint16_t> m;
        for (std::size_t i = 0; i < p->model->provera().broj(); ++i)
            m.push_back(p->model->provera().problemi(i));
        return m;
    }
    // The rows' entry numbers as the table shows them.
    static std::vector<std::string> brojevi(prozor_provere* p)
    {
        std::vector<std::string> b;
        for (int r = 0; r < p->model->rowCount(); ++r)
            b.push_back(celija(p, r, model_provere::broj));
        return b;
    }

    std::function<void(dijalog_vremena&)> popuni;
    int dijaloga = 0;
};

// 1 overlaps 2; 2 is short and fast with three lines; 3 is fine; 4 only spaces.
const std::string_view cetiri_srt = "1\r\n00:00:01,000 --> 00:00:02,000\r\nPrvi red ovde je\r\n\r\n"
                                    "2\r\n00:00:01,900 --> 00:00:02,100\r\nDrugi\r\nred\r\ntreci\r\n\r\n"
                                    "3\r\n00:00:05,000 --> 00:00:07,000\r\nTreci\r\n\r\n"
                                    "4\r\n00:00:09,000 --> 00:00:10,000\r\n   \r\n";

TEST_F(Provera, MeniOtvaraTabeluSvihUnosa)
{
    const QList<QAction*> meniji = e->MainMenu1->actions();
    EXPECT_EQ(meniji.back()->text(), QStringLiteral("Provera"));
    EXPECT_EQ(e->proveri_dokument1->text(), QStringLiteral("Proveri dokument..."));
    // Without a document there is nothing to check.
    e->proveri_dokument1->trigger();
    EXPECT_EQ(e->prozor_provere1, nullptr);

    otvori(fajl("a.srt", cetiri_srt));
    prozor_provere* p = otvori_proveru();
    ASSERT_TRUE(p);
    ASSERT_EQ(p->model->rowCount(), 4);
    std::vector<std::string> naslovi;
    for (int k = 0; k < p->model->columnCount(); ++k)
        naslovi.push_back(p->model->headerData(k, Qt::Horizontal).toString().toStdString());
    EXPECT_EQ(naslovi, (std::vector<std::string>{"Broj", "Pocetak", "Kraj", "Trajanje", "CPS", "Najduza linija",
                                                 "Linija", "Problemi"}));
    std::vector<std::string> drugi;
    for (int k = 0; k < p->model->columnCount(); ++k)
        drugi.push_back(celija(p, 1, k));
    EXPECT_EQ(drugi, (std::vector<std::string>{"2", "00:00:01,900", "00:00:02,100", "200 ms", "65.00", "5", "3",
                                               "prekratko, brzina citanja, previse linija"}));
    EXPECT_EQ(celija(p, 0, model_provere::problemi), "preklapanje");
    EXPECT_EQ(celija(p, 2, model_provere::problemi), "");
    EXPECT_EQ(p->zbir->text(), QStringLiteral("Unosa: 4, sa problemima: 3"));

    // SUB frames are shown as frames.
    otvori(fajl("a.sub", "{0}{20}Jedan\r\n{21}{60}Dva\r\n"));
    QTest::qWait(0);
    ASSERT_EQ(p->model->rowCount(), 2);
    EXPECT_EQ(celija(p, 0, model_provere::pocetak), "0");
    EXPECT_EQ(celija(p, 0, model_provere::trajanje), "20 fr");
    EXPECT_EQ(celija(p, 0, model_provere::cps), "6.25");
    EXPECT_EQ(celija(p, 0, model_provere::problemi), "mali razmak, prekratko");
}

TEST_F(Provera, SamoProblemiIIzborUnosa)
{
    otvori(fajl("a.srt", cetiri_srt));
    prozor_provere* p = otvori_proveru();
    ASSERT_TRUE(p);
    ASSERT_TRUE(aktiviraj(*p));
    p->tabela->setCurrentIndex(p->model->index(3, 0));
    p->samo_problemi->setChecked(true);
    EXPECT_EQ(brojevi(p), (std::vector<std::string>{"1", "2", "4"}));
    // The current entry stays current.
    EXPECT_EQ(p->tabela->currentIndex().row(), 2);

    // A double-click makes the row's entry the editor's current one.
    const QRect r = p->tabela->visualRect(p->model->index(1, 1));
    // A double-click as the window system gives it: a click, then the second press.
    QTest::mouseClick(p->tabela->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(p->tabela->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(e->lista_pozicijasrt->lista()->izabran(), 2);
    EXPECT_EQ(tekst_polja(e->edit_memosrt), "Drugi\r\nred\r\ntreci\r\n");
    EXPECT_EQ(kontrole().linije.izabran(), 1);

    // So does Enter.
    ASSERT_TRUE(aktiviraj(*p));
    p->tabela->setFocus();
    p->tabela->setCurrentIndex(p->model->index(2, 0));
    QTest::keyClick(p->tabela, Qt::Key_Return);
    EXPECT_EQ(e->lista_pozicijasrt->lista()->izabran(), 4);
    EXPECT_EQ(tekst_polja(e->edit_memosrt), "   \r\n");

    p->samo_problemi->setChecked(false);
    EXPECT_EQ(p->model->rowCount(), 4);
}

// A short entry reads at many thousand characters a second: its speed
// fits its column; a list of problems wider than its column is whole in
// the cell's tooltip.
TEST_F(Provera, VrednostiNisuOdsecene)
{
    otvori(fajl("a.srt", "1\r\n00:00:01,000 --> 00:00:01,004\r\nOvo je jedna veoma duga linija teksta koja "
                         "prelazi granicu\r\nDruga\r\nTreca\r\n\r\n"
                         "2\r\n00:00:01,000 --> 00:00:01,020\r\n   \r\n"));
    prozor_provere* p = otvori_proveru();
    ASSERT_TRUE(p);
    ASSERT_EQ(p->model->rowCount(), 2);
    EXPECT_EQ(celija(p, 0, model_provere::cps), "17000.00");
    const QFontMetrics mere(p->tabela->font());
    const int okvir = 2 * (p->tabela->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, p->tabela) + 1);
    for (int k = 0; k < model_provere::problemi; ++k)
        for (int r = 0; r < 2; ++r) {
            const QString t = QString::fromStdString(celija(p, r, k));
            EXPECT_GE(p->tabela->columnWidth(k), mere.horizontalAdvance(t) + okvir) << k << " " << t.toStdString();
        }
    for (int k = 0; k < model_provere::broj_kolona; ++k)
        EXPECT_EQ(p->model->data(p->model->index(0, k), Qt::ToolTipRole).toString().toStdString(), celija(p, 0, k));
}

// Edits, inserts and deletes in the editor reach the table, filtered or
// not, as a fresh check would find them.
TEST_F(Provera, PratiIzmeneDokumenta)
{
    otvori(fajl("a.srt", cetiri_srt));
    prozor_provere* p = otvori_proveru();
    ASSERT_TRUE(p);
    for (bool filtrirano : {false, true}) {
        p->samo_problemi->setChecked(filtrirano);
        // The user goes back to the editor to edit (the editor counts as
        // active while its own window Provera is, so it is asked for).
        e->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == e; }));
        lista_pozicija& poz = kontrole().lista_pozicijasrt;

        poz.izaberi(1);
        e->lista_pozicijasrtClick();
        e->ubacisrtClick();  // an empty entry after 1: only spaces, and 00:00:00
        EXPECT_EQ(u_prozoru(p), sveza_provera(vrsta_unosa::srt));

        // A new text and times for it.
        prekucaj(e->edit_memosrt, "Novi");
        fokus(e->edit_vreme1srt);
        kucaj(e->edit_vreme1srt, "000003000");
        fokus(e->edit_vreme2srt);
        kucaj(e->edit_vreme2srt, "000004500");
        fokus(e->lista_pozicijasrt);
        EXPECT_EQ(u_prozoru(p), sveza_provera(vrsta_unosa::srt));
        EXPECT_EQ(p->model->provera().broj(), 5u);

        poz.izaberi(1);
        e->lista_pozicijasrtClick();
        e->izbrisisrtClick();
        EXPECT_EQ(u_prozoru(p), sveza_provera(vrsta_unosa::srt));
        poz.izaberi(poz.broj() - 1);
        e->lista_pozicijasrtClick();
        e->izbrisisrtClick();
        EXPECT_EQ(u_prozoru(p), sveza_provera(vrsta_unosa::srt));

        // The rows shown are those with problems, each numbered with the
        // label its position list shows (the inserted entry's is 5, not 2).
        std::vector<std::string> ocekivano;
        const std::vector<std::uint16_t> m = sveza_provera(vrsta_unosa::srt);
        for (std::size_t i = 0; i < m.size(); ++i)
            if (!filtrirano || m[i])
                ocekivano.push_back(poz.tekst(static_cast<int>(i) + 1));
        EXPECT_EQ(poz.tekst(1), "5");
        EXPECT_EQ(brojevi(p), ocekivano);
        // Back to the file for the next round.
        otvori(put("a.srt"));
        QTest::qWait(0);
        EXPECT_EQ(p->model->provera().broj(), 4u);
    }
    // Closed, the window follows nothing.
    p->close();
    EXPECT_EQ(p->model->rowCount(), 0);
    e->NoviSRT1->trigger();
    EXPECT_EQ(p->model->rowCount(), 0);
}

TEST_F(Provera, PodesavanjaUKorisnikovomFolderu)
{
    otvori(fajl("a.srt", cetiri_srt));
    const std::string opcije_pre = procitaj_opcije();
    prozor_provere* p = otvori_proveru();
    ASSERT_TRUE(p);
    popuni = [](dijalog_vremena& d) {
        auto& dp = dynamic_cast<dijalog_podesavanja_provere&>(d);
        EXPECT_EQ(dp.broj[static_cast<int>(pravilo::brzina_citanja) - 1]->value(), 17);
        EXPECT_EQ(dp.polje_fps->text(), QStringLiteral("25"));
        dp.ukljuceno[static_cast<int>(pravilo::preklapanje) - 1]->setChecked(false);
        dp.broj[static_cast<int>(pravilo::previse_linija) - 1]->setValue(3);
        // A bad rate is refused and the dialog stays open.
        dp.polje_fps->setText(QStringLiteral("nula"));
        EXPECT_FALSE(dp.potvrdi());
        dp.polje_fps->setText(QStringLiteral("23.976"));
        EXPECT_TRUE(dp.potvrdi());
    };
    p->dugme_podesavanja->click();
    EXPECT_EQ(dijaloga, 1);
    ASSERT_EQ(poruke.size(), 1u);
    EXPECT_EQ(celija(p, 0, model_provere::problemi), "");
    EXPECT_EQ(celija(p, 1, model_provere::problemi), "prekratko, brzina citanja");

    const Tpodesavanja_provere z = ucitaj_podesavanja_provere();
    EXPECT_FALSE(z.ukljuceno_pravilo(pravilo::preklapanje));
    EXPECT_EQ(z.granica(pravilo::previse_linija), 3);
    EXPECT_EQ(z.fps.brojilac, 24000);
    EXPECT_EQ(z.fps.imenilac, 1001);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(put("konfig/velmora/provera.ini"))));
    EXPECT_EQ(procitaj_opcije(), opcije_pre);

    // A video's rate stands over the setting while one is open.
    broj_frejmova_videa = [] { return std::optional<Tbroj_frejmova>(Tbroj_frejmova{50, 1}); };
    p->model->osvezi_ako_treba();
    EXPECT_EQ(p->model->provera().podesavanja().fps.brojilac, 50);
    popuni = [](dijalog_vremena& d) {
        auto& dp = dynamic_cast<dijalog_podesavanja_provere&>(d);
        EXPECT_EQ(dp.polje_fps->text(), QStringLiteral("50"));
        EXPECT_FALSE(dp.polje_fps->isEnabled());
        EXPECT_TRUE(dp.potvrdi());
    };
    p->dugme_podesavanja->click();
    broj_frejmova_videa = nullptr;
    EXPECT_EQ(ucitaj_podesavanja_provere().fps.brojilac, 24000);
}

TEST_F(Provera, PopravkePokazujuBrojeveIMenjajuSamoVremena)
{
    otvori(fajl("a.srt", cetiri_srt));
    prozor_provere* p = otvori_proveru();
    ASSERT_TRUE(p);
    std::vector<std::string> tekstovi_pre;
    for (int i = 0; i < kontrole().linije.broj(); ++i)
        tekstovi_pre.push_back(kontrole().linije.tekst(i).substr(20));
    popuni = [](dijalog_vremena& d) {
        auto& dp = dynamic_cast<dijalog_popravki&>(d);
        // Moving entry 1's end off entry 2 would leave it 820 ms, too short:
        // it is left.
        EXPECT_EQ(dp.opis_razmaka->text(), QStringLiteral("    menja unosa: 0, ostavlja: 1"));
        EXPECT_EQ(dp.opis_prekratkih->text(), QStringLiteral("    menja unosa: 1, ostavlja: 0"));
        dp.razmaci->setChecked(false);
        EXPECT_EQ(dp.opis_prekratkih->text(), QStringLiteral("    menja unosa: 1, ostavlja: 0"));
        dp.razmaci->setChecked(true);
        EXPECT_TRUE(dp.potvrdi());
    };
    p->dugme_popravi->click();
    EXPECT_EQ(dijaloga, 1);
    EXPECT_EQ(kontrole().linije.tekst(0).substr(0, 20), "000001000-000002000-");
    EXPECT_EQ(kontrole().linije.tekst(1).substr(0, 20), "000001900-000002733-");
    for (int i = 0; i < kontrole().linije.broj(); ++i)
        EXPECT_EQ(kontrole().linije.tekst(i).substr(20), tekstovi_pre[static_cast<std::size_t>(i)]);
    EXPECT_EQ(u_prozoru(p), sveza_provera(vrsta_unosa::srt));
    EXPECT_EQ(status(3), "Popravljeno unosa: 1");
    EXPECT_EQ(p->poruka->text().toStdString(), "Popravljeno unosa: 1 (razmaci: promenjeno 0, ostavljeno 1; "
                                               "prekratko: promenjeno 1, ostavljeno 0)");
    // A cancel changes nothing.
    popuni = nullptr;
    const std::string prvi = kontrole().linije.tekst(0);
    p->dugme_popravi->click();
    EXPECT_EQ(kontrole().linije.tekst(0), prvi);
}

// After a fix the row chosen stays chosen, or the nearest one the filter
// still shows; the report is whole where it is shown, and the status
// panel's part of it fits the panel.
TEST_F(Provera, PopravkaCuvaIzborIPorukaJeCela)
{
    // 1 is too short and the fix makes it whole; 2 has only spaces.
    otvori(fajl("a.srt", "1\r\n00:00:01,000 --> 00:00:01,200\r\na\r\n\r\n"
                         "2\r\n00:00:05,000 --> 00:00:06,000\r\n   \r\n"));
    prozor_provere* p = otvori_proveru();
    ASSERT_TRUE(p);
    for (bool filtrirano : {false, true}) {
        SCOPED_TRACE(filtrirano);
        otvori(put("a.srt"));
        QTest::qWait(0);
        p->samo_problemi->setChecked(filtrirano);
        ASSERT_EQ(p->model->rowCount(), 2);
        p->tabela->selectRow(0);
        popuni = [](dijalog_vremena& d) { EXPECT_TRUE(d.potvrdi()); };
        p->dugme_popravi->click();
        EXPECT_EQ(kontrole().linije.tekst(0).substr(0, 20), "000001000-000001833-");
        // Filtered, entry 1 has gone from the rows: entry 2 is the nearest.
        ASSERT_EQ(p->model->rowCount(), filtrirano ? 1 : 2);
        EXPECT_EQ(p->tabela->currentIndex().row(), 0);
        EXPECT_EQ(p->model->unos_reda(0), filtrirano ? 1 : 0);
        const QModelIndexList izabrani = p->tabela->selectionModel()->selectedRows();
        EXPECT_EQ(izabrani.size(), 1);
        EXPECT_TRUE(izabrani.empty() || izabrani[0].row() == 0);

        QTest::qWait(0);
        const QString izvestaj = p->poruka->text();
        EXPECT_TRUE(izvestaj.startsWith(QStringLiteral("Popravljeno unosa: 1 (razmaci:")));
        EXPECT_TRUE(p->poruka->isVisible());
        const QRect mesto = p->poruka->contentsRect();
        const QRect potrebno = p->poruka->fontMetrics().boundingRect(mesto, Qt::TextWordWrap, izvestaj);
        EXPECT_LE(potrebno.width(), mesto.width());
        EXPECT_LE(potrebno.height(), mesto.height());
        QLabel* panel = e->statusbar->panel(3);
        EXPECT_LE(panel->fontMetrics().horizontalAdvance(panel->text()), panel->contentsRect().width())
            << panel->text().toStdString();
    }
}

// The failure display for a bad frame rate stands over the dialog that asked
// for it, wherever that dialog is, not over the editor behind it.
TEST_F(Provera, GreskaBrojaFrejmovaStojiNadDijalogom)
{
    otvori(fajl("a.srt", cetiri_srt));
    prozor_provere* p = otvori_proveru();
    ASSERT_TRUE(p);
    QWidget* vlasnik = nullptr;
    const QWidget* dijalog = nullptr;
    QRect okvir_kutije, okvir_dijaloga;
    popuni = [&](dijalog_vremena& d) {
        auto& dp = dynamic_cast<dijalog_podesavanja_provere&>(d);
        dijalog = &d;
        d.show();
        // Far from the editor, in a corner of the screen.
        const QRect ekran = d.screen()->availableGeometry();
        d.move(ekran.right() - d.frameGeometry().width() - 10, ekran.bottom() - d.frameGeometry().height() - 10);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        QTest::qWait(50);
        okvir_dijaloga = d.frameGeometry();
        postavi_presretac_poruka(nullptr);
        auto* tajmer = new QTimer(&d);
        tajmer->setInterval(20);
        QObject::connect(tajmer, &QTimer::timeout, tajmer, [&, tajmer] {
            auto* k = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!k || !k->isVisible())
                return;
            vlasnik = k->parentWidget();
            okvir_kutije = k->frameGeometry();
            k->done(QMessageBox::Ok);
            tajmer->stop();
        });
        tajmer->start();
        dp.polje_fps->setText(QStringLiteral("nula"));
        EXPECT_FALSE(dp.potvrdi());
        postavi_presretac_poruka([this](const zapis_poruke& z) { poruke.push_back(z); });
        d.hide();
    };
    p->dugme_podesavanja->click();
    EXPECT_EQ(dijaloga, 1);
    EXPECT_NE(vlasnik, nullptr);
    EXPECT_EQ(vlasnik, dijalog);
    EXPECT_TRUE(okvir_dijaloga.contains(okvir_kutije.center()))
        << okvir_kutije.center().x() << "," << okvir_kutije.center().y();
}

// The window and the command line find the same on the same files.
TEST_F(Provera, ProzorIKomandnaLinijaSeSlazu)
{
    std::string cirilica;
    for (int i = 0; i < 22; ++i)
        cirilica += "\xE4";
    const std::pair<const char*, std::string> fajlovi[] = {
        {"a.srt", std::string(cetiri_srt)},
        {"b.srt",
         "1\r\n00:00:01,000 --> 00:00:05,000\r\n" + cirilica + " \xE8\xE7\xE4\xE5\xF1\xFC x y z ab cd ef gh ij\r\n"},
        {"c.sub", "{0}{20}Jedan|dva|tri\r\n{21}{60}Dva\r\n{50}{40}\r\n{100}{300}" + std::string(60, 'q') + "\r\n"},
        {"d.srt", "1\r\n00:00:01,000 --> 00:00:01,917\r\n\xD0\xB4\xD0\xB0 \xF0\x9F\x98\x80\r\n\r\n"
                  "2\r\n00:00:02,000 --> 00:00:09,001\r\n\xD0\xB4\xD0\xB0\r\n"},
    };
    const char* build = std::getenv("VELMORA_BUILD");
    const std::string alat = std::string(build ? build : ".") + "/src/velmora_alat";
    for (const auto& [ime, bajtovi] : fajlovi) {
        otvori(fajl(ime, bajtovi));
        QTest::qWait(0);
        prozor_provere* p = otvori_proveru();
        ASSERT_TRUE(p);
        const provera_dokumenta& d = p->model->provera();
        std::string iz_prozora;
        long long problema = 0, unosa = 0;
        for (std::size_t i = 0; i < d.broj(); ++i) {
            unosa += d.problemi(i) != 0;
            for (const Topis_pravila& o : pravila)
                if (d.problemi(i) & bit(o.p)) {
                    ++problema;
                    iz_prozora += std::to_string(i + 1) + ": " + o.ime + ": " + d.vrednost(i, o.p) + "\n";
                }
        }
        iz_prozora += "unosa: " + std::to_string(d.broj()) + ", problema: " + std::to_string(problema) +
                      ", unosa sa problemima: " + std::to_string(unosa) + "\n";
        const std::string komanda = alat + " proveri " + put(ime) + " >" + put("izlaz");
        const int s = std::system(komanda.c_str());
        EXPECT_EQ(WEXITSTATUS(s), problema ? 3 : 0) << ime;
        EXPECT_EQ(procitaj_bajtove(put("izlaz")), iz_prozora) << ime;
        EXPECT_GT(problema, 0) << ime;
    }
}
}  // namespace
