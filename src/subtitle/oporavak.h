// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery copy of the editor's document. While the document has
// changes since it was opened or saved, it is written every interval to the
// state folder, as its kind saves it and through the safe save, with a
// record beside it (oporavak/kopija_oporavka.h); the user's file is never
// touched. A save or a new document removes the copy; a close keeps it only
// when there are changes. At the next start, a copy whose instance is gone
// is offered back.
#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <string>

class Teditor;

enum class odgovor_oporavka { da, ne, obrisi };

class oporavak_dokumenta : public QObject {
public:
    explicit oporavak_dokumenta(Teditor* editor);
    // A close: with changes the copy is written once more and kept, without
    // them it goes.
    ~oporavak_dokumenta() override;
    oporavak_dokumenta(const oporavak_dokumenta&) = delete;
    oporavak_dokumenta& operator=(const oporavak_dokumenta&) = delete;

    // At start: asks about every copy left by an instance that is gone, the
    // oldest first, until one is taken back (then true). A damaged one can
    // only be deleted.
    bool ponudi_kopije();

    // Test seam: while set, the three-way question is not shown but answered
    // here (the damaged-copy question goes through pitaj_da_ne's seam).
    static void postavi_odgovor(std::function<odgovor_oporavka(const std::string& pitanje)> odgovor);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    struct stanje;
    std::unique_ptr<stanje> s_;
};
