#pragma once

#include <sqlite3.h>

#include <cstdint>

namespace testing_support {

// What the engine did on a connection while the object lived: the virtual machine's steps and the
// steps of full table scans of every statement run to its end there, a trigger's and a routine's
// statements among them (sqlite3_stmt_status, read as each statement finishes). It counts work,
// not time, so the same save gives the same count on a quiet machine and a busy one.
class EngineWork {
public:
    explicit EngineWork(sqlite3 *db) : m_db(db)
    {
        // What the connection's kept statements did before is not counted.
        for (sqlite3_stmt *st = sqlite3_next_stmt(m_db, nullptr); st; st = sqlite3_next_stmt(m_db, st)) {
            sqlite3_stmt_status(st, SQLITE_STMTSTATUS_VM_STEP, 1);
            sqlite3_stmt_status(st, SQLITE_STMTSTATUS_FULLSCAN_STEP, 1);
        }
        sqlite3_trace_v2(m_db, SQLITE_TRACE_PROFILE, &EngineWork::finished, this);
    }
    ~EngineWork() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    EngineWork(const EngineWork &) = delete;
    EngineWork &operator=(const EngineWork &) = delete;

    std::int64_t steps() const { return m_steps; }
    std::int64_t scanSteps() const { return m_scanSteps; }

private:
    static int finished(unsigned, void *self, void *statement, void *)
    {
        auto *work = static_cast<EngineWork *>(self);
        auto *st = static_cast<sqlite3_stmt *>(statement);
        // Read and reset: a kept statement counts each of its runs once.
        work->m_steps += sqlite3_stmt_status(st, SQLITE_STMTSTATUS_VM_STEP, 1);
        work->m_scanSteps += sqlite3_stmt_status(st, SQLITE_STMTSTATUS_FULLSCAN_STEP, 1);
        return 0;
    }

    sqlite3 *m_db;
    std::int64_t m_steps = 0;
    std::int64_t m_scanSteps = 0;
};

} // namespace testing_support
