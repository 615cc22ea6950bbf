// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The editor window's document commands: new, open, save, exit and the
// settings window, with the document's kind and its code-page choice.
#include "subtitle/subtitle.h"

#include "platforma/greske.h"
#include "platforma/vidzeti/aplikacija.h"
#include "platforma/vidzeti/dijalozi.h"
#include "platforma/vidzeti/fokus.h"
#include "platforma/vidzeti/ime_fajla.h"
#include "platforma/vidzeti/kodna_strana.h"
#include "platforma/vidzeti/spisak.h"
#include "subtitle/kontrole.h"
#include "subtitle/podesavanja.h"
#include "subtitle/vrste_dokumenta.h"
#include "un_opcije/un_opcije.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QGroupBox>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <future>

namespace {

void javi(const std::vector<std::function<void()>>& slusaoci)
{
    for (const auto& f : slusaoci)
        if (f)
            f();
}

// The one .srt or .sub file a drag carries, as the bytes of its name (a
// name that is no UTF-8 keeps its bytes); nothing for anything else.
std::optional<std::string> prevucen_fajl(const QMimeData* podaci)
{
    if (!podaci || !podaci->hasUrls() || podaci->urls().size() != 1)
        return std::nullopt;
    const QUrl url = podaci->urls().first();
    if (!url.isLocalFile())
        return std::nullopt;
    const QByteArray put = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    std::string ime(put.constData(), static_cast<std::size_t>(put.size()));
    if (!vrsta_fajla(ime))
        return std::nullopt;
    return ime;
}

// The name with the folder it was given in, so the document's file stays
// known when the open dialog later moves the current folder.
std::string sa_folderom(const std::string& ime)
{
    if (ime.empty() || ime.front() == '/')
        return ime;
    return tekuci_folder() + "/" + ime;
}

}  // namespace

std::string Teditor::vrsta_dokumenta() const
{
    return vrsta_ ? std::string(vrsta_->ime) : std::string();
}

void Teditor::podesi_tip_fajla(const Tvrsta_dokumenta* vrsta)
{
    Zapamti1->setEnabled(vrsta != nullptr);
    // Without a kind only "Zapamti" goes off; the dialog keeps the last one.
    if (!vrsta)
        return;
    vrsta_ = vrsta;
    dialog_zapamti.filter = std::string(vrsta->filter);
    dialog_zapamti.indeks_filtera = 1;
    dialog_zapamti.podrazumevana_ekstenzija = "*" + std::string(vrsta->ekstenzija);
}

Teditor::panel_vrste Teditor::panel(const Tvrsta_dokumenta& vrsta)
{
    if (&vrsta == &vrsta_srt)
        return {grupa_editorsrt, lista_pozicijasrt, &Teditor::lista_pozicijasrtClick};
    return {grupa_editorsub, lista_pozicijasub, &Teditor::lista_pozicijasubClick};
}

void Teditor::novi_dokument(const Tvrsta_dokumenta& vrsta)
{
    const panel_vrste p = panel(vrsta);
    sakrij(grupa_editorsub);
    sakrij(grupa_editorsrt);
    obrisi_liste();
    obrisi_polja();
    // A new document is shown as UTF-8 text.
    pocni_kodnu_stranu(kodna_strana::utf8);
    vrsta.lista().izaberi(0);
    vrsta.ubaci_red();
    p.grupa->show();
    prikazi_memoriju(broj_redova());
    podesi_tip_fajla(&vrsta);
    daj_fokus(p.lista);
    vrsta.lista().izaberi(1);
    (this->*p.klik)();
    ime_dokumenta_.clear();
    javi(posle_novog_dokumenta);
}

void Teditor::NoviSRT1Click()
{
    novi_dokument(vrsta_srt);
}

void Teditor::NoviSUB1Click()
{
    novi_dokument(vrsta_sub);
}

void Teditor::prikazi_u_kodnoj_strani(kodna_strana ks)
{
    postavi_kodnu_stranu(ks);
    linije->osvezi();
    lista_pozicijasrt->osvezi();
    lista_pozicijasub->osvezi();
}

void Teditor::pocni_kodnu_stranu(kodna_strana prepoznata)
{
    prepoznata_kodna_strana_ = prepoznata;
    automatski1->setChecked(true);
    prikazi_u_kodnoj_strani(prepoznata);
}

void Teditor::izaberi_kodnu_stranu_dokumenta()
{
    // The document stays bytes; only the way the widgets show them is
    // chosen. The file's first bytes chose before the read; the whole
    // document decides whether it is UTF-8.
    const kodna_strana ks = prepoznaj_kodnu_stranu_dokumenta(kontrole().linije, prepoznata_kodna_strana_);
    if (ks != prepoznata_kodna_strana_)
        pocni_kodnu_stranu(ks);
}

void Teditor::kodna_stranaClick(std::optional<kodna_strana> izbor)
{
    const kodna_strana ks = izbor.value_or(prepoznata_kodna_strana_);
    if (ks == trenutna_kodna_strana())
        return;
    // An edit still pending in a field is merged in the code page it was
    // typed in (hiding the panel runs the field's exit); then the fields
    // are filled again from the entry, which the change leaves as it was.
    QPointer<QWidget> fokus = trenutna_kontrola(this);
    QGroupBox* vidljiv = !grupa_editorsrt->isHidden()   ? grupa_editorsrt
                         : !grupa_editorsub->isHidden() ? grupa_editorsub
                                                        : nullptr;
    sakrij(grupa_editorsub);
    sakrij(grupa_editorsrt);
    prikazi_u_kodnoj_strani(ks);
    if (!vidljiv)
        return;
    vidljiv->show();
    const panel_vrste p = panel(vidljiv == grupa_editorsrt ? vrsta_srt : vrsta_sub);
    (this->*p.klik)();
    if (fokus)
        daj_fokus(fokus);
}

void Teditor::prikazi_ucitani_dokument(const Tvrsta_dokumenta& vrsta)
{
    const panel_vrste p = panel(vrsta);
    izaberi_kodnu_stranu_dokumenta();
    p.grupa->show();
    prikazi_memoriju(broj_redova());
    daj_fokus(p.lista);
    // A file without entries opens as an empty document with the blank item
    // current, so that inserting works at once and nothing fails.
    vrsta.lista().izaberi(broj_redova() > 0 ? 1 : 0);
    (this->*p.klik)();
}

void Teditor::otvori_fajlClick()
{
    dialog_otvori.ime_fajla.clear();
    dialog_otvori.izvrsi(this);
    otvori_fajl(dialog_otvori.ime_fajla);
}

void Teditor::otvori_fajl(const std::string& ime)
{
    if (ime.empty())
        return;
    sakrij(grupa_editorsub);
    sakrij(grupa_editorsrt);
    obrisi_liste();
    obrisi_polja();
    ime_dokumenta_.clear();
    const Tvrsta_dokumenta* vrsta = vrsta_fajla(ime);
    // The notice is drawn once, with the file's name.
    tekst_obavestenja(ime);
    try {
        // A name of neither kind is a failed open like a missing file.
        if (!vrsta)
            throw greska_fajla("Datoteka " + ime +
                               " nije ni .srt ni .sub: otvaraju se samo datoteke sa ekstenzijom .srt ili .sub");
        // The code page comes from the file's first bytes, judged on a
        // thread of its own while the notice is drawn and before any line
        // comes in, so the line screen shows the lines in their code page
        // as they do.
        std::future<kodna_strana> prepoznata = std::async(std::launch::async | std::launch::deferred,
                                                          [ime] { return prepoznaj_kodnu_stranu_fajla(ime); });
        pokreni_progres();
        podesi_tip_fajla(vrsta);
        pocni_kodnu_stranu(prepoznata.get());
        vrsta->ucitaj(ime);
        prikazi_ucitani_dokument(*vrsta);
        ime_dokumenta_ = sa_folderom(ime);
    } catch (...) {
        // A failed open leaves no half-read document behind and the window
        // usable: the progress display goes away before the failure shows.
        // With no document there is nothing to save, so "Zapamti" is off:
        // an empty document can never be written over the file that failed.
        obrisi_liste();
        obrisi_polja();
        podesi_tip_fajla(nullptr);
        sakrij(grupa_editorsub);
        sakrij(grupa_editorsrt);
        prikazi_memoriju(broj_redova());
        zavrsi_progres();
        javi(posle_novog_dokumenta);
        throw;
    }
    zavrsi_progres();
    javi(posle_novog_dokumenta);
}

void Teditor::zapamti_fajlClick()
{
    // The document's own folder and name, however it was opened (the menu,
    // the command line, a drop) or last saved; a new one starts in the
    // current folder with no name.
    dialog_zapamti.ime_fajla = ponudjeno_ime(ime_dokumenta_, vrsta_);
    dialog_zapamti.pocetni_folder = folder_fajla(ime_dokumenta_);
    // A cancel leaves the offered name in place: only a choice saves.
    if (!dialog_zapamti.izvrsi(this) || dialog_zapamti.ime_fajla.empty())
        return;
    // The document's kind picks the writer; the name is checked before
    // anything changes.
    const std::string ime = ime_za_pamcenje(dialog_zapamti.ime_fajla, vrsta_);

    QGroupBox* panel = !grupa_editorsrt->isHidden()   ? grupa_editorsrt
                       : !grupa_editorsub->isHidden() ? grupa_editorsub
                                                      : nullptr;
    // The control the user was in gets the focus back afterwards, so the
    // work goes on where it was (and the confirmation, when it closes,
    // hands the focus back to it rather than to the first control).
    QPointer<QWidget> bio_u = trenutna_kontrola(this);
    // Hiding the panels runs the exit of the field that holds the focus,
    // so a pending edit reaches the entry list before it is written.
    sakrij(grupa_editorsub);
    sakrij(grupa_editorsrt);
    pokreni_progres();
    // The panel that was visible comes back, also after a failure, which
    // leaves the document intact; an empty document without a panel stays
    // without one. The progress display goes before the message shows.
    const auto vrati_panel = [&] {
        if (panel)
            panel->show();
        zavrsi_progres();
        if (bio_u)
            daj_fokus(bio_u);
    };
    // Once the box that follows has closed, the window is made active again
    // and the control gets the focus, whatever the window system did with
    // the activation meanwhile (the save dialog and the box each took it).
    const auto vrati_fokus = [&] {
        if (!bio_u)
            return;
        activateWindow();
        daj_fokus(bio_u);
    };
    try {
        // A name the window cannot show as it is would be confirmed as
        // another one than the file written: it is refused instead.
        if (!qt_nosi_ime(ime))
            throw greska_fajla::ne_kreira(ime);
        vrsta_->zapamti(ime);
    } catch (const std::exception& g) {
        vrati_panel();
        // Shown here rather than by the event loop, so that the focus can
        // go back after it, as after the confirmation.
        prikazi_gresku(g.what());
        vrati_fokus();
        return;
    } catch (...) {
        vrati_panel();
        throw;
    }
    vrati_panel();
    ime_dokumenta_ = sa_folderom(ime);
    javi(posle_pamcenja);
    prikazi_poruku("Pamcenje datoteke: " + ime + "\r\nuspesno!");
    vrati_fokus();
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

bool Teditor::eventFilter(QObject* o, QEvent* e)
{
    const QEvent::Type t = e->type();
    if (t != QEvent::DragEnter && t != QEvent::DragMove && t != QEvent::Drop)
        return glavna_forma::eventFilter(o, e);
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w->window() != this)
        return glavna_forma::eventFilter(o, e);
    auto* d = static_cast<QDropEvent*>(e);
    // A drop while a command runs (it lets window-system events through to
    // draw its progress) is refused rather than opened inside it.
    const std::optional<std::string> ime = komanda_u_toku() ? std::nullopt : prevucen_fajl(d->mimeData());
    if (!ime) {
        d->ignore();
        return true;
    }
    d->setDropAction(Qt::CopyAction);
    d->accept();
    // The open runs after the drop has been answered, so the program the
    // file came from is not kept waiting through it; like a menu command
    // it first commits a pending edit (the open hides the panels).
    if (t == QEvent::Drop)
        QTimer::singleShot(0, this, [this, ime = *ime] { izvrsi_bezbedno([this, &ime] { otvori_fajl(ime); }); });
    return true;
}
