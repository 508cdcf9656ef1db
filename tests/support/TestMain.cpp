#include "platform/ui/Keyboard.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "core/Dialogs.h"
#include "core/Globals.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/db/Connection.h"
#include "platform/ui/EventGuard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// On a real display the test processes running beside one another take turns: the display has one
// active window, and a test whose window another process's test made inactive would type into
// nothing. Offscreen, every process has a screen of its own. Listing the tests needs no turn, and a
// test's own helper process (another station) has its test's.
std::unique_ptr<QLockFile> waitForTheDisplay(int argc, char **argv)
{
    const char *const held = "BILLING_TESTS_DISPLAY_TURN";
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.startsWith("offscreen") || platform.startsWith("minimal") || qEnvironmentVariableIsSet(held))
        return nullptr;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return nullptr;
    QString display = QString::fromLocal8Bit(qEnvironmentVariableIsEmpty("DISPLAY") ? qgetenv("WAYLAND_DISPLAY") : qgetenv("DISPLAY"));
    for (QChar &c : display)
        if (!c.isLetterOrNumber())
            c = QLatin1Char('_');
    auto turn = std::make_unique<QLockFile>(QDir::tempPath() + QStringLiteral("/billing-station-tests-display") + display + QStringLiteral(".lock"));
    turn->setStaleLockTime(0);  // taken over only when the process holding it is gone, however long its test runs
    turn->lock();
    qputenv(held, "1");
    return turn;
}

// Every test starts from the module-wide state of the process's start, whatever the tests before it
// in the same process registered or set: the windows of the window seam and its observer, and the
// module-wide values (a test that sets them without a session would leave them to the next).
class FreshModuleState : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override { m_windows = core::DialogRegistrations::current(); }
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        m_windows.restore();
        core::resetGlobals();
    }
    core::DialogRegistrations m_windows;
};

// The recorder of a clerk's writes: a row the program's code writes to the hospital's databases on
// the program's connection (the signed-in user's, which refuses it as well), or on any connection
// while a window's handler runs, outside the save gate (core::RequireRight) and the writes it does
// not need (core::Ungated), fails the test, once per statement, whether a click, a key, a timer or a
// test's direct call sent it. A test's own statements (written in the tests' sources) and the
// scripts it runs on the backend are its set-up: the rows it starts from, another station's change
// it stands in for; the connection lets them stand.
class ClerksWritesPassTheGate : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override
    {
        m_reported.clear();
        db::Connection::setWriteWatch([this](const db::Connection &c, const db::Statement *statement, const QString &table) {
            if (statement && isSetUp(*statement))
                return true;
            const bool program = core::g().CurrentUser && core::g().CurrentUser->hasConnection() && &core::g().CurrentUser->SQLConnection() == &c;
            if (statement ? !(program || ui::handlersRunning() > 0) : ui::handlersRunning() == 0)
                return false;
            const QString text = statement ? statement->text() : QString();
            if (m_reported.contains(text))
                return false;
            m_reported.append(text);
            ADD_FAILURE() << "The program wrote " << table.toStdString() << " outside the save gate (core::RequireRight): "
                          << text.toStdString() << " (" << (statement ? statement->writtenIn() : "a script") << ")";
            return false;
        });
    }
    void OnTestEnd(const ::testing::TestInfo &) override { db::Connection::setWriteWatch({}); }
    static bool isSetUp(const db::Statement &statement)
    {
        return std::strncmp(statement.writtenIn(), TESTS_FOLDER, std::strlen(TESTS_FOLDER)) == 0;
    }
    QStringList m_reported;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QLockFile> display = waitForTheDisplay(argc, argv);
    // Each test process has a home of its own: settings and documents written by one test never
    // reach another running beside it, nor the user's own.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/.cache")).toUtf8());
    // No test starts the desktop's calculator (F12, the Calculator entries): the first calculator the
    // program looks for on the PATH is a stand-in that ends at once.
    const QString standIns = home.path() + QStringLiteral("/bin");
    QDir().mkpath(standIns);
    QFile::link(QStandardPaths::findExecutable(QStringLiteral("true")), standIns + QStringLiteral("/gnome-calculator"));
    qputenv("PATH", QFile::encodeName(standIns) + ':' + qgetenv("PATH"));
    if (qEnvironmentVariableIsEmpty("BILLING_REPORTS_DIR"))
        qputenv("BILLING_REPORTS_DIR", REPORTS_FOLDER);
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
    QApplication::setApplicationName(QStringLiteral("billing-station-tests"));
    QApplication app(argc, argv);
    // The program's keyboard conventions, as its start installs them.
    ui::installKeyboardConventions();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshModuleState);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ClerksWritesPassTheGate);
    return RUN_ALL_TESTS();
}
