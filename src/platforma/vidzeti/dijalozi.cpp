// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platforma/vidzeti/dijalozi.h"

#include "platforma/greske.h"
#include "platforma/vidzeti/aplikacija.h"
#include "platforma/vidzeti/ime_fajla.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>

QStringList u_qt_filtere(const std::string& filter)
{
    const QStringList delovi = QString::fromLocal8Bit(filter.data(), static_cast<qsizetype>(filter.size()))
                                   .split(QLatin1Char('|'));
    QStringList r;
    for (qsizetype i = 0; i + 1 < delovi.size(); i += 2) {
        QStringList obrasci;
        for (const QString& o : delovi[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString c = o.trimmed();
            // "*.*" stands for every file, also one whose name has no dot.
            obrasci << (c == QLatin1String("*.*") ? QStringLiteral("*") : c);
        }
        r << delovi[i] + QStringLiteral(" (") + obrasci.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return r;
}

namespace {

std::function<bool(dijalog_otvaranja&)>& presretac_otvaranja()
{
    static std::function<bool(dijalog_otvaranja&)> p;
    return p;
}

std::function<bool(dijalog_pamcenja&)>& presretac_pamcenja()
{
    static std::function<bool(dijalog_pamcenja&)> p;
    return p;
}

}  // namespace

void dijalog_fajla::javi_promenu_foldera(const QString& folder)
{
    // Several of Qt's signals may tell of one change; the folder counts once.
    // A place that is no folder (the computer's list of drives) or one the
    // process cannot enter is not followed.
    const QString isti = QFileInfo(folder).canonicalFilePath();
    if (folder.isEmpty() || isti == prikazani_folder_ || !QDir::setCurrent(folder))
        return;
    prikazani_folder_ = isti;
    // The program reads the shown folder from the current directory.
    if (na_promenu_foldera)
        izvrsi_bezbedno(na_promenu_foldera);
}

void dijalog_fajla::zatvoren()
{
    if (na_zatvaranje)
        izvrsi_bezbedno(na_zatvaranje);
}

bool dijalog_fajla::izvrsi_dijalog(QWidget* vlasnik, bool cuvanje, const std::string& ekstenzija)
{
    QFileDialog d(vlasnik);
    d.setOption(QFileDialog::DontUseNativeDialog, true);
    d.setOption(QFileDialog::ReadOnly, false);
    d.setAcceptMode(cuvanje ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    d.setFileMode(cuvanje ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!naslov.empty())
        d.setWindowTitle(ime_u_qstring(naslov));
    const QStringList filteri = u_qt_filtere(filter);
    if (!filteri.isEmpty()) {
        d.setNameFilters(filteri);
        const int i = (indeks_filtera >= 1 && indeks_filtera <= filteri.size()) ? indeks_filtera : 1;
        d.selectNameFilter(filteri[i - 1]);
    }
    if (!pocetni_folder.empty())
        d.setDirectory(ime_u_qstring(pocetni_folder));
    if (cuvanje && !ekstenzija.empty())
        d.setDefaultSuffix(ime_u_qstring(ekstenzija));
    if (!ime_fajla.empty())
        d.selectFile(ime_u_qstring(ime_fajla));
    // Qt tells of an entered folder only for a double click, Up and the side
    // bar; a typed path with Enter, Back and Forward change the folder
    // silently. Every one of them sets the root of the dialog's file model.
    prikazani_folder_ = QFileInfo(d.directory().absolutePath()).canonicalFilePath();
    const auto javi = [this](const QString& folder) { javi_promenu_foldera(folder); };
    QObject::connect(&d, &QFileDialog::directoryEntered, &d, javi);
    if (auto* model = d.findChild<QFileSystemModel*>())
        QObject::connect(model, &QFileSystemModel::rootPathChanged, &d, javi);

    const bool izabran = d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty();
    if (!filteri.isEmpty()) {
        const qsizetype i = filteri.indexOf(d.selectedNameFilter());
        if (i >= 0)
            indeks_filtera = static_cast<int>(i) + 1;
    }
    if (izabran) {
        const QString izbor = QDir::toNativeSeparators(d.selectedFiles().first());
        const std::string dato = ime_fajla;
        ime_fajla = ime_u_bajtove(izbor);
        // Qt shows the bytes of a name that are no text in the file-name
        // encoding as U+FFFD, and gives back a name of other bytes. The name
        // the dialog was given, taken as it stood, keeps its own bytes; any
        // other such name would be another file, and is refused.
        if (izbor.contains(QChar::ReplacementCharacter)) {
            if (!dato.empty() && izbor == QDir::toNativeSeparators(QFileInfo(ime_u_qstring(dato)).absoluteFilePath()))
                ime_fajla = dato;
            else {
                zatvoren();
                throw cuvanje ? greska_fajla::ne_kreira(ime_fajla) : greska_fajla::ne_otvara(ime_fajla);
            }
        }
    }
    zatvoren();
    return izabran;
}

bool dijalog_otvaranja::izvrsi(QWidget* vlasnik)
{
    if (presretac_otvaranja()) {
        const bool r = presretac_otvaranja()(*this);
        zatvoren();
        return r;
    }
    return izvrsi_dijalog(vlasnik, false, {});
}

void dijalog_otvaranja::postavi_presretac(std::function<bool(dijalog_otvaranja&)> p)
{
    presretac_otvaranja() = std::move(p);
}

bool dijalog_pamcenja::izvrsi(QWidget* vlasnik)
{
    if (presretac_pamcenja()) {
        const bool r = presretac_pamcenja()(*this);
        zatvoren();
        return r;
    }
    // "*.sub" and ".sub" and "sub" all mean the suffix "sub".
    std::string e = podrazumevana_ekstenzija;
    if (auto t = e.rfind('.'); t != std::string::npos)
        e = e.substr(t + 1);
    if (e == "*")
        e.clear();
    return izvrsi_dijalog(vlasnik, true, e);
}

void dijalog_pamcenja::postavi_presretac(std::function<bool(dijalog_pamcenja&)> p)
{
    presretac_pamcenja() = std::move(p);
}
