#pragma once

#include <QString>

#include <functional>

namespace ui {

// Runs an event or timer handler. A failure never ends the program: it is caught, the cleanup set
// by the program runs (rolling back an open transaction), the default pointer returns and the
// error's description is shown. Returns false when the handler failed.
bool guard(const std::function<void()> &handler, const QString &title = QStringLiteral("Error"));

// How many guarded handlers are running now (0: none; a modal window's handlers run inside the one
// that opened it). A test's recorder of a clerk's writes listens while one runs.
int handlersRunning();

// What a failed handler must undo besides the pointer (set once by start-up).
void setFailureCleanup(std::function<void()> cleanup);

} // namespace ui
