// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platforma/greske.h"

namespace {
// Puts rep right after the closing quote, so rep must bring its own leading space; quotes inside
// the text are not escaped.
std::string navodnici(std::string_view tekst, const char* rep)
{
    std::string s = "'";
    s.append(tekst);
    s += "'";
    s += rep;
    return s;
}
}  // namespace

// Like the other factories here, this returns the exception and leaves the throw to the caller.
greska_konverzije greska_konverzije::nije_vreme(std::string_view tekst)
{
    return greska_konverzije(navodnici(tekst, " is not a valid time"));
}

greska_konverzije greska_konverzije::nije_broj(std::string_view tekst)
{
    return greska_konverzije(navodnici(tekst, " is not a valid integer value"));
}

greska_liste greska_liste::van_granica(long long indeks)
{
    return greska_liste("List index out of bounds (" + std::to_string(indeks) + ")");
}

greska_duzine greska_duzine::predugacak_red(std::size_t duzina)
{
    // The limit is spelled out in the text, while pocni_red_unosa tests najduza_stavka: a change
    // of one needs the other.
    return greska_duzine("Red unosa je predugacak: " + std::to_string(duzina) + " znakova, a najvise je 4095");
}

greska_fajla greska_fajla::ne_otvara(std::string_view ime)
{
    return greska_fajla("Cannot open file " + std::string(ime));
}

greska_fajla greska_fajla::ne_kreira(std::string_view ime)
{
    return greska_fajla("Cannot create file " + std::string(ime));
}

greska_fajla greska_fajla::pisanje()
{
    return greska_fajla("Stream write error");
}

greska_fajla greska_fajla::nul_bajt(unsigned long long mesto)
{
    return greska_fajla("Datoteka ima NUL bajt na mestu " + std::to_string(mesto) +
                        " (brojeci od 0), a iza njega jos podataka: otvaraju se samo tekstovi bez NUL bajtova");
}

greska_fajla greska_fajla::nije_8_bitni(std::string_view kod)
{
    return greska_fajla("Datoteka je u " + std::string(kod) + " kodu: otvaraju se samo 8-bitni tekstovi");
}

greska_ui greska_ui::za_kod(int kod)
{
    switch (kod) {
    case 2: return greska_ui(kod, "File not found");
    case 3: return greska_ui(kod, "Invalid filename");
    case 4: return greska_ui(kod, "Too many open files");
    case 5: return greska_ui(kod, "File access denied");
    case 100: return greska_ui(kod, "Read beyond end of file");
    case 101: return greska_ui(kod, "Disk full");
    // A code with no text of its own shows its number, so 13 gives "I/O error 13"; kod() returns
    // it in every case.
    default: return greska_ui(kod, "I/O error " + std::to_string(kod));
    }
}

std::string tekst_greske(std::string_view poruka)
{
    std::string s(poruka);
    // Without the casts, a byte from 0x80 up would be negative where char is signed and get no
    // full stop. "Disk full" ends in 'l' (0x6C), above '.' (0x2E), and gains one; "List index out
    // of bounds (5)" ends in ')' (0x29) and stays as it is.
    if (!s.empty() && static_cast<unsigned char>(s.back()) > static_cast<unsigned char>('.'))
        s += '.';
    return s;
}
