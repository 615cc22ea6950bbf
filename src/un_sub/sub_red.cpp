// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// SUB entry lines: "{start}{end}" followed by the text lines joined by "|".
#include "platforma/dokument.h"
#include "un_str/un_str.h"
#include "un_sub/un_sub.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace {
constexpr std::size_t nema = std::string_view::npos;

// One frame of the line, read the way old files expect: with c the 1-based
// place of the first "}" and o that of the first "{", at most c-2 characters
// from place o+1 are read as the number. A line that starts with "{" gives
// exactly the text between the braces; "x{12}{34}y" reads "12}" as 12.
// Everything up to and including that "}" is then dropped from the line.
// `broj` tells whether the frame was written as a number: a "}" closes it
// and the text taken holds digits u_broj reads; otherwise the 0 is only
// the want of a frame.
std::int32_t uzmi_frejm(std::string_view& red, bool& broj)
{
    // The usual form, "{", an optional minus, up to ten digits, "}", is read
    // straight away, held at the 32-bit limits as u_broj holds it.
    if (!red.empty() && red[0] == '{') {
        std::size_t i = red.size() > 1 && red[1] == '-' ? 2 : 1;
        const std::size_t prva = i;
        std::int64_t v = 0;
        for (; i < red.size() && i - prva <= 10 && red[i] >= '0' && red[i] <= '9'; ++i)
            v = v * 10 + (red[i] - '0');
        if (i > prva && i - prva <= 10 && i < red.size() && red[i] == '}') {
            v = prva == 2 ? std::max<std::int64_t>(-v, INT32_MIN) : std::min<std::int64_t>(v, INT32_MAX);
            red.remove_prefix(i + 1);
            broj = true;
            return static_cast<std::int32_t>(v);
        }
    }
    std::size_t z = red.find('}');
    std::size_t c = z == nema ? 0 : z + 1;
    std::size_t o = red.find('{');
    std::size_t od = o == nema ? 0 : o + 1;  // 0-based start of the number
    std::int32_t frejm = 0;
    broj = false;
    if (c >= 3 && od < red.size())
        frejm = u_broj_sa_cifrom(red.substr(od, c - 2), broj);
    red.remove_prefix(c);
    return frejm;
}
}  // namespace

Tsub_frejmovi sub_procitaj_frejmove(std::string_view red)
{
    std::string_view ostatak = red;
    Tsub_frejmovi f;
    bool pocetak_broj = false, kraj_broj = false;
    f.pocetak = uzmi_frejm(ostatak, pocetak_broj);
    f.kraj = uzmi_frejm(ostatak, kraj_broj);
    f.vremena = pocetak_broj && kraj_broj;
    f.tekst_od = red.size() - ostatak.size();
    return f;
}

Tsub_red sub_procitaj_red(std::string_view red, tekst_linije& memo)
{
    memo.isprazni();
    Tsub_red r;
    Tsub_frejmovi f = sub_procitaj_frejmove(red);
    r.pocetak = f.pocetak;
    r.kraj = f.kraj;
    red.remove_prefix(f.tekst_od);
    // One "|" right behind the frames is passed over; every further one
    // separates two lines.
    do {
        if (!red.empty() && red.front() == '|')
            red.remove_prefix(1);
        std::size_t k = red.find('|');
        memo.dodaj(red.substr(0, k));
        red.remove_prefix(k == nema ? red.size() : k);
    } while (red.find('|') != nema);
    if (memo.broj() > 0 && memo.pogled(memo.broj() - 1).empty())
        memo.obrisi(memo.broj() - 1);
    r.tekst = &memo;
    return r;
}

// A line the entry list cannot hold is refused here, before any caller has
// changed anything, so the entry being edited and every list stay as they
// were and the user can shorten the text and try again.
std::string sub_napisi_red(const Tsub_red& red)
{
    std::string s;
    sub_napisi_red_u(red, s);
    return s;
}

void sub_napisi_red_u(const Tsub_red& red, std::string& s)
{
    // The digits u_tekst writes, without a string for each frame.
    char pocetak[12], kraj[12];
    const std::string_view p(pocetak, static_cast<std::size_t>(
                                          std::to_chars(pocetak, pocetak + sizeof pocetak, red.pocetak).ptr - pocetak));
    const std::string_view k(kraj,
                             static_cast<std::size_t>(std::to_chars(kraj, kraj + sizeof kraj, red.kraj).ptr - kraj));
    pocni_red_unosa(s, p.size() + k.size() + 4, red.tekst);
    s += '{';
    s += p;
    s += "}{";
    s += k;
    s += '}';
    dodaj_tekst_unosa(s, red.tekst);
}

std::int32_t sub_pocetak_reda(std::string_view red, tekst_linije& memo)
{
    return sub_procitaj_red(red, memo).pocetak;
}

std::int32_t sub_kraj_reda(std::string_view red, tekst_linije& memo)
{
    return sub_procitaj_red(red, memo).kraj;
}

std::string sub_zameni_pocetak(std::string_view red, std::int32_t frejm, tekst_linije& memo)
{
    Tsub_red r = sub_procitaj_red(red, memo);
    r.pocetak = frejm;
    return sub_napisi_red(r);
}

std::string sub_zameni_kraj(std::string_view red, std::int32_t frejm, tekst_linije& memo)
{
    Tsub_red r = sub_procitaj_red(red, memo);
    r.kraj = frejm;
    return sub_napisi_red(r);
}

std::string sub_zameni_tekst(std::string_view red, const tekst_linije& linije, tekst_linije& memo)
{
    // New lines that live in the scratch list survive the decode as a copy.
    tekst_linije kopija;
    const tekst_linije& nove = van_memo_linije(linije, memo, kopija);
    Tsub_red r = sub_procitaj_red(red, memo);
    r.tekst = &nove;
    return sub_napisi_red(r);
}
