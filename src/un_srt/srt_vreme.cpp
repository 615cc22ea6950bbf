// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// SRT time values: the compact form HHMMSSmmm, the display form
// HH:MM:SS,mmm and the value (day fraction, milliseconds). Nothing here
// consults the machine's locale: digits are read and written by hand, so a
// regional setting can never change a time's text.
#include "platforma/greske.h"
#include "un_srt/un_srt.h"
#include "un_str/un_str.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {
constexpr double ms_u_danu = 86400000.0;
// One second as a day fraction, exactly what "00:00:01" reads as.
constexpr double jedna_sekunda = 1000.0 / ms_u_danu;

bool cifra(char c)
{
    return c >= '0' && c <= '9';
}

// A field of the time of day: two digits, or one digit with a blank beside it.
bool polje_vremena(std::string_view p, int& vrednost)
{
    if (p.size() != 2)
        return false;
    if (cifra(p[0]) && cifra(p[1]))
        vrednost = (p[0] - '0') * 10 + (p[1] - '0');
    else if (p[0] == ' ' && cifra(p[1]))
        vrednost = p[1] - '0';
    else if (cifra(p[0]) && p[1] == ' ')
        vrednost = p[0] - '0';
    else
        return false;
    return true;
}

// HH:MM:SS as a day fraction; "'%s' is not a valid time" for anything else.
double dan_iz_teksta(std::string_view t)
{
    int h = 0, m = 0, s = 0;
    if (t.size() != 8 || t[2] != ':' || t[5] != ':' || !polje_vremena(t.substr(0, 2), h) ||
        !polje_vremena(t.substr(3, 2), m) || !polje_vremena(t.substr(6, 2), s) || h > 23 || m > 59 || s > 59)
        throw greska_konverzije::nije_vreme(t);
    return (h * 3600000.0 + m * 60000.0 + s * 1000.0) / ms_u_danu;
}

// Leading blanks and a sign, then decimal digits to the end and nothing
// else; "'%s' is not a valid integer value" otherwise.
std::int32_t ceo_broj(std::string_view t)
{
    std::size_t i = 0;
    while (i < t.size() && t[i] == ' ')
        ++i;
    bool minus = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) {
        minus = t[i] == '-';
        ++i;
    }
    if (i == t.size())
        throw greska_konverzije::nije_broj(t);
    std::int64_t v = 0;
    for (; i < t.size(); ++i) {
        if (!cifra(t[i]) || v > 100000000)
            throw greska_konverzije::nije_broj(t);
        v = v * 10 + (t[i] - '0');
    }
    return static_cast<std::int32_t>(minus ? -v : v);
}

void dve_cifre(char* z, std::int64_t v)
{
    z[0] = static_cast<char>('0' + v / 10);
    z[1] = static_cast<char>('0' + v % 10);
}

}  // namespace

std::string srt_u_prikaz(std::string_view zapis)
{
    std::string d;
    d.reserve(12);
    d.append(deo(zapis, 0, 2));
    d += ':';
    d.append(deo(zapis, 2, 2));
    d += ':';
    d.append(deo(zapis, 4, 2));
    d += ',';
    d.append(deo(zapis, 6, 3));
    return d;
}

std::string srt_u_zapis(std::string_view prikaz)
{
    std::string z;
    z.reserve(9);
    z.append(deo(prikaz, 0, 2));
    z.append(deo(prikaz, 3, 2));
    z.append(deo(prikaz, 6, 2));
    z.append(deo(prikaz, 9, 3));
    return z;
}

// The seconds are converted before the milliseconds, so when both are bad
// the time failure is the one the user sees.
Tsrt_vreme srt_zapis_u_vreme(std::string_view zapis)
{
    // The common case, read with integers; the value is the same day
    // fraction the general path computes.
    if (std::int32_t ms = srt_zapis_u_ms(zapis); ms >= 0)
        return Tsrt_vreme{(ms - ms % 1000) / ms_u_danu, ms % 1000};
    std::string d = srt_u_prikaz(zapis);
    Tsrt_vreme v;
    v.vreme = dan_iz_teksta(deo(d, 0, 8));
    v.milisekunde = ceo_broj(deo(d, 9, 3));
    return v;
}

std::string srt_vreme_u_zapis(Tsrt_vreme v)
{
    if (v.milisekunde >= 0 && v.milisekunde <= 999) {
        std::string t = srt_dan_u_tekst(v.vreme);
        char z[9] = {t[0],
                     t[1],
                     t[3],
                     t[4],
                     t[6],
                     t[7],
                     static_cast<char>('0' + v.milisekunde / 100),
                     static_cast<char>('0' + v.milisekunde / 10 % 10),
                     static_cast<char>('0' + v.milisekunde % 10)};
        return std::string(z, 9);
    }
    return srt_u_zapis(srt_dan_u_tekst(v.vreme) + "," + u_tekst_nule(v.milisekunde, 3));
}

Tsrt_vreme srt_prikaz_u_vreme(std::string_view prikaz)
{
    return srt_zapis_u_vreme(srt_u_zapis(prikaz));
}

std::string srt_vreme_u_prikaz(Tsrt_vreme v)
{
    return srt_u_prikaz(srt_vreme_u_zapis(v));
}

Tsrt_vreme srt_saberi(Tsrt_vreme a, Tsrt_vreme b)
{
    Tsrt_vreme r{a.vreme + b.vreme, a.milisekunde + b.milisekunde};
    if (r.milisekunde >= 1000) {
        r.milisekunde -= 1000;
        r.vreme += jedna_sekunda;
    }
    return r;
}

Tsrt_vreme srt_oduzmi(Tsrt_vreme a, Tsrt_vreme b)
{
    Tsrt_vreme r{a.vreme - b.vreme, a.milisekunde - b.milisekunde};
    if (r.milisekunde < 0) {
        r.milisekunde += 1000;
        r.vreme -= jedna_sekunda;
    }
    return r;
}

// A negative value (a duration whose end lies before its start) is shown by
// its magnitude: the absolute value is taken before whole days are dropped,
// so -2 s reads 00:00:02. Days beyond the first wrap round midnight.
std::string srt_dan_u_tekst(double vreme)
{
    // nearbyint in the default rounding mode rounds halves to even.
    double x = std::fabs(std::nearbyint(vreme * ms_u_danu));
    std::int64_t n = 0;
    if (x < 9.0e18)  // a whole number within range: the remainder is exact in integers
        n = static_cast<std::int64_t>(x) % 86400000;
    else if (x >= 0.0 && x <= std::numeric_limits<double>::max())
        n = static_cast<std::int64_t>(std::fmod(x, ms_u_danu));
    // else NaN or infinity: no time of day, show midnight
    std::string t(8, ':');
    dve_cifre(t.data(), n / 3600000);
    dve_cifre(t.data() + 3, (n / 60000) % 60);
    dve_cifre(t.data() + 6, (n / 1000) % 60);
    return t;
}
