// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's side of the video window: the document and the picture
// follow each other. Making an entry current shows its start frame; the
// frame shown puts the text of the entry that holds it over the picture;
// "Pocetak/Kraj iz videa" type the frame's time into the entry's field.
#pragma once

#include "platforma/liste.h"
#include "un_vremena/vreme_frejma.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class Teditor;
class prozor_videa;
class talas_videa;

class veza_videa {
public:
    explicit veza_videa(Teditor* e);
    ~veza_videa();

    // Opens the file in the video window, making the window first.
    void otvori(const std::string& ime);
    void zatvori();
    prozor_videa* prozor() const { return prozor_.get(); }

    // The current frame into the current entry's start or end field.
    void iz_videa(bool pocetak);
    void pusti_unos();

    // The entry whose text is over the picture (0 for none).
    std::int32_t unos_na_slici() const { return unos_na_slici_; }
    // The index of entry times, rebuilt first when the entries changed.
    const indeks_unosa& indeks();

private:
    struct pratilac : pratilac_liste {
        std::function<void()> f;
        // A row's new text; without it, the same as any other change.
        std::function<void(int)> red;
        void posle_umetanja() override { f(); }
        void posle_brisanja() override { f(); }
        void posle_resetovanja() override { f(); }
        void promenjena(int i) override { red ? red(i) : f(); }
        void promenjen_izbor(int) override { f(); }
    };
    bool srt() const;
    void zakazi_pracenje();
    void osvezi_broj_frejmova_bez_slike();
    void prati_unos();
    void osvezi_natpis(bool uvek);

    Teditor* e_;
    std::unique_ptr<prozor_videa> prozor_;
    talas_videa* talas_ = nullptr;       // the waveform under the picture, the window's child
    std::unique_ptr<QObject> kontekst_;  // queued calls die with it
    pratilac pozicije_;
    pratilac linije_;
    indeks_unosa indeks_;
    bool indeks_zastareo_ = true;
    bool indeks_srt_ = true;
    bool pracenje_zakazano_ = false;
    std::int32_t praceni_unos_ = -1;
    std::int64_t praceni_frejm_ = -1;
    std::int32_t unos_na_slici_ = 0;
};
