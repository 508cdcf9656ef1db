#include "EmbeddedBackend.h"

#include "DbError.h"
#include "SqlLexer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cstring>

namespace db {

namespace {

constexpr int kCacheLimit = 256;

bool isBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

int compareServerText(void *, int lenA, const void *a, int lenB, const void *b)
{
    const auto *pa = static_cast<const unsigned char *>(a);
    const auto *pb = static_cast<const unsigned char *>(b);
    while (lenA > 0 && pa[lenA - 1] == ' ')
        --lenA;
    while (lenB > 0 && pb[lenB - 1] == ' ')
        --lenB;
    const int n = std::min(lenA, lenB);
    for (int i = 0; i < n; ++i) {
        unsigned char ca = pa[i];
        unsigned char cb = pb[i];
        if ((ca | cb) & 0x80) {
            // Beyond ASCII: fold the rest as Unicode text.
            const QString sa = QString::fromUtf8(reinterpret_cast<const char *>(pa + i), lenA - i);
            const QString sb = QString::fromUtf8(reinterpret_cast<const char *>(pb + i), lenB - i);
            const int r = sa.compare(sb, Qt::CaseInsensitive);
            return r < 0 ? -1 : (r > 0 ? 1 : 0);
        }
        if (ca >= 'a' && ca <= 'z')
            ca -= 32;
        if (cb >= 'a' && cb <= 'z')
            cb -= 32;
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return lenA == lenB ? 0 : (lenA < lenB ? -1 : 1);
}

} // namespace

void registerServerCollation(sqlite3 *db)
{
    sqlite3_create_collation(db, "TSQL", SQLITE_UTF8, nullptr, compareServerText);
}

void installSchema(sqlite3 *db, const QString &database)
{
    QFile file(QStringLiteral(":/database/schema/%1.sql").arg(database));
    if (!file.exists())
        return;
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr);
    int version = 0;
    if (st && sqlite3_step(st) == SQLITE_ROW)
        version = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    if (version != 0)
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("Cannot read the schema of database '%1'.").arg(database));
    const QByteArray script = file.readAll();
    char *err = nullptr;
    const QByteArray wrapped = "BEGIN;\n" + script + "\n;COMMIT;";
    if (sqlite3_exec(db, wrapped.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString message = QString::fromUtf8(err ? err : "unknown error");
        sqlite3_free(err);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw DbError(QStringLiteral("The schema of database '%1' could not be created: %2").arg(database, message));
    }
    // A script that names no version of its own is version 1.
    sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr);
    version = st && sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
    sqlite3_finalize(st);
    if (version == 0)
        sqlite3_exec(db, "PRAGMA user_version = 1", nullptr, nullptr, nullptr);
}

const QStringList &EmbeddedBackend::databaseNames()
{
    static const QStringList names = {QStringLiteral("Billing"),    QStringLiteral("Patient_Data"),
                                      QStringLiteral("Medicare"),   QStringLiteral("Build_File"),
                                      QStringLiteral("Station"),    QStringLiteral("Prepaid")};
    return names;
}

QString EmbeddedBackend::fileName(const QString &database) { return database + QStringLiteral(".sqlite"); }

EmbeddedBackend::EmbeddedBackend(sqlite3 *db, QString folder) : m_db(db), m_folder(std::move(folder))
{
    sqlite3_progress_handler(m_db, 4000, &EmbeddedBackend::progress, this);
}
// The connection is used by one thread only (the user-interface thread), so it is opened without
// its own mutex.

EmbeddedBackend::~EmbeddedBackend()
{
    for (sqlite3_stmt *st : std::as_const(m_cache))
        sqlite3_finalize(st);
    sqlite3_close_v2(m_db);
}

std::unique_ptr<EmbeddedBackend> EmbeddedBackend::open(const QString &folder, OpenMode mode)
{
    QDir dir(folder);
    if (!dir.exists()) {
        if (mode == OpenMode::MustExist || !QDir().mkpath(folder))
            throw DbError(QStringLiteral("Cannot open the database folder '%1'.").arg(QDir::toNativeSeparators(folder)));
    }
    const QString absolute = dir.absolutePath();
    const int createFlag = mode == OpenMode::CreateIfMissing ? SQLITE_OPEN_CREATE : 0;

    // Each file is brought to its schema alone first, so its tables are created under its own name.
    for (const QString &name : databaseNames()) {
        const QString path = QDir(absolute).filePath(fileName(name));
        if (mode == OpenMode::MustExist && !QFileInfo::exists(path))
            throw DbError(QStringLiteral("Cannot open database \"%1\" requested by the login. The login failed.").arg(name));
        sqlite3 *file = nullptr;
        const int rc = sqlite3_open_v2(path.toUtf8().constData(), &file, SQLITE_OPEN_READWRITE | createFlag, nullptr);
        if (rc != SQLITE_OK) {
            const QString message = QString::fromUtf8(sqlite3_errmsg(file));
            sqlite3_close_v2(file);
            throw DbError(QStringLiteral("Cannot open database \"%1\": %2").arg(name, message));
        }
        sqlite3_busy_timeout(file, 10000);
        registerServerCollation(file);
        try {
            installSchema(file, name);
        } catch (...) {
            sqlite3_close_v2(file);
            throw;
        }
        sqlite3_close_v2(file);
    }

    sqlite3 *db = nullptr;
    const QString catalog = QDir(absolute).filePath(QStringLiteral("catalog.sqlite"));
    if (sqlite3_open_v2(catalog.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close_v2(db);
        throw DbError(QStringLiteral("Cannot open the database folder '%1': %2").arg(QDir::toNativeSeparators(folder), message));
    }
    std::unique_ptr<EmbeddedBackend> backend(new EmbeddedBackend(db, absolute));
    sqlite3_busy_timeout(db, 10000);
    sqlite3_extended_result_codes(db, 1);
    registerServerCollation(db);
    backend->exec("PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL; PRAGMA temp_store = MEMORY;");
    for (const QString &name : databaseNames()) {
        const QString path = QDir(absolute).filePath(fileName(name));
        backend->run(QStringLiteral("ATTACH DATABASE ? AS %1").arg(name), {SqlValue::text(path)});
        backend->exec(QStringLiteral("PRAGMA %1.journal_mode = DELETE; PRAGMA %1.synchronous = FULL;").arg(name).toUtf8().constData());
    }
    return backend;
}

QString EmbeddedBackend::connectionString() const { return QStringLiteral("embedded:") + m_folder; }

void EmbeddedBackend::exec(const char *sql)
{
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
}

void EmbeddedBackend::fail(int rc) const
{
    if ((rc & 0xff) == SQLITE_INTERRUPT && m_timedOut)
        throw DbError(QStringLiteral("Query timeout expired"), rc);
    throw DbError(QString::fromUtf8(sqlite3_errmsg(m_db)), rc);
}

int EmbeddedBackend::progress(void *self)
{
    auto *b = static_cast<EmbeddedBackend *>(self);
    if (b->m_timeoutMs > 0 && b->m_clock.isValid() && b->m_clock.elapsed() > b->m_timeoutMs) {
        b->m_timedOut = true;
        return 1;
    }
    return 0;
}

Recordset EmbeddedBackend::execute(const Statement &statement) { return run(statement.sql(), statement.values()); }

void EmbeddedBackend::bind(sqlite3_stmt *st, int index, const SqlValue &value)
{
    int rc = SQLITE_OK;
    switch (value.kind()) {
    case SqlValue::Kind::Null:
        rc = sqlite3_bind_null(st, index);
        break;
    case SqlValue::Kind::Text: {
        const QByteArray utf8 = value.textValue().toUtf8();
        rc = sqlite3_bind_text(st, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        break;
    }
    case SqlValue::Kind::Integer:
        rc = sqlite3_bind_int64(st, index, value.integerValue());
        break;
    case SqlValue::Kind::Real:
        rc = sqlite3_bind_double(st, index, value.realValue());
        break;
    case SqlValue::Kind::Amount: {
        const Money m = value.amountValue();
        if (m.units() % Money::Scale == 0)
            rc = sqlite3_bind_int64(st, index, m.units() / Money::Scale);
        else
            rc = sqlite3_bind_double(st, index, m.toDouble());
        break;
    }
    }
    if (rc != SQLITE_OK)
        fail(rc);
}

Recordset EmbeddedBackend::stepAll(sqlite3_stmt *st)
{
    Recordset::Builder builder;
    const int columns = sqlite3_column_count(st);
    for (int c = 0; c < columns; ++c)
        builder.addColumn(QString::fromUtf8(sqlite3_column_name(st, c)), columnTypeForDeclared(sqlite3_column_decltype(st, c)));
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER:
                builder.addInteger(sqlite3_column_int64(st, c));
                break;
            case SQLITE_FLOAT:
                builder.addReal(sqlite3_column_double(st, c));
                break;
            case SQLITE_NULL:
                builder.addNull();
                break;
            default: {
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
                builder.addText(text, sqlite3_column_bytes(st, c));
                break;
            }
            }
        }
        builder.endRow();
    }
    if (rc != SQLITE_DONE)
        fail(rc);
    if (columns == 0)
        builder.setRecordsAffected(sqlite3_changes64(m_db));
    return builder.finish();
}

Recordset EmbeddedBackend::run(const QString &sql, const QVector<SqlValue> &values)
{
    m_timedOut = false;
    m_clock.start();

    // A cached single statement: reset, bind, step.
    if (sqlite3_stmt *cached = m_cache.value(sql)) {
        sqlite3_reset(cached);
        sqlite3_clear_bindings(cached);
        const int n = sqlite3_bind_parameter_count(cached);
        if (n != values.size())
            throw DbError(QStringLiteral("The statement expects %1 values but was given %2.").arg(n).arg(values.size()));
        for (int i = 0; i < n; ++i)
            bind(cached, i + 1, values[i]);
        struct Reset {
            sqlite3_stmt *st;
            ~Reset() { sqlite3_reset(st); sqlite3_clear_bindings(st); }
        } reset{cached};
        return stepAll(cached);
    }

    const QByteArray utf8 = sql.toUtf8();
    const char *p = utf8.constData();
    const char *end = p + utf8.size();
    int nextValue = 0;
    Recordset result;
    bool haveRows = false;
    qint64 affected = 0;
    bool first = true;
    while (p < end) {
        sqlite3_stmt *st = nullptr;
        const char *tail = nullptr;
        const int rc = sqlite3_prepare_v3(m_db, p, int(end - p), SQLITE_PREPARE_PERSISTENT, &st, &tail);
        if (rc != SQLITE_OK)
            fail(rc);
        if (!st) {  // only blanks or comments left
            p = tail;
            continue;
        }
        const char *rest = tail;
        while (rest < end && isBlank(static_cast<unsigned char>(*rest)))
            ++rest;
        const bool single = first && rest == end;
        first = false;

        struct Finalize {
            sqlite3_stmt *st;
            bool keep;
            ~Finalize() {
                if (keep) {
                    sqlite3_reset(st);
                    sqlite3_clear_bindings(st);
                } else {
                    sqlite3_finalize(st);
                }
            }
        } guard{st, false};

        const int n = sqlite3_bind_parameter_count(st);
        if (nextValue + n > values.size())
            throw DbError(QStringLiteral("The statement expects more values than the %1 it was given.").arg(values.size()));
        for (int i = 0; i < n; ++i)
            bind(st, i + 1, values[nextValue++]);
        if (single && nextValue != values.size())
            throw DbError(QStringLiteral("The statement expects %1 values but was given %2.").arg(n).arg(values.size()));

        Recordset r = stepAll(st);
        if (r.fieldCount() > 0) {
            result = r;
            haveRows = true;
        } else {
            affected += r.recordsAffected();
        }
        if (single && m_cache.size() < kCacheLimit) {
            guard.keep = true;
            m_cache.insert(sql, st);
        }
        p = tail;
    }
    if (nextValue != values.size())
        throw DbError(QStringLiteral("The statement expects %1 values but was given %2.").arg(nextValue).arg(values.size()));
    if (!haveRows) {
        Recordset::Builder b;
        b.setRecordsAffected(affected);
        return b.finish();
    }
    return result;
}

void EmbeddedBackend::begin(int level)
{
    if (level == 0)
        exec("BEGIN IMMEDIATE");
    else
        exec(QStringLiteral("SAVEPOINT trans%1").arg(level).toUtf8().constData());
}

void EmbeddedBackend::commit(int level)
{
    if (level == 0)
        exec("COMMIT");
    else
        exec(QStringLiteral("RELEASE SAVEPOINT trans%1").arg(level).toUtf8().constData());
}

void EmbeddedBackend::rollback(int level)
{
    if (sqlite3_get_autocommit(m_db))
        return;  // the engine already rolled the transaction back after an error
    if (level == 0)
        exec("ROLLBACK");
    else
        exec(QStringLiteral("ROLLBACK TO SAVEPOINT trans%1; RELEASE SAVEPOINT trans%1;").arg(level).toUtf8().constData());
}

} // namespace db
