// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platforma/folder_stanja.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

std::string folder_stanja()
{
    if (const char* x = std::getenv("XDG_STATE_HOME"); x && x[0] == '/')
        return std::string(x) + "/velmora";
    std::string dom;
    if (const char* h = std::getenv("HOME"); h && *h)
        dom = h;
    else if (const passwd* p = ::getpwuid(::geteuid()); p && p->pw_dir && *p->pw_dir)
        dom = p->pw_dir;
    if (dom.empty())
        return {};
    if (dom.size() > 1 && dom.back() == '/')
        dom.pop_back();
    return dom + "/.local/state/velmora";
}

int otvori_folder_stanja()
{
    const std::string folder = folder_stanja();
    if (folder.empty()) {
        errno = ENOENT;
        return -1;
    }
    for (std::size_t kosa = folder.find('/', 1);; kosa = folder.find('/', kosa + 1)) {
        // A part that exists or cannot be made is passed over: the open
        // below tells whether the whole path is there.
        (void)::mkdir(folder.substr(0, kosa).c_str(), 0700);
        if (kosa == std::string::npos)
            break;
    }
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}
