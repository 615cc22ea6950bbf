// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt widget layer: code pages.
#include "pomoc/vidzeti_test.h"

namespace {

// ---- code pages ------------------------------------------------------------

TEST(KodnaStrana, Windows1250VracaSvaki256BajtaBezGubitka)
{
    std::string svi;
    for (int b = 0; b < 256; ++b)
        svi.push_back(static_cast<char>(b));
    const QString q = u_qstring(svi, kodna_strana::windows1250);
    ASSERT_EQ(q.size(), 256);
    EXPECT_EQ(u_bajtove(q, kodna_strana::windows1250), svi);
    // A few known places of the code page, the undefined bytes among them.
    EXPECT_EQ(q[0x8A].unicode(), 0x0160);  // Š
    EXPECT_EQ(q[0xE8].unicode(), 0x010D);  // č
    EXPECT_EQ(q[0xF0].unicode(), 0x0111);  // đ
    EXPECT_EQ(q[0x80].unicode(), 0x20AC);  // €
    for (int b : {0x81, 0x83, 0x88, 0x90, 0x98})
        EXPECT_EQ(q[b].unicode(), 0xEF00 + b);  // private use, one per byte
}

TEST(KodnaStrana, ZnakVanKodneStranePostajeUpitnik)
{
    // One '?' per character, also for a character outside the BMP.
    const QString t = QStringLiteral("a") + QChar(0x4E2D) + QString::fromUtf8("\xF0\x9F\x98\x80") +
                      QStringLiteral("\u0107");
    EXPECT_EQ(u_bajtove(t, kodna_strana::windows1250), bajtovi({'a', '?', '?', 0xE6}));
}

TEST(KodnaStrana, Utf8TekstSeVracaIsti)
{
    const std::string t = "\xEF\xBB\xBF\xC5\xA0ta \xC4\x8D\xC4\x87 \xF0\x9F\x98\x80 \xEF\xBF\xBF kraj";
    ASSERT_EQ(odaberi_kodnu_stranu(t), kodna_strana::utf8);
    EXPECT_EQ(u_bajtove(u_qstring(t, kodna_strana::utf8), kodna_strana::utf8), t);
}

TEST(KodnaStrana, OdabirPoIspravnostiUtf8)
{
    struct slucaj {
        std::string bajtovi;
        kodna_strana ocekivano;
    };
    const slucaj slucajevi[] = {
        {"", kodna_strana::utf8},
        {"samo ASCII\r\n", kodna_strana::utf8},
        {"\xC4\x8D", kodna_strana::utf8},
        {"\xF4\x8F\xBF\xBF", kodna_strana::utf8},  // U+10FFFF
        {"\xE8", kodna_strana::windows1250},       // č in 1250
        {"\xC4", kodna_strana::windows1250},       // cut short
        {"\xE2\x82", kodna_strana::windows1250},
        {"\xC0\x80", kodna_strana::windows1250},          // overlong
        {"\xE0\x9F\xBF", kodna_strana::windows1250},      // overlong
        {"\xED\xA0\x80", kodna_strana::windows1250},      // surrogate
        {"\xF4\x90\x80\x80", kodna_strana::windows1250},  // above U+10FFFF
        {"\xC4\x41", kodna_strana::windows1250},
    };
    for (const auto& s : slucajevi)
        EXPECT_EQ(odaberi_kodnu_stranu(s.bajtovi), s.ocekivano) << testing::PrintToString(s.bajtovi);
}

}  // namespace
