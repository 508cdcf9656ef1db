// What a statement on the embedded connection may do, decided by the engine when it prepares the
// statement (and every trigger program the statement fires), whatever path the text came by:
// - the kept balance (Billing.tbBillBalance) is written by the ledger's triggers alone, and a
//   closed stay's kept revenue codes and room rates (Billing.tbBillClosedRevenueCode,
//   tbBillClosedRoomRate) by its close and recall alone;
// - the program's statements change no table, view, index or trigger, attach or detach no file and
//   change no setting of the engine: creation and upgrade have their own path. A temporary table of
//   the statement's own (#name) may be made and dropped;
// - the program's statements write no counter of the engine's (sqlite_sequence, which numbers the
//   ledger's lines): the engine keeps it itself, as it numbers a new line.
// A deletion from a shared database is never the engine's whole-table shortcut: every row deleted
// reaches the write hook (setWriteHook).
#include "EmbeddedBackend.h"

#include <QString>

#include <sqlite3.h>

namespace db {

namespace {

// The triggers that keep each stay's balance, named trBillBalance...: those of tbBillDailyBill, and
// those of tbBillRefundVoucher and tbBillConsolidationLine that move a voucher's lines between the
// stay's charges and credits (upgrades/Billing/035.sql).
bool isLedgerBalanceTrigger(const char *trigger)
{
    return trigger && sqlite3_strnicmp(trigger, "trBillBalance", 13) == 0;
}

bool isKeptBalance(const char *table, const char *database)
{
    return table && database && sqlite3_stricmp(table, "tbBillBalance") == 0 && sqlite3_stricmp(database, "Billing") == 0;
}

// The triggers that keep a stay's revenue codes and room rates as its close found them and let them
// go at its recall (database/guards/closed-bill-records.sql).
bool isCloseTrigger(const char *trigger)
{
    return trigger && (sqlite3_stricmp(trigger, "closed_bill_codes_tbPatient") == 0 || sqlite3_stricmp(trigger, "closed_bill_codes_tbOutPatient") == 0);
}

// What a closed stay's close keeps: how a refused write names it; null for another table.
const char *keptByClose(const char *table, const char *database)
{
    if (!table || !database || sqlite3_stricmp(database, "Billing") != 0)
        return nullptr;
    if (sqlite3_stricmp(table, "tbBillClosedRevenueCode") == 0)
        return "A stay's revenue codes (Billing..tbBillClosedRevenueCode)";
    if (sqlite3_stricmp(table, "tbBillClosedRoomRate") == 0)
        return "A stay's room rates (Billing..tbBillClosedRoomRate)";
    return nullptr;
}

// A temporary table a statement makes for itself: `#name`, as `select ... into #name` writes it.
bool isStatementsOwnTable(const char *table) { return table && table[0] == '#'; }

// The engine's counters: the last number given in each AUTOINCREMENT table.
bool isEnginesCounter(const char *table) { return table && sqlite3_stricmp(table, "sqlite_sequence") == 0; }

// Settings a statement may read (given no value) and catalog questions about a named object.
bool isReadingPragma(const char *pragma, const char *value)
{
    if (!pragma)
        return false;
    for (const char *name : {"table_info", "table_xinfo", "index_list", "index_info", "index_xinfo", "foreign_key_list",
                             "foreign_key_check", "integrity_check", "quick_check"})
        if (sqlite3_stricmp(pragma, name) == 0)
            return true;
    if (value)
        return false;
    for (const char *name : {"user_version", "schema_version", "application_id", "data_version", "database_list",
                             "collation_list", "function_list", "compile_options", "encoding", "page_size", "page_count",
                             "freelist_count", "journal_mode", "synchronous", "foreign_keys", "recursive_triggers",
                             "busy_timeout", "temp_store", "table_list"})
        if (sqlite3_stricmp(pragma, name) == 0)
            return true;
    return false;
}

// The engine's actions that change the databases' design, in the statement's words: which of the
// action's two names is the object's, and which, when it names a table of the statement's own, makes
// the action the statement's own business (0: none).
struct SchemaAction {
    int action;
    const char *words;
    int object;
    int ownTable;
};
constexpr SchemaAction kSchemaActions[] = {
    {SQLITE_CREATE_TABLE, "CREATE TABLE", 1, 1},      {SQLITE_CREATE_TEMP_TABLE, "CREATE TABLE", 1, 1},
    {SQLITE_DROP_TABLE, "DROP TABLE", 1, 1},          {SQLITE_DROP_TEMP_TABLE, "DROP TABLE", 1, 1},
    {SQLITE_CREATE_INDEX, "CREATE INDEX", 1, 2},      {SQLITE_CREATE_TEMP_INDEX, "CREATE INDEX", 1, 2},
    {SQLITE_DROP_INDEX, "DROP INDEX", 1, 2},          {SQLITE_DROP_TEMP_INDEX, "DROP INDEX", 1, 2},
    {SQLITE_CREATE_VIEW, "CREATE VIEW", 1, 0},        {SQLITE_CREATE_TEMP_VIEW, "CREATE VIEW", 1, 0},
    {SQLITE_DROP_VIEW, "DROP VIEW", 1, 0},            {SQLITE_DROP_TEMP_VIEW, "DROP VIEW", 1, 0},
    {SQLITE_CREATE_TRIGGER, "CREATE TRIGGER", 1, 0},  {SQLITE_CREATE_TEMP_TRIGGER, "CREATE TRIGGER", 1, 0},
    {SQLITE_DROP_TRIGGER, "DROP TRIGGER", 1, 0},      {SQLITE_DROP_TEMP_TRIGGER, "DROP TRIGGER", 1, 0},
    {SQLITE_CREATE_VTABLE, "CREATE VIRTUAL TABLE", 1, 0}, {SQLITE_DROP_VTABLE, "DROP VIRTUAL TABLE", 1, 0},
    {SQLITE_ALTER_TABLE, "ALTER TABLE", 2, 0},        {SQLITE_ATTACH, "ATTACH", 0, 0},
    {SQLITE_DETACH, "DETACH", 1, 0},                  {SQLITE_REINDEX, "REINDEX", 1, 0},
    {SQLITE_ANALYZE, "ANALYZE", 1, 0},
};

// The schema change an action is, in the statement's own words; empty when it is none (a table of
// the statement's own, in the database that holds them).
QString schemaChange(int action, const char *first, const char *second, const char *database)
{
    if (action == SQLITE_PRAGMA)
        return isReadingPragma(first, second) ? QString() : QStringLiteral("PRAGMA ") + QString::fromUtf8(first ? first : "");
    for (const SchemaAction &a : kSchemaActions) {
        if (a.action != action)
            continue;
        if (a.ownTable > 0 && isStatementsOwnTable(a.ownTable == 1 ? first : second) && EmbeddedBackend::holdsOwnTables(database))
            return {};
        const char *object = a.object == 1 ? first : (a.object == 2 ? second : nullptr);
        return object ? QStringLiteral("%1 %2").arg(QLatin1String(a.words), QString::fromUtf8(object)) : QString::fromLatin1(a.words);
    }
    return {};
}

} // namespace

int EmbeddedBackend::authorize(void *self, int action, const char *first, const char *second, const char *database, const char *trigger)
{
    auto *b = static_cast<EmbeddedBackend *>(self);
    // The files the statement reads or writes; a routine's body is prepared only when it runs, so a
    // statement calling one may read any.
    const auto routine = [b](const char *name) { return name && b->m_routineNames.contains(QByteArray(name).toLower()); };
    if (action == SQLITE_READ || action == SQLITE_INSERT || action == SQLITE_UPDATE || action == SQLITE_DELETE)
        b->m_preparedFiles |= routine(first) ? ~quint64(0) : b->fileBit(database);
    else if (action == SQLITE_FUNCTION && routine(second))
        b->m_preparedFiles = ~quint64(0);
    // A table of the statements' own kept after it was dropped is no table to a new statement.
    if ((action == SQLITE_READ || action == SQLITE_INSERT || action == SQLITE_UPDATE || action == SQLITE_DELETE) && first && database
        && sqlite3_stricmp(database, kOwnTables) == 0 && !b->m_keptOwnTables.isEmpty()) {
        const auto kept = b->m_keptOwnTables.constFind(QString::fromUtf8(first).toCaseFolded());
        if (kept != b->m_keptOwnTables.constEnd() && kept->dropped) {
            b->m_refusal = QStringLiteral("Invalid object name '%1'.").arg(kept->name);
            return SQLITE_DENY;
        }
    }
    if ((action == SQLITE_INSERT || action == SQLITE_UPDATE || action == SQLITE_DELETE) && !holdsOwnTables(database))
        b->m_preparedWritesFiles = true;
    if ((action == SQLITE_INSERT || action == SQLITE_UPDATE || action == SQLITE_DELETE) && isKeptBalance(first, database)
        && !isLedgerBalanceTrigger(trigger) && !b->m_schemaWork) {
        b->m_refusal = QStringLiteral("The kept balance (Billing..tbBillBalance) is written by the ledger alone: post, change "
                                      "or remove the stay's lines in Billing..tbBillDailyBill instead.");
        return SQLITE_DENY;
    }
    if (const char *kept = keptByClose(first, database);
        kept && (action == SQLITE_INSERT || action == SQLITE_UPDATE || action == SQLITE_DELETE) && !isCloseTrigger(trigger) && !b->m_schemaWork) {
        b->m_refusal = QStringLiteral("%1 are kept by its close alone: close or recall the bill instead.").arg(QLatin1String(kept));
        return SQLITE_DENY;
    }
    if (b->m_programStatements > 0 && !b->m_schemaWork) {
        if ((action == SQLITE_INSERT || action == SQLITE_UPDATE || action == SQLITE_DELETE) && isEnginesCounter(first)) {
            const char *verb = action == SQLITE_INSERT ? "INSERT" : (action == SQLITE_UPDATE ? "UPDATE" : "DELETE");
            b->m_refusal = QStringLiteral("The program's statements do not write the engine's counters (%1 %2): the engine numbers "
                                          "new lines itself, and a number once given is never given again.")
                               .arg(QLatin1String(verb), QString::fromUtf8(first));
            return SQLITE_DENY;
        }
        const QString change = schemaChange(action, first, second, database);
        if (!change.isEmpty()) {
            b->m_refusal = QStringLiteral("The program's statements do not change the databases' design (%1): tables, views, "
                                          "indexes and triggers are made by the databases' creation and upgrade.")
                               .arg(change);
            return SQLITE_DENY;
        }
    }
    // A table emptied whole is emptied row by row, so that the write hook hears every row. Not the
    // catalog nor a table being dropped: a DROP asks about deleting from both, and would be skipped.
    const bool dropped = action == SQLITE_DELETE && first && b->m_droppedTable == first;
    b->m_droppedTable = action == SQLITE_DROP_TABLE && first ? QByteArray(first) : QByteArray();
    if (action == SQLITE_DELETE && !dropped && database && !holdsOwnTables(database) && first
        && sqlite3_strnicmp(first, "sqlite_", 7) != 0)
        return SQLITE_IGNORE;
    return SQLITE_OK;
}

void EmbeddedBackend::installRights()
{
    sqlite3_set_authorizer(m_db, &EmbeddedBackend::authorize, this);
}

} // namespace db
