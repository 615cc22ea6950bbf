// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "pomoc/korisnik.h"

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <grp.h>
#include <pwd.h>
#include <stdexcept>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs test code with an ordinary user's rights even when the tests run as root. kao_korisnik does
// it in a forked child that gives up root for good, prava_korisnika by switching this process's
// effective ids while the object lives; without root, both leave the ids as they are.
bool je_root()
{
    return ::geteuid() == 0;
}

uid_t uid_korisnika()
{
    if (!je_root())
        return ::geteuid();
    const passwd* p = ::getpwnam("nobody");
    return p ? p->pw_uid : 65534;
}

gid_t gid_korisnika()
{
    if (!je_root())
        return ::getegid();
    const group* g = ::getgrnam("nogroup");
    return g ? g->gr_gid : 65534;
}

namespace {
std::string izvrsi(const std::function<std::string()>& posao)
{
    try {
        return posao();
    } catch (const std::exception& e) {
        return e.what();
    }
}
}  // namespace

// An exception's text comes back just like a normal result. As root, the work runs in a child, so
// only the returned string reaches the caller, not changes to captured variables.
std::string kao_korisnik(const std::function<std::string()>& posao)
{
    if (!je_root())
        return izvrsi(posao);
    int cev[2];
    if (::pipe(cev) != 0)
        throw std::runtime_error("pipe");
    const uid_t uid = uid_korisnika();
    const gid_t gid = gid_korisnika();
    pid_t dete = ::fork();
    if (dete < 0)
        throw std::runtime_error("fork");
    if (dete == 0) {
        ::close(cev[0]);
        // Groups go first, since after setuid the process no longer has the right to change them.
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            ::_exit(2);
        const std::string odgovor = izvrsi(posao);
        std::size_t poslato = 0;
        while (poslato < odgovor.size()) {
            ssize_t n = ::write(cev[1], odgovor.data() + poslato, odgovor.size() - poslato);
            if (n <= 0)
                ::_exit(3);
            poslato += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(cev[1]);
    // Read to the end before waiting: a child whose answer overfills the pipe blocks until someone
    // reads it.
    std::string odgovor;
    char b[4096];
    for (;;) {
        ssize_t n = ::read(cev[0], b, sizeof b);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        odgovor.append(b, static_cast<std::size_t>(n));
    }
    ::close(cev[0]);
    int stanje = 0;
    while (::waitpid(dete, &stanje, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(stanje) || WEXITSTATUS(stanje) != 0)
        return "<prekinut>";
    return odgovor;
}

prava_korisnika::prava_korisnika()
{
    if (!je_root())
        return;
    if (::setegid(gid_korisnika()) != 0 || ::seteuid(uid_korisnika()) != 0)
        throw std::runtime_error("seteuid");
    promenjeno_ = true;
}

prava_korisnika::~prava_korisnika()
{
    // The user id goes back first, as that restores the right to change the group; going on with
    // the wrong rights would spoil later tests.
    if (promenjeno_ && (::seteuid(0) != 0 || ::setegid(0) != 0))
        std::abort();
}

mali_disk::mali_disk(std::size_t bajtova)
{
    std::string sablon = (std::filesystem::temp_directory_path() / "velmora_disk_XXXXXX").string();
    if (!::mkdtemp(sablon.data()))
        throw std::runtime_error("mkdtemp");
    putanja_ = sablon;
    // Without root this stays a plain folder with no size limit.
    if (!je_root())
        return;
    const std::string opcije = "size=" + std::to_string(bajtova) + ",mode=0755";
    postavljen_ = ::mount("tmpfs", putanja_.c_str(), "tmpfs", 0, opcije.c_str()) == 0;
    if (!postavljen_)
        throw std::runtime_error("mount tmpfs: " + std::to_string(errno));
}

mali_disk::~mali_disk()
{
    // A lazy unmount works even while files are open, leaving the empty folder for rmdir.
    if (postavljen_)
        ::umount2(putanja_.c_str(), MNT_DETACH);
    ::rmdir(putanja_.c_str());
}
