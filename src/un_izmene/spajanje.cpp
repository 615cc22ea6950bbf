// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Merging and splitting entry lines. The lines are cut as each kind's
// reader cuts them, and the pieces are copied as bytes, so a text never
// passes through a code page on its way.
#include "un_izmene/un_izmene.h"

#include "platforma/greske.h"
#include "un_str/un_str.h"
#include "un_sub/un_sub.h"
#include "un_vremena/un_vremena.h"

#include <algorithm>
#include <charconv>

namespace {
constexpr std::size_t nema = std::string_view::npos;
constexpr std::size_t srt_vremena = 20;  // "HHMMSSmmm-HHMMSSmmm-"

bool je_srt(const Tvrsta_dokumenta& vrsta)
{
    return &vrsta == &vrsta_srt;
}

// An SRT time field as it stands: a whole field is copied, so the reader
// finds the very bytes it read before; a cut one is written anew.
std::string srt_polje(std::string_view red, std::size_t od)
{
    const std::string_view polje = deo(red, od, 9);
    if (polje.size() == 9)
        return std::string(polje);
    return srt_vreme_u_zapis(srt_zapis_u_vreme(polje));
}

std::int64_t srt_ms_polja(std::string_view red, std::size_t od)
{
    return srt_u_ms(srt_zapis_u_vreme(deo(red, od, 9)));
}

std::string sub_frejmovi(std::int64_t pocetak, std::int64_t kraj)
{
    std::string s = "{";
    s += std::to_string(pocetak);
    s += "}{";
    s += std::to_string(kraj);
    s += '}';
    return s;
}

std::size_t duzina_teksta(const std::vector<std::string_view>& linije, std::size_t od, std::size_t do_)
{
    std::size_t n = 0;
    for (std::size_t i = od; i < do_; ++i)
        n += linije[i].size() + (i > od ? 1 : 0);
    return n;
}

// The times, then the lines od..do_ joined by "|", refused over the limit.
std::string sastavi(std::string vremena, const std::vector<std::string_view>& linije, std::size_t od, std::size_t do_)
{
    const std::size_t duzina = vremena.size() + duzina_teksta(linije, od, do_);
    if (duzina > najduza_stavka)
        throw greska_duzine::predugacak_red(duzina);
    std::string s = std::move(vremena);
    s.reserve(duzina);
    for (std::size_t i = od; i < do_; ++i) {
        if (i > od)
            s += '|';
        s += linije[i];
    }
    return s;
}

bool razmak(char c)
{
    return c == ' ' || c == '\t';
}

// The word start nearest the middle of the line (in characters), the
// earlier one on a tie; nema when the line is one word.
std::size_t granica_reci(std::string_view linija, kodna_strana ks)
{
    const std::size_t ukupno = broj_znakova(linija, ks);
    std::size_t najbolja = nema;
    std::size_t najmanja_razlika = 0;
    bool bila_rec = false;
    for (std::size_t p = 1; p < linija.size(); ++p) {
        bila_rec = bila_rec || !razmak(linija[p - 1]);
        if (!bila_rec || razmak(linija[p]) || !razmak(linija[p - 1]))
            continue;
        const std::size_t levo = broj_znakova(linija.substr(0, p), ks);
        const std::size_t razlika = 2 * levo > ukupno ? 2 * levo - ukupno : ukupno - 2 * levo;
        if (najbolja == nema || razlika < najmanja_razlika) {
            najbolja = p;
            najmanja_razlika = razlika;
        }
    }
    return najbolja;
}

// The point between pocetak and kraj that divides it levo : desno,
// halves away from zero; with no characters on either side, the middle.
std::int64_t srazmerna_tacka(std::int64_t pocetak, std::int64_t kraj, std::size_t levo, std::size_t desno)
{
    if (levo + desno == 0) {
        levo = 1;
        desno = 1;
    }
    const __int128 pomak = zaokruzen_kolicnik(static_cast<__int128>(kraj - pocetak) * static_cast<__int128>(levo),
                                              static_cast<__int128>(levo + desno));
    return pocetak + static_cast<std::int64_t>(pomak);
}
}  // namespace

std::size_t pocetak_teksta(const Tvrsta_dokumenta& vrsta, std::string_view red)
{
    if (je_srt(vrsta))
        return std::min(red.size(), srt_vremena);
    return sub_procitaj_frejmove(red).tekst_od;
}

std::vector<std::string_view> linije_teksta(const Tvrsta_dokumenta& vrsta, std::string_view red)
{
    std::vector<std::string_view> linije;
    linije_teksta(vrsta, red, linije);
    return linije;
}

void linije_teksta(const Tvrsta_dokumenta& vrsta, std::string_view red, std::vector<std::string_view>& linije)
{
    linije.clear();
    std::string_view ostatak = red.substr(pocetak_teksta(vrsta, red));
    if (je_srt(vrsta)) {
        // A leading "|" goes, then every field is a line but an empty last one.
        if (!ostatak.empty() && ostatak.front() == '|')
            ostatak.remove_prefix(1);
        for (;;) {
            const std::size_t crta = ostatak.find('|');
            if (crta == nema) {
                if (!ostatak.empty())
                    linije.push_back(ostatak);
                break;
            }
            linije.push_back(ostatak.substr(0, crta));
            ostatak.remove_prefix(crta + 1);
        }
        return;
    }
    // One "|" right behind the frames is passed over, every further one
    // separates two lines; an empty last line goes.
    do {
        if (!ostatak.empty() && ostatak.front() == '|')
            ostatak.remove_prefix(1);
        const std::size_t k = ostatak.find('|');
        linije.push_back(ostatak.substr(0, k));
        ostatak.remove_prefix(k == nema ? ostatak.size() : k);
    } while (ostatak.find('|') != nema);
    if (linije.back().empty())
        linije.pop_back();
}

std::string spoji_unose(const Tvrsta_dokumenta& vrsta, std::string_view prvi, std::string_view drugi)
{
    std::vector<std::string_view> linije = linije_teksta(vrsta, prvi);
    const std::vector<std::string_view> druge = linije_teksta(vrsta, drugi);
    linije.insert(linije.end(), druge.begin(), druge.end());
    std::string vremena;
    if (je_srt(vrsta))
        vremena = srt_polje(prvi, 0) + '-' + srt_polje(drugi, 10) + '-';
    else
        vremena = sub_frejmovi(sub_procitaj_frejmove(prvi).pocetak, sub_procitaj_frejmove(drugi).kraj);
    return sastavi(std::move(vremena), linije, 0, linije.size());
}

Tpodeljen_unos podeli_unos(const Tvrsta_dokumenta& vrsta, std::string_view red, kodna_strana ks, int linija_kursora,
                           std::optional<std::int64_t> trenutak)
{
    std::vector<std::string_view> linije = linije_teksta(vrsta, red);
    if (linije.empty())
        throw greska("Unos se ne moze podeliti: nema teksta");
    // Both halves as lines: the first ends before `prelom`.
    std::size_t prelom = 1;
    if (linije.size() > 1) {
        prelom = static_cast<std::size_t>(std::clamp(linija_kursora, 1, static_cast<int>(linije.size()) - 1));
    } else {
        const std::string_view linija = linije[0];
        const std::size_t p = granica_reci(linija, ks);
        if (p == nema)
            throw greska("Unos se ne moze podeliti: tekst je jedna rec");
        linije = {linija.substr(0, p), linija.substr(p)};
    }
    std::size_t levo = 0, desno = 0;
    for (std::size_t i = 0; i < linije.size(); ++i)
        (i < prelom ? levo : desno) += broj_znakova(linije[i], ks);

    const bool srt = je_srt(vrsta);
    std::int64_t pocetak, kraj;
    if (srt) {
        pocetak = srt_ms_polja(red, 0);
        kraj = srt_ms_polja(red, 10);
    } else {
        const Tsub_frejmovi f = sub_procitaj_frejmove(red);
        pocetak = f.pocetak;
        kraj = f.kraj;
    }
    const std::int64_t tacka = trenutak && pocetak < *trenutak && *trenutak < kraj
                                   ? *trenutak
                                   : srazmerna_tacka(pocetak, kraj, levo, desno);

    Tpodeljen_unos r;
    if (srt) {
        const std::string t = srt_vreme_u_zapis(srt_iz_ms(tacka));
        r.prvi = sastavi(srt_polje(red, 0) + '-' + t + '-', linije, 0, prelom);
        r.drugi = sastavi(t + '-' + srt_polje(red, 10) + '-', linije, prelom, linije.size());
    } else {
        r.prvi = sastavi(sub_frejmovi(pocetak, tacka), linije, 0, prelom);
        r.drugi = sastavi(sub_frejmovi(tacka, kraj), linije, prelom, linije.size());
    }
    return r;
}
