// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The timing tools on any input. The value readers take a text or refuse it
// with the program's failure, and what they take reads back from its own
// text. The passes over a document of any lines: a line without frames and
// a line the tool does not reach keep every byte, every other line keeps
// its text part byte for byte and gets times within its kind's limits, the
// counts say what happened, and a refusal leaves the document as it was.
//
// Input: one byte for the tool, two 32-bit values for its arguments, then
// the text (one value, or the document's lines cut at LF).
#include "fuzz_pomoc.h"
#include "platforma/greske.h"
#include "subtitle/kontrole.h"
#include "un_srt/un_srt.h"
#include "un_sub/un_sub.h"
#include "un_vremena/un_vremena.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace {
using i128 = __int128;

template <class F>
void citaj(F f)
{
    try {
        f();
    } catch (const greska&) {
    }
}

void vrednosti(std::string_view t)
{
    citaj([&] {
        const std::int64_t ms = procitaj_srt_vreme(t);
        PROVERI(ms >= 0 && ms <= srt_najkasnije_ms);
        PROVERI(procitaj_srt_vreme(srt_ms_u_tekst(ms)) == ms);
    });
    citaj([&] {
        const std::int64_t ms = procitaj_srt_pomak(t);
        PROVERI(ms >= -srt_najkasnije_ms && ms <= srt_najkasnije_ms);
        PROVERI(procitaj_srt_pomak(srt_pomak_u_tekst(ms)) == ms);
    });
    citaj([&] {
        const std::int64_t f = procitaj_frejm(t);
        PROVERI(f >= sub_najmanji_frejm && f <= sub_najveci_frejm);
        PROVERI(procitaj_frejm(std::to_string(f)) == f);
    });
    citaj([&] {
        const std::int64_t f = procitaj_sub_pomak(t);
        PROVERI(procitaj_sub_pomak(std::to_string(f)) == f);
    });
    citaj([&] {
        const std::int32_t k = procitaj_poziciju(t);
        PROVERI(k >= 1);
        PROVERI(procitaj_poziciju(std::to_string(k)) == k);
    });
    citaj([&] {
        const Tbroj_frejmova r = procitaj_broj_frejmova(t);
        PROVERI(r.brojilac > 0 && r.imenilac > 0 && std::gcd(r.brojilac, r.imenilac) == 1);
        PROVERI(r.brojilac <= 1000 * r.imenilac);
        // The text a dialog offers for a rate is one it takes back.
        const Tbroj_frejmova z = procitaj_broj_frejmova(broj_frejmova_u_tekst(r));
        PROVERI(z.brojilac == r.brojilac && z.imenilac == r.imenilac);
    });
}

// A rate from a small number: 1..1000 frames per second, every fourth one
// the NTSC form of it.
Tbroj_frejmova broj_frejmova(std::uint32_t v)
{
    const std::int64_t f = v % 1000 + 1;
    return (v >> 10) % 4 == 0 ? Tbroj_frejmova{f * 1000, 1001} : Tbroj_frejmova{f, 1};
}

std::vector<std::string> redovi()
{
    std::vector<std::string> v;
    for (int i = 0; i < kontrole().linije.broj(); ++i)
        v.push_back(kontrole().linije.tekst(i));
    return v;
}

std::string_view preneti(std::string_view t)
{
    if (!t.empty() && t.front() == '|')
        t.remove_prefix(1);
    if (!t.empty() && t.back() == '|')
        t.remove_suffix(1);
    return t;
}

// The document: one entry per LF-cut piece, without CR and NUL, cut to the
// longest entry line. A seed with its top bit set opens it from its bytes,
// as a file is, so the lines lie in the file's block; any other adds them
// line by line.
void napuni(std::string_view t, bool srt, std::uint32_t seme)
{
    obrisi_liste();
    Tkontrole_editora& k = kontrole();
    const bool iz_bajtova = (seme >> 31) & 1;
    std::string red, bajtovi;
    auto dodaj = [&] {
        if (srt) {
            // Times anywhere in the day, from the piece and the seed.
            const std::uint64_t h = std::hash<std::string>{}(red) ^ seme;
            const std::int64_t a = static_cast<std::int64_t>(h % (srt_najkasnije_ms + 1)),
                               b = static_cast<std::int64_t>((h >> 32) * 20117 % (srt_najkasnije_ms + 1));
            red = srt_napisi_red(Tsrt_red{nullptr, srt_iz_ms(a), srt_iz_ms(b)}) + red;
        }
        if (red.size() > najduza_stavka)
            red.resize(najduza_stavka);
        if (iz_bajtova)
            bajtovi.append(red).push_back('\n');
        else
            k.linije.dodaj(red);
        red.clear();
    };
    for (char c : t) {
        if (c == '\n')
            dodaj();
        else if (c != '\r' && c != '\0')
            red += c;
    }
    if (!t.empty())
        dodaj();
    if (iz_bajtova)
        k.linije.ucitaj_bajtove(std::move(bajtovi));
    (srt ? k.lista_pozicijasrt : k.lista_pozicijasub).dodaj_brojeve(1, k.linije.broj());
}

std::int64_t drzi(i128 t, i128 najmanje, i128 najvise)
{
    return static_cast<std::int64_t>(t < najmanje ? najmanje : t > najvise ? najvise : t);
}

// A SUB tool over the document: `novo` is what it does to one frame (before
// the hold), or nothing for a sync, whose values are checked by its tests.
template <class A>
void sub_prolaz(A alat, std::int32_t od, const std::function<i128(std::int64_t)>& novo)
{
    const std::vector<std::string> pre = redovi();
    Tishod_vremena ishod;
    try {
        ishod = alat();
    } catch (const greska&) {
        PROVERI(redovi() == pre);
        return;
    }
    const std::vector<std::string> posle = redovi();
    PROVERI(posle.size() == pre.size());
    int promenjeno = 0, preskoceno = 0;
    for (std::size_t i = 0; i < pre.size(); ++i) {
        const Tsub_frejmovi f = sub_procitaj_frejmove(pre[i]);
        const bool dohvacen = static_cast<std::int32_t>(i) + 1 >= od;
        if (!f.vremena || !dohvacen) {
            PROVERI(posle[i] == pre[i]);
            preskoceno += dohvacen;
            continue;
        }
        promenjeno += posle[i] != pre[i];
        const Tsub_frejmovi g = sub_procitaj_frejmove(posle[i]);
        PROVERI(g.vremena);
        PROVERI(std::string_view(posle[i]).substr(g.tekst_od) == std::string_view(pre[i]).substr(f.tekst_od));
        if (posle[i] != pre[i]) {
            PROVERI(g.pocetak >= 0 && g.kraj >= 0);
            PROVERI(posle[i].compare(0, 1, "{") == 0);
        }
        if (novo) {
            PROVERI(g.pocetak == drzi(novo(f.pocetak), sub_prvi_frejm, sub_najveci_frejm));
            PROVERI(g.kraj == drzi(novo(f.kraj), sub_prvi_frejm, sub_najveci_frejm));
        }
    }
    PROVERI(ishod.promenjeno == promenjeno);
    PROVERI(ishod.preskoceno == preskoceno);
    PROVERI(ishod.zadrzano >= 0 && ishod.zadrzano <= static_cast<int>(pre.size()));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* p, std::size_t n)
{
    if (n < 9)
        return 0;
    const unsigned alat = p[0] % 7;
    std::int32_t x, y;
    std::memcpy(&x, p + 1, 4);
    std::memcpy(&y, p + 5, 4);
    const std::string_view t = kao_tekst(p + 9, n - 9);
    if (alat == 0) {
        vrednosti(t);
        return 0;
    }

    const bool srt = alat == 6;
    napuni(t, srt, static_cast<std::uint32_t>(y));
    const int broj = kontrole().linije.broj();
    const std::int32_t od = broj == 0 ? 1 : static_cast<std::int32_t>(static_cast<std::uint32_t>(y) % broj) + 1;
    switch (alat) {
    case 1:
        sub_prolaz([&] { return sub_pomeri_vremena(x, od); }, od, [x](std::int64_t f) { return i128{f} + x; });
        break;
    case 2: {
        const std::int32_t i = od, j = static_cast<std::int32_t>(static_cast<std::uint32_t>(x) % 7) + 1;
        const std::int64_t a2 = static_cast<std::uint16_t>(x >> 8), b2 = static_cast<std::uint16_t>(y >> 8);
        sub_prolaz([&] { return sub_sinhronizuj(i, a2, j, b2); }, 1, {});
        break;
    }
    case 3: {
        const Tbroj_frejmova r1 = broj_frejmova(static_cast<std::uint32_t>(x)),
                             r2 = broj_frejmova(static_cast<std::uint32_t>(y));
        const i128 brojilac = i128{r2.brojilac} * r1.imenilac, imenilac = i128{r2.imenilac} * r1.brojilac;
        sub_prolaz([&] { return sub_promeni_broj_frejmova(r1, r2); }, 1,
                   [=](std::int64_t f) { return zaokruzen_kolicnik(f * brojilac, imenilac); });
        break;
    }
    case 4:
    case 5: {
        // SUB to SRT: every line comes over, one without frames whole as the
        // text at 0, the others with their text part as the codecs carry it.
        const std::vector<std::string> pre = redovi();
        Tishod_vremena ishod;
        try {
            ishod = sub_u_srt(broj_frejmova(static_cast<std::uint32_t>(x)));
        } catch (const greska_duzine&) {
            PROVERI(redovi() == pre);
            break;
        }
        const std::vector<std::string> posle = redovi();
        PROVERI(posle.size() == pre.size());
        int preskoceno = 0;
        for (std::size_t i = 0; i < pre.size(); ++i) {
            const Tsub_frejmovi f = sub_procitaj_frejmove(pre[i]);
            const std::int64_t a = srt_u_ms(srt_pocetak_reda(posle[i])), b = srt_u_ms(srt_kraj_reda(posle[i]));
            PROVERI(a >= 0 && a <= srt_najkasnije_ms && b >= 0 && b <= srt_najkasnije_ms);
            const std::string_view tekst = std::string_view(posle[i]).substr(20);
            if (!f.vremena) {
                ++preskoceno;
                PROVERI(a == 0 && b == 0 && tekst == preneti(pre[i]));
            } else {
                PROVERI(tekst == preneti(std::string_view(pre[i]).substr(f.tekst_od)));
            }
        }
        PROVERI(ishod.preskoceno == preskoceno);
        PROVERI(ishod.promenjeno == static_cast<int>(pre.size()) - preskoceno);
        break;
    }
    default: {
        // SRT: a shift keeps every line's text part and its times within
        // the day; then the SUB document made of it has no frame below 0.
        const std::vector<std::string> pre = redovi();
        const std::int64_t pomak = x % (srt_najkasnije_ms + 1);
        const Tishod_vremena ishod = srt_pomeri_vremena(pomak, od);
        const std::vector<std::string> posle = redovi();
        PROVERI(ishod.preskoceno == 0);
        for (std::size_t i = 0; i < pre.size(); ++i) {
            PROVERI(posle[i].substr(20) == pre[i].substr(20));
            const std::int64_t a = srt_u_ms(srt_pocetak_reda(pre[i])), a2 = srt_u_ms(srt_pocetak_reda(posle[i]));
            PROVERI(a2 == (static_cast<std::int32_t>(i) + 1 >= od ? drzi(i128{a} + pomak, 0, srt_najkasnije_ms) : a));
        }
        try {
            srt_u_sub(broj_frejmova(static_cast<std::uint32_t>(y)));
        } catch (const greska_duzine&) {
            PROVERI(redovi() == posle);
            break;
        }
        for (const std::string& r : redovi()) {
            const Tsub_frejmovi f = sub_procitaj_frejmove(r);
            PROVERI(f.vremena && f.pocetak >= 0 && f.kraj >= 0);
        }
        break;
    }
    }
    return 0;
}
