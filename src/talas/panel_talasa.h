// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The waveform of a media file with the editor's document on it: the view,
// its document over the editor's lists, and the build (from the cache when
// the file is known). A new file or closing cancels the build under way.
// Its context menu chooses the audio stream when the file has several.
#pragma once

#include "talas/dokument_editora.h"
#include "talas/prikaz_talasa.h"

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class panel_talasa : public QWidget {
    Q_OBJECT
public:
    explicit panel_talasa(QWidget* roditelj = nullptr);
    ~panel_talasa() override;

    // Builds the waveform of the file's stream (-1: its first audio stream).
    void otvori(const std::string& put, int tok = -1);
    // Cancels the build and shows nothing.
    void zatvori();
    const std::string& put() const { return put_; }
    int tok() const { return tok_; }

    prikaz_talasa& prikaz() { return *prikaz_; }
    dokument_editora& dokument() { return dokument_; }
    // The file's audio streams, as the context menu lists them (read once
    // per file, off the window's thread).
    const std::vector<zvucni_tok>& tokovi() const { return tokovi_; }
    // The file has a picture, as its streams say (known with tokovi).
    bool ima_sliku() const { return ima_sliku_; }

    // The cache's folder; empty for none (the user's cache folder unless set).
    static void postavi_folder_kesa(const std::string& folder);

signals:
    // A click asks the player to go there.
    void trazi(double ms);
    // The file's streams are read (tokovi, ima_sliku).
    void tokovi_procitani();

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    prikaz_talasa* prikaz_ = nullptr;
    dokument_editora dokument_;
    std::string put_;
    int tok_ = -1;
    std::vector<zvucni_tok> tokovi_;
    bool ima_sliku_ = true;
    std::shared_ptr<int> pokolenje_ = std::make_shared<int>(0);
};
