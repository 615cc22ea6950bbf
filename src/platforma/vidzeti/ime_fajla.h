// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A file name's bytes and Qt's text for it, both ways, as the system's
// file-name encoding maps them (QFile::encodeName and decodeName).
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstddef>
#include <string>
#include <string_view>

inline QString ime_u_qstring(std::string_view bajtovi)
{
    return QFile::decodeName(QByteArray(bajtovi.data(), static_cast<qsizetype>(bajtovi.size())));
}

inline std::string ime_u_bajtove(const QString& ime)
{
    const QByteArray b = QFile::encodeName(ime);
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

// True when Qt carries the name unchanged: the text it makes of the bytes
// gives the same bytes back. Bytes that are no valid text in the file-name
// encoding would be shown, and chosen again, as another name.
inline bool qt_nosi_ime(std::string_view bajtovi)
{
    return ime_u_bajtove(ime_u_qstring(bajtovi)) == bajtovi;
}
