#pragma once

#include "platform/db/Money.h"
#include "platform/db/Statement.h"

#include <QString>

#include <array>

namespace accounts {

// One account slot of a bill's split: 0 is the primary account (the remainder), 1 to 5 the
// partitions.
struct PartitionSlot {
    QString Account;
    db::Money Total;
    db::Money HospBill;
    db::Money ProfFee;
};
using PartitionSlots = std::array<PartitionSlot, 6>;

// The statements that write and read the stored split of a bill (the master row and the doctor-fee
// items placed under each account). Amounts are written as plain numbers.
namespace PartitionStore {

// 1. The whole split, the employee code in the fourteenth place.
db::Statement SavePartition(const QString &idNum, const PartitionSlots &parts, const QString &employeeCode);
// 2. The stored split: no row, or one row.
db::Statement LoadPartition(const QString &idNum);
// 3. The doctor-fee items charged to one account.
db::Statement LoadProfessionalFees(const QString &idNum, const QString &account);
// 4. An amount of a fee item placed under a partition account; the NEKLI form carries the item's
// revenue code followed by one blank.
db::Statement UpdateAccountProfessionalFees(const QString &idNum, const QString &itemCode, const QString &account,
                                            const QString &primaryAccount, db::Money amount, const QString &employeeCode);
db::Statement UpdateAccountProfessionalFeesNEK(const QString &idNum, const QString &itemCode, const QString &account,
                                               const QString &primaryAccount, db::Money amount, const QString &employeeCode,
                                               const QString &revenueCode);
// 5. The revenue code of a fee item.
db::Statement RevenueOfItem(const QString &itemCode, const QString &idNum);
// 6. The recompute of the bill, chosen by the form of the number: numeric is an admission.
db::Statement Recompute(const QString &idNum);
// 7. The adjustments per slot.
db::Statement LoadMultipleAdjustment(const QString &idNum);

} // namespace PartitionStore

} // namespace accounts
