#pragma once

#include "Backend.h"
#include "Routines.h"
#include "TsqlTranslator.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_context;
struct sqlite3_value;

namespace db {

// The embedded default: the six databases as six SQLite files in one folder, attached under their
// names to one connection. Unprefixed names resolve in Billing, attached first. A small catalog file
// is the main database, so that a commit across several files is atomic (rollback journal); it holds
// nothing of the hospital's, is made again when damaged, and is refused when it holds their tables.
// A new folder (absent or empty) is made whole or not at all; a folder holding some of the six
// files and not the others is refused, as is one that cannot be written. The six files of a folder
// carry one identity, written when the folder is made: a file of another folder is refused.
class EmbeddedBackend : public Backend {
public:
    enum class OpenMode { CreateIfMissing, MustExist };

    struct Options {
        OpenMode mode = OpenMode::CreateIfMissing;
        // Schemas, upgrades, demo data, procedures and functions: schema/<Db>.sql, upgrades/<Db>/NNN.sql,
        // demo/<Db>.sql, procedures/<Db>/<name>.sql, functions/<Db>/<name>.sql.
        QString scripts = QStringLiteral(":/database");
        // Files created by this opening also get the demo data.
        bool demo = false;
    };

    static const QStringList &databaseNames();  // Billing first
    // Where the statements' own tables (`#name`) are made: an in-memory database of the connection's
    // own. Made in the engine's temporary database instead, each one would have every prepared
    // statement of the connection prepared again (the engine expires them all on a change there).
    static constexpr const char *kOwnTables = "tempdb";
    static bool holdsOwnTables(const char *database);  // the temporary database or kOwnTables
    static QString fileName(const QString &database);

    static std::unique_ptr<EmbeddedBackend> open(const QString &folder, OpenMode mode);
    static std::unique_ptr<EmbeddedBackend> open(const QString &folder, const Options &options);
    ~EmbeddedBackend() override;

    // Runs a statement as the server reads it: through the T-SQL adapter, a procedure call runs the
    // procedure. Failures are worded as the server words them.
    Recordset execute(const Statement &statement) override;
    // One query is prepared (and kept) for its columns; anything else runs.
    Recordset columnsOf(const Statement &statement) override;
    // One query, or a call of a procedure whose body is one query, is stepped batch by batch; anything
    // else runs whole.
    void executeInBatches(const Statement &statement, int batchRows, const std::function<void(const Recordset &)> &batch,
                          int firstBatchRows = 0) override;
    // The adapter's reading of a statement text (cached per text).
    std::shared_ptr<const Translation> translate(const QString &text);
    // Procedures and functions under another script folder, found before the built-in ones.
    void addRoutineFolder(const QString &root);
    // Runs a procedure with its arguments (the missing trailing ones from their defaults) inside a
    // savepoint: a failure leaves nothing changed. The rows of the last statement that returns rows.
    Recordset callProcedure(const QString &database, const QString &name, const QVector<SqlValue> &arguments,
                            const QString &writtenName = QString());
    void begin(int level) override;
    void commit(int level) override;
    void rollback(int level) override;
    void setCommandTimeout(int seconds) override { m_timeoutMs = qint64(seconds) * 1000; }
    void setWaitHandler(std::function<bool()> handler) override;
    QString connectionString() const override;
    void setWriteHook(WriteHook hook) override;
    bool readsHoldSaves() const override { return true; }

    // Runs SQLite-dialect text (one or more statements), binding the values to its '?' in order.
    // The rows of the last statement that returns rows.
    Recordset run(const QString &sql, const QVector<SqlValue> &values);
    // Runs a procedure file's body, whose parameters are ?N (the Nth argument) or @Name (the argument of
    // that declared name).
    Recordset runWithArguments(const std::shared_ptr<const Routine> &routine, const QVector<SqlValue> &arguments);

    const QString &folder() const { return m_folder; }
    sqlite3 *handle() const { return m_db; }
    // True when this opening made the folder's files; false when they were there (another program
    // may have made them while this one was building its own).
    bool created() const { return m_created; }

    // The program's statements (execute()) change nothing of the databases' design; schema work
    // (`billing-db exec --schema`, a test's own tables) is allowed only while this is on. Upgrades
    // and the raw run() path are the engine's own and are not held to it.
    void setSchemaWork(bool on) { m_schemaWork = on; }
    // What the upgrade steps run by this opening had to say (what they dropped or mended).
    const QStringList &upgradeNotes() const { return m_upgradeNotes; }
    // Keeps what a close keeps (the revenue codes, the room rates) for each closed stay that keeps
    // none of it, such as one written closed by another road than the close (the generator): the
    // upgrade step closed-stays-kept. Returns what it kept, empty when every closed stay keeps it.
    QStringList keepClosedStays();

    // What the clerk reads when a database file finds no room on its disk.
    static QString diskFullText();

    // A column of a database's tables that holds a number (money, a whole number, a flag, a rate),
    // with the server's type of it ("money", "int", "bit", "real", ...), found by its declared type.
    struct NumberColumn {
        QString table;
        QString column;
        QString type;
    };
    QList<NumberColumn> numberColumns(const QString &database);

    // A table whose rows the engine numbers: its key is the row's number (an INTEGER PRIMARY KEY
    // the schema gives no default), `counted` when the schema keeps its counter (AUTOINCREMENT), so
    // a number once given is never given again.
    struct EngineNumber {
        QString database;
        QString table;
        QString column;
        bool counted = false;
    };
    QList<EngineNumber> engineNumbers();

private:
    EmbeddedBackend(sqlite3 *db, QString folder);
    // Opens the files of a folder as they are, creating the missing ones when the mode allows.
    static std::unique_ptr<EmbeddedBackend> openHere(const QString &folder, const Options &options);
    // Makes a new (absent or empty) folder's databases beside it and moves them in whole; false when
    // another program moved its own in first.
    static bool buildAside(const QString &target, const Options &options);
    // Why the engine cannot read a file as a database (its words); empty when it can, or when it
    // fails for another reason.
    static QString unreadableDatabase(sqlite3 *db);
    // Why the folder's catalog, opened on its own for reading, cannot be read as a database; empty
    // when it can or cannot be opened at all.
    static QString catalogDamage(const QString &folder);
    // Gives the six files their common identity when none of them has one yet.
    void settleIdentity();
    // Refuses a catalog that holds tables or views of the six databases.
    void refuseCatalogOfTheHospitals();
    void exec(const char *sql);
    [[noreturn]] void fail(int rc) const;
    // What the clerk reads when a save cannot write or a file turns out damaged: the file or folder
    // at fault and what to do.
    QString unwritableText() const;
    QString damagedText(const QString &engineMessage) const;
    static QString unwritableFolderText(const QString &folder);
    static QString damagedFileText(const QString &path, const QString &engineMessage);
    void bind(sqlite3_stmt *st, int index, const SqlValue &value);
    // Parameter k takes arguments[indexes[k - 1]].
    void bindArguments(sqlite3_stmt *st, const QVector<int> &indexes, const QVector<SqlValue> &arguments);
    // `kept`: the statement stays prepared for later runs, so its column table is kept with it.
    Recordset stepAll(sqlite3_stmt *st, bool kept = false);
    // A long read's statement begun outside a transaction first lets a save under way on another
    // connection, on a file the statement reads, commit (up to kGiveWayMs).
    void giveWayToSaves(sqlite3_stmt *st);
    // Of `files` (a bit for each database by its place), those another connection holds the write lock of.
    quint64 filesAnotherStationSaves(quint64 files) const;
    // The file bit of a database the authorizer names; every file's when it is none of the connection's.
    quint64 fileBit(const char *database) const;
    // Steps a bound statement to its end, handing its rows over in batches.
    void stepInBatches(sqlite3_stmt *st, int firstBatchRows, int batchRows, const std::function<void(const Recordset &)> &batch);
    // A procedure call stepped in batches when its body is one statement that changes nothing; false
    // (nothing run) otherwise.
    bool callProcedureInBatches(const TranslatedStatement &call, const QVector<SqlValue> &values, int firstBatchRows, int batchRows,
                                const std::function<void(const Recordset &)> &batch);
    // stepAll, in a transaction that takes the write lock first when the statement writes a shared
    // database and no transaction is open (`onlyTemp`: it writes the connection's own tables only).
    Recordset stepOwning(sqlite3_stmt *st, bool kept = false, bool onlyTemp = false);
    // Whether the write hook may refuse a row now.
    bool writesMayBeRefused() const;
    // True when the procedure may change a shared database (a native one is taken to).
    bool routineWrites(const std::shared_ptr<const Routine> &routine);
    static int progress(void *self);
    // The system's error of the last refusal of a file's write, sync or opening on this thread, taken
    // (0 when none since the last taking); read as it happened, before the engine's rollback.
    static int takeRefusedFileErrno();
    // The engine's authorizer: see EmbeddedBackendRights.cpp.
    static int authorize(void *self, int action, const char *first, const char *second, const char *database, const char *trigger);
    void installRights();
    static int busyWait(void *self, int count);
    qint64 busyLimitMs() const;
    void removeStaleSuperJournals();
    void guardNumberColumns();
    void guardEngineNumbers();
    // The steps named "<name>.routines" read the registered functions: they run after them.
    void runAttachedUpgradeSteps(const QString &scripts, bool afterRoutines);
    Recordset runUpgradeStep(const QString &scripts, const QString &step);
    void guardLedger(const QString &scripts);
    void guardClosedStays();
    void runGuardScript(const QString &scripts, const QString &guard);
    Recordset executeOnce(const Statement &statement, const Translation &translation);
    QHash<QString, QString> columnTypes(const QString &database, const QString &table);
    QString declaredType(const QString &database, const QString &table, const QString &column);
    void registerFunctions();
    void rebuildRoutines();
    void schemaChanged(const QString &sql);
    std::optional<Recordset> keepOwnTable(const QString &sql);
    void dropOwnTable(const QString &name);
    void dropKeptOwnTables();
    struct KeptOwnTable {
        QString name;
        QString madeBy;  // the statement that made it
        bool dropped = false;
    };
    QHash<QString, KeptOwnTable> m_keptOwnTables;  // folded name -> a table of the statements' own that stands

    struct FunctionSlot {
        EmbeddedBackend *backend = nullptr;
        std::shared_ptr<const Routine> routine;
        sqlite3_stmt *statement = nullptr;  // a scalar function's kept statement
        // A table function's prepared statements that no cursor reads: a cursor takes one (or prepares
        // one) and hands it back reset at its end, so readings at once prepare once per connection.
        std::vector<sqlite3_stmt *> idle;
        bool retired = false;  // the function files were read again: a statement handed back is finalized
    };
    static void callFunction(::sqlite3_context *ctx, int argc, ::sqlite3_value **argv);
    friend struct RoutineTableModule;

    RoutineCatalog m_routines;
    QStringList m_routineRoots;
    std::vector<std::unique_ptr<FunctionSlot>> m_functions;
    QHash<QString, std::shared_ptr<const Translation>> m_translations;
    // Of m_translations: the temporary tables ("db/#name", folded) each text's translation looked up,
    // and those of the translation under way.
    QHash<QString, QStringList> m_temporaryTablesRead;
    QStringList *m_temporaryTablesReading = nullptr;
    QHash<QString, QHash<QString, QString>> m_columnTypes;  // "db/table" -> folded column -> declared type
    ColumnTypeLookup m_lookup;
    int m_savepoints = 0;

    sqlite3 *m_db = nullptr;
    QString m_folder;
    bool m_created = false;
    QHash<QString, sqlite3_stmt *> m_cache;
    QSet<sqlite3_stmt *> m_cachedTempWriters;  // of m_cache: the statements that write only the connection's own tables
    bool m_preparedWritesFiles = false;        // the authorizer saw the statement being prepared write a shared database
    // The files the authorizer heard the statement being prepared read or write: a routine's body is
    // prepared when it runs, so a statement calling one is taken to read every file.
    quint64 m_preparedFiles = 0;
    QHash<sqlite3_stmt *, quint64> m_cachedFiles;  // of m_cache: the files each reads or writes
    QSet<QByteArray> m_routineNames;               // the registered functions, in small letters
    // A procedure body's statements, prepared on its first run, with the argument each of their
    // parameters takes and whether it is a guard.
    struct PreparedBody {
        std::shared_ptr<const Routine> routine;  // keeps the key's address taken
        QVector<sqlite3_stmt *> statements;
        QVector<QVector<int>> argumentIndexes;
        QVector<bool> guards;
        // One statement that changes nothing: it needs no savepoint of its own.
        bool singleRead = false;
    };
    QHash<const Routine *, PreparedBody> m_bodyCache;
    // The body of a one-query procedure prepared a second time, for reading in batches: a caller may
    // run the procedure again while a batch is handed over.
    struct StreamedBody {
        std::shared_ptr<const Routine> routine;
        sqlite3_stmt *statement = nullptr;  // null: the body is not one query
        QVector<int> argumentIndexes;
    };
    QHash<const Routine *, StreamedBody> m_streamedBodies;
    QHash<const Routine *, std::pair<std::shared_ptr<const Routine>, bool>> m_routineWrites;
    QVector<QStringList> m_nativeRuns;  // what each C++ procedure under way runs, innermost last
    // The column table of each kept statement, built on its first run.
    struct ColumnTable {
        std::shared_ptr<const Recordset::Columns> columns;
        QVector<char> computed;  // 1 for a column without a declared type
        int prepared = 0;        // times the engine prepared the statement again, when the table was made
        size_t cells = 0;        // what its last result held
        size_t textBytes = 0;
    };
    QHash<sqlite3_stmt *, ColumnTable> m_columnTables;
    // A statement's column table as it is prepared now: a kept statement's is made once per
    // preparing and kept with it.
    ColumnTable columnTableOf(sqlite3_stmt *st, bool kept);
    // Keeps a statement prepared under its text, with the files it reads or writes.
    void keepStatement(const QString &key, sqlite3_stmt *st, quint64 files);
    // The one query `sql` holds, read-only: the kept statement when it is idle, else prepared now and
    // kept when there is room (`kept` says which). Null for several statements, or one that changes data.
    sqlite3_stmt *preparedQuery(const QString &sql, bool &kept);
    qint64 m_timeoutMs = 0;
    QElapsedTimer m_clock;
    bool m_timedOut = false;
    std::function<bool()> m_wait;
    WriteHook m_writeHook;
    QString m_writeRefusal;  // the refusal of a row the statement under way wrote
    QByteArray m_droppedTable;  // the table the authorizer was last asked to drop
    QElapsedTimer m_waitClock;
    bool m_cancelled = false;
    QElapsedTimer m_busyClock;
    bool m_noBusyWait = false;
    quint64 m_filesHeldLong = 0;  // the files whose write lock outlasted a giving way
    // execute() calls under way (the program's statements), schema work allowed, and why the
    // authorizer refused the statement under way (taken by fail()).
    int m_programStatements = 0;
    bool m_schemaWork = false;
    mutable QString m_refusal;
    QStringList m_upgradeNotes;
};

// Creates a folder and the missing folders above it, each the owner's alone.
bool makeOwnerOnlyFolder(const QString &folder);

// The order of two UTF-8 texts under that collation (below 0, 0, above 0).
int compareServerTexts(const QByteArray &a, const QByteArray &b);

// Text equality as the suite's server compares: case-insensitive, trailing blanks ignored.
// Registered as collation TSQL on every connection to the files.
void registerServerCollation(sqlite3 *db);

// Brings one database file to the current version of its schema under `scripts`: a new file runs
// schema/<Db>.sql and every upgrade (and demo/<Db>.sql when `demo`); a file of an older version runs the
// upgrades it lacks, in one transaction under the write lock (a second program opening the file at
// the same moment waits and finds it done). The version is kept as the file's user_version.
// Returns the file's version afterwards.
int installSchema(sqlite3 *db, const QString &database, const QString &scripts = QStringLiteral(":/database"), bool demo = false);
// The version installSchema() brings a database to; 0 when there is no schema for it.
int currentSchemaVersion(const QString &database, const QString &scripts = QStringLiteral(":/database"));

} // namespace db
