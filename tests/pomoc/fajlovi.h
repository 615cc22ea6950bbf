// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Files for tests: a private folder that goes away afterwards, and raw
// byte reading and writing that bypasses the code under test.
#pragma once

#include <csignal>
#include <string>
#include <string_view>
#include <sys/resource.h>

class privremeni_folder {
public:
    privremeni_folder();
    ~privremeni_folder();
    privremeni_folder(const privremeni_folder&) = delete;
    privremeni_folder& operator=(const privremeni_folder&) = delete;

    const std::string& putanja() const { return putanja_; }
    std::string fajl(std::string_view ime) const { return putanja_ + "/" + std::string(ime); }

private:
    std::string putanja_;
};

void zapisi_bajtove(const std::string& ime, std::string_view bajtovi);
std::string procitaj_bajtove(const std::string& ime);

// While it lives, files cannot grow beyond `granica` bytes: a write past it
// fails as on a full disk (the signal that would end the process is
// ignored). Works as root too.
class granica_fajla {
public:
    explicit granica_fajla(rlim_t granica)
    {
        getrlimit(RLIMIT_FSIZE, &staro_);
        stari_signal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit r = staro_;
        r.rlim_cur = granica;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~granica_fajla()
    {
        setrlimit(RLIMIT_FSIZE, &staro_);
        std::signal(SIGXFSZ, stari_signal_);
    }
    granica_fajla(const granica_fajla&) = delete;
    granica_fajla& operator=(const granica_fajla&) = delete;

private:
    rlimit staro_{};
    void (*stari_signal_)(int) = nullptr;
};
