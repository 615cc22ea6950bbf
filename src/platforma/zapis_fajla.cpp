// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The write side of the files: a save writes a new file beside the old one
// and renames it over the old name only once all of it is on disk.
#include "platforma/fajl.h"

#include "platforma/greske.h"
#include "platforma/zurnal.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Names of the new files a save writes before the rename. A save that was
// killed between naming its file and the rename leaves one behind; the next
// save in that folder removes it (see ocisti_zaostale).
constexpr std::string_view predmetak = ".velmora-";
constexpr std::size_t heks_cifara = 8;

bool privremeno_ime(std::string_view ime)
{
    if (ime.size() <= predmetak.size() + heks_cifara || ime.substr(0, predmetak.size()) != predmetak)
        return false;
    for (std::size_t i = 0; i < heks_cifara; ++i) {
        char c = ime[predmetak.size() + i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return ime[predmetak.size() + heks_cifara] == '-';
}

std::string novo_privremeno_ime(const std::string& osnova)
{
    unsigned int slucajno = 0;
    if (::getrandom(&slucajno, sizeof slucajno, GRND_NONBLOCK) != sizeof slucajno) {
        static unsigned int brojac = 0;
        slucajno = static_cast<unsigned int>(::getpid()) * 2654435761u ^ static_cast<unsigned int>(std::time(nullptr)) ^
                   ++brojac * 40503u;
    }
    char heks[heks_cifara + 1];
    std::snprintf(heks, sizeof heks, "%08x", slucajno);
    // Cut, so that a long name still leaves room for the rest.
    return std::string(predmetak) + heks + "-" + osnova.substr(0, 200);
}

int zatvori_bez_greske(int& fd)
{
    int e = 0;
    if (fd >= 0 && ::close(fd) != 0 && errno != EINTR)
        e = errno;
    fd = -1;
    return e;
}

// The replaced file goes with its last descriptor, and the system then drops
// its cached pages right in the close: some 10 ms for 100 MB. By then the new
// file is on disk under the name, so the close runs on a thread of its own;
// the next save waits for it first, so that saves in a row find the room it
// gives back, as they did when it closed inline.
class zatvaranje_zamenjenog {
public:
    void zatvori(int fd)
    {
        std::lock_guard<std::mutex> z(m_);
        sacekaj_();
        // A descriptor in the place of a standard stream (the program was
        // started with it closed) goes at once: what is written to that
        // stream meanwhile must not land in the replaced file.
        if (fd <= STDERR_FILENO) {
            ::close(fd);
            return;
        }
        try {
            t_ = std::thread([fd] { ::close(fd); });
        } catch (const std::system_error&) {
            ::close(fd);
        }
    }
    void sacekaj()
    {
        std::lock_guard<std::mutex> z(m_);
        sacekaj_();
    }
    ~zatvaranje_zamenjenog() { sacekaj_(); }

private:
    void sacekaj_()
    {
        if (t_.joinable())
            t_.join();
    }
    std::mutex m_;
    std::thread t_;
};

zatvaranje_zamenjenog& zatvaranje()
{
    static zatvaranje_zamenjenog z;
    return z;
}

bool isti_fajl(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A writer holds an exclusive lock on its new file from its creation until
// the rename is done, so a file of ours that nobody holds is one whose save
// was killed: it is removed. Best effort; a folder that cannot be listed is
// left as it is.
void ocisti_zaostale(int folder)
{
    int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    DIR* d = ::fdopendir(fd);
    if (!d) {
        ::close(fd);
        return;
    }
    while (const dirent* u = ::readdir(d)) {
        if (!privremeno_ime(u->d_name))
            continue;
        int f = ::openat(folder, u->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (f < 0)
            continue;
        struct stat otvoren {
        }, po_imenu{};
        if (::fstat(f, &otvoren) == 0 && S_ISREG(otvoren.st_mode) && ::flock(f, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(folder, u->d_name, &po_imenu, AT_SYMLINK_NOFOLLOW) == 0 && isti_fajl(otvoren, po_imenu))
            ::unlinkat(folder, u->d_name, 0);
        ::close(f);
    }
    ::closedir(d);
}

// The journal names the file by a path that a later start, from any
// folder, finds again.
std::string apsolutna(const std::string& putanja)
{
    if (!putanja.empty() && putanja[0] == '/')
        return putanja;
    std::vector<char> b(4096);
    while (!::getcwd(b.data(), b.size())) {
        if (errno != ERANGE)
            throw greska_fajla::pisanje();
        b.resize(b.size() * 2);
    }
    return std::string(b.data()) + "/" + putanja;
}

}  // namespace

// The old file's owner, group and permission bits, as far as the system
// allows (root always can; a normal user keeps a group he belongs to). The
// setuid, setgid and sticky bits are dropped, as the kernel drops them when
// a file is written. When the group could not be kept, the group gets no
// more than everyone else, so the new file is not readable by a group the
// old one was closed to.
void preuzmi_vlasnika(int fd, const struct stat& staro)
{
    if (::fchown(fd, staro.st_uid, staro.st_gid) != 0)
        (void)::fchown(fd, static_cast<uid_t>(-1), staro.st_gid);
    mode_t prava = staro.st_mode & 0777;
    struct stat novo {};
    if (::fstat(fd, &novo) != 0 || novo.st_gid != staro.st_gid)
        prava = (prava & ~mode_t{070}) | (prava & ((prava & 07) << 3));
    (void)::fchmod(fd, prava);
}

struct izlazni_fajl::stanje {
    std::string ime;     // as given, for the messages
    std::string osnova;  // the name of the file written, inside its folder
    int folder = -1;
    int cilj = -1;  // the old file, open for writing; -1 when there is none
    struct stat staro {};
    int pisac = -1;                           // the new file; -1 for an in-place save
    std::string apsolutna;                    // the file written, for a journal
    std::unique_ptr<zurnal_pamcenja> zurnal;  // an in-place save's new bytes
    std::string privremeno;                   // the new file's name while it has one of its own
    bool bez_imena = false;                   // the new file has no name yet (O_TMPFILE)
    bool na_mestu = false;
    bool pokvaren = false;
    std::string bafer;

    ~stanje()
    {
        if (!privremeno.empty())
            ::unlinkat(folder, privremeno.c_str(), 0);
        zatvori_bez_greske(pisac);
        zatvori_bez_greske(cilj);
        zatvori_bez_greske(folder);
    }

    void otvori_novi();
    void imenuj_novi();
    void prepisi_na_mestu();
};

// The new file, in the target's folder. Unnamed while it is written
// (O_TMPFILE), so a kill leaves nothing behind; it is given a name of its
// own just before the rename. Where the folder's file system cannot do
// that, it is named from the start. Either way it is locked, which tells a
// later save that it is still in use.
void izlazni_fajl::stanje::otvori_novi()
{
    pisac = ::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (pisac >= 0) {
        // Naming it later goes through /proc; without it, name it now.
        if (::access(("/proc/self/fd/" + std::to_string(pisac)).c_str(), F_OK) == 0) {
            bez_imena = true;
            ::flock(pisac, LOCK_EX);
            return;
        }
        zatvori_bez_greske(pisac);
    } else if (errno == EACCES || errno == EPERM || errno == EROFS || errno == ENOSPC || errno == EDQUOT ||
               errno == EMFILE || errno == ENFILE) {
        return;
    }
    for (int pokusaj = 0; pokusaj < 100; ++pokusaj) {
        std::string ime_novog = novo_privremeno_ime(osnova);
        pisac = ::openat(folder, ime_novog.c_str(), O_CREAT | O_EXCL | O_RDWR | O_NOCTTY | O_CLOEXEC, 0666);
        if (pisac < 0) {
            if (errno == EEXIST)
                continue;
            return;
        }
        ::flock(pisac, LOCK_EX);
        // A cleaning save may have taken it between its creation and the
        // lock; then the name is gone, and another is tried.
        struct stat otvoren {
        }, po_imenu{};
        if (::fstat(pisac, &otvoren) == 0 &&
            ::fstatat(folder, ime_novog.c_str(), &po_imenu, AT_SYMLINK_NOFOLLOW) == 0 && isti_fajl(otvoren, po_imenu)) {
            privremeno = ime_novog;
            return;
        }
        zatvori_bez_greske(pisac);
    }
    errno = EEXIST;
}

// Gives the unnamed new file a name of its own, so it can be renamed over
// the old one (a link cannot replace an existing name).
void izlazni_fajl::stanje::imenuj_novi()
{
    const std::string veza = "/proc/self/fd/" + std::to_string(pisac);
    for (int pokusaj = 0; pokusaj < 100; ++pokusaj) {
        std::string ime_novog = novo_privremeno_ime(osnova);
        if (::linkat(AT_FDCWD, veza.c_str(), folder, ime_novog.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            privremeno = ime_novog;
            bez_imena = false;
            return;
        }
        if (errno != EEXIST)
            throw greska_fajla::pisanje();
    }
    throw greska_fajla::pisanje();
}

// The new bytes, all in the file open at `pisac`, go over the old file
// through a journal.
void izlazni_fajl::stanje::prepisi_na_mestu()
{
    zurnal_pamcenja z(apsolutna, cilj);
    z.dodaj_iz(pisac);
    z.prepisi();
}

izlazni_fajl::izlazni_fajl(const std::string& ime) : s_(std::make_unique<stanje>())
{
    zatvaranje().sacekaj();
    stanje& s = *s_;
    s.ime = ime;
    // A name is written under its bytes as they are. One with a NUL would
    // reach the system cut short, under another name: it is refused. (A name
    // the window's text cannot carry is refused where the window takes it.)
    if (ime.empty() || ime.find('\0') != std::string::npos)
        throw greska_fajla::ne_kreira(ime);

    // A link is written through to the file it names; the link stays. A
    // link that leads nowhere or round in a loop is refused.
    std::string putanja = ime;
    struct stat st {};
    bool postoji = ::lstat(ime.c_str(), &st) == 0;
    if (!postoji && errno != ENOENT)
        throw greska_fajla::ne_kreira(ime);
    if (postoji && S_ISLNK(st.st_mode)) {
        char* pravo = ::realpath(ime.c_str(), nullptr);
        if (!pravo)
            throw greska_fajla::ne_kreira(ime);
        putanja = pravo;
        std::free(pravo);
        if (::stat(putanja.c_str(), &st) != 0)
            throw greska_fajla::ne_kreira(ime);
    }

    // Only a regular file is replaced, and only one the user may write, as a
    // truncating open would demand: a pipe, a device or a folder is never
    // turned into a plain file, and a read-only file is not replaced just
    // because its folder is writable.
    if (postoji) {
        if (!S_ISREG(st.st_mode))
            throw greska_fajla::ne_kreira(ime);
        s.cilj = ::open(putanja.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (s.cilj < 0 && errno == EACCES)
            s.cilj = ::open(putanja.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (s.cilj < 0 || ::fstat(s.cilj, &s.staro) != 0 || !S_ISREG(s.staro.st_mode))
            throw greska_fajla::ne_kreira(ime);
    }

    const std::size_t kosa = putanja.rfind('/');
    const std::string folder = kosa == std::string::npos ? std::string(".")
                               : kosa == 0               ? std::string("/")
                                                         : putanja.substr(0, kosa);
    s.osnova = kosa == std::string::npos ? putanja : putanja.substr(kosa + 1);
    s.apsolutna = apsolutna(putanja);
    if (s.osnova.empty() || s.osnova == "." || s.osnova == "..")
        throw greska_fajla::ne_kreira(ime);
    s.folder = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (s.folder < 0)
        s.folder = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (s.folder < 0)
        throw greska_fajla::ne_kreira(ime);

    ocisti_zaostale(s.folder);
    s.otvori_novi();
    if (s.pisac < 0) {
        // A folder that takes no new file, with a writable old file in it.
        // The new bytes go straight into the journal; a state folder that
        // cannot take them refuses the save before the file is touched.
        if (s.cilj < 0 || !(errno == EACCES || errno == EPERM || errno == EROFS))
            throw greska_fajla::ne_kreira(ime);
        s.zurnal = std::make_unique<zurnal_pamcenja>(s.apsolutna, s.cilj);
        s.na_mestu = true;
    } else if (s.cilj >= 0) {
        preuzmi_vlasnika(s.pisac, s.staro);
    }
    s.bafer.reserve(1 << 16);
}

izlazni_fajl::~izlazni_fajl() = default;

// A write that does not take every byte marks the file as failed and drops
// the new file: the old file stays as it was. The writes are unbuffered by
// the system's side, so a short write (a full disk, a file size limit) is
// seen here and not only after the file is in place.
void izlazni_fajl::upisi(const char* bajtovi, std::size_t n)
{
    if (s_->zurnal) {
        try {
            s_->zurnal->dodaj(bajtovi, n);
        } catch (const greska&) {
            s_->pokvaren = true;
            s_->zurnal.reset();
            throw;
        }
        return;
    }
    if (!pisi_sve(s_->pisac, bajtovi, n)) {
        s_->pokvaren = true;
        if (!s_->privremeno.empty())
            ::unlinkat(s_->folder, s_->privremeno.c_str(), 0);
        s_->privremeno.clear();
        zatvori_bez_greske(s_->pisac);
        throw greska_fajla::pisanje();
    }
}

void izlazni_fajl::isprazni_bafer()
{
    if (s_->bafer.empty())
        return;
    upisi(s_->bafer.data(), s_->bafer.size());
    s_->bafer.clear();
}

void izlazni_fajl::pisi(std::string_view bajtovi)
{
    if (s_->pokvaren)
        throw greska_fajla::pisanje();
    if (s_->bafer.size() + bajtovi.size() > (1u << 16))
        isprazni_bafer();
    if (bajtovi.size() >= (1u << 16))
        upisi(bajtovi.data(), bajtovi.size());
    else
        s_->bafer.append(bajtovi);
}

void izlazni_fajl::zavrsi()
{
    stanje& s = *s_;
    if (s.pokvaren)
        throw greska_fajla::pisanje();
    s.pokvaren = true;  // until all is done
    isprazni_bafer();
    if (s.na_mestu) {
        s.zurnal->prepisi();
        s.zurnal.reset();
    } else {
        if (::fsync(s.pisac) != 0)
            throw greska_fajla::pisanje();
        if (s.bez_imena)
            s.imenuj_novi();
        bool zamenjen = false;
        if (::renameat(s.folder, s.privremeno.c_str(), s.folder, s.osnova.c_str()) == 0) {
            s.privremeno.clear();
            zamenjen = true;
        } else if (s.cilj >= 0 && (errno == EPERM || errno == EACCES)) {
            // A folder that lets the user write the old file but not
            // replace it (sticky, the file someone else's): in place.
            s.prepisi_na_mestu();
            ::unlinkat(s.folder, s.privremeno.c_str(), 0);
            s.privremeno.clear();
        } else {
            throw greska_fajla::pisanje();
        }
        // The rename itself must survive a power cut.
        if (::fsync(s.folder) != 0 && errno != EINVAL && errno != EBADF)
            throw greska_fajla::pisanje();
        // Nothing was written through the replaced file's descriptor.
        if (zamenjen && s.cilj >= 0) {
            zatvaranje().zatvori(s.cilj);
            s.cilj = -1;
        }
    }
    if (zatvori_bez_greske(s.pisac) != 0 || zatvori_bez_greske(s.cilj) != 0)
        throw greska_fajla::pisanje();
    s.pokvaren = false;
}

void zapisi_fajl(const std::string& ime, std::string_view sadrzaj)
{
    izlazni_fajl f(ime);
    f.pisi(sadrzaj);
    f.zavrsi();
}
