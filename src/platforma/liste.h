// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The line lists of the program, without any window behind them.
//
//  tekst_linije  the lines of a multi-line text field or of a hidden scratch
//                buffer: lenient reads, at most 4096 characters read back.
//  lista_stavki  the items of a list box with its selection: strict reads
//                ("List index out of bounds (%d)"), and an observer through
//                which a view follows every change cheaply.
//      lista_linija    items are arbitrary lines (the entry list `linije`);
//                      each holds at most 4095 characters.
//      lista_pozicija  items are labels, the decimal text of a number, kept
//                      as numbers (the position lists).
#pragma once

#include "platforma/skladiste.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Longest line a text field or scratch buffer hands back.
inline constexpr std::size_t najduza_procitana_linija = 4096;
// Longest item of the entry list.
inline constexpr std::size_t najduza_stavka = 4095;

class tekst_linije {
public:
    int broj() const { return static_cast<int>(s_.broj()); }
    // Outside the list: an empty line. Inside: at most its first 4096 characters.
    std::string linija(int i) const;
    // The same without copying; valid until the list changes.
    std::string_view pogled(int i) const;
    // The whole line, uncut (for the view that shows the field).
    std::string_view cela_linija(int i) const;

    void isprazni() { s_.isprazni(); }
    void dodaj(std::string_view s) { s_.dodaj(s); }
    void umetni(int i, std::string_view s);   // i clamped to 0..broj()
    void obrisi(int i);                       // outside: nothing happens
    void postavi(int i, std::string_view s);  // outside: nothing happens
    void dodeli(const tekst_linije& drugi);   // content replaced by a copy

    // The field's text as one string: every line followed by CR LF.
    std::string tekst() const { return s_.spojeno_crlf(); }
    // Replaces the lines by those of the text; an empty remainder after a
    // final line break is no line.
    void postavi_tekst(std::string_view tekst);
    // The same for bytes handed over whole (a loaded file), without a copy.
    void postavi_bajtove(std::string&& bajtovi) { s_.ucitaj_bajtove(std::move(bajtovi)); }

    // "Cannot open file %s"; lines split at CR LF, CR or LF; NUL ends the text.
    void ucitaj_iz_fajla(const std::string& ime);
    // Every line plus CR LF; "Cannot create file %s", "Stream write error".
    void zapamti_u_fajl(const std::string& ime) const;

    void rezervisi(std::size_t linija, std::size_t bajtova) { s_.rezervisi(linija, bajtova); }
    std::size_t zauzeto() const { return s_.zauzeto(); }

private:
    skladiste_linija s_;
};

// What a view of a list box is told. Every change is announced before and
// after it happens, so that a model can wrap it in begin/end calls.
class posmatrac_liste {
public:
    virtual ~posmatrac_liste() = default;
    virtual void pre_umetanja(int od, int do_) = 0;  // rows od..do_ come in
    virtual void posle_umetanja() = 0;
    virtual void pre_brisanja(int od, int do_) = 0;  // rows od..do_ go
    virtual void posle_brisanja() = 0;
    virtual void pre_resetovanja() = 0;  // everything changes
    virtual void posle_resetovanja() = 0;
    virtual void promenjena(int i) = 0;  // row i has new text
    virtual void promenjen_izbor(int izabran) = 0;
};

// An observer that follows only some of the notices: the rest do nothing.
class pratilac_liste : public posmatrac_liste {
public:
    void pre_umetanja(int, int) override {}
    void posle_umetanja() override {}
    void pre_brisanja(int, int) override {}
    void posle_brisanja() override {}
    void pre_resetovanja() override {}
    void posle_resetovanja() override {}
    void promenjena(int) override {}
    void promenjen_izbor(int) override {}
};

class lista_stavki {
public:
    virtual ~lista_stavki() = default;

    virtual int broj() const = 0;
    // "List index out of bounds (%d)" outside the list.
    std::string tekst(int i) const;
    // Unchecked read for views: i must be inside the list.
    virtual std::string tekst_bez_provere(int i) const = 0;

    // The selected index, -1 for none.
    int izabran() const { return izabran_; }
    // An index outside the list selects nothing; no click runs.
    void izaberi(int i);

    void postavi_posmatraca(posmatrac_liste* p) { posmatrac_ = p; }
    // Observers beside the view (windows that follow the document, such as
    // the video or the checks): told the same, after the view. One that is
    // gone must be taken off first.
    void dodaj_pratioca(posmatrac_liste* p);
    void ukloni_pratioca(posmatrac_liste* p);

protected:
    void provera(int i) const;
    // Tells the view, then every other observer.
    template <class F>
    void javi(F&& f)
    {
        if (posmatrac_)
            f(*posmatrac_);
        for (std::size_t i = 0; i < pratioci_.size(); ++i)
            f(*pratioci_[i]);
    }
    // A derived list's change `promena`, told to the view before and after,
    // with the selection kept in step: an item coming in at i, an item at i
    // going, or the whole content replaced (the selection cleared).
    template <class F>
    void umetanje(int i, F&& promena)
    {
        javi([&](posmatrac_liste& p) { p.pre_umetanja(i, i); });
        promena();
        posle_umetanja_na(i);
        javi([&](posmatrac_liste& p) { p.posle_umetanja(); });
    }
    template <class F>
    void brisanje(int i, F&& promena)
    {
        javi([&](posmatrac_liste& p) { p.pre_brisanja(i, i); });
        promena();
        posle_brisanja_na(i);
        javi([&](posmatrac_liste& p) { p.posle_brisanja(); });
    }
    template <class F>
    void resetovanje(F&& promena)
    {
        javi([&](posmatrac_liste& p) { p.pre_resetovanja(); });
        promena();
        izabran_ = -1;
        javi([&](posmatrac_liste& p) { p.posle_resetovanja(); });
    }
    posmatrac_liste* posmatrac_ = nullptr;

private:
    std::vector<posmatrac_liste*> pratioci_;
    void posle_umetanja_na(int i);
    void posle_brisanja_na(int i);
    int izabran_ = -1;
};

class lista_linija : public lista_stavki {
public:
    int broj() const override { return static_cast<int>(s_.broj()); }
    std::string tekst_bez_provere(int i) const override { return std::string(s_.linija(static_cast<std::size_t>(i))); }
    // Checked view of an item without copying; valid until the list changes.
    std::string_view pogled(int i) const;

    // Lines longer than 4095 characters are refused with a clear message
    // and leave the list as it was.
    void dodaj(std::string_view s);
    void umetni(int i, std::string_view s);   // "List index out of bounds" outside 0..broj()
    void obrisi(int i);                       // "List index out of bounds" outside
    void postavi(int i, std::string_view s);  // keeps the selection
    void isprazni();

    // Replaces the whole content by the lines of a file's bytes (split as a
    // loaded file is). Refuses, before changing anything, a content with a
    // line over 4095 characters.
    void ucitaj_bajtove(std::string&& sadrzaj);
    // The same for a document's whole text (platforma/citanje.h), read
    // straight into the list's storage.
    void ucitaj_tekst_fajla(const std::string& ime);
    void ucitaj_iz_fajla(const std::string& ime);
    void zapamti_u_fajl(const std::string& ime) const;
    // Replaces the whole content by lines built aside (a timing tool's
    // result) in one step, keeping the selection where the index still
    // exists. Refuses, before changing anything, a line over 4095 characters.
    void zameni_sve(skladiste_linija&& novo);
    // Changes lines where they are, every length kept: `izmena(i, bajtovi)`
    // writes over line i's bytes, for each line. One reset for a view, the
    // selection kept, as zameni_sve does, without a second copy of the lines.
    template <class F>
    void izmeni_na_mestu(F&& izmena)
    {
        const int bio = izabran();
        resetovanje([&] {
            for (int i = 0; i < broj(); ++i)
                izmena(i, s_.bajtovi_za_izmenu(static_cast<std::size_t>(i)));
        });
        izaberi(bio);
    }

    // Changes the beginnings of lines (skladiste_linija::prepisi): lines that
    // keep their length where they are, the others into a block that takes
    // the old one's place. The room is taken before anything changes; one
    // reset for a view, the selection kept. The caller keeps every line
    // within 4095 characters.
    template <class F>
    void prepisi_pocetke(std::size_t menja_duzinu, std::size_t starih, std::size_t novih, F&& nov)
    {
        skladiste_linija::prepis_linija p = s_.pripremi_prepis(menja_duzinu, starih, novih);
        const int bio = izabran();
        resetovanje([&] { s_.prepisi(std::move(p), nov); });
        izaberi(bio);
    }

    // A pass that writes lines over where they lie, none growing, may do so
    // on several threads at once through these bytes of line i (no two
    // lines share theirs); then, one line at a time, izmenjena_na_mestu
    // gives line i its new length, no greater, and its observers hear of it.
    char* bajtovi_za_izmenu(int i) { return s_.bajtovi_za_izmenu(static_cast<std::size_t>(i)); }
    void izmenjena_na_mestu(int i, std::size_t duzina);

    // Batch filling without a view update per line; ends with one reset.
    void pocni_punjenje();
    void dodaj_pri_punjenju(std::string_view s);
    // The same for a line written straight into the list's storage, piece
    // by piece (see skladiste_linija::nastavi); zavrsi_novu refuses a line
    // over 4095 characters as dodaj does, leaving it for odbaci_novu.
    void nastavi_novu(std::string_view deo) { s_.nastavi(deo); }
    void nastavi_novu(char c) { s_.nastavi(c); }
    std::string_view nova() const { return s_.nova(); }
    void zavrsi_novu();
    void odbaci_novu() { s_.odbaci_novu(); }
    void zavrsi_punjenje();
    // During a fill of an empty list: entry lines of at most 4095
    // characters already written in a block of their own (see
    // skladiste_linija::preuzmi_blok).
    void preuzmi_blok(niz_vrednosti<char>&& blok, std::size_t bajtova, uzastopni_redovi* delovi, std::size_t delova,
                      std::size_t zivih)
    {
        s_.preuzmi_blok(std::move(blok), bajtova, delovi, delova, zivih);
    }

    std::size_t zauzeto() const { return s_.zauzeto(); }
    // The lines themselves, for a pass over all of them that needs no
    // check per line (a writer).
    const skladiste_linija& skladiste() const { return s_; }
    // Room for that many more lines and bytes, so that a big fill grows
    // nothing and keeps room before its first line as a loaded list does;
    // untouched room costs no resident memory.
    void rezervisi(std::size_t linija, std::size_t bajtova) { s_.rezervisi(linija, bajtova); }
    // Bytes of all lines together.
    std::size_t bajtova() const { return s_.bajtova(); }

private:
    static void proveri_duzinu(std::string_view s);
    void preuzmi_ucitano(skladiste_linija&& novo, std::size_t prvi_predug);
    skladiste_linija s_;
    bool puni_se_ = false;
};

class lista_pozicija : public lista_stavki {
public:
    int broj() const override { return static_cast<int>(kodovi_.size() + rep_n_); }
    std::string tekst_bez_provere(int i) const override;

    void dodaj(std::string_view s);
    void umetni(int i, std::string_view s);
    void obrisi(int i);
    void postavi(int i, std::string_view s);
    void isprazni();
    // Appends the labels od..do_ in one step (numbering after a load).
    void dodaj_brojeve(int od, int do_);

    // Bytes held, used or not.
    std::size_t zauzeto() const;

private:
    // 0: the empty text; 1..2^31-1: that number's decimal text; with the top
    // bit set: an index into `ostali_` for any other text.
    std::uint32_t kod(std::string_view s);
    // Items below i are kept one by one from now on.
    void razvij_do(std::size_t i);

    // The items are `kodovi_` followed by the run of numbers rep_od_,
    // rep_od_ + 1, ... (rep_n_ of them), which costs nothing per item. A
    // loaded document is the blank item and the run 1..N; an insert or
    // delete at position 1 or at the end keeps the run, a change inside it
    // moves the items before the change into `kodovi_`.
    niz_vrednosti<std::uint32_t> kodovi_;
    std::uint32_t rep_od_ = 0;
    std::size_t rep_n_ = 0;
    std::vector<std::string> ostali_;
};
