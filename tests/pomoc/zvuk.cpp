// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "pomoc/zvuk.h"

#include <sys/wait.h>
#include <unistd.h>

bool ffmpeg(const std::vector<std::string>& argumenti)
{
    std::vector<std::string> sve = {"ffmpeg", "-nostdin", "-v", "error", "-y"};
    sve.insert(sve.end(), argumenti.begin(), argumenti.end());
    std::vector<char*> argv;
    for (std::string& a : sve)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t p = ::fork();
    if (p == 0) {
        ::execvp("ffmpeg", argv.data());
        _exit(127);
    }
    int st = 0;
    return p > 0 && ::waitpid(p, &st, 0) == p && WIFEXITED(st) && WEXITSTATUS(st) == 0;
}

bool napravi_ton(const std::string& izlaz, double sekundi, const std::vector<interval_ms>& kad,
                 const std::string& kodek, int kanala, double pozadina)
{
    // Frames of 48 samples start exactly on each millisecond, so a gate
    // evaluated per frame opens and closes there. The half-millisecond
    // shift puts each frame's time inside its millisecond.
    std::string vrata = "0";
    for (const interval_ms& i : kad)
        vrata += "+between(t+0.0005," + std::to_string(i.od / 1000.0) + "," + std::to_string(i.do_ / 1000.0) + ")";
    std::string filter = "sine=f=1000:r=48000:samples_per_frame=48:d=" + std::to_string(sekundi) + ",volume='6*gt(" +
                         vrata + ",0)+" + std::to_string(8 * pozadina) + "':eval=frame";
    // The tone in every channel, not spread by an upmix.
    if (kanala > 1) {
        filter += std::string(",pan=") + (kanala == 6 ? "5.1" : "stereo");
        for (int k = 0; k < kanala; ++k)
            filter += "|c" + std::to_string(k) + "=c0";
    }
    std::vector<std::string> a = {"-f", "lavfi", "-i", filter, "-c:a", kodek};
    if (kodek == "aac")
        a.insert(a.end(), {"-b:a", "160k"});
    a.push_back(izlaz);
    return ffmpeg(a);
}
