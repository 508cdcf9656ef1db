#include "TestDatabase.h"

#include "platform/db/EmbeddedBackend.h"

namespace testing_support {

TestDatabase::TestDatabase()
{
    m_connection = db::Connection::open(db::DatabaseSettings::embedded(m_dir.path()));
}

void TestDatabase::run(const QString &script)
{
    auto &backend = static_cast<db::EmbeddedBackend &>(m_connection->backend());
    backend.run(script, {});
}

} // namespace testing_support
