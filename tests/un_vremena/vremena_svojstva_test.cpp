// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Properties of the timing tools over many random documents.
#include "pomoc/dokument.h"
#include "pomoc/fajlovi.h"
#include "pomoc/sopstveni_dokument.h"
#include "un_srt/un_srt.h"
#include "un_sub/un_sub.h"
#include "un_vremena/un_vremena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {
using redovi_t = std::vector<std::string>;
using i128 = __int128;

class slucajno {
public:
    explicit slucajno(std::uint64_t seme) : g_(seme) {}
    std::int64_t izmedju(std::int64_t od, std::int64_t do_)
    {
        return std::uniform_int_distribution<std::int64_t>(od, do_)(g_);
    }
    bool novcic() { return izmedju(0, 1) == 1; }

    // Words with the bytes that matter to the codecs: "{", "}", 8-bit letters.
    std::string rec()
    {
        static const char* const reci[] = {"dobro",  "{b}", "vece}",
                                           "\350as",  // a c with a mark, in octal
                                           "x",      "a b", "{12}"};
        return reci[izmedju(0, 6)];
    }

    // A rate above 0 and at most 1000: the three short names, common rates
    // and exact decimals of every size.
    Tbroj_frejmova broj_frejmova()
    {
        static const char* const cesti[] = {"23.976", "24", "25", "29.97", "30", "50", "59.94", "60"};
        switch (izmedju(0, 2)) {
        case 0: return procitaj_broj_frejmova(cesti[izmedju(0, 7)]);
        case 1: return procitaj_broj_frejmova(std::to_string(izmedju(1, 1000)));
        default: {
            std::int64_t q = std::int64_t{1} << izmedju(0, 6);  // a fraction that ends: /2^k
            std::string t = std::to_string(izmedju(1, 1000 * q)) + "/" + std::to_string(q);
            return procitaj_broj_frejmova(t);
        }
        }
    }

private:
    std::mt19937_64 g_;
};

// SRT entry lines as the reader makes them: times anywhere in the day,
// non-empty text lines.
redovi_t srt_unosi(slucajno& s, int n)
{
    redovi_t v;
    tekst_linije tekst;
    for (int i = 0; i < n; ++i) {
        tekst.isprazni();
        for (std::int64_t k = s.izmedju(0, 3); k > 0; --k)
            tekst.dodaj(s.rec());
        std::int64_t a = s.izmedju(0, srt_najkasnije_ms), b = s.izmedju(0, srt_najkasnije_ms);
        v.push_back(srt_napisi_red(Tsrt_red{&tekst, srt_iz_ms(a), srt_iz_ms(b)}));
    }
    return v;
}

// SUB entry lines with frames in the encoder's form, najmanje..najvise (a
// video's frames start at 0), and any text part, "|" and empty lines at
// either end included.
redovi_t sub_unosi(slucajno& s, int n, std::int64_t najvise, std::int64_t najmanje = 0)
{
    redovi_t v;
    for (int i = 0; i < n; ++i) {
        std::string red = "{" + std::to_string(s.izmedju(najmanje, najvise)) + "}{" +
                          std::to_string(s.izmedju(najmanje, najvise)) + "}";
        for (std::int64_t k = s.izmedju(0, 4); k > 0; --k)
            red += s.izmedju(0, 3) == 0 ? std::string("|") : s.rec();
        v.push_back(red);
    }
    return v;
}

// Both times of every entry, as numbers.
std::vector<std::int64_t> vremena(Tdokument& d, bool srt)
{
    std::vector<std::int64_t> v;
    for (int i = 0; i < d.linije.broj(); ++i) {
        std::string_view red = d.linije.pogled(i);
        if (srt) {
            v.push_back(srt_u_ms(srt_pocetak_reda(red, d.memo_linija)));
            v.push_back(srt_u_ms(srt_kraj_reda(red, d.memo_linija)));
        } else {
            v.push_back(sub_pocetak_reda(red, d.memo_linija));
            v.push_back(sub_kraj_reda(red, d.memo_linija));
        }
    }
    return v;
}

std::vector<redovi_t> tekstovi(Tdokument& d, bool srt)
{
    std::vector<redovi_t> v;
    for (int i = 0; i < d.linije.broj(); ++i) {
        std::string_view red = d.linije.pogled(i);
        v.push_back(
            redovi(srt ? *srt_procitaj_red(red, d.memo_linija).tekst : *sub_procitaj_red(red, d.memo_linija).tekst));
    }
    return v;
}

i128 apsolutno(i128 x)
{
    return x < 0 ? -x : x;
}

class VremenaSvojstva : public SopstveniDokument {
protected:
    void ucitaj(bool srt, const std::string& ime)
    {
        obrisi_liste();
        srt ? srt_ucitaj_fajl(ime) : sub_ucitaj_fajl(ime);
    }
    void zapamti(bool srt, const std::string& ime) { srt ? srt_zapamti_fajl(ime) : sub_zapamti_fajl(ime); }
    void napuni(bool srt, const redovi_t& unosi)
    {
        resetuj_dokument();
        napuni_dokument(srt ? kontrole().lista_pozicijasrt : kontrole().lista_pozicijasub, unosi);
    }
    privremeni_folder folder;
};

// A shift by +x and then by -x gives back the file byte for byte whenever
// neither held an entry.
TEST_F(VremenaSvojstva, PomakTamoINazadVracaIstiFajl)
{
    slucajno s(14);
    for (bool srt : {true, false}) {
        const std::string original = folder.fajl(srt ? "original.srt" : "original.sub");
        const std::string posle = folder.fajl(srt ? "posle.srt" : "posle.sub");
        int provereno = 0;
        for (int pokusaj = 0; pokusaj < 40; ++pokusaj) {
            const int n = static_cast<int>(s.izmedju(1, 150));
            // Small frames sit a shift's reach above 0, so that neither way holds them.
            napuni(srt, srt ? srt_unosi(s, n)
                            : (s.novcic() ? sub_unosi(s, n, 1005000, 1000000) : sub_unosi(s, n, 2147483647)));
            zapamti(srt, original);
            const std::int64_t x = srt ? s.izmedju(-60000, 60000) : s.izmedju(-1000000, 1000000);
            const std::int32_t k = static_cast<std::int32_t>(s.izmedju(1, n));

            ucitaj(srt, original);
            Tishod_vremena tamo = srt ? srt_pomeri_vremena(x, k) : sub_pomeri_vremena(x, k);
            zapamti(srt, posle);
            ucitaj(srt, posle);
            Tishod_vremena nazad = srt ? srt_pomeri_vremena(-x, k) : sub_pomeri_vremena(-x, k);
            zapamti(srt, posle);
            if (tamo.zadrzano || nazad.zadrzano)
                continue;
            ++provereno;
            ASSERT_EQ(procitaj_bajtove(posle), procitaj_bajtove(original)) << "pomak " << x << " od " << k;
            EXPECT_EQ(tamo.promenjeno, x == 0 ? 0 : n - k + 1);
        }
        EXPECT_GT(provereno, 20);
    }
}

// SRT to SUB and back at any rate moves no time by more than half a frame,
// plus the half millisecond of rounding back to whole milliseconds; the text
// lines come back as they were.
TEST_F(VremenaSvojstva, SrtUSubINazadPomeraNajviseZaPolaFrejma)
{
    slucajno s(1401);
    for (int pokusaj = 0; pokusaj < 400; ++pokusaj) {
        const Tbroj_frejmova r = s.broj_frejmova();
        napuni(true, srt_unosi(s, static_cast<int>(s.izmedju(1, 30))));
        const std::vector<std::int64_t> pre = vremena(d, true);
        const std::vector<redovi_t> tekst = tekstovi(d, true);
        srt_u_sub(r);
        sub_u_srt(r);
        const std::vector<std::int64_t> posle = vremena(d, true);
        ASSERT_EQ(posle.size(), pre.size());
        for (std::size_t i = 0; i < pre.size(); ++i) {
            // |t' - t| <= 500/r + 1/2, with r = p/q: 2p|t' - t| <= 1000q + p
            const i128 d = apsolutno(i128{posle[i]} - pre[i]);
            ASSERT_LE(2 * r.brojilac * d, i128{1000} * r.imenilac + r.brojilac)
                << broj_frejmova_u_tekst(r) << ": " << pre[i] << " -> " << posle[i];
        }
        ASSERT_EQ(tekstovi(d, true), tekst);
    }
}

// A frame-rate change there and back moves a frame by at most r1/(2 r2) +
// 1/2, so by at most one frame between rates less than three times apart
// (all the common ones).
TEST_F(VremenaSvojstva, PromenaBrojaFrejmovaTamoINazad)
{
    slucajno s(1402);
    int blizu = 0;
    for (int pokusaj = 0; pokusaj < 600; ++pokusaj) {
        const Tbroj_frejmova r1 = s.broj_frejmova(), r2 = s.broj_frejmova();
        // frames that the way there does not hold: |f| * r2 / r1 < 2^31
        const i128 granica = i128{2147483647} * r1.brojilac * r2.imenilac / (i128{r1.imenilac} * r2.brojilac);
        const std::int64_t najvise = static_cast<std::int64_t>(granica < 2147483647 ? granica : 2147483647) - 1;
        napuni(false, sub_unosi(s, static_cast<int>(s.izmedju(1, 30)), najvise));
        const std::vector<std::int64_t> pre = vremena(d, false);
        const std::vector<redovi_t> tekst = tekstovi(d, false);
        ASSERT_EQ(sub_promeni_broj_frejmova(r1, r2).zadrzano, 0);
        sub_promeni_broj_frejmova(r2, r1);
        const std::vector<std::int64_t> posle = vremena(d, false);
        const i128 r1_puta_q2 = i128{r1.brojilac} * r2.imenilac, r2_puta_q1 = i128{r2.brojilac} * r1.imenilac;
        const bool manje_od_tri_puta = r1_puta_q2 < 3 * r2_puta_q1;
        blizu += manje_od_tri_puta;
        for (std::size_t i = 0; i < pre.size(); ++i) {
            const i128 d = apsolutno(i128{posle[i]} - pre[i]);
            // 2 d r2 <= r1 + r2
            ASSERT_LE(2 * d * r2_puta_q1, r1_puta_q2 + r2_puta_q1)
                << broj_frejmova_u_tekst(r1) << " -> " << broj_frejmova_u_tekst(r2) << ": " << pre[i];
            if (manje_od_tri_puta) {
                ASSERT_LE(d, 1) << broj_frejmova_u_tekst(r1) << " -> " << broj_frejmova_u_tekst(r2) << ": " << pre[i];
            }
        }
        ASSERT_EQ(tekstovi(d, false), tekst);
    }
    EXPECT_GT(blizu, 100);
}

// round(n / d), halves away from zero, reached another way than the code's.
i128 oslonac(i128 n, i128 d)
{
    if (d < 0) {
        n = -n;
        d = -d;
    }
    const i128 q = (2 * apsolutno(n) + d) / (2 * d);
    return n < 0 ? -q : q;
}

// Two-point sync puts both chosen entries exactly where asked, and every
// other time on the line through the two points, held at the limits.
TEST_F(VremenaSvojstva, SinhronizacijaStavljaObaUnosaTacno)
{
    slucajno s(1403);
    int provereno = 0;
    for (int pokusaj = 0; pokusaj < 400; ++pokusaj) {
        const bool srt = s.novcic();
        const int n = static_cast<int>(s.izmedju(2, 30));
        napuni(srt, srt ? srt_unosi(s, n) : sub_unosi(s, n, s.novcic() ? 100000 : 2147483647));
        const std::vector<std::int64_t> pre = vremena(d, srt);
        const std::int32_t i = static_cast<std::int32_t>(s.izmedju(1, n));
        std::int32_t j = static_cast<std::int32_t>(s.izmedju(1, n - 1));
        j += j >= i;
        const std::int64_t a = pre[2 * (i - 1)], b = pre[2 * (j - 1)];
        if (a == b)
            continue;
        const std::int64_t najmanje = srt ? 0 : sub_prvi_frejm, najvise = srt ? srt_najkasnije_ms : INT32_MAX;
        std::int64_t a2 = s.izmedju(najmanje, najvise), b2 = s.izmedju(najmanje, najvise);
        if (a2 == b2)
            continue;
        if ((a2 < b2) != (a < b))
            std::swap(a2, b2);
        srt ? srt_sinhronizuj(i, a2, j, b2) : sub_sinhronizuj(i, a2, j, b2);
        const std::vector<std::int64_t> posle = vremena(d, srt);
        ASSERT_EQ(posle[2 * (i - 1)], a2);
        ASSERT_EQ(posle[2 * (j - 1)], b2);
        for (std::size_t k = 0; k < pre.size(); ++k) {
            i128 t = oslonac(i128{a2} * (b - a) + (i128{pre[k]} - a) * (i128{b2} - a2), i128{b} - a);
            t = t < najmanje ? najmanje : t > najvise ? najvise : t;
            ASSERT_TRUE(posle[k] == t) << pre[k] << " -> " << posle[k];
        }
        ++provereno;
    }
    EXPECT_GT(provereno, 300);
}
}  // namespace

namespace {
// A tool's line is the one the kind's codec writes: new times through the
// encoder, and in a conversion the text lines decoded by one codec and
// encoded by the other.
TEST_F(VremenaSvojstva, RedoviSuOniKojeKodekPise)
{
    slucajno s(1404);
    for (int pokusaj = 0; pokusaj < 300; ++pokusaj) {
        const bool srt = s.novcic();
        const int n = static_cast<int>(s.izmedju(1, 20));
        // text parts of every shape, "|" and empty lines at either end included
        redovi_t unosi = sub_unosi(s, n, 2147483647);
        if (srt) {
            for (std::string& u : unosi) {
                Tsub_frejmovi f = sub_procitaj_frejmove(u);
                u = srt_napisi_red(Tsrt_red{nullptr, srt_iz_ms(s.izmedju(0, srt_najkasnije_ms)),
                                            srt_iz_ms(s.izmedju(0, srt_najkasnije_ms))}) +
                    u.substr(f.tekst_od);
            }
        }
        const Tbroj_frejmova r = s.broj_frejmova();
        const std::int64_t x = srt ? s.izmedju(-100000, 100000) : s.izmedju(-1000, 1000);

        // the codec's own way, entry by entry
        redovi_t pomereno, pretvoreno;
        for (const std::string& u : unosi) {
            if (srt) {
                Tsrt_red d = srt_procitaj_red(u);
                const std::int64_t a = srt_u_ms(d.pocetak), b = srt_u_ms(d.kraj);
                auto drzi = [](std::int64_t t) { return std::clamp<std::int64_t>(t, 0, srt_najkasnije_ms); };
                pomereno.push_back(srt_napisi_red(Tsrt_red{nullptr, srt_iz_ms(drzi(a + x)), srt_iz_ms(drzi(b + x))}) +
                                   u.substr(20));
                const auto f = [&](std::int64_t t) {
                    return static_cast<std::int32_t>(zaokruzen_kolicnik(i128{t} * r.brojilac, i128{r.imenilac} * 1000));
                };
                pretvoreno.push_back(sub_napisi_red(Tsub_red{d.tekst, f(a), f(b)}));
            } else {
                Tsub_red d = sub_procitaj_red(u);
                auto drzi = [](std::int64_t t) {
                    return static_cast<std::int32_t>(std::clamp<std::int64_t>(t, sub_prvi_frejm, INT32_MAX));
                };
                const Tsub_frejmovi f = sub_procitaj_frejmove(u);
                pomereno.push_back(sub_napisi_red(Tsub_red{nullptr, drzi(d.pocetak + x), drzi(d.kraj + x)}) +
                                   u.substr(f.tekst_od));
                const auto ms = [&](std::int64_t t) {
                    i128 v = zaokruzen_kolicnik(i128{t} * r.imenilac * 1000, r.brojilac);
                    return srt_iz_ms(static_cast<std::int64_t>(v < 0                   ? 0
                                                               : v > srt_najkasnije_ms ? srt_najkasnije_ms
                                                                                       : v));
                };
                pretvoreno.push_back(srt_napisi_red(Tsrt_red{d.tekst, ms(d.pocetak), ms(d.kraj)}));
            }
        }

        napuni(srt, unosi);
        srt ? srt_pomeri_vremena(x, 1) : sub_pomeri_vremena(x, 1);
        if (x != 0) {
            ASSERT_EQ(stavke(kontrole().linije), pomereno);
        }
        napuni(srt, unosi);
        srt ? srt_u_sub(r) : sub_u_srt(r);
        ASSERT_EQ(stavke(kontrole().linije), pretvoreno) << broj_frejmova_u_tekst(r);
    }
}
}  // namespace
