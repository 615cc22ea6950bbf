// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Compact storage of many 8-bit text lines: one byte arena and an 8-byte
// reference per line. Loading a file keeps its bytes as the arena, so no
// line is copied; deleting the first line only moves a cursor, and a change
// in the front half moves only the references before it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>

// Memory for niz_vrednosti: a block of at least `bajtova` bytes that keeps
// the first `sacuvaj` bytes of `p`; `mapiran` says whether p lives in pages
// of its own, and `bajtova` comes back as the block's true size.
void* promeni_blok(void* p, std::size_t stari, std::size_t& bajtova, std::size_t sacuvaj, bool& mapiran);
void oslobodi_blok(void* p, std::size_t bajtova, bool mapiran);
// Faults the pages of a block of 8 MiB and more in, from a few threads at
// once, while its owner writes it from the front: the block that a file is
// read into, every byte of which is used. The pages keep what they hold;
// the owner destroys it once the whole block is written, and the
// destructor waits for the threads still at it.
class priprema_strana {
public:
    priprema_strana(void* p, std::size_t bajtova);
    ~priprema_strana();
    priprema_strana(const priprema_strana&) = delete;
    priprema_strana& operator=(const priprema_strana&) = delete;

private:
    struct stanje;
    std::shared_ptr<stanje> s_;
};
// Asks a helper thread to fault those pages in meanwhile: the room just
// ahead of a fill. The pages keep whatever they hold; where the block has
// gone meanwhile, what took its place at most gets its pages sooner.
void pripremi_strane_uskoro(void* p, std::size_t bajtova);

// A growable array of plain values. A big array lives in pages of its own,
// which the system grows, moves and trims without copying them, so filling
// or trimming a list of a hundred million lines never holds two copies of
// it and never touches pages it does not use. It grows by an eighth, so its
// slack stays small.
template <class T>
class niz_vrednosti {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    niz_vrednosti() = default;
    niz_vrednosti(const niz_vrednosti& d) { *this = d; }
    niz_vrednosti(niz_vrednosti&& d) noexcept { zameni_sa(d); }
    niz_vrednosti& operator=(const niz_vrednosti& d)
    {
        if (this != &d) {
            n_ = 0;
            rezervisi(d.n_);
            if (d.n_)
                std::memcpy(p_, d.p_, d.n_ * sizeof(T));
            n_ = d.n_;
        }
        return *this;
    }
    niz_vrednosti& operator=(niz_vrednosti&& d) noexcept
    {
        niz_vrednosti(std::move(d)).zameni_sa(*this);
        return *this;
    }
    ~niz_vrednosti() { oslobodi_blok(p_, kap_ * sizeof(T), mapiran_); }

    std::size_t size() const { return n_; }
    std::size_t kapacitet() const { return kap_; }
    T& operator[](std::size_t i) { return p_[i]; }
    const T& operator[](std::size_t i) const { return p_[i]; }

    void push_back(T v)
    {
        if (n_ == kap_)
            rasti(n_ + 1);
        p_[n_++] = v;
    }
    void pop_back() { --n_; }
    void umetni(std::size_t i, T v)
    {
        if (n_ == kap_)
            rasti(n_ + 1);
        std::memmove(p_ + i + 1, p_ + i, (n_ - i) * sizeof(T));
        p_[i] = v;
        ++n_;
    }
    void obrisi(std::size_t i)
    {
        std::memmove(p_ + i, p_ + i + 1, (n_ - i - 1) * sizeof(T));
        --n_;
    }
    // Opens k slots of unspecified value at i.
    void otvori(std::size_t i, std::size_t k)
    {
        if (k == 0)  // an empty array has no storage, and memmove takes none
            return;
        if (n_ + k > kap_)
            rasti(n_ + k);
        std::memmove(p_ + i + k, p_ + i, (n_ - i) * sizeof(T));
        n_ += k;
    }
    T* data() { return p_; }
    const T* data() const { return p_; }
    // Room for k more values at the end, to be written there and then
    // counted in by dodaj_upisane().
    T* mesto_za(std::size_t k)
    {
        if (kap_ - n_ < k)
            rasti(n_ + k);
        return p_ + n_;
    }
    void dodaj_upisane(std::size_t k) { n_ += k; }
    // Gives the pages of [od, do_) back, whose values are dead: they read
    // as zeros from then on. Only a block of pages of its own has them.
    void zaboravi_deo(std::size_t od, std::size_t do_);
    // Keeps the first k values (k at most size()), the room kept.
    void skrati_na(std::size_t k) { n_ = k; }
    void obrisi_pocetak(std::size_t k)
    {
        std::memmove(p_, p_ + k, (n_ - k) * sizeof(T));
        n_ -= k;
    }
    void isprazni() { n_ = 0; }
    void oslobodi()
    {
        oslobodi_blok(p_, kap_ * sizeof(T), mapiran_);
        p_ = nullptr;
        n_ = kap_ = 0;
        mapiran_ = false;
    }
    void rezervisi(std::size_t kap)
    {
        if (kap > kap_)
            promeni_kapacitet(kap);
    }
    // Gives the unused room back.
    void stegni()
    {
        if (n_ == 0)
            oslobodi();
        else if (kap_ > n_)
            promeni_kapacitet(n_);
    }

private:
    void rasti(std::size_t najmanje)
    {
        std::size_t k = kap_ + kap_ / 8 + 16;
        promeni_kapacitet(k > najmanje ? k : najmanje);
    }
    void promeni_kapacitet(std::size_t kap)
    {
        if (kap > SIZE_MAX / sizeof(T))
            throw std::bad_alloc();
        std::size_t bajtova = kap * sizeof(T);
        p_ = static_cast<T*>(promeni_blok(p_, kap_ * sizeof(T), bajtova, n_ * sizeof(T), mapiran_));
        kap_ = bajtova / sizeof(T);
    }
    void zameni_sa(niz_vrednosti& d) noexcept
    {
        std::swap(p_, d.p_);
        std::swap(n_, d.n_);
        std::swap(kap_, d.kap_);
        std::swap(mapiran_, d.mapiran_);
    }
    T* p_ = nullptr;
    std::size_t n_ = 0;
    std::size_t kap_ = 0;
    bool mapiran_ = false;
};

template <>
void niz_vrednosti<char>::zaboravi_deo(std::size_t od, std::size_t do_);

// Lines of a block laid one after another from `od` on: their lengths, in
// order, 2 bytes a line where a reference takes 8.
struct uzastopni_redovi {
    std::uint64_t od = 0;
    niz_vrednosti<std::uint16_t> duzine;
};

class skladiste_linija {
public:
    std::size_t broj() const { return refs_.size() - glava_; }
    std::string_view linija(std::size_t i) const
    {
        const std::uint64_t r = refs_[glava_ + i];
        const std::uint64_t poc = r >> bitova_duzine;
        const std::size_t duz = (r & duga) == duga ? duzina_duge(poc) : static_cast<std::size_t>(r & duga);
        if (poc < pocetak_dodatka_)
            return std::string_view(arena_.data() + poc, duz);
        return std::string_view(dodatak_.data() + (poc - pocetak_dodatka_), duz);
    }

    // Line i's bytes to write over, its length kept (a timing tool's new
    // digits): no two live lines share their bytes.
    char* bajtovi_za_izmenu(std::size_t i)
    {
        const std::uint64_t poc = refs_[glava_ + i] >> bitova_duzine;
        return poc < pocetak_dodatka_ ? arena_.data() + poc : dodatak_.data() + (poc - pocetak_dodatka_);
    }

    // A rewrite of many lines' beginnings (a timing tool's new frames), in
    // two steps so that the first, which may fail, changes nothing. Lines
    // that keep their length are written over where they are. The others,
    // and every line the additions hold, go to a new block of additions
    // that takes the old one's place; when the dead bytes left in the
    // file's block would be as many as the live ones (most lines change
    // length), every line goes to one new block instead, so no dead copy of
    // the old file stays behind. The old blocks are freed. `menja_duzinu`
    // lines change length, from `starih` bytes together to `novih`.
    struct prepis_linija {
        std::string blok;
        bool menja_duzinu = false;
        bool sve = false;
    };
    prepis_linija pripremi_prepis(std::size_t menja_duzinu, std::size_t starih, std::size_t novih) const;
    // `nov(i, linija, glava, od)` is true when line i becomes `glava`
    // followed by its bytes from `od` on, and false when it stays; the
    // lengths it gives are the ones the preparation was told.
    template <class F>
    void prepisi(prepis_linija&& p, F&& nov);

    // Line i now holds the first `duzina` of its bytes, not more than it
    // had, after they were written over where they lie.
    void skrati(std::size_t i, std::size_t duzina);

    void isprazni();
    void dodaj(std::string_view s);
    void umetni(std::size_t i, std::string_view s);
    void obrisi(std::size_t i);
    void zameni(std::size_t i, std::string_view s);
    // A new last line written in place, piece by piece, with no copy of it
    // made aside: `nastavi` adds a piece, `nova` shows what it has so far,
    // `zavrsi_novu` adds it as the last line, `odbaci_novu` drops it. No
    // other change comes between its first piece and its end; a refused
    // line is still being written, for the caller to drop.
    void nastavi(std::string_view deo)
    {
        dodatak_.append(deo);
        nova_ += deo.size();
    }
    void nastavi(char c)
    {
        dodatak_.push_back(c);
        ++nova_;
    }
    std::string_view nova() const { return std::string_view(dodatak_).substr(dodatak_.size() - nova_); }
    void zavrsi_novu();
    void odbaci_novu()
    {
        dodatak_.resize(dodatak_.size() - nova_);
        nova_ = 0;
    }

    // Room for that many more lines and bytes; an empty list that expects a
    // big fill also gets the room before its first line that a load gives.
    void rezervisi(std::size_t linija, std::size_t bajtova);
    // Gives back the room a fill reserved and did not use.
    void stegni() { refs_.stegni(); }

    // Takes the bytes as they came from a file and splits them into lines:
    // CR LF, a lone CR or a lone LF ends a line, a break at the very end
    // adds no line, and a NUL ends the text. Returns the index of the first
    // line longer than `najvise`, SIZE_MAX when there is none.
    std::size_t ucitaj_bajtove(std::string&& sadrzaj, std::size_t najvise = SIZE_MAX);

    // The same for bytes that come in pieces, each split while it is still
    // in the cache: pocni_ucitavanje empties the list and gives the string
    // block the bytes go to (room for `bajtova` made, never written: the
    // pieces go to mesto_za and are counted in by dodaj_upisane); after each piece
    // podeli_pristiglo splits what has come, and with `sve` the rest, which
    // ends the load and returns as ucitaj_bajtove does.
    niz_vrednosti<char>& pocni_ucitavanje(std::size_t bajtova, std::size_t najvise = SIZE_MAX);
    std::size_t podeli_pristiglo(bool sve);

    // Every line followed by CR LF.
    std::string spojeno_crlf() const;

    // An empty list takes lines already written in a block of their own
    // (a file's bytes rewritten where they lay): the block becomes the
    // file's block, cut to its first `bajtova`; the lines of the `delova`
    // runs, in order, become its lines, `zivih` bytes together; each run's
    // lengths are freed once its lines are in.
    void preuzmi_blok(niz_vrednosti<char>&& blok, std::size_t bajtova, uzastopni_redovi* delovi, std::size_t delova,
                      std::size_t zivih);

    // Bytes of all live lines together.
    std::size_t bajtova() const { return zivo_; }
    // Bytes held, used or not.
    std::size_t zauzeto() const;

    // All the lines of one list together stay under this many bytes
    // (written since the last compaction, loaded ones included).
    static constexpr std::uint64_t najvise_bajtova = std::uint64_t{1} << 40;

    // Places the lines added from now on at this offset, as if that many
    // bytes came before them; only while no line has been added. It lets a
    // test reach the offsets of a list of many GiB without the memory.
    void pocni_dodatke_od(std::uint64_t pomak);

private:
    // A reference is the line's offset (40 bits) and its length (24 bits).
    // Offsets below `pocetak_dodatka_` lie in `arena_`, the rest in
    // `dodatak_`. A line of 16 MiB or more has the length field all ones;
    // its length is in `duge_` under its offset (such lines are rare, and
    // no two live lines share an offset).
    static constexpr int bitova_duzine = 24;
    static constexpr std::uint64_t duga = (std::uint64_t{1} << bitova_duzine) - 1;

    // A big list keeps room before its first reference, so that an insert
    // or delete in its front half moves only the references before it.
    static constexpr std::size_t veliki_spisak = 65536;
    void otvori_prazninu(std::size_t k);
    // An empty list about to take that many bytes of lines, loaded or
    // filled line by line, gets that room at once when they make a big list.
    void mesto_pred_velikim(std::uint64_t bajtova);
    void mesto_za_ucitavanje(std::uint64_t bajtova);

    std::size_t duzina_duge(std::uint64_t poc) const { return duge_.find(poc)->second; }
    // The reference of a line at `poc`, its length noted in `duge` when long.
    static std::uint64_t ref_u(std::uint64_t poc, std::size_t duz, std::unordered_map<std::uint64_t, std::size_t>& duge)
    {
        if (duz < duga)
            return poc << bitova_duzine | duz;
        duge[poc] = duz;
        return poc << bitova_duzine | duga;
    }
    std::size_t duzina(std::uint64_t r) const;
    std::uint64_t ref(std::uint64_t poc, std::size_t duz);
    void zaboravi(std::uint64_t r);
    std::uint64_t upisi(std::string_view s);
    void mozda_sazmi();

    // Lines loaded from a file stay in `arena_`, which never grows; every
    // line added later goes to `dodatak_`, so an edit of a big loaded list
    // never moves the whole file. A raw block: its room is taken without
    // being written, and freeing it gives the pages back at once.
    niz_vrednosti<char> arena_;
    std::string dodatak_;
    // Where a fill of a big block stands against the room faulted in ahead
    // of it: passing `granica` asks for the next step.
    struct ispred_punjenja {
        const void* blok = nullptr;
        std::size_t do_ = 0;
        std::size_t granica = 0;
        void posle_upisa(char* p, std::size_t upisano, std::size_t kapacitet);
    };
    ispred_punjenja ispred_dodatka_;
    ispred_punjenja ispred_refs_;
    void pripremi_ispred_refs()
    {
        if (refs_.size() * sizeof(std::uint64_t) >= ispred_refs_.granica) [[unlikely]]
            ispred_refs_.posle_upisa(reinterpret_cast<char*>(refs_.data()), refs_.size() * sizeof(std::uint64_t),
                                     refs_.kapacitet() * sizeof(std::uint64_t));
    }
    std::uint64_t pocetak_dodatka_ = 0;
    niz_vrednosti<std::uint64_t> refs_;
    std::unordered_map<std::uint64_t, std::size_t> duge_;
    std::size_t glava_ = 0;  // index of the first live reference
    std::size_t zivo_ = 0;   // bytes of arena still referred to
    std::size_t nova_ = 0;   // bytes at the end of `dodatak_` of the line being written
    // A load in pieces: where the next line starts, the next block to look
    // at, the longest line allowed and the first line longer, and the
    // text's end once a NUL is met.
    struct deljenje {
        std::size_t i = 0, blok = 0, najvise = SIZE_MAX, prvi_predug = SIZE_MAX, kraj = SIZE_MAX;
    } deljenje_;
};

template <class F>
void skladiste_linija::prepisi(prepis_linija&& p, F&& nov)
{
    const std::size_t n = broj();
    std::string_view glava;
    std::size_t od = 0;
    if (!p.menja_duzinu) {
        for (std::size_t i = 0; i < n; ++i)
            if (nov(i, linija(i), glava, od))
                std::memcpy(bajtovi_za_izmenu(i), glava.data(), glava.size());
        return;
    }
    std::string& nova = p.blok;
    std::unordered_map<std::uint64_t, std::size_t> duge;
    // A whole rewrite starts the offsets at 0 with no file block before them.
    const std::uint64_t baza = p.sve ? 0 : pocetak_dodatka_;
    std::size_t u_fajlu = 0;  // lines left in the file's block
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint64_t r = refs_[glava_ + i];
        const std::uint64_t poc = r >> bitova_duzine;
        const std::string_view stara = linija(i);
        const bool menja = nov(i, stara, glava, od);
        const std::size_t duz = menja ? glava.size() + (stara.size() - od) : stara.size();
        if (!p.sve && poc < pocetak_dodatka_ && duz == stara.size()) {
            if (menja)
                std::memcpy(arena_.data() + poc, glava.data(), glava.size());
            if ((r & duga) == duga)
                duge[poc] = duz;
            ++u_fajlu;
            continue;
        }
        const std::uint64_t novi_poc = baza + nova.size();
        if (menja) {
            nova.append(glava);
            nova.append(stara.substr(od));
        } else {
            nova.append(stara);
        }
        zivo_ = zivo_ - stara.size() + duz;
        // Reference k is written only after reference glava_ + k was read.
        refs_[p.sve ? i : glava_ + i] = ref_u(novi_poc, duz, duge);
    }
    duge_.swap(duge);
    if (p.sve) {
        while (refs_.size() > n)
            refs_.pop_back();
        glava_ = 0;
        pocetak_dodatka_ = 0;
    }
    if (p.sve || u_fajlu == 0)
        arena_.oslobodi();
    // Swapped, not moved into: a short string moved into a long one keeps
    // the long one's buffer, and the old additions would stay resident.
    dodatak_.swap(nova);
    std::string().swap(nova);
}
