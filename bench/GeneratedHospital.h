#pragma once

#include "platform/db/EmbeddedBackend.h"
#include "tools/datagen/DataGenerator.h"

#include <QDir>
#include <QString>

#include <cstdio>

#include <sqlite3.h>

// The folder of a generated hospital of BENCH_PATIENTS patients (default 1,000,000): the one the
// environment variable names, else /tmp/billing-bench-<name>-<patients>; generated when missing
// (minutes and GBs at full size) and reused by later runs.
inline QString generatedHospital(const char *variable, const char *name)
{
    const qint64 patients = qEnvironmentVariableIsSet("BENCH_PATIENTS") ? qEnvironmentVariable("BENCH_PATIENTS").toLongLong() : 1000000;
    QString folder = qEnvironmentVariable(variable);
    if (folder.isEmpty())
        folder = QDir::temp().filePath(QStringLiteral("billing-bench-%1-%2").arg(QLatin1String(name)).arg(patients));
    if (!QDir(folder).exists()) {
        std::printf("Generating %lld patients into %s ...\n", patients, qPrintable(folder));
        const QDateTime now = QDateTime::currentDateTime();
        datagen::generateHospitalData(folder, patients, 1, QDateTime(now.date(), QTime(now.time().hour(), 0)));
    }
    return folder;
}

// A plain SQLite connection to the six files of a folder, as one would open them by hand: each file
// attached under its name, the same journal and synchronisation as the program's, and the text
// collation the tables are declared with; none of the program's functions or triggers.
inline sqlite3 *openByHand(const QString &folder)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QDir(folder).filePath(QStringLiteral("catalog.sqlite")).toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    db::registerServerCollation(db);
    sqlite3_busy_timeout(db, 5000);
    for (const char *name : {"Billing", "Patient_Data", "Medicare", "Build_File", "Station", "Prepaid"}) {
        const QByteArray path = QDir(folder).filePath(QLatin1String(name) + QStringLiteral(".sqlite")).toUtf8();
        sqlite3_stmt *attach = nullptr;
        sqlite3_prepare_v2(db, (QByteArray("ATTACH DATABASE ?1 AS ") + name).constData(), -1, &attach, nullptr);
        sqlite3_bind_text(attach, 1, path.constData(), -1, SQLITE_STATIC);
        if (sqlite3_step(attach) != SQLITE_DONE)
            std::printf("opening %s by hand: %s\n", name, sqlite3_errmsg(db));
        sqlite3_finalize(attach);
        const QByteArray pragmas = QByteArray("PRAGMA ") + name + ".journal_mode = DELETE; PRAGMA " + name + ".synchronous = FULL;";
        sqlite3_exec(db, pragmas.constData(), nullptr, nullptr, nullptr);
    }
    return db;
}
