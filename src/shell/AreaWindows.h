#pragma once

namespace shell {

// Registers the windows of every area under their design names, so that the main window's
// commands (and other areas) can open them through the window seam. Start-up calls it once before
// the main window shows; tests call it too. Calling it again is harmless.
void registerAreaWindows();

} // namespace shell
