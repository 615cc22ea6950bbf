// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A document from outside the menu: a file named on the command line or
// dropped onto the window opens as "Otvori" opens it; and the code page
// the document is shown in, detected or chosen in "Kodna strana".
#include "subtitle/prozor_editor.h"
#include "pomoc/iconv.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>

#include <functional>
#include <memory>

namespace {

using Spolja = EditorTest;

std::string u_kodnu_stranu(const std::string& utf8, const char* kodna)
{
    const auto bajtovi = iconv_pretvori(utf8, "UTF-8", kodna);
    EXPECT_TRUE(bajtovi.has_value());
    return bajtovi.value_or(std::string());
}

const std::string cirilica_utf8 = "Добро вече, како сте данас?|Шта ћемо радити сутра увече?";

std::string cirilica_srt(const char* kodna)
{
    const std::string t = "1\r\n00:00:01,000 --> 00:00:04,000\r\nДобро вече, како сте данас?\r\n"
                          "Шта ћемо радити сутра увече?\r\n\r\n"
                          "2\r\n00:00:05,000 --> 00:00:08,000\r\nЂорђе и Љубица живе у Београду.\r\n";
    return u_kodnu_stranu(t, kodna);
}

// What the window shows after a command: enough to tell two opens apart.
struct ishod {
    bool srt_vidljiv;
    bool sub_vidljiv;
    std::vector<std::string> linije;
    std::string memorija;
    bool zapamti;
    std::vector<std::string> greske;
    std::string folder_dijaloga;
    int indeks_filtera;
    bool operator==(const ishod&) const = default;
};

std::ostream& operator<<(std::ostream& o, const ishod& i)
{
    return o << i.srt_vidljiv << i.sub_vidljiv << " " << testing::PrintToString(i.linije) << " " << i.memorija << " "
             << i.zapamti << " " << testing::PrintToString(i.greske) << " " << i.folder_dijaloga << " "
             << i.indeks_filtera;
}

class OtvaranjeSpolja : public EditorTest {
protected:
    ishod stanje() const
    {
        std::vector<std::string> l;
        for (int i = 0; i < kontrole().linije.broj(); ++i)
            l.emplace_back(kontrole().linije.pogled(i));
        return {e->grupa_editorsrt->isVisible(),
                e->grupa_editorsub->isVisible(),
                l,
                status(1),
                e->Zapamti1->isEnabled(),
                greske(),
                e->dialog_otvori.pocetni_folder + "|" + podesavanja.poslednji_folder(),
                podesavanja.indeks_filtera()};
    }
    // Starts each case from the same open SUB document.
    void pocetak()
    {
        e->NoviSUB1->trigger();
        poruke.clear();
    }
    // What the open does through the menu, and what `put` does instead.
    void uporedi_sa_menijem(const std::string& ime, const std::function<void()>& put)
    {
        SCOPED_TRACE(ime);
        pocetak();
        otvori(ime);
        const ishod meni = stanje();
        pocetak();
        const ishod pre = stanje();
        const int dijaloga = otvaranja;
        put();
        EXPECT_EQ(stanje(), meni);
        EXPECT_EQ(otvaranja, dijaloga);  // no dialog ran
        // So the dialog's folder and filter, kept in editor.opt, stay.
        EXPECT_EQ(stanje().folder_dijaloga, pre.folder_dijaloga);
        EXPECT_EQ(stanje().indeks_filtera, pre.indeks_filtera);
    }
};

TEST_F(OtvaranjeSpolja, FajlIzKomandneLinijeSeOtvaraKaoOtvoriBezDijaloga)
{
    const std::string imena[] = {
        fajl("a.srt", tri_srt), fajl("B.SUB", tri_sub),
        put("nema.srt"),               // the open's own failure
        fajl("beleska.txt", tri_srt),  // another kind: the document is emptied
    };
    for (const std::string& ime : imena)
        uporedi_sa_menijem(ime, [&] { izvrsi_bezbedno([&] { e->otvori_fajl(ime); }); });
    // The missing file failed as the reader fails.
    pocetak();
    izvrsi_bezbedno([&] { e->otvori_fajl(put("nema.srt")); });
    EXPECT_EQ(greske(), std::vector<std::string>{"Cannot open file " + put("nema.srt") + "."});
}

// A drag as the window system delivers it, onto `cilj`: enter, move, drop.
// Returns whether the window took it.
bool prevuci(QWidget* cilj, const QMimeData& podaci)
{
    const QPoint tacka = cilj->rect().center();
    QDragEnterEvent ulaz(tacka, Qt::CopyAction, &podaci, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(cilj, &ulaz);
    QDragMoveEvent pomeraj(tacka, Qt::CopyAction, &podaci, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(cilj, &pomeraj);
    QDropEvent pustanje(QPointF(tacka), Qt::CopyAction, &podaci, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(cilj, &pustanje);
    QCoreApplication::processEvents();
    EXPECT_EQ(ulaz.isAccepted(), pomeraj.isAccepted());
    EXPECT_EQ(ulaz.isAccepted(), pustanje.isAccepted());
    return pustanje.isAccepted();
}

std::unique_ptr<QMimeData> fajlovi(const std::vector<std::string>& imena)
{
    auto m = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const std::string& i : imena)
        urls << QUrl::fromEncoded(QByteArray("file://") +
                                  QByteArray(i.data(), static_cast<qsizetype>(i.size())).toPercentEncoding("/"));
    m->setUrls(urls);
    return m;
}

TEST_F(OtvaranjeSpolja, PrevucenFajlTitlovaSeOtvaraKaoOtvori)
{
    const std::string imena[] = {
        fajl("a.srt", tri_srt),
        fajl("B.SUB", tri_sub),
        fajl("\xE8\x9A.srt", tri_srt),  // a name that is no UTF-8
        fajl("prazan.srt", ""),
    };
    for (const std::string& ime : imena)
        for (QWidget* cilj : {static_cast<QWidget*>(e), e->edit_memosub->viewport(), e->linije->viewport()})
            uporedi_sa_menijem(ime, [&] { EXPECT_TRUE(prevuci(cilj, *fajlovi({ime}))); });
}

TEST_F(OtvaranjeSpolja, PrevlacenjeBiloCegDrugogNistaNeRadi)
{
    const std::string srt = fajl("a.srt", tri_srt);
    std::vector<std::unique_ptr<QMimeData>> drugo;
    drugo.push_back(fajlovi({fajl("beleska.txt", tri_srt)}));
    drugo.push_back(fajlovi({srt, fajl("b.sub", tri_sub)}));
    drugo.push_back(fajlovi({put("folder.srt/")}));
    drugo.push_back(std::make_unique<QMimeData>());
    drugo.back()->setUrls({QUrl("https://primer.rs/a.srt")});
    drugo.push_back(std::make_unique<QMimeData>());
    drugo.back()->setText(QStringLiteral("{1}{2}tekst"));
    for (const auto& podaci : drugo) {
        SCOPED_TRACE(podaci->text().toStdString());
        pocetak();
        const ishod pre = stanje();
        const std::string tekst = tekst_polja(e->edit_memosub);
        EXPECT_FALSE(prevuci(e->edit_memosub->viewport(), *podaci));
        EXPECT_FALSE(prevuci(e, *podaci));
        EXPECT_EQ(stanje(), pre);
        // Not even dropped text goes into the field.
        EXPECT_EQ(tekst_polja(e->edit_memosub), tekst);
    }
}

// A command that draws its progress lets window-system events through: a
// file dropped then is refused, not opened inside the running command.
TEST_F(OtvaranjeSpolja, PrevlacenjeTokomKomandeSeOdbija)
{
    const std::string srt = fajl("a.srt", tri_srt);
    pocetak();
    const ishod pre = stanje();
    izvrsi_bezbedno([&] { EXPECT_FALSE(prevuci(e, *fajlovi({srt}))); });
    QCoreApplication::processEvents();
    EXPECT_EQ(stanje(), pre);
    EXPECT_TRUE(prevuci(e, *fajlovi({srt})));
    EXPECT_EQ(kontrole().linije.broj(), 3);
}

// The drop is a user's command: the edit pending in a field is committed
// first, with its failure, as "Otvori" commits it.
TEST_F(OtvaranjeSpolja, PrevlacenjePrvoUpisujeIzmenuNaCekanju)
{
    const std::string srt = fajl("a.srt", tri_srt);
    const auto nevazece_vreme = [this] {
        e->NoviSRT1->trigger();
        fokus(e->edit_vreme1srt);
        e->edit_vreme1srt->selectAll();
        QTest::keyClicks(e->edit_vreme1srt, "250000000");
        poruke.clear();
    };
    nevazece_vreme();
    otvori(srt);
    const std::vector<std::string> meni = greske();
    ASSERT_EQ(meni, std::vector<std::string>{"'25:00:00' is not a valid time."});
    nevazece_vreme();
    EXPECT_TRUE(prevuci(e->edit_vreme1srt, *fajlovi({srt})));
    EXPECT_EQ(greske(), meni);
    EXPECT_EQ(kontrole().linije.broj(), 3);
}

// ---- the code page -----------------------------------------------------

using KodnaStranaDokumenta = EditorTest;

QString sta_ekran_linija_pokazuje(const Teditor* e, int red)
{
    const QAbstractItemModel* m = e->linije->model();
    return m->data(m->index(red, 0)).toString();
}

// The line screen shows the lines in the document's code page from the
// first one that comes in, not only after the read.
TEST_F(KodnaStranaDokumenta, EkranLinijaPokazujeKodnuStranuDokSeFajlCita)
{
    std::string veliki;
    for (int i = 1; i <= 3000; ++i)
        veliki += std::to_string(i) + "\r\n00:00:01,000 --> 00:00:02,000\r\nДобро вече, како сте данас?\r\n\r\n";
    const std::string ime = fajl("veliki.srt", u_kodnu_stranu(veliki, "WINDOWS-1251"));
    e->NoviSRT1->trigger();
    ASSERT_EQ(trenutna_kodna_strana(), kodna_strana::utf8);
    std::vector<kodna_strana> tokom;
    std::vector<QString> prikazano;
    postavi_uslugu_progresa([&](int p) {
        tokom.push_back(trenutna_kodna_strana());
        if (e->linije->model()->rowCount() > 0)
            prikazano.push_back(sta_ekran_linija_pokazuje(e, 0));
        e->postavi_progres(p);
    });
    otvori(ime);
    ASSERT_FALSE(tokom.empty());
    for (kodna_strana ks : tokom)
        EXPECT_EQ(ks, kodna_strana::windows1251);
    for (const QString& s : prikazano)
        EXPECT_TRUE(s.endsWith(QString::fromUtf8("Добро вече, како сте данас?"))) << s.toStdString();
    EXPECT_TRUE(sta_ekran_linija_pokazuje(e, 0).endsWith(QString::fromUtf8("Добро вече, како сте данас?")));
}

TEST_F(KodnaStranaDokumenta, PrepoznajeSeZaSvakiOtvoreniDokument)
{
    struct slucaj {
        const char* kodna;
        kodna_strana ks;
    };
    const slucaj slucajevi[] = {
        {"WINDOWS-1251", kodna_strana::windows1251},
        {"ISO-8859-5", kodna_strana::iso8859_5},
        {"UTF-8", kodna_strana::utf8},
    };
    for (const auto& s : slucajevi) {
        SCOPED_TRACE(s.kodna);
        const std::string bajtovi = cirilica_srt(s.kodna);
        otvori(fajl("c.srt", bajtovi));
        EXPECT_EQ(trenutna_kodna_strana(), s.ks);
        EXPECT_EQ(e->edit_memosrt->toPlainText().toStdString(),
                  "Добро вече, како сте данас?\nШта ћемо радити сутра увече?");
        EXPECT_TRUE(e->automatski1->isChecked());
        zapamti(put("d.srt"));
        EXPECT_EQ(procitaj_bajtove(put("d.srt")), bajtovi);
    }
    EXPECT_TRUE(greske().empty());
}

// A choice shows the same bytes otherwise; "Automatski" goes back to what
// was detected; nothing of it is stored.
TEST_F(KodnaStranaDokumenta, IzborPonovoPrikazujeDokumentBezPromeneBajta)
{
    const std::string bajtovi = cirilica_srt("WINDOWS-1251");
    otvori(fajl("c.srt", bajtovi));
    std::vector<std::string> linije_pre;
    for (int i = 0; i < kontrole().linije.broj(); ++i)
        linije_pre.emplace_back(kontrole().linije.pogled(i));
    e->FormClose();
    const std::string opcije_pre = procitaj_bajtove(put("editor.opt"));
    fokus(e->lista_pozicijasrt);

    for (std::size_t i = 0; i < std::size(sve_kodne_strane); ++i) {
        const kodna_strana ks = sve_kodne_strane[i];
        SCOPED_TRACE(ime_kodne_strane(ks));
        e->kodne_strane1[i]->trigger();
        EXPECT_TRUE(e->kodne_strane1[i]->isChecked());
        EXPECT_EQ(trenutna_kodna_strana(), ks);
        EXPECT_EQ(e->edit_memosrt->toPlainText(),
                  u_qstring(kontrole().linije.pogled(0).substr(20), ks).replace('|', '\n'));
        EXPECT_EQ(sta_ekran_linija_pokazuje(e, 1), u_qstring(kontrole().linije.pogled(1), ks));
        // The fields were filled again: leaving them changes nothing.
        fokus(e->edit_memosrt);
        fokus(e->edit_vreme1srt);
        fokus(e->lista_pozicijasrt);
        std::vector<std::string> linije;
        for (int k = 0; k < kontrole().linije.broj(); ++k)
            linije.emplace_back(kontrole().linije.pogled(k));
        EXPECT_EQ(linije, linije_pre);
    }
    EXPECT_TRUE(e->lista_pozicijasrt->hasFocus());
    e->automatski1->trigger();
    EXPECT_EQ(trenutna_kodna_strana(), kodna_strana::windows1251);
    zapamti(put("d.srt"));
    EXPECT_EQ(procitaj_bajtove(put("d.srt")), bajtovi);
    e->FormClose();
    EXPECT_EQ(procitaj_bajtove(put("editor.opt")), opcije_pre);
    EXPECT_EQ(opcije_pre.size(), 268u);
    // The next document starts from detection again.
    e->kodne_strane1[1]->trigger();
    otvori(fajl("e.srt", cirilica_srt("ISO-8859-5")));
    EXPECT_TRUE(e->automatski1->isChecked());
    EXPECT_EQ(trenutna_kodna_strana(), kodna_strana::iso8859_5);
    EXPECT_TRUE(greske().empty());
}

// An edit still pending when the choice comes is kept in the code page it
// was typed in.
TEST_F(KodnaStranaDokumenta, IzmenaNaCekanjuSeUpisujeUStarojKodnojStrani)
{
    otvori(fajl("c.srt", cirilica_srt("WINDOWS-1251")));
    fokus(e->edit_memosrt);
    e->edit_memosrt->selectAll();
    for (QChar c : QString::fromUtf8("Жути")) {
        QKeyEvent taster(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(e->edit_memosrt, &taster);
    }
    e->kodne_strane1[5]->trigger();  // ISO-8859-5
    EXPECT_EQ(kontrole().linije.pogled(0), "000001000-000004000-" + u_kodnu_stranu("Жути", "WINDOWS-1251"));
    EXPECT_EQ(e->edit_memosrt->toPlainText(),
              u_qstring(u_kodnu_stranu("Жути", "WINDOWS-1251"), kodna_strana::iso8859_5));
    // The focus is where it was.
    EXPECT_TRUE(e->edit_memosrt->hasFocus());
    EXPECT_EQ(status(0), "Izmena teksta");
    EXPECT_TRUE(greske().empty());
}

}  // namespace
