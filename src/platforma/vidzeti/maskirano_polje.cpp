// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platforma/vidzeti/maskirano_polje.h"

#include "platforma/vidzeti/aplikacija.h"
#include "platforma/vidzeti/kodna_strana.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>

// Keeps a line edit's text matched to a parsed mask: postavi_masku fills mesta_ with one entry per
// character, and position i of the text belongs to mesta_[i]. Typed keys, pastes and input-method
// commits become digit writes or clears on a copy of the text, which postavi_prikaz puts back
// whole together with the cursor. zapamceno_ is the text to return to, and izmenjeno_ together
// with nepotpuno decides whether leaving is refused. With an empty mesta_, keys go straight to
// QLineEdit.
maskirano_polje::maskirano_polje(QWidget* parent) : QLineEdit(parent)
{
    ukljuci_pravila_fokusa();
    // Editing goes through keyPressEvent alone: no context menu, no drops,
    // no undo history that could bring back a text outside the mask.
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    setDragEnabled(false);
}

void maskirano_polje::postavi_masku(const std::string& maska)
{
    mesta_.clear();
    prazan_ = QLatin1Char('_');
    // For "!00:00:00,000;1;_" ostatak becomes "1;_", whose own ';' makes '_' the marker, and m
    // without its '!' gives 12 places, 9 of them digits.
    std::string_view m = maska;
    std::string_view ostatak;
    if (auto t = m.find(';'); t != std::string_view::npos) {
        ostatak = m.substr(t + 1);
        m = m.substr(0, t);
    }
    // The last field after the second ';' is the blank marker.
    if (auto t = ostatak.find(';'); t != std::string_view::npos && t + 1 < ostatak.size())
        prazan_ = QLatin1Char(ostatak[t + 1]);
    if (!m.empty() && m.front() == '!')
        m.remove_prefix(1);
    for (char c : m) {
        if (c == '0')
            mesta_.push_back({prazan_, true, true});
        else if (c == '9')
            mesta_.push_back({prazan_, true, false});
        else
            mesta_.push_back({QLatin1Char(c), false, false});
    }
    // The limit must be the new mask's before isprazni writes the text, because QLineEdit cuts a
    // text that is longer.
    setMaxLength(static_cast<int>(mesta_.size()));
    isprazni();
}

// A blank counts as empty just as the marker does, and so does an index outside the text.
bool maskirano_polje::prazno(int i) const
{
    const QString t = text();
    if (i < 0 || i >= t.size())
        return true;
    return t[i] == prazan_ || t[i] == QLatin1Char(' ');
}

bool maskirano_polje::nepotpuno() const
{
    // Optional places are passed over, so a mask without '0' is never incomplete and never holds
    // the focus.
    for (int i = 0; i < static_cast<int>(mesta_.size()); ++i)
        if (mesta_[static_cast<std::size_t>(i)].obavezno && prazno(i))
            return true;
    return false;
}

std::string maskirano_polje::tekst() const
{
    if (mesta_.empty())
        return u_bajtove(text());
    const QString t = text();
    // With "99999999" and '_' as marker, "1_3_____" gives poslednje 2: the gap at 1 stays '_' and
    // places 3 to 7 become blanks. With nothing filled it stays -1 and all eight are blanks.
    int poslednje = -1;
    for (int i = 0; i < static_cast<int>(mesta_.size()); ++i)
        if (mesta_[static_cast<std::size_t>(i)].cifra && !prazno(i))
            poslednje = i;
    QString r;
    for (int i = 0; i < static_cast<int>(mesta_.size()); ++i) {
        const mesto& m = mesta_[static_cast<std::size_t>(i)];
        // postavi_tekst can put another character on a literal place; that one falls through to
        // the last branch and is returned as it stands.
        if (!m.cifra && (i >= t.size() || t[i] == m.znak))
            r += m.znak;
        else if (m.cifra && prazno(i))
            r += (!m.obavezno && i > poslednje) ? QLatin1Char(' ') : prazan_;
        else
            r += t[i];
    }
    return u_bajtove(r);
}

void maskirano_polje::postavi_prikaz(const QString& prikaz, int kursor)
{
    // setText moves the cursor to the end and drops the selection, so the cursor is set after it.
    setText(prikaz);
    setCursorPosition(kursor);
}

void maskirano_polje::postavi_tekst(std::string_view s)
{
    if (mesta_.empty()) {
        setText(u_qstring(s));
    } else {
        const QString ulaz = u_qstring(s);
        QString prikaz;
        for (int i = 0; i < static_cast<int>(mesta_.size()); ++i) {
            const mesto& m = mesta_[static_cast<std::size_t>(i)];
            // Under "00:00" the input "12" shows as "12:__": past the end of the input, znak
            // supplies the literal, or the marker at a digit place.
            if (i < ulaz.size())
                prikaz += (m.cifra && ulaz[i] == QLatin1Char(' ')) ? prazan_ : ulaz[i];
            else
                prikaz += m.znak;
        }
        postavi_prikaz(prikaz, 0);
    }
    zapamceno_ = text();
    izmenjeno_ = false;
}

void maskirano_polje::unesi(std::string_view s)
{
    // postavi_tekst overwrites zapamceno_ and clears izmenjeno_, so the old text is saved before
    // the call and both are set again after it.
    const QString pre = zapamceno_;
    postavi_tekst(s);
    zapamceno_ = pre;
    izmenjeno_ = true;
}

void maskirano_polje::isprazni()
{
    QString prikaz;
    for (const mesto& m : mesta_)
        prikaz += m.znak;
    postavi_prikaz(prikaz, 0);
    zapamceno_ = text();
    izmenjeno_ = false;
}

int maskirano_polje::sledece_mesto(int i) const
{
    for (int k = std::max(i, 0); k < static_cast<int>(mesta_.size()); ++k)
        if (mesta_[static_cast<std::size_t>(k)].cifra)
            return k;
    return -1;
}

int maskirano_polje::prethodno_mesto(int i) const
{
    // Place i itself is left out: in "00:00" with the cursor at 3, k passes the ':' at 2 and stops
    // at 1.
    for (int k = std::min(i, static_cast<int>(mesta_.size())) - 1; k >= 0; --k)
        if (mesta_[static_cast<std::size_t>(k)].cifra)
            return k;
    return -1;
}

void maskirano_polje::obrisi_mesta(int od, int do_)
{
    QString t = text();
    // Emptying places that are already empty does not mark the field as changed. Indexing mesta_
    // by text position holds because the maximum length is the number of places.
    for (int i = std::max(od, 0); i < do_ && i < t.size(); ++i)
        if (mesta_[static_cast<std::size_t>(i)].cifra && t[i] != prazan_) {
            t[i] = prazan_;
            izmenjeno_ = true;
        }
    postavi_prikaz(t, od);
}

void maskirano_polje::obrisi_izabrana_mesta()
{
    const int od = selectionStart();
    obrisi_mesta(od, od + static_cast<int>(selectedText().size()));
}

void maskirano_polje::upisi_cifre(const QString& cifre)
{
    // All edits go into this copy and are shown once at the end, so the selection and cursor read
    // below are still those the user left.
    QString t = text();
    int kursor = cursorPosition();
    if (hasSelectedText()) {
        const int od = selectionStart();
        const int do_ = od + static_cast<int>(selectedText().size());
        for (int i = od; i < do_ && i < t.size(); ++i)
            if (mesta_[static_cast<std::size_t>(i)].cifra)
                t[i] = prazan_;
        kursor = od;
        izmenjeno_ = true;
    }
    for (QChar c : cifre) {
        // isDigit also accepts digits of other scripts, which lie above '9'. Other characters are
        // skipped rather than ending the loop, so a pasted "12:34" still delivers its four digits.
        if (!c.isDigit() || c.unicode() > '9')
            continue;
        const int m = sledece_mesto(kursor);
        // No digit place is left: the remaining characters are dropped, but the digits already
        // placed in t are still shown after the loop.
        if (m < 0) {
            QApplication::beep();
            break;
        }
        t[m] = c;
        izmenjeno_ = true;
        kursor = m + 1;
        // The cursor waits on the next digit place, past any literal.
        if (const int s = sledece_mesto(kursor); s >= 0)
            kursor = s;
    }
    postavi_prikaz(t, kursor);
}

void maskirano_polje::keyPressEvent(QKeyEvent* e)
{
    if (mesta_.empty()) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        // Back to the text the field had when it was set or entered.
        postavi_prikaz(zapamceno_, 0);
        izmenjeno_ = false;
        // An accepted key does not go on to the parent, where Esc would close a QDialog.
        e->accept();
        return;
    }
    if (e->matches(QKeySequence::Paste)) {
        // QLineEdit's own paste would insert the clipboard as it is and shift the literals out of
        // their places.
        upisi_cifre(QApplication::clipboard()->text());
        return;
    }
    if (e->matches(QKeySequence::Cut)) {
        if (hasSelectedText()) {
            // The copy comes first, since rewriting the text drops the selection it reads.
            copy();
            obrisi_izabrana_mesta();
        }
        return;
    }
    if (e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo))
        return;
    if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete) {
        // Backspace empties the digit place before the cursor, Delete the
        // one at or after it and puts the cursor there.
        const bool nazad = e->key() == Qt::Key_Backspace;
        if (hasSelectedText()) {
            obrisi_izabrana_mesta();
        } else if (const int m = nazad ? prethodno_mesto(cursorPosition()) : sledece_mesto(cursorPosition()); m >= 0) {
            obrisi_mesta(m, m + 1);
            if (!nazad)
                setCursorPosition(m);
        }
        return;
    }
    const QString t = e->text();
    // Printable keys end here even when they are no digits, so QLineEdit cannot insert them;
    // combinations with Ctrl or Alt go on to it.
    if (!t.isEmpty() && t[0].isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        upisi_cifre(t);
        return;
    }
    // Cursor movement, selection, copy, Tab and the rest as a line edit has them.
    QLineEdit::keyPressEvent(e);
}

void maskirano_polje::inputMethodEvent(QInputMethodEvent* e)
{
    if (mesta_.empty()) {
        QLineEdit::inputMethodEvent(e);
        return;
    }
    // Only committed text is used, under the same digit rules as typing; text still being composed
    // is not shown.
    if (!e->commitString().isEmpty())
        upisi_cifre(e->commitString());
    e->accept();
}

void maskirano_polje::focusInEvent(QFocusEvent* e)
{
    // Esc goes back to what the field held when it was entered. Coming
    // back from another window or a popup is no new entry.
    if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason)
        zapamceno_ = text();
    QLineEdit::focusInEvent(e);
}

void maskirano_polje::odbij_izlaz()
{
    QApplication::beep();
    prikazi_gresku(poruka_neispravnog_unosa);
}

void maskirano_polje::napusti_izmenu()
{
    postavi_prikaz(zapamceno_, 0);
    // With the flag cleared odbija_izlaz returns false, so the field can be left even if the
    // restored text lacks a required digit.
    izmenjeno_ = false;
}

void maskirano_polje::postavi_boje(const QColor& pozadina, const QColor& t)
{
    // Changes a copy of the current palette, so the other color roles stay as they are.
    QPalette p = palette();
    p.setColor(QPalette::Base, pozadina);
    p.setColor(QPalette::Text, t);
    setPalette(p);
}
