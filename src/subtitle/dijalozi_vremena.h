// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The small dialogs of the "Vremena" menu. Each offers values taken from the
// document, reads what the user typed with the timing tools' own readers,
// and on OK either keeps the values or says what is wrong and stays open.
#pragma once

#include "un_vremena/un_vremena.h"

#include <QDialog>

#include <cstdint>
#include <optional>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace Ui {
class pomak_raspored;
class sinhronizacija_raspored;
class frejmovi_raspored;
class pretvaranje_raspored;
}  // namespace Ui

class dijalog_vremena : public QDialog {
public:
    // Modal; true when OK took the values, false for Cancel.
    bool izvrsi();
    // What OK does: the values are read and kept (true), or the failure
    // display says what is wrong, the field takes the focus, and the
    // dialog stays open (false).
    bool potvrdi();

    QPushButton* dugme_OK = nullptr;
    QPushButton* dugme_cansel = nullptr;

    // Test seam: while set, izvrsi() shows nothing and hands the dialog,
    // filled as it would be shown, to the seam, which may type into its
    // fields and call potvrdi(); izvrsi() then says whether that succeeded.
    static void postavi_presretac(std::function<void(dijalog_vremena&)> presretac);

protected:
    explicit dijalog_vremena(QWidget* vlasnik);
    // After setupUi: the window's font and looks, the two buttons.
    void dovrsi(const char* naslov);
    // Reads every field into the results; a greska names the bad value.
    // `los` is set to the field to go back to.
    virtual void procitaj(QWidget*& los) = 0;

private:
    bool prihvacen_ = false;
};

// Shift: an offset for the entries from a position on. The offset can also
// be given as the new start of the current entry.
class dijalog_pomaka : public dijalog_vremena {
public:
    // `pocetak` is the current entry's start (ms or frames), at `izabran`.
    dijalog_pomaka(QWidget* vlasnik, bool srt, std::int32_t unosa, std::int32_t izabran, std::int64_t pocetak);
    ~dijalog_pomaka() override;

    QSpinBox* od_pozicije = nullptr;
    QLineEdit* polje_pomaka = nullptr;
    QLineEdit* polje_pocetka = nullptr;
    QLabel* natpis_pomaka = nullptr;
    QLabel* natpis_pocetka = nullptr;

    std::int64_t pomak = 0;
    std::int32_t od = 1;

protected:
    void procitaj(QWidget*& los) override;

private:
    std::int64_t vrednost(const QLineEdit* polje, bool kao_pomak) const;
    std::unique_ptr<Ui::pomak_raspored> ui_;
    bool srt_;
    std::int64_t pocetak_;
};

// Two-point sync: two entries and the starts wanted for them. Choosing an
// entry offers its present start.
class dijalog_sinhronizacije : public dijalog_vremena {
public:
    dijalog_sinhronizacije(QWidget* vlasnik, bool srt, std::int32_t unosa, std::int32_t izabran,
                           std::function<std::int64_t(std::int32_t)> pocetak_unosa);
    ~dijalog_sinhronizacije() override;

    QSpinBox* unos_i = nullptr;
    QSpinBox* unos_j = nullptr;
    QLineEdit* vreme_i = nullptr;
    QLineEdit* vreme_j = nullptr;

    std::int32_t i = 1, j = 1;
    std::int64_t novo_i = 0, novo_j = 0;

protected:
    void procitaj(QWidget*& los) override;

private:
    std::unique_ptr<Ui::sinhronizacija_raspored> ui_;
    bool srt_;
    std::function<std::int64_t(std::int32_t)> pocetak_unosa_;
};

// The open video's rate, offered first among the rates of the dialogs
// below; nothing while no video is open.
void postavi_broj_frejmova_videa(std::optional<Tbroj_frejmova> r);

// Frame-rate change of a SUB document.
class dijalog_frejmova : public dijalog_vremena {
public:
    dijalog_frejmova(QWidget* vlasnik, Tbroj_frejmova od, Tbroj_frejmova do_);
    ~dijalog_frejmova() override;

    QComboBox* broj_od = nullptr;
    QComboBox* broj_do = nullptr;

    Tbroj_frejmova r1, r2;

protected:
    void procitaj(QWidget*& los) override;

private:
    std::unique_ptr<Ui::frejmovi_raspored> ui_;
};

// Conversion to the other kind at a frame rate.
class dijalog_pretvaranja : public dijalog_vremena {
public:
    dijalog_pretvaranja(QWidget* vlasnik, bool u_sub, Tbroj_frejmova r);
    ~dijalog_pretvaranja() override;

    QComboBox* broj_frejmova = nullptr;
    QLabel* napomena = nullptr;

    Tbroj_frejmova r;

protected:
    void procitaj(QWidget*& los) override;

private:
    std::unique_ptr<Ui::pretvaranje_raspored> ui_;
};
