// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// velmora_bench --waveform FILE [--threads N] [--dump OUT.csv]: the build
// of the audio's waveform against a single-thread plain decode of the same
// stream (the better of two runs each, taken in turn), its memory, and a
// reopen from the cache.
// velmora_bench --waveform-track OUT [SECONDS]: makes a test track with
// ffmpeg (AAC stereo, 48 kHz, two hours unless told), pink noise under a
// tone that changes every few seconds.

#include "merenje.h"
#include "talas/kes_talasa.h"
#include "talas/talas.h"

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <cstdlib>
#include <string>
#include <thread>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The process's CPU seconds so far, user and system.
double procesor()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

int napravi_zapis(const std::string& izlaz, long long sekundi)
{
    const std::string d = std::to_string(sekundi);
    const std::string izvor = "anoisesrc=d=" + d +
                              ":c=pink:r=48000:a=0.2,aformat=channel_layouts=mono[s];"
                              "sine=f=440:r=48000:d=" +
                              d +
                              ",volume='if(lt(mod(t,7),3),0.6,0.05)':eval=frame[t];"
                              "[s][t]amix=inputs=2:normalize=0,pan=stereo|c0=c0|c1=0.8*c0";
    const pid_t p = ::fork();
    if (p == 0) {
        ::execlp("ffmpeg", "ffmpeg", "-nostdin", "-v", "error", "-y", "-filter_complex", izvor.c_str(), "-c:a", "aac",
                 "-b:a", "128k", "-ar", "48000", izlaz.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int st = 0;
    if (p < 0 || ::waitpid(p, &st, 0) < 0 || !WIFEXITED(st) || WEXITSTATUS(st) != 0) {
        std::fprintf(stderr, "ffmpeg nije napravio zapis: %s\n", izlaz.c_str());
        return 1;
    }
    std::printf("made %lld s of AAC stereo 48 kHz: %s\n", sekundi, izlaz.c_str());
    return 0;
}

int izvezi(const talas& t, const std::string& izlaz)
{
    FILE* f = std::fopen(izlaz.c_str(), "w");
    if (!f) {
        std::fprintf(stderr, "ne moze da se pise: %s\n", izlaz.c_str());
        return 1;
    }
    const auto& n = t.nivoi[0];
    for (std::size_t i = 0; i < n.size(); ++i)
        std::fprintf(f, "%zu,%.5f,%.5f\n", i, n[i].min / 32767.0, n[i].max / 32767.0);
    return std::fclose(f) == 0 ? 0 : 1;
}

}  // namespace

int bench_talas(int argc, char** argv)
{
    const std::string upotreba = "upotreba: velmora_bench --waveform FAJL [--threads N] [--dump IZLAZ.csv]\n"
                                 "           velmora_bench --waveform-track IZLAZ [SEKUNDI]\n";
    if (argc >= 3 && std::string(argv[1]) == "--waveform-track")
        return napravi_zapis(argv[2], argc >= 4 ? std::atoll(argv[3]) : 7200);
    if (argc < 3) {
        std::fprintf(stderr, "%s", upotreba.c_str());
        return 2;
    }
    const std::string fajl = argv[2];
    int niti = 0;
    std::string izvoz;
    for (int i = 3; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--threads" && i + 1 < argc) {
            niti = std::atoi(argv[++i]);
        } else if (a == "--dump" && i + 1 < argc) {
            izvoz = argv[++i];
        } else {
            std::fprintf(stderr, "%s", upotreba.c_str());
            return 2;
        }
    }

    // A cache folder of its own: the build is a real one, the reopen reads
    // what the build wrote.
    char sablon[] = "/tmp/velmora_bench_kes_XXXXXX";
    if (!::mkdtemp(sablon)) {
        std::fprintf(stderr, "privremeni folder ne moze da se napravi\n");
        return 1;
    }
    const std::string kes = sablon;
    // The folder goes on every way out, with the file a build left in it.
    struct pocisti {
        std::string folder;
        ~pocisti()
        {
            if (DIR* d = ::opendir(folder.c_str())) {
                while (const dirent* e = ::readdir(d))
                    if (e->d_name[0] != '.')
                        ::unlink((folder + "/" + e->d_name).c_str());
                ::closedir(d);
            }
            ::rmdir(folder.c_str());
        }
    } pocisti_kes{kes};
    opcije_talasa o;
    o.niti = niti;
    o.folder_kesa = kes;

    // Decode, build, decode, build: the better of the two runs of each
    // counts, so that neither side gains from a quiet moment of a shared
    // machine. The first decode also brings the file into the page cache.
    // The first build has no cache; the second writes it (after its time is
    // taken), and the reopen then reads it.
    opcije_talasa bez_kesa = o;
    bez_kesa.folder_kesa.clear();
    double dekodiranje = 1e300, cpu_dekodiranja = 1e300, gradnja = 1e300, cpu_gradnje = 1e300, sa_kesom = 0;
    double sekundi = -1;
    long long vrh = 0;
    int upotrebljeno = 0;
    bool cist = true;
    talas t;
    for (int krug = 0; krug < 2; ++krug) {
        // On a thread of its own, as the build's workers are: the main
        // thread's allocator behaves otherwise and would skew the figure.
        double c0 = procesor();
        double t0 = sada();
        std::thread([&] { sekundi = samo_dekodiraj(fajl, o.tok); }).join();
        dekodiranje = std::min(dekodiranje, sada() - t0);
        cpu_dekodiranja = std::min(cpu_dekodiranja, procesor() - c0);
        if (sekundi < 0) {
            const zvuk_fajla z = zvucni_tokovi(fajl);
            std::fprintf(stderr, "%s\n",
                         !z.greska.empty() ? z.greska.c_str() : ("Fajl nema zvucni zapis: " + fajl).c_str());
            return 1;
        }

        resetuj_vrh();
        const long long pre = trenutna_memorija();
        c0 = procesor();
        t0 = sada();
        gradnja_talasa g(fajl, krug == 0 ? bez_kesa : o);
        while (!g.gotova())
            ::usleep(1000);
        gradnja = std::min(gradnja, sada() - t0);
        cpu_gradnje = std::min(cpu_gradnje, procesor() - c0);
        g.cekaj();
        sa_kesom = sada() - t0;
        if (krug == 1 && !g.poruka().empty())
            std::fprintf(stderr, "%s\n", g.poruka().c_str());
        cist = g.stanje_gradnje() == gradnja_talasa::stanje::gotova;
        upotrebljeno = g.niti();
        t = g.uzmi();
        if (!cist && t.trajanje_ms() == 0)
            return 1;
        vrh = std::max(vrh, vrh_memorije() - pre);
    }

    const double t0 = sada();
    gradnja_talasa ponovo(fajl, o);
    ponovo.cekaj();
    const double iz_kesa = sada() - t0;
    const bool pogodak = ponovo.iz_kesa();

    std::printf("file      %s (%.0f s of audio)\n", fajl.c_str(), sekundi);
    std::printf("build %.3f s\n", gradnja);
    std::printf("threads %d\n", upotrebljeno);
    std::printf("buckets %lld\n", t.trajanje_ms());
    std::printf("memory %.1f MB\n", static_cast<double>(t.memorija()) / 1e6);
    std::printf("plain decode %.3f s\n", dekodiranje);
    std::printf("ratio build/plain decode %.3f\n", gradnja / dekodiranje);
    std::printf("cached reopen %.3f s%s\n", iz_kesa, pogodak ? "" : " (NOT FROM THE CACHE)");
    std::printf("(the second build with its cache write %.3f s, peak memory of a build %.1f MB,\n"
                " CPU time: build %.3f s, plain decode %.3f s)\n",
                sa_kesom, static_cast<double>(vrh) / 1e6, cpu_gradnje, cpu_dekodiranja);

    // A damaged track is never cached: no reopen from the cache to expect.
    int rez = pogodak || !cist ? 0 : 1;
    if (!izvoz.empty())
        rez |= izvezi(t, izvoz);
    return rez;
}
