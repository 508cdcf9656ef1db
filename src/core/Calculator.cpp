#include "Calculator.h"

#include "platform/db/DatabaseSettings.h"
#include "platform/ui/MessageBox.h"

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

#include <cerrno>

#include <fcntl.h>
#include <sys/wait.h>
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

namespace {

#ifdef Q_OS_UNIX
// Runs `program` as a program of its own (a session of its own, never waited for), its standard
// input, output and error the null device, and no other descriptor of this program: they are closed
// in the child alone, this program's own stay as they are. False when it cannot be run.
bool startOnItsOwn(const QString &program)
{
    const QByteArray path = QFile::encodeName(program);
    char *const argv[] = {const_cast<char *>(path.constData()), nullptr};
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return false;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (child == 0) {
        // Only what is safe between fork and exec from here on.
        ::setsid();
        const pid_t runner = ::fork();
        if (runner != 0)
            ::_exit(runner < 0 ? 1 : 0);
        const int told = ::fcntl(report[1], F_DUPFD_CLOEXEC, 3);
        const int null = ::open("/dev/null", O_RDWR);
        if (told < 0 || null < 0)
            ::_exit(127);
        for (int fd = 0; fd < 3; ++fd)
            ::dup2(null, fd);
        ::close_range(3, unsigned(told) - 1, 0);
        ::close_range(unsigned(told) + 1, ~0U, 0);
        ::execvp(argv[0], argv);
        const int error = errno;
        (void)!::write(told, &error, sizeof error);
        ::_exit(127);
    }
    ::close(report[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t n;
    while ((n = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    return n == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
#else
bool startOnItsOwn(const QString &program)
{
    QProcess calculator;
    calculator.setProgram(program);
    calculator.setStandardInputFile(QProcess::nullDevice());
    calculator.setStandardOutputFile(QProcess::nullDevice());
    calculator.setStandardErrorFile(QProcess::nullDevice());
    return calculator.startDetached();
}
#endif

} // namespace

void startCalculator(const QString &preferred)
{
    const QString program = calculatorProgram(preferred);
    // The clerk's own program: it holds none of this program's descriptors, so nothing that reads
    // them (a terminal, a log, a test run) waits until the calculator is closed.
    if (program.isEmpty() || !startOnItsOwn(program))
        ui::msgBox(QStringLiteral("No calculator program was found on this workstation."), ui::Icon::Exclamation);
}

} // namespace core
