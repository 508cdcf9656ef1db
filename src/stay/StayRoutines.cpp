/*
 * Carries out stay-level actions that both billing screens share, plus helpers that format stored
 * dates for display. The doctor-fee deletion, the loyalty redemption and the two HBPS actions each
 * make their writes inside core::inTransaction and ask for the user's right with
 * core::RequireRight inside it, so a right removed since the screen opened refuses the write. A
 * core::Refusal is shown through its own show(); other failures are shown through errorText.
 * ShowDischargeOrder writes into widgets it finds by name under a given scope.
 */
#include "StayRoutines.h"

#include "core/BillState.h"
#include "core/Dialogs.h"
#include "core/Globals.h"
#include "core/Numbers.h"
#include "core/Rights.h"
#include "core/Transaction.h"
#include "grid/FlexGrid.h"
#include "lookup/clsRevenueCode.h"
#include "platform/companions/Companions.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"
#include "reports/ReportRoutines.h"

#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QWidget>

namespace stay {

namespace {

// A database error gives its own description; any other exception gives its what() text.
QString errorText(const std::exception &e)
{
    if (const auto *d = dynamic_cast<const db::DbError *>(&e))
        return d->description();
    return QString::fromUtf8(e.what());
}

} // namespace

// An invalid date-time gives empty text instead of a formatted default date.
QString shownDate(const QDateTime &value) { return value.isValid() ? core::formatDate(value, QStringLiteral("MM/dd/yyyy")) : QString(); }

QString shownTime(const QDateTime &value) { return value.isValid() ? core::formatDate(value, QStringLiteral("Hh:Nn AM/PM")) : QString(); }

// When the value does not convert to a date-time (for example, a date stored as text), the text is
// parsed with core::parseDate; a value that still does not parse gives empty text.
QString storedDateText(const db::Recordset &rs, const QString &column, const QString &pattern)
{
    const QVariant v = rs.value(column);
    if (!v.isValid() || v.isNull())
        return {};
    QDateTime when = v.toDateTime();
    if (!when.isValid())
        when = core::parseDate(v.toString()).value_or(QDateTime());
    return when.isValid() ? core::formatDate(when, pattern) : QString();
}

// ---- doctor-fee deletion ---------------------------------------------------------------------------

bool DeleteDoctorTransactions(const ui::FlexGrid &grid, const QString &idNum, PaidDoctor paid, core::Save right)
{
    ui::Hourglass busy;
    // A numeric stay id counts as in-patient ("I") and anything else as out-patient ("O"); the
    // payment table is chosen the same way.
    const QString patientType = core::IsNumeric(idNum) ? QStringLiteral("I") : QStringLiteral("O");
    const QString payments = patientType == QLatin1String("I") ? QStringLiteral("BILLING..BillingOthersSOA") : QStringLiteral("BILLING..OPBillingOthersSOA");
    int deleted = 0;
    db::Connection &c = core::userConnection();
    try {
        // The scan starts at row 1, so row 0 of the grid is never read; column 1 holds the revenue
        // code and column 2 the doctor.
        for (int row = 1; row < grid.Rows(); ++row) {
            if (grid.TextMatrix(row, 1).trimmed() != QLatin1String("MD"))
                continue;
            const QString doctor = grid.TextMatrix(row, 2);
            // The bill's state and the doctor's payments are read where the fee is deleted: a bill
            // closed or a payment taken at another station since the grid was typed refuses it.
            bool paidFee = false;
            bool removed = false;
            QString receiptNumber;
            core::inTransaction(c, [&] {
                core::RequireRight(c, right);
                core::refuseBilledStay(c, idNum);
                // A paid fee is a row with DrCr 'P' and Lgrp 'S' for this doctor; returning ends
                // the transaction with nothing deleted.
                db::Recordset receipt = c.execute(
                    db::Statement(QStringLiteral("SELECT RefNum From %1 WHERE IDNUM = ? AND DrCr = 'P' AND ItemID = ? AND Lgrp = 'S' ").arg(payments))
                        .arg(idNum)
                        .arg(doctor));
                if (!receipt.eof()) {
                    paidFee = true;
                    receiptNumber = receipt.text(QStringLiteral("RefNum"));
                    return;
                }
                // A doctor without fee lines on this stay (a visit consolidated into an admission has
                // none of its own) has nothing deleted and is not counted.
                removed = c.execute(db::Statement("SELECT count(*) AS Lines FROM Billing..tbBillDailyBill WHERE IDNum = ? AND PatientType = ? "
                                                  "AND ItemID = ? AND DrCr = 'P' AND Lgrp = 'F'")
                                        .arg(idNum)
                                        .arg(patientType)
                                        .arg(doctor))
                              .value(QStringLiteral("Lines"))
                              .toLongLong()
                          > 0;
                // The delete procedure runs even when the count was zero; only the count decides
                // whether the doctor is counted.
                c.execute(db::Statement("BILLING..spBilling_DeleteDoctorTransaction  ?,  ?,  ?").arg(idNum).arg(doctor).arg(patientType));
            });
            // With SkipDoctor the run warns and goes on to the next line; with StopRun it restores
            // the pointer, warns and returns.
            if (paidFee) {
                const QString warning = QStringLiteral("A payment has been made for this doctor with O.R.# ") + receiptNumber;
                if (paid == PaidDoctor::SkipDoctor) {
                    ui::msgBox(warning + QStringLiteral("."), ui::Buttons::OK, ui::Icon::Critical, QStringLiteral("Warning!"));
                    continue;
                }
                busy.restore();
                ui::msgBox(warning, ui::Buttons::OK, ui::Icon::Critical, QStringLiteral("Warning!"));
                // The doctors deleted before this one stay deleted, and are reported as such.
                return deleted > 0;
            }
            if (removed)
                ++deleted;
        }
    } catch (const core::Refusal &refusal) {
        busy.restore();
        refusal.show();
        return deleted > 0;
    } catch (const std::exception &e) {
        busy.restore();
        ui::msgBox(errorText(e), ui::Buttons::OK, ui::Icon::None, QStringLiteral("Message"));
        return deleted > 0;
    }
    return deleted > 0;
}

// ---- loyalty points -----------------------------------------------------------------------------------

void RedeemLoyaltyPoints(const QString &loyaltyCode, const LoyaltyStay &stay)
{
    // Any code other than "VR" is treated as a doctor's code.
    const bool doctor = loyaltyCode != QLatin1String("VR");
    QString itemID, cardNo, refnum;
    db::Money amount;
    // In a new redemption, a procedure that returns no row leaves services at zero, and the
    // redemption stops below.
    if (!stay.adjust) {
        db::Money services, discount;
        db::Recordset bill = core::userConnection().execute(db::Statement("BILLING..sp_PARS_ComputeHospitalBill_Loyalty ?").arg(stay.idNum));
        if (!bill.eof()) {
            services = bill.money(QStringLiteral("Services"));
            discount = bill.money(QStringLiteral("Discount"));
        }
        // Any discount already on the bill refuses the redemption.
        if (!discount.isZero()) {
            ui::msgBox(QStringLiteral("Redemtion of points is not allowed because the patient availed of other discounts."), ui::Icon::Information);
            return;
        }
        if (stay.showServices)
            ui::msgBox(core::plainNumber(services));
        if (services <= db::Money())
            return;
        // The dialog starts from zero points and a zero amount, with the services total as the
        // charge slip. If it is not accepted, the amount stays zero and nothing is posted.
        const core::DialogResult result = core::openDialog(QStringLiteral("frmLoyaltyCardRedeem"),
                                                           {{QStringLiteral("LoyaltyCode"), loyaltyCode},
                                                            {QStringLiteral("UsedPoints"), QVariant::fromValue(db::Money())},
                                                            {QStringLiteral("Amount"), QVariant::fromValue(db::Money())},
                                                            {QStringLiteral("ChargeSlip"), QVariant::fromValue(services)},
                                                            {QStringLiteral("CardNo"), QString()}},
                                                           core::OpenMode::Modal);
        if (result.properties.value(QStringLiteral("Accepted")).toBool()) {
            cardNo = result.properties.value(QStringLiteral("CardNo")).toString();
            amount = db::Money::fromVariant(result.properties.value(QStringLiteral("Amount")));
        }
        if (amount.isZero())
            return;
        // A doctor's redemption posts the card number as its item; a patient card posts no item.
        itemID = doctor ? cardNo : QString();
    } else {
        // A reversal takes the posted transaction that clsRevenueCode validates and posts its
        // amount negated, rounded to centavos half away from zero: 150.005 becomes -150.01.
        companions::clsBilling *billing = core::g().BillingClass;
        if (!billing)
            throw db::DbError(QStringLiteral("The billing component is not connected."));
        lookup::clsRevenueCode &posted = lookup::BillingRevenueCode(*billing);
        if (!posted.ValidatePostedTransactions(stay.patientType, loyaltyCode, stay.idNum))
            return;
        itemID = posted.ItemID();
        refnum = posted.Refnum();
        amount = -posted.Amount().rounded(2, db::Rounding::HalfAwayFromZero);
        // A doctor's card is the posted item; a patient card is keyed on the hospital number.
        cardNo = doctor ? posted.ItemID() : stay.hospNum;
    }
    // The credit line and the points spent (or given back) stand or fall together; the points first,
    // so that a give-back beyond what the stay redeemed is refused in the points' own words.
    ui::Hourglass busy;
    try {
        core::inTransaction(core::userConnection(), [&] {
            // The credit line is a posting of the mode the tab is in: its right, asked as it saves.
            core::RequireRight(core::userConnection(), stay.adjust ? core::Save::AdjustBill : core::Save::UpdateBill);
            if (doctor)
                core::userConnection().execute(db::Statement("BILLING..spDoctors_LoyaltyRedeem ?, ?, ?, ?, '', ?, 0.00")
                                         .arg(cardNo)
                                         .arg(stay.idNum)
                                         .arg(stay.patientType)
                                         .arg(refnum)
                                         .num(amount));
            else
                core::userConnection().execute(db::Statement("BILLING..spCash_Insert_CardTransaction_Deduct ?, ?, ?, ?, ?,?")
                                         .arg(stay.hospNum)
                                         .arg(stay.idNum)
                                         .arg(core::userEmployeeCode())
                                         .arg(stay.idNum)
                                         .arg(cardNo)
                                         .num(amount));
            // The credit line's amount is written with two decimals, for example "-150.01", and
            // posts with flag 'C'.
            core::userConnection().execute(db::Statement("BILLING..sp_PARS_SaveCharges ?, ?, ?, '', ?, ?, '1', ?, ?, ?, 'C', '',''")
                                     .arg(stay.patientType)
                                     .arg(stay.idNum)
                                     .arg(stay.hospNum)
                                     .arg(loyaltyCode)
                                     .arg(itemID)
                                     .arg(core::formatNumber(amount, QStringLiteral("0.00")))
                                     .arg(core::userEmployeeCode())
                                     .arg(stay.room));
        });
    } catch (const core::Refusal &refusal) {
        busy.restore();
        refusal.show();
    }
}

bool CheckIfVatExemptChargesExists(const QString &idNum)
{
    // The id is trimmed; any row returned means an exemption exists.
    db::Recordset rs = core::userConnection().execute(db::Statement("Billing..Billing_CheckVatExemptCharge ?").arg(idNum.trimmed()));
    return !rs.eof();
}

// ---- HBPS ----------------------------------------------------------------------------------------

void ShowDischargeOrder(QWidget &scope, const db::Recordset &rs, bool trimTexts)
{
    // A label that is not found under the scope is skipped without error.
    auto label = [&scope](const char *name, const QString &text) {
        if (auto *l = scope.findChild<QLabel *>(QString::fromLatin1(name)))
            l->setText(text);
    };
    // A QTextEdit of the given name is preferred over a QLineEdit of the same name; the text is
    // trimmed only when trimTexts is set.
    auto field = [&](const char *name, const char *column) {
        QString text = rs.text(QString::fromLatin1(column));
        if (trimTexts)
            text = text.trimmed();
        if (auto *edit = scope.findChild<QTextEdit *>(QString::fromLatin1(name)))
            edit->setPlainText(text);
        else if (auto *box = scope.findChild<QLineEdit *>(QString::fromLatin1(name)))
            box->setText(text);
    };
    const QString date = QStringLiteral("MM/dd/yyyy");
    const QString time = QStringLiteral("hh:mm:ss AM/PM");
    label("lblNoticeDate", storedDateText(rs, QStringLiteral("NoticeDate"), date));
    label("lblNoticeTime", storedDateText(rs, QStringLiteral("NoticeDate"), time));
    label("lblOrderedDate", storedDateText(rs, QStringLiteral("OrderedDate"), date));
    label("lblOrderedTime", storedDateText(rs, QStringLiteral("OrderedDate"), time));
    label("lblBilledDate", storedDateText(rs, QStringLiteral("BilledDate"), date));
    label("lblBilledTime", storedDateText(rs, QStringLiteral("BilledDate"), QStringLiteral("hh:mm:ss am/pm")));
    label("lblOperationDate", storedDateText(rs, QStringLiteral("OperationDate"), date));
    // The bill-up-to value and the nurse are shown as raw text, without date formatting.
    label("lblBilledUpTo", rs.text(QStringLiteral("BillUpTo")));
    label("lblNoticeNurse", rs.text(QStringLiteral("nurse")));
    field("txtRemarks", "Remarks");
    field("txtDoctorFees", "MedicalFees");
    field("txtDiag", "FinalDiagnosis");
    field("txtOperation", "Procedures");
}

void PrintHbpsSheet(const QString &idNum)
{
    ui::Hourglass busy;
    try {
        // The sheet is marked before it prints: closing the viewer unprinted leaves it marked.
        core::inTransaction(core::userConnection(), [&] {
            core::RequireRight(core::userConnection(), core::Save::Hbps);
            core::userConnection().execute(db::Statement("Billing..sp_Billing_UpdateStatusHBPS ?").arg(idNum));
        });
        reports::OpenReport(core::g().ReportsPath + QStringLiteral("\\HBPSCommunication.rpt"), {idNum, core::g().Address1});
        busy.restore();
        reports::ShowReport(false, QStringLiteral("Hospital Bill Processing Sheet"), false, true);
    } catch (const std::exception &e) {
        busy.restore();
        ui::msgBox(errorText(e), ui::Icon::Critical, QStringLiteral("Error"));
    }
}

bool RevokeHbpsSheet(const QString &idNum)
{
    // The button may still stand enabled from before the right was taken away.
    if (!core::MayUserSave(core::Save::RevokeHbps))
        return false;
    // Any answer other than Yes ends without a change.
    if (ui::msgBox(QStringLiteral("Are you sure you want to revoke the patient's hospital bill processing sheet ?"), ui::Buttons::YesNo,
                   ui::Icon::Exclamation, QStringLiteral("Verification"), 2)
        != ui::Answer::Yes)
        return false;
    ui::Hourglass busy;
    try {
        core::inTransaction(core::userConnection(), [&] {
            // Asked again as it saves: the right may have gone while the question was open.
            core::RequireRight(core::userConnection(), core::Save::RevokeHbps);
            core::userConnection().execute(db::Statement("Billing..sp_Billing_RevokeHBPS ?").arg(idNum));
        });
    } catch (const core::Refusal &refusal) {
        busy.restore();
        refusal.show();
        return false;
    } catch (const std::exception &e) {
        busy.restore();
        ui::msgBox(errorText(e), ui::Icon::Critical, QStringLiteral("Error"));
        return false;
    }
    // The success message shows only after the transaction has returned.
    busy.restore();
    ui::msgBox(QStringLiteral("Patient's hospital bill processing sheet was successfully saved!"), ui::Icon::Information);
    return true;
}

} // namespace stay
