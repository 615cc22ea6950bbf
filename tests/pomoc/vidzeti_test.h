// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Shared by the tests of the Qt widget layer (tests/platforma/prozor_*):
// they run offscreen with real widgets.
#pragma once

#include "platforma/greske.h"
#include "platforma/liste.h"
#include "platforma/vidzeti/aplikacija.h"
#include "platforma/vidzeti/dijalozi.h"
#include "platforma/vidzeti/dugme.h"
#include "platforma/vidzeti/fokus.h"
#include "platforma/vidzeti/forma.h"
#include "platforma/vidzeti/ime_fajla.h"
#include "platforma/vidzeti/polje_prikaza.h"
#include "platforma/vidzeti/kodna_strana.h"
#include "platforma/vidzeti/maskirano_polje.h"
#include "platforma/vidzeti/meni.h"
#include "platforma/vidzeti/spisak.h"
#include "platforma/vidzeti/statusna_traka.h"
#include "platforma/vidzeti/tekstualno_polje.h"
#include "pomoc/prozor_test.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

// The window tests' fixture with a window of their own to put controls
// into, a log of the controls' enter and exit handlers, and the code page
// the layer starts with.
class VidzetiTest : public ProzorTest {
protected:
    void SetUp() override
    {
        ProzorTest::SetUp();
        postavi_kodnu_stranu(kodna_strana::windows1250);
    }
    void TearDown() override
    {
        ProzorTest::TearDown();
        postavi_kodnu_stranu(kodna_strana::windows1250);
    }

    // A shown, active window to put controls into.
    forma& prozor()
    {
        if (!prozor_) {
            prozor_ = std::make_unique<forma>();
            prozor_->resize(400, 300);
        }
        return *prozor_;
    }
    void prikazi() { ASSERT_TRUE(aktiviraj(prozor())); }

    std::vector<std::string> dnevnik;
    // Lists shown by views in the window: they must outlive it.
    lista_linija lista;
    lista_linija velika;
    std::unique_ptr<forma> prozor_;

    template <class W>
    W* dodaj(const std::string& ime, int y)
    {
        auto* w = new W(&prozor());
        w->setGeometry(10, y, 150, 24);
        if constexpr (std::is_base_of_v<ucesnik_fokusa, W>) {
            w->na_ulaz = [this, ime] { dnevnik.push_back(ime + " ulaz"); };
            w->na_izlaz = [this, ime] { dnevnik.push_back(ime + " izlaz"); };
        }
        return w;
    }
};

inline std::string bajtovi(std::initializer_list<int> b)
{
    std::string s;
    for (int c : b)
        s.push_back(static_cast<char>(c));
    return s;
}
