// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The code pages on any bytes: every page decodes them to characters that
// encode back to the same bytes, the UTF-8 check agrees with a plain model
// of the standard's rules, the detector always names one of the pages, and
// encoding any UTF-16 text gives one byte per character in an 8-bit page.
#include "fuzz_pomoc.h"
#include "platforma/kodne_strane.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {
// Strict UTF-8 read the long way: a code point from its lead byte and
// continuation bytes, then refused when overlong, a surrogate or above
// U+10FFFF.
bool model_utf8(std::string_view s)
{
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = p[i];
        std::size_t duz;
        char32_t z;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            duz = 2;
            z = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            duz = 3;
            z = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            duz = 4;
            z = c & 0x07;
        } else {
            return false;
        }
        if (i + duz > s.size())
            return false;
        for (std::size_t k = 1; k < duz; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            z = (z << 6) | (p[i + k] & 0x3F);
        }
        const char32_t najmanje[] = {0, 0, 0x80, 0x800, 0x10000};
        if (z < najmanje[duz] || (z >= 0xD800 && z <= 0xDFFF) || z > 0x10FFFF)
            return false;
        i += duz;
    }
    return true;
}

bool poznata(kodna_strana ks)
{
    return std::find(std::begin(sve_kodne_strane), std::end(sve_kodne_strane), ks) != std::end(sve_kodne_strane);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* p, std::size_t n)
{
    const std::string_view t = kao_tekst(p, n);
    const bool utf8 = ispravan_utf8(t);
    PROVERI(utf8 == model_utf8(t));
    PROVERI(odaberi_kodnu_stranu(t) == (utf8 ? kodna_strana::utf8 : kodna_strana::windows1250));
    const kodna_strana prepoznata = prepoznaj_kodnu_stranu(t);
    PROVERI(poznata(prepoznata));
    PROVERI((prepoznata == kodna_strana::utf8) == utf8);

    for (kodna_strana ks : sve_kodne_strane) {
        PROVERI(std::strlen(ime_kodne_strane(ks)) > 0);
        const std::u16string znakovi = dekodiraj(t, ks);
        PROVERI(znakovi.size() <= n);
        if (ks != kodna_strana::utf8)
            PROVERI(znakovi.size() == n);
        PROVERI(kodiraj(znakovi, ks) == t);
    }

    // The bytes read as UTF-16 units: any text, lone surrogates included.
    std::u16string u(n / 2, u'\0');
    if (!u.empty())
        std::memcpy(u.data(), p, u.size() * 2);
    std::size_t parova = 0;
    for (std::size_t i = 0; i + 1 < u.size(); ++i)
        if (u[i] >= 0xD800 && u[i] <= 0xDBFF && u[i + 1] >= 0xDC00 && u[i + 1] <= 0xDFFF) {
            ++parova;
            ++i;
        }
    for (kodna_strana ks : sve_kodne_strane) {
        const std::string b = kodiraj(u, ks);
        if (ks != kodna_strana::utf8) {
            PROVERI(b.size() == u.size() - parova);
            // What the page holds comes back as it was; the rest is "?".
            const std::u16string nazad = dekodiraj(b, ks);
            for (std::size_t i = 0, j = 0; i < u.size(); ++i, ++j) {
                const bool par = u[i] >= 0xD800 && u[i] <= 0xDBFF && i + 1 < u.size() && u[i + 1] >= 0xDC00 &&
                                 u[i + 1] <= 0xDFFF;
                PROVERI(nazad[j] == (par ? u'?' : u[i]) || b[j] == '?');
                i += par;
            }
        } else {
            // UTF-8 out is valid UTF-8, except for the bytes private-use
            // characters stand for, and reads back to the same text where
            // it holds neither those nor lone surrogates.
            const bool posebni = std::any_of(u.begin(), u.end(), [](char16_t c) { return c >= 0xEF80 && c <= 0xEFFF; });
            if (!posebni)
                PROVERI(ispravan_utf8(b));
            bool usamljen = false;
            for (std::size_t i = 0; i < u.size(); ++i) {
                const bool visi = u[i] >= 0xD800 && u[i] <= 0xDBFF;
                const bool nizi = u[i] >= 0xDC00 && u[i] <= 0xDFFF;
                if (visi && i + 1 < u.size() && u[i + 1] >= 0xDC00 && u[i + 1] <= 0xDFFF)
                    ++i;
                else if (visi || nizi)
                    usamljen = true;
            }
            if (!posebni && !usamljen)
                PROVERI(dekodiraj(b, ks) == u);
        }
    }
    return 0;
}
