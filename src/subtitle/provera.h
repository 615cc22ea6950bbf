// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The "Provera" window: the delivery checks of the open document in a
// table, one row per entry, following the document's edits; its settings
// dialog (kept with QSettings in the user's config folder) and its fixes.
// The rules themselves are un_provera's.
#pragma once

#include "subtitle/dijalozi_vremena.h"
#include "un_provera/un_provera.h"

#include <QAbstractTableModel>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;

// The video's frame rate while a video is open; unset (or giving nothing)
// without one, when the settings' rate counts.
extern std::function<std::optional<Tbroj_frejmova>()> broj_frejmova_videa;

// The rules' settings as the user left them (defaults before any).
Tpodesavanja_provere ucitaj_podesavanja_provere();
void zapamti_podesavanja_provere(const Tpodesavanja_provere& p);

// The rows of the table over the open document: the engine's compact array,
// and the entries with problems for "Samo problemi". Cells are made when
// the view asks for them.
class model_provere : public QAbstractTableModel, private pratilac_liste {
public:
    enum kolona { broj, pocetak, kraj, trajanje, cps, najduza_linija, linija, problemi, broj_kolona };

    explicit model_provere(QObject* roditelj = nullptr);
    ~model_provere() override;

    // Follows the entry list from now on, checked anew; prestani() lets go.
    void prati();
    void prestani();
    bool prati_se() const { return prati_; }
    // Checks the whole document again with the present kind, code page
    // and settings.
    void osvezi_sve();
    // The same only when the kind, the code page or the frame rate changed.
    void osvezi_ako_treba();

    void postavi_samo_probleme(bool da);
    bool samo_problemi() const { return samo_problemi_; }
    // The entry (0-based) a row shows, and the row of an entry (-1 when the
    // filter hides it).
    int unos_reda(int red) const;
    int red_unosa(int unos) const;
    // The row of that entry, or of the next one the filter shows (the last
    // row when none follows); -1 for no rows.
    int red_najblizi(int unos) const;
    // The label the entry's position list shows for it.
    std::string oznaka_unosa(std::size_t i) const;
    const provera_dokumenta& provera() const { return provera_; }
    std::size_t unosa_sa_problemima() const { return sa_problemima_.size(); }
    // Runs after every change of the rows' content.
    std::function<void()> posle_promene;

    int rowCount(const QModelIndex& roditelj = {}) const override;
    int columnCount(const QModelIndex& roditelj = {}) const override;
    QVariant data(const QModelIndex& indeks, int uloga = Qt::DisplayRole) const override;
    QVariant headerData(int deo, Qt::Orientation smer, int uloga = Qt::DisplayRole) const override;

private:
    // pratilac_liste
    void pre_umetanja(int od, int do_) override;
    void posle_umetanja() override;
    void pre_brisanja(int od, int do_) override;
    void posle_brisanja() override;
    void pre_resetovanja() override;
    void posle_resetovanja() override;
    void promenjena(int i) override;

    // Entries od..do_ may have changed their problems: the filtered rows
    // follow, and the rows are redrawn.
    void uskladi(int od, int do_);
    // The numbers of the rows from that row on changed (an entry came or went).
    void promenjeni_brojevi_od(int red);
    void izracunaj();

    provera_dokumenta provera_;
    std::vector<std::int32_t> sa_problemima_;  // entries with problems, ascending
    bool samo_problemi_ = false;
    bool prati_ = false;
    bool zastarelo_ = false;
    int menja_se_ = -1;  // the entry an insert or delete notice names
};

// The table window. Double-click or Enter on a row makes its entry the
// editor's current one.
class prozor_provere : public QWidget {
public:
    explicit prozor_provere(QWidget* roditelj);

    QCheckBox* samo_problemi = nullptr;
    QPushButton* dugme_podesavanja = nullptr;
    QPushButton* dugme_popravi = nullptr;
    QLabel* zbir = nullptr;
    QLabel* poruka = nullptr;  // what the last fix did
    QTableView* tabela = nullptr;
    model_provere* model = nullptr;

    // Shows the window, the document checked anew.
    void otvori();
    void podesavanjaClick();
    void popraviClick();
    // The entry of that row becomes the editor's current entry.
    void izaberi_red(int red);

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void osvezi_zbir();
};

// Each rule's number and whether it is on, and the frame rate (given by
// the video while one is open).
class dijalog_podesavanja_provere : public dijalog_vremena {
public:
    dijalog_podesavanja_provere(QWidget* vlasnik, const Tpodesavanja_provere& p,
                                std::optional<Tbroj_frejmova> iz_videa);
    std::array<QCheckBox*, broj_pravila> ukljuceno{};
    std::array<QSpinBox*, broj_pravila> broj{};  // nullptr for a rule without one
    QLineEdit* polje_fps = nullptr;
    Tpodesavanja_provere rezultat;

private:
    void procitaj(QWidget*& los) override;
    bool iz_videa_;
};

// The fixes, chosen one by one, each with how many entries it changes and
// leaves before it runs.
class dijalog_popravki : public dijalog_vremena {
public:
    dijalog_popravki(QWidget* vlasnik, const lista_linija& linije, vrsta_unosa v, const Tpodesavanja_provere& p);
    QCheckBox* razmaci = nullptr;
    QCheckBox* prekratki = nullptr;
    QLabel* opis_razmaka = nullptr;
    QLabel* opis_prekratkih = nullptr;
    Tizbor_popravki izbor;

private:
    void procitaj(QWidget*& los) override;
    void prebroj();
    const lista_linija& linije_;
    vrsta_unosa vrsta_;
    Tpodesavanja_provere pod_;
};
