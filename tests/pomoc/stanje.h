// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Every test process gets a state folder of its own (XDG_STATE_HOME), which
// the normal user of pomoc/korisnik.h may write, and which goes away at the
// end; the programs a test starts inherit it.
#pragma once

#include <string>

// The velmora folder inside it, as the program finds it.
std::string folder_stanja_testa();
