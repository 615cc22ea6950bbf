// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The encoded SRT entry line: start and end in compact form, each followed
// by "-", then the text lines joined with "|".
#include "platforma/dokument.h"
#include "un_srt/un_srt.h"
#include "un_str/un_str.h"

Tsrt_red srt_procitaj_red(std::string_view red, tekst_linije& memo)
{
    memo.isprazni();
    Tsrt_red r;
    r.pocetak = srt_zapis_u_vreme(deo(red, 0, 9));
    r.kraj = srt_zapis_u_vreme(deo(red, 10, 9));

    // Cut at every "|": with two or more fields a leading empty one goes,
    // then an empty last one; every other field is a line.
    std::string_view ostatak = deo(red, 20, std::string_view::npos);
    std::size_t crta = ostatak.find('|');
    if (crta == 0)
        ostatak.remove_prefix(1);
    for (;;) {
        crta = ostatak.find('|');
        if (crta == std::string_view::npos) {
            if (!ostatak.empty())
                memo.dodaj(ostatak);
            break;
        }
        memo.dodaj(ostatak.substr(0, crta));
        ostatak.remove_prefix(crta + 1);
    }
    r.tekst = &memo;
    return r;
}

// A line that would not fit one item of the entry list is refused before it
// is built, so every caller's line and every list stay as they were (a
// replace then returns nothing; the file reader stops with this message).
std::string srt_napisi_red(const Tsrt_red& red)
{
    std::string s;
    srt_napisi_red_u(red, s);
    return s;
}

void srt_napisi_red_u(const Tsrt_red& red, std::string& s)
{
    pocni_red_unosa(s, 20, red.tekst);
    s += srt_vreme_u_zapis(red.pocetak);
    s += '-';
    s += srt_vreme_u_zapis(red.kraj);
    s += '-';
    dodaj_tekst_unosa(s, red.tekst);
}

Tsrt_vreme srt_pocetak_reda(std::string_view red, tekst_linije& memo)
{
    return srt_procitaj_red(red, memo).pocetak;
}

Tsrt_vreme srt_kraj_reda(std::string_view red, tekst_linije& memo)
{
    return srt_procitaj_red(red, memo).kraj;
}

std::string srt_zameni_pocetak(std::string_view red, Tsrt_vreme t, tekst_linije& memo)
{
    Tsrt_red r = srt_procitaj_red(red, memo);
    r.pocetak = t;
    return srt_napisi_red(r);
}

std::string srt_zameni_kraj(std::string_view red, Tsrt_vreme t, tekst_linije& memo)
{
    Tsrt_red r = srt_procitaj_red(red, memo);
    r.kraj = t;
    return srt_napisi_red(r);
}

// Lines handed in from the scratch list itself (another entry's text just
// read) survive the decode as a copy.
std::string srt_zameni_tekst(std::string_view red, const tekst_linije& linije, tekst_linije& memo)
{
    tekst_linije kopija;
    const tekst_linije& nove = van_memo_linije(linije, memo, kopija);
    Tsrt_red r = srt_procitaj_red(red, memo);
    r.tekst = &nove;
    return srt_napisi_red(r);
}
