#pragma once

namespace ui {

// Keys typed ahead, as fast as a keyboard or a barcode reader types, each reach the window that
// has the focus when its turn comes, in the order typed, past any window that opens or closes
// between: the keys typed with the key that opens a prompt go to the prompt once the window system
// has given it the focus, and the keys typed after the key that closes it go to the window the
// focus comes back to. Keys typed before a message shows never answer it. Installed with the
// keyboard conventions; on a platform without native key events (offscreen) there is nothing to
// order.
void installPromptKeyHolding();

} // namespace ui
