#include "platforma/vidzeti/spisak.h"

#include "platforma/vidzeti/aplikacija.h"
#include "platforma/vidzeti/kodna_strana.h"

#include <QAbstractListModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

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
}  // namespace

// The model reads the items from the list on demand and turns the list's
// announcements into Qt's begin/end calls.
class model_spiska : public QAbstractListModel, public posmatrac_liste {
public:
    model_spiska(spisak* pogled, lista_stavki& lista) : QAbstractListModel(pogled), pogled_(pogled), lista_(&lista)
    {
        auto& m = posmatraci();
        if (auto it = m.find(lista_); it != m.end())
            it->second->otpusti();   // that view no longer follows the list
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

spisak::spisak(QWidget* parent) : QTableView(parent)
{
    ukljuci_pravila_fokusa();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    horizontalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 2);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);  // Tab leaves the list, as in any list box
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setTextElideMode(Qt::ElideNone);
    setDragEnabled(false);
    setContextMenuPolicy(Qt::NoContextMenu);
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
    prati_izbor(lista.izabran());
}

void spisak::osvezi()
{
    if (model_)
        model_->osvezi();
}

void spisak::postavi_visinu_stavke(int visina)
{
    visina_ = visina;
    if (visina > 0)
        verticalHeader()->setDefaultSectionSize(visina);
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
    QTableView::mousePressEvent(e);
    posle_korisnikove_radnje();
}

void spisak::mouseMoveEvent(QMouseEvent* e)
{
    QTableView::mouseMoveEvent(e);
    posle_korisnikove_radnje();
}

void spisak::mouseReleaseEvent(QMouseEvent* e)
{
    QTableView::mouseReleaseEvent(e);
    posle_korisnikove_radnje();
}

void spisak::mouseDoubleClickEvent(QMouseEvent* e)
{
    QTableView::mouseDoubleClickEvent(e);
    posle_korisnikove_radnje();
}

void spisak::keyPressEvent(QKeyEvent* e)
{
    QTableView::keyPressEvent(e);
    posle_korisnikove_radnje();
}

// Home and End go to the first and last item, as in a list box (a table
// would go to the first and last column of the row).
QModelIndex spisak::moveCursor(CursorAction radnja, Qt::KeyboardModifiers modifikatori)
{
    if (radnja == MoveHome || radnja == MoveEnd)
        modifikatori |= Qt::ControlModifier;
    return QTableView::moveCursor(radnja, modifikatori);
}

QItemSelectionModel::SelectionFlags spisak::selectionCommand(const QModelIndex& indeks, const QEvent*) const
{
    // Single selection as a list box has it: a row, once selected, is only
    // replaced by another, never toggled off by Ctrl or Space.
    if (!indeks.isValid())
        return QItemSelectionModel::NoUpdate;
    return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
}
