// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "oporavak/kopija_oporavka.h"

#include "platforma/zurnal.h"

#include "platforma/fajl.h"
#include "platforma/folder_stanja.h"
#include "platforma/greske.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The first line of each record. Reading refuses bytes that do not begin with exactly this, so a
// change to the field layout needs a new number here.
constexpr std::string_view oznaka = "VELMORA-OPORAVAK 1\n";
constexpr std::string_view predmetak = "oporavak-";

// The length before the value lets the value hold spaces, colons or line breaks without escaping:
// "vrsta" with "srt" becomes "vrsta 3:srt" and a line break.
void polje(std::string& s, std::string_view ime, std::string_view vrednost)
{
    s += ime;
    s += ' ';
    s += std::to_string(vrednost.size());
    s += ':';
    s += vrednost;
    s += '\n';
}

// Reads "ime length:value\n" at `mesto`; false when the bytes are not that.
bool uzmi_polje(std::string_view b, std::size_t& mesto, std::string_view ime, std::string& vrednost)
{
    // The second substr runs only once the name has matched, so its start lies within `b`; substr
    // throws on a start past the end.
    if (b.substr(mesto, ime.size()) != ime || b.substr(mesto + ime.size(), 1) != " ")
        return false;
    mesto += ime.size() + 1;
    std::size_t n = 0;
    const char* kraj = b.data() + b.size();
    auto [p, e] = std::from_chars(b.data() + mesto, kraj, n);
    if (e != std::errc() || p == kraj || *p != ':')
        return false;
    mesto = static_cast<std::size_t>(p - b.data()) + 1;
    // The length is compared with what remains instead of being added to `mesto`, so a huge number
    // cannot wrap around. One byte must also be left for the closing line break.
    if (n > b.size() - mesto || b.size() - mesto - n < 1 || b[mesto + n] != '\n')
        return false;
    vrednost.assign(b.substr(mesto, n));
    mesto += n + 1;
    return true;
}

// The number must fill the whole string: "12" is taken, while "12a", an empty string or a value
// too large for T is refused.
template <class T>
bool u_broj(const std::string& s, T& v)
{
    auto [p, e] = std::from_chars(s.data(), s.data() + s.size(), v);
    return e == std::errc() && p == s.data() + s.size() && !s.empty();
}

bool isti(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Tells whether the path still leads to the open file. lstat does not follow a symbolic link, so a
// link put under the name does not count as the file.
bool pod_imenom(const std::string& putanja, int fd)
{
    struct stat a {
    }, b{};
    return ::fstat(fd, &a) == 0 && ::lstat(putanja.c_str(), &b) == 0 && isti(a, b);
}

std::string u_folderu(const std::string& ime)
{
    return folder_stanja() + "/" + ime;
}

std::string ime_brave(const std::string& id)
{
    return std::string(predmetak) + id + ".brava";
}

std::string ime_zapisa(const std::string& id)
{
    return std::string(predmetak) + id + ".zapis";
}

bool zavrsava(std::string_view s, std::string_view kraj)
{
    return s.size() >= kraj.size() && s.substr(s.size() - kraj.size()) == kraj;
}

// The copies of an id: oporavak-ID-GENERATION.EXT.
std::vector<std::string> kopije_ida(const std::string& id)
{
    std::vector<std::string> imena;
    DIR* d = ::opendir(folder_stanja().c_str());
    if (!d)
        return imena;
    // The dash after the id keeps out ids that merely begin with the same characters. Locks and
    // records are skipped below because those of a longer id, such as "7-0000001a" beside "7",
    // share this beginning.
    const std::string pocetak = std::string(predmetak) + id + "-";
    while (const dirent* u = ::readdir(d)) {
        std::string_view ime = u->d_name;
        if (ime.substr(0, pocetak.size()) == pocetak && !zavrsava(ime, ".brava") && !zavrsava(ime, ".zapis"))
            imena.emplace_back(ime);
    }
    ::closedir(d);
    return imena;
}

// Takes over `fd`: it is returned locked, or closed here with -1 as the result.
int zakljucaj(const std::string& putanja, int fd)
{
    if (fd < 0)
        return -1;
    // The name is checked after the lock is held, because another process may have unlinked the
    // file between our open and flock. A lock on a nameless file would keep nobody out, as the
    // next process would create a fresh one.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !pod_imenom(putanja, fd)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The lock of an id, taken without waiting; -1 when another holds it.
int zakljucaj_id(const std::string& id, bool novi)
{
    const std::string putanja = u_folderu(ime_brave(id));
    // For a new id O_EXCL makes an existing name a failure, so two instances never start with the
    // same id. O_CLOEXEC keeps the descriptor out of executed programs, which would otherwise go
    // on holding the lock after this process ends.
    const int fd = ::open(putanja.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (novi ? O_EXCL : 0), 0600);
    if (fd >= 0 || novi || (errno != EACCES && errno != EROFS))
        return zakljucaj(putanja, fd);
    // A folder the user may not write still shows its copies: a lock taken
    // for reading holds them as well, on the lock when it is there and on
    // the record otherwise (a lock that could be made is always there).
    const int citanje = ::open(putanja.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (citanje >= 0 || errno != ENOENT)
        return zakljucaj(putanja, citanje);
    const std::string zapis = u_folderu(ime_zapisa(id));
    return zakljucaj(zapis, ::open(zapis.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
}

// Why a name in the state folder could not be removed, as the user reads it.
std::string razlog_brisanja(int e)
{
    switch (e) {
    case EACCES:
    case EPERM: return "nema prava pisanja u folder " + folder_stanja();
    case EROFS: return "folder " + folder_stanja() + " je samo za citanje";
    case EBUSY: return "fajl je u upotrebi";
    case EIO: return "greska uredjaja";
    default: return "greska sistema " + std::to_string(e);
    }
}

// A name already gone counts as removed.
void ukloni_ime(const std::string& ime)
{
    if (::unlink(u_folderu(ime).c_str()) == 0 || errno == ENOENT)
        return;
    // errno is saved first, since building the message may change it.
    const int e = errno;
    throw greska("Kopija nesacuvanog rada nije obrisana: " + razlog_brisanja(e));
}

}  // namespace

// The field order is part of the format: zapis_iz_bajtova asks for the same names in the same
// order. A field added here must be added there too.
std::string zapis_u_bajtove(const zapis_oporavka& z)
{
    std::string s(oznaka);
    polje(s, "original", z.original);
    polje(s, "ima_original", z.ima_original ? "1" : "0");
    polje(s, "velicina_originala", std::to_string(z.velicina_originala));
    polje(s, "mtime_originala_ns", std::to_string(z.mtime_originala_ns));
    polje(s, "vrsta", z.vrsta);
    polje(s, "kodna_strana", z.kodna_strana);
    polje(s, "vreme", std::to_string(z.vreme));
    polje(s, "kopija", z.kopija);
    polje(s, "velicina_kopije", std::to_string(z.velicina_kopije));
    polje(s, "zbir_kopije", std::to_string(z.zbir_kopije));
    // The sum is computed before polje appends anything, so it covers all bytes from the first
    // line through zbir_kopije, but not its own field.
    polje(s, "zbir", std::to_string(crc32_bajtova(0, s.data(), s.size())));
    return s;
}

std::optional<zapis_oporavka> zapis_iz_bajtova(std::string_view b)
{
    if (b.substr(0, oznaka.size()) != oznaka)
        return std::nullopt;
    std::size_t m = oznaka.size();
    zapis_oporavka z;
    std::string ima, vo, mt, vr, vk, zk, zbir;
    if (!uzmi_polje(b, m, "original", z.original) || !uzmi_polje(b, m, "ima_original", ima) ||
        !uzmi_polje(b, m, "velicina_originala", vo) || !uzmi_polje(b, m, "mtime_originala_ns", mt) ||
        !uzmi_polje(b, m, "vrsta", z.vrsta) || !uzmi_polje(b, m, "kodna_strana", z.kodna_strana) ||
        !uzmi_polje(b, m, "vreme", vr) || !uzmi_polje(b, m, "kopija", z.kopija) ||
        !uzmi_polje(b, m, "velicina_kopije", vk) || !uzmi_polje(b, m, "zbir_kopije", zk))
        return std::nullopt;
    // The last field begins here, which is the end of the bytes the writer summed.
    const std::size_t do_zbira = m;
    std::uint32_t ocekivan = 0;
    // Bytes left after the sum also make the record invalid.
    if (!uzmi_polje(b, m, "zbir", zbir) || m != b.size() || !u_broj(zbir, ocekivan) ||
        ocekivan != crc32_bajtova(0, b.data(), do_zbira))
        return std::nullopt;
    // The copy's name is later joined to the state folder for reading and unlinking, so a slash,
    // which could lead out of that folder, is refused.
    if ((ima != "0" && ima != "1") || !u_broj(vo, z.velicina_originala) || !u_broj(mt, z.mtime_originala_ns) ||
        !u_broj(vr, z.vreme) || !u_broj(vk, z.velicina_kopije) || !u_broj(zk, z.zbir_kopije) || z.kopija.empty() ||
        z.kopija.find('/') != std::string::npos)
        return std::nullopt;
    z.ima_original = ima == "1";
    return z;
}

// Reads the whole file in blocks of 1 MiB, carrying the CRC from one to the next; the size is the
// count of bytes read. A symbolic link fails to open, and O_NONBLOCK keeps the open from waiting
// on a pipe. A read error gives nothing rather than a partial result.
std::optional<otisak_fajla> otisak(const std::string& putanja)
{
    const int fd = ::open(putanja.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    otisak_fajla o{0, 0};
    std::vector<char> komad(1u << 20);
    for (;;) {
        ssize_t r = ::read(fd, komad.data(), komad.size());
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (r == 0)
            break;
        o.zbir = crc32_bajtova(o.zbir, komad.data(), static_cast<std::size_t>(r));
        o.velicina += static_cast<std::uint64_t>(r);
    }
    ::close(fd);
    return o;
}

// Takes ownership of the locked descriptor. While this object holds it, no other start can offer
// or delete the same copies.
napustena_kopija::napustena_kopija(std::string id, int brava) : id_(std::move(id)), brava_(brava)
{
}

napustena_kopija::napustena_kopija(napustena_kopija&& d) noexcept
    : id_(std::move(d.id_)), brava_(d.brava_), zapis_(std::move(d.zapis_))
{
    // The source gives up the descriptor, or its destructor would close the one now held here and
    // release the lock.
    d.brava_ = -1;
}

napustena_kopija& napustena_kopija::operator=(napustena_kopija&& d) noexcept
{
    if (this != &d) {
        if (brava_ >= 0)
            ::close(brava_);
        id_ = std::move(d.id_);
        brava_ = d.brava_;
        zapis_ = std::move(d.zapis_);
        d.brava_ = -1;
    }
    return *this;
}

// Only the lock is released. The files stay, so a copy neither deleted nor taken over is found
// again at the next start.
napustena_kopija::~napustena_kopija()
{
    if (brava_ >= 0)
        ::close(brava_);
}

// Empty when no valid record names a copy, even though the id may still have copy files.
std::string napustena_kopija::putanja_kopije() const
{
    return zapis_ ? u_folderu(zapis_->kopija) : std::string();
}

// The record goes first, so a failure there leaves the copies untouched, and the lock's name goes
// last, while the lock is still held. If a removal throws, the lock stays with this object and the
// call can be repeated.
void napustena_kopija::obrisi()
{
    if (brava_ < 0)
        return;
    ukloni_ime(ime_zapisa(id_));
    for (const std::string& k : kopije_ida(id_))
        ukloni_ime(k);
    ukloni_ime(ime_brave(id_));
    ::close(brava_);
    brava_ = -1;
}

// Collects the ids from all names in the state folder, then offers those whose lock can be taken.
// Each result keeps its lock for as long as it lives.
std::vector<napustena_kopija> nadji_napustene_kopije()
{
    std::vector<napustena_kopija> nadjene;
    std::set<std::string> idovi;
    DIR* d = ::opendir(folder_stanja().c_str());
    if (!d)
        return nadjene;
    while (const dirent* u = ::readdir(d)) {
        std::string_view ime = u->d_name;
        if (ime.substr(0, predmetak.size()) != predmetak)
            continue;
        std::string_view ostatak = ime.substr(predmetak.size());
        if (zavrsava(ostatak, ".brava") || zavrsava(ostatak, ".zapis")) {
            // Both endings are six characters long.
            ostatak.remove_suffix(6);
        } else {
            // A copy, oporavak-ID-GENERATION.EXT, found also without a record.
            const std::size_t crta = ostatak.rfind('-');
            // Cuts at the last dash, because the id has one of its own: "12-0000abcd-3.srt" gives
            // "12-0000abcd".
            ostatak = crta == std::string_view::npos ? std::string_view() : ostatak.substr(0, crta);
        }
        if (!ostatak.empty())
            idovi.emplace(ostatak);
    }
    ::closedir(d);

    for (const std::string& id : idovi) {
        const int brava = zakljucaj_id(id, false);
        if (brava < 0)
            continue;  // its instance runs, or another start offers it now
        // From here `n` owns the lock, so each way out of this pass releases it or hands it on.
        napustena_kopija n(id, brava);
        std::vector<std::string> kopije = kopije_ida(id);
        std::optional<std::string> bajtovi;
        try {
            bajtovi = procitaj_fajl(u_folderu(ime_zapisa(id)));
        } catch (const greska&) {
        }
        if (!bajtovi && kopije.empty()) {
            // Only a lock: an instance that ended with nothing to keep. A
            // folder that keeps it costs nothing but the name.
            try {
                n.obrisi();
            } catch (const greska&) {
            }
            continue;
        }
        if (bajtovi) {
            n.zapis_ = zapis_iz_bajtova(*bajtovi);
            if (n.zapis_) {
                const std::optional<otisak_fajla> o = otisak(u_folderu(n.zapis_->kopija));
                // The record is believed only if its copy belongs to this id and has the recorded
                // size and sum. Otherwise just the record is dropped: the id is still returned,
                // without a path, and none of its copies is deleted.
                if (!o || o->velicina != n.zapis_->velicina_kopije || o->zbir != n.zapis_->zbir_kopije ||
                    std::find(kopije.begin(), kopije.end(), n.zapis_->kopija) == kopije.end())
                    n.zapis_.reset();
            }
            // Older copies a kill left beside the one the record names.
            if (n.zapis_)
                for (const std::string& k : kopije)
                    if (k != n.zapis_->kopija)
                        ::unlink(u_folderu(k).c_str());
        }
        nadjene.push_back(std::move(n));
    }
    // Oldest first. Entries without a record count as time 0 and come before the dated ones, in id
    // order.
    std::stable_sort(nadjene.begin(), nadjene.end(), [](const napustena_kopija& a, const napustena_kopija& b) {
        return (a.zapis() ? a.zapis()->vreme : 0) < (b.zapis() ? b.zapis()->vreme : 0);
    });
    return nadjene;
}

kopija_oporavka::~kopija_oporavka()
{
    if (brava_ < 0)
        return;
    // Without a copy there is nothing to offer; with one, the record alone
    // names the id.
    ::unlink(u_folderu(ime_brave(id_)).c_str());
    ::close(brava_);
}

// Runs at the first save, so an instance that never writes a copy leaves no lock in the folder.
void kopija_oporavka::uzmi_id()
{
    const int folder = otvori_folder_stanja();
    if (folder < 0)
        throw greska_fajla::ne_kreira(folder_stanja());
    ::close(folder);
    for (int pokusaj = 0; brava_ < 0; ++pokusaj) {
        unsigned int slucajno = 0;
        // Without random bytes the time and the attempt number are mixed, so a retry within the
        // same second still gets another name.
        if (::getrandom(&slucajno, sizeof slucajno, GRND_NONBLOCK) != sizeof slucajno)
            slucajno = static_cast<unsigned int>(std::time(nullptr)) * 2654435761u + static_cast<unsigned>(pokusaj);
        char b[40];
        // Process 1234 with the value 0xab gets the id "1234-000000ab".
        std::snprintf(b, sizeof b, "%ld-%08x", static_cast<long>(::getpid()), slucajno);
        id_ = b;
        brava_ = zakljucaj_id(id_, true);
        // A taken name is tried again with a new number; any other failure, or the 102nd clash in
        // a row, ends in an exception.
        if (brava_ < 0 && (errno != EEXIST || pokusaj > 100))
            throw greska_fajla::ne_kreira(u_folderu(ime_brave(id_)));
    }
}

// The new copy is written beside the old one, the record is then turned to it, and only after that
// is the old copy removed. Being killed between these steps leaves at worst a spare copy, which
// nadji_napustene_kopije clears away.
void kopija_oporavka::zapisi(const std::function<void(const std::string&)>& pisi, zapis_oporavka z,
                             std::string_view ekstenzija)
{
    if (brava_ < 0)
        uzmi_id();
    // The generation grows even when the save fails later, so a new copy never overwrites the one
    // the current record names.
    const std::string ime = std::string(predmetak) + id_ + "-" + std::to_string(++generacija_) +
                            std::string(ekstenzija);
    const std::string putanja = u_folderu(ime);
    try {
        pisi(putanja);
        // Size and sum come from reading the file back, so the record describes what is really
        // there.
        const std::optional<otisak_fajla> o = otisak(putanja);
        if (!o)
            throw greska_fajla::ne_otvara(putanja);
        z.kopija = ime;
        z.velicina_kopije = o->velicina;
        z.zbir_kopije = o->zbir;
        z.vreme = static_cast<std::int64_t>(std::time(nullptr));
        zapisi_fajl(u_folderu(ime_zapisa(id_)), zapis_u_bajtove(z));
    } catch (...) {
        ::unlink(putanja.c_str());
        // `zapis_` has not changed yet, so the earlier copy remains the current one.
        throw;
    }
    if (!zapis_.kopija.empty() && zapis_.kopija != ime)
        ::unlink(u_folderu(zapis_.kopija).c_str());
    zapis_ = std::move(z);
}

// Drops the saved work but keeps the id and its lock, so a later zapisi goes on with the next
// generation. Failures to remove are ignored here, unlike in napustena_kopija::obrisi.
void kopija_oporavka::ukloni()
{
    if (brava_ < 0)
        return;
    ::unlink(u_folderu(ime_zapisa(id_)).c_str());
    for (const std::string& k : kopije_ida(id_))
        ::unlink(u_folderu(k).c_str());
    zapis_ = {};
}

// Continues under the id of a found copy, so that copy stays protected until the next zapisi
// replaces it. Without a valid record or a lock nothing happens and `n` keeps what it has.
void kopija_oporavka::preuzmi(napustena_kopija&& n)
{
    if (!n.zapis_ || n.brava_ < 0)
        return;
    // This object's own copies and lock go first, since it can hold only one id.
    if (brava_ >= 0) {
        ukloni();
        ::unlink(u_folderu(ime_brave(id_)).c_str());
        ::close(brava_);
    }
    id_ = n.id_;
    brava_ = n.brava_;
    // The lock now belongs here, and the destructor of `n` must not close it.
    n.brava_ = -1;
    zapis_ = *n.zapis_;
    // The next copy takes the next generation's name.
    const std::string pocetak = std::string(predmetak) + id_ + "-";
    // The number is read up to the dot: a copy ending in "-3.srt" gives 3, so the next one is 4
    // and does not overwrite it.
    generacija_ = 0;
    if (zapis_.kopija.substr(0, pocetak.size()) == pocetak)
        std::from_chars(zapis_.kopija.data() + pocetak.size(), zapis_.kopija.data() + zapis_.kopija.size(),
                        generacija_);
}
