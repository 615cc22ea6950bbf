// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The editor window at start and its document commands: new, open, save.
#include "subtitle/prozor_editor.h"

#include "un_srt/un_srt.h"
#include "un_sub/un_sub.h"

#include <QFileInfo>
#include <QProgressBar>
#include <QTimer>

#include <functional>

namespace {

using Dokument = EditorTest;

// The bar follows an open through the window's own progress service: each
// percent once and in order up to 100, then back to 0 when it is hidden.
TEST_F(Dokument, ProgresOtvaranjaPokazujeSvakiProcenatJednom)
{
    std::string srt;
    for (int i = 1; i <= 200; ++i)
        srt += std::to_string(i) + "\r\n00:00:01,000 --> 00:00:02,000\r\nA\r\n\r\n";
    std::vector<int> vrednosti;
    QObject::connect(e->progresbar, &QProgressBar::valueChanged, e, [&](int v) { vrednosti.push_back(v); });
    otvori(fajl("a.srt", srt));
    std::vector<int> ocekivano;
    for (int p = 1; p <= 100; ++p)
        ocekivano.push_back(p);
    ocekivano.push_back(0);
    EXPECT_EQ(vrednosti, ocekivano);
    EXPECT_EQ(broj_redova(), 200);
    EXPECT_TRUE(poruke.empty());
}

TEST_F(Dokument, PocinjeBezPanelaSaIskljucenimPamcenjemIPraznomStatusnomTrakom)
{
    EXPECT_EQ(e->windowTitle(), QStringLiteral("Velmora 1.1"));
    EXPECT_TRUE(e->grupa_editorsrt->isHidden());
    EXPECT_TRUE(e->grupa_editorsub->isHidden());
    EXPECT_FALSE(e->Zapamti1->isEnabled());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(status(i), "") << i;
    EXPECT_TRUE(e->progresbar->isHidden());
    EXPECT_TRUE(e->text_procenti->isHidden());
    EXPECT_EQ(e->text_procenti->text(), QStringLiteral("0 %"));
    EXPECT_EQ(stavke(kontrole().lista_pozicijasrt), std::vector<std::string>{""});
    EXPECT_EQ(kontrole().lista_pozicijasrt.izabran(), -1);
    EXPECT_EQ(kontrole().linije.broj(), 0);
    EXPECT_EQ(e->klijentska_velicina(), QSize(657, 539));
    EXPECT_TRUE(e->preskocisrt->isChecked());
    EXPECT_FALSE(je_tab_stop(e->edit_vreme1srt));
    EXPECT_EQ(form_obavestenje->tekst(), "Sacekajte:");
    EXPECT_TRUE(form_obavestenje->isHidden());
    // The settings are read from the temporary start-up folder.
    EXPECT_EQ(QString::fromStdString(folder_programa), QDir::currentPath());
    EXPECT_TRUE(poruke.empty());
}

struct novi_slucaj {
    const char* naziv;
    bool srt;
    const char* vreme;
};

class NoviDokument : public EditorTest, public ::testing::WithParamInterface<novi_slucaj> {};

TEST_P(NoviDokument, PrikazujeJedanPrazanUnosNaPozicijiJedan)
{
    const novi_slucaj& s = GetParam();
    // Whatever was open before is discarded without a question.
    otvori(fajl(s.srt ? "x.sub" : "x.srt", s.srt ? tri_sub : tri_srt));
    (s.srt ? e->NoviSRT1 : e->NoviSUB1)->trigger();

    QGroupBox* panel = s.srt ? e->grupa_editorsrt : e->grupa_editorsub;
    QGroupBox* drugi = s.srt ? e->grupa_editorsub : e->grupa_editorsrt;
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(drugi->isHidden());
    lista_pozicija& p = s.srt ? kontrole().lista_pozicijasrt : kontrole().lista_pozicijasub;
    lista_pozicija& q = s.srt ? kontrole().lista_pozicijasub : kontrole().lista_pozicijasrt;
    EXPECT_EQ(stavke(p), (std::vector<std::string>{"", "1"}));
    EXPECT_EQ(stavke(q), std::vector<std::string>{""});
    EXPECT_EQ(p.izabran(), 1);
    EXPECT_EQ(kontrole().linije.broj(), 1);
    EXPECT_EQ(kontrole().linije.izabran(), 0);
    EXPECT_EQ(status(0), "Odabir reda");
    EXPECT_EQ(status(1), "Memorija= 1");
    EXPECT_TRUE(e->Zapamti1->isEnabled());
    EXPECT_EQ(e->vrsta_dokumenta(), s.srt ? "srt" : "sub");

    auto* v1 = s.srt ? e->edit_vreme1srt : e->edit_vreme1sub;
    auto* v2 = s.srt ? e->edit_vreme2srt : e->edit_vreme2sub;
    auto* r = s.srt ? e->edit_razlikasrt : e->edit_razlikasub;
    EXPECT_EQ(v1->tekst(), s.vreme);
    EXPECT_EQ(v2->tekst(), s.vreme);
    EXPECT_EQ(r->tekst(), s.vreme);
    EXPECT_EQ(tekst_polja(s.srt ? e->edit_memosrt : e->edit_memosub), "");
    EXPECT_EQ((s.srt ? e->poz_listasrt : e->poz_listasub)->tekst(), "1");
    EXPECT_EQ((s.srt ? e->poz_memorijesrt : e->poz_memorijesub)->tekst(), "1");
    // The list took the focus and shows it.
    EXPECT_TRUE((s.srt ? e->lista_pozicijasrt : e->lista_pozicijasub)->hasFocus());
    EXPECT_EQ(boja(s.srt ? e->lista_pozicijasrt : e->lista_pozicijasub), clWindow);
    EXPECT_TRUE(greske().empty());
}

INSTANTIATE_TEST_SUITE_P(Vrste, NoviDokument,
                         ::testing::Values(novi_slucaj{"srt", true, "00:00:00,000"},
                                           novi_slucaj{"sub", false, "0       "}),
                         [](const auto& i) { return std::string(i.param.naziv); });

struct otvaranje_slucaj {
    const char* naziv;
    const char* ime;
    bool srt;
};

class Otvaranje : public EditorTest, public ::testing::WithParamInterface<otvaranje_slucaj> {};

TEST_P(Otvaranje, CitaFajlPoEkstenzijiMalimIliVelikimSlovima)
{
    const otvaranje_slucaj& s = GetParam();
    const std::string ime = fajl(s.ime, s.srt ? tri_srt : tri_sub);
    otvori(ime);

    ASSERT_TRUE(greske().empty()) << greske().front();
    EXPECT_TRUE((s.srt ? e->grupa_editorsrt : e->grupa_editorsub)->isVisible());
    EXPECT_TRUE((s.srt ? e->grupa_editorsub : e->grupa_editorsrt)->isHidden());
    EXPECT_EQ(status(1), "Memorija= 3");
    EXPECT_EQ(status(0), "Odabir reda");
    EXPECT_EQ((s.srt ? kontrole().lista_pozicijasrt : kontrole().lista_pozicijasub).izabran(), 1);
    EXPECT_EQ(kontrole().linije.izabran(), 0);
    EXPECT_EQ(tekst_polja(s.srt ? e->edit_memosrt : e->edit_memosub), "Prvi\r\nred\r\n");
    if (s.srt) {
        EXPECT_EQ(e->edit_vreme1srt->tekst(), "00:00:01,500");
        EXPECT_EQ(e->edit_vreme2srt->tekst(), "00:00:03,200");
        EXPECT_EQ(e->edit_razlikasrt->tekst(), "00:00:01,700");
    } else {
        EXPECT_EQ(e->edit_vreme1sub->tekst(), "100     ");
        EXPECT_EQ(e->edit_vreme2sub->tekst(), "130     ");
        EXPECT_EQ(e->edit_razlikasub->tekst(), "30      ");
    }
    EXPECT_EQ(e->vrsta_dokumenta(), s.srt ? "srt" : "sub");
    EXPECT_TRUE(e->Zapamti1->isEnabled());
    // The progress display is gone; the notice keeps the file's name.
    EXPECT_TRUE(e->progresbar->isHidden());
    EXPECT_TRUE(e->text_procenti->isHidden());
    EXPECT_EQ(e->text_procenti->text(), QStringLiteral("0 %"));
    EXPECT_TRUE(form_obavestenje->isHidden());
    EXPECT_EQ(form_obavestenje->tekst(), ime);
}

INSTANTIATE_TEST_SUITE_P(Ekstenzije, Otvaranje,
                         ::testing::Values(otvaranje_slucaj{"srt", "a.srt", true},
                                           otvaranje_slucaj{"SRT_velikim", "A.SRT", true},
                                           otvaranje_slucaj{"Srt_mesano", "a.b.Srt", true},
                                           otvaranje_slucaj{"sub", "a.sub", false},
                                           otvaranje_slucaj{"SUB_velikim", "A.SUB", false}),
                         [](const auto& i) { return std::string(i.param.naziv); });

// A file of neither kind is a failed open, as a missing file is: the
// document is emptied, "Zapamti" goes off and the message says why.
TEST_F(Dokument, OtvaranjeDrugeEkstenzijePrazniDokumentIIskljucujePamcenje)
{
    otvori(fajl("prvi.txt", tri_srt));
    EXPECT_FALSE(e->Zapamti1->isEnabled());
    EXPECT_EQ(e->vrsta_dokumenta(), "");
    EXPECT_EQ(status(1), "Memorija= 0");

    otvori(fajl("a.srt", tri_srt));
    ASSERT_EQ(status(1), "Memorija= 3");
    for (const char* ime : {"b.txt", "c.srt2", "d"}) {
        otvori(fajl(ime, tri_srt));
        EXPECT_TRUE(e->grupa_editorsrt->isHidden()) << ime;
        EXPECT_TRUE(e->grupa_editorsub->isHidden()) << ime;
        EXPECT_EQ(kontrole().linije.broj(), 0) << ime;
        EXPECT_EQ(stavke(kontrole().lista_pozicijasrt), std::vector<std::string>{""});
        EXPECT_FALSE(e->Zapamti1->isEnabled());
        EXPECT_EQ(status(1), "Memorija= 0");
        EXPECT_TRUE(e->progresbar->isHidden());
        EXPECT_TRUE(form_obavestenje->isHidden());
    }
    EXPECT_EQ(greske().size(), 4u);
}

TEST_F(Dokument, OtkazanoOtvaranjeIPamcenjeNistaNeMenjaju)
{
    otvori(fajl("a.sub", tri_sub));
    kontrole().lista_pozicijasub.izaberi(2);
    e->lista_pozicijasubClick();
    za_otvaranje.reset();
    e->Otvori1->trigger();
    za_pamcenje.reset();
    e->Zapamti1->trigger();
    EXPECT_EQ(otvaranja, 2);
    EXPECT_TRUE(e->grupa_editorsub->isVisible());
    EXPECT_EQ(kontrole().lista_pozicijasub.izabran(), 2);
    EXPECT_EQ(kontrole().linije.broj(), 3);
    EXPECT_EQ(tekst_polja(e->edit_memosub), "Drugi\r\n");
    EXPECT_TRUE(poruke.empty());
    EXPECT_TRUE(e->progresbar->isHidden());
}

// A file without entries opens as an empty document: the blank item is
// current, nothing fails, and insert works at once.
TEST_F(Dokument, PrazanFajlSeOtvaraKaoPrazanDokumentUKojiSeUbacuje)
{
    for (bool srt : {true, false}) {
        otvori(fajl(srt ? "prazan.srt" : "prazan.sub", srt ? "\r\n\r\n" : ""));
        EXPECT_TRUE(greske().empty());
        lista_pozicija& p = srt ? kontrole().lista_pozicijasrt : kontrole().lista_pozicijasub;
        EXPECT_TRUE((srt ? e->grupa_editorsrt : e->grupa_editorsub)->isVisible());
        EXPECT_EQ(p.izabran(), 0);
        EXPECT_EQ(status(1), "Memorija= 0");
        EXPECT_EQ((srt ? e->poz_listasrt : e->poz_listasub)->tekst(), "0");
        EXPECT_EQ((srt ? e->poz_memorijesrt : e->poz_memorijesub)->tekst(), "0");
        EXPECT_TRUE(e->progresbar->isHidden());

        QTest::keyClick(srt ? e->lista_pozicijasrt : e->lista_pozicijasub, Qt::Key_Insert);
        EXPECT_EQ(stavke(p), (std::vector<std::string>{"", "1"}));
        EXPECT_EQ(p.izabran(), 1);
        EXPECT_EQ(status(1), "Memorija= 1");
    }
    EXPECT_TRUE(greske().empty());
}

// A failed open leaves no half-read document and a usable window; the
// failure is shown after the progress display went away.
TEST_F(Dokument, NeuspeloOtvaranjeSkrivaNapredakIPrikazujeGresku)
{
    otvori(fajl("a.sub", tri_sub));
    bool napredak_vidljiv = true;
    postavi_presretac_poruka([&](const zapis_poruke& z) {
        poruke.push_back(z);
        napredak_vidljiv = e->progresbar->isVisible() || form_obavestenje->isVisible();
    });
    // The time line of the second entry is not a time.
    otvori(
        fajl("los.srt", "1\r\n00:00:01,000 --> 00:00:02,000\r\na\r\n\r\n2\r\n00:99:00,000 --> 00:00:03,000\r\nb\r\n"));
    ASSERT_EQ(greske().size(), 1u);
    EXPECT_FALSE(napredak_vidljiv);
    EXPECT_TRUE(e->progresbar->isHidden());
    EXPECT_TRUE(e->text_procenti->isHidden());
    EXPECT_TRUE(form_obavestenje->isHidden());
    EXPECT_TRUE(e->grupa_editorsrt->isHidden());
    EXPECT_TRUE(e->grupa_editorsub->isHidden());
    EXPECT_EQ(kontrole().linije.broj(), 0);

    const std::string nema = put("nema.srt");
    otvori(nema);
    ASSERT_EQ(greske().size(), 2u);
    EXPECT_EQ(greske()[1], "Cannot open file " + nema + ".");
    EXPECT_TRUE(e->progresbar->isHidden());

    // The window goes on working.
    otvori(put("a.sub"));
    EXPECT_EQ(status(1), "Memorija= 3");
    EXPECT_TRUE(e->grupa_editorsub->isVisible());
}

TEST_F(Dokument, PamcenjePiseDokumentIPotvrdjuje)
{
    otvori(fajl("a.srt", tri_srt));
    kontrole().lista_pozicijasrt.izaberi(2);
    e->lista_pozicijasrtClick();
    const std::string ime = put("novi.srt");
    zapamti(ime);

    EXPECT_EQ(filter_pamcenja, "SRT|*.srt");
    ASSERT_EQ(poruke.size(), 1u);
    EXPECT_FALSE(poruke[0].greska);
    EXPECT_EQ(poruke[0].tekst, "Pamcenje datoteke: " + ime + "\r\nuspesno!");
    EXPECT_EQ(procitaj_bajtove(ime), tri_srt);
    // Lists, selection and fields stay; the panel is back, and the list
    // that held the focus holds it again.
    EXPECT_TRUE(e->grupa_editorsrt->isVisible());
    EXPECT_EQ(kontrole().lista_pozicijasrt.izabran(), 2);
    EXPECT_EQ(tekst_polja(e->edit_memosrt), "Drugi\r\n");
    EXPECT_TRUE(e->lista_pozicijasrt->hasFocus());
    EXPECT_TRUE(e->progresbar->isHidden());
    EXPECT_TRUE(form_obavestenje->isHidden());
}

TEST_F(Dokument, PamcenjeOdmahPosleNovogDokumentaPrikazujePrviTekstObavestenja)
{
    e->NoviSUB1->trigger();
    zapamti(put("n.sub"));
    EXPECT_EQ(form_obavestenje->tekst(), "Sacekajte:");
    EXPECT_EQ(procitaj_bajtove(put("n.sub")), "{0}{0}\r\n");
    ASSERT_EQ(poruke.size(), 1u);
}

TEST_F(Dokument, PamcenjeUpisujeIzmenuKojaJosCekaUPolju)
{
    otvori(fajl("a.sub", tri_sub));
    prekucaj(e->edit_memosub, "Novo");
    // The field is not left before the save: hiding the panel commits it.
    zapamti(put("b.sub"));
    EXPECT_EQ(procitaj_bajtove(put("b.sub")), "{100}{130}Novo\r\n{200}{250}Drugi\r\n{300}{310}Treci\r\n");
    // Left for the save and entered again afterwards.
    EXPECT_TRUE(e->edit_memosub->hasFocus());
    EXPECT_EQ(boja(e->edit_memosub), clWindow);
}

// After a save, successful or not, the control that held the focus holds
// it again, entered anew (its hint, its colour), also once the real
// confirmation has been closed.
TEST_F(Dokument, PamcenjeVracaFokusKontroliKojaGaJeImala)
{
    struct slucaj {
        QWidget* kontrola;
        const char* nagovestaj;
    };
    for (bool srt : {false, true}) {
        otvori(fajl(srt ? "a.srt" : "a.sub", srt ? tri_srt : tri_sub));
        const slucaj slucajevi[] = {
            {srt ? static_cast<QWidget*>(e->lista_pozicijasrt) : e->lista_pozicijasub, "Odabir reda"},
            {srt ? static_cast<QWidget*>(e->edit_memosrt) : e->edit_memosub, "Izmena teksta"},
            {srt ? static_cast<QWidget*>(e->edit_vreme1srt) : e->edit_vreme1sub, "Izmena pocetnog vremena"},
            {srt ? static_cast<QWidget*>(e->edit_vreme2srt) : e->edit_vreme2sub, "Izmena krajnjeg vremena"},
            {srt ? static_cast<QWidget*>(e->edit_razlikasrt) : e->edit_razlikasub, "Izmena trajanja"},
        };
        const std::string ime = put(srt ? "b.srt" : "b.sub");
        for (const auto& s : slucajevi) {
            for (const std::string& cilj : {ime, put("nema/b" + std::string(srt ? ".srt" : ".sub"))}) {
                fokus(s.kontrola);
                e->statusbar->postavi_tekst(0, "");
                poruke.clear();
                zapamti(cilj);
                ASSERT_EQ(poruke.size(), 1u);
                EXPECT_EQ(poruke[0].greska, cilj != ime);
                EXPECT_EQ(trenutna_kontrola(e), s.kontrola) << s.nagovestaj;
                EXPECT_TRUE(s.kontrola->hasFocus()) << s.nagovestaj;
                EXPECT_EQ(status(0), s.nagovestaj);
                EXPECT_EQ(boja(s.kontrola), clWindow);
            }
        }
    }

    // The platform's own confirmation, closed with Enter: the focus comes
    // back to the field, not to the first control of the window.
    postavi_presretac_poruka(nullptr);
    fokus(e->edit_memosrt);
    bool zatvorena = false;
    // The save draws its wait notice first, which lets timers run: the
    // answer waits until the confirmation is there.
    std::function<void()> odgovori = [&] {
        QWidget* m = QApplication::activeModalWidget();
        if (!m) {
            QTimer::singleShot(10, odgovori);
            return;
        }
        if (QTest::qWaitForWindowActive(m))
            QTest::keyClick(m, Qt::Key_Return);
        zatvorena = m->isHidden();
        m->close();
    };
    QTimer::singleShot(0, odgovori);
    za_pamcenje = put("c.srt");
    e->Zapamti1->trigger();
    EXPECT_TRUE(zatvorena);
    // The system hands the activation back to the window.
    ASSERT_TRUE(aktiviraj(*e));
    EXPECT_EQ(QApplication::focusWidget(), e->edit_memosrt);
    EXPECT_EQ(trenutna_kontrola(e), e->edit_memosrt);
    EXPECT_EQ(status(0), "Izmena teksta");
}

struct ime_slucaj {
    const char* naziv;
    bool srt;
    const char* uneto;     // the name the dialog returns
    const char* zapisano;  // the file written, empty: none
};

class ImePamcenja : public EditorTest, public ::testing::WithParamInterface<ime_slucaj> {};

// The document's kind picks the writer; the name must fit it.
TEST_P(ImePamcenja, ImeOdgovaraVrstiDokumenta)
{
    const ime_slucaj& s = GetParam();
    (s.srt ? e->NoviSRT1 : e->NoviSUB1)->trigger();
    const std::string uneto = put(s.uneto);
    zapamti(uneto);
    ASSERT_EQ(poruke.size(), 1u);
    if (*s.zapisano) {
        const std::string ime = put(s.zapisano);
        EXPECT_FALSE(poruke[0].greska);
        EXPECT_EQ(poruke[0].tekst, "Pamcenje datoteke: " + ime + "\r\nuspesno!");
        EXPECT_EQ(procitaj_bajtove(ime), s.srt ? "1\r\n00:00:00,000 --> 00:00:00,000\r\n" : "{0}{0}\r\n");
    } else {
        EXPECT_TRUE(poruke[0].greska);
        EXPECT_EQ(poruke[0].tekst, s.srt ? "Dokument je SRT: ime fajla mora imati ekstenziju .srt."
                                         : "Dokument je SUB: ime fajla mora imati ekstenziju .sub.");
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(uneto)));
        EXPECT_EQ(QDir(QString::fromStdString(put(""))).entryList(QDir::Files), QStringList{"editor.opt"});
    }
    // The document's panel is shown in every case.
    EXPECT_TRUE((s.srt ? e->grupa_editorsrt : e->grupa_editorsub)->isVisible());
    EXPECT_TRUE(e->progresbar->isHidden());
}

INSTANTIATE_TEST_SUITE_P(Imena, ImePamcenja,
                         ::testing::Values(ime_slucaj{"srt", true, "a.srt", "a.srt"},
                                           ime_slucaj{"SRT_velikim", true, "A.SRT", "A.SRT"},
                                           ime_slucaj{"srt_bez_ekstenzije", true, "bez", "bez.srt"},
                                           ime_slucaj{"srt_kao_sub", true, "a.sub", ""},
                                           ime_slucaj{"srt_kao_txt", true, "a.txt", ""},
                                           ime_slucaj{"sub", false, "a.sub", "a.sub"},
                                           ime_slucaj{"sub_bez_ekstenzije", false, "bez", "bez.sub"},
                                           ime_slucaj{"sub_kao_srt", false, "a.srt", ""}),
                         [](const auto& i) { return std::string(i.param.naziv); });

// A failed save shows the document again, hides the progress display and
// never confirms.
TEST_F(Dokument, NeuspeloPamcenjeOstavljaProzorUpotrebljivIBezPotvrde)
{
    otvori(fajl("a.srt", tri_srt));
    const std::string ime = put("nema/a.srt");
    zapamti(ime);
    ASSERT_EQ(poruke.size(), 1u);
    EXPECT_TRUE(poruke[0].greska);
    EXPECT_EQ(poruke[0].tekst, "Cannot create file " + ime + ".");
    EXPECT_TRUE(e->grupa_editorsrt->isVisible());
    EXPECT_TRUE(e->progresbar->isHidden());
    EXPECT_TRUE(e->text_procenti->isHidden());
    EXPECT_TRUE(form_obavestenje->isHidden());
    EXPECT_EQ(kontrole().linije.broj(), 3);
}

// A name from the save dialog that Qt cannot carry as it is (bytes that
// are no UTF-8) is refused: the confirmation would name another file than
// the one written. The file under those bytes stays as it was.
TEST_F(Dokument, PamcenjePodImenomKojeQtNeNosiSeOdbija)
{
    otvori(fajl("a.srt", tri_srt));
    const std::string ime = folder() + "/\xE8\x9A.srt";
    zapisi_bajtove(ime, "staro");
    zapamti(ime);
    ASSERT_EQ(poruke.size(), 1u);
    EXPECT_TRUE(poruke[0].greska);
    EXPECT_EQ(poruke[0].tekst, "Cannot create file " + ime + ".");
    EXPECT_EQ(procitaj_bajtove(ime), "staro");
    EXPECT_TRUE(e->grupa_editorsrt->isVisible());
    EXPECT_TRUE(e->progresbar->isHidden());
    EXPECT_EQ(kontrole().linije.broj(), 3);
}

TEST_F(Dokument, NapredakPrikazujeProcenat)
{
    e->postavi_progres(37);
    EXPECT_EQ(e->text_procenti->text(), QStringLiteral("37 %"));
    EXPECT_EQ(e->progresbar->value(), 37);
    e->pokreni_progres();
    EXPECT_EQ(e->text_procenti->text(), QStringLiteral("0 %"));
    EXPECT_TRUE(e->progresbar->isVisible());
    EXPECT_TRUE(form_obavestenje->isVisible());
    // The readers report through the seam.
    postavi_progres(100);
    EXPECT_EQ(e->text_procenti->text(), QStringLiteral("100 %"));
    EXPECT_EQ(e->progresbar->value(), 100);
    e->zavrsi_progres();
    EXPECT_EQ(e->text_procenti->text(), QStringLiteral("0 %"));
    EXPECT_EQ(e->progresbar->value(), 0);
    EXPECT_TRUE(e->progresbar->isHidden());
    EXPECT_TRUE(form_obavestenje->isHidden());
}

// Drawing the display is spared while a reader reports quickly, but the first
// change of a run and 100 % are always drawn, and every value is set.
TEST_F(Dokument, NapredakSeCrtaPriPrvojPromeniINaKraju)
{
    struct crtanja : QObject {
        std::vector<int> vrednosti;
        QProgressBar* traka = nullptr;
        bool eventFilter(QObject*, QEvent* d) override
        {
            if (d->type() == QEvent::Paint)
                vrednosti.push_back(traka->value());
            return false;
        }
    } c;
    c.traka = e->progresbar;
    e->pokreni_progres();
    e->progresbar->installEventFilter(&c);
    for (int p = 1; p <= 100; ++p) {
        e->postavi_progres(p);
        ASSERT_EQ(e->progresbar->value(), p);
        ASSERT_EQ(e->text_procenti->text(), QString::number(p) + QStringLiteral(" %"));
    }
    ASSERT_GE(c.vrednosti.size(), 2u);
    EXPECT_EQ(c.vrednosti.front(), 1);
    EXPECT_EQ(c.vrednosti.back(), 100);
    // The bar itself would repaint at every new value; a hundred values in
    // a few milliseconds are drawn a few times.
    EXPECT_LT(c.vrednosti.size(), 50u);
    // Ending hides it without drawing it back at 0 first.
    c.vrednosti.clear();
    e->zavrsi_progres();
    EXPECT_TRUE(c.vrednosti.empty());
    EXPECT_EQ(e->progresbar->value(), 0);
    e->progresbar->removeEventFilter(&c);
}

TEST_F(Dokument, KodnaStranaPratiOtvoreniDokument)
{
    // Windows-1250: "š" is 0x9A, "č" 0xE8.
    const std::string cp1250 = "{1}{2}\x9A\xE8\r\n";
    otvori(fajl("a.sub", cp1250));
    EXPECT_EQ(trenutna_kodna_strana(), kodna_strana::windows1250);
    EXPECT_EQ(e->edit_memosub->toPlainText().trimmed(), QString::fromUtf8("\u0161\u010D"));
    zapamti(put("b.sub"));
    EXPECT_EQ(procitaj_bajtove(put("b.sub")), cp1250);

    otvori(fajl("c.sub", "{1}{2}\xC5\xA1\r\n"));
    EXPECT_EQ(trenutna_kodna_strana(), kodna_strana::utf8);
    EXPECT_EQ(e->edit_memosub->toPlainText().trimmed(), QString::fromUtf8("\u0161"));

    e->NoviSRT1->trigger();
    EXPECT_EQ(trenutna_kodna_strana(), kodna_strana::utf8);
}

TEST_F(Dokument, ProzorPocinjeCentriranNaCelomDesktopu)
{
    ASSERT_TRUE(cekaj_okvir(e));
    EXPECT_TRUE(centriran(e));
}

TEST_F(Dokument, ObavestenjeIDijalogOpcijaNisuModalni)
{
    EXPECT_EQ(form_obavestenje->windowTitle(), QStringLiteral("Sacekajte"));
    const Qt::WindowFlags f = form_obavestenje->windowFlags();
    EXPECT_FALSE(f & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                      Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(form_obavestenje->text_progres->pos(), QPoint(61, 42));
    e->pokreni_progres();
    EXPECT_TRUE(form_obavestenje->isVisible());
    EXPECT_FALSE(form_obavestenje->isModal());
    e->zavrsi_progres();

    EXPECT_EQ(opcije->windowTitle(), QStringLiteral("Opcije"));
    e->podesavanje_opcije1->trigger();
    EXPECT_TRUE(opcije->isVisible());
    EXPECT_FALSE(opcije->isModal());
    // Shown again: still one dialog, the editor still works.
    e->podesavanje_opcije1->trigger();
    EXPECT_TRUE(opcije->isVisible());
    e->NoviSUB1->trigger();
    EXPECT_TRUE(e->grupa_editorsub->isVisible());
}

TEST_F(Dokument, ZatvaranjePisePodesavanjaAGreskaOstavljaProzorOtvoren)
{
    postavi_kvar_opcija([](korak_opcija) { return EACCES; });
    EXPECT_FALSE(e->close());
    EXPECT_TRUE(e->isVisible());
    ASSERT_EQ(greske().size(), 1u);
    EXPECT_EQ(greske()[0], "File access denied.");
    e->Izlaz1->trigger();
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(greske().size(), 2u);

    postavi_kvar_opcija(nullptr);
    podesavanja.postavi_indeks_filtera(3);
    EXPECT_TRUE(e->close());
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(procitaj_bajtove(put("editor.opt"))[264], 3);
}

}  // namespace
