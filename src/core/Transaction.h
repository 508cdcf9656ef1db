#pragma once

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <type_traits>

namespace core {

// Runs f inside a transaction of its own (a savepoint when the caller has one open): committed when
// f returns, rolled back when it throws.
template <typename F>
auto inTransaction(db::Connection &c, F &&f) -> decltype(f())
{
    c.beginTrans();
    try {
        if constexpr (std::is_void_v<decltype(f())>) {
            f();
            c.commitTrans();
        } else {
            auto result = f();
            c.commitTrans();
            return result;
        }
    } catch (...) {
        try {
            c.rollbackTrans();
        } catch (const db::DbError &) {
        }
        throw;
    }
}

} // namespace core
