// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The user's state folder: what the program keeps between runs that is
// neither a setting nor a document (save journals, recovery copies).
#pragma once

#include <string>

// $XDG_STATE_HOME/velmora, else ~/.local/state/velmora; a relative
// XDG_STATE_HOME is ignored, as the base directory rules say. Empty when
// there is no home either.
std::string folder_stanja();

// The state folder, made with its missing parents (mode 0700) when needed,
// opened as a directory; -1 with errno when it cannot be had.
int otvori_folder_stanja();
