#pragma once

namespace accounts {

// The account windows, under their design names, and the procedures written in C++.
void registerWindows();

} // namespace accounts
