#pragma once

#include "platform/db/Money.h"
#include "platform/db/Statement.h"

#include <QString>

#include <optional>

namespace db {
class Connection;
}

namespace accounts::loyalty {

// Loyalty codes: "VR" the patient card (card number = the holder's hospital number), any other code
// a doctor of the doctors' programme (card number = the doctor's code).
inline bool isPatientCard(const QString &loyaltyCode) { return loyaltyCode == QLatin1String("VR"); }

db::Statement cardExistsStatement(const QString &cardNo);
db::Statement holderStatement(const QString &cardNo);
db::Statement cardPointsStatement(const QString &cardNo);
db::Statement doctorStatement(const QString &cardNo);
db::Statement doctorPointsStatement(const QString &cardNo);

// "Last, First Middle"; a missing part is empty text.
QString holderName(const QVariant &last, const QVariant &first, const QVariant &middle);

struct CardLookup {
    enum Outcome { Found, NotOnFile, NoPoints } outcome = NotOnFile;
    std::optional<QString> holder;  // none: no name row (the shown name stays)
    db::Money points;               // the sum of the points; a card without rows has 0
};
// Looks a card or doctor up; throws db::DbError when a statement fails.
CardLookup lookUp(db::Connection &c, const QString &loyaltyCode, const QString &cardNo);

// Redeemable points as shown: the sum less the used points, to the nearest whole point.
QString redeemableText(db::Money sum, db::Money usedPoints);
// The points to apply by default: the smaller of the shown redeemable points and the shown bill
// amount, whole points only.
QString defaultPoints(const QString &redeemableShown, const QString &billShown);

enum class PointsCheck { Passed, NotAnAmount, Negative, AboveBill, AboveRedeemable, AboveLimit };
// The typed points to apply (core::typedAmount: anything else, the empty box too, is refused)
// against the shown figures.
PointsCheck checkPoints(const QString &redeemableShown, const QString &billShown, const QString &pointsText);
QString message(PointsCheck check);

// The messages of a refused card.
QString notOnFileMessage(const QString &typed);
QString noPointsMessage();

// The per-transaction limit.
inline db::Money transactionLimit() { return db::Money::fromInt(50000); }

} // namespace accounts::loyalty
