// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "pomoc/fajlovi.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

// Makes uniquely named scratch folders and reads and writes whole files through standard streams.
// A folder object owns its directory, from creation in the constructor to removal, contents
// included, in the destructor.
privremeni_folder::privremeni_folder()
{
    std::string sablon = (std::filesystem::temp_directory_path() / "velmora_test_XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs a buffer it may change.
    if (!::mkdtemp(sablon.data()))
        throw std::runtime_error("mkdtemp");
    putanja_ = sablon;
}

privremeni_folder::~privremeni_folder()
{
    // With an error code a failed removal does not throw out of the destructor.
    std::error_code e;
    std::filesystem::remove_all(putanja_, e);
}

void zapisi_bajtove(const std::string& ime, std::string_view bajtovi)
{
    std::ofstream f(ime, std::ios::binary | std::ios::trunc);
    f.write(bajtovi.data(), static_cast<std::streamsize>(bajtovi.size()));
    if (!f)
        throw std::runtime_error("ne mogu da zapisem " + ime);
}

std::string procitaj_bajtove(const std::string& ime)
{
    std::ifstream f(ime, std::ios::binary);
    if (!f)
        throw std::runtime_error("ne mogu da procitam " + ime);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}
