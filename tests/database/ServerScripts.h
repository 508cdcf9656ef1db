#pragma once

// The server's install scripts (database/server/) as a database administrator runs them: in the
// order the folder's README gives, each split into batches at its GO lines as sqlcmd splits it.

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace testing_support {

inline QString serverFolder() { return QStringLiteral(SOURCE_FOLDER "/database/server"); }

inline QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A script with its comments ("--" to the end of the line) dropped.
inline QString withoutComments(const QString &script)
{
    QString out;
    for (const QString &line : script.split(QLatin1Char('\n')))
        out += line.section(QStringLiteral("--"), 0, 0) + QLatin1Char('\n');
    return out;
}

// The scripts of the README's "sqlcmd ... -i name.sql" lines, in their order.
inline QStringList installOrder()
{
    static const QRegularExpression run(QStringLiteral("^sqlcmd\\s.*-i\\s+(\\S+\\.sql)\\s*$"), QRegularExpression::MultilineOption);
    QStringList order;
    for (auto it = run.globalMatch(readText(serverFolder() + QStringLiteral("/README.md"))); it.hasNext();)
        order << it.next().captured(1);
    return order;
}

struct ServerBatch {
    QString script;
    int line = 0;  // where the batch starts in its script
    QString text;
};

// sqlcmd ends a batch at a line holding GO alone (with an optional count), wherever it stands.
inline QList<ServerBatch> batchesOf(const QString &script, const QString &text)
{
    static const QRegularExpression go(QStringLiteral("^\\s*GO(\\s+\\d+)?\\s*$"), QRegularExpression::CaseInsensitiveOption);
    QList<ServerBatch> batches;
    ServerBatch current{script, 1, {}};
    const QStringList lines = QString(text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        if (go.match(lines[i]).hasMatch()) {
            if (!current.text.trimmed().isEmpty())
                batches << current;
            current = ServerBatch{script, i + 2, {}};
        } else {
            current.text += lines[i] + QLatin1Char('\n');
        }
    }
    if (!current.text.trimmed().isEmpty())
        batches << current;
    return batches;
}

// Every batch of every script the README runs, in the order they run.
inline QList<ServerBatch> installBatches()
{
    QList<ServerBatch> all;
    for (const QString &script : installOrder())
        all << batchesOf(script, readText(serverFolder() + QLatin1Char('/') + script));
    return all;
}

} // namespace testing_support
