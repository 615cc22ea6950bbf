// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// SUB files: one entry line per file line, taken and written as they are.
#include "platforma/citanje.h"
#include "platforma/fajl.h"
#include "un_sub/un_sub.h"

#include <cstring>
#include <memory>

// The file's lines become the entry lines unchanged (no decoding, no
// character set conversion); a line too long for the entry list, or a file
// that is no 8-bit text, refuses the whole file before the list changes.
void sub_ucitaj_fajl(Tdokument& d, progres&, const std::string& ime_fajla)
{
    d.linije.ucitaj_tekst_fajla(ime_fajla);
    d.lista_pozicijasub.dodaj_brojeve(1, d.linije.broj());
}

// Every entry line followed by CR LF, gathered a megabyte at a time, so the
// file is written in few big steps. It is replaced only once all of it is
// written, so a failed save leaves the old file as it was.
void sub_zapamti_fajl(Tdokument& d, progres&, const std::string& ime_fajla)
{
    const lista_linija& linije = d.linije;
    izlazni_fajl fajl(ime_fajla);
    constexpr std::size_t komad = std::size_t{1} << 20;
    const auto bafer = std::make_unique<char[]>(komad + najduza_stavka + 2);
    std::size_t u_baferu = 0;
    for (int i = 0; i < linije.broj(); ++i) {
        std::string_view red = linije.pogled(i);
        std::memcpy(bafer.get() + u_baferu, red.data(), red.size());
        std::memcpy(bafer.get() + u_baferu + red.size(), "\r\n", 2);
        u_baferu += red.size() + 2;
        if (u_baferu >= komad) {
            fajl.pisi(std::string_view(bafer.get(), u_baferu));
            u_baferu = 0;
        }
    }
    fajl.pisi(std::string_view(bafer.get(), u_baferu));
    fajl.zavrsi();
}
