// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window "Video" beside the editor: the picture, a place under it for
// a further view (a time line), the position slider, play and the label
// with time, frame and rate. Space plays and pauses, Left and Right step a
// frame, Shift with them jumps a second. Its geometry is kept in the
// user's config folder.
#pragma once

#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <memory>

class QLabel;
class QPushButton;
class QSlider;
class QSplitter;
class plejer_videa;
class slika_videa;

class prozor_videa : public QWidget {
    Q_OBJECT
public:
    explicit prozor_videa(QWidget* roditelj = nullptr);
    ~prozor_videa() override;

    plejer_videa& plejer() { return *plejer_; }
    slika_videa& slika() { return *slika_; }
    // Loads a file; false when it is refused at once (the reason shown).
    bool otvori(const QString& put);
    // The window's message line: a failure, or empty.
    QString poruka() const;
    QString tekst_oznake() const;

    // A view under the picture, taken by the window; it shares the
    // picture's height through a splitter.
    void postavi_donji_vidzet(QWidget* w);
    QSplitter* razdelnik() const { return razdelnik_; }

    // True when the window took a geometry kept from an earlier session.
    bool ima_sacuvan_polozaj() const { return sacuvan_polozaj_; }

    // Draw in software even where GL would work (before a window is made).
    static void postavi_samo_sw(bool da);

signals:
    // The user closed the window.
    void zatvoren();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void osvezi();
    void prikazi_gresku(const QString& poruka);
    std::unique_ptr<plejer_videa> plejer_;
    slika_videa* slika_ = nullptr;
    QSplitter* razdelnik_ = nullptr;
    QSlider* klizac_ = nullptr;
    QPushButton* pusti_ = nullptr;
    QLabel* oznaka_ = nullptr;
    QLabel* poruka_ = nullptr;
    bool sacuvan_polozaj_ = false;
};
