#include "platforma/fajl.h"

#include "platforma/greske.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::string procitaj_fajl(const std::string& ime)
{
    // Only a regular file is read: a named pipe would wait for a writer
    // forever and a device such as /dev/zero never ends. Opening does not
    // wait (O_NONBLOCK), so a pipe is refused at once; for a regular file
    // the flag changes nothing.
    // A NUL inside the name would make the system open a shorter name.
    int fd = ime.find('\0') == std::string::npos ? ::open(ime.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK) : -1;
    if (fd < 0)
        throw greska_fajla::ne_otvara(ime);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw greska_fajla::ne_otvara(ime);
    }
    std::string sadrzaj;
    // Read straight into its final place; a file that grows meanwhile is
    // read on in growing steps.
    std::size_t ocekivano = st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
    sadrzaj.resize(ocekivano + 1);
    std::size_t procitano = 0;
    for (;;) {
        if (procitano == sadrzaj.size())
            sadrzaj.resize(sadrzaj.size() * 2 + 65536);
        ssize_t n = ::read(fd, sadrzaj.data() + procitano, sadrzaj.size() - procitano);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            throw greska_fajla::ne_otvara(ime);
        }
        if (n == 0)
            break;
        procitano += static_cast<std::size_t>(n);
    }
    ::close(fd);
    sadrzaj.resize(procitano);
    return sadrzaj;
}

struct izlazni_fajl::stanje {
    QSaveFile fajl;
    std::string bafer;
    bool pokvaren = false;
};

izlazni_fajl::izlazni_fajl(const std::string& ime) : s_(std::make_unique<stanje>())
{
    const QString qime = QFile::decodeName(QByteArray::fromStdString(ime));
    // A name Qt cannot carry unchanged (bytes that are no valid text in the
    // file-name encoding, a NUL) would be written under another name while
    // the user is told this one: it is refused instead.
    if (ime.find('\0') != std::string::npos || QFile::encodeName(qime).toStdString() != ime)
        throw greska_fajla::ne_kreira(ime);
    s_->fajl.setFileName(qime);
    s_->fajl.setDirectWriteFallback(true);
    // Unbuffered: this class buffers on its own, and Qt's buffer would hide a
    // short write (a full disk, a file size limit) until the commit, which
    // then puts the cut file in place and reports success.
    if (!s_->fajl.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw greska_fajla::ne_kreira(ime);
    s_->bafer.reserve(1 << 16);
}

izlazni_fajl::~izlazni_fajl()
{
    if (s_ && s_->fajl.isOpen())
        s_->fajl.cancelWriting();
}

// A write that does not take every byte marks the file as failed and drops
// the temporary file: the old file stays as it was.
void izlazni_fajl::upisi(const char* bajtovi, std::size_t n)
{
    if (s_->fajl.write(bajtovi, static_cast<qint64>(n)) != static_cast<qint64>(n)) {
        s_->pokvaren = true;
        s_->fajl.cancelWriting();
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
    if (s_->pokvaren)
        throw greska_fajla::pisanje();
    isprazni_bafer();
    if (!s_->fajl.commit()) {
        s_->pokvaren = true;
        throw greska_fajla::pisanje();
    }
}

void zapisi_fajl(const std::string& ime, std::string_view sadrzaj)
{
    izlazni_fajl f(ime);
    f.pisi(sadrzaj);
    f.zavrsi();
}
