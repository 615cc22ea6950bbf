// The timing tools' passes over the entry list.
//
// A shift, a sync or a frame-rate change writes an entry's new times through
// its kind's encoder and keeps the rest of the line, its text part, byte for
// byte: a full re-encode would drop an empty last line each time (the
// codec's own rule), and a shift there and back would then not give the
// same file. An entry whose times do not change keeps its line as it was.
// A conversion carries the text lines from one codec to the other.
#include "platforma/greske.h"
#include "platforma/skladiste.h"
#include "subtitle/kontrole.h"
#include "un_srt/un_srt.h"
#include "un_sub/un_sub.h"
#include "un_vremena/un_vremena.h"

#include <algorithm>

namespace {
using i128 = __int128;

std::string_view deo(std::string_view s, std::size_t od, std::size_t duz)
{
    return od >= s.size() ? std::string_view{} : s.substr(od, duz);
}

// The two kinds as a pass sees them: an entry line's times as numbers, where
// its text part begins, and the frame part of a line with other times.
struct srt_vremena {
    static constexpr i128 najmanje = 0, najvise = srt_najkasnije_ms;
    static void citaj(std::string_view red, std::int64_t& a, std::int64_t& b, std::size_t& tekst_od)
    {
        a = srt_u_ms(srt_zapis_u_vreme(deo(red, 0, 9)));
        b = srt_u_ms(srt_zapis_u_vreme(deo(red, 10, 9)));
        tekst_od = std::min<std::size_t>(red.size(), 20);
    }
    static void pisi(std::int64_t a, std::int64_t b, std::string& izlaz)
    {
        srt_napisi_red_u(Tsrt_red{nullptr, srt_iz_ms(a), srt_iz_ms(b)}, izlaz);
    }
};

struct sub_vremena {
    static constexpr i128 najmanje = sub_najmanji_frejm, najvise = sub_najveci_frejm;
    static void citaj(std::string_view red, std::int64_t& a, std::int64_t& b, std::size_t& tekst_od)
    {
        Tsub_frejmovi f = sub_procitaj_frejmove(red);
        a = f.pocetak;
        b = f.kraj;
        tekst_od = f.tekst_od;
    }
    static void pisi(std::int64_t a, std::int64_t b, std::string& izlaz)
    {
        sub_napisi_red_u(Tsub_red{nullptr, static_cast<std::int32_t>(a), static_cast<std::int32_t>(b)}, izlaz);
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

// The progress display follows a pass as a whole percent, told only when
// the percent changes, so a million entries cost a hundred updates.
class progres {
public:
    explicit progres(long long n) : n_(n) {}
    void posle(long long i)
    {
        if ((i & 1023) != 0 && i != n_)
            return;
        int p = zaokruzen_procenat(i, n_);
        if (p != poslednji_)
            postavi_progres(poslednji_ = p);
    }

private:
    long long n_;
    int poslednji_ = -1;
};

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

// Room for the new lines: the old ones' bytes and a little for frames that
// grow by a digit, so the new block is not reallocated while it fills.
skladiste_linija novo_skladiste(const lista_linija& l)
{
    skladiste_linija s;
    s.rezervisi(static_cast<std::size_t>(l.broj()), l.bajtova() + 2 * static_cast<std::size_t>(l.broj()) + 64);
    return s;
}

// Entries from index `od` on get both times through `novo` (an exact
// result, held here at the kind's limits).
template <class V, class F>
Tishod_vremena prepisi(int od, F novo)
{
    lista_linija& l = kontrole().linije;
    const int n = l.broj();
    skladiste_linija nove = novo_skladiste(l);
    Tishod_vremena ishod;
    progres pr(n);
    std::string red;
    for (int i = 0; i < n; ++i) {
        std::string_view stari = l.pogled(i);
        std::int64_t a = 0, b = 0;
        std::size_t tekst_od = 0;
        bool promenjen = false;
        if (i >= od) {
            V::citaj(stari, a, b, tekst_od);
            bool zadrzan = false;
            std::int64_t na = u_granicama<V>(novo(a), zadrzan);
            std::int64_t nb = u_granicama<V>(novo(b), zadrzan);
            ishod.zadrzano += zadrzan;
            if (na != a || nb != b) {
                V::pisi(na, nb, red);
                std::string_view tekst = stari.substr(tekst_od);
                if (red.size() + tekst.size() > najduza_stavka)
                    throw predugacak(i + 1);
                red.append(tekst);
                nove.dodaj(red);
                ++ishod.promenjeno;
                promenjen = true;
            }
        }
        if (!promenjen)
            nove.dodaj(stari);
        pr.posle(i + 1);
    }
    l.zameni_sve(std::move(nove));
    return ishod;
}

template <class V>
Tishod_vremena pomeri(std::int64_t pomak, std::int32_t od_pozicije)
{
    const int n = broj_redova();
    if (!(n == 0 && od_pozicije == 1))
        proveri_poziciju(od_pozicije, n);
    return prepisi<V>(od_pozicije - 1, [pomak](std::int64_t t) { return i128{t} + pomak; });
}

template <class V>
std::int64_t pocetak_unosa(std::int32_t k)
{
    std::int64_t a, b;
    std::size_t t;
    V::citaj(kontrole().linije.pogled(k - 1), a, b, t);
    return a;
}

// Every entry takes part, those outside i..j too: the line through the two
// points is the one correction for the whole film. The new starts must keep
// the order of the old ones, so no entry turns round and none collapses.
template <class V>
Tishod_vremena sinhronizuj(std::int32_t i, std::int64_t a2, std::int32_t j, std::int64_t b2)
{
    const int n = broj_redova();
    proveri_poziciju(i, n);
    proveri_poziciju(j, n);
    if (i == j)
        throw greska("Za sinhronizaciju su potrebna dva razlicita unosa");
    const std::int64_t a = pocetak_unosa<V>(i), b = pocetak_unosa<V>(j);
    if (a == b)
        throw greska("Unosi " + std::to_string(i) + " i " + std::to_string(j) +
                     " pocinju u isto vreme: po njima se ne moze sinhronizovati");
    if ((b2 - a2 > 0) != (b - a > 0) || a2 == b2)
        throw greska("Nova vremena moraju biti u istom redosledu kao stara: unos " + std::to_string(a < b ? i : j) +
                     " pocinje pre unosa " + std::to_string(a < b ? j : i) + ", pa mu i novo vreme mora biti ranije");
    const i128 imenilac = i128{b} - a, nagib = i128{b2} - a2;
    return prepisi<V>(0, [=](std::int64_t t) {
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

Tishod_vremena srt_pomeri_vremena(std::int64_t pomak_ms, std::int32_t od_pozicije)
{
    return pomeri<srt_vremena>(pomak_ms, od_pozicije);
}

Tishod_vremena sub_pomeri_vremena(std::int64_t pomak_frejmova, std::int32_t od_pozicije)
{
    return pomeri<sub_vremena>(pomak_frejmova, od_pozicije);
}

Tishod_vremena srt_sinhronizuj(std::int32_t i, std::int64_t novo_i, std::int32_t j, std::int64_t novo_j)
{
    return sinhronizuj<srt_vremena>(i, novo_i, j, novo_j);
}

Tishod_vremena sub_sinhronizuj(std::int32_t i, std::int64_t novo_i, std::int32_t j, std::int64_t novo_j)
{
    return sinhronizuj<sub_vremena>(i, novo_i, j, novo_j);
}

Tishod_vremena sub_promeni_broj_frejmova(Tbroj_frejmova r1, Tbroj_frejmova r2)
{
    // f * (p2/q2) / (p1/q1)
    const i128 brojilac = i128{r2.brojilac} * r1.imenilac, imenilac = i128{r2.imenilac} * r1.brojilac;
    return prepisi<sub_vremena>(0, [=](std::int64_t f) { return zaokruzen_kolicnik(f * brojilac, imenilac); });
}

// frame = ms * r / 1000
Tishod_vremena srt_u_sub(Tbroj_frejmova r)
{
    Tkontrole_editora& k = kontrole();
    lista_linija& l = k.linije;
    const int n = l.broj();
    skladiste_linija nove = novo_skladiste(l);
    Tishod_vremena ishod;
    progres pr(n);
    std::string red;
    const i128 brojilac = r.brojilac, imenilac = i128{r.imenilac} * 1000;
    for (int i = 0; i < n; ++i) {
        Tsrt_red s = srt_procitaj_red(l.pogled(i));
        bool zadrzan = false;
        std::int64_t a = u_granicama<sub_vremena>(zaokruzen_kolicnik(srt_u_ms(s.pocetak) * brojilac, imenilac),
                                                  zadrzan);
        std::int64_t b = u_granicama<sub_vremena>(zaokruzen_kolicnik(srt_u_ms(s.kraj) * brojilac, imenilac), zadrzan);
        ishod.zadrzano += zadrzan;
        try {
            sub_napisi_red_u(Tsub_red{s.tekst, static_cast<std::int32_t>(a), static_cast<std::int32_t>(b)}, red);
        } catch (const greska_duzine&) {
            throw predugacak(i + 1);
        }
        nove.dodaj(red);
        pr.posle(i + 1);
    }
    l.zameni_sve(std::move(nove));
    ishod.promenjeno = n;
    prenesi_pozicije(k.lista_pozicijasrt, k.lista_pozicijasub, n);
    return ishod;
}

// ms = frame * 1000 / r
Tishod_vremena sub_u_srt(Tbroj_frejmova r)
{
    Tkontrole_editora& k = kontrole();
    lista_linija& l = k.linije;
    const int n = l.broj();
    skladiste_linija nove = novo_skladiste(l);
    Tishod_vremena ishod;
    progres pr(n);
    std::string red;
    const i128 brojilac = i128{r.imenilac} * 1000, imenilac = r.brojilac;
    for (int i = 0; i < n; ++i) {
        Tsub_red s = sub_procitaj_red(l.pogled(i));
        bool zadrzan = false;
        std::int64_t a = u_granicama<srt_vremena>(zaokruzen_kolicnik(s.pocetak * brojilac, imenilac), zadrzan);
        std::int64_t b = u_granicama<srt_vremena>(zaokruzen_kolicnik(s.kraj * brojilac, imenilac), zadrzan);
        ishod.zadrzano += zadrzan;
        try {
            srt_napisi_red_u(Tsrt_red{s.tekst, srt_iz_ms(a), srt_iz_ms(b)}, red);
        } catch (const greska_duzine&) {
            throw predugacak(i + 1);
        }
        nove.dodaj(red);
        pr.posle(i + 1);
    }
    l.zameni_sve(std::move(nove));
    ishod.promenjeno = n;
    prenesi_pozicije(k.lista_pozicijasub, k.lista_pozicijasrt, n);
    return ishod;
}
