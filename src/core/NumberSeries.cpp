/*
 * Hands out numbers from shared database counters: charge slips, control numbers, stay control
 * numbers, clearance certificates, room upgrades, promissory notes and refund vouchers. Each Take
 * routine reads and writes its counter inside inTransaction; the stay number uses
 * inGatedTransaction, which also checks the close right. A new value and its use therefore land in
 * one transaction. The Get wrappers run a Take routine on the user's connection and format the
 * result. Most server counters are updated before they are read, so the update's lock orders
 * competing stations; the charge-slip counter is read under an update lock instead, except on the
 * embedded engine.
 */
#include "NumberSeries.h"

#include "TextRoutines.h"

#include "BillState.h"
#include "Globals.h"
#include "Rights.h"
#include "Transaction.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/EmbeddedBackend.h"

namespace core {

// Returns the new counter value. A stored 41 gives 42 and stores 42; a missing row or a null
// counter gives 1, written by an insert or an update respectively.
std::int64_t TakeChargeSlipCounter(db::Connection &connection)
{
    return inTransaction(connection, [&] {
        // The embedded engine's transaction holds the write lock from its start; on the server the
        // counter is read under an update lock, so that two stations never read the same value.
        const bool embedded = dynamic_cast<db::EmbeddedBackend *>(&connection.backend()) != nullptr;
        db::Recordset rs = connection.execute(db::Statement(embedded ? "select * from BILLING..tbBillChargeSlip"
                                                                     : "select * from BILLING..tbBillChargeSlip WITH (UPDLOCK, HOLDLOCK)"));
        // Without a row, the counter is created by the insert; the UPDATE has no WHERE clause and
        // sets the column on every row of the table.
        const bool hasRow = !rs.eof();
        const std::int64_t n = hasRow && !rs.isNull(QStringLiteral("lastchargeslipnumber"))
            ? rs.value(QStringLiteral("lastchargeslipnumber")).toLongLong() + 1
            : 1;
        if (hasRow)
            connection.execute(db::Statement("UPDATE BILLING..tbBillChargeSlip SET LastChargeSlipNumber = ? ").num(n));
        else
            connection.execute(db::Statement("INSERT INTO BILLING..tbBillChargeSlip ( LastChargeSlipNumber ) Values ( ? )").num(n));
        return n;
    });
}

// Formats a counter value with no padding. For n = 42, the two listed client codes give "PK42" for
// a package and "B42" otherwise; every other client name gives "C42BI".
QString ChargeSlipNumberText(std::int64_t n, bool isPackage, const QString &clientName)
{
    const QString digits = QString::number(n);
    if (clientName == QLatin1String("JOR") || clientName == QLatin1String("ZANTIR"))
        return (isPackage ? QStringLiteral("PK") : QStringLiteral("B")) + digits;
    return QStringLiteral("C") + digits + QStringLiteral("BI");
}

QString GetNextChargeSlipNumber(bool isPackage)
{
    // Reads ClientName from the globals on each call; the counter is taken before the text is
    // built.
    return ChargeSlipNumberText(TakeChargeSlipCounter(userConnection()), isPackage, g().ClientName);
}

// The stored procedure advances tbParsLastNumber, and the read in the same transaction returns the
// value this call produced.
double TakeControlNumber(db::Connection &connection)
{
    return inTransaction(connection, [&] {
        connection.execute(db::Statement("Billing..sp_BILLING_GetNewControlNum"));
        db::Recordset rs = connection.execute(db::Statement("Select ControlNum from Billing..tbParsLastNumber"));
        // A missing or empty counter would hand every caller the same number: refuse instead.
        if (rs.eof() || rs.isNull(QStringLiteral("ControlNum")))
            throw db::DbError(QStringLiteral("The control number counter (Billing..tbParsLastNumber) is empty; no number was taken."));
        return rs.value(QStringLiteral("ControlNum")).toDouble();
    });
}

double GetNewControlNumber() { return TakeControlNumber(userConnection()); }

// The kind picks the stay table and the counter column; the column name also serves as the
// number's prefix.
QString TakeStayControlNumber(db::Connection &c, StayKind kind, const QString &idNum, const QDate &today)
{
    const bool visit = kind == StayKind::Visit;
    const QString table = visit ? QStringLiteral("Patient_Data..tbOutPatient") : QStringLiteral("Patient_Data..tbPatient");
    const QString column = visit ? QStringLiteral("OPD") : QStringLiteral("IPD");
    // Numbered as the bill closes: by those who may close it.
    return inGatedTransaction(c, Save::Close, [&] {
        // A stay with a stored, non-empty number gets it back and no counter is touched; an empty
        // stored value counts as none.
        db::Recordset own = c.execute(db::Statement(QStringLiteral("select ControlNum from %1 where IDNum = ?").arg(table)).arg(idNum));
        if (!own.eof() && !own.text(QStringLiteral("ControlNum")).isEmpty())
            return own.text(QStringLiteral("ControlNum"));
        // Update first, then read: the write lock keeps another station from the same number.
        QString number;
        // Repeats until the formatted number is held by no stay in the same table. Each pass
        // advances the counter by one, so numbers already in use are skipped, never reused.
        for (;;) {
            // An update that touches no row means the counter row is missing. The insert then
            // creates it with 1 in this kind's column and 0 in the other, the same result the
            // update would give from zero.
            if (c.execute(visit ? db::Statement("Update Patient_Data..PxControlNum set OPD = IsNull(OPD, 0) + 1")
                                : db::Statement("Update Patient_Data..PxControlNum set IPD = IsNull(IPD, 0) + 1"))
                    .recordsAffected()
                == 0)
                c.execute(db::Statement(QStringLiteral("Insert into Patient_Data..PxControlNum (IPD, OPD) values (%1, %2)")
                                            .arg(visit ? 0 : 1)
                                            .arg(visit ? 1 : 0)));
            db::Recordset counter = c.execute(db::Statement(QStringLiteral("select %1 from Patient_Data..PxControlNum").arg(column)));
            const qint64 n = counter.value(column).toLongLong();
            // Counter 125 gives the prefix, then today's yyyyMM, then "000125". The width of 6
            // pads but never cuts, so counters above 999999 give longer numbers.
            number = column + today.toString(QStringLiteral("yyyyMM")) + QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
            if (c.execute(db::Statement(QStringLiteral("select IDNum from %1 where ControlNum = ?").arg(table)).arg(number)).eof())
                break;
        }
        // The chosen number is stored on the stay in the same transaction as the counter step.
        c.execute((visit ? db::Statement("Update Patient_Data..tbOutPatient set ControlNum = ? where idnum = ?")
                         : db::Statement("Update Patient_Data..tbPatient set ControlNum = ? where idnum = ?"))
                      .arg(number)
                      .arg(idNum));
        return number;
    });
}

// An update that touches no row means the table is empty, and the insert starts the series at 1.
// The read after the update returns this call's value: a stored 9 gives 10, and a null gives 1.
std::int64_t TakeClearanceCertNumber(db::Connection &c)
{
    return inTransaction(c, [&] {
        // Update first, then read: the write lock keeps another station from the same number.
        if (c.execute(db::Statement("Update Billing..tbParsLastCertNum Set CertNum = IsNull(CertNum, 0) + 1")).recordsAffected() == 0)
            c.execute(db::Statement("Insert into Billing..tbParsLastCertNum (CertNum) values (1)"));
        db::Recordset rs = c.execute(db::Statement("Select top 1 isnull(CertNum,0) as CertNum from Billing..tbParsLastCertNum"));
        return std::int64_t(rs.value(QStringLiteral("CertNum")).toLongLong());
    });
}

std::int64_t TakeRoomUpgradeNumber(db::Connection &connection)
{
    return inTransaction(connection, [&] {
        // The procedure advances the counter. If the read after it finds no row or a null value,
        // the throw leaves the transaction and reaches the caller with no number returned.
        connection.execute(db::Statement("Billing..sp_BILLING_GetNewRUControlNum"));
        db::Recordset rs = connection.execute(db::Statement("Select ControlNum from Billing..tbBillRoomUpgrade"));
        if (rs.eof() || rs.isNull(QStringLiteral("ControlNum")))
            throw db::DbError(QStringLiteral("The room-upgrade counter (Billing..tbBillRoomUpgrade) is empty; no number was taken."));
        return std::int64_t(rs.value(QStringLiteral("ControlNum")).toLongLong());
    });
}

// Runs no transaction of its own. isnumeric leaves out PN numbers that are not numeric; with none
// left, Max gives null and the series starts at "00000001".
QString NextPromissoryNoteNumber(db::Connection &connection)
{
    db::Recordset rs = connection.execute(db::Statement(
        "Select Max(Convert(Int, PnNumber )) + 1 as PnNumber From Billing..tbParsPromisory where isnumeric(PNNumber) = 1"));
    if (rs.eof() || rs.isNull(QStringLiteral("PnNumber")))
        return QStringLiteral("00000001");
    // Blanks are removed before padding, so a highest stored 41 gives "00000042"; left(8) keeps
    // the result at most eight characters.
    const QString digits = rs.text(QStringLiteral("PnNumber")).remove(QLatin1Char(' '));
    return PadLeft(digits, QStringLiteral("0"), 8).left(8);
}

QString TakePromissoryNoteNumber(db::Connection &connection, const QString &idNum, const QString &proposed)
{
    // The checks that no other stay holds a number run in the same transaction as the caller's
    // save.
    return inTransaction(connection, [&] {
        const db::Recordset own = connection.execute(db::Statement("Select PnNumber from Billing..tbParsPromisory where IDNum = ?").arg(idNum));
        // True when a note of a different stay already carries this number; the stay's own note
        // never counts against it.
        auto heldByOther = [&](const QString &number) {
            return !connection
                        .execute(db::Statement("Select IDNum from Billing..tbParsPromisory where PnNumber = ? and IDNum <> ?").arg(number).arg(idNum))
                        .eof();
        };
        // The stay already has a stored note. Its number stays as proposed only when that is
        // non-empty and held by no other stay; otherwise a Refusal stops the save.
        if (!own.eof()) {
            if (proposed.trimmed().isEmpty())
                throw Refusal(QStringLiteral("The promissory note of this stay is given no number; nothing was saved."), QStringLiteral("Error"),
                              ui::Icon::Critical);
            if (heldByOther(proposed))
                throw Refusal(PromissoryNoteNumberTakenMessage(proposed), QStringLiteral("Error"), ui::Icon::Critical);
            return proposed;
        }
        // A new note keeps a proposed number that is free. An empty or taken proposal falls back
        // to the number after the highest numeric one, such as "00000043" when "00000042" is the
        // highest.
        if (!proposed.trimmed().isEmpty() && !heldByOther(proposed))
            return proposed;
        return NextPromissoryNoteNumber(connection);
    });
}

QString PromissoryNoteNumberTakenMessage(const QString &number)
{
    return QStringLiteral("PN number %1 is the number of another stay's promissory note; nothing was saved.").arg(number.trimmed());
}

QString RefundVoucherNumberText(std::int64_t n)
{
    // 7 gives "00000007B"; wider values keep all their digits, so 123456789 gives "123456789B".
    return QStringLiteral("%1B").arg(n, 8, 10, QLatin1Char('0'));
}

QString TakeRefundVoucherNumber(db::Connection &connection)
{
    return inTransaction(connection, [&] {
        // The update takes the write lock first, so two stations never read the same number. The
        // next number is above every one used (the highest voucher stored or removed, each the
        // series' eight digits and B): a counter another program set back takes no used number.
        if (connection.execute(db::Statement(
                    "UPDATE Billing..tbBillRefundVoucherNumber SET LastRVNum = (SELECT MAX(n) FROM ("
                    "SELECT ISNULL(LastRVNum, 0) AS n FROM Billing..tbBillRefundVoucherNumber"
                    " UNION ALL SELECT CASE WHEN LEN(v) = 9 AND ISNUMERIC(LEFT(v, 8)) = 1 THEN CONVERT(INT, LEFT(v, 8)) ELSE 0 END"
                    " FROM (SELECT MAX(VoucherNum) AS v FROM Billing..tbBillRefundVoucher) s"
                    " UNION ALL SELECT CASE WHEN LEN(v) = 9 AND ISNUMERIC(LEFT(v, 8)) = 1 THEN CONVERT(INT, LEFT(v, 8)) ELSE 0 END"
                    " FROM (SELECT MAX(VoucherNum) AS v FROM Billing..tbBillRefundVoucherRemoved) r) u) + 1"))
                .recordsAffected()
            == 0)
            return QString();
        // Read back after the update in the same transaction, so the value is the one just set.
        db::Recordset rs = connection.execute(db::Statement("SELECT LastRVNum as RVNum FROM BILLING..tbBillRefundVoucherNumber"));
        return RefundVoucherNumberText(rs.value(QStringLiteral("RVNum")).toLongLong());
    });
}

} // namespace core
