#pragma once

#include "platform/db/Connection.h"

#include <QTemporaryDir>

#include <memory>

namespace testing_support {

// A fresh embedded database folder in a temporary directory, removed when the object goes.
class TestDatabase {
public:
    TestDatabase();
    db::Connection &connection() { return *m_connection; }
    db::Connection *operator->() { return m_connection.get(); }
    QString folder() const { return m_dir.path(); }
    // Runs a script of statements without values (fixtures).
    void run(const QString &script);

private:
    QTemporaryDir m_dir;
    std::unique_ptr<db::Connection> m_connection;
};

} // namespace testing_support
