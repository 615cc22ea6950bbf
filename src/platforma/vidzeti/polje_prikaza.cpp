// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platforma/vidzeti/polje_prikaza.h"

#include "platforma/vidzeti/kodna_strana.h"

polje_prikaza::polje_prikaza(QWidget* parent) : QLineEdit(parent)
{
    setReadOnly(true);
    // Reachable by mouse (to select and copy), never by Tab.
    setFocusPolicy(Qt::ClickFocus);
}

void polje_prikaza::postavi_tekst(std::string_view t)
{
    setText(u_qstring(t));
}

std::string polje_prikaza::tekst() const
{
    return u_bajtove(text());
}

void polje_prikaza::postavi_boje(const QColor& pozadina, const QColor& t)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, pozadina);
    p.setColor(QPalette::Text, t);
    setPalette(p);
}
