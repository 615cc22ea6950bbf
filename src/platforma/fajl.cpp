// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platforma/fajl.h"

#include "platforma/citanje.h"
#include "platforma/greske.h"
#include "platforma/skladiste.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::string procitaj_fajl(const std::string& ime)
{
    // Read straight into its final place, at most the size the file had
    // when it was opened.
    ulazni_fajl fajl(ime);
    const auto velicina = static_cast<std::size_t>(fajl.velicina());
    std::string sadrzaj;
    sadrzaj.reserve(velicina);
    // A big file's pages fault in on a few threads while its bytes come in
    // behind them, a few megabytes at a time.
    priprema_strana priprema(sadrzaj.data(), sadrzaj.capacity());
    constexpr std::size_t korak = std::size_t{4} << 20;
    while (sadrzaj.size() < velicina) {
        const std::size_t od = sadrzaj.size(), n = std::min(korak, velicina - od);
        sadrzaj.resize(od + n);
        const std::size_t procitano = fajl.procitaj(od, sadrzaj.data() + od, n);
        if (procitano < n) {  // the file was cut meanwhile
            sadrzaj.resize(od + procitano);
            break;
        }
    }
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
