#include "Calculator.h"

#include "platform/db/DatabaseSettings.h"
#include "platform/ui/MessageBox.h"

#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

#include <unistd.h>

namespace core {

QString calculatorProgram(const QString &preferred)
{
    if (!preferred.isEmpty())
        return preferred;
    QSettings settings(db::DatabaseSettings::settingsFilePath(), QSettings::IniFormat);
    const QString configured = settings.value(QStringLiteral("Workstation/Calculator")).toString().trimmed();
    if (!configured.isEmpty())
        return configured;
    for (const char *candidate : {"gnome-calculator", "kcalc", "galculator", "qalculate-gtk", "mate-calc", "xcalc", "calc"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(candidate));
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

void startCalculator(const QString &preferred)
{
    const QString program = calculatorProgram(preferred);
    // The clerk's own program: it holds none of this program's standard input, output or error, so
    // nothing that reads them (a terminal, a log, a test run) waits until the calculator is closed.
    QProcess calculator;
    calculator.setProgram(program);
    calculator.setStandardInputFile(QProcess::nullDevice());
    calculator.setStandardOutputFile(QProcess::nullDevice());
    calculator.setStandardErrorFile(QProcess::nullDevice());
#ifdef __linux__
    // Nor any other descriptor this program holds (one it was given by whoever started it too):
    // each is closed as a program it starts begins. It starts no program that needs one.
    ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
#endif
    if (program.isEmpty() || !calculator.startDetached())
        ui::msgBox(QStringLiteral("No calculator program was found on this workstation."), ui::Icon::Exclamation);
}

} // namespace core
