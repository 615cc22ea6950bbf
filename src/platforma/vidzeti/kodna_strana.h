// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The document's code page on the widgets' side: QString to and from the
// document's 8-bit bytes (the mappings themselves are platforma/kodne_strane.h).
#pragma once

#include "platforma/kodne_strane.h"

#include <QString>

#include <string>
#include <string_view>

QString u_qstring(std::string_view bajtovi, kodna_strana ks);
std::string u_bajtove(const QString& tekst, kodna_strana ks);

// The code page every widget shows the open document in (windows1250
// until set).
void postavi_kodnu_stranu(kodna_strana ks);
kodna_strana trenutna_kodna_strana();

// Shorthands with the current choice.
inline QString u_qstring(std::string_view bajtovi)
{
    return u_qstring(bajtovi, trenutna_kodna_strana());
}
inline std::string u_bajtove(const QString& tekst)
{
    return u_bajtove(tekst, trenutna_kodna_strana());
}
