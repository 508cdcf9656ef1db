/*
 * Builds the queries behind a loyalty-card lookup, and checks the points a clerk types against the
 * figures on screen. lookUp picks the patient-card queries or the doctor queries by the loyalty
 * code. It reads the owner row first, then the holder's name and the summed points, and from these
 * sets the outcome. defaultPoints and checkPoints turn the shown redeemable and bill texts back
 * into amounts, and message() turns a check's outcome into the clerk's text. No state is kept
 * between calls.
 */
#include "LoyaltyPoints.h"

#include "core/Numbers.h"
#include "core/TextRoutines.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace accounts::loyalty {

db::Statement cardExistsStatement(const QString &cardNo)
{
    return db::Statement("select * from PATIENT_DATA..tbCardMaster where HospNum = ?").arg(cardNo);
}

db::Statement holderStatement(const QString &cardNo)
{
    return db::Statement("select * from PATIENT_DATA..tbMaster where HospNum = ?").arg(cardNo);
}

db::Statement cardPointsStatement(const QString &cardNo)
{
    return db::Statement("select sum(Points) Points from BILLING..CardTransaction where CardNumber = ?").arg(cardNo);
}

db::Statement doctorStatement(const QString &cardNo)
{
    return db::Statement("select * from BUILD_FILE..tbCoDoctor where DoctorID = ?").arg(cardNo);
}

db::Statement doctorPointsStatement(const QString &cardNo)
{
    return db::Statement("select sum(HospitalPoints) Points from BILLING..DoctorsLoyaltyTrans where DoctorID = ?").arg(cardNo);
}

QString holderName(const QVariant &last, const QVariant &first, const QVariant &middle)
{
    // A missing or Null column reads as empty text, so a holder with no middle name still yields
    // "Last, First " with a trailing blank.
    auto text = [](const QVariant &v) { return v.isValid() && !v.isNull() ? v.toString() : QString(); };
    return text(last) + QStringLiteral(", ") + text(first) + QLatin1Char(' ') + text(middle);
}

CardLookup lookUp(db::Connection &c, const QString &loyaltyCode, const QString &cardNo)
{
    CardLookup result;
    const bool card = isPatientCard(loyaltyCode);
    // The owner query decides whether the card exists: a card is looked up in the card master, a
    // doctor in the doctor file. No row returns the default result: NotOnFile, no holder and zero
    // points.
    db::Recordset owner = c.execute(card ? cardExistsStatement(cardNo) : doctorStatement(cardNo));
    if (owner.eof())
        return result;
    // For a doctor the owner row is read for the name columns too, so no second query runs. For a
    // card the name comes from the patient master, and a missing row there leaves holder unset.
    db::Recordset name = card ? c.execute(holderStatement(cardNo)) : owner;
    if (!name.eof())
        result.holder = holderName(name.value(QStringLiteral("LastName")), name.value(QStringLiteral("FirstName")),
                                   name.value(QStringLiteral("MiddleName")));
    db::Recordset sum = c.execute(card ? cardPointsStatement(cardNo) : doctorPointsStatement(cardNo));
    if (!sum.eof())
        result.points = db::Money::fromVariant(sum.value(QStringLiteral("Points")));
    // Zero points, whether summed or left at the default because the sum returned no row, gives
    // NoPoints even though the card exists.
    result.outcome = result.points.isZero() ? CardLookup::NoPoints : CardLookup::Found;
    return result;
}

QString redeemableText(db::Money sum, db::Money usedPoints)
{
    // For example, a sum of 1200 with 200 used is shown as 1000.
    return core::formatNumber(sum - usedPoints, QStringLiteral("0"));
}

QString defaultPoints(const QString &redeemableShown, const QString &billShown)
{
    const db::Money redeemable = core::ToCurrency(redeemableShown);
    const db::Money bill = core::ToCurrency(billShown);
    // When the shown redeemable exceeds the bill, the bill is offered instead, cut to its whole
    // part by formatting to two decimals and keeping the text before the point. A bill of 845.75
    // yields 845. Otherwise the redeemable text is returned unchanged.
    if (redeemable > bill) {
        const QString whole = core::formatNumber(bill, QStringLiteral("0.00")).section(QLatin1Char('.'), 0, 0);
        return core::IsNumeric(whole) ? whole : QStringLiteral("0");
    }
    return redeemableShown;
}

PointsCheck checkPoints(const QString &redeemableShown, const QString &billShown, const QString &pointsText)
{
    const db::Money redeemable = core::ToCurrency(redeemableShown);
    const db::Money bill = core::ToCurrency(billShown);
    const std::optional<db::Money> typed = core::typedAmount(pointsText);
    // Order matters: text that is not an amount is refused before the sign is looked at.
    if (!typed)
        return PointsCheck::NotAnAmount;
    const db::Money points = *typed;
    if (points.isNegative())
        return PointsCheck::Negative;
    // The cap is the smaller of the two shown figures, as in defaultPoints. With redeemable 1000
    // and bill 600, typing 700 is AboveBill; with redeemable 400 and bill 600, typing 500 is
    // AboveRedeemable. Equality passes, and only then is the per-transaction limit checked.
    if (redeemable > bill) {
        if (points > bill)
            return PointsCheck::AboveBill;
    } else if (points > redeemable) {
        return PointsCheck::AboveRedeemable;
    }
    return points > transactionLimit() ? PointsCheck::AboveLimit : PointsCheck::Passed;
}

QString message(PointsCheck check)
{
    switch (check) {
    case PointsCheck::Passed:
        return QString();
    case PointsCheck::NotAnAmount:
        return QStringLiteral("Points to apply must be a valid amount.");
    case PointsCheck::Negative:
        return QStringLiteral("Points to apply must not be negative.");
    case PointsCheck::AboveBill:
        return QStringLiteral("Points to apply must be less than or equal to the amount of charge slip.");
    case PointsCheck::AboveRedeemable:
        return QStringLiteral("Points to apply must be less than or equal to the redeemable points.");
    case PointsCheck::AboveLimit:
        // The limit is written into this text, so it must be kept in step with transactionLimit().
        return QStringLiteral("Card holder can only redeem 50,000 points per transaction.");
    }
    // Reached only for a value outside the enumerators.
    return QString();
}

QString notOnFileMessage(const QString &typed) { return QStringLiteral("Card number '") + typed + QStringLiteral("' is not found on file."); }

QString noPointsMessage() { return QStringLiteral("Card did not earned points yet."); }

} // namespace accounts::loyalty
