// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's open document as the waveform view sees it: the entries'
// times read from the entry list, the current entry from the kind's
// position list, and an edge stored as the time field's exit stores it.
// It follows the lists and the editor's new documents and tells the view.
#pragma once

#include "platforma/liste.h"
#include "talas/prikaz_talasa.h"

#include <functional>
#include <memory>
#include <vector>

class dokument_editora : public dokument_talasa {
public:
    // `na_promenu` runs after any change the view must show.
    explicit dokument_editora(std::function<void()> na_promenu);
    ~dokument_editora() override;
    dokument_editora(const dokument_editora&) = delete;
    dokument_editora& operator=(const dokument_editora&) = delete;

    // The frames per second of SUB frames (the video's, else 25).
    void postavi_frejmove(double fps);
    double frejmova() const { return fps_; }

    int broj_unosa() const override;
    unos unos_na(int k) const override;
    int trenutni() const override;
    void izaberi(int k) override;
    void postavi_pocetak(int k, long long jedinica) override;
    void postavi_kraj(int k, long long jedinica) override;
    double ms_jedinice() const override;
    long long najveca_jedinica() const override;

    bool srt() const;

private:
    struct pratilac : pratilac_liste {
        dokument_editora* d;
        bool vremena;  // the entry list (times), else a position list
        pratilac(dokument_editora* d_, bool v) : d(d_), vremena(v) {}
        void posle_umetanja() override;
        void posle_brisanja() override;
        void posle_resetovanja() override;
        void promenjena(int i) override;
        void promenjen_izbor(int) override;
    };
    void postavi_ivicu(int k, long long jedinica, bool pocetak);
    void procitaj() const;

    std::function<void()> na_promenu_;
    pratilac linije_{this, true};
    pratilac srt_{this, false};
    pratilac sub_{this, false};
    double fps_ = 25;
    mutable std::vector<unos> unosi_;
    mutable bool zastareo_ = true;
    std::shared_ptr<dokument_editora*> zivot_ = std::make_shared<dokument_editora*>(this);
};
