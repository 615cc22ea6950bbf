// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// u_broj never fails and agrees with a plain model of its reading rules,
// also on whether the text held any digit.
#include "fuzz_pomoc.h"
#include "un_str/un_str.h"

#include <cctype>
#include <cstdint>

namespace {
// Skips leading spaces, takes one sign or one hex prefix, then reads digits up to the first other
// byte and ignores the rest, so "  -12ab" gives -12. Sign and prefix exclude each other: "-$10"
// gives 0 with no digit seen.
std::int64_t model(std::string_view t, bool& cifra)
{
    cifra = false;
    std::size_t i = 0;
    // A NUL ends the text just as the end of the view does.
    auto kraj = [&](std::size_t k) { return k >= t.size() || t[k] == '\0'; };
    while (!kraj(i) && t[i] == ' ')
        ++i;
    if (kraj(i))
        return 0;
    bool minus = false, hex = false;
    if (t[i] == '-' || t[i] == '+')
        minus = t[i++] == '-';
    else if (t[i] == '$' || t[i] == 'x' || t[i] == 'X')
        hex = true, ++i;
    else if (t[i] == '0' && !kraj(i + 1) && (t[i + 1] == 'x' || t[i + 1] == 'X'))
        hex = true, i += 2;
    if (hex) {
        std::uint64_t v = 0;
        // A bare "0x" counts as having no digit, since its zero belongs to the prefix.
        cifra = !kraj(i) && std::isxdigit(static_cast<unsigned char>(t[i]));
        for (; !kraj(i) && std::isxdigit(static_cast<unsigned char>(t[i])); ++i) {
            char c = t[i];
            int d = c <= '9' ? c - '0' : (c | 32) - 'a' + 10;
            // Only the low 32 bits are kept, so long hex wraps instead of clamping: "$1FFFFFFFF"
            // gives -1.
            v = ((v << 4) | static_cast<std::uint64_t>(d)) & 0xffffffffu;
        }
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    }
    // Floating point lets a long run of digits grow past 64 bits without integer overflow; the
    // limits below then clamp it.
    long double v = 0;
    cifra = !kraj(i) && t[i] >= '0' && t[i] <= '9';
    for (; !kraj(i) && t[i] >= '0' && t[i] <= '9'; ++i)
        v = v * 10 + (t[i] - '0');
    if (minus)
        v = -v;
    if (v > 2147483647.0L)
        return 2147483647;
    if (v < -2147483648.0L)
        return -2147483648LL;
    return static_cast<std::int64_t>(v);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* p, std::size_t n)
{
    std::string_view t = kao_tekst(p, n);
    std::int32_t r = u_broj(t);
    bool cifra, ima_cifru;
    PROVERI(r == model(t, cifra));
    PROVERI(u_broj_sa_cifrom(t, ima_cifru) == r && ima_cifru == cifra);
    // Every number's own text reads back as that number.
    PROVERI(u_broj(u_tekst(r)) == r);
    PROVERI(u_tekst_nule(r, 3).size() >= 3);
    PROVERI(mala_slova(t).size() == t.size());
    return 0;
}
