// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The editor window: the two editor panels (SRT and SUB), the line screen,
// the status bar with the progress display, the menus and the file
// dialogs, with the window's services and every event handler.
//
// The document itself is not here: it lives in kontrole() (the entry list
// and the two position lists), which the lists of this window show.
#pragma once

#include "platforma/kodne_strane.h"
#include "platforma/progres.h"
#include "platforma/vidzeti/dijalozi.h"
#include "platforma/vidzeti/forma.h"
#include "subtitle/vrste_dokumenta.h"
#include "un_vremena/un_vremena.h"

#include "ui_editor.h"

#include <QColor>
#include <QObject>

#include <array>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class dijalog_vremena;
class prozor_provere;
class dijalog_pretrage;
class tekstualno_polje;
class veza_videa;

// Colours of the window. A control with the focus is white, one without it
// the pale tooltip colour; the position fields use the desktop colour.
inline const QColor clWindow{255, 255, 255};
inline const QColor clInfoBk{255, 255, 225};
inline const QColor clBackground{0, 128, 128};

// A control's background in one of these colours, its text black.
template <class K>
void oboji(K* kontrola, const QColor& pozadina)
{
    kontrola->postavi_boje(pozadina, Qt::black);
}

// Masks of the time fields.
inline constexpr const char* maska_srt = "!00:00:00,000;1;_";
inline constexpr const char* maska_sub = "99999999;1;_";

// The controls and the menu commands are the layout's own
// (Ui::editor_raspored, res/editor.ui), under the names it gives them:
// per panel (srt, sub) grupa_editor.., grupa_pozicija.. with lista_pozicija..,
// grupa_text.. with poz_lista.., poz_memorije.., the insert and delete
// buttons, edit_memo.., grupa_vreme.. with edit_vreme1.., edit_razlika..,
// edit_vreme2.. and preskoci..; then statusbar, progresbar, text_procenti,
// linije (the line screen) and the actions NoviSRT1, NoviSUB1, Otvori1,
// Zapamti1, Izlaz1 and podesavanje_opcije1.
class Teditor : public glavna_forma, public Ui::editor_raspored {
public:
    explicit Teditor(QWidget* parent = nullptr);
    ~Teditor() override;

    // ---- the file dialogs and the menus built in code -------------------
    dijalog_otvaranja dialog_otvori;
    dijalog_pamcenja dialog_zapamti;

    QMenuBar* MainMenu1 = nullptr;
    QMenu* subtitle1 = nullptr;
    QAction* N1 = nullptr;
    QMenu* Podesavanje1 = nullptr;
    QMenu* kodna_strana1 = nullptr;                                     // "Kodna strana"
    QAction* automatski1 = nullptr;                                     // "Automatski"
    std::array<QAction*, std::size(sve_kodne_strane)> kodne_strane1{};  // in the order of sve_kodne_strane
    QMenu* PopupMenu1 = nullptr;                                        // on lista_pozicijasub
    QAction* ubacired1 = nullptr;
    QAction* izbrisired1 = nullptr;
    QMenu* PopupMenu2 = nullptr;  // on lista_pozicijasrt
    QAction* ubacired2 = nullptr;
    QAction* izbrisired2 = nullptr;
    // The timing tools (vremena.cpp), after the other menus.
    QMenu* Vremena1 = nullptr;
    QAction* pomeri_vremena1 = nullptr;
    QAction* sinhronizuj1 = nullptr;
    QAction* promeni_frejmove1 = nullptr;  // SUB only
    QAction* pretvori_u_sub1 = nullptr;    // shown with an SRT document
    QAction* pretvori_u_srt1 = nullptr;    // shown with a SUB document
    // The checks (provera.cpp): the menu and its table window, made on first use.
    QMenu* Provera1 = nullptr;
    QAction* proveri_dokument1 = nullptr;
    prozor_provere* prozor_provere1 = nullptr;

    // The video window beside the editor (video.cpp): its menu, after
    // "Vremena".
    QMenu* Video1 = nullptr;
    QAction* otvori_video1 = nullptr;
    QAction* zatvori_video1 = nullptr;
    QAction* pocetak_iz_videa1 = nullptr;
    QAction* kraj_iz_videa1 = nullptr;
    void otvori_videoClick();
    // Opens the named file (bytes) in the video window; empty opens nothing.
    void otvori_video(const std::string& ime);
    veza_videa* video() const;

    // ---- services ------------------------------------------------------
    void poruka_statusa(std::string_view tekst);
    void prikazi_memoriju(std::int32_t broj);
    // The percent to the window's progress sink, which shows it when it
    // changed (prikazi_progres).
    void postavi_progres(int procenat);
    // Shows the progress display and the wait notice; `dok_se_prikazuje`
    // (work that needs no window) runs while the window system maps the
    // notice, before it is drawn.
    void pokreni_progres(const std::function<void()>& dok_se_prikazuje = {});
    void zavrsi_progres();
    void tekst_obavestenja(const std::string& tekst);
    void obrisi_polja();

    // ---- window events -------------------------------------------------
    void FormCreate();
    void FormShow();
    void FormClose();

    // ---- document commands ---------------------------------------------
    void NoviSRT1Click();
    void NoviSUB1Click();
    void otvori_fajlClick();
    // Opens the named file as "Otvori" does after its dialog (the command
    // line and a dropped file come here); an empty name opens nothing.
    void otvori_fajl(const std::string& ime);
    // "Kodna strana": shows the open document in that code page, or in the
    // detected one with nothing (Automatski); the bytes stay as they are.
    void kodna_stranaClick(std::optional<kodna_strana> izbor);
    void zapamti_fajlClick();
    void Izlaz1Click();
    // The save command's kind: Zapamti on with a kind, off with nullptr.
    void podesi_tip_fajla(const Tvrsta_dokumenta* vrsta);
    void podesavanje_opcije1Click();
    void dialog_otvoriFolderChange();
    void dialog_otvoriClose();
    // Applies the settings record to the window (primeni_opcije.cpp).
    void primeni_opcije();

    // ---- the SRT panel's handlers --------------------------------------
    void lista_pozicijasrtClick();
    void lista_pozicijasrtEnter();
    void lista_pozicijasrtExit();
    void edit_memosrtEnter();
    void edit_memostrExit();
    void edit_vreme1srtEnter();
    void edit_vreme1srtExit();
    void edit_vreme2srtEnter();
    void edit_vreme2srtExit();
    void edit_razlikasrtEnter();
    void edit_razlikasrtExit();
    void ubacisrtClick();
    void izbrisisrtClick();
    void preskocisrtClick();

    // ---- the SUB panel's handlers --------------------------------------
    void lista_pozicijasubClick();
    void lista_pozicijasubEnter();
    void lista_pozicijasubExit();
    void edit_memosubEnter();
    void edit_memosubExit();
    void edit_vreme1subEnter();
    void edit_vreme1subExit();
    void edit_vreme2subEnter();
    void edit_vreme2subExit();
    void edit_razlikasubEnter();
    void edit_razlikasubExit();
    void ubacisubClick();
    void izbrisisubClick();
    void preskocisubClick();

    // ---- the timing tools (vremena.cpp) ---------------------------------
    void pomeri_vremenaClick();
    void sinhronizujClick();
    void promeni_frejmoveClick();
    // The rate the open document was last converted or changed to; none
    // for a new or opened document.
    std::optional<Tbroj_frejmova> broj_frejmova_dokumenta() const;
    void pretvoriClick();

    // ---- the checks (provera.cpp) ---------------------------------------
    void proveri_dokumentClick();
    // The open document's kind, a pending edit first put into its entry.
    const Tvrsta_dokumenta* vrsta_za_proveru();
    // Entry k (1..N) becomes current, as a click in the position list makes it.
    void izaberi_unos(std::int32_t k);
    // After a fix replaced the entry lines: the current entry shown anew.
    void posle_popravke();
    // ---- the "Unos" menu (unos.cpp) ------------------------------------
    QMenu* Unos1 = nullptr;
    QAction* spoji1 = nullptr;      // Spoji sa sledecim, Ctrl+J
    QAction* podeli1 = nullptr;     // Podeli, Ctrl+K
    QAction* pronadji1 = nullptr;   // Pronadji..., Ctrl+F
    QAction* zameni1 = nullptr;     // Zameni..., Ctrl+H
    QAction* sledeci1 = nullptr;    // F3
    QAction* prethodni1 = nullptr;  // Shift+F3
    dijalog_pretrage* dijalog_pretrage1 = nullptr;
    void spojiClick();
    void podeliClick();
    void pronadjiClick();
    void zameniClick();
    void sledeciClick();
    void prethodniClick();
    void zameni_pogodakClick();
    void zameni_sveClick();
    // The video window, while it shows a video, gives its current moment
    // here (milliseconds for SRT, the frame for SUB; nullopt without a
    // video): a split then falls there when that lies inside the entry.
    std::function<std::optional<std::int64_t>(const Tvrsta_dokumenta&)> trenutak_videa;

    // The name of the open document's kind: "srt", "sub", or empty before
    // the first new or opened document.
    std::string vrsta_dokumenta() const;
    // The file the document was opened from or last saved to, as the bytes
    // of its name; empty for a new document or after a failed open.
    const std::string& ime_dokumenta() const { return ime_dokumenta_; }
    // A document taken back from its recovery copy is named after the file
    // it came from, so that "Zapamti" offers that name.
    void postavi_ime_dokumenta(const std::string& ime) { ime_dokumenta_ = ime; }

    // Windows beside the editor (video, checks, recovery) hear of the
    // document's life here, after the event: a new or opened document (the
    // lists replaced), and a save that succeeded. The entries' own changes
    // and the current entry come from the lists (lista_stavki::dodaj_pratioca).
    std::vector<std::function<void()>> posle_novog_dokumenta;
    std::vector<std::function<void()>> posle_pamcenja;

protected:
    void na_prikaz() override;
    bool na_zatvaranje() override;
    // Drops onto any part of the window: one .srt or .sub file opens, and
    // nothing else is taken (the fields take no dropped text either).
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void nacrtaj_progres();
    // A control of a panel became current: the status bar names what it
    // edits and the control turns white.
    template <class K>
    void ulaz(K* kontrola, std::string_view poruka)
    {
        poruka_statusa(poruka);
        oboji(kontrola, clWindow);
    }
    // Wraps a handler in the application's one guard.
    std::function<void()> rukovalac(void (Teditor::*metod)());
    void povezi_kontrole();
    void rasporedi_menije();
    void postavi_izgled();
    // A kind's panel on this window: its group, its position list and the
    // list's click handler.
    struct panel_vrste {
        QGroupBox* grupa;
        spisak* lista;
        void (Teditor::*klik)();
    };
    panel_vrste panel(const Tvrsta_dokumenta& vrsta);
    // A panel's insert and delete buttons, the same for both kinds.
    void ubaci_unos(const Tvrsta_dokumenta& vrsta);
    void izbrisi_unos(const Tvrsta_dokumenta& vrsta);
    void novi_dokument(const Tvrsta_dokumenta& vrsta);
    void prikazi_ucitani_dokument(const Tvrsta_dokumenta& vrsta);
    void izaberi_kodnu_stranu_dokumenta();
    void rasporedi_meni_vremena();
    void rasporedi_meni_provere();
    void rasporedi_meni_unosa();
    // The "Unos" menu's search: the next or previous match from the text
    // field's selection, wrapping at the ends; the match found last.
    bool nadji(bool napred);
    tekstualno_polje* memo(const Tvrsta_dokumenta& vrsta);
    struct Tnadjeno {
        std::int32_t unos = 0;
        int linija = 0;
        std::size_t od = 0, duzina = 0;
    };
    std::optional<Tnadjeno> nadjeno_;
    void rasporedi_meni_videa();
    std::shared_ptr<veza_videa> video_;
    void osvezi_meni_vremena();
    // The kind of the document shown (its panel visible), nullptr for none.
    const Tvrsta_dokumenta* otvorena_vrsta() const;
    // The same for a timing tool, a pending edit first put into its entry.
    const Tvrsta_dokumenta* vrsta_za_alat();
    // A timing tool's dialog: true when OK took the values; Cancel gives the
    // document's list the focus back.
    bool prihvacen(dijalog_vremena& d, const Tvrsta_dokumenta& vrsta);
    // Runs a timing tool with the progress display, then shows the result
    // (of kind `nova` after a conversion).
    void izvrsi_alat(const Tvrsta_dokumenta& vrsta, const std::function<Tishod_vremena()>& alat,
                     const Tvrsta_dokumenta* nova = nullptr);
    // A new or opened document starts in its detected code page, Automatski.
    void pocni_kodnu_stranu(kodna_strana prepoznata);
    void prikazi_u_kodnoj_strani(kodna_strana ks);

    // Follows the panels for the "Vremena" menu. A member, not a child, so
    // it is gone before Qt hides the panels while taking the window down.
    std::unique_ptr<QObject> pratilac_panela_;
    const Tvrsta_dokumenta* vrsta_ = nullptr;
    std::string ime_dokumenta_;
    kodna_strana prepoznata_kodna_strana_ = kodna_strana::utf8;
    void prikazi_progres(int procenat);
    progres progres_{[this](int p) { prikazi_progres(p); }, true};
    bool vec_prikazan_ = false;
};

// The one editor window (created by the program entry, or by a test).
extern Teditor* editor;
