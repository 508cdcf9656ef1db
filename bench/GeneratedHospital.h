#pragma once

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/companions/PasswordHash.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/db/EmbeddedBackend.h"
#include "tools/datagen/DataGenerator.h"

#include <QDir>
#include <QUuid>
#include <QStringList>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <sqlite3.h>

// The folder of a generated hospital of BENCH_PATIENTS patients (default 1,000,000): the one the
// environment variable names, else /tmp/billing-bench-<name>-<patients>; generated when missing or
// left unfinished by a run stopped while generating (minutes and GBs at full size), and reused by
// later runs. One stopped part-way through its commits is refused, never measured.
inline QString generatedHospital(const char *variable, const char *name)
{
    const qint64 patients = qEnvironmentVariableIsSet("BENCH_PATIENTS") ? qEnvironmentVariable("BENCH_PATIENTS").toLongLong() : 1000000;
    QString folder = qEnvironmentVariable(variable);
    if (folder.isEmpty())
        folder = QDir::temp().filePath(QStringLiteral("billing-bench-%1-%2").arg(QLatin1String(name)).arg(patients));
    if (!QDir(folder).exists() || datagen::generationUnfinished(folder)) {
        std::printf("Generating %lld patients into %s ...\n", patients, qPrintable(folder));
        const QDateTime now = QDateTime::currentDateTime();
        try {
            datagen::generateHospitalData(folder, patients, 1, QDateTime(now.date(), QTime(now.time().hour(), 0)));
        } catch (const db::DbError &e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.description()));
            std::exit(1);
        }
    }
    return folder;
}

// The program's connection to the generated hospital, opened once per process (see generatedHospital).
inline db::Connection &generatedHospitalConnection(const char *variable, const char *name)
{
    static std::unique_ptr<db::Connection> conn =
        std::make_unique<db::Connection>(db::EmbeddedBackend::open(generatedHospital(variable, name), db::EmbeddedBackend::OpenMode::MustExist));
    return *conn;
}

// The benchmarks' own clerk, BENCH, holding the billing rights and the rights letter its saves ask for
// as they save, logged in on the user's connection as a clerk logs in. Its password is new each run and kept nowhere.
inline void signInBenchClerk(companions::clsCurrentUser &user)
{
    db::Connection &c = user.SQLConnection();
    const QString password = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString salt = companions::PasswordSalt();
    c.execute(db::Statement("DELETE FROM Billing..tbSecUser WHERE UserID = 'BENCH'"));
    c.execute(db::Statement("INSERT INTO Billing..tbSecUser (UserID, EmployeeCode, EmployeeName, UserRights, PasswordSalt, PasswordHash,"
                            " HashIterations, Active) VALUES ('BENCH', 'BENCH', 'BENCHMARK CLERK', 'C', ?, ?, 1, 1)")
                  .arg(salt)
                  .arg(companions::PasswordHash(password, salt, 1)));
    c.execute(db::Statement("INSERT INTO Billing..tbFinancialUserSettings (UserID, FormType, UpdateBill, AdjustBill, SOA, Discharge)"
                            " SELECT 'BENCH', '2', 1, 1, 1, 1"
                            " WHERE NOT EXISTS (SELECT 1 FROM Billing..tbFinancialUserSettings WHERE UserID = 'BENCH' AND FormType = '2')"));
    if (!user.login(QStringLiteral("BENCH"), password)) {
        std::fprintf(stderr, "The benchmarks' clerk could not log in.\n");
        std::exit(1);
    }
}

// The engine handle under a connection, for the hand-written side.
inline sqlite3 *engineHandle(db::Connection &connection) { return static_cast<db::EmbeddedBackend &>(connection.backend()).handle(); }

// A hand-written statement, prepared once, bound (texts, then a number), stepped to the end with
// every column read; run() gives a sum of what it read, so that no read is left out.
class RawStatement {
public:
    RawStatement(sqlite3 *db, const char *sql) : m_db(db)
    {
        if (sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_st, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "%s\n%s\n", sqlite3_errmsg(m_db), sql);
    }
    ~RawStatement() { sqlite3_finalize(m_st); }
    RawStatement(const RawStatement &) = delete;
    RawStatement &operator=(const RawStatement &) = delete;
    qint64 run(const QStringList &texts = {}, double number = 0, bool withNumber = false)
    {
        sqlite3_reset(m_st);
        int k = 1;
        for (const QString &t : texts) {
            const QByteArray utf8 = t.toUtf8();
            sqlite3_bind_text(m_st, k++, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        }
        if (withNumber)
            sqlite3_bind_double(m_st, k, number);
        qint64 sum = 0;
        m_rows = 0;
        int rc;
        while ((rc = sqlite3_step(m_st)) == SQLITE_ROW) {
            ++m_rows;
            for (int c = 0; c < sqlite3_column_count(m_st); ++c) {
                if (sqlite3_column_type(m_st, c) == SQLITE_TEXT)
                    sum += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_st, c)), sqlite3_column_bytes(m_st, c)).size();
                else
                    sum += qint64(sqlite3_column_double(m_st, c) * 10000);
            }
        }
        if (rc != SQLITE_DONE)
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(m_db));
        return sum;
    }

    // The rows the last run read.
    qint64 rows() const { return m_rows; }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_st = nullptr;
    qint64 m_rows = 0;
};

// A plain SQLite connection to the six files of a folder, as one would open them by hand: each file
// attached under its name, the same journal, synchronisation and temporary store (in memory) as the
// program's, and the text collation the tables are declared with; none of the program's functions or
// triggers.
inline sqlite3 *openByHand(const QString &folder)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QDir(folder).filePath(QStringLiteral("catalog.sqlite")).toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    db::registerServerCollation(db);
    sqlite3_busy_timeout(db, 5000);
    sqlite3_exec(db, "PRAGMA temp_store = MEMORY;", nullptr, nullptr, nullptr);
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
