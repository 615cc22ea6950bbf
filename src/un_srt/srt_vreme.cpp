// SRT time values: the compact form HHMMSSmmm, the display form
// HH:MM:SS,mmm and the value (day fraction, milliseconds). Nothing here
// consults the machine's locale: digits are read and written by hand, so a
// regional setting can never change a time's text.
#include "platforma/greske.h"
#include "un_srt/un_srt.h"
#include "un_str/un_str.h"

#include <cmath>
#include <cstdint>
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

void tri_cifre(char* z, std::int32_t v)
{
    z[0] = static_cast<char>('0' + v / 100);
    z[1] = static_cast<char>('0' + v / 10 % 10);
    z[2] = static_cast<char>('0' + v % 10);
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

std::int32_t srt_zapis_u_ms(std::string_view zapis)
{
    if (zapis.size() != 9)
        return -1;
    auto c = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(zapis[i])) - unsigned{'0'}; };
    const unsigned c0 = c(0), c1 = c(1), c2 = c(2), c3 = c(3), c4 = c(4), c5 = c(5), c6 = c(6), c7 = c(7), c8 = c(8);
    // One test for all nine, no branch per character.
    if ((c0 > 9) | (c1 > 9) | (c2 > 9) | (c3 > 9) | (c4 > 9) | (c5 > 9) | (c6 > 9) | (c7 > 9) | (c8 > 9))
        return -1;
    const unsigned h = c0 * 10 + c1, m = c2 * 10 + c3, s = c4 * 10 + c5;
    if ((h > 23) | (m > 59) | (s > 59))
        return -1;
    return static_cast<std::int32_t>(((h * 60 + m) * 60 + s) * 1000 + c6 * 100 + c7 * 10 + c8);
}

void srt_ms_u_prikaz(std::int32_t ms, char* d)
{
    const std::int32_t s = ms / 1000;
    dve_cifre(d, s / 3600);
    d[2] = ':';
    dve_cifre(d + 3, s / 60 % 60);
    d[5] = ':';
    dve_cifre(d + 6, s % 60);
    d[8] = ',';
    tri_cifre(d + 9, ms % 1000);
}
