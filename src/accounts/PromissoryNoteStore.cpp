/*
 * Reads and writes a bill's promissory note through stored procedures and table queries. load maps
 * the one row it reads into a StoredNote, turning missing or Null columns into empty text, "0", an
 * invalid date or false. saveStatement builds the update call, whose parameter count depends on
 * the client. UpdatePromisory takes the note number and runs the save, plus the checklist update
 * for one client, in a single transaction. It copies the number back only when that succeeds, and
 * reports refusals and standard exceptions as false with a message.
 */
#include "PromissoryNoteStore.h"

#include "core/BillState.h"
#include "core/NumberSeries.h"
#include "core/Numbers.h"
#include "core/Transaction.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"

#include <QDateTime>

#include <exception>
#include <stdexcept>

namespace accounts {

std::optional<db::Money> noteAmount(const QString &text)
{
    // A blank box counts as zero; any other text must pass core::typedAmount, and a failure
    // returns an empty optional.
    if (text.trimmed().isEmpty())
        return db::Money();
    return core::typedAmount(text);
}

QString numberArgument(db::Money value)
{
    const QString text = value.toPlainString();
    // Non-negative values get one leading blank and negative ones keep their minus sign, so the
    // argument text always starts with a sign position.
    return value.isNegative() ? text : QLatin1Char(' ') + text;
}

namespace {

QString text(const db::Recordset &rs, const char *column)
{
    const QString name = QString::fromLatin1(column);
    // A column the row lacks reads as empty text instead of failing.
    return rs.hasField(name) ? rs.text(name) : QString();
}

// A number column as plain text without blanks, Null as "0".
QString numberText(const db::Recordset &rs, const char *column)
{
    const QString name = QString::fromLatin1(column);
    if (!rs.hasField(name) || rs.isNull(name))
        return QStringLiteral("0");
    return db::Money::fromVariant(rs.value(name)).toPlainString();
}

QDate dateOf(const db::Recordset &rs, const char *column)
{
    const QString name = QString::fromLatin1(column);
    if (!rs.hasField(name) || rs.isNull(name))
        return {};
    // Only the date part of the stored date-time is kept.
    return rs.value(name).toDateTime().date();
}

bool flag(const db::Recordset &rs, const char *column)
{
    const QString name = QString::fromLatin1(column);
    if (!rs.hasField(name) || rs.isNull(name))
        return false;
    // Accepts "1" or "true" in any case after trimming; any other value, "0" or "yes" included, is
    // false.
    const QString t = rs.value(name).toString().trimmed();
    return t == QLatin1String("1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// An invalid date is sent as empty text; a valid one as month/day/year.
db::SqlValue dateArgument(const QDate &d) { return core::dateValue(d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : QString()); }

} // namespace

std::optional<StoredNote> PromissoryNoteStore::load(const QString &idNum)
{
    db::Recordset rs = m_c.execute(db::Statement("Billing..sp_PARS_LoadPromisory ?").arg(idNum));
    // No row means no note on file; only the first row is read.
    if (rs.eof())
        return std::nullopt;
    StoredNote n;
    n.pnNumber = text(rs, "PnNumber");
    // Amount is tested for Null here so a note without an amount shows an empty box, not the "0"
    // numberText would give.
    n.amount = rs.isNull(QStringLiteral("Amount")) ? QString() : numberText(rs, "Amount");
    n.dueDate = dateOf(rs, "DueDate");
    n.noticeDate = dateOf(rs, "PromisoryDate");
    n.remarks = text(rs, "Remarks");
    n.interestRate = numberText(rs, "InterestRate");
    n.deduction = numberText(rs, "deduction");
    n.hospBill = numberText(rs, "hospbill");
    n.profFee = numberText(rs, "ProfFee");
    n.loa = numberText(rs, "loa");
    n.mbf = numberText(rs, "MBF");
    n.creditCard = numberText(rs, "CreditCard");
    n.approvedBy = text(rs, "ApprovedBy");
    n.admitting = text(rs, "AdmittingStaff");
    n.billing = text(rs, "BillingStaff");
    n.receivable = text(rs, "ReceivableStaff");
    n.collateral = text(rs, "Collateral");
    n.terms = text(rs, "Terms");
    const char *codes[] = {"MakerCode", "CoMakerCode", "CoMaker3", "CoMaker4", "CoMaker5"};
    for (int i = 0; i < 5; ++i)
        n.makerCodes[size_t(i)] = text(rs, codes[i]);
    for (int i = 0; i < 6; ++i) {
        // The column names Additional1 to 6 and AdditionalValue1 to 6 are built from the index,
        // and their values are trimmed.
        n.additional[size_t(i)] = text(rs, QStringLiteral("Additional%1").arg(i + 1).toLatin1().constData()).trimmed();
        n.additionalValues[size_t(i)] = text(rs, QStringLiteral("AdditionalValue%1").arg(i + 1).toLatin1().constData()).trimmed();
    }
    const char *flags[] = {"TCT", "RCM", "CHM", "PostDated", "Others"};
    for (int i = 0; i < 5; ++i)
        n.checklist[size_t(i)] = flag(rs, flags[i]);
    return n;
}

bool PromissoryNoteStore::InfoCount(const QString &idNum)
{
    // True when any row exists for the bill number.
    return !m_c.execute(db::Statement("Select * from Billing..tbParsPromisory where IDNum = ?").arg(idNum)).eof();
}

QString PromissoryNoteStore::proposeNumber() { return core::NextPromissoryNoteNumber(m_c); }

bool PromissoryNoteStore::sendsAdditional(const QString &client)
{
    return client == QLatin1String("DEFAULT") || client == QLatin1String("TNV");
}

bool PromissoryNoteStore::sendsChecklist(const QString &client) { return client == QLatin1String("VELK"); }

db::Statement PromissoryNoteStore::saveStatement(const PromissoryNote &n, const QString &client)
{
    const bool more = sendsAdditional(client);
    QString sql = QStringLiteral("Billing..sp_PARS_UpdatePromisory ?");
    // 33 parameters, or 45 when the client also sends the six additional labels and six values.
    const int count = more ? 45 : 33;
    for (int i = 1; i < count; ++i)
        sql += QStringLiteral(", ?");
    db::Statement s(sql);
    // Nothing is saved on a guess: a box that holds no amount fails the save.
    const auto amount = [](const QString &text) {
        const std::optional<db::Money> value = noteAmount(text);
        // The throw leaves saveStatement; UpdatePromisory catches it and returns the text as its
        // error.
        if (!value)
            throw std::invalid_argument("'" + text.toStdString() + "' is not an amount");
        return *value;
    };
    // Arguments are bound strictly in the procedure's parameter order; inserting one shifts every
    // later parameter.
    s.arg(n.idNum).value(dateArgument(n.dueDate)).arg(n.pnNumber).arg(n.makerNames[0]).arg(n.makerNames[1]);
    s.num(amount(n.amount));
    s.arg(n.remarks.trimmed());
    s.arg(n.makerAddresses[0]).arg(n.makerTelNos[0]).arg(n.makerAddresses[1]).arg(n.makerTelNos[1]);
    // These eight boxes go through the same amount check, so one bad box fails the whole save.
    for (const QString *number : {&n.interestRate, &n.deduction, &n.total, &n.profFee, &n.arBalance, &n.loa, &n.creditCard, &n.mbf})
        s.num(amount(*number));
    s.arg(n.hospNum).arg(n.dcrDate).value(dateArgument(n.noticeDate));
    for (const QString *t : {&n.approvedBy, &n.admitting, &n.billing, &n.receivable, &n.collateral, &n.terms})
        s.arg(t->trimmed());
    for (const QString &code : n.makerCodes)
        s.arg(code);
    // Appended only for the clients counted at 45 placeholders, so the count and the bindings stay
    // matched.
    if (more) {
        for (const QString &t : n.additional)
            s.arg(t);
        for (const QString &t : n.additionalValues)
            s.arg(t);
    }
    return s;
}

bool PromissoryNoteStore::UpdatePromisory(PromissoryNote &note, const QString &client, QString *error, bool *refused)
{
    try {
        // Works on a copy, so the caller's note changes only once the transaction has completed.
        PromissoryNote saved = note;
        core::inTransaction(m_c, [&] {
            // The note number is taken on the same connection inside the transaction, before the
            // save that stores it.
            saved.pnNumber = core::TakePromissoryNoteNumber(m_c, saved.idNum, saved.pnNumber);
            m_c.execute(saveStatement(saved, client));
            // For this one client a second statement in the same transaction writes the five
            // checklist flags as "1" or "0".
            if (sendsChecklist(client)) {
                auto bit = [&](int i) { return saved.checklist[size_t(i)] ? QStringLiteral("1") : QStringLiteral("0"); };
                m_c.execute(db::Statement("Update Billing..tbParsPromisory set TCT = ?, RCM = ?, CHM = ?, PostDated = ?, Others = ? where IDNum = ? ")
                                .arg(bit(0))
                                .arg(bit(1))
                                .arg(bit(2))
                                .arg(bit(3))
                                .arg(bit(4))
                                .arg(saved.idNum));
            }
        });
        // Only the taken number is copied back, and only after inTransaction returns.
        note.pnNumber = saved.pnNumber;
        return true;
    } catch (const core::Refusal &r) {
        // Both out-pointers may be null. A refusal also sets refused, so the caller can tell it
        // apart from other failures.
        if (error)
            *error = r.text();
        if (refused)
            *refused = true;
        return false;
    } catch (const std::exception &e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return false;
    }
}

} // namespace accounts
