#pragma once

namespace computations {

// Registers the windows of the benefit, discount and package computations in the window seam.
void registerWindows();

} // namespace computations
