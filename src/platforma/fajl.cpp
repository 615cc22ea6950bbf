// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platforma/fajl.h"

#include "platforma/citanje.h"
#include "platforma/greske.h"
#include "platforma/skladiste.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::string procitaj_fajl(const std::string& ime)
{
    // Read straight into its final place, at most the size the file had
    // when it was opened.
    ulazni_fajl fajl(ime);
    std::string sadrzaj;
    sadrzaj.reserve(static_cast<std::size_t>(fajl.velicina()));
    // A big file's bytes in big pages: a hundred megabytes fault in a few
    // dozen steps, not twenty thousand.
    trazi_velike_strane(sadrzaj.data(), sadrzaj.capacity());
    sadrzaj.resize(static_cast<std::size_t>(fajl.velicina()));
    sadrzaj.resize(fajl.procitaj(0, sadrzaj.data(), sadrzaj.size()));
    return sadrzaj;
}

bool pisi_sve(int fd, const void* bajtovi, std::size_t n)
{
    const auto* b = static_cast<const char*>(bajtovi);
    while (n > 0) {
        const ssize_t r = ::write(fd, b, n);
        if (r < 0 && errno == EINTR)
            continue;
        if (r == 0)
            errno = ENOSPC;
        if (r <= 0)
            return false;
        b += r;
        n -= static_cast<std::size_t>(r);
    }
    return true;
}

bool citaj_sve(int fd, void* bajtovi, std::size_t n)
{
    auto* b = static_cast<char*>(bajtovi);
    while (n > 0) {
        const ssize_t r = ::read(fd, b, n);
        if (r < 0 && errno == EINTR)
            continue;
        if (r == 0)
            errno = EIO;
        if (r <= 0)
            return false;
        b += r;
        n -= static_cast<std::size_t>(r);
    }
    return true;
}
