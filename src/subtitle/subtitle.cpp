#include "subtitle/subtitle.h"

#include "platforma/greske.h"
#include "platforma/vidzeti/aplikacija.h"
#include "platforma/vidzeti/dugme.h"
#include "platforma/vidzeti/fokus.h"
#include "platforma/vidzeti/jednolinijsko_polje.h"
#include "platforma/vidzeti/kodna_strana.h"
#include "platforma/vidzeti/maskirano_polje.h"
#include "platforma/vidzeti/meni.h"
#include "platforma/vidzeti/spisak.h"
#include "platforma/vidzeti/statusna_traka.h"
#include "platforma/vidzeti/tekstualno_polje.h"
#include "subtitle/kontrole.h"
#include "subtitle/podesavanja.h"
#include "un_obavestenje/un_obavestenje.h"
#include "un_opcije/un_opcije.h"
#include "un_srt/un_srt.h"
#include "un_srt/un_srt_prikaz.h"
#include "un_str/un_str.h"
#include "un_sub/un_sub.h"
#include "un_sub/un_sub_prikaz.h"

#include "ui_editor.h"

#include <QApplication>
#include <QFontDatabase>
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

namespace {

// The desktop's sans serif face at a given size.
QFont font_prozora(int tacaka)
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    f.setPointSize(tacaka);
    return f;
}

template <class K>
void oboji(K* kontrola, const QColor& pozadina)
{
    kontrola->postavi_boje(pozadina, Qt::black);
}

const std::string filter_srt = "SRT|*.srt";
const std::string filter_sub = "SUB|*.sub";

}  // namespace

std::string ekstenzija_fajla(std::string_view ime)
{
    // On this system '/' is the only folder separator.
    const auto tacka = ime.rfind('.');
    if (tacka == std::string_view::npos || ime.find('/', tacka) != std::string_view::npos)
        return {};
    return std::string(ime.substr(tacka));
}

std::string ime_za_pamcenje(const std::string& ime, const std::string& vrsta)
{
    if (vrsta != "srt" && vrsta != "sub")
        throw greska("Nije otvoren nijedan dokument");
    const std::string trazena = "." + vrsta;
    const std::string ekst = ekstenzija_fajla(ime);
    // A name typed without an extension gets the document's one.
    if (ekst.empty())
        return ime + trazena;
    // Any other extension is refused: one kind's writer never runs over the
    // other kind's entry lines, and a name that is neither would write
    // nothing while the confirmation said it did.
    if (mala_slova(ekst) != trazena)
        throw greska(std::string("Dokument je ") + (vrsta == "srt" ? "SRT" : "SUB")
                     + ": ime fajla mora imati ekstenziju " + trazena);
    return ime;
}

Teditor::Teditor(QWidget* parent) : glavna_forma(parent), ui_(std::make_unique<Ui::editor_raspored>())
{
    ucitaj_slike();
    auto* klijent = new QWidget(this);
    ui_->setupUi(klijent);
    setCentralWidget(klijent);
    povezi_kontrole();
    postavi_izgled();
    rasporedi_menije();

    postavi_uslugu_progresa([this](int p) { postavi_progres(p); });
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
    Ui::editor_raspored& u = *ui_;
    grupa_editorsrt = u.grupa_editorsrt;
    grupa_pozicijasrt = u.grupa_pozicijasrt;
    lista_pozicijasrt = u.lista_pozicijasrt;
    grupa_textsrt = u.grupa_textsrt;
    poz_listasrt = u.poz_listasrt;
    poz_memorijesrt = u.poz_memorijesrt;
    ubacisrt = u.ubacisrt;
    izvrisisrt = u.izvrisisrt;
    edit_memosrt = u.edit_memosrt;
    grupa_vremesrt = u.grupa_vremesrt;
    edit_vreme1srt = u.edit_vreme1srt;
    edit_razlikasrt = u.edit_razlikasrt;
    edit_vreme2srt = u.edit_vreme2srt;
    preskocisrt = u.preskocisrt;

    grupa_editorsub = u.grupa_editorsub;
    grupa_pozicijasub = u.grupa_pozicijasub;
    lista_pozicijasub = u.lista_pozicijasub;
    grupa_textsub = u.grupa_textsub;
    poz_listasub = u.poz_listasub;
    poz_memorijesub = u.poz_memorijesub;
    ubacisub = u.ubacisub;
    izbrisisub = u.izbrisisub;
    edit_memosub = u.edit_memosub;
    grupa_vremesub = u.grupa_vremesub;
    edit_vreme1sub = u.edit_vreme1sub;
    edit_razlikasub = u.edit_razlikasub;
    edit_vreme2sub = u.edit_vreme2sub;
    preskocisub = u.preskocisub;

    statusbar = u.statusbar;
    progresbar = u.progresbar;
    linije = u.linije;
    text_procenti = u.text_procenti;

    NoviSRT1 = u.NoviSRT1;
    NoviSUB1 = u.NoviSUB1;
    Otvori1 = u.Otvori1;
    Zapamti1 = u.Zapamti1;
    Izlaz1 = u.Izlaz1;
    podesavanje_opcije1 = u.podesavanje_opcije1;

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

    for (QWidget* w : std::initializer_list<QWidget*>{ubacisrt, izvrisisrt, ubacisub, izbrisisub,
                                                      preskocisrt, preskocisub})
        postavi_tab_stop(w, false);
    // Both boxes start checked, so the six time fields start out of the
    // Tab order.
    for (maskirano_polje* m : {edit_vreme1srt, edit_razlikasrt, edit_vreme2srt, edit_vreme1sub,
                               edit_razlikasub, edit_vreme2sub})
        postavi_tab_stop(m, false);
    postavi_redosled_taba({lista_pozicijasub, edit_memosub, edit_vreme1sub, edit_razlikasub,
                           edit_vreme2sub, lista_pozicijasrt, edit_memosrt, edit_vreme1srt,
                           edit_razlikasrt, edit_vreme2srt});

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

    povezi_akciju(NoviSRT1, rukovalac(&Teditor::NoviSRT1Click));
    povezi_akciju(NoviSUB1, rukovalac(&Teditor::NoviSUB1Click));
    povezi_akciju(Otvori1, rukovalac(&Teditor::otvori_fajlClick));
    povezi_akciju(Zapamti1, rukovalac(&Teditor::zapamti_fajlClick));
    povezi_akciju(Izlaz1, rukovalac(&Teditor::Izlaz1Click));
    povezi_akciju(podesavanje_opcije1, rukovalac(&Teditor::podesavanje_opcije1Click));
    Zapamti1->setEnabled(false);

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

// ---- services -----------------------------------------------------------

void Teditor::poruka_statusa(std::string_view tekst)
{
    statusbar->postavi_tekst(0, tekst);
}

void Teditor::prikazi_memoriju(std::int32_t broj)
{
    statusbar->postavi_tekst(1, "Memorija= " + u_tekst(broj));
}

void Teditor::postavi_progres(int procenat)
{
    // A reader reports its percent once per entry; only a change costs.
    if (procenat == poslednji_procenat_)
        return;
    poslednji_procenat_ = procenat;
    text_procenti->setText(QString::fromStdString(u_tekst(procenat) + " %"));
    text_procenti->adjustSize();
    progresbar->setValue(procenat);
    // No events are handled while a file is read; draw the change at once.
    if (progresbar->isVisible()) {
        text_procenti->repaint();
        progresbar->repaint();
    }
}

void Teditor::pokreni_progres()
{
    postavi_progres(0);
    progresbar->show();
    text_procenti->show();
    if (form_obavestenje)
        form_obavestenje->show();
}

void Teditor::zavrsi_progres()
{
    postavi_progres(0);
    progresbar->hide();
    text_procenti->hide();
    if (form_obavestenje)
        form_obavestenje->hide();
}

void Teditor::tekst_obavestenja(const std::string& tekst)
{
    if (form_obavestenje)
        form_obavestenje->postavi_tekst(tekst);
}

void Teditor::obrisi_polja()
{
    edit_memosub->isprazni();
    edit_vreme1sub->isprazni();
    edit_vreme2sub->isprazni();
    edit_razlikasub->isprazni();
    edit_memosrt->isprazni();
    edit_vreme1srt->isprazni();
    edit_vreme2srt->isprazni();
    edit_razlikasrt->isprazni();
}

// ---- window events ------------------------------------------------------

void Teditor::FormCreate()
{
    setWindowTitle(QStringLiteral("Velmora 1.1"));
    ucitaj_opcije();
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

void Teditor::na_zatvaranje()
{
    // A failure here abandons the close (the layer sees it escape).
    FormClose();
}

// ---- document commands --------------------------------------------------

std::string Teditor::vrsta_dokumenta() const
{
    if (dialog_zapamti.filter == filter_srt)
        return "srt";
    if (dialog_zapamti.filter == filter_sub)
        return "sub";
    return {};
}

void Teditor::podesi_tip_fajla(const std::string& tip)
{
    Zapamti1->setEnabled(!tip.empty());
    if (tip == "sub") {
        dialog_zapamti.filter = filter_sub;
        dialog_zapamti.indeks_filtera = 1;
        dialog_zapamti.podrazumevana_ekstenzija = "*.sub";
    }
    if (tip == "srt") {
        dialog_zapamti.filter = filter_srt;
        dialog_zapamti.indeks_filtera = 1;
        dialog_zapamti.podrazumevana_ekstenzija = "*.srt";
    }
}

void Teditor::NoviSRT1Click()
{
    sakrij(grupa_editorsub);
    sakrij(grupa_editorsrt);
    obrisi_liste();
    obrisi_polja();
    // A new document is written as UTF-8 text.
    postavi_kodnu_stranu(kodna_strana::utf8);
    kontrole().lista_pozicijasrt.izaberi(0);
    srt_ubaci_red();
    grupa_editorsrt->show();
    prikazi_memoriju(broj_redova());
    podesi_tip_fajla("srt");
    daj_fokus(lista_pozicijasrt);
    kontrole().lista_pozicijasrt.izaberi(1);
    lista_pozicijasrtClick();
}

void Teditor::NoviSUB1Click()
{
    sakrij(grupa_editorsub);
    sakrij(grupa_editorsrt);
    obrisi_liste();
    obrisi_polja();
    postavi_kodnu_stranu(kodna_strana::utf8);
    kontrole().lista_pozicijasub.izaberi(0);
    sub_ubaci_red();
    grupa_editorsub->show();
    prikazi_memoriju(broj_redova());
    podesi_tip_fajla("sub");
    daj_fokus(lista_pozicijasub);
    kontrole().lista_pozicijasub.izaberi(1);
    lista_pozicijasubClick();
}

void Teditor::izaberi_kodnu_stranu_dokumenta()
{
    // The document stays bytes; only the way the widgets show them is
    // chosen: UTF-8 when every entry line is valid UTF-8, else Windows-1250.
    const lista_linija& l = kontrole().linije;
    kodna_strana ks = kodna_strana::utf8;
    for (int i = 0; i < l.broj() && ks == kodna_strana::utf8; ++i)
        ks = odaberi_kodnu_stranu(l.pogled(i));
    postavi_kodnu_stranu(ks);
    linije->osvezi();
    lista_pozicijasrt->osvezi();
    lista_pozicijasub->osvezi();
}

void Teditor::prikazi_ucitani_dokument(bool srt)
{
    izaberi_kodnu_stranu_dokumenta();
    (srt ? grupa_editorsrt : grupa_editorsub)->show();
    prikazi_memoriju(broj_redova());
    daj_fokus(srt ? static_cast<QWidget*>(lista_pozicijasrt) : lista_pozicijasub);
    // A file without entries opens as an empty document with the blank item
    // current, so that inserting works at once and nothing fails.
    lista_pozicija& p = srt ? kontrole().lista_pozicijasrt : kontrole().lista_pozicijasub;
    p.izaberi(broj_redova() > 0 ? 1 : 0);
    if (srt)
        lista_pozicijasrtClick();
    else
        lista_pozicijasubClick();
}

void Teditor::otvori_fajlClick()
{
    dialog_otvori.ime_fajla.clear();
    dialog_otvori.izvrsi(this);
    const std::string ime = dialog_otvori.ime_fajla;
    if (ime.empty())
        return;
    sakrij(grupa_editorsub);
    sakrij(grupa_editorsrt);
    obrisi_liste();
    obrisi_polja();
    pokreni_progres();
    try {
        tekst_obavestenja(ime);
        if (mala_slova(ekstenzija_fajla(ime)) == ".sub") {
            podesi_tip_fajla("sub");
            sub_ucitaj_fajl(ime);
            prikazi_ucitani_dokument(false);
        }
        if (mala_slova(ekstenzija_fajla(ime)) == ".srt") {
            podesi_tip_fajla("srt");
            srt_ucitaj_fajl(ime);
            prikazi_ucitani_dokument(true);
        }
    } catch (...) {
        // A failed open leaves no half-read document behind and the window
        // usable: the progress display goes away before the failure shows.
        // With no document there is nothing to save, so "Zapamti" is off:
        // an empty document can never be written over the file that failed.
        obrisi_liste();
        obrisi_polja();
        podesi_tip_fajla("");
        sakrij(grupa_editorsub);
        sakrij(grupa_editorsrt);
        zavrsi_progres();
        throw;
    }
    zavrsi_progres();
}

void Teditor::zapamti_fajlClick()
{
    dialog_zapamti.ime_fajla.clear();
    dialog_zapamti.izvrsi(this);
    if (dialog_zapamti.ime_fajla.empty())
        return;
    // The document's kind picks the writer; the name is checked before
    // anything changes.
    const std::string vrsta = vrsta_dokumenta();
    const std::string ime = ime_za_pamcenje(dialog_zapamti.ime_fajla, vrsta);

    QGroupBox* panel = !grupa_editorsrt->isHidden() ? grupa_editorsrt
                       : !grupa_editorsub->isHidden() ? grupa_editorsub
                                                       : nullptr;
    // Hiding the panels runs the exit of the field that holds the focus,
    // so a pending edit reaches the entry list before it is written.
    sakrij(grupa_editorsub);
    sakrij(grupa_editorsrt);
    pokreni_progres();
    try {
        if (vrsta == "sub")
            sub_zapamti_fajl(ime);
        else
            srt_zapamti_fajl(ime);
    } catch (...) {
        // The document is intact: show it again and take the progress
        // display away before the failure shows.
        if (panel)
            panel->show();
        zavrsi_progres();
        throw;
    }
    // The panel that was visible comes back; an empty document without a
    // panel stays without one.
    if (panel)
        panel->show();
    zavrsi_progres();
    prikazi_poruku("Pamcenje datoteke: " + ime + "\r\nuspesno!");
}

void Teditor::Izlaz1Click()
{
    close();
}

void Teditor::podesavanje_opcije1Click()
{
    if (!opcije)
        return;
    opcije->show();
    opcije->raise();
    opcije->activateWindow();
}

// ---- the SRT panel ------------------------------------------------------

void Teditor::lista_pozicijasrtClick()
{
    const std::int32_t p = srt_pozicija();
    if (p <= 0) {
        obrisi_polja();
    } else {
        srt_prikazi_tekst();
        srt_prikazi_vremena();
    }
    kontrole().linije.izaberi(p - 1);
    // With nothing selected there is no position and no label to show.
    if (p < 0) {
        poz_listasrt->postavi_tekst("");
        poz_memorijesrt->postavi_tekst("");
    } else {
        srt_prikazi_poziciju();
    }
}

void Teditor::lista_pozicijasrtEnter()
{
    poruka_statusa("Odabir reda");
    oboji(lista_pozicijasrt, clWindow);
}

void Teditor::lista_pozicijasrtExit()
{
    oboji(lista_pozicijasrt, clInfoBk);
}

void Teditor::edit_memosrtEnter()
{
    poruka_statusa("Izmena teksta");
    oboji(edit_memosrt, clWindow);
}

void Teditor::edit_memostrExit()
{
    const std::int32_t p = srt_pozicija();
    if (p > 0)
        srt_postavi_tekst(p, edit_memosrt->linije());
    oboji(edit_memosrt, clInfoBk);
}

void Teditor::edit_vreme1srtEnter()
{
    poruka_statusa("Izmena pocetnog vremena");
    oboji(edit_vreme1srt, clWindow);
}

void Teditor::edit_vreme1srtExit()
{
    const std::int32_t p = srt_pozicija();
    if (p > 0) {
        const Tsrt_vreme t = srt_prikaz_u_vreme(edit_vreme1srt->tekst());
        srt_postavi_pocetak(p, t);
        srt_prikazi_vremena();
    }
    oboji(edit_vreme1srt, clInfoBk);
}

void Teditor::edit_vreme2srtEnter()
{
    poruka_statusa("Izmena krajnjeg vremena");
    oboji(edit_vreme2srt, clWindow);
}

void Teditor::edit_vreme2srtExit()
{
    const std::int32_t p = srt_pozicija();
    if (p > 0) {
        const Tsrt_vreme t = srt_prikaz_u_vreme(edit_vreme2srt->tekst());
        srt_postavi_kraj(p, t);
        srt_prikazi_vremena();
    }
    oboji(edit_vreme2srt, clInfoBk);
}

void Teditor::edit_razlikasrtEnter()
{
    poruka_statusa("Izmena trajanja");
    oboji(edit_razlikasrt, clWindow);
}

void Teditor::edit_razlikasrtExit()
{
    const std::int32_t p = srt_pozicija();
    if (p > 0) {
        // The duration is read first, then the start.
        const Tsrt_vreme d = srt_prikaz_u_vreme(edit_razlikasrt->tekst());
        const Tsrt_vreme s = srt_prikaz_u_vreme(edit_vreme1srt->tekst());
        srt_postavi_kraj(p, srt_saberi(s, d));
        srt_prikazi_vremena();
    }
    oboji(edit_razlikasrt, clInfoBk);
}

void Teditor::ubacisrtClick()
{
    // Nothing selected counts as the blank item: the new entry comes first.
    if (srt_pozicija() < 0)
        kontrole().lista_pozicijasrt.izaberi(0);
    srt_ubaci_red();
    lista_pozicijasrtClick();
    prikazi_memoriju(broj_redova());
}

void Teditor::izbrisisrtClick()
{
    if (srt_pozicija() <= 0)
        return;
    srt_izbrisi_red();
    lista_pozicijasrtClick();
    prikazi_memoriju(broj_redova());
}

void Teditor::preskocisrtClick()
{
    const bool preskoci = preskocisrt->isChecked();
    podesavanja.postavi_preskoci_srt(preskoci);
    for (maskirano_polje* m : {edit_vreme1srt, edit_vreme2srt, edit_razlikasrt})
        postavi_tab_stop(m, !preskoci);
}

// ---- the SUB panel ------------------------------------------------------

void Teditor::lista_pozicijasubClick()
{
    const std::int32_t p = sub_pozicija();
    if (p <= 0) {
        obrisi_polja();
    } else {
        sub_prikazi_tekst();
        sub_prikazi_vremena();
    }
    kontrole().linije.izaberi(p - 1);
    if (p < 0) {
        poz_listasub->postavi_tekst("");
        poz_memorijesub->postavi_tekst("");
    } else {
        sub_prikazi_poziciju();
    }
}

void Teditor::lista_pozicijasubEnter()
{
    poruka_statusa("Odabir reda");
    oboji(lista_pozicijasub, clWindow);
}

void Teditor::lista_pozicijasubExit()
{
    oboji(lista_pozicijasub, clInfoBk);
}

void Teditor::edit_memosubEnter()
{
    poruka_statusa("Izmena teksta");
    oboji(edit_memosub, clWindow);
}

void Teditor::edit_memosubExit()
{
    const std::int32_t p = sub_pozicija();
    if (p > 0)
        sub_postavi_tekst(p, edit_memosub->linije());
    oboji(edit_memosub, clInfoBk);
}

void Teditor::edit_vreme1subEnter()
{
    poruka_statusa("Izmena pocetnog vremena");
    oboji(edit_vreme1sub, clWindow);
}

void Teditor::edit_vreme1subExit()
{
    const std::int32_t p = sub_pozicija();
    if (p > 0) {
        sub_postavi_pocetak(p, u_broj(edit_vreme1sub->tekst()));
        sub_prikazi_vremena();
    }
    oboji(edit_vreme1sub, clInfoBk);
}

void Teditor::edit_vreme2subEnter()
{
    poruka_statusa("Izmena krajnjeg vremena");
    oboji(edit_vreme2sub, clWindow);
}

void Teditor::edit_vreme2subExit()
{
    const std::int32_t p = sub_pozicija();
    if (p > 0) {
        sub_postavi_kraj(p, u_broj(edit_vreme2sub->tekst()));
        sub_prikazi_vremena();
    }
    oboji(edit_vreme2sub, clInfoBk);
}

void Teditor::edit_razlikasubEnter()
{
    poruka_statusa("Izmena trajanja");
    oboji(edit_razlikasub, clWindow);
}

void Teditor::edit_razlikasubExit()
{
    const std::int32_t p = sub_pozicija();
    if (p > 0) {
        const std::int32_t a = u_broj(edit_vreme1sub->tekst());
        const std::int32_t b = u_broj(edit_razlikasub->tekst());
        // A 32-bit sum that wraps around, without overflow in C++.
        const auto kraj = static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
        sub_postavi_kraj(p, kraj);
        sub_prikazi_vremena();
    }
    oboji(edit_razlikasub, clInfoBk);
}

void Teditor::ubacisubClick()
{
    if (sub_pozicija() < 0)
        kontrole().lista_pozicijasub.izaberi(0);
    sub_ubaci_red();
    lista_pozicijasubClick();
    prikazi_memoriju(broj_redova());
}

void Teditor::izbrisisubClick()
{
    if (sub_pozicija() <= 0)
        return;
    sub_izbrisi_red();
    lista_pozicijasubClick();
    prikazi_memoriju(broj_redova());
}

void Teditor::preskocisubClick()
{
    const bool preskoci = preskocisub->isChecked();
    podesavanja.postavi_preskoci_sub(preskoci);
    for (maskirano_polje* m : {edit_vreme1sub, edit_vreme2sub, edit_razlikasub})
        postavi_tab_stop(m, !preskoci);
}
