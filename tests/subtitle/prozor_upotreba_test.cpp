// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window as a user meets it: the file menu's keys, the save dialog's
// place and name, a failed save giving the focus back, a file of no known
// kind, characters the code page cannot hold, and the line screen's rows.
#include "subtitle/prozor_editor.h"

#include "subtitle/dijalozi_vremena.h"

#include <QClipboard>
#include <QComboBox>

#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Upotreba = EditorTest;

// Closes the next modal box with its default button once it shows.
void zatvori_kutiju_kad_se_pojavi()
{
    auto* tajmer = new QTimer;
    tajmer->setInterval(20);
    QObject::connect(tajmer, &QTimer::timeout, tajmer, [tajmer] {
        if (auto* k = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            k->done(QMessageBox::Ok);
            tajmer->deleteLater();
        }
    });
    tajmer->start();
}

// Ctrl+N, Ctrl+O and Ctrl+S run "Novi SRT", "Otvori" and "Zapamti" from
// wherever the focus is in the window, and the menu shows them.
TEST_F(Upotreba, PreciceMenijaFajla)
{
    EXPECT_EQ(e->NoviSRT1->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    EXPECT_EQ(e->Otvori1->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    EXPECT_EQ(e->Zapamti1->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    // Nothing to save yet: the key does nothing.
    QTest::keyClick(e, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(filter_pamcenja.empty());

    QTest::keyClick(e, Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(e->grupa_editorsrt->isVisible());
    fokus(e->edit_memosrt);
    QTest::keyClicks(e->edit_memosrt, "novi");
    za_pamcenje = put("n.srt");
    QTest::keyClick(e->edit_memosrt, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(procitaj_bajtove(put("n.srt")), "1\r\n00:00:00,000 --> 00:00:00,000\r\nnovi\r\n");
    EXPECT_TRUE(e->edit_memosrt->hasFocus());

    za_otvaranje = fajl("t.sub", tri_sub);
    QTest::keyClick(e->edit_memosrt, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(otvaranja, 1);
    EXPECT_TRUE(e->grupa_editorsub->isVisible());
    EXPECT_TRUE(greske().empty());
}

// A save that fails gives the focus back to the control the user was in,
// as a save that succeeds does. On a window system the real boxes take the
// activation away and give it back through the window manager (offscreen nothing gives it back, so the boxes are caught
// there): a folder the user may not write (as a normal user), or a name
// under a file (as root).
TEST_F(Upotreba, NeuspeloPamcenjeVracaFokus)
{
    otvori(fajl("t.srt", tri_srt));
    const std::string zakljucan = put("zakljucan");
    ASSERT_EQ(::mkdir(zakljucan.c_str(), 0555), 0);
    const std::string mesta[] = {put("dobar.srt"), ::geteuid() == 0 ? put("t.srt") + "/x.srt" : zakljucan + "/x.srt"};
    const bool prozori = QGuiApplication::platformName() == QLatin1String("xcb");
    if (prozori)
        postavi_presretac_poruka(nullptr);
    const auto proveri = [&](QWidget* kontrola) {
        EXPECT_TRUE(QTest::qWaitFor([kontrola] { return kontrola->hasFocus(); }, 2000));
        EXPECT_TRUE(QApplication::activeModalWidget() == nullptr);
        EXPECT_EQ(boja(kontrola), clWindow);
    };
    for (const std::string& mesto : mesta) {
        SCOPED_TRACE(mesto);
        fokus(e->edit_memosrt);
        QTest::keyClicks(e->edit_memosrt, "x");
        if (prozori)
            zatvori_kutiju_kad_se_pojavi();
        zapamti(mesto);
        proveri(e->edit_memosrt);
        fokus(e->lista_pozicijasrt);
        if (prozori)
            zatvori_kutiju_kad_se_pojavi();
        zapamti(mesto);
        proveri(e->lista_pozicijasrt);
    }
    if (prozori)
        postavi_presretac_poruka([this](const zapis_poruke& z) { poruke.push_back(z); });
    else
        EXPECT_EQ(greske().size(), 2u);
    ::chmod(zakljucan.c_str(), 0755);
}

// A file of neither kind, by name or through "Svi fajlovi", is a failed
// open as a missing file is: no panel, an empty document, "Memorija= 0",
// "Zapamti" off, and a message naming the file and the two extensions.
TEST_F(Upotreba, FajlDrugeVrsteJeNeuspeloOtvaranje)
{
    const std::string imena[] = {fajl("velmora beleska.txt", tri_srt), fajl("bez_tacke", tri_sub), put("nema.srt")};
    for (const std::string& ime : imena) {
        SCOPED_TRACE(ime);
        otvori(fajl("a.srt", tri_srt));
        EXPECT_EQ(status(1), "Memorija= 3");
        poruke.clear();
        otvori(ime);
        EXPECT_TRUE(e->grupa_editorsrt->isHidden());
        EXPECT_TRUE(e->grupa_editorsub->isHidden());
        EXPECT_EQ(kontrole().linije.broj(), 0);
        EXPECT_EQ(status(1), "Memorija= 0");
        EXPECT_FALSE(e->Zapamti1->isEnabled());
        EXPECT_TRUE(e->progresbar->isHidden());
        EXPECT_TRUE(form_obavestenje->isHidden());
        EXPECT_TRUE(e->ime_dokumenta().empty());
        ASSERT_EQ(greske().size(), 1u);
        if (ime != put("nema.srt")) {
            EXPECT_EQ(greske()[0],
                      "Datoteka " + ime +
                          " nije ni .srt ni .sub: otvaraju se samo datoteke sa ekstenzijom .srt ili .sub.");
        }
    }
    // The file itself is untouched, and the window goes on working.
    EXPECT_EQ(procitaj_bajtove(put("velmora beleska.txt")), tri_srt);
    otvori(put("a.srt"));
    EXPECT_TRUE(e->grupa_editorsrt->isVisible());
}

// "Zapamti" offers the document's own folder and name whichever way it was
// opened, the name saved last after a save, and nothing for a new
// document; a cancel saves nothing. The
// open dialog's folder and filter stay as they were.
TEST_F(Upotreba, ZapamtiNudiFolderIImeDokumenta)
{
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(put("drugi"))));
    std::string ponudjeno, ponudjen_folder;
    std::optional<std::string> izbor;
    dijalog_pamcenja::postavi_presretac([&](dijalog_pamcenja& d) {
        ponudjeno = d.ime_fajla;
        ponudjen_folder = d.pocetni_folder;
        if (!izbor)
            return false;
        d.ime_fajla = *izbor;
        return true;
    });
    const std::string otvoreni = fajl("drugi/a b.srt", tri_srt);
    const std::string pre_otvaranja = e->dialog_otvori.pocetni_folder;
    const int filter_pre = e->dialog_otvori.indeks_filtera;
    izvrsi_bezbedno([&] { e->otvori_fajl(otvoreni); });  // the command line and a drop come here
    e->Zapamti1->trigger();
    EXPECT_EQ(ponudjeno, otvoreni);
    EXPECT_EQ(ponudjen_folder, put("drugi"));
    // Cancelled: nothing written, nothing confirmed.
    EXPECT_TRUE(poruke.empty());
    EXPECT_EQ(procitaj_bajtove(otvoreni), tri_srt);
    EXPECT_EQ(e->dialog_otvori.pocetni_folder, pre_otvaranja);
    EXPECT_EQ(e->dialog_otvori.indeks_filtera, filter_pre);

    // The same name taken as offered writes the file itself.
    fokus(e->edit_memosrt);
    QTest::keyClicks(e->edit_memosrt, "!");
    izbor = ponudjeno;
    e->Zapamti1->trigger();
    EXPECT_NE(procitaj_bajtove(otvoreni), tri_srt);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(put("a b.srt"))));
    izbor.reset();

    // After a save elsewhere, that file.
    izbor = put("kopija.srt");
    e->Zapamti1->trigger();
    izbor.reset();
    e->Zapamti1->trigger();
    EXPECT_EQ(ponudjeno, put("kopija.srt"));
    EXPECT_EQ(ponudjen_folder, folder());

    // A name given without its folder (the command line) is offered with
    // the folder it was given in, also after the current folder moved.
    izvrsi_bezbedno([&] { e->otvori_fajl("kopija.srt"); });
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(put("drugi"))));
    e->Zapamti1->trigger();
    EXPECT_EQ(ponudjeno, start_folder() + "/kopija.srt");
    EXPECT_EQ(ponudjen_folder, start_folder());
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(folder())));

    // A new document: no name, the current folder.
    e->NoviSRT1->trigger();
    e->Zapamti1->trigger();
    EXPECT_EQ(ponudjeno, "");
    EXPECT_EQ(ponudjen_folder, "");
    EXPECT_TRUE(greske().empty());
}

// "Sadasnji broj frejmova" offers the rate the document was converted or
// changed to last; a document opened afterwards starts from the rate typed
// there last.
TEST_F(Upotreba, SadasnjiBrojFrejmovaJeBrojDokumenta)
{
    std::vector<QString> ponudjeni;
    std::function<void(dijalog_vremena&)> popuni;
    dijalog_vremena::postavi_presretac([&](dijalog_vremena& d) {
        if (auto* f = dynamic_cast<dijalog_frejmova*>(&d))
            ponudjeni.push_back(f->broj_od->currentText());
        if (popuni)
            popuni(d);
    });
    otvori(fajl("a.srt", tri_srt));
    popuni = [](dijalog_vremena& d) {
        dynamic_cast<dijalog_pretvaranja&>(d).broj_frejmova->setCurrentText(QStringLiteral("25.5"));
        EXPECT_TRUE(d.potvrdi());
    };
    e->pretvori_u_sub1->trigger();
    ASSERT_TRUE(e->grupa_editorsub->isVisible());
    popuni = [](dijalog_vremena& d) {
        dynamic_cast<dijalog_frejmova&>(d).broj_do->setCurrentText(QStringLiteral("30"));
        EXPECT_TRUE(d.potvrdi());
    };
    e->promeni_frejmove1->trigger();
    popuni = nullptr;
    e->promeni_frejmove1->trigger();
    otvori(fajl("b.sub", tri_sub));
    e->promeni_frejmove1->trigger();
    dijalog_vremena::postavi_presretac(nullptr);
    EXPECT_EQ(ponudjeni, (std::vector<QString>{QStringLiteral("25.5"), QStringLiteral("30"), QStringLiteral("25.5")}));
    EXPECT_TRUE(greske().empty());
}

// The light above the top of the plain capitals: the accents, as a sum of
// grey levels over the first `sirina` columns of the rows [od, do_).
int svetlo_akcenata(const QImage& slika, int od, int do_, int sirina)
{
    int zbir = 0;
    for (int y = std::max(0, od); y < do_; ++y)
        for (int x = 0; x < sirina; ++x)
            zbir += qGray(slika.pixel(x, y));
    return zbir;
}

int vrh_slova(const QImage& slika, int od, int do_, int sirina)
{
    for (int y = od; y < do_; ++y)
        for (int x = 0; x < sirina; ++x)
            if (qGray(slika.pixel(x, y)) > 40)
                return y;
    return do_;
}

// The line screen's rows are tall enough for the face's ascent: a capital's
// accent (Š, Й, É) shows as whole as the same text drawn with room to
// spare, in every code page, in the 13-pixel rows.
TEST_F(Upotreba, EkranLinijaCrtaAkcenteNaVelikimSlovima)
{
    const struct {
        kodna_strana ks;
        const char* obicno;
        const char* sa_akcentom;
    } slucajevi[] = {
        {kodna_strana::utf8, "SSSS", "\xC5\xA0\xC5\xA0\xC5\xA0\xC5\xA0"},
        {kodna_strana::windows1250, "SSSS", "\x8A\x8A\x8A\x8A"},
        {kodna_strana::windows1251, "\xC8\xC8\xC8\xC8", "\xC9\xC9\xC9\xC9"},
        {kodna_strana::windows1252, "EEEE", "\xC9\xC9\xC9\xC9"},
        {kodna_strana::iso8859_2, "SSSS", "\xA9\xA9\xA9\xA9"},
        {kodna_strana::iso8859_5, "\xB8\xB8\xB8\xB8", "\xB9\xB9\xB9\xB9"},
    };
    constexpr int sirina = 60;
    for (const auto& s : slucajevi) {
        SCOPED_TRACE(ime_kodne_strane(s.ks));
        kontrole().linije.isprazni();
        kontrole().linije.dodaj(s.obicno);
        kontrole().linije.dodaj(s.sa_akcentom);
        postavi_kodnu_stranu(s.ks);
        e->linije->osvezi();
        const QImage slika = e->linije->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect r0 = e->linije->visualRect(e->linije->model()->index(0, 0));
        const QRect r1 = e->linije->visualRect(e->linije->model()->index(1, 0));
        EXPECT_EQ(r1.height(), 13);
        const int vrh = vrh_slova(slika, r0.top(), r0.bottom() + 1, sirina) - r0.top();
        const int u_redu = svetlo_akcenata(slika, r1.top(), r1.top() + vrh, sirina);

        // The same two texts drawn in the same face with room above them.
        QImage uzor(sirina, 80, QImage::Format_RGB32);
        uzor.fill(Qt::black);
        {
            QPainter p(&uzor);
            p.setFont(e->linije->font());
            p.setPen(Qt::white);
            p.drawText(QPoint(4, 30), u_qstring(s.obicno, s.ks));
            p.drawText(QPoint(4, 70), u_qstring(s.sa_akcentom, s.ks));
        }
        const int vrh_uzora = vrh_slova(uzor, 0, 40, sirina);
        const int u_uzoru = svetlo_akcenata(uzor, 40, vrh_uzora + 40, sirina);
        ASSERT_GT(u_uzoru, 0);
        EXPECT_GE(u_redu, u_uzoru * 9 / 10) << "capitals' top at " << vrh;
    }
}

// A character the document's code page cannot hold is refused when the
// text field is left, typed or pasted, as a bad time is: the failure names
// it, the entry keeps its line and the field what was typed, for
// correction; once corrected it goes in. UTF-8 holds it.
TEST_F(Upotreba, ZnakVanKodneStraneSeOdbija)
{
    const std::string srt = "1\r\n00:00:01,000 --> 00:00:02,000\r\n\x8A"
                            "ta \xE6"
                            "e\r\n";
    const struct {
        bool nalepi;
        kodna_strana ks;
    } slucajevi[] = {{false, kodna_strana::windows1250},
                     {true, kodna_strana::windows1250},
                     {false, kodna_strana::windows1251}};
    for (const auto& s : slucajevi) {
        SCOPED_TRACE(std::string(ime_kodne_strane(s.ks)) + (s.nalepi ? " nalepljeno" : " otkucano"));
        otvori(fajl("a.srt", srt));
        e->kodne_strane1[s.ks == kodna_strana::windows1250 ? 1 : 2]->trigger();
        ASSERT_EQ(trenutna_kodna_strana(), s.ks);
        poruke.clear();
        const std::string pre = kontrole().linije.tekst(0);
        fokus(e->edit_memosrt);
        e->edit_memosrt->moveCursor(QTextCursor::End);
        const QString dodato = s.ks == kodna_strana::windows1250 ? QString::fromUtf8("\u0416\u20AC ")
                                                                 : QString::fromUtf8("\u0160");
        if (s.nalepi) {
            QGuiApplication::clipboard()->setText(dodato);
            QTest::keyClick(e->edit_memosrt, Qt::Key_V, Qt::ControlModifier);
        } else {
            for (QChar c : dodato) {
                QKeyEvent taster(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                QApplication::sendEvent(e->edit_memosrt, &taster);
            }
        }
        fokus(e->lista_pozicijasrt);
        const std::string znak = s.ks == kodna_strana::windows1250 ? "\u0416" : "\u0160";
        EXPECT_EQ(greske(), std::vector<std::string>{"Znak '" + znak + "' ne postoji u kodnoj strani " +
                                                     ime_kodne_strane(s.ks) + "."});
        EXPECT_EQ(kontrole().linije.tekst(0), pre);
        EXPECT_TRUE(e->edit_memosrt->toPlainText().endsWith(dodato));
        EXPECT_EQ(boja(e->edit_memosrt), clWindow);
        if (s.ks != kodna_strana::windows1250)
            continue;
        // Corrected: the euro sign is there in Windows-1250.
        fokus(e->edit_memosrt);
        e->edit_memosrt->moveCursor(QTextCursor::End);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(e->edit_memosrt, Qt::Key_Left);
        QTest::keyClick(e->edit_memosrt, Qt::Key_Delete);
        fokus(e->lista_pozicijasrt);
        EXPECT_EQ(greske().size(), 1u);
        EXPECT_EQ(kontrole().linije.tekst(0), pre + "\x80 ");
    }
    // A UTF-8 document holds every character.
    otvori(fajl("u.sub", "{1}{2}\xC5\xA0ta\r\n"));
    ASSERT_EQ(trenutna_kodna_strana(), kodna_strana::utf8);
    poruke.clear();
    fokus(e->edit_memosub);
    e->edit_memosub->moveCursor(QTextCursor::End);
    QTest::keyClicks(e->edit_memosub, "x");
    e->edit_memosub->insertPlainText(QString::fromUtf8("\u0416"));
    fokus(e->lista_pozicijasub);
    EXPECT_TRUE(greske().empty());
    EXPECT_EQ(kontrole().linije.tekst(0), "{1}{2}\xC5\xA0tax\xD0\x96");
}

// Drop-down menus, message boxes and file dialogs use the windows' face, at
// the windows' size, as the window itself does.
TEST_F(Upotreba, MenijiPorukeIDijaloziUPismuProzora)
{
    const QFont f = e->font();
    QMessageBox poruka(QMessageBox::Critical, QStringLiteral("Velmora"), QStringLiteral("Tekst"));
    QFileDialog dijalog(e);
    QMenu* padajuci[] = {e->subtitle1, e->Podesavanje1, e->kodna_strana1, e->Vremena1, e->PopupMenu1};
    std::vector<QWidget*> prozori(std::begin(padajuci), std::end(padajuci));
    prozori.push_back(&poruka);
    prozori.push_back(&dijalog);
    for (QWidget* w : prozori) {
        SCOPED_TRACE(w->metaObject()->className());
        EXPECT_EQ(w->font().family(), f.family());
        EXPECT_EQ(QFontInfo(w->font()).pixelSize(), QFontInfo(f).pixelSize());
    }
    e->subtitle1->popup(e->mapToGlobal(QPoint(10, 10)));
    EXPECT_EQ(QFontInfo(e->subtitle1->actions().first()->font().resolve(e->subtitle1->font())).family(),
              QFontInfo(f).family());
    e->subtitle1->hide();
}

}  // namespace
