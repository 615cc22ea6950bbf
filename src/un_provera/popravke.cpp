// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The fixes of the timing rules: ends moved off the next start, and too
// short entries extended. Only an entry's end changes, and its line keeps
// every byte but those of the end time.
#include "platforma/liste.h"
#include "un_provera/un_provera.h"
#include "un_srt/un_srt.h"
#include "un_str/un_str.h"
#include "un_sub/un_sub.h"

#include <algorithm>
#include <charconv>

namespace {
using i128 = __int128;

std::int64_t srt_ms(std::string_view zapis)
{
    if (const std::int32_t ms = srt_zapis_u_ms(zapis); ms >= 0)
        return ms;
    return srt_u_ms(srt_zapis_u_vreme(zapis));
}

// The entry line with a new end: SRT keeps its start's nine characters and
// its text part, SUB writes "{start}{end}" as its encoder does and keeps
// its text part.
std::string sa_krajem(std::string_view red, vrsta_unosa v, std::int64_t pocetak, std::int64_t kraj)
{
    std::string s;
    if (v == vrsta_unosa::srt) {
        s = red.size() >= 20 ? std::string(red.substr(0, 9)) : srt_vreme_u_zapis(srt_iz_ms(pocetak));
        s += '-';
        s += srt_vreme_u_zapis(srt_iz_ms(kraj));
        s += '-';
        s += deo(red, 20, std::string_view::npos);
        return s;
    }
    const Tsub_frejmovi f = sub_procitaj_frejmove(red);
    char a[12], b[12];
    const char* ka = std::to_chars(a, a + sizeof a, static_cast<std::int32_t>(pocetak)).ptr;
    const char* kb = std::to_chars(b, b + sizeof b, static_cast<std::int32_t>(kraj)).ptr;
    s += '{';
    s.append(a, static_cast<std::size_t>(ka - a));
    s += "}{";
    s.append(b, static_cast<std::size_t>(kb - b));
    s += '}';
    s += red.substr(f.tekst_od);
    return s;
}
}  // namespace

std::int64_t razmak_popravke(vrsta_unosa v, const Tpodesavanja_provere& p)
{
    if (!p.ukljuceno_pravilo(pravilo::mali_razmak))
        return 0;
    const std::int64_t frejmova = p.granica(pravilo::mali_razmak);
    if (v == vrsta_unosa::sub)
        return frejmova;
    // frejmova frames in ms, rounded up: a gap of that many ms passes rule 4.
    const i128 b = i128{frejmova} * 1000 * p.fps.imenilac, q = p.fps.brojilac;
    return static_cast<std::int64_t>((b + q - 1) / q);
}

Tpregled_popravki popravi(const lista_linija& linije, vrsta_unosa v, const Tpodesavanja_provere& p,
                          const Tizbor_popravki& izbor, std::vector<Tpopravka>* promene)
{
    const std::size_t n = static_cast<std::size_t>(linije.broj());
    niz_vrednosti<std::int64_t> pocetak, kraj;
    pocetak.rezervisi(n);
    kraj.rezervisi(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::string_view red = linije.pogled(static_cast<int>(i));
        if (v == vrsta_unosa::srt) {
            pocetak.push_back(srt_ms(deo(red, 0, 9)));
            kraj.push_back(srt_ms(deo(red, 10, 9)));
        } else {
            const Tsub_frejmovi f = sub_procitaj_frejmove(red);
            pocetak.push_back(f.pocetak);
            kraj.push_back(f.kraj);
        }
    }
    const niz_vrednosti<std::int64_t> stari_kraj = kraj;
    const std::int64_t razmak = razmak_popravke(v, p);
    const Tbroj_frejmova& r = p.fps;
    const std::int64_t najkrace_ms = p.granica(pravilo::prekratko);
    // The shortest duration that is not too short, in the kind's unit.
    const std::int64_t najkrace = v == vrsta_unosa::srt ? najkrace_ms
                                                        : static_cast<std::int64_t>((i128{najkrace_ms} * r.brojilac +
                                                                                     i128{1000} * r.imenilac - 1) /
                                                                                    (i128{1000} * r.imenilac));
    const bool pazi_trajanje = p.ukljuceno_pravilo(pravilo::prekratko);
    Tpregled_popravki ishod;

    if (izbor.razmaci) {
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const std::int64_t sledeci = pocetak[i + 1];
            if (!(kraj[i] > sledeci || (sledeci - kraj[i] >= 0 && sledeci - kraj[i] < razmak)))
                continue;
            const std::int64_t novi = sledeci - razmak;
            // An entry long enough is not cut short to make room: that would
            // trade one problem for another, and moving the next start
            // instead would change an entry the user did not ask about. It
            // is left as it is and counted, for the user to decide.
            const bool skracuje = pazi_trajanje && kraj[i] - pocetak[i] >= najkrace && novi - pocetak[i] < najkrace;
            if (novi <= pocetak[i] || skracuje) {
                ++ishod.razmaci.ostavljeno;
            } else {
                kraj[i] = novi;
                ++ishod.razmaci.promenjeno;
            }
        }
    }
    if (izbor.prekratki) {
        const std::int64_t najkasnije = v == vrsta_unosa::srt ? srt_najkasnije_ms : sub_najveci_frejm;
        for (std::size_t i = 0; i < n; ++i) {
            if (kraj[i] < pocetak[i] || kraj[i] - pocetak[i] >= najkrace)
                continue;
            const std::int64_t granica = i + 1 < n ? pocetak[i + 1] - razmak : najkasnije;
            const std::int64_t novi = std::min({pocetak[i] + najkrace, granica, najkasnije});
            if (novi > kraj[i]) {
                kraj[i] = novi;
                ++ishod.prekratki.promenjeno;
            }
            if (kraj[i] - pocetak[i] < najkrace)
                ++ishod.prekratki.ostavljeno;
        }
    }
    if (promene) {
        promene->clear();
        for (std::size_t i = 0; i < n; ++i)
            if (kraj[i] != stari_kraj[i])
                promene->push_back({static_cast<std::int32_t>(i),
                                    sa_krajem(linije.pogled(static_cast<int>(i)), v, pocetak[i], kraj[i])});
    }
    return ishod;
}

void primeni_popravke(lista_linija& linije, const std::vector<Tpopravka>& promene)
{
    if (promene.empty())
        return;
    skladiste_linija nove;
    const int n = linije.broj();
    nove.rezervisi(static_cast<std::size_t>(n), linije.bajtova() + promene.size() * 4);
    std::size_t k = 0;
    for (int i = 0; i < n; ++i) {
        if (k < promene.size() && promene[k].indeks == i)
            nove.dodaj(promene[k++].red);
        else
            nove.dodaj(linije.pogled(i));
    }
    linije.zameni_sve(std::move(nove));
}
