#include "platforma/fajl.h"

#include "platforma/citanje.h"
#include "platforma/greske.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::string procitaj_fajl(const std::string& ime)
{
    // Read straight into its final place, at most the size the file had
    // when it was opened.
    ulazni_fajl fajl(ime);
    std::string sadrzaj(static_cast<std::size_t>(fajl.velicina()), '\0');
    sadrzaj.resize(fajl.procitaj(0, sadrzaj.data(), sadrzaj.size()));
    return sadrzaj;
}
