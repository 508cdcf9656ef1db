#include "EmbeddedBackend.h"

#include "DbError.h"
#include "ServerFunctions.h"
#include "SqlLexer.h"
#include "StatementWrites.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QVarLengthArray>

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <thread>
#include <random>
#include <chrono>
#include <utility>

namespace db {

namespace {

// Ends a statement's use: a kept (cached) statement is reset for its next run, any other finalized.
struct StatementUse {
    sqlite3_stmt *st = nullptr;
    bool keep = false;
    StatementUse(sqlite3_stmt *s, bool k) : st(s), keep(k) {}
    StatementUse(const StatementUse &) = delete;
    StatementUse &operator=(const StatementUse &) = delete;
    ~StatementUse()
    {
        if (!st)
            return;
        if (keep) {
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
        } else {
            sqlite3_finalize(st);
        }
    }
};


// How long a statement waits for a database another station holds before it gives up, when the
// connection has no command timeout (which bounds the wait as on the server).
constexpr qint64 kBusyWaitMs = 30000;

bool isBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

// How long a long read's statement waits, at most, for another station's save to commit first.
constexpr qint64 kGiveWayMs = 100;

// Procedures and functions calling each other nest at most as deep as on the server.
constexpr int kMaxRoutineNesting = 32;
const QString kNestingExceeded = QStringLiteral("Maximum stored procedure, function, trigger, or view nesting level exceeded (limit 32).");

constexpr int kCacheLimit = 256;
constexpr int kTranslationLimit = 4096;

// SQLite's wording of a refusal in the words the suite's server uses.
QString serverMessage(const QString &message)
{
    auto after = [&](const char *prefix) -> std::optional<QString> {
        if (message.startsWith(QLatin1String(prefix)))
            return message.mid(qsizetype(std::strlen(prefix)));
        return std::nullopt;
    };
    if (auto name = after("no such table: "))
        return QStringLiteral("Invalid object name '%1'.").arg(*name);
    if (auto name = after("no such column: "))
        return QStringLiteral("Invalid column name '%1'.").arg(*name);
    if (auto name = after("no such function: "))
        return QStringLiteral("'%1' is not a recognized built-in function name.").arg(*name);
    if (auto what = after("UNIQUE constraint failed: "))
        return QStringLiteral("Violation of PRIMARY KEY constraint. Cannot insert duplicate key in object '%1'.").arg(what->section(u'.', 0, 0));
    if (auto what = after("NOT NULL constraint failed: "))
        return QStringLiteral("Cannot insert the value NULL into column '%1', table '%2'; column does not allow nulls.")
            .arg(what->section(u'.', -1), what->section(u'.', 0, -2));
    if (message.startsWith(QLatin1String("near \"")) && message.endsWith(QLatin1String("\": syntax error")))
        return QStringLiteral("Incorrect syntax near '%1'.").arg(message.mid(6, message.size() - 6 - 15));
    if (message == QLatin1String("parser stack overflow") || message.startsWith(QLatin1String("Expression tree is too large")))
        return QStringLiteral("Some part of your SQL statement is nested too deeply. Rewrite the query or break it up into smaller queries.");
    if (message == QLatin1String("incomplete input"))
        return QStringLiteral("Incorrect syntax near the end of the statement.");
    return message;
}

bool startsWithWord(const QString &sql, QLatin1String word)
{
    qsizetype i = 0;
    while (i < sql.size() && sql[i].isSpace())
        ++i;
    return QStringView(sql).mid(i, word.size()).compare(word, Qt::CaseInsensitive) == 0
        && (i + word.size() >= sql.size() || !sql[i + word.size()].isLetterOrNumber());
}

bool changesSchema(const QString &sql)
{
    return startsWithWord(sql, QLatin1String("create")) || startsWithWord(sql, QLatin1String("drop"))
        || startsWithWord(sql, QLatin1String("alter"));
}

// The temporary table ("#Name") a statement makes or drops, with whether it makes it; none for any
// other statement. A name's database (the own tables') is passed over.
struct TemporaryTableChange {
    QString name;
    bool made = false;
    bool columns = false;   // made by its list of columns (not AS SELECT)
    bool ifExists = false;  // DROP TABLE IF EXISTS
};

TemporaryTableChange temporaryTableChange(const QString &sql)
{
    QStringList words;
    bool open = false;
    for (const SqlToken &t : tokenize(sql.left(200))) {
        if (t.type == SqlToken::Type::Space || t.type == SqlToken::Type::Comment)
            continue;
        if (t.type == SqlToken::Type::Punct && t.view(sql) == u"." && !words.isEmpty()) {
            words.removeLast();
            continue;
        }
        if (t.type != SqlToken::Type::Word && t.type != SqlToken::Type::QuotedName && t.type != SqlToken::Type::BracketName) {
            open = t.view(sql) == u"(";
            break;
        }
        words << (t.type == SqlToken::Type::Word ? t.view(sql).toString().toLower() : u'"' + tokenValue(sql, t));
        if (words.size() == 5)
            break;
    }
    auto tableAt = [&](int k) { return k < words.size() && words[k].startsWith(QLatin1String("\"#")) ? words[k].mid(1) : QString(); };
    if (words.value(0) == QLatin1String("create")) {
        const int k = words.value(1) == QLatin1String("temp") || words.value(1) == QLatin1String("temporary") ? 2 : 1;
        if (words.value(k) == QLatin1String("table"))
            return {tableAt(k + 1), true, open && words.size() == k + 2, false};
    } else if (words.value(0) == QLatin1String("drop") && words.value(1) == QLatin1String("table")) {
        const bool ifExists = words.value(2) == QLatin1String("if") && words.value(3) == QLatin1String("exists");
        return {tableAt(ifExists ? 4 : 2), false, false, ifExists};
    }
    return {};
}

// Statements a procedure may not run: the caller owns the transaction.
bool controlsTransaction(const char *sql, const char *end)
{
    const QString text = QString::fromUtf8(sql, int(std::min<std::ptrdiff_t>(end - sql, 64)));
    const QVector<SqlToken> tokens = tokenize(text);
    for (const SqlToken &t : tokens) {
        if (t.type == SqlToken::Type::Space || t.type == SqlToken::Type::Comment)
            continue;
        for (const char *w : {"begin", "commit", "end", "rollback", "savepoint", "release", "attach", "detach"})
            if (isKeyword(text, t, QString::fromLatin1(w)))
                return true;
        return false;
    }
    return false;
}

SqlValue valueOf(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return SqlValue::null();
    case SQLITE_INTEGER:
        return SqlValue::integer(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return SqlValue::real(sqlite3_value_double(v));
    default:
        return SqlValue::text(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v)));
    }
}

bool looksStoredDateTime(const char *p, int n)
{
    if (n != 19 && n != 23)
        return false;
    return p[4] == '-' && p[7] == '-' && p[10] == ' ' && p[13] == ':' && p[16] == ':' && p[0] >= '0' && p[0] <= '9';
}

bool isBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A guard as procedures write one, "SELECT tsql_raiserror('...') WHERE <refused>": what it answers
// when nothing is refused is not the procedure's result.
bool isGuard(sqlite3_stmt *st)
{
    const char *p = sqlite3_sql(st);
    if (!p)
        return false;
    const auto skip = [&p] {
        for (;;) {
            while (isBlank(static_cast<unsigned char>(*p)))
                ++p;
            if (p[0] == '-' && p[1] == '-') {
                while (*p && *p != '\n')
                    ++p;
            } else if (p[0] == '/' && p[1] == '*') {
                const char *end = std::strstr(p + 2, "*/");
                p = end ? end + 2 : p + std::strlen(p);
            } else {
                return;
            }
        }
    };
    const auto word = [&p](const char *w) {
        const size_t n = std::strlen(w);
        if (sqlite3_strnicmp(p, w, int(n)) != 0)
            return false;
        p += n;
        return true;
    };
    skip();
    if (!word("select") || !isBlank(static_cast<unsigned char>(*p)))
        return false;
    skip();
    if (!word("tsql_raiserror"))
        return false;
    skip();
    return *p == '(';
}

// A statement that changes data and may run in a transaction (a PRAGMA or VACUUM may not).
bool takesWriteLock(sqlite3_stmt *st)
{
    const char *sql = sqlite3_sql(st);
    if (!sql)
        return false;
    const QString head = QString::fromUtf8(sql, int(std::min<size_t>(std::strlen(sql), 64)));
    return !startsWithWord(head, QLatin1String("pragma")) && !startsWithWord(head, QLatin1String("vacuum"));
}

int compareServerText(void *, int lenA, const void *a, int lenB, const void *b)
{
    const auto *pa = static_cast<const unsigned char *>(a);
    const auto *pb = static_cast<const unsigned char *>(b);
    while (lenA > 0 && pa[lenA - 1] == ' ')
        --lenA;
    while (lenB > 0 && pb[lenB - 1] == ' ')
        --lenB;
    const int n = std::min(lenA, lenB);
    int i = 0;
    // Runs of identical ASCII bytes need no folding: skip them eight at a time.
    while (i + 8 <= n) {
        std::uint64_t wa;
        std::uint64_t wb;
        std::memcpy(&wa, pa + i, 8);
        std::memcpy(&wb, pb + i, 8);
        if (wa != wb || (wa & 0x8080808080808080ULL))
            break;
        i += 8;
    }
    for (; i < n; ++i) {
        unsigned char ca = pa[i];
        unsigned char cb = pb[i];
        if (ca == cb && ca < 0x80)
            continue;
        if ((ca | cb) & 0x80) {
            // Beyond ASCII: the rest in capitals as Unicode text, so that "ñ" meets "Ñ" (and every
            // accented letter its capital) and the order agrees with the ASCII capitals above; "Ñ" is
            // the letter after "N", before "O", as the server sorts it.
            const QString sa = QString::fromUtf8(reinterpret_cast<const char *>(pa + i), lenA - i).toUpper();
            const QString sb = QString::fromUtf8(reinterpret_cast<const char *>(pb + i), lenB - i).toUpper();
            const auto weight = [](QChar c) { return c == QChar(0xD1) ? 2 * int('N') + 1 : 2 * int(c.unicode()); };
            const qsizetype m = std::min(sa.size(), sb.size());
            for (qsizetype k = 0; k < m; ++k)
                if (const int wa = weight(sa[k]), wb = weight(sb[k]); wa != wb)
                    return wa < wb ? -1 : 1;
            return sa.size() == sb.size() ? 0 : (sa.size() < sb.size() ? -1 : 1);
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

// A routine's value as the engine's result; an amount goes as the engine keeps a line's amount.
void resultOf(sqlite3_context *ctx, const SqlValue &v)
{
    switch (v.kind()) {
    case SqlValue::Kind::Null:
        sqlite3_result_null(ctx);
        break;
    case SqlValue::Kind::Text: {
        const QByteArray utf8 = v.textValue().toUtf8();
        sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        break;
    }
    case SqlValue::Kind::Integer:
        sqlite3_result_int64(ctx, v.integerValue());
        break;
    case SqlValue::Kind::Real:
        sqlite3_result_double(ctx, v.realValue());
        break;
    case SqlValue::Kind::Amount:
        sqlite3_result_double(ctx, v.amountValue().toDouble());
        break;
    }
}

} // namespace

int compareServerTexts(const QByteArray &a, const QByteArray &b)
{
    return compareServerText(nullptr, int(a.size()), a.constData(), int(b.size()), b.constData());
}

void registerServerCollation(sqlite3 *db)
{
    sqlite3_create_collation(db, "TSQL", SQLITE_UTF8, nullptr, compareServerText);
}


EmbeddedBackend::EmbeddedBackend(sqlite3 *db, QString folder) : m_db(db), m_folder(std::move(folder))
{
    sqlite3_progress_handler(m_db, 4000, &EmbeddedBackend::progress, this);
    installRights();
    m_lookup = [this](const QString &database, const QString &table, const QString &column) {
        return declaredType(database, table, column);
    };
}
bool EmbeddedBackend::holdsOwnTables(const char *database)
{
    return database && (sqlite3_stricmp(database, "temp") == 0 || sqlite3_stricmp(database, kOwnTables) == 0);
}

// The connection is used by one thread only (the user-interface thread), so it is opened without
// its own mutex.

EmbeddedBackend::~EmbeddedBackend()
{
    for (sqlite3_stmt *st : std::as_const(m_cache))
        sqlite3_finalize(st);
    for (const PreparedBody &body : std::as_const(m_bodyCache))
        for (sqlite3_stmt *st : body.statements)
            sqlite3_finalize(st);
    for (const StreamedBody &body : std::as_const(m_streamedBodies))
        sqlite3_finalize(body.statement);
    for (const auto &f : m_functions) {
        if (f->statement)
            sqlite3_finalize(f->statement);
        for (sqlite3_stmt *st : f->idle)
            sqlite3_finalize(st);
    }
    sqlite3_close_v2(m_db);
}

QString EmbeddedBackend::connectionString() const { return QStringLiteral("embedded:") + m_folder; }

void EmbeddedBackend::setWriteHook(WriteHook hook)
{
    m_writeHook = std::move(hook);
    m_writeRefusal.clear();
    if (!m_writeHook.row) {
        sqlite3_update_hook(m_db, nullptr, nullptr);
        return;
    }
    // The engine tells each row written (a whole table emptied at once too: the authorizer has it
    // deleted row by row); the statements' own tables are not heard. The hook may not
    // touch the connection: a refusal is kept, and the statement fails once its steps end.
    sqlite3_update_hook(
        m_db,
        [](void *self, int, const char *database, const char *table, sqlite3_int64) {
            auto *b = static_cast<EmbeddedBackend *>(self);
            if (!b->m_writeHook.row || !database || holdsOwnTables(database))
                return;
            QString refusal = b->m_writeHook.row(database, table);
            if (b->m_writeRefusal.isEmpty())
                b->m_writeRefusal = std::move(refusal);
        },
        this);
}

bool EmbeddedBackend::writesMayBeRefused() const { return m_writeHook.mayRefuse && m_writeHook.mayRefuse(); }

void EmbeddedBackend::exec(const char *sql)
{
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
}

void EmbeddedBackend::fail(int rc) const
{
    // The authorizer's reason, taken once: a later refusal never shows an earlier one's.
    const QString refusal = std::exchange(m_refusal, QString());
    // The system's word on a refused write, as it was given (the engine reads its own after the
    // rollback, which may have overwritten it).
    const int refusedFile = takeRefusedFileErrno();
    if (((rc & 0xff) == SQLITE_AUTH || sqlite3_errcode(m_db) == SQLITE_AUTH) && !refusal.isEmpty())
        throw DbError(refusal, SQLITE_AUTH);
    if ((rc & 0xff) == SQLITE_INTERRUPT && m_timedOut)
        throw DbError(QStringLiteral("Query timeout expired"), rc);
    if ((rc & 0xff) == SQLITE_INTERRUPT && m_cancelled)
        throw DbError(kCancelledText, rc);
    if (isBusy(rc))
        throw DbError(QStringLiteral("The database is in use by another station and stayed busy for %1 seconds. "
                                     "Nothing was saved; try again.")
                          .arg(std::max<qint64>(1, busyLimitMs() / 1000)),
                      rc);
    // A file that may grow no further (the system's limit on a file's size, EFBIG) is a full disk
    // to the clerk as well: the engine reports it as a failed write.
    const int systemError = sqlite3_system_errno(m_db);
    const auto said = [&](std::initializer_list<int> errors) {
        return std::find(errors.begin(), errors.end(), systemError) != errors.end()
               || std::find(errors.begin(), errors.end(), refusedFile) != errors.end();
    };
    if ((rc & 0xff) == SQLITE_FULL || ((rc & 0xff) == SQLITE_IOERR && said({EFBIG, ENOSPC, EDQUOT})))
        throw DbError(diskFullText(), rc);
    // A journal that cannot be made beside the files is a folder that cannot be written; so is a
    // file the system refuses to write (the folder or the disk made read-only meanwhile).
    if ((rc & 0xff) == SQLITE_READONLY || (rc & 0xff) == SQLITE_CANTOPEN || ((rc & 0xff) == SQLITE_IOERR && said({EACCES, EROFS, EPERM})))
        throw DbError(unwritableText(), rc);
    if ((rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB)
        throw DbError(damagedText(QString::fromUtf8(sqlite3_errmsg(m_db))), rc);
    throw DbError(serverMessage(QString::fromUtf8(sqlite3_errmsg(m_db))), rc);
}

QString EmbeddedBackend::diskFullText()
{
    return QStringLiteral("The disk that holds the database is full. Nothing was saved; free some space on it and try again.");
}

QString EmbeddedBackend::unwritableFolderText(const QString &folder)
{
    return QStringLiteral("The database folder '%1' cannot be written (it is read-only, or on a read-only disk or share): "
                          "every save writes its journal there. Nothing was saved; have the folder made writable, then "
                          "try again.")
        .arg(QDir::toNativeSeparators(folder));
}

QString EmbeddedBackend::damagedFileText(const QString &path, const QString &engineMessage)
{
    return QStringLiteral("The database file '%1' is damaged (%2). Nothing was saved; stop working on it and have the "
                          "administrator restore the file from the last backup.")
        .arg(QDir::toNativeSeparators(path), engineMessage);
}

QString EmbeddedBackend::unwritableText() const
{
    // The engine does not say which file it could not write: the folder, else the first file that
    // cannot be written or is gone.
    if (::access(QFile::encodeName(m_folder).constData(), W_OK | X_OK) != 0)
        return unwritableFolderText(m_folder);
    for (const QString &name : databaseNames()) {
        const QString path = QDir(m_folder).filePath(fileName(name));
        if (!QFileInfo::exists(path))
            return QStringLiteral("The database file '%1' was moved or removed while the program had it open. Nothing was "
                                  "saved; have it put back, then start the program again.")
                .arg(QDir::toNativeSeparators(path));
        if (::access(QFile::encodeName(path).constData(), W_OK) != 0)
            return QStringLiteral("The database file '%1' cannot be written (it is read-only, or on a read-only disk or "
                                  "share). Nothing was saved; have it made writable, then start the program again.")
                .arg(QDir::toNativeSeparators(path));
    }
    return QStringLiteral("The databases in '%1' cannot be written (%2). Nothing was saved; have the folder and its files "
                          "made writable, then start the program again.")
        .arg(QDir::toNativeSeparators(m_folder), QString::fromUtf8(sqlite3_errmsg(m_db)));
}

QString EmbeddedBackend::damagedText(const QString &engineMessage) const
{
    // The engine does not say which file is damaged. The catalog first, read on its own: while it
    // cannot be read, no statement of the connection can, the files' checks included.
    if (const QString reason = catalogDamage(m_folder); !reason.isEmpty())
        return QStringLiteral("The folder's catalog '%1' is damaged (%2). Nothing was saved; close the program and start it "
                              "again: the catalog holds nothing of the hospital's, and the program makes it again when it "
                              "opens the folder.")
            .arg(QDir::toNativeSeparators(QDir(m_folder).filePath(QStringLiteral("catalog.sqlite"))), reason);
    // Then each file's own check.
    for (const QString &name : databaseNames()) {
        const QByteArray check = QStringLiteral("PRAGMA \"%1\".quick_check(1)").arg(name).toUtf8();
        sqlite3_stmt *st = nullptr;
        bool whole = false;
        if (sqlite3_prepare_v2(m_db, check.constData(), -1, &st, nullptr) == SQLITE_OK) {
            const int rc = sqlite3_step(st);
            // A file another station holds locked is not the one found damaged.
            whole = rc == SQLITE_ROW ? qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)), "ok") == 0 : isBusy(rc);
        }
        sqlite3_finalize(st);
        if (!whole)
            return damagedFileText(QDir(m_folder).filePath(fileName(name)), engineMessage);
    }
    return QStringLiteral("A database file in '%1' is damaged (%2). Nothing was saved; stop working on it and have the "
                          "administrator check the files and restore the damaged one from the last backup.")
        .arg(QDir::toNativeSeparators(m_folder), engineMessage);
}

qint64 EmbeddedBackend::busyLimitMs() const { return m_timeoutMs > 0 ? m_timeoutMs : kBusyWaitMs; }

int EmbeddedBackend::busyWait(void *self, int count)
{
    // SQLite's own wait polls at fixed steps, so that under load one station can lose every time;
    // a random step lets each waiting station have its turn, up to busyLimitMs().
    auto *b = static_cast<EmbeddedBackend *>(self);
    if (b->m_noBusyWait)
        return 0;
    if (count == 0)
        b->m_busyClock.start();
    if (b->m_busyClock.elapsed() >= b->busyLimitMs())
        return 0;
    thread_local std::minstd_rand random(std::random_device{}());
    const int ceiling = std::min(2 + count, 25);
    std::this_thread::sleep_for(std::chrono::milliseconds(1 + int(random() % unsigned(ceiling))));
    return 1;
}

int EmbeddedBackend::progress(void *self)
{
    auto *b = static_cast<EmbeddedBackend *>(self);
    if (b->m_timeoutMs > 0 && b->m_clock.isValid() && b->m_clock.elapsed() > b->m_timeoutMs) {
        b->m_timedOut = true;
        return 1;
    }
    if (b->m_wait && b->m_waitClock.elapsed() >= kWaitIntervalMs) {
        b->m_waitClock.start();
        if (!b->m_wait()) {
            b->m_cancelled = true;
            return 1;
        }
    }
    return 0;
}

void EmbeddedBackend::setWaitHandler(std::function<bool()> handler)
{
    m_wait = std::move(handler);
    m_cancelled = false;
    m_waitClock.start();
}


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

quint64 EmbeddedBackend::fileBit(const char *database) const
{
    for (int i = 0; const char *name = sqlite3_db_name(m_db, i); ++i)
        if (database && sqlite3_stricmp(name, database) == 0)
            return i < 64 ? quint64(1) << i : ~quint64(0);
    return ~quint64(0);
}

quint64 EmbeddedBackend::filesAnotherStationSaves(quint64 files) const
{
    quint64 saving = 0;
    for (int i = 0; const char *name = sqlite3_db_name(m_db, i); ++i) {
        const quint64 bit = i < 64 ? quint64(1) << i : ~quint64(0);
        if (!(files & bit))
            continue;
        sqlite3_file *file = nullptr;
        int held = 0;
        if (sqlite3_file_control(m_db, name, SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK && file && file->pMethods
            && file->pMethods->xCheckReservedLock(file, &held) == SQLITE_OK && held)
            saving |= bit;
    }
    return saving;
}

void EmbeddedBackend::giveWayToSaves(sqlite3_stmt *st)
{
    // A save holding a file's write lock commits only once no read is open on the file: a report's
    // step begun now would make it wait for the whole step, and every station queued behind it.
    if (m_timeoutMs != 0 || !sqlite3_get_autocommit(m_db))
        return;
    // Only the files the statement reads: a statement not kept is taken to read them all.
    const quint64 files = m_cachedFiles.value(st, ~quint64(0));
    const quint64 saving = filesAnotherStationSaves(files);
    m_filesHeldLong &= saving | ~files;
    // A write lock held past the bound is not a save about to commit (an import, an upgrade): the
    // read does not wait behind it again until it is let go.
    if (!(saving & ~m_filesHeldLong))
        return;
    QElapsedTimer waited;
    waited.start();
    for (bool first = true;; first = false) {
        const quint64 still = filesAnotherStationSaves(files & ~m_filesHeldLong);
        if (!still)
            return;
        if (waited.elapsed() >= kGiveWayMs) {
            m_filesHeldLong |= still;
            return;
        }
        // The window waiting for the read is served meanwhile; its Cancel ends the giving way (the
        // statement's own progress hears it again).
        if (m_wait && (first || m_waitClock.elapsed() >= kWaitIntervalMs)) {
            m_waitClock.start();
            if (!m_wait())
                return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void EmbeddedBackend::keepStatement(const QString &key, sqlite3_stmt *st, quint64 files)
{
    m_cache.insert(key, st);
    m_cachedFiles.insert(st, files);
}

EmbeddedBackend::ColumnTable EmbeddedBackend::columnTableOf(sqlite3_stmt *st, bool kept)
{
    const int columns = sqlite3_column_count(st);
    const int prepared = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_REPREPARE, 0);
    if (kept)
        if (const auto found = m_columnTables.constFind(st);
            found != m_columnTables.constEnd() && found->prepared == prepared && found->computed.size() == columns)
            return *found;
    Recordset::Builder builder;
    QVector<char> computed(columns, 0);
    for (int c = 0; c < columns; ++c) {
        const char *declared = sqlite3_column_decltype(st, c);
        builder.addColumn(QString::fromUtf8(sqlite3_column_name(st, c)), columnTypeForDeclared(declared));
        computed[c] = declared ? 0 : 1;
    }
    const ColumnTable table{builder.columns(), computed, prepared};
    if (kept)
        m_columnTables.insert(st, table);
    return table;
}

Recordset EmbeddedBackend::stepAll(sqlite3_stmt *st, bool kept)
{
    giveWayToSaves(st);
    Recordset::Builder builder;
    // The columns are read after the first step: a statement prepared before another connection
    // changed the table is prepared again there, and may then have other columns.
    int rc = sqlite3_step(st);
    const int columns = sqlite3_column_count(st);
    // A computed column (no declared type) whose values are all stored date-times is a date-time
    // column: GetDate(), IsNull(date, GetDate()), Convert(datetime, ...).
    const ColumnTable table = columnTableOf(st, kept);
    builder.setColumns(table.columns);
    builder.expect(table.cells, table.textBytes);
    QVarLengthArray<char, 64> computedDates(table.computed.cbegin(), table.computed.cend());
    size_t rows = 0;
    size_t textBytes = 0;
    for (; rc == SQLITE_ROW; rc = sqlite3_step(st), ++rows) {
        for (int c = 0; c < columns; ++c) {
            // The value itself, read without the statement's per-call checks (one thread uses the
            // connection).
            sqlite3_value *v = sqlite3_column_value(st, c);
            switch (sqlite3_value_type(v)) {
            case SQLITE_INTEGER:
                builder.addInteger(sqlite3_value_int64(v));
                computedDates[c] = 0;
                break;
            case SQLITE_FLOAT:
                builder.addReal(sqlite3_value_double(v));
                computedDates[c] = 0;
                break;
            case SQLITE_NULL:
                builder.addNull();
                break;
            default: {
                const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
                const int bytes = sqlite3_value_bytes(v);
                if (computedDates[c] == 1 || computedDates[c] == 2)
                    computedDates[c] = looksStoredDateTime(text, bytes) ? 2 : 0;
                builder.addText(text, bytes);
                textBytes += size_t(bytes);
                break;
            }
            }
        }
        builder.endRow();
    }
    // A refused row fails its statement whatever else befell it.
    if (!m_writeRefusal.isEmpty())
        throw DbError(std::exchange(m_writeRefusal, QString()));
    if (rc != SQLITE_DONE)
        fail(rc);
    // Looked up again: what the statement called while stepping may have changed the tables.
    if (const auto again = kept ? m_columnTables.find(st) : m_columnTables.end(); again != m_columnTables.end()) {
        again->cells = rows * size_t(columns);
        again->textBytes = textBytes;
    }
    for (int c = 0; c < columns; ++c)
        if (computedDates[c] == 2)
            builder.setColumnType(c, Recordset::ColumnType::DateTime);
    if (columns == 0)
        builder.setRecordsAffected(sqlite3_changes64(m_db));
    return builder.finish();
}

Recordset EmbeddedBackend::stepOwning(sqlite3_stmt *st, bool kept, bool onlyTemp)
{
    // Inside a transaction a statement whose rows may be refused runs in a savepoint of its own, so
    // that a refusal undoes it and nothing else (on its own, its transaction below undoes it).
    const bool writesFiles = !sqlite3_stmt_readonly(st) && !onlyTemp;
    if (!sqlite3_get_autocommit(m_db) && writesFiles && writesMayBeRefused()) {
        exec("SAVEPOINT refusable");
        try {
            Recordset r = stepAll(st, kept);
            exec("RELEASE refusable");
            return r;
        } catch (...) {
            if (!sqlite3_get_autocommit(m_db))
                sqlite3_exec(m_db, "ROLLBACK TO refusable; RELEASE refusable", nullptr, nullptr, nullptr);
            throw;
        }
    }
    // A statement that writes only the connection's own tables (a report gathering its rows) reads
    // the shared files as a read does: it takes no write lock of theirs.
    if (!sqlite3_get_autocommit(m_db) || !writesFiles || !takesWriteLock(st))
        return stepAll(st, kept);
    // A writer on its own takes the write lock of every file when it starts: begun deferred, it would
    // read under a shared lock and then wait, holding that lock, for a writer that waits for it.
    exec("BEGIN IMMEDIATE");
    try {
        Recordset r = stepAll(st, kept);
        exec("COMMIT");
        return r;
    } catch (...) {
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

namespace {

// Each statement and each procedure call from outside has its own time limit counted from its own
// start; what a procedure runs counts against the procedure's.
void restartCommandClock(int routinesRunning, QElapsedTimer &clock, bool &timedOut)
{
    if (routinesRunning > 0)
        return;
    timedOut = false;
    clock.start();
}

} // namespace

Recordset EmbeddedBackend::run(const QString &sql, const QVector<SqlValue> &values)
{
    restartCommandClock(m_savepoints, m_clock, m_timedOut);
    if (changesSchema(sql) && values.isEmpty())
        if (std::optional<Recordset> kept = keepOwnTable(sql))
            return *kept;
    // After a change of tables the adapter reads column types afresh.
    struct AfterSchemaChange {
        EmbeddedBackend *b;
        bool on;
        const QString &sql;
        ~AfterSchemaChange() {
            if (on)
                b->schemaChanged(sql);
        }
    } afterSchemaChange{this, changesSchema(sql), sql};

    // A cached single statement: reset, bind, step. A statement prepared outside the program's
    // statements was not held to their rights: it is kept apart from theirs.
    const QString key = m_programStatements > 0 && !m_schemaWork ? sql : QChar(0) + sql;
    if (sqlite3_stmt *cached = m_cache.value(key)) {
        sqlite3_reset(cached);
        sqlite3_clear_bindings(cached);
        const int n = sqlite3_bind_parameter_count(cached);
        if (n != values.size())
            throw DbError(QStringLiteral("The statement expects %1 values but was given %2.").arg(n).arg(values.size()));
        for (int i = 0; i < n; ++i)
            bind(cached, i + 1, values[i]);
        StatementUse reset(cached, true);
        return stepOwning(cached, true, m_cachedTempWriters.contains(cached));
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
        m_preparedWritesFiles = false;
        m_preparedFiles = 0;
        const int rc = sqlite3_prepare_v3(m_db, p, int(end - p), SQLITE_PREPARE_PERSISTENT, &st, &tail);
        const quint64 files = m_preparedFiles;
        if (rc != SQLITE_OK)
            fail(rc);
        const bool onlyTemp = st && !sqlite3_stmt_readonly(st) && !m_preparedWritesFiles;
        if (!st) {  // only blanks or comments left
            p = tail;
            continue;
        }
        const char *rest = tail;
        while (rest < end && isBlank(static_cast<unsigned char>(*rest)))
            ++rest;
        const bool single = first && rest == end;
        first = false;

        StatementUse guard(st, false);

        const int n = sqlite3_bind_parameter_count(st);
        if (nextValue + n > values.size())
            throw DbError(QStringLiteral("The statement expects more values than the %1 it was given.").arg(values.size()));
        for (int i = 0; i < n; ++i)
            bind(st, i + 1, values[nextValue++]);
        if (single && nextValue != values.size())
            throw DbError(QStringLiteral("The statement expects %1 values but was given %2.").arg(n).arg(values.size()));

        const bool keep = single && m_cache.size() < kCacheLimit;
        Recordset r = stepOwning(st, keep, onlyTemp);
        if (r.fieldCount() > 0) {
            result = r;
            haveRows = true;
        } else {
            affected += r.recordsAffected();
        }
        if (keep) {
            guard.keep = true;
            keepStatement(key, st, files);
            if (onlyTemp)
                m_cachedTempWriters.insert(st);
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
    if (level == 0) {
        dropKeptOwnTables();
        exec("BEGIN IMMEDIATE");
    }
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

namespace db {

std::optional<Recordset> EmbeddedBackend::keepOwnTable(const QString &sql)
{
    // A statement's own table made by its columns is emptied, not dropped, and stands while the
    // same text makes it again (a report gathering at each reading): made or dropped, it would have
    // every statement that reads the own tables prepared again. Made otherwise, it goes first.
    const TemporaryTableChange change = temporaryTableChange(sql);
    if (change.name.isEmpty())
        return std::nullopt;
    const QString key = change.name.toCaseFolded();
    const QByteArray name = change.name.toUtf8();
    const bool stands = sqlite3_table_column_metadata(m_db, kOwnTables, name.constData(), nullptr, nullptr, nullptr, nullptr,
                                                      nullptr, nullptr)
        == SQLITE_OK;
    auto kept = m_keptOwnTables.find(key);
    if (!stands && kept != m_keptOwnTables.end()) {
        m_keptOwnTables.erase(kept);  // undone with its transaction
        kept = m_keptOwnTables.end();
    }
    // In a transaction the table is made and dropped as written: its undoing would undo the keeping.
    if (!sqlite3_get_autocommit(m_db)) {
        if (kept != m_keptOwnTables.end()) {
            const bool dropped = kept->dropped;
            m_keptOwnTables.erase(kept);
            if (dropped)
                dropOwnTable(change.name);
        }
        return std::nullopt;
    }
    const QString emptied = QStringLiteral("DELETE FROM %1.\"%2\"").arg(QLatin1String(kOwnTables), QString(change.name).replace(u'"', QLatin1String("\"\"")));
    if (!change.made) {
        if (kept == m_keptOwnTables.end())
            return std::nullopt;
        if (kept->dropped) {
            if (!change.ifExists)
                throw DbError(serverMessage(QStringLiteral("no such table: ") + change.name));
            return Recordset::Builder().finish();
        }
        run(emptied, {});
        kept->dropped = true;
        return Recordset::Builder().finish();
    }
    if (kept != m_keptOwnTables.end() && kept->dropped) {
        if (change.columns && kept->madeBy == sql) {
            kept->dropped = false;
            run(emptied, {});  // a transaction undone may have brought rows back
            return Recordset::Builder().finish();
        }
        m_keptOwnTables.erase(kept);
        dropOwnTable(change.name);
    }
    if (change.columns && !stands)
        m_keptOwnTables.insert(key, KeptOwnTable{change.name, sql, false});
    return std::nullopt;
}

void EmbeddedBackend::dropOwnTable(const QString &name)
{
    exec(QStringLiteral("DROP TABLE %1.\"%2\"").arg(QLatin1String(kOwnTables), QString(name).replace(u'"', QLatin1String("\"\""))).toUtf8().constData());
}

void EmbeddedBackend::dropKeptOwnTables()
{
    // Before a transaction: one undone would bring back a table kept after it was dropped.
    QStringList dropped;
    for (auto kept = m_keptOwnTables.begin(); kept != m_keptOwnTables.end();) {
        if (kept->dropped) {
            dropped.push_back(kept->name);
            kept = m_keptOwnTables.erase(kept);
        } else {
            ++kept;
        }
    }
    for (const QString &name : std::as_const(dropped))
        if (sqlite3_table_column_metadata(m_db, kOwnTables, name.toUtf8().constData(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr)
            == SQLITE_OK)
            dropOwnTable(name);
}

void EmbeddedBackend::schemaChanged(const QString &sql)
{
    // A temporary table made or dropped (a report's gathered table, made again at each reading)
    // changes only the translations that read it, and only when it is made in another shape than
    // they were translated for: the others stay (else each report would translate again).
    const TemporaryTableChange temporary = temporaryTableChange(sql);
    if (!temporary.name.isEmpty()) {
        if (!temporary.made)
            return;
        const QString key = QString(u'/' + temporary.name).toCaseFolded();
        const QHash<QString, QString> made = columnTypes(QLatin1String(kOwnTables), temporary.name);
        if (m_columnTypes.contains(key) && m_columnTypes.value(key) == made)
            return;
        for (auto t = m_temporaryTablesRead.begin(); t != m_temporaryTablesRead.end();) {
            if (std::any_of(t->cbegin(), t->cend(), [&](const QString &k) { return k.endsWith(key); })) {
                m_translations.remove(t.key());
                t = m_temporaryTablesRead.erase(t);
            } else {
                ++t;
            }
        }
        m_columnTypes.removeIf([&](const auto &entry) { return entry.key().endsWith(key); });
        return;
    }
    m_translations.clear();
    m_temporaryTablesRead.clear();
    m_columnTypes.clear();
    m_columnTables.clear();
}

std::shared_ptr<const Translation> EmbeddedBackend::translate(const QString &text)
{
    if (auto found = m_translations.value(text))
        return found;
    QStringList read;
    QStringList *outer = std::exchange(m_temporaryTablesReading, &read);
    struct Restore {
        QStringList *&reading;
        QStringList *outer;
        ~Restore() { reading = outer; }
    } restore{m_temporaryTablesReading, outer};
    auto translation = std::make_shared<const Translation>(translateStatement(text, m_lookup));
    if (m_translations.size() >= kTranslationLimit) {
        m_translations.clear();
        m_temporaryTablesRead.clear();
    }
    m_translations.insert(text, translation);
    if (!read.isEmpty())
        m_temporaryTablesRead.insert(text, read);
    return translation;
}

namespace {

// One level deeper for as long as it lives: a routine run inside another, one of the program's
// statements under way.
class Level {
public:
    explicit Level(int &depth) : m_depth(depth) { ++m_depth; }
    ~Level() { --m_depth; }
    Level(const Level &) = delete;
    Level &operator=(const Level &) = delete;

private:
    int &m_depth;
};

} // namespace

Recordset EmbeddedBackend::execute(const Statement &statement)
{
    const Level programStatement(m_programStatements);
    // A single statement run on its own (no transaction of the caller's open) that meets a busy
    // database left nothing behind: it runs again, within the same bounded wait. Inside a transaction
    // the busy wait applies and the caller's rollback undoes the rest.
    const std::shared_ptr<const Translation> translation = translate(statement.sql());
    if (!sqlite3_get_autocommit(m_db) || translation->statements.size() != 1)
        return executeOnce(statement, *translation);
    QElapsedTimer waited;
    waited.start();
    for (int attempt = 0;; ++attempt) {
        try {
            return executeOnce(statement, *translation);
        } catch (const DbError &e) {
            if (!isBusy(e.nativeCode()) || !sqlite3_get_autocommit(m_db) || waited.elapsed() >= busyLimitMs())
                throw;
        }
        thread_local std::minstd_rand random(std::random_device{}());
        std::this_thread::sleep_for(std::chrono::milliseconds(1 + int(random() % unsigned(std::min(5 + attempt, 50)))));
    }
}

Recordset EmbeddedBackend::executeOnce(const Statement &statement, const Translation &translation)
{
    const QVector<SqlValue> &values = statement.values();
    if (values.size() != translation.placeholderCount)
        throw DbError(QStringLiteral("The statement expects %1 values but was given %2.").arg(translation.placeholderCount).arg(values.size()));

    auto runOne = [&](const TranslatedStatement &t) {
        if (t.isProcedure) {
            QVector<SqlValue> arguments;
            arguments.reserve(t.arguments.size());
            for (const TranslatedStatement::Argument &a : t.arguments)
                arguments.push_back(a.placeholder >= 0 ? values[a.placeholder] : a.literal);
            return callProcedure(t.database, t.procedure, arguments, t.writtenName);
        }
        if (t.valueIndexes.size() == values.size()) {
            bool inOrder = true;
            for (int k = 0; k < t.valueIndexes.size() && inOrder; ++k)
                inOrder = t.valueIndexes[k] == k;
            if (inOrder)
                return run(t.sql, values);
        }
        QVector<SqlValue> bound;
        bound.reserve(t.valueIndexes.size());
        for (int index : t.valueIndexes)
            bound.push_back(values[index]);
        return run(t.sql, bound);
    };

    if (translation.statements.size() == 1)
        return runOne(translation.statements.first());
    Recordset result;
    bool haveRows = false;
    qint64 affected = 0;
    for (const TranslatedStatement &t : translation.statements) {
        Recordset r = runOne(t);
        if (r.fieldCount() > 0) {
            result = r;
            haveRows = true;
        } else {
            affected += r.recordsAffected();
        }
    }
    if (haveRows)
        return result;
    Recordset::Builder b;
    b.setRecordsAffected(affected);
    return b.finish();
}

namespace {

// The argument each of the statement's parameters takes: ?N the Nth, @Name the one of that name.
QVector<int> argumentIndexes(sqlite3_stmt *st, const QVector<RoutineParameter> &parameters)
{
    const int n = sqlite3_bind_parameter_count(st);
    QVector<int> indexes(n);
    for (int k = 1; k <= n; ++k) {
        const char *raw = sqlite3_bind_parameter_name(st, k);
        int index = k - 1;
        if (raw && raw[0] != '?') {
            const QString name = QStringLiteral("@") + QString::fromUtf8(raw + 1);
            index = -1;
            for (int p = 0; p < parameters.size(); ++p)
                if (parameters[p].name.compare(name, Qt::CaseInsensitive) == 0)
                    index = p;
            if (index < 0)
                throw DbError(QStringLiteral("Must declare the scalar variable \"%1\".").arg(name));
        }
        if (index < 0 || index >= parameters.size())
            throw DbError(QStringLiteral("The routine has no argument %1.").arg(index + 1));
        indexes[k - 1] = index;
    }
    return indexes;
}

} // namespace

sqlite3_stmt *EmbeddedBackend::preparedQuery(const QString &sql, bool &kept)
{
    // Kept as run() keeps it: a stepped report reads the same text a day at a time.
    const QString key = !m_schemaWork ? sql : QChar(0) + sql;
    sqlite3_stmt *st = m_cache.value(key);
    kept = st && !sqlite3_stmt_busy(st);
    if (!kept) {
        const QByteArray utf8 = sql.toUtf8();
        const char *tail = nullptr;
        m_preparedFiles = 0;
        const int prepared = sqlite3_prepare_v3(m_db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &st, &tail);
        if (prepared != SQLITE_OK)
            fail(prepared);
        const char *end = utf8.constData() + utf8.size();
        while (tail && tail < end && isBlank(static_cast<unsigned char>(*tail)))
            ++tail;
        if (st && tail && tail < end) {
            sqlite3_finalize(st);
            return nullptr;
        }
    }
    if (!st || sqlite3_column_count(st) == 0 || !sqlite3_stmt_readonly(st)) {
        if (!kept)
            sqlite3_finalize(st);
        return nullptr;
    }
    if (!kept && !m_cache.contains(key) && m_cache.size() < kCacheLimit) {
        keepStatement(key, st, m_preparedFiles);
        kept = true;
    }
    return st;
}

Recordset EmbeddedBackend::columnsOf(const Statement &statement)
{
    const Level programStatement(m_programStatements);
    const std::shared_ptr<const Translation> translation = translate(statement.sql());
    if (translation->statements.size() != 1 || translation->statements.first().isProcedure
        || changesSchema(translation->statements.first().sql))
        return Backend::columnsOf(statement);
    // Kept as executeInBatches keeps it: the statement run later is this one.
    bool kept = false;
    sqlite3_stmt *st = preparedQuery(translation->statements.first().sql, kept);
    if (!st)
        return Backend::columnsOf(statement);
    const StatementUse guard(st, kept);
    Recordset::Builder columns;
    columns.setColumns(columnTableOf(st, kept).columns);
    return columns.finish();
}

void EmbeddedBackend::executeInBatches(const Statement &statement, int batchRows, const std::function<void(const Recordset &)> &batch,
                                       int firstBatchRows)
{
    const Level programStatement(m_programStatements);
    const std::shared_ptr<const Translation> translation = translate(statement.sql());
    const QVector<SqlValue> &values = statement.values();
    if (translation->statements.size() == 1 && translation->statements.first().isProcedure && values.size() == translation->placeholderCount) {
        if (!callProcedureInBatches(translation->statements.first(), values, firstBatchRows, batchRows, batch))
            batch(execute(statement));
        return;
    }
    if (translation->statements.size() != 1 || values.size() != translation->placeholderCount
        || changesSchema(translation->statements.first().sql)) {
        batch(execute(statement));
        return;
    }
    const TranslatedStatement &t = translation->statements.first();
    // A second reading of the text while a batch is handed over prepares its own.
    bool keep = false;
    sqlite3_stmt *st = preparedQuery(t.sql, keep);
    if (!st) {
        batch(execute(statement));  // several statements, or one that changes data: run whole
        return;
    }
    StatementUse guard(st, keep);
    const int n = sqlite3_bind_parameter_count(st);
    if (n != t.valueIndexes.size())
        throw DbError(QStringLiteral("The statement expects %1 values but was given %2.").arg(n).arg(t.valueIndexes.size()));
    for (int i = 0; i < n; ++i)
        bind(st, i + 1, values[t.valueIndexes[i]]);
    m_timedOut = false;
    m_clock.start();
    stepInBatches(st, firstBatchRows, batchRows, batch);
}

bool EmbeddedBackend::callProcedureInBatches(const TranslatedStatement &call, const QVector<SqlValue> &values, int firstBatchRows,
                                             int batchRows, const std::function<void(const Recordset &)> &batch)
{
    const std::shared_ptr<const Routine> routine = m_routines.procedure(call.database, call.procedure);
    if (!routine || routine->nativeProcedure || m_savepoints >= kMaxRoutineNesting)
        return false;
    auto found = m_streamedBodies.find(routine.get());
    if (found == m_streamedBodies.end()) {
        StreamedBody body;
        body.routine = routine;
        const QByteArray utf8 = routine->body.toUtf8();
        const char *begin = utf8.constData();
        const char *end = begin + utf8.size();
        sqlite3_stmt *st = nullptr;
        const char *tail = nullptr;
        if (sqlite3_prepare_v3(m_db, begin, int(end - begin), SQLITE_PREPARE_PERSISTENT, &st, &tail) != SQLITE_OK)
            return false;  // the whole run reports it
        while (tail && tail < end && isBlank(static_cast<unsigned char>(*tail)))
            ++tail;
        if (st && (!tail || tail >= end) && sqlite3_column_count(st) > 0 && sqlite3_stmt_readonly(st)) {
            body.argumentIndexes = argumentIndexes(st, routine->parameters);
            body.statement = st;
        } else {
            sqlite3_finalize(st);
        }
        found = m_streamedBodies.insert(routine.get(), body);
    }
    sqlite3_stmt *st = found->statement;
    // A second reading of the same procedure while a batch is handed over runs whole.
    if (!st || sqlite3_stmt_busy(st))
        return false;
    QVector<SqlValue> arguments;
    arguments.reserve(call.arguments.size());
    for (const TranslatedStatement::Argument &a : call.arguments)
        arguments.push_back(a.placeholder >= 0 ? values[a.placeholder] : a.literal);
    const QVector<SqlValue> complete = routine->completeArguments(arguments);
    const QVector<int> indexes = found->argumentIndexes;
    StatementUse reset(st, true);
    bindArguments(st, indexes, complete);
    restartCommandClock(m_savepoints, m_clock, m_timedOut);
    // What the body calls counts as run by a procedure, as in callProcedure.
    const Level level(m_savepoints);
    stepInBatches(st, firstBatchRows, batchRows, batch);
    return true;
}

void EmbeddedBackend::stepInBatches(sqlite3_stmt *st, int firstBatchRows, int batchRows, const std::function<void(const Recordset &)> &batch)
{
    batchRows = std::max(1, batchRows);
    int limit = firstBatchRows > 0 ? firstBatchRows : batchRows;
    giveWayToSaves(st);
    int rc = sqlite3_step(st);
    const int columns = sqlite3_column_count(st);
    std::shared_ptr<const Recordset::Columns> table;
    QVarLengthArray<char, 64> computed(columns, 0);  // 1 for a column without a declared type
    for (;;) {
        Recordset::Builder builder;
        if (!table) {
            const ColumnTable made = columnTableOf(st, false);
            table = made.columns;
            std::copy(made.computed.cbegin(), made.computed.cend(), computed.begin());
        }
        builder.setColumns(table);
        // As a whole result: a computed column whose values in the batch are all stored date-times.
        QVarLengthArray<char, 64> dates(computed);
        int rows = 0;
        for (; rc == SQLITE_ROW && rows < limit; rc = sqlite3_step(st), ++rows) {
            for (int c = 0; c < columns; ++c) {
                sqlite3_value *v = sqlite3_column_value(st, c);
                switch (sqlite3_value_type(v)) {
                case SQLITE_INTEGER:
                    builder.addInteger(sqlite3_value_int64(v));
                    dates[c] = 0;
                    break;
                case SQLITE_FLOAT:
                    builder.addReal(sqlite3_value_double(v));
                    dates[c] = 0;
                    break;
                case SQLITE_NULL:
                    builder.addNull();
                    break;
                default: {
                    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
                    const int bytes = sqlite3_value_bytes(v);
                    if (dates[c] == 1 || dates[c] == 2)
                        dates[c] = looksStoredDateTime(text, bytes) ? 2 : 0;
                    builder.addText(text, bytes);
                    break;
                }
                }
            }
            builder.endRow();
        }
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            fail(rc);
        for (int c = 0; c < columns; ++c)
            if (dates[c] == 2)
                builder.setColumnType(c, Recordset::ColumnType::DateTime);
        if (rows > 0 || rc == SQLITE_DONE)
            batch(builder.finish());
        if (rc == SQLITE_DONE)
            return;
        limit = batchRows;
        m_clock.start();  // the time limit is the engine's, not the caller's work on a batch
    }
}

void EmbeddedBackend::addRoutineFolder(const QString &root)
{
    m_routineRoots.prepend(root);
    rebuildRoutines();
}

void EmbeddedBackend::rebuildRoutines()
{
    // The functions are registered again from their files: what the old ones kept prepared goes.
    for (const auto &f : m_functions) {
        for (sqlite3_stmt *st : f->idle)
            sqlite3_finalize(st);
        f->idle.clear();
        f->retired = true;
    }
    m_routines = RoutineCatalog();
    for (const QString &r : std::as_const(m_routineRoots))
        m_routines.addRoot(r);
    registerFunctions();
}

Recordset EmbeddedBackend::callProcedure(const QString &database, const QString &name, const QVector<SqlValue> &arguments,
                                         const QString &writtenName)
{
    // A C++ procedure that says what it runs runs nothing else: what it writes is read from those.
    if (!m_nativeRuns.isEmpty() && !m_nativeRuns.last().isEmpty() && !m_nativeRuns.last().contains(name, Qt::CaseInsensitive)
        && !m_nativeRuns.last().contains(name.section(u'.', 0, 0), Qt::CaseInsensitive))
        throw DbError(QStringLiteral("The procedure %1 is not among those its caller runs (%2).").arg(name, m_nativeRuns.last().join(QLatin1String(", "))));
    const std::shared_ptr<const Routine> routine = m_routines.procedure(database, name);
    if (!routine && m_routines.hasModes(database, name)) {
        // A procedure that answers in a different shape per mode (its first argument): one file per
        // mode, "<name>.<mode>.sql". A mode it does not know answers nothing.
        const SqlValue first = arguments.value(0);
        const QString mode = first.kind() == SqlValue::Kind::Text ? first.textValue().trimmed() : first.render();
        const QString variant = name + u'.' + mode;
        if (!m_routines.procedure(database, variant))
            return Recordset();
        return callProcedure(database, variant, arguments, writtenName);
    }
    if (!routine)
        throw DbError(QStringLiteral("Could not find stored procedure '%1'.").arg(writtenName.isEmpty() ? name : writtenName));
    const QVector<SqlValue> complete = routine->completeArguments(arguments);

    if (m_savepoints >= kMaxRoutineNesting)
        throw DbError(kNestingExceeded);
    restartCommandClock(m_savepoints, m_clock, m_timedOut);
    const Level level(m_savepoints);
    // A body known to be one statement that changes nothing has nothing a savepoint could undo.
    if (!routine->nativeProcedure) {
        const auto prepared = m_bodyCache.constFind(routine.get());
        if (prepared != m_bodyCache.constEnd() && prepared->singleRead)
            return runWithArguments(routine, complete);
    }
    // A procedure that writes, called outside a transaction, takes the write lock when it starts (as
    // the program's own transactions do): a savepoint would begin deferred, read under a shared lock,
    // then wait with it for a writer that waits for it.
    const bool own = sqlite3_get_autocommit(m_db) && routineWrites(routine);
    const QByteArray savepoint = "routine" + QByteArray::number(m_savepoints);
    exec(own ? "BEGIN IMMEDIATE" : QByteArray("SAVEPOINT " + savepoint).constData());
    try {
        Recordset result;
        if (routine->nativeProcedure) {
            m_nativeRuns.push_back(routine->runs);
            const auto ran = qScopeGuard([this] { m_nativeRuns.pop_back(); });
            result = routine->nativeProcedure(*this, complete);
        } else {
            result = runWithArguments(routine, complete);
        }
        exec(own ? "COMMIT" : QByteArray("RELEASE " + savepoint).constData());
        return result;
    } catch (...) {
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, own ? "ROLLBACK" : QByteArray("ROLLBACK TO " + savepoint + "; RELEASE " + savepoint).constData(), nullptr,
                         nullptr, nullptr);
        throw;
    }
}

bool EmbeddedBackend::routineWrites(const std::shared_ptr<const Routine> &routine)
{
    auto found = m_routineWrites.constFind(routine.get());
    if (found == m_routineWrites.constEnd()) {
        // Read as the server backend reads a procedure it sends; a C++ one that does not say what
        // it runs is taken to write.
        const auto written = routine->nativeProcedure ? procedureWrites(m_routines, routine->database, routine->name)
                                                      : readTables(routine->body, SqlDialect::Engine);
        found = m_routineWrites.insert(routine.get(), {routine, !written || !written->isEmpty()});
    }
    return found->second;
}


void EmbeddedBackend::bindArguments(sqlite3_stmt *st, const QVector<int> &indexes, const QVector<SqlValue> &arguments)
{
    for (int k = 0; k < indexes.size(); ++k)
        bind(st, k + 1, arguments[indexes[k]]);
}

Recordset EmbeddedBackend::runWithArguments(const std::shared_ptr<const Routine> &routine, const QVector<SqlValue> &arguments)
{
    Recordset result;
    bool haveRows = false;
    qint64 affected = 0;
    bool kept = false;  // the body's statements were prepared on an earlier run
    auto runOne = [&](sqlite3_stmt *st, const QVector<int> &indexes, bool guard) {
        bindArguments(st, indexes, arguments);
        Recordset r = stepAll(st, kept);
        if (r.fieldCount() > 0) {
            if (!guard) {
                result = r;
                haveRows = true;
            }
        } else {
            affected += r.recordsAffected();
        }
    };
    struct Reset {
        QVector<sqlite3_stmt *> statements;
        bool finalize = true;
        ~Reset()
        {
            for (sqlite3_stmt *st : statements) {
                if (finalize) {
                    sqlite3_finalize(st);
                } else {
                    sqlite3_reset(st);
                    sqlite3_clear_bindings(st);
                }
            }
        }
    };

    // A body run before: its statements are prepared already.
    if (auto cached = m_bodyCache.constFind(routine.get()); cached != m_bodyCache.constEnd()) {
        Reset reset{cached->statements, false};
        kept = true;
        for (int k = 0; k < cached->statements.size(); ++k)
            runOne(cached->statements[k], cached->argumentIndexes[k], cached->guards[k]);
    } else {
        // Prepared one by one as they run, since a statement may stand on a table an earlier one made.
        Reset reset;
        PreparedBody body;
        body.routine = routine;
        const QByteArray utf8 = routine->body.toUtf8();
        const char *p = utf8.constData();
        const char *end = p + utf8.size();
        while (p < end) {
            sqlite3_stmt *st = nullptr;
            const char *tail = nullptr;
            const int rc = sqlite3_prepare_v3(m_db, p, int(end - p), SQLITE_PREPARE_PERSISTENT, &st, &tail);
            if (rc != SQLITE_OK)
                fail(rc);
            if (!st) {
                p = tail;
                continue;
            }
            reset.statements.push_back(st);
            if (controlsTransaction(p, tail))
                throw DbError(QStringLiteral("A procedure cannot begin, commit or roll back a transaction."));
            body.argumentIndexes.push_back(argumentIndexes(st, routine->parameters));
            body.guards.push_back(isGuard(st));
            runOne(st, body.argumentIndexes.last(), body.guards.last());
            sqlite3_reset(st);
            p = tail;
        }
        body.statements = reset.statements;
        body.singleRead = body.statements.size() == 1 && sqlite3_stmt_readonly(body.statements.first());
        m_bodyCache.insert(routine.get(), body);
        reset.finalize = false;
    }
    if (haveRows)
        return result;
    Recordset::Builder b;
    b.setRecordsAffected(affected);
    return b.finish();
}

// A table's columns: folded name -> declared type, and "*" -> the names in order; none when there is
// no such table.
QHash<QString, QString> EmbeddedBackend::columnTypes(const QString &database, const QString &table)
{
    sqlite3_stmt *st = nullptr;
    const char *sql = database.isEmpty() ? "SELECT name, type FROM pragma_table_info(?1)"
                                         : "SELECT name, type FROM pragma_table_info(?1, ?2)";
    if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) != SQLITE_OK)
        return {};
    const QByteArray t = table.toUtf8();
    const QByteArray d = database.toUtf8();
    sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    if (!database.isEmpty())
        sqlite3_bind_text(st, 2, d.constData(), int(d.size()), SQLITE_TRANSIENT);
    QHash<QString, QString> columns;
    QStringList order;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const QString name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        const QString type = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1))).toUpper();
        columns.insert(name.toCaseFolded(), type);
        order.push_back(name);
    }
    sqlite3_finalize(st);
    if (!columns.isEmpty())
        columns.insert(QStringLiteral("*"), order.join(u','));
    return columns;
}

QString EmbeddedBackend::declaredType(const QString &database, const QString &table, const QString &column)
{
    const QString key = (database + u'/' + table).toCaseFolded();
    if (m_temporaryTablesReading && table.startsWith(u'#') && !m_temporaryTablesReading->contains(key))
        m_temporaryTablesReading->push_back(key);
    auto found = m_columnTypes.constFind(key);
    if (found == m_columnTypes.constEnd()) {
        QHash<QString, QString> columns = columnTypes(database, table);
        if (columns.isEmpty())
            return {};
        found = m_columnTypes.insert(key, std::move(columns));
    }
    return found->value(column.toCaseFolded());
}

void EmbeddedBackend::callFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    auto *slot = static_cast<FunctionSlot *>(sqlite3_user_data(ctx));
    static thread_local int nesting = 0;
    struct Nesting {
        Nesting() { ++nesting; }
        ~Nesting() { --nesting; }
    } nested;
    try {
        if (nesting > kMaxRoutineNesting)
            throw DbError(kNestingExceeded);
        QVector<SqlValue> given;
        given.reserve(argc);
        for (int k = 0; k < argc; ++k)
            given.push_back(valueOf(argv[k]));
        const QVector<SqlValue> arguments = slot->routine->completeArguments(given);
        if (slot->routine->nativeFunction) {
            resultOf(ctx, slot->routine->nativeFunction(arguments));
            return;
        }
        EmbeddedBackend *b = slot->backend;
        sqlite3_stmt *st = slot->statement;
        bool own = false;
        if (!st || sqlite3_stmt_busy(st)) {
            const QByteArray body = slot->routine->body.toUtf8();
            sqlite3_stmt *fresh = nullptr;
            if (sqlite3_prepare_v3(b->m_db, body.constData(), int(body.size()), SQLITE_PREPARE_PERSISTENT, &fresh, nullptr) != SQLITE_OK || !fresh) {
                sqlite3_finalize(fresh);
                throw DbError(QStringLiteral("The function '%1' cannot be prepared: %2").arg(slot->routine->name, QString::fromUtf8(sqlite3_errmsg(b->m_db))));
            }
            if (!st)
                slot->statement = st = fresh;
            else {
                st = fresh;
                own = true;
            }
        }
        StatementUse reset(st, !own);
        b->bindArguments(st, argumentIndexes(st, slot->routine->parameters), arguments);
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW)
            sqlite3_result_value(ctx, sqlite3_column_value(st, 0));
        else if (rc == SQLITE_DONE)
            sqlite3_result_null(ctx);
        else
            throw DbError(QString::fromUtf8(sqlite3_errmsg(b->m_db)));
    } catch (const DbError &e) {
        const QByteArray utf8 = e.description().toUtf8();
        sqlite3_result_error(ctx, utf8.constData(), int(utf8.size()));
    } catch (const std::exception &e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

// A table-valued function written in SQL: an eponymous virtual table whose rows are those of the
// function's statement, its parameters hidden columns given by equality (`FROM fn_X(?)`, or
// `fn_X(t.col)` after the table that names the value), as the server's inline table functions are.
struct RoutineTableModule {
    struct Table {
        sqlite3_vtab base;
        EmbeddedBackend::FunctionSlot *slot;
        int columns;
    };
    struct Cursor {
        sqlite3_vtab_cursor base;
        sqlite3_stmt *st;  // taken from the function's idle statements while the cursor reads
        bool eof;
        sqlite3_int64 row;
        QVector<SqlValue> arguments;
    };

    static int fail(sqlite3_vtab *vt, const QString &message)
    {
        sqlite3_free(vt->zErrMsg);
        vt->zErrMsg = sqlite3_mprintf("%s", message.toUtf8().constData());
        return SQLITE_ERROR;
    }

    // The declared columns counted at the top level (a type's length has commas of its own).
    static int countColumns(const QString &columns)
    {
        int depth = 0;
        int count = columns.trimmed().isEmpty() ? 0 : 1;
        for (const QChar ch : columns) {
            if (ch == u'(')
                ++depth;
            else if (ch == u')')
                --depth;
            else if (ch == u',' && depth == 0)
                ++count;
        }
        return count;
    }

    static int connect(sqlite3 *db, void *aux, int, const char *const *, sqlite3_vtab **out, char **error)
    {
        auto *slot = static_cast<EmbeddedBackend::FunctionSlot *>(aux);
        QString schema = QStringLiteral("CREATE TABLE x(") + slot->routine->tableColumns;
        for (const RoutineParameter &p : slot->routine->parameters)
            schema += QStringLiteral(", \"%1\" HIDDEN").arg(p.name.mid(1));
        schema += u')';
        const int rc = sqlite3_declare_vtab(db, schema.toUtf8().constData());
        if (rc != SQLITE_OK) {
            *error = sqlite3_mprintf("The function '%s' declares columns that cannot be read.", slot->routine->name.toUtf8().constData());
            return rc;
        }
        auto *table = new Table{};
        table->slot = slot;
        table->columns = countColumns(slot->routine->tableColumns);
        *out = &table->base;
        return SQLITE_OK;
    }

    static int disconnect(sqlite3_vtab *vt)
    {
        sqlite3_free(vt->zErrMsg);
        delete reinterpret_cast<Table *>(vt);
        return SQLITE_OK;
    }

    // Every parameter without a default must be given by equality; the plan that gives them is cheap.
    static int bestIndex(sqlite3_vtab *vt, sqlite3_index_info *info)
    {
        const auto *table = reinterpret_cast<Table *>(vt);
        const QVector<RoutineParameter> &parameters = table->slot->routine->parameters;
        QVector<int> given(parameters.size(), -1);
        for (int i = 0; i < info->nConstraint; ++i) {
            const auto &c = info->aConstraint[i];
            const int p = c.iColumn - table->columns;
            if (p >= 0 && p < parameters.size() && c.op == SQLITE_INDEX_CONSTRAINT_EQ && c.usable)
                given[p] = i;
        }
        int mask = 0;
        int argument = 0;
        for (int p = 0; p < parameters.size(); ++p) {
            if (given[p] >= 0) {
                info->aConstraintUsage[given[p]].argvIndex = ++argument;
                info->aConstraintUsage[given[p]].omit = 1;
                mask |= 1 << p;
            } else if (!parameters[p].hasDefault) {
                return SQLITE_CONSTRAINT;
            }
        }
        info->idxNum = mask;
        info->estimatedCost = 10;
        info->estimatedRows = 25;
        return SQLITE_OK;
    }

    static int open(sqlite3_vtab *, sqlite3_vtab_cursor **out)
    {
        auto *cursor = new Cursor{};
        cursor->eof = true;
        *out = &cursor->base;
        return SQLITE_OK;
    }

    // Hands the cursor's statement back, reset so that it holds no read.
    static void release(Cursor *cursor)
    {
        if (!cursor->st)
            return;
        EmbeddedBackend::FunctionSlot *slot = reinterpret_cast<Table *>(cursor->base.pVtab)->slot;
        sqlite3_reset(cursor->st);
        sqlite3_clear_bindings(cursor->st);
        if (slot->retired)
            sqlite3_finalize(cursor->st);
        else
            slot->idle.push_back(cursor->st);
        cursor->st = nullptr;
    }

    static int close(sqlite3_vtab_cursor *cur)
    {
        auto *cursor = reinterpret_cast<Cursor *>(cur);
        release(cursor);
        delete cursor;
        return SQLITE_OK;
    }

    static int step(Cursor *cursor)
    {
        const int rc = sqlite3_step(cursor->st);
        if (rc == SQLITE_ROW) {
            ++cursor->row;
            return SQLITE_OK;
        }
        cursor->eof = true;
        if (rc == SQLITE_DONE) {
            release(cursor);
            return SQLITE_OK;
        }
        const int result = fail(cursor->base.pVtab, QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(cursor->st))));
        release(cursor);
        return result;
    }

    static int filter(sqlite3_vtab_cursor *cur, int mask, const char *, int argc, sqlite3_value **argv)
    {
        auto *cursor = reinterpret_cast<Cursor *>(cur);
        auto *table = reinterpret_cast<Table *>(cur->pVtab);
        EmbeddedBackend::FunctionSlot *slot = table->slot;
        release(cursor);
        cursor->eof = false;
        cursor->row = 0;
        try {
            QVector<SqlValue> given;
            int a = 0;
            for (int p = 0; p < slot->routine->parameters.size(); ++p) {
                if (mask & (1 << p))
                    given.push_back(a < argc ? valueOf(argv[a++]) : SqlValue::null());
                else
                    given.push_back(slot->routine->parameters[p].defaultValue);
            }
            cursor->arguments = slot->routine->completeArguments(given);
            EmbeddedBackend *b = slot->backend;
            if (!slot->idle.empty()) {
                cursor->st = slot->idle.back();
                slot->idle.pop_back();
            } else {
                const QByteArray body = slot->routine->body.toUtf8();
                sqlite3_stmt *fresh = nullptr;
                if (sqlite3_prepare_v3(b->m_db, body.constData(), int(body.size()), SQLITE_PREPARE_PERSISTENT, &fresh, nullptr) != SQLITE_OK
                    || !fresh) {
                    sqlite3_finalize(fresh);
                    throw DbError(QStringLiteral("The function '%1' cannot be prepared: %2")
                                      .arg(slot->routine->name, QString::fromUtf8(sqlite3_errmsg(b->m_db))));
                }
                cursor->st = fresh;
            }
            b->bindArguments(cursor->st, argumentIndexes(cursor->st, slot->routine->parameters), cursor->arguments);
        } catch (const DbError &e) {
            cursor->eof = true;
            return fail(cur->pVtab, e.description());
        }
        return step(cursor);
    }

    static int next(sqlite3_vtab_cursor *cur) { return step(reinterpret_cast<Cursor *>(cur)); }

    static int eof(sqlite3_vtab_cursor *cur) { return reinterpret_cast<Cursor *>(cur)->eof ? 1 : 0; }

    static int column(sqlite3_vtab_cursor *cur, sqlite3_context *ctx, int i)
    {
        auto *cursor = reinterpret_cast<Cursor *>(cur);
        const auto *table = reinterpret_cast<Table *>(cur->pVtab);
        if (i < table->columns) {
            sqlite3_result_value(ctx, sqlite3_column_value(cursor->st, i));
            return SQLITE_OK;
        }
        resultOf(ctx, cursor->arguments.value(i - table->columns));
        return SQLITE_OK;
    }

    static int rowid(sqlite3_vtab_cursor *cur, sqlite3_int64 *out)
    {
        *out = reinterpret_cast<Cursor *>(cur)->row;
        return SQLITE_OK;
    }

    static const sqlite3_module *module()
    {
        static const sqlite3_module m = [] {
            sqlite3_module x{};
            x.iVersion = 0;
            x.xCreate = nullptr;  // eponymous only
            x.xConnect = &connect;
            x.xBestIndex = &bestIndex;
            x.xDisconnect = &disconnect;
            x.xDestroy = &disconnect;
            x.xOpen = &open;
            x.xClose = &close;
            x.xFilter = &filter;
            x.xNext = &next;
            x.xEof = &eof;
            x.xColumn = &column;
            x.xRowid = &rowid;
            return x;
        }();
        return &m;
    }
};

void EmbeddedBackend::registerFunctions()
{
    m_routineNames.clear();
    for (const std::shared_ptr<const Routine> &routine : m_routines.functions())
        m_routineNames.insert(routine->name.toUtf8().toLower());
    for (const std::shared_ptr<const Routine> &routine : m_routines.functions()) {
        auto slot = std::make_unique<FunctionSlot>();
        slot->backend = this;
        slot->routine = routine;
        const QByteArray name = routine->name.toUtf8();
        if (!routine->tableColumns.isEmpty()) {
            if (sqlite3_create_module_v2(m_db, name.constData(), RoutineTableModule::module(), slot.get(), nullptr) != SQLITE_OK)
                throw DbError(QStringLiteral("The function '%1' cannot be registered.").arg(routine->name));
            m_functions.push_back(std::move(slot));
            continue;
        }
        if (sqlite3_create_function_v2(m_db, name.constData(), -1, SQLITE_UTF8, slot.get(), &EmbeddedBackend::callFunction, nullptr,
                                       nullptr, nullptr) != SQLITE_OK)
            throw DbError(QStringLiteral("The function '%1' cannot be registered.").arg(routine->name));
        m_functions.push_back(std::move(slot));
    }
}

} // namespace db
