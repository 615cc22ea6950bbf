// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platforma/kodne_strane.h"

#include "platforma/liste.h"

#include <uchardet.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Bytes 0x80..0xFF of the 8-bit code pages. Undefined bytes hold their own
// private-use character, U+EF00 + byte.
using gornja_polovina = std::array<char16_t, 128>;

// clang-format off

constexpr gornja_polovina cp1250 = {
    0x20AC, 0xEF81, 0x201A, 0xEF83, 0x201E, 0x2026, 0x2020, 0x2021,
    0xEF88, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0xEF90, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xEF98, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

constexpr gornja_polovina cp1251 = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xEF98, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

constexpr gornja_polovina cp1252 = {
    0x20AC, 0xEF81, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xEF8D, 0x017D, 0xEF8F,
    0xEF90, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xEF9D, 0x017E, 0x0178,
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};

// The ISO pages define 0x80..0x9F as the C1 controls of the same value;
// `od_a0` holds what they put at 0xA0 and up.
template <std::size_t N>
constexpr gornja_polovina iso_strana(const std::array<char16_t, N>& od_a0)
{
    gornja_polovina g{};
    for (std::size_t i = 0; i < 32; ++i)
        g[i] = static_cast<char16_t>(0x80 + i);
    for (std::size_t i = 0; i < N; ++i)
        g[32 + i] = od_a0[i];
    return g;
}

// ISO-8859-2 and Windows-1250 agree from 0xC0 on.
constexpr gornja_polovina iso8859_2 = [] {
    gornja_polovina g = iso_strana(std::array<char16_t, 32>{
        0x00A0, 0x0104, 0x02D8, 0x0141, 0x00A4, 0x013D, 0x015A, 0x00A7,
        0x00A8, 0x0160, 0x015E, 0x0164, 0x0179, 0x00AD, 0x017D, 0x017B,
        0x00B0, 0x0105, 0x02DB, 0x0142, 0x00B4, 0x013E, 0x015B, 0x02C7,
        0x00B8, 0x0161, 0x015F, 0x0165, 0x017A, 0x02DD, 0x017E, 0x017C,
    });
    for (std::size_t i = 64; i < 128; ++i)
        g[i] = cp1250[i];
    return g;
}();

constexpr gornja_polovina iso8859_5 = iso_strana(std::array<char16_t, 96>{
    0x00A0, 0x0401, 0x0402, 0x0403, 0x0404, 0x0405, 0x0406, 0x0407,
    0x0408, 0x0409, 0x040A, 0x040B, 0x040C, 0x00AD, 0x040E, 0x040F,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
    0x2116, 0x0451, 0x0452, 0x0453, 0x0454, 0x0455, 0x0456, 0x0457,
    0x0458, 0x0459, 0x045A, 0x045B, 0x045C, 0x00A7, 0x045E, 0x045F,
});

// clang-format on

// The private-use character that stands for a byte no character holds.
constexpr char16_t prvi_zamenski = 0xEF80;
constexpr char16_t poslednji_zamenski = 0xEFFF;
constexpr char16_t zamenski(unsigned char b)
{
    return static_cast<char16_t>(0xEF00 + b);
}
constexpr bool je_zamenski(char16_t u)
{
    return u >= prvi_zamenski && u <= poslednji_zamenski;
}

// Index 0..4 of an 8-bit code page in the tables below.
int indeks(kodna_strana ks)
{
    return static_cast<int>(ks) - static_cast<int>(kodna_strana::windows1250);
}

constexpr const gornja_polovina* tabele[] = {&cp1250, &cp1251, &cp1252, &iso8859_2, &iso8859_5};

// The way back, one byte per UTF-16 unit; 0 where the code page has no
// byte (U+0000 itself is handled before the lookup).
using obrnuta_tabela = std::array<std::uint8_t, 0x10000>;

const obrnuta_tabela& obrnuta(kodna_strana ks)
{
    static const auto sve = [] {
        std::array<std::unique_ptr<obrnuta_tabela>, 5> t;
        for (std::size_t k = 0; k < t.size(); ++k) {
            t[k] = std::make_unique<obrnuta_tabela>();
            t[k]->fill(0);
            for (int b = 1; b < 0x80; ++b)
                (*t[k])[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(b);
            for (int b = 0; b < 0x80; ++b)
                (*t[k])[(*tabele[k])[static_cast<std::size_t>(b)]] = static_cast<std::uint8_t>(0x80 + b);
        }
        return t;
    }();
    return *sve[static_cast<std::size_t>(indeks(ks))];
}

// Length of the valid UTF-8 sequence at p[0] (0 when none starts there).
std::size_t duzina_sekvence(const unsigned char* p, std::size_t ostalo)
{
    const unsigned char c = p[0];
    if (c < 0x80)
        return 1;
    std::size_t duz;
    unsigned char min2 = 0x80, max2 = 0xBF;
    if (c >= 0xC2 && c <= 0xDF)
        duz = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        duz = 3;
        if (c == 0xE0)
            min2 = 0xA0;  // overlong
        if (c == 0xED)
            max2 = 0x9F;  // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        duz = 4;
        if (c == 0xF0)
            min2 = 0x90;  // overlong
        if (c == 0xF4)
            max2 = 0x8F;  // above U+10FFFF
    } else
        return 0;
    if (ostalo < duz || p[1] < min2 || p[1] > max2)
        return 0;
    for (std::size_t k = 2; k < duz; ++k)
        if ((p[k] & 0xC0) != 0x80)
            return 0;
    return duz;
}

// Eight bytes at a time while they are ASCII: subtitle text mostly is.
std::size_t ascii_do(const unsigned char* p, std::size_t n)
{
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        if (w & 0x8080808080808080ull)
            break;
    }
    while (i < n && p[i] < 0x80)
        ++i;
    return i;
}

bool ima_ne_ascii(std::string_view s)
{
    return ascii_do(reinterpret_cast<const unsigned char*>(s.data()), s.size()) < s.size();
}

// A text cut at najveci_uzorak may end inside a sequence: leave that out.
std::string_view bez_presecene_sekvence(std::string_view s)
{
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    for (std::size_t k = 1; k <= 3 && k <= s.size(); ++k) {
        const unsigned char c = p[s.size() - k];
        if ((c & 0xC0) == 0x80)
            continue;
        const std::size_t potrebno = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return potrebno > k ? s.substr(0, s.size() - k) : s;
    }
    return s;
}

// What the detector makes of a sample that is not UTF-8, brought to one of
// the five 8-bit code pages: the other pages of a script go to the one of
// ours that shares most letters with them; anything else (no letters, an
// unknown script) stays with Windows-1250, the program's long-standing
// choice.
kodna_strana osmobitna_po_detektoru(std::string_view uzorak)
{
    std::unique_ptr<std::remove_pointer_t<uchardet_t>, void (*)(uchardet_t)> d(uchardet_new(), uchardet_delete);
    if (!d)
        return kodna_strana::windows1250;
    uchardet_handle_data(d.get(), uzorak.data(), uzorak.size());
    uchardet_data_end(d.get());
    std::string ime = uchardet_get_charset(d.get());
    std::transform(ime.begin(), ime.end(), ime.begin(), [](unsigned char c) {
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : static_cast<char>(c);
    });
    struct par {
        const char* ime;
        kodna_strana ks;
    };
    static constexpr par imena[] = {
        {"WINDOWS-1250", kodna_strana::windows1250},   {"ISO-8859-2", kodna_strana::iso8859_2},
        {"WINDOWS-1251", kodna_strana::windows1251},   {"ISO-8859-5", kodna_strana::iso8859_5},
        {"WINDOWS-1252", kodna_strana::windows1252},   {"ISO-8859-1", kodna_strana::windows1252},
        {"ISO-8859-15", kodna_strana::windows1252},    {"WINDOWS-1254", kodna_strana::windows1252},
        {"ISO-8859-9", kodna_strana::windows1252},     {"MAC-ROMAN", kodna_strana::windows1252},
        {"IBM850", kodna_strana::windows1252},         {"KOI8-R", kodna_strana::windows1251},
        {"KOI8-U", kodna_strana::windows1251},         {"IBM855", kodna_strana::windows1251},
        {"IBM866", kodna_strana::windows1251},         {"MAC-CYRILLIC", kodna_strana::windows1251},
        {"X-MAC-CYRILLIC", kodna_strana::windows1251},
    };
    for (const par& p : imena)
        if (ime == p.ime)
            return p.ks;
    return kodna_strana::windows1250;
}

// The detector reads this much of the lines that are not ASCII: those
// carry what tells the code pages apart, and it costs about 50 ms per MB.
constexpr std::size_t uzorak_detektora = 16u << 10;

// Appends the line to the sample when it has a byte above ASCII; false once
// the sample is full.
bool dodaj_u_uzorak(std::string& uzorak, std::string_view linija)
{
    if (ima_ne_ascii(linija)) {
        uzorak.append(linija.substr(0, uzorak_detektora - uzorak.size()));
        uzorak.push_back('\n');
    }
    return uzorak.size() < uzorak_detektora;
}

}  // namespace

const char* ime_kodne_strane(kodna_strana ks)
{
    switch (ks) {
    case kodna_strana::utf8: return "UTF-8";
    case kodna_strana::windows1250: return "Windows-1250";
    case kodna_strana::windows1251: return "Windows-1251";
    case kodna_strana::windows1252: return "Windows-1252";
    case kodna_strana::iso8859_2: return "ISO-8859-2";
    case kodna_strana::iso8859_5: return "ISO-8859-5";
    }
    return "";
}

bool ispravan_utf8(std::string_view s)
{
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        i += ascii_do(p + i, n - i);
        if (i == n)
            break;
        const std::size_t duz = duzina_sekvence(p + i, n - i);
        if (duz == 0)
            return false;
        i += duz;
    }
    return true;
}

kodna_strana odaberi_kodnu_stranu(std::string_view bajtovi)
{
    return ispravan_utf8(bajtovi) ? kodna_strana::utf8 : kodna_strana::windows1250;
}

kodna_strana prepoznaj_kodnu_stranu(std::string_view tekst)
{
    std::string_view t = tekst.substr(0, najveci_uzorak);
    if (ispravan_utf8(t.size() < tekst.size() ? bez_presecene_sekvence(t) : t))
        return kodna_strana::utf8;
    std::string uzorak;
    while (!t.empty()) {
        const std::size_t kraj = std::min(t.find_first_of("\r\n"), t.size());
        if (!dodaj_u_uzorak(uzorak, t.substr(0, kraj)))
            break;
        t.remove_prefix(std::min(kraj + 1, t.size()));
    }
    return osmobitna_po_detektoru(uzorak);
}

kodna_strana prepoznaj_kodnu_stranu_fajla(const std::string& ime)
{
    // Only a regular file is read, without waiting on a pipe: anything else
    // the reader refuses with its own message.
    const int fd = ime.find('\0') == std::string::npos ? ::open(ime.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK) : -1;
    if (fd < 0)
        return kodna_strana::utf8;
    std::string s;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        // No more room than the file has: a short file costs a short read.
        s.resize(static_cast<std::size_t>(std::min<off_t>(st.st_size, static_cast<off_t>(najveci_uzorak) + 1)));
        std::size_t procitano = 0;
        while (procitano < s.size()) {
            const ssize_t n = ::read(fd, s.data() + procitano, s.size() - procitano);
            if (n <= 0)
                break;
            procitano += static_cast<std::size_t>(n);
        }
        s.resize(procitano);
    }
    ::close(fd);
    // The text ends at a NUL byte, as the file's lines do.
    const std::size_t nul = s.find('\0');
    if (nul != std::string::npos)
        s.resize(nul);
    return prepoznaj_kodnu_stranu(s);
}

kodna_strana prepoznaj_kodnu_stranu_dokumenta(const lista_linija& linije, kodna_strana pretpostavka)
{
    // The file's sample decides; an 8-bit choice stands only while some
    // line is not UTF-8 (the first such line usually comes at once).
    if (pretpostavka == kodna_strana::utf8)
        return pretpostavka;
    for (int i = 0; i < linije.broj(); ++i)
        if (!ispravan_utf8(linije.pogled(i)))
            return pretpostavka;
    return kodna_strana::utf8;
}

std::size_t dekodiraj(std::string_view bajtovi, kodna_strana ks, char16_t* izlaz)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bajtovi.data());
    const std::size_t n = bajtovi.size();
    char16_t* d = izlaz;
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixteen ASCII bytes at a time (most of a subtitle's text) widen to
    // their units as they are, in every code page.
    const __m128i nula = _mm_setzero_si128();
    const auto ascii = [&] {
        for (; i + 16 <= n; i += 16, d += 16) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            if (_mm_movemask_epi8(x) != 0)
                return;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_unpacklo_epi8(x, nula));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 8), _mm_unpackhi_epi8(x, nula));
        }
    };
#else
    const auto ascii = [] {};
#endif
    if (ks != kodna_strana::utf8) {
        const gornja_polovina& g = *tabele[indeks(ks)];
#if defined(__SSE2__)
        // In an 8-bit code page each byte is a unit: sixteen widen at once,
        // and only the bytes of the upper half are looked up after.
        for (; i + 16 <= n; i += 16, d += 16) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_unpacklo_epi8(x, nula));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 8), _mm_unpackhi_epi8(x, nula));
            for (unsigned m = static_cast<unsigned>(_mm_movemask_epi8(x)); m; m &= m - 1) {
                const unsigned k = static_cast<unsigned>(__builtin_ctz(m));
                d[k] = g[p[i + k] - 0x80u];
            }
        }
#endif
        for (; i < n; ++i)
            *d++ = p[i] < 0x80 ? char16_t(p[i]) : g[p[i] - 0x80u];
        return static_cast<std::size_t>(d - izlaz);
    }
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            *d++ = c;
            ++i;
            if ((i & 15) == 0)
                ascii();
            continue;
        }
        const std::size_t duz = duzina_sekvence(p + i, n - i);
        char32_t z = 0;
        if (duz == 2)
            z = (char32_t(c & 0x1F) << 6) | (p[i + 1] & 0x3F);
        else if (duz == 3)
            z = (char32_t(c & 0x0F) << 12) | (char32_t(p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F);
        else if (duz == 4)
            z = (char32_t(c & 0x07) << 18) | (char32_t(p[i + 1] & 0x3F) << 12) | (char32_t(p[i + 2] & 0x3F) << 6) |
                (p[i + 3] & 0x3F);
        // No sequence here, or one that spells a character standing for a
        // byte: each byte becomes its own character, so none is taken for
        // another on the way back.
        if (duz == 0 || (z <= 0xFFFF && je_zamenski(static_cast<char16_t>(z)))) {
            const std::size_t k = duz == 0 ? 1 : duz;
            for (std::size_t j = 0; j < k; ++j)
                *d++ = zamenski(p[i + j]);
            i += k;
            continue;
        }
        if (z >= 0x10000) {
            *d++ = static_cast<char16_t>(0xD800 + ((z - 0x10000) >> 10));
            *d++ = static_cast<char16_t>(0xDC00 + ((z - 0x10000) & 0x3FF));
        } else
            *d++ = static_cast<char16_t>(z);
        i += duz;
    }
    return static_cast<std::size_t>(d - izlaz);
}

std::u16string dekodiraj(std::string_view bajtovi, kodna_strana ks)
{
    std::u16string r(bajtovi.size(), u'\0');
    r.resize(dekodiraj(bajtovi, ks, r.data()));
    return r;
}

std::optional<char32_t> prvi_znak_van(std::u16string_view tekst, kodna_strana ks)
{
    const std::size_t n = tekst.size();
    const obrnuta_tabela* t = ks == kodna_strana::utf8 ? nullptr : &obrnuta(ks);
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t u = tekst[i];
        const bool visoki = u >= 0xD800 && u <= 0xDBFF;
        const bool par = visoki && i + 1 < n && tekst[i + 1] >= 0xDC00 && tekst[i + 1] <= 0xDFFF;
        if (par) {
            const char32_t z = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (tekst[i + 1] - 0xDC00);
            if (t)
                return z;
            ++i;
            continue;
        }
        if (u >= 0xD800 && u <= 0xDFFF)
            return u;  // a lone surrogate is no character anywhere
        if (t && u != 0 && (*t)[u] == 0)
            return u;
    }
    return std::nullopt;
}

std::string kodiraj(std::u16string_view tekst, kodna_strana ks)
{
    std::string r;
    r.reserve(tekst.size());
    const std::size_t n = tekst.size();
    const obrnuta_tabela* t = ks == kodna_strana::utf8 ? nullptr : &obrnuta(ks);
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t u = tekst[i];
        const bool par = u >= 0xD800 && u <= 0xDBFF && i + 1 < n && tekst[i + 1] >= 0xDC00 && tekst[i + 1] <= 0xDFFF;
        if (t) {
            // A pair of surrogates is one character: one '?'.
            if (par)
                ++i;
            const std::uint8_t b = u == 0 || par ? std::uint8_t(0) : (*t)[u];
            r.push_back(b || u == 0 ? static_cast<char>(b) : '?');
            continue;
        }
        if (u < 0x80)
            r.push_back(static_cast<char>(u));
        else if (je_zamenski(u))
            r.push_back(static_cast<char>(u - 0xEF00));
        else if (u < 0x800) {
            r.push_back(static_cast<char>(0xC0 | (u >> 6)));
            r.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        } else if (par) {
            const char32_t z = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (tekst[++i] - 0xDC00);
            r.push_back(static_cast<char>(0xF0 | (z >> 18)));
            r.push_back(static_cast<char>(0x80 | ((z >> 12) & 0x3F)));
            r.push_back(static_cast<char>(0x80 | ((z >> 6) & 0x3F)));
            r.push_back(static_cast<char>(0x80 | (z & 0x3F)));
        } else if (u >= 0xD800 && u <= 0xDFFF)
            r.push_back('?');  // a lone surrogate is no character
        else {
            r.push_back(static_cast<char>(0xE0 | (u >> 12)));
            r.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
            r.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        }
    }
    return r;
}

std::size_t broj_znakova(std::string_view bajtovi, kodna_strana ks)
{
    if (ks != kodna_strana::utf8 ||
        std::all_of(bajtovi.begin(), bajtovi.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return bajtovi.size();
    // A character above U+FFFF is two units, the second a low surrogate.
    char16_t jedinice[4096];
    std::u16string duze;
    char16_t* izlaz = jedinice;
    if (bajtovi.size() > std::size(jedinice)) {
        duze.resize(bajtovi.size());
        izlaz = duze.data();
    }
    const std::size_t n = dekodiraj(bajtovi, ks, izlaz);
    std::size_t znakova = 0;
    for (std::size_t i = 0; i < n; ++i)
        znakova += izlaz[i] < 0xDC00 || izlaz[i] > 0xDFFF;
    return znakova;
}
