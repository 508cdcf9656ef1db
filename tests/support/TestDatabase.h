#pragma once

#include "QtPrinters.h"

#include "platform/db/Connection.h"

#include <QTemporaryDir>

#include <memory>

namespace testing_support {

// A fresh embedded database folder in a temporary directory, removed when the object goes.
class TestDatabase {
public:
    // Full: the program's schema and procedures; Demo: with the demo hospital's data too; Bare: six
    // empty files for tests that bring their own tables.
    enum class Content { Full, Demo, Bare };
    explicit TestDatabase(Content content = Content::Full);
    db::Connection &connection() { return *m_connection; }
    db::Connection *operator->() { return m_connection.get(); }
    QString folder() const { return m_dir.filePath(QStringLiteral("db")); }
    // Runs a script of statements without values (fixtures).
    void run(const QString &script);

private:
    QTemporaryDir m_dir;
    std::unique_ptr<db::Connection> m_connection;
};

} // namespace testing_support
