// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The waveform view: the audio over a time axis, every entry as a band from
// its start to its end (the current one marked and numbered), and the
// playhead. A click moves the playhead, the wheel scrolls and Ctrl+wheel
// zooms (1 s to 10 min across the view); a drag from inside a band makes
// the entries it passes current, a band's edge dragged moves that time. The
// document is reached only through dokument_talasa, so the view runs
// without the editor.
#pragma once

#include "talas/talas.h"

#include <QString>
#include <QTimer>
#include <QWidget>

#include <memory>

// The document as the view sees it. Times are in the document's own units:
// milliseconds for SRT, frames for SUB (ms_jedinice gives a unit's length).
class dokument_talasa {
public:
    struct unos {
        long long pocetak = 0;
        long long kraj = 0;
    };
    virtual ~dokument_talasa() = default;
    virtual int broj_unosa() const = 0;
    virtual unos unos_na(int k) const = 0;  // k = 1..broj_unosa()
    virtual int trenutni() const = 0;       // 0 for none
    virtual void izaberi(int k) = 0;
    // The store path of a time typed into the entry's field and left.
    virtual void postavi_pocetak(int k, long long jedinica) = 0;
    virtual void postavi_kraj(int k, long long jedinica) = 0;
    virtual double ms_jedinice() const = 0;
    virtual long long najveca_jedinica() const = 0;
};

class prikaz_talasa : public QWidget {
    Q_OBJECT
public:
    static constexpr double najuzi_ms = 1000;
    static constexpr double najsiri_ms = 600000;

    explicit prikaz_talasa(QWidget* parent = nullptr);
    ~prikaz_talasa() override;

    // The waveform to draw, while it is built and after; nullptr for none.
    void postavi_gradnju(std::shared_ptr<gradnja_talasa> g);
    const std::shared_ptr<gradnja_talasa>& gradnja() const { return gradnja_; }
    // A short message where the waveform would be (no audio, no file).
    void postavi_poruku(const QString& p);
    QString poruka() const;
    void postavi_dokument(dokument_talasa* d);

    // The visible span: from `od` ms, `sirina` ms wide (kept in 1 s..10 min).
    void postavi_pogled(double od, double sirina);
    double od_ms() const { return od_ms_; }
    double sirina_ms() const { return sirina_ms_; }
    // The time at a pixel column and back.
    double ms_u_tacki(double x) const;
    double x_za_ms(double ms) const;

    // The playhead. `prati`: the view keeps it in sight (playback).
    void postavi_glavu(double ms, bool prati = false);
    double glava() const { return glava_ms_; }

signals:
    // A click asks the player to go there.
    void trazi(double ms);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    struct ivica {
        int unos = 0;
        bool pocetak = true;
    };
    ivica ivica_kod(double x) const;
    int unos_kod(double x) const;
    void vuci_ivicu(double x);
    void nacrtaj_talas(QPainter& p, const QRect& r) const;
    void nacrtaj_unose(QPainter& p, const QRect& r) const;
    void nacrtaj_osu(QPainter& p, const QRect& r) const;
    QRect oblast_talasa() const;

    std::shared_ptr<gradnja_talasa> gradnja_;
    dokument_talasa* dokument_ = nullptr;
    QString poruka_;
    QTimer osvezavanje_;
    double od_ms_ = 0;
    double sirina_ms_ = 20000;
    double glava_ms_ = 0;
    ivica vucena_;          // unos 0: no edge is dragged
    bool u_traci_ = false;  // pressed inside a band
    bool vuce_se_ = false;  // and moved from there
    double pritisak_x_ = 0;
};
