// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Filling the SUB panel's fields from the current entry. These are the
// only SUB operations that touch widgets; they link with the window.
#pragma once

// Start, end and duration frame fields, from the current entry's line.
void sub_prikazi_vremena();
// The text field gets a copy of the current entry's text lines.
void sub_prikazi_tekst();
// The position field and the label field.
void sub_prikazi_poziciju();
