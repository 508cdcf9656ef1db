#pragma once

#include <QDate>
#include <QString>

#include <cstdint>

namespace db {
class Connection;
}

namespace core {

// The shared counters. Every number is taken inside one transaction that reads and writes the
// counter, so two stations never get the same number; a database another station holds is waited
// for (up to the command timeout), then the number is refused with nothing taken.

// The next charge-slip number: "C<n>BI", or for the clients "JOR" and "ZANTIR" "PK<n>" for a
// package deal and "B<n>" otherwise (client code compared exactly).
QString GetNextChargeSlipNumber(bool isPackage);
// The counter step alone, on a given connection: the new value of LastChargeSlipNumber.
std::int64_t TakeChargeSlipCounter(db::Connection &connection);
QString ChargeSlipNumberText(std::int64_t n, bool isPackage, const QString &clientName);

// The next control number (a whole number).
double GetNewControlNumber();
double TakeControlNumber(db::Connection &connection);

// The IPD or OPD control number of a stay: prefix, year and month of today, and the stay counter
// ("IPD202403000125"). Taken for a stay that has none and stored on it, counter and stay in one
// transaction: a missing counter row is created, a Null counter counts as 0, and a number another
// stay holds already is passed over. A stay that has a number keeps it.
enum class StayKind { Admission, Visit };
QString TakeStayControlNumber(db::Connection &connection, StayKind kind, const QString &idNum, const QDate &today);

// The next clearance certificate number, in the caller's transaction when it has one: the counter
// is updated (a missing row is created, a Null counter counts as 0), then read.
std::int64_t TakeClearanceCertNumber(db::Connection &connection);

// The next room-upgrade debit memo number (the memo is "RU" + the number), taken inside the
// caller's transaction when it has one.
std::int64_t TakeRoomUpgradeNumber(db::Connection &connection);

// The PN number a new promissory note of a stay is saved under, taken inside the caller's
// transaction: the proposed number when no other stay's note holds it, else the next free one (the
// highest numeric PN number plus one, eight digits with leading zeros). A stay whose note is stored
// keeps the number shown, and is refused (core::Refusal) when none is shown or another stay holds it.
QString TakePromissoryNoteNumber(db::Connection &connection, const QString &idNum, const QString &proposed);
// What the clerk reads when a note's number belongs to another stay's note.
QString PromissoryNoteNumberTakenMessage(const QString &number);

// The eight-digit PN number after the highest numeric one stored ("00000001" when there is none).
QString NextPromissoryNoteNumber(db::Connection &connection);

// The next refund-voucher number, in the caller's transaction when it has one: the counter is
// updated, then read ("00000007B": at least eight digits, then B). Empty when the counter row is
// missing: nothing is taken.
QString TakeRefundVoucherNumber(db::Connection &connection);
QString RefundVoucherNumberText(std::int64_t n);

} // namespace core
