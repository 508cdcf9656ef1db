#include "core/Globals.h"
#include "platform/companions/frmLogin.h"
#include "platform/db/DatabaseSettings.h"
#include "platform/db/EmbeddedBackend.h"
#include "platform/ui/MessageBox.h"
#include "shell/Program.h"
#include "support/FolderFiles.h"
#include "support/ScriptedPrompter.h"
#include "support/ServerDoubles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>

using testing_support::ScriptedPrompter;

namespace {

QApplication &app() { return static_cast<QApplication &>(*QCoreApplication::instance()); }

struct Station {
    QTemporaryDir dir;
    QString path(const char *name) const { return dir.filePath(QLatin1String(name)); }
    QString demoFolder()
    {
        db::EmbeddedBackend::Options options;
        options.demo = true;
        db::EmbeddedBackend::open(path("db"), options);
        return path("db");
    }
    // The settings file as a person types it, in plain text.
    QString settings(const QList<std::pair<const char *, QString>> &values)
    {
        const QString ini = path("billing-station.ini");
        QFile file(ini);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write("[Database]\n");
        for (const auto &v : values)
            file.write((QLatin1String(v.first) + QLatin1Char('=') + v.second + QLatin1Char('\n')).toUtf8());
        return ini;
    }
};

struct Outcome {
    int status;
    QString message;  // the last one shown
    QStringList messages;
};

Outcome start(const QString &settingsFile, std::function<int(QDialog &)> login = nullptr)
{
    if (settingsFile.isNull())
        qunsetenv("BILLING_STATION_SETTINGS");
    else
        qputenv("BILLING_STATION_SETTINGS", settingsFile.toUtf8());
    ScriptedPrompter prompter;
    if (login)
        prompter.onDialog(std::move(login));
    const int status = shell::runProgram(app());
    qunsetenv("BILLING_STATION_SETTINGS");
    QStringList messages;
    for (const auto &m : prompter.messages)
        messages << m.text;
    return {status, messages.isEmpty() ? QString() : messages.last(), messages};
}

} // namespace

TEST(ProgramStart, RefusedSettingsNameTheFileAndTheBadValueAndEndWithAFailure)
{
    Station st;
    const QString missingFolder = st.path("no-such-folder");
    const QString emptyFolder = st.path("empty");
    QDir().mkpath(emptyFolder);
    struct Case {
        const char *what;
        std::function<QString()> settings;  // the settings file named
        QStringList shown;                  // what the message must name
    };
    std::vector<Case> cases = {
        {"a named settings file that is missing", [&] { return st.path("missing.ini"); },
         {st.path("missing.ini"), QStringLiteral("does not exist")}},
        {"an unknown backend", [&] { return st.settings({{"Backend", QStringLiteral("sqlserver")}}); },
         {st.path("billing-station.ini"), QStringLiteral("Backend=sqlserver")}},
        {"an embedded folder that does not exist",
         [&] { return st.settings({{"Backend", QStringLiteral("embedded")}, {"Folder", missingFolder}}); },
         {st.path("billing-station.ini"), missingFolder, QStringLiteral("does not exist")}},
        {"a folder that holds no databases", [&] { return st.settings({{"Folder", emptyFolder}}); },
         {st.path("billing-station.ini"), emptyFolder, QStringLiteral("could not open its databases"),
          QStringLiteral("holds none of the six database files")}},
        {"a server without a connection string", [&] { return st.settings({{"Backend", QStringLiteral("server")}}); },
         {st.path("billing-station.ini"), QStringLiteral("ConnectionString")}},
        {"a server that cannot be reached",
         [&] { return st.settings({{"Backend", QStringLiteral("server")}, {"ConnectionString", QStringLiteral("DSN=NoSuchHospital;UID=billing;PWD=s3cret")}}); },
         {st.path("billing-station.ini"), QStringLiteral("DSN=NoSuchHospital"), QStringLiteral("server backend")}},
    };
    // A source that opens and cannot read the program's names (Db..table): what was being read is said.
    if (testing_support::odbcDriverInstalled("[SQLite3]"))
        cases.push_back({"a first read the server refuses",
                         [&] {
                             return st.settings({{"Backend", QStringLiteral("server")},
                                                 {"ConnectionString", QStringLiteral("DRIVER=SQLite3;Database=%1;PWD=s3cret").arg(st.path("odbc.db"))}});
                         },
                         {st.path("billing-station.ini"), QStringLiteral("could not read its login users (Billing..tbSecUser)"),
                          QStringLiteral("near \".\": syntax error")}});
    const bool defaultExisted = QDir(db::DatabaseSettings::defaultFolder()).exists();
    for (const Case &c : cases) {
        const Outcome run = start(c.settings());
        EXPECT_EQ(run.status, 1) << c.what;
        for (const QString &s : c.shown)
            EXPECT_TRUE(run.message.contains(QDir::toNativeSeparators(s))) << c.what << ": " << run.message.toStdString();
        EXPECT_FALSE(run.message.contains(QStringLiteral("s3cret"))) << c.what;
        // Nobody has tried to log in yet.
        EXPECT_FALSE(run.message.contains(QStringLiteral("login failed"), Qt::CaseInsensitive)) << c.what << ": " << run.message.toStdString();
    }
    // Nothing was created in place of what the settings named.
    EXPECT_FALSE(QDir(missingFolder).exists());
    EXPECT_TRUE(QDir(emptyFolder).isEmpty());
    EXPECT_EQ(QDir(db::DatabaseSettings::defaultFolder()).exists(), defaultExisted);
}

// A hospital's settings file typed by hand, its password readable by others, pointing at a server
// that takes the connection and never answers: the clerk is warned about the file, then told at the
// login time-out which server did not answer and which settings file names it.
TEST(ProgramStart, ASilentServerIsReportedAtTheLoginTimeoutNamingTheServerAndTheSettingsFile)
{
    if (!testing_support::odbcDriverInstalled("[FreeTDS]"))
        GTEST_SKIP() << "the FreeTDS ODBC driver (tdsodbc) or Qt's ODBC plugin is not installed";
    Station st;
    const testing_support::LocalPort silent(true);
    ASSERT_GT(silent.port, 0);
    const QString ini = testing_support::writeByHand(
        st.path("billing-station.ini"),
        QStringLiteral("[Database]\nBackend=server\nLoginTimeout=1\n"
                       "ConnectionString=DRIVER=FreeTDS;SERVER=127.0.0.1;PORT=%1;TDS_Version=7.4;ClientCharset=UTF-8;UID=billing;PWD=s3cret\n")
            .arg(silent.port),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    const Outcome run = start(ini);
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.messages.size(), 2) << run.messages.join(QStringLiteral("\n---\n")).toStdString();
    EXPECT_TRUE(run.messages[0].contains(QDir::toNativeSeparators(ini))) << run.messages[0].toStdString();
    EXPECT_TRUE(run.messages[0].contains(QStringLiteral("readable by its owner only"))) << run.messages[0].toStdString();
    for (const QString &shown : {QStringLiteral("SERVER=127.0.0.1;PORT=%1").arg(silent.port), QDir::toNativeSeparators(ini),
                                 QStringLiteral("did not answer within 1 second")})
        EXPECT_TRUE(run.message.contains(shown)) << run.message.toStdString();
    for (const QString &message : run.messages) {
        EXPECT_FALSE(message.contains(QStringLiteral("s3cret")));
        EXPECT_FALSE(message.contains(QStringLiteral("[FreeTDS]"))) << message.toStdString();
    }
}

TEST(ProgramStart, ThreeWrongPasswordsFailAndAGivenUpLoginDoesNot)
{
    Station st;
    const QString ini = st.settings({{"Folder", st.demoFolder()}});
    const Outcome refused = start(ini, [](QDialog &d) {
        auto &login = static_cast<companions::frmLogin &>(d);
        for (int attempt = 0; attempt < 3; ++attempt) {
            login.userId()->setText(QStringLiteral("clerk"));
            login.password()->setText(QStringLiteral("wrong"));
            login.tryLogin();
        }
        return login.result();
    });
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(start(ini).status, 0) << "cancelled by the user";
}

TEST(ProgramStart, OnlyTheDefaultPlaceWithoutSettingsCreatesTheDatabases)
{
    const QString folder = db::DatabaseSettings::defaultFolder();
    QDir(folder).removeRecursively();
    ASSERT_FALSE(QFileInfo::exists(db::DatabaseSettings::settingsFilePath()));
    const Outcome run = start(QString());
    EXPECT_EQ(run.status, 1) << "a new station has no login user yet";
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(db::EmbeddedBackend::fileName(QStringLiteral("Billing")))));
    // The first-start message shows the real folder, and the command is never wrapped inside a word.
    EXPECT_TRUE(run.message.contains(QDir::toNativeSeparators(folder))) << run.message.toStdString();
    EXPECT_TRUE(run.message.contains(QStringLiteral("--employee CODE --name NAME")));
    ui::MessageDialog box({run.message, QStringLiteral("Login"), ui::Icon::Exclamation});
    box.show();
    QLabel *label = box.textLabel();
    ASSERT_TRUE(label);
    QTextDocument doc;
    doc.setDefaultFont(label->font());
    doc.setDocumentMargin(0);
    doc.setHtml(ui::messageHtml(run.message));
    doc.setTextWidth(label->contentsRect().width());
    doc.size();  // lays the text out
    QStringList words;
    for (const QString &w : run.message.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        words << w;
    QStringList laid;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (int i = 0; i < b.layout()->lineCount(); ++i) {
            const QTextLine line = b.layout()->lineAt(i);
            laid << b.text().mid(line.textStart(), line.textLength()).remove(QChar(0x2060)).split(QRegularExpression(QStringLiteral("[\\s\\x{2028}\\x{a0}]+")), Qt::SkipEmptyParts);
        }
    EXPECT_EQ(laid, words);
    QDir(folder).removeRecursively();
}

// Started by itself on a station with no settings file and no databases, the program makes empty
// databases with no login user (no demo hospital: that is scripts/run.sh's first start, as the
// README says), and its message says how to add a user or to make the demo there instead.
TEST(ProgramStart, FirstStartByItselfMakesEmptyDatabasesAndSaysHowToGoOn)
{
    const QString folder = db::DatabaseSettings::defaultFolder();
    QDir(folder).removeRecursively();
    const Outcome run = start(QString());
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.message.startsWith(QStringLiteral("No login user has been set up for this station yet."))) << run.message.toStdString();
    EXPECT_TRUE(run.message.contains(QStringLiteral("billing-db user"))) << run.message.toStdString();
    EXPECT_TRUE(run.message.contains(QStringLiteral("--demo"))) << run.message.toStdString();
    // Where the settings file that would name the demo's folder goes.
    EXPECT_TRUE(run.message.contains(QDir::toNativeSeparators(db::DatabaseSettings::settingsFilePath()))) << run.message.toStdString();
    EXPECT_TRUE(QDir(folder).exists()) << "the databases were made";
    QDir(folder).removeRecursively();
}

// The default folder with some of its files gone, or one that cannot be written: the start is
// refused with a message naming the folder (and the missing files), advising no removal, and
// no file changes or is made again.
TEST(ProgramStart, AHalfMadeOrReadOnlyDefaultFolderIsRefusedAndLeftAsItWas)
{
    const QString folder = db::DatabaseSettings::defaultFolder();
    struct Case {
        QStringList removed;
        bool readOnly;
        QString named;
    };
    std::vector<Case> cases = {
        {{QStringLiteral("Medicare.sqlite"), QStringLiteral("Prepaid.sqlite")}, false, QStringLiteral("Medicare.sqlite, Prepaid.sqlite are missing")},
        {{QStringLiteral("Billing.sqlite")}, false, QStringLiteral("Billing.sqlite is missing")},
        {{}, true, QStringLiteral("cannot be written")},
    };
    for (const Case &c : cases) {
        QDir(folder).removeRecursively();
        db::EmbeddedBackend::Options demo;
        demo.demo = true;
        db::EmbeddedBackend::open(folder, demo);
        for (const QString &name : c.removed)
            ASSERT_TRUE(QFile::remove(QDir(folder).filePath(name)));
        const QMap<QString, QByteArray> before = testing_support::filesOf(folder);
        if (c.readOnly && !testing_support::makeFolderUnwritable(folder, true)) {
            ADD_FAILURE() << "this system cannot make a folder unwritable";
            continue;
        }
        const auto writable = qScopeGuard([&] {
            if (c.readOnly)
                testing_support::makeFolderUnwritable(folder, false);
        });
        const Outcome run = start(QString());
        const std::string shown = run.message.toStdString();
        EXPECT_EQ(run.status, 1) << shown;
        EXPECT_TRUE(run.message.contains(QStringLiteral("'%1'").arg(QDir::toNativeSeparators(folder)))) << shown;
        EXPECT_TRUE(run.message.contains(c.named)) << shown;
        EXPECT_FALSE(run.message.contains(QStringLiteral("remove"), Qt::CaseInsensitive)) << shown;
        EXPECT_EQ(testing_support::filesOf(folder), before) << shown;
    }
    QDir(folder).removeRecursively();
}

// The station started under a limit on a file's size (`ulimit -f 8`) that its first write, the
// login's log row, passes: the program goes on and the clerk reads the full disk's message, the
// database as it was. The run is a process of its own, with the signal's default disposition: only
// the program's start decides what the limit does.
TEST(ProgramStart, AFileSizeLimitReachesTheClerkAsAFullDiskNotAsTheProgramEnding)
{
    Station st;
    const QString ini = st.settings({{"Folder", st.demoFolder()}});
    const auto loginRows = [&] {
        auto backend = db::EmbeddedBackend::open(st.path("db"), db::EmbeddedBackend::OpenMode::MustExist);
        const QString rows = backend->run(QStringLiteral("SELECT count(*) FROM Billing.tbBilling_UserLogin"), {}).value(0).toString();
        const QString check = backend->run(QStringLiteral("PRAGMA Billing.integrity_check"), {}).value(0).toString();
        return rows + QLatin1Char('/') + check;
    };
    const QString before = loginRows();
    QProcess station;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("BILLING_TEST_LIMITED_SETTINGS"), ini);
    station.setProcessEnvironment(env);
    station.setProcessChannelMode(QProcess::MergedChannels);
    station.setChildProcessModifier([] {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 8 * 1024;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    station.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=LimitedStation.DISABLED_LogsIn")});
    ASSERT_TRUE(station.waitForFinished(120000));
    const QString out = QString::fromUtf8(station.readAll());
    ASSERT_EQ(station.exitStatus(), QProcess::NormalExit) << out.toStdString();
    EXPECT_EQ(station.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("status 1\n"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("message: ") + db::EmbeddedBackend::diskFullText())) << out.toStdString();
    EXPECT_EQ(loginRows(), before);
}

// The station run by the test above, in a process of its own.
TEST(LimitedStation, DISABLED_LogsIn)
{
    const QString ini = qEnvironmentVariable("BILLING_TEST_LIMITED_SETTINGS");
    ASSERT_FALSE(ini.isEmpty());
    const Outcome run = start(ini, [](QDialog &d) {
        auto &login = static_cast<companions::frmLogin &>(d);
        login.userId()->setText(QStringLiteral("clerk"));
        login.password()->setText(QStringLiteral("clerk2026"));
        login.tryLogin();
        return login.result();
    });
    std::printf("status %d\n", run.status);
    for (const QString &m : run.messages)
        std::printf("message: %s\n", m.toUtf8().constData());
    std::fflush(stdout);
}
