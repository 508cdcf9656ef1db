#pragma once

// The database tool run in this process, and a file written by another program, as a hospital's
// other tools write it: without the program's connection or its rules.

#include "platform/db/EmbeddedBackend.h"
#include "tools/billingdb/BillingDbTool.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>

#include <sqlite3.h>

namespace testing_support {

struct BillingDbResult {
    int code;
    QString out;
    QString err;
};

// billing-db with these arguments; the password, when one is asked, answered with `password`.
inline BillingDbResult billingDb(const QStringList &args, std::optional<QString> password = std::nullopt)
{
    QString out;
    QString err;
    QTextStream o(&out);
    QTextStream e(&err);
    billingdb::Io io{o, e, [password] { return password; }, {}};
    const int code = billingdb::run(args, io);
    o.flush();
    e.flush();
    return {code, out, err};
}

// Runs a script on one of the folder's files ("Billing") through the engine alone: the error, or
// an empty text.
inline QString writeAsAnotherProgram(const QString &folder, const QString &database, const QByteArray &script)
{
    sqlite3 *other = nullptr;
    if (sqlite3_open(QDir(folder).filePath(database + QStringLiteral(".sqlite")).toUtf8().constData(), &other) != SQLITE_OK) {
        const QString error = QString::fromUtf8(sqlite3_errmsg(other));
        sqlite3_close(other);
        return error;
    }
    db::registerServerCollation(other);
    char *error = nullptr;
    const QString failed = sqlite3_exec(other, script.constData(), nullptr, nullptr, &error) == SQLITE_OK
                               ? QString()
                               : QString::fromUtf8(error ? error : "failed");
    sqlite3_free(error);
    sqlite3_close(other);
    return failed;
}

} // namespace testing_support
