#pragma once

namespace ui {

// The keyboard conventions every window of the program keeps, installed once for the application
// when it starts (and by the tests' start, alike):
// - Enter presses the focused push or tool button, as Space does, in every window;
// - an Alt letter presses the button whose access key it is, or is swallowed: a text box never
//   takes it as text;
// - a focus lost inside the active window (its control disabled or hidden under it, or its window
//   active again with nothing focused) goes to the nearest control that takes it, so the keys
//   never go nowhere;
// - Escape in a menu dropped from the menu bar closes it and leaves the bar too: the keys go back
//   where they were.
// - no text box holds a control character other than a line break of a box of several lines
//   (TypedText.h);
// - Tab and a window's opening pass over a read-only text box (a click still enters it);
// - a prompt takes the keys typed as it shows, before the window system gives it the focus
//   (PromptKeys.h).
void installKeyboardConventions();

// Whether the key is a modifier held for the next key (Shift, Ctrl, Alt, ...): pressed alone it
// types nothing and ends no typing.
bool isModifierKey(int key);

} // namespace ui
