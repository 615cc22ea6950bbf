// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Conversions between character sets by the C library's iconv, as a reference
// the code pages under test are checked against.
#pragma once

#include <optional>
#include <string>

// Converts from `iz` to `u`; nothing when either set is unknown or the input
// has no place in the target.
std::optional<std::string> iconv_pretvori(const std::string& ulaz, const char* iz, const char* u);
