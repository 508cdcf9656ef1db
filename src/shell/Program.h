#pragma once

class QApplication;

namespace shell {

// Opens the databases the settings name and runs the main window until it closes.
int runProgram(QApplication &app);

} // namespace shell
