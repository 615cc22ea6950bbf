// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Find and replace over entry lines. Each text line of an entry is searched
// on its own, as decoded in the document's code page, with PCRE2 over
// UTF-16 (plain text is an escaped pattern, so both modes share one
// engine). A replacement changes only the bytes of its match: the rest of
// the line is copied as it was.
#pragma once

#include "platforma/kodne_strane.h"
#include "platforma/liste.h"
#include "subtitle/vrste_dokumenta.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct pcre2_real_code_16;
struct pcre2_real_match_data_16;

struct Topcije_pretrage {
    std::u16string trazi;
    std::u16string zamena;
    bool regularni_izraz = false;
    bool razlikuj_velika_mala = true;
    // A match must not have a letter, digit, mark or "_" (Unicode) right
    // before or after it.
    bool cele_reci = false;
};

// A match in one decoded line: UTF-16 units from `od`.
struct Tpogodak {
    std::size_t od = 0;
    std::size_t duzina = 0;
};

class pretraga {
public:
    // A bad pattern, an empty one, or a replacement naming a group the
    // pattern lacks is refused with a greska saying so.
    explicit pretraga(const Topcije_pretrage& opcije);
    ~pretraga();
    pretraga(const pretraga&) = delete;
    pretraga& operator=(const pretraga&) = delete;

    // The replacement when it names no group: the same for every match.
    const std::u16string* stalna_zamena() const { return stalna_ ? &stalna_tekst_ : nullptr; }
    // The searched text itself when every match is exactly it (plain text,
    // case matters), so that its bytes can pass over lines without one.
    const std::u16string* doslovno() const { return doslovno_ ? &obican_tekst_ : nullptr; }
    // The searched text when it is plain, whatever case it asks for, and
    // what else a search of its bytes must know.
    const std::u16string* obican_tekst() const { return obican_ ? &obican_tekst_ : nullptr; }
    bool razlikuje_velika_mala() const { return razlikuj_; }
    bool samo_cele_reci() const { return cele_reci_; }

    // The search over many lines at once, joined by "\n", for the patterns
    // whose matches inside a line cannot depend on what lies beyond it (no
    // lookaround, \A, \z, \Z, \G, \K, option or verb of the user's): "^"
    // and "$" then stand at every line's edges, and a match found in one
    // line is the very match the search of that line alone finds. A match
    // that takes in a "\n" says nothing about the lines it spans.
    bool ima_blok() const { return kod_bloka_ != nullptr; }

    // Match data for searches: one for each thread that searches.
    using podaci = std::unique_ptr<pcre2_real_match_data_16, void (*)(pcre2_real_match_data_16*)>;
    podaci novi_podaci() const;
    // The first match in a line that starts at or after `od`.
    std::optional<Tpogodak> nadji(std::u16string_view linija, std::size_t od, pcre2_real_match_data_16* d) const;
    // The same in lines joined by "\n" (ima_blok only).
    std::optional<Tpogodak> nadji_u_bloku(std::u16string_view blok, std::size_t od, pcre2_real_match_data_16* d) const;
    // The replacement for the match last found with `d` in `tekst`, with
    // \1..\9 filled in from its groups.
    std::u16string zamena(std::u16string_view tekst, pcre2_real_match_data_16* d) const;

private:
    struct deo_zamene {
        std::u16string tekst;
        int grupa = 0;  // 0: the text itself
    };
    pcre2_real_code_16* kod_ = nullptr;
    pcre2_real_code_16* kod_bloka_ = nullptr;
    std::vector<deo_zamene> zamena_;
    bool stalna_ = true;
    std::u16string stalna_tekst_;
    bool doslovno_ = false;
    bool obican_ = false;
    bool razlikuj_ = true;
    bool cele_reci_ = false;
    std::u16string obican_tekst_;
};

// A match in an entry: its text line (0-based) and place in that line.
struct Tpogodak_unosa {
    int linija = 0;
    Tpogodak mesto;
};

// The matches of an entry line's text, line by line.
std::vector<Tpogodak_unosa> pogoci_unosa(const pretraga& p, const Tvrsta_dokumenta& vrsta, std::string_view red,
                                         kodna_strana ks);

// The entry line with its matches replaced (all, or only `samo`, which
// must be one of them); nullopt when nothing matched. A replacement the
// code page cannot hold, or a line it would make longer than 4095, is a
// greska naming entry `broj_unosa` and the cause. `zamena`, where given,
// counts the matches replaced.
std::optional<std::string> zameni_u_unosu(const pretraga& p, const Tvrsta_dokumenta& vrsta, std::string_view red,
                                          kodna_strana ks, std::int32_t broj_unosa,
                                          const Tpogodak_unosa* samo = nullptr, std::int64_t* zamena = nullptr);

// Every entry of a document replaced, built aside: the changed lines by
// index (their bytes one after another in a few strings, one per part of
// the document that was searched on its own) and the number of matches. A
// refusal anywhere is a greska before the caller has changed anything.
struct Tzamene_dokumenta {
    struct red {
        int indeks = 0;
        std::size_t deo = 0;             // which of `delovi`
        std::size_t od = 0, duzina = 0;  // there
    };
    std::vector<red> redovi;
    std::vector<std::string> delovi;
    std::int64_t pogodaka = 0;
    std::string_view linija(std::size_t k) const
    {
        const red& r = redovi[k];
        return std::string_view(delovi[r.deo]).substr(r.od, r.duzina);
    }
    std::size_t bajtova() const
    {
        std::size_t b = 0;
        for (const std::string& d : delovi)
            b += d.size();
        return b;
    }
};
Tzamene_dokumenta zameni_u_dokumentu(const pretraga& p, const Tvrsta_dokumenta& vrsta, const lista_linija& linije,
                                     kodna_strana ks);

// What "Zameni sve" would do, without building anything: matches and the
// entries that hold them.
struct Tbroj_pogodaka {
    std::int64_t pogodaka = 0;
    std::int32_t unosa = 0;
};
Tbroj_pogodaka prebroj_pogotke(const pretraga& p, const Tvrsta_dokumenta& vrsta, const lista_linija& linije,
                               kodna_strana ks);

// Every match of the document replaced in `linije` itself, each changed
// line put in through lista_linija::postavi (so the list's observers hear
// of each), after every check: a refusal changes nothing. The matches
// replaced and the entries changed.
Tbroj_pogodaka zameni_u_listi(const pretraga& p, const Tvrsta_dokumenta& vrsta, lista_linija& linije, kodna_strana ks);

// The first entry (an index) in od..do_-1 whose text holds a match.
std::optional<std::int32_t> prvi_unos_sa_pogotkom(const pretraga& p, const Tvrsta_dokumenta& vrsta,
                                                  const lista_linija& linije, kodna_strana ks, std::int32_t od,
                                                  std::int32_t do_);

// The code page of that name as the menu shows it ("UTF-8", "Windows-1250", ...).
std::optional<kodna_strana> kodna_strana_po_imenu(std::string_view ime);
