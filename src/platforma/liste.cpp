// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platforma/liste.h"

#include "platforma/citanje.h"
#include "platforma/fajl.h"
#include "platforma/greske.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

namespace {

// Both kinds of list are written the same way: every line ends in CR LF.
void zapamti_linije(const skladiste_linija& s, const std::string& ime)
{
    izlazni_fajl f(ime);
    for (std::size_t i = 0; i < s.broj(); ++i) {
        f.pisi(s.linija(i));
        f.pisi("\r\n");
    }
    f.zavrsi();
}

}  // namespace

// ---- tekst_linije ----------------------------------------------------------

std::string tekst_linije::linija(int i) const
{
    return std::string(pogled(i));
}

std::string_view tekst_linije::pogled(int i) const
{
    // An index outside the list gives an empty view instead of throwing, so callers may read past
    // either end.
    if (i < 0 || i >= broj())
        return {};
    std::string_view l = s_.linija(static_cast<std::size_t>(i));
    return l.substr(0, std::min(l.size(), najduza_procitana_linija));
}

std::string_view tekst_linije::cela_linija(int i) const
{
    if (i < 0 || i >= broj())
        return {};
    return s_.linija(static_cast<std::size_t>(i));
}

void tekst_linije::umetni(int i, std::string_view s)
{
    // A negative index inserts at the front and one past the end appends: with 5 lines, 99 becomes
    // 5.
    i = std::clamp(i, 0, broj());
    s_.umetni(static_cast<std::size_t>(i), s);
}

void tekst_linije::obrisi(int i)
{
    if (i >= 0 && i < broj())
        s_.obrisi(static_cast<std::size_t>(i));
}

void tekst_linije::postavi(int i, std::string_view s)
{
    if (i >= 0 && i < broj())
        s_.zameni(static_cast<std::size_t>(i), s);
}

void tekst_linije::dodeli(const tekst_linije& drugi)
{
    if (&drugi == this)
        return;
    // The copy is built aside with its lines and bytes counted first, so storage is reserved once
    // and s_ changes only when the copy is complete.
    skladiste_linija novo;
    std::size_t bajtova = 0;
    for (int i = 0; i < drugi.broj(); ++i)
        bajtova += drugi.s_.linija(static_cast<std::size_t>(i)).size();
    novo.rezervisi(static_cast<std::size_t>(drugi.broj()), bajtova);
    for (int i = 0; i < drugi.broj(); ++i)
        novo.dodaj(drugi.s_.linija(static_cast<std::size_t>(i)));
    s_ = std::move(novo);
}

void tekst_linije::postavi_tekst(std::string_view tekst)
{
    // Without a NUL, find gives npos and substr keeps the whole text.
    s_.ucitaj_bajtove(std::string(tekst.substr(0, tekst.find('\0'))));
}

void tekst_linije::ucitaj_iz_fajla(const std::string& ime)
{
    s_.ucitaj_bajtove(procitaj_fajl(ime));
}

void tekst_linije::zapamti_u_fajl(const std::string& ime) const
{
    zapamti_linije(s_, ime);
}

// ---- lista_stavki ----------------------------------------------------------

void lista_stavki::provera(int i) const
{
    if (i < 0 || i >= broj())
        throw greska_liste::van_granica(i);
}

std::string lista_stavki::tekst(int i) const
{
    provera(i);
    return tekst_bez_provere(i);
}

void lista_stavki::izaberi(int i)
{
    // Every index outside the list becomes -1, so izaberi(-1) is the way to clear the selection.
    // Choosing what is already chosen notifies nobody.
    int novi = (i >= 0 && i < broj()) ? i : -1;
    if (novi == izabran_)
        return;
    izabran_ = novi;
    javi([&](posmatrac_liste& p) { p.promenjen_izbor(izabran_); });
}

void lista_stavki::dodaj_pratioca(posmatrac_liste* p)
{
    // Null and repeated pointers are ignored; a second entry would make javi tell the same
    // observer twice.
    if (p && std::find(pratioci_.begin(), pratioci_.end(), p) == pratioci_.end())
        pratioci_.push_back(p);
}

void lista_stavki::ukloni_pratioca(posmatrac_liste* p)
{
    std::erase(pratioci_, p);
}

// The selected item keeps its selection when items come in or go before it.
void lista_stavki::posle_umetanja_na(int i)
{
    // With item 3 selected, an insert at 3 moves the selection to 4, while an insert at 4 leaves
    // it. Observers get no promenjen_izbor for this shift.
    if (izabran_ >= i && izabran_ >= 0)
        ++izabran_;
}

void lista_stavki::posle_brisanja_na(int i)
{
    // Deleting the selected item leaves nothing selected; the neighbour does not inherit the
    // selection. This too goes without promenjen_izbor.
    if (izabran_ == i)
        izabran_ = -1;
    else if (izabran_ > i)
        --izabran_;
}

// ---- lista_linija ----------------------------------------------------------

void lista_linija::proveri_duzinu(std::string_view s)
{
    if (s.size() > najduza_stavka)
        throw greska_duzine::predugacak_red(s.size());
}

std::string_view lista_linija::pogled(int i) const
{
    provera(i);
    return s_.linija(static_cast<std::size_t>(i));
}

void lista_linija::dodaj(std::string_view s)
{
    umetni(broj(), s);
}

void lista_linija::umetni(int i, std::string_view s)
{
    if (i < 0 || i > broj())
        throw greska_liste::van_granica(i);
    // The length is checked before umetanje starts, so a refused line throws before any observer
    // hears pre_umetanja without its matching posle_umetanja.
    proveri_duzinu(s);
    umetanje(i, [&] { s_.umetni(static_cast<std::size_t>(i), s); });
}

void lista_linija::obrisi(int i)
{
    provera(i);
    brisanje(i, [&] { s_.obrisi(static_cast<std::size_t>(i)); });
}

void lista_linija::postavi(int i, std::string_view s)
{
    provera(i);
    proveri_duzinu(s);
    s_.zameni(static_cast<std::size_t>(i), s);
    javi([&](posmatrac_liste& p) { p.promenjena(i); });
}

void lista_linija::izmenjena_na_mestu(int i, std::size_t duzina)
{
    provera(i);
    // The minimum with the present length means a line can only shrink here; a greater duzina
    // leaves its length as it is.
    s_.skrati(static_cast<std::size_t>(i), std::min(duzina, s_.linija(static_cast<std::size_t>(i)).size()));
    javi([&](posmatrac_liste& p) { p.promenjena(i); });
}

void lista_linija::isprazni()
{
    resetovanje([&] { s_.isprazni(); });
}

void lista_linija::ucitaj_bajtove(std::string&& sadrzaj)
{
    // Loading goes into a separate store, so an unreadable file or an overlong line throws while
    // s_ still holds the old content.
    skladiste_linija novo;
    const std::size_t i = novo.ucitaj_bajtove(std::move(sadrzaj), najduza_stavka);
    preuzmi_ucitano(std::move(novo), i);
}

void lista_linija::ucitaj_tekst_fajla(const std::string& ime)
{
    skladiste_linija novo;
    const std::size_t i = ucitaj_tekst(novo, ime, najduza_stavka);
    preuzmi_ucitano(std::move(novo), i);
}

void lista_linija::preuzmi_ucitano(skladiste_linija&& novo, std::size_t i)
{
    // The message names the line, so the user can find it in the file.
    if (i != SIZE_MAX)
        throw greska_duzine("Red " + std::to_string(i + 1) + " datoteke je predugacak: " +
                            std::to_string(novo.linija(i).size()) + " znakova, a najvise je 4095");
    // The old lines go with `staro`, buffers and all: moved into, a string
    // whose new value is short keeps its old buffer (a whole file's bytes).
    resetovanje([&] {
        skladiste_linija staro = std::move(s_);
        s_ = std::move(novo);
    });
}

void lista_linija::zameni_sve(skladiste_linija&& novo)
{
    for (std::size_t i = 0; i < novo.broj(); ++i)
        proveri_duzinu(novo.linija(i));
    // resetovanje clears the selection, so the index is kept here and chosen again afterwards. If
    // 7 was selected and only 5 lines came in, izaberi turns it into -1.
    const int bio = izabran();
    // The old lines go with `staro`, buffers and all: moved into, a string
    // whose new value is short keeps its old buffer (a whole file's bytes).
    resetovanje([&] {
        skladiste_linija staro = std::move(s_);
        s_ = std::move(novo);
    });
    izaberi(bio);
}

void lista_linija::ucitaj_iz_fajla(const std::string& ime)
{
    ucitaj_bajtove(procitaj_fajl(ime));
}

void lista_linija::zapamti_u_fajl(const std::string& ime) const
{
    zapamti_linije(s_, ime);
}

void lista_linija::pocni_punjenje()
{
    // Existing lines stay, and the fill appends to them. Observers hear nothing more until
    // zavrsi_punjenje sends the matching posle_resetovanja, so each start needs that call.
    javi([&](posmatrac_liste& p) { p.pre_resetovanja(); });
    puni_se_ = true;
}

void lista_linija::dodaj_pri_punjenju(std::string_view s)
{
    // Outside a fill the line takes the ordinary path, with a notice of its own.
    if (!puni_se_) {
        dodaj(s);
        return;
    }
    proveri_duzinu(s);
    s_.dodaj(s);
}

void lista_linija::zavrsi_novu()
{
    proveri_duzinu(s_.nova());
    if (puni_se_) {
        s_.zavrsi_novu();
        return;
    }
    // nova() is a view into the storage, so the text is copied before the open line is dropped. It
    // then goes through dodaj, which tells the observers.
    const std::string red(s_.nova());
    s_.odbaci_novu();
    dodaj(red);
}

void lista_linija::zavrsi_punjenje()
{
    if (!puni_se_)
        return;
    puni_se_ = false;
    s_.stegni();
    javi([&](posmatrac_liste& p) { p.posle_resetovanja(); });
}

// ---- lista_pozicija --------------------------------------------------------

namespace {
// The top bit separates the two kinds of code: clear for a number itself, set for an index into
// ostali_.
constexpr std::uint32_t drugi_tekst = 0x80000000u;

// The number whose u_tekst is exactly s, or 0 when s is no such text.
std::uint32_t kanonski_broj(std::string_view s)
{
    // A leading zero is refused because "007" would read back as "7". Ten digits are enough for
    // 2147483647, the largest number kept as a code.
    if (s.empty() || s.size() > 10 || s[0] < '1' || s[0] > '9')
        return 0;
    std::uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return 0;
        v = v * 10 + static_cast<std::uint64_t>(c - '0');
    }
    // "2147483648" passes the digit checks but would collide with the top bit, so it is kept as
    // text.
    return v < drugi_tekst ? static_cast<std::uint32_t>(v) : 0;
}
}  // namespace

std::uint32_t lista_pozicija::kod(std::string_view s)
{
    if (s.empty())
        return 0;
    if (std::uint32_t b = kanonski_broj(s))
        return b;
    // Entries are only appended, even for a text seen before, and stay when their item goes,
    // because codes hold positions in this vector. Only isprazni clears it.
    ostali_.emplace_back(s);
    return drugi_tekst | static_cast<std::uint32_t>(ostali_.size() - 1);
}

std::string lista_pozicija::tekst_bez_provere(int i) const
{
    const std::size_t j = static_cast<std::size_t>(i);
    // With one blank item in kodovi_ and a run 1..5, item 3 lies past kodovi_ and gives 1 + (3 -
    // 1) = 3.
    std::uint32_t k = j < kodovi_.size() ? kodovi_[j] : rep_od_ + static_cast<std::uint32_t>(j - kodovi_.size());
    if (k == 0)
        return {};
    if (k & drugi_tekst)
        return ostali_[k & ~drugi_tekst];
    char bafer[12];
    auto r = std::to_chars(bafer, bafer + sizeof bafer, k);
    return std::string(bafer, r.ptr);
}

void lista_pozicija::razvij_do(std::size_t i)
{
    if (i <= kodovi_.size())
        return;
    // Moves the first k numbers of the run into kodovi_. With one blank item and the run 1..5,
    // razvij_do(3) pushes 1 and 2 and leaves the run 3..5. The caller keeps i within broj(), or
    // rep_n_ would wrap below zero.
    const std::size_t k = i - kodovi_.size();
    kodovi_.rezervisi(kodovi_.size() + k);
    for (std::size_t j = 0; j < k; ++j)
        kodovi_.push_back(rep_od_ + static_cast<std::uint32_t>(j));
    rep_od_ += static_cast<std::uint32_t>(k);
    rep_n_ -= k;
}

std::size_t lista_pozicija::zauzeto() const
{
    std::size_t n = kodovi_.kapacitet() * sizeof(std::uint32_t) + ostali_.capacity() * sizeof(std::string);
    for (const std::string& s : ostali_)
        n += s.capacity();
    return n;
}

void lista_pozicija::dodaj(std::string_view s)
{
    umetni(broj(), s);
}

void lista_pozicija::umetni(int i, std::string_view s)
{
    if (i < 0 || i > broj())
        throw greska_liste::van_granica(i);
    const std::uint32_t k = kod(s);
    umetanje(i, [&] {
        // Appending "6" after the run 1..5 only lengthens it. Appending "9" takes the other
        // branch, which unfolds the whole run first.
        if (i == broj() && rep_n_ > 0 && (k & drugi_tekst) == 0 && k == rep_od_ + rep_n_) {
            ++rep_n_;  // the run goes on
        } else {
            razvij_do(static_cast<std::size_t>(i));
            kodovi_.umetni(static_cast<std::size_t>(i), k);
        }
    });
}

void lista_pozicija::obrisi(int i)
{
    provera(i);
    const std::size_t j = static_cast<std::size_t>(i);
    brisanje(i, [&] {
        if (j + 1 == kodovi_.size() + rep_n_ && rep_n_ > 0) {
            --rep_n_;  // the run's last number
        } else {
            // After this, item j is either in kodovi_ or the first of the run. Deleting item 3
            // from a blank plus 1..5 unfolds 1 and 2, then the run 3..5 becomes 4..5.
            razvij_do(j);
            if (j < kodovi_.size()) {
                kodovi_.obrisi(j);
            } else {  // the run's first number
                ++rep_od_;
                --rep_n_;
            }
        }
    });
}

void lista_pozicija::postavi(int i, std::string_view s)
{
    provera(i);
    const std::uint32_t k = kod(s);
    // The + 1 brings item i itself into kodovi_, where its code can be overwritten.
    razvij_do(static_cast<std::size_t>(i) + 1);
    kodovi_[static_cast<std::size_t>(i)] = k;
    javi([&](posmatrac_liste& p) { p.promenjena(i); });
}

void lista_pozicija::isprazni()
{
    resetovanje([&] {
        // Codes and texts are dropped together, since a code left behind would point into an
        // emptied ostali_.
        kodovi_.oslobodi();
        rep_od_ = 0;
        rep_n_ = 0;
        ostali_.clear();
    });
}

void lista_pozicija::dodaj_brojeve(int od, int do_)
{
    if (do_ < od)
        return;
    int staro = broj();
    // The rows are announced as one block: 1..5 added to a list of one item gives rows 1 to 5.
    // Appending never moves the selection, so no adjustment follows.
    javi([&](posmatrac_liste& p) { p.pre_umetanja(staro, staro + (do_ - od)); });
    const std::size_t n = static_cast<std::size_t>(do_ - od) + 1;
    if (od < 1) {
        // Labels below 1 have no number code, so the old run is unfolded and the new labels are
        // stored one by one, with "0" and negatives as texts.
        razvij_do(kodovi_.size() + rep_n_);
        kodovi_.rezervisi(kodovi_.size() + n);
        // The wider counter lets the loop end when do_ is the largest int.
        for (long long b = od; b <= do_; ++b)
            kodovi_.push_back(b >= 1 ? static_cast<std::uint32_t>(b) : kod(std::to_string(b)));
    } else {
        // A run 1..5 continues when od is 6. Any other start moves the old run into kodovi_, and a
        // new run begins at od.
        if (rep_n_ > 0 && static_cast<std::uint32_t>(od) != rep_od_ + rep_n_)
            razvij_do(kodovi_.size() + rep_n_);
        if (rep_n_ == 0)
            rep_od_ = static_cast<std::uint32_t>(od);
        rep_n_ += n;
    }
    javi([&](posmatrac_liste& p) { p.posle_umetanja(); });
}
