// Text encoding between the document's 8-bit bytes and the widgets.
//
// A document that is valid UTF-8 is shown as UTF-8; anything else is read
// as Windows-1250. Both mappings are lossless: every byte the user did not
// touch reads back as the same byte. A character typed that the code page
// cannot hold becomes '?'.
#pragma once

#include <QString>

#include <string>
#include <string_view>

enum class kodna_strana { utf8, windows1250 };

// utf8 for strictly valid UTF-8 (no overlong forms, no surrogates, nothing
// above U+10FFFF), windows1250 otherwise. Pure ASCII is valid UTF-8.
kodna_strana odaberi_kodnu_stranu(std::string_view bajtovi);

QString u_qstring(std::string_view bajtovi, kodna_strana ks);
std::string u_bajtove(const QString& tekst, kodna_strana ks);

// The program-wide choice the widgets use (windows1250 until set).
void postavi_kodnu_stranu(kodna_strana ks);
kodna_strana trenutna_kodna_strana();

// Shorthands with the current choice.
inline QString u_qstring(std::string_view bajtovi) { return u_qstring(bajtovi, trenutna_kodna_strana()); }
inline std::string u_bajtove(const QString& tekst) { return u_bajtove(tekst, trenutna_kodna_strana()); }
