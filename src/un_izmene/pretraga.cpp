// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// PCRE2's 16-bit library over the decoded lines: the same engine and
// syntax as Qt's regular expressions, without Qt on the data side.
#define PCRE2_CODE_UNIT_WIDTH 16
#include "un_izmene/pretraga.h"

#include "platforma/greske.h"
#include "un_izmene/un_izmene.h"

#include <pcre2.h>

#include <cstdio>

namespace {
std::string u_utf8(std::u16string_view u)
{
    return kodiraj(u, kodna_strana::utf8);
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

std::string poruka_pcre(int kod)
{
    PCRE2_UCHAR buf[256];
    const int n = pcre2_get_error_message(kod, buf, std::size(buf));
    return n < 0 ? std::string("nepoznata greska")
                 : u_utf8(std::u16string_view(reinterpret_cast<const char16_t*>(buf), static_cast<std::size_t>(n)));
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
        const std::size_t n = (z[i] >= 0xD800 && z[i] <= 0xDBFF && i + 1 < z.size()) ? 2 : 1;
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

// The byte where UTF-16 unit `i` of a decoded line begins.
std::size_t bajt_jedinice(std::u16string_view dekodirano, std::size_t i, kodna_strana ks)
{
    if (ks != kodna_strana::utf8)
        return i;
    return kodiraj(dekodirano.substr(0, i), ks).size();
}
}  // namespace

pretraga::pretraga(const Topcije_pretrage& o)
{
    if (o.trazi.empty())
        throw greska("Unesite tekst koji se trazi");
    std::u16string uzorak = o.regularni_izraz ? o.trazi : izbegnuto(o.trazi);
    if (o.cele_reci)
        uzorak = u"(?<![\\p{L}\\p{N}\\p{M}_])(?:" + uzorak + u")(?![\\p{L}\\p{N}\\p{M}_])";
    const std::uint32_t opcije = PCRE2_UTF | (o.razlikuj_velika_mala ? 0u : PCRE2_CASELESS);
    int greska_kod = 0;
    PCRE2_SIZE mesto = 0;
    kod_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(uzorak.data()), uzorak.size(), opcije, &greska_kod, &mesto,
                         nullptr);
    if (!kod_)
        throw greska("Izraz nije ispravan: " + poruka_pcre(greska_kod) + " (znak " + std::to_string(mesto + 1) + ")");
    // Without a JIT (a platform that lacks it) the interpreter runs the same.
    pcre2_jit_compile(kod_, PCRE2_JIT_COMPLETE);
    podaci_ = pcre2_match_data_create_from_pattern(kod_, nullptr);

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
                throw greska("Zamena trazi grupu \\" + std::to_string(g) + ", a izraz ima " + std::to_string(grupa) +
                             (grupa == 1 ? " grupu" : " grupa"));
            if (!tekst.tekst.empty())
                zamena_.push_back(std::move(tekst));
            tekst = {};
            zamena_.push_back({{}, g});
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
}

pretraga::~pretraga()
{
    pcre2_match_data_free(podaci_);
    pcre2_code_free(kod_);
}

std::optional<Tpogodak> pretraga::nadji(std::u16string_view linija, std::size_t od) const
{
    if (od > linija.size())
        return std::nullopt;
    // The decoded lines are valid UTF-16 by construction (a byte no
    // character stands for decodes to a private-use one).
    const int r = pcre2_match(kod_, reinterpret_cast<PCRE2_SPTR>(linija.data()), linija.size(), od, PCRE2_NO_UTF_CHECK,
                              podaci_, nullptr);
    if (r == PCRE2_ERROR_NOMATCH)
        return std::nullopt;
    if (r < 0)
        throw greska("Pretraga nije uspela: " + poruka_pcre(r));
    const PCRE2_SIZE* v = pcre2_get_ovector_pointer(podaci_);
    return Tpogodak{v[0], v[1] - v[0]};
}

std::vector<Tpogodak> pretraga::svi(std::u16string_view linija) const
{
    std::vector<Tpogodak> p;
    std::size_t od = 0;
    while (std::optional<Tpogodak> m = nadji(linija, od)) {
        p.push_back(*m);
        od = m->od + m->duzina;
        if (m->duzina == 0) {
            if (od >= linija.size())
                break;
            od += (linija[od] >= 0xD800 && linija[od] <= 0xDBFF) ? 2 : 1;
        }
    }
    return p;
}

std::u16string pretraga::zamena(std::u16string_view linija) const
{
    const PCRE2_SIZE* v = pcre2_get_ovector_pointer(podaci_);
    const std::uint32_t parova = pcre2_get_ovector_count(podaci_);
    std::u16string z;
    for (const deo_zamene& d : zamena_) {
        if (d.grupa == 0) {
            z += d.tekst;
            continue;
        }
        const auto g = static_cast<std::uint32_t>(d.grupa);
        // A group that took no part in the match stands for nothing.
        if (g < parova && v[2 * g] != PCRE2_UNSET)
            z += linija.substr(v[2 * g], v[2 * g + 1] - v[2 * g]);
    }
    return z;
}

std::vector<Tpogodak_unosa> pogoci_unosa(const pretraga& p, const Tvrsta_dokumenta& vrsta, std::string_view red,
                                         kodna_strana ks)
{
    std::vector<Tpogodak_unosa> r;
    const std::vector<std::string_view> linije = linije_teksta(vrsta, red);
    for (std::size_t i = 0; i < linije.size(); ++i) {
        const std::u16string d = dekodiraj(linije[i], ks);
        for (const Tpogodak& m : p.svi(d))
            r.push_back({static_cast<int>(i), m});
    }
    return r;
}

namespace {
// One entry's replacement with a decode buffer kept across entries, so a
// document's pass allocates only for the lines that match.
class zamenjivac {
public:
    zamenjivac(const pretraga& p, const Tvrsta_dokumenta& vrsta, kodna_strana ks) : p_(p), vrsta_(vrsta), ks_(ks) {}

    // The new line, or nullopt with nothing to replace; `samo` limits it
    // to one match.
    std::optional<std::string> zameni(std::string_view red, std::int32_t broj_unosa, const Tpogodak_unosa* samo,
                                      std::int64_t& zamena)
    {
        const std::vector<std::string_view> linije = linije_teksta(vrsta_, red);
        std::string novi;
        std::size_t kopirano = 0;  // bytes of `red` already in `novi`
        bool zamenjeno = false;
        for (std::size_t i = 0; i < linije.size(); ++i) {
            if (samo && samo->linija != static_cast<int>(i))
                continue;
            const std::string_view l = linije[i];
            if (buf_.size() < l.size())
                buf_.resize(l.size());
            const std::u16string_view d(buf_.data(), dekodiraj(l, ks_, buf_.data()));
            const std::size_t pocetak_linije = static_cast<std::size_t>(l.data() - red.data());
            std::size_t od = samo ? samo->mesto.od : 0;
            while (std::optional<Tpogodak> m = p_.nadji(d, od)) {
                if (samo && (m->od != samo->mesto.od || m->duzina != samo->mesto.duzina))
                    break;
                const std::string b = kodirana_zamena(p_.zamena(d), ks_, broj_unosa);
                const std::size_t b_od = pocetak_linije + bajt_jedinice(d, m->od, ks_);
                const std::size_t b_do = pocetak_linije + bajt_jedinice(d, m->od + m->duzina, ks_);
                novi.append(red, kopirano, b_od - kopirano);
                novi += b;
                kopirano = b_do;
                zamenjeno = true;
                ++zamena;
                if (samo)
                    break;
                od = m->od + m->duzina;
                if (m->duzina == 0) {
                    if (od >= d.size())
                        break;
                    od += (d[od] >= 0xD800 && d[od] <= 0xDBFF) ? 2 : 1;
                }
            }
        }
        if (!zamenjeno)
            return std::nullopt;
        novi.append(red, kopirano, std::string_view::npos);
        if (novi.size() > najduza_stavka)
            throw greska("Zamena bi unos " + std::to_string(broj_unosa) + " produzila na " +
                         std::to_string(novi.size()) + " znakova, a najvise je 4095: nista nije zamenjeno");
        return novi;
    }

private:
    const pretraga& p_;
    const Tvrsta_dokumenta& vrsta_;
    kodna_strana ks_;
    std::vector<char16_t> buf_;
};
}  // namespace

std::optional<std::string> zameni_u_unosu(const pretraga& p, const Tvrsta_dokumenta& vrsta, std::string_view red,
                                          kodna_strana ks, std::int32_t broj_unosa, const Tpogodak_unosa* samo,
                                          std::int64_t* zamena)
{
    std::int64_t n = 0;
    std::optional<std::string> r = zamenjivac(p, vrsta, ks).zameni(red, broj_unosa, samo, n);
    if (zamena)
        *zamena += n;
    return r;
}

Tzamene_dokumenta zameni_u_dokumentu(const pretraga& p, const Tvrsta_dokumenta& vrsta, const lista_linija& linije,
                                     kodna_strana ks)
{
    Tzamene_dokumenta r;
    zamenjivac z(p, vrsta, ks);
    const int n = linije.broj();
    for (int i = 0; i < n; ++i)
        if (std::optional<std::string> novi = z.zameni(linije.pogled(i), i + 1, nullptr, r.pogodaka))
            r.redovi.emplace_back(i, std::move(*novi));
    return r;
}

Tbroj_pogodaka prebroj_pogotke(const pretraga& p, const Tvrsta_dokumenta& vrsta, const lista_linija& linije,
                               kodna_strana ks)
{
    Tbroj_pogodaka r;
    std::vector<char16_t> buf;
    const int n = linije.broj();
    for (int i = 0; i < n; ++i) {
        std::int64_t u_unosu = 0;
        for (const std::string_view l : linije_teksta(vrsta, linije.pogled(i))) {
            if (buf.size() < l.size())
                buf.resize(l.size());
            u_unosu += static_cast<std::int64_t>(
                p.svi(std::u16string_view(buf.data(), dekodiraj(l, ks, buf.data()))).size());
        }
        r.pogodaka += u_unosu;
        r.unosa += u_unosu > 0 ? 1 : 0;
    }
    return r;
}

std::optional<kodna_strana> kodna_strana_po_imenu(std::string_view ime)
{
    for (kodna_strana ks : sve_kodne_strane)
        if (ime == ime_kodne_strane(ks))
            return ks;
    return std::nullopt;
}
