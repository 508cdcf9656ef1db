#pragma once

#include "platform/db/Money.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>

class QTreeWidget;

namespace core {
struct StayAmounts;
struct StayLines;
}

namespace db {
class Connection;
}

namespace stay {

// The statement tab's lists, shared by both billing screens. Database errors are thrown to the
// caller, which decides whether to show them.

struct ChargeTotals {
    db::Money amount, phic, excess;
};

// The charges by department (a department with no excess is neither listed nor counted), sorted on
// the department; a stay without rows leaves the list empty and disabled.
ChargeTotals fillChargesSummary(QTreeWidget &list, const core::StayLines &stay);

// Every payment of the stay; the date column only when asked for (the out-patient list leaves it
// empty). Returns their total.
db::Money fillPayments(QTreeWidget &list, const core::StayLines &stay, bool withDate);

// The split of the receivable over the primary account and five companies, by slot (slot 3 the
// primary account; slots 0, 1, 2, 4, 5 companies 1 to 5): what each account owes, from the stay's
// amounts (a company's stored amount with its adjustment, the primary account the rest of the
// bill), read through stay only when the stay is split. No value when the stay is not split.
struct ReceivableSplit {
    std::array<QString, 6> accounts;
    std::array<QString, 6> names;
    std::array<db::Money, 6> amounts;
};
std::optional<ReceivableSplit> readReceivableSplit(db::Connection &connection, const QString &idNum,
                                                   const std::function<const core::StayAmounts &()> &stay);

// Company n (1 to 5) to its slot.
constexpr int companySlot(int n) { return n <= 3 ? n - 1 : n; }

} // namespace stay
