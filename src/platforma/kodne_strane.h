// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Code pages in which a document's bytes are shown. The document itself
// stays bytes; a code page only says which character each byte stands for.
//
// Every mapping is lossless: any byte string decodes to characters that
// encode back to the same bytes. Bytes a code page leaves undefined (and, in
// UTF-8, bytes that form no valid sequence) become the private-use
// characters U+EF80..U+EFFF, one per byte, and go back to that byte.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class lista_linija;

enum class kodna_strana { utf8, windows1250, windows1251, windows1252, iso8859_2, iso8859_5 };

// In the order the menu offers them.
inline constexpr kodna_strana sve_kodne_strane[] = {
    kodna_strana::utf8,        kodna_strana::windows1250, kodna_strana::windows1251,
    kodna_strana::windows1252, kodna_strana::iso8859_2,   kodna_strana::iso8859_5,
};

// "UTF-8", "Windows-1250", ..., "ISO-8859-5".
const char* ime_kodne_strane(kodna_strana ks);

// Strictly valid UTF-8: no overlong forms, no surrogates, nothing above
// U+10FFFF. Pure ASCII is valid UTF-8.
bool ispravan_utf8(std::string_view bajtovi);

// utf8 for valid UTF-8, windows1250 otherwise: the plain rule for texts too
// short to detect anything in, such as file names in messages.
kodna_strana odaberi_kodnu_stranu(std::string_view bajtovi);

// Detection looks at most at this many bytes of a text.
inline constexpr std::size_t najveci_uzorak = 1u << 20;

// The code page of a text: utf8 when its first najveci_uzorak bytes are
// valid UTF-8 (a sequence cut by that limit counts as valid); otherwise the
// detector's choice among the five 8-bit code pages.
kodna_strana prepoznaj_kodnu_stranu(std::string_view tekst);

// The same for the first bytes of a file, up to its first NUL (where its
// text ends); a file that cannot be read gives utf8.
kodna_strana prepoznaj_kodnu_stranu_fajla(const std::string& ime);

// The code page of a loaded document whose file's first bytes gave
// `pretpostavka`: UTF-8 stays; an 8-bit code page stands unless every line
// is valid UTF-8 after all (bytes the reader left out can make the file's
// sample look otherwise), which then makes it utf8.
kodna_strana prepoznaj_kodnu_stranu_dokumenta(const lista_linija& linije, kodna_strana pretpostavka);

// Decodes into `izlaz`, which must have room for bajtovi.size() units (no
// byte ever gives more than one UTF-16 unit); returns the units written.
std::size_t dekodiraj(std::string_view bajtovi, kodna_strana ks, char16_t* izlaz);
std::u16string dekodiraj(std::string_view bajtovi, kodna_strana ks);

// A character the code page cannot hold becomes one '?'.
std::string kodiraj(std::u16string_view tekst, kodna_strana ks);
// The characters of a text in a code page, one per character as the text
// shows it: a byte in an 8-bit code page; in UTF-8 a sequence, and a byte
// that starts no valid sequence on its own.
std::size_t broj_znakova(std::string_view bajtovi, kodna_strana ks);
// The first character of the text the code page cannot hold (a surrogate
// pair read as one character, U+0000 counted as held), or none.
std::optional<char32_t> prvi_znak_van(std::u16string_view tekst, kodna_strana ks);
