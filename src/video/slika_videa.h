// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The picture of the video window: libmpv draws into a QOpenGLWidget, or,
// where no GL context can be made, its software renderer draws into an
// image this widget paints. Over the picture, bottom centre, the text of
// the entry that holds the frame, light with a dark outline.
#pragma once

#include <QImage>
#include <QStringList>
#include <QWidget>

#include <cstdint>

class plejer_videa;
class gl_povrsina;

class slika_videa : public QWidget {
    Q_OBJECT
public:
    // gl: try GL first; false draws in software from the start.
    slika_videa(plejer_videa* plejer, bool gl, QWidget* roditelj = nullptr);
    ~slika_videa() override;

    bool koristi_gl() const { return gl_ != nullptr; }
    // Lines drawn over the picture; empty for none.
    void postavi_natpis(const QStringList& linije);
    const QStringList& natpis() const { return natpis_; }
    // The picture as the renderer draws it now, at the widget's size in
    // pixels, without the text.
    QImage slika();
    // Where the video lies in slika(): fitted to the widget, centred.
    QRect pravougaonik_slike() const;

    // True when a GL context can be made on this display.
    static bool gl_moguc();
    // Draws the text over a picture of the given rectangle (both paths).
    static void nacrtaj_natpis(QPainter& p, const QRect& r, const QStringList& linije);

signals:
    // A picture was drawn, showing the player's frame at that moment.
    void nacrtano(std::int64_t frejm);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    friend class gl_povrsina;
    void predji_na_sw();
    plejer_videa* plejer_;
    gl_povrsina* gl_ = nullptr;
    QImage sw_;
    QStringList natpis_;
};
