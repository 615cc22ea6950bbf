#include "platforma/vidzeti/kodna_strana.h"

#include <array>
#include <cstdint>
#include <memory>

namespace {

// Windows-1250, bytes 0x80..0xFF. The five bytes the code page leaves
// undefined map to the C1 control of the same value, so they survive a
// round trip like every other byte.
constexpr std::array<char16_t, 128> gornja_polovina = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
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

// The way back: one byte per UTF-16 unit, 0 where the code page has no
// byte (U+0000 itself is handled before the lookup).
const std::array<std::uint8_t, 0x10000>& obrnuta_tabela()
{
    static const auto tabela = [] {
        auto t = std::make_unique<std::array<std::uint8_t, 0x10000>>();
        t->fill(0);
        for (int b = 1; b < 0x80; ++b)
            (*t)[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(b);
        for (int b = 0; b < 0x80; ++b)
            (*t)[gornja_polovina[static_cast<std::size_t>(b)]] = static_cast<std::uint8_t>(0x80 + b);
        return t;
    }();
    return *tabela;
}

kodna_strana trenutna = kodna_strana::windows1250;

}  // namespace

kodna_strana odaberi_kodnu_stranu(std::string_view s)
{
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t duz;
        unsigned char min2 = 0x80, max2 = 0xBF;
        if (c >= 0xC2 && c <= 0xDF)
            duz = 2;
        else if (c >= 0xE0 && c <= 0xEF) {
            duz = 3;
            if (c == 0xE0) min2 = 0xA0;        // overlong
            if (c == 0xED) max2 = 0x9F;        // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            duz = 4;
            if (c == 0xF0) min2 = 0x90;        // overlong
            if (c == 0xF4) max2 = 0x8F;        // above U+10FFFF
        } else
            return kodna_strana::windows1250;
        if (n - i < duz)
            return kodna_strana::windows1250;
        if (p[i + 1] < min2 || p[i + 1] > max2)
            return kodna_strana::windows1250;
        for (std::size_t k = 2; k < duz; ++k)
            if ((p[i + k] & 0xC0) != 0x80)
                return kodna_strana::windows1250;
        i += duz;
    }
    return kodna_strana::utf8;
}

QString u_qstring(std::string_view bajtovi, kodna_strana ks)
{
    if (ks == kodna_strana::utf8) {
        // fromUtf8 drops a byte order mark at the start; keep it, so the
        // bytes read back as they came.
        QString r;
        while (bajtovi.substr(0, 3) == "\xEF\xBB\xBF") {
            r += QChar(0xFEFF);
            bajtovi.remove_prefix(3);
        }
        return r + QString::fromUtf8(bajtovi.data(), static_cast<qsizetype>(bajtovi.size()));
    }
    QString r(static_cast<qsizetype>(bajtovi.size()), Qt::Uninitialized);
    QChar* d = r.data();
    for (unsigned char c : bajtovi)
        *d++ = QChar(c < 0x80 ? char16_t(c) : gornja_polovina[c - 0x80u]);
    return r;
}

std::string u_bajtove(const QString& tekst, kodna_strana ks)
{
    if (ks == kodna_strana::utf8) {
        const QByteArray b = tekst.toUtf8();
        return std::string(b.constData(), static_cast<std::size_t>(b.size()));
    }
    const auto& t = obrnuta_tabela();
    std::string r;
    r.reserve(static_cast<std::size_t>(tekst.size()));
    const qsizetype n = tekst.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = tekst[i].unicode();
        if (u == 0) {
            r.push_back('\0');
            continue;
        }
        // A pair of surrogates is one character: one '?'.
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(tekst[i + 1].unicode()))
            ++i;
        const std::uint8_t b = t[u];
        r.push_back(b ? static_cast<char>(b) : '?');
    }
    return r;
}

void postavi_kodnu_stranu(kodna_strana ks)
{
    trenutna = ks;
}

kodna_strana trenutna_kodna_strana()
{
    return trenutna;
}
