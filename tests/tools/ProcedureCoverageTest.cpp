// Every procedure the program calls, and every procedure the embedded engine carries, is found by
// `billing-db exec` on a new database: procedures exist once the database is open, not once some
// area's windows are registered.

#include "platform/db/Routines.h"
#include "platform/db/StatementWrites.h"
#include "platform/db/TsqlTranslator.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kSource = QStringLiteral(SOURCE_FOLDER);

QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList filesUnder(const QString &folder, const QStringList &patterns)
{
    QStringList out;
    for (QDirIterator it(kSource + u'/' + folder, patterns, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        out << it.next();
    return out;
}

// Tables and views of every database: a statement beginning with one is no call.
QSet<QString> tablesAndViews()
{
    static const QRegularExpression create(QStringLiteral("\\bCREATE\\s+(?:TEMP\\s+)?(?:TABLE|VIEW)\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?(\\w+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    QSet<QString> names;
    for (const QString &path : filesUnder(QStringLiteral("database"), {QStringLiteral("*.sql")}))
        for (auto it = create.globalMatch(readAll(path)); it.hasNext();)
            names.insert(it.next().captured(1).toCaseFolded());
    return names;
}

// "Database..name" of each call in the texts: a statement that begins with a qualified name (and
// "exec"), or a bare procedure name the code qualifies itself.
QSet<QString> calledProcedures()
{
    static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));
    static const QRegularExpression call(QStringLiteral("^\\s*(?:exec(?:ute)?\\s+)?(\\w+)\\.(?:dbo)?\\.(\\w+)(?!\\s*\\()"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression bare(QStringLiteral("^(?:sp_\\w+|sp[A-Z][a-z]+_\\w+)$"));
    const QSet<QString> tables = tablesAndViews();
    QSet<QString> calls;
    const auto take = [&](const QString &text) {
        if (const QRegularExpressionMatch m = call.match(text); m.hasMatch()) {
            if (!tables.contains(m.captured(2).toCaseFolded()))
                calls.insert(m.captured(1) + QStringLiteral("..") + m.captured(2));
        } else if (bare.match(text).hasMatch()) {
            calls.insert(QStringLiteral("Billing..") + text);
        }
    };
    for (const QString &path : filesUnder(QStringLiteral("src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}))
        for (auto it = literal.globalMatch(readAll(path)); it.hasNext();)
            take(it.next().captured(1));
    for (const QString &path : filesUnder(QStringLiteral("REPORTS"), {QStringLiteral("*.rpt"), QStringLiteral("*.RPT")}))
        for (const QString &line : readAll(path).split(u'\n'))
            take(line);
    return calls;
}

// "Database..name" of every procedure file (one per mode counts once) and every C++ procedure.
QSet<QString> engineProcedures()
{
    QSet<QString> names;
    for (const QString &path : filesUnder(QStringLiteral("database/procedures"), {QStringLiteral("*.sql")})) {
        const QFileInfo info(path);
        names.insert(QFileInfo(info.path()).fileName() + QStringLiteral("..") + info.completeBaseName().section(u'.', 0, 0));
    }
    db::registerNativeRoutines();
    for (const QString &native : db::nativeProcedureNames())
        names.insert(native.section(u'.', 0, 0) + QStringLiteral("..") + native.section(u'.', 1));
    return names;
}

// The tool's output and error text; `ok` is its exit status 0.
QString runTool(const QStringList &args, bool *ok = nullptr)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(QStringLiteral(BILLING_DB_TOOL), args);
    const bool finished = tool.waitForFinished(60000);
    if (ok)
        *ok = finished && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    return QString::fromUtf8(tool.readAll());
}

} // namespace

TEST(ProcedureCoverage, TheToolFindsEveryProcedureTheProgramCallsAndTheEngineCarries)
{
    const QSet<QString> called = calledProcedures();
    const QSet<QString> carried = engineProcedures();
    // The scans found the program's calls and the engine's procedures at all.
    ASSERT_GT(called.size(), 100);
    ASSERT_GT(carried.size(), 150);
    for (const char *name : {"Billing..sp_Billing_SaveProcCert", "Billing..sp_Search_PCSO_Certificate", "Billing..sp_BILLING_Consolidate"})
        EXPECT_TRUE(called.contains(QString::fromLatin1(name)) && carried.contains(QString::fromLatin1(name))) << name;

    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("db"));
    bool created = false;
    const QString creation = runTool({QStringLiteral("create"), folder}, &created);
    ASSERT_TRUE(created) << creation.toStdString();
    QStringList all = (called | carried).values();
    all.sort(Qt::CaseInsensitive);
    QStringList missing;
    for (const QString &name : std::as_const(all)) {
        // Called without its arguments: a procedure that exists answers with its own refusal at most.
        const QString answer = runTool({QStringLiteral("exec"), folder, name});
        if (answer.contains(QLatin1String("Could not find stored procedure")) || answer.contains(QLatin1String("no such function")))
            missing << name + QStringLiteral(": ") + answer.trimmed();
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u'\n').toStdString();
}

// On the server a call outside the save gate is refused when its procedure writes, read from the
// procedure's embedded twin, and when that cannot be read: of every procedure the program calls, what
// it writes is read.
TEST(ProcedureCoverage, WhatEveryProcedureTheProgramCallsWritesIsRead)
{
    db::registerNativeRoutines();
    db::RoutineCatalog catalog;
    catalog.addRoot(QStringLiteral(":/database"));
    const QSet<QString> called = calledProcedures();
    ASSERT_GT(called.size(), 100);
    QStringList unread;
    for (const QString &name : called) {
        const QString database = db::canonicalDatabaseName(name.section(QStringLiteral(".."), 0, 0));
        if (!database.isEmpty() && !db::procedureWrites(catalog, database, name.section(QStringLiteral(".."), 1)))
            unread << name;
    }
    unread.sort(Qt::CaseInsensitive);
    EXPECT_TRUE(unread.isEmpty()) << unread.join(u'\n').toStdString();
}
