// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The open and save file dialogs, as plain objects configured by fields and
// run by izvrsi(). Qt's own (non-native) dialog is used everywhere.
//
// filter: the classic form, caption|patterns pairs joined by '|', patterns
// separated by ';' ("SUB|*.sub|SRT|*.srt"). indeks_filtera is 1-based.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <string>

// "Svi (Sub,Srt)|*.sub;*.srt|Svi fajlovi|*.*" ->
// {"Svi (Sub,Srt) (*.sub *.srt)", "Svi fajlovi (*)"}; "*.*" means every
// file here, also names without a dot.
QStringList u_qt_filtere(const std::string& filter);

class dijalog_fajla {
public:
    std::string filter;
    int indeks_filtera = 1;      // 1-based; outside the list: the first
    std::string pocetni_folder;  // empty: the current directory
    std::string ime_fajla;       // the chosen file, 8-bit (QFile::encodeName)
    std::string naslov;          // caption; empty: Qt's own

    // The folder the dialog shows changed; the process's current directory
    // already follows it.
    std::function<void()> na_promenu_foldera;
    // The dialog closed, by a choice or a cancel; indeks_filtera already
    // holds the filter selected at that moment.
    std::function<void()> na_zatvaranje;

protected:
    ~dijalog_fajla() = default;
    // Shared run; `cuvanje` picks the save dialog's behaviour.
    bool izvrsi_dijalog(QWidget* vlasnik, bool cuvanje, const std::string& ekstenzija);
    void javi_promenu_foldera(const QString& folder);
    void zatvoren();

private:
    QString prikazani_folder_;  // canonical; the last one reported
};

// Takes only an existing file.
class dijalog_otvaranja : public dijalog_fajla {
public:
    // True when a file was chosen (ime_fajla set); a cancel leaves
    // ime_fajla as it was.
    bool izvrsi(QWidget* vlasnik = nullptr);

    // Test seam: while set, izvrsi() shows nothing and calls it instead (it
    // may fire na_promenu_foldera, set ime_fajla and indeks_filtera, and
    // returns the choice); na_zatvaranje runs afterwards as usual.
    static void postavi_presretac(std::function<bool(dijalog_otvaranja&)> presretac);
};

// Asks before replacing an existing file.
class dijalog_pamcenja : public dijalog_fajla {
public:
    // "*.sub" or "sub": added to a name typed without an extension.
    std::string podrazumevana_ekstenzija;

    bool izvrsi(QWidget* vlasnik = nullptr);
    static void postavi_presretac(std::function<bool(dijalog_pamcenja&)> presretac);
};
