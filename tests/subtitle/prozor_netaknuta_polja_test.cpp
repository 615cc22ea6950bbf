// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Tabbing through fields nobody changed leaves every entry as it was, also
// one holding what the fields cannot show; a field the user changed writes
// back as always.
#include "subtitle/prozor_editor.h"

#include "un_srt/un_srt.h"
#include "un_sub/un_sub.h"

namespace {

struct netaknut {
    const char* ime;
    const char* fajl;  // its extension picks the panel
    const char* sadrzaj;
    const char* linija;  // entry 1 as the reader keeps it
};

// Frames longer than the eight places, the 32-bit limits, a line of another
// form, characters the text field shows as boxes, an end before the start.
const netaknut netaknuti[] = {
    {"devet_cifara", "a.sub", "{123456789}{123456799}x\r\n", "{123456789}{123456799}x"},
    {"granice", "a.sub", "{2147483647}{-2147483648}x\r\n", "{2147483647}{-2147483648}x"},
    {"drugi_oblik", "a.sub", "{007}{020}|x|\r\n", "{007}{020}|x|"},
    {"posebni_znaci", "a.sub",
     "{1}{2}a\xE2\x80\xA9"
     "b|c\xEF\xB7\x90\r\n",
     "{1}{2}a\xE2\x80\xA9"
     "b|c\xEF\xB7\x90"},
    {"kraj_pre_pocetka", "a.srt", "1\r\n00:00:05,000 --> 00:00:03,000\r\nx\r\n", nullptr},
    {"obican", "a.srt", "1\r\n00:00:01,500 --> 00:00:03,200\r\nPrvi\r\nred\r\n", nullptr},
};

void PrintTo(const netaknut& n, std::ostream* os)
{
    *os << n.ime;
}

class NetaknutaPolja : public EditorTest, public ::testing::WithParamInterface<netaknut> {
protected:
    bool srt() const { return std::string_view(GetParam().fajl).ends_with(".srt"); }
    // Position list, text, start, duration, end: the Tab order with the
    // "Preskoci" box unchecked.
    std::vector<QWidget*> polja() const
    {
        if (srt())
            return {e->lista_pozicijasrt, e->edit_memosrt, e->edit_vreme1srt, e->edit_razlikasrt, e->edit_vreme2srt};
        return {e->lista_pozicijasub, e->edit_memosub, e->edit_vreme1sub, e->edit_razlikasub, e->edit_vreme2sub};
    }
    void otvori_i_odstikliraj()
    {
        otvori(fajl(GetParam().fajl, GetParam().sadrzaj));
        ASSERT_TRUE(greske().empty()) << greske().front();
        (srt() ? e->preskocisrt : e->preskocisub)->click();
        fokus(polja()[0]);
    }
    static void tab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }
    static std::string linija() { return kontrole().linije.tekst(0); }
};

TEST_P(NetaknutaPolja, TabKrozSvaPoljaNeMenjaUnos)
{
    otvori_i_odstikliraj();
    const std::string pre = linija();
    if (GetParam().linija) {
        EXPECT_EQ(pre, GetParam().linija);
    }
    const std::vector<QWidget*> p = polja();
    for (int krug = 0; krug < 2; ++krug) {
        for (std::size_t i = 1; i <= p.size(); ++i) {
            tab();
            ASSERT_EQ(QApplication::focusWidget(), p[i % p.size()]);
            EXPECT_EQ(linija(), pre) << "posle polja " << i;
        }
    }
    // Hiding the panel (a new document, a save) leaves the field the same way.
    fokus(p[2]);
    poruke.clear();
    zapamti(put(srt() ? "b.srt" : "b.sub"));
    EXPECT_EQ(linija(), pre);
    EXPECT_TRUE(greske().empty());
    EXPECT_EQ(procitaj_bajtove(put(srt() ? "b.srt" : "b.sub")), GetParam().sadrzaj);
}

INSTANTIATE_TEST_SUITE_P(Unosi, NetaknutaPolja, ::testing::ValuesIn(netaknuti),
                         [](const auto& i) { return std::string(i.param.ime); });

// What the user changed goes in as it always did, what the field cannot
// show included: the nine digits are cut, the other form takes the
// encoder's, the start field's eight digits move the entry.
TEST_F(EditorTest, IzmenjenoPoljeUpisujeKaoIUvek)
{
    otvori(fajl("a.sub", "{123456789}{123456799}x\r\n{007}{020}|y|\r\n"));
    fokus(e->edit_vreme1sub);
    kucaj(e->edit_vreme1sub, "12345678");  // the same digits as shown
    fokus(e->lista_pozicijasub);
    EXPECT_EQ(kontrole().linije.tekst(0), "{12345678}{12345688}x");

    QTest::keyClick(e->lista_pozicijasub, Qt::Key_Down);
    fokus(e->edit_memosub);
    QTest::keyClicks(e->edit_memosub, "z");
    fokus(e->lista_pozicijasub);
    EXPECT_EQ(kontrole().linije.tekst(1), "{7}{20}zy");

    // A typed change undone by the user is no change.
    fokus(e->edit_memosub);
    QTest::keyClicks(e->edit_memosub, "w");
    e->edit_memosub->undo();
    kontrole().linije.postavi(1, "{007}{020}|zy|");
    fokus(e->lista_pozicijasub);
    EXPECT_EQ(kontrole().linije.tekst(1), "{007}{020}|zy|");
    EXPECT_TRUE(greske().empty());
}

TEST_F(EditorTest, IzmenjenoTrajanjeSrtPomeraKraj)
{
    otvori(fajl("a.srt", "1\r\n00:00:05,000 --> 00:00:03,000\r\nx\r\n"));
    const std::string prikaz = e->edit_razlikasrt->tekst();
    fokus(e->edit_razlikasrt);
    kucaj(e->edit_razlikasrt, prikaz);  // retyped as shown: the user's value
    fokus(e->lista_pozicijasrt);
    // The time the shown text reads as, added to the start.
    const Tsrt_vreme kraj = srt_saberi(srt_prikaz_u_vreme("00:00:05,000"), srt_prikaz_u_vreme(prikaz));
    EXPECT_EQ(srt_vreme_u_prikaz(srt_krajnje_vreme(1)), srt_vreme_u_prikaz(kraj));
    EXPECT_NE(srt_vreme_u_prikaz(srt_krajnje_vreme(1)), "00:00:03,000");
    EXPECT_TRUE(greske().empty());
}

}  // namespace
