// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Real faults that need a normal user or root: a job run as the normal user
// nobody, and a small disk that fills up.
#pragma once

#include <functional>
#include <string>
#include <sys/types.h>

bool je_root();

// The normal user the jobs run as: nobody:nogroup when the tests run as
// root, otherwise the user running them.
uid_t uid_korisnika();
gid_t gid_korisnika();

// Runs `posao` as that user: as root in a child process that drops to
// nobody:nogroup with no other groups, otherwise here. Gives what posao
// returned, the message of a failure it raised (std::exception), or
// "<prekinut>" when the child did not finish.
std::string kao_korisnik(const std::function<std::string()>& posao);

// While this lives, the file access of this whole process is the normal
// user's: as root its effective ids are nobody:nogroup (and back after),
// otherwise nothing changes. For a window test whose files must meet the
// permissions root ignores, where a child process could not drive the window.
class prava_korisnika {
public:
    prava_korisnika();
    ~prava_korisnika();
    prava_korisnika(const prava_korisnika&) = delete;
    prava_korisnika& operator=(const prava_korisnika&) = delete;

private:
    bool promenjeno_ = false;
};

// A tmpfs of `bajtova` bytes, root-owned with mode 0755, mounted on a fresh
// folder while this lives. Only root can mount: postavljen() tells.
class mali_disk {
public:
    explicit mali_disk(std::size_t bajtova);
    ~mali_disk();
    mali_disk(const mali_disk&) = delete;
    mali_disk& operator=(const mali_disk&) = delete;

    bool postavljen() const { return postavljen_; }
    const std::string& putanja() const { return putanja_; }
    std::string fajl(const std::string& ime) const { return putanja_ + "/" + ime; }

private:
    std::string putanja_;
    bool postavljen_ = false;
};
