// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A big SRT file read in stretches at once. Where a file reads with
// canonical times, an entry starts at a non-empty line after an empty one,
// so a thread can find the first entry of its stretch alone. Each thread
// reads its stretch into one block at the file's own offsets and rewrites
// its entries' lines there, in place and never ahead of what it has read,
// so the block of the file's size is all the memory the entries take. A
// thread that meets anything the fast path does not read leaves the rest
// to the sequential reader, which goes on from the last good entry.
#include "un_srt/srt_delovi.h"

#include "platforma/citanje.h"
#include "platforma/liste.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
std::atomic<std::uint64_t> najmanje_za_delove{std::uint64_t{4} << 20};
std::atomic<unsigned> zadate_niti{0};
constexpr unsigned najvise_niti = 4;
constexpr std::size_t najduzi_red = citac_linija::najvise_znakova;  // a line this long is cut
constexpr std::int64_t ceka = -1, nema = -2;
// The file was cut since it was counted: the reader finds its end itself.
struct kratak_fajl {};

// The first CR or LF in [p, e), or e.
const char* prelom(const char* p, const char* e)
{
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    for (; e - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        if (const int m = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf))))
            return p + __builtin_ctz(static_cast<unsigned>(m));
    }
#endif
    while (p < e && *p != '\r' && *p != '\n')
        ++p;
    return p;
}

bool je_prelom(char c)
{
    return c == '\r' || c == '\n';
}

// One thread's stretch [od, do_) and what it built there.
struct deo {
    std::uint64_t od = 0, do_ = 0;
    // Its first entry's start once found (ceka before, nema when none).
    std::atomic<std::int64_t> pocetak{ceka};
    bool dobar = false;
    std::uint64_t kraj = 0;     // where it stopped: the next stretch's first entry
    std::uint64_t upisano = 0;  // the end of its last entry line
    std::uint64_t linija = 0;   // lines from its start (the file's start for the first) to kraj
    std::size_t zivih = 0;
    uzastopni_redovi redovi;
    niz_vrednosti<std::uint8_t> koraci;
    std::vector<std::uint32_t> duzine;

    void objavi(std::int64_t p)
    {
        pocetak.store(p, std::memory_order_release);
        pocetak.notify_all();
    }
    std::int64_t sacekaj_pocetak()
    {
        std::int64_t p;
        while ((p = pocetak.load(std::memory_order_acquire)) == ceka)
            pocetak.wait(ceka, std::memory_order_acquire);
        return p;
    }
};

// The first entry start in [od, e) of a text whose byte od - 1 is `pre`:
// the line through od - 1 is dropped (it may have begun before), then the
// first non-empty line whose line before is empty. nema when none begins
// there whose bytes before e tell it.
std::int64_t prvi_pocetak(const char* b, std::uint64_t od, std::uint64_t e, char pre)
{
    std::uint64_t i = od;
    // Moves i past the line that holds it; false when the bytes before e
    // do not tell where that line ends.
    auto preko_reda = [&] {
        const char* p = prelom(b + i, b + e);
        if (p == b + e || (*p == '\r' && p + 1 == b + e))
            return false;
        i = static_cast<std::uint64_t>(p - b) + 1;
        if (*p == '\r' && b[i] == '\n')
            ++i;
        return true;
    };
    if (pre == '\r') {
        if (i >= e)
            return nema;
        if (b[i] == '\n')
            ++i;
    } else if (pre != '\n' && !preko_reda()) {
        return nema;
    }
    bool posle_praznog = false;
    while (i < e) {
        if (!je_prelom(b[i])) {
            if (posle_praznog)
                return static_cast<std::int64_t>(i);
            if (!preko_reda())
                return nema;
            posle_praznog = false;
            continue;
        }
        if (b[i] == '\r') {
            if (i + 1 >= e)
                return nema;
            i += b[i + 1] == '\n' ? 2 : 1;
        } else {
            ++i;
        }
        posle_praznog = true;
    }
    return nema;
}

// The stretch's bytes are read in pieces of this size, each built while it
// is in the cache.
constexpr std::size_t komad = std::size_t{1} << 18;

// Builds the entries of a stretch from its first entry start to the next
// stretch's, as the sequential reader builds them on its fast path. Bytes
// at or after the next stretch's start are read only once that stretch has
// found its first entry (its bytes are then in); bytes from that entry on
// are the next thread's, never touched. The entry lines are written where
// the file's lines were, never past the line being read. False off the
// fast path.
bool gradi(ulazni_fajl& fajl, char* b, deo& d, deo& sledeci, std::uint64_t pocetak, std::uint64_t procitano)
{
    // Lines end before `granica`, first the end of what was read of the
    // stretch; `konacna` once it is the next stretch's first entry.
    std::uint64_t granica = procitano, r = pocetak, w = pocetak;
    bool konacna = false;
    auto prosiri = [&] {
        if (granica < d.do_) {
            // The next piece, read while the one before is still in the cache.
            const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(komad, d.do_ - granica));
            if (fajl.procitaj(granica, b + granica, n) != n)
                return false;
            granica += n;
            return true;
        }
        if (konacna)
            return false;
        const std::int64_t p = sledeci.sacekaj_pocetak();
        if (p < 0 || static_cast<std::uint64_t>(p) < granica)
            return false;
        granica = static_cast<std::uint64_t>(p);
        konacna = true;
        return true;
    };
    // 1: the byte at r is there; 0: r is the next stretch's first entry; -1: off the path.
    auto pogledaj = [&]() -> int {
        while (r >= granica) {
            if (konacna)
                return r == granica ? 0 : -1;
            if (!prosiri())
                return -1;
        }
        return 1;
    };
    // The line at r, which starts before granica.
    std::uint64_t linija = 0, poc_reda = 0;
    const char* red = nullptr;
    std::size_t duz = 0;
    auto sledeca = [&]() -> bool {
        if (pogledaj() != 1)
            return false;
        for (;;) {
            const char* p = prelom(b + r, b + granica);
            // A CR at the last byte known may begin a CR LF; at the next
            // entry's start it is a CR alone.
            if (p == b + granica || (*p == '\r' && p + 1 == b + granica && !konacna)) {
                if (!prosiri())
                    return false;
                continue;
            }
            red = b + r;
            poc_reda = r;
            duz = static_cast<std::size_t>(p - red);
            if (duz >= najduzi_red)
                return false;
            r = static_cast<std::uint64_t>(p - b) + 1;
            if (*p == '\r' && r < granica && b[r] == '\n')
                ++r;
            ++linija;
            return true;
        }
    };
    // Empty lines up to a non-empty one: 1, or 0 at the next stretch's first entry.
    auto preskoci_prazne = [&]() -> int {
        for (;;) {
            const int s = pogledaj();
            if (s <= 0)
                return s;
            if (!je_prelom(b[r]))
                return 1;
            if (!sledeca())
                return -1;
        }
    };
    std::uint64_t prijavljeno = 0;  // lines told with the entries so far
    int s = preskoci_prazne();      // only the file's first stretch has empty lines here
    while (s == 1) {
        const std::uint64_t poc_unosa = w;
        if (!sledeca() || !sledeca())  // the number line, never read; the time line
            return false;
        char vremena[20];
        if (!kanonska_vremena(std::string_view(red, duz), vremena))
            return false;
        std::memcpy(b + w, vremena, 20);
        w += 20;
        d.duzine.clear();
        for (;;) {
            if (!sledeca())
                return false;
            if (duz == 0)
                break;
            if (!d.duzine.empty())
                b[w++] = '|';
            std::memmove(b + w, red, duz);
            w += duz;
            d.duzine.push_back(static_cast<std::uint32_t>(duz));
        }
        const std::uint64_t duz_unosa = w - poc_unosa;
        if (duz_unosa > najduza_stavka)
            return false;
        s = preskoci_prazne();
        if (s < 0)
            return false;
        // An entry after an empty line that starts in the next stretch is
        // that stretch's first.
        if (s == 1 && poc_reda >= d.do_)
            return false;
        const std::uint64_t korak = linija - prijavljeno;
        if (korak > UINT8_MAX)
            return false;
        prijavljeno = linija;
        d.redovi.duzine.push_back(static_cast<std::uint16_t>(duz_unosa));
        d.koraci.push_back(static_cast<std::uint8_t>(korak));
        d.zivih += duz_unosa;
    }
    if (s < 0)
        return false;
    d.kraj = r;
    d.upisano = w;
    d.linija = linija;
    return true;
}
}  // namespace

void srt_postavi_delove(std::uint64_t najmanje, unsigned niti)
{
    najmanje_za_delove.store(najmanje);
    zadate_niti.store(niti);
}

bool srt_za_delove(std::uint64_t kraj)
{
    return kraj >= najmanje_za_delove.load() && kraj >= 64;
}

srt_delovi srt_procitaj_delove(ulazni_fajl& fajl, std::uint64_t kraj)
{
    srt_delovi ishod;
    if (!srt_za_delove(kraj))
        return ishod;
    unsigned n = zadate_niti.load();
    if (n == 0) {
        const unsigned hw = std::thread::hardware_concurrency();
        n = std::clamp(hw > 1 ? hw - 1 : 1u, 1u, najvise_niti);
    }
    // n stretches of one size and a last one of an eighth of that, which
    // the reader takes line by line after the others: it only waits
    // meanwhile, and a last stretch of half a stretch took it 12 ms of a
    // 85 ms read of 1,000,000 entries, against 5 ms.
    const std::uint64_t duz = kraj * 8 / (8 * n + 1);
    std::vector<deo> delovi(n + 1);
    for (unsigned k = 0; k <= n; ++k) {
        delovi[k].od = duz * k;
        delovi[k].do_ = k == n ? kraj : duz * (k + 1);
    }
    try {
        ishod.blok.rezervisi(static_cast<std::size_t>(kraj));
    } catch (const std::bad_alloc&) {
        return ishod;
    }
    char* const b = ishod.blok.data();
    // Thread k reads its stretch, finds its first entry and builds from it;
    // the last stretch's thread only reads and finds.
    auto radi = [&](unsigned k) {
        deo& d = delovi[k];
        try {
            const std::size_t n_deo = static_cast<std::size_t>(d.do_ - d.od);
            // Only as much is read as the first entry needs; the rest of a
            // stretch comes in pieces as it is built, the last one's not at all.
            std::size_t procitano = 0;
            std::int64_t p = k == 0 ? 0 : nema;
            char pre = '\n';
            if (k > 0 && fajl.procitaj(d.od - 1, &pre, 1) != 1)
                throw kratak_fajl{};
            for (std::size_t zeli = std::min(n_deo, komad);;) {
                if (fajl.procitaj(d.od + procitano, b + d.od + procitano, zeli - procitano) != zeli - procitano)
                    throw kratak_fajl{};
                procitano = zeli;
                if (k > 0)
                    p = prvi_pocetak(b, d.od, d.od + procitano, pre);
                if (p >= 0 || procitano == n_deo)
                    break;
                zeli = n_deo;
            }
            d.objavi(p);
            if (k < n && p >= 0) {
                d.redovi.od = static_cast<std::uint64_t>(p);
                d.redovi.duzine.rezervisi(n_deo / 64);
                d.koraci.rezervisi(n_deo / 64);
                d.dobar = gradi(fajl, b, d, delovi[k + 1], static_cast<std::uint64_t>(p), d.od + procitano);
            }
        } catch (...) {
            if (d.pocetak.load() == ceka)
                d.objavi(nema);
            d.dobar = false;
        }
    };
    {
        std::vector<std::jthread> niti;
        for (unsigned k = 0; k <= n; ++k) {
            try {
                niti.emplace_back(radi, k);
            } catch (const std::system_error&) {
                // No thread to be had: this stretch and the ones after are left to the reader.
                for (unsigned j = k; j <= n; ++j)
                    delovi[j].objavi(nema);
                break;
            }
        }
    }
    unsigned j = 0;
    while (j < n && delovi[j].dobar)
        ++j;
    if (j == 0) {
        ishod.blok.oslobodi();
        return ishod;
    }
    const deo& poslednji = delovi[j - 1];
    ishod.bajtova = static_cast<std::size_t>(poslednji.upisano);
    ishod.blok.dodaj_upisane(ishod.bajtova);
    // The dead bytes between two stretches' entries give their pages back.
    for (unsigned k = 0; k + 1 < j; ++k)
        ishod.blok.zaboravi_deo(static_cast<std::size_t>(delovi[k].upisano), static_cast<std::size_t>(delovi[k].kraj));
    ishod.od = poslednji.kraj;
    ishod.duzine = poslednji.duzine;
    for (unsigned k = 0; k < j; ++k) {
        ishod.linija += delovi[k].linija;
        ishod.zivih += delovi[k].zivih;
        ishod.unosa += delovi[k].redovi.duzine.size();
        ishod.redovi.push_back(std::move(delovi[k].redovi));
        ishod.koraci.push_back(std::move(delovi[k].koraci));
        ishod.linija_dela.push_back(delovi[k].linija);
    }
    return ishod;
}
