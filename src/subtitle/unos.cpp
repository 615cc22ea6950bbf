// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The editor window's "Unos" menu: merge and split of entries, find and
// replace. The edits themselves are un_izmene's; this puts their lines in
// through the document's own store, insert and delete, so the lists and
// their observers follow as they follow any edit.
#include "subtitle/subtitle.h"

#include "platforma/greske.h"
#include "platforma/vidzeti/aplikacija.h"
#include "platforma/vidzeti/fokus.h"
#include "platforma/vidzeti/kodna_strana.h"
#include "platforma/vidzeti/meni.h"
#include "platforma/vidzeti/tekstualno_polje.h"
#include "subtitle/dijalog_pretrage.h"
#include "subtitle/kontrole.h"
#include "un_izmene/pretraga.h"
#include "un_izmene/un_izmene.h"

#include <QAction>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTextBlock>

#include <climits>

namespace {
bool pre(int linija1, std::size_t od1, int linija2, std::size_t od2)
{
    return linija1 < linija2 || (linija1 == linija2 && od1 < od2);
}

QString broj(long long n)
{
    return QString::number(n);
}
}  // namespace

void Teditor::rasporedi_meni_unosa()
{
    Unos1 = MainMenu1->addMenu(QStringLiteral("Unos"));
    Unos1->setObjectName(QStringLiteral("Unos1"));
    auto stavka = [this](const char* ime, const char* natpis, const QKeySequence& precica, void (Teditor::*metod)()) {
        QAction* a = Unos1->addAction(QString::fromLatin1(natpis));
        a->setObjectName(QString::fromLatin1(ime));
        a->setShortcut(precica);
        connect(a, &QAction::triggered, this, rukovalac(metod));
        return a;
    };
    spoji1 = stavka("spoji1", "Spoji sa sledecim", QKeySequence(Qt::CTRL | Qt::Key_J), &Teditor::spojiClick);
    podeli1 = stavka("podeli1", "Podeli", QKeySequence(Qt::CTRL | Qt::Key_K), &Teditor::podeliClick);
    Unos1->addSeparator();
    pronadji1 = stavka("pronadji1", "Pronadji...", QKeySequence(Qt::CTRL | Qt::Key_F), &Teditor::pronadjiClick);
    zameni1 = stavka("zameni1", "Zameni...", QKeySequence(Qt::CTRL | Qt::Key_H), &Teditor::zameniClick);
    sledeci1 = stavka("sledeci1", "Pronadji sledeci", QKeySequence(Qt::Key_F3), &Teditor::sledeciClick);
    prethodni1 = stavka("prethodni1", "Pronadji prethodni", QKeySequence(Qt::SHIFT | Qt::Key_F3),
                        &Teditor::prethodniClick);

    for (QMenu* m : {PopupMenu1, PopupMenu2}) {
        m->addSeparator();
        dodaj_stavku(m, QStringLiteral("Spoji sa sledecim"), QIcon(), rukovalac(&Teditor::spojiClick));
        dodaj_stavku(m, QStringLiteral("Podeli"), QIcon(), rukovalac(&Teditor::podeliClick));
    }

    dijalog_pretrage1 = new dijalog_pretrage(this);
    dijalog_pretrage1->na_sledeci = [this] { nadji(true); };
    dijalog_pretrage1->na_prethodni = [this] { nadji(false); };
    dijalog_pretrage1->na_zamenu = [this] { zameni_pogodakClick(); };
    dijalog_pretrage1->na_zamenu_svih = [this] { zameni_sveClick(); };
    // What the last search said, and the match it selected, were about the
    // document before.
    posle_novog_dokumenta.push_back([this] {
        nadjeno_.reset();
        dijalog_pretrage1->postavi_stanje({});
    });
}

tekstualno_polje* Teditor::memo(const Tvrsta_dokumenta& vrsta)
{
    return &vrsta == &vrsta_srt ? edit_memosrt : edit_memosub;
}

void Teditor::spojiClick()
{
    QPointer<QWidget> fokus = trenutna_kontrola(this);
    const Tvrsta_dokumenta* v = vrsta_za_alat();
    if (!v)
        return;
    const std::int32_t p = v->pozicija();
    if (p <= 0)
        return;
    if (p >= broj_redova())
        throw greska("Unos " + std::to_string(p) + " je poslednji: nema sledeceg unosa za spajanje");
    lista_linija& l = kontrole().linije;
    // The whole line is built, and refused when too long, before the
    // document changes; the second entry then goes as "Izbrisi red" takes it.
    const std::string spojen = spoji_unose(*v, l.pogled(p - 1), l.pogled(p));
    l.postavi(p - 1, spojen);
    v->lista().izaberi(p + 1);
    v->izbrisi_red();
    (this->*panel(*v).klik)();
    prikazi_memoriju(broj_redova());
    nadjeno_.reset();
    if (fokus)
        daj_fokus(fokus);
}

void Teditor::podeliClick()
{
    const Tvrsta_dokumenta* v = otvorena_vrsta();
    if (!v)
        return;
    // The line the text cursor is on, read before the pending edit goes in.
    const int kursor = memo(*v)->textCursor().blockNumber();
    QPointer<QWidget> fokus = trenutna_kontrola(this);
    vrsta_za_alat();
    const std::int32_t p = v->pozicija();
    if (p <= 0)
        return;
    const std::optional<std::int64_t> trenutak = trenutak_videa ? trenutak_videa(*v) : std::nullopt;
    lista_linija& l = kontrole().linije;
    const Tpodeljen_unos r = podeli_unos(*v, l.pogled(p - 1), trenutna_kodna_strana(), kursor, trenutak);
    // The second half comes in as "Ubaci novi red" brings a new entry after
    // the current one; the first half stays current.
    l.postavi(p - 1, r.prvi);
    v->ubaci_red();
    l.postavi(p, r.drugi);
    v->lista().izaberi(p);
    (this->*panel(*v).klik)();
    prikazi_memoriju(broj_redova());
    nadjeno_.reset();
    if (fokus)
        daj_fokus(fokus);
}

void Teditor::pronadjiClick()
{
    dijalog_pretrage1->otvori(false);
}

void Teditor::zameniClick()
{
    dijalog_pretrage1->otvori(true);
}

void Teditor::sledeciClick()
{
    if (dijalog_pretrage1->trazi->text().isEmpty())
        dijalog_pretrage1->otvori(false);
    else
        nadji(true);
}

void Teditor::prethodniClick()
{
    if (dijalog_pretrage1->trazi->text().isEmpty())
        dijalog_pretrage1->otvori(false);
    else
        nadji(false);
}

bool Teditor::nadji(bool napred)
{
    const Tvrsta_dokumenta* v = otvorena_vrsta();
    if (!v) {
        dijalog_pretrage1->postavi_stanje(QStringLiteral("Nije otvoren nijedan dokument"));
        return false;
    }
    const pretraga p(dijalog_pretrage1->opcije());
    tekstualno_polje* m = memo(*v);
    // A pending edit goes in first: the search reads the document.
    if (m->izmenjeno()) {
        QPointer<QWidget> fokus = trenutna_kontrola(this);
        vrsta_za_alat();
        if (fokus)
            daj_fokus(fokus);
    }
    const std::int32_t n = broj_redova();
    std::int32_t k = v->pozicija();
    // The search goes on from the field's selection (or its cursor) in the
    // current entry; with no current entry, from the document's edge.
    int sidro_linija = napred ? -1 : INT_MAX;
    std::size_t sidro_od = 0;
    bool ukljucivo = true;
    if (k > 0) {
        const QTextCursor c = m->textCursor();
        const int mesto = c.selectionStart();
        const QTextBlock b = m->document()->findBlock(mesto);
        sidro_linija = b.blockNumber();
        sidro_od = static_cast<std::size_t>(mesto - b.position());
        ukljucivo = napred && !c.hasSelection();
    } else {
        k = napred ? 1 : n;
    }
    const kodna_strana ks = trenutna_kodna_strana();
    const lista_linija& l = kontrole().linije;
    for (std::int32_t korak = 0; korak <= n && n > 0; ++korak) {
        // Forward, past the current entry, the document's own pass leaps to
        // the next entry with a match (after the current one, then from the
        // first up to it).
        if (napred && korak == 1) {
            std::optional<std::int32_t> i = prvi_unos_sa_pogotkom(p, *v, l, ks, k, n);
            if (!i)
                i = prvi_unos_sa_pogotkom(p, *v, l, ks, 0, k);
            if (!i)
                break;
            korak = (*i + 1 - k + n) % n;
            if (korak == 0)
                korak = n;
        }
        const std::int32_t e = napred ? (k - 1 + korak) % n + 1 : ((k - 1 - korak) % n + n) % n + 1;
        const std::vector<Tpogodak_unosa> pogoci = pogoci_unosa(p, *v, l.pogled(e - 1), ks);
        const Tpogodak_unosa* izabran = nullptr;
        for (const Tpogodak_unosa& g : pogoci) {
            bool moze = korak > 0;
            if (korak == 0 && napred) {
                const bool isto = g.linija == sidro_linija && g.mesto.od == sidro_od;
                const bool bio = nadjeno_ && nadjeno_->unos == e && nadjeno_->linija == g.linija &&
                                 nadjeno_->od == g.mesto.od && nadjeno_->duzina == g.mesto.duzina;
                moze = pre(sidro_linija, sidro_od, g.linija, g.mesto.od) || (isto && ukljucivo && !bio);
            } else if (korak == 0) {
                moze = pre(g.linija, g.mesto.od, sidro_linija, sidro_od);
            }
            if (!moze)
                continue;
            izabran = &g;
            if (napred)
                break;
        }
        if (!izabran)
            continue;
        const bool ukrug = korak == n || (napred ? e < k : e > k);
        v->lista().izaberi(e);
        (this->*panel(*v).klik)();
        const QTextBlock b = m->document()->findBlockByNumber(izabran->linija);
        QTextCursor c(b);
        c.setPosition(b.position() + static_cast<int>(izabran->mesto.od));
        c.setPosition(b.position() + static_cast<int>(izabran->mesto.od + izabran->mesto.duzina),
                      QTextCursor::KeepAnchor);
        m->setTextCursor(c);
        m->ensureCursorVisible();
        nadjeno_ = Tnadjeno{e, izabran->linija, izabran->mesto.od, izabran->mesto.duzina};
        QString stanje = QStringLiteral("Unos ") + broj(e);
        if (ukrug)
            stanje += napred ? QStringLiteral(" (nastavljeno od pocetka)") : QStringLiteral(" (nastavljeno od kraja)");
        dijalog_pretrage1->postavi_stanje(stanje);
        return true;
    }
    nadjeno_.reset();
    dijalog_pretrage1->postavi_stanje(QStringLiteral("Nije pronadjeno"));
    return false;
}

void Teditor::zameni_pogodakClick()
{
    const Tvrsta_dokumenta* v = otvorena_vrsta();
    if (!v)
        return;
    tekstualno_polje* m = memo(*v);
    const QTextCursor c = m->textCursor();
    const std::int32_t k = v->pozicija();
    // Only the match the search selected is replaced, while the field still
    // shows it; otherwise the search looks for one first.
    const QTextBlock b = m->document()->findBlock(c.selectionStart());
    if (!nadjeno_ || nadjeno_->unos != k || k <= 0 || m->izmenjeno() || b.blockNumber() != nadjeno_->linija ||
        static_cast<std::size_t>(c.selectionStart() - b.position()) != nadjeno_->od ||
        static_cast<std::size_t>(c.selectionEnd() - c.selectionStart()) != nadjeno_->duzina) {
        nadji(true);
        return;
    }
    const pretraga p(dijalog_pretrage1->opcije());
    const kodna_strana ks = trenutna_kodna_strana();
    lista_linija& l = kontrole().linije;
    const std::string staro(l.pogled(k - 1));
    const Tpogodak_unosa g{nadjeno_->linija, {nadjeno_->od, nadjeno_->duzina}};
    const std::optional<std::string> novo = zameni_u_unosu(p, *v, staro, ks, k, &g);
    if (!novo) {
        nadji(true);
        return;
    }
    // The search goes on right after the replacement.
    const auto duzina_linije = [&](std::string_view red) {
        const std::vector<std::string_view> linije = linije_teksta(*v, red);
        return g.linija < static_cast<int>(linije.size()) ? dekodiraj(linije[g.linija], ks).size() : std::size_t{0};
    };
    const std::size_t posle = g.mesto.od + g.mesto.duzina + duzina_linije(*novo) - duzina_linije(staro);
    l.postavi(k - 1, *novo);
    (this->*panel(*v).klik)();
    nadjeno_.reset();
    const QTextBlock nb = m->document()->findBlockByNumber(g.linija);
    QTextCursor nc(nb);
    nc.setPosition(std::min(nb.position() + static_cast<int>(posle), nb.position() + nb.length() - 1));
    m->setTextCursor(nc);
    if (!nadji(true))
        dijalog_pretrage1->postavi_stanje(QStringLiteral("Zamenjeno; dalje nije pronadjeno"));
}

void Teditor::zameni_sveClick()
{
    const Tvrsta_dokumenta* v = otvorena_vrsta();
    if (!v)
        return;
    const pretraga p(dijalog_pretrage1->opcije());
    if (memo(*v)->izmenjeno())
        vrsta_za_alat();
    const kodna_strana ks = trenutna_kodna_strana();
    lista_linija& l = kontrole().linije;
    const Tbroj_pogodaka b = prebroj_pogotke(p, *v, l, ks);
    if (b.pogodaka == 0) {
        dijalog_pretrage1->postavi_stanje(QStringLiteral("Nije pronadjeno"));
        return;
    }
    if (!pitaj_da_ne("Pogodaka: " + std::to_string(b.pogodaka) + ", u unosa: " + std::to_string(b.unosa) +
                     ". Zameniti ih sve?"))
        return;
    // Every check comes first: a refusal changes nothing.
    const Tbroj_pogodaka z = zameni_u_listi(p, *v, l, ks);
    nadjeno_.reset();
    if (v->pozicija() > 0)
        (this->*panel(*v).klik)();
    dijalog_pretrage1->postavi_stanje(QStringLiteral("Zamenjeno pogodaka: ") + broj(z.pogodaka) +
                                      QStringLiteral(", u unosa: ") + broj(z.unosa));
}
