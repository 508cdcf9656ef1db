#pragma once

namespace breakdowns {

// Registers the share breakdown windows in the window seam under their design names.
void registerWindows();

} // namespace breakdowns
