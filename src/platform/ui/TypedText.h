#pragma once

#include <QString>

namespace ui {

// A text as a box keeps it: without control characters (Enter, Tab, NUL and the other codes below
// a space, DEL and the C1 codes), but for the line breaks of a box that takes several lines.
QString withoutControlCharacters(const QString &text, bool severalLines);

// Keeps every text box of the program free of control characters however text comes into it
// (typed, pasted, dropped or committed by an input method): installed once for the application
// with the keyboard conventions.
void installTypedTextCleaning();

} // namespace ui
