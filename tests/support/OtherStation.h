#pragma once

// A statement run by another station on the same databases: the database tool, in a process of its
// own. The test target defines BILLING_DB_TOOL (the tool's path) and depends on billing-db.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace testing_support {

// The tool run with these arguments, `input` on its standard input (a password it asks for): its
// exit code; its output and errors in `output`.
inline int otherStationTool(const QStringList &arguments, const QString &input = QString(), QString *output = nullptr)
{
    QProcess p;
    p.start(QStringLiteral(BILLING_DB_TOOL), arguments);
    p.write(input.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(60000);
    if (output)
        *output = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// The tool's exit code; its output (rows or the error) in `output`.
inline int otherStation(const QString &folder, const QString &statement, QString *output = nullptr)
{
    return otherStationTool({QStringLiteral("exec"), folder, statement}, QString(), output);
}

} // namespace testing_support
