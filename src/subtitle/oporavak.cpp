// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window side of the recovery copy: when to write it, and the question
// at start.
//
// The interval is 30 s; VELMORA_OPORAVAK_MS sets it in milliseconds (tests).
// A write that took long (a big document) waits until the user has been
// idle for 2 s, so that it never stops typing; a short one runs at the
// interval. A write that fails is said once in the status bar and tried
// again at the next interval.
#include "subtitle/oporavak.h"

#include "oporavak/kopija_oporavka.h"
#include "platforma/greske.h"
#include "platforma/kodne_strane.h"
#include "platforma/vidzeti/aplikacija.h"
#include "platforma/vidzeti/kodna_strana.h"
#include "subtitle/kontrole.h"
#include "subtitle/subtitle.h"
#include "subtitle/vrste_dokumenta.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <sys/stat.h>

namespace {

using sat = std::chrono::steady_clock;

constexpr auto mirovanje = std::chrono::milliseconds(2000);
// A write shorter than this runs at the interval even while the user types.
constexpr auto kratko_pisanje = std::chrono::milliseconds(50);
// Before the first write its length is guessed from the entries.
constexpr int puno_unosa = 50000;

// The time this thread has run. A write is judged by the work it does here,
// not by the wall clock: a disk busy with others can hold one fsync for
// long, and the copy then still waits for no idle pause that may never come.
sat::duration vreme_niti()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::chrono::duration_cast<sat::duration>(std::chrono::seconds(t.tv_sec) +
                                                     std::chrono::nanoseconds(t.tv_nsec));
}

std::function<odgovor_oporavka(const std::string&)>& presretac()
{
    static std::function<odgovor_oporavka(const std::string&)> p;
    return p;
}

int interval_ms()
{
    if (const char* v = std::getenv("VELMORA_OPORAVAK_MS"); v && *v) {
        const long n = std::atol(v);
        if (n > 0)
            return static_cast<int>(std::min(n, 86400000L));
    }
    return 30000;
}

odgovor_oporavka pitaj(const std::string& tekst)
{
    if (presretac())
        return presretac()(tekst);
    // File names in the text are shown as the other message boxes show them.
    QMessageBox box(QMessageBox::Question, QString::fromStdString(naslov_aplikacije()),
                    u_qstring(tekst, odaberi_kodnu_stranu(tekst)), QMessageBox::NoButton, editor);
    // One role for all three, so they stand in this order on every desktop.
    QPushButton* da = box.addButton(QStringLiteral("Da"), QMessageBox::ActionRole);
    QPushButton* ne = box.addButton(QStringLiteral("Ne"), QMessageBox::ActionRole);
    QPushButton* obrisi = box.addButton(QStringLiteral("Obrisi"), QMessageBox::ActionRole);
    box.setDefaultButton(da);
    box.setEscapeButton(ne);
    box.exec();
    return box.clickedButton() == da       ? odgovor_oporavka::da
           : box.clickedButton() == obrisi ? odgovor_oporavka::obrisi
                                           : odgovor_oporavka::ne;
}

std::string opis_vremena(std::int64_t vreme)
{
    const std::time_t t = static_cast<std::time_t>(vreme);
    std::tm lokalno{};
    char b[32] = "";
    if (::localtime_r(&t, &lokalno))
        std::strftime(b, sizeof b, "%d.%m.%Y %H:%M:%S", &lokalno);
    return b;
}

std::string opis_fajla(const zapis_oporavka& z)
{
    if (!z.original.empty())
        return z.original;
    const Tvrsta_dokumenta* v = vrsta_po_imenu(z.vrsta);
    return "novi " + std::string(v ? v->naziv : "dokument");
}

// A deletion the state folder refuses is said; the copy stays, and is
// offered again at the next start.
void obrisi(napustena_kopija& n)
{
    try {
        n.obrisi();
    } catch (const greska& g) {
        prikazi_gresku(g.what());
    }
}

}  // namespace

struct oporavak_dokumenta::stanje : pratilac_liste {
    Teditor* editor;
    kopija_oporavka kopija;
    QTimer takt;
    QTimer odlaganje;
    bool izmenjen = false;   // changes since the last open or save
    bool za_kopiju = false;  // changes since the last copy
    bool vracanje = false;   // a copy is being opened as the document
    bool greska_javljena = false;
    sat::time_point poslednji_unos = sat::now();
    sat::duration trajanje_pisanja{};
    bool izmereno = false;
    zapis_oporavka original;  // the file at open or save
    std::size_t slusalac_novog = 0, slusalac_pamcenja = 0;

    void izmena()
    {
        izmenjen = true;
        za_kopiju = true;
    }
    void posle_umetanja() override { izmena(); }
    void posle_brisanja() override { izmena(); }
    void posle_resetovanja() override { izmena(); }
    void promenjena(int) override { izmena(); }

    // The document's file as it is now: its name, and its size and time.
    void zapamti_original()
    {
        original = {};
        original.original = editor->ime_dokumenta();
        struct stat st {};
        if (!original.original.empty() && ::stat(original.original.c_str(), &st) == 0) {
            original.ima_original = true;
            original.velicina_originala = static_cast<std::uint64_t>(st.st_size);
            original.mtime_originala_ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 +
                                          st.st_mtim.tv_nsec;
        }
    }

    // A new, opened or saved document: nothing is left to recover.
    void cisto()
    {
        if (vracanje)
            return;
        izmenjen = false;
        za_kopiju = false;
        greska_javljena = false;
        izvrsi_tiho([this] { kopija.ukloni(); });
        zapamti_original();
    }

    static void izvrsi_tiho(const std::function<void()>& f)
    {
        try {
            f();
        } catch (...) {
        }
    }

    bool dugo_pisanje() const
    {
        if (izmereno)
            return trajanje_pisanja > kratko_pisanje;
        return kontrole().linije.broj() > puno_unosa;
    }

    // At the interval, or later while a command runs or the user types.
    void na_taktu()
    {
        if (!za_kopiju)
            return;
        const auto mirno = sat::now() - poslednji_unos;
        if (komanda_u_toku() || QApplication::activeModalWidget()) {
            odlaganje.start(500);
            return;
        }
        if (dugo_pisanje() && mirno < mirovanje) {
            odlaganje.start(static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(mirovanje - mirno).count() + 10));
            return;
        }
        zapisi();
    }

    void zapisi()
    {
        const Tvrsta_dokumenta* vrsta = vrsta_po_imenu(editor->vrsta_dokumenta());
        if (!vrsta)
            return;
        zapis_oporavka z = original;
        z.vrsta = std::string(vrsta->ime);
        z.kodna_strana = editor->automatski1->isChecked() ? std::string() : ime_kodne_strane(trenutna_kodna_strana());
        // The writer leaves the lines it decoded last in the work space; the
        // fields may rely on them, so they are put back.
        Tkontrole_editora& k = kontrole();
        const tekst_linije memo = k.memo_linija, srt1 = k.memo_srt1, srt2 = k.memo_srt2;
        const auto pocetak = vreme_niti();
        try {
            kopija.zapisi([vrsta](const std::string& putanja) { vrsta->zapamti(putanja); }, z, vrsta->ekstenzija);
            za_kopiju = false;
            greska_javljena = false;
        } catch (const std::exception& g) {
            if (!greska_javljena)
                editor->poruka_statusa("Kopija za oporavak nije zapisana: " + tekst_greske(g.what()));
            greska_javljena = true;
        }
        trajanje_pisanja = vreme_niti() - pocetak;
        izmereno = true;
        k.memo_linija = memo;
        k.memo_srt1 = srt1;
        k.memo_srt2 = srt2;
    }
};

oporavak_dokumenta::oporavak_dokumenta(Teditor* editor) : s_(std::make_unique<stanje>())
{
    stanje& s = *s_;
    s.editor = editor;
    s.zapamti_original();
    kontrole().linije.dodaj_pratioca(&s);
    s.slusalac_novog = editor->posle_novog_dokumenta.size();
    editor->posle_novog_dokumenta.push_back([&s] { s.cisto(); });
    s.slusalac_pamcenja = editor->posle_pamcenja.size();
    editor->posle_pamcenja.push_back([&s] { s.cisto(); });
    s.takt.setInterval(interval_ms());
    QObject::connect(&s.takt, &QTimer::timeout, this, [&s] { s.na_taktu(); });
    s.takt.start();
    s.odlaganje.setSingleShot(true);
    QObject::connect(&s.odlaganje, &QTimer::timeout, this, [&s] { s.na_taktu(); });
    qApp->installEventFilter(this);
}

oporavak_dokumenta::~oporavak_dokumenta()
{
    stanje& s = *s_;
    qApp->removeEventFilter(this);
    s.takt.stop();
    s.odlaganje.stop();
    if (s.izmenjen && s.za_kopiju)
        s.zapisi();
    else if (!s.izmenjen)
        stanje::izvrsi_tiho([&s] { s.kopija.ukloni(); });
    kontrole().linije.ukloni_pratioca(&s);
    // The editor may outlive this: its calls to here end.
    if (s.slusalac_novog < s.editor->posle_novog_dokumenta.size())
        s.editor->posle_novog_dokumenta[s.slusalac_novog] = nullptr;
    if (s.slusalac_pamcenja < s.editor->posle_pamcenja.size())
        s.editor->posle_pamcenja[s.slusalac_pamcenja] = nullptr;
}

bool oporavak_dokumenta::eventFilter(QObject* o, QEvent* e)
{
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel: s_->poslednji_unos = sat::now(); break;
    default: break;
    }
    return QObject::eventFilter(o, e);
}

void oporavak_dokumenta::postavi_odgovor(std::function<odgovor_oporavka(const std::string&)> odgovor)
{
    presretac() = std::move(odgovor);
}

bool oporavak_dokumenta::ponudi_kopije()
{
    stanje& s = *s_;
    std::vector<napustena_kopija> nadjene = nadji_napustene_kopije();
    for (napustena_kopija& n : nadjene) {
        if (!n.zapis()) {
            if (pitaj_da_ne("Kopija nesacuvanog rada je ostecena i ne moze se vratiti. Obrisati je?"))
                obrisi(n);
            continue;
        }
        const zapis_oporavka z = *n.zapis();
        const odgovor_oporavka o = pitaj("Pronadjena je kopija nesacuvanog rada (" + opis_fajla(z) + ", " +
                                         opis_vremena(z.vreme) + "). Vratiti je?");
        if (o == odgovor_oporavka::obrisi) {
            obrisi(n);
            continue;
        }
        if (o == odgovor_oporavka::ne)
            continue;

        const std::string putanja = n.putanja_kopije();
        s.vracanje = true;
        izvrsi_bezbedno([&] { s.editor->otvori_fajl(putanja); });
        s.vracanje = false;
        // A copy the reader refused stays for later; the window holds no
        // half of it.
        if (s.editor->ime_dokumenta() != putanja || s.editor->vrsta_dokumenta() != z.vrsta)
            return false;
        // The code page chosen then is chosen again, as its menu item does.
        if (!z.kodna_strana.empty())
            for (std::size_t i = 0; i < std::size(sve_kodne_strane); ++i)
                if (z.kodna_strana == ime_kodne_strane(sve_kodne_strane[i]))
                    s.editor->kodne_strane1[i]->trigger();
        // The document is the user's unsaved work again, saved under its
        // own name only by "Zapamti".
        s.editor->postavi_ime_dokumenta(z.original);
        s.original = z;
        s.kopija.preuzmi(std::move(n));
        s.izmenjen = true;
        s.za_kopiju = false;
        return true;
    }
    return false;
}
