// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "talas/kes_talasa.h"

#include "platforma/fajl.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Stores computed waveforms on disk and finds them again by the path, size, modification time and
// tok of their source file. The key's text is hashed into the cache file's name and also written
// inside it, so a reader can tell a true match from a clash of hashes. Reading answers any
// mismatch or damage with an empty result, which the caller can treat as a plain miss. Writing
// goes through a temporary file and a rename, then trims the folder to its limit.
constexpr char potpis[8] = {'V', 'E', 'L', 'T', 'A', 'L', 'A', 'S'};
// The version is not part of the file name: after a change old files are refused on reading and
// replaced by the next write for the same key.
constexpr std::uint32_t verzija = 1;
constexpr const char* prefiks = "talas-";
constexpr const char* nastavak = ".vtl";

// The start value can be passed in, which lets zbir carry its sum on over the last bytes. File
// names depend on these constants, so changing them orphans the existing cache files.
std::uint64_t fnv(const void* p, std::size_t n, std::uint64_t h = 1469598103934665603ull)
{
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i)
        h = (h ^ b[i]) * 1099511628211ull;
    return h;
}

// A checksum of the buckets, eight bytes at a time: tens of MB in a few ms.
std::uint64_t zbir(const std::vector<par_talasa>& v)
{
    std::uint64_t h = 0x9e3779b97f4a7c15ull;
    const std::size_t bajtova = v.size() * sizeof(par_talasa);
    const auto* b = reinterpret_cast<const unsigned char*>(v.data());
    std::size_t i = 0;
    for (; i + 8 <= bajtova; i += 8) {
        std::uint64_t w;
        // Copying the bytes avoids an unaligned read through a cast pointer.
        std::memcpy(&w, b + i, 8);
        h = (h ^ w) * 0xff51afd7ed558ccdull;
        // Multiplication carries only towards the high bits; the shift brings them back down to
        // the low ones.
        h ^= h >> 29;
    }
    // Up to seven bytes are left over: 20 bytes make two words and a rest of 4.
    return fnv(b + i, bajtova - i, h);
}

void napravi_folder(const std::string& folder)
{
    // Makes each parent in turn: /a/b gives /a, then /a/b. Results are ignored because a folder
    // that exists also fails; a real failure shows when the cache file cannot be opened.
    for (std::size_t i = 1; i <= folder.size(); ++i)
        if (i == folder.size() || folder[i] == '/')
            ::mkdir(folder.substr(0, i).c_str(), 0700);
}

// Keeps the newest files of the cache up to `granica` bytes.
void ogranici(const std::string& folder, long long granica)
{
    struct stavka {
        std::string ime;
        long long velicina;
        long long vreme;
    };
    std::vector<stavka> s;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(d)) {
            const std::string ime = e->d_name;
            // Temporary files end in .tmp, so they are neither counted nor removed here.
            if (ime.rfind(prefiks, 0) != 0 || ime.size() < 4 || ime.substr(ime.size() - 4) != nastavak)
                continue;
            struct stat st {};
            const std::string put = folder + "/" + ime;
            if (::stat(put.c_str(), &st) == 0)
                s.push_back({put, static_cast<long long>(st.st_size),
                             static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec});
        }
        ::closedir(d);
    }
    std::sort(s.begin(), s.end(), [](const stavka& a, const stavka& b) { return a.vreme > b.vreme; });
    long long zbir_bajtova = 0;
    for (const stavka& x : s) {
        // Removed files stay in the sum, so once the limit is passed all older files go as well.
        // With a limit of 100 and sizes 40, 40, 40, 10, the last two are removed.
        zbir_bajtova += x.velicina;
        if (zbir_bajtova > granica)
            ::unlink(x.ime.c_str());
    }
}

}  // namespace

std::string kljuc_kesa::tekst() const
{
    // A negative size marks a file that could not be examined; the empty text makes both reading
    // and writing give up.
    if (velicina < 0)
        return {};
    return put + '\n' + std::to_string(velicina) + '\n' + std::to_string(vreme_ns) + '\n' + std::to_string(tok);
}

kljuc_kesa kljuc_fajla(const std::string& put, int tok)
{
    kljuc_kesa k;
    k.tok = tok;
    // Resolving links and relative parts lets different paths to one file share a cache entry. On
    // failure the path stays as given.
    char* pun = ::realpath(put.c_str(), nullptr);
    k.put = pun ? pun : put;
    std::free(pun);
    struct stat st {};
    if (::stat(k.put.c_str(), &st) == 0) {
        k.velicina = static_cast<long long>(st.st_size);
        k.vreme_ns = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    }
    return k;
}

std::string podrazumevani_folder_kesa()
{
    const char* x = std::getenv("XDG_CACHE_HOME");
    // The XDG rules allow only absolute paths here, so a relative one is ignored.
    if (x && x[0] == '/')
        return std::string(x) + "/velmora";
    const char* h = std::getenv("HOME");
    if (h && h[0])
        return std::string(h) + "/.cache/velmora";
    // An empty folder turns the cache off: reading and writing both check for it.
    return {};
}

std::string fajl_kesa(const std::string& folder, const kljuc_kesa& k)
{
    const std::string t = k.tekst();
    char ime[64];
    std::snprintf(ime, sizeof ime, "%s%016llx%s", prefiks, static_cast<unsigned long long>(fnv(t.data(), t.size())),
                  nastavak);
    return folder + "/" + ime;
}

// The file: signature, version, the key's length and bytes, the number of
// 1 ms buckets, the buckets, and the checksum of the buckets. The coarser
// levels are made again on reading (a few ms).
std::optional<talas> procitaj_kes(const std::string& folder, const kljuc_kesa& k)
{
    const std::string tekst = k.tekst();
    if (tekst.empty() || folder.empty())
        return std::nullopt;
    const int fd = ::open(fajl_kesa(folder, k).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    // Closes the descriptor on every return below.
    struct zatvori {
        int fd;
        ~zatvori() { ::close(fd); }
    } z{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return std::nullopt;
    char p[8];
    std::uint32_t v = 0, duzina = 0;
    // The length is compared with the expected key before it sizes a buffer, so a damaged file
    // cannot ask for a huge one.
    if (!citaj_sve(fd, p, 8) || std::memcmp(p, potpis, 8) != 0 || !citaj_sve(fd, &v, 4) || v != verzija ||
        !citaj_sve(fd, &duzina, 4) || duzina != tekst.size())
        return std::nullopt;
    std::string kljuc(duzina, '\0');
    std::uint64_t broj = 0;
    if (!citaj_sve(fd, kljuc.data(), duzina) || kljuc != tekst || !citaj_sve(fd, &broj, 8))
        return std::nullopt;
    // The count must be what the file's length says before it is trusted.
    const std::uint64_t ostatak = static_cast<std::uint64_t>(st.st_size) - (16 + duzina + 8);
    // What remains must be the buckets and an 8-byte checksum. The division comes first so that
    // the product in the second test cannot overflow.
    if (broj > ostatak / sizeof(par_talasa) || broj * sizeof(par_talasa) + 8 != ostatak)
        return std::nullopt;
    talas t;
    try {
        t.nivoi[0].resize(static_cast<std::size_t>(broj));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    std::uint64_t provera = 0;
    if (!citaj_sve(fd, t.nivoi[0].data(), broj * sizeof(par_talasa)) || !citaj_sve(fd, &provera, 8) ||
        provera != zbir(t.nivoi[0]))
        return std::nullopt;
    t.izgradi_nivoe(0, static_cast<long long>(broj));
    return t;
}

bool zapisi_kes(const std::string& folder, const kljuc_kesa& k, const talas& t, long long granica)
{
    const std::string tekst = k.tekst();
    if (tekst.empty() || folder.empty())
        return false;
    napravi_folder(folder);
    const std::string ime = fajl_kesa(folder, k);
    // The process number keeps two running programs off each other's temporary file. Being in the
    // same folder, it can be renamed over the old file in one step, so readers never meet a
    // half-written one.
    const std::string privremeni = ime + "." + std::to_string(::getpid()) + ".tmp";
    const int fd = ::open(privremeni.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const std::uint32_t duzina = static_cast<std::uint32_t>(tekst.size());
    const std::uint64_t broj = t.nivoi[0].size();
    const std::uint64_t provera = zbir(t.nivoi[0]);
    const bool u_redu = pisi_sve(fd, potpis, 8) && pisi_sve(fd, &verzija, 4) && pisi_sve(fd, &duzina, 4) &&
                        pisi_sve(fd, tekst.data(), duzina) && pisi_sve(fd, &broj, 8) &&
                        pisi_sve(fd, t.nivoi[0].data(), broj * sizeof(par_talasa)) && pisi_sve(fd, &provera, 8);
    // close comes first so that it runs even after a failed write, and it may itself report a late
    // write error. The rename happens only when both succeeded.
    if (::close(fd) != 0 || !u_redu || ::rename(privremeni.c_str(), ime.c_str()) != 0) {
        ::unlink(privremeni.c_str());
        return false;
    }
    // Trimming follows the rename so that the new file counts towards the limit.
    ogranici(folder, granica);
    return true;
}
