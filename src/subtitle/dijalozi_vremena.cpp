// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "subtitle/dijalozi_vremena.h"

#include "platforma/greske.h"
#include "platforma/vidzeti/aplikacija.h"
#include "platforma/vidzeti/pismo.h"

#include "ui_vremena_frejmovi.h"
#include "ui_vremena_pomak.h"
#include "ui_vremena_pretvaranje.h"
#include "ui_vremena_sinhronizacija.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <string>
#include <utility>

namespace {
// Runs the timing dialogs on one shared cycle. A dialog's constructor sets up its layout,
// publishes the widgets, calls dovrsi and fills the fields; izvrsi then shows it, and OK goes
// through potvrdi to the dialog's own procitaj, which turns the texts into result members. A
// greska thrown there keeps the dialog open, so the results count only after izvrsi has returned
// true. Two values are shared by all dialogs in the process: the interceptor held here and the
// open video's rate, which is read while a rate list is being filled.
std::function<void(dijalog_vremena&)>& presretac()
{
    static std::function<void(dijalog_vremena&)> p;
    return p;
}

std::string tekst(const QLineEdit* polje)
{
    return polje->text().toStdString();
}

std::string tekst(const QComboBox* polje)
{
    return polje->currentText().toStdString();
}

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

// The unit of t depends on the document: milliseconds for SRT, a plain frame number for SUB.
std::string vreme_u_tekst(bool srt, std::int64_t t)
{
    return srt ? srt_ms_u_tekst(t) : std::to_string(t);
}

// Read when a dialog is built, so a change does not reach the lists of one already open.
std::optional<Tbroj_frejmova> broj_frejmova_videa;

// The rates a user picks most, the open video's first; any other can be
// typed.
void ponudi_brojeve_frejmova(QComboBox* polje, Tbroj_frejmova izabran)
{
    if (broj_frejmova_videa)
        polje->addItem(q(broj_frejmova_u_tekst(*broj_frejmova_videa)));
    // The findText test keeps the video's rate from appearing twice: if it reads as "25", the list
    // runs 25, 23.976, 24, 29.97 and so on.
    for (const char* r : {"23.976", "24", "25", "29.97", "30", "50", "59.94", "60"})
        if (polje->findText(QString::fromLatin1(r)) < 0)
            polje->addItem(QString::fromLatin1(r));
    // Comes after the items, since adding the first item to an empty box makes that item current.
    polje->setCurrentText(q(broj_frejmova_u_tekst(izabran)));
}

}  // namespace

void postavi_broj_frejmova_videa(std::optional<Tbroj_frejmova> r)
{
    broj_frejmova_videa = r;
}

namespace {

void naziv_unosa(QLabel* natpis, std::int32_t k)
{
    natpis->setText(q("Novi pocetak unosa " + std::to_string(k) + ":"));
}
}  // namespace

// ---- dijalog_vremena --------------------------------------------------------

dijalog_vremena::dijalog_vremena(QWidget* vlasnik) : QDialog(vlasnik)
{
}

// An empty function brings back the normal modal run, as izvrsi tests for one.
void dijalog_vremena::postavi_presretac(std::function<void(dijalog_vremena&)> p)
{
    presretac() = std::move(p);
}

// Needs setupUi to have run: the two buttons are found by object name and used without a null
// test, so a layout must keep these names.
void dijalog_vremena::dovrsi(const char* naslov)
{
    setWindowTitle(QString::fromLatin1(naslov));
    setFont(font_prozora(8));
    // Replaces all window flags, and Qt hides a visible window when they change, so this belongs
    // before the dialog is shown.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    dugme_OK = findChild<QPushButton*>(QStringLiteral("dugme_OK"));
    dugme_cansel = findChild<QPushButton*>(QStringLiteral("dugme_cansel"));
    dugme_OK->setAutoDefault(true);
    // OK is not tied to accept directly, because potvrdi must first read the fields and may
    // refuse.
    connect(dugme_OK, &QPushButton::clicked, this, [this] { potvrdi(); });
    connect(dugme_cansel, &QPushButton::clicked, this, &QDialog::reject);
}

bool dijalog_vremena::izvrsi()
{
    // Forgets an earlier OK, so running the same dialog again and cancelling gives false.
    prihvacen_ = false;
    if (presretac()) {
        presretac()(*this);
        return prihvacen_;
    }
    return exec() == QDialog::Accepted && prihvacen_;
}

bool dijalog_vremena::potvrdi()
{
    QWidget* los = nullptr;
    try {
        // procitaj sets los before each read that can throw, so after a throw it points at the
        // field being read. Only a greska is handled here; other exceptions pass through.
        procitaj(los);
    } catch (const greska& g) {
        prikazi_gresku(g.what(), this);
        if (los) {
            los->setFocus(Qt::OtherFocusReason);
            // A line edit also gets its text selected for retyping; a spin box or combo box gets
            // just the focus.
            if (auto* polje = qobject_cast<QLineEdit*>(los))
                polje->selectAll();
        }
        return false;
    }
    prihvacen_ = true;
    accept();
    return true;
}

// ---- shift -------------------------------------------------------------------

dijalog_pomaka::dijalog_pomaka(QWidget* vlasnik, bool srt, std::int32_t unosa, std::int32_t izabran,
                               std::int64_t pocetak)
    : dijalog_vremena(vlasnik), ui_(std::make_unique<Ui::pomak_raspored>()), srt_(srt), pocetak_(pocetak)
{
    ui_->setupUi(this);
    // These pointers are copies for the callers; the widgets belong to the dialog and go away with
    // it.
    od_pozicije = ui_->od_pozicije;
    polje_pomaka = ui_->polje_pomaka;
    polje_pocetka = ui_->polje_pocetka;
    natpis_pomaka = ui_->natpis_pomaka;
    natpis_pocetka = ui_->natpis_pocetka;
    dovrsi("Pomeri vremena");

    // With no entries the range is still the valid 1 to 1.
    od_pozicije->setRange(1, std::max(unosa, 1));
    od_pozicije->setValue(1);
    natpis_pomaka->setText(srt ? QStringLiteral("Pomak ([-]HH:MM:SS,mmm):") : QStringLiteral("Pomak (frejmova):"));
    naziv_unosa(natpis_pocetka, izabran);
    polje_pomaka->setText(srt ? QStringLiteral("00:00:00,000") : QStringLiteral("0"));
    polje_pocetka->setText(q(vreme_u_tekst(srt, pocetak)));

    // The two fields say the same thing two ways: typing one fills the
    // other, once what is typed reads as a value.
    connect(polje_pomaka, &QLineEdit::textEdited, this, [this] {
        // textEdited reports typing and not setText, so the two handlers do not set each other
        // off. Half-typed text throws, and the other field then keeps its value.
        try {
            const std::int64_t p = vrednost(polje_pomaka, true);
            const std::int64_t najmanje = srt_ ? 0 : sub_prvi_frejm;
            const std::int64_t najvise = srt_ ? srt_najkasnije_ms : sub_najveci_frejm;
            // The start shown is held within the document's limits, but the offset is not: with a
            // start of 5000 ms and an offset of -7000, the start shows as 0 while the offset stays
            // -7000.
            polje_pocetka->setText(q(vreme_u_tekst(srt_, std::clamp(pocetak_ + p, najmanje, najvise))));
        } catch (const greska&) {
        }
    });
    connect(polje_pocetka, &QLineEdit::textEdited, this, [this] {
        try {
            // The offset is the typed start minus the present one: 7500 typed over 5000 gives
            // 2500.
            const std::int64_t p = vrednost(polje_pocetka, false) - pocetak_;
            polje_pomaka->setText(q(srt_ ? srt_pomak_u_tekst(p) : std::to_string(p)));
        } catch (const greska&) {
        }
    });
}

// Defined here, where the Ui class is complete, because unique_ptr needs the full type to delete
// it; the header only declares it.
dijalog_pomaka::~dijalog_pomaka() = default;

std::int64_t dijalog_pomaka::vrednost(const QLineEdit* polje, bool kao_pomak) const
{
    if (kao_pomak)
        return srt_ ? procitaj_srt_pomak(tekst(polje)) : procitaj_sub_pomak(tekst(polje));
    return srt_ ? procitaj_srt_vreme(tekst(polje)) : procitaj_frejm(tekst(polje));
}

// Only the offset field is read. The start field counts through the offset its handler wrote, so
// text there that does not read as a value changes nothing.
void dijalog_pomaka::procitaj(QWidget*& los)
{
    los = polje_pomaka;
    pomak = vrednost(polje_pomaka, true);
    od = od_pozicije->value();
}

// ---- two-point sync ------------------------------------------------------------

dijalog_sinhronizacije::dijalog_sinhronizacije(QWidget* vlasnik, bool srt, std::int32_t unosa, std::int32_t izabran,
                                               std::function<std::int64_t(std::int32_t)> pocetak_unosa)
    : dijalog_vremena(vlasnik), ui_(std::make_unique<Ui::sinhronizacija_raspored>()), srt_(srt),
      pocetak_unosa_(std::move(pocetak_unosa))
{
    ui_->setupUi(this);
    unos_i = ui_->unos_i;
    unos_j = ui_->unos_j;
    vreme_i = ui_->vreme_i;
    vreme_j = ui_->vreme_j;
    dovrsi("Sinhronizuj po dve tacke");

    // Each field offers its entry's present start, again when another
    // entry is chosen.
    for (const std::pair<QSpinBox*, QLineEdit*>& par : {std::pair{unos_i, vreme_i}, std::pair{unos_j, vreme_j}}) {
        QLineEdit* vreme = par.second;
        par.first->setRange(1, std::max(unosa, 1));
        connect(par.first, &QSpinBox::valueChanged, this, [this, vreme, unosa](int k) {
            // An empty document still lets the box hold 1, and there is no such entry to ask for.
            if (k >= 1 && k <= unosa)
                vreme->setText(q(vreme_u_tekst(srt_, pocetak_unosa_(k))));
        });
    }
    // The current entry and the last one, or the first when the current
    // one is the last.
    const std::int32_t prvi = std::clamp(izabran, 1, std::max(unosa, 1));
    // Of 10 entries, 4 pairs with 10, and 10 pairs with 1. With a single entry both are 1, which
    // procitaj refuses.
    const std::int32_t drugi = prvi == unosa ? 1 : std::max(unosa, 1);
    unos_i->setValue(prvi);
    unos_j->setValue(drugi);
    // setValue signals only a change, so a box already at its entry would leave the time field
    // unfilled.
    if (unosa > 0) {
        vreme_i->setText(q(vreme_u_tekst(srt_, pocetak_unosa_(prvi))));
        vreme_j->setText(q(vreme_u_tekst(srt_, pocetak_unosa_(drugi))));
    }
}

dijalog_sinhronizacije::~dijalog_sinhronizacije() = default;

void dijalog_sinhronizacije::procitaj(QWidget*& los)
{
    auto vreme = [this](const QLineEdit* p) { return srt_ ? procitaj_srt_vreme(tekst(p)) : procitaj_frejm(tekst(p)); };
    los = vreme_i;
    novo_i = vreme(vreme_i);
    los = vreme_j;
    novo_j = vreme(vreme_j);
    // Set ahead of the comparison below, so that two equal entries send the user back to the
    // second entry's box.
    los = unos_j;
    i = unos_i->value();
    j = unos_j->value();
    if (i == j)
        throw greska("Za sinhronizaciju su potrebna dva razlicita unosa");
}

// ---- frame rate ------------------------------------------------------------------

dijalog_frejmova::dijalog_frejmova(QWidget* vlasnik, Tbroj_frejmova od, Tbroj_frejmova do_)
    : dijalog_vremena(vlasnik), ui_(std::make_unique<Ui::frejmovi_raspored>())
{
    ui_->setupUi(this);
    broj_od = ui_->broj_od;
    broj_do = ui_->broj_do;
    dovrsi("Promeni broj frejmova");
    ponudi_brojeve_frejmova(broj_od, od);
    ponudi_brojeve_frejmova(broj_do, do_);
}

dijalog_frejmova::~dijalog_frejmova() = default;

// r1 is already stored when the second rate fails to read, so the pair is valid only after a
// successful OK.
void dijalog_frejmova::procitaj(QWidget*& los)
{
    los = broj_od;
    r1 = procitaj_broj_frejmova(tekst(broj_od));
    los = broj_do;
    r2 = procitaj_broj_frejmova(tekst(broj_do));
}

// ---- conversion -------------------------------------------------------------------

dijalog_pretvaranja::dijalog_pretvaranja(QWidget* vlasnik, bool u_sub, Tbroj_frejmova r)
    : dijalog_vremena(vlasnik), ui_(std::make_unique<Ui::pretvaranje_raspored>())
{
    ui_->setupUi(this);
    broj_frejmova = ui_->broj_frejmova;
    napomena = ui_->napomena;
    // The direction affects just the title and the note; the dialog itself yields a rate and
    // converts nothing.
    dovrsi(u_sub ? "Pretvori u SUB" : "Pretvori u SRT");
    ponudi_brojeve_frejmova(broj_frejmova, r);
    napomena->setText(u_sub ? QStringLiteral("Dokument postaje SUB: frejm = vreme puta broj frejmova.")
                            : QStringLiteral("Dokument postaje SRT: vreme = frejm kroz broj frejmova."));
}

dijalog_pretvaranja::~dijalog_pretvaranja() = default;

void dijalog_pretvaranja::procitaj(QWidget*& los)
{
    los = broj_frejmova;
    r = procitaj_broj_frejmova(tekst(broj_frejmova));
}
