// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A fresh editor window for each test, shown offscreen and active, in a
// temporary start-up folder (editor.opt lands there), with message boxes
// and file dialogs answered through the layer's seams.
#pragma once

#include "platforma/vidzeti/aplikacija.h"
#include "platforma/vidzeti/dijalozi.h"
#include "platforma/vidzeti/dugme.h"
#include "platforma/vidzeti/fokus.h"
#include "platforma/vidzeti/polje_prikaza.h"
#include "platforma/vidzeti/kodna_strana.h"
#include "platforma/vidzeti/maskirano_polje.h"
#include "platforma/vidzeti/spisak.h"
#include "platforma/vidzeti/statusna_traka.h"
#include "platforma/vidzeti/tekstualno_polje.h"
#include "pomoc/dokument.h"
#include "pomoc/fajlovi.h"
#include "pomoc/prozor_test.h"
#include "subtitle/kontrole.h"
#include "subtitle/podesavanja.h"
#include "subtitle/subtitle.h"
#include "un_obavestenje/un_obavestenje.h"
#include "un_opcije/un_opcije.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// The editor as the document tests want it: the settings below, a clean
// document, the dialogs answered by the test, the window shown and active.
class EditorTest : public ProzorTest {
protected:
    void SetUp() override
    {
        ProzorTest::SetUp();
        resetuj_dokument();
        postavi_kodnu_stranu(kodna_strana::utf8);
        postavi_naslov_aplikacije("Velmora");
        dijalog_otvaranja::postavi_presretac([this](dijalog_otvaranja& d) {
            ++otvaranja;
            if (!za_otvaranje)
                return false;
            d.ime_fajla = *za_otvaranje;
            return true;
        });
        dijalog_pamcenja::postavi_presretac([this](dijalog_pamcenja& d) {
            filter_pamcenja = d.filter;
            if (!za_pamcenje)
                return false;
            d.ime_fajla = *za_pamcenje;
            return true;
        });
        // Settings as the window is laid out: line screen and time groups
        // shown, both "Preskoci" boxes checked.
        Tzapis_opcija z;
        z.postavi_poslednji_folder(folder());
        z.postavi_ekran_linija(true);
        z.postavi_vreme_sub(true);
        z.postavi_vreme_srt(true);
        z.postavi_preskoci_sub(true);
        z.postavi_preskoci_srt(true);
        z.postavi_indeks_filtera(1);
        zapisi_bajtove(put("editor.opt"), bajtovi_zapisa(z));
        editor = new Teditor;
        opcije = new Topcije;
        form_obavestenje = new Tform_obavestenje;
        e = editor;
        ASSERT_TRUE(aktiviraj(*e));
    }

    void TearDown() override
    {
        ProzorTest::TearDown();
        resetuj_dokument();
    }

    // ---- commands through the menu (so failures go to the failure display)
    void otvori(const std::string& ime)
    {
        za_otvaranje = ime;
        e->Otvori1->trigger();
    }
    void zapamti(const std::string& ime)
    {
        za_pamcenje = ime;
        e->Zapamti1->trigger();
    }
    std::string fajl(const std::string& ime, std::string_view bajtovi)
    {
        const std::string p = put(ime);
        zapisi_bajtove(p, bajtovi);
        return p;
    }

    // ---- what the window shows
    std::string status(int panel) const { return e->statusbar->tekst(panel); }
    static std::string tekst_polja(const tekstualno_polje* p) { return p->linije().tekst(); }
    static QColor boja(const QWidget* w) { return w->palette().color(QPalette::Base); }

    // Moves the focus as a Tab or a click would.
    static void fokus(QWidget* w) { ASSERT_TRUE(daj_fokus(w)); }
    // Enters a text field and types over all it holds.
    static void prekucaj(tekstualno_polje* p, const char* tekst)
    {
        fokus(p);
        p->selectAll();
        QTest::keyClicks(p, tekst);
    }

    // Types into a masked field as a user does: all of it selected, then
    // digit by digit; a blank or '_' empties its place; the literals are
    // passed over by the field itself. Text with no digit empties it all.
    static void kucaj(maskirano_polje* p, std::string_view tekst)
    {
        p->selectAll();
        if (tekst.find_first_of("0123456789") == std::string_view::npos) {
            QTest::keyClick(p, Qt::Key_Delete);
            return;
        }
        for (char c : tekst) {
            if (c >= '0' && c <= '9') {
                QTest::keyClicks(p, QString(QLatin1Char(c)));
            } else if (c == ' ' || c == '_') {
                QTest::keyClick(p, Qt::Key_Delete);
                QTest::keyClick(p, Qt::Key_Right);
            }
        }
    }

    Teditor* e = nullptr;
    std::optional<std::string> za_otvaranje;
    std::optional<std::string> za_pamcenje;
    std::string filter_pamcenja;
    int otvaranja = 0;
};

// Three SRT entries and three SUB entries for the tests to open.
inline constexpr std::string_view tri_srt = "1\r\n00:00:01,500 --> 00:00:03,200\r\nPrvi\r\nred\r\n\r\n"
                                            "2\r\n00:00:05,000 --> 00:00:06,000\r\nDrugi\r\n\r\n"
                                            "3\r\n00:01:00,000 --> 00:01:02,250\r\nTreci\r\n";
inline constexpr std::string_view tri_sub = "{100}{130}Prvi|red\r\n{200}{250}Drugi\r\n{300}{310}Treci\r\n";
