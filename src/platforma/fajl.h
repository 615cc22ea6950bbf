// Whole-file reading and safe writing for the line lists.
#pragma once

#include <memory>
#include <string>
#include <string_view>

// All bytes of a file; "Cannot open file %s" when it cannot be opened or read.
std::string procitaj_fajl(const std::string& ime);

// A file written through a temporary file in the same folder that replaces
// the old one only after the whole content is on disk, so a failed write
// never destroys what the user had. Where the folder takes no temporary file
// but the file itself is writable, the file is written in place.
class izlazni_fajl {
public:
    // "Cannot create file %s" when the file cannot be created.
    explicit izlazni_fajl(const std::string& ime);
    ~izlazni_fajl();
    izlazni_fajl(const izlazni_fajl&) = delete;
    izlazni_fajl& operator=(const izlazni_fajl&) = delete;

    // Buffered; "Stream write error" once a write fails.
    void pisi(std::string_view bajtovi);
    // Flushes and puts the file in place; "Stream write error" on failure,
    // and the old file, if there was one, is left as it was.
    void zavrsi();

private:
    void isprazni_bafer();
    void upisi(const char* bajtovi, std::size_t n);
    struct stanje;
    std::unique_ptr<stanje> s_;
};

// Writes the whole content at once.
void zapisi_fajl(const std::string& ime, std::string_view sadrzaj);
