/*
 * Runs a handler under a nesting counter and turns any exception into a shown message. The
 * description comes from a DbError, a standard exception or a fixed text; then the stored cleanup
 * runs, every override pointer is dropped and a critical box appears.
 */
#include "EventGuard.h"

#include "Hourglass.h"
#include "MessageBox.h"
#include "platform/db/DbError.h"

#include <exception>

namespace ui {

namespace {

std::function<void()> &cleanupStore()
{
    static std::function<void()> cleanup;
    return cleanup;
}

int &running()
{
    static int depth = 0;
    return depth;
}

} // namespace

int handlersRunning() { return running(); }

void setFailureCleanup(std::function<void()> cleanup) { cleanupStore() = std::move(cleanup); }

bool guard(const std::function<void()> &handler, const QString &title)
{
    QString description;
    struct Running {
        Running() { ++running(); }
        ~Running() { --running(); }
    };
    try {
        // Stack unwinding destroys this guard before a catch runs, so the count is already back
        // down when the cleanup and the message box run.
        const Running inHandler;
        handler();
        return true;
    } catch (const db::DbError &e) {
        description = e.description();
    } catch (const std::exception &e) {
        description = QString::fromUtf8(e.what());
    } catch (...) {
        description = QStringLiteral("An unknown error has occurred!");
    }
    try {
        if (cleanupStore())
            cleanupStore()();
    } catch (...) {
        // The cleanup's own failure must not hide the first one.
    }
    // Restores every stacked hourglass, not just one.
    restoreDefaultPointer();
    msgBox(description, Buttons::OK, Icon::Critical, title);
    return false;
}

} // namespace ui
