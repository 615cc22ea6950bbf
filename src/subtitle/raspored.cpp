// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The editor window's construction: its controls taken from the layout,
// their looks and Tab order, the menus, and the window's own events.
#include "subtitle/subtitle.h"

#include "platforma/vidzeti/aplikacija.h"
#include "platforma/vidzeti/dugme.h"
#include "platforma/vidzeti/fokus.h"
#include "platforma/vidzeti/polje_prikaza.h"
#include "platforma/vidzeti/maskirano_polje.h"
#include "platforma/vidzeti/meni.h"
#include "platforma/vidzeti/pismo.h"
#include "platforma/vidzeti/spisak.h"
#include "platforma/vidzeti/statusna_traka.h"
#include "platforma/vidzeti/tekstualno_polje.h"
#include "subtitle/kontrole.h"
#include "subtitle/podesavanja.h"

#include <QActionGroup>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>

// The pictures live in the window library; a static library's resources
// are registered by hand.
static void ucitaj_slike()
{
    Q_INIT_RESOURCE(velmora);
}

Teditor* editor = nullptr;

Teditor::Teditor(QWidget* parent) : glavna_forma(parent)
{
    ucitaj_slike();
    auto* klijent = new QWidget(this);
    setupUi(klijent);
    setCentralWidget(klijent);
    povezi_kontrole();
    postavi_izgled();
    rasporedi_menije();
    rasporedi_meni_vremena();
    rasporedi_meni_videa();
    rasporedi_meni_unosa();
    rasporedi_meni_provere();

    postavi_progres_dokumenta(&progres_);
    // Files dropped anywhere on the window come to eventFilter.
    setAcceptDrops(true);
    qApp->installEventFilter(this);
    // Creating the window runs its creation handler; a failure there is
    // shown and the window is created as usual.
    izvrsi_bezbedno([this] { FormCreate(); });
}

Teditor::~Teditor()
{
    // The controls outlive this part of the window while Qt takes them
    // down, and losing the focus then must not reach the handlers.
    for (QWidget* w : findChildren<QWidget*>()) {
        if (auto* u = dynamic_cast<ucesnik_fokusa*>(w)) {
            u->na_ulaz = nullptr;
            u->na_izlaz = nullptr;
        }
        if (auto* l = dynamic_cast<spisak*>(w))
            l->na_klik = nullptr;
        if (auto* d = dynamic_cast<dugme*>(w))
            d->na_klik = nullptr;
        if (auto* p = dynamic_cast<potvrda*>(w))
            p->na_promenu = nullptr;
    }
    postavi_uslugu_progresa(nullptr);
    if (editor == this)
        editor = nullptr;
}

std::function<void()> Teditor::rukovalac(void (Teditor::*metod)())
{
    return [this, metod] { izvrsi_bezbedno([this, metod] { (this->*metod)(); }); };
}

void Teditor::povezi_kontrole()
{
    Tkontrole_editora& k = kontrole();
    lista_pozicijasrt->povezi(k.lista_pozicijasrt);
    lista_pozicijasub->povezi(k.lista_pozicijasub);
    linije->povezi(k.linije);

    // ---- SRT panel
    lista_pozicijasrt->na_klik = rukovalac(&Teditor::lista_pozicijasrtClick);
    lista_pozicijasrt->na_ulaz = rukovalac(&Teditor::lista_pozicijasrtEnter);
    lista_pozicijasrt->na_izlaz = rukovalac(&Teditor::lista_pozicijasrtExit);
    edit_memosrt->na_ulaz = rukovalac(&Teditor::edit_memosrtEnter);
    edit_memosrt->na_izlaz = rukovalac(&Teditor::edit_memostrExit);
    edit_vreme1srt->na_ulaz = rukovalac(&Teditor::edit_vreme1srtEnter);
    edit_vreme1srt->na_izlaz = rukovalac(&Teditor::edit_vreme1srtExit);
    edit_vreme2srt->na_ulaz = rukovalac(&Teditor::edit_vreme2srtEnter);
    edit_vreme2srt->na_izlaz = rukovalac(&Teditor::edit_vreme2srtExit);
    edit_razlikasrt->na_ulaz = rukovalac(&Teditor::edit_razlikasrtEnter);
    edit_razlikasrt->na_izlaz = rukovalac(&Teditor::edit_razlikasrtExit);
    ubacisrt->na_klik = rukovalac(&Teditor::ubacisrtClick);
    izvrisisrt->na_klik = rukovalac(&Teditor::izbrisisrtClick);
    // The box acts on every change of its state, by the user or by the
    // settings, and not when it is set to the state it already has.
    preskocisrt->na_promenu = rukovalac(&Teditor::preskocisrtClick);

    // ---- SUB panel
    lista_pozicijasub->na_klik = rukovalac(&Teditor::lista_pozicijasubClick);
    lista_pozicijasub->na_ulaz = rukovalac(&Teditor::lista_pozicijasubEnter);
    lista_pozicijasub->na_izlaz = rukovalac(&Teditor::lista_pozicijasubExit);
    edit_memosub->na_ulaz = rukovalac(&Teditor::edit_memosubEnter);
    edit_memosub->na_izlaz = rukovalac(&Teditor::edit_memosubExit);
    edit_vreme1sub->na_ulaz = rukovalac(&Teditor::edit_vreme1subEnter);
    edit_vreme1sub->na_izlaz = rukovalac(&Teditor::edit_vreme1subExit);
    edit_vreme2sub->na_ulaz = rukovalac(&Teditor::edit_vreme2subEnter);
    edit_vreme2sub->na_izlaz = rukovalac(&Teditor::edit_vreme2subExit);
    edit_razlikasub->na_ulaz = rukovalac(&Teditor::edit_razlikasubEnter);
    edit_razlikasub->na_izlaz = rukovalac(&Teditor::edit_razlikasubExit);
    ubacisub->na_klik = rukovalac(&Teditor::ubacisubClick);
    izbrisisub->na_klik = rukovalac(&Teditor::izbrisisubClick);
    preskocisub->na_promenu = rukovalac(&Teditor::preskocisubClick);

    dialog_otvori.na_promenu_foldera = rukovalac(&Teditor::dialog_otvoriFolderChange);
    dialog_otvori.na_zatvaranje = rukovalac(&Teditor::dialog_otvoriClose);
}

void Teditor::postavi_izgled()
{
    setFont(font_prozora(8));
    // Menus, message boxes and file dialogs in the windows' face too.
    QApplication::setFont(font_prozora(8));
    postavi_klijentsku_velicinu(657, 539);
    postavi_ivice(true, true, false);
    setWindowIcon(QIcon(QStringLiteral(":/slike/ikona.png")));

    for (spisak* l : {lista_pozicijasrt, lista_pozicijasub}) {
        l->postavi_visinu_stavke(13);
        oboji(l, clInfoBk);
    }
    for (tekstualno_polje* t : {edit_memosrt, edit_memosub}) {
        t->setFont(font_prozora(12));
        oboji(t, clInfoBk);
    }
    // The dashes between the time fields are 12 pt as well.
    for (QLabel* crta : {crta1srt, crta2srt, crta1sub, crta2sub})
        crta->setFont(font_prozora(12));
    for (maskirano_polje* m : {edit_vreme1srt, edit_razlikasrt, edit_vreme2srt}) {
        m->postavi_masku(maska_srt);
        m->postavi_tekst("00:00:00,000");
        oboji(m, clInfoBk);
    }
    for (maskirano_polje* m : {edit_vreme1sub, edit_razlikasub, edit_vreme2sub}) {
        m->postavi_masku(maska_sub);
        m->postavi_tekst("00000000");
        oboji(m, clInfoBk);
    }
    for (polje_prikaza* p : {poz_listasrt, poz_memorijesrt, poz_listasub, poz_memorijesub}) {
        p->setFont(font_prozora(8));
        p->postavi_boje(clBackground, Qt::white);
    }

    // The line screen: white on black, never takes the focus and runs
    // nothing; a click there moves only its own selection.
    linije->postavi_visinu_stavke(13);
    linije->postavi_boje(Qt::black, clWindow);
    linije->setFocusPolicy(Qt::NoFocus);
    linije->setFont(font_prozora(8));

    for (QWidget* w :
         std::initializer_list<QWidget*>{ubacisrt, izvrisisrt, ubacisub, izbrisisub, preskocisrt, preskocisub})
        postavi_tab_stop(w, false);
    // Both boxes start checked, so the six time fields start out of the
    // Tab order.
    for (maskirano_polje* m :
         {edit_vreme1srt, edit_razlikasrt, edit_vreme2srt, edit_vreme1sub, edit_razlikasub, edit_vreme2sub})
        postavi_tab_stop(m, false);
    postavi_redosled_taba({lista_pozicijasub, edit_memosub, edit_vreme1sub, edit_razlikasub, edit_vreme2sub,
                           lista_pozicijasrt, edit_memosrt, edit_vreme1srt, edit_razlikasrt, edit_vreme2srt});

    grupa_editorsrt->hide();
    grupa_editorsub->hide();
    progresbar->setRange(0, 100);
    progresbar->setValue(0);
    progresbar->hide();
    text_procenti->hide();
    // The progress display lies over the status bar's last panel.
    progresbar->raise();
    text_procenti->raise();

    dialog_otvori.filter = "Svi (Sub,Srt)|*.sub;*.srt|SUB|*.sub|SRT|*.srt|Svi fajlovi|*.*";
    dialog_otvori.indeks_filtera = 1;
    dialog_zapamti.filter = "SUB|*.sub|SRT|*.srt";
    dialog_zapamti.indeks_filtera = 0;
    dialog_zapamti.podrazumevana_ekstenzija = "*.sub";
}

void Teditor::rasporedi_menije()
{
    MainMenu1 = menuBar();
    subtitle1 = MainMenu1->addMenu(QStringLiteral("Subtitle"));
    subtitle1->setObjectName(QStringLiteral("subtitle1"));
    subtitle1->addAction(NoviSRT1);
    subtitle1->addAction(NoviSUB1);
    subtitle1->addAction(Otvori1);
    subtitle1->addAction(Zapamti1);
    N1 = subtitle1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    subtitle1->addAction(Izlaz1);
    Podesavanje1 = MainMenu1->addMenu(QStringLiteral("Podesavanje"));
    Podesavanje1->setObjectName(QStringLiteral("Podesavanje1"));
    Podesavanje1->addAction(podesavanje_opcije1);
    // The code page the document is shown in: detected unless chosen here.
    kodna_strana1 = Podesavanje1->addMenu(QStringLiteral("Kodna strana"));
    kodna_strana1->setObjectName(QStringLiteral("kodna_strana1"));
    auto* grupa_kodnih_strana = new QActionGroup(this);
    automatski1 = kodna_strana1->addAction(QStringLiteral("Automatski"));
    automatski1->setObjectName(QStringLiteral("automatski1"));
    grupa_kodnih_strana->addAction(automatski1)->setCheckable(true);
    automatski1->setChecked(true);
    povezi_akciju(automatski1, [this] { kodna_stranaClick(std::nullopt); });
    kodna_strana1->addSeparator();
    for (std::size_t i = 0; i < std::size(sve_kodne_strane); ++i) {
        const kodna_strana ks = sve_kodne_strane[i];
        kodne_strane1[i] = kodna_strana1->addAction(QString::fromLatin1(ime_kodne_strane(ks)));
        grupa_kodnih_strana->addAction(kodne_strane1[i])->setCheckable(true);
        povezi_akciju(kodne_strane1[i], [this, ks] { kodna_stranaClick(ks); });
    }

    povezi_akciju(NoviSRT1, rukovalac(&Teditor::NoviSRT1Click));
    povezi_akciju(NoviSUB1, rukovalac(&Teditor::NoviSUB1Click));
    povezi_akciju(Otvori1, rukovalac(&Teditor::otvori_fajlClick));
    povezi_akciju(Zapamti1, rukovalac(&Teditor::zapamti_fajlClick));
    povezi_akciju(Izlaz1, rukovalac(&Teditor::Izlaz1Click));
    povezi_akciju(podesavanje_opcije1, rukovalac(&Teditor::podesavanje_opcije1Click));
    Zapamti1->setEnabled(false);
    NoviSRT1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    Otvori1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    Zapamti1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));

    // Popup menus of the position lists; Ins and Del act only while their
    // own list holds the focus.
    PopupMenu1 = napravi_iskacuci_meni(lista_pozicijasub);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu2 = napravi_iskacuci_meni(lista_pozicijasrt);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    const QIcon ubaci(QStringLiteral(":/slike/ubaci.png"));
    const QIcon izbrisi(QStringLiteral(":/slike/izbrisi.png"));
    ubacired1 = dodaj_iskacucu_stavku(PopupMenu1, lista_pozicijasub, QStringLiteral("Ubaci novi red"), ubaci,
                                      QKeySequence(Qt::Key_Insert), rukovalac(&Teditor::ubacisubClick));
    izbrisired1 = dodaj_iskacucu_stavku(PopupMenu1, lista_pozicijasub, QStringLiteral("Izbrisi red"), izbrisi,
                                        QKeySequence(Qt::Key_Delete), rukovalac(&Teditor::izbrisisubClick));
    ubacired2 = dodaj_iskacucu_stavku(PopupMenu2, lista_pozicijasrt, QStringLiteral("Ubaci novi red"), ubaci,
                                      QKeySequence(Qt::Key_Insert), rukovalac(&Teditor::ubacisrtClick));
    izbrisired2 = dodaj_iskacucu_stavku(PopupMenu2, lista_pozicijasrt, QStringLiteral("Izbrisi red"), izbrisi,
                                        QKeySequence(Qt::Key_Delete), rukovalac(&Teditor::izbrisisrtClick));
    ubacired1->setObjectName(QStringLiteral("ubacired1"));
    izbrisired1->setObjectName(QStringLiteral("izbrisired1"));
    ubacired2->setObjectName(QStringLiteral("ubacired2"));
    izbrisired2->setObjectName(QStringLiteral("izbrisired2"));
}

// ---- window events ------------------------------------------------------

void Teditor::FormCreate()
{
    setWindowTitle(QStringLiteral("Velmora 1.1"));
    ucitaj_opcije_prozora();
}

void Teditor::FormShow()
{
    primeni_opcije();
}

void Teditor::na_prikaz()
{
    // A failure in the show handler is shown; the window is still centred.
    izvrsi_bezbedno([this] { FormShow(); });
    // The first showing centres the window with its final height, after
    // the settings have changed it.
    if (!vec_prikazan_) {
        vec_prikazan_ = true;
        centriraj();
    }
}

void Teditor::FormClose()
{
    zapamti_opcije();
}

// A failure to write the settings is shown and the close abandoned, as at
// every close; then the user may still leave without them, since a start
// folder or an editor.opt that can never be written would otherwise keep
// the program from ever closing.
bool Teditor::na_zatvaranje()
{
    if (izvrsi_bezbedno([this] { FormClose(); }))
        return true;
    return pitaj_da_ne("Podesavanja nisu zapamcena. Ipak zatvoriti program?");
}
