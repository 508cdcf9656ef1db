#include "Companions.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

namespace companions {

bool ConnectedComponent::connectTo(const QString &connectionText)
{
    m_connection = db::Connection::byConnectionString(connectionText);
    return m_connection != nullptr;
}

db::Connection &ConnectedComponent::requireConnection() const
{
    if (!m_connection)
        throw db::DbError(QStringLiteral("The component is not connected."));
    return *m_connection;
}

} // namespace companions
