// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platforma/vidzeti/spisak.h"

#include "platforma/vidzeti/aplikacija.h"
#include "platforma/vidzeti/kodna_strana.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <unordered_map>

class model_spiska;

namespace {
// A list has one observer: the view bound to it last. Who that is, is kept
// here, so that a view going away does not unbind a list another view took.
std::unordered_map<const lista_stavki*, model_spiska*>& posmatraci()
{
    static std::unordered_map<const lista_stavki*, model_spiska*> m;
    return m;
}

// Capitals with the highest marks of the code pages the lists are shown in.
const QString akcentovana_slova = QString::fromUtf8(
    "\u0160\u017D\u010C\u0106\u00C9\u00C5\u00C2\u0419\u0401\u0407\u00D6\u0170");

// Draws an item as Qt's delegate does (row, selection, focus), but its text
// on a baseline set from the top of the row by the highest accent of a
// capital, so that a low row (13 px) shows "Š" and "Й" whole, where Qt
// centres the line and cuts the marks off at the row's top.
class crtez_stavke : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* p, const QStyleOptionViewItem& opcija, const QModelIndex& indeks) const override
    {
        QStyleOptionViewItem o = opcija;
        initStyleOption(&o, indeks);
        const QString tekst = o.text;
        const QWidget* w = o.widget;
        const QStyle* stil = w ? w->style() : QApplication::style();
        const QRect polje = stil->subElementRect(QStyle::SE_ItemViewItemText, &o, w);
        o.text.clear();
        stil->drawControl(QStyle::CE_ItemViewItem, &o, p, w);
        if (tekst.isEmpty())
            return;
        const int margina = stil->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
        const QPalette::ColorGroup grupa = !(o.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : (o.state & QStyle::State_Active) ? QPalette::Normal
                                                                              : QPalette::Inactive;
        p->save();
        p->setClipRect(o.rect);
        p->setFont(o.font);
        p->setPen(
            o.palette.color(grupa, (o.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
        p->drawText(QPoint(polje.left() + margina, o.rect.top() + osnovna_linija(o.font)), tekst);
        p->restore();
    }

private:
    static int osnovna_linija(const QFont& f)
    {
        const QFontMetricsF m(f);
        return static_cast<int>(std::ceil(std::max(m.ascent(), -m.tightBoundingRect(akcentovana_slova).top())));
    }
};
}  // namespace

// The model reads the items from the list on demand and turns the list's
// announcements into Qt's begin/end calls.
class model_spiska : public QAbstractListModel, public posmatrac_liste {
public:
    model_spiska(spisak* pogled, lista_stavki& lista) : QAbstractListModel(pogled), pogled_(pogled), lista_(&lista)
    {
        auto& m = posmatraci();
        if (auto it = m.find(lista_); it != m.end())
            it->second->otpusti();  // that view no longer follows the list
        m[lista_] = this;
        lista_->postavi_posmatraca(this);
    }
    ~model_spiska() override { odvezi(); }

    // Another view took the list: this one shows nothing from now on.
    void otpusti()
    {
        beginResetModel();
        lista_ = nullptr;
        endResetModel();
        pogled_->lista_ = nullptr;
    }

    void odvezi()
    {
        if (!lista_)
            return;
        auto& m = posmatraci();
        if (auto it = m.find(lista_); it != m.end() && it->second == this) {
            m.erase(it);
            lista_->postavi_posmatraca(nullptr);
        }
        lista_ = nullptr;
    }

    int rowCount(const QModelIndex& roditelj) const override
    {
        return roditelj.isValid() || !lista_ ? 0 : lista_->broj();
    }

    QVariant data(const QModelIndex& i, int uloga) const override
    {
        if (!lista_ || !i.isValid() || i.row() >= lista_->broj())
            return {};
        if (uloga == Qt::DisplayRole)
            return u_qstring(lista_->tekst_bez_provere(i.row()));
        return {};
    }

    void osvezi()
    {
        beginResetModel();
        endResetModel();
        pogled_->prati_izbor(lista_ ? lista_->izabran() : -1);
    }

    // posmatrac_liste
    void pre_umetanja(int od, int do_) override
    {
        pogled_->programski_ = true;
        beginInsertRows(QModelIndex(), od, do_);
    }
    void posle_umetanja() override
    {
        endInsertRows();
        uskladi();
    }
    void pre_brisanja(int od, int do_) override
    {
        pogled_->programski_ = true;
        beginRemoveRows(QModelIndex(), od, do_);
    }
    void posle_brisanja() override
    {
        endRemoveRows();
        uskladi();
    }
    void pre_resetovanja() override
    {
        pogled_->programski_ = true;
        beginResetModel();
    }
    void posle_resetovanja() override
    {
        endResetModel();
        uskladi();
    }
    void promenjena(int i) override
    {
        const QModelIndex m = index(i);
        emit dataChanged(m, m, {Qt::DisplayRole});
    }
    void promenjen_izbor(int izabran) override { pogled_->prati_izbor(izabran); }

private:
    // After a change the list's own bookkeeping decides the selection.
    void uskladi()
    {
        pogled_->programski_ = false;
        pogled_->prati_izbor(lista_ ? lista_->izabran() : -1);
    }

    spisak* pogled_;
    lista_stavki* lista_;
};

// A search typed, as Qt's keyboardSearch keeps it: the text so far, whether
// it began anew (it then starts past the current row, as a repeated key
// does), and the one running, with the rows it has still to look at.
struct spisak::stanje_pretrage {
    struct zahtev {
        QString tekst;
        bool nova = false;
        bool isti_znak = false;
    };
    QString unos;
    QElapsedTimer vreme_unosa;
    std::deque<zahtev> na_redu;
    bool u_toku = false;
    bool taster_trazio = false;
    QString tekst;
    std::string mala_ascii;  // the text in lower case when it is all ASCII
    bool ascii = false;
    int sledeci = 0;
    long long ostalo = 0;
    QTimer* nastavak = nullptr;
};

spisak::spisak(QWidget* parent) : QAbstractItemView(parent), pretraga_(std::make_unique<stanje_pretrage>())
{
    pretraga_->nastavak = new QTimer(this);
    pretraga_->nastavak->setSingleShot(true);
    connect(pretraga_->nastavak, &QTimer::timeout, this, [this] { nastavi_pretragu(); });
    ukljuci_pravila_fokusa();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    visina_ = fontMetrics().height() + 2;
    setTabKeyNavigation(false);  // Tab leaves the list, as in any list box
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setTextElideMode(Qt::ElideNone);
    setDragEnabled(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    verticalScrollBar()->setSingleStep(1);
    setItemDelegate(new crtez_stavke(this));
}

spisak::~spisak()
{
    if (model_)
        model_->odvezi();
}

void spisak::povezi(lista_stavki& lista)
{
    model_spiska* stari = model_;
    if (stari)
        stari->odvezi();
    lista_ = &lista;
    model_ = new model_spiska(this, lista);
    setModel(model_);
    delete stari;
    // Removed rows and a reset change the scroll range; inserted ones come
    // through rowsInserted.
    connect(model_, &QAbstractItemModel::rowsRemoved, this, [this] { uskladi_klizac(); });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { uskladi_klizac(); });
    // A search typed before the rows changed ends with them.
    connect(model_, &QAbstractItemModel::rowsRemoved, this, [this] { prekini_pretragu(); });
    connect(model_, &QAbstractItemModel::rowsInserted, this, [this] { prekini_pretragu(); });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { prekini_pretragu(); });
    prekini_pretragu();
    uskladi_klizac();
    prati_izbor(lista.izabran());
}

void spisak::osvezi()
{
    if (model_)
        model_->osvezi();
}

void spisak::postavi_visinu_stavke(int visina)
{
    if (visina <= 0)
        return;
    visina_ = visina;
    uskladi_klizac();
    viewport()->update();
}

void spisak::postavi_boje(const QColor& pozadina, const QColor& tekst)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, pozadina);
    p.setColor(QPalette::Window, pozadina);
    p.setColor(QPalette::Text, tekst);
    setPalette(p);
}

int spisak::izabrani_red() const
{
    if (!selectionModel())
        return -1;
    const QModelIndexList s = selectionModel()->selectedRows();
    return s.isEmpty() ? -1 : s.first().row();
}

void spisak::prati_izbor(int red)
{
    QItemSelectionModel* sm = selectionModel();
    if (!sm || programski_)
        return;
    programski_ = true;
    if (red >= 0 && red < model_->rowCount(QModelIndex())) {
        const QModelIndex i = model_->index(red);
        sm->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
        scrollTo(i);
    } else {
        sm->clear();
    }
    programski_ = false;
}

void spisak::posle_korisnikove_radnje()
{
    if (!lista_)
        return;
    const int red = izabrani_red();
    if (red < 0 || red == lista_->izabran())
        return;
    izvrsi_bezbedno([&] {
        lista_->izaberi(red);
        if (na_klik)
            na_klik();
    });
}

void spisak::mousePressEvent(QMouseEvent* e)
{
    prekini_pretragu();  // the user went elsewhere
    QAbstractItemView::mousePressEvent(e);
    posle_korisnikove_radnje();
}

void spisak::mouseMoveEvent(QMouseEvent* e)
{
    QAbstractItemView::mouseMoveEvent(e);
    posle_korisnikove_radnje();
}

void spisak::mouseReleaseEvent(QMouseEvent* e)
{
    QAbstractItemView::mouseReleaseEvent(e);
    posle_korisnikove_radnje();
}

void spisak::mouseDoubleClickEvent(QMouseEvent* e)
{
    QAbstractItemView::mouseDoubleClickEvent(e);
    posle_korisnikove_radnje();
}

void spisak::keyPressEvent(QKeyEvent* e)
{
    pretraga_->taster_trazio = false;
    QAbstractItemView::keyPressEvent(e);
    // Any other key ends a search still running, so that it cannot move
    // the selection after the user has moved it.
    if (!pretraga_->taster_trazio)
        prekini_pretragu();
    posle_korisnikove_radnje();
}

// Qt's own steps, in its order: a key within the keyboard interval extends
// the text, a text of one repeated character or a new text starts past the
// current row, and the first row from there on, round the end, whose text
// starts with it (in any case) becomes current. Only the walk over the rows
// is in slices.
void spisak::keyboardSearch(const QString& tekst)
{
    stanje_pretrage& p = *pretraga_;
    p.taster_trazio = true;
    if (!model_ || broj_redova() == 0)
        return;
    const bool vreme_vazi = p.vreme_unosa.isValid();
    const qint64 proteklo = vreme_vazi ? p.vreme_unosa.restart() : 0;
    if (!vreme_vazi)
        p.vreme_unosa.start();
    stanje_pretrage::zahtev z;
    if (tekst.isEmpty() || !vreme_vazi || proteklo > QApplication::keyboardInputInterval()) {
        p.unos = tekst;
        z.nova = true;
    } else {
        p.unos += tekst;
    }
    z.isti_znak = p.unos.length() > 1 && p.unos.count(p.unos.back()) == p.unos.length();
    z.tekst = p.unos;
    p.na_redu.push_back(z);
    if (!p.u_toku)
        nastavi_pretragu();
}

bool spisak::pretraga_u_toku() const
{
    return pretraga_->u_toku || !pretraga_->na_redu.empty();
}

void spisak::prekini_pretragu()
{
    pretraga_->na_redu.clear();
    pretraga_->u_toku = false;
    pretraga_->nastavak->stop();
}

namespace {
// Whether a row's bytes start with the text, as the view shows them. While
// its first bytes are ASCII they are its first characters in every code
// page, and an ASCII text compares in any case byte for byte; a row with
// another byte there, or a text that is not ASCII, is compared as shown.
bool pocinje_sa(std::string_view red, const QString& tekst, std::string_view mala_ascii, bool ascii)
{
    if (ascii) {
        const std::size_t n = std::min(red.size(), mala_ascii.size());
        std::size_t i = 0;
        for (; i < n; ++i) {
            const auto c = static_cast<unsigned char>(red[i]);
            if (c >= 0x80)
                break;
            const char m = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
            if (m != mala_ascii[i])
                return false;
        }
        if (i == mala_ascii.size())
            return true;
        if (i == red.size())
            return false;
    }
    return u_qstring(red).startsWith(tekst, Qt::CaseInsensitive);
}
}  // namespace

void spisak::nastavi_pretragu()
{
    stanje_pretrage& p = *pretraga_;
    QElapsedTimer kriska;
    kriska.start();
    for (;;) {
        if (!p.u_toku) {
            if (p.na_redu.empty() || !lista_)
                return;
            const stanje_pretrage::zahtev z = p.na_redu.front();
            p.na_redu.pop_front();
            const int n = broj_redova();
            if (n == 0) {
                p.na_redu.clear();
                return;
            }
            const QModelIndex tekuci = currentIndex();
            int od = tekuci.isValid() ? tekuci.row() : 0;
            if ((z.nova && tekuci.isValid()) || z.isti_znak)
                od = od < n - 1 ? od + 1 : 0;
            p.tekst = z.tekst;
            p.ascii = true;
            p.mala_ascii.clear();
            for (QChar c : z.tekst) {
                if (c.unicode() >= 0x80) {
                    p.ascii = false;
                    break;
                }
                p.mala_ascii += static_cast<char>(c.toLower().unicode());
            }
            p.sledeci = od;
            p.ostalo = n;
            p.u_toku = true;
        }
        if (!lista_) {
            prekini_pretragu();
            return;
        }
        const int n = broj_redova();
        while (p.ostalo > 0) {
            const int red = p.sledeci;
            if (pocinje_sa(lista_->tekst_bez_provere(red), p.tekst, p.mala_ascii, p.ascii)) {
                p.u_toku = false;
                setCurrentIndex(model_->index(red, 0));
                posle_korisnikove_radnje();
                break;
            }
            p.sledeci = red + 1 < n ? red + 1 : 0;
            // A slice ends after about 10 ms, so the window draws and
            // takes the next key in between.
            if ((--p.ostalo & 4095) == 0 && p.ostalo > 0 && kriska.elapsed() >= 10) {
                p.nastavak->start(0);
                return;
            }
        }
        if (p.ostalo == 0)
            p.u_toku = false;  // no row starts with it: nothing changes
    }
}

// Up and Down move one item, PgUp and PgDn as many as the viewport shows
// (a partly shown row counts), Home and End go to the first and last item.
QModelIndex spisak::moveCursor(CursorAction radnja, Qt::KeyboardModifiers)
{
    const int n = broj_redova();
    if (n == 0)
        return {};
    const QModelIndex tekuci = currentIndex();
    if (!tekuci.isValid())
        return model()->index(radnja == MoveEnd ? n - 1 : 0, 0);
    const int strana = std::max(1, (viewport()->height() + visina_ - 1) / visina_);
    int red = tekuci.row();
    switch (radnja) {
    case MoveUp:
    case MovePrevious: --red; break;
    case MoveDown:
    case MoveNext: ++red; break;
    case MovePageUp: red -= strana; break;
    case MovePageDown: red += strana; break;
    case MoveHome: red = 0; break;
    case MoveEnd: red = n - 1; break;
    default: break;
    }
    return model()->index(std::clamp(red, 0, n - 1), 0);
}

QItemSelectionModel::SelectionFlags spisak::selectionCommand(const QModelIndex& indeks, const QEvent*) const
{
    // Single selection as a list box has it: a row, once selected, is only
    // replaced by another, never toggled off by Ctrl or Space.
    if (!indeks.isValid())
        return QItemSelectionModel::NoUpdate;
    return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
}

int spisak::broj_redova() const
{
    return model_ ? model_->rowCount(QModelIndex()) : 0;
}

int spisak::prvi_red() const
{
    return verticalScrollBar()->value();
}

int spisak::celih_redova() const
{
    return std::max(1, viewport()->height() / visina_);
}

void spisak::uskladi_klizac()
{
    QScrollBar* k = verticalScrollBar();
    const int celih = celih_redova();
    k->setPageStep(celih);
    k->setRange(0, std::max(0, broj_redova() - celih));
}

void spisak::updateGeometries()
{
    uskladi_klizac();
    QAbstractItemView::updateGeometries();
}

void spisak::rowsInserted(const QModelIndex& roditelj, int od, int do_)
{
    QAbstractItemView::rowsInserted(roditelj, od, do_);
    uskladi_klizac();
    viewport()->update();
}

void spisak::scrollContentsBy(int, int)
{
    viewport()->update();
}

int spisak::verticalOffset() const
{
    return prvi_red() * visina_;
}

QRect spisak::visualRect(const QModelIndex& indeks) const
{
    if (!indeks.isValid() || indeks.row() >= broj_redova())
        return {};
    // In 64 bits: rows far from the top lie far outside the viewport.
    const long long y = static_cast<long long>(indeks.row() - prvi_red()) * visina_;
    if (y < -visina_ || y > viewport()->height())
        return QRect(0, y < 0 ? -visina_ : viewport()->height() + 1, viewport()->width(), visina_);
    return QRect(0, static_cast<int>(y), viewport()->width(), visina_);
}

QModelIndex spisak::indexAt(const QPoint& tacka) const
{
    if (tacka.y() < 0 || tacka.x() < 0 || tacka.x() >= viewport()->width())
        return {};
    const long long red = static_cast<long long>(prvi_red()) + tacka.y() / visina_;
    return red < broj_redova() ? model()->index(static_cast<int>(red), 0) : QModelIndex();
}

void spisak::scrollTo(const QModelIndex& indeks, ScrollHint nacin)
{
    if (!indeks.isValid())
        return;
    uskladi_klizac();
    const int red = indeks.row(), prvi = prvi_red(), celih = celih_redova();
    int novi = prvi;
    switch (nacin) {
    case PositionAtTop: novi = red; break;
    case PositionAtBottom: novi = red - celih + 1; break;
    case PositionAtCenter: novi = red - celih / 2; break;
    case EnsureVisible:
        if (red < prvi)
            novi = red;
        else if (red >= prvi + celih)
            novi = red - celih + 1;
        break;
    }
    verticalScrollBar()->setValue(novi);
}

void spisak::setSelection(const QRect& pravougaonik, QItemSelectionModel::SelectionFlags nacin)
{
    if (!selectionModel() || broj_redova() == 0)
        return;
    const QRect r = pravougaonik.normalized();
    const int n = broj_redova();
    const long long gore = prvi_red() + static_cast<long long>(std::max(0, r.top())) / visina_;
    const long long dole = prvi_red() + static_cast<long long>(std::max(0, r.bottom())) / visina_;
    if (r.bottom() < 0 || gore >= n) {
        selectionModel()->select(QItemSelection(), nacin);
        return;
    }
    const QModelIndex od = model()->index(static_cast<int>(gore), 0);
    const QModelIndex do_ = model()->index(static_cast<int>(std::min<long long>(dole, n - 1)), 0);
    selectionModel()->select(QItemSelection(od, do_), nacin);
}

QRegion spisak::visualRegionForSelection(const QItemSelection& izbor) const
{
    QRegion oblast;
    const int prvi = prvi_red(), poslednji = prvi + viewport()->height() / visina_ + 1;
    for (const QItemSelectionRange& opseg : izbor) {
        const int od = std::max(opseg.top(), prvi), do_ = std::min(opseg.bottom(), poslednji);
        if (od <= do_)
            oblast += QRect(0, (od - prvi) * visina_, viewport()->width(), (do_ - od + 1) * visina_);
    }
    return oblast;
}

// Only the rows in the viewport are drawn, as a table draws its cells: the
// row panel, then the item through the delegate.
void spisak::paintEvent(QPaintEvent* e)
{
    QPainter slikar(viewport());
    const int n = broj_redova();
    const int prvi = prvi_red();
    const int od = prvi + std::max(0, e->rect().top()) / visina_;
    const int do_ = std::min<long long>(n - 1, prvi + static_cast<long long>(e->rect().bottom()) / visina_);
    QStyleOptionViewItem opcija;
    initViewItemOption(&opcija);
    const bool fokus = hasFocus() && currentIndex().isValid();
    const bool aktivan = isActiveWindow();
    for (int red = od; red <= do_; ++red) {
        const QModelIndex indeks = model()->index(red, 0);
        QStyleOptionViewItem o = opcija;
        // One pixel past the right edge, as the table that drew these lists
        // before did: a selected row shows no border on its right.
        o.rect = QRect(0, (red - prvi) * visina_, viewport()->width() + 1, visina_);
        if (selectionModel() && selectionModel()->isSelected(indeks))
            o.state |= QStyle::State_Selected;
        if (fokus && indeks == currentIndex())
            o.state |= QStyle::State_HasFocus;
        if (o.state & QStyle::State_Enabled)
            o.palette.setCurrentColorGroup(aktivan ? QPalette::Normal : QPalette::Inactive);
        else
            o.palette.setCurrentColorGroup(QPalette::Disabled);
        style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &o, &slikar, this);
        itemDelegateForIndex(indeks)->paint(&slikar, o, indeks);
    }
}
