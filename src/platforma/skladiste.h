// Compact storage of many 8-bit text lines: one byte arena and a small
// reference per line. Loading a file keeps its bytes as the arena, so no
// line is copied; deleting the first line only moves a cursor.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class skladiste_linija {
public:
    std::size_t broj() const { return refs_.size() - glava_; }
    std::string_view linija(std::size_t i) const
    {
        const ref& r = refs_[glava_ + i];
        const std::string& a = (r.poc & u_dodatku) ? dodatak_ : arena_;
        return std::string_view(a.data() + (r.poc & ~u_dodatku), r.duz);
    }

    void isprazni();
    void dodaj(std::string_view s);
    void umetni(std::size_t i, std::string_view s);
    void obrisi(std::size_t i);
    void zameni(std::size_t i, std::string_view s);
    void rezervisi(std::size_t linija, std::size_t bajtova);

    // Takes the bytes as they came from a file and splits them into lines:
    // CR LF, a lone CR or a lone LF ends a line, a break at the very end
    // adds no line, and a NUL ends the text.
    void ucitaj_bajtove(std::string&& sadrzaj);

    // Every line followed by CR LF.
    std::string spojeno_crlf() const;

    // Bytes of all live lines together.
    std::size_t bajtova() const { return zivo_; }
    // Bytes held, used or not.
    std::size_t zauzeto() const { return arena_.capacity() + dodatak_.capacity() + refs_.capacity() * sizeof(ref); }

private:
#pragma pack(push, 4)
    struct ref {
        std::uint64_t poc;
        std::uint32_t duz;
    };
#pragma pack(pop)
    static_assert(sizeof(ref) == 12);

    ref upisi(std::string_view s);
    void mozda_sazmi();

    // Lines loaded from a file stay in `arena_`, which never grows; every
    // line added later goes to `dodatak_`, so an edit of a big loaded list
    // never moves the whole file. A reference into `dodatak_` has the top
    // bit of its offset set.
    static constexpr std::uint64_t u_dodatku = std::uint64_t{1} << 63;
    std::string arena_;
    std::string dodatak_;
    std::vector<ref> refs_;
    std::size_t glava_ = 0;       // index of the first live reference
    std::size_t zivo_ = 0;        // bytes of arena still referred to
};
