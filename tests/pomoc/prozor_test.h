// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The one fixture of the window tests: every test runs in its own start-up
// folder (so editor.opt never lands in the source tree), with message boxes
// caught in `poruke`, and leaves no window and no seam behind, whatever the
// settings file did. The program's start is pokreni(); a test that starts
// otherwise writes its settings first.
#pragma once

#include "platforma/vidzeti/aplikacija.h"
#include "platforma/vidzeti/dijalozi.h"
#include "platforma/vidzeti/forma.h"
#include "platforma/vidzeti/ime_fajla.h"
#include "subtitle/podesavanja.h"
#include "subtitle/subtitle.h"
#include "un_obavestenje/un_obavestenje.h"
#include "un_opcije/un_opcije.h"

#include <QDir>
#include <QFile>
#include <QMargins>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

class ProzorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        stari_folder_ = QDir::currentPath();
        // Before the window loads the settings: editor.opt belongs here.
        ASSERT_TRUE(QDir::setCurrent(folder_.path()));
        podesavanja = Tzapis_opcija{};
        folder_programa.clear();
        postavi_presretac_poruka([this](const zapis_poruke& z) { poruke.push_back(z); });
    }

    void TearDown() override
    {
        postavi_kvar_opcija(nullptr);
        dijalog_otvaranja::postavi_presretac(nullptr);
        dijalog_pamcenja::postavi_presretac(nullptr);
        delete form_obavestenje;
        delete opcije;
        if (editor) {
            // A test of the program's start ends as the program does; the
            // others go without a close, so no settings are written.
            if (zatvori_na_kraju_)
                editor->close();
            delete editor;
        }
        postavi_presretac_poruka(nullptr);
        QDir::setCurrent(stari_folder_);
    }

    // The program's start: the editor (which loads the settings), the
    // hidden options dialog, then the first showing of the editor.
    void pokreni()
    {
        zatvori_na_kraju_ = true;
        editor = new Teditor;
        opcije = new Topcije;
        editor->show();
        // Under a window manager the frame comes with the exposure and the
        // window is centred again with it; a test that moves the window
        // starts once that has settled.
        ASSERT_TRUE(cekaj_okvir(editor));
    }

    // The window's outer rectangle: the window with the frame the window
    // system has around it now. The widget's own frameGeometry() counts a
    // copy of the frame taken at the window's last move or resize, which a
    // window manager that frames the window later (a busy openbox does)
    // leaves without the frame, or with the 1x1 frame the manager starts
    // from; the window handle asks anew.
    static QRect okvir(const QWidget* w)
    {
        const QWindow* p = w->windowHandle();
        if (!p || !p->handle() || !w->isVisible())
            return w->frameGeometry();
        return w->geometry().marginsAdded(p->frameMargins());
    }

    // Waits until the window is on the screen and the window manager is
    // done with it: exposed, a frame around a window without
    // FramelessWindowHint (offscreen gives one too), no frame reaching
    // inside the window, and the outer rectangle the same over a few turns
    // of the event loop: ASSERT_TRUE(cekaj_okvir(w)).
    static ::testing::AssertionResult cekaj_okvir(QWidget* w)
    {
        if (!QTest::qWaitForWindowExposed(w, 10000))
            return ::testing::AssertionFailure() << "the window was not exposed";
        const bool s_okvirom = !w->windowFlags().testFlag(Qt::FramelessWindowHint);
        const auto gotov = [w, s_okvirom] {
            const QMargins m = w->windowHandle()->frameMargins();
            return m.left() >= 0 && m.top() >= 0 && m.right() >= 0 && m.bottom() >= 0 && (!s_okvirom || !m.isNull());
        };
        QRect pre;
        int isto = 0;
        const bool miran = QTest::qWaitFor(
            [&] {
                const QRect sad = okvir(w);
                isto = gotov() && sad == pre ? isto + 1 : 0;
                pre = sad;
                return isto >= 3;
            },
            10000);
        if (miran)
            return ::testing::AssertionSuccess();
        const QMargins m = w->windowHandle()->frameMargins();
        return ::testing::AssertionFailure()
               << "the frame did not settle: margins " << m.left() << "," << m.top() << "," << m.right() << ","
               << m.bottom() << " around " << w->width() << "x" << w->height();
    }

    // Shows a window and waits until it is the active one:
    // ASSERT_TRUE(aktiviraj(w)).
    static ::testing::AssertionResult aktiviraj(QWidget& w)
    {
        w.show();
        w.activateWindow();
        if (QTest::qWaitForWindowActive(&w))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the window did not become active";
    }

    // A file of the start-up folder, as the bytes of its path.
    std::string put(std::string_view ime) const
    {
        return ime_u_bajtove(QDir(folder_.path()).filePath(QString::fromUtf8(ime.data(), ime.size())));
    }
    std::string folder() const { return ime_u_bajtove(folder_.path()); }
    std::string start_folder() const { return ime_u_bajtove(QDir(folder_.path()).canonicalPath()); }

    void zapisi_opcije(std::string_view bajtovi) const
    {
        QFile f(QString::fromStdString(put("editor.opt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bajtovi.data(), static_cast<qint64>(bajtovi.size())), static_cast<qint64>(bajtovi.size()));
    }
    std::string procitaj_opcije() const
    {
        QFile f(QString::fromStdString(put("editor.opt")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readAll().toStdString();
    }

    static std::string bajtovi_zapisa(const Tzapis_opcija& z)
    {
        return std::string(reinterpret_cast<const char*>(z.bajtovi().data()), z.bajtovi().size());
    }

    // The record of these bytes (a file's, at most a record's length).
    static Tzapis_opcija kao_zapis(std::string_view bajtovi)
    {
        Tzapis_opcija z;
        std::copy_n(bajtovi.begin(), std::min(bajtovi.size(), z.bajtovi().size()), z.bajtovi().begin());
        return z;
    }

    // A full record with the given flags (folder, flags, filter index).
    static std::string zapis(std::string_view folder, unsigned char preskoci_sub, unsigned char preskoci_srt,
                             unsigned char ekran, unsigned char vreme_sub, unsigned char vreme_srt, std::int32_t filter)
    {
        Tzapis_opcija z;
        z.postavi_poslednji_folder(folder);
        auto& b = z.bajtovi();
        b[Tzapis_opcija::mesto_preskoci_sub] = preskoci_sub;
        b[Tzapis_opcija::mesto_preskoci_srt] = preskoci_srt;
        b[Tzapis_opcija::mesto_ekran_linija] = ekran;
        b[Tzapis_opcija::mesto_vreme_sub] = vreme_sub;
        b[Tzapis_opcija::mesto_vreme_srt] = vreme_srt;
        z.postavi_indeks_filtera(filter);
        return bajtovi_zapisa(z);
    }

    // The window sits where centring it on the whole desktop puts it.
    static ::testing::AssertionResult centriran(const QWidget* w)
    {
        const QRect g = okvir(w);
        const QPoint ocekivano = polozaj_centra(ceo_desktop(), g.size());
        if (g.topLeft() == ocekivano)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "at " << g.x() << "," << g.y() << " size " << g.width() << "x" << g.height() << ", centred would be "
               << ocekivano.x() << "," << ocekivano.y();
    }

    // The texts of the failures shown, in order.
    std::vector<std::string> greske() const
    {
        std::vector<std::string> r;
        for (const zapis_poruke& z : poruke)
            if (z.greska)
                r.push_back(z.tekst);
        return r;
    }

    std::vector<zapis_poruke> poruke;

private:
    QTemporaryDir folder_;
    QString stari_folder_;
    bool zatvori_na_kraju_ = false;
};
