#pragma once

// Routines both billing screens run on the stay they show (an admission or a visit): the
// doctor-fee deletion, the loyalty-point redemption, the VAT-exemption check and the HBPS sheet.

#include "core/Rights.h"

#include <QDateTime>
#include <QString>

class QWidget;

namespace db {
class Recordset;
}

namespace ui {
class FlexGrid;
}

namespace stay {

// A date of the stay as the screens show it ("MM/dd/yyyy") and its time ("Hh:Nn AM/PM"); empty when
// the date is not set.
QString shownDate(const QDateTime &value);
QString shownTime(const QDateTime &value);

// A stored date-time of a result in the pattern given; empty when the column is null.
QString storedDateText(const db::Recordset &rs, const QString &column, const QString &pattern);

// What the deletion does on meeting a doctor somebody has paid on.
enum class PaidDoctor {
    StopRun,    // warn with the receipt and process no later line
    SkipDoctor  // warn with the receipt and "." and go on with the next line
};

// Deletes the posted fee lines of every "MD" line's doctor of the entry grid, unless the doctor has
// been paid on. True when at least one doctor's lines were deleted; an error is shown (title
// "Message") and ends the run, the doctors deleted before it staying deleted. Each doctor's deletion
// asks for the right (the entry mode's) and an active user as it deletes.
bool DeleteDoctorTransactions(const ui::FlexGrid &grid, const QString &idNum, PaidDoctor paid, core::Save right);

// The stay the loyalty redemption works on, as the screen's boxes show it.
struct LoyaltyStay {
    QString patientType;  // "I" or "O"
    QString idNum;
    QString hospNum;
    QString room;
    bool adjust = false;        // Adjust Bill: reverse a redemption instead
    bool showServices = false;  // show the services total before testing it
};

// Redeems (or in Adjust Bill reverses) the points of a patient card ("VR") or a doctor ("DL"):
// the credit line and the card's or doctor's points in one transaction.
void RedeemLoyaltyPoints(const QString &loyaltyCode, const LoyaltyStay &stay);

// True while the stay has a saved VAT exemption not reversed.
bool CheckIfVatExemptChargesExists(const QString &idNum);

// Fills the HBPS fields found under scope from a discharge-order row: dates "MM/dd/yyyy", notice and
// order times "hh:mm:ss AM/PM", the billed time with a lower-case marker; a null column shows empty.
void ShowDischargeOrder(QWidget &scope, const db::Recordset &rs, bool trimTexts);

// Marks the stay's HBPS sheet printed in a transaction of its own, then shows the sheet. A failure
// is rolled back and shown (title "Error"); no sheet follows a failed update.
void PrintHbpsSheet(const QString &idNum);

// Asks, then revokes the stay's HBPS sheet in a transaction of its own and says so. Users without
// the RevokeHBPS right are refused. True when the sheet was revoked.
bool RevokeHbpsSheet(const QString &idNum);

} // namespace stay
