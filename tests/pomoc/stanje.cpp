// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "pomoc/stanje.h"

#include "pomoc/korisnik.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Empty until SetUp has made the folder, so folder_stanja_testa() is of use only once the tests
// run.
std::string koren;

class okruzenje_stanja : public ::testing::Environment {
public:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X's, hence a string of our own that it can
        // change.
        std::string sablon = (std::filesystem::temp_directory_path() / "velmora_stanje_XXXXXX").string();
        if (!::mkdtemp(sablon.data()))
            throw std::runtime_error("mkdtemp");
        koren = sablon;
        ::chmod(koren.c_str(), 0755);
        const std::string velmora = koren + "/velmora";
        ::mkdir(velmora.c_str(), 0700);
        // Made by root, the 0700 folder would shut the normal user out.
        if (je_root() && ::chown(velmora.c_str(), uid_korisnika(), gid_korisnika()) != 0)
            throw std::runtime_error("chown " + velmora);
        ::setenv("XDG_STATE_HOME", koren.c_str(), 1);
    }
    void TearDown() override
    {
        std::error_code e;
        std::filesystem::remove_all(koren, e);
    }
};

// Registers before main runs; GoogleTest owns and deletes the object.
[[maybe_unused]] const auto* const okruzenje = ::testing::AddGlobalTestEnvironment(new okruzenje_stanja);

}  // namespace

std::string folder_stanja_testa()
{
    return koren + "/velmora";
}
