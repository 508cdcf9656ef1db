/*
 * Opens a new embedded database in the temporary directory's "db" folder, with options chosen by
 * the content asked for, and runs fixture scripts directly on its backend.
 */
#include "TestDatabase.h"

#include "platform/db/EmbeddedBackend.h"

namespace testing_support {

TestDatabase::TestDatabase(Content content)
{
    db::EmbeddedBackend::Options options;
    if (content == Content::Bare)
        options.scripts = m_dir.filePath(QStringLiteral("no-scripts"));
    options.demo = content == Content::Demo;
    m_connection = std::make_unique<db::Connection>(db::EmbeddedBackend::open(m_dir.filePath(QStringLiteral("db")), options));
}

void TestDatabase::run(const QString &script)
{
    // The downcast holds because the constructor opened this connection's backend with
    // EmbeddedBackend::open.
    auto &backend = static_cast<db::EmbeddedBackend &>(m_connection->backend());
    backend.run(script, {});
}

} // namespace testing_support
