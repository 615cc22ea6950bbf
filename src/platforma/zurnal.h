// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The journal of a save that writes over a file in place. Before the first
// old byte is written over, the whole new content, with the file's path,
// device and inode, is made durable in the state folder; a start after a
// kill or a power cut writes it again over the same file (dovrsi_zurnale).
//
// One journal per file, named by the file's device and inode. The saver
// holds an exclusive lock on it for the whole save, so saves of one file by
// several instances take turns, and a start leaves a journal alone while
// its save is running.
#pragma once

#include "platforma/greske.h"

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

// "Stream write error", with the system's errno of the step that failed.
class greska_zurnala : public greska_fajla {
public:
    explicit greska_zurnala(int kod) : greska_fajla(greska_fajla::pisanje()), kod_(kod) {}
    int kod() const { return kod_; }

private:
    int kod_;
};

class zurnal_pamcenja {
public:
    // The journal for the file open for writing at `cilj`, whose absolute
    // path is `putanja`. "Stream write error" when the state folder cannot
    // take it (greska_zurnala): the save is then refused before the file is
    // touched.
    zurnal_pamcenja(const std::string& putanja, int cilj);
    // A journal whose content never reached the file is dropped; one whose
    // in-place write began and did not end stays for the next start.
    ~zurnal_pamcenja();
    zurnal_pamcenja(const zurnal_pamcenja&) = delete;
    zurnal_pamcenja& operator=(const zurnal_pamcenja&) = delete;

    // Appends new content; "Stream write error" when the folder is full.
    void dodaj(const char* bajtovi, std::size_t n);
    // Copies the content of `izvor` from its start.
    void dodaj_iz(int izvor);
    // Makes the journal durable, then writes it over the file: the whole new
    // size is reserved first (a full disk or a size limit then leaves the
    // file whole and the journal goes), then the bytes, the cut and the
    // sync; at last the journal is removed. Failures are greska_zurnala.
    void prepisi();

private:
    int folder_ = -1;
    int cilj_ = -1;
    int mesto_ = -1;   // the lock on the journal's name, held from the start
    int zurnal_ = -1;  // the journal being written, named once it is whole
    std::string ime_;  // its name in the state folder
    std::string privremeno_;
    std::string putanja_;
    struct stat_cilja {
        std::uint64_t uredjaj, inode, velicina;
    } st_{};
    std::uint64_t novih_ = 0;
    std::uint32_t zbir_ = 0;
    bool imenovan_ = false;
    bool pocet_ = false;
};

// At the start of every program: finishes each journal left by a save that
// did not end, when its file still has that device and inode; removes one
// whose file is gone or was replaced. A damaged journal is removed and the
// file is not touched. Gives the messages for the user (damaged journals,
// files that could not be written; those journals stay).
std::vector<std::string> dovrsi_zurnale();

// CRC-32 (zlib's) of n bytes, carried on from `zbir` (0 to begin): the
// checksum of the journals and of the recovery copies' records.
std::uint32_t crc32_bajtova(std::uint32_t zbir, const char* b, std::size_t n);
