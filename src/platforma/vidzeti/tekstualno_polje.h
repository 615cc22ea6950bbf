// A multi-line text field: never wraps, both scroll bars as needed, Enter
// starts a new line, Tab leaves the field. Its text is read back as line
// lists of document bytes in the current code page.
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

    // Every line followed by a line break, as a text field filled line by
    // line shows them; reading back gives the same lines.
    void postavi_linije(const tekst_linije& linije);
    void isprazni();

    void postavi_boje(const QColor& pozadina, const QColor& tekst);

protected:
    void keyPressEvent(QKeyEvent* e) override;
};
