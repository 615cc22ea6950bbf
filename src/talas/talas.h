// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The audio's waveform: min and max of the mono mix per 1 ms bucket, with
// coarser levels for the zoom, built from a media file on background
// threads. Each worker has its own demuxer over one segment of the track,
// started 0.5 s early so that segments join cleanly; a worker done with its
// segment takes the back half of the one with the most left. The build
// scales with the cores and the caller never waits.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct citac_talasa;

// One bucket: the lowest and the highest sample, -1..1 as -32767..32767.
struct par_talasa {
    std::int16_t min = 0;
    std::int16_t max = 0;
};

// The built waveform. Level 0 holds a bucket per millisecond; level n
// holds one per faktor^n ms, each the span of faktor buckets below it.
struct talas {
    static constexpr int faktor = 4;
    static constexpr int broj_nivoa = 7;  // 1 ms .. 4096 ms
    static constexpr long long ms_nivoa(int n) { return 1LL << (2 * n); }

    std::vector<par_talasa> nivoi[broj_nivoa];

    long long trajanje_ms() const { return static_cast<long long>(nivoi[0].size()); }
    // Bytes the buckets take.
    long long memorija() const;
    // Fills levels 1.. over the level-0 buckets [od, do_) (od a multiple of
    // the coarsest bucket), growing them to cover level 0.
    void izgradi_nivoe(long long od, long long do_);
};

// An audio stream of a file: its index among the file's streams and a
// short description for a menu ("1: aac, 2 kanala, 48000 Hz, srp").
struct zvucni_tok {
    int indeks = -1;
    std::string opis;
};
// The file's audio streams; `greska` is set when the file cannot be read.
struct zvuk_fajla {
    std::vector<zvucni_tok> tokovi;
    bool ima_sliku = false;  // a video stream (not a cover picture)
    std::string greska;
};
zvuk_fajla zvucni_tokovi(const std::string& put);

struct opcije_talasa {
    int tok = -1;                          // stream index, -1 for the first audio stream
    int niti = 0;                          // workers; 0 for min(4, cores)
    std::string folder_kesa;               // empty: no cache
    long long granica_kesa = 512LL << 20;  // the cache's files up to this many bytes
    // Called from a worker after each piece it adds (tests use it to act
    // in the middle of a build).
    std::function<void()> pri_napretku;
};

// A build, started by the constructor on a thread of its own. The window
// polls it (napredak, gotova) and draws what is there under citaj.
class gradnja_talasa {
public:
    enum class stanje { radi, gotova, otkazana, greska };

    gradnja_talasa(std::string put, opcije_talasa o = {});
    // Cancels and waits for the workers.
    ~gradnja_talasa();
    gradnja_talasa(const gradnja_talasa&) = delete;
    gradnja_talasa& operator=(const gradnja_talasa&) = delete;

    void otkazi();
    // Waits until the build and its cache write are over.
    void cekaj();

    stanje stanje_gradnje() const { return stanje_.load(std::memory_order_acquire); }
    bool gotova() const { return stanje_gradnje() != stanje::radi; }
    // 0..1 of the track decoded so far.
    double napredak() const;
    // Empty while all is well; else what the user is told (no audio, a
    // damaged stream, a file that shrank).
    std::string poruka() const;
    bool iz_kesa() const { return iz_kesa_.load(std::memory_order_acquire); }
    int niti() const { return niti_.load(std::memory_order_acquire); }
    int tok() const { return tok_.load(std::memory_order_acquire); }

    // Reads the waveform built so far; the workers wait meanwhile, so keep
    // it short (a paint).
    template <class F>
    void citaj(F&& f) const
    {
        std::lock_guard<std::mutex> z(mutex_);
        f(static_cast<const talas&>(talas_));
    }
    // After the build: the waveform, moved out.
    talas uzmi();

private:
    void vodi();
    // Worker r reads its part, then takes the back half of the part with
    // the most left, while that is worth it: a worker on a slower core
    // does not hold up the rest.
    void radi(int r, citac_talasa* otvoren = nullptr);
    bool ukradi(int r);
    struct deo_talasa {
        std::atomic<long long> od{0};
        std::atomic<long long> do_{0};     // max: to the end of the stream
        std::atomic<long long> tekuci{0};  // the start of the piece being read
    };
    void dodaj(long long od, const std::vector<par_talasa>& komad, bool poslednji);
    void javi_gresku(const std::string& p);

    std::string put_;
    opcije_talasa opcije_;
    long long velicina_ = 0;
    std::atomic<stanje> stanje_{stanje::radi};
    std::atomic<bool> otkazano_{false};
    std::atomic<bool> iz_kesa_{false};
    std::atomic<int> niti_{0};
    std::atomic<int> tok_{-1};
    std::atomic<long long> ukupno_ms_{0};
    std::unique_ptr<std::atomic<long long>[]> uradjeno_;
    std::unique_ptr<deo_talasa[]> delovi_;
    std::mutex kradja_;
    std::atomic<int> ostecenih_{0};
    std::atomic<bool> smanjen_{false};
    mutable std::mutex mutex_;
    talas talas_;
    std::string poruka_;
    std::thread vodja_;
};

// A single-thread decode of the stream with every sample thrown away: the
// figure a build is measured against. Returns the seconds of audio decoded,
// or -1 when the file has no such stream.
double samo_dekodiraj(const std::string& put, int tok = -1);
