// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platforma/vidzeti/tekstualno_polje.h"

#include "platforma/greske.h"
#include "platforma/vidzeti/kodna_strana.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextObjectInterface>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The text document ends a block at U+2029 and at the frame marks U+FDD0
// and U+FDD1, breaks the line at U+2028 and lays U+FFFC out as an object
// of its own. In the field each of them is an object character whose
// format carries the character it stands for; text typed next to it never
// takes the object type, so it reads back as typed.
constexpr int tip_znaka = QTextFormat::UserObject + 1;
constexpr int svojstvo_znaka = QTextFormat::UserProperty + 1;

bool poseban(char16_t z)
{
    return z == 0x2028 || z == 0x2029 || z == 0xFDD0 || z == 0xFDD1 || z == 0xFFFC;
}

// Draws such a character as a thin box the width of an "M", with a mark
// for the two separators, in the field's text colour.
class crtez_znaka : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    explicit crtez_znaka(QWidget* polje) : QObject(polje), polje_(polje) {}

    QSizeF intrinsicSize(QTextDocument* dokument, int, const QTextFormat&) override
    {
        // The height of the letters above the line: the row keeps its height.
        const QFontMetricsF m(dokument->defaultFont());
        return {m.horizontalAdvance(QLatin1Char('M')), m.ascent()};
    }

    void drawObject(QPainter* p, const QRectF& r, QTextDocument* dokument, int, const QTextFormat& f) override
    {
        p->save();
        p->setPen(polje_->palette().color(QPalette::Text));
        const QRectF okvir = r.adjusted(1.5, 1.5, -1.5, -0.5);
        p->drawRect(okvir);
        const char16_t z = static_cast<char16_t>(f.intProperty(svojstvo_znaka));
        if (z == 0x2028 || z == 0x2029) {
            QFont mali = dokument->defaultFont();
            mali.setPixelSize(std::max(6, static_cast<int>(okvir.height() * 0.75)));
            p->setFont(mali);
            p->drawText(okvir, Qt::AlignCenter, QString(QChar(z == 0x2028 ? 0x21B5 : 0x00B6)));
        }
        p->restore();
    }

private:
    QWidget* polje_;
};

}  // namespace

tekstualno_polje::tekstualno_polje(QWidget* parent) : QPlainTextEdit(parent)
{
    ukljuci_pravila_fokusa();
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setWordWrapMode(QTextOption::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setTabChangesFocus(true);
    document()->documentLayout()->registerHandler(tip_znaka, new crtez_znaka(this));
}

void tekstualno_polje::procitaj_linije(tekst_linije& u) const
{
    u.postavi_tekst(u_bajtove(tekst()));
}

void tekstualno_polje::proveri_kodnu_stranu() const
{
    const QString t = tekst();
    const kodna_strana ks = trenutna_kodna_strana();
    const std::optional<char32_t> z = prvi_znak_van(std::u16string_view(reinterpret_cast<const char16_t*>(t.utf16()),
                                                                        static_cast<std::size_t>(t.size())),
                                                    ks);
    if (!z)
        return;
    const QString znak = QString::fromUcs4(&*z, 1);
    throw greska("Znak '" + znak.toStdString() + "' ne postoji u kodnoj strani " + ime_kodne_strane(ks));
}

QString tekstualno_polje::tekst() const
{
    // tekst_linije splits at CR LF, CR or LF and drops the empty remainder
    // after a final break, as the field counts its lines.
    // The raw text keeps every character as it stands (toPlainText would
    // turn a no-break space into a blank); blocks are separated by U+2029,
    // at the same positions as in the document.
    QString t = document()->toRawText();
    for (QChar& z : t)
        if (z == QChar::ParagraphSeparator)
            z = QLatin1Char('\n');
    if (t.contains(QChar::ObjectReplacementCharacter)) {
        for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                const QTextCharFormat cf = f.charFormat();
                if (cf.objectType() != tip_znaka)
                    continue;
                const QChar z(static_cast<char16_t>(cf.intProperty(svojstvo_znaka)));
                for (int i = f.position(); i < f.position() + f.length() && i < t.size(); ++i)
                    if (t[i] == QChar::ObjectReplacementCharacter)
                        t[i] = z;
            }
        }
    }
    return t;
}

tekst_linije tekstualno_polje::linije() const
{
    tekst_linije l;
    procitaj_linije(l);
    return l;
}

void tekstualno_polje::postavi_linije(const tekst_linije& linije)
{
    // The lines joined by breaks, with no empty line after the last one
    // for Ctrl+End to land in; only an empty last line keeps its break, so
    // that it reads back as a line.
    std::string sve;
    for (int i = 0; i < linije.broj(); ++i) {
        if (i > 0)
            sve += '\n';
        sve += linije.cela_linija(i);
    }
    if (linije.broj() > 0 && linije.cela_linija(linije.broj() - 1).empty())
        sve += '\n';
    const QString tekst = u_qstring(sve);
    QString prikaz = tekst;
    std::vector<int> mesta;
    for (int i = 0; i < prikaz.size(); ++i)
        if (poseban(prikaz[i].unicode())) {
            mesta.push_back(i);
            prikaz[i] = QChar::ObjectReplacementCharacter;
        }
    setPlainText(prikaz);
    if (!mesta.empty()) {
        // One character each, so a place in the text is the same place in
        // the document. Marking them is part of filling, not an edit.
        QTextDocument* d = document();
        d->setUndoRedoEnabled(false);
        QTextCursor c(d);
        for (int i : mesta) {
            QTextCharFormat f;
            f.setObjectType(tip_znaka);
            f.setProperty(svojstvo_znaka, static_cast<int>(tekst[i].unicode()));
            c.setPosition(i);
            c.setPosition(i + 1, QTextCursor::KeepAnchor);
            c.setCharFormat(f);
        }
        d->setUndoRedoEnabled(true);
    }
    document()->setModified(false);
}

void tekstualno_polje::isprazni()
{
    clear();
    document()->setModified(false);
}

bool tekstualno_polje::izmenjeno() const
{
    return document()->isModified();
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
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && (e->modifiers() & Qt::ShiftModifier) &&
        !isReadOnly()) {
        textCursor().insertBlock();
        ensureCursorVisible();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

bool tekstualno_polje::canInsertFromMimeData(const QMimeData* izvor) const
{
    return izvor && !izvor->formats().isEmpty() && QPlainTextEdit::canInsertFromMimeData(izvor);
}

void tekstualno_polje::insertFromMimeData(const QMimeData* izvor)
{
    if (!izvor || izvor->formats().isEmpty())
        return;
    QPlainTextEdit::insertFromMimeData(izvor);
}

#include "tekstualno_polje.moc"
