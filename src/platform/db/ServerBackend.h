#pragma once

#include "Backend.h"

#include <QString>

namespace db {

// The suite's SQL Server through Qt's ODBC driver (unixODBC with FreeTDS on Linux). Statement texts
// go to the server unchanged; values are bound to the '?' markers.
class ServerBackend : public Backend {
public:
    explicit ServerBackend(const QString &connectionString);
    ~ServerBackend() override;

    Recordset execute(const Statement &statement) override;
    void begin(int level) override;
    void commit(int level) override;
    void rollback(int level) override;
    void setCommandTimeout(int seconds) override { m_timeout = seconds; }
    QString connectionString() const override { return m_connectionString; }

    // Savepoint syntax differs between servers: SQL Server's SAVE TRANSACTION, or the standard form
    // (used when the ODBC data source is not a SQL Server, as in the tests).
    void setStandardSavepoints(bool on) { m_standardSavepoints = on; }

private:
    void run(const QString &sql);

    QString m_connectionName;
    QString m_connectionString;
    int m_timeout = 30;
    bool m_standardSavepoints = false;
};

} // namespace db
