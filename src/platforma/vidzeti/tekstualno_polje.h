// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A multi-line text field: never wraps, both scroll bars as needed, Enter
// starts a new line, Tab leaves the field. Its text is read back as line
// lists of document bytes in the current code page, exactly as it was put
// in: the characters Qt's text document would take for a break or an
// embedded object (U+2028, U+2029, U+FDD0, U+FDD1, U+FFFC) stay
// characters of their line, each shown as a small box.
#pragma once

#include "platforma/liste.h"
#include "platforma/vidzeti/fokus.h"

#include <QPlainTextEdit>

class tekstualno_polje : public QPlainTextEdit, public ucesnik_fokusa {
public:
    explicit tekstualno_polje(QWidget* parent = nullptr);

    // The text split at line breaks; an empty remainder after a final break
    // is no line; each line reads back at most 4096 characters long.
    tekst_linije linije() const;
    void procitaj_linije(tekst_linije& u) const;
    // Fails (greska "Znak 'Ж' ne postoji u kodnoj strani Windows-1250")
    // when the text holds a character the current code page cannot hold,
    // naming the first one; such a text would be stored with '?' for it.
    void proveri_kodnu_stranu() const;

    // The lines with a break between each two (and after an empty last
    // one); reading back gives the same lines. The field counts as
    // unchanged afterwards.
    void postavi_linije(const tekst_linije& linije);
    // Empty and unchanged.
    void isprazni();

    // True when the user changed the text since it was last put in (an
    // edit undone to the last text put in counts as no change).
    bool izmenjeno() const;

    void postavi_boje(const QColor& pozadina, const QColor& tekst);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    // The text as typed: every character of its lines, breaks as '\n'.
    QString tekst() const;
    // An empty clipboard offers data with no format at all, which Qt 6.4's
    // text edit would read the first format of: such data is not pasted.
    bool canInsertFromMimeData(const QMimeData* izvor) const override;
    void insertFromMimeData(const QMimeData* izvor) override;
};
