// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a document's file: in pieces, never past the size the file had
// when it was opened (a file that keeps growing is read as it was), and only
// when it is 8-bit text.
//
// The NUL rule: a NUL byte ends the text. When only NUL bytes follow it
// (padding at the end of a file) nothing is lost and the file opens; when
// other bytes follow, the file is refused with the NUL's offset, since
// opening it would silently drop them. A UTF-16 or UTF-32 file, known by its
// byte-order mark or by its pattern of NUL bytes, is refused by its name.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// A regular file opened for reading, with the size it had at that moment.
class ulazni_fajl {
public:
    // "Cannot open file %s" when it cannot be opened or is no regular file.
    explicit ulazni_fajl(const std::string& ime);
    ~ulazni_fajl();
    ulazni_fajl(const ulazni_fajl&) = delete;
    ulazni_fajl& operator=(const ulazni_fajl&) = delete;

    std::uint64_t velicina() const { return velicina_; }
    // Up to n bytes from offset `od`, never past velicina(); fewer where the
    // file ends sooner (it was cut meanwhile). "Cannot open file %s" on a
    // read error.
    std::size_t procitaj(std::uint64_t od, char* u, std::size_t n);

private:
    std::string ime_;
    int fd_ = -1;
    std::uint64_t velicina_ = 0;
};

// What a look over the whole file found.
struct tekst_fajla {
    std::uint64_t kraj = 0;       // bytes of text, up to the first NUL
    std::uint64_t linija = 0;     // lines of the text, split as a line list splits them
    bool prelom_na_kraju = true;  // the text is empty or ends with a line break
};

// Reads the whole file once in pieces, counting its lines; refuses what the
// NUL rule and the 8-bit rule refuse (messages above).
tekst_fajla pregledaj_tekst(ulazni_fajl& fajl);
// The same for bytes already in memory, without the line count.
std::uint64_t kraj_teksta(std::string_view bajtovi);

class skladiste_linija;
// The whole text of a document's file, refused as above, straight into a
// line list's storage as its lines (see skladiste_linija::ucitaj_bajtove):
// read in pieces, each checked and split while it is still in the cache.
// Returns the index of the first line longer than `najvise`, SIZE_MAX when
// there is none.
std::size_t ucitaj_tekst(skladiste_linija& linije, const std::string& ime, std::size_t najvise);

// The lines of a file's text read in pieces of 128 KiB, split at CR
// LF, a lone CR or a lone LF; a break at the very end adds no line.
class citac_linija {
public:
    // From byte `od` on, a line's start.
    citac_linija(ulazni_fajl& fajl, std::uint64_t kraj_teksta, std::uint64_t od = 0);
    ~citac_linija();

    // The next line, at most its first najvise_znakova bytes (the rest is
    // passed over unread); false after the last line. The view stays valid
    // until the next call.
    bool sledeca(std::string_view& linija)
    {
        // A line that ends inside the piece, with no CR at the piece's end
        // whose LF might lie in the next one, needs nothing else.
        if (p_ < e_) {
            const char* b = sledeci_prelom();
            if (b + 1 < e_ || (b + 1 == e_ && *b == '\n')) {
                linija = std::string_view(p_, std::min(static_cast<std::size_t>(b - p_), najvise_znakova));
                p_ = b + 1;
                if (*b == '\r' && *p_ == '\n')
                    ++p_;
                return true;
            }
        }
        return sledeca_preko_kraja(linija);
    }
    static constexpr std::size_t najvise_znakova = 4096;

    // Up to `najvise` next lines at once, as sledeca() gives them one by one;
    // 0 after the last line. The views stay valid until the next call. The
    // line ends of a 64-byte block are found at once, so a line costs a few
    // steps and no search.
    std::size_t sledece(std::string_view* linije, std::size_t najvise);

private:
    // The first CR or LF at or after p_ in the piece, or e_. The breaks of
    // one 64-byte block of the piece are found at once and kept as bits.
    const char* sledeci_prelom()
    {
        std::size_t od = static_cast<std::size_t>(p_ - komad_.get());
        std::size_t blok = od / 64;
        if (blok != blok_) {
            blok_ = blok;
            maska_ = prelomi_bloka(komad_.get() + blok * 64);
        }
        std::uint64_t m = maska_ & (~std::uint64_t{0} << (od % 64));
        while (m == 0) {
            if ((blok_ + 1) * 64 >= static_cast<std::size_t>(e_ - komad_.get()))
                return e_;
            ++blok_;
            m = maska_ = prelomi_bloka(komad_.get() + blok_ * 64);
        }
        return komad_.get() + blok_ * 64 + __builtin_ctzll(m);
    }
    static std::uint64_t prelomi_bloka(const char* blok);
    bool sledeca_preko_kraja(std::string_view& linija);
    bool dopuni();
    bool ima_jos() const { return p_ < e_ || procitano_ < kraj_; }
    void u_nastavak(const char* od, const char* do_);

    ulazni_fajl& fajl_;
    std::uint64_t kraj_;
    std::uint64_t procitano_ = 0;
    std::unique_ptr<char[]> komad_;  // the piece, then 64 bytes without a break
    const char* p_ = nullptr;
    const char* e_ = nullptr;
    std::size_t blok_ = ~std::size_t{0};
    std::uint64_t maska_ = 0;
    std::string nastavak_;  // a line that runs over the end of a piece
};
