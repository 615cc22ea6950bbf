// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Damaged settings files at start-up: every length, impossible flag and
// filter values, and a settings file that is no regular file. The window is
// always created and shown, and the close always writes one whole record.
#include "pomoc/prozor_test.h"

#include "platforma/vidzeti/dugme.h"
#include "platforma/vidzeti/spisak.h"

#include <QApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QTimer>

#include <functional>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A full record whose every byte tells where it came from: filler and the
// folder bytes past its text are not zero, so a record that loses or
// invents bytes shows.
std::string oznacen_zapis(std::int32_t filter, unsigned char zastavice)
{
    Tzapis_opcija z;
    auto& b = z.bajtovi();
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<unsigned char>('A' + i % 26);
    z.postavi_poslednji_folder("/nema/takvog/foldera");
    for (std::size_t m = Tzapis_opcija::mesto_preskoci_sub; m <= Tzapis_opcija::mesto_vreme_srt; ++m)
        b[m] = zastavice;
    b[261] = 0xA1;
    b[262] = 0xB2;
    b[263] = 0xC3;
    z.postavi_indeks_filtera(filter);
    return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

class KorpusOpcija : public ProzorTest {
protected:
    // Runs the real open dialog and cancels it as soon as it shows; gives
    // the filter it had selected, or nothing when it never showed.
    std::optional<QString> otvori_i_odustani()
    {
        std::optional<QString> izabran;
        std::function<void()> zatvori_dijalog = [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) {
                    izabran = d->selectedNameFilter();
                    d->reject();
                    return;
                }
            QTimer::singleShot(10, zatvori_dijalog);
        };
        QTimer::singleShot(0, zatvori_dijalog);
        editor->Otvori1->trigger();
        return izabran;
    }

    void zatvori_i_obrisi()
    {
        ASSERT_TRUE(editor->close());
        delete opcije;
        opcije = nullptr;
        delete editor;
        editor = nullptr;
    }
};

// Every length from 0 to 300 bytes: the window starts with the record as
// far as the load got (the rest zero), a short file gives exactly one
// "Read beyond end of file.", and the close writes exactly 268 bytes.
TEST_F(KorpusOpcija, SvakaDuzinaFajlaPokreceProzorIZatvaraSeSaCelimZapisom)
{
    const std::string pun = oznacen_zapis(3, 1) + std::string(32, 'Z');
    for (std::size_t n = 0; n <= 300; ++n) {
        SCOPED_TRACE(n);
        podesavanja = Tzapis_opcija{};
        folder_programa.clear();
        poruke.clear();
        zapisi_opcije(pun.substr(0, n));
        pokreni();

        std::string ocekivano = pun.substr(0, std::min(n, Tzapis_opcija::velicina));
        ocekivano.resize(Tzapis_opcija::velicina, '\0');
        if (n < Tzapis_opcija::velicina) {
            EXPECT_EQ(greske(), std::vector<std::string>{"Read beyond end of file."});
        } else {
            EXPECT_TRUE(greske().empty());
        }
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(bajtovi_zapisa(podesavanja), ocekivano);
        const Tzapis_opcija z = kao_zapis(ocekivano);
        EXPECT_EQ(editor->dialog_otvori.pocetni_folder, z.poslednji_folder());
        EXPECT_EQ(editor->dialog_otvori.indeks_filtera, z.indeks_filtera());
        EXPECT_EQ(editor->linije->isVisible(), z.ekran_linija());
        EXPECT_EQ(editor->grupa_vremesrt->isHidden(), !z.vreme_srt());

        zatvori_i_obrisi();
        EXPECT_EQ(procitaj_opcije(), ocekivano);
        if (HasFatalFailure())
            return;
    }
}

// A damaged record: flag bytes of 255 count as set, a filter index outside
// the dialog's four filters selects the first one when the dialog runs, and
// the close writes every other byte back as it was read.
class LosFilter : public KorpusOpcija, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(LosFilter, ProzorSePrikazujeADijalogOtvaranjaUzimaPrviFilter)
{
    const std::string zapis_fajla = oznacen_zapis(GetParam(), 255);
    zapisi_opcije(zapis_fajla);
    pokreni();
    EXPECT_TRUE(greske().empty());
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->linije->isVisible());
    EXPECT_FALSE(editor->grupa_vremesrt->isHidden());
    EXPECT_FALSE(editor->grupa_vremesub->isHidden());
    EXPECT_TRUE(editor->preskocisrt->isChecked());
    EXPECT_TRUE(editor->preskocisub->isChecked());
    EXPECT_EQ(bajtovi_zapisa(podesavanja), zapis_fajla);

    const QStringList filteri = u_qt_filtere(editor->dialog_otvori.filter);
    ASSERT_EQ(filteri.size(), 4);
    const std::optional<QString> izabran = otvori_i_odustani();
    ASSERT_TRUE(izabran);
    EXPECT_EQ(*izabran, filteri[0]);
    EXPECT_EQ(podesavanja.indeks_filtera(), 1);
    EXPECT_TRUE(greske().empty());

    ASSERT_TRUE(editor->close());
    std::string ocekivano = zapis_fajla;
    ocekivano.replace(Tzapis_opcija::mesto_indeksa_filtera, 4, std::string("\x01\x00\x00\x00", 4));
    EXPECT_EQ(procitaj_opcije(), ocekivano);
}

INSTANTIATE_TEST_SUITE_P(Indeksi, LosFilter, ::testing::Values(-1, 0, 5, 1000),
                         [](const auto& i) { return i.param < 0 ? std::string("minus_1") : std::to_string(i.param); });

// A folder text of any bytes (NULs, bytes that are no text, all 255 in
// use): the open dialog still opens, and the close writes them back.
TEST_F(KorpusOpcija, TekstFolderaOdBiloKojihBajtovaIpakOtvaraDijalog)
{
    std::string zapis_fajla = oznacen_zapis(2, 1);
    zapis_fajla[0] = static_cast<char>(255);
    for (int i = 1; i <= 255; ++i)
        zapis_fajla[static_cast<std::size_t>(i)] = static_cast<char>(i % 7 == 0 ? 0 : 256 - i);
    zapisi_opcije(zapis_fajla);
    pokreni();
    EXPECT_TRUE(greske().empty());
    EXPECT_EQ(editor->dialog_otvori.pocetni_folder, zapis_fajla.substr(1, 255));
    EXPECT_TRUE(otvori_i_odustani());
    EXPECT_EQ(podesavanja.indeks_filtera(), 2);
    EXPECT_TRUE(greske().empty());
    ASSERT_TRUE(editor->close());
    EXPECT_EQ(procitaj_opcije(), zapis_fajla);
}

// A named pipe in place of editor.opt: reading it would wait forever for
// data that never comes. The start reports it and runs on the zero record;
// a close cannot write it and is refused until the pipe is gone.
TEST_F(KorpusOpcija, CevUmestoFajlaPodesavanjaNikadNeZaustavlja)
{
    ASSERT_EQ(::mkfifo(put("editor.opt").c_str(), 0644), 0);
    pokreni();
    ASSERT_EQ(greske().size(), 1u);
    EXPECT_EQ(greske()[0], "I/O error " + std::to_string(EAGAIN) + ".");
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(bajtovi_zapisa(podesavanja), std::string(Tzapis_opcija::velicina, '\0'));

    EXPECT_FALSE(editor->close());
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(greske().size(), 2u);

    ASSERT_EQ(::unlink(put("editor.opt").c_str()), 0);
    EXPECT_TRUE(editor->close());
    EXPECT_EQ(procitaj_opcije(), std::string(Tzapis_opcija::velicina, '\0'));
}

}  // namespace
