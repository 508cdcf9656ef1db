#pragma once

#include <QString>

#include <functional>

namespace ui {

// Runs an event or timer handler. A failure never ends the program: it is caught, the cleanup set
// by the program runs (rolling back an open transaction), the default pointer returns and the
// error's description is shown. Returns false when the handler failed.
bool guard(const std::function<void()> &handler, const QString &title = QStringLiteral("Error"));

// What a failed handler must undo besides the pointer (set once by start-up).
void setFailureCleanup(std::function<void()> cleanup);

} // namespace ui
