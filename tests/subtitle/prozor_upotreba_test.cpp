// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window as a user meets it: the file menu's keys, the save dialog's
// place and name, a failed save giving the focus back, a file of no known
// kind, characters the code page cannot hold, and the line screen's rows.
#include "subtitle/prozor_editor.h"

#include <QMessageBox>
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
    const auto proveri = [this](QWidget* kontrola) {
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

}  // namespace
