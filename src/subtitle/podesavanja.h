// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The settings record and its file editor.opt: 268 bytes, kept in the folder
// the program started in, loaded once at start and written at every close.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The record exactly as it lies on disk. The fields live at fixed byte
// offsets, so the file never depends on a compiler's layout; bytes the
// program does not set (the filler, the folder bytes past its text) keep
// whatever the record held and are written back as held.
class Tzapis_opcija {
public:
    static constexpr std::size_t velicina = 268;
    static constexpr std::size_t najduzi_folder = 255;

    // offsets
    static constexpr std::size_t mesto_duzine_foldera = 0;
    static constexpr std::size_t mesto_foldera = 1;
    static constexpr std::size_t mesto_preskoci_sub = 256;
    static constexpr std::size_t mesto_preskoci_srt = 257;
    static constexpr std::size_t mesto_ekran_linija = 258;
    static constexpr std::size_t mesto_vreme_sub = 259;
    static constexpr std::size_t mesto_vreme_srt = 260;
    static constexpr std::size_t mesto_indeksa_filtera = 264;

    using bajtovi_zapisa = std::array<unsigned char, velicina>;

    // The folder text: the length byte tells how many of the 255 characters
    // are in use.
    std::string poslednji_folder() const;
    // Cut to its first 255 bytes; writes the length byte and the new
    // characters only, the older characters past them stay.
    void postavi_poslednji_folder(std::string_view folder);

    // A flag byte other than 0 or 1 (only a damaged file holds one) reads
    // as true, everywhere: any byte that is not 0 counts as set.
    bool preskoci_sub() const { return zastavica(mesto_preskoci_sub); }
    bool preskoci_srt() const { return zastavica(mesto_preskoci_srt); }
    bool ekran_linija() const { return zastavica(mesto_ekran_linija); }
    bool vreme_sub() const { return zastavica(mesto_vreme_sub); }
    bool vreme_srt() const { return zastavica(mesto_vreme_srt); }
    void postavi_preskoci_sub(bool d) { postavi_zastavicu(mesto_preskoci_sub, d); }
    void postavi_preskoci_srt(bool d) { postavi_zastavicu(mesto_preskoci_srt, d); }
    void postavi_ekran_linija(bool d) { postavi_zastavicu(mesto_ekran_linija, d); }
    void postavi_vreme_sub(bool d) { postavi_zastavicu(mesto_vreme_sub, d); }
    void postavi_vreme_srt(bool d) { postavi_zastavicu(mesto_vreme_srt, d); }

    // 1-based index of the open dialog's filter, little-endian on disk;
    // taken as read, whatever its value.
    std::int32_t indeks_filtera() const;
    void postavi_indeks_filtera(std::int32_t indeks);

    // The raw 268 bytes, as read from and written to the file.
    const bajtovi_zapisa& bajtovi() const { return b_; }
    bajtovi_zapisa& bajtovi() { return b_; }

private:
    bool zastavica(std::size_t mesto) const { return b_[mesto] != 0; }
    void postavi_zastavicu(std::size_t mesto, bool d) { b_[mesto] = d ? 1 : 0; }

    bajtovi_zapisa b_{};
};

// The one record, all zero until ucitaj_opcije runs.
extern Tzapis_opcija podesavanja;

// The current directory at start-up, exactly as the system gave it.
extern std::string folder_programa;

// The process's current folder as the system gives its bytes (Qt's text
// form would not carry a name that is not valid in the locale's encoding).
// A failure, such as a folder that no longer exists, throws the greska_ui
// of its system code, as the settings file's own failures do.
std::string tekuci_folder();

// folder_programa + "/" + "editor.opt".
std::string putanja_opcija();

// Sets folder_programa, writes the defaults when editor.opt is missing, then
// reads the record from it. Failures are greska_ui; the record keeps what the
// load reached.
void ucitaj_opcije();
// The window's load at start: as ucitaj_opcije, but a refused access names
// the file after the code's text ("File access denied /home/x/editor.opt"),
// so the user knows which file to let the program read and write.
void ucitaj_opcije_prozora();

// Writes the whole record to editor.opt. Failures are greska_ui and leave an
// existing editor.opt as it was.
void zapamti_opcije();

// Test seam: the hook is asked before each step and makes it fail with the
// errno it returns (0 lets the step run). An empty hook turns it off.
enum class korak_opcija {
    otvaranje,   // opening editor.opt (load, or the write-access test of a save)
    privremeni,  // creating the temporary file a save writes first
    citanje,
    pisanje,
    zatvaranje,
    zamena,  // putting the temporary file in place of editor.opt
};
void postavi_kvar_opcija(std::function<int(korak_opcija)> kvar);
