// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Built waveforms kept on disk, so that a file opened again shows its
// waveform at once. A file is found by a name made from the media file's
// path, size, modification time and stream; inside it the same key is
// checked again, with a version and a checksum, and anything that does not
// match is simply built again. The folder keeps the newest files up to a
// limit of bytes.
#pragma once

#include "talas/talas.h"

#include <optional>
#include <string>

struct kljuc_kesa {
    std::string put;
    long long velicina = -1;
    long long vreme_ns = 0;  // modification time
    int tok = -1;
    // The text that names and opens the file; empty for a file that is not there.
    std::string tekst() const;
};
kljuc_kesa kljuc_fajla(const std::string& put, int tok);

// $XDG_CACHE_HOME/velmora, else ~/.cache/velmora (an absolute
// XDG_CACHE_HOME only); empty with neither.
std::string podrazumevani_folder_kesa();
// The file that holds the key's waveform.
std::string fajl_kesa(const std::string& folder, const kljuc_kesa& k);

std::optional<talas> procitaj_kes(const std::string& folder, const kljuc_kesa& k);
// Writes the waveform (via a temporary file and a rename), then removes the
// oldest files beyond `granica` bytes. False when it could not be written;
// the cache is an aid, so that is no failure of the caller's.
bool zapisi_kes(const std::string& folder, const kljuc_kesa& k, const talas& t, long long granica);
