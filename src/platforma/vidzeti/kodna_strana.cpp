// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platforma/vidzeti/kodna_strana.h"

namespace {

// Converts between QString and 8-bit bytes, and holds the one current code page that the header's
// shorthands read at each call.
kodna_strana trenutna = kodna_strana::windows1250;

}  // namespace

QString u_qstring(std::string_view bajtovi, kodna_strana ks)
{
    // Relies on dekodiraj writing at most one UTF-16 unit per byte; truncate then cuts the buffer
    // to the count it returns.
    QString r(static_cast<qsizetype>(bajtovi.size()), Qt::Uninitialized);
    r.truncate(static_cast<qsizetype>(dekodiraj(bajtovi, ks, reinterpret_cast<char16_t*>(r.data()))));
    return r;
}

std::string u_bajtove(const QString& tekst, kodna_strana ks)
{
    return kodiraj(std::u16string_view(reinterpret_cast<const char16_t*>(tekst.utf16()),
                                       static_cast<std::size_t>(tekst.size())),
                   ks);
}

void postavi_kodnu_stranu(kodna_strana ks)
{
    trenutna = ks;
}

kodna_strana trenutna_kodna_strana()
{
    return trenutna;
}
