// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platforma/citanje.h"

#include "platforma/fajl.h"
#include "platforma/greske.h"
#include "platforma/skladiste.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
constexpr std::size_t velicina_komada = std::size_t{1} << 17;
// The code of a file is judged by its first bytes.
constexpr std::size_t uzorak = 4096;

// The first CR or LF in [p, e), or e.
const char* prelom(const char* p, const char* e)
{
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    for (; e - p >= 16; p += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        if (int m = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf))))
            return p + __builtin_ctz(static_cast<unsigned>(m));
    }
#endif
    while (p < e && *p != '\r' && *p != '\n')
        ++p;
    return p;
}

// Line breaks that end in [p, e): every LF, and every CR that no LF
// follows. A CR in the last byte is left to the caller, who knows the byte
// after it.
std::uint64_t broj_preloma(const char* p, const char* e)
{
    std::uint64_t n = 0;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), nula = _mm_setzero_si128();
    while (e - p >= 17) {
        // Byte counters of one lane overflow after 255 steps.
        __m128i zbir = nula;
        for (int k = 0; k < 255 && e - p >= 17; ++k, p += 16) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            __m128i sledeci = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
            __m128i kraj = _mm_or_si128(_mm_cmpeq_epi8(v, lf),
                                        _mm_andnot_si128(_mm_cmpeq_epi8(sledeci, lf), _mm_cmpeq_epi8(v, cr)));
            zbir = _mm_sub_epi8(zbir, kraj);
        }
        __m128i s = _mm_sad_epu8(zbir, nula);
        n += static_cast<std::uint64_t>(_mm_cvtsi128_si32(s)) +
             static_cast<std::uint64_t>(_mm_cvtsi128_si32(_mm_srli_si128(s, 8)));
    }
#endif
    for (; p < e; ++p)
        if (*p == '\n' || (*p == '\r' && p + 1 < e && p[1] != '\n'))
            ++n;
    return n;
}

bool sve_nule(const char* p, std::size_t n)
{
    static const char nule[256] = {};
    for (; n >= sizeof nule; p += sizeof nule, n -= sizeof nule)
        if (std::memcmp(p, nule, sizeof nule) != 0)
            return false;
    return std::memcmp(p, nule, n) == 0;
}

// A byte-order mark of UTF-16 or UTF-32 at the start: the code's name.
const char* kod_po_oznaci(std::string_view p)
{
    if (p.substr(0, 4) == std::string_view("\xFF\xFE\0\0", 4) || p.substr(0, 4) == std::string_view("\0\0\xFE\xFF", 4))
        return "UTF-32";
    if (p.substr(0, 2) == "\xFF\xFE" || p.substr(0, 2) == "\xFE\xFF")
        return "UTF-16";
    return nullptr;
}

// Text in UTF-16 or UTF-32 without a mark shows itself by where its NUL
// bytes stand: the high bytes of the common characters are zero, so NULs
// gather at one place of every code unit. Anything else is no such code.
const char* kod_po_nulama(std::string_view p)
{
    p = p.substr(0, uzorak);
    std::size_t na[4] = {0, 0, 0, 0};
    for (std::size_t i = 0; i < p.size(); ++i)
        if (p[i] == '\0')
            ++na[i % 4];
    const std::size_t jedinica4 = p.size() / 4;
    if (jedinica4 >= 2 && ((10 * (na[2] + na[3]) >= 18 * jedinica4 && 2 * na[0] <= jedinica4) ||
                           (10 * (na[0] + na[1]) >= 18 * jedinica4 && 2 * na[3] <= jedinica4)))
        return "UTF-32";
    const std::size_t jedinica2 = p.size() / 2, parni = na[0] + na[2], neparni = na[1] + na[3];
    const std::size_t vise = std::max(parni, neparni), manje = std::min(parni, neparni);
    if (vise >= 2 && 4 * vise >= jedinica2 && 4 * manje <= vise)
        return "UTF-16";
    return nullptr;
}

[[noreturn]] void odbij_nul(std::string_view pocetak, std::uint64_t nul)
{
    if (const char* kod = kod_po_nulama(pocetak))
        throw greska_fajla::nije_8_bitni(kod);
    throw greska_fajla::nul_bajt(nul);
}

void proveri_oznaku(std::string_view pocetak)
{
    if (const char* kod = kod_po_oznaci(pocetak))
        throw greska_fajla::nije_8_bitni(kod);
}
}  // namespace

ulazni_fajl::ulazni_fajl(const std::string& ime) : ime_(ime)
{
    // Only a regular file is read: a named pipe would wait for a writer
    // forever and a device such as /dev/zero never ends. Opening does not
    // wait (O_NONBLOCK), so a pipe is refused at once; for a regular file
    // the flag changes nothing.
    // A NUL inside the name would make the system open a shorter name.
    fd_ = ime.find('\0') == std::string::npos ? ::open(ime.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK) : -1;
    if (fd_ < 0)
        throw greska_fajla::ne_otvara(ime);
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd_);
        throw greska_fajla::ne_otvara(ime);
    }
    // What another process appends after this moment is not read: a file
    // that keeps growing would otherwise keep the open going without end.
    velicina_ = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
}

ulazni_fajl::~ulazni_fajl()
{
    ::close(fd_);
}

std::size_t ulazni_fajl::procitaj(std::uint64_t od, char* u, std::size_t n)
{
    if (od >= velicina_)
        return 0;
    n = static_cast<std::size_t>(std::min<std::uint64_t>(n, velicina_ - od));
    std::size_t procitano = 0;
    while (procitano < n) {
        ssize_t k = ::pread(fd_, u + procitano, n - procitano, static_cast<off_t>(od + procitano));
        if (k < 0 && errno == EINTR)
            continue;
        if (k < 0)
            throw greska_fajla::ne_otvara(ime_);
        if (k == 0)
            break;
        procitano += static_cast<std::size_t>(k);
    }
    return procitano;
}

namespace {
// What one stretch [od, do_) of a file holds for the count: the line breaks
// that end in it before its first NUL, a CR at its last byte of text not
// counted, since the byte after it decides.
struct deo_teksta {
    std::uint64_t od = 0, do_ = 0;
    std::uint64_t procitano = 0;
    std::uint64_t linija = 0;
    std::uint64_t nul = UINT64_MAX;      // its first NUL
    bool posle_nul_drugo = false;        // a byte other than NUL after it
    bool ima_teksta = false;             // a byte before its first NUL
    char prvi = '\n', poslednji = '\n';  // its first byte; its last before the NUL
};

// One stretch read in pieces, as the whole file once was.
void prebroj_deo(ulazni_fajl& fajl, deo_teksta& d, char* komad)
{
    bool cr_ceka = false;
    for (std::uint64_t od = d.od; od < d.do_;) {
        const auto trazeno = static_cast<std::size_t>(std::min<std::uint64_t>(velicina_komada, d.do_ - od));
        const std::size_t n = fajl.procitaj(od, komad, trazeno);
        if (n == 0)
            break;
        const char* p = komad;
        std::size_t tekst = n;
        if (d.nul == UINT64_MAX) {
            if (const void* z = std::memchr(p, '\0', n)) {
                tekst = static_cast<std::size_t>(static_cast<const char*>(z) - p);
                d.nul = od + tekst;
            }
            if (tekst > 0) {
                if (!d.ima_teksta)
                    d.prvi = p[0];
                // a CR that ended the piece before counts unless an LF follows
                else if (cr_ceka && p[0] != '\n')
                    ++d.linija;
                d.linija += broj_preloma(p, p + tekst);
                d.poslednji = p[tekst - 1];
                d.ima_teksta = true;
                cr_ceka = d.poslednji == '\r';
            }
        } else {
            tekst = 0;
        }
        if (d.nul != UINT64_MAX && !sve_nule(p + tekst, n - tekst)) {
            d.posle_nul_drugo = true;
            return;  // the file is refused: the rest need not be read
        }
        od += n;
        d.procitano = od - d.od;
        if (n < trazeno)
            break;
    }
}

// Stretches this long and longer are read on threads of their own.
constexpr std::uint64_t deo_za_nit = std::uint64_t{4} << 20;
constexpr unsigned najvise_niti_brojanja = 4;
}  // namespace

// A big file is read in a few stretches at once, each by a thread of its
// own, and their counts are joined in order: reading the system's cached
// pages into a piece is the kernel's copy, which runs on every core, and
// the pass takes a quarter of the time. Counts, NUL and errors are those
// of one pass from the start.
tekst_fajla pregledaj_tekst(ulazni_fajl& fajl)
{
    const std::uint64_t velicina = fajl.velicina();
    // The code is judged before anything else is read.
    std::string pocetak(static_cast<std::size_t>(std::min<std::uint64_t>(velicina, uzorak)), '\0');
    pocetak.resize(fajl.procitaj(0, pocetak.data(), pocetak.size()));
    proveri_oznaku(pocetak);

    const unsigned niti = static_cast<unsigned>(
        std::clamp<std::uint64_t>(std::min<std::uint64_t>(std::thread::hardware_concurrency(), velicina / deo_za_nit),
                                  1, najvise_niti_brojanja));
    std::vector<deo_teksta> delovi(niti);
    // Stretches of whole pieces, the last one to the end.
    const std::uint64_t duz_dela = (velicina / niti + velicina_komada - 1) / velicina_komada * velicina_komada;
    for (unsigned k = 0; k < niti; ++k) {
        delovi[k].od = std::min(velicina, duz_dela * k);
        delovi[k].do_ = k + 1 == niti ? velicina : std::min(velicina, duz_dela * (k + 1));
    }
    std::vector<std::exception_ptr> greske(niti);
    auto prebroj = [&](unsigned k) {
        try {
            auto komad = std::make_unique<char[]>(velicina_komada);
            prebroj_deo(fajl, delovi[k], komad.get());
        } catch (...) {
            greske[k] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> t;
        for (unsigned k = 1; k < niti; ++k) {
            try {
                t.emplace_back(prebroj, k);
            } catch (const std::system_error&) {
                prebroj(k);  // no thread to be had: read here
            }
        }
        prebroj(0);
    }
    for (const std::exception_ptr& g : greske)
        if (g)
            std::rethrow_exception(g);

    tekst_fajla t;
    bool cr_ceka = false;
    char poslednji = '\n';
    std::uint64_t kraj = 0;
    for (const deo_teksta& d : delovi) {
        if (d.ima_teksta) {
            if (cr_ceka && d.prvi != '\n')
                ++t.linija;
            t.linija += d.linija;
            poslednji = d.poslednji;
            cr_ceka = poslednji == '\r';
        }
        if (d.nul != UINT64_MAX) {
            kraj = d.nul;
            // Only NULs may follow the first one, to the file's end.
            bool samo_nule = !d.posle_nul_drugo;
            for (const deo_teksta& dalje : delovi)
                if (dalje.od > d.od && (dalje.ima_teksta || dalje.posle_nul_drugo))
                    samo_nule = false;
            if (!samo_nule)
                odbij_nul(pocetak, kraj);
            break;
        }
        kraj = d.od + d.procitano;
        // A stretch cut short: the file was cut meanwhile and its text ends here.
        if (d.procitano < d.do_ - d.od)
            break;
    }
    if (cr_ceka)
        ++t.linija;
    t.kraj = kraj;
    t.prelom_na_kraju = t.kraj == 0 || poslednji == '\r' || poslednji == '\n';
    if (!t.prelom_na_kraju)
        ++t.linija;  // the last line, without a break of its own
    return t;
}

std::uint64_t kraj_teksta(std::string_view b)
{
    proveri_oznaku(b);
    const void* z = std::memchr(b.data(), '\0', b.size());
    if (!z)
        return b.size();
    const auto nul = static_cast<std::size_t>(static_cast<const char*>(z) - b.data());
    if (!sve_nule(b.data() + nul, b.size() - nul))
        odbij_nul(b, nul);
    return nul;
}

namespace {
// The most lines sledece() gives at once.
constexpr std::size_t najvise_u_nizu = 256;

// The CRs and the LFs of one 64-byte block, as bits.
void cr_i_lf_bloka(const char* b, std::uint64_t& cr, std::uint64_t& lf)
{
    cr = lf = 0;
#if defined(__SSE2__)
    const __m128i c = _mm_set1_epi8('\r'), l = _mm_set1_epi8('\n');
    auto bitovi = [&](int i, __m128i z) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 16 * i));
        return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, z)))) << (16 * i);
    };
    cr = bitovi(0, c) | bitovi(1, c) | bitovi(2, c) | bitovi(3, c);
    lf = bitovi(0, l) | bitovi(1, l) | bitovi(2, l) | bitovi(3, l);
#else
    for (int i = 0; i < 64; ++i) {
        cr |= static_cast<std::uint64_t>(b[i] == '\r') << i;
        lf |= static_cast<std::uint64_t>(b[i] == '\n') << i;
    }
#endif
}
}  // namespace

std::size_t ucitaj_tekst(skladiste_linija& linije, const std::string& ime, std::size_t najvise)
{
    ulazni_fajl fajl(ime);
    const auto velicina = static_cast<std::size_t>(fajl.velicina());
    niz_vrednosti<char>& b = linije.pocni_ucitavanje(velicina, najvise);
    // Its pages fault in on a few threads while the pieces come in behind
    // them, as a file read whole does.
    priprema_strana priprema(b.data(), b.kapacitet());
    std::size_t od = 0, nul = SIZE_MAX;
    for (;;) {
        const std::size_t n = std::min(velicina_komada, velicina - od);
        const std::size_t k = n ? fajl.procitaj(od, b.mesto_za(n), n) : 0;
        b.dodaj_upisane(k);
        const std::string_view procitano(b.data(), b.size());
        if (od == 0)
            proveri_oznaku(procitano.substr(0, uzorak));
        if (nul == SIZE_MAX) {
            if (const void* z = k ? std::memchr(b.data() + od, '\0', k) : nullptr)
                nul = static_cast<std::size_t>(static_cast<const char*>(z) - b.data());
        }
        if (nul != SIZE_MAX) {
            const std::size_t od_provere = std::max(od, nul);
            if (!sve_nule(b.data() + od_provere, od + k - od_provere))
                odbij_nul(procitano.substr(0, uzorak), nul);
        }
        od += k;
        if (k < n || od == velicina)
            break;
        linije.podeli_pristiglo(false);
    }
    return linije.podeli_pristiglo(true);
}

citac_linija::citac_linija(ulazni_fajl& fajl, std::uint64_t kraj_teksta, std::uint64_t od)
    : fajl_(fajl), kraj_(kraj_teksta), procitano_(od), komad_(std::make_unique<char[]>(velicina_komada + 64))
{
    nastavak_.reserve(najvise_znakova);
}

citac_linija::~citac_linija() = default;

bool citac_linija::dopuni()
{
    std::size_t n = 0;
    if (procitano_ < kraj_)
        n = fajl_.procitaj(procitano_, komad_.get(),
                           static_cast<std::size_t>(std::min<std::uint64_t>(velicina_komada, kraj_ - procitano_)));
    if (n == 0)
        kraj_ = procitano_;  // the file was cut meanwhile: its text ends here
    procitano_ += n;
    p_ = komad_.get();
    e_ = p_ + n;
    std::memset(komad_.get() + n, 0, 64);
    blok_ = ~std::size_t{0};
    return n > 0;
}

std::uint64_t citac_linija::prelomi_bloka(const char* b)
{
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    std::uint64_t m = 0;
    for (int i = 0; i < 4; ++i) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 16 * i));
        auto bitovi = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf))));
        m |= static_cast<std::uint64_t>(bitovi) << (16 * i);
    }
    return m;
#else
    std::uint64_t m = 0;
    for (int i = 0; i < 64; ++i)
        if (b[i] == '\r' || b[i] == '\n')
            m |= std::uint64_t{1} << i;
    return m;
#endif
}

void citac_linija::u_nastavak(const char* od, const char* do_)
{
    std::size_t mesta = najvise_znakova - nastavak_.size();
    nastavak_.append(od, std::min(static_cast<std::size_t>(do_ - od), mesta));
}

bool citac_linija::sledeca_preko_kraja(std::string_view& linija)
{
    if (!ima_jos())
        return false;
    bool u_nastavku = false;
    nastavak_.clear();
    for (;;) {
        if (p_ == e_ && !dopuni()) {
            linija = nastavak_;  // the text ends inside the line
            return true;
        }
        const char* b = prelom(p_, e_);
        if (b == e_) {
            u_nastavak(p_, e_);
            p_ = e_;
            u_nastavku = true;
            continue;
        }
        if (u_nastavku) {
            u_nastavak(p_, b);
            linija = nastavak_;
        } else {
            linija = std::string_view(p_, std::min(static_cast<std::size_t>(b - p_), najvise_znakova));
        }
        p_ = b + 1;
        if (*b == '\r') {
            if (p_ == e_) {
                // The LF that may follow is in the next piece, which takes
                // this one's place: keep the line first.
                if (!u_nastavku) {
                    nastavak_.assign(linija);
                    linija = nastavak_;
                }
                if (dopuni() && *p_ == '\n')
                    ++p_;
            } else if (*p_ == '\n') {
                ++p_;
            }
        }
        return true;
    }
}

std::size_t citac_linija::sledece(std::string_view* linije, std::size_t najvise)
{
    najvise = std::min(najvise, najvise_u_nizu);
    if (najvise == 0)
        return 0;
    std::size_t m = 0;
    if (p_ < e_) {
        const char* const k = komad_.get();
        const auto kraj = static_cast<std::size_t>(e_ - k);
        std::size_t s = static_cast<std::size_t>(p_ - k);
        // A line ends at every CR and at every LF that no CR comes just
        // before. p_ never stands on the LF of a CR LF, so the first block
        // needs no CR from before it. A CR in the last byte may begin a CR
        // LF whose LF comes with the next piece: that line is left to
        // sledeca_preko_kraja.
        const std::size_t granica = k[kraj - 1] == '\r' ? kraj - 1 : kraj;
        std::uint64_t cr_pre = 0;
        for (std::size_t blok = s & ~std::size_t{63}; blok < kraj; blok += 64) {
            std::uint64_t cr, lf;
            cr_i_lf_bloka(k + blok, cr, lf);
            std::uint64_t t = (cr | lf) & ~(lf & (cr << 1 | cr_pre));
            cr_pre = cr >> 63;
            t &= ~std::uint64_t{0} << (s - std::min(s, blok));
            for (; t; t &= t - 1) {
                const std::size_t j = blok + static_cast<std::size_t>(__builtin_ctzll(t));
                if (j >= granica)
                    goto kraj_komada;
                linije[m++] = std::string_view(k + s, std::min(j - s, najvise_znakova));
                s = j + 1 + static_cast<std::size_t>((k[j] == '\r') & (k[j + 1] == '\n'));
                if (m == najvise)
                    goto kraj_komada;
            }
        }
    kraj_komada:
        p_ = k + s;
    }
    if (m == 0 && sledeca_preko_kraja(linije[0]))
        m = 1;
    return m;
}
