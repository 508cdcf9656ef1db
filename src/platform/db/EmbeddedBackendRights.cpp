// What a statement on the embedded connection may do, decided by the engine when it prepares the
// statement (and every trigger program the statement fires), whatever path the text came by:
// - the kept balance (Billing.tbBillBalance) is written by the ledger's triggers alone;
// - the program's statements change no table, view, index or trigger, attach or detach no file and
//   change no setting of the engine: creation and upgrade have their own path. A temporary table of
//   the statement's own (#name) may be made and dropped.
#include "EmbeddedBackend.h"

#include <QByteArray>
#include <QString>

#include <sqlite3.h>

#include <cstring>

namespace db {

namespace {

// The triggers of tbBillDailyBill that keep each stay's balance (upgrades/Billing/009.sql).
bool isLedgerBalanceTrigger(const char *trigger)
{
    if (!trigger)
        return false;
    for (const char *name : {"trBillBalanceLineAdded", "trBillBalanceLineRemoved", "trBillBalanceLineChanged"})
        if (sqlite3_stricmp(trigger, name) == 0)
            return true;
    return false;
}

bool isKeptBalance(const char *table, const char *database)
{
    return table && database && sqlite3_stricmp(table, "tbBillBalance") == 0 && sqlite3_stricmp(database, "Billing") == 0;
}

// A temporary table a statement makes for itself: `#name`, as `select ... into #name` writes it.
bool isStatementsOwnTable(const char *table) { return table && table[0] == '#'; }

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

QString named(const char *what, const char *name)
{
    return name ? QStringLiteral("%1 %2").arg(QLatin1String(what), QString::fromUtf8(name)) : QString::fromLatin1(what);
}

// The schema change an action is, in the statement's own words; empty when it is none.
QString schemaChange(int action, const char *first, const char *second)
{
    switch (action) {
    case SQLITE_CREATE_TABLE:
        return named("CREATE TABLE", first);
    case SQLITE_CREATE_TEMP_TABLE:
        return isStatementsOwnTable(first) ? QString() : named("CREATE TABLE", first);
    case SQLITE_DROP_TABLE:
        return named("DROP TABLE", first);
    case SQLITE_DROP_TEMP_TABLE:
        return isStatementsOwnTable(first) ? QString() : named("DROP TABLE", first);
    case SQLITE_CREATE_INDEX:
        return named("CREATE INDEX", first);
    case SQLITE_CREATE_TEMP_INDEX:
        return isStatementsOwnTable(second) ? QString() : named("CREATE INDEX", first);
    case SQLITE_DROP_INDEX:
        return named("DROP INDEX", first);
    case SQLITE_DROP_TEMP_INDEX:
        return isStatementsOwnTable(second) ? QString() : named("DROP INDEX", first);
    case SQLITE_CREATE_VIEW:
    case SQLITE_CREATE_TEMP_VIEW:
        return named("CREATE VIEW", first);
    case SQLITE_DROP_VIEW:
    case SQLITE_DROP_TEMP_VIEW:
        return named("DROP VIEW", first);
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_TEMP_TRIGGER:
        return named("CREATE TRIGGER", first);
    case SQLITE_DROP_TRIGGER:
    case SQLITE_DROP_TEMP_TRIGGER:
        return named("DROP TRIGGER", first);
    case SQLITE_CREATE_VTABLE:
        return named("CREATE VIRTUAL TABLE", first);
    case SQLITE_DROP_VTABLE:
        return named("DROP VIRTUAL TABLE", first);
    case SQLITE_ALTER_TABLE:
        return named("ALTER TABLE", second);
    case SQLITE_ATTACH:
        return QStringLiteral("ATTACH");
    case SQLITE_DETACH:
        return named("DETACH", first);
    case SQLITE_REINDEX:
        return named("REINDEX", first);
    case SQLITE_ANALYZE:
        return named("ANALYZE", first);
    case SQLITE_PRAGMA:
        return isReadingPragma(first, second) ? QString() : named("PRAGMA", first);
    default:
        return {};
    }
}

} // namespace

int EmbeddedBackend::authorize(void *self, int action, const char *first, const char *second, const char *database, const char *trigger)
{
    auto *b = static_cast<EmbeddedBackend *>(self);
    if ((action == SQLITE_INSERT || action == SQLITE_UPDATE || action == SQLITE_DELETE) && isKeptBalance(first, database)
        && !isLedgerBalanceTrigger(trigger) && !b->m_schemaWork) {
        b->m_refusal = QStringLiteral("The kept balance (Billing..tbBillBalance) is written by the ledger alone: post, change "
                                      "or remove the stay's lines in Billing..tbBillDailyBill instead.");
        return SQLITE_DENY;
    }
    if (b->m_programStatements > 0 && !b->m_schemaWork) {
        const QString change = schemaChange(action, first, second);
        if (!change.isEmpty()) {
            b->m_refusal = QStringLiteral("The program's statements do not change the databases' design (%1): tables, views, "
                                          "indexes and triggers are made by the databases' creation and upgrade.")
                               .arg(change);
            return SQLITE_DENY;
        }
    }
    return SQLITE_OK;
}

void EmbeddedBackend::installRights()
{
    sqlite3_set_authorizer(m_db, &EmbeddedBackend::authorize, this);
}

} // namespace db
