#include "Program.h"

#include "AreaWindows.h"
#include "frmMain.h"
#include "core/Globals.h"
#include "core/LoginLog.h"
#include "core/Startup.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/db/DbError.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>

#include <csignal>

namespace shell {

int runProgram(QApplication &app)
{
    // A write past the system's limit on a file's size fails (EFBIG) and reaches the clerk as the
    // full disk it amounts to, instead of ending the program by the signal.
    std::signal(SIGXFSZ, SIG_IGN);
    ui::setProgramTitle(QStringLiteral("BILLING"));
    ui::installKeyboardConventions();
    registerAreaWindows();
    core::Session session;
    std::unique_ptr<frmMain> window;
    bool started = false;
    const bool ok = ui::guard([&] {
        started = core::Main(session, [&] {
            window = std::make_unique<frmMain>();
            window->setUnloadAction([] {
                auto &g = core::g();
                core::CloseLoginLog(g.CurrentUser->SQLConnection(), g.EmployeeCode);
            });
            window->showAsLastLeft();
            window->MDIForm_Load();
        });
    });
    // A start-up that failed ends with a non-zero status; a login the user gave up ends with 0.
    if (!ok || !started)
        return ok && !session.failed() ? 0 : 1;
    return app.exec();
}

} // namespace shell
