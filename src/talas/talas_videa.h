// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The waveform in the video window: the panel under the picture (most of
// the window for a file with no picture), the playhead and the SUB frame rate
// from the player, and a click on the waveform sent to the player.
#pragma once

#include <QObject>

#include <string>

class panel_talasa;
class prozor_videa;

class talas_videa : public QObject {
public:
    // Puts the panel into the window, which owns it from then on.
    explicit talas_videa(prozor_videa* p);
    // A file opened in the window: its waveform is built (the one before
    // is cancelled).
    void otvori(const std::string& ime);
    panel_talasa* panel() const { return panel_; }

private:
    void prati_plejer();
    void rasporedi(bool ima_sliku);
    prozor_videa* prozor_;
    panel_talasa* panel_;
};
