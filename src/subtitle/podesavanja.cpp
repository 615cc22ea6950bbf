// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "subtitle/podesavanja.h"

#include "platforma/fajl.h"
#include "platforma/greske.h"
#include "platforma/zurnal.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

Tzapis_opcija podesavanja;
std::string folder_programa;

std::string Tzapis_opcija::poslednji_folder() const
{
    return std::string(reinterpret_cast<const char*>(b_.data() + mesto_foldera), b_[mesto_duzine_foldera]);
}

void Tzapis_opcija::postavi_poslednji_folder(std::string_view folder)
{
    std::size_t n = std::min(folder.size(), najduzi_folder);
    b_[mesto_duzine_foldera] = static_cast<unsigned char>(n);
    std::memcpy(b_.data() + mesto_foldera, folder.data(), n);
}

std::int32_t Tzapis_opcija::indeks_filtera() const
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | b_[mesto_indeksa_filtera + static_cast<std::size_t>(i)];
    return static_cast<std::int32_t>(v);
}

void Tzapis_opcija::postavi_indeks_filtera(std::int32_t indeks)
{
    auto v = static_cast<std::uint32_t>(indeks);
    for (std::size_t i = 0; i < 4; ++i)
        b_[mesto_indeksa_filtera + i] = static_cast<unsigned char>(v >> (8 * i));
}

namespace {

std::function<int(korak_opcija)> kvar_opcija;

// The errno the test seam injects into this step, 0 when none.
int kvar(korak_opcija k)
{
    return kvar_opcija ? kvar_opcija(k) : 0;
}

// This system's errno mapped onto the record-file codes: a missing file is 2,
// a path whose folder part is missing or no folder 3, the open-file limits 4,
// any refusal of access (also a folder standing where the file should be) 5,
// a full disk or quota 101. Any other errno is reported under its own number
// as "I/O error %d"; it is built here directly, because errno values such as
// EIO (5) would otherwise take the text of one of the codes above.
[[noreturn]] void baci(int e)
{
    switch (e) {
    case ENOENT: throw greska_ui::za_kod(2);
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: throw greska_ui::za_kod(3);
    case EMFILE:
    case ENFILE: throw greska_ui::za_kod(4);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: throw greska_ui::za_kod(5);
    case ENOSPC:
    case EDQUOT: throw greska_ui::za_kod(101);
    default: throw greska_ui(e, "I/O error " + std::to_string(e));
    }
}

int otvori(const std::string& putanja, int nacin, korak_opcija k, mode_t prava = 0)
{
    if (int e = kvar(k)) {
        errno = e;
        return -1;
    }
    int fd;
    do
        fd = ::open(putanja.c_str(), nacin | O_CLOEXEC, prava);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Reads up to n bytes; the count read, or -1 with errno.
ssize_t procitaj(int fd, unsigned char* kuda, std::size_t n)
{
    if (int e = kvar(korak_opcija::citanje)) {
        errno = e;
        return -1;
    }
    std::size_t ukupno = 0;
    while (ukupno < n) {
        ssize_t r = ::read(fd, kuda + ukupno, n - ukupno);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return ukupno > 0 ? static_cast<ssize_t>(ukupno) : -1;
        if (r == 0)
            break;
        ukupno += static_cast<std::size_t>(r);
    }
    return static_cast<ssize_t>(ukupno);
}

// Writes the whole record at offset 0 and makes it durable; fails with the
// system's errno, or 101 when the disk took fewer bytes without saying why.
void upisi_zapis(int fd)
{
    if (int e = kvar(korak_opcija::pisanje))
        baci(e);
    const auto& b = podesavanja.bajtovi();
    std::size_t ukupno = 0;
    while (ukupno < b.size()) {
        ssize_t r = ::pwrite(fd, b.data() + ukupno, b.size() - ukupno, static_cast<off_t>(ukupno));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            baci(errno);
        if (r == 0)
            throw greska_ui::za_kod(101);
        ukupno += static_cast<std::size_t>(r);
    }
    if (::fsync(fd) != 0 && errno != EINVAL)
        baci(errno);
}

void zatvori(int fd)
{
    if (int e = kvar(korak_opcija::zatvaranje)) {
        ::close(fd);
        baci(e);
    }
    if (::close(fd) != 0 && errno != EINTR)
        baci(errno);
}

// Closes a descriptor on every way out of a failing step.
struct cuvar_fd {
    int fd = -1;
    ~cuvar_fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
    int preuzmi()
    {
        int f = fd;
        fd = -1;
        return f;
    }
};

unsigned brojac_privremenih = 0;

// Temporary files are named .editor.opt.PID.N. One whose process is gone
// was left by a save that was killed before its rename; the next save
// removes it. A save takes milliseconds, so a file younger than a minute is
// left alone, in case its process runs where this one cannot see it. Best
// effort.
void ocisti_zaostale(const std::string& folder)
{
    DIR* d = ::opendir(folder.c_str());
    if (!d)
        return;
    constexpr std::string_view predmetak = ".editor.opt.";
    while (const dirent* u = ::readdir(d)) {
        std::string_view ime = u->d_name;
        if (ime.substr(0, predmetak.size()) != predmetak)
            continue;
        std::string_view ostatak = ime.substr(predmetak.size());
        const std::size_t tacka = ostatak.find('.');
        if (tacka == 0 || tacka == std::string_view::npos || tacka + 1 == ostatak.size() || tacka > 9 ||
            ostatak.find_first_not_of("0123456789.") != std::string_view::npos ||
            ostatak.find('.', tacka + 1) != std::string_view::npos)
            continue;
        const pid_t pid = static_cast<pid_t>(std::stol(std::string(ostatak.substr(0, tacka))));
        const std::string putanja = folder + "/" + std::string(ime);
        struct stat st {};
        if (pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH && ::lstat(putanja.c_str(), &st) == 0 &&
            S_ISREG(st.st_mode) && st.st_mtime + 60 < std::time(nullptr))
            ::unlink(putanja.c_str());
    }
    ::closedir(d);
}

// The whole record is reserved before any old byte is written over, so a
// full disk or a file size limit leaves a shorter old file whole.
void rezervisi_zapis(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return;
    if (int e = ::posix_fallocate(fd, 0, static_cast<off_t>(Tzapis_opcija::velicina)); e != 0) {
        struct stat posle {};
        if (::fstat(fd, &posle) == 0 && posle.st_size != st.st_size)
            (void)::ftruncate(fd, st.st_size);
        baci(e);
    }
}

}  // namespace

std::string tekuci_folder()
{
    std::vector<char> bafer(4096);
    for (;;) {
        if (::getcwd(bafer.data(), bafer.size()))
            return std::string(bafer.data());
        if (errno != ERANGE)
            baci(errno);
        bafer.resize(bafer.size() * 2);
    }
}

void postavi_kvar_opcija(std::function<int(korak_opcija)> kvar)
{
    kvar_opcija = std::move(kvar);
}

std::string putanja_opcija()
{
    return folder_programa + "/" + "editor.opt";
}

void ucitaj_opcije()
{
    folder_programa = tekuci_folder();
    const std::string putanja = putanja_opcija();

    // A folder named editor.opt is not the settings file.
    struct stat st {};
    bool postoji = ::stat(putanja.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
    if (!postoji) {
        podesavanja.postavi_poslednji_folder(folder_programa);
        podesavanja.postavi_preskoci_sub(false);
        podesavanja.postavi_preskoci_srt(false);
        podesavanja.postavi_ekran_linija(false);
        podesavanja.postavi_vreme_sub(false);
        podesavanja.postavi_vreme_srt(false);
        podesavanja.postavi_indeks_filtera(1);
        zapamti_opcije();
    }

    // Opened for writing too, so a read-only file is refused here already,
    // and not only at the first close. Without waiting: a named pipe in its
    // place then fails the read instead of blocking the start for ever.
    cuvar_fd f;
    f.fd = otvori(putanja, O_RDWR | O_NONBLOCK, korak_opcija::otvaranje);
    if (f.fd < 0)
        baci(errno);

    Tzapis_opcija::bajtovi_zapisa procitano{};
    ssize_t n = procitaj(f.fd, procitano.data(), procitano.size());
    if (n < 0)
        baci(errno);
    // What was read stands at the start of the record, also when it is short.
    std::copy_n(procitano.begin(), n, podesavanja.bajtovi().begin());
    if (static_cast<std::size_t>(n) < Tzapis_opcija::velicina)
        throw greska_ui::za_kod(100);
    zatvori(f.preuzmi());
}

void ucitaj_opcije_prozora()
{
    try {
        ucitaj_opcije();
    } catch (const greska_ui& g) {
        if (g.kod() != 5)
            throw;
        throw greska_ui(g.kod(), std::string(g.what()) + " " + putanja_opcija());
    }
}

// A save writes a temporary file in the same folder, makes it durable and
// renames it over editor.opt, so a failed save never leaves a half-written
// file. The existing editor.opt is first opened for writing (not cut), which
// is the access test: a read-only editor.opt is refused at every save although
// the rename alone would pass. Where the folder takes no new file but
// editor.opt itself is writable, and where editor.opt is a link, it is
// rewritten in place instead, so the user's link stays a link.
void zapamti_opcije()
{
    // Without the start-up folder there is no place for the file; the root
    // folder is certainly not it.
    if (folder_programa.empty())
        throw greska_ui::za_kod(3);
    const std::string putanja = putanja_opcija();

    cuvar_fd cilj;
    cilj.fd = otvori(putanja, O_WRONLY | O_NONBLOCK, korak_opcija::otvaranje);
    // A link whose file does not exist yet is written through as well: the
    // file is made where the link points, and the link stays a link (where
    // that cannot be, the save fails rather than replace the link).
    struct stat veza {};
    if (cilj.fd < 0 && errno == ENOENT && ::lstat(putanja.c_str(), &veza) == 0 && S_ISLNK(veza.st_mode)) {
        cilj.fd = otvori(putanja, O_WRONLY | O_NONBLOCK | O_CREAT, korak_opcija::otvaranje, 0666);
        if (cilj.fd < 0)
            baci(errno);
    }
    if (cilj.fd < 0 && errno != ENOENT)
        baci(errno);

    struct stat st {};
    bool na_mestu = false;
    if (cilj.fd >= 0) {
        struct stat lst {};
        if (::lstat(putanja.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode))
            na_mestu = true;
        if (::fstat(cilj.fd, &st) != 0 || !S_ISREG(st.st_mode))
            na_mestu = true;
    }

    std::string privremeni;
    cuvar_fd pisac;
    if (!na_mestu) {
        ocisti_zaostale(folder_programa);
        for (int pokusaj = 0; pokusaj < 100; ++pokusaj) {
            privremeni = folder_programa + "/.editor.opt." + std::to_string(::getpid()) + "." +
                         std::to_string(brojac_privremenih++);
            pisac.fd = otvori(privremeni, O_WRONLY | O_CREAT | O_EXCL, korak_opcija::privremeni, 0666);
            if (pisac.fd >= 0 || errno != EEXIST)
                break;
        }
        if (pisac.fd < 0) {
            int e = errno;
            if (cilj.fd < 0 || !(e == EACCES || e == EPERM || e == EROFS))
                baci(e);
            na_mestu = true;
        }
    }

    if (na_mestu && S_ISREG(st.st_mode)) {
        // Written over through a journal in the state folder, which the next
        // start finishes after a kill; a state folder that cannot take it
        // refuses the save before editor.opt is touched.
        if (int e = kvar(korak_opcija::pisanje))
            baci(e);
        try {
            zurnal_pamcenja z(putanja, cilj.fd);
            const auto& b = podesavanja.bajtovi();
            z.dodaj(reinterpret_cast<const char*>(b.data()), b.size());
            z.prepisi();
        } catch (const greska_zurnala& g) {
            baci(g.kod());
        }
        zatvori(cilj.preuzmi());
        return;
    }
    if (na_mestu) {
        // No regular file (a device behind a link): nothing to journal.
        rezervisi_zapis(cilj.fd);
        upisi_zapis(cilj.fd);
        if (::ftruncate(cilj.fd, static_cast<off_t>(Tzapis_opcija::velicina)) != 0 && errno != EINVAL)
            baci(errno);
        zatvori(cilj.preuzmi());
        return;
    }

    // From here on a failure removes the temporary file and leaves
    // editor.opt untouched.
    struct brisac {
        std::string ime;
        ~brisac()
        {
            if (!ime.empty())
                ::unlink(ime.c_str());
        }
    } brisi{privremeni};

    if (cilj.fd >= 0)
        preuzmi_vlasnika(pisac.fd, st);
    upisi_zapis(pisac.fd);
    zatvori(pisac.preuzmi());
    if (cilj.fd >= 0)
        zatvori(cilj.preuzmi());

    if (int e = kvar(korak_opcija::zamena))
        baci(e);
    if (::rename(privremeni.c_str(), putanja.c_str()) != 0)
        baci(errno);
    brisi.ime.clear();

    // Best effort: make the rename itself durable.
    int folder = ::open(folder_programa.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}
