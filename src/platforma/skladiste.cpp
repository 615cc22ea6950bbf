// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platforma/skladiste.h"

#include "platforma/greske.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <new>
#include <thread>
#include <vector>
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

// Big blocks get pages of the usual size, faulted in before they are
// written: by a few threads at once for a file's bytes, by a helper thread
// a step ahead of a fill. Measured on a VM that hands freed memory back to
// its host, a fresh process after 6 s idle and then a repeat in it
// (100,000 to 10,000,000 entries, medians of 3 on an idle machine): fresh
// 2 MiB pages cost about 2.5 ms per MiB there, since the host must find
// each of their pages again, while small pages come from memory it still
// holds. With big pages the first open was 2.7 to 5.7 times slower than
// the repeat (10,000,000 SUB entries 2.98 s against 0.53 s, 1,000,000 SRT
// 0.44 s against 0.14 s); small pages faulted one by one as they are
// written cost a quarter to twice as much on every open. Faulted in ahead,
// off the reading thread, the first open is within a sixth of the repeat
// (10,000,000 SUB 0.51 s against 0.44 s, 1,000,000 SRT 0.12 s against
// 0.12 s), and the repeat is as fast as with big pages or faster (at most
// 8 % slower: 10,000,000 SRT 1.21 s against 1.12 s).
namespace {
constexpr std::size_t velik_blok = std::size_t{8} << 20;
constexpr std::size_t korak_pripreme = std::size_t{2} << 20;

#if defined(__linux__)
std::size_t velicina_strane()
{
    static const std::size_t s = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return s;
}

// The whole pages of [p, p + n).
bool cele_strane(void*& p, std::size_t& n)
{
    const std::uintptr_t s = velicina_strane();
    const std::uintptr_t od = (reinterpret_cast<std::uintptr_t>(p) + s - 1) & ~(s - 1);
    const std::uintptr_t do_ = (reinterpret_cast<std::uintptr_t>(p) + n) & ~(s - 1);
    if (do_ <= od)
        return false;
    p = reinterpret_cast<void*>(od);
    n = do_ - od;
    return true;
}

// Faults pages in writable without writing them; a system without the
// request leaves them to fault in as they are written.
void popuni(void* p, std::size_t n)
{
    if (cele_strane(p, n))
        ::madvise(p, n, MADV_POPULATE_WRITE);
}

// A few threads that take jobs in turn; they live as long as the process,
// so a read wakes them instead of starting threads of its own.
class pomocnici {
public:
    static constexpr unsigned najvise = 4;
    static pomocnici* svi()
    {
        // Made once; a process that cannot start a thread faults its pages
        // in as it writes them.
        static pomocnici* p = [] {
            auto* h = new pomocnici;
            const unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, najvise);
            try {
                for (unsigned k = 0; k < n; ++k) {
                    std::thread([h] { h->radi(); }).detach();
                    ++h->niti_;
                }
            } catch (const std::exception&) {
            }
            return h->niti_ ? h : nullptr;
        }();
        return p;
    }
    unsigned niti() const { return niti_; }
    void dodaj(std::function<void()> posao)
    {
        {
            std::lock_guard<std::mutex> z(m_);
            poslovi_.push_back(std::move(posao));
        }
        cv_.notify_one();
    }

private:
    void radi()
    {
        for (;;) {
            std::function<void()> posao;
            {
                std::unique_lock<std::mutex> b(m_);
                cv_.wait(b, [this] { return !poslovi_.empty(); });
                posao = std::move(poslovi_.front());
                poslovi_.pop_front();
            }
            posao();
        }
    }
    unsigned niti_ = 0;
    std::mutex m_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> poslovi_;
};
#endif
}  // namespace

// Shared with the jobs, which may start after the owner is done.
struct priprema_strana::stanje {
    char* p = nullptr;
    std::size_t bajtova = 0;
    std::atomic<std::size_t> sledeci{0};
    std::atomic<int> u_toku{0};
    // The steps are taken in order from the front, so the owner, writing
    // from there too, finds them in or faults them in beside the threads.
    void radi()
    {
#if defined(__linux__)
        for (;;) {
            u_toku.fetch_add(1);
            const std::size_t od = sledeci.fetch_add(korak_pripreme);
            if (od < bajtova)
                popuni(p + od, std::min(korak_pripreme, bajtova - od));
            if (u_toku.fetch_sub(1) == 1)
                u_toku.notify_all();
            if (od >= bajtova)
                return;
        }
#endif
    }
};

priprema_strana::priprema_strana(void* p, std::size_t bajtova)
{
#if defined(__linux__)
    pomocnici* h = bajtova >= velik_blok ? pomocnici::svi() : nullptr;
    if (!h)
        return;
    s_ = std::make_shared<stanje>();
    s_->p = static_cast<char*>(p);
    s_->bajtova = bajtova;
    // Faulting pages in is the kernel's work, which runs on every core at
    // once; four threads take a big file's pages at several GiB/s.
    for (unsigned k = 0; k < h->niti(); ++k)
        h->dodaj([s = s_] { s->radi(); });
#else
    (void)p;
    (void)bajtova;
#endif
}

priprema_strana::~priprema_strana()
{
    if (!s_)
        return;
    // The owner is done with the block: the steps left need no helper.
    s_->sledeci.store(s_->bajtova);
    for (int n; (n = s_->u_toku.load()) != 0;)
        s_->u_toku.wait(n);
}

void pripremi_strane_uskoro(void* p, std::size_t bajtova)
{
#if defined(__linux__)
    if (pomocnici* h = pomocnici::svi())
        h->dodaj([p, bajtova] { popuni(p, bajtova); });
#else
    (void)p;
    (void)bajtova;
#endif
}

// A step ahead of the fill at `upisano`, only in a big block: there the
// step's pages fault in on the helper while the fill writes the ones before.
void skladiste_linija::ispred_punjenja::posle_upisa(char* p, std::size_t upisano, std::size_t kapacitet)
{
    if (kapacitet < velik_blok) {
        granica = kapacitet;
        return;
    }
    if (p != blok) {
        blok = p;
        do_ = upisano;
    }
    const std::size_t kraj = std::min(kapacitet, std::max(do_, upisano) + 2 * korak_pripreme);
    if (kraj > do_)
        pripremi_strane_uskoro(p + do_, kraj - do_);
    do_ = kraj;
    granica = kraj == kapacitet ? kapacitet : kraj - korak_pripreme;
}

template <>
void niz_vrednosti<char>::zaboravi_deo(std::size_t od, std::size_t do_)
{
#if defined(__linux__)
    static const std::size_t strana = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t a = (od + strana - 1) / strana * strana, b = do_ / strana * strana;
    if (mapiran_ && a < b)
        ::madvise(p_ + a, b - a, MADV_DONTNEED);
#else
    (void)od;
    (void)do_;
#endif
}

void skladiste_linija::preuzmi_blok(niz_vrednosti<char>&& blok, std::size_t bajtova, uzastopni_redovi* delovi,
                                    std::size_t delova, std::size_t zivih)
{
    arena_ = std::move(blok);
    arena_.skrati_na(bajtova);
    arena_.stegni();
    pocetak_dodatka_ = bajtova;
    zivo_ = zivih;
    for (std::size_t k = 0; k < delova; ++k) {
        niz_vrednosti<std::uint16_t>& d = delovi[k].duzine;
        std::uint64_t* q = refs_.mesto_za(d.size());
        std::uint64_t poc = delovi[k].od;
        for (std::size_t i = 0; i < d.size(); ++i) {
            q[i] = poc << bitova_duzine | d[i];
            poc += d[i];
        }
        refs_.dodaj_upisane(d.size());
        d.oslobodi();
        pripremi_ispred_refs();
    }
}

void skladiste_linija::isprazni()
{
    // Small buffers are emptied and refilled once per entry: keep their
    // memory. Big ones (a whole file) give it back.
    arena_.oslobodi();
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
    ispred_dodatka_ = {};
    ispred_refs_ = {};
}

void skladiste_linija::rezervisi(std::size_t linija, std::size_t bajtova)
{
    mesto_pred_velikim(bajtova);
    refs_.rezervisi(refs_.size() + linija);
    dodatak_.reserve(dodatak_.size() + bajtova);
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
    return p;
}

std::size_t skladiste_linija::zauzeto() const
{
    // A long line's entry costs about a node of the map.
    return arena_.kapacitet() + dodatak_.capacity() + refs_.kapacitet() * sizeof(std::uint64_t) +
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
    if (dodatak_.size() >= ispred_dodatka_.granica) [[unlikely]]
        ispred_dodatka_.posle_upisa(dodatak_.data(), dodatak_.size(), dodatak_.capacity());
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
    if (dodatak_.size() >= ispred_dodatka_.granica) [[unlikely]]
        ispred_dodatka_.posle_upisa(dodatak_.data(), dodatak_.size(), dodatak_.capacity());
    pripremi_ispred_refs();
}

void skladiste_linija::dodaj(std::string_view s)
{
    const std::uint64_t r = upisi(s);
    refs_.push_back(r);
    pripremi_ispred_refs();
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

// The references of a big file's lines get room for a line in 32 bytes at
// once. That room is pages of its own, which cost nothing until written,
// so its fill is faulted in ahead from the first line on; grown in steps,
// every page of it faulted in on the reading thread, under the helpers
// faulting in the file's own pages, and the read took twice as long.
void skladiste_linija::mesto_za_ucitavanje(std::uint64_t bajtova)
{
    if (refs_.size() == 0 && bajtova >= veliki_spisak * 16)
        refs_.rezervisi(4096 + bajtova / 32);
    mesto_pred_velikim(bajtova);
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
            arena_.isprazni();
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
    arena_.oslobodi();
    // Swapped, not moved into: a few live bytes would be copied into the
    // old block, which would then stay.
    dodatak_.swap(nova);
    ispred_dodatka_ = {};
    duge_ = std::move(duge);
    pocetak_dodatka_ = 0;
    glava_ = 0;
}

std::size_t skladiste_linija::ucitaj_bajtove(std::string&& sadrzaj, std::size_t najvise)
{
    isprazni();
    if (sadrzaj.size() > najvise_bajtova)
        preko_granice();
    // The bytes are copied into a block of their own, and the string's
    // freed at once.
    arena_.rezervisi(sadrzaj.size());
    if (!sadrzaj.empty())
        std::memcpy(arena_.mesto_za(sadrzaj.size()), sadrzaj.data(), sadrzaj.size());
    arena_.dodaj_upisane(sadrzaj.size());
    std::string().swap(sadrzaj);
    mesto_za_ucitavanje(arena_.size());
    deljenje_ = {};
    deljenje_.najvise = najvise;
    return podeli_pristiglo(true);
}

niz_vrednosti<char>& skladiste_linija::pocni_ucitavanje(std::size_t bajtova, std::size_t najvise)
{
    isprazni();
    if (bajtova > najvise_bajtova)
        preko_granice();
    arena_.rezervisi(bajtova);
    mesto_za_ucitavanje(bajtova);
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
    // Before the end only whole blocks with a byte after them: the byte
    // after a CR tells whether an LF belongs to it.
    const std::size_t do_bloka = sve ? kraj : kraj > 64 ? (kraj - 1) / 64 * 64 : 0;
    // The state lives in locals and the references are written through a
    // pointer, room for a block's 64 lines at a time: the loop then keeps
    // it all in registers. i is where the next line starts; a mark before
    // it is the LF of a CR LF already taken.
    std::size_t i = d.i, blok = d.blok, zivo = zivo_;
    for (; blok < do_bloka && d.kraj == SIZE_MAX; blok += 64) {
        std::uint64_t* q = refs_.mesto_za(64);
        std::size_t u_bloku = 0;
        for (std::uint64_t m = oznake(p + blok, std::min<std::size_t>(64, kraj - blok)); m; m &= m - 1) {
            const std::size_t j = blok + static_cast<std::size_t>(__builtin_ctzll(m));
            if (j < i)
                continue;
            if (p[j] == '\0') {
                kraj = d.kraj = j;
                break;
            }
            const std::size_t duz = j - i;
            if (duz > d.najvise && d.prvi_predug == SIZE_MAX) [[unlikely]]
                d.prvi_predug = broj() + u_bloku;
            q[u_bloku++] = duz < duga ? i << bitova_duzine | duz : ref(i, duz);
            zivo += duz;
            i = j + 1;
            if (p[j] == '\r' && i < kraj && p[i] == '\n')
                ++i;
        }
        refs_.dodaj_upisane(u_bloku);
        pripremi_ispred_refs();
    }
    d.i = i;
    d.blok = blok;
    zivo_ = zivo;
    auto red = [&](std::size_t poc, std::size_t duz) {
        if (duz > d.najvise && d.prvi_predug == SIZE_MAX)
            d.prvi_predug = broj();
        refs_.push_back(ref(poc, duz));
        zivo_ += duz;
    };
    if (!sve)
        return SIZE_MAX;
    if (d.i < kraj)
        red(d.i, kraj - d.i);
    arena_.skrati_na(kraj);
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
