// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The "Video" menu and the editor's side of the video window.
#include "subtitle/video.h"

#include "subtitle/provera.h"

#include "platforma/greske.h"
#include "platforma/vidzeti/aplikacija.h"
#include "platforma/vidzeti/forma.h"
#include "platforma/vidzeti/kodna_strana.h"
#include "platforma/vidzeti/maskirano_polje.h"
#include "subtitle/dijalozi_vremena.h"
#include "subtitle/kontrole.h"
#include "subtitle/subtitle.h"
#include "talas/panel_talasa.h"
#include "talas/talas_videa.h"
#include "un_srt/un_srt.h"
#include "un_sub/un_sub.h"
#include "video/plejer_videa.h"
#include "video/prozor_videa.h"
#include "video/slika_videa.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

namespace {
// Labels and patterns alternate between the bars, and semicolons part the patterns of one label.
// The second pair admits every name, so a file with an unlisted extension can still be picked.
constexpr const char*
    filter_videa = "Video i zvuk|*.mkv;*.mp4;*.m4v;*.avi;*.mov;*.webm;*.mpg;*.mpeg;*.ts;*.m2ts;*.wmv;*.flv;*.ogv;*.3gp;"
                   "*.mp3;*.wav;*.flac;*.ogg;*.opus;*.m4a;*.aac;*.ac3;*.wma|Svi fajlovi|*";
}  // namespace

// Joins the window to the document by following both position lists and the lines. A follower only
// marks what is out of date and asks zakazi_pracenje() for a later pass; the index, the picture
// and the text over it are brought up to date there. The followers and the two functions handed
// out here are taken back in the destructor.
veza_videa::veza_videa(Teditor* e) : e_(e), kontekst_(std::make_unique<QObject>())
{
    pozicije_.f = [this] { zakazi_pracenje(); };
    linije_.f = [this] {
        indeks_zastareo_ = true;
        // Entries count from 1 and 0 means none, so -1 equals no answer of the index and makes the
        // next osvezi_natpis() draw again.
        unos_na_slici_ = -1;
        zakazi_pracenje();
    };
    // An entry whose times stay (its text edited) keeps the index: only
    // the text over the picture may change.
    linije_.red = [this](int i) {
        // Rows count from 0 and entries from 1: a change of row 4 is checked as entry 5. The index
        // is asked only while it is current and built for the same kind of document; otherwise the
        // comparison would be with times in the wrong unit.
        if (!indeks_zastareo_ && indeks_srt_ == srt() &&
            indeks_.ima_vremena(i + 1, vremena_unosa(kontrole().linije.pogled(i), indeks_srt_))) {
            if (unos_na_slici_ == i + 1)
                unos_na_slici_ = -1;
        } else {
            indeks_zastareo_ = true;
            unos_na_slici_ = -1;
        }
        zakazi_pracenje();
    };
    kontrole().lista_pozicijasrt.dodaj_pratioca(&pozicije_);
    kontrole().lista_pozicijasub.dodaj_pratioca(&pozicije_);
    kontrole().linije.dodaj_pratioca(&linije_);
    // The checks count SUB frames at the video's rate, and a split falls on
    // the current frame, while a video with a picture is open.
    broj_frejmova_videa = [this]() -> std::optional<Tbroj_frejmova> {
        if (!prozor_ || !prozor_->plejer().ucitan() || !prozor_->plejer().ima_sliku())
            return std::nullopt;
        return prozor_->plejer().broj_frejmova();
    };
    e_->trenutak_videa = [this](const Tvrsta_dokumenta& v) -> std::optional<std::int64_t> {
        // Sound alone is enough here, unlike for the rate above. The answer is in the document's
        // own unit: a frame number for SUB, milliseconds held within 0 and srt_najkasnije_ms for
        // SRT.
        if (!prozor_ || !prozor_->plejer().ucitan())
            return std::nullopt;
        const plejer_videa& pl = prozor_->plejer();
        if (v.ime == "sub")
            return pl.frejm();
        return std::clamp<std::int64_t>(pocetak_frejma_ms(pl.frejm(), pl.broj_frejmova()), 0, srt_najkasnije_ms);
    };
    e_->posle_novog_dokumenta.push_back([this] {
        indeks_zastareo_ = true;
        // The new document's current entry may have the same number and start frame as the old
        // one's; without this prati_unos() would take it as already shown.
        praceni_unos_ = -1;
        zakazi_pracenje();
    });
}

// The followers go first, so no change in the lists reaches an object being taken down. The
// context goes before the window: that drops the pending timers and the player's connections,
// whose handlers use prozor_.
veza_videa::~veza_videa()
{
    kontrole().lista_pozicijasrt.ukloni_pratioca(&pozicije_);
    kontrole().lista_pozicijasub.ukloni_pratioca(&pozicije_);
    kontrole().linije.ukloni_pratioca(&linije_);
    broj_frejmova_videa = nullptr;
    e_->trenutak_videa = nullptr;
    kontekst_.reset();
    prozor_.reset();
    postavi_broj_frejmova_videa(std::nullopt);
}

// Whatever is not "sub" counts as SRT, even an empty kind with no document open. Callers for which
// that matters test the kind themselves, as osvezi_natpis() and iz_videa() do.
bool veza_videa::srt() const
{
    return e_->vrsta_dokumenta() != "sub";
}

// The window and its connections are made on the first call and kept for later files until
// zatvori() gives the window up, so a second file does not connect the signals twice. An empty
// name changes nothing.
void veza_videa::otvori(const std::string& ime)
{
    if (ime.empty())
        return;
    if (!prozor_) {
        prozor_ = std::make_unique<prozor_videa>();
        prozor_videa* p = prozor_.get();
        talas_ = new talas_videa(p);
        // The menu's keys work in the video window too.
        for (QAction* a : e_->Video1->actions())
            p->addAction(a);
        // The closing waits for the event loop, so the window is not given up while it is still
        // sending this signal.
        QObject::connect(p, &prozor_videa::zatvoren, kontekst_.get(),
                         [this] { QTimer::singleShot(0, kontekst_.get(), [this] { zatvori(); }); });
        plejer_videa* pl = &p->plejer();
        QObject::connect(pl, &plejer_videa::ucitan_fajl, kontekst_.get(), [this] {
            // Another video may be loaded with the same entry current. Forgetting the followed
            // entry makes prati_unos() seek in the new file too, and the forced caption is drawn
            // even if the entry number is unchanged.
            praceni_unos_ = -1;
            const plejer_videa& pl = prozor_->plejer();
            postavi_broj_frejmova_videa(pl.ima_sliku() ? std::optional(pl.broj_frejmova()) : std::nullopt);
            prati_unos();
            osvezi_natpis(true);
        });
        QObject::connect(pl, &plejer_videa::pozicija_promenjena, kontekst_.get(), [this] { osvezi_natpis(false); });
        QObject::connect(pl, &plejer_videa::greska, kontekst_.get(),
                         [](const QString& poruka) { prikazi_gresku(u_bajtove(poruka)); });
    }
    if (!prozor_->isVisible() && !prozor_->ima_sacuvan_polozaj()) {
        // The first time beside the editor, on the right where there is room.
        const QRect okvir = okvir_prozora(e_);
        const QRect ekran = e_->screen() ? e_->screen()->availableGeometry() : QRect();
        QPoint mesto(okvir.right() + 1, okvir.top());
        // With a screen from 0 to 1919, an editor ending at 1499 and a window 800 wide, 1500 + 800
        // passes the edge, so x becomes 1919 - 800 = 1119. The left edge wins when the window is
        // wider than the screen.
        if (!ekran.isEmpty() && mesto.x() + prozor_->width() > ekran.right())
            mesto.setX(std::max(ekran.left(), ekran.right() - prozor_->width()));
        prozor_->move(mesto);
    }
    prozor_->show();
    prozor_->raise();
    praceni_unos_ = -1;
    // Set before the file is opened, so that a file without a picture already has its rate when
    // the entry is looked up after loading.
    osvezi_broj_frejmova_bez_slike();
    prozor_->otvori(QFile::decodeName(QByteArray::fromStdString(ime)));
    talas_->otvori(ime);
}

// Sound alone has no frames of its own: a SUB document's frames count at the
// rate it was converted or changed to, else at 25.
void veza_videa::osvezi_broj_frejmova_bez_slike()
{
    if (!prozor_)
        return;
    const std::optional<Tbroj_frejmova> r = e_->broj_frejmova_dokumenta();
    prozor_->plejer().postavi_broj_frejmova_bez_slike(!srt() && r ? *r : Tbroj_frejmova{25, 1});
}

void veza_videa::zatvori()
{
    if (!prozor_)
        return;
    // Taken down later: this may run from the window's own signal.
    postavi_broj_frejmova_videa(std::nullopt);
    // The waveform's build stops now, not when the window goes.
    talas_->panel()->zatvori();
    talas_ = nullptr;
    // prozor_ is empty from here on, so whatever runs before the deferred deletion finds no window
    // and returns at its first test.
    prozor_videa* p = prozor_.release();
    p->hide();
    p->deleteLater();
    unos_na_slici_ = 0;
    praceni_unos_ = -1;
}

// Many changes in one command end in a single pass, run once control is back in the event loop,
// when the lists and lines have settled. Without a window nothing is scheduled; the stale marks
// stay until one is open.
void veza_videa::zakazi_pracenje()
{
    if (!prozor_ || pracenje_zakazano_)
        return;
    pracenje_zakazano_ = true;
    QTimer::singleShot(0, kontekst_.get(), [this] {
        // Cleared before the work, so a change made during this pass can schedule another.
        pracenje_zakazano_ = false;
        osvezi_broj_frejmova_bez_slike();
        prati_unos();
        osvezi_natpis(false);
    });
}

// The current entry's start on the picture, once per entry and start: the
// SRT start's first frame, the SUB start frame itself.
void veza_videa::prati_unos()
{
    if (!prozor_ || !prozor_->plejer().ucitan())
        return;
    const bool s = srt();
    const std::int32_t p = s ? kontrole().lista_pozicijasrt.izabran() : kontrole().lista_pozicijasub.izabran();
    if (p <= 0 || p > kontrole().linije.broj())
        return;
    plejer_videa& pl = prozor_->plejer();
    const Tvremena_unosa v = vremena_unosa(kontrole().linije.pogled(p - 1), s);
    const std::int64_t f = s ? frejm_od_ms(v.pocetak, pl.broj_frejmova()) : v.pocetak;
    // An edit that leaves the start frame alone does not seek, so the picture stays where the user
    // has moved it.
    if (p == praceni_unos_ && f == praceni_frejm_)
        return;
    praceni_unos_ = p;
    praceni_frejm_ = f;
    pl.idi_na_frejm(f);
}

// Rebuilt only when asked for, after a change or when the document's kind differs from the one
// indexed. Go through this method rather than indeks_ for lookups, since the member may be stale.
const indeks_unosa& veza_videa::indeks()
{
    const bool s = srt();
    if (indeks_zastareo_ || s != indeks_srt_) {
        indeks_.izgradi(kontrole().linije, s);
        indeks_srt_ = s;
        indeks_zastareo_ = false;
    }
    return indeks_;
}

void veza_videa::osvezi_natpis(bool uvek)
{
    if (!prozor_)
        return;
    plejer_videa& pl = prozor_->plejer();
    const bool s = srt();
    std::int32_t k = 0;
    if (pl.ucitan() && !e_->vrsta_dokumenta().empty()) {
        const std::int64_t f = pl.frejm();
        // The index holds times in the document's unit, so an SRT is asked by the frame's start in
        // milliseconds and a SUB by the frame number.
        k = indeks().unos_u(s ? pocetak_frejma_ms(f, pl.broj_frejmova()) : f);
    }
    // The position changes far more often than the entry does; the text is split and handed over
    // only when the entry differs or the caller insists. With k at 0 the empty list clears the
    // caption.
    if (k == unos_na_slici_ && !uvek)
        return;
    unos_na_slici_ = k;
    QStringList linije;
    if (k > 0) {
        const std::string_view red = kontrole().linije.pogled(k - 1);
        for (std::string_view l : s ? linije_teksta_srt(red) : linije_teksta_sub(red))
            linije << u_qstring(l);
    }
    prozor_->slika().postavi_natpis(linije);
}

// Throws when no video is loaded, so the menu command reports it, but returns quietly when no
// entry is current. The current frame goes to the start or the end field, in the unit of the open
// document.
void veza_videa::iz_videa(bool pocetak)
{
    if (!prozor_ || !prozor_->plejer().ucitan())
        throw greska("Nijedan video nije otvoren");
    const std::string vrsta = e_->vrsta_dokumenta();
    const plejer_videa& pl = prozor_->plejer();
    const std::int64_t f = pl.frejm();
    // Typed into the field as a user would, then left: the field's own
    // exit stores it, with every rule of typing.
    maskirano_polje* polje = nullptr;
    void (Teditor::*izlaz)() = nullptr;
    std::string tekst;
    if (vrsta == "srt") {
        if (srt_pozicija() <= 0)
            return;
        polje = pocetak ? e_->edit_vreme1srt : e_->edit_vreme2srt;
        izlaz = pocetak ? &Teditor::edit_vreme1srtExit : &Teditor::edit_vreme2srtExit;
        tekst = srt_ms_u_tekst(
            std::clamp<std::int64_t>(pocetak_frejma_ms(f, pl.broj_frejmova()), 0, srt_najkasnije_ms));
    } else if (vrsta == "sub") {
        if (sub_pozicija() <= 0)
            return;
        polje = pocetak ? e_->edit_vreme1sub : e_->edit_vreme2sub;
        izlaz = pocetak ? &Teditor::edit_vreme1subExit : &Teditor::edit_vreme2subExit;
        // Keeps the number between 0 and eight digits.
        tekst = std::to_string(std::clamp<std::int64_t>(f, 0, 99999999));
    } else {
        return;
    }
    polje->unesi(tekst);
    (e_->*izlaz)();
    // The exit was called by hand and the focus may never have left, so the colour is set after it
    // for a field that still has the focus.
    if (polje->hasFocus())
        oboji(polje, clWindow);
}

void veza_videa::pusti_unos()
{
    if (!prozor_ || !prozor_->plejer().ucitan())
        return;
    const bool s = srt();
    const std::int32_t p = s ? srt_pozicija() : sub_pozicija();
    if (p <= 0 || p > kontrole().linije.broj())
        return;
    plejer_videa& pl = prozor_->plejer();
    const Tvremena_unosa v = vremena_unosa(kontrole().linije.pogled(p - 1), s);
    // The player takes microseconds: an SRT start of 2500 ms goes in as 2500000, while SUB frames
    // are converted at the player's rate.
    if (s)
        pl.pusti_raspon(v.pocetak * 1000, v.kraj * 1000);
    else
        pl.pusti_raspon(pocetak_frejma_us(v.pocetak, pl.broj_frejmova()),
                        pocetak_frejma_us(v.kraj, pl.broj_frejmova()));
}

// ---- the menu ----------------------------------------------------------------

void Teditor::rasporedi_meni_videa()
{
    // Made before the menu items, whose actions call through video_. The constructor does not
    // touch Video1, which is still unset here; otvori() reads its actions later.
    video_ = std::make_shared<veza_videa>(this);
    Video1 = MainMenu1->addMenu(QStringLiteral("Video"));
    Video1->setObjectName(QStringLiteral("Video1"));
    auto stavka = [this](const char* ime, const char* natpis, const QKeySequence& tasteri, std::function<void()> f) {
        QAction* a = Video1->addAction(QString::fromLatin1(natpis));
        a->setObjectName(QString::fromLatin1(ime));
        a->setShortcut(tasteri);
        a->setShortcutContext(Qt::WindowShortcut);
        // Errors thrown by a command, such as the one from iz_videa(), pass through
        // izvrsi_bezbedno() instead of going straight into Qt's signal delivery.
        connect(a, &QAction::triggered, this, [f = std::move(f)] { izvrsi_bezbedno(f); });
        return a;
    };
    // The window is looked up at each trigger, since it comes and goes while the menu stays;
    // without one the command does nothing.
    const auto plejer = [this](auto radnja) {
        return [this, radnja] {
            if (video_->prozor())
                radnja(video_->prozor()->plejer());
        };
    };
    otvori_video1 = stavka("otvori_video1", "Otvori video...", {}, [this] { otvori_videoClick(); });
    zatvori_video1 = stavka("zatvori_video1", "Zatvori video", {}, [this] { video_->zatvori(); });
    Video1->addSeparator();
    stavka("pusti_video1", "Pusti / pauziraj", QKeySequence(Qt::CTRL | Qt::Key_P),
           plejer([](plejer_videa& p) { p.pusti_pauziraj(); }));
    stavka("frejm_nazad1", "Frejm nazad", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Left),
           plejer([](plejer_videa& p) { p.korak(-1); }));
    stavka("frejm_napred1", "Frejm napred", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Right),
           plejer([](plejer_videa& p) { p.korak(1); }));
    stavka("sekund_nazad1", "Sekund nazad", QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_Left),
           plejer([](plejer_videa& p) { p.skok(-1000000); }));
    stavka("sekund_napred1", "Sekund napred", QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_Right),
           plejer([](plejer_videa& p) { p.skok(1000000); }));
    Video1->addSeparator();
    pocetak_iz_videa1 = stavka("pocetak_iz_videa1", "Pocetak iz videa", QKeySequence(Qt::CTRL | Qt::Key_BracketLeft),
                               [this] { video_->iz_videa(true); });
    kraj_iz_videa1 = stavka("kraj_iz_videa1", "Kraj iz videa", QKeySequence(Qt::CTRL | Qt::Key_BracketRight),
                            [this] { video_->iz_videa(false); });
    stavka("pusti_unos1", "Pusti unos", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P), [this] { video_->pusti_unos(); });
}

void Teditor::otvori_videoClick()
{
    dijalog_otvaranja d;
    d.filter = filter_videa;
    d.naslov = "Otvori video";
    if (d.izvrsi(this))
        otvori_video(d.ime_fajla);
}

void Teditor::otvori_video(const std::string& ime)
{
    video_->otvori(ime);
}

// The pointer is borrowed: the editor's video_ keeps the object alive. It is null until
// rasporedi_meni_videa() has run.
veza_videa* Teditor::video() const
{
    return video_.get();
}
