#include "shell/Program.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    // Say plainly when there is nowhere to show a window, instead of failing inside the toolkit.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fputs("billing-station: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                   "It is a desktop program: start it in a graphical session, or under a virtual display\n"
                   "with: xvfb-run -a build/bin/billing-station\n", stderr);
        return 2;
    }
    // Without TZ, the C library reads /etc/localtime again on every local-time conversion.
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
    QApplication::setApplicationName(QStringLiteral("billing-station"));
    QApplication app(argc, argv);
    return shell::runProgram(app);
}
