#pragma once

namespace notices {

// Registers the discharge-notice windows under their design names with the window seam.
void registerWindows();

} // namespace notices
