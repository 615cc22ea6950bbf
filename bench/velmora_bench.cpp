// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Figures for reading and writing big subtitle files.
//
//   velmora_bench --generate srt|sub N OUT   a deterministic file of N entries
//   velmora_bench FILE [--save OUT]          open and save it, with a baseline
//   velmora_bench --window FILE              the real open command in an
//                                            offscreen window (see bench_prozor)
//   velmora_bench --first-open FILE [--no-huge-pages]
//                                            the cold and the warm first open
//                                            (see bench_prvo_otvaranje)
//   velmora_bench --search [ROWS]            type-to-search in a position list
//                                            of 100,000,000 rows (bench_pretraga)
//   velmora_bench --provera FILE             the Provera window over it
//                                            (see bench_provera)
//   velmora_bench --video [CLIP]             seeks and steps in the video window,
//                                            read back (see bench_video)
//   velmora_bench --waveform FILE [--threads N] [--dump OUT.csv]
//                                            the audio's waveform (bench_talas)
//   velmora_bench --help                     the usage, on stdout

#include "merenje.h"
#include "platforma/fajl.h"
#include "platforma/greske.h"
#include "platforma/zurnal.h"
#include "platforma/kodne_strane.h"
#include "platforma/citanje.h"
#include "platforma/dokument.h"
#include "platforma/progres.h"
#include "subtitle/vrste_dokumenta.h"
#include "un_srt/un_srt.h"
#include "un_str/un_str.h"
#include "un_sub/un_sub.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

int bench_prozor(int argc, char** argv, const std::string& fajl);
int bench_prvo_otvaranje(const std::string& fajl, bool bez_velikih_strana);
int bench_pretraga(int argc, char** argv, long long n);
int bench_provera(int argc, char** argv, const std::string& fajl);
int bench_oporavak(const std::string& fajl);
int bench_video(int argc, char** argv, const std::string& fajl);
int bench_talas(int argc, char** argv);

namespace {

// splitmix64: the same file for the same N on every machine.
struct slucajni {
    std::uint64_t s;
    std::uint64_t sledeci()
    {
        std::uint64_t z = (s += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    int izmedju(int od, int do_) { return od + static_cast<int>(sledeci() % static_cast<std::uint64_t>(do_ - od + 1)); }
};

const char* const reci[] = {"dobro", "vece",  "gde",   "si",  "bio",  "danas", "sutra", "kuca",  "reka", "grad",
                            "ljudi", "vreme", "nista", "sve", "ovde", "tamo",  "kako",  "zasto", "moze", "nece"};
// Central European letters in their 8-bit form (c, c, s, d, z with marks).
const char* const slova[] = {"\xE8", "\xE6", "\x9A", "\xF0", "\x9E", "\xC8", "\x8A"};

std::string linija_teksta(slucajni& r)
{
    int duzina = r.izmedju(20, 45);
    std::string s;
    while (static_cast<int>(s.size()) < duzina) {
        if (!s.empty())
            s += ' ';
        s += reci[r.izmedju(0, 19)];
        if (r.izmedju(0, 4) == 0)
            s += slova[r.izmedju(0, 6)];
    }
    s.resize(static_cast<std::size_t>(duzina));
    if (s.back() == ' ')
        s.back() = '.';
    return s;
}

std::string vreme_srt(long long ms)
{
    char b[48];
    std::snprintf(b, sizeof b, "%02lld:%02lld:%02lld,%03lld", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
    return b;
}

int generisi(const std::string& ime_vrste, long long n, const std::string& izlaz)
{
    const Tvrsta_dokumenta* vrsta = vrsta_po_imenu(ime_vrste);
    if (n < 1 || !vrsta) {
        std::fprintf(stderr, "upotreba: velmora_bench --generate srt|sub N IZLAZ\n");
        return 2;
    }
    slucajni r{12345};
    std::string s;
    s.reserve(static_cast<std::size_t>(n) * 110);
    // Times rise and stay below 24:00:00 whatever N is.
    const long long korak = 86'399'000 / n;
    for (long long i = 0; i < n; ++i) {
        long long pocetak = i * korak;
        long long kraj = pocetak + korak * 3 / 5;
        int redova = r.izmedju(1, 3);
        if (vrsta == &vrsta_srt) {
            if (i > 0)
                s += "\r\n";
            s += std::to_string(i + 1);
            s += "\r\n";
            s += vreme_srt(pocetak) + " --> " + vreme_srt(kraj) + "\r\n";
            for (int k = 0; k < redova; ++k)
                s += linija_teksta(r) + "\r\n";
        } else {
            s += "{" + std::to_string(pocetak / 40) + "}{" + std::to_string(kraj / 40) + "}";
            for (int k = 0; k < redova; ++k) {
                if (k > 0)
                    s += '|';
                s += linija_teksta(r);
            }
            s += "\r\n";
        }
    }
    zapisi_fajl(izlaz, s);
    std::printf("generated %lld %s entries, %zu bytes: %s\n", n, ime_vrste.c_str(), s.size(), izlaz.c_str());
    return 0;
}

// A file written as any program would, for a save to replace.
void zapisi_bajtove_obicno(const std::string& ime, std::string_view b)
{
    int fd = ::open(ime.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return;
    for (std::size_t upisano = 0; upisano < b.size();) {
        const ssize_t n = ::write(fd, b.data() + upisano, b.size() - upisano);
        if (n <= 0)
            break;
        upisano += static_cast<std::size_t>(n);
    }
    ::fsync(fd);
    ::close(fd);
}

// The bare baseline: read the bytes and count the lines; write the same
// bytes as durably as the writer does. A reference any program could
// write: read(2) into an ordinary heap buffer, none of the program's code.
void osnova(const std::string& ulaz, const std::string& izlaz, double& citanje, double& pisanje, long long& linija)
{
    double t0 = sada();
    std::size_t n = 0;
    std::unique_ptr<char[]> bajtovi;
    int ufd = ::open(ulaz.c_str(), O_RDONLY);
    struct stat st {};
    if (ufd >= 0 && ::fstat(ufd, &st) == 0) {
        bajtovi.reset(new char[static_cast<std::size_t>(st.st_size)]);
        while (n < static_cast<std::size_t>(st.st_size)) {
            ssize_t k = ::read(ufd, bajtovi.get() + n, static_cast<std::size_t>(st.st_size) - n);
            if (k <= 0)
                break;
            n += static_cast<std::size_t>(k);
        }
    }
    if (ufd >= 0)
        ::close(ufd);
    const std::string_view b(bajtovi.get(), n);
    linija = 0;
    for (const char* p = b.data(); (p = static_cast<const char*>(std::memchr(p, '\n', b.data() + b.size() - p))); ++p)
        ++linija;
    citanje = sada() - t0;
    t0 = sada();
    std::string privremeni = izlaz + ".osnova";
    int fd = ::open(privremeni.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        std::size_t upisano = 0;
        while (upisano < b.size()) {
            ssize_t n = ::write(fd, b.data() + upisano, b.size() - upisano);
            if (n <= 0)
                break;
            upisano += static_cast<std::size_t>(n);
        }
        ::fsync(fd);
        ::close(fd);
        ::rename(privremeni.c_str(), izlaz.c_str());
        // The new name lasts once its folder is on disk, as a save's does.
        const std::size_t kosa = izlaz.rfind('/');
        const std::string folder = kosa == std::string::npos ? "." : kosa == 0 ? "/" : izlaz.substr(0, kosa);
        if (const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY); dfd >= 0) {
            ::fsync(dfd);
            ::close(dfd);
        }
    }
    pisanje = sada() - t0;
}

int meri(const std::string& ulaz, std::string izlaz)
{
    const Tvrsta_dokumenta* vrsta = vrsta_fajla(ulaz);
    if (!vrsta) {
        std::fprintf(stderr, "fajl mora imati ekstenziju .srt ili .sub: %s\n", ulaz.c_str());
        return 2;
    }
    // What the program does not open (a pipe, a device, a folder) is
    // refused here with its message, before any baseline: a plain open of a
    // pipe would wait for a writer forever.
    const long long bajtova = static_cast<long long>(ulazni_fajl(ulaz).velicina());
    bool privremen = izlaz.empty();
    if (privremen)
        izlaz = "/tmp/velmora_bench_" + std::to_string(::getpid()) + std::string(vrsta->ekstenzija);
    const double mb = static_cast<double>(bajtova) / 1e6;

    // The bench's own document; its progress goes nowhere, as a read's does
    // without a window.
    Tdokument d;
    progres napredak;
    long long pre = trenutna_memorija();
    resetuj_vrh();
    double t0 = sada();
    vrsta->ucitaj_dokument(d, napredak, ulaz);
    double citanje = sada() - t0;

    // The open chooses the code page as the editor does: from the file's
    // first bytes before the read, then checked against the lines.
    t0 = sada();
    const kodna_strana iz_fajla = prepoznaj_kodnu_stranu_fajla(ulaz);
    const double prepoznavanje_fajla = sada() - t0;
    t0 = sada();
    const kodna_strana kodna = prepoznaj_kodnu_stranu_dokumenta(d.linije, iz_fajla);
    const double prepoznavanje_dokumenta = sada() - t0;
    const double prepoznavanje = prepoznavanje_fajla + prepoznavanje_dokumenta;
    long long vrh_citanja = vrh_memorije() - pre;
    long long posle_citanja = trenutna_memorija() - pre;

    // A save replaces the file it names, and so does the baseline: both
    // find a file of the same size there first, whose pages the system
    // drops when it goes.
    const std::string kopija = procitaj_fajl(ulaz);
    if (::access(izlaz.c_str(), F_OK) != 0)
        zapisi_bajtove_obicno(izlaz, kopija);
    zapisi_bajtove_obicno(izlaz + ".b", kopija);

    resetuj_vrh();
    t0 = sada();
    vrsta->zapamti_dokument(d, napredak, izlaz);
    double pisanje = sada() - t0;
    long long vrh_pisanja = vrh_memorije() - pre;
    int unosa = d.linije.broj();

    bool isti = procitaj_fajl(izlaz) == procitaj_fajl(ulaz);

    double osnova_citanja = 0, osnova_pisanja = 0;
    long long linija = 0;
    osnova(ulaz, izlaz + ".b", osnova_citanja, osnova_pisanja, linija);
    ::unlink((izlaz + ".b").c_str());
    if (privremen)
        ::unlink(izlaz.c_str());

    auto m = [](long long b) { return static_cast<double>(b) / 1e6; };
    std::printf("file            %s\n", ulaz.c_str());
    std::printf("entries         %d\n", unosa);
    std::printf("bytes           %lld (%lld lines)\n", bajtova, linija);
    std::printf("read            %.3f s  %.1f MB/s\n", citanje, mb / citanje);
    std::printf("code page       %s (file's first bytes: %s)\n", ime_kodne_strane(kodna), ime_kodne_strane(iz_fajla));
    std::printf("detection       %.4f s = %.4f file + %.4f lines, %.2f%% of read+detection\n", prepoznavanje,
                prepoznavanje_fajla, prepoznavanje_dokumenta, 100 * prepoznavanje / (citanje + prepoznavanje));
    std::printf("write           %.3f s  %.1f MB/s\n", pisanje, mb / pisanje);
    std::printf("baseline read   %.3f s  %.1f MB/s\n", osnova_citanja, mb / osnova_citanja);
    std::printf("baseline write  %.3f s  %.1f MB/s\n", osnova_pisanja, mb / osnova_pisanja);
    std::printf("ratio read/baseline   %.2f\n", citanje / osnova_citanja);
    std::printf("ratio write/baseline  %.2f\n", pisanje / osnova_pisanja);
    std::printf("document in memory    %.1f MB (%.2f x file)\n", m(posle_citanja), m(posle_citanja) / mb);
    std::printf("peak memory read      %.1f MB (%s)\n", m(vrh_citanja),
                udeo_memorije(vrh_citanja, bajtova, unosa).c_str());
    std::printf("peak memory write     %.1f MB (%s)\n", m(vrh_pisanja),
                udeo_memorije(vrh_pisanja, bajtova, unosa).c_str());
    std::printf("peak memory process   %.1f MB\n", m(vrh_memorije()));
    std::printf("saved file identical  %s\n", isti ? "yes" : "NO");
    return isti ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    // A save cut off while it wrote over a file is finished first.
    for (const std::string& p : dovrsi_zurnale())
        std::fprintf(stderr, "velmora_bench: %s\n", tekst_greske(p).c_str());
    const char* const upotreba = "upotreba:\n  velmora_bench --generate srt|sub N IZLAZ\n"
                                 "  velmora_bench FAJL [--save IZLAZ]\n  velmora_bench --window FAJL\n"
                                 "  velmora_bench --first-open FAJL [--no-huge-pages]\n"
                                 "  velmora_bench --search [BROJ_REDOVA]\n"
                                 "  velmora_bench --recovery FAJL\n"
                                 "  velmora_bench --video [SNIMAK]\n"
                                 "  velmora_bench --waveform FAJL [--threads N] [--dump IZLAZ.csv]\n";
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::printf("%s", upotreba);
        return 0;
    }
    try {
        if (argc == 5 && std::string(argv[1]) == "--generate")
            return generisi(argv[2], std::atoll(argv[3]), argv[4]);
        if ((argc == 2 || argc == 3) && std::string(argv[1]) == "--video")
            return bench_video(argc, argv, argc == 3 ? argv[2] : "");
        if (argc >= 2 && std::string(argv[1]).rfind("--waveform", 0) == 0)
            return bench_talas(argc, argv);
        if (argc == 3 && std::string(argv[1]) == "--window")
            return bench_prozor(argc, argv, argv[2]);
        if ((argc == 2 || argc == 3) && std::string(argv[1]) == "--search")
            return bench_pretraga(argc, argv, argc == 3 ? std::atoll(argv[2]) : 100000000);
        if ((argc == 3 || (argc == 4 && std::string(argv[3]) == "--no-huge-pages")) &&
            std::string(argv[1]) == "--first-open")
            return bench_prvo_otvaranje(argv[2], argc == 4);
        if (argc == 3 && std::string(argv[1]) == "--provera")
            return bench_provera(argc, argv, argv[2]);
        if (argc == 3 && std::string(argv[1]) == "--recovery")
            return bench_oporavak(argv[2]);
        if (argc == 2)
            return meri(argv[1], "");
        if (argc == 4 && std::string(argv[2]) == "--save")
            return meri(argv[1], argv[3]);
    } catch (const std::exception& g) {
        // Every failure reaches the user as its message, also those that
        // are no failure of the program's own (no memory, a length limit).
        std::fprintf(stderr, "%s\n", tekst_greske(g.what()).c_str());
        return 1;
    } catch (...) {
        std::fprintf(stderr, "Nepoznata greska.\n");
        return 1;
    }
    std::fprintf(stderr, "%s", upotreba);
    return 2;
}
