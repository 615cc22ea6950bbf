// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-file reading and safe writing for the line lists.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>

// All bytes of a file; "Cannot open file %s" when it cannot be opened or read.
std::string procitaj_fajl(const std::string& ime);

// A file written as a new file in the same folder, which takes the old one's
// name only once all of it is on disk, so a failed write never destroys what
// the user had. The new file gets the old one's owner, group and permission
// bits as far as the system allows; a link to a file is written through to
// that file. Where the folder takes no new file but the old file itself is
// writable, the old file is written over in place, through a journal in the
// state folder (platforma/zurnal.h), and only after its whole new size has
// been reserved.
class izlazni_fajl {
public:
    // "Cannot create file %s" when the file cannot be created, or when the
    // name stands for something the user may not write: a file without
    // write access, a named pipe, a device, a folder, a link to one of them.
    explicit izlazni_fajl(const std::string& ime);
    ~izlazni_fajl();
    izlazni_fajl(const izlazni_fajl&) = delete;
    izlazni_fajl& operator=(const izlazni_fajl&) = delete;

    // Buffered; "Stream write error" once a write fails.
    void pisi(std::string_view bajtovi);
    // Flushes and puts the file in place; "Stream write error" on failure,
    // and the old file, if there was one, is left as it was (written in
    // place, a disk that fails once the new size is reserved, or a kill,
    // leaves it mixed until the next start finishes the journal).
    void zavrsi();

private:
    void isprazni_bafer();
    void upisi(const char* bajtovi, std::size_t n);
    struct stanje;
    std::unique_ptr<stanje> s_;
};

// Writes all n bytes to `fd`, again after a signal; false with errno set
// when it fails (ENOSPC when the system takes no more).
bool pisi_sve(int fd, const void* bajtovi, std::size_t n);
// Reads exactly n bytes from `fd`; false on an error or an early end (EIO).
bool citaj_sve(int fd, void* bajtovi, std::size_t n);

// Writes the whole content at once.
void zapisi_fajl(const std::string& ime, std::string_view sadrzaj);

// Gives the new file open at `fd` the owner, group and permission bits of
// the old file `staro` as far as the system allows; the setuid, setgid and
// sticky bits are dropped. For every file that replaces another.
void preuzmi_vlasnika(int fd, const struct stat& staro);
