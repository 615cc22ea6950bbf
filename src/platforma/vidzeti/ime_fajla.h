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
