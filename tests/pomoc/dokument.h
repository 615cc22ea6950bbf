// A clean document for tests that use the editor's data controls: every
// list back to its start-up state and no progress service.
#pragma once

#include "platforma/liste.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Empties the document and the scratch lists and takes the progress seam away.
void resetuj_dokument();

// The items of a list box, or the lines of a text list, as plain strings.
std::vector<std::string> stavke(const lista_stavki& lista);
std::vector<std::string> redovi(const tekst_linije& linije);

// Fills the entry list with the given lines and numbers the position list
// 1..N, as a file reader does; nothing is selected.
void napuni_dokument(lista_pozicija& pozicije, const std::vector<std::string>& unosi);

class DokumentTest : public ::testing::Test {
protected:
    void SetUp() override { resetuj_dokument(); }
    void TearDown() override { resetuj_dokument(); }
};
