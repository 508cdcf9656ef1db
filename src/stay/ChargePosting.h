#pragma once

#include <QString>
#include <QStringList>

#include "platform/db/Money.h"

namespace db {
class Connection;
}

namespace ui {
class FlexGrid;
}

namespace stay {

// What a charge slip posts besides its grid rows.
// A slip may name only its first members; the rest are empty.
struct ChargeSlip {
    QString patientType{};   // "I" or "O"
    QString idNum{};
    QString hospNum{};
    QString room{};
    QString employeeCode{};
    QStringList vatCodes{};  // revenue codes of doctors' fees that get a VAT line in UPDATE BILL
};

// The doctor-fee revenue codes of the in-patient screen.
QStringList inPatientDoctorFeeCodes();

// The VAT inside a doctor's fee amount text (core::vatOf: to the centavo), as plain number text.
QString doctorFeeVat(const QString &amountText);

// Posts the rows of a Transaction Entry grid (those with a Dept. Code) as charge lines, with the VAT
// line of each doctor's fee, and takes one charge-slip number for the new charges without a Doc. Num.
// Everything runs in one transaction: a failure throws and leaves nothing posted and the counter as
// it was. ADJUST BILL posts the amounts (and a fee's VAT) negated, never more than is left of the
// charge reversed; another mode posts nothing (false). A bill closed meanwhile, an amount that is
// not an amount or a quantity outside the server's range throws core::Refusal.
bool postChargeSlip(db::Connection &connection, const ui::FlexGrid &grid, const QString &mode, const ChargeSlip &slip);

// The Save button's posting: postChargeSlip with the hourglass; a refusal is shown in the screen's
// words, a failure with its description (title "Error"). True when the slip was posted.
bool saveChargeSlip(db::Connection &connection, const ui::FlexGrid &grid, const QString &mode, const ChargeSlip &slip);

// One doctor-fee line: revenue code "MD", the doctor as item, quantity 1, the amount text as given,
// flag "P", the slip's room, under the document given (none by default); no VAT line.
void postDoctorFeeLine(db::Connection &connection, const ChargeSlip &slip, const QString &doctorCode, const QString &amount,
                       const QString &refNum = QString());

// The out-patient fee grid's posting: brings a doctor's fee on the stay (VAT included, as the grid
// shows it) to the amount given, read again inside one transaction, so that a second station typing
// the same amount posts nothing. The change goes on the doctor's fee line without a document, by one
// line of the difference, and its VAT line moves by the VAT of the change, as ADJUST BILL moves it;
// a fee lowered below what that line holds comes off the documents it was charged under, the latest
// first, each down to nothing at most. Returns the fee as it then stands (a centavo below the amount
// given where no fee's VAT reaches it exactly). A bill closed meanwhile, an amount below nothing, or
// one that takes off more than the fee's own lines and their VAT hold, throws core::Refusal and posts
// nothing.
db::Money postDoctorFeeChange(db::Connection &connection, const ChargeSlip &slip, const QString &doctorCode, db::Money fee);

} // namespace stay
