// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The delivery checks of a document: ten rules over the entry list (reading
// speed, durations, gaps, overlaps, line lengths), and the fixes of the
// timing rules. Plain functions over the list they are handed, in exact
// integer arithmetic: no Qt, and no window state.
//
// Each boundary is exact: a SUB frame f is f * 1000 * imenilac / brojilac
// ms at the frame rate brojilac/imenilac, and every comparison of the table
// is made in integers. The boundaries are worked out once per check in the
// kind's own unit (ms or frames), so an entry costs a few integer compares.
//
// Characters are counted in the document's code page, one per character
// (a UTF-8 sequence is one, a byte that forms none is one), spaces and
// punctuation included. A line is one of the entry's text lines as the
// editor shows them (the text field's lines): the entry line's text part
// cut at "|", by the kind's own rule; the "|" and the line breaks are not
// characters.
#pragma once

#include "platforma/kodne_strane.h"
#include "platforma/skladiste.h"
#include "un_vremena/un_vremena.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class lista_linija;

enum class vrsta_unosa { srt, sub };

// The rules, numbered as the table gives them (bit k-1 of a mask is rule k).
enum class pravilo : int {
    kraj_pre_pocetka = 1,
    van_redosleda,
    preklapanje,
    mali_razmak,
    prekratko,
    predugo,
    brzina_citanja,
    duga_linija,
    previse_linija,
    prazan_unos,
};
inline constexpr int broj_pravila = 10;

// The one table of the rules. An entry breaks rule k when its `granica`
// holds; `broj` is the rule's number, where it has one ([2] frames etc.).
//
//  # name              the entry breaks it when                 applies to
//  1 kraj pre pocetka  kraj < pocetak                           every entry
//  2 van redosleda     pocetak < the previous entry's pocetak   all but the first
//  3 preklapanje       kraj > the next entry's pocetak          all but the last
//  4 mali razmak       0 <= next pocetak - kraj < [2] frames    all but the last
//  5 prekratko         trajanje < [833] ms                      kraj >= pocetak
//  6 predugo           trajanje > [7000] ms                     kraj >= pocetak
//  7 brzina citanja    znakova * 1000 > [17] * trajanje in ms   trajanje > 0
//  8 duga linija       a line has more than [42] characters     every entry
//  9 previse linija    more than [2] lines                      every entry
// 10 prazan unos       no character other than ' '              every entry
struct Topis_pravila {
    pravilo p;
    const char* ime;    // as the table and the command line show it
    const char* kljuc;  // the setting's key
    bool ima_broj;
    std::int64_t podrazumevano;
    const char* jedinica;  // the number's unit, as the settings dialog shows it
};
inline constexpr Topis_pravila pravila[broj_pravila] = {
    {pravilo::kraj_pre_pocetka, "kraj pre pocetka", "kraj_pre_pocetka", false, 0, ""},
    {pravilo::van_redosleda, "van redosleda", "van_redosleda", false, 0, ""},
    {pravilo::preklapanje, "preklapanje", "preklapanje", false, 0, ""},
    {pravilo::mali_razmak, "mali razmak", "mali_razmak", true, 2, "frejmova"},
    {pravilo::prekratko, "prekratko", "prekratko", true, 833, "ms"},
    {pravilo::predugo, "predugo", "predugo", true, 7000, "ms"},
    {pravilo::brzina_citanja, "brzina citanja", "brzina_citanja", true, 17, "znakova u sekundi"},
    {pravilo::duga_linija, "duga linija", "duga_linija", true, 42, "znakova"},
    {pravilo::previse_linija, "previse linija", "previse_linija", true, 2, "linija"},
    {pravilo::prazan_unos, "prazan unos", "prazan_unos", false, 0, ""},
};
inline const Topis_pravila& opis(pravilo p)
{
    return pravila[static_cast<int>(p) - 1];
}
inline constexpr std::uint16_t bit(pravilo p)
{
    return static_cast<std::uint16_t>(1u << (static_cast<int>(p) - 1));
}

// Each rule on or off, with its number; the frame rate SUB frames and the
// gap of rule 4 are counted in.
struct Tpodesavanja_provere {
    std::array<bool, broj_pravila> ukljuceno{true, true, true, true, true, true, true, true, true, true};
    std::array<std::int64_t, broj_pravila> broj{0, 0, 0, 2, 833, 7000, 17, 42, 2, 0};
    Tbroj_frejmova fps{25, 1};

    bool ukljuceno_pravilo(pravilo p) const { return ukljuceno[static_cast<std::size_t>(p) - 1]; }
    std::int64_t granica(pravilo p) const { return broj[static_cast<std::size_t>(p) - 1]; }
};

// What one entry measures: its times in its kind's unit (ms or frames,
// held within 32 bits), its characters, its longest line in characters and
// its lines. 16 bytes: a million entries cost 16 MB.
struct Tmere_unosa {
    std::int32_t pocetak = 0;
    std::int32_t kraj = 0;
    std::uint16_t znakova = 0;
    std::uint16_t najduza_linija = 0;
    std::uint16_t linija = 0;
    bool prazan = true;  // no character other than ' '
};

// The text lines of an entry line's text part as the kind's decode gives
// them (the lines the text field shows), handed to f one by one. Both kinds
// come to one rule: a leading "|" goes, then an empty last field; every
// other field between two "|" is a line, empty or not.
template <class F>
void za_linije_teksta(std::string_view tekst, F&& f)
{
    if (!tekst.empty() && tekst.front() == '|')
        tekst.remove_prefix(1);
    for (;;) {
        const std::size_t crta = tekst.find('|');
        if (crta == std::string_view::npos) {
            if (!tekst.empty())
                f(tekst);
            return;
        }
        f(tekst.substr(0, crta));
        tekst.remove_prefix(crta + 1);
    }
}

// The entry line's measures; the text part is where the kind's reader
// finds it.
Tmere_unosa izmeri(std::string_view red, vrsta_unosa v, kodna_strana ks);

// The rules every entry breaks, found in one pass and kept as one compact
// array (2 bytes an entry); an entry's measures are taken again from its
// line whenever they are asked for, so a million entries cost 2 MB and the
// window's rows are made as the view shows them. It follows the list entry
// by entry (an entry's rules depend on its neighbours only).
class provera_dokumenta {
public:
    void postavi(vrsta_unosa v, kodna_strana ks, const Tpodesavanja_provere& p);
    // Checks every entry of the list, which must outlive this check (or be
    // checked anew); a big list is split among a few threads. Where given,
    // `sa_problemima` gets the entries with a problem, ascending.
    void proveri(const lista_linija& linije, std::vector<std::int32_t>* sa_problemima = nullptr);

    std::size_t broj() const { return problemi_.size(); }
    Tmere_unosa mere(std::size_t i) const;
    std::uint16_t problemi(std::size_t i) const { return problemi_[i]; }
    // Entries with a problem as the last whole check found them.
    std::size_t sa_problemima() const { return sa_problemima_; }
    vrsta_unosa vrsta() const { return vrsta_; }
    kodna_strana kodna() const { return ks_; }
    const Tpodesavanja_provere& podesavanja() const { return pod_; }

    // The list changed at entry i (0-based): an entry came in, went, or
    // got new text; the problems of its neighbours are found again.
    void umetnut(std::size_t i);
    void obrisan(std::size_t i);
    void promenjen(std::size_t i);

    // The rules entry i breaks.
    std::uint16_t nadji_probleme(std::size_t i) const;
    // The same from an entry's measures and its neighbours' (nullptr for
    // none): the one definition of the table.
    std::uint16_t problemi_od(const Tmere_unosa* prethodni, const Tmere_unosa& m, const Tmere_unosa* sledeci) const;

    // The measured value of a rule the entry breaks, as the listing shows it.
    std::string vrednost(std::size_t i, pravilo p) const;

    // The boundaries in the kind's own unit, worked out once from the
    // exact comparisons above: an integer duration d (ms or frames) is
    // below 833 ms exactly when d < najkrace, and so on.
    struct Tgranice {
        std::int64_t razmak = 0;    // 0 <= gap < razmak breaks rule 4
        std::int64_t najkrace = 0;  // d < najkrace breaks rule 5
        std::int64_t najduze = 0;   // d > najduze breaks rule 6
        std::int64_t po_znaku = 0;  // rule 7: znakova * po_znaku > cps * d * po_trajanju
        std::int64_t po_trajanju = 0;
    };
    const Tgranice& granice() const { return granice_; }

private:
    void osvezi_probleme(std::size_t od, std::size_t do_);

    const lista_linija* linije_ = nullptr;
    vrsta_unosa vrsta_ = vrsta_unosa::srt;
    kodna_strana ks_ = kodna_strana::utf8;
    Tpodesavanja_provere pod_;
    Tgranice granice_;
    std::uint16_t ukljuceno_ = 0;
    std::size_t sa_problemima_ = 0;
    niz_vrednosti<std::uint16_t> problemi_;
};

// A duration or gap in its kind's unit, as the listing shows it: "-500 ms",
// "12 fr".
std::string tekst_trajanja(std::int64_t t, vrsta_unosa v);
// The reading speed as "18.50" (rounded to two decimals, halves away from
// zero), for znakova over trajanje (> 0) in the kind's unit.
std::string tekst_brzine(std::int64_t znakova, std::int64_t trajanje, vrsta_unosa v, Tbroj_frejmova fps);

// ---- fixes -----------------------------------------------------------------
struct Tizbor_popravki {
    bool razmaci = true;    // an end after the next start, or within the gap
    bool prekratki = true;  // an end extended to the minimum duration
};

// What a fix did: entries whose line changed, and entries it applies to
// that it had to leave as they are (or, for a too short one, short still).
struct Tishod_popravki {
    std::int32_t promenjeno = 0;
    std::int32_t ostavljeno = 0;
};

// The fixes as they would run: how many entries each changes and leaves.
struct Tpregled_popravki {
    Tishod_popravki razmaci;
    Tishod_popravki prekratki;
};

// The gap of the fixes, in the kind's unit: rule 4's frames when that rule
// is on (rounded up to whole ms for SRT, so the fixed gap passes), else 0.
std::int64_t razmak_popravke(vrsta_unosa v, const Tpodesavanja_provere& p);

// One entry line a fix rewrites: its index (0-based) and its new line.
struct Tpopravka {
    std::int32_t indeks;
    std::string red;
};

// Computes the fixes over the list without changing it: what each fix
// changes and leaves, and, where `promene` is given, the lines that change.
// A fix never touches a text byte: only the times part of a line is written
// anew, by its kind's encoder. Gaps and overlaps first: an end after the
// next start or within the gap moves to the next start minus the gap,
// unless that is at or before its own start, or, while rule 5 is on, would
// make an entry that is not too short too short (then it is left). Then the too
// short: the end goes to start plus the minimum, or as far as the next
// start minus the gap allows (short still: left).
Tpregled_popravki popravi(const lista_linija& linije, vrsta_unosa v, const Tpodesavanja_provere& p,
                          const Tizbor_popravki& izbor, std::vector<Tpopravka>* promene);

// Puts the changed lines into the list in one step (as the timing tools
// do), keeping the selection; nothing when there is no change.
void primeni_popravke(lista_linija& linije, const std::vector<Tpopravka>& promene);
