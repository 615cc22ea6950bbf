// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The rules over the entry list: measuring an entry, and the problems of
// each entry against its neighbours.
#include "platforma/liste.h"
#include "un_provera/un_provera.h"
#include "un_srt/un_srt.h"
#include "un_str/un_str.h"
#include "un_sub/un_sub.h"

#include <algorithm>

namespace {
using i128 = __int128;

// Entry lines hold at most najduza_stavka bytes, and no byte decodes to
// more than one UTF-16 unit.
constexpr std::size_t najvise_jedinica = najduza_stavka + 1;

std::int64_t srt_ms(std::string_view zapis)
{
    if (const std::int32_t ms = srt_zapis_u_ms(zapis); ms >= 0)
        return ms;
    return srt_u_ms(srt_zapis_u_vreme(zapis));
}

std::string u_decimale(i128 stotine)
{
    const bool minus = stotine < 0;
    if (minus)
        stotine = -stotine;
    const auto ceo = static_cast<long long>(stotine / 100);
    const auto ostatak = static_cast<int>(stotine % 100);
    std::string s = (minus ? "-" : "") + std::to_string(ceo) + ".";
    s += static_cast<char>('0' + ostatak / 10);
    s += static_cast<char>('0' + ostatak % 10);
    return s;
}
}  // namespace

std::int32_t broj_znakova(std::string_view bajtovi, kodna_strana ks)
{
    // In an 8-bit code page every byte is one character.
    if (ks != kodna_strana::utf8)
        return static_cast<std::int32_t>(bajtovi.size());
    if (std::all_of(bajtovi.begin(), bajtovi.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return static_cast<std::int32_t>(bajtovi.size());
    // A character above U+FFFF is two units, the second a low surrogate.
    char16_t jedinice[najvise_jedinica];
    std::u16string duze;
    char16_t* izlaz = jedinice;
    if (bajtovi.size() > najvise_jedinica) {
        duze.resize(bajtovi.size());
        izlaz = duze.data();
    }
    const std::size_t n = dekodiraj(bajtovi, ks, izlaz);
    std::int32_t znakova = 0;
    for (std::size_t i = 0; i < n; ++i)
        znakova += izlaz[i] < 0xDC00 || izlaz[i] > 0xDFFF;
    return znakova;
}

Tmere_unosa izmeri(std::string_view red, vrsta_unosa v, kodna_strana ks)
{
    Tmere_unosa m;
    std::string_view tekst;
    if (v == vrsta_unosa::srt) {
        m.pocetak = srt_ms(deo(red, 0, 9));
        m.kraj = srt_ms(deo(red, 10, 9));
        tekst = deo(red, 20, std::string_view::npos);
    } else {
        const Tsub_frejmovi f = sub_procitaj_frejmove(red);
        m.pocetak = f.pocetak;
        m.kraj = f.kraj;
        tekst = red.substr(f.tekst_od);
    }
    za_linije_teksta(v, tekst, [&](std::string_view linija) {
        const std::int32_t z = broj_znakova(linija, ks);
        m.znakova += z;
        m.najduza_linija = static_cast<std::uint16_t>(std::max<std::int32_t>(m.najduza_linija, z));
        ++m.linija;
        if (linija.find_first_not_of(' ') != std::string_view::npos)
            m.prazan = false;
    });
    return m;
}

// ---- the document ----------------------------------------------------------

i128 provera_dokumenta::jedinice(std::int64_t t) const
{
    return vrsta_ == vrsta_unosa::srt ? i128{t} * pod_.fps.brojilac : i128{t} * 1000 * pod_.fps.imenilac;
}

std::uint16_t provera_dokumenta::nadji_probleme(std::size_t i) const
{
    const Tmere_unosa& m = mere_[i];
    const Tbroj_frejmova& r = pod_.fps;
    std::uint16_t maska = 0;
    auto ako = [&](pravilo p, bool prekrseno) {
        if (prekrseno && pod_.ukljuceno_pravilo(p))
            maska |= bit(p);
    };
    ako(pravilo::kraj_pre_pocetka, m.kraj < m.pocetak);
    if (i > 0)
        ako(pravilo::van_redosleda, m.pocetak < mere_[i - 1].pocetak);
    if (i + 1 < mere_.size()) {
        const std::int64_t sledeci = mere_[i + 1].pocetak;
        ako(pravilo::preklapanje, m.kraj > sledeci);
        const i128 razmak = jedinice(sledeci) - jedinice(m.kraj);
        ako(pravilo::mali_razmak, razmak >= 0 && razmak < i128{pod_.granica(pravilo::mali_razmak)} * 1000 * r.imenilac);
    }
    if (m.kraj >= m.pocetak) {
        const i128 trajanje = jedinice(m.kraj) - jedinice(m.pocetak);
        ako(pravilo::prekratko, trajanje < i128{pod_.granica(pravilo::prekratko)} * r.brojilac);
        ako(pravilo::predugo, trajanje > i128{pod_.granica(pravilo::predugo)} * r.brojilac);
        // characters * 1000 > cps * duration in ms, both sides times brojilac.
        ako(pravilo::brzina_citanja, trajanje > 0 && i128{m.znakova} * 1000 * r.brojilac >
                                                         i128{pod_.granica(pravilo::brzina_citanja)} * trajanje);
    }
    ako(pravilo::duga_linija, m.najduza_linija > pod_.granica(pravilo::duga_linija));
    ako(pravilo::previse_linija, m.linija > pod_.granica(pravilo::previse_linija));
    ako(pravilo::prazan_unos, m.prazan);
    return maska;
}

void provera_dokumenta::proveri(const lista_linija& linije)
{
    const std::size_t n = static_cast<std::size_t>(linije.broj());
    mere_.isprazni();
    problemi_.isprazni();
    mere_.rezervisi(n);
    problemi_.rezervisi(n);
    for (std::size_t i = 0; i < n; ++i)
        mere_.push_back(izmeri(linije.pogled(static_cast<int>(i)), vrsta_, ks_));
    for (std::size_t i = 0; i < n; ++i)
        problemi_.push_back(nadji_probleme(i));
}

void provera_dokumenta::osvezi_probleme(std::size_t od, std::size_t do_)
{
    do_ = std::min(do_, mere_.size() - 1);
    for (std::size_t i = od; i <= do_ && i < mere_.size(); ++i)
        problemi_[i] = nadji_probleme(i);
}

void provera_dokumenta::umetnut(const lista_linija& linije, std::size_t i)
{
    mere_.umetni(i, izmeri(linije.pogled(static_cast<int>(i)), vrsta_, ks_));
    problemi_.umetni(i, 0);
    osvezi_probleme(i == 0 ? 0 : i - 1, i + 1);
}

void provera_dokumenta::obrisan(std::size_t i)
{
    mere_.obrisi(i);
    problemi_.obrisi(i);
    if (!mere_.size())
        return;
    osvezi_probleme(i == 0 ? 0 : i - 1, i);
}

void provera_dokumenta::promenjen(const lista_linija& linije, std::size_t i)
{
    mere_[i] = izmeri(linije.pogled(static_cast<int>(i)), vrsta_, ks_);
    osvezi_probleme(i == 0 ? 0 : i - 1, i + 1);
}

// ---- values ----------------------------------------------------------------

std::string tekst_trajanja(std::int64_t t, vrsta_unosa v)
{
    return std::to_string(t) + (v == vrsta_unosa::srt ? " ms" : " fr");
}

std::string tekst_brzine(std::int64_t znakova, std::int64_t trajanje, vrsta_unosa v, Tbroj_frejmova fps)
{
    // Characters per second, in hundredths: znakova * 1000 / ms for SRT,
    // znakova * rate / frames for SUB.
    const i128 stotine = v == vrsta_unosa::srt
                             ? zaokruzen_kolicnik(i128{znakova} * 100'000, trajanje)
                             : zaokruzen_kolicnik(i128{znakova} * 100 * fps.brojilac, i128{trajanje} * fps.imenilac);
    return u_decimale(stotine);
}

std::string provera_dokumenta::vrednost(std::size_t i, pravilo p) const
{
    const Tmere_unosa& m = mere_[i];
    switch (p) {
    case pravilo::kraj_pre_pocetka:
    case pravilo::prekratko:
    case pravilo::predugo: return tekst_trajanja(m.kraj - m.pocetak, vrsta_);
    case pravilo::van_redosleda: return tekst_trajanja(m.pocetak - mere_[i - 1].pocetak, vrsta_);
    case pravilo::preklapanje: return tekst_trajanja(m.kraj - mere_[i + 1].pocetak, vrsta_);
    case pravilo::mali_razmak: return tekst_trajanja(mere_[i + 1].pocetak - m.kraj, vrsta_);
    case pravilo::brzina_citanja:
        return tekst_brzine(m.znakova, m.kraj - m.pocetak, vrsta_, pod_.fps) + " CPS, " + std::to_string(m.znakova) +
               " zn / " + tekst_trajanja(m.kraj - m.pocetak, vrsta_);
    case pravilo::duga_linija: return std::to_string(m.najduza_linija) + " zn";
    case pravilo::previse_linija: return std::to_string(m.linija) + " lin";
    case pravilo::prazan_unos: return std::to_string(m.znakova) + " zn";
    }
    return {};
}
