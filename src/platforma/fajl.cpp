#include "platforma/fajl.h"

#include "platforma/greske.h"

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
