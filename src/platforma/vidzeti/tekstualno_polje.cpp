#include "platforma/vidzeti/tekstualno_polje.h"

#include "platforma/vidzeti/kodna_strana.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <QTextDocument>

tekstualno_polje::tekstualno_polje(QWidget* parent) : QPlainTextEdit(parent)
{
    ukljuci_pravila_fokusa();
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setWordWrapMode(QTextOption::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setTabChangesFocus(true);
}

void tekstualno_polje::procitaj_linije(tekst_linije& u) const
{
    // tekst_linije splits at CR LF, CR or LF and drops the empty remainder
    // after a final break, as the field counts its lines.
    // The raw text keeps every character as it stands (toPlainText would
    // turn a no-break space into a blank); blocks are separated by U+2029.
    QString t = document()->toRawText();
    t.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    u.postavi_tekst(u_bajtove(t));
}

tekst_linije tekstualno_polje::linije() const
{
    tekst_linije l;
    procitaj_linije(l);
    return l;
}

void tekstualno_polje::postavi_linije(const tekst_linije& linije)
{
    std::string sve;
    for (int i = 0; i < linije.broj(); ++i) {
        sve += linije.cela_linija(i);
        sve += '\n';
    }
    setPlainText(u_qstring(sve));
}

void tekstualno_polje::isprazni()
{
    clear();
}

void tekstualno_polje::postavi_boje(const QColor& pozadina, const QColor& tekst)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, pozadina);
    p.setColor(QPalette::Text, tekst);
    setPalette(p);
}

void tekstualno_polje::keyPressEvent(QKeyEvent* e)
{
    // Shift+Enter would put a soft break inside the line; here every break
    // starts a new line.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && (e->modifiers() & Qt::ShiftModifier)
        && !isReadOnly()) {
        textCursor().insertBlock();
        ensureCursorVisible();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}
