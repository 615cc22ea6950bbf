// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The rules over the entry list: measuring an entry, and the problems of
// each entry against its neighbours.
#include "platforma/liste.h"
#include "un_provera/un_provera.h"
#include "un_srt/un_srt.h"
#include "un_str/un_str.h"
#include "un_sub/un_sub.h"

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

namespace {
using i128 = __int128;

// A non-negative result of the direct conversion is used as it stands. A negative one stands for
// no answer, and the text then goes the longer way, through a time value and back to milliseconds.
std::int64_t srt_ms(std::string_view zapis)
{
    if (const std::int32_t ms = srt_zapis_u_ms(zapis); ms >= 0)
        return ms;
    return srt_u_ms(srt_zapis_u_vreme(zapis));
}

// Saturates instead of wrapping, so a time beyond 32 bits stays at the far end of the range and
// still compares as very late or very early.
std::int32_t u_32(std::int64_t v)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// Writes hundredths with exactly two decimals: 1850 gives "18.50" and -5 gives "-0.05". The sign
// is taken off first, because the remainder of a negative number is negative and would not make a
// digit.
std::string u_decimale(i128 stotine)
{
    const bool minus = stotine < 0;
    if (minus)
        stotine = -stotine;
    const auto ceo = static_cast<long long>(stotine / 100);
    const auto ostatak = static_cast<int>(stotine % 100);
    std::string s = (minus ? "-" : "") + std::to_string(ceo) + ".";
    s += static_cast<char>('0' + ostatak / 10);
    s += static_cast<char>('0' + ostatak % 10);
    return s;
}
}  // namespace

Tmere_unosa izmeri(std::string_view red, vrsta_unosa v, kodna_strana ks)
{
    Tmere_unosa m;
    std::string_view tekst;
    if (v == vrsta_unosa::srt) {
        // An SRT entry line has fixed columns: nine characters of start, a separator, nine of end
        // from column 10, another separator, and the text from column 20.
        m.pocetak = u_32(srt_ms(deo(red, 0, 9)));
        m.kraj = u_32(srt_ms(deo(red, 10, 9)));
        tekst = deo(red, 20, std::string_view::npos);
    } else {
        const Tsub_frejmovi f = sub_procitaj_frejmove(red);
        m.pocetak = f.pocetak;
        m.kraj = f.kraj;
        tekst = red.substr(f.tekst_od);
    }
    // An entry line holds at most 4095 bytes: every count fits 16 bits.
    za_linije_teksta(tekst, [&](std::string_view linija) {
        const auto z = static_cast<std::int32_t>(broj_znakova(linija, ks));
        m.znakova = static_cast<std::uint16_t>(m.znakova + z);
        m.najduza_linija = static_cast<std::uint16_t>(std::max<std::int32_t>(m.najduza_linija, z));
        ++m.linija;
        // An entry counts as empty until one of its lines holds something other than a space, so
        // an entry without lines stays empty too.
        if (linija.find_first_not_of(' ') != std::string_view::npos)
            m.prazan = false;
    });
    return m;
}

// ---- the document ----------------------------------------------------------

namespace {
std::int64_t u_64(i128 v)
{
    return static_cast<std::int64_t>(std::clamp<i128>(v, INT64_MIN, INT64_MAX));
}
// a / b rounded down and up, b > 0.
i128 nadole(i128 a, i128 b)
{
    // Integer division cuts toward zero, which is already down for a >= 0. A negative a is
    // therefore rounded up in magnitude: -7 / 2 gives -4, not -3.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
i128 nagore(i128 a, i128 b)
{
    return -nadole(-a, b);
}
}  // namespace

// Only the settings and boundaries change here. Problems already found keep their old masks until
// proveri runs again.
void provera_dokumenta::postavi(vrsta_unosa v, kodna_strana ks, const Tpodesavanja_provere& p)
{
    vrsta_ = v;
    ks_ = ks;
    pod_ = p;
    const i128 b = p.fps.brojilac, q = p.fps.imenilac;
    const i128 frejmova = p.granica(pravilo::mali_razmak), najkrace = p.granica(pravilo::prekratko),
               najduze = p.granica(pravilo::predugo);
    // Rounding up keeps the strict comparison exact in whole ms. Two frames at 25/1 are 80 ms, so
    // a gap of 79 breaks the rule and 80 does not; at 24000/1001 they are 83.4 ms, and the
    // boundary becomes 84.
    if (v == vrsta_unosa::srt) {
        // A gap of g ms is under k frames when g * b < k * 1000 * q.
        granice_.razmak = u_64(nagore(frejmova * 1000 * q, b));
        granice_.najkrace = u_64(najkrace);
        granice_.najduze = u_64(najduze);
        granice_.po_znaku = 1000;
        granice_.po_trajanju = 1;
    } else {
        // d frames are d * 1000 * q / b ms: under m ms when d * 1000 * q < m * b.
        granice_.razmak = u_64(frejmova);
        // The minimum rounds up and the maximum down, as the tests are d < najkrace and d >
        // najduze. At 25/1, 833 ms is 20.8 frames, so 21 is the shortest that passes; at
        // 24000/1001, 7000 ms is 167.8 frames, so 168 is already too long.
        granice_.najkrace = u_64(nagore(najkrace * b, 1000 * q));
        granice_.najduze = u_64(nadole(najduze * b, 1000 * q));
        granice_.po_znaku = p.fps.brojilac;
        granice_.po_trajanju = p.fps.imenilac;
    }
    ukljuceno_ = 0;
    for (int k = 0; k < broj_pravila; ++k)
        if (p.ukljuceno[static_cast<std::size_t>(k)])
            ukljuceno_ |= static_cast<std::uint16_t>(1u << k);
}

std::uint16_t provera_dokumenta::problemi_od(const Tmere_unosa* prethodni, const Tmere_unosa& m,
                                             const Tmere_unosa* sledeci) const
{
    const Tgranice& g = granice_;
    std::uint16_t maska = 0;
    if (m.kraj < m.pocetak)
        maska |= bit(pravilo::kraj_pre_pocetka);
    // Equal starts are in order; only an earlier start breaks the rule.
    if (prethodni && m.pocetak < prethodni->pocetak)
        maska |= bit(pravilo::van_redosleda);
    if (sledeci) {
        if (m.kraj > sledeci->pocetak)
            maska |= bit(pravilo::preklapanje);
        // Widened before subtracting, since the difference of two 32-bit times may not fit 32
        // bits. An overlap makes the gap negative, so one entry never gets both rule 3 and rule 4;
        // an end exactly on the next start is a gap of 0.
        const std::int64_t razmak = std::int64_t{sledeci->pocetak} - m.kraj;
        if (razmak >= 0 && razmak < g.razmak)
            maska |= bit(pravilo::mali_razmak);
    }
    // An end before the start is reported by rule 1 alone; its negative duration would otherwise
    // pass for too short as well. A zero duration is still tested for length but has no reading
    // speed.
    if (m.kraj >= m.pocetak) {
        const std::int64_t trajanje = std::int64_t{m.kraj} - m.pocetak;
        if (trajanje < g.najkrace)
            maska |= bit(pravilo::prekratko);
        if (trajanje > g.najduze)
            maska |= bit(pravilo::predugo);
        // characters * 1000 > cps * duration in ms
        if (trajanje > 0 &&
            i128{m.znakova} * g.po_znaku > i128{pod_.granica(pravilo::brzina_citanja)} * trajanje * g.po_trajanju)
            maska |= bit(pravilo::brzina_citanja);
    }
    if (m.najduza_linija > pod_.granica(pravilo::duga_linija))
        maska |= bit(pravilo::duga_linija);
    if (m.linija > pod_.granica(pravilo::previse_linija))
        maska |= bit(pravilo::previse_linija);
    if (m.prazan)
        maska |= bit(pravilo::prazan_unos);
    // Every rule is tested regardless of the settings, and those switched off are dropped here.
    return maska & ukljuceno_;
}

// Reads the line through linije_, which is null until proveri has run.
Tmere_unosa provera_dokumenta::mere(std::size_t i) const
{
    return izmeri(linije_->pogled(static_cast<int>(i)), vrsta_, ks_);
}

std::uint16_t provera_dokumenta::nadji_probleme(std::size_t i) const
{
    const Tmere_unosa m = mere(i);
    Tmere_unosa pre, posle;
    if (i > 0)
        pre = mere(i - 1);
    // The last entry is known by the size of problemi_, so that array must already have the list's
    // length when this runs.
    if (i + 1 < problemi_.size())
        posle = mere(i + 1);
    return problemi_od(i > 0 ? &pre : nullptr, m, i + 1 < problemi_.size() ? &posle : nullptr);
}

namespace {
constexpr std::size_t najvise_delova = 8;

// Runs f(od, do_, k) over [0, n) in parts k = 0, 1, ... (at most
// najvise_delova) at once; a small list in one.
template <class F>
void u_delovima(std::size_t n, F&& f)
{
    constexpr std::size_t najmanji_deo = 1u << 16;
    // hardware_concurrency may answer 0, hence the floor of 1. The last bound gives one part per
    // 65536 entries begun: 100000 entries make at most two parts, and an empty list makes none and
    // takes the branch below.
    const std::size_t niti = std::min<std::size_t>(
        {najvise_delova, std::max(1u, std::thread::hardware_concurrency()), (n + najmanji_deo - 1) / najmanji_deo});
    if (niti <= 1) {
        f(std::size_t{0}, n, std::size_t{0});
        return;
    }
    std::vector<std::thread> ostale;
    const std::size_t deo = (n + niti - 1) / niti;
    for (std::size_t t = 1; t < niti; ++t)
        ostale.emplace_back([f, t, deo, n] { f(std::min(n, t * deo), std::min(n, (t + 1) * deo), t); });
    // The calling thread does part 0 itself, then waits for the others, because the callables hold
    // pointers into the caller's stack frame.
    f(std::size_t{0}, std::min(n, deo), std::size_t{0});
    for (std::thread& t : ostale)
        t.join();
}
}  // namespace

// Each part measures its entries once, walking with the previous and the
// next entry's measures at hand.
void provera_dokumenta::proveri(const lista_linija& linije, std::vector<std::int32_t>* sa_problemima_izlaz)
{
    linije_ = &linije;
    const std::size_t n = static_cast<std::size_t>(linije.broj());
    problemi_.oslobodi();
    problemi_.otvori(0, n);
    // Faulted in here, at once: threads faulting in the same fresh pages
    // wait for each other.
    if (n > 0)
        std::memset(problemi_.data(), 0, n * sizeof(std::uint16_t));
    const vrsta_unosa v = vrsta_;
    const kodna_strana ks = ks_;
    std::uint16_t* problemi = problemi_.data();
    // Everything by value: a part that read through references into this
    // stack frame would share its cache lines with the part run here.
    const lista_linija* lista = &linije;
    // Each part counts its entries with problems; a second pass over the
    // problems alone lists them, each part from its own offset.
    std::size_t po_delu[najvise_delova] = {};
    // Capturing the array itself by value would give each part its own copy; through the pointer
    // they all write to the one read below.
    std::size_t* brojevi = po_delu;
    u_delovima(n, [this, lista, n, v, ks, problemi, brojevi](std::size_t od, std::size_t do_, std::size_t k) {
        // With an empty list the single part is 0 to 0, and measuring entry od would read a line
        // that does not exist.
        if (od >= do_)
            return;
        auto meri = [lista, v, ks](std::size_t i) { return izmeri(lista->pogled(static_cast<int>(i)), v, ks); };
        Tmere_unosa pre, m = meri(od), posle;
        if (od > 0)
            pre = meri(od - 1);
        std::size_t sa_problemima = 0;
        for (std::size_t i = od; i < do_; ++i) {
            // Compared with n, not do_: the last entry of a part still needs its neighbour from
            // the next part. Both neighbours across a seam are only read, and each part writes
            // just its own range of problemi.
            const bool ima_sledeci = i + 1 < n;
            if (ima_sledeci)
                posle = meri(i + 1);
            problemi[i] = problemi_od(i > 0 ? &pre : nullptr, m, ima_sledeci ? &posle : nullptr);
            sa_problemima += problemi[i] != 0;
            pre = m;
            m = posle;
        }
        brojevi[k] = sa_problemima;
    });
    // Running sums of the counts: parts with 3, 0 and 2 problems start at 0, 3 and 3, and the last
    // sum is the total.
    std::size_t od_dela[najvise_delova + 1] = {};
    for (std::size_t k = 0; k < najvise_delova; ++k)
        od_dela[k + 1] = od_dela[k] + po_delu[k];
    sa_problemima_ = od_dela[najvise_delova];
    if (!sa_problemima_izlaz)
        return;
    sa_problemima_izlaz->resize(sa_problemima_);
    std::int32_t* izlaz = sa_problemima_izlaz->data();
    const std::size_t* pocetak_dela = od_dela;
    // The offsets hold only if this pass is split as the first one was, so it gets the same n. As
    // parts follow one another in the list, the output is ascending without sorting.
    u_delovima(n, [problemi, izlaz, pocetak_dela](std::size_t od, std::size_t do_, std::size_t k) {
        std::int32_t* u = izlaz + pocetak_dela[k];
        for (std::size_t i = od; i < do_; ++i)
            if (problemi[i])
                *u++ = static_cast<std::int32_t>(i);
    });
}

// Here do_ is included in the range, unlike in proveri.
void provera_dokumenta::osvezi_probleme(std::size_t od, std::size_t do_)
{
    // With no entries, size() - 1 below would wrap around to a huge index.
    if (problemi_.size() == 0)
        return;
    do_ = std::min(do_, problemi_.size() - 1);
    for (std::size_t i = od; i <= do_; ++i)
        problemi_[i] = nadji_probleme(i);
}

// The list must already hold the new line, since the measures are read from it. The 0 only makes
// room, and is replaced at once along with the masks on either side.
void provera_dokumenta::umetnut(std::size_t i)
{
    problemi_.umetni(i, 0);
    osvezi_probleme(i == 0 ? 0 : i - 1, i + 1);
}

void provera_dokumenta::obrisan(std::size_t i)
{
    problemi_.obrisi(i);
    // Index i now holds the entry that followed the deleted one, and it has a new predecessor. If
    // the last entry went, the range is cut back to the one before it.
    osvezi_probleme(i == 0 ? 0 : i - 1, i);
}

void provera_dokumenta::promenjen(std::size_t i)
{
    osvezi_probleme(i == 0 ? 0 : i - 1, i + 1);
}

// ---- values ----------------------------------------------------------------

std::string tekst_trajanja(std::int64_t t, vrsta_unosa v)
{
    return std::to_string(t) + (v == vrsta_unosa::srt ? " ms" : " fr");
}

// For example, 37 characters in 2000 ms are 37 * 100000 / 2000 = 1850 hundredths, or "18.50"; 50
// frames at 25/1 give the same.
std::string tekst_brzine(std::int64_t znakova, std::int64_t trajanje, vrsta_unosa v, Tbroj_frejmova fps)
{
    // Characters per second, in hundredths: znakova * 1000 / ms for SRT,
    // znakova * rate / frames for SUB.
    const i128 stotine = v == vrsta_unosa::srt
                             ? zaokruzen_kolicnik(i128{znakova} * 100'000, trajanje)
                             : zaokruzen_kolicnik(i128{znakova} * 100 * fps.brojilac, i128{trajanje} * fps.imenilac);
    return u_decimale(stotine);
}

// Ask only for a rule the entry breaks: the order, overlap and gap cases read a neighbour without
// checking that there is one, and the reading speed divides by the duration.
std::string provera_dokumenta::vrednost(std::size_t i, pravilo p) const
{
    const Tmere_unosa m = mere(i);
    switch (p) {
    case pravilo::kraj_pre_pocetka:
    case pravilo::prekratko:
    case pravilo::predugo: return tekst_trajanja(m.kraj - m.pocetak, vrsta_);
    // Negative by nature: a start of 5000 after one of 6000 gives "-1000 ms".
    case pravilo::van_redosleda: return tekst_trajanja(m.pocetak - mere(i - 1).pocetak, vrsta_);
    case pravilo::preklapanje: return tekst_trajanja(m.kraj - mere(i + 1).pocetak, vrsta_);
    case pravilo::mali_razmak: return tekst_trajanja(mere(i + 1).pocetak - m.kraj, vrsta_);
    case pravilo::brzina_citanja:
        return tekst_brzine(m.znakova, m.kraj - m.pocetak, vrsta_, pod_.fps) + " CPS, " + std::to_string(m.znakova) +
               " zn / " + tekst_trajanja(m.kraj - m.pocetak, vrsta_);
    case pravilo::duga_linija: return std::to_string(m.najduza_linija) + " zn";
    case pravilo::previse_linija: return std::to_string(m.linija) + " lin";
    case pravilo::prazan_unos: return std::to_string(m.znakova) + " zn";
    }
    return {};
}
