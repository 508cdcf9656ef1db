// Opening the embedded databases: the folder and its files, each file's schema and upgrades, the
// catalog that attaches them, and what a killed process left behind.
#include "EmbeddedBackend.h"

#include "DbError.h"
#include "Routines.h"
#include "ServerFunctions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QScopeGuard>
#include <QtEndian>

#include <sqlite3.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <mutex>
#include <utility>

namespace db {

namespace {

// A database file is the hospital's ledger: readable by the account that runs the program only.
void restrictToOwner(const QString &path)
{
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

bool makeOwnerOnlyFolder(const QString &folder)
{
    QStringList missing;
    for (QString path = QDir(folder).absolutePath(); !QFileInfo::exists(path); path = QFileInfo(path).absolutePath()) {
        missing.prepend(path);
        if (QDir(path).isRoot())
            break;
    }
    for (const QString &path : std::as_const(missing)) {
        if (!QDir().mkdir(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner) && !QFileInfo(path).isDir())
            return false;
    }
    return QFileInfo(folder).isDir();
}

namespace {

// How long the opening waits for a file another program holds (a save, a report's step).
constexpr int kOpeningWaitMs = 10000;

// The system's error of the last write, truncation, sync or opening of a file the system refused
// this thread: the engine reads the system's error only after it has rolled the transaction back,
// which may overwrite it (a file grown past the size limit then reads as a bare I/O error).
thread_local int refusedFileErrno = 0;

// A file of the engine's, its calls passed on to the default file system's, its refused ones noted.
struct NotedFile {
    sqlite3_file base;
    sqlite3_file *real;  // the default file system's, right after this
};

sqlite3_file *realOf(sqlite3_file *f) { return reinterpret_cast<NotedFile *>(f)->real; }

int noted(int rc)
{
    if ((rc & 0xff) != SQLITE_OK && errno != 0)
        refusedFileErrno = errno;
    return rc;
}

const sqlite3_io_methods *notedMethods(const sqlite3_io_methods *real)
{
    // One table for the default file system's methods (it has one per kind of file: a table each).
    static std::mutex lock;
    static QHash<const sqlite3_io_methods *, sqlite3_io_methods *> tables;
    const std::lock_guard<std::mutex> held(lock);
    if (sqlite3_io_methods *known = tables.value(real))
        return known;
    auto *m = new sqlite3_io_methods(*real);
    m->xClose = [](sqlite3_file *f) {
        sqlite3_file *r = realOf(f);
        const int rc = r->pMethods->xClose(r);
        f->pMethods = nullptr;
        return rc;
    };
    m->xRead = [](sqlite3_file *f, void *b, int n, sqlite3_int64 o) { return realOf(f)->pMethods->xRead(realOf(f), b, n, o); };
    m->xWrite = [](sqlite3_file *f, const void *b, int n, sqlite3_int64 o) {
        errno = 0;
        return noted(realOf(f)->pMethods->xWrite(realOf(f), b, n, o));
    };
    m->xTruncate = [](sqlite3_file *f, sqlite3_int64 size) {
        errno = 0;
        return noted(realOf(f)->pMethods->xTruncate(realOf(f), size));
    };
    m->xSync = [](sqlite3_file *f, int flags) {
        errno = 0;
        return noted(realOf(f)->pMethods->xSync(realOf(f), flags));
    };
    m->xFileSize = [](sqlite3_file *f, sqlite3_int64 *size) { return realOf(f)->pMethods->xFileSize(realOf(f), size); };
    m->xLock = [](sqlite3_file *f, int level) { return realOf(f)->pMethods->xLock(realOf(f), level); };
    m->xUnlock = [](sqlite3_file *f, int level) { return realOf(f)->pMethods->xUnlock(realOf(f), level); };
    m->xCheckReservedLock = [](sqlite3_file *f, int *out) { return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out); };
    m->xFileControl = [](sqlite3_file *f, int op, void *arg) { return realOf(f)->pMethods->xFileControl(realOf(f), op, arg); };
    m->xSectorSize = [](sqlite3_file *f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); };
    m->xDeviceCharacteristics = [](sqlite3_file *f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); };
    if (real->iVersion >= 2) {
        m->xShmMap = [](sqlite3_file *f, int page, int size, int extend, void volatile **out) {
            return realOf(f)->pMethods->xShmMap(realOf(f), page, size, extend, out);
        };
        m->xShmLock = [](sqlite3_file *f, int offset, int n, int flags) { return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags); };
        m->xShmBarrier = [](sqlite3_file *f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); };
        m->xShmUnmap = [](sqlite3_file *f, int remove) { return realOf(f)->pMethods->xShmUnmap(realOf(f), remove); };
    }
    if (real->iVersion >= 3) {
        m->xFetch = [](sqlite3_file *f, sqlite3_int64 o, int n, void **out) { return realOf(f)->pMethods->xFetch(realOf(f), o, n, out); };
        m->xUnfetch = [](sqlite3_file *f, sqlite3_int64 o, void *p) { return realOf(f)->pMethods->xUnfetch(realOf(f), o, p); };
    }
    tables.insert(real, m);
    return m;
}

// The engine creates the super-journal of a commit over several files readable by everyone, unlike
// the files themselves: the default file system, but a super-journal it creates is the owner's alone.
// Every refusal of a file's write, sync or opening is noted as it happens (refusedFileErrno).
sqlite3_vfs *ownerOnlyFileSystem()
{
    static sqlite3_vfs vfs = [] {
        sqlite3_vfs *base = sqlite3_vfs_find(nullptr);
        sqlite3_vfs v = *base;
        v.pNext = nullptr;
        v.zName = "billing-owner-only";
        v.pAppData = base;
        v.szOsFile = int(sizeof(NotedFile)) + base->szOsFile;
        v.xOpen = [](sqlite3_vfs *self, const char *name, sqlite3_file *file, int flags, int *outFlags) {
            auto *b = static_cast<sqlite3_vfs *>(self->pAppData);
            auto *f = reinterpret_cast<NotedFile *>(file);
            f->real = reinterpret_cast<sqlite3_file *>(f + 1);
            f->base.pMethods = nullptr;
            errno = 0;
            const int rc = noted(b->xOpen(b, name, f->real, flags, outFlags));
            if (f->real->pMethods)
                f->base.pMethods = notedMethods(f->real->pMethods);
            if (rc == SQLITE_OK && name && (flags & SQLITE_OPEN_SUPER_JOURNAL))
                ::chmod(name, S_IRUSR | S_IWUSR);
            return rc;
        };
        v.xDelete = [](sqlite3_vfs *self, const char *name, int syncDir) {
            auto *b = static_cast<sqlite3_vfs *>(self->pAppData);
            return b->xDelete(b, name, syncDir);
        };
        v.xAccess = [](sqlite3_vfs *self, const char *name, int flags, int *out) {
            auto *b = static_cast<sqlite3_vfs *>(self->pAppData);
            return b->xAccess(b, name, flags, out);
        };
        v.xFullPathname = [](sqlite3_vfs *self, const char *name, int n, char *out) {
            auto *b = static_cast<sqlite3_vfs *>(self->pAppData);
            return b->xFullPathname(b, name, n, out);
        };
        return v;
    }();
    static const bool registered = sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
    return registered ? &vfs : nullptr;
}

// The name of the super-journal a database's journal names at its end, as the engine writes it;
// empty when it names none (a journal of one file, or one zeroed after its commit).
QString superJournalNamedBy(const QString &journal)
{
    QFile f(journal);
    const qint64 size = f.size();
    if (size < 16 || !f.open(QIODevice::ReadOnly) || !f.seek(size - 16))
        return {};
    const QByteArray tail = f.read(16);
    static const unsigned char magic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    if (tail.size() != 16 || std::memcmp(tail.constData() + 8, magic, 8) != 0)
        return {};
    const quint32 length = qFromBigEndian<quint32>(tail.constData());
    if (length == 0 || qint64(length) > size - 16 || !f.seek(size - 16 - length))
        return {};
    return QFileInfo(QString::fromUtf8(f.read(length))).fileName();
}

// Why a database file could not be read, in words a clerk can pass on: the engine's message, and
// what it means when a journal left by an interrupted save cannot be rolled back.
// A file another program kept busy past the opening's wait: in use, not damaged.
QString busyFileText(const QString &database, const QString &path)
{
    return QStringLiteral("Cannot open database \"%1\": another program (a station saving, a report, billing-db check or an "
                          "upgrade) kept the file '%2' busy for %3 seconds. The file is not damaged and nothing was changed; "
                          "try again in a moment.")
        .arg(database, QDir::toNativeSeparators(path))
        .arg(kOpeningWaitMs / 1000);
}

[[noreturn]] void failReading(sqlite3 *db, int rc)
{
    const char *path = sqlite3_db_filename(db, "main");
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
        throw DbError(busyFileText(QFileInfo(QString::fromUtf8(path ? path : "")).completeBaseName(), QString::fromUtf8(path ? path : "")), rc);
    QString message = QStringLiteral("Cannot read the database file '%1': %2")
                          .arg(QDir::toNativeSeparators(QString::fromUtf8(path ? path : "")), QString::fromUtf8(sqlite3_errmsg(db)));
    if (rc == SQLITE_READONLY_ROLLBACK || rc == SQLITE_READONLY_RECOVERY)
        message += QStringLiteral(" (a save was interrupted, and its journal cannot be rolled back because the file cannot be written)");
    if ((rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB)
        message += QStringLiteral(". The file is damaged or is not one of the program's databases; nothing was changed: have the "
                                  "administrator restore it from the last backup");
    throw DbError(message, rc);
}

// One value of a statement on a file that was just opened; any failure is reported, never taken
// for an empty database.
int singleInteger(sqlite3 *db, const char *sql, bool *any = nullptr)
{
    sqlite3_stmt *st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        failReading(db, sqlite3_extended_errcode(db));
    }
    rc = sqlite3_step(st);
    const int value = rc == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
    if (any)
        *any = rc == SQLITE_ROW;
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        failReading(db, sqlite3_extended_errcode(db));
    return value;
}

int userVersion(sqlite3 *db) { return singleInteger(db, "PRAGMA user_version"); }

// The identity of a folder's files is the engine's application number in each file's header: the
// same in the six files of one folder, 0 in a file made before folders had one.
int fileIdentity(sqlite3 *db) { return singleInteger(db, "PRAGMA application_id"); }

// The files that do not hold the identity most of them hold (the first file's on a tie).
QStringList filesOfAnotherFolder(const QStringList &names, const QList<int> &identities)
{
    int folder = 0;
    qsizetype most = 0;
    for (const int identity : identities)
        if (identities.count(identity) > most) {
            folder = identity;
            most = identities.count(identity);
        }
    QStringList other;
    for (qsizetype k = 0; k < names.size(); ++k)
        if (identities.value(k) != folder)
            other.push_back(names[k]);
    return other;
}

// A folder refused because some of its six files are missing, emptied or another folder's.
// `misplaced`: each a file and the database it holds instead ("Medicare.sqlite holds the Billing database").
QString incompleteFolderText(const QString &folder, const QStringList &missing, const QStringList &emptied, const QStringList &foreign,
                             const QStringList &sound, const QStringList &misplaced = {})
{
    const auto listed = [](const QStringList &files, const char *one, const char *many) {
        return files.join(QLatin1String(", ")) + u' ' + QLatin1String(files.size() == 1 ? one : many);
    };
    QStringList faults;
    if (!missing.isEmpty())
        faults.push_back(listed(missing, "is missing", "are missing"));
    if (!emptied.isEmpty())
        faults.push_back(listed(emptied, "is empty (0 bytes)", "are empty (0 bytes)"));
    if (!foreign.isEmpty())
        faults.push_back(listed(foreign, "belongs to another database folder", "belong to another database folder"));
    faults += misplaced;
    QString text = QStringLiteral("The database folder '%1' is incomplete: %2").arg(QDir::toNativeSeparators(folder), faults.join(QLatin1String(" and ")));
    if (!sound.isEmpty())
        text += QStringLiteral(" beside ") + sound.join(QLatin1String(", "));
    return text + QStringLiteral(". Nothing was created or changed; have this folder's own %1 put back from the last backup, or "
                                 "name the folder that holds all six files.")
                      .arg(missing.size() + emptied.size() + foreign.size() + misplaced.size() == 1 ? QStringLiteral("file")
                                                                                                    : QStringLiteral("files"));
}

// A folder refused because files hold other databases than their names say. Where each database
// held is one whose own file holds another, the files were swapped and renaming mends them; else a
// file was copied over another, whose own data only a backup holds.
QString misplacedFilesText(const QString &folder, const QList<std::pair<QString, QString>> &misplaced)
{
    QStringList said;
    QSet<QString> moved;
    for (const auto &[file, held] : misplaced) {
        said.push_back(QStringLiteral("%1.sqlite holds the %2 database").arg(file, held));
        moved.insert(file);
    }
    bool swapped = true;
    for (const auto &entry : misplaced)
        swapped = swapped && moved.contains(entry.second);
    if (!swapped)
        return incompleteFolderText(folder, {}, {}, {}, {}, said);
    QStringList renames;
    for (const auto &[file, held] : misplaced)
        renames.push_back(QStringLiteral("%1.sqlite to %2.sqlite").arg(file, held));
    return QStringLiteral("The database files of the folder '%1' are under each other's names: %2. Nothing was created or "
                          "changed; rename them after the databases they hold (%3), then open the folder again.")
        .arg(QDir::toNativeSeparators(folder), said.join(QLatin1String(" and ")), renames.join(QLatin1String(", ")));
}

// The most the program ever writes to a folder's catalog: its first page.
constexpr qint64 kCatalogSize = 4096;

QString damagedCatalogText(const QString &path, const QString &engineMessage)
{
    return QStringLiteral("The folder's catalog '%1' is damaged (%2) and is larger than the program makes it: it may be a "
                          "database file put in its place. Nothing was changed; have the administrator move it out of the "
                          "folder (the program makes a new one) and check that the folder's six database files are its own.")
        .arg(QDir::toNativeSeparators(path), engineMessage);
}

bool hasTables(sqlite3 *db)
{
    bool any = false;
    singleInteger(db, "SELECT 1 FROM sqlite_master LIMIT 1", &any);
    return any;
}

// The names of the tables a file holds, in lower case.
QSet<QString> tablesOf(sqlite3 *db)
{
    QSet<QString> names;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT lower(name) FROM sqlite_master WHERE type = 'table'", -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            names.insert(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))));
    sqlite3_finalize(st);
    return names;
}

// The names of the tables a database's first schema makes, in lower case; none without a schema.
QSet<QString> schemaTables(const QString &database, const QString &scripts)
{
    QFile file(scripts + QStringLiteral("/schema/") + database + QStringLiteral(".sql"));
    QSet<QString> names;
    if (!file.open(QIODevice::ReadOnly))
        return names;
    static const QRegularExpression table(QStringLiteral("\\bCREATE\\s+TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?[\\[\"]?(\\w+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    for (auto it = table.globalMatch(QString::fromUtf8(file.readAll())); it.hasNext();)
        names.insert(it.next().captured(1).toLower());
    return names;
}

// Each file that holds none of its own database's tables but those of another database of the
// folder (one file copied over another, or two swapped): its own database and the one it holds.
QList<std::pair<QString, QString>> filesOfAnotherDatabase(const QStringList &databases, const std::vector<sqlite3 *> &files,
                                                          const QString &scripts)
{
    QList<QSet<QString>> schemas;
    for (const QString &database : databases)
        schemas.push_back(schemaTables(database, scripts));
    QList<std::pair<QString, QString>> misplaced;
    for (qsizetype k = 0; k < databases.size(); ++k) {
        const QSet<QString> held = tablesOf(files[size_t(k)]);
        if (held.isEmpty() || schemas[k].isEmpty() || schemas[k].intersects(held))
            continue;
        qsizetype best = -1;
        qsizetype most = 0;
        for (qsizetype d = 0; d < databases.size(); ++d)
            if (const qsizetype shared = QSet<QString>(schemas[d]).intersect(held).size(); shared > most) {
                best = d;
                most = shared;
            }
        if (best >= 0)
            misplaced.push_back({databases[k], databases[best]});
    }
    return misplaced;
}

QByteArray readScript(const QString &path, const QString &database)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("Cannot read the script '%1' of database '%2'.").arg(path, database));
    return file.readAll();
}

// The upgrade scripts of a database by the version each one brings it to.
QMap<int, QString> upgradeScripts(const QString &database, const QString &scripts)
{
    QMap<int, QString> out;
    const QDir dir(scripts + QStringLiteral("/upgrades/") + database);
    for (const QString &name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files)) {
        bool ok = false;
        const int version = QFileInfo(name).completeBaseName().toInt(&ok);
        if (ok && version >= 2)
            out.insert(version, dir.filePath(name));
    }
    return out;
}

// Runs a script and sets the file's version in one transaction.
void runVersioned(sqlite3 *db, const QByteArray &script, int version, const QString &what)
{
    char *err = nullptr;
    const QByteArray wrapped = "SAVEPOINT install;\n" + script + "\n;PRAGMA user_version = " + QByteArray::number(version) + ";\nRELEASE install;";
    if (const int rc = sqlite3_exec(db, wrapped.constData(), nullptr, nullptr, &err); rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(err ? err : "unknown error");
        sqlite3_free(err);
        if (!sqlite3_get_autocommit(db))
            sqlite3_exec(db, "ROLLBACK TO install; RELEASE install;", nullptr, nullptr, nullptr);
        if ((rc & 0xff) == SQLITE_FULL)
            throw DbError(EmbeddedBackend::diskFullText(), rc);
        throw DbError(QStringLiteral("%1 failed: %2").arg(what, message), rc);
    }
}

} // namespace

int EmbeddedBackend::takeRefusedFileErrno() { return std::exchange(refusedFileErrno, 0); }

int currentSchemaVersion(const QString &database, const QString &scripts)
{
    if (!QFileInfo::exists(scripts + QStringLiteral("/schema/") + database + QStringLiteral(".sql")))
        return 0;
    const QMap<int, QString> upgrades = upgradeScripts(database, scripts);
    return upgrades.isEmpty() ? 1 : std::max(1, upgrades.lastKey());
}

int installSchema(sqlite3 *db, const QString &database, const QString &scripts, bool demo)
{
    const int target = currentSchemaVersion(database, scripts);
    int version = userVersion(db);
    if (target == 0)
        return version;
    if (version > target)
        throw DbError(QStringLiteral("The database '%1' is of version %2, newer than this program's version %3.").arg(database).arg(version).arg(target));
    if (version == target)
        return version;
    // Another program may bring the file up at the same moment: the work takes the write lock first
    // and reads the version again under it, so that one of them does it and the other finds it done.
    if (const int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); rc != SQLITE_OK) {
        if ((rc & 0xff) == SQLITE_BUSY)
            throw DbError(busyFileText(database, QString::fromUtf8(sqlite3_db_filename(db, "main"))), rc);
        throw DbError(QStringLiteral("Cannot open database \"%1\": %2").arg(database, QString::fromUtf8(sqlite3_errstr(rc))), rc);
    }
    const auto rollback = qScopeGuard([db] {
        if (!sqlite3_get_autocommit(db))
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    });
    const auto commit = [db, &database] {
        if (const int rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr); rc != SQLITE_OK)
            throw DbError((rc & 0xff) == SQLITE_FULL   ? EmbeddedBackend::diskFullText()
                          : (rc & 0xff) == SQLITE_BUSY ? busyFileText(database, QString::fromUtf8(sqlite3_db_filename(db, "main")))
                                                       : QStringLiteral("Cannot open database \"%1\": %2").arg(database, QString::fromUtf8(sqlite3_errstr(rc))),
                          rc);
    };
    version = userVersion(db);
    if (version > target)
        throw DbError(QStringLiteral("The database '%1' is of version %2, newer than this program's version %3.").arg(database).arg(version).arg(target));
    if (version == target) {
        commit();
        return version;
    }
    const QMap<int, QString> upgrades = upgradeScripts(database, scripts);
    if (version == 0) {
        if (hasTables(db))
            throw DbError(QStringLiteral("The database '%1' holds tables but no schema version; it cannot be upgraded.").arg(database));
        QByteArray script = readScript(scripts + QStringLiteral("/schema/") + database + QStringLiteral(".sql"), database);
        for (int v = 2; v <= target; ++v) {
            if (!upgrades.contains(v))
                throw DbError(QStringLiteral("The upgrade of database '%1' to version %2 is missing.").arg(database).arg(v));
            script += "\n;\n" + readScript(upgrades.value(v), database);
        }
        runVersioned(db, script, target, QStringLiteral("Creating database '%1'").arg(database));
        const QString demoPath = scripts + QStringLiteral("/demo/") + database + QStringLiteral(".sql");
        if (demo && QFileInfo::exists(demoPath))
            runVersioned(db, readScript(demoPath, database), target, QStringLiteral("Loading the demo data of '%1'").arg(database));
        commit();
        return target;
    }
    for (int v = version + 1; v <= target; ++v) {
        if (!upgrades.contains(v))
            throw DbError(QStringLiteral("The upgrade of database '%1' to version %2 is missing.").arg(database).arg(v));
        runVersioned(db, readScript(upgrades.value(v), database), v, QStringLiteral("Upgrading database '%1' to version %2").arg(database).arg(v));
    }
    commit();
    return target;
}

const QStringList &EmbeddedBackend::databaseNames()
{
    static const QStringList names = {QStringLiteral("Billing"),    QStringLiteral("Patient_Data"),
                                      QStringLiteral("Medicare"),   QStringLiteral("Build_File"),
                                      QStringLiteral("Station"),    QStringLiteral("Prepaid")};
    return names;
}

QString EmbeddedBackend::fileName(const QString &database) { return database + QStringLiteral(".sqlite"); }

std::unique_ptr<EmbeddedBackend> EmbeddedBackend::open(const QString &folder, OpenMode mode)
{
    Options options;
    options.mode = mode;
    return open(folder, options);
}

namespace {
void removeStoppedBuilds(const QString &folder);
}

std::unique_ptr<EmbeddedBackend> EmbeddedBackend::open(const QString &folder, const Options &options)
{
    // SQLite's memory statistics take one process-wide lock on every allocation, which makes
    // connections on different threads wait for each other; nothing reads them. Only possible before
    // SQLite's first use in the process; later it is refused and changes nothing.
    static std::once_flag configured;
    std::call_once(configured, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
    const QFileInfo given(folder);
    bool built = false;
    if (options.mode == OpenMode::CreateIfMissing
        && (!given.exists() || (given.isDir() && QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))))
        built = buildAside(given.exists() ? given.canonicalFilePath() : given.absoluteFilePath(), options);
    else if (given.isDir())
        removeStoppedBuilds(given.absoluteFilePath());
    auto backend = openHere(folder, options);
    backend->m_created = backend->m_created || built;
    return backend;
}

namespace {

QString buildingPrefix(const QString &target) { return QStringLiteral(".%1.creating-").arg(QFileInfo(target).fileName()); }

// Removes a folder the databases were built in: only the files and journals it can hold; the
// folder stays when anything else is in it.
void removeBuildingFolder(const QString &path)
{
    QDir dir(path);
    const QStringList made = {QStringLiteral("*.sqlite"), QStringLiteral("*.sqlite-journal"), QStringLiteral("*.sqlite-mj*")};
    for (const QString &name : dir.entryList(made, QDir::Files | QDir::Hidden | QDir::System))
        dir.remove(name);
    QDir().rmdir(path);
}

// Folders that openings stopped part-way (a killed process) were building beside a folder, for it
// or another: those no process holds locked any more.
void removeStoppedBuilds(const QString &folder)
{
    const QDir parent = QFileInfo(folder).dir();
    for (const QString &name : parent.entryList({QStringLiteral(".*.creating-*")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString path = parent.filePath(name);
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            removeBuildingFolder(path);
        ::close(fd);
    }
}

// Makes the folder and locks it. Another opening may take it, between the two, for one a killed
// process left and remove it: it is then made again, so that the lock held is on the folder named.
int makeLockedFolder(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (!makeOwnerOnlyFolder(path))
            continue;
        const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX) != 0) {
            ::close(fd);
            return -1;
        }
        struct stat held {};
        struct stat named {};
        if (::fstat(fd, &held) == 0 && ::stat(name.constData(), &named) == 0 && held.st_dev == named.st_dev
            && held.st_ino == named.st_ino)
            return fd;
        ::close(fd);
    }
    return -1;
}

} // namespace

bool EmbeddedBackend::buildAside(const QString &target, const Options &options)
{
    // A new folder is made whole or not at all: its databases are built in a folder beside it, held
    // locked while they are (the lock goes with the process however it ends), and moved in at once.
    const QString parent = QFileInfo(target).absolutePath();
    const QString building = QDir(parent).filePath(buildingPrefix(target) + QString::number(::getpid()));
    const int lock = makeOwnerOnlyFolder(parent) ? makeLockedFolder(building) : -1;
    const auto cleanUp = qScopeGuard([&] {
        if (lock >= 0)
            ::close(lock);
        removeBuildingFolder(building);
    });
    if (lock < 0)
        throw DbError(QStringLiteral("Cannot open the database folder '%1'.").arg(QDir::toNativeSeparators(target)));
    removeStoppedBuilds(target);
    openHere(building, options);
    if (::rename(QFile::encodeName(building).constData(), QFile::encodeName(target).constData()) != 0) {
        // Another program made the folder meanwhile: it is opened as that one left it.
        if (errno == ENOTEMPTY || errno == EEXIST)
            return false;
        throw DbError(QStringLiteral("Cannot move the new databases into the folder '%1': %2")
                          .arg(QDir::toNativeSeparators(target), QString::fromLocal8Bit(std::strerror(errno))));
    }
    if (const int fd = ::open(QFile::encodeName(parent).constData(), O_RDONLY | O_DIRECTORY); fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return true;
}

std::unique_ptr<EmbeddedBackend> EmbeddedBackend::openHere(const QString &folder, const Options &options)
{
    const OpenMode mode = options.mode;
    QDir dir(folder);
    if (!dir.exists()) {
        if (mode == OpenMode::MustExist || !makeOwnerOnlyFolder(folder))
            throw DbError(QStringLiteral("Cannot open the database folder '%1'.").arg(QDir::toNativeSeparators(folder)));
    }
    const QString absolute = dir.absolutePath();
    const int createFlag = mode == OpenMode::CreateIfMissing ? SQLITE_OPEN_CREATE : 0;

    // A folder is made whole or not at all: files missing beside others are never made again empty
    // (the hospital's data would go on without them), nor is a file emptied to 0 bytes (a failed
    // copy, a restore onto a full disk).
    QStringList present;
    QStringList missing;
    QStringList emptied;
    for (const QString &name : databaseNames()) {
        const QString path = QDir(absolute).filePath(fileName(name));
        const QFileInfo file(path);
        if (file.isDir())
            throw DbError(QStringLiteral("Cannot open database \"%1\": '%2' is a folder, not a database file. Nothing was changed; "
                                         "have it moved away and this folder's own %3 put back from the last backup.")
                              .arg(name, QDir::toNativeSeparators(path), fileName(name)));
        if (!file.exists())
            missing.push_back(fileName(name));
        else if (file.size() == 0)
            emptied.push_back(fileName(name));
        else
            present.push_back(fileName(name));
    }
    if (!emptied.isEmpty() || (!present.isEmpty() && !missing.isEmpty()))
        throw DbError(incompleteFolderText(absolute, missing, emptied, {}, present));
    const QString catalog = QDir(absolute).filePath(QStringLiteral("catalog.sqlite"));
    if (QFileInfo(catalog).isDir())
        throw DbError(QStringLiteral("Cannot open the database folder '%1': its catalog '%2' is a folder, not the catalog file. "
                                     "Nothing was created or changed; have it moved out of the folder (the program makes a new "
                                     "catalog), then open the folder again.")
                          .arg(QDir::toNativeSeparators(absolute), QDir::toNativeSeparators(catalog)));
    // Every save writes its journal beside the files: a folder that cannot be written is named now,
    // not at the first save.
    if (::access(QFile::encodeName(absolute).constData(), W_OK | X_OK) != 0)
        throw DbError(unwritableFolderText(absolute));
    const bool creating = present.isEmpty();
    if (creating && mode == OpenMode::MustExist)
        throw DbError(QStringLiteral("The database folder '%1' holds none of the six database files (%2). Nothing was created; "
                                     "name the folder that holds them, or make a new one with billing-db create.")
                          .arg(QDir::toNativeSeparators(absolute), missing.join(QLatin1String(", "))));

    // Each file is opened and its identity read before any is changed; then each is brought to its
    // schema alone, so its tables are created under its own name.
    std::vector<sqlite3 *> files;
    const auto closeFiles = qScopeGuard([&files] {
        for (sqlite3 *file : files)
            sqlite3_close_v2(file);
    });
    QList<int> identities;
    for (const QString &name : databaseNames()) {
        const QString path = QDir(absolute).filePath(fileName(name));
        sqlite3 *file = nullptr;
        const int rc = sqlite3_open_v2(path.toUtf8().constData(), &file, SQLITE_OPEN_READWRITE | createFlag, nullptr);
        if (rc != SQLITE_OK) {
            const QString message = QString::fromUtf8(sqlite3_errmsg(file));
            sqlite3_close_v2(file);
            throw DbError(QStringLiteral("Cannot open database \"%1\": the file '%2' cannot be opened (%3). Nothing was changed; have "
                                         "the administrator check the file and the folder, or restore the file from the last backup.")
                              .arg(name, QDir::toNativeSeparators(path), message));
        }
        files.push_back(file);
        // Another station may be saving: every read below waits for it, as the program's own reads do.
        sqlite3_busy_timeout(file, kOpeningWaitMs);
        // The engine opens a file it may not write for reading only, without a word: every save would
        // fail later. Say so now, naming the file.
        if (sqlite3_db_readonly(file, "main") == 1)
            throw DbError(QStringLiteral("Cannot open database \"%1\": the file '%2' cannot be written (it is read-only, or on a "
                                         "read-only disk or share). Nothing was changed; have the file made writable, then open "
                                         "the folder again.")
                              .arg(name, QDir::toNativeSeparators(path)));
        if (creating)
            restrictToOwner(path);
        identities.push_back(fileIdentity(file));
    }
    QStringList names;
    for (const QString &name : databaseNames())
        names.push_back(fileName(name));
    if (const QStringList foreign = filesOfAnotherFolder(names, identities); !foreign.isEmpty()) {
        QStringList own = names;
        for (const QString &name : foreign)
            own.removeAll(name);
        throw DbError(incompleteFolderText(absolute, {}, {}, foreign, own));
    }
    if (const auto misplaced = filesOfAnotherDatabase(databaseNames(), files, options.scripts); !misplaced.isEmpty())
        throw DbError(misplacedFilesText(absolute, misplaced));
    for (qsizetype k = 0; k < databaseNames().size(); ++k) {
        sqlite3 *file = files[size_t(k)];
        registerServerCollation(file);
        registerServerFunctions(file);
        installSchema(file, databaseNames()[k], options.scripts, options.demo);
    }

    sqlite3_vfs *fileSystem = ownerOnlyFileSystem();
    const auto openCatalog = [&] {
        const bool existed = QFileInfo::exists(catalog);
        sqlite3 *opened = nullptr;
        if (sqlite3_open_v2(catalog.toUtf8().constData(), &opened, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            fileSystem ? fileSystem->zName : nullptr) != SQLITE_OK) {
            const QString message = QString::fromUtf8(sqlite3_errmsg(opened));
            sqlite3_close_v2(opened);
            throw DbError(QStringLiteral("Cannot open the database folder '%1': its catalog '%2' cannot be opened (%3).")
                              .arg(QDir::toNativeSeparators(folder), QDir::toNativeSeparators(catalog), message));
        }
        if (!existed)
            restrictToOwner(catalog);
        sqlite3_busy_timeout(opened, kOpeningWaitMs);
        return opened;
    };
    sqlite3 *db = openCatalog();
    // The catalog holds nothing of the hospital's: one the engine cannot read is made again, as
    // when it is absent, unless it is larger than the program ever makes it.
    if (const QString damage = unreadableDatabase(db); !damage.isEmpty()) {
        sqlite3_close_v2(db);
        if (QFileInfo(catalog).size() > kCatalogSize)
            throw DbError(damagedCatalogText(catalog, damage));
        QFile::remove(catalog + QStringLiteral("-journal"));
        if (!QFile::remove(catalog))
            throw DbError(QStringLiteral("The folder's catalog '%1' is damaged (%2) and cannot be replaced. Nothing was changed; "
                                         "have the administrator remove it (the program makes a new one).")
                              .arg(QDir::toNativeSeparators(catalog), damage));
        db = openCatalog();
    }
    std::unique_ptr<EmbeddedBackend> backend(new EmbeddedBackend(db, absolute));
    sqlite3_busy_handler(db, &EmbeddedBackend::busyWait, backend.get());
    sqlite3_extended_result_codes(db, 1);
    registerServerCollation(db);
    registerServerFunctions(db);
    backend->exec("PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL; PRAGMA temp_store = MEMORY;");
    for (const QString &name : databaseNames()) {
        const QString path = QDir(absolute).filePath(fileName(name));
        backend->run(QStringLiteral("ATTACH DATABASE ? AS %1").arg(name), {SqlValue::text(path)});
        backend->exec(QStringLiteral("PRAGMA %1.journal_mode = DELETE; PRAGMA %1.synchronous = FULL;").arg(name).toUtf8().constData());
    }
    backend->exec(QStringLiteral("ATTACH DATABASE ':memory:' AS %1").arg(QLatin1String(kOwnTables)).toUtf8().constData());
    backend->refuseCatalogOfTheHospitals();
    backend->removeStaleSuperJournals();
    backend->settleIdentity();
    backend->m_created = creating;
    backend->guardNumberColumns();
    // What a closed stay is, read by the upgrade steps, the routines and the guards alike.
    backend->runGuardScript(options.scripts, QStringLiteral("closed-stay.sql"));
    backend->runAttachedUpgradeSteps(options.scripts, false);
    backend->m_routineRoots.push_back(options.scripts);
    if (options.scripts != QLatin1String(":/database"))
        backend->m_routineRoots.push_back(QStringLiteral(":/database"));
    registerNativeRoutines();
    backend->rebuildRoutines();
    backend->runAttachedUpgradeSteps(options.scripts, true);
    backend->guardEngineNumbers();
    backend->guardLedger(options.scripts);
    // The finder's searches read the patient file all over: reads from a memory map instead of a
    // system call per page, where the engine allows one (it ignores the setting otherwise).
    backend->exec("PRAGMA Patient_Data.mmap_size = 4294967296;");
    return backend;
}

void EmbeddedBackend::refuseCatalogOfTheHospitals()
{
    // Unprefixed names are looked up in the catalog before Billing: a catalog that holds a table or
    // view of the six databases (a database file put in its place) would take the reads and saves
    // meant for them.
    QStringList ours;
    for (const QString &name : databaseNames())
        ours.push_back(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type IN ('table', 'view')").arg(name));
    const Recordset taken = run(QStringLiteral("SELECT name FROM main.sqlite_master WHERE type IN ('table', 'view')"
                                               " AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND name COLLATE NOCASE IN (%1)"
                                               " ORDER BY name COLLATE NOCASE")
                                    .arg(ours.join(QLatin1String(" UNION "))),
                                {});
    if (taken.recordCount() == 0)
        return;
    QStringList names;
    for (int row = 0; row < std::min(taken.recordCount(), 3); ++row)
        names.push_back(taken.valueAt(row, 0).toString());
    QString listed = names.join(QLatin1String(", "));
    if (taken.recordCount() > 3)
        listed += QStringLiteral(" and %1 more").arg(taken.recordCount() - 3);
    throw DbError(QStringLiteral("Cannot open the database folder '%1': its catalog.sqlite holds tables of the hospital's "
                                 "databases (%2), so it is a database file put in the catalog's place, and the program's "
                                 "statements would read and save there instead of in the folder's own files. Nothing was "
                                 "created or changed; have catalog.sqlite moved out of the folder (the program makes a new "
                                 "one), then open the folder again.")
                      .arg(QDir::toNativeSeparators(m_folder), listed));
}

QString EmbeddedBackend::unreadableDatabase(sqlite3 *db)
{
    const int rc = sqlite3_exec(db, "SELECT count(*) FROM main.sqlite_master", nullptr, nullptr, nullptr);
    if ((rc & 0xff) != SQLITE_NOTADB && (rc & 0xff) != SQLITE_CORRUPT)
        return {};
    return QString::fromUtf8(sqlite3_errmsg(db));
}

QString EmbeddedBackend::catalogDamage(const QString &folder)
{
    const QString catalog = QDir(folder).filePath(QStringLiteral("catalog.sqlite"));
    sqlite3 *alone = nullptr;
    QString reason;
    if (sqlite3_open_v2(catalog.toUtf8().constData(), &alone, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        reason = unreadableDatabase(alone);
    sqlite3_close_v2(alone);
    return reason;
}

void EmbeddedBackend::removeStaleSuperJournals()
{
    // A commit over several files writes a super-journal beside the catalog; a process killed
    // mid-commit leaves it behind. Every file's own journal was rolled back when it was first read
    // above; under an exclusive lock on all of them no other station is committing, so a super-journal
    // that no journal still names is stale. When another station holds the database, the next
    // opening cleans up instead.
    const QStringList stale = QDir(m_folder).entryList({QStringLiteral("catalog.sqlite-mj*")}, QDir::Files);
    if (stale.isEmpty())
        return;
    m_noBusyWait = true;
    const auto wait = qScopeGuard([this] { m_noBusyWait = false; });
    if (sqlite3_exec(m_db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return;
    // Reading each file takes its lock (and rolls back a journal still there).
    bool read = sqlite3_exec(m_db, "SELECT count(*) FROM main.sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK;
    QStringList named = {superJournalNamedBy(QDir(m_folder).filePath(QStringLiteral("catalog.sqlite-journal")))};
    for (const QString &name : databaseNames()) {
        const QByteArray sql = QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(name).toUtf8();
        read = read && sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        named.push_back(superJournalNamedBy(QDir(m_folder).filePath(fileName(name) + QStringLiteral("-journal"))));
    }
    if (read)
        for (const QString &file : stale)
            if (!named.contains(file))
                QFile::remove(QDir(m_folder).filePath(file));
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void EmbeddedBackend::settleIdentity()
{
    // A folder made before its files had an identity gets one at its first opening: in one
    // transaction over the six files, so that they get it all or none; another program doing the
    // same at once finds it done under the write lock.
    const auto identities = [this] {
        QList<int> out;
        for (const QString &name : databaseNames())
            out.push_back(run(QStringLiteral("PRAGMA %1.application_id").arg(name), {}).value(0).toInt());
        return out;
    };
    if (identities().count(0) < databaseNames().size())
        return;
    exec("BEGIN IMMEDIATE");
    try {
        if (identities().count(0) == databaseNames().size()) {
            int identity = 0;
            while (identity == 0)
                identity = int(QRandomGenerator::system()->generate());
            for (const QString &name : databaseNames())
                exec(QStringLiteral("PRAGMA %1.application_id = %2").arg(name).arg(identity).toUtf8().constData());
        }
        exec("COMMIT");
    } catch (...) {
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

QList<EmbeddedBackend::NumberColumn> EmbeddedBackend::numberColumns(const QString &database)
{
    // The declared types of the schemas: MONEY, INTEGER (the server's int), BIT and REAL, and the
    // server's other number types a column may be declared with.
    static const QMap<QString, QString> serverType = {
        {QStringLiteral("MONEY"), QStringLiteral("money")},     {QStringLiteral("INTEGER"), QStringLiteral("int")},
        {QStringLiteral("INT"), QStringLiteral("int")},         {QStringLiteral("BIGINT"), QStringLiteral("bigint")},
        {QStringLiteral("SMALLINT"), QStringLiteral("smallint")}, {QStringLiteral("TINYINT"), QStringLiteral("tinyint")},
        {QStringLiteral("BIT"), QStringLiteral("bit")},         {QStringLiteral("REAL"), QStringLiteral("real")},
        {QStringLiteral("FLOAT"), QStringLiteral("float")},     {QStringLiteral("DECIMAL"), QStringLiteral("numeric")},
        {QStringLiteral("NUMERIC"), QStringLiteral("numeric")}};
    const Recordset columns = run(QStringLiteral("SELECT m.name, c.name, upper(c.type) FROM %1.sqlite_master AS m, pragma_table_info(m.name, ?) AS c"
                                                 " WHERE m.type = 'table' ORDER BY m.name, c.cid")
                                      .arg(database),
                                  {SqlValue::text(database)});
    QList<NumberColumn> out;
    for (int row = 0; row < columns.recordCount(); ++row) {
        const QString declared = columns.valueAt(row, 2).toString().section(u'(', 0, 0).trimmed();
        if (const auto type = serverType.constFind(declared); type != serverType.cend())
            out.push_back({columns.valueAt(row, 0).toString(), columns.valueAt(row, 1).toString(), *type});
    }
    return out;
}

void EmbeddedBackend::guardNumberColumns()
{
    // A number column holds a number, as the server's column of that type does: the engine would
    // keep a text it cannot read as a number ('-50000abc', made by an expression the statement
    // adapter does not see as a value) as text, which every comparison of the ledger's rules reads as
    // nothing and every sum as its leading digits (an amount, a quantity the reversal cap counts, a
    // flag or a count a rule compares). A text is converted as the server converts it into the
    // column's type, so one it refuses is refused with its error; any other value that is no number
    // is refused too. And the engine keeps a number of any size: an amount outside the money range is
    // refused when it is written (as the server refuses it), so that every stored amount can be read
    // back. Checked by triggers of this connection, on the number columns of every table, for every
    // writer.
    const auto quoted = [](const QString &name) { return u'"' + QString(name).replace(u'"', QLatin1String("\"\"")) + u'"'; };
    const QString top = Money::fromUnits(std::numeric_limits<std::int64_t>::max()).toPlainString();
    const QString bottom = Money::fromUnits(std::numeric_limits<std::int64_t>::min()).toPlainString();
    const auto joined = [](const QStringList &terms) { return terms.isEmpty() ? QStringLiteral("0") : terms.join(QLatin1String(" OR ")); };
    QString triggers;
    for (const QString &database : databaseNames()) {
        const QList<NumberColumn> columns = numberColumns(database);
        for (qsizetype k = 0; k < columns.size();) {
            const QString table = columns[k].table;
            QStringList names;
            QStringList notMoney;
            QStringList notNumber;
            QStringList outside;
            QString converted;
            for (; k < columns.size() && columns[k].table == table; ++k) {
                const QString column = quoted(columns[k].column);
                const QString &type = columns[k].type;
                names.push_back(column);
                const QString test = QStringLiteral("typeof(NEW.%1) NOT IN ('integer', 'real', 'null')").arg(column);
                if (type == u"money") {
                    notMoney.push_back(test);
                    outside.push_back(QStringLiteral("(typeof(NEW.%1) IN ('integer', 'real') AND (NEW.%1 > %2 OR NEW.%1 < %3))").arg(column, top, bottom));
                    converted += QStringLiteral(" SELECT tsql_tomoney(NEW.%1) WHERE typeof(NEW.%1) = 'text';").arg(column);
                } else {
                    notNumber.push_back(test);
                    if (type == u"bit")
                        converted += QStringLiteral(" SELECT tsql_tobit(NEW.%1) WHERE typeof(NEW.%1) = 'text';").arg(column);
                    else if (integerTypeRange(type))
                        converted += QStringLiteral(" SELECT tsql_convert('%2', NEW.%1) WHERE typeof(NEW.%1) = 'text';").arg(column, type);
                    else
                        converted += QStringLiteral(" SELECT RAISE(ABORT, 'Error converting data type varchar to %2.')"
                                                    " WHERE typeof(NEW.%1) = 'text' AND NOT tsql_isnumeric(NEW.%1);")
                                         .arg(column, type);
                }
            }
            const QString target = quoted(database) + u'.' + quoted(table);
            const QString when = (notMoney + notNumber + outside).join(QLatin1String(" OR "));
            const QString body = QStringLiteral(" BEGIN%1 SELECT RAISE(ABORT, 'A money column holds a number: the value given is text or "
                                                "bytes that the column cannot keep as an amount. Write the amount as a number.') WHERE %2;"
                                                " SELECT RAISE(ABORT, 'A number column holds a number: the value given is text or bytes "
                                                "that the column cannot keep as a number. Write it as a number.') WHERE %3;"
                                                " SELECT RAISE(ABORT, 'Arithmetic overflow error converting expression to data type money.'); END;\n")
                                     .arg(converted, joined(notMoney), joined(notNumber));
            triggers += QStringLiteral("CREATE TEMP TRIGGER %1 BEFORE INSERT ON %2 WHEN %3%4")
                            .arg(quoted(QStringLiteral("number_insert_%1_%2").arg(database, table)), target, when, body);
            triggers += QStringLiteral("CREATE TEMP TRIGGER %1 BEFORE UPDATE OF %2 ON %3 WHEN %4%5")
                            .arg(quoted(QStringLiteral("number_update_%1_%2").arg(database, table)), names.join(u','), target, when, body);
        }
    }
    exec(triggers.toUtf8().constData());
}

QList<EmbeddedBackend::EngineNumber> EmbeddedBackend::engineNumbers()
{
    // A rowid table whose one key column is declared INTEGER: the column is the row's number. A key
    // the schema gives by default is the one row of a one-row table (RowID 1), not a number; nor is
    // a key declared to name a row of another table (a REFERENCES clause: a consolidation record's
    // TransID is the ledger line it names).
    QList<EngineNumber> out;
    for (const QString &database : databaseNames()) {
        const Recordset keys = run(QStringLiteral("SELECT m.name, c.name, upper(m.sql) LIKE '%AUTOINCREMENT%'"
                                                  "  FROM %1.sqlite_master AS m, pragma_table_info(m.name, ?1) AS c"
                                                  " WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"
                                                  "   AND c.pk = 1 AND upper(c.type) = 'INTEGER' AND c.dflt_value IS NULL"
                                                  "   AND upper(m.sql) NOT LIKE '%WITHOUT ROWID%'"
                                                  "   AND (SELECT count(*) FROM pragma_table_info(m.name, ?1) WHERE pk > 0) = 1"
                                                  "   AND NOT EXISTS (SELECT 1 FROM pragma_foreign_key_list(m.name, ?1) f WHERE f.\"from\" = c.name)"
                                                  " ORDER BY m.name")
                                       .arg(database),
                                   {SqlValue::text(database)});
        for (int row = 0; row < keys.recordCount(); ++row)
            out.push_back({database, keys.valueAt(row, 0).toString(), keys.valueAt(row, 1).toString(), keys.valueAt(row, 2).toInt() != 0});
    }
    return out;
}

void EmbeddedBackend::guardEngineNumbers()
{
    // A row's number is the engine's, as the server's identity column numbers the suite's rows: a
    // new row takes one more than the greatest number its table holds (or, with a counter, ever
    // held), and no number is changed. A number chosen at the end of the range would make every later
    // row of the table fail ("database or disk is full") or be numbered at random, and a number given
    // again or changed would make a record that names a row (a consolidation's, a discount's basis)
    // or a view that reads the newest row (the shares saved last) name another. Where the schema
    // keeps a counter no writer names the number at all (the engine gives -1 to a BEFORE trigger for
    // a number it is to give); where it does not, a writer's own next number is the engine's
    // (a certificate's, a login's). Checked by triggers of this connection, on every such table.
    const auto quoted = [](const QString &name) { return u'"' + QString(name).replace(u'"', QLatin1String("\"\"")) + u'"'; };
    const auto literal = [](const QString &text) { return u'\'' + QString(text).replace(u'\'', QLatin1String("''")) + u'\''; };
    QString triggers;
    for (const EngineNumber &n : engineNumbers()) {
        const QString target = quoted(n.database) + u'.' + quoted(n.table);
        const QString key = quoted(n.column);
        const QString chosen = QStringLiteral("SELECT RAISE(ABORT, %1);")
                                   .arg(literal(QStringLiteral("Cannot insert explicit value for identity column in table '%1' when "
                                                               "IDENTITY_INSERT is set to OFF.")
                                                    .arg(n.table)));
        const QString changed =
            QStringLiteral("SELECT RAISE(ABORT, %1);").arg(literal(QStringLiteral("Cannot update identity column '%1'.").arg(n.column)));
        const QString counter = n.counted ? QStringLiteral("(SELECT seq FROM %1.sqlite_sequence WHERE name = %2)").arg(quoted(n.database), literal(n.table))
                                          : QStringLiteral("NULL");
        const QString name = n.database + u'_' + n.table;
        if (n.counted)
            triggers += QStringLiteral("CREATE TEMP TRIGGER %1 BEFORE INSERT ON %2 WHEN NEW.%3 IS NOT -1 BEGIN %4 END;\n")
                            .arg(quoted(QStringLiteral("engine_number_named_") + name), target, key, chosen);
        // Each lookup is a seek at one end of the key's order (max() of the key is the table's last
        // row): an EXISTS over "a greater number" is planned by SQLite as a scan of a narrow index
        // of the whole table once the table is large.
        triggers += QStringLiteral("CREATE TEMP TRIGGER %1 AFTER INSERT ON %2"
                                   " WHEN NEW.%3 IS NOT 1 + max(coalesce(%4, 0), coalesce((SELECT max(%3) FROM %2 WHERE %3 < NEW.%3), 0))"
                                   " OR NEW.%3 IS NOT (SELECT max(%3) FROM %2) BEGIN %5 END;\n")
                        .arg(quoted(QStringLiteral("engine_number_insert_") + name), target, key, counter, chosen);
        // Named in the statement (even to its own value, as the server refuses it) or changed by
        // another name of the same column (rowid).
        triggers += QStringLiteral("CREATE TEMP TRIGGER %1 BEFORE UPDATE OF %3 ON %2 BEGIN %4 END;\n")
                        .arg(quoted(QStringLiteral("engine_number_update_") + name), target, key, changed);
        triggers += QStringLiteral("CREATE TEMP TRIGGER %1 BEFORE UPDATE ON %2 WHEN NEW.%3 IS NOT OLD.%3 BEGIN %4 END;\n")
                        .arg(quoted(QStringLiteral("engine_number_changed_") + name), target, key, changed);
    }
    if (!triggers.isEmpty())
        exec(triggers.toUtf8().constData());
}

void EmbeddedBackend::runAttachedUpgradeSteps(const QString &scripts, bool afterRoutines)
{
    // An upgrade that reads another database than its own leaves a step in Billing.tbBillUpgradeStep
    // (upgrades/Billing/<step>.sql); it runs here, with every file attached, in one transaction with
    // the removal of its row, so it runs once however many stations open the folder at once.
    if (run(QStringLiteral("SELECT count(*) FROM Billing.sqlite_master WHERE type = 'table' AND name = 'tbBillUpgradeStep'"), {}).value(0).toInt() == 0)
        return;
    const Recordset steps = run(QStringLiteral("SELECT Step FROM Billing.tbBillUpgradeStep ORDER BY Step"), {});
    // A step is schema work: it may mend what the ledger's triggers keep. What its last statement
    // answers (a note of what it dropped or mended) is kept for the one who upgrades.
    m_schemaWork = true;
    const auto schemaWorkDone = qScopeGuard([this] { m_schemaWork = false; });
    for (int row = 0; row < steps.recordCount(); ++row) {
        const QString step = steps.valueAt(row, 0).toString();
        if (step.endsWith(QLatin1String(".routines")) != afterRoutines)
            continue;
        exec("BEGIN IMMEDIATE");
        try {
            if (run(QStringLiteral("SELECT count(*) FROM Billing.tbBillUpgradeStep WHERE Step = ?"), {SqlValue::text(step)}).value(0).toInt() > 0) {
                const Recordset note = runUpgradeStep(scripts, step);
                for (int row = 0; row < note.recordCount() && note.fieldCount() > 0; ++row)
                    m_upgradeNotes.push_back(note.valueAt(row, 0).toString());
                run(QStringLiteral("DELETE FROM Billing.tbBillUpgradeStep WHERE Step = ?"), {SqlValue::text(step)});
            }
            exec("COMMIT");
        } catch (const DbError &e) {
            if (!sqlite3_get_autocommit(m_db))
                sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw DbError(QStringLiteral("Upgrading database 'Billing' (%1) failed: %2").arg(step, e.description()));
        }
    }
}

Recordset EmbeddedBackend::runUpgradeStep(const QString &scripts, const QString &step)
{
    QString path = scripts + QStringLiteral("/upgrades/Billing/") + step + QStringLiteral(".sql");
    if (!QFileInfo::exists(path))
        path = QStringLiteral(":/database/upgrades/Billing/") + step + QStringLiteral(".sql");
    return run(QString::fromUtf8(readScript(path, QStringLiteral("Billing"))), {});
}

QStringList EmbeddedBackend::keepClosedStays()
{
    const bool schemaWork = std::exchange(m_schemaWork, true);
    const auto schemaWorkDone = qScopeGuard([this, schemaWork] { m_schemaWork = schemaWork; });
    exec("BEGIN IMMEDIATE");
    try {
        const Recordset note = runUpgradeStep(m_routineRoots.value(0, QStringLiteral(":/database")), QStringLiteral("closed-stays-kept.routines"));
        exec("COMMIT");
        QStringList out;
        for (int row = 0; row < note.recordCount() && note.fieldCount() > 0; ++row)
            out.push_back(note.valueAt(row, 0).toString());
        return out;
    } catch (...) {
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void EmbeddedBackend::guardLedger(const QString &scripts)
{
    // The ledger's rule (database/guards/ledger.sql): triggers of this connection, since a trigger
    // that reads another database than its table's must be one. A folder without the ledger (a
    // bare or a test schema) has nothing to guard.
    if (run(QStringLiteral("SELECT count(*) FROM Billing.sqlite_master WHERE type = 'table' AND name = 'tbBillDailyBill'"), {}).value(0).toInt() == 0)
        return;
    // The records a closed bill's statements print besides the ledger follow the same rule, and the
    // HMO/Comp shares stay within what the discount and PhilHealth leave of each department; money
    // paid out or promised follows the bill as the law has it.
    for (const QString &guard : {QStringLiteral("ledger.sql"), QStringLiteral("closed-bill-records.sql"), QStringLiteral("hmo-shares.sql"),
                                 QStringLiteral("refunds-and-promises.sql")}) {
        runGuardScript(scripts, guard);
    }
    guardClosedStays();
}

void EmbeddedBackend::guardClosedStays()
{
    // A closed admission changes only what temp.closed_stay_column names, when it says; every other
    // column of tbPatient, as the table stands now, is compared byte for byte. An AFTER trigger, so
    // that the rules that refuse a change of the stay's number or account give their own answer first.
    const auto quoted = [](const QString &name) { return u'"' + QString(name).replace(u'"', QLatin1String("\"\"")) + u'"'; };
    const Recordset columns = run(QStringLiteral("SELECT c.name, k.MayChange FROM pragma_table_info('tbPatient', 'Patient_Data') AS c"
                                                 " LEFT JOIN temp.closed_stay_column AS k ON k.ColumnName = c.name COLLATE NOCASE"
                                                 " ORDER BY c.cid"),
                                  {});
    QStringList changed;
    for (int row = 0; row < columns.recordCount(); ++row) {
        const QString column = quoted(columns.valueAt(row, 0).toString());
        const QVariant mayChange = columns.valueAt(row, 1);
        if (mayChange.toString() == u"1")
            continue;
        QString test = QStringLiteral("NEW.%1 IS NOT OLD.%1 COLLATE BINARY").arg(column);
        if (!mayChange.isNull())
            test += QStringLiteral(" AND NOT coalesce((%1), 0)").arg(mayChange.toString());
        changed.push_back(u'(' + test + u')');
    }
    if (changed.isEmpty())
        return;
    exec(QStringLiteral("CREATE TEMP TRIGGER closed_stay_tbPatient AFTER UPDATE ON Patient_Data.tbPatient"
                        " WHEN OLD.BillingDate IS NOT NULL AND (%1)"
                        " BEGIN SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust"
                        " transactions.'); END;")
             .arg(changed.join(QLatin1String(" OR ")))
             .toUtf8()
             .constData());
}

void EmbeddedBackend::runGuardScript(const QString &scripts, const QString &guard)
{
    QString path = scripts + QStringLiteral("/guards/") + guard;
    if (!QFileInfo::exists(path))
        path = QStringLiteral(":/database/guards/") + guard;
    exec(readScript(path, QStringLiteral("Billing")).constData());
}

} // namespace db
