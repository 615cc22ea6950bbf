// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platforma/vidzeti/aplikacija.h"

#include "platforma/greske.h"

#include <QMessageBox>
#include <QPushButton>

#include <exception>

namespace {

// Built on the first call, so other code may set or read the title even during static
// initialisation; setter and getter work through this one reference.
std::string& naslov()
{
    static std::string n = "Velmora";
    return n;
}

std::function<void(const zapis_poruke&)>& presretac()
{
    static std::function<void(const zapis_poruke&)> p;
    return p;
}

bool& odgovor_na_pitanja()
{
    static bool da = false;
    return da;
}

// Message texts carry file names as the system gave them: show them as
// UTF-8 when they are, in the document code page otherwise.
QString za_prikaz(const std::string& bajtovi)
{
    // The code page is chosen for each text by itself, so the caption and the body of one box may
    // be decoded differently.
    return u_qstring(bajtovi, odaberi_kodnu_stranu(bajtovi));
}

}  // namespace

void postavi_naslov_aplikacije(const std::string& n)
{
    naslov() = n;
}

const std::string& naslov_aplikacije()
{
    return naslov();
}

void postavi_presretac_poruka(std::function<void(const zapis_poruke&)> p)
{
    presretac() = std::move(p);
    // The answer is reset here, so postavi_odgovor_na_pitanja has to come after this call, not
    // before it.
    odgovor_na_pitanja() = false;
}

void postavi_odgovor_na_pitanja(bool da)
{
    odgovor_na_pitanja() = da;
}

bool pitaj_da_ne(const std::string& tekst)
{
    if (presretac()) {
        // The answer is read only after the interceptor returns, so the interceptor may itself set
        // the answer to the question it has just received.
        presretac()(zapis_poruke{false, tekst, naslov(), true});
        return odgovor_na_pitanja();
    }
    QMessageBox box(QMessageBox::Question, za_prikaz(naslov()), za_prikaz(tekst), QMessageBox::NoButton);
    QPushButton* da = box.addButton(QStringLiteral("Da"), QMessageBox::YesRole);
    QPushButton* ne = box.addButton(QStringLiteral("Ne"), QMessageBox::NoRole);
    box.setDefaultButton(ne);
    box.setEscapeButton(ne);
    box.exec();
    return box.clickedButton() == da;
}

void prikazi_gresku(const std::string& poruka, QWidget* vlasnik)
{
    // Done before the branch, so the interceptor and the real box get the same text.
    const std::string tekst = tekst_greske(poruka);
    if (presretac()) {
        presretac()(zapis_poruke{true, tekst, naslov()});
        return;
    }
    QMessageBox box(QMessageBox::Critical, za_prikaz(naslov()), za_prikaz(tekst), QMessageBox::Ok, vlasnik);
    box.exec();
}

void prikazi_poruku(const std::string& tekst)
{
    if (presretac()) {
        presretac()(zapis_poruke{false, tekst, naslov()});
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, za_prikaz(naslov()), za_prikaz(tekst), QMessageBox::NoButton);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

namespace {
// A depth, not a flag: a handler run inside another takes it 1, 2, 1, and komanda_u_toku stays
// true until the outer one ends.
int dubina_komandi = 0;
}

bool komanda_u_toku()
{
    return dubina_komandi > 0;
}

bool izvrsi_bezbedno(const std::function<void()>& f)
{
    // Lives until the function returns, past the catch blocks, so a command still counts as
    // running while its failure box is open.
    struct u_komandi {
        u_komandi() { ++dubina_komandi; }
        ~u_komandi() { --dubina_komandi; }
    } u_toku;
    // The display itself may fail (no memory): then nothing more is tried,
    // but still nothing escapes.
    auto prikazi = [](const char* poruka) {
        try {
            // The std::string is built from the pointer inside this try, so running out of memory
            // there is caught too.
            prikazi_gresku(poruka);
        } catch (...) {
        }
    };
    try {
        // An empty f counts as success; calling it would throw std::bad_function_call and show a
        // box.
        if (f)
            f();
        return true;
    } catch (const std::exception& e) {
        prikazi(e.what());
    } catch (...) {
        prikazi("Nepoznata greska");
    }
    return false;
}
