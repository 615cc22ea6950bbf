// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The "Provera" menu and its window: the table of the checks over the open
// document, its settings dialog and its fixes.
#include "subtitle/provera.h"

#include "platforma/greske.h"
#include "platforma/vidzeti/aplikacija.h"
#include "platforma/vidzeti/fokus.h"
#include "platforma/vidzeti/kodna_strana.h"
#include "platforma/vidzeti/pismo.h"
#include "platforma/vidzeti/statusna_traka.h"
#include "subtitle/kontrole.h"
#include "subtitle/subtitle.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

// Checks the open subtitle document against the rule table, shows the results in a window and
// applies fixes. While the window is shown, the model follows the document's line list: an insert,
// delete or change of an entry updates the results in place, and a reset marks them stale until a
// full check run from the event loop. Settings come from an ini file, with an open video's frame
// rate put over the stored one. A fix is first worked out as a list of changes, then applied,
// after which the model is rebuilt and the selection restored.
std::function<std::optional<Tbroj_frejmova>()> broj_frejmova_videa;

namespace {
QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

// In the user's config folder (~/.config/velmora/provera.ini), apart from
// editor.opt.
QSettings podesavanja()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("velmora"), QStringLiteral("provera"));
}

// An unset hook counts as no video: calling an empty std::function would throw, so it is tested
// first.
std::optional<Tbroj_frejmova> fps_videa()
{
    return broj_frejmova_videa ? broj_frejmova_videa() : std::nullopt;
}

// The settings as the checks use them: the video's frame rate while one is open.
Tpodesavanja_provere vazeca_podesavanja()
{
    Tpodesavanja_provere p = ucitaj_podesavanja_provere();
    if (const auto r = fps_videa())
        p.fps = *r;
    return p;
}

// Empty without an editor or when its document is neither srt nor sub; izracunaj then leaves the
// table without rows.
std::optional<vrsta_unosa> vrsta_otvorenog()
{
    if (!editor)
        return std::nullopt;
    const std::string v = editor->vrsta_dokumenta();
    if (v == "srt")
        return vrsta_unosa::srt;
    if (v == "sub")
        return vrsta_unosa::sub;
    return std::nullopt;
}

// A SUB time is a frame number and stands bare. An SRT time outside 0 to srt_najkasnije_ms is
// given as a count, not a clock time: -250 reads "-250 ms".
std::string vreme_u_tekst(std::int64_t t, vrsta_unosa v)
{
    if (v == vrsta_unosa::sub)
        return std::to_string(t);
    return t >= 0 && t <= srt_najkasnije_ms ? srt_ms_u_tekst(t) : std::to_string(t) + " ms";
}

// The names follow the order of the pravila table, whatever the bits' order; a mask of 0 gives an
// empty text.
std::string imena_problema(std::uint16_t maska)
{
    std::string s;
    for (const Topis_pravila& o : pravila) {
        if (!(maska & bit(o.p)))
            continue;
        if (!s.empty())
            s += ", ";
        s += o.ime;
    }
    return s;
}

std::string tekst_ishoda(const char* ime, const Tishod_popravki& i)
{
    return std::string(ime) + ": promenjeno " + std::to_string(i.promenjeno) + ", ostavljeno " +
           std::to_string(i.ostavljeno);
}
}  // namespace

// ---- settings ----------------------------------------------------------------

Tpodesavanja_provere ucitaj_podesavanja_provere()
{
    Tpodesavanja_provere p;
    QSettings s = podesavanja();
    for (const Topis_pravila& o : pravila) {
        // Rule numbers start at 1 and the arrays at 0, so rule 3 uses slot 2. Saving and the
        // settings dialog make the same shift; a rule numbered 0 would wrap to a huge index.
        const std::size_t i = static_cast<std::size_t>(o.p) - 1;
        const QString kljuc = QStringLiteral("pravila/") + QString::fromLatin1(o.kljuc);
        p.ukljuceno[i] = s.value(kljuc + QStringLiteral("/ukljuceno"), true).toBool();
        if (o.ima_broj) {
            bool dobar = false;
            const qlonglong v = s.value(kljuc + QStringLiteral("/broj"), qlonglong{o.podrazumevano}).toLongLong(&dobar);
            // Text that is no number, a negative value or one above 1,000,000,000 gives the rule's
            // default. The dialog's spin box has the same limits, so a loaded value fits it and
            // its int.
            p.broj[i] = dobar && v >= 0 && v <= 1'000'000'000 ? v : o.podrazumevano;
        }
    }
    // A rate that does not read stays the default.
    try {
        p.fps = procitaj_broj_frejmova(
            s.value(QStringLiteral("broj_frejmova"), QStringLiteral("25")).toString().toStdString());
    } catch (const greska&) {
    }
    return p;
}

void zapamti_podesavanja_provere(const Tpodesavanja_provere& p)
{
    QSettings s = podesavanja();
    for (const Topis_pravila& o : pravila) {
        const std::size_t i = static_cast<std::size_t>(o.p) - 1;
        const QString kljuc = QStringLiteral("pravila/") + QString::fromLatin1(o.kljuc);
        s.setValue(kljuc + QStringLiteral("/ukljuceno"), p.ukljuceno[i]);
        if (o.ima_broj)
            s.setValue(kljuc + QStringLiteral("/broj"), qlonglong{p.broj[i]});
    }
    // Written as a fraction, so a rate that is not whole loses nothing: 30000 over 1001 becomes
    // "30000/1001". procitaj_broj_frejmova gets this text back at the next load and must accept
    // the form.
    s.setValue(QStringLiteral("broj_frejmova"),
               q(std::to_string(p.fps.brojilac) + "/" + std::to_string(p.fps.imenilac)));
    // setValue may leave the values in memory only; sync writes them out now, so the status read
    // next covers the write and a failure reaches the caller as greska.
    s.sync();
    if (s.status() != QSettings::NoError)
        throw greska("Podesavanja provere nisu zapamcena: " + s.fileName().toStdString());
}

// ---- the model -----------------------------------------------------------------

model_provere::model_provere(QObject* roditelj) : QAbstractTableModel(roditelj)
{
}

// The list holds a pointer to its follower, so the model must take itself off before it is gone.
model_provere::~model_provere()
{
    prestani();
}

void model_provere::prati()
{
    // A repeated call does not register the model twice, but it does run the whole check again.
    if (!prati_) {
        kontrole().linije.dodaj_pratioca(this);
        prati_ = true;
    }
    osvezi_sve();
}

void model_provere::prestani()
{
    if (!prati_)
        return;
    kontrole().linije.ukloni_pratioca(this);
    prati_ = false;
    // The results are dropped inside a reset, so the view asks for no row that is gone. clear
    // alone would keep the index list's memory, hence shrink_to_fit.
    beginResetModel();
    provera_ = provera_dokumenta{};
    sa_problemima_.clear();
    sa_problemima_.shrink_to_fit();
    endResetModel();
}

// Changes the row count without telling the view, so it may run only between beginResetModel and
// endResetModel, as osvezi_sve does. The stale mark is cleared first, also when there is no
// document to check.
void model_provere::izracunaj()
{
    zastarelo_ = false;
    sa_problemima_.clear();
    const std::optional<vrsta_unosa> v = vrsta_otvorenog();
    provera_ = provera_dokumenta{};
    if (!v)
        return;
    provera_.postavi(*v, trenutna_kodna_strana(), vazeca_podesavanja());
    provera_.proveri(kontrole().linije, &sa_problemima_);
}

void model_provere::osvezi_sve()
{
    beginResetModel();
    izracunaj();
    endResetModel();
    // Called after the reset has ended, so the window's summary reads the new counts.
    if (posle_promene)
        posle_promene();
}

void model_provere::osvezi_ako_treba()
{
    const std::optional<vrsta_unosa> v = vrsta_otvorenog();
    // Having no results is in order only for an empty list; with entries in the list it means the
    // check has yet to run.
    const bool ima = provera_.broj() > 0 || kontrole().linije.broj() == 0;
    // Of the settings only the frame rate is compared, as a video can change it from outside this
    // window. A change of the rules comes through podesavanjaClick, which refreshes by itself.
    const Tpodesavanja_provere p = vazeca_podesavanja();
    if (zastarelo_ || !ima || !v || *v != provera_.vrsta() || trenutna_kodna_strana() != provera_.kodna() ||
        p.fps.brojilac != provera_.podesavanja().fps.brojilac || p.fps.imenilac != provera_.podesavanja().fps.imenilac)
        osvezi_sve();
}

void model_provere::postavi_samo_probleme(bool da)
{
    if (da == samo_problemi_)
        return;
    // Only the mapping from rows to entries changes. The list of entries with problems is kept up
    // in both modes, so no entry is checked again.
    beginResetModel();
    samo_problemi_ = da;
    endResetModel();
}

// Rows and entries both count from 0. With problems at entries 2, 5 and 9, filtered row 1 is entry
// 5; unfiltered, row 1 is entry 1. The row must exist, as nothing is checked here.
int model_provere::unos_reda(int red) const
{
    return samo_problemi_ ? sa_problemima_[static_cast<std::size_t>(red)] : red;
}

// The reverse of unos_reda, by binary search, which needs sa_problemima_ kept ascending. With 2, 5
// and 9 listed, entry 5 gives row 1 and entry 6, which the filter hides, gives -1.
int model_provere::red_unosa(int unos) const
{
    if (!samo_problemi_)
        return unos;
    const auto it = std::lower_bound(sa_problemima_.begin(), sa_problemima_.end(), unos);
    return it != sa_problemima_.end() && *it == unos ? static_cast<int>(it - sa_problemima_.begin()) : -1;
}

// A hidden entry gives the next one shown, or the last row when none follows: with 2, 5 and 9
// listed, entry 6 gives row 2 and entry 12 also gives row 2. Only an empty table or a negative
// entry gives -1.
int model_provere::red_najblizi(int unos) const
{
    const int redova = rowCount();
    if (redova == 0 || unos < 0)
        return -1;
    if (!samo_problemi_)
        return std::min(unos, redova - 1);
    const auto it = std::lower_bound(sa_problemima_.begin(), sa_problemima_.end(), unos);
    return std::min(static_cast<int>(it - sa_problemima_.begin()), redova - 1);
}

// The number a user finds the entry by is the label its position list
// shows beside it, which an inserted entry gets anew (the count at that
// time); the entry's place in the document would name another one there.
std::string model_provere::oznaka_unosa(std::size_t i) const
{
    const lista_pozicija& l = provera_.vrsta() == vrsta_unosa::srt ? kontrole().lista_pozicijasrt
                                                                   : kontrole().lista_pozicijasub;
    // Entry 0 goes with index 1 of the position list, so index 0 is never asked for. Where that
    // list is too short, the entry's 1-based place stands in for the label.
    const int k = static_cast<int>(i) + 1;
    return k < l.broj() ? l.tekst(k) : std::to_string(k);
}

int model_provere::rowCount(const QModelIndex& roditelj) const
{
    if (roditelj.isValid())
        return 0;
    return static_cast<int>(samo_problemi_ ? sa_problemima_.size() : provera_.broj());
}

int model_provere::columnCount(const QModelIndex& roditelj) const
{
    return roditelj.isValid() ? 0 : broj_kolona;
}

QVariant model_provere::data(const QModelIndex& indeks, int uloga) const
{
    if (!indeks.isValid() || indeks.row() >= rowCount())
        return {};
    const std::size_t i = static_cast<std::size_t>(unos_reda(indeks.row()));
    if (uloga == Qt::TextAlignmentRole)
        return indeks.column() == problemi ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                           : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    // An entry without problems falls through to the role test below and gets no colour of its
    // own.
    if (uloga == Qt::BackgroundRole && provera_.problemi(i))
        return QColor(255, 225, 225);
    // A value wider than its column (a long list of problems) is shown
    // whole when the pointer rests on it.
    if (uloga != Qt::DisplayRole && uloga != Qt::ToolTipRole)
        return {};
    const Tmere_unosa m = provera_.mere(i);
    const vrsta_unosa v = provera_.vrsta();
    switch (indeks.column()) {
    case broj: return q(oznaka_unosa(i));
    case pocetak: return q(vreme_u_tekst(m.pocetak, v));
    case kraj: return q(vreme_u_tekst(m.kraj, v));
    case trajanje: return q(tekst_trajanja(m.kraj - m.pocetak, v));
    case cps:
        // No speed exists for an entry that ends at or before its start; the cell stays empty and
        // no division by such a duration is asked for.
        return m.kraj > m.pocetak ? q(tekst_brzine(m.znakova, m.kraj - m.pocetak, v, provera_.podesavanja().fps))
                                  : QString();
    case najduza_linija: return m.najduza_linija;
    case linija: return m.linija;
    case problemi: return q(imena_problema(provera_.problemi(i)));
    default: return {};
    }
}

QVariant model_provere::headerData(int deo, Qt::Orientation smer, int uloga) const
{
    if (smer != Qt::Horizontal || uloga != Qt::DisplayRole)
        return QAbstractTableModel::headerData(deo, smer, uloga);
    // In the order of the column enumeration, which indexes this array; a new column needs its
    // title at the same place.
    static const char* const naslovi[] = {"Broj", "Pocetak",        "Kraj",   "Trajanje",
                                          "CPS",  "Najduza linija", "Linija", "Problemi"};
    return deo >= 0 && deo < broj_kolona ? QString::fromLatin1(naslovi[deo]) : QVariant();
}

// The list's notices: an insert or delete is told before and after; the
// rows of the unfiltered table are the entries themselves.
void model_provere::pre_umetanja(int od, int)
{
    // The notice after the change carries no index, so the place is kept here. Rows are announced
    // only for the unfiltered table; with the filter on, uskladi announces a row if the entry
    // turns out to have a problem.
    menja_se_ = od;
    if (!samo_problemi_ && !zastarelo_)
        beginInsertRows({}, od, od);
}

void model_provere::posle_umetanja()
{
    // Stale results are empty, so there is nothing to shift; the full check already scheduled will
    // take in this entry.
    if (zastarelo_)
        return;
    const int i = menja_se_;
    provera_.umetnut(static_cast<std::size_t>(i));
    // Entries from the new one on move up by one: with 2, 5 and 9 listed, an insert at 5 leaves 2,
    // 6 and 10. The order is kept, so the searches still work.
    const auto od = std::lower_bound(sa_problemima_.begin(), sa_problemima_.end(), i);
    for (auto it = od; it != sa_problemima_.end(); ++it)
        ++*it;
    if (!samo_problemi_)
        endInsertRows();
    promenjeni_brojevi_od(samo_problemi_ ? static_cast<int>(od - sa_problemima_.begin()) : i);
    // The new entry is looked at together with both neighbours, since a gap or an overlap depends
    // on the entry beside it.
    uskladi(i - 1, i + 1);
}

void model_provere::pre_brisanja(int od, int)
{
    menja_se_ = od;
    if (!samo_problemi_ && !zastarelo_)
        beginRemoveRows({}, od, od);
}

void model_provere::posle_brisanja()
{
    if (zastarelo_)
        return;
    const int i = menja_se_;
    provera_.obrisan(static_cast<std::size_t>(i));
    auto od = std::lower_bound(sa_problemima_.begin(), sa_problemima_.end(), i);
    // With the filter on, the deleted entry has a row only if it was listed, so the removal is
    // announced here and not in pre_brisanja. erase makes the old iterator invalid, hence the new
    // value of od.
    if (od != sa_problemima_.end() && *od == i) {
        const int red = static_cast<int>(od - sa_problemima_.begin());
        if (samo_problemi_)
            beginRemoveRows({}, red, red);
        od = sa_problemima_.erase(od);
        if (samo_problemi_)
            endRemoveRows();
    }
    // The entries after the gap move down by one: with 2, 5 and 9 listed, deleting 5 leaves 2 and
    // 8.
    for (auto it = od; it != sa_problemima_.end(); ++it)
        --*it;
    if (!samo_problemi_)
        endRemoveRows();
    promenjeni_brojevi_od(samo_problemi_ ? static_cast<int>(od - sa_problemima_.begin()) : i);
    // Entry i is now the one that followed the deleted entry; it and i - 1 have become neighbours,
    // so their problems may differ.
    uskladi(i - 1, i);
}

// A whole new content (a load, a timing tool, a fix) is checked once the
// event loop runs again: an open replaces the lists more than once before
// its kind and code page are known.
void model_provere::pre_resetovanja()
{
    beginResetModel();
}

void model_provere::posle_resetovanja()
{
    provera_ = provera_dokumenta{};
    sa_problemima_.clear();
    zastarelo_ = true;
    endResetModel();
    // Several resets in a row queue several calls: the first one clears the stale mark and the
    // rest do nothing. prati_ is tested because the window may have closed meanwhile, and with
    // this as context the call is dropped if the model is destroyed.
    QTimer::singleShot(0, this, [this] {
        if (zastarelo_ && prati_)
            osvezi_sve();
    });
}

void model_provere::promenjena(int i)
{
    if (zastarelo_)
        return;
    provera_.promenjen(static_cast<std::size_t>(i));
    // The neighbours are brought up to date too, as a new start or end can make or remove an
    // overlap with them.
    uskladi(i - 1, i + 1);
}

// Brings the list of entries with problems, and the filtered rows, in line with the results for
// entries od to do_, both included. Ends outside the document are cut, so callers may pass i - 1
// for entry 0 or i + 1 for the last one.
void model_provere::uskladi(int od, int do_)
{
    od = std::max(od, 0);
    do_ = std::min(do_, static_cast<int>(provera_.broj()) - 1);
    for (int j = od; j <= do_; ++j) {
        const bool treba = provera_.problemi(static_cast<std::size_t>(j)) != 0;
        // Searched anew for each entry, because an insert or erase in the vector makes earlier
        // iterators invalid. The position found is both the place in the list and the row to
        // announce.
        const auto it = std::lower_bound(sa_problemima_.begin(), sa_problemima_.end(), j);
        const bool ima = it != sa_problemima_.end() && *it == j;
        const int red = static_cast<int>(it - sa_problemima_.begin());
        if (treba && !ima) {
            if (samo_problemi_)
                beginInsertRows({}, red, red);
            sa_problemima_.insert(it, j);
            if (samo_problemi_)
                endInsertRows();
        } else if (!treba && ima) {
            if (samo_problemi_)
                beginRemoveRows({}, red, red);
            sa_problemima_.erase(it);
            if (samo_problemi_)
                endRemoveRows();
        }
        // Found after the list has been changed, so the row is the present one; an entry hidden by
        // the filter gives -1 and needs no repaint.
        const int prikazan = red_unosa(j);
        if (prikazan >= 0)
            emit dataChanged(index(prikazan, 0), index(prikazan, broj_kolona - 1));
    }
    if (posle_promene)
        posle_promene();
}

// An insert or delete shifts the place of the entries after it, and with it the label looked up
// for them. Only the number column is repainted; a start past the last row does nothing.
void model_provere::promenjeni_brojevi_od(int red)
{
    if (red < rowCount())
        emit dataChanged(index(red, broj), index(rowCount() - 1, broj));
}

// ---- the window ---------------------------------------------------------------

prozor_provere::prozor_provere(QWidget* roditelj) : QWidget(roditelj, Qt::Window)
{
    setObjectName(QStringLiteral("prozor_provere"));
    setWindowTitle(QStringLiteral("Provera"));
    setFont(font_prozora(8));
    model = new model_provere(this);
    // Set before the window is first shown, as the model's first full check already reports
    // through it.
    model->posle_promene = [this] { osvezi_zbir(); };

    samo_problemi = new QCheckBox(QStringLiteral("Samo problemi"), this);
    dugme_podesavanja = new QPushButton(QStringLiteral("Podesavanja..."), this);
    dugme_popravi = new QPushButton(QStringLiteral("Popravi..."), this);
    zbir = new QLabel(this);
    tabela = new QTableView(this);
    tabela->setModel(model);
    tabela->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabela->setSelectionMode(QAbstractItemView::SingleSelection);
    tabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabela->setWordWrap(false);
    tabela->setCornerButtonEnabled(false);
    // Fixed row heights and column widths: a view that measured its rows'
    // contents would visit every one of a million entries.
    const int visina = fontMetrics().height() + 4;
    tabela->verticalHeader()->hide();
    tabela->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tabela->verticalHeader()->setDefaultSectionSize(visina);
    tabela->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    tabela->horizontalHeader()->setStretchLastSection(true);
    // Each column as wide as its title or its widest usual value.
    // A few hundred characters a second are common where an entry is
    // short, so the speed has room for five digits.
    const char* const uzorci[] = {"1000000", "00:00:00,000", "00:00:00,000", "-00000 ms", "00000.00", "0000", "00"};
    const QFontMetrics mere_slova = tabela->horizontalHeader()->fontMetrics();
    int sirina = 0;
    // Covers the columns before problemi, so uzorci needs one sample for each of them; the last
    // column stretches instead and gets its first width from the 48 digits added in resize.
    for (int k = 0; k < model_provere::problemi; ++k) {
        const int w = std::max(mere_slova.horizontalAdvance(model->headerData(k, Qt::Horizontal).toString()) + 16,
                               fontMetrics().horizontalAdvance(QString::fromLatin1(uzorci[k])) + 12);
        tabela->setColumnWidth(k, w);
        sirina += w;
    }
    const int znak = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    auto* gore = new QHBoxLayout;
    gore->addWidget(samo_problemi);
    gore->addWidget(zbir, 1);
    gore->addWidget(dugme_podesavanja);
    gore->addWidget(dugme_popravi);
    // What the last fix did, on a line of its own under the buttons.
    poruka = new QLabel(this);
    poruka->setWordWrap(true);
    poruka->hide();
    auto* raspored = new QVBoxLayout(this);
    raspored->addLayout(gore);
    raspored->addWidget(poruka);
    raspored->addWidget(tabela, 1);
    resize(sirina + 48 * znak, 30 * visina);

    connect(samo_problemi, &QCheckBox::toggled, this, [this](bool da) {
        // The entry shown as current stays current where the filter keeps it.
        const QModelIndex tekuci = tabela->currentIndex();
        // The entry is taken before the switch, as the same row names another entry after it and
        // the reset drops the current index.
        const int unos = tekuci.isValid() ? model->unos_reda(tekuci.row()) : -1;
        model->postavi_samo_probleme(da);
        const int red = unos >= 0 ? model->red_unosa(unos) : -1;
        if (red >= 0) {
            tabela->setCurrentIndex(model->index(red, 0));
            tabela->scrollTo(model->index(red, 0));
        }
        osvezi_zbir();
    });
    connect(tabela, &QAbstractItemView::activated, this,
            [this](const QModelIndex& i) { izvrsi_bezbedno([&] { izaberi_red(i.row()); }); });
    connect(dugme_podesavanja, &QPushButton::clicked, this,
            [this] { izvrsi_bezbedno([this] { podesavanjaClick(); }); });
    connect(dugme_popravi, &QPushButton::clicked, this, [this] { izvrsi_bezbedno([this] { popraviClick(); }); });
}

void prozor_provere::otvori()
{
    // show leads to showEvent, where prati runs the full check, so only a window already visible
    // needs the refresh here.
    if (isVisible())
        model->osvezi_sve();
    else
        show();
    raise();
    activateWindow();
}

void prozor_provere::showEvent(QShowEvent* e)
{
    model->prati();
    QWidget::showEvent(e);
}

// Closed, it costs the document nothing.
void prozor_provere::hideEvent(QHideEvent* e)
{
    model->prestani();
    QWidget::hideEvent(e);
}

// The code page or the video may have changed while the window was not
// the active one.
void prozor_provere::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && model->prati_se())
        model->osvezi_ako_treba();
    QWidget::changeEvent(e);
}

void prozor_provere::osvezi_zbir()
{
    zbir->setText(q("Unosa: " + std::to_string(model->provera().broj()) +
                    ", sa problemima: " + std::to_string(model->unosa_sa_problemima())));
}

void prozor_provere::izaberi_red(int red)
{
    if (red < 0 || red >= model->rowCount() || !editor)
        return;
    // The model counts entries from 0, izaberi_unos from 1: entry 4 is asked for as 5.
    editor->izaberi_unos(model->unos_reda(red) + 1);
}

void prozor_provere::podesavanjaClick()
{
    // The dialog gets the stored settings and the video's rate apart. With vazeca_podesavanja
    // instead, the rate of the video would be saved over the user's own.
    dijalog_podesavanja_provere d(this, ucitaj_podesavanja_provere(), fps_videa());
    if (!d.izvrsi())
        return;
    zapamti_podesavanja_provere(d.rezultat);
    model->osvezi_sve();
}

void prozor_provere::popraviClick()
{
    if (!editor)
        return;
    const Tvrsta_dokumenta* vrsta = editor->vrsta_za_proveru();
    if (!vrsta)
        return;
    // The kind is told by the address of its one description; whatever is not vrsta_srt is handled
    // as SUB here.
    const vrsta_unosa v = vrsta == &vrsta_srt ? vrsta_unosa::srt : vrsta_unosa::sub;
    // One copy serves both the dialog's counts and the fix itself, so both work with the same
    // rules and frame rate.
    const Tpodesavanja_provere p = vazeca_podesavanja();
    dijalog_popravki d(this, kontrole().linije, v, p);
    if (!d.izvrsi())
        return;
    std::vector<Tpopravka> promene;
    const Tpregled_popravki ishod = popravi(kontrole().linije, v, p, d.izbor, &promene);
    // The fix renews the whole list: the row chosen is chosen again after
    // it, or the nearest one the filter still shows.
    const QModelIndex tekuci = tabela->currentIndex();
    // Taken before the changes are applied: the list's reset empties the model, and the row could
    // no longer be turned into an entry.
    const int unos = tekuci.isValid() ? model->unos_reda(tekuci.row()) : -1;
    primeni_popravke(kontrole().linije, promene);
    editor->posle_popravke();
    // The editor's status panel is narrow: it gets the count, and this
    // window's own line the whole report, wrapped as its width needs.
    const std::string broj = "Popravljeno unosa: " + std::to_string(promene.size());
    editor->statusbar->postavi_tekst(3, broj);
    poruka->setText(q(broj + " (" + tekst_ishoda("razmaci", ishod.razmaci) + "; " +
                      tekst_ishoda("prekratko", ishod.prekratki) + ")"));
    poruka->show();
    // Run at once, not left to the timer, because the row is looked up right below. It also clears
    // the stale mark, so a refresh still queued by a reset does nothing.
    model->osvezi_sve();
    if (const int red = model->red_najblizi(unos); red >= 0) {
        const QModelIndex i = model->index(red, 0);
        tabela->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        tabela->scrollTo(i);
    }
}

// ---- the settings dialog -------------------------------------------------------

dijalog_podesavanja_provere::dijalog_podesavanja_provere(QWidget* vlasnik, const Tpodesavanja_provere& p,
                                                         std::optional<Tbroj_frejmova> iz_videa)
    : dijalog_vremena(vlasnik), rezultat(p), iz_videa_(iz_videa.has_value())
{
    auto* mreza = new QGridLayout;
    int red = 0;
    for (const Topis_pravila& o : pravila) {
        const std::size_t i = static_cast<std::size_t>(o.p) - 1;
        ukljuceno[i] = new QCheckBox(q(std::to_string(i + 1) + ". " + o.ime), this);
        ukljuceno[i]->setChecked(p.ukljuceno[i]);
        mreza->addWidget(ukljuceno[i], red, 0);
        // Only a rule with a number gets a spin box; procitaj tests the pointer and leaves the
        // number of the other rules as it was.
        if (o.ima_broj) {
            broj[i] = new QSpinBox(this);
            broj[i]->setRange(0, 1'000'000'000);
            broj[i]->setValue(static_cast<int>(p.broj[i]));
            mreza->addWidget(broj[i], red, 1);
            mreza->addWidget(new QLabel(QString::fromLatin1(o.jedinica), this), red, 2);
        }
        ++red;
    }
    mreza->addWidget(new QLabel(QStringLiteral("Broj frejmova:"), this), red, 0);
    // With a video open the field shows the video's rate and is locked, while rezultat still holds
    // the stored one.
    polje_fps = new QLineEdit(q(broj_frejmova_u_tekst(iz_videa.value_or(p.fps))), this);
    polje_fps->setEnabled(!iz_videa_);
    mreza->addWidget(polje_fps, red, 1);
    if (iz_videa_)
        mreza->addWidget(new QLabel(QStringLiteral("iz videa"), this), red, 2);

    auto* dugmad = new QHBoxLayout;
    dugmad->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("dugme_OK"));
    auto* cansel = new QPushButton(QStringLiteral("Cancel"), this);
    cansel->setObjectName(QStringLiteral("dugme_cansel"));
    dugmad->addWidget(ok);
    dugmad->addWidget(cansel);
    auto* raspored = new QVBoxLayout(this);
    raspored->addLayout(mreza);
    raspored->addLayout(dugmad);
    dovrsi("Podesavanja provere");
}

void dijalog_podesavanja_provere::procitaj(QWidget*& los)
{
    // Worked on as a copy: if the frame rate does not read, the exception leaves rezultat as it
    // was.
    Tpodesavanja_provere p = rezultat;
    for (std::size_t i = 0; i < broj_pravila; ++i) {
        p.ukljuceno[i] = ukljuceno[i]->isChecked();
        if (broj[i])
            p.broj[i] = broj[i]->value();
    }
    if (!iz_videa_) {
        // Set before the text is read, so that los already points at the field when the reading
        // throws.
        los = polje_fps;
        p.fps = procitaj_broj_frejmova(polje_fps->text().toStdString());
    }
    rezultat = p;
}

// ---- the fixes dialog ----------------------------------------------------------

dijalog_popravki::dijalog_popravki(QWidget* vlasnik, const lista_linija& linije, vrsta_unosa v,
                                   const Tpodesavanja_provere& p)
    : dijalog_vremena(vlasnik), linije_(linije), vrsta_(v), pod_(p)
{
    razmaci = new QCheckBox(QStringLiteral("Razmaci i preklapanja (kraj pre sledeceg pocetka)"), this);
    prekratki = new QCheckBox(QStringLiteral("Prekratki unosi (kraj do najkraceg trajanja)"), this);
    opis_razmaka = new QLabel(this);
    opis_prekratkih = new QLabel(this);
    // The gap fix serves two rules, so either of them being on is enough to offer it. A fix whose
    // rules are off can be neither ticked nor run.
    const bool razmaci_vaze = p.ukljuceno_pravilo(pravilo::preklapanje) || p.ukljuceno_pravilo(pravilo::mali_razmak);
    const bool prekratki_vaze = p.ukljuceno_pravilo(pravilo::prekratko);
    razmaci->setChecked(razmaci_vaze);
    razmaci->setEnabled(razmaci_vaze);
    prekratki->setChecked(prekratki_vaze);
    prekratki->setEnabled(prekratki_vaze);

    auto* dugmad = new QHBoxLayout;
    dugmad->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("dugme_OK"));
    auto* cansel = new QPushButton(QStringLiteral("Cancel"), this);
    cansel->setObjectName(QStringLiteral("dugme_cansel"));
    dugmad->addWidget(ok);
    dugmad->addWidget(cansel);
    auto* raspored = new QVBoxLayout(this);
    raspored->addWidget(razmaci);
    raspored->addWidget(opis_razmaka);
    raspored->addWidget(prekratki);
    raspored->addWidget(opis_prekratkih);
    raspored->addLayout(dugmad);
    // Connected only after the boxes have their first state, so setting them does not count the
    // fixes; the call below does it once.
    connect(razmaci, &QCheckBox::toggled, this, [this] { prebroj(); });
    connect(prekratki, &QCheckBox::toggled, this, [this] { prebroj(); });
    prebroj();
    dovrsi("Popravi");
}

// Each fix as it would run with the other as chosen: the too short come
// after the gaps.
void dijalog_popravki::prebroj()
{
    // A null list of changes asks for the counts alone. The gaps run first, so their count holds
    // whatever the other box says; the too short need a second pass when the gaps are left out,
    // since they then start from the unfixed times.
    const Tpregled_popravki oba = popravi(linije_, vrsta_, pod_, {true, true}, nullptr);
    const Tishod_popravki prekratki_ishod = razmaci->isChecked()
                                                ? oba.prekratki
                                                : popravi(linije_, vrsta_, pod_, {false, true}, nullptr).prekratki;
    auto opis = [](QLabel* natpis, const Tishod_popravki& i, bool vazi) {
        natpis->setText(
            vazi ? q("    menja unosa: " + std::to_string(i.promenjeno) + ", ostavlja: " + std::to_string(i.ostavljeno))
                 : QStringLiteral("    pravilo je iskljuceno"));
    };
    // Goes by enabled, not by ticked: an unticked fix still tells what it would do, and only one
    // whose rules are off says so.
    opis(opis_razmaka, oba.razmaci, razmaci->isEnabled());
    opis(opis_prekratkih, prekratki_ishod, prekratki->isEnabled());
}

void dijalog_popravki::procitaj(QWidget*&)
{
    // In the order popravi takes them, the gaps first. There is no typed field here, so nothing
    // can fail to read.
    izbor = {razmaci->isChecked(), prekratki->isChecked()};
}

// ---- the menu ----------------------------------------------------------------

void Teditor::rasporedi_meni_provere()
{
    Provera1 = MainMenu1->addMenu(QStringLiteral("Provera"));
    Provera1->setObjectName(QStringLiteral("Provera1"));
    proveri_dokument1 = Provera1->addAction(QStringLiteral("Proveri dokument..."));
    proveri_dokument1->setObjectName(QStringLiteral("proveri_dokument1"));
    connect(proveri_dokument1, &QAction::triggered, this, rukovalac(&Teditor::proveri_dokumentClick));
    // On while a document is shown.
    connect(Provera1, &QMenu::aboutToShow, this,
            [this] { proveri_dokument1->setEnabled(otvorena_vrsta() != nullptr); });
}

void Teditor::proveri_dokumentClick()
{
    // Asked again at the click, because the action's enabled state is renewed only when the menu
    // is about to open.
    if (!vrsta_za_alat())
        return;
    // Made at the first use and kept; later calls show the same window, which as a child of the
    // editor is destroyed with it.
    if (!prozor_provere1)
        prozor_provere1 = new prozor_provere(this);
    prozor_provere1->otvori();
}

const Tvrsta_dokumenta* Teditor::vrsta_za_proveru()
{
    return vrsta_za_alat();
}

// k counts from 1 to broj_redova(); anything outside is ignored, as is a call without a document.
void Teditor::izaberi_unos(std::int32_t k)
{
    const Tvrsta_dokumenta* vrsta = vrsta_za_alat();
    if (!vrsta || k < 1 || k > broj_redova())
        return;
    const panel_vrste p = panel(*vrsta);
    // The entry is chosen first, so the panel's click handler finds k as the current one. Focus
    // comes last, once the editor's window has been asked to become active.
    vrsta->lista().izaberi(k);
    (this->*p.klik)();
    activateWindow();
    daj_fokus(p.lista);
}

void Teditor::posle_popravke()
{
    const Tvrsta_dokumenta* vrsta = otvorena_vrsta();
    if (!vrsta)
        return;
    // The fix changed the entries beneath the panel, so the click handler is run as if the current
    // entry had been clicked, to show it anew.
    prikazi_memoriju(broj_redova());
    (this->*panel(*vrsta).klik)();
}
