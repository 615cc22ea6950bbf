// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Recovery copies of unsaved work, in the state folder. Each instance of the
// program owns one id, and under it a copy of the document (as its kind
// saves it) and a record that names the copy. The id is held by a lock on
// oporavak-ID.brava for as long as the instance runs, so a copy nobody
// holds is one whose instance is gone, and is offered at the next start.
//
// A new copy is written under a new name, then the record is replaced to
// name it, then the old copy goes: a kill at any point leaves a record that
// names a whole copy.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct zapis_oporavka {
    std::string original;       // the document's file; empty for a new document
    bool ima_original = false;  // it existed when the document was opened or saved
    std::uint64_t velicina_originala = 0;
    std::int64_t mtime_originala_ns = 0;
    std::string vrsta;         // "srt", "sub"
    std::string kodna_strana;  // the code page chosen; empty for Automatski
    std::int64_t vreme = 0;    // when the copy was written, Unix seconds
    std::string kopija;        // the copy's name in the state folder
    std::uint64_t velicina_kopije = 0;
    std::uint32_t zbir_kopije = 0;  // CRC-32 of the copy's bytes
};

// The record's bytes: "VELMORA-OPORAVAK 1", one "name length:value" line
// per field, and a CRC-32 of all that on the last line. nullopt for bytes
// that are no whole record.
std::string zapis_u_bajtove(const zapis_oporavka& z);
std::optional<zapis_oporavka> zapis_iz_bajtova(std::string_view b);

// CRC-32 and size of a file's bytes; nullopt when it cannot be read.
struct otisak_fajla {
    std::uint64_t velicina;
    std::uint32_t zbir;
};
std::optional<otisak_fajla> otisak(const std::string& putanja);

// A copy left by an instance that is gone, locked by this one while it lives.
class napustena_kopija {
public:
    napustena_kopija(std::string id, int brava);
    ~napustena_kopija();
    napustena_kopija(napustena_kopija&& d) noexcept;
    napustena_kopija& operator=(napustena_kopija&& d) noexcept;
    napustena_kopija(const napustena_kopija&) = delete;

    const std::string& id() const { return id_; }
    // The record, when it is whole and names a whole copy; nullopt for a
    // damaged copy or record, which can only be deleted.
    const std::optional<zapis_oporavka>& zapis() const { return zapis_; }
    std::string putanja_kopije() const;
    // Deletes the record, then the copy, then the lock. A name that cannot
    // be removed (a folder the user may not write) is a greska that says
    // why, and what is not yet removed stays: the record goes first, so
    // what a failure leaves is the whole copy, or one no record names.
    void obrisi();

private:
    friend std::vector<napustena_kopija> nadji_napustene_kopije();
    friend class kopija_oporavka;
    std::string id_;
    int brava_ = -1;
    std::optional<zapis_oporavka> zapis_;
};

// Every copy in the state folder whose instance is gone, oldest first; each
// comes locked, so no other instance offers it meanwhile.
std::vector<napustena_kopija> nadji_napustene_kopije();

// This instance's own copy. The id and its lock are taken at the first
// write (or when a left copy is taken over).
class kopija_oporavka {
public:
    kopija_oporavka() = default;
    ~kopija_oporavka();  // the lock goes; a copy that is there stays
    kopija_oporavka(const kopija_oporavka&) = delete;
    kopija_oporavka& operator=(const kopija_oporavka&) = delete;

    // Writes a new copy: `pisi` writes the document to the path it is given
    // (with the program's safe save), then the record, with the copy's
    // name, size, checksum and time filled in, replaces the last one.
    // Failures are greska (the last whole copy stays).
    void zapisi(const std::function<void(const std::string&)>& pisi, zapis_oporavka z, std::string_view ekstenzija);
    // Removes the copy and its record.
    void ukloni();
    // Takes over a left copy as this instance's own (it stays where it is).
    void preuzmi(napustena_kopija&& n);
    bool postoji() const { return !zapis_.kopija.empty(); }

private:
    void uzmi_id();
    std::string id_;
    int brava_ = -1;
    std::uint64_t generacija_ = 0;
    zapis_oporavka zapis_;
};
