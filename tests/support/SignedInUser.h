#pragma once

#include "core/Globals.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/db/EmbeddedBackend.h"
#include "support/TestDatabase.h"

#include <memory>

namespace testing_support {

// The login component holding a connection to a test database, as after a login: code that runs on
// core::g().CurrentUser's connection reaches the test's data. The globals are reset when it goes.
class SignedInUser {
public:
    explicit SignedInUser(TestDatabase &database)
    {
        db::EmbeddedBackend::Options options;
        options.mode = db::EmbeddedBackend::OpenMode::MustExist;
        m_user.adoptConnection(std::make_unique<db::Connection>(db::EmbeddedBackend::open(database.folder(), options)));
        core::g().CurrentUser = &m_user;
    }
    ~SignedInUser() { core::resetGlobals(); }
    SignedInUser(const SignedInUser &) = delete;
    SignedInUser &operator=(const SignedInUser &) = delete;

    db::Connection &connection() { return m_user.SQLConnection(); }
    companions::clsCurrentUser &user() { return m_user; }

private:
    companions::clsCurrentUser m_user;
};

} // namespace testing_support
