#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <optional>

namespace billingdb {

struct Io {
    QTextStream &out;
    QTextStream &err;
    // The password of the `user` command; empty optional when none could be read.
    std::function<std::optional<QString>()> readPassword;
    // Called after each of `check`'s reads, when it holds no lock (a test's hook).
    std::function<void()> checkStepDone;
};

// Runs one command of the database tool (arguments without the program name); the exit code.
int run(const QStringList &arguments, Io &io);

QString helpText();

} // namespace billingdb
