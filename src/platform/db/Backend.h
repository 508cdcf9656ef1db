#pragma once

#include "Recordset.h"
#include "Statement.h"

#include <QString>

#include <functional>

namespace db {

// How often a long read's waiting handler is called while a statement runs: often enough that the
// window waiting on it stays live (painted, its Cancel and its close heard within a frame or two).
constexpr int kWaitIntervalMs = 25;

// What a Connection runs its statements on. Every failure is thrown as DbError.
class Backend {
public:
    virtual ~Backend() = default;

    virtual Recordset execute(const Statement &statement) = 0;
    // Runs a statement and hands its rows over as they are read, in results of up to `batchRows`
    // rows with the same columns (the first of up to `firstBatchRows`, when given): at least one,
    // empty when there are no rows. A backend that cannot do so hands over the whole result at once.
    virtual void executeInBatches(const Statement &statement, int batchRows, const std::function<void(const Recordset &)> &batch,
                                  int firstBatchRows = 0)
    {
        (void)batchRows;
        (void)firstBatchRows;
        batch(execute(statement));
    }
    // The columns a query returns, no row read (a report read in steps that finds none).
    virtual Recordset columnsOf(const Statement &statement)
    {
        Recordset::Builder columns;
        columns.setColumnsOf(execute(statement));
        return columns.finish();
    }
    // Level 0 is the outer transaction; deeper levels are savepoints inside it.
    virtual void begin(int level) = 0;
    virtual void commit(int level) = 0;
    virtual void rollback(int level) = 0;
    virtual void setCommandTimeout(int seconds) = 0;
    // Called about every 25 ms (kWaitIntervalMs) while a statement runs; answering false
    // stops the statement, which fails with DbError(kCancelledText). The handler does not throw. An
    // empty handler: none.
    virtual void setWaitHandler(std::function<bool()> handler) { (void)handler; }
    // Where unprefixed names resolve; the embedded databases always resolve them in Billing.
    virtual void setDefaultDatabase(const QString &name) { (void)name; }
    virtual QString connectionString() const = 0;
    // What the connection is told of the rows statements write to the hospital's databases (a table
    // of a statement's own, #name, is none of them). A backend that cannot tell leaves it uncalled.
    struct WriteHook {
        // Called for every row written, with the database (empty when the name gave none) and the
        // table; answers why the row may not be written, empty to let it stand. A refused row fails
        // its statement with that text, and whatever the statement wrote is undone. A backend that
        // learns what a statement writes from its text calls it once a table before sending it.
        std::function<QString(const char *database, const char *table)> row;
        // Asked before a statement that writes runs inside a transaction: whether `row` may refuse
        // one of its rows now (the statement then runs inside a savepoint of its own).
        std::function<bool()> mayRefuse;
    };
    virtual void setWriteHook(WriteHook hook) { (void)hook; }
    // Whether a read holds every other station's save until it ends (a file's lock): a long report
    // is then read in steps, each a statement of its own. A server reads it whole, in its own order.
    virtual bool readsHoldSaves() const { return false; }
};

} // namespace db
