// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The one owner of libmpv: a player for one file at a time, drawn through
// libmpv's render API into a GL framebuffer or, with no GL, into an image.
//
// Every call of mpv from the window's thread is asynchronous, and the
// values the window shows come from observed properties: with advanced
// control the core may wait for this thread, which then must not wait for
// the core. The frame shown is derived from time-pos and the container's
// rate held as an exact fraction, never from mpv's own frame estimate.
#pragma once

#include "un_vremena/un_vremena.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

class QFileSystemWatcher;
class QTimer;
class QImage;
struct mpv_handle;
struct mpv_render_context;

class plejer_videa : public QObject {
    Q_OBJECT
public:
    explicit plejer_videa(QObject* roditelj = nullptr);
    ~plejer_videa() override;

    // Loads a file, paused on its first frame. A missing file is refused at
    // once (false, with `greska`); any later failure comes as `greska`.
    bool otvori(const QString& put);
    void zatvori();
    const QString& put() const { return put_; }
    bool ucitan() const { return ucitan_; }
    // The file has a picture (false for sound alone: a black picture).
    bool ima_sliku() const { return sirina_ > 0 && visina_ > 0; }
    int sirina() const { return sirina_; }
    int visina() const { return visina_; }

    // The container's rate; where the file has no picture, the rate set
    // for sound alone (25 until set).
    Tbroj_frejmova broj_frejmova() const { return broj_frejmova_; }
    void postavi_broj_frejmova_bez_slike(Tbroj_frejmova r);
    // The position: time-pos in whole microseconds, and its frame.
    std::int64_t vreme_us() const { return vreme_us_; }
    std::int64_t frejm() const;
    std::int64_t trajanje_us() const { return trajanje_us_; }
    bool pauziran() const { return pauziran_; }
    // No seek or step on its way: the frame is the one shown.
    bool na_mestu_je() const { return cekanje_ == cekanje::nista && odlozen_ < 0; }

    // Shows exactly frame k (paused playback stays paused).
    void idi_na_frejm(std::int64_t k);
    // The frame that holds a time (a click on a time line).
    void idi_na_us(std::int64_t us);
    // One frame forward (smer > 0) or back.
    void korak(int smer);
    // A jump of that many microseconds, landing on a frame.
    void skok(std::int64_t us);
    void pusti_pauziraj();
    void pauziraj();
    // Plays from od_us and pauses on reaching do_us.
    void pusti_raspon(std::int64_t od_us, std::int64_t do_us);

    // ---- drawing (the picture widget) ------------------------------------
    // The render context for the current GL context; false when mpv cannot
    // draw with it. A file asked for before is loaded once one exists.
    bool napravi_gl(void* (*adresa)(void* ctx, const char* ime), void* ctx);
    bool napravi_sw();
    bool ima_crtanje() const { return crtanje_ != nullptr; }
    // Before the GL context goes (made current by the caller).
    void oslobodi_crtanje();
    void iscrtaj_gl(int fbo, int sirina, int visina);
    // Into an image of format RGB32 whose bytes per line are a multiple of 64.
    void iscrtaj_sw(QImage& slika);

    // Where the sound goes ("null" for none); before the first player.
    static void postavi_izlaz_zvuka(const QString& ao);

signals:
    void ucitan_fajl();
    // A seek or step is done, or playback moved to another frame.
    void pozicija_promenjena(std::int64_t frejm);
    void stanje_promenjeno();
    // A new picture is ready to be drawn.
    void nov_frejm();
    void greska(const QString& poruka);

private:
    void obradi_dogadjaje();
    void azuriraj_crtanje();
    void ucitaj(const QString& put);
    void komanda(std::initializer_list<const char*> delovi);
    enum class cekanje { nista, trazenje, korak };
    // A seek or step toward frame `cilj`; done at mpv's playback restart
    // (a seek) or the next position (a step forward).
    void komanda_pozicije(std::initializer_list<const char*> delovi, cekanje vrsta, std::int64_t cilj);
    void proveri_mesto();
    void na_mestu();
    std::int64_t poslednji_frejm() const;
    void postavi_svojstvo(const char* ime, const char* vrednost);
    void javi_gresku(const QString& poruka);
    void zvuk(bool ukljucen);

    mpv_handle* mpv_ = nullptr;
    mpv_render_context* crtanje_ = nullptr;
    std::unique_ptr<QFileSystemWatcher> nadzor_;
    QString put_;
    QString ceka_ucitavanje_;
    qint64 velicina_fajla_ = -1;
    bool ucitan_ = false;
    bool pauziran_ = true;
    bool javljena_greska_ = false;
    int odgovora_ = 0;
    int sirina_ = 0;
    int visina_ = 0;
    Tbroj_frejmova broj_frejmova_{25, 1};
    Tbroj_frejmova bez_slike_{25, 1};
    std::int64_t vreme_us_ = 0;
    std::int64_t trajanje_us_ = 0;
    std::int64_t kraj_raspona_us_ = -1;
    std::int64_t poslednji_frejm_ = -1;
    cekanje cekanje_ = cekanje::nista;
    std::int64_t cilj_ = -1;
    std::int64_t odlozen_ = -1;  // the next seek's frame, -1 for none
    std::uint64_t poslato_ = 0;
    std::uint64_t cekani_ = 0;
    bool odgovoreno_ = false;
    bool ponovo_pusteno_ = false;
    bool novi_frejm_ = false;
    bool bez_cekanja_ = false;
    bool zvuk_ = true;
    bool pusteno_ = false;
    bool pusti_posle_ =
        false;  // a range plays once its start is shown  // asked to play (a step plays one frame by itself)
    std::int64_t trazeno_us_ = -1;
    QTimer* rezerva_ = nullptr;
};

// The exact rate behind mpv's decimal one: n, or n*1000/1001 for the NTSC
// family, else thousandths.
Tbroj_frejmova broj_frejmova_iz(double fps);
