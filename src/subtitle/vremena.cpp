// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The editor window's "Vremena" menu: the timing tools over the open
// document, each through its small dialog.
#include "subtitle/subtitle.h"

#include "platforma/vidzeti/fokus.h"
#include "platforma/vidzeti/spisak.h"
#include "platforma/vidzeti/statusna_traka.h"
#include "subtitle/dijalozi_vremena.h"
#include "subtitle/kontrole.h"
#include "un_obavestenje/un_obavestenje.h"
#include "un_vremena/un_vremena.h"

#include <QAction>
#include <QEvent>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>

#include <optional>

namespace {
// Follows the two panels: the menu fits whichever document is shown.
class pratilac_panela : public QObject {
public:
    pratilac_panela(QObject* vlasnik, std::function<void()> promena) : QObject(vlasnik), promena_(std::move(promena)) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show || e->type() == QEvent::Hide)
            promena_();
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> promena_;
};

// The rates typed last, offered again for the rest of the session.
Tbroj_frejmova poslednji_od{24000, 1001};
Tbroj_frejmova poslednji_do{25, 1};
Tbroj_frejmova poslednji_za_pretvaranje{25, 1};
// The rate the open document was last converted or changed to: its current
// rate, offered as such; unknown for a new or opened document.
std::optional<Tbroj_frejmova> frejmovi_dokumenta;

std::int64_t pocetak_unosa(bool srt, std::int32_t k)
{
    return srt ? srt_u_ms(srt_pocetno_vreme(k)) : sub_pocetni_frejm(k);
}
}  // namespace

void Teditor::rasporedi_meni_vremena()
{
    Vremena1 = MainMenu1->addMenu(QStringLiteral("Vremena"));
    Vremena1->setObjectName(QStringLiteral("Vremena1"));
    auto stavka = [this](const char* ime, const char* natpis, void (Teditor::*metod)()) {
        QAction* a = Vremena1->addAction(QString::fromLatin1(natpis));
        a->setObjectName(QString::fromLatin1(ime));
        connect(a, &QAction::triggered, this, rukovalac(metod));
        return a;
    };
    pomeri_vremena1 = stavka("pomeri_vremena1", "Pomeri vremena...", &Teditor::pomeri_vremenaClick);
    sinhronizuj1 = stavka("sinhronizuj1", "Sinhronizuj po dve tacke...", &Teditor::sinhronizujClick);
    promeni_frejmove1 = stavka("promeni_frejmove1", "Promeni broj frejmova...", &Teditor::promeni_frejmoveClick);
    pretvori_u_sub1 = stavka("pretvori_u_sub1", "Pretvori u SUB...", &Teditor::pretvoriClick);
    pretvori_u_srt1 = stavka("pretvori_u_srt1", "Pretvori u SRT...", &Teditor::pretvoriClick);

    pratilac_panela_ = std::make_unique<pratilac_panela>(nullptr, [this] { osvezi_meni_vremena(); });
    grupa_editorsrt->installEventFilter(pratilac_panela_.get());
    grupa_editorsub->installEventFilter(pratilac_panela_.get());
    osvezi_meni_vremena();
    frejmovi_dokumenta.reset();
    posle_novog_dokumenta.push_back([] { frejmovi_dokumenta.reset(); });
}

const Tvrsta_dokumenta* Teditor::otvorena_vrsta() const
{
    if (!grupa_editorsrt->isHidden())
        return &vrsta_srt;
    if (!grupa_editorsub->isHidden())
        return &vrsta_sub;
    return nullptr;
}

// Off without a document; the frame rate belongs to SUB alone, and the
// conversion offered is to the other kind.
void Teditor::osvezi_meni_vremena()
{
    const Tvrsta_dokumenta* v = otvorena_vrsta();
    Vremena1->menuAction()->setEnabled(v != nullptr);
    promeni_frejmove1->setVisible(v != &vrsta_srt);
    pretvori_u_sub1->setVisible(v != &vrsta_sub);
    pretvori_u_srt1->setVisible(v == &vrsta_sub);
    if (!v)
        statusbar->postavi_tekst(3, "");
}

// A pending edit goes into its entry first, as the document commands do it:
// hiding the panel runs the exit of the field that holds the focus.
const Tvrsta_dokumenta* Teditor::vrsta_za_alat()
{
    const Tvrsta_dokumenta* vrsta = otvorena_vrsta();
    if (vrsta) {
        QGroupBox* grupa = panel(*vrsta).grupa;
        sakrij(grupa);
        grupa->show();
    }
    return vrsta;
}

bool Teditor::prihvacen(dijalog_vremena& d, const Tvrsta_dokumenta& vrsta)
{
    if (d.izvrsi())
        return true;
    daj_fokus(panel(vrsta).lista);
    return false;
}

void Teditor::izvrsi_alat(const Tvrsta_dokumenta& vrsta, const std::function<Tishod_vremena()>& alat,
                          const Tvrsta_dokumenta* nova)
{
    // The wait notice tells what goes on and then shows again what it showed.
    const std::string obavestenje = form_obavestenje ? form_obavestenje->tekst() : std::string();
    tekst_obavestenja("Sacekajte: vremena se menjaju");
    pokreni_progres();
    Tishod_vremena ishod;
    try {
        ishod = alat();
    } catch (...) {
        // The document is as it was; the window stays usable.
        zavrsi_progres();
        tekst_obavestenja(obavestenje);
        daj_fokus(panel(vrsta).lista);
        throw;
    }
    zavrsi_progres();
    tekst_obavestenja(obavestenje);

    const Tvrsta_dokumenta& sada = nova ? *nova : vrsta;
    if (nova) {
        // The document is now of the other kind: its panel, and "Zapamti"
        // saves it in that kind.
        sakrij(panel(vrsta).grupa);
        podesi_tip_fajla(nova);
        panel(*nova).grupa->show();
    }
    prikazi_memoriju(broj_redova());
    std::string izvestaj = "Promenjeno unosa: " + std::to_string(ishod.promenjeno) +
                           ", zadrzano na granici: " + std::to_string(ishod.zadrzano);
    // Lines without times were left as they are; the count fits the panel.
    if (ishod.preskoceno > 0)
        izvestaj += ", preskoceno: " + std::to_string(ishod.preskoceno);
    statusbar->postavi_tekst(3, izvestaj);
    // The current entry stays current, its fields refilled.
    const panel_vrste p = panel(sada);
    daj_fokus(p.lista);
    (this->*p.klik)();
}

void Teditor::pomeri_vremenaClick()
{
    const Tvrsta_dokumenta* vrsta = vrsta_za_alat();
    if (!vrsta)
        return;
    const bool srt = vrsta == &vrsta_srt;
    const std::int32_t unosa = broj_redova(), izabran = std::max(vrsta->pozicija(), 1);
    dijalog_pomaka d(this, srt, unosa, izabran, unosa > 0 ? pocetak_unosa(srt, izabran) : 0);
    if (!prihvacen(d, *vrsta))
        return;
    izvrsi_alat(*vrsta, [&] { return srt ? srt_pomeri_vremena(d.pomak, d.od) : sub_pomeri_vremena(d.pomak, d.od); });
}

void Teditor::sinhronizujClick()
{
    const Tvrsta_dokumenta* vrsta = vrsta_za_alat();
    if (!vrsta)
        return;
    const bool srt = vrsta == &vrsta_srt;
    dijalog_sinhronizacije d(this, srt, broj_redova(), vrsta->pozicija(),
                             [srt](std::int32_t k) { return pocetak_unosa(srt, k); });
    if (!prihvacen(d, *vrsta))
        return;
    izvrsi_alat(*vrsta, [&] {
        return srt ? srt_sinhronizuj(d.i, d.novo_i, d.j, d.novo_j) : sub_sinhronizuj(d.i, d.novo_i, d.j, d.novo_j);
    });
}

std::optional<Tbroj_frejmova> Teditor::broj_frejmova_dokumenta() const
{
    return frejmovi_dokumenta;
}

void Teditor::promeni_frejmoveClick()
{
    const Tvrsta_dokumenta* vrsta = otvorena_vrsta();
    if (vrsta != &vrsta_sub)
        return;
    vrsta_za_alat();
    dijalog_frejmova d(this, frejmovi_dokumenta.value_or(poslednji_od), poslednji_do);
    if (!prihvacen(d, *vrsta))
        return;
    poslednji_od = d.r1;
    poslednji_do = d.r2;
    izvrsi_alat(*vrsta, [&] { return sub_promeni_broj_frejmova(d.r1, d.r2); });
    frejmovi_dokumenta = d.r2;
}

void Teditor::pretvoriClick()
{
    const Tvrsta_dokumenta* vrsta = vrsta_za_alat();
    if (!vrsta)
        return;
    const bool u_sub = vrsta == &vrsta_srt;
    dijalog_pretvaranja d(this, u_sub, poslednji_za_pretvaranje);
    if (!prihvacen(d, *vrsta))
        return;
    poslednji_za_pretvaranje = d.r;
    izvrsi_alat(
        *vrsta, [&] { return u_sub ? srt_u_sub(d.r) : sub_u_srt(d.r); }, u_sub ? &vrsta_sub : &vrsta_srt);
    frejmovi_dokumenta = d.r;
}
