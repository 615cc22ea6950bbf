// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A fixture for tests of the data side: each test has a document and a
// progress sink of its own, and the procedures the tests name (which the
// window calls over its document) work on them here. Nothing global is
// read, changed or reset.
#pragma once

#include "platforma/dokument.h"
#include "platforma/progres.h"
#include "un_srt/un_srt.h"
#include "un_sub/un_sub.h"
#include "un_vremena/un_vremena.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Lets a test body call the subtitle procedures without naming a document or a progress sink,
// since both are members here. Each SRT, SUB and timing wrapper forwards to the global function of
// its own name; the leading `::` is what keeps it from calling itself. The row procedures get only
// `d.memo_linija`, the indexed ones the whole `d`, and loading, saving and the timing tools
// `napredak` too. GoogleTest builds a new fixture object for each test, so nothing carries over,
// but inside one test the calls build on each other: fill or load before reading by index.
class SopstveniDokument : public ::testing::Test {
protected:
    Tdokument d;
    progres napredak;

    // ---- the document and its progress ---------------------------------
    Tdokument& kontrole() { return d; }
    // Brings the document back to empty within one test: the lists go through obrisi_liste, the
    // three memos are emptied one by one, and the sink is replaced. A progress service set before
    // this call is gone and has to be set again.
    void resetuj_dokument()
    {
        obrisi_liste();
        d.memo_linija.isprazni();
        d.memo_srt1.isprazni();
        d.memo_srt2.isprazni();
        napredak = progres();
    }
    void obrisi_liste() { ::obrisi_liste(d); }
    std::int32_t broj_redova() const { return d.linije.broj(); }
    // Appends to what the document holds instead of replacing it, so a test that wants exactly
    // `unosi` starts from an empty document.
    void napuni_dokument(lista_pozicija& pozicije, const std::vector<std::string>& unosi)
    {
        for (const std::string& u : unosi)
            d.linije.dodaj(u);
        // The count is read after the loop and covers the whole document: with 2 lines there
        // before and 3 entries added it passes 5, not 3.
        pozicije.dodaj_brojeve(1, d.linije.broj());
    }
    // Swaps in a whole new sink, so it must come before the load, save or timing call whose
    // progress the test watches. `poslednji` is handed on as a plain pointer and may be null.
    void postavi_uslugu_progresa(std::function<void(int)> usluga, const int* poslednji = nullptr)
    {
        napredak = progres(std::move(usluga), poslednji);
    }
    void postavi_progres(int procenat) { napredak.postavi(procenat); }

    // ---- SRT -----------------------------------------------------------
    Tsrt_red srt_procitaj_red(std::string_view red) { return ::srt_procitaj_red(red, d.memo_linija); }
    Tsrt_vreme srt_pocetak_reda(std::string_view red) { return ::srt_pocetak_reda(red, d.memo_linija); }
    Tsrt_vreme srt_kraj_reda(std::string_view red) { return ::srt_kraj_reda(red, d.memo_linija); }
    // The changed row comes back as the return value. `d.linije` is not passed, so a stored line
    // stays as it was until the test stores the result.
    std::string srt_zameni_pocetak(std::string_view red, Tsrt_vreme t)
    {
        return ::srt_zameni_pocetak(red, t, d.memo_linija);
    }
    std::string srt_zameni_kraj(std::string_view red, Tsrt_vreme t) { return ::srt_zameni_kraj(red, t, d.memo_linija); }
    std::string srt_zameni_tekst(std::string_view red, const tekst_linije& l)
    {
        return ::srt_zameni_tekst(red, l, d.memo_linija);
    }
    void srt_ucitaj_fajl(const std::string& ime) { ::srt_ucitaj_fajl(d, napredak, ime); }
    void srt_zapamti_fajl(const std::string& ime) { ::srt_zapamti_fajl(d, napredak, ime); }
    Tsrt_vreme srt_pocetno_vreme(std::int32_t k) { return ::srt_pocetno_vreme(d, k); }
    Tsrt_vreme srt_krajnje_vreme(std::int32_t k) { return ::srt_krajnje_vreme(d, k); }
    // The reference is passed on without a copy; don't hold it across a call that changes the
    // document.
    const tekst_linije& srt_tekst(std::int32_t k) { return ::srt_tekst(d, k); }
    void srt_postavi_pocetak(std::int32_t k, Tsrt_vreme t) { ::srt_postavi_pocetak(d, k, t); }
    void srt_postavi_kraj(std::int32_t k, Tsrt_vreme t) { ::srt_postavi_kraj(d, k, t); }
    void srt_postavi_tekst(std::int32_t k, const tekst_linije& l) { ::srt_postavi_tekst(d, k, l); }

    // ---- SUB -----------------------------------------------------------
    Tsub_red sub_procitaj_red(std::string_view red) { return ::sub_procitaj_red(red, d.memo_linija); }
    std::int32_t sub_pocetak_reda(std::string_view red) { return ::sub_pocetak_reda(red, d.memo_linija); }
    std::int32_t sub_kraj_reda(std::string_view red) { return ::sub_kraj_reda(red, d.memo_linija); }
    std::string sub_zameni_pocetak(std::string_view red, std::int32_t f)
    {
        return ::sub_zameni_pocetak(red, f, d.memo_linija);
    }
    std::string sub_zameni_kraj(std::string_view red, std::int32_t f)
    {
        return ::sub_zameni_kraj(red, f, d.memo_linija);
    }
    std::string sub_zameni_tekst(std::string_view red, const tekst_linije& l)
    {
        return ::sub_zameni_tekst(red, l, d.memo_linija);
    }
    void sub_ucitaj_fajl(const std::string& ime) { ::sub_ucitaj_fajl(d, napredak, ime); }
    void sub_zapamti_fajl(const std::string& ime) { ::sub_zapamti_fajl(d, napredak, ime); }
    std::int32_t sub_pocetni_frejm(std::int32_t k) { return ::sub_pocetni_frejm(d, k); }
    std::int32_t sub_krajnji_frejm(std::int32_t k) { return ::sub_krajnji_frejm(d, k); }
    const tekst_linije& sub_tekst(std::int32_t k) { return ::sub_tekst(d, k); }
    void sub_postavi_pocetak(std::int32_t k, std::int32_t f) { ::sub_postavi_pocetak(d, k, f); }
    void sub_postavi_kraj(std::int32_t k, std::int32_t f) { ::sub_postavi_kraj(d, k, f); }
    void sub_postavi_tekst(std::int32_t k, const tekst_linije& l) { ::sub_postavi_tekst(d, k, l); }

    // ---- timing tools --------------------------------------------------
    Tishod_vremena srt_pomeri_vremena(std::int64_t pomak, std::int32_t od)
    {
        return ::srt_pomeri_vremena(d, napredak, pomak, od);
    }
    Tishod_vremena sub_pomeri_vremena(std::int64_t pomak, std::int32_t od)
    {
        return ::sub_pomeri_vremena(d, napredak, pomak, od);
    }
    // The arguments are two pairs, an index and its value: (i, a) and (j, b). Integers convert
    // silently, so a swapped pair still compiles.
    Tishod_vremena srt_sinhronizuj(std::int32_t i, std::int64_t a, std::int32_t j, std::int64_t b)
    {
        return ::srt_sinhronizuj(d, napredak, i, a, j, b);
    }
    Tishod_vremena sub_sinhronizuj(std::int32_t i, std::int64_t a, std::int32_t j, std::int64_t b)
    {
        return ::sub_sinhronizuj(d, napredak, i, a, j, b);
    }
    // Both rates have the same type, so only their order tells r1 from r2.
    Tishod_vremena sub_promeni_broj_frejmova(Tbroj_frejmova r1, Tbroj_frejmova r2)
    {
        return ::sub_promeni_broj_frejmova(d, napredak, r1, r2);
    }
    // Both conversions get the same `d`, so one called after the other works on what the first
    // left there.
    Tishod_vremena srt_u_sub(Tbroj_frejmova r) { return ::srt_u_sub(d, napredak, r); }
    Tishod_vremena sub_u_srt(Tbroj_frejmova r) { return ::sub_u_srt(d, napredak, r); }
};
