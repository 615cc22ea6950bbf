// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the subcommands of velmora_alat share.
#pragma once

#include <functional>
#include <string>

// Wrong arguments: the message, then the usage text, exit code 2.
struct losi_argumenti {
    std::string poruka;
};

// Runs a subcommand: wrong arguments print their message and `upotreba` and
// give 2; a failure prints its message and gives 1.
int pokreni_alat(const char* upotreba, const std::function<int()>& posao);
