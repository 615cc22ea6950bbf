// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The timing tools' passes over the entry list.
//
// A shift, a sync or a frame-rate change writes an entry's new times through
// its kind's encoder and keeps the rest of the line, its text part, byte for
// byte: a full re-encode would drop an empty last line each time (the
// codec's own rule), and a shift there and back would then not give the
// same file. An entry whose times do not change keeps its line as it was.
// A conversion carries the text lines over by the rules both codecs share.
//
// A SUB line whose frames are not written as numbers (Tsub_frejmovi::vremena:
// "plain", "ab}cd", "{x}{y}z") has no times to move: writing frames into it
// would put invented ones in and drop its bytes, so every tool leaves it
// byte for byte and counts it apart; a conversion carries the whole line
// over as the entry's text, at 0.
#include "platforma/greske.h"
#include "platforma/skladiste.h"
#include "platforma/dokument.h"
#include "platforma/progres.h"
#include "un_srt/un_srt.h"
#include "un_str/un_str.h"
#include "un_sub/un_sub.h"
#include "un_vremena/un_vremena.h"

#include <algorithm>
#include <charconv>
#include <type_traits>
#include <vector>

namespace {
using i128 = __int128;

// The two kinds as a pass sees them: an entry line's times as numbers, where
// its text part begins (false for a line that holds no times), and the frame
// part of a line with other times.
struct srt_vremena {
    static constexpr i128 najmanje = 0, najvise = srt_najkasnije_ms;
    // The entry list holds SRT lines as the encoder wrote them: a time that
    // is not one is refused by the time reader, not passed over.
    static bool citaj(std::string_view red, std::int64_t& a, std::int64_t& b, std::size_t& tekst_od)
    {
        a = srt_u_ms(srt_zapis_u_vreme(deo(red, 0, 9)));
        b = srt_u_ms(srt_zapis_u_vreme(deo(red, 10, 9)));
        tekst_od = std::min<std::size_t>(red.size(), 20);
        return true;
    }
    // The encoder's "HHMMSSmmm-HHMMSSmmm-" for times within the day, written
    // from the integers; a test holds it to srt_napisi_red for every form.
    static void pisi(std::int64_t a, std::int64_t b, std::string& izlaz)
    {
        char z[20];
        zapis(a, z);
        z[9] = '-';
        zapis(b, z + 10);
        z[19] = '-';
        izlaz.assign(z, 20);
    }
    static void zapis(std::int64_t ms, char* z)
    {
        const std::int64_t delovi[] = {ms / 3600000, ms / 60000 % 60, ms / 1000 % 60};
        for (int i = 0; i < 3; ++i) {
            z[2 * i] = static_cast<char>('0' + delovi[i] / 10);
            z[2 * i + 1] = static_cast<char>('0' + delovi[i] % 10);
        }
        z[6] = static_cast<char>('0' + ms % 1000 / 100);
        z[7] = static_cast<char>('0' + ms % 100 / 10);
        z[8] = static_cast<char>('0' + ms % 10);
    }
};

struct sub_vremena {
    static constexpr i128 najmanje = sub_prvi_frejm, najvise = sub_najveci_frejm;
    static bool citaj(std::string_view red, std::int64_t& a, std::int64_t& b, std::size_t& tekst_od)
    {
        Tsub_frejmovi f = sub_procitaj_frejmove(red);
        a = f.pocetak;
        b = f.kraj;
        tekst_od = f.tekst_od;
        return f.vremena;
    }
    // The encoder's "{start}{end}" straight into a buffer; a test holds it
    // to sub_napisi_red.
    static void pisi(std::int64_t a, std::int64_t b, std::string& izlaz)
    {
        char z[najduzi_zapis];
        izlaz.assign(z, zapis(a, b, z));
    }
    static constexpr std::size_t najduzi_zapis = 26;  // "{-2147483648}{-2147483648}"
    static std::size_t zapis(std::int64_t a, std::int64_t b, char* z)
    {
        char* k = z;
        *k++ = '{';
        k = std::to_chars(k, z + najduzi_zapis, static_cast<std::int32_t>(a)).ptr;
        *k++ = '}';
        *k++ = '{';
        k = std::to_chars(k, z + najduzi_zapis, static_cast<std::int32_t>(b)).ptr;
        *k++ = '}';
        return static_cast<std::size_t>(k - z);
    }
};

template <class V>
std::int64_t u_granicama(i128 t, bool& zadrzan)
{
    if (t < V::najmanje || t > V::najvise) {
        zadrzan = true;
        t = t < V::najmanje ? V::najmanje : V::najvise;
    }
    return static_cast<std::int64_t>(t);
}

// The entry is named, so the user can find and shorten it.
greska_duzine predugacak(int pozicija)
{
    return greska_duzine("Unos " + std::to_string(pozicija) +
                         " bi bio predugacak: red unosa bi imao vise od 4095 znakova");
}

void proveri_poziciju(std::int32_t k, int n)
{
    if (k < 1 || k > n)
        throw greska("Pozicija " + std::to_string(k) + " ne postoji: dokument ima " + std::to_string(n) + " unosa");
}

// Room for the new lines: the old ones' bytes and the most a frame part can
// grow by ("{0}{0}" to two 32-bit extremes, or to an SRT line's 20
// characters), so the block is never moved while it fills. Room that is not
// written to costs no memory.
skladiste_linija novo_skladiste(const lista_linija& l)
{
    skladiste_linija s;
    s.rezervisi(static_cast<std::size_t>(l.broj()), l.bajtova() + 20 * static_cast<std::size_t>(l.broj()) + 64);
    return s;
}

// The text lines of an entry carried from one kind's line to the other's.
// Both codecs cut and join text lines by the same rules, so decoding with one
// and encoding with the other comes to this: a leading "|" goes, then a
// trailing one (the decoder's rules for empty lines), and the rest passes as
// it is. A test holds this to the two codecs.
std::string_view preneti_tekst(std::string_view tekst)
{
    if (!tekst.empty() && tekst.front() == '|')
        tekst.remove_prefix(1);
    if (!tekst.empty() && tekst.back() == '|')
        tekst.remove_suffix(1);
    return tekst;
}

// Entries from index `od` on get both times through `novo` (an exact
// result, held here at the limits of U, the kind written), into lines built
// aside. Within one kind an entry whose times stay keeps its line; a
// conversion, the one user now, writes every line anew and carries its text
// lines over.
template <class Iz, class U = Iz, class F>
Tishod_vremena prepisi(lista_linija& l, progres& napredak, int od, F novo)
{
    constexpr bool pretvara = !std::is_same_v<Iz, U>;
    const int n = l.broj();
    skladiste_linija nove = novo_skladiste(l);
    Tishod_vremena ishod;
    // A whole percent, told only when it changes; looked at every 1024
    // entries and at the end.
    napredak.pocni(n);
    std::string red;
    for (int i = 0; i < n; ++i) {
        std::string_view linija = l.pogled(i);
        if (i >= od) {
            std::int64_t a = 0, b = 0;
            std::size_t tekst_od = 0;
            if (!Iz::citaj(linija, a, b, tekst_od)) {
                ++ishod.preskoceno;
                if (ishod.prvi_preskocen == 0)
                    ishod.prvi_preskocen = i + 1;
                if constexpr (pretvara) {
                    U::pisi(0, 0, red);
                    const std::string_view tekst = preneti_tekst(linija);
                    if (red.size() + tekst.size() > najduza_stavka)
                        throw predugacak(i + 1);
                    red.append(tekst);
                    linija = red;
                }
                nove.dodaj(linija);
                if (((i + 1) & 1023) == 0 || i + 1 == n)
                    napredak.javi_promenu(i + 1);
                continue;
            }
            bool zadrzan = false;
            const std::int64_t na = u_granicama<U>(novo(a), zadrzan), nb = u_granicama<U>(novo(b), zadrzan);
            ishod.zadrzano += zadrzan;
            if (pretvara || na != a || nb != b) {
                U::pisi(na, nb, red);
                std::string_view tekst = linija.substr(tekst_od);
                if constexpr (pretvara)
                    tekst = preneti_tekst(tekst);
                if (red.size() + tekst.size() > najduza_stavka)
                    throw predugacak(i + 1);
                red.append(tekst);
                ++ishod.promenjeno;
                linija = red;
            }
        }
        nove.dodaj(linija);
        if (((i + 1) & 1023) == 0 || i + 1 == n)
            napredak.javi_promenu(i + 1);
    }
    l.zameni_sve(std::move(nove));
    return ishod;
}

// SRT within its kind, in the document's own memory: an entry line's times
// are the nine digits at 0 and at 10 of its first 20 bytes, and the new
// line keeps the rest, so a line of 20 bytes or more keeps its length. The
// new times go into an array first (8 bytes an entry), so a failure changes
// nothing; then they are written over the old digits. The same lines,
// counts and progress as prepisi; a line shorter than that (no entry the
// reader makes) sends the whole pass the way of prepisi, with the values
// already computed.
template <class F>
Tishod_vremena prepisi_srt_na_mestu(lista_linija& l, progres& napredak, int od, F novo)
{
    const int n = l.broj();
    Tishod_vremena ishod;
    napredak.pocni(n);
    constexpr std::int32_t ostaje = -1;
    std::vector<std::int32_t> vremena(2 * static_cast<std::size_t>(std::max(n - od, 0)), ostaje);
    bool na_mestu = true;
    for (int i = 0; i < n; ++i) {
        if (i >= od) {
            std::string_view linija = l.pogled(i);
            std::int64_t a = 0, b = 0;
            std::size_t tekst_od = 0;
            srt_vremena::citaj(linija, a, b, tekst_od);
            bool zadrzan = false;
            const std::int64_t na = u_granicama<srt_vremena>(novo(a), zadrzan);
            const std::int64_t nb = u_granicama<srt_vremena>(novo(b), zadrzan);
            ishod.zadrzano += zadrzan;
            if (na != a || nb != b) {
                ++ishod.promenjeno;
                na_mestu = na_mestu && linija.size() >= 20;
                vremena[2 * static_cast<std::size_t>(i - od)] = static_cast<std::int32_t>(na);
                vremena[2 * static_cast<std::size_t>(i - od) + 1] = static_cast<std::int32_t>(nb);
            }
        }
        if (((i + 1) & 1023) == 0 || i + 1 == n)
            napredak.javi_promenu(i + 1);
    }
    const auto nova_vremena = [&](int i) -> const std::int32_t* {
        const std::int32_t* v = i >= od ? &vremena[2 * static_cast<std::size_t>(i - od)] : nullptr;
        return v && v[0] != ostaje ? v : nullptr;
    };
    if (na_mestu) {
        l.izmeni_na_mestu([&](int i, char* bajtovi) {
            if (const std::int32_t* v = nova_vremena(i)) {
                srt_vremena::zapis(v[0], bajtovi);
                bajtovi[9] = '-';
                srt_vremena::zapis(v[1], bajtovi + 10);
                bajtovi[19] = '-';
            }
        });
        return ishod;
    }
    skladiste_linija nove = novo_skladiste(l);
    std::string red;
    for (int i = 0; i < n; ++i) {
        std::string_view linija = l.pogled(i);
        if (const std::int32_t* v = nova_vremena(i)) {
            srt_vremena::pisi(v[0], v[1], red);
            red.append(linija.substr(std::min<std::size_t>(linija.size(), 20)));
            linija = red;
        }
        nove.dodaj(linija);
    }
    l.zameni_sve(std::move(nove));
    return ishod;
}

// SUB within its kind, in the document's own memory. The new frames go
// into an array first (8 bytes an entry), with the same counts, checks and
// progress as prepisi, so a failure changes nothing. Then a line that keeps
// its length gets its new frames where the old ones were, and the few whose
// digits grow or shrink ({9} to {10}) move to a block of their own: the
// file's bytes are not copied whole.
template <class F>
Tishod_vremena prepisi_sub_na_mestu(lista_linija& l, progres& napredak, int od, F novo)
{
    const int n = l.broj();
    Tishod_vremena ishod;
    napredak.pocni(n);
    constexpr std::int32_t ostaje = -1;  // no new frame is below 0
    std::vector<std::int32_t> frejmovi(2 * static_cast<std::size_t>(std::max(n - od, 0)), ostaje);
    std::size_t menja_duzinu = 0, starih = 0, novih = 0;
    char z[sub_vremena::najduzi_zapis];
    for (int i = 0; i < n; ++i) {
        if (i >= od) {
            const std::string_view linija = l.pogled(i);
            const Tsub_frejmovi f = sub_procitaj_frejmove(linija);
            if (!f.vremena) {
                ++ishod.preskoceno;
                if (ishod.prvi_preskocen == 0)
                    ishod.prvi_preskocen = i + 1;
            } else {
                bool zadrzan = false;
                const std::int64_t na = u_granicama<sub_vremena>(novo(f.pocetak), zadrzan);
                const std::int64_t nb = u_granicama<sub_vremena>(novo(f.kraj), zadrzan);
                ishod.zadrzano += zadrzan;
                if (na != f.pocetak || nb != f.kraj) {
                    const std::size_t duz = sub_vremena::zapis(na, nb, z) + (linija.size() - f.tekst_od);
                    if (duz > najduza_stavka)
                        throw predugacak(i + 1);
                    ++ishod.promenjeno;
                    if (duz != linija.size()) {
                        ++menja_duzinu;
                        starih += linija.size();
                        novih += duz;
                    }
                    frejmovi[2 * static_cast<std::size_t>(i - od)] = static_cast<std::int32_t>(na);
                    frejmovi[2 * static_cast<std::size_t>(i - od) + 1] = static_cast<std::int32_t>(nb);
                }
            }
        }
        if (((i + 1) & 1023) == 0 || i + 1 == n)
            napredak.javi_promenu(i + 1);
    }
    l.prepisi_pocetke(menja_duzinu, starih, novih,
                      [&](std::size_t i, std::string_view linija, std::string_view& glava, std::size_t& tekst_od) {
                          if (i < static_cast<std::size_t>(od))
                              return false;
                          const std::int32_t* v = &frejmovi[2 * (i - static_cast<std::size_t>(od))];
                          if (v[0] == ostaje)
                              return false;
                          glava = std::string_view(z, sub_vremena::zapis(v[0], v[1], z));
                          tekst_od = sub_procitaj_frejmove(linija).tekst_od;
                          return true;
                      });
    return ishod;
}

// A pass within one kind, in the document's own memory.
template <class V, class F>
Tishod_vremena prepisi_vrstu(lista_linija& l, progres& napredak, int od, F novo)
{
    if constexpr (std::is_same_v<V, srt_vremena>)
        return prepisi_srt_na_mestu(l, napredak, od, novo);
    else
        return prepisi_sub_na_mestu(l, napredak, od, novo);
}

template <class V>
Tishod_vremena pomeri(Tdokument& d, progres& napredak, std::int64_t pomak, std::int32_t od_pozicije)
{
    const int n = d.linije.broj();
    if (!(n == 0 && od_pozicije == 1))
        proveri_poziciju(od_pozicije, n);
    return prepisi_vrstu<V>(d.linije, napredak, od_pozicije - 1, [pomak](std::int64_t t) { return i128{t} + pomak; });
}

template <class V>
std::int64_t pocetak_unosa(const lista_linija& l, std::int32_t k)
{
    std::int64_t a, b;
    std::size_t t;
    if (!V::citaj(l.pogled(k - 1), a, b, t))
        throw greska("Unos " + std::to_string(k) + " nema vremena u obliku {pocetak}{kraj}: po njemu se ne moze " +
                     "sinhronizovati");
    return a;
}

// Every entry takes part, those outside i..j too: the line through the two
// points is the one correction for the whole film. The new starts must keep
// the order of the old ones, so no entry turns round and none collapses.
template <class V>
Tishod_vremena sinhronizuj(Tdokument& d, progres& napredak, std::int32_t i, std::int64_t a2, std::int32_t j,
                           std::int64_t b2)
{
    const int n = d.linije.broj();
    proveri_poziciju(i, n);
    proveri_poziciju(j, n);
    if (i == j)
        throw greska("Za sinhronizaciju su potrebna dva razlicita unosa");
    const std::int64_t a = pocetak_unosa<V>(d.linije, i), b = pocetak_unosa<V>(d.linije, j);
    if (a == b)
        throw greska("Unosi " + std::to_string(i) + " i " + std::to_string(j) +
                     " pocinju u isto vreme: po njima se ne moze sinhronizovati");
    if ((b2 - a2 > 0) != (b - a > 0) || a2 == b2)
        throw greska("Nova vremena moraju biti u istom redosledu kao stara: unos " + std::to_string(a < b ? i : j) +
                     " pocinje pre unosa " + std::to_string(a < b ? j : i) + ", pa mu i novo vreme mora biti ranije");
    const i128 imenilac = i128{b} - a, nagib = i128{b2} - a2;
    return prepisi_vrstu<V>(d.linije, napredak, 0, [=](std::int64_t t) {
        return zaokruzen_kolicnik(i128{a2} * imenilac + (i128{t} - a) * nagib, imenilac);
    });
}

// Lists after a conversion: the other kind's list is numbered 1..N with the
// same position current, this kind's list keeps only its blank item.
void prenesi_pozicije(lista_pozicija& stara, lista_pozicija& nova, int n)
{
    const int p = stara.izabran();
    stara.isprazni();
    stara.dodaj("");
    nova.isprazni();
    nova.dodaj("");
    nova.dodaj_brojeve(1, n);
    nova.izaberi(p);
}
}  // namespace

Tishod_vremena srt_pomeri_vremena(Tdokument& d, progres& napredak, std::int64_t pomak_ms, std::int32_t od_pozicije)
{
    return pomeri<srt_vremena>(d, napredak, pomak_ms, od_pozicije);
}

Tishod_vremena sub_pomeri_vremena(Tdokument& d, progres& napredak, std::int64_t pomak_frejmova,
                                  std::int32_t od_pozicije)
{
    return pomeri<sub_vremena>(d, napredak, pomak_frejmova, od_pozicije);
}

Tishod_vremena srt_sinhronizuj(Tdokument& d, progres& napredak, std::int32_t i, std::int64_t novo_i, std::int32_t j,
                               std::int64_t novo_j)
{
    return sinhronizuj<srt_vremena>(d, napredak, i, novo_i, j, novo_j);
}

Tishod_vremena sub_sinhronizuj(Tdokument& d, progres& napredak, std::int32_t i, std::int64_t novo_i, std::int32_t j,
                               std::int64_t novo_j)
{
    return sinhronizuj<sub_vremena>(d, napredak, i, novo_i, j, novo_j);
}

Tishod_vremena sub_promeni_broj_frejmova(Tdokument& d, progres& napredak, Tbroj_frejmova r1, Tbroj_frejmova r2)
{
    // f * (p2/q2) / (p1/q1)
    const i128 brojilac = i128{r2.brojilac} * r1.imenilac, imenilac = i128{r2.imenilac} * r1.brojilac;
    return prepisi_vrstu<sub_vremena>(d.linije, napredak, 0,
                                      [=](std::int64_t f) { return zaokruzen_kolicnik(f * brojilac, imenilac); });
}

// frame = ms * r / 1000
Tishod_vremena srt_u_sub(Tdokument& d, progres& napredak, Tbroj_frejmova r)
{
    const i128 brojilac = r.brojilac, imenilac = i128{r.imenilac} * 1000;
    Tishod_vremena ishod = prepisi<srt_vremena, sub_vremena>(d.linije, napredak, 0, [=](std::int64_t ms) {
        return zaokruzen_kolicnik(ms * brojilac, imenilac);
    });
    prenesi_pozicije(d.lista_pozicijasrt, d.lista_pozicijasub, d.linije.broj());
    return ishod;
}

// ms = frame * 1000 / r
Tishod_vremena sub_u_srt(Tdokument& d, progres& napredak, Tbroj_frejmova r)
{
    const i128 brojilac = i128{r.imenilac} * 1000, imenilac = r.brojilac;
    Tishod_vremena ishod = prepisi<sub_vremena, srt_vremena>(d.linije, napredak, 0, [=](std::int64_t f) {
        return zaokruzen_kolicnik(f * brojilac, imenilac);
    });
    prenesi_pozicije(d.lista_pozicijasub, d.lista_pozicijasrt, d.linije.broj());
    return ishod;
}
