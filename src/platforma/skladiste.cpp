// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platforma/skladiste.h"

#include "platforma/greske.h"

#include <algorithm>
#include <cstring>
#include <new>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {
// Bit k set: byte k of p is a CR, an LF or a NUL (n <= 64 bytes). Sixteen
// bytes are compared with all three at once: one pass over the text, and a
// line costs a bit, not a call.
std::uint64_t oznake(const char* p, std::size_t n)
{
#if defined(__SSE2__)
    if (n == 64) {
        const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), nul = _mm_setzero_si128();
        std::uint64_t m = 0;
        for (int k = 0; k < 4; ++k) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
            const __m128i e = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)),
                                           _mm_cmpeq_epi8(v, nul));
            m |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(e))) << (16 * k);
        }
        return m;
    }
#endif
    std::uint64_t m = 0;
    for (std::size_t k = 0; k < n; ++k)
        if (p[k] == '\r' || p[k] == '\n' || p[k] == '\0')
            m |= std::uint64_t{1} << k;
    return m;
}

[[noreturn]] void preko_granice()
{
    throw greska("Lista ne moze da primi vise od 1 TiB teksta");
}
}  // namespace

// Blocks of 1 MiB and more get pages of their own, whatever malloc's own
// threshold has become: only then does growing one move page tables instead
// of copying it into fresh pages beside the old ones.
void* promeni_blok(void* p, std::size_t stari, std::size_t& bajtova, std::size_t sacuvaj, bool& mapiran)
{
#if defined(__linux__)
    static const std::size_t strana = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    constexpr std::size_t prag = std::size_t{1} << 20;
    if (bajtova >= prag) {
        bajtova = (bajtova + strana - 1) / strana * strana;
        void* n;
        if (mapiran) {
            n = ::mremap(p, stari, bajtova, MREMAP_MAYMOVE);
        } else {
            n = ::mmap(nullptr, bajtova, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (n != MAP_FAILED) {
                // Big pages: a hundred million references fault in a few
                // hundred steps instead of two hundred thousand.
                ::madvise(n, bajtova, MADV_HUGEPAGE);
                if (sacuvaj)
                    std::memcpy(n, p, sacuvaj);
                std::free(p);
            }
        }
        if (n == MAP_FAILED)
            throw std::bad_alloc();
        mapiran = true;
        return n;
    }
    if (mapiran) {
        void* n = std::malloc(bajtova);
        if (!n)
            throw std::bad_alloc();
        std::memcpy(n, p, std::min(sacuvaj, bajtova));
        ::munmap(p, stari);
        mapiran = false;
        return n;
    }
#else
    (void)stari;
    (void)sacuvaj;
    (void)mapiran;
#endif
    void* n = std::realloc(p, bajtova);
    if (!n && bajtova)
        throw std::bad_alloc();
    return n;
}

void oslobodi_blok(void* p, std::size_t bajtova, bool mapiran)
{
#if defined(__linux__)
    if (mapiran) {
        ::munmap(p, bajtova);
        return;
    }
#else
    (void)bajtova;
    (void)mapiran;
#endif
    std::free(p);
}

// Measured on a VM that hands freed memory back to its host (1,000,000 and
// 10,000,000 entries, a fresh process after 6 s idle, then a repeat): with
// big pages the first open is 2 to 5 times slower than without (zeroing
// fresh 2 MiB pages the host must find again: 10M SRT 3.9-5.3 s against
// 1.6-1.9 s), but every open after it is 25 % to twice as fast (10M SUB
// 0.43-0.46 s against 0.80-0.97 s). Without them only for the file's bytes,
// the references keeping theirs, changes the same. Giving up more than a
// tenth of every later open for the first one is no trade, so big pages stay.
void trazi_velike_strane(const void* p, std::size_t bajtova)
{
#if defined(__linux__)
    if (bajtova < (std::size_t{8} << 20))
        return;
    constexpr std::uintptr_t velika = std::uintptr_t{2} << 20;
    const auto od = (reinterpret_cast<std::uintptr_t>(p) + velika - 1) & ~(velika - 1);
    const auto do_ = (reinterpret_cast<std::uintptr_t>(p) + bajtova) & ~(velika - 1);
    if (do_ > od)
        ::madvise(reinterpret_cast<void*>(od), do_ - od, MADV_HUGEPAGE);
#else
    (void)p;
    (void)bajtova;
#endif
}

void skladiste_linija::isprazni()
{
    // Small buffers are emptied and refilled once per entry: keep their
    // memory. Big ones (a whole file) give it back.
    std::string().swap(arena_);
    dodatak_.clear();
    if (dodatak_.capacity() > (1u << 16))
        std::string().swap(dodatak_);
    if (refs_.kapacitet() > 4096)
        refs_.oslobodi();
    else
        refs_.isprazni();
    duge_.clear();
    pocetak_dodatka_ = 0;
    glava_ = 0;
    zivo_ = 0;
    nova_ = 0;
}

void skladiste_linija::rezervisi(std::size_t linija, std::size_t bajtova)
{
    mesto_pred_velikim(bajtova);
    refs_.rezervisi(refs_.size() + linija);
    dodatak_.reserve(dodatak_.size() + bajtova);
    // A big room (a timing tool's new lines) faults in as the references do.
    trazi_velike_strane(dodatak_.data(), dodatak_.capacity());
}

skladiste_linija::prepis_linija skladiste_linija::pripremi_prepis(std::size_t menja_duzinu, std::size_t starih,
                                                                  std::size_t novih) const
{
    prepis_linija p;
    if (menja_duzinu == 0)
        return p;
    p.menja_duzinu = true;
    // All lines go to one block when the dead bytes would then be as many
    // as the live ones, the rule of a compaction: the next edit would copy
    // them all anyway, with the old blocks still held.
    const std::size_t mrtvih = arena_.size() + dodatak_.size() - zivo_;
    p.sve = mrtvih + starih >= zivo_ - starih + novih;
    const std::size_t bajtova = p.sve ? zivo_ - starih + novih : dodatak_.size() + novih;
    if (bajtova > najvise_bajtova - (p.sve ? 0 : pocetak_dodatka_))
        preko_granice();
    // Room that is not written to costs no memory: the additions' dead
    // bytes are counted in and never touched.
    p.blok.reserve(bajtova);
    trazi_velike_strane(p.blok.data(), p.blok.capacity());
    return p;
}

std::size_t skladiste_linija::zauzeto() const
{
    // A long line's entry costs about a node of the map.
    return arena_.capacity() + dodatak_.capacity() + refs_.kapacitet() * sizeof(std::uint64_t) +
           duge_.size() * 4 * sizeof(std::uint64_t) + duge_.bucket_count() * sizeof(void*);
}

void skladiste_linija::pocni_dodatke_od(std::uint64_t pomak)
{
    if (dodatak_.empty() && pomak >= arena_.size() && pomak <= najvise_bajtova)
        pocetak_dodatka_ = pomak;
}

std::size_t skladiste_linija::duzina(std::uint64_t r) const
{
    return (r & duga) == duga ? duzina_duge(r >> bitova_duzine) : static_cast<std::size_t>(r & duga);
}

std::uint64_t skladiste_linija::ref(std::uint64_t poc, std::size_t duz)
{
    if (duz < duga)
        return poc << bitova_duzine | duz;
    duge_[poc] = duz;
    return poc << bitova_duzine | duga;
}

void skladiste_linija::zaboravi(std::uint64_t r)
{
    zivo_ -= duzina(r);
    if ((r & duga) == duga)
        duge_.erase(r >> bitova_duzine);
}

std::uint64_t skladiste_linija::upisi(std::string_view s)
{
    const std::uint64_t poc = pocetak_dodatka_ + dodatak_.size();
    if (s.size() > najvise_bajtova - poc)
        preko_granice();
    const char* a = dodatak_.data();
    if (!s.empty() && s.data() >= a && s.data() < a + dodatak_.size()) {
        // The text lies in our own additions, which may move while they grow.
        std::size_t od = static_cast<std::size_t>(s.data() - a);
        dodatak_.reserve(dodatak_.size() + s.size());
        dodatak_.append(dodatak_, od, s.size());
    } else {
        dodatak_.append(s);
    }
    zivo_ += s.size();
    return ref(poc, s.size());
}

void skladiste_linija::zavrsi_novu()
{
    const std::size_t duz = nova_;
    const std::uint64_t poc = pocetak_dodatka_ + dodatak_.size() - duz;
    if (poc > najvise_bajtova || duz > najvise_bajtova - poc)
        preko_granice();
    nova_ = 0;
    zivo_ += duz;
    refs_.push_back(ref(poc, duz));
}

void skladiste_linija::dodaj(std::string_view s)
{
    const std::uint64_t r = upisi(s);
    refs_.push_back(r);
}

void skladiste_linija::otvori_prazninu(std::size_t k)
{
    refs_.otvori(0, k);
    glava_ += k;
}

// A file of 1 MiB or more holds about veliki_spisak lines or more.
void skladiste_linija::mesto_pred_velikim(std::uint64_t bajtova)
{
    if (refs_.size() == 0 && bajtova >= veliki_spisak * 16)
        otvori_prazninu(4096);
}

void skladiste_linija::umetni(std::size_t i, std::string_view s)
{
    const std::uint64_t r = upisi(s);
    const std::size_t n = broj();
    if (i == 0 || i < n / 2) {
        if (glava_ == 0 && n >= veliki_spisak)
            otvori_prazninu(n / 64);
        if (glava_ > 0) {
            std::uint64_t* d = refs_.data() + glava_;
            std::memmove(d - 1, d, i * sizeof(std::uint64_t));
            --glava_;
            refs_[glava_ + i] = r;
            return;
        }
    }
    refs_.umetni(glava_ + i, r);
}

void skladiste_linija::obrisi(std::size_t i)
{
    zaboravi(refs_[glava_ + i]);
    if (i == 0 || i < broj() / 2) {
        std::uint64_t* d = refs_.data() + glava_;
        std::memmove(d + 1, d, i * sizeof(std::uint64_t));
        ++glava_;
        if (glava_ == refs_.size()) {
            refs_.isprazni();
            arena_.clear();
            dodatak_.clear();
            duge_.clear();
            pocetak_dodatka_ = 0;
            glava_ = 0;
            zivo_ = 0;
            return;
        }
        if (glava_ >= 4096 && glava_ * 2 >= refs_.size()) {
            // A list used as a queue drops its dead front now and then.
            refs_.obrisi_pocetak(glava_);
            glava_ = 0;
        }
        // Reading a buffer from its front frees nothing early: rewriting the
        // rest would only copy what is about to be read and dropped.
        if (i == 0)
            return;
    } else if (glava_ + i + 1 == refs_.size()) {
        refs_.pop_back();
    } else {
        refs_.obrisi(glava_ + i);
    }
    mozda_sazmi();
}

void skladiste_linija::zameni(std::size_t i, std::string_view s)
{
    const std::uint64_t r = upisi(s);
    zaboravi(refs_[glava_ + i]);
    refs_[glava_ + i] = r;
    mozda_sazmi();
}

void skladiste_linija::skrati(std::size_t i, std::size_t duzina)
{
    std::uint64_t& r = refs_[glava_ + i];
    const std::uint64_t poc = r >> bitova_duzine;
    zaboravi(r);
    zivo_ += duzina;
    r = ref(poc, duzina);
}

// Replaced and deleted lines leave dead bytes behind; once they outweigh the
// live ones everything is rewritten into one block, which keeps every change
// amortised O(1).
void skladiste_linija::mozda_sazmi()
{
    std::size_t ukupno = arena_.size() + dodatak_.size();
    if (ukupno < (1u << 20) || ukupno / 2 < zivo_)
        return;
    std::string nova;
    nova.reserve(zivo_);
    std::unordered_map<std::uint64_t, std::size_t> duge;
    const std::size_t n = broj();
    // Reference k is rewritten only after reference glava_ + k was read.
    for (std::size_t k = 0; k < n; ++k) {
        std::string_view l = linija(k);
        std::uint64_t r = nova.size() << bitova_duzine;
        if (l.size() < duga) {
            r |= l.size();
        } else {
            duge[nova.size()] = l.size();
            r |= duga;
        }
        refs_[k] = r;
        nova.append(l);
    }
    while (refs_.size() > n)
        refs_.pop_back();
    std::string().swap(arena_);
    // Swapped, not moved into: a few live bytes would be copied into the
    // old block, which would then stay.
    dodatak_.swap(nova);
    duge_ = std::move(duge);
    pocetak_dodatka_ = 0;
    glava_ = 0;
}

std::size_t skladiste_linija::ucitaj_bajtove(std::string&& sadrzaj, std::size_t najvise)
{
    isprazni();
    if (sadrzaj.size() > najvise_bajtova)
        preko_granice();
    arena_ = std::move(sadrzaj);
    mesto_pred_velikim(arena_.size());
    deljenje_ = {};
    deljenje_.najvise = najvise;
    return podeli_pristiglo(true);
}

std::string& skladiste_linija::pocni_ucitavanje(std::size_t bajtova, std::size_t najvise)
{
    isprazni();
    if (bajtova > najvise_bajtova)
        preko_granice();
    arena_.reserve(bajtova);
    // A big file's bytes in big pages, as a file read whole gets them.
    trazi_velike_strane(arena_.data(), arena_.capacity());
    mesto_pred_velikim(bajtova);
    deljenje_ = {};
    deljenje_.najvise = najvise;
    return arena_;
}

std::size_t skladiste_linija::podeli_pristiglo(bool sve)
{
    if (arena_.size() > najvise_bajtova)
        preko_granice();
    deljenje& d = deljenje_;
    const char* p = arena_.data();
    std::size_t kraj = std::min(arena_.size(), d.kraj);
    auto red = [&](std::size_t poc, std::size_t duz) {
        if (duz > d.najvise && d.prvi_predug == SIZE_MAX)
            d.prvi_predug = broj();
        refs_.push_back(ref(poc, duz));
        zivo_ += duz;
    };
    // Before the end only whole blocks with a byte after them: the byte
    // after a CR tells whether an LF belongs to it.
    const std::size_t do_bloka = sve ? kraj : kraj > 64 ? (kraj - 1) / 64 * 64 : 0;
    // i is where the next line starts; a mark before it is the LF of a
    // CR LF already taken.
    for (; d.blok < do_bloka && d.kraj == SIZE_MAX; d.blok += 64) {
        const std::size_t blok = d.blok;
        for (std::uint64_t m = oznake(p + blok, std::min<std::size_t>(64, kraj - blok)); m; m &= m - 1) {
            const std::size_t j = blok + static_cast<std::size_t>(__builtin_ctzll(m));
            if (j < d.i)
                continue;
            if (p[j] == '\0') {
                kraj = d.kraj = j;
                break;
            }
            red(d.i, j - d.i);
            d.i = j + 1;
            if (p[j] == '\r' && d.i < kraj && p[d.i] == '\n')
                ++d.i;
        }
    }
    if (!sve)
        return SIZE_MAX;
    if (d.i < kraj)
        red(d.i, kraj - d.i);
    arena_.resize(kraj);
    pocetak_dodatka_ = kraj;
    refs_.stegni();
    const std::size_t predug = d.prvi_predug;
    deljenje_ = {};
    return predug;
}

std::string skladiste_linija::spojeno_crlf() const
{
    std::string s;
    s.reserve(zivo_ + 2 * broj());
    for (std::size_t k = 0; k < broj(); ++k) {
        s.append(linija(k));
        s += "\r\n";
    }
    return s;
}
