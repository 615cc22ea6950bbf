// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// PCRE2's 16-bit library over the decoded lines: the same engine and
// syntax as Qt's regular expressions, without Qt on the data side.
//
// A document is searched a block of lines at a time (see pretraga::ima_blok),
// so a pass over a million entries makes one call per match and per block
// rather than one per line; an entry where the block's search cannot speak
// for its lines is searched line by line, which stays the reference.
#define PCRE2_CODE_UNIT_WIDTH 16
#include "un_izmene/pretraga.h"

#include "platforma/greske.h"
#include "un_izmene/un_izmene.h"

#include <pcre2.h>

#include <cstdio>
#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <memory>
#include <thread>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
std::string u_utf8(std::u16string_view u)
{
    return kodiraj(u, kodna_strana::utf8);
}

bool visoki_surogat(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

// A plain text as a pattern: every ASCII character that is no letter or
// digit is escaped; other characters are never special.
std::u16string izbegnuto(std::u16string_view tekst)
{
    std::u16string s;
    s.reserve(tekst.size() * 2);
    for (char16_t c : tekst) {
        const bool slovo = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        if (c < 0x80 && !slovo)
            s += u'\\';
        s += c;
    }
    return s;
}

// Whether a user's regular expression may be searched in joined lines: it
// has none of the constructs that look past a match or change the rules.
// Anything doubtful counts as such; those patterns go line by line.
bool vidi_samo_pogodak(std::u16string_view izraz)
{
    for (std::size_t i = 0; i + 1 < izraz.size(); ++i) {
        const char16_t c = izraz[i], d = izraz[i + 1];
        if (c == u'\\') {
            if (d == u'A' || d == u'z' || d == u'Z' || d == u'G' || d == u'K')
                return false;
            ++i;
        } else if (c == u'(' && (d == u'?' || d == u'*')) {
            if (!(d == u'?' && i + 2 < izraz.size() && izraz[i + 2] == u':'))
                return false;
        }
    }
    return true;
}

std::string poruka_pcre(int kod)
{
    PCRE2_UCHAR buf[256];
    const int n = pcre2_get_error_message(kod, buf, std::size(buf));
    return n < 0 ? std::string("nepoznata greska")
                 : u_utf8(std::u16string_view(reinterpret_cast<const char16_t*>(buf), static_cast<std::size_t>(n)));
}

pcre2_code* prevedi(const std::u16string& uzorak, std::uint32_t opcije, bool jit = true)
{
    std::unique_ptr<pcre2_compile_context, void (*)(pcre2_compile_context*)> kontekst(pcre2_compile_context_create(
                                                                                          nullptr),
                                                                                      pcre2_compile_context_free);
    // Lines never hold a line break; the blocks join them with LF.
    pcre2_set_newline(kontekst.get(), PCRE2_NEWLINE_LF);
    int greska_kod = 0;
    PCRE2_SIZE mesto = 0;
    pcre2_code* kod = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(uzorak.data()), uzorak.size(), opcije, &greska_kod,
                                    &mesto, kontekst.get());
    if (!kod)
        throw greska("Izraz nije ispravan: " + poruka_pcre(greska_kod) + " (znak " + std::to_string(mesto + 1) + ")");
    // Without a JIT (a platform that lacks it) the interpreter runs the same.
    if (jit)
        pcre2_jit_compile(kod, PCRE2_JIT_COMPLETE);
    return kod;
}

std::optional<Tpogodak> trazi(pcre2_code* kod, pcre2_match_data* podaci, std::u16string_view tekst, std::size_t od)
{
    if (od > tekst.size())
        return std::nullopt;
    // The decoded lines are valid UTF-16 by construction (a byte no
    // character stands for decodes to a private-use one).
    const int r = pcre2_match(kod, reinterpret_cast<PCRE2_SPTR>(tekst.data()), tekst.size(), od, PCRE2_NO_UTF_CHECK,
                              podaci, nullptr);
    if (r == PCRE2_ERROR_NOMATCH)
        return std::nullopt;
    if (r < 0)
        throw greska("Pretraga nije uspela: " + poruka_pcre(r));
    const PCRE2_SIZE* v = pcre2_get_ovector_pointer(podaci);
    return Tpogodak{v[0], v[1] - v[0]};
}

// The bytes decoded units stand for: one each in an 8-bit code page; in
// UTF-8 as many as the character's sequence, and one for a private-use
// character that stands for a byte.
std::size_t bajtova(const char16_t* p, std::size_t n, kodna_strana ks)
{
    if (ks != kodna_strana::utf8)
        return n;
    std::size_t b = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t u = p[i];
        b += u < 0x80                     ? 1
             : u < 0x800                  ? 2
             : u >= 0xD800 && u <= 0xDFFF ? 2  // half of a four-byte character
             : u >= 0xEF80 && u <= 0xEFFF ? 1
                                          : 3;
    }
    return b;
}

// For every byte of an 8-bit code page, whether the one character it
// stands for is a whole match of `uzorak`: the engine itself says which
// bytes a plain text's character or a word's letter may be.
using skup_bajtova = std::array<bool, 256>;
skup_bajtova bajtovi_za(const std::u16string& uzorak, std::uint32_t opcije, kodna_strana ks)
{
    std::unique_ptr<pcre2_code, void (*)(pcre2_code*)> kod(prevedi(uzorak, opcije, false), pcre2_code_free);
    std::unique_ptr<pcre2_match_data, void (*)(pcre2_match_data*)>
        podaci(pcre2_match_data_create_from_pattern(kod.get(), nullptr), pcre2_match_data_free);
    skup_bajtova r{};
    for (int b = 0; b < 256; ++b) {
        const std::u16string z = dekodiraj(std::string(1, static_cast<char>(b)), ks);
        r[static_cast<std::size_t>(b)] = pcre2_match(kod.get(), reinterpret_cast<PCRE2_SPTR>(z.data()), z.size(), 0,
                                                     PCRE2_ANCHORED | PCRE2_ENDANCHORED, podaci.get(), nullptr) >= 0;
    }
    return r;
}

// ASCII is itself in every code page, both ways.
bool ascii(std::u16string_view z)
{
    return std::all_of(z.begin(), z.end(), [](char16_t c) { return c < 0x80; });
}

std::string predugacko(std::int32_t broj_unosa, std::size_t duzina)
{
    return "Zamena bi unos " + std::to_string(broj_unosa) + " produzila na " + std::to_string(duzina) +
           " znakova, a najvise je 4095: nista nije zamenjeno";
}

// The replacement bytes in the code page; the first character it cannot
// hold refuses the whole replacement.
std::string kodirana_zamena(std::u16string_view z, kodna_strana ks, std::int32_t broj_unosa)
{
    std::string b = kodiraj(z, ks);
    if (dekodiraj(b, ks) == z)
        return b;
    const std::string uz = " (unos " + std::to_string(broj_unosa) + "): nista nije zamenjeno";
    for (std::size_t i = 0; i < z.size();) {
        const std::size_t n = visoki_surogat(z[i]) && i + 1 < z.size() ? 2 : 1;
        const std::u16string_view znak = z.substr(i, n);
        if (dekodiraj(kodiraj(znak, ks), ks) != znak) {
            char32_t kp = znak[0];
            if (n == 2)
                kp = 0x10000 + ((static_cast<char32_t>(znak[0]) - 0xD800) << 10) + (znak[1] - 0xDC00);
            char kod[16];
            std::snprintf(kod, sizeof kod, "U+%04X", static_cast<unsigned>(kp));
            throw greska("Znak \"" + u_utf8(znak) + "\" (" + kod + ") ne postoji u kodnoj strani " +
                         ime_kodne_strane(ks) + uz);
        }
        i += n;
    }
    throw greska(std::string("Zamena se ne moze zapisati u kodnoj strani ") + ime_kodne_strane(ks) + uz);
}
}  // namespace

pretraga::pretraga(const Topcije_pretrage& o)
{
    if (o.trazi.empty())
        throw greska("Unesite tekst koji se trazi");
    obican_ = !o.regularni_izraz;
    razlikuj_ = o.razlikuj_velika_mala;
    doslovno_ = obican_ && razlikuj_;
    cele_reci_ = o.cele_reci;
    if (obican_)
        obican_tekst_ = o.trazi;
    std::u16string uzorak = o.regularni_izraz ? o.trazi : izbegnuto(o.trazi);
    // A word's edge: no letter, digit, mark or "_" beside the match (a
    // line break of a block is none of those, as a line's own edge).
    if (o.cele_reci)
        uzorak = u"(?<![\\p{L}\\p{N}\\p{M}_])(?:" + uzorak + u")(?![\\p{L}\\p{N}\\p{M}_])";
    // UCP: \w, \b, \d and [[:alpha:]] know "č" and "ж" as letters, as whole
    // words do, not only ASCII.
    const std::uint32_t opcije = PCRE2_UTF | PCRE2_UCP | (o.razlikuj_velika_mala ? 0u : PCRE2_CASELESS);
    kod_ = prevedi(uzorak, opcije);
    // A refusal from here on ends the constructor, and with it the
    // destructor's chance to free the compiled patterns.
    try {
        if (!o.regularni_izraz || vidi_samo_pogodak(o.trazi))
            kod_bloka_ = prevedi(uzorak, opcije | PCRE2_MULTILINE | PCRE2_ALT_CIRCUMFLEX);

        std::uint32_t grupa = 0;
        pcre2_pattern_info(kod_, PCRE2_INFO_CAPTURECOUNT, &grupa);
        // \1..\9 stand for groups and \\ for one backslash, only in a regular
        // expression; every other character is itself.
        deo_zamene tekst;
        for (std::size_t i = 0; i < o.zamena.size(); ++i) {
            const char16_t c = o.zamena[i];
            const char16_t sledeci = i + 1 < o.zamena.size() ? o.zamena[i + 1] : u'\0';
            if (o.regularni_izraz && c == u'\\' && sledeci >= u'1' && sledeci <= u'9') {
                const int g = sledeci - u'0';
                if (static_cast<std::uint32_t>(g) > grupa)
                    throw greska("Zamena trazi grupu \\" + std::to_string(g) + ", a izraz ima " +
                                 std::to_string(grupa) + (grupa == 1 ? " grupu" : " grupa"));
                if (!tekst.tekst.empty())
                    zamena_.push_back(std::move(tekst));
                tekst = {};
                zamena_.push_back({{}, g});
                stalna_ = false;
                ++i;
            } else if (o.regularni_izraz && c == u'\\' && sledeci == u'\\') {
                tekst.tekst += u'\\';
                ++i;
            } else {
                tekst.tekst += c;
            }
        }
        if (!tekst.tekst.empty())
            zamena_.push_back(std::move(tekst));
        if (stalna_)
            for (const deo_zamene& d : zamena_)
                stalna_tekst_ += d.tekst;
    } catch (...) {
        pcre2_code_free(kod_bloka_);
        pcre2_code_free(kod_);
        throw;
    }
}

pretraga::~pretraga()
{
    pcre2_code_free(kod_bloka_);
    pcre2_code_free(kod_);
}

pretraga::podaci pretraga::novi_podaci() const
{
    // Both codes are one pattern: the same groups, the same room.
    return podaci(pcre2_match_data_create_from_pattern(kod_, nullptr), pcre2_match_data_free);
}

std::optional<Tpogodak> pretraga::nadji(std::u16string_view linija, std::size_t od, pcre2_match_data* d) const
{
    return trazi(kod_, d, linija, od);
}

std::optional<Tpogodak> pretraga::nadji_u_bloku(std::u16string_view blok, std::size_t od, pcre2_match_data* d) const
{
    return trazi(kod_bloka_, d, blok, od);
}

namespace {
std::u16string zamena_iz(const auto& delovi, pcre2_match_data* podaci, std::u16string_view tekst)
{
    const PCRE2_SIZE* v = pcre2_get_ovector_pointer(podaci);
    const std::uint32_t parova = pcre2_get_ovector_count(podaci);
    std::u16string z;
    for (const auto& d : delovi) {
        if (d.grupa == 0) {
            z += d.tekst;
            continue;
        }
        const auto g = static_cast<std::uint32_t>(d.grupa);
        // A group that took no part in the match stands for nothing.
        if (g < parova && v[2 * g] != PCRE2_UNSET)
            z += tekst.substr(v[2 * g], v[2 * g + 1] - v[2 * g]);
    }
    return z;
}
}  // namespace

std::u16string pretraga::zamena(std::u16string_view tekst, pcre2_match_data* d) const
{
    return zamena_iz(zamena_, d, tekst);
}

namespace {
// One match of an entry: its line and place there in decoded units, its
// bytes in the entry line, and its replacement when that names groups.
struct Tmesto {
    int linija = 0;
    std::size_t od = 0, duzina = 0;
    std::size_t b_od = 0, b_do = 0;
    std::u16string zamena;
};

// The matches of entries, and the lines built from them.
class pretrazivac {
public:
    pretrazivac(const pretraga& p, const Tvrsta_dokumenta& vrsta, kodna_strana ks, bool sa_zamenom)
        : p_(p), vrsta_(vrsta), ks_(ks), grupe_(sa_zamenom && !p.stalna_zamena()), podaci_(p.novi_podaci())
    {
        // Each character decodes from bytes of its own, so a line holding
        // the text holds its bytes: a line without them is passed over.
        if (const std::u16string* t = p.doslovno()) {
            std::string b = kodiraj(*t, ks);
            if (dekodiraj(b, ks) == *t)
                doslovni_bajtovi_ = std::move(b);
        }
        // Then its bytes are the matches themselves: in an 8-bit code page
        // a byte is a character; in UTF-8 the text's sequences start where
        // they start in the line, none taking in a byte before it, as long
        // as the text holds no character that stands for a byte. A "|"
        // lies between two lines, and no line holds it.
        if (doslovni_bajtovi_ && doslovni_bajtovi_->find('|') == std::string::npos) {
            const std::u16string& t = *p.doslovno();
            if (!p.samo_cele_reci())
                bajtovi_su_pogoci_ = ks != kodna_strana::utf8 || std::none_of(t.begin(), t.end(), [](char16_t c) {
                                         return c >= 0xEF80 && c <= 0xEFFF;
                                     });
            else
                bajtovi_su_pogoci_ = ks != kodna_strana::utf8;
            duzina_ = doslovni_bajtovi_->size();
        }
        // A plain text of any case in an 8-bit code page: its k-th character
        // is the k-th byte of a match, one of the bytes whose character the
        // engine takes for it.
        const std::u16string* t = p.obican_tekst();
        if (t && !p.razlikuje_velika_mala() && ks != kodna_strana::utf8 &&
            std::none_of(t->begin(), t->end(), [](char16_t c) { return c >= 0xD800 && c <= 0xDFFF; })) {
            // "|" has no other case.
            bajtovi_su_pogoci_ = t->find(u'|') == std::u16string::npos;
            bez_razlike_ = t;
            duzina_ = t->size();
        }
    }

    // Whether the matches are found by their bytes alone, and how many
    // bytes each has then.
    bool po_bajtovima() const { return bajtovi_su_pogoci_; }
    std::size_t bajtova_pogotka() const { return duzina_; }

    // One entry, line by line.
    void po_linijama(std::string_view red, std::vector<Tmesto>& mesta)
    {
        mesta.clear();
        linije_teksta(vrsta_, red, tl_);
        for (std::size_t k = 0; k < tl_.size(); ++k) {
            const std::string_view l = tl_[k];
            if (jedna_.size() < l.size())
                jedna_.resize(l.size());
            const std::u16string_view d(jedna_.data(), dekodiraj(l, ks_, jedna_.data()));
            const std::size_t b_linije = static_cast<std::size_t>(l.data() - red.data());
            std::size_t od = 0;
            while (std::optional<Tpogodak> m = p_.nadji(d, od, podaci_.get())) {
                Tmesto z;
                z.linija = static_cast<int>(k);
                z.od = m->od;
                z.duzina = m->duzina;
                z.b_od = b_linije + bajtova(d.data(), m->od, ks_);
                z.b_do = z.b_od + bajtova(d.data() + m->od, m->duzina, ks_);
                if (grupe_)
                    z.zamena = p_.zamena(d, podaci_.get());
                mesta.push_back(std::move(z));
                od = m->od + m->duzina;
                if (m->duzina == 0) {
                    if (od >= d.size())
                        break;
                    od += visoki_surogat(d[od]) ? 2 : 1;
                }
            }
        }
    }

    // f(i, red, mesta) for every entry od..do_-1 with a match, in order,
    // until f gives false.
    template <class F>
    void prodji(const lista_linija& linije, int od, int do_, F&& f)
    {
        std::vector<Tmesto> mesta;
        if (!p_.ima_blok()) {
            for (int i = od; i < do_; ++i) {
                const std::string_view red = linije.pogled(i);
                if (!moze_imati(red))
                    continue;
                po_linijama(red, mesta);
                if (!mesta.empty() && !f(i, red, mesta))
                    return;
            }
            return;
        }
        if (bajtovi_su_pogoci_) {
            po_bajtovima(linije, od, do_, mesta, f);
            return;
        }
        for (int i = od; i < do_;) {
            n_ = 0;
            lb_.clear();
            for (; i < do_ && n_ < velicina_bloka; ++i) {
                const std::string_view red = linije.pogled(i);
                if (moze_imati(red))
                    dodaj_u_blok(i, red);
            }
            if (!pretrazi_blok(linije, mesta, f))
                return;
        }
    }

    // The replacement's bytes when it names no group, refused (naming entry
    // broj_unosa) when the code page lacks one of its characters.
    const std::string& stalni_bajtovi(std::int32_t broj_unosa)
    {
        if (!stalna_bajtovi_)
            stalna_bajtovi_ = kodirana_zamena(*p_.stalna_zamena(), ks_, broj_unosa);
        return *stalna_bajtovi_;
    }

    // The entry line with the matches replaced, appended to `novi`; refused
    // whole, `novi` as it was, over the limit or for a character the code
    // page lacks.
    void sastavi(std::string_view red, const std::vector<Tmesto>& mesta, std::int32_t broj_unosa, std::string& novi)
    {
        const std::string* stalna = grupe_ ? nullptr : &stalni_bajtovi(broj_unosa);
        kodirane_.clear();
        std::size_t duzina = red.size();
        for (const Tmesto& m : mesta) {
            if (!stalna)
                kodirane_.push_back(ascii(m.zamena) ? std::string(m.zamena.begin(), m.zamena.end())
                                                    : kodirana_zamena(m.zamena, ks_, broj_unosa));
            duzina += (stalna ? stalna->size() : kodirane_.back().size()) - (m.b_do - m.b_od);
        }
        if (duzina > najduza_stavka)
            throw greska(predugacko(broj_unosa, duzina));
        std::size_t kopirano = 0;
        for (std::size_t k = 0; k < mesta.size(); ++k) {
            novi.append(red, kopirano, mesta[k].b_od - kopirano);
            novi += stalna ? *stalna : kodirane_[k];
            kopirano = mesta[k].b_do;
        }
        novi.append(red, kopirano, std::string_view::npos);
    }

private:
    static constexpr std::size_t velicina_bloka = 1u << 15;

    // The places of the searched text's bytes in the entries' text parts,
    // left to right, none overlapping (only their bytes are filled in).
    template <class F>
    void po_bajtovima(const lista_linija& linije, int od, int do_, std::vector<Tmesto>& mesta, F& f)
    {
        mesta.clear();
        svaki_po_bajtovima(
            linije, od, do_,
            [&](int, std::string_view, std::size_t b_od) {
                Tmesto& m = mesta.emplace_back();
                m.b_od = b_od;
                m.b_do = b_od + duzina_;
            },
            [&](int e, std::string_view red) {
                const bool dalje = f(e, red, mesta);
                mesta.clear();
                return dalje;
            });
    }

public:
    // pogodak(e, red, b_od) for every place of the searched bytes in entry
    // e's text, then kraj(e, red) once its last is told (false: no more).
    // Entries that lie one after another in memory (a loaded document's)
    // are searched as one run; a place in the times, or across two
    // entries, is none. pogodak may write over the bytes it was given
    // (the same many of them) when whole words are not asked, since no
    // later place looks back.
    template <class P, class K>
    void svaki_po_bajtovima(const lista_linija& linije, int od, int do_, P&& pogodak, K&& kraj_unosa)
    {
        const std::size_t duzina = duzina_;
        if (!retki_) {
            pripremi_bajtove();
            izaberi_redak_bajt(linije, od, do_);
        }
        for (int i = od; i < do_;) {
            const std::string_view prvi = linije.pogled(i);
            const char* const pocetak = prvi.data();
            const char* kraj = pocetak + prvi.size();
            int j = i + 1;
            for (std::string_view s; j < do_ && (s = linije.pogled(j)).data() == kraj && j - i < (1 << 16); ++j)
                kraj += s.size();
            int e = i;
            std::string_view red = prvi;
            const char* tekst = nullptr;  // where entry e's text begins, once asked
            bool ima = false;             // a place in entry e
            const char* dalje = pocetak;  // matches do not overlap
            const bool do_kraja = kandidati(pocetak, kraj, [&](const char* n) {
                if (n < dalje)
                    return true;
                while (n >= red.data() + red.size()) {
                    if (ima && !kraj_unosa(e, red))
                        return false;
                    ima = false;
                    red = linije.pogled(++e);
                    tekst = nullptr;
                }
                if (!tekst)
                    tekst = red.data() + pocetak_teksta(vrsta_, red);
                const char* const kraj_reda = red.data() + red.size();
                if (n < tekst || n + duzina > kraj_reda ||
                    (reci_ && ((n > tekst && (*reci_)[static_cast<unsigned char>(n[-1])]) ||
                               (n + duzina < kraj_reda && (*reci_)[static_cast<unsigned char>(n[duzina])]))))
                    return true;
                pogodak(e, red, static_cast<std::size_t>(n - red.data()));
                ima = true;
                dalje = n + duzina;
                return true;
            });
            if (!do_kraja || (ima && !kraj_unosa(e, red)))
                return;
            i = j;
        }
    }

private:
    // The bytes of a text of any case, and of a word, made at the first pass
    // that needs them (a search of one entry does not).
    void pripremi_bajtove()
    {
        if (bez_razlike_)
            for (char16_t c : *bez_razlike_)
                skupovi_.push_back(
                    bajtovi_za(izbegnuto(std::u16string(1, c)), PCRE2_UTF | PCRE2_UCP | PCRE2_CASELESS, ks_));
        // A whole word, in an 8-bit code page, is a match with no byte of a
        // word's character beside it in its entry.
        if (p_.samo_cele_reci())
            reci_ = bajtovi_za(u"[\\p{L}\\p{N}\\p{M}_]", PCRE2_UTF | PCRE2_UCP, ks_);
    }

    // The searched bytes are found by their rarest byte (or bytes, of
    // either case), as the document's first megabyte has them.
    void izaberi_redak_bajt(const lista_linija& linije, int od, int do_)
    {
        std::size_t broj[256] = {};
        std::size_t uzeto = 0;
        for (int i = od; i < do_ && uzeto < (1u << 20); ++i) {
            for (unsigned char c : linije.pogled(i))
                ++broj[c];
            uzeto += linije.pogled(i).size();
        }
        const auto koliko = [&](std::size_t k) {
            if (skupovi_.empty())
                return broj[static_cast<unsigned char>((*doslovni_bajtovi_)[k])];
            std::size_t z = 0;
            for (int b = 0; b < 256; ++b)
                z += skupovi_[k][static_cast<std::size_t>(b)] ? broj[b] : 0;
            return z;
        };
        std::size_t r = 0;
        for (std::size_t k = 1; k < duzina_; ++k)
            if (koliko(k) < koliko(r))
                r = k;
        retki_ = r;
        if (skupovi_.empty()) {
            vodeci_skup_ = {};
            vodeci_skup_[static_cast<unsigned char>((*doslovni_bajtovi_)[r])] = true;
        }
        const skup_bajtova& vodi = skupovi_.empty() ? vodeci_skup_ : skupovi_[r];
        vodeci_ = 0;
        for (int b = 0; b < 256; ++b)
            if (vodi[static_cast<std::size_t>(b)] && vodeci_++ < 4)
                vrednosti_[vodeci_ - 1] = static_cast<char>(b);
    }

    // g(s) for every place s in p..kraj where the searched bytes lie whole,
    // left to right, until g gives false (then false). The rarest place's
    // byte leads: sixteen bytes at a time are compared with its few values,
    // so a common one costs no call per place and a rare one leaps as
    // memchr does.
    template <class G>
    bool kandidati(const char* p, const char* kraj, G&& g) const
    {
        const std::size_t r = *retki_, n = duzina_;
        if (static_cast<std::size_t>(kraj - p) < n)
            return true;
        const char* const poslednji = kraj - n + r;  // the last place of the lead byte
        const char* const t = doslovni_bajtovi_ ? doslovni_bajtovi_->data() : nullptr;
        const auto jeste = [&](const char* s) {
            if (!t) {
                for (std::size_t k = 0; k < n; ++k)
                    if (!skupovi_[k][static_cast<unsigned char>(s[k])])
                        return false;
                return true;
            }
            if (n > 16)
                return std::memcmp(s, t, n) == 0;
            for (std::size_t k = 0; k < n; ++k)
                if (s[k] != t[k])
                    return false;
            return true;
        };
        const char* q = p + r;
#if defined(__SSE2__)
        if (vodeci_ <= 4) {
            const __m128i v0 = _mm_set1_epi8(vrednosti_[0]);
            for (; poslednji - q >= 16; q += 16) {
                const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
                __m128i e = _mm_cmpeq_epi8(x, v0);
                for (std::size_t k = 1; k < vodeci_; ++k)
                    e = _mm_or_si128(e, _mm_cmpeq_epi8(x, _mm_set1_epi8(vrednosti_[k])));
                for (unsigned m = static_cast<unsigned>(_mm_movemask_epi8(e)); m; m &= m - 1) {
                    const char* s = q + __builtin_ctz(m) - r;
                    if (jeste(s) && !g(s))
                        return false;
                }
            }
        }
#endif
        const skup_bajtova& vodi = t ? vodeci_skup_ : skupovi_[r];
        for (; q <= poslednji; ++q)
            if (vodi[static_cast<unsigned char>(*q)] && jeste(q - r) && !g(q - r))
                return false;
        return true;
    }

    bool moze_imati(std::string_view red) const
    {
        if (!doslovni_bajtovi_)
            return true;
        const std::size_t od = pocetak_teksta(vrsta_, red);
        return memmem(red.data() + od, red.size() - od, doslovni_bajtovi_->data(), doslovni_bajtovi_->size()) !=
               nullptr;
    }

    struct linija_bloka {
        int unos;
        int linija;
        std::size_t od, duzina;  // in the block, in units
        std::size_t b_linije;    // where the line's bytes begin in its entry line
    };

    void dodaj_u_blok(int i, std::string_view red)
    {
        linije_teksta(vrsta_, red, tl_);
        if (ks_ != kodna_strana::utf8 && !tl_.empty()) {
            // A byte is a unit, and the lines lie one "|" apart: the whole
            // text decodes in one step, each "|" between two lines becoming
            // the block's line break.
            const char* const od = tl_.front().data();
            const auto n = static_cast<std::size_t>(tl_.back().data() + tl_.back().size() - od);
            const std::size_t potrebno = n_ + n + 1;
            if (blok_.size() < potrebno)
                blok_.resize(std::max(potrebno, 2 * blok_.size()));
            if (!lb_.empty())
                blok_[n_++] = u'\n';
            dekodiraj(std::string_view(od, n), ks_, blok_.data() + n_);
            for (std::size_t k = 0; k < tl_.size(); ++k) {
                const auto pomak = static_cast<std::size_t>(tl_[k].data() - od);
                if (k > 0)
                    blok_[n_ + pomak - 1] = u'\n';
                lb_.push_back({i, static_cast<int>(k), n_ + pomak, tl_[k].size(),
                               static_cast<std::size_t>(tl_[k].data() - red.data())});
            }
            n_ += n;
            return;
        }
        for (std::size_t k = 0; k < tl_.size(); ++k) {
            const std::size_t potrebno = n_ + tl_[k].size() + 1;
            if (blok_.size() < potrebno)
                blok_.resize(std::max(potrebno, 2 * blok_.size()));
            if (!lb_.empty())
                blok_[n_++] = u'\n';
            const std::size_t d = dekodiraj(tl_[k], ks_, blok_.data() + n_);
            lb_.push_back({i, static_cast<int>(k), n_, d, static_cast<std::size_t>(tl_[k].data() - red.data())});
            n_ += d;
        }
    }

    template <class F>
    bool pretrazi_blok(const lista_linija& linije, std::vector<Tmesto>& mesta, F& f)
    {
        const std::u16string_view b(blok_.data(), n_);
        int unos = -1;
        bool po_linijama_ = false;  // this entry's lines go one by one after all
        mesta.clear();
        const auto zavrsi = [&]() -> bool {
            if (unos < 0)
                return true;
            const std::string_view red = linije.pogled(unos);
            if (po_linijama_)
                po_linijama(red, mesta);
            const bool dalje = mesta.empty() || f(unos, red, mesta);
            mesta.clear();
            po_linijama_ = false;
            return dalje;
        };
        std::size_t li = 0, od = 0;
        while (li < lb_.size()) {
            const std::optional<Tpogodak> m = p_.nadji_u_bloku(b, od, podaci_.get());
            if (!m)
                break;
            while (m->od > lb_[li].od + lb_[li].duzina)
                ++li;
            const linija_bloka& l = lb_[li];
            if (l.unos != unos) {
                if (!zavrsi())
                    return false;
                unos = l.unos;
            }
            if (m->od + m->duzina > l.od + l.duzina) {
                // Across a line break: the entry is searched line by line,
                // and the block goes on at the next entry.
                po_linijama_ = true;
                while (li < lb_.size() && lb_[li].unos == unos)
                    ++li;
                if (li == lb_.size())
                    break;
                od = lb_[li].od;
                continue;
            }
            Tmesto z;
            z.linija = l.linija;
            z.od = m->od - l.od;
            z.duzina = m->duzina;
            z.b_od = l.b_linije + bajtova(b.data() + l.od, z.od, ks_);
            z.b_do = z.b_od + bajtova(b.data() + m->od, m->duzina, ks_);
            if (grupe_)
                z.zamena = p_.zamena(b, podaci_.get());
            mesta.push_back(std::move(z));
            od = m->od + m->duzina;
            if (m->duzina == 0) {
                if (od >= n_)
                    break;
                od += visoki_surogat(b[od]) ? 2 : 1;
            }
        }
        return zavrsi();
    }

    const pretraga& p_;
    const Tvrsta_dokumenta& vrsta_;
    kodna_strana ks_;
    bool grupe_;
    std::vector<std::string_view> tl_;
    std::vector<char16_t> jedna_;
    std::vector<char16_t> blok_;
    std::size_t n_ = 0;
    std::vector<linija_bloka> lb_;
    std::optional<std::string> stalna_bajtovi_;
    std::optional<std::string> doslovni_bajtovi_;
    bool bajtovi_su_pogoci_ = false;
    std::size_t duzina_ = 0;                       // a match's bytes, found by them
    const std::u16string* bez_razlike_ = nullptr;  // a text of any case, found by its bytes
    std::vector<skup_bajtova> skupovi_;            // and each of its places' bytes
    std::optional<skup_bajtova> reci_;             // a word's bytes, whole words asked
    std::optional<std::size_t> retki_;
    skup_bajtova vodeci_skup_{};  // the rarest place's bytes
    std::size_t vodeci_ = 0;      // how many
    char vrednosti_[4] = {};      // the first four of them
    pretraga::podaci podaci_;
    std::vector<std::string> kodirane_;
};
}  // namespace

std::vector<Tpogodak_unosa> pogoci_unosa(const pretraga& p, const Tvrsta_dokumenta& vrsta, std::string_view red,
                                         kodna_strana ks)
{
    std::vector<Tmesto> mesta;
    pretrazivac(p, vrsta, ks, false).po_linijama(red, mesta);
    std::vector<Tpogodak_unosa> r;
    r.reserve(mesta.size());
    for (const Tmesto& m : mesta)
        r.push_back({m.linija, {m.od, m.duzina}});
    return r;
}

std::optional<std::string> zameni_u_unosu(const pretraga& p, const Tvrsta_dokumenta& vrsta, std::string_view red,
                                          kodna_strana ks, std::int32_t broj_unosa, const Tpogodak_unosa* samo,
                                          std::int64_t* zamena)
{
    pretrazivac z(p, vrsta, ks, true);
    std::vector<Tmesto> mesta;
    z.po_linijama(red, mesta);
    if (samo)
        std::erase_if(mesta, [&](const Tmesto& m) {
            return m.linija != samo->linija || m.od != samo->mesto.od || m.duzina != samo->mesto.duzina;
        });
    if (mesta.empty())
        return std::nullopt;
    std::string novi;
    z.sastavi(red, mesta, broj_unosa, novi);
    if (zamena)
        *zamena += static_cast<std::int64_t>(mesta.size());
    return novi;
}

namespace {
// A big document is searched in parts on a few threads, each with its own
// searcher; the parts are joined in order, and a refusal is the one of the
// earliest part, so the outcome is the one a single pass gives.
int broj_niti(int unosa)
{
    if (unosa < 200'000)
        return 1;
    // A regular expression over a million entries decodes and searches
    // every line: four threads took it to twice the file's read, eight to
    // about its read and a half. A part stays 50,000 entries or more.
    const unsigned najvise = std::min(8u, static_cast<unsigned>(unosa / 50'000));
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, najvise));
}

template <class R, class Deo>
std::vector<R> po_delovima(int unosa, Deo&& deo)
{
    const int niti = broj_niti(unosa);
    std::vector<R> r(static_cast<std::size_t>(niti));
    if (niti == 1) {
        r[0] = deo(0, unosa);
        return r;
    }
    std::vector<std::exception_ptr> greske(r.size());
    {
        std::vector<std::jthread> t;
        for (int k = 0; k < niti; ++k)
            t.emplace_back([&, k] {
                const auto od = static_cast<int>(static_cast<long long>(unosa) * k / niti);
                const auto do_ = static_cast<int>(static_cast<long long>(unosa) * (k + 1) / niti);
                try {
                    r[static_cast<std::size_t>(k)] = deo(od, do_);
                } catch (...) {
                    greske[static_cast<std::size_t>(k)] = std::current_exception();
                }
            });
    }
    for (const std::exception_ptr& g : greske)
        if (g)
            std::rethrow_exception(g);
    return r;
}
}  // namespace

Tzamene_dokumenta zameni_u_dokumentu(const pretraga& p, const Tvrsta_dokumenta& vrsta, const lista_linija& linije,
                                     kodna_strana ks)
{
    const int n = linije.broj();
    std::vector<Tzamene_dokumenta> delovi = po_delovima<Tzamene_dokumenta>(n, [&](int od, int do_) {
        Tzamene_dokumenta r;
        std::string& bajtovi = r.delovi.emplace_back();
        // Room for the largest outcome: growing would copy what is built
        // so far into fresh pages, again and again; room never written
        // costs nothing.
        r.redovi.reserve(static_cast<std::size_t>(do_ - od));
        bajtovi.reserve(linije.bajtova() / static_cast<std::size_t>(std::max(1, n / std::max(1, do_ - od))));
        pretrazivac z(p, vrsta, ks, true);
        z.prodji(linije, od, do_, [&](int i, std::string_view red, const std::vector<Tmesto>& mesta) {
            const std::size_t b = bajtovi.size();
            z.sastavi(red, mesta, i + 1, bajtovi);
            r.redovi.push_back({i, 0, b, bajtovi.size() - b});
            r.pogodaka += static_cast<std::int64_t>(mesta.size());
            return true;
        });
        return r;
    });
    if (delovi.size() == 1)
        return std::move(delovi[0]);
    Tzamene_dokumenta r;
    std::size_t redova = 0;
    for (const Tzamene_dokumenta& d : delovi)
        redova += d.redovi.size();
    r.redovi.reserve(redova);
    for (Tzamene_dokumenta& d : delovi) {
        const std::size_t deo = r.delovi.size();
        r.delovi.push_back(std::move(d.delovi[0]));
        for (const Tzamene_dokumenta::red& x : d.redovi)
            r.redovi.push_back({x.indeks, deo, x.od, x.duzina});
        r.pogodaka += d.pogodaka;
    }
    return r;
}

namespace {
// A plain text found by its bytes and a replacement of no more bytes, that
// the code page holds: nothing can be refused, and every line is written
// over where it lies, on the threads that find its matches, with no new
// memory. Otherwise nullopt, and nothing has changed.
std::optional<Tbroj_pogodaka> zameni_na_mestu(const pretraga& p, const Tvrsta_dokumenta& vrsta, lista_linija& linije,
                                              kodna_strana ks)
{
    const std::u16string* zamena = p.stalna_zamena();
    if (!p.obican_tekst() || !zamena)
        return std::nullopt;
    const std::string z = kodiraj(*zamena, ks);
    if (dekodiraj(z, ks) != *zamena)
        return std::nullopt;
    std::size_t duzina = 0;
    {
        const pretrazivac probni(p, vrsta, ks, false);
        duzina = probni.bajtova_pogotka();
        if (!probni.po_bajtovima() || z.size() > duzina)
            return std::nullopt;
    }
    struct promena {
        int indeks;
        std::uint32_t duzina;
    };
    struct deo {
        std::vector<promena> promene;
        std::int64_t pogodaka = 0;
    };
    const std::vector<deo> delovi = po_delovima<deo>(linije.broj(), [&](int od, int do_) {
        deo r;
        pretrazivac t(p, vrsta, ks, false);
        if (z.size() == duzina && !p.samo_cele_reci()) {
            // The same many bytes, no neighbour looked at: each match is
            // written over as it is found.
            std::int64_t u_unosu = 0;
            t.svaki_po_bajtovima(
                linije, od, do_,
                [&](int i, std::string_view red, std::size_t b_od) {
                    (void)red;
                    std::memcpy(linije.bajtovi_za_izmenu(i) + b_od, z.data(), duzina);
                    ++u_unosu;
                },
                [&](int i, std::string_view red) {
                    r.promene.push_back({i, static_cast<std::uint32_t>(red.size())});
                    r.pogodaka += u_unosu;
                    u_unosu = 0;
                    return true;
                });
            return r;
        }
        t.prodji(linije, od, do_, [&](int i, std::string_view red, const std::vector<Tmesto>& mesta) {
            char* const b = linije.bajtovi_za_izmenu(i);
            r.pogodaka += static_cast<std::int64_t>(mesta.size());
            if (z.size() == duzina) {
                for (const Tmesto& m : mesta)
                    std::memcpy(b + m.b_od, z.data(), duzina);
                r.promene.push_back({i, static_cast<std::uint32_t>(red.size())});
                return true;
            }
            std::size_t upisano = mesta[0].b_od, procitano = mesta[0].b_od;
            for (const Tmesto& m : mesta) {
                std::memmove(b + upisano, b + procitano, m.b_od - procitano);
                upisano += m.b_od - procitano;
                std::memcpy(b + upisano, z.data(), z.size());
                upisano += z.size();
                procitano = m.b_do;
            }
            std::memmove(b + upisano, b + procitano, red.size() - procitano);
            upisano += red.size() - procitano;
            r.promene.push_back({i, static_cast<std::uint32_t>(upisano)});
            return true;
        });
        return r;
    });
    Tbroj_pogodaka b;
    for (const deo& d : delovi) {
        for (const promena& m : d.promene)
            linije.izmenjena_na_mestu(m.indeks, m.duzina);
        b.pogodaka += d.pogodaka;
        b.unosa += static_cast<std::int32_t>(d.promene.size());
    }
    return b;
}
}  // namespace

Tbroj_pogodaka zameni_u_listi(const pretraga& p, const Tvrsta_dokumenta& vrsta, lista_linija& linije, kodna_strana ks)
{
    if (const std::optional<Tbroj_pogodaka> b = zameni_na_mestu(p, vrsta, linije, ks))
        return *b;
    const Tzamene_dokumenta d = zameni_u_dokumentu(p, vrsta, linije, ks);
    // A new line no longer than the old goes over the old one's bytes;
    // only the longer ones take new room, all of it at once.
    std::size_t duzih = 0;
    for (std::size_t k = 0; k < d.redovi.size(); ++k)
        if (d.redovi[k].duzina > linije.pogled(d.redovi[k].indeks).size())
            duzih += d.redovi[k].duzina;
    linije.rezervisi(0, duzih);
    // The bytes go over on a few threads, the lengths and the observers' news
    // after them in order.
    po_delovima<bool>(static_cast<int>(d.redovi.size()), [&](int od, int do_) {
        for (int k = od; k < do_; ++k) {
            const int i = d.redovi[static_cast<std::size_t>(k)].indeks;
            const std::string_view novi = d.linija(static_cast<std::size_t>(k));
            if (novi.size() <= linije.pogled(i).size())
                std::memcpy(linije.bajtovi_za_izmenu(i), novi.data(), novi.size());
        }
        return true;
    });
    for (std::size_t k = 0; k < d.redovi.size(); ++k) {
        const int i = d.redovi[k].indeks;
        const std::string_view novi = d.linija(k);
        if (novi.size() <= linije.pogled(i).size())
            linije.izmenjena_na_mestu(i, novi.size());
        else
            linije.postavi(i, novi);
    }
    return {d.pogodaka, static_cast<std::int32_t>(d.redovi.size())};
}

Tbroj_pogodaka prebroj_pogotke(const pretraga& p, const Tvrsta_dokumenta& vrsta, const lista_linija& linije,
                               kodna_strana ks)
{
    Tbroj_pogodaka r;
    for (const Tbroj_pogodaka& d : po_delovima<Tbroj_pogodaka>(linije.broj(), [&](int od, int do_) {
             Tbroj_pogodaka b;
             pretrazivac(p, vrsta, ks, false)
                 .prodji(linije, od, do_, [&](int, std::string_view, const std::vector<Tmesto>& mesta) {
                     b.pogodaka += static_cast<std::int64_t>(mesta.size());
                     ++b.unosa;
                     return true;
                 });
             return b;
         })) {
        r.pogodaka += d.pogodaka;
        r.unosa += d.unosa;
    }
    return r;
}

std::optional<std::int32_t> prvi_unos_sa_pogotkom(const pretraga& p, const Tvrsta_dokumenta& vrsta,
                                                  const lista_linija& linije, kodna_strana ks, std::int32_t od,
                                                  std::int32_t do_)
{
    std::optional<std::int32_t> r;
    pretrazivac(p, vrsta, ks, false).prodji(linije, od, do_, [&](int i, std::string_view, const std::vector<Tmesto>&) {
        r = i;
        return false;
    });
    return r;
}

std::optional<kodna_strana> kodna_strana_po_imenu(std::string_view ime)
{
    for (kodna_strana ks : sve_kodne_strane)
        if (ime == ime_kodne_strane(ks))
            return ks;
    return std::nullopt;
}
