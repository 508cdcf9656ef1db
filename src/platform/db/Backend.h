#pragma once

#include "Recordset.h"
#include "Statement.h"

#include <QString>

namespace db {

// What a Connection runs its statements on. Every failure is thrown as DbError.
class Backend {
public:
    virtual ~Backend() = default;

    virtual Recordset execute(const Statement &statement) = 0;
    // Level 0 is the outer transaction; deeper levels are savepoints inside it.
    virtual void begin(int level) = 0;
    virtual void commit(int level) = 0;
    virtual void rollback(int level) = 0;
    virtual void setCommandTimeout(int seconds) = 0;
    virtual QString connectionString() const = 0;
};

} // namespace db
