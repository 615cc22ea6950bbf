// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A one-line field with an edit mask, as the time and frame fields use:
//
//   "!00:00:00,000;1;_"   nine required digits with ':' and ',' between
//   "99999999;1;_"        eight optional digits
//
// Mask letters: '0' a required digit place, '9' an optional digit place,
// anything else a literal shown in place; ";1" keeps the literals in the
// text, ";_" is the marker of an empty place. A leading '!' is accepted
// and changes nothing here.
//
// Editing overwrites: a digit goes into the place at the cursor and the
// cursor skips the literals; Backspace and Delete empty places; nothing but
// digits can be typed. Esc abandons the change. A changed field with an
// empty required place refuses to be left (beep, failure display, focus
// kept, its exit does not run).
#pragma once

#include "platforma/vidzeti/fokus.h"

#include <QLineEdit>

#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* poruka_neispravnog_unosa = "Invalid input value.  Use escape key to abandon changes";

class maskirano_polje : public QLineEdit, public ucesnik_fokusa {
public:
    explicit maskirano_polje(QWidget* parent = nullptr);

    void postavi_masku(const std::string& maska);

    // The field's text: literals kept; an empty required place reads as the
    // marker; empty optional places behind the last filled place read as
    // blanks, those before a filled place keep the marker.
    std::string tekst() const;
    // Text by program: fills the places from the left, one character each
    // (a longer text keeps what fits), not validated; a blank or the marker
    // leaves a place empty. The field counts as unchanged afterwards.
    void postavi_tekst(std::string_view tekst);
    // Text as a user types it: the places filled as postavi_tekst fills
    // them, the field changed, and Esc goes back to what it held before.
    void unesi(std::string_view tekst);
    // All places empty (literals stay), unchanged.
    void isprazni();

    bool izmenjeno() const { return izmenjeno_; }
    // True when some required place is empty.
    bool nepotpuno() const;

    void postavi_boje(const QColor& pozadina, const QColor& tekst);

    bool odbija_izlaz() const override { return izmenjeno_ && nepotpuno(); }
    void odbij_izlaz() override;
    void napusti_izmenu() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;

private:
    struct mesto {
        QChar znak;     // the literal, for a literal place
        bool cifra;     // a digit place
        bool obavezno;  // a required digit place
    };
    bool prazno(int i) const;
    void upisi_cifre(const QString& cifre);
    void obrisi_mesta(int od, int do_);  // [od, do_)
    void obrisi_izabrana_mesta();
    int sledece_mesto(int i) const;    // first digit place at or after i, -1 none
    int prethodno_mesto(int i) const;  // last digit place before i, -1 none
    void postavi_prikaz(const QString& prikaz, int kursor);

    std::vector<mesto> mesta_;
    QChar prazan_ = QLatin1Char('_');
    QString zapamceno_;  // what Esc goes back to
    bool izmenjeno_ = false;
};
