// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Exact arithmetic of the timing tools and the values a user types for them.
#include "platforma/greske.h"
#include "un_vremena/un_vremena.h"

#include <cmath>
#include <numeric>

namespace {
constexpr double ms_u_danu = 86400000.0;

std::string_view bez_razmaka(std::string_view t)
{
    while (!t.empty() && t.front() == ' ')
        t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ')
        t.remove_suffix(1);
    return t;
}

bool cifra(char c)
{
    return c >= '0' && c <= '9';
}

// Decimal digits only, at most `najvise_cifara` of them; false otherwise.
bool cifre(std::string_view t, std::size_t najvise_cifara, std::int64_t& v)
{
    if (t.empty() || t.size() > najvise_cifara)
        return false;
    v = 0;
    for (char c : t) {
        if (!cifra(c))
            return false;
        v = v * 10 + (c - '0');
    }
    return true;
}

// HH:MM:SS,mmm (or with "." before the milliseconds) as milliseconds.
bool vreme_dana(std::string_view t, std::int64_t& ms)
{
    std::int64_t h, m, s, mil;
    if (t.size() != 12 || t[2] != ':' || t[5] != ':' || (t[8] != ',' && t[8] != '.') || !cifre(t.substr(0, 2), 2, h) ||
        !cifre(t.substr(3, 2), 2, m) || !cifre(t.substr(6, 2), 2, s) || !cifre(t.substr(9, 3), 3, mil) || h > 23 ||
        m > 59 || s > 59)
        return false;
    ms = ((h * 60 + m) * 60 + s) * 1000 + mil;
    return true;
}

// A sign, then digits; the value within najmanje..najvise.
bool ceo_broj(std::string_view t, std::int64_t najmanje, std::int64_t najvise, std::int64_t& v)
{
    bool minus = false;
    if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
        minus = t.front() == '-';
        t.remove_prefix(1);
    }
    if (!cifre(t, 12, v))
        return false;
    if (minus)
        v = -v;
    return v >= najmanje && v <= najvise;
}

std::string navedeno(std::string_view tekst)
{
    return "'" + std::string(tekst) + "'";
}

Tbroj_frejmova skraceno(std::int64_t p, std::int64_t q)
{
    std::int64_t d = std::gcd(p, q);
    return Tbroj_frejmova{p / d, q / d};
}

bool jednaki(Tbroj_frejmova a, Tbroj_frejmova b)
{
    return a.brojilac == b.brojilac && a.imenilac == b.imenilac;
}

// The three rates written short for what the video really runs at.
struct Tnadimak {
    Tbroj_frejmova kako_pise;
    Tbroj_frejmova stvarno;
    const char* tekst;
};
const Tnadimak nadimci[] = {
    {{2997, 125}, {24000, 1001}, "23.976"},
    {{2997, 100}, {30000, 1001}, "29.97"},
    {{2997, 50}, {60000, 1001}, "59.94"},
};

constexpr std::int64_t najveci_broj_frejmova = 1000;
}  // namespace

__int128 zaokruzen_kolicnik(__int128 brojilac, __int128 imenilac)
{
    // Most values fit 64 bits, whose division is many times quicker.
    constexpr __int128 granica = __int128{1} << 62;
    if (brojilac < granica && brojilac > -granica && imenilac > 0 && imenilac < granica) {
        const std::int64_t n = static_cast<std::int64_t>(brojilac), d = static_cast<std::int64_t>(imenilac);
        std::int64_t q = n / d, r = n % d;
        if (2 * (r < 0 ? -r : r) >= d)
            q += n < 0 ? -1 : 1;
        return q;
    }
    if (imenilac < 0) {
        brojilac = -brojilac;
        imenilac = -imenilac;
    }
    __int128 q = brojilac / imenilac, r = brojilac % imenilac;  // toward zero
    if (r < 0)
        r = -r;
    if (2 * r >= imenilac)
        q += brojilac < 0 ? -1 : 1;
    return q;
}

std::int64_t srt_u_ms(Tsrt_vreme v)
{
    return static_cast<std::int64_t>(std::nearbyint(v.vreme * ms_u_danu)) + v.milisekunde;
}

// The whole seconds are built as reading "HH:MM:SS" builds them, so the value
// is the very one the text of that time gives.
Tsrt_vreme srt_iz_ms(std::int64_t ms)
{
    std::int64_t s = ms / 1000;
    return Tsrt_vreme{static_cast<double>(s * 1000) / ms_u_danu, static_cast<std::int32_t>(ms % 1000)};
}

std::int64_t procitaj_srt_vreme(std::string_view tekst)
{
    std::int64_t ms;
    if (!vreme_dana(bez_razmaka(tekst), ms))
        throw greska(navedeno(tekst) + " nije vreme: upisite HH:MM:SS,mmm, npr. 00:01:02,500");
    return ms;
}

// An offset reads like a time with an optional sign before it: up to a day
// less a millisecond either way, more would hold every entry anyway.
std::int64_t procitaj_srt_pomak(std::string_view tekst)
{
    std::string_view t = bez_razmaka(tekst);
    bool minus = false;
    if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
        minus = t.front() == '-';
        t.remove_prefix(1);
    }
    std::int64_t ms;
    if (!vreme_dana(t, ms))
        throw greska(navedeno(tekst) + " nije pomak: upisite [-]HH:MM:SS,mmm, npr. -00:00:02,500");
    return minus ? -ms : ms;
}

std::int64_t procitaj_frejm(std::string_view tekst)
{
    std::int64_t v;
    if (!ceo_broj(bez_razmaka(tekst), sub_najmanji_frejm, sub_najveci_frejm, v))
        throw greska(navedeno(tekst) + " nije frejm: upisite ceo broj od -2147483648 do 2147483647");
    return v;
}

// Enough to carry any frame to any other; more would hold every entry.
std::int64_t procitaj_sub_pomak(std::string_view tekst)
{
    constexpr std::int64_t najvise = 4294967295;
    std::int64_t v;
    if (!ceo_broj(bez_razmaka(tekst), -najvise, najvise, v))
        throw greska(navedeno(tekst) + " nije pomak: upisite ceo broj frejmova, npr. -50 ili 120");
    return v;
}

std::int32_t procitaj_poziciju(std::string_view tekst)
{
    std::int64_t v;
    if (!ceo_broj(bez_razmaka(tekst), 1, sub_najveci_frejm, v))
        throw greska(navedeno(tekst) + " nije pozicija: upisite redni broj unosa, npr. 1");
    return static_cast<std::int32_t>(v);
}

// A rate is typed as a decimal ("25", "23.976", "12,5": a comma is the
// decimal mark many users type) with at most six decimals, or as a fraction
// "24000/1001"; it is above 0 and at most 1000.
Tbroj_frejmova procitaj_broj_frejmova(std::string_view tekst)
{
    std::string_view t = bez_razmaka(tekst);
    std::int64_t p = 0, q = 1;
    bool dobar = false;
    if (std::size_t kosa = t.find('/'); kosa != std::string_view::npos) {
        dobar = cifre(t.substr(0, kosa), 10, p) && cifre(t.substr(kosa + 1), 10, q) && q > 0;
    } else {
        std::size_t zarez = t.find_first_of(".,");
        std::string_view ceo = t.substr(0, zarez);
        std::string_view decimale = zarez == std::string_view::npos ? std::string_view{} : t.substr(zarez + 1);
        std::int64_t d = 0;
        dobar = cifre(ceo, 4, p) && (zarez == std::string_view::npos || cifre(decimale, 6, d));
        for (std::size_t i = 0; dobar && i < decimale.size(); ++i) {
            p *= 10;
            q *= 10;
        }
        p += d;
    }
    if (!dobar || p <= 0 || p > najveci_broj_frejmova * q)
        throw greska(navedeno(tekst) + " nije broj frejmova: upisite broj veci od 0 i najvise 1000, npr. 25, " +
                     "23.976 ili 24000/1001");
    Tbroj_frejmova r = skraceno(p, q);
    for (const Tnadimak& n : nadimci)
        if (jednaki(r, n.kako_pise))
            return n.stvarno;
    return r;
}

std::string srt_ms_u_tekst(std::int64_t ms)
{
    return srt_vreme_u_prikaz(srt_iz_ms(ms));
}

std::string srt_pomak_u_tekst(std::int64_t ms)
{
    return ms < 0 ? "-" + srt_ms_u_tekst(-ms) : srt_ms_u_tekst(ms);
}

// The short name of a rate where it has one, its exact decimal where the
// fraction ends, and the fraction itself otherwise.
std::string broj_frejmova_u_tekst(Tbroj_frejmova r)
{
    for (const Tnadimak& n : nadimci)
        if (jednaki(r, n.stvarno))
            return n.tekst;
    std::int64_t q = r.imenilac, decimala = 0, deset_na = 1;
    while (q % 10 == 0 || q % 2 == 0 || q % 5 == 0) {
        if (q % 10 == 0)
            q /= 10;
        else
            q /= q % 2 == 0 ? 2 : 5;
        ++decimala;
    }
    // More decimals than a typed rate may have would not be taken back.
    if (q != 1 || decimala > 6)
        return std::to_string(r.brojilac) + "/" + std::to_string(r.imenilac);
    for (int i = 0; i < decimala; ++i)
        deset_na *= 10;
    // r = brojilac / imenilac = x / 10^decimala exactly.
    std::int64_t x = r.brojilac * (deset_na / r.imenilac);
    std::string s = std::to_string(x / deset_na);
    if (decimala > 0) {
        std::string d = std::to_string(x % deset_na);
        d.insert(0, static_cast<std::size_t>(decimala) - d.size(), '0');
        while (!d.empty() && d.back() == '0')
            d.pop_back();
        s += "." + d;
    }
    return s;
}
