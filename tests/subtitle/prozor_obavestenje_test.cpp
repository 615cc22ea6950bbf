// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The wait notice during a long open: on the screen, with its text drawn,
// although the open handles no events. On a real X server the picture is
// read back from the server; offscreen from the window's backing store.
#include "subtitle/prozor_editor.h"

#include "un_str/un_str.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>

namespace {

using Obavestenje = EditorTest;

// The reader's progress reaches the window through this service; the test
// looks at the screen halfway and gives the service back whatever happens.
class pogled_na_pola {
public:
    explicit pogled_na_pola(Teditor* e)
    {
        postavi_uslugu_progresa([this, e](int p) {
            e->postavi_progres(p);
            if (p >= 50 && ekran.isNull())
                pogledaj();
        });
        e_ = e;
    }
    ~pogled_na_pola()
    {
        postavi_uslugu_progresa([e = e_](int p) { e->postavi_progres(p); });
    }

    QImage ekran;   // what the screen shows where the notice's text lies
    QImage natpis;  // how the text draws itself there
    bool vidljivo = false;

private:
    void pogledaj()
    {
        vidljivo = form_obavestenje->isVisible();
        QLabel* t = form_obavestenje->text_progres;
        // A long name runs past the client area, which cuts it there.
        QWidget* k = form_obavestenje->klijent();
        const QRect r = QRect(t->mapTo(form_obavestenje, QPoint()), t->size()) &
                        QRect(k->mapTo(form_obavestenje, QPoint()), k->size());
        natpis = t->grab(QRect(QPoint(), r.size())).toImage().convertToFormat(QImage::Format_RGB32);
        ekran = QGuiApplication::primaryScreen()
                    ->grabWindow(form_obavestenje->winId(), r.x(), r.y(), r.width(), r.height())
                    .toImage()
                    .convertToFormat(QImage::Format_RGB32);
    }
    Teditor* e_;
};

}  // namespace

TEST_F(Obavestenje, TekstJeNaEkranuTokomDugogOtvaranja)
{
    std::string srt;
    for (int i = 1; i <= 400; ++i)
        srt += u_tekst(i) + "\r\n00:00:01,000 --> 00:00:02,000\r\nred\r\n\r\n";
    const std::string ime = fajl("dugo.srt", srt);
    {
        pogled_na_pola p(e);
        otvori(ime);
        ASSERT_FALSE(p.ekran.isNull());
        EXPECT_TRUE(p.vidljivo);
        ASSERT_EQ(p.ekran.size(), p.natpis.size());
        int tamnih = 0;
        int razlicitih = 0;
        for (int y = 0; y < p.natpis.height(); ++y)
            for (int x = 0; x < p.natpis.width(); ++x) {
                tamnih += qGray(p.natpis.pixel(x, y)) < 128;
                razlicitih += p.natpis.pixel(x, y) != p.ekran.pixel(x, y);
            }
        // The name of the file is there to be seen, and the screen shows it.
        EXPECT_GT(tamnih, 50);
        EXPECT_EQ(razlicitih, 0);
    }
    EXPECT_EQ(status(1), "Memorija= 400");
    EXPECT_TRUE(form_obavestenje->isHidden());
}

// Neither the notice nor the options dialog shows a minimise, maximise or
// close box: no window manager frames them (one would bring its boxes),
// and the caption they draw themselves holds only the title. The notice is
// 260 x 126 outside, as its layout was drawn.
TEST_F(Obavestenje, NiObavestenjeNiOpcijeNemajuDugmadNaIvici)
{
    const struct {
        forma* prozor;
        QSize spolja;
        QSize klijent;
    } slucajevi[] = {
        {form_obavestenje, {260, 126}, {252, 99}},
        {opcije, {292, 251}, {284, 224}},
    };
    e->pokreni_progres();
    e->podesavanje_opcije1->trigger();
    for (const auto& s : slucajevi) {
        SCOPED_TRACE(s.prozor->windowTitle().toStdString());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(s.prozor));
        // A window manager's frame comes soon after the exposure.
        QTest::qWait(200);
        ASSERT_TRUE(cekaj_okvir(s.prozor));
        EXPECT_EQ(okvir(s.prozor), s.prozor->geometry());
        EXPECT_EQ(s.prozor->size(), s.spolja);
        EXPECT_EQ(s.prozor->klijentska_velicina(), s.klijent);
        EXPECT_TRUE(centriran(s.prozor));
        for (QWidget* w : s.prozor->findChildren<QWidget*>())
            EXPECT_GE(w->mapTo(s.prozor, QPoint()).y(), forma::ivica + forma::naslov) << w->objectName().toStdString();
        // The caption is drawn: the title's letters stand out from its bar.
        const QImage traka = s.prozor->grab(QRect(forma::ivica, forma::ivica, 80, forma::naslov - 1)).toImage();
        const QRgb pozadina = traka.pixel(traka.width() - 1, traka.height() / 2);
        int slova = 0;
        for (int y = 0; y < traka.height(); ++y)
            for (int x = 0; x < traka.width(); ++x)
                slova += traka.pixel(x, y) != pozadina;
        EXPECT_GT(slova, 20);
        EXPECT_NE(pozadina, s.prozor->palette().color(QPalette::Window).rgb());
    }
    e->zavrsi_progres();
}

// A path too long for the notice loses the middle of its folders, never
// the file's name, and stays inside the window; a short one is shown whole.
TEST_F(Obavestenje, DugackaPutanjaCuvaImeFajla)
{
    const std::string dug_folder = "/home/korisnik/" + std::string(80, 'f') + "/titlovi/sezona 1";
    const struct {
        std::string put;
        std::string ime;
    } slucajevi[] = {
        {dug_folder + "/Film sa dugim imenom.srt", "/Film sa dugim imenom.srt"},
        {"/tmp/a.srt", "/tmp/a.srt"},
        {dug_folder + "/" + std::string(60, 'i') + ".sub", "/" + std::string(60, 'i') + ".sub"},
    };
    for (const auto& s : slucajevi) {
        SCOPED_TRACE(s.put);
        e->tekst_obavestenja(s.put);
        EXPECT_EQ(form_obavestenje->tekst(), s.put);
        const QLabel* t = form_obavestenje->text_progres;
        const QString prikaz = t->text();
        EXPECT_TRUE(prikaz.endsWith(QString::fromStdString(s.ime))) << prikaz.toStdString();
        EXPECT_GE(t->x(), 0);
        EXPECT_LE(t->x() + QFontMetrics(t->font()).horizontalAdvance(prikaz), form_obavestenje->klijent()->width());
        if (s.put.size() < 20) {
            EXPECT_EQ(prikaz, QString::fromStdString(s.put));
            EXPECT_EQ(t->pos(), QPoint(61, 42));
        } else {
            EXPECT_TRUE(prikaz.contains(QChar(0x2026)));
        }
    }
}
