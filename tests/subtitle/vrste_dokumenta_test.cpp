// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The name and folder the save dialog offers for a document's file.
#include "subtitle/vrste_dokumenta.h"

#include <gtest/gtest.h>

namespace {

TEST(PonudjenoIme, ImeDokumentaUNjegovojVrsti)
{
    struct slucaj {
        const char* ime;
        const Tvrsta_dokumenta* vrsta;
        const char* ponudjeno;
        const char* folder;
    };
    const slucaj slucajevi[] = {
        {"/home/a/film.srt", &vrsta_srt, "/home/a/film.srt", "/home/a"},
        {"/home/a/FILM.SRT", &vrsta_srt, "/home/a/FILM.SRT", "/home/a"},
        // Converted to the other kind: the kind's extension.
        {"/home/a/film.srt", &vrsta_sub, "/home/a/film.sub", "/home/a"},
        {"/home/a.b/film", &vrsta_sub, "/home/a.b/film.sub", "/home/a.b"},
        {"/film.sub", &vrsta_sub, "/film.sub", "/"},
        {"film.sub", &vrsta_sub, "film.sub", ""},
        {"", &vrsta_srt, "", ""},
    };
    for (const auto& s : slucajevi) {
        SCOPED_TRACE(s.ime);
        EXPECT_EQ(ponudjeno_ime(s.ime, s.vrsta), s.ponudjeno);
        EXPECT_EQ(folder_fajla(s.ime), s.folder);
    }
}

}  // namespace
