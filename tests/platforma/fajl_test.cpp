// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-file reading and safe writing when the disk misbehaves: files that
// are no regular files, and writes cut short by a size limit.
#include "platforma/fajl.h"
#include "platforma/greske.h"
#include "pomoc/fajlovi.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reading never waits for a writer nor runs on without end: anything but a
// regular file is refused as a file that cannot be opened.
TEST(CitanjeFajla, SamoObicanFajlSeCita)
{
    privremeni_folder f;
    ASSERT_EQ(::mkfifo(f.fajl("cev").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("/dev/zero", f.fajl("nule").c_str()), 0);
    ASSERT_EQ(::mkdir(f.fajl("folder").c_str(), 0755), 0);
    for (const char* ime : {"cev", "nule", "folder"}) {
        try {
            procitaj_fajl(f.fajl(ime));
            ADD_FAILURE() << ime << " je procitan";
        } catch (const greska_fajla& g) {
            EXPECT_EQ(std::string(g.what()), "Cannot open file " + f.fajl(ime));
        }
    }
    // A link to a regular file is that file.
    zapisi_bajtove(f.fajl("pravi"), "abc");
    ASSERT_EQ(::symlink("pravi", f.fajl("veza").c_str()), 0);
    EXPECT_EQ(procitaj_fajl(f.fajl("veza")), "abc");
}

// A write cut short (here by the file size limit, as a full disk would)
// is reported, whatever the size, and the old file stays as it was; before
// this held, a content that fit into Qt's buffer was cut at the commit and
// put in place as if all were well.
TEST(PisanjeFajla, PrekinutoPisanjeOstavljaStariFajl)
{
    privremeni_folder f;
    const std::string ime = f.fajl("a.sub");
    for (std::size_t velicina : {5000u, 9700u, 70000u, 300000u}) {
        SCOPED_TRACE(velicina);
        zapisi_bajtove(ime, "staro");
        std::string poruka;
        {
            granica_fajla pun_disk(4096);
            try {
                zapisi_fajl(ime, std::string(velicina, 'x'));
            } catch (const greska_fajla& g) {
                poruka = g.what();
            }
        }
        EXPECT_EQ(poruka, "Stream write error");
        const std::string posle = procitaj_bajtove(ime);
        EXPECT_TRUE(posle == "staro") << posle.size() << " bytes";
        std::size_t fajlova = 0;
        for ([[maybe_unused]] const auto& u : std::filesystem::directory_iterator(f.putanja()))
            ++fajlova;
        EXPECT_EQ(fajlova, 1u);
    }
}

}  // namespace

namespace {

// A name is taken byte for byte or not at all: bytes that are no valid
// UTF-8 are read and written as they are (the window refuses such a name
// where it takes one from Qt), and any name with a NUL in it is refused.
TEST(ImeFajla, BajtoviImenaSeNeMenjaju)
{
    privremeni_folder f;
    const std::string cudno = f.fajl("\xff\xfe.sub");
    zapisi_bajtove(cudno, "{1}{2}a\r\n");
    EXPECT_EQ(procitaj_fajl(cudno), "{1}{2}a\r\n");
    zapisi_fajl(cudno, "novo");
    EXPECT_EQ(procitaj_bajtove(cudno), "novo");

    zapisi_bajtove(f.fajl("a.txt"), "drugi fajl");
    const std::string sa_nulom = f.fajl("a.txt") + std::string(1, '\0') + ".sub";
    EXPECT_THROW(procitaj_fajl(sa_nulom), greska_fajla);
    EXPECT_THROW(zapisi_fajl(sa_nulom, "x"), greska_fajla);
    EXPECT_EQ(procitaj_bajtove(f.fajl("a.txt")), "drugi fajl");

    std::size_t fajlova = 0;
    for ([[maybe_unused]] const auto& u : std::filesystem::directory_iterator(f.putanja()))
        ++fajlova;
    EXPECT_EQ(fajlova, 2u);
}

}  // namespace
