// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The SRT file reader and writer. The reader goes through the file in
// pieces and builds each entry as soon as its lines have passed; the writer
// formats each entry straight from its entry line into the output. Neither
// holds the whole file: memo_srt1, the whole file's buffer, is left empty,
// and memo_srt2 ends holding the last entry's text lines, as it would after
// going through both buffers line by line.
#include "platforma/citanje.h"
#include "platforma/fajl.h"
#include "platforma/greske.h"
#include "platforma/dokument.h"
#include "platforma/progres.h"
#include "un_srt/srt_delovi.h"
#include "un_srt/un_srt.h"
#include "un_str/un_str.h"

#include <bit>
#include <charconv>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <memory>
#include <cstring>
#include <string>
#include <vector>

namespace {
// Ends the entry list's batch fill however the reader leaves, so a view of
// the list always sees the entries that were read.
struct punjenje {
    lista_linija& l;
    explicit punjenje(lista_linija& lista) : l(lista) { l.pocni_punjenje(); }
    ~punjenje() { l.zavrsi_punjenje(); }
    punjenje(const punjenje&) = delete;
    punjenje& operator=(const punjenje&) = delete;
};

// The file's lines a few hundred at a time, then one empty line, or two
// when the text is empty or ends with a line break: the reader's buffer of
// lines, without holding it. `prva` is its first line, `dalje` deletes it,
// `ostalo` counts what is left. Inline and with its state in locals of the
// reader, so that a line costs a few steps.
struct bafer_linija {
    // From byte `od`, an entry's start after the file's first `uzeto` lines.
    bafer_linija(ulazni_fajl& fajl, const tekst_fajla& t, std::uint64_t od, long long uzeto)
        : citac(fajl, t.kraj, od), iz_fajla(static_cast<long long>(t.linija) - uzeto),
          ostalo(iz_fajla + (t.prelom_na_kraju ? 2 : 1))
    {
    }
    // The next lines of the file, false when it ends sooner than it was
    // counted (it was cut meanwhile).
    bool dopuni(const std::string_view*& p, const std::string_view*& kraj)
    {
        const std::size_t n = citac.sledece(niz, std::size(niz));
        p = niz;
        kraj = niz + n;
        return n > 0;
    }

    citac_linija citac;
    long long iz_fajla;  // lines of the file still to be taken
    long long ostalo;
    std::string_view niz[256];
};

// The text lines of the entry being read: in the entry line after its
// times, joined by "|", each line's length kept.
void u_memo(tekst_linije& memo, std::string_view red, std::size_t od, const std::vector<std::uint32_t>& duzine)
{
    memo.isprazni();
    for (std::uint32_t d : duzine) {
        memo.dodaj(red.substr(od, d));
        od += d + 1;
    }
}
}  // namespace

// Two passes over the file: the first counts its lines, as the progress is
// told in lines from the first entry on; the second builds each entry
// straight in the entry list's storage as its lines pass, the piece of the
// file they are in still at hand.
void srt_ucitaj_fajl(Tdokument& k, progres& napredak, const std::string& ime_fajla)
{
    ulazni_fajl fajl(ime_fajla);
    const tekst_fajla t = pregledaj_tekst(fajl);
    k.memo_srt1.isprazni();
    // A big file's first stretches are built on threads; the rest, or all
    // when they could not be, line by line below. The document held so far
    // goes first, so that two big files are never held at once, but only
    // once the file's start reads: a file that cannot be read leaves the
    // document as it was.
    lista_linija& linije = k.linije;
    const bool velik = srt_za_delove(t.kraj);
    if (velik) {
        char proba[4096];
        fajl.procitaj(0, proba, sizeof proba);
        linije.isprazni();
    }
    srt_delovi delovi = srt_procitaj_delove(fajl, t.kraj);
    const bool iz_delova = delovi.unosa > 0;
    if (!iz_delova)
        delovi = srt_delovi{};
    const auto uzeto = static_cast<long long>(delovi.linija);
    bafer_linija buf(fajl, t, delovi.od, uzeto);
    // The buffer's first line, and the file's lines read and not yet taken.
    std::string_view prva;
    const std::string_view *sledeca = nullptr, *kraj_niza = nullptr;
    auto uzmi_prvu = [&] {
        prva = {};
        if (buf.iz_fajla > 0) {
            if (sledeca == kraj_niza && !buf.dopuni(sledeca, kraj_niza)) {
                buf.iz_fajla = 0;
                return;
            }
            prva = *sledeca++;
            --buf.iz_fajla;
        }
    };
    auto dalje = [&] {
        --buf.ostalo;
        uzmi_prvu();
    };
    if (!iz_delova)
        uzmi_prvu();

    if (!velik)
        linije.isprazni();
    const long long c0 = buf.ostalo + uzeto;
    // Entry lines are shorter than the file's own lines: the size of what
    // is read line by line is room enough.
    linije.rezervisi(static_cast<std::size_t>(c0 / 4), static_cast<std::size_t>(t.kraj - delovi.od));
    napredak.pocni(c0);
    // The entry being built: its line so far, its characters of times and
    // the lengths of its text lines; the last entry's stay after it is added.
    std::string_view red;
    std::vector<std::uint32_t> duzine;
    bool prvi = true;
    std::size_t duz_vremena = 0;
    try {
        punjenje p(linije);
        if (iz_delova) {
            linije.preuzmi_blok(std::move(delovi.blok), delovi.bajtova, delovi.redovi.data(), delovi.redovi.size(),
                                delovi.zivih);
            k.memo_linija.isprazni();
            prvi = false;
            // The progress as the entries would have told it one by one.
            long long osnova = 0;
            for (std::size_t d = 0; d < delovi.koraci.size(); ++d) {
                long long u = osnova;
                const niz_vrednosti<std::uint8_t>& koraci = delovi.koraci[d];
                for (std::size_t e = 0; e < koraci.size(); ++e) {
                    u += koraci[e];
                    napredak.javi(u);
                }
                osnova += static_cast<long long>(delovi.linija_dela[d]);
                delovi.koraci[d].oslobodi();
            }
            red = linije.skladiste().linija(static_cast<std::size_t>(linije.broj() - 1));
            duzine = std::move(delovi.duzine);
            duz_vremena = 20;
            uzmi_prvu();
        }
        // After the threads' entries the loop goes on as after any entry.
        for (; !iz_delova || buf.ostalo >= 3;) {
            while (buf.ostalo > 0 && prva.empty())
                dalje();
            if (buf.ostalo == 0)
                break;  // no non-empty line at all

            duzine.clear();
            red = {};
            dalje();  // the number line, never read

            if (prvi) {
                k.memo_linija.isprazni();  // as the decode of the entry's times leaves it
                prvi = false;
            }
            char vremena[20];
            if (kanonska_vremena(prva, vremena)) {
                linije.nastavi_novu(std::string_view(vremena, 20));
                duz_vremena = 20;
            } else {
                std::string s = srt_u_zapis(deo(prva, 0, 12));
                s += '-';
                s += srt_u_zapis(deo(prva, 17, 12));
                Tsrt_red r = srt_procitaj_red(s, k.memo_linija);
                std::string z = srt_vreme_u_zapis(r.pocetak);
                z += '-';
                z += srt_vreme_u_zapis(r.kraj);
                z += '-';
                linije.nastavi_novu(z);
                duz_vremena = z.size();
            }
            dalje();

            while (!prva.empty() && buf.ostalo > 1) {
                if (!duzine.empty())
                    linije.nastavi_novu('|');
                linije.nastavi_novu(prva);
                duzine.push_back(static_cast<std::uint32_t>(prva.size()));
                dalje();
            }
            while (prva.empty() && buf.ostalo > 1)
                dalje();

            red = linije.nova();
            // Say which entry; a text line is read back cut at 4096
            // characters, so a count could mislead.
            if (red.size() > najduza_stavka)
                throw greska_duzine("Unos " + std::to_string(linije.broj() + 1) +
                                    " datoteke je predugacak: red unosa bi imao vise od 4095 znakova");
            linije.zavrsi_novu();
            red = linije.skladiste().linija(static_cast<std::size_t>(linije.broj() - 1));
            napredak.javi(c0 - buf.ostalo);
            if (buf.ostalo < 3)
                break;
        }
    } catch (...) {
        // The entry that failed is not added; its text lines as read so far stay.
        const std::string_view nova = linije.nova();
        u_memo(k.memo_srt2, nova.empty() ? red : nova, duz_vremena, duzine);
        linije.odbaci_novu();
        throw;
    }
    if (!prvi)
        u_memo(k.memo_srt2, red, duz_vremena, duzine);
    k.lista_pozicijasrt.dodaj_brojeve(1, linije.broj());
}

namespace {
// An entry line's time at `od` written as HH:MM:SS,mmm. A canonical compact
// form is copied with separators; any other goes through the general
// conversions, as every time once did.
char* pisi_vreme(char* w, std::string_view red, std::size_t od)
{
    std::string_view z = deo(red, od, 9);
    if (srt_zapis_u_ms(z) >= 0) {
        const char d[12] = {z[0], z[1], ':', z[2], z[3], ':', z[4], z[5], ',', z[6], z[7], z[8]};
        std::memcpy(w, d, 12);
        return w + 12;
    }
    Tsrt_vreme v = srt_zapis_u_vreme(z);
    std::string t = srt_dan_u_tekst(v.vreme) + ',' + u_tekst_nule(v.milisekunde, 3);
    std::memcpy(w, t.data(), t.size());
    return w + t.size();
}

// The same for an entry whose two times are known to be canonical: the
// compact forms at 0 and 10 copied with their separators.
char* pisi_kanonska_vremena(char* w, const char* z)
{
    const char d[29] = {z[0], z[1], ':',   z[2],  z[3], ':',   z[4],  z[5], ',',   z[6],  z[7], z[8],  ' ',   '-',  '-',
                        '>',  ' ',  z[10], z[11], ':',  z[12], z[13], ':',  z[14], z[15], ',',  z[16], z[17], z[18]};
    std::memcpy(w, d, 29);
    return w + 29;
}

bool kanonska(std::string_view red)
{
    return red.size() >= 19 && srt_zapis_u_ms(red.substr(0, 9)) >= 0 && srt_zapis_u_ms(red.substr(10, 9)) >= 0;
}

void proveri_vreme(std::string_view z)
{
    if (srt_zapis_u_ms(z) < 0)
        srt_zapis_u_vreme(z);
}

// The first "|" in [p, kraj), or kraj: sixteen bytes at a time, as a text
// line is short and a call per line costs more than the search.
const char* nadji_crtu(const char* p, const char* kraj)
{
#if defined(__SSE2__)
    const __m128i crta = _mm_set1_epi8('|');
    for (; kraj - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        if (const int m = _mm_movemask_epi8(_mm_cmpeq_epi8(v, crta)))
            return p + __builtin_ctz(static_cast<unsigned>(m));
    }
#endif
    while (p < kraj && *p != '|')
        ++p;
    return p;
}
}  // namespace

// Every entry is checked first, so that a line with a bad time stops the
// writer before the file is touched and before any progress is told. The
// check is a tight pass over the stored lines; it also tells whether every
// time is canonical, so that formatting only copies. Each entry is then
// formatted straight into a buffer that is handed on every megabyte; the
// old file is only replaced once all is written.
//
// The text lines written are those of the entry's decode. An empty text line
// would end the entry in the file: the rest of its text would be read back
// as the next entry's number and time lines, and the file would no longer
// open. It carries no character, so it is left out; what is written is
// therefore every non-empty piece of the text between the "|".
void srt_zapamti_fajl(Tdokument& k, progres& napredak, const std::string& ime_fajla)
{
    const skladiste_linija& linije = k.linije.skladiste();
    const int n = k.linije.broj();
    bool sve_kanonsko = true;
    for (int a = 0; a < n; ++a) {
        std::string_view red = linije.linija(static_cast<std::size_t>(a));
        if (!kanonska(red)) {
            proveri_vreme(deo(red, 0, 9));
            proveri_vreme(deo(red, 10, 9));
            sve_kanonsko = false;
        }
    }

    k.memo_srt1.isprazni();
    izlazni_fajl fajl(ime_fajla);
    constexpr std::size_t komad = std::size_t{1} << 20;
    // Room for a megabyte and one more entry: its number and time lines, and
    // its text with a CR LF for every "|" at worst.
    const auto bafer = std::make_unique<char[]>(komad + 64 + 2 * (najduza_stavka + 1));
    char* const pocetak = bafer.get();
    char* w = pocetak;
    int a = 1;
    napredak.pocni(n);
    // The decoded lines of the entry written last stay in memo_srt2 (and in
    // memo_linija), as when every entry went through them.
    auto zapamti_tekst = [&] {
        if (a >= 1 && a <= n)
            k.memo_srt2.dodeli(*srt_procitaj_red(k.linije.pogled(a - 1), k.memo_linija).tekst);
    };
    try {
        for (; a <= n; ++a) {
            std::string_view red = linije.linija(static_cast<std::size_t>(a - 1));
            if (a > 1) {
                std::memcpy(w, "\r\n", 2);  // the empty line between two entries
                w += 2;
            }
            w = std::to_chars(w, w + 16, a).ptr;
            std::memcpy(w, "\r\n", 2);
            w += 2;
            if (sve_kanonsko) {
                w = pisi_kanonska_vremena(w, red.data());
            } else {
                w = pisi_vreme(w, red, 0);
                std::memcpy(w, " --> ", 5);
                w = pisi_vreme(w + 5, red, 10);
            }
            std::memcpy(w, "\r\n", 2);
            w += 2;
            std::string_view tekst = deo(red, 20, std::string_view::npos);
            const char* t = tekst.data();
            const char* const kraj = t + tekst.size();
            while (t < kraj) {
                const char* crta = nadji_crtu(t, kraj);
                if (crta > t) {
                    std::memcpy(w, t, static_cast<std::size_t>(crta - t));
                    w += crta - t;
                    std::memcpy(w, "\r\n", 2);
                    w += 2;
                }
                t = crta + 1;
            }
            napredak.javi(a);
            if (static_cast<std::size_t>(w - pocetak) >= komad) {
                fajl.pisi(std::string_view(pocetak, static_cast<std::size_t>(w - pocetak)));
                w = pocetak;
            }
        }
        a = n;
        zapamti_tekst();
        fajl.pisi(std::string_view(pocetak, static_cast<std::size_t>(w - pocetak)));
        fajl.zavrsi();
    } catch (const greska&) {
        zapamti_tekst();
        throw;
    }
}
