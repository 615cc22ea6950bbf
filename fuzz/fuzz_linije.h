// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What decoding an encoded entry's text must give: the joined text is cut at
// every "|"; with two or more pieces an empty first one goes, then an empty
// last one goes. A plain model, independent of the decoders' loops.
#pragma once

#include "platforma/liste.h"
#include "platforma/dokument.h"

#include <string>
#include <string_view>
#include <vector>

inline std::vector<std::string> ocekivane_linije(std::string_view spojeno)
{
    std::vector<std::string> d;
    std::size_t od = 0;
    for (;;) {
        std::size_t k = spojeno.find('|', od);
        d.emplace_back(spojeno.substr(od, k == std::string_view::npos ? std::string_view::npos : k - od));
        if (k == std::string_view::npos)
            break;
        od = k + 1;
    }
    if (d.size() >= 2 && d.front().empty())
        d.erase(d.begin());
    if (!d.empty() && d.back().empty())
        d.pop_back();
    return d;
}

inline std::vector<std::string> kao_vektor(const tekst_linije& l)
{
    std::vector<std::string> v;
    for (int i = 0; i < l.broj(); ++i)
        v.push_back(l.linija(i));
    return v;
}

// Lines cut from fuzz bytes at LF; no line holds "|", CR, LF or NUL.
inline tekst_linije linije_iz(std::string_view t)
{
    tekst_linije l;
    std::string s;
    for (char c : t) {
        if (c == '\n') {
            l.dodaj(s);
            s.clear();
        } else if (c != '|' && c != '\r' && c != '\0') {
            s += c;
        }
    }
    if (!t.empty())
        l.dodaj(s);
    return l;
}

inline std::string spoji(const tekst_linije& l)
{
    std::string s;
    for (int i = 0; i < l.broj(); ++i) {
        if (i)
            s += '|';
        s += l.linija(i);
    }
    return s;
}

// The entry lines of the open document.
inline std::vector<std::string> unosi_dokumenta(const Tdokument& d)
{
    std::vector<std::string> v;
    for (int i = 0; i < d.linije.broj(); ++i)
        v.push_back(d.linije.tekst(i));
    return v;
}
