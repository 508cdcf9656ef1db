#pragma once

class QWidget;

namespace ui {

// Keys a clerk types as a prompt shows, before the window system has given it the focus, reach the
// window it blocks, which drops them. While a modal prompt (a window with boxes to fill; a message
// box is left out, so keys typed ahead never answer its question) is shown but not yet the active
// window, the keys the window system sends elsewhere are held, and given to the prompt once it is
// active, in the order typed. Installed with the keyboard conventions; on a platform without native
// key events (offscreen) there is nothing to hold.
void installPromptKeyHolding();

// The prompt keys are held for now; none when no key would be held.
QWidget *promptWaitingForFocus();

} // namespace ui
