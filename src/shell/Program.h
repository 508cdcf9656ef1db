#pragma once

class QApplication;

namespace shell {

// Opens the databases the settings name and runs the main window until it closes. A file grown
// past the system's size limit fails its write as a full disk does (SIGXFSZ is ignored).
int runProgram(QApplication &app);

} // namespace shell
