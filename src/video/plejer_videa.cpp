// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "video/plejer_videa.h"

#include "un_vremena/vreme_frejma.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QImage>
#include <QMetaObject>
#include <QTimer>
#include <QtGlobal>

#include <mpv/client.h>
#include <mpv/render.h>
#include <mpv/render_gl.h>

#include <clocale>
#include <cstdlib>
#include <cmath>
#include <numeric>
#include <utility>
#include <vector>

namespace {
QString& izlaz_zvuka()
{
    static QString ao;
    return ao;
}

enum svojstvo : std::uint64_t { s_vreme = 1, s_trajanje, s_pauza, s_fps, s_sirina, s_visina };
// Asked for once a file is loaded, before it counts as loaded: the rate
// and the picture's size decide every frame number.
enum upit : std::uint64_t { u_fps = 101, u_sirina, u_visina, u_trajanje };
constexpr int upita = 4;

QString ime_za_poruku(const QString& put)
{
    return QFileInfo(put).fileName();
}
}  // namespace

Tbroj_frejmova broj_frejmova_iz(double fps)
{
    if (!(fps > 0) || fps > 1000)
        return {25, 1};
    const long long n = std::llround(fps);
    if (n > 0 && std::fabs(static_cast<double>(n) - fps) < 0.0005)
        return {n, 1};
    const long long m = std::llround(fps * 1.001);
    if (m > 0 && std::fabs(static_cast<double>(m) * 1000.0 / 1001.0 - fps) < 0.0005) {
        const long long g = std::gcd(m * 1000, 1001LL);
        return {m * 1000 / g, 1001 / g};
    }
    const long long h = std::max(1LL, std::llround(fps * 1000));
    const long long g = std::gcd(h, 1000LL);
    return {h / g, 1000 / g};
}

void plejer_videa::postavi_izlaz_zvuka(const QString& ao)
{
    izlaz_zvuka() = ao;
}

plejer_videa::plejer_videa(QObject* roditelj) : QObject(roditelj)
{
    // mpv reads and writes its numbers in the C locale.
    std::setlocale(LC_NUMERIC, "C");
    rezerva_ = new QTimer(this);
    rezerva_->setSingleShot(true);
    rezerva_->setInterval(2000);
    connect(rezerva_, &QTimer::timeout, this, [this] {
        if (cekanje_ != cekanje::nista)
            na_mestu();
    });
    mpv_ = mpv_create();
    if (!mpv_)
        return;
    const char* opcije[][2] = {
        {"config", "no"},
        {"vo", "libmpv"},
        {"hr-seek", "yes"},
        {"keep-open", "yes"},
        {"pause", "yes"},
        {"osd-level", "0"},
        {"input-default-bindings", "no"},
        {"input-vo-keyboard", "no"},
        {"terminal", "no"},
        {"osc", "no"},
        {"ytdl", "no"},
        {"load-scripts", "no"},
        {"load-stats-overlay", "no"},
        {"audio-display", "no"},
        {"hwdec", "no"},
        {"sub-auto", "no"},
        {"gpu-hwdec-interop", "no"},
        {"idle", "yes"},
        {"force-window", "no"},
        {"demuxer-max-back-bytes", "50MiB"},
    };
    for (const auto& o : opcije)
        mpv_set_option_string(mpv_, o[0], o[1]);
    if (!izlaz_zvuka().isEmpty())
        mpv_set_option_string(mpv_, "ao", izlaz_zvuka().toUtf8().constData());
    if (mpv_initialize(mpv_) < 0) {
        mpv_terminate_destroy(mpv_);
        mpv_ = nullptr;
        return;
    }
    mpv_request_log_messages(mpv_, "warn");
    mpv_observe_property(mpv_, s_vreme, "time-pos", MPV_FORMAT_DOUBLE);
    mpv_observe_property(mpv_, s_trajanje, "duration", MPV_FORMAT_DOUBLE);
    mpv_observe_property(mpv_, s_pauza, "pause", MPV_FORMAT_FLAG);
    mpv_observe_property(mpv_, s_fps, "container-fps", MPV_FORMAT_DOUBLE);
    mpv_observe_property(mpv_, s_sirina, "dwidth", MPV_FORMAT_INT64);
    mpv_observe_property(mpv_, s_visina, "dheight", MPV_FORMAT_INT64);
    mpv_set_wakeup_callback(
        mpv_,
        [](void* p) {
            QMetaObject::invokeMethod(static_cast<plejer_videa*>(p), &plejer_videa::obradi_dogadjaje,
                                      Qt::QueuedConnection);
        },
        this);
}

plejer_videa::~plejer_videa()
{
    oslobodi_crtanje();
    if (mpv_) {
        mpv_set_wakeup_callback(mpv_, nullptr, nullptr);
        mpv_terminate_destroy(mpv_);
    }
}

bool plejer_videa::otvori(const QString& put)
{
    put_ = put;
    ucitan_ = false;
    javljena_greska_ = false;
    sirina_ = visina_ = 0;
    vreme_us_ = trajanje_us_ = 0;
    poslednji_frejm_ = -1;
    kraj_raspona_us_ = -1;
    cekanje_ = cekanje::nista;
    cilj_ = -1;
    odlozen_ = -1;
    broj_frejmova_ = bez_slike_;
    nadzor_.reset();
    const QFileInfo fi(put);
    if (!mpv_) {
        javi_gresku(QStringLiteral("Video se ne moze pustiti: biblioteka mpv nije pokrenuta"));
        return false;
    }
    if (!fi.exists() || !fi.isFile()) {
        javi_gresku(QStringLiteral("Video fajl ne postoji: %1").arg(put));
        return false;
    }
    if (!fi.isReadable()) {
        javi_gresku(QStringLiteral("Video fajl se ne moze citati: %1").arg(put));
        return false;
    }
    velicina_fajla_ = fi.size();
    nadzor_ = std::make_unique<QFileSystemWatcher>(QStringList{put});
    connect(nadzor_.get(), &QFileSystemWatcher::fileChanged, this, [this](const QString& p) {
        const QFileInfo f(p);
        if (!f.exists())
            javi_gresku(QStringLiteral("Video fajl je obrisan dok je bio otvoren: %1").arg(ime_za_poruku(p)));
        else if (f.size() < velicina_fajla_)
            javi_gresku(QStringLiteral("Video fajl je skracen dok je bio otvoren: %1").arg(ime_za_poruku(p)));
    });
    if (crtanje_)
        ucitaj(put);
    else
        ceka_ucitavanje_ = put;
    emit stanje_promenjeno();
    return true;
}

void plejer_videa::ucitaj(const QString& put)
{
    ceka_ucitavanje_.clear();
    postavi_svojstvo("pause", "yes");
    const QByteArray ime = QFileInfo(put).absoluteFilePath().toUtf8();
    komanda({"loadfile", ime.constData(), "replace"});
}

void plejer_videa::zatvori()
{
    nadzor_.reset();
    ceka_ucitavanje_.clear();
    if (mpv_ && ucitan_)
        komanda({"stop"});
    ucitan_ = false;
    put_.clear();
    sirina_ = visina_ = 0;
    vreme_us_ = trajanje_us_ = 0;
    emit stanje_promenjeno();
}

std::int64_t plejer_videa::frejm() const
{
    // At the end mpv keeps the last frame on the screen and puts the
    // position at the file's end, past it.
    return std::min(frejm_u_us(vreme_us_, broj_frejmova_), poslednji_frejm());
}

void plejer_videa::komanda(std::initializer_list<const char*> delovi)
{
    if (!mpv_)
        return;
    std::vector<const char*> v(delovi);
    v.push_back(nullptr);
    mpv_command_async(mpv_, 0, v.data());
}

void plejer_videa::postavi_svojstvo(const char* ime, const char* vrednost)
{
    if (!mpv_)
        return;
    const char* v[] = {"set", ime, vrednost, nullptr};
    mpv_command_async(mpv_, 0, v);
}

void plejer_videa::komanda_pozicije(std::initializer_list<const char*> delovi, cekanje vrsta, std::int64_t cilj)
{
    if (!mpv_)
        return;
    std::vector<const char*> v(delovi);
    v.push_back(nullptr);
    cekani_ = ++poslato_;
    odgovoreno_ = false;
    ponovo_pusteno_ = false;
    novi_frejm_ = false;
    cekanje_ = vrsta;
    cilj_ = cilj;
    rezerva_->start();
    trazeno_us_ = -1;
    mpv_command_async(mpv_, cekani_, v.data());
}

std::int64_t plejer_videa::poslednji_frejm() const
{
    return trajanje_us_ > 0 ? std::max<std::int64_t>(0, frejm_u_us(trajanje_us_, broj_frejmova_) - 1) : INT32_MAX;
}

void plejer_videa::idi_na_frejm(std::int64_t k)
{
    if (!ucitan_)
        return;
    k = std::clamp<std::int64_t>(k, 0, poslednji_frejm());
    // One seek at a time: mpv folds a seek into one still decoding, and a
    // target just before the running one then lands a frame late. The
    // latest target waits for the running seek.
    if (cekanje_ != cekanje::nista && !pusteno_) {
        odlozen_ = k;
        return;
    }
    if (!ima_sliku()) {
        // Sound alone: the frame's own start, where the position lands.
        const std::int64_t us = pocetak_frejma_us(k, broj_frejmova_);
        const std::string t = std::to_string(us / 1000000) + "." + std::to_string(1000000 + us % 1000000).substr(1);
        komanda_pozicije({"seek", t.c_str(), "absolute+exact"}, cekanje::trazenje, k);
        return;
    }
    // Paused first, in mpv's order: a step just done may not have paused
    // yet, and the seek would play on from its frame.
    if (!pusteno_)
        postavi_svojstvo("pause", "yes");
    const std::string t = vreme_trazenja(k, broj_frejmova_);
    komanda_pozicije({"seek", t.c_str(), "absolute+exact"}, cekanje::trazenje, k);
    trazeno_us_ = std::llround(std::strtod(t.c_str(), nullptr) * 1e6);
}

void plejer_videa::idi_na_us(std::int64_t us)
{
    idi_na_frejm(frejm_u_us(us, broj_frejmova_));
}

void plejer_videa::korak(int smer)
{
    if (!ucitan_)
        return;
    if (pusteno_ || zvuk_)
        pauziraj();
    // While a step or seek is on its way the next step counts from where
    // it goes, so that quick steps add up exactly.
    if (cekanje_ != cekanje::nista || !ima_sliku()) {
        const std::int64_t od = odlozen_ >= 0 ? odlozen_ : cekanje_ != cekanje::nista ? cilj_ : frejm();
        idi_na_frejm(od + (smer > 0 ? 1 : -1));
        return;
    }
    const std::int64_t cilj = std::clamp<std::int64_t>(frejm() + (smer > 0 ? 1 : -1), 0, poslednji_frejm());
    if (cilj == frejm())
        return;
    // Back is a seek to the frame: mpv's own step back is a seek as well.
    if (smer < 0) {
        idi_na_frejm(cilj);
        return;
    }
    // mpv steps by playing one frame, and would wait out its time as in
    // playback; without the wait the step is there as soon as it decodes.
    postavi_svojstvo("untimed", "yes");
    bez_cekanja_ = true;
    postavi_svojstvo("pause", "yes");
    komanda_pozicije({"frame-step"}, cekanje::korak, cilj);
}

// Done when mpv has answered the latest request and shows its frame: after
// a seek's playback restart, the position is a frame's own time (while a
// seek runs mpv gives its target time), and it is the frame asked for; an
// earlier request's restart may come after a later request was sent. A
// request not done within two seconds (a file with gaps, a step mpv did
// not take) counts as done where the player stands.
void plejer_videa::proveri_mesto()
{
    if (cekanje_ == cekanje::nista || !odgovoreno_)
        return;
    if (cekanje_ == cekanje::trazenje && !ponovo_pusteno_)
        return;
    // Playing on, the frame moves on at once: the restart is enough.
    if (cekanje_ == cekanje::trazenje && pusteno_) {
        na_mestu();
        return;
    }
    // A step's position comes as the frame is queued: done once it has
    // reached the picture.
    if (cekanje_ == cekanje::korak && !novi_frejm_)
        return;
    if (frejm() == cilj_ && vreme_us_ != trazeno_us_)
        na_mestu();
}

void plejer_videa::na_mestu()
{
    rezerva_->stop();
    if (bez_cekanja_) {
        postavi_svojstvo("untimed", "no");
        bez_cekanja_ = false;
    }
    cekanje_ = cekanje::nista;
    cilj_ = -1;
    const std::int64_t f = frejm();
    poslednji_frejm_ = f;
    emit pozicija_promenjena(f);
    if (odlozen_ >= 0) {
        const std::int64_t k = std::exchange(odlozen_, -1);
        if (k != f) {
            idi_na_frejm(k);
            return;
        }
    }
    if (std::exchange(pusti_posle_, false)) {
        zvuk(true);
        pusteno_ = true;
        postavi_svojstvo("untimed", "no");
        postavi_svojstvo("pause", "no");
    }
}

void plejer_videa::skok(std::int64_t us)
{
    if (pusteno_ || zvuk_)
        pauziraj();
    idi_na_us(vreme_us_ + us);
}

// A video's sound is off while it stands: with it mpv syncs every seek and
// step to the sound, which costs them several times their decoding.
void plejer_videa::zvuk(bool ukljucen)
{
    if (!ima_sliku() || ukljucen == zvuk_)
        return;
    zvuk_ = ukljucen;
    postavi_svojstvo("aid", ukljucen ? "auto" : "no");
}

void plejer_videa::pusti_pauziraj()
{
    if (!ucitan_)
        return;
    kraj_raspona_us_ = -1;
    // What was asked for last counts: the pause a step ends with may not
    // have come back yet.
    if (!pusteno_) {
        zvuk(true);
        pusteno_ = true;
        postavi_svojstvo("untimed", "no");
        postavi_svojstvo("pause", "no");
    } else {
        pauziraj();
    }
}

void plejer_videa::pauziraj()
{
    kraj_raspona_us_ = -1;
    pusteno_ = false;
    pusti_posle_ = false;
    postavi_svojstvo("pause", "yes");
    zvuk(false);
}

void plejer_videa::pusti_raspon(std::int64_t od_us, std::int64_t do_us)
{
    if (!ucitan_ || do_us <= od_us)
        return;
    // The start is sought while the sound is off; playing begins once it
    // is shown (a seek together with the sound's return lands elsewhere).
    pauziraj();
    idi_na_us(od_us);
    pusti_posle_ = true;
    kraj_raspona_us_ = do_us;
}

void plejer_videa::javi_gresku(const QString& poruka)
{
    if (javljena_greska_)
        return;
    javljena_greska_ = true;
    emit greska(poruka);
}

void plejer_videa::obradi_dogadjaje()
{
    while (mpv_) {
        mpv_event* d = mpv_wait_event(mpv_, 0);
        if (d->event_id == MPV_EVENT_NONE)
            break;
        switch (d->event_id) {
        case MPV_EVENT_LOG_MESSAGE: {
            const auto* m = static_cast<mpv_event_log_message*>(d->data);
            QString tekst = QString::fromUtf8(m->text).trimmed();
            if (m->log_level <= MPV_LOG_LEVEL_ERROR)
                qCritical("mpv/%s: %s", m->prefix, qPrintable(tekst));
            else
                qWarning("mpv/%s: %s", m->prefix, qPrintable(tekst));
            break;
        }
        case MPV_EVENT_COMMAND_REPLY:
            if (d->reply_userdata != 0 && d->reply_userdata == cekani_) {
                odgovoreno_ = true;
                if (d->error < 0)
                    na_mestu();
                else
                    proveri_mesto();
            }
            break;
        case MPV_EVENT_PLAYBACK_RESTART:
            if (odgovoreno_) {
                ponovo_pusteno_ = true;
                proveri_mesto();
            }
            break;
        case MPV_EVENT_FILE_LOADED:
            odgovora_ = 0;
            mpv_get_property_async(mpv_, u_fps, "container-fps", MPV_FORMAT_DOUBLE);
            mpv_get_property_async(mpv_, u_sirina, "current-tracks/video/demux-w", MPV_FORMAT_INT64);
            mpv_get_property_async(mpv_, u_visina, "current-tracks/video/demux-h", MPV_FORMAT_INT64);
            mpv_get_property_async(mpv_, u_trajanje, "duration", MPV_FORMAT_DOUBLE);
            break;
        case MPV_EVENT_GET_PROPERTY_REPLY: {
            const auto* p = static_cast<mpv_event_property*>(d->data);
            const bool ima = d->error >= 0 && p->format != MPV_FORMAT_NONE && p->data;
            switch (d->reply_userdata) {
            case u_fps: broj_frejmova_ = ima ? broj_frejmova_iz(*static_cast<double*>(p->data)) : bez_slike_; break;
            case u_sirina:
                if (ima && sirina_ <= 0)
                    sirina_ = static_cast<int>(*static_cast<std::int64_t*>(p->data));
                break;
            case u_visina:
                if (ima && visina_ <= 0)
                    visina_ = static_cast<int>(*static_cast<std::int64_t*>(p->data));
                break;
            case u_trajanje:
                if (ima)
                    trajanje_us_ = std::llround(*static_cast<double*>(p->data) * 1e6);
                break;
            default: break;
            }
            if (++odgovora_ == upita) {
                zvuk_ = true;
                zvuk(false);
                ucitan_ = true;
                emit ucitan_fajl();
                emit stanje_promenjeno();
            }
            break;
        }
        case MPV_EVENT_END_FILE: {
            const auto* k = static_cast<mpv_event_end_file*>(d->data);
            const QString ime = ime_za_poruku(put_);
            if (k->reason == MPV_END_FILE_REASON_ERROR) {
                ucitan_ = false;
                if (k->error == MPV_ERROR_LOADING_FAILED || k->error == MPV_ERROR_UNKNOWN_FORMAT ||
                    k->error == MPV_ERROR_NOTHING_TO_PLAY)
                    javi_gresku(QStringLiteral("Fajl nije video ni zvuk koji se moze pustiti: %1").arg(ime));
                else
                    javi_gresku(QStringLiteral("Video se ne moze pustiti (%1): %2")
                                    .arg(QString::fromUtf8(mpv_error_string(k->error)), ime));
                emit stanje_promenjeno();
            } else if (k->reason == MPV_END_FILE_REASON_REDIRECT) {
                ucitan_ = false;
                javi_gresku(QStringLiteral("Fajl nije video ni zvuk koji se moze pustiti: %1").arg(ime));
                emit stanje_promenjeno();
            }
            break;
        }
        case MPV_EVENT_PROPERTY_CHANGE: {
            const auto* p = static_cast<mpv_event_property*>(d->data);
            const bool ima = p->format != MPV_FORMAT_NONE && p->data;
            switch (d->reply_userdata) {
            case s_vreme:
                if (ima) {
                    vreme_us_ = std::llround(*static_cast<double*>(p->data) * 1e6);
                    if (kraj_raspona_us_ >= 0 && vreme_us_ >= kraj_raspona_us_)
                        pauziraj();
                }
                break;
            case s_trajanje: trajanje_us_ = ima ? std::llround(*static_cast<double*>(p->data) * 1e6) : 0; break;
            case s_pauza:
                pauziran_ = ima ? *static_cast<int*>(p->data) != 0 : true;
                // Paused by mpv itself (at the end of the file or of a
                // step): the sound goes off again.
                if (pauziran_ && ucitan_ && cekanje_ != cekanje::korak) {
                    pusteno_ = false;
                    zvuk(false);
                }
                break;
            case s_fps: broj_frejmova_ = ima ? broj_frejmova_iz(*static_cast<double*>(p->data)) : bez_slike_; break;
            case s_sirina:
                if (ima)
                    sirina_ = static_cast<int>(*static_cast<std::int64_t*>(p->data));
                break;
            case s_visina:
                if (ima)
                    visina_ = static_cast<int>(*static_cast<std::int64_t*>(p->data));
                break;
            }
            // The position while a seek runs is its target, not a frame
            // shown: it counts once the seek or step is done.
            if ((d->reply_userdata == s_vreme || d->reply_userdata == s_pauza) && cekanje_ != cekanje::nista) {
                proveri_mesto();
            } else if ((d->reply_userdata == s_vreme || d->reply_userdata == s_fps) && cekanje_ == cekanje::nista &&
                       ucitan_) {
                const std::int64_t f = frejm();
                if (f != poslednji_frejm_) {
                    poslednji_frejm_ = f;
                    emit pozicija_promenjena(f);
                }
            }
            emit stanje_promenjeno();
            break;
        }
        default: break;
        }
    }
}

// ---- drawing ----------------------------------------------------------------

bool plejer_videa::napravi_gl(void* (*adresa)(void* ctx, const char* ime), void* ctx)
{
    if (!mpv_ || crtanje_)
        return crtanje_ != nullptr;
    mpv_opengl_init_params gl{adresa, ctx};
    int napredno = 1;
    mpv_render_param parametri[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
        {MPV_RENDER_PARAM_ADVANCED_CONTROL, &napredno},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (mpv_render_context_create(&crtanje_, mpv_, parametri) < 0) {
        crtanje_ = nullptr;
        return false;
    }
    azuriraj_crtanje();
    return true;
}

bool plejer_videa::napravi_sw()
{
    if (!mpv_ || crtanje_)
        return crtanje_ != nullptr;
    int napredno = 1;
    mpv_render_param parametri[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
        {MPV_RENDER_PARAM_ADVANCED_CONTROL, &napredno},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (mpv_render_context_create(&crtanje_, mpv_, parametri) < 0) {
        crtanje_ = nullptr;
        return false;
    }
    azuriraj_crtanje();
    return true;
}

// Set up once a render context exists: the callback comes from mpv's own
// threads, and its work is done here on the window's thread, where every
// update leads to mpv_render_context_update (with advanced control the
// core waits for that).
void plejer_videa::azuriraj_crtanje()
{
    if (!crtanje_)
        return;
    mpv_render_context_set_update_callback(
        crtanje_,
        [](void* p) {
            QMetaObject::invokeMethod(
                static_cast<plejer_videa*>(p),
                [pl = static_cast<plejer_videa*>(p)] {
                    if (!pl->crtanje_)
                        return;
                    if (mpv_render_context_update(pl->crtanje_) & MPV_RENDER_UPDATE_FRAME) {
                        pl->novi_frejm_ = true;
                        emit pl->nov_frejm();
                        pl->proveri_mesto();
                    }
                },
                Qt::QueuedConnection);
        },
        this);
    if (!ceka_ucitavanje_.isEmpty())
        ucitaj(ceka_ucitavanje_);
}

void plejer_videa::oslobodi_crtanje()
{
    if (!crtanje_)
        return;
    mpv_render_context_set_update_callback(crtanje_, nullptr, nullptr);
    mpv_render_context_free(crtanje_);
    crtanje_ = nullptr;
}

void plejer_videa::iscrtaj_gl(int fbo, int sirina, int visina)
{
    if (!crtanje_)
        return;
    mpv_opengl_fbo f{fbo, sirina, visina, 0};
    int obrni = 1;
    mpv_render_param parametri[] = {
        {MPV_RENDER_PARAM_OPENGL_FBO, &f},
        {MPV_RENDER_PARAM_FLIP_Y, &obrni},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context_render(crtanje_, parametri);
}

void plejer_videa::iscrtaj_sw(QImage& slika)
{
    if (!crtanje_)
        return;
    int velicina[2] = {slika.width(), slika.height()};
    std::size_t korak = static_cast<std::size_t>(slika.bytesPerLine());
    // RGB32 is 0xffRRGGBB in a 32-bit word: B, G, R, X in memory.
    char format[] = "bgr0";
    mpv_render_param parametri[] = {
        {MPV_RENDER_PARAM_SW_SIZE, velicina}, {MPV_RENDER_PARAM_SW_FORMAT, format},
        {MPV_RENDER_PARAM_SW_STRIDE, &korak}, {MPV_RENDER_PARAM_SW_POINTER, slika.bits()},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context_render(crtanje_, parametri);
}

void plejer_videa::postavi_broj_frejmova_bez_slike(Tbroj_frejmova r)
{
    // A file without a picture counts at this rate from now on.
    const bool vazi = ucitan_ && !ima_sliku();
    const bool isti = broj_frejmova_.brojilac == r.brojilac && broj_frejmova_.imenilac == r.imenilac;
    bez_slike_ = r;
    if (vazi && !isti) {
        broj_frejmova_ = r;
        emit pozicija_promenjena(frejm());
    }
}
