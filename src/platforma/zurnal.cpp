// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A journal is one file: a fixed header, the target's path, then the new
// content. It is written under a name of its own, made durable and only then
// renamed to its journal name, so a journal under that name is always whole
// unless the disk damaged it; the checksums tell.
//
//   0  "VLMZRNL1"          8 bytes
//   8  header length H     u64, 64 + path length
//  16  device, inode       u64, u64
//  32  old size, new size  u64, u64
//  48  content CRC-32      u32
//  52  header CRC-32       u32, over bytes 0..52 and the path
//  56  path length         u64
//  64  path, then the new content from H; the file is H + new size long
#include "platforma/zurnal.h"

#include "platforma/fajl.h"
#include "platforma/folder_stanja.h"
#include "platforma/greske.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

constexpr std::string_view oznaka = "VLMZRNL1";
constexpr std::size_t zaglavlje = 64;
constexpr std::size_t najduza_putanja = 1 << 16;
constexpr std::string_view predmetak = "zurnal-";
constexpr std::string_view predmetak_privremenog = ".zurnal-";

void stavi64(char* kuda, std::uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        kuda[i] = static_cast<char>(v >> (8 * i));
}

void stavi32(char* kuda, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        kuda[i] = static_cast<char>(v >> (8 * i));
}

std::uint64_t uzmi64(const char* b)
{
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[i]);
    return v;
}

std::uint32_t uzmi32(const char* b)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[i]);
    return v;
}

std::string ime_zurnala(std::uint64_t uredjaj, std::uint64_t inode)
{
    char b[64];
    std::snprintf(b, sizeof b, "zurnal-%016llx-%016llx", static_cast<unsigned long long>(uredjaj),
                  static_cast<unsigned long long>(inode));
    return b;
}

bool je_heks(std::string_view s)
{
    return s.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

bool je_ime_zurnala(std::string_view ime)
{
    return ime.size() == predmetak.size() + 33 && ime.substr(0, predmetak.size()) == predmetak &&
           je_heks(ime.substr(predmetak.size(), 16)) && ime[predmetak.size() + 16] == '-' &&
           je_heks(ime.substr(predmetak.size() + 17));
}

bool isti(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The file open at fd still has this name in the folder.
bool pod_imenom(int folder, const std::string& ime, int fd)
{
    struct stat a {
    }, b{};
    return ::fstat(fd, &a) == 0 && ::fstatat(folder, ime.c_str(), &b, AT_SYMLINK_NOFOLLOW) == 0 && isti(a, b);
}

void zakljucaj(int fd)
{
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
}

bool pisi_sve_na(int fd, const char* b, std::size_t n, off_t mesto)
{
    while (n > 0) {
        ssize_t r = ::pwrite(fd, b, n, mesto);
        if (r < 0 && errno == EINTR)
            continue;
        if (r == 0)
            errno = ENOSPC;
        if (r <= 0)
            return false;
        b += r;
        mesto += r;
        n -= static_cast<std::size_t>(r);
    }
    return true;
}

// Reads exactly n bytes at `mesto`; false on an error or an early end.
bool citaj_tacno(int fd, char* b, std::size_t n, off_t mesto)
{
    while (n > 0) {
        ssize_t r = ::pread(fd, b, n, mesto);
        if (r < 0 && errno == EINTR)
            continue;
        if (r == 0)
            errno = EIO;
        if (r <= 0)
            return false;
        b += r;
        mesto += r;
        n -= static_cast<std::size_t>(r);
    }
    return true;
}

// Reserves the new size of the file open at `cilj`: a full disk, a quota or
// a size limit fails here, with the file given back its old size.
bool rezervisi(int cilj, off_t n)
{
    struct stat pre {};
    if (::fstat(cilj, &pre) != 0)
        return false;
    if (int e = n > 0 ? ::posix_fallocate(cilj, 0, n) : 0; e != 0) {
        struct stat posle {};
        if (::fstat(cilj, &posle) == 0 && posle.st_size != pre.st_size)
            (void)::ftruncate(cilj, pre.st_size);
        errno = e;
        return false;
    }
    return true;
}

// The n bytes of `izvor` from `od` written over `cilj` from its start, the
// rest of `cilj` cut off, all of it synced.
bool prepisi_iz(int izvor, off_t od, off_t n, int cilj)
{
    std::vector<char> komad(1u << 20);
    for (off_t mesto = 0; mesto < n;) {
        const std::size_t deo = static_cast<std::size_t>(std::min<off_t>(n - mesto, static_cast<off_t>(komad.size())));
        if (!citaj_tacno(izvor, komad.data(), deo, od + mesto) || !pisi_sve_na(cilj, komad.data(), deo, mesto))
            return false;
        mesto += static_cast<off_t>(deo);
    }
    return ::ftruncate(cilj, n) == 0 && ::fsync(cilj) == 0;
}

void sinhronizuj_folder(int folder)
{
    (void)::fsync(folder);
}

std::string novo_privremeno_ime()
{
    unsigned int slucajno = 0;
    if (::getrandom(&slucajno, sizeof slucajno, GRND_NONBLOCK) != sizeof slucajno) {
        static unsigned int brojac = 0;
        slucajno = static_cast<unsigned int>(::getpid()) * 2654435761u ^ ++brojac * 40503u;
    }
    char b[32];
    std::snprintf(b, sizeof b, ".zurnal-%08x", slucajno);
    return b;
}

}  // namespace

namespace {

// What a start does with one journal.
struct ishod {
    bool obrisati = false;
    std::string poruka;
};

ishod dovrsi(const std::string& ime, int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    if (st.st_size == 0)
        return {true, {}};  // a lock whose save never wrote its journal

    const std::string ceo_ime = folder_stanja() + "/" + ime;
    const ishod ostecen{true, "Ostecen zapis prekinutog pamcenja " + ceo_ime + " je obrisan; fajl nije menjan"};
    std::array<char, zaglavlje> z{};
    const auto velicina = static_cast<std::uint64_t>(st.st_size);
    if (velicina < zaglavlje || !citaj_tacno(fd, z.data(), z.size(), 0) ||
        std::string_view(z.data(), oznaka.size()) != oznaka)
        return ostecen;
    const std::uint64_t h = uzmi64(z.data() + 8), uredjaj = uzmi64(z.data() + 16), inode = uzmi64(z.data() + 24),
                        novih = uzmi64(z.data() + 40), duzina = uzmi64(z.data() + 56);
    if (duzina == 0 || duzina > najduza_putanja || h != zaglavlje + duzina || velicina < h)
        return ostecen;
    std::string putanja(duzina, '\0');
    if (!citaj_tacno(fd, putanja.data(), duzina, zaglavlje))
        return ostecen;
    std::uint32_t zbir = crc32_bajtova(0, z.data(), 52);
    zbir = crc32_bajtova(zbir, z.data() + 56, 8);
    zbir = crc32_bajtova(zbir, putanja.data(), putanja.size());
    if (zbir != uzmi32(z.data() + 52) || ime != ime_zurnala(uredjaj, inode))
        return ostecen;
    const ishod ostecen_sadrzaj{true,
                                "Ostecen zapis prekinutog pamcenja fajla " + putanja + " je obrisan; fajl nije menjan"};
    if (velicina - h != novih)
        return ostecen_sadrzaj;
    std::uint32_t zbir_sadrzaja = 0;
    {
        std::vector<char> komad(1u << 20);
        for (std::uint64_t mesto = 0; mesto < novih;) {
            const std::size_t deo = static_cast<std::size_t>(std::min<std::uint64_t>(novih - mesto, komad.size()));
            if (!citaj_tacno(fd, komad.data(), deo, static_cast<off_t>(h + mesto)))
                return ostecen_sadrzaj;
            zbir_sadrzaja = crc32_bajtova(zbir_sadrzaja, komad.data(), deo);
            mesto += deo;
        }
    }
    if (zbir_sadrzaja != uzmi32(z.data() + 48))
        return ostecen_sadrzaj;

    // A file that is gone, or another file under the name (a later save
    // replaced it), has nothing to finish.
    struct stat po_imenu {};
    if (::stat(putanja.c_str(), &po_imenu) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return {true, {}};
        return {false, "Prekinuto pamcenje fajla " + putanja + " nije dovrseno: fajl se ne moze otvoriti"};
    }
    if (static_cast<std::uint64_t>(po_imenu.st_dev) != uredjaj || static_cast<std::uint64_t>(po_imenu.st_ino) != inode)
        return {true, {}};
    const int cilj = ::open(putanja.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (cilj < 0)
        return {false, "Prekinuto pamcenje fajla " + putanja + " nije dovrseno: fajl se ne moze otvoriti"};
    struct stat sc {};
    ishod rezultat;
    if (::fstat(cilj, &sc) != 0 || !S_ISREG(sc.st_mode) || static_cast<std::uint64_t>(sc.st_dev) != uredjaj ||
        static_cast<std::uint64_t>(sc.st_ino) != inode) {
        rezultat = {true, {}};
    } else if (!rezervisi(cilj, static_cast<off_t>(novih)) ||
               !prepisi_iz(fd, static_cast<off_t>(h), static_cast<off_t>(novih), cilj)) {
        rezultat = {false, "Prekinuto pamcenje fajla " + putanja + " nije dovrseno: fajl se ne moze pisati"};
    } else {
        rezultat = {true, {}};
    }
    ::close(cilj);
    return rezultat;
}

}  // namespace

zurnal_pamcenja::zurnal_pamcenja(const std::string& putanja, int cilj) : cilj_(cilj), putanja_(putanja)
{
    struct stat st {};
    if (putanja.empty() || putanja.size() > najduza_putanja || ::fstat(cilj, &st) != 0)
        throw greska_zurnala(errno);
    st_ = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
           static_cast<std::uint64_t>(st.st_size)};
    folder_ = otvori_folder_stanja();
    if (folder_ < 0)
        throw greska_zurnala(errno);
    ime_ = ime_zurnala(st_.uredjaj, st_.inode);

    // The name is held by a lock on the file under it. Whoever takes the
    // lock checks that the name still leads to that file: a save that ended
    // removed it, a save that began put its own journal there.
    for (int pokusaj = 0; mesto_ < 0; ++pokusaj) {
        const int fd = ::openat(folder_, ime_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
        if (fd < 0 || pokusaj > 1000) {
            if (fd >= 0)
                ::close(fd);
            throw greska_zurnala(errno);
        }
        zakljucaj(fd);
        if (!pod_imenom(folder_, ime_, fd)) {
            ::close(fd);
            continue;
        }
        // A journal left by a save of this file that was killed is finished
        // first: should this save fail before its own journal is whole,
        // the file is not left mixed.
        struct stat sz {};
        if (::fstat(fd, &sz) == 0 && sz.st_size > 0 && pokusaj < 1000) {
            if (dovrsi(ime_, fd).obrisati) {
                ::unlinkat(folder_, ime_.c_str(), 0);
                sinhronizuj_folder(folder_);
                ::close(fd);
                continue;
            }
        }
        mesto_ = fd;
    }
    for (int pokusaj = 0; zurnal_ < 0; ++pokusaj) {
        const std::string ime = novo_privremeno_ime();
        const int fd = ::openat(folder_, ime.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST && pokusaj < 100)
            continue;
        if (fd < 0)
            throw greska_zurnala(errno);
        zakljucaj(fd);
        // A start may have taken it for a leftover before the lock.
        if (pod_imenom(folder_, ime, fd)) {
            zurnal_ = fd;
            privremeno_ = ime;
        } else {
            ::close(fd);
        }
    }
    std::string pocetak(zaglavlje, '\0');
    pocetak += putanja_;
    if (!pisi_sve(zurnal_, pocetak.data(), pocetak.size()))
        throw greska_zurnala(errno);
}

zurnal_pamcenja::~zurnal_pamcenja()
{
    if (folder_ >= 0) {
        if (!privremeno_.empty())
            ::unlinkat(folder_, privremeno_.c_str(), 0);
        if (imenovan_ && !pocet_) {
            ::unlinkat(folder_, ime_.c_str(), 0);
            sinhronizuj_folder(folder_);
        } else if (mesto_ >= 0 && !imenovan_ && pod_imenom(folder_, ime_, mesto_)) {
            // An empty name that was only a lock: nobody's journal.
            struct stat st {};
            if (::fstat(mesto_, &st) == 0 && st.st_size == 0)
                ::unlinkat(folder_, ime_.c_str(), 0);
        }
    }
    for (int fd : {zurnal_, mesto_, folder_})
        if (fd >= 0)
            ::close(fd);
}

void zurnal_pamcenja::dodaj(const char* bajtovi, std::size_t n)
{
    if (!pisi_sve(zurnal_, bajtovi, n))
        throw greska_zurnala(errno);
    zbir_ = crc32_bajtova(zbir_, bajtovi, n);
    novih_ += n;
}

void zurnal_pamcenja::dodaj_iz(int izvor)
{
    std::vector<char> komad(1u << 20);
    for (off_t mesto = 0;;) {
        ssize_t r = ::pread(izvor, komad.data(), komad.size(), mesto);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            throw greska_zurnala(errno);
        if (r == 0)
            return;
        dodaj(komad.data(), static_cast<std::size_t>(r));
        mesto += r;
    }
}

void zurnal_pamcenja::prepisi()
{
    std::array<char, zaglavlje> z{};
    std::memcpy(z.data(), oznaka.data(), oznaka.size());
    stavi64(z.data() + 8, zaglavlje + putanja_.size());
    stavi64(z.data() + 16, st_.uredjaj);
    stavi64(z.data() + 24, st_.inode);
    stavi64(z.data() + 32, st_.velicina);
    stavi64(z.data() + 40, novih_);
    stavi32(z.data() + 48, zbir_);
    stavi64(z.data() + 56, putanja_.size());
    std::uint32_t zbir_zaglavlja = crc32_bajtova(0, z.data(), 52);
    zbir_zaglavlja = crc32_bajtova(zbir_zaglavlja, z.data() + 56, 8);
    zbir_zaglavlja = crc32_bajtova(zbir_zaglavlja, putanja_.data(), putanja_.size());
    stavi32(z.data() + 52, zbir_zaglavlja);
    if (!pisi_sve_na(zurnal_, z.data(), z.size(), 0) || ::fsync(zurnal_) != 0)
        throw greska_zurnala(errno);
    if (::renameat(folder_, privremeno_.c_str(), folder_, ime_.c_str()) != 0)
        throw greska_zurnala(errno);
    privremeno_.clear();
    imenovan_ = true;
    if (::fsync(folder_) != 0)
        throw greska_zurnala(errno);
    // The journal is durable: the old file may now be written over.
    if (!rezervisi(cilj_, static_cast<off_t>(novih_)))
        throw greska_zurnala(errno);
    pocet_ = true;
    if (!prepisi_iz(zurnal_, static_cast<off_t>(zaglavlje + putanja_.size()), static_cast<off_t>(novih_), cilj_))
        throw greska_zurnala(errno);
    ::unlinkat(folder_, ime_.c_str(), 0);
    sinhronizuj_folder(folder_);
    imenovan_ = false;
    pocet_ = false;
}

std::vector<std::string> dovrsi_zurnale()
{
    std::vector<std::string> poruke;
    const std::string putanja = folder_stanja();
    if (putanja.empty())
        return poruke;
    const int folder = ::open(putanja.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return poruke;
    const int za_listu = ::dup(folder);
    DIR* d = za_listu >= 0 ? ::fdopendir(za_listu) : nullptr;
    if (!d) {
        if (za_listu >= 0)
            ::close(za_listu);
        ::close(folder);
        return poruke;
    }
    std::vector<std::string> imena;
    while (const dirent* u = ::readdir(d)) {
        const std::string_view ime = u->d_name;
        if (je_ime_zurnala(ime) || (ime.size() == predmetak_privremenog.size() + 8 &&
                                    ime.substr(0, predmetak_privremenog.size()) == predmetak_privremenog))
            imena.emplace_back(ime);
    }
    ::closedir(d);

    bool obrisano = false;
    for (const std::string& ime : imena) {
        const int fd = ::openat(folder, ime.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        // A journal whose save is running is held; so is one another start
        // is finishing.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !pod_imenom(folder, ime, fd)) {
            ::close(fd);
            continue;
        }
        ishod i;
        if (ime[0] == '.')
            i = {true, {}};  // a journal a killed save had not finished writing
        else
            i = dovrsi(ime, fd);
        if (i.obrisati && ::unlinkat(folder, ime.c_str(), 0) == 0)
            obrisano = true;
        if (!i.poruka.empty())
            poruke.push_back(i.poruka);
        ::close(fd);
    }
    if (obrisano)
        sinhronizuj_folder(folder);
    ::close(folder);
    return poruke;
}

std::uint32_t crc32_bajtova(std::uint32_t zbir, const char* b, std::size_t n)
{
    // zlib takes at most an unsigned int at a time.
    while (n > 0) {
        const uInt komad = static_cast<uInt>(std::min<std::size_t>(n, 1u << 30));
        zbir = static_cast<std::uint32_t>(::crc32(zbir, reinterpret_cast<const Bytef*>(b), komad));
        b += komad;
        n -= komad;
    }
    return zbir;
}
