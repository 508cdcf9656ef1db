#pragma once

#include "core/Globals.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/db/Connection.h"
#include "support/TestDatabase.h"

#include <memory>

namespace testing_support {

// The module-wide CurrentUser with a connection of its own to a test database's folder, as start-up
// leaves it after a login; the module-wide state is reset when it goes. With a user id and password
// it logs in (a demo user), otherwise it only holds the connection.
class SignedIn {
public:
    explicit SignedIn(TestDatabase &database, const QString &userId = QString(), const QString &password = QString())
    {
        user.adoptConnection(db::Connection::open(db::DatabaseSettings::embedded(database.folder())));
        if (!userId.isEmpty())
            user.login(userId, password);
        core::g().CurrentUser = &user;
    }
    ~SignedIn() { core::resetGlobals(); }
    SignedIn(const SignedIn &) = delete;
    SignedIn &operator=(const SignedIn &) = delete;

    db::Connection &connection() { return user.SQLConnection(); }

    companions::clsCurrentUser user;
};

} // namespace testing_support
