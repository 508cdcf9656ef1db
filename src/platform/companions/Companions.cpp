/*
 * Implements the companion components that the billing screens call for bill totals, closing and
 * recall, and the benefit window's figures. ConnectedComponent keeps the connection pointer that
 * connectTo looks up, and most queries go through requireConnection, which throws db::DbError
 * while no connection is set; clsAccountsReceivable and clsActualCharges make the same check on
 * the component they were built with. Closing and recall share one helper that checks the save
 * gate and runs a state-changing procedure inside a single transaction. The benefit readers fill
 * fixed per-category arrays and clear them only once their query has returned rows.
 */
#include "Companions.h"

#include "UserRights.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/MessageBox.h"

#include <optional>

namespace companions {

bool ConnectedComponent::connectTo(const QString &connectionText)
{
    // A failed lookup sets the pointer to null rather than keeping an earlier connection, so later
    // queries throw.
    m_connection = db::Connection::byConnectionString(connectionText);
    return m_connection != nullptr;
}

db::Connection &ConnectedComponent::requireConnection() const
{
    if (!m_connection)
        throw db::DbError(QStringLiteral("The component is not connected."));
    return *m_connection;
}

// --- Bill totals of the share breakdowns ---
namespace {

db::Money ledgerTotal(db::Connection &c, const QString &idNum, const char *lineGroup)
{
    db::Recordset rs = c.execute(db::Statement(
        "SELECT isnull(sum(Amount), 0) AS Total FROM Billing..tbBillDailyBill WHERE IDNum = ? AND Lgrp = ?")
                                     .arg(idNum)
                                     .arg(lineGroup));
    // isnull turns a sum over no lines into 0, so a number without lines in the group reads 0.
    return rs.eof() ? db::Money() : db::Money::fromVariant(rs.value(QStringLiteral("Total")));
}

} // namespace

db::Money clsBilling::HospitalBill(const QString &idNum) const { return ledgerTotal(requireConnection(), idNum, "H"); }

db::Money clsBilling::MedicalFee(const QString &idNum) const { return ledgerTotal(requireConnection(), idNum, "F"); }
// --- end of the bill totals ---

// --- Billing screens: payments, the bill still owed, closing and recall ---
namespace {

db::Money summarized(db::Connection &c, const char *procedure, const char *column, const QString &idNum)
{
    db::Recordset rs = c.execute(db::Statement(QStringLiteral("Billing..%1 ?").arg(QLatin1String(procedure))).arg(idNum));
    // Runs the procedure with idNum as its only argument and reads the named column of its first
    // row; no row reads 0.
    return rs.eof() ? db::Money() : rs.money(QString::fromLatin1(column));
}

// One statement that changes the stay's row only from the expected state, in a transaction of its
// own that first asks whether the login signed in on the connection may still close and recall bills
// (he is shown why not); true when it changed the row.
std::optional<bool> changeBillState(db::Connection &c, const db::Statement &statement)
{
    c.beginTrans();
    try {
        // The gate is checked inside the transaction, so a refusal rolls back before the
        // state-changing statement runs and the caller gets nullopt; the standard not-allowed text
        // is shown as information, any other refusal as a warning.
        if (const QString refusal = passSaveGate(c, c.signedLogin(), Save::Close); !refusal.isEmpty()) {
            c.rollbackTrans();
            ui::msgBox(refusal, refusal == notAllowedText() ? ui::Icon::Information : ui::Icon::Exclamation);
            return std::nullopt;
        }
        // No affected row means the procedure's conditions matched nothing, for example a stay
        // already in the target state or not on file; the empty transaction is still committed and
        // the result is false.
        const qint64 changed = c.execute(statement).recordsAffected();
        c.commitTrans();
        return changed > 0;
    } catch (...) {
        // An error from the rollback itself is swallowed so that the original exception is the one
        // rethrown.
        try {
            c.rollbackTrans();
        } catch (const db::DbError &) {
        }
        throw;
    }
}

} // namespace

db::Money clsBilling::TotalPayment(const QString &idNum) const
{
    // Settlement lines are ledger group 'S'; as with the other ledger totals, no lines read 0.
    db::Recordset rs = requireConnection().execute(db::Statement(
        "SELECT isnull(sum(Amount), 0) AS Total FROM Billing..tbBillDailyBill WHERE IDNum = ? AND Lgrp = 'S'").arg(idNum));
    return rs.eof() ? db::Money() : rs.money(QStringLiteral("Total"));
}

db::Money clsAccountsReceivable::HospitalBill(const QString &idNum) const
{
    // requireConnection is protected, so this class checks the billing component's connection
    // itself and throws the same error.
    db::Connection *c = m_billing.connection();
    if (!c)
        throw db::DbError(QStringLiteral("The component is not connected."));
    return summarized(*c, "sp_PARS_ComputeHospitalBillSummarized", "HospitalBillSummarized", idNum);
}

db::Money clsAccountsReceivable::MedicalFee(const QString &idNum) const
{
    db::Connection *c = m_billing.connection();
    if (!c)
        throw db::DbError(QStringLiteral("The component is not connected."));
    return summarized(*c, "sp_PARS_ComputeMedicalFeeSummarized", "MedicalFeeSummarized", idNum);
}

db::Money clsBilling::TotalBill(const QString &idNum) const
{
    db::Connection &c = requireConnection();
    // Two separate procedure calls on one connection, with no transaction around them, so lines
    // posted between the calls can fall into only one of the two parts.
    return summarized(c, "sp_PARS_ComputeMedicalFeeSummarized", "MedicalFeeSummarized", idNum)
           + summarized(c, "sp_PARS_ComputeHospitalBillSummarized", "HospitalBillSummarized", idNum);
}

bool clsBilling::CloseBill(const QString &idNum, const QString &, const QString &, const QString &, const QString &employeeCode)
{
    // The discharge date, billing date and hospital number arguments are not passed on; only idNum
    // and employeeCode reach the procedure.
    const std::optional<bool> closed = changeBillState(requireConnection(),
        db::Statement("Billing..sp_Billing_CloseBill ?, ?").arg(idNum).arg(employeeCode));
    // A gate refusal has already shown its own message, so it returns false without the
    // already-closed notice.
    if (!closed)
        return false;
    if (!*closed)
        tellAlreadyClosed(idNum);
    return *closed;
}

void tellAlreadyClosed(const QString &idNum)
{
    ui::msgBox(QStringLiteral("The account of %1 cannot be closed: it was already closed (billed), perhaps at another station.").arg(idNum),
               ui::Icon::Exclamation, QStringLiteral("Notification"));
}

bool clsBilling::RecallBill(const QString &idNum, const QString &, const QString &, const QString &, const QString &)
{
    // Only idNum reaches the procedure; the date, server date and clerk arguments are ignored.
    const std::optional<bool> recalled = changeBillState(requireConnection(),
        db::Statement("Billing..sp_Billing_RecallBill ?").arg(idNum));
    if (!recalled)
        return false;
    if (!*recalled)
        ui::msgBox(QStringLiteral("The account of %1 cannot be recalled: it is already open, perhaps recalled at another station.")
                       .arg(idNum),
                   ui::Icon::Exclamation, QStringLiteral("Notification"));
    return *recalled;
}
// --- end of the billing screens' members ---

// --- Benefit window: actual charges, saved estimate, member types, case rates, doctor search ---
namespace {

// The benefit groups of the saved estimate, in category order.
const char *const kEstimateGroups[MedCategoryCount] = {"RB", "DM", "XL", "OR"};

Doctor::PickList &doctorPickList()
{
    // One function-local static, so every Doctor object shares the single pick list that
    // setPickList replaces.
    static Doctor::PickList pickList;
    return pickList;
}

} // namespace

bool clsActualCharges::Prepare(const QString &, const QString &) { return true; }

bool clsActualCharges::Load(const QString &idNum, const QString &, int)
{
    if (!m_owner.connection())
        throw db::DbError(QStringLiteral("The component is not connected."));
    db::Recordset rs = m_owner.connection()->execute(db::Statement("Medicare..Medic_LoadActualCharges ?").arg(idNum));
    // An empty result returns false and leaves the previous amounts in place; the array is cleared
    // only after rows have arrived.
    if (rs.eof())
        return false;
    for (auto &amount : m_amounts)
        amount = db::Money();
    for (; !rs.eof(); rs.moveNext()) {
        // The category text is parsed as an integer; non-numeric text gives 0 and the row is
        // skipped, as is anything outside 1 to 4. For example, "3" goes to index 2 (Others), and
        // if a category repeats, the last row wins.
        const int category = rs.text(QStringLiteral("Category")).toInt();
        if (category >= 1 && category <= MedCategoryCount)
            m_amounts[category - 1] = rs.money(QStringLiteral("Amount"));
    }
    return true;
}

clsMedicare::clsMedicare() = default;
clsMedicare::~clsMedicare() = default;

clsActualCharges &clsMedicare::ActualCharges()
{
    // Created on first use with this component as its owner; later calls return the same object.
    if (!m_actual)
        m_actual = std::make_unique<clsActualCharges>(*this);
    return *m_actual;
}

bool clsMedicare::LoadSavedEstimate(const QString &idNum)
{
    db::Recordset rs = requireConnection().execute(
        db::Statement("SELECT BenefitGroup, Benefit, PatientShare FROM Medicare..vwMedPHICEstimate "
                      "WHERE IDNum = ? AND DoctorID = '' AND BenefitGroup IN ('RB', 'DM', 'XL', 'OR')")
            .arg(idNum));
    if (rs.eof())
        return false;
    for (int c = 0; c < MedCategoryCount; ++c)
        m_benefit[c] = m_patientShare[c] = db::Money();
    for (; !rs.eof(); rs.moveNext()) {
        const QString group = rs.text(QStringLiteral("BenefitGroup"));
        for (int c = 0; c < MedCategoryCount; ++c) {
            // Each group code maps to its category index, so "XL" fills index 2 (Others); groups
            // with no row keep the 0 set above.
            if (group == QLatin1String(kEstimateGroups[c])) {
                m_benefit[c] = rs.money(QStringLiteral("Benefit"));
                m_patientShare[c] = rs.money(QStringLiteral("PatientShare"));
            }
        }
    }
    return true;
}

QList<MedType::MemberType> MedType::MemberTypes() const
{
    QList<MemberType> types;
    db::Recordset rs = requireConnection().execute(
        db::Statement("SELECT Code, Description FROM Medicare..tbMedMemberType ORDER BY Code"));
    for (; !rs.eof(); rs.moveNext())
        types.append({rs.text(QStringLiteral("Code")), rs.text(QStringLiteral("Description"))});
    return types;
}

bool MedType::Select(const QString &code)
{
    // The code is a 1-based position in the member-type list read fresh from the table, not a type
    // code; "2" selects the second type in code order.
    bool numeric = false;
    const int position = code.toInt(&numeric);
    const QList<MemberType> types = MemberTypes();
    if (!numeric || position < 1 || position > types.size())
        return false;
    MedCaseRate rates[3];
    QList<db::Money> ceilings{db::Money(), db::Money(), db::Money(), db::Money()};
    db::Recordset rs = requireConnection().execute(
        db::Statement("SELECT Category, RoomAndBoard, Drugs, Others, ORCeiling FROM Medicare..tbMedRates WHERE Type = ?")
            .arg(types[position - 1].Code));
    for (; !rs.eof(); rs.moveNext()) {
        const QString category = rs.text(QStringLiteral("Category"));
        // Only single letters A to D are used; index = letter − 'A', so "B" gives 1. D (index 3)
        // sets only its O.R. ceiling, and rows with other categories are skipped.
        if (category.size() != 1 || category[0] < u'A' || category[0] > u'D')
            continue;
        const int index = category[0].unicode() - 'A';
        ceilings[index] = rs.money(QStringLiteral("ORCeiling"));
        if (index < 3)
            rates[index] = {rs.money(QStringLiteral("RoomAndBoard")), rs.money(QStringLiteral("Drugs")),
                            rs.money(QStringLiteral("Others"))};
    }
    // The rates are built in locals and copied at the end, so an exception from the query leaves
    // the previous selection untouched.
    for (int i = 0; i < 3; ++i)
        m_caseRates[i] = rates[i];
    m_orCeilings = ceilings;
    return true;
}

void Doctor::setPickList(PickList pickList) { doctorPickList() = std::move(pickList); }

bool Doctor::Search(const QString &text)
{
    const QString key = text.trimmed();
    // The trimmed text is tried against the search procedure first, and its first row is taken;
    // empty text skips the query and goes straight to the pick list.
    if (!key.isEmpty()) {
        db::Recordset rs = requireConnection().execute(
            db::Statement("Build_File..Help_SearchDoctor ?, ?").arg("1").arg(key));
        if (!rs.eof()) {
            m_code = rs.text(QStringLiteral("Code"));
            m_name = rs.text(QStringLiteral("Description"));
            return true;
        }
    }
    QString code, name;
    // With no pick list installed, the search returns false and Code and Name keep their old
    // values.
    if (!doctorPickList() || !doctorPickList()(key, code, name))
        return false;
    m_code = code;
    m_name = name;
    return true;
}
// --- end of the benefit window's members ---

} // namespace companions

namespace companions {

std::optional<db::Money> clsCodeSearch::ItemListing::rate(const QString &rateClass) const
{
    const db::Money rates[] = {RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH};
    // The letter must match exactly; a lowercase letter or longer text gives nothing. "C" gives
    // index 2, which is RateC.
    if (rateClass.size() != 1 || rateClass[0] < u'A' || rateClass[0] > u'H')
        return std::nullopt;
    return rates[rateClass[0].unicode() - u'A'];
}

} // namespace companions
