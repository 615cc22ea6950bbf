// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A clean document for tests that use the editor's data controls: every
// list back to its start-up state and no progress service.
#pragma once

#include "platforma/greske.h"
#include "platforma/liste.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Empties the document and the scratch lists and takes the progress seam away.
void resetuj_dokument();

// The items of a list box, or the lines of a text list, as plain strings.
std::vector<std::string> stavke(const lista_stavki& lista);
std::vector<std::string> redovi(const tekst_linije& linije);
// The other way: a text list of the given lines.
tekst_linije linije_od(const std::vector<std::string>& redovi);

// Fills the entry list with the given lines and numbers the position list
// 1..N, as a file reader does; nothing is selected.
void napuni_dokument(lista_pozicija& pozicije, const std::vector<std::string>& unosi);

// The message of the program's failure that f raises, or "(bez greske)".
template <class F>
std::string poruka(F f)
{
    try {
        f();
    } catch (const greska& g) {
        return g.what();
    }
    return "(bez greske)";
}

class DokumentTest : public ::testing::Test {
protected:
    void SetUp() override { resetuj_dokument(); }
    void TearDown() override { resetuj_dokument(); }
};
