// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "subtitle/dijalog_pretrage.h"

#include "platforma/vidzeti/aplikacija.h"
#include "platforma/vidzeti/forma.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

namespace {
// Builds the find and replace window and turns its fields into a Topcije_pretrage. The constructor
// creates the widgets once and ties the buttons and the F3 shortcuts to the callback members,
// which the owner fills in later. Each otvori call switches the same widgets between the two
// modes, places the window on the first opening and gives it the focus. When a callback runs, its
// owner can read the fields through opcije and report back through postavi_stanje.
std::u16string u16(const QString& s)
{
    // The length is passed explicitly and counts UTF-16 units, so a character outside the basic
    // plane counts as two and an embedded null does not cut the text.
    return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size()));
}
}  // namespace

dijalog_pretrage::dijalog_pretrage(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dijalog_pretrage"));
    setModal(false);
    auto* mreza = new QGridLayout;
    trazi = new QLineEdit(this);
    trazi->setObjectName(QStringLiteral("trazi"));
    zamena = new QLineEdit(this);
    zamena->setObjectName(QStringLiteral("zamena"));
    natpis_zamene_ = new QLabel(QStringLiteral("Zameni sa:"), this);
    mreza->addWidget(new QLabel(QStringLiteral("Trazi:"), this), 0, 0);
    mreza->addWidget(trazi, 0, 1);
    mreza->addWidget(natpis_zamene_, 1, 0);
    mreza->addWidget(zamena, 1, 1);
    regularni_izraz = new QCheckBox(QStringLiteral("Regularni izraz"), this);
    velika_mala = new QCheckBox(QStringLiteral("Razlikuj velika i mala slova"), this);
    cele_reci = new QCheckBox(QStringLiteral("Samo cele reci"), this);
    mreza->addWidget(regularni_izraz, 2, 1);
    mreza->addWidget(velika_mala, 3, 1);
    mreza->addWidget(cele_reci, 4, 1);

    auto* dugmad = new QHBoxLayout;
    // Takes the address of a callback member rather than its value, because the members are still
    // empty while the constructor runs. The click looks at the member as it is at that moment, and
    // an empty one makes the click do nothing.
    auto dugme = [&](const char* ime, const char* natpis, std::function<void()>* radnja) {
        auto* d = new QPushButton(QString::fromLatin1(natpis), this);
        d->setObjectName(QString::fromLatin1(ime));
        // Buttons in a QDialog are auto-default, so a focused one would take Enter over from the
        // default button set below.
        d->setAutoDefault(false);
        connect(d, &QPushButton::clicked, this, [radnja] {
            if (*radnja)
                izvrsi_bezbedno(*radnja);
        });
        dugmad->addWidget(d);
        return d;
    };
    sledeci = dugme("sledeci", "Sledeci", &na_sledeci);
    prethodni = dugme("prethodni", "Prethodni", &na_prethodni);
    zameni = dugme("zameni", "Zameni", &na_zamenu);
    zameni_sve = dugme("zameni_sve", "Zameni sve", &na_zamenu_svih);
    auto* zatvori = new QPushButton(QStringLiteral("Zatvori"), this);
    zatvori->setAutoDefault(false);
    // Hiding keeps the object, so the typed texts, the check boxes and the position are still
    // there at the next opening.
    connect(zatvori, &QPushButton::clicked, this, &QDialog::hide);
    dugmad->addWidget(zatvori);
    // Enter in the fields goes on to the next match.
    sledeci->setDefault(true);
    // F3 and Shift+F3 go through the same members as the two buttons. The shortcuts belong to this
    // window, so they act while it is the active one.
    for (const auto& [kljuc, r] : {std::pair{QKeySequence(Qt::Key_F3), &na_sledeci},
                                   std::pair{QKeySequence(Qt::SHIFT | Qt::Key_F3), &na_prethodni}}) {
        auto* radnja = r;  // a lambda may not capture a structured binding in every compiler
        connect(new QShortcut(kljuc, this), &QShortcut::activated, this, [radnja] {
            if (*radnja)
                izvrsi_bezbedno(*radnja);
        });
    }

    stanje = new QLabel(this);
    stanje->setObjectName(QStringLiteral("stanje"));
    auto* sve = new QVBoxLayout(this);
    sve->addLayout(mreza);
    sve->addLayout(dugmad);
    sve->addWidget(stanje);
}

void dijalog_pretrage::otvori(bool sa_zamenom)
{
    setWindowTitle(sa_zamenom ? QStringLiteral("Zameni") : QStringLiteral("Pronadji"));
    natpis_zamene_->setVisible(sa_zamenom);
    zamena->setVisible(sa_zamenom);
    zameni->setVisible(sa_zamenom);
    zameni_sve->setVisible(sa_zamenom);
    // A message left from an earlier search would not fit the new one.
    stanje->clear();
    // The size has to follow the rows just shown or hidden, and the placement below measures the
    // window, so this comes between the two.
    adjustSize();
    // The first time beside the editor, so that the text field where the
    // match is selected stays in sight; after that where the user left it.
    if (!postavljen_ && parentWidget()) {
        // Set before a place is found: if none of the three fits, the position is left as it is
        // and later openings do not try again.
        postavljen_ = true;
        const QRect e = okvir_prozora(parentWidget()->window());
        const QScreen* ekran = parentWidget()->screen();
        const QRect slobodno = ekran ? ekran->availableGeometry() : QRect();
        const QSize velicina = frameGeometry().size();
        // Right of the editor, then below, then left, with a gap of 8. With the editor's right
        // edge at 1200, a width of 400 and a screen ending at 1919, 1200 + 8 + 400 = 1608 fits;
        // from 1600 it would be 2008, so the next place is tried.
        if (e.right() + 8 + velicina.width() <= slobodno.right())
            move(e.right() + 8, e.top());
        else if (e.bottom() + 8 + velicina.height() <= slobodno.bottom())
            move(e.left(), e.bottom() + 8);
        else if (e.left() - 8 - velicina.width() >= slobodno.left())
            move(e.left() - 8 - velicina.width(), e.top());
    }
    show();
    raise();
    activateWindow();
    // With the old text selected, typing replaces it and Enter repeats the search.
    trazi->setFocus();
    trazi->selectAll();
}

// A snapshot of the fields, taken unchecked: an empty search text or a malformed expression is
// passed on as typed. The replacement is filled in even while its field is hidden.
Topcije_pretrage dijalog_pretrage::opcije() const
{
    Topcije_pretrage o;
    o.trazi = u16(trazi->text());
    o.zamena = u16(zamena->text());
    o.regularni_izraz = regularni_izraz->isChecked();
    o.razlikuj_velika_mala = velika_mala->isChecked();
    o.cele_reci = cele_reci->isChecked();
    return o;
}

void dijalog_pretrage::postavi_stanje(const QString& tekst)
{
    stanje->setText(tekst);
}
