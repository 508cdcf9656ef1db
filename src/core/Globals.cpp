/*
 * Keeps the single module-wide Globals instance as a function-local static, resets it by assigning
 * a fresh one, and reads the signed-in user's connection and employee code from it.
 */
#include "Globals.h"

#include "platform/companions/clsCurrentUser.h"
#include "platform/db/DbError.h"

namespace core {

Globals &g()
{
    static Globals globals;
    return globals;
}

void resetGlobals() { g() = Globals(); }

db::Connection &userConnection()
{
    if (!g().CurrentUser)
        throw db::DbError(QStringLiteral("The connection is closed."));
    return g().CurrentUser->SQLConnection();
}

QString userEmployeeCode()
{
    const Globals &state = g();
    return state.CurrentUser ? state.CurrentUser->employeecode() : state.EmployeeCode;
}

} // namespace core
