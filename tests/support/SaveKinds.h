#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Statement.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace testing_support {

// The stay each kind of save is made on, in a generated hospital: patient and admission 9000001,
// account C0002, twenty charge lines and a deposit of the account's (D9000001: D and the stay).
inline const QString kCostStay = QStringLiteral("9000001");

inline void addCostStay(db::Connection &c, const QString &kStay = kCostStay)
{
    using db::Statement;
    c.beginTrans();
    c.execute(Statement("INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate)"
                        " VALUES (?, 'CRUZ', 'JUAN', 'SANTOS', 'M', '1970-01-01 00:00:00')")
                  .arg(kStay));
    c.execute(Statement("INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AdmDate, RoomID, AccountNum, AttendingDoctor1, ServiceID)"
                        " VALUES (?, ?, '2026-03-10 08:00:00', '101', 'C0002', '1001', 'MED')")
                  .arg(kStay)
                  .arg(kStay));
    c.execute(Statement("INSERT INTO Patient_Data..tbPatient2 (IDNum) VALUES (?)").arg(kStay));
    for (int line = 0; line < 20; ++line) {
        static const char *const items[][2] = {{"LB", "LB001"}, {"LB", "LB002"}, {"PH", "PH001"}, {"RB", ""}};
        const auto &item = items[line % 4];
        c.execute(Statement("BILLING..sp_PARS_SaveCharges 'I', ?, ?, ?, ?, ?, '1', '250.00', 'E1002', '101', 'D', '', ''")
                      .arg(kStay)
                      .arg(kStay)
                      .arg(QStringLiteral("C%1BI").arg(800 + line / 5))
                      .arg(QLatin1String(item[0]))
                      .arg(QLatin1String(item[1])));
    }
    c.execute(Statement("INSERT INTO Billing..tbBillDeposit (RefNum, HospNum, AccountNum, Amount, UserID, TransDate)"
                        " VALUES (?, '', 'C0002', 50000, 'E1002', '2026-03-12 10:00:00')")
                  .arg(QLatin1Char('D') + kStay));
    // The refund voucher series, so that the voucher saved below is the number it issues next.
    c.execute(Statement("UPDATE Billing..tbBillRefundVoucherNumber SET LastRVNum = 90000000"));
    c.commitTrans();
}

// Each kind of save, as the program sends its statements (%1: the stay, its admission and hospital
// number), each kind in one transaction; "recall" recalls the bill "close" closed.
struct SaveKind {
    const char *kind;
    QStringList statements;  // %1: the stay (its admission and hospital number)
};

inline const QList<SaveKind> &saveKinds()
{
    static const QList<SaveKind> list = {
        {"a charge slip of five lines",
         {"BILLING..sp_PARS_SaveCharges 'I', '%1', '%1', 'C900BI', 'LB', 'LB002', '1', '120.00', 'E1002', '101', 'D', '', ''",
          "BILLING..sp_PARS_SaveCharges 'I', '%1', '%1', 'C900BI', 'LB', 'LB001', '2', '300.00', 'E1002', '101', 'D', '', ''",
          "BILLING..sp_PARS_SaveCharges 'I', '%1', '%1', 'C900BI', 'PH', 'PH001', '3', '75.00', 'E1002', '101', 'D', '', ''",
          "BILLING..sp_PARS_SaveCharges 'I', '%1', '%1', 'C900BI', 'RB', '', '1', '1500.00', 'E1002', '101', 'D', '', ''",
          "BILLING..sp_PARS_SaveCharges 'I', '%1', '%1', 'C900BI', 'MD', '1001', '1', '500', 'E1002', '', 'P', ''"}},
        {"an adjustment", {"BILLING..sp_PARS_SaveCharges 'I', '%1', '%1', 'C900BI', 'LB', 'LB002', '1', '-60.00', 'E1002', '101', 'D', '', ''"}},
        {"an HMO share",
         {"BILLING..sp_BILLING_SaveHMO '%1', 'LB', '', 'LABORATORY', 2620, 0, 1000, 1620, 0, 'D', 'H', 0, '', 0, 'C0002', ''"}},
        {"a deposit allocation",
         {"Billing..sp_PARS_SaveAllocatedCharges 'I', '%1', '%1', 'PY', '7000.00', 'E1002', 'C', 'HM801', 'H', 'P', 'AR', '', 'D%1', '0', 'C0002'",
          "Billing..sp_PARS_SaveAllocatedCharges 'I', '', '%1', 'AI', '7000.00', 'E1002', 'C', 'HA801', 'H', 'P', 'AR', 'C0002', 'D%1', '0', "
          "'C0002'"}},
        {"a refund voucher",
         {"UPDATE Billing..tbBillRefundVoucherNumber SET LastRVNum = 90000001",  // the number its series issues
          // The patient's deposit at the cashier's, beyond the bill: what the voucher gives back.
          "INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, Lgrp, TransDate) "
          "VALUES ('I', '%1', '%1', 'OR9000001', 'DP', 1000, 'C', 'S', '2026-03-16 08:00:00')",
          "Billing..sp_Billing_Save_Refund_Voucher '90000001B', '%1', '%1', 300, 'A', '', '', 0, 'JUAN CRUZ', 'SELF', 'E1002'",
          "BILLING..sp_PARS_SaveCharges 'I', '%1', '%1', '90000001B', 'RV', '', '1', '300', 'E1002', '', 'D', '', ''"}},
        {"a promissory note",
         {"Billing..sp_PARS_UpdatePromisory '%1', '04/15/2026', 'PN9000001', '', '', 500, '', '', '', '', '', 1.5, 0, 500, 0, 500, 0, 0, 0, "
          "'%1', '', '03/16/2026', '', '', '', '', '', '', '', '', '', '', ''"}},
        {"a discount", {"BILLING..sp_PARS_SaveCharges_Discount 'I', '%1', '%1', 'D9001', 'EM', '', '1', '100.00', 'E1002', '', 'C', '', ''",
                        "Billing..sp_Billing_SaveDiscountBasis '%1', 'EM', 'D9001'",
                        "BILLING..sp_BILLING_SaveDiscountDetails '%1', 'EM', 'LB', 'LABORATORY', 100, 1000, 'D9001'"}},
        {"close", {"Billing..sp_Billing_CloseBill '%1', 'E1002'"}},
        {"recall", {"Billing..sp_Billing_RecallBill '%1'"}},
    };
    return list;
}


} // namespace testing_support
