// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The windows' one typeface. Their layouts are drawn in pixels for a narrow
// 8-pt bitmap sans whose digits are about 5 px wide at 96 dpi. Liberation
// Sans has Arial's metrics; at 5/4 px per point (10 px for 8 pt, 15 px for
// 12 pt) its captions take about the widths the layout gives them, whatever
// the screen's dots per inch.
#pragma once

#include <QFont>
#include <QStringList>

// The face for a designed size in points.
QFont font_prozora(int tacaka);

// The first of `lica` that is installed, at `piksela`. When none is, the
// desktop's sans, made smaller until its digits are no wider than Arial's
// at that size (0.556 of it), so that the layout's texts still fit.
QFont pismo(const QStringList& lica, int piksela);
