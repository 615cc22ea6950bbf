// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program's command line: velmora [--help] [--version] [DATOTEKA]
// [--video VIDEO].
// Read before any window exists, so help, version and a wrong call need no
// display.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct komandna_linija {
    // When set, the program ends at once with this code (after printing).
    std::optional<int> izlaz;
    std::string za_stdout;
    std::string za_stderr;
    // The file to open once the window is shown, as the system gave its
    // name (bytes, not converted).
    std::optional<std::string> fajl;
    // The video to open beside it, the same way.
    std::optional<std::string> video;
};

// `argumenti` are argv as bytes, the program's name first. An unknown
// option or more than one file gives a short usage on stderr and code 2.
komandna_linija procitaj_komandnu_liniju(const std::vector<std::string>& argumenti);
