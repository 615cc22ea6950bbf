// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "velmora/komandna_linija.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

#ifndef VELMORA_VERZIJA
// A build may define this itself; the value has to be something that can be appended to a
// std::string, such as a string literal.
#define VELMORA_VERZIJA ""
#endif

namespace {

constexpr const char* upotreba = "Upotreba: velmora [--help] [--version] [DATOTEKA]\n";

constexpr const char* pomoc = "Upotreba: velmora [--help] [--version] [DATOTEKA] [--video VIDEO]\n"
                              "Uredjivac titlova u SRT i SUB fajlovima.\n"
                              "\n"
                              "  DATOTEKA       .srt ili .sub fajl koji se otvara cim se prozor pokaze\n"
                              "  --video VIDEO  video ili zvuk koji se otvara u prozoru Video\n"
                              "  -h, --help     ova pomoc\n"
                              "  -v, --version  verzija programa\n";

}  // namespace

// Prints nothing and never exits: the answer, its exit code and its text go back in the struct.
// The order of the checks decides which answer wins, so "velmora --help a b" gives the help with
// 0, not the complaint about two files.
komandna_linija procitaj_komandnu_liniju(const std::vector<std::string>& argumenti)
{
    // The parser sees the arguments as text; the file name is handed on as
    // the bytes it came as, so a name in any encoding opens.
    QStringList tekst;
    // One text entry for each argument, in the same order: the searches below use an index found
    // in tekst to take the bytes from argumenti.
    for (const std::string& a : argumenti)
        tekst << QString::fromLocal8Bit(a.data(), static_cast<qsizetype>(a.size()));

    QCommandLineParser p;
    // The descriptions passed to the parser are not shown; --help answers with pomoc, so a new
    // option must be described there too.
    const QCommandLineOption opcija_pomoc({"h", "help"}, "pomoc");
    const QCommandLineOption opcija_verzija({"v", "version"}, "verzija");
    p.addOption(opcija_pomoc);
    p.addOption(opcija_verzija);
    // The third argument makes the option take a value; without it "--video a.mp4" would leave
    // a.mp4 to count as the DATOTEKA.
    const QCommandLineOption opcija_video("video", "video", "VIDEO");
    p.addOption(opcija_video);
    p.addPositionalArgument("DATOTEKA", "fajl");

    komandna_linija r;
    // Only fills r; each caller must still return it.
    const auto pogresno = [&r](const std::string& zasto) {
        r.izlaz = 2;
        r.za_stderr = "velmora: " + zasto + "\n" + upotreba;
    };
    if (!p.parse(tekst)) {
        const QStringList nepoznate = p.unknownOptionNames();
        // A failure with no unknown option, such as "--video" with nothing after it, takes the
        // parser's own message.
        pogresno(nepoznate.isEmpty() ? p.errorText().toStdString()
                                     : "nepoznata opcija '" + nepoznate.first().toStdString() + "'");
        return r;
    }
    if (p.isSet(opcija_pomoc)) {
        r.izlaz = 0;
        r.za_stdout = pomoc;
        return r;
    }
    if (p.isSet(opcija_verzija)) {
        r.izlaz = 0;
        r.za_stdout = std::string("velmora ") + VELMORA_VERZIJA + "\n";
        return r;
    }
    const QStringList fajlovi = p.positionalArguments();
    if (fajlovi.size() > 1) {
        pogresno("zadata je vise od jedne datoteke");
        return r;
    }
    if (fajlovi.size() == 1) {
        // The same text read back from the last argument that gives it:
        // a file name stands after the options (or after "--").
        for (auto i = argumenti.size(); i-- > 1;)
            if (tekst[static_cast<qsizetype>(i)] == fajlovi.first()) {
                r.fajl = argumenti[i];
                break;
            }
    }
    if (p.isSet(opcija_video)) {
        // The bytes of the value: after "--video", or behind "--video=".
        const QString vrednost = p.value(opcija_video);
        // value() gives the last of repeated options, hence the search from the end. It stops at
        // index 1, so i - 1 is always valid.
        for (auto i = argumenti.size(); i-- > 1;) {
            const QString& t = tekst[static_cast<qsizetype>(i)];
            if (t == vrednost && (tekst[static_cast<qsizetype>(i - 1)] == QLatin1String("--video") ||
                                  tekst[static_cast<qsizetype>(i - 1)] == QLatin1String("-video"))) {
                r.video = argumenti[i];
                break;
            }
            if (t.startsWith(QLatin1String("--video=")) && t.mid(8) == vrednost) {
                // "--video=" is 8 characters in the text and 8 bytes here.
                r.video = argumenti[i].substr(8);
                break;
            }
        }
        // Reached when no argument matched; the name is then encoded back from text.
        if (!r.video)
            r.video = vrednost.toLocal8Bit().toStdString();
    }
    return r;
}
