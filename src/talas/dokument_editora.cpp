// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "talas/dokument_editora.h"

#include "platforma/vidzeti/aplikacija.h"
#include "platforma/vidzeti/maskirano_polje.h"
#include "platforma/vidzeti/spisak.h"
#include "subtitle/kontrole.h"
#include "subtitle/subtitle.h"
#include "un_srt/un_srt.h"
#include "un_sub/un_sub.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// Shows the editor's open document to a waveform view as numbered entries with start and end, in
// milliseconds for SRT and in frames for SUB. The times sit in unosi_, filled from the entry lines
// only when asked for: followers on the lists mark them stale or refresh a single row, and the
// reading methods call procitaj first. Edits go the other way, through the editor's own position
// lists and time fields, and come back as list changes.
long long srt_ms(Tsrt_vreme v)
{
    // The time is a fraction of a day, which binary floating point seldom holds exactly, so it is
    // rounded to whole seconds; cutting it off could lose one. 0.5 gives 43200 s, so 43200000 ms
    // before the milliseconds are added.
    return std::llround(v.vreme * 86400.0) * 1000 + v.milisekunde;
}

// Milliseconds as the SRT time field shows them.
std::string srt_prikaz(long long ms)
{
    char b[32];
    // 3723004 gives 01:02:03,004. The hours are not wrapped at 24, so the caller must keep within
    // najveca_jedinica.
    std::snprintf(b, sizeof b, "%02lld:%02lld:%02lld,%03lld", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
    return b;
}

}  // namespace

dokument_editora::dokument_editora(std::function<void()> na_promenu) : na_promenu_(std::move(na_promenu))
{
    Tkontrole_editora& k = kontrole();
    k.linije.dodaj_pratioca(&linije_);
    k.lista_pozicijasrt.dodaj_pratioca(&srt_);
    k.lista_pozicijasub.dodaj_pratioca(&sub_);
    if (editor)
        // The editor keeps its callbacks for good: this one does nothing
        // once the document's view is gone.
        editor->posle_novog_dokumenta.push_back([w = std::weak_ptr<dokument_editora*>(zivot_)] {
            // The document alone owns zivot_, so the lock fails as soon as the document is
            // destroyed.
            if (const auto d = w.lock()) {
                (*d)->zastareo_ = true;
                if ((*d)->na_promenu_)
                    (*d)->na_promenu_();
            }
        });
}

dokument_editora::~dokument_editora()
{
    // The followers are members of this object, so the lists must let go of them before they are
    // destroyed.
    Tkontrole_editora& k = kontrole();
    k.linije.ukloni_pratioca(&linije_);
    k.lista_pozicijasrt.ukloni_pratioca(&srt_);
    k.lista_pozicijasub.ukloni_pratioca(&sub_);
}

void dokument_editora::pratilac::posle_umetanja()
{
    // An inserted row shifts those after it, so all the times go stale; position lists hold no
    // times. The flag is set before the callback, which may read the entries at once.
    if (vremena)
        d->zastareo_ = true;
    if (d->na_promenu_)
        d->na_promenu_();
}

void dokument_editora::pratilac::posle_brisanja()
{
    posle_umetanja();
}

void dokument_editora::pratilac::posle_resetovanja()
{
    posle_umetanja();
}

void dokument_editora::pratilac::promenjena(int i)
{
    // When everything is already stale, the next full read covers this row too.
    if (vremena && !d->zastareo_) {
        // One entry's new line: only its times are read again.
        if (i >= 0 && i < static_cast<int>(d->unosi_.size())) {
            const std::string_view l = kontrole().linije.pogled(i);
            if (d->srt()) {
                d->unosi_[static_cast<std::size_t>(i)] = {srt_ms(srt_pocetak_reda(l)), srt_ms(srt_kraj_reda(l))};
            } else {
                const Tsub_frejmovi f = sub_procitaj_frejmove(l);
                d->unosi_[static_cast<std::size_t>(i)] = {f.pocetak, f.kraj};
            }
        } else {
            // A row outside the stored times means they no longer match the list, so all are read
            // again.
            d->zastareo_ = true;
        }
    }
    if (d->na_promenu_)
        d->na_promenu_();
}

void dokument_editora::pratilac::promenjen_izbor(int)
{
    // The current entry is the one selected in a position list; a selection in the entry list
    // changes nothing here.
    if (!vremena && d->na_promenu_)
        d->na_promenu_();
}

bool dokument_editora::srt() const
{
    return editor && editor->vrsta_dokumenta() == "srt";
}

void dokument_editora::postavi_frejmove(double fps)
{
    // Zero, negative and NaN rates all fall back to 25, which keeps the division in ms_jedinice
    // valid. The stored SUB times are frames and need no new reading.
    fps_ = fps > 0 ? fps : 25;
    if (na_promenu_)
        na_promenu_();
}

void dokument_editora::procitaj() const
{
    if (!zastareo_)
        return;
    const lista_linija& l = kontrole().linije;
    const int n = l.broj();
    unosi_.resize(static_cast<std::size_t>(n));
    const bool s = srt();
    for (int i = 0; i < n; ++i) {
        const std::string_view red = l.pogled(i);
        if (s) {
            unosi_[static_cast<std::size_t>(i)] = {srt_ms(srt_pocetak_reda(red)), srt_ms(srt_kraj_reda(red))};
        } else {
            const Tsub_frejmovi f = sub_procitaj_frejmove(red);
            unosi_[static_cast<std::size_t>(i)] = {f.pocetak, f.kraj};
        }
    }
    zastareo_ = false;
}

int dokument_editora::broj_unosa() const
{
    if (!editor || editor->vrsta_dokumenta().empty())
        return 0;
    procitaj();
    return static_cast<int>(unosi_.size());
}

dokument_talasa::unos dokument_editora::unos_na(int k) const
{
    procitaj();
    // Entries count from 1 and rows from 0: entry 1 is unosi_[0]. A number out of range gives an
    // empty unos.
    if (k < 1 || k > static_cast<int>(unosi_.size()))
        return {};
    return unosi_[static_cast<std::size_t>(k - 1)];
}

int dokument_editora::trenutni() const
{
    if (!editor || editor->vrsta_dokumenta().empty())
        return 0;
    // A list without a selection may report a negative position; the view gets 0, no entry.
    return std::max(0, srt() ? srt_pozicija() : sub_pozicija());
}

void dokument_editora::izaberi(int k)
{
    if (!editor || editor->vrsta_dokumenta().empty())
        return;
    // As a click on the position list: the row, then its handler.
    const bool s = srt();
    (s ? kontrole().lista_pozicijasrt : kontrole().lista_pozicijasub).izaberi(k);
    spisak* lista = s ? editor->lista_pozicijasrt : editor->lista_pozicijasub;
    if (lista->na_klik)
        lista->na_klik();
}

void dokument_editora::postavi_ivicu(int k, long long jedinica, bool pocetak)
{
    // broj_unosa is also 0 when no document is open, so this one test keeps the fields below
    // untouched then.
    if (!editor || k < 1 || k > broj_unosa())
        return;
    // The field's own path: the entry made current, the time typed into
    // its field as a user would, then the field left, so every rule of
    // typing applies.
    izvrsi_bezbedno([&] {
        // The field's exit handler is given no entry number, so the wanted entry has to be current
        // before the time is typed.
        if (trenutni() != k)
            izaberi(k);
        const bool s = srt();
        maskirano_polje* polje = s ? (pocetak ? editor->edit_vreme1srt : editor->edit_vreme2srt)
                                   : (pocetak ? editor->edit_vreme1sub : editor->edit_vreme2sub);
        void (Teditor::*izlaz)() = s ? (pocetak ? &Teditor::edit_vreme1srtExit : &Teditor::edit_vreme2srtExit)
                                     : (pocetak ? &Teditor::edit_vreme1subExit : &Teditor::edit_vreme2subExit);
        // 1500 is typed as 00:00:01,500 for SRT and as 1500 for SUB.
        polje->unesi(s ? srt_prikaz(jedinica) : std::to_string(jedinica));
        (editor->*izlaz)();
        // A field with the focus keeps the colour of one being edited.
        if (polje->hasFocus())
            oboji(polje, clWindow);
    });
}

void dokument_editora::postavi_pocetak(int k, long long jedinica)
{
    postavi_ivicu(k, jedinica, true);
}

void dokument_editora::postavi_kraj(int k, long long jedinica)
{
    postavi_ivicu(k, jedinica, false);
}

double dokument_editora::ms_jedinice() const
{
    // At 25 frames per second one SUB unit lasts 40 ms.
    return srt() ? 1.0 : 1000.0 / fps_;
}

long long dokument_editora::najveca_jedinica() const
{
    // 23:59:59,999 for SRT; the eight digits of the SUB frame field.
    return srt() ? 86'399'999LL : 99'999'999LL;
}
