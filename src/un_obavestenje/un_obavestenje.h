// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The wait notice: a small window without border icons, shown (not modal)
// while a file is read or written, with the name of the file opened last.
#pragma once

#include "platforma/vidzeti/forma.h"

#include "ui_obavestenje.h"

#include <string>

// The one control, text_progres, is the layout's own (Ui::obavestenje_raspored).
class Tform_obavestenje : public forma, public Ui::obavestenje_raspored {
public:
    explicit Tform_obavestenje(QWidget* parent = nullptr);
    ~Tform_obavestenje() override;

    // The text, sized to fit; a file name's bytes as the file system
    // names them. A path too long for the window is shortened in its
    // folders, so the file's own name stays whole and in sight.
    void postavi_tekst(const std::string& tekst);
    std::string tekst() const;

protected:
    void na_prikaz() override;

private:
    std::string tekst_ = "Sacekajte:";
};

extern Tform_obavestenje* form_obavestenje;
