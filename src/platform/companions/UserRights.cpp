#include "UserRights.h"

#include "platform/db/DbError.h"

namespace companions {

namespace {

QList<int> range(int from, int to)
{
    QList<int> r;
    for (int i = from; i <= to; ++i)
        r << i;
    return r;
}

const QList<RightsModule> kModules = {
    {"CASHIER", 0, "1", "47", 8, range(0, 7), range(0, 8), "Cashier Settings has been successfully saved."},
    {"BILLING", 1, "2", "2", 9, range(10, 25) << 41 << 42, range(9, 25) << 41 << 42, "Billing Settings has been successfully saved."},
    {"PARS", 2, "3", "2", 26, range(27, 40), range(26, 40), "PARS Settings has been successfully saved."},
};

} // namespace

const QList<RightsModule> &rightsModules()
{
    static const QList<RightsModule> modules = kModules;
    return modules;
}

const QList<RightsBox> &rightsBoxes()
{
    static const QList<RightsBox> boxes = {
        {8, "Check All", nullptr}, {0, "Edit Official Receipt", "ORCancellation"}, {1, "Clearance Slip", "ClearanceSlip"},
        {2, "Refund Entry", "Refund"}, {3, "Build File", "BuildFile"}, {4, "Computerized Official Receipt", "ComputerizedOR"},
        {5, "Manual Official Receipt", "ManualOR"}, {6, "Temporary Official Receipt", "TemporaryOR"}, {7, "Reports", "Reports"},
        {9, "Check All", nullptr}, {10, "Verification", "Verify"}, {11, "Build File", "BuildFile"}, {12, "Reports", "Reports"},
        {13, "Close / Open Bill", "Discharge"}, {14, "Consolidate / Unconsolidate Bill", "Consolidate"},
        {15, "Partition Account", "PartitionAccount"}, {16, "Update Account", "UpdateAccount"},
        {17, "Statement of Accounts", "SOA"}, {18, "Clearance Slip", "ClearanceSlip"},
        {19, "Update Discharge Notice", "ClearanceOverride"}, {20, "Discharge Notice", "HPBS"},
        {21, "Revoke Discharge Notice", "RevokeHBPS"}, {22, "Request of Payment", "PaymentRequest"},
        {23, "Discount Computation", "ComputeDiscount"}, {24, "Update Bill", "UpdateBill"}, {25, "Adjust Bill", "AdjustBill"},
        {41, "Room Upgrade", "RoomUpgrade"}, {42, "RUV Computation", "RUVComputation"},
        {26, "Check All", nullptr}, {27, "Reports", "Reports"}, {28, "Master File", "MasterFile"},
        {29, "Patient Ledger", "PatientLedger"}, {30, "Payment Allocation", "Allocation"},
        {31, "Block / Unblock Patient", "BlockList"}, {32, "Update Bill", "UpdateBill"}, {33, "Adjust Bill", "AdjustBill"},
        {34, "Credit Investigation File", "CIFile"}, {35, "Manual Posting of Receivable", "ManualAR"},
        {36, "Update Account", "UpdateAccount"}, {37, "Partition Account", "PartitionAccount"},
        {38, "Recompute Bill", "RecomputeBill"}, {39, "Statement of Accounts", "SOA"}, {40, "Build File", "BuildFile"},
    };
    return boxes;
}

const QStringList &rightsColumns()
{
    static const QStringList columns = {
        "Verify", "Reports", "BuildFile", "Discharge", "Consolidate", "PartitionAccount", "UpdateAccount", "SOA",
        "UpdateBill", "AdjustBill", "ClearanceSlip", "ClearanceOverride", "HPBS", "RevokeHBPS", "PaymentRequest",
        "ComputeDiscount", "ORCancellation", "Refund", "ComputerizedOR", "ManualOR", "TemporaryOR", "MasterFile",
        "PatientLedger", "Allocation", "BlockList", "ManualAR", "CIFile", "RecomputeBill", "RoomUpgrade", "RUVComputation",
    };
    return columns;
}

const RightsModule *rightsModule(const QString &formType)
{
    const QString upper = formType.toUpper();
    for (const RightsModule &m : rightsModules())
        if (upper == QLatin1String(m.formType))
            return &m;
    return nullptr;
}

const RightsBox *rightsBox(int index)
{
    for (const RightsBox &b : rightsBoxes())
        if (b.index == index)
            return &b;
    return nullptr;
}

db::Statement saveRightsCall(const QString &call, const QStringList &leading, const RightsModule &module, const QSet<QString> &on)
{
    // The leading texts (the user), 28 flags, the quoted module code, three more numbers, the quoted "0".
    QString text = call + QLatin1Char(' ');
    for (qsizetype p = 0; p < leading.size(); ++p)
        text += p + 1 < leading.size() ? QStringLiteral("?, ") : QStringLiteral("?,");
    const QStringList &columns = rightsColumns();
    for (int p = 0; p < 28; ++p)
        text += QStringLiteral("?,");
    text += QStringLiteral("?, ?,?,?,?");
    db::Statement statement(text);
    for (const QString &value : leading)
        statement.arg(value);
    for (int p = 0; p < 28; ++p)
        statement.num(on.contains(columns[p]) ? 1 : 0);
    statement.arg(QLatin1String(module.code));
    statement.num(on.contains(columns[28]) ? 1 : 0).num(on.contains(columns[29]) ? 1 : 0).num(0).arg("0");
    return statement;
}

db::Statement saveRightsStatement(const db::SignedLogin &editor, const QString &user, const RightsModule &module, const QSet<QString> &on)
{
    return saveRightsCall(QStringLiteral("BILLING..sp_Billing_SaveUserRights"), {editor.userId, editor.employeeCode, user}, module, on);
}

QString notAllowedText() { return QStringLiteral("Sorry you are not allowed to process this option"); }

QString inactiveUserText()
{
    return QStringLiteral("Your login user has been disabled or removed since you logged in: nothing was saved.\n"
                          "Ask the billing supervisor, then log in again.");
}

QString ungatedWriteText(const QString &table)
{
    return notAllowedText()
           + QStringLiteral("\n\nThe program tried to change %1 without asking for your rights first: nothing was saved.\n"
                            "Tell the billing supervisor what you were doing.")
                 .arg(table);
}

bool holdsAnyLetter(const QString &letters, const QString &held)
{
    for (const QChar c : letters)
        if (held.contains(c, Qt::CaseSensitive))
            return true;
    return false;
}

db::Recordset loginRightsRow(db::Connection &c, const db::SignedLogin &login, const QString &formType)
{
    // The login's own row: a user removed, renamed or given another code since is gone, whoever
    // holds his code now.
    return c.execute(db::Statement("SELECT u.Active AS UserActive, u.UserRights AS UserLetters, s.* FROM Billing..tbSecUser u"
                                   " LEFT JOIN Billing..tbFinancialUserSettings s ON s.UserID = u.EmployeeCode AND s.FormType = ?"
                                   " WHERE u.UserID = ? AND u.EmployeeCode = ?")
                         .arg(formType)
                         .arg(login.userId)
                         .arg(login.employeeCode));
}

QString rightRefusal(db::Connection &c, const db::SignedLogin &login, const Right &right)
{
    if (login.userId.trimmed().isEmpty() || login.employeeCode.trimmed().isEmpty())
        return inactiveUserText();
    db::Recordset rs = loginRightsRow(c, login, QStringLiteral("2"));
    if (rs.eof() || !rs.value(QStringLiteral("UserActive")).toBool())
        return inactiveUserText();
    if (!right.letters.isEmpty() && !holdsAnyLetter(right.letters, rs.text(QStringLiteral("UserLetters"))))
        return notAllowedText();
    if (right.column.isEmpty())
        return {};
    // A missing rights row, column or flag refuses.
    if (!rs.hasField(right.column))
        return notAllowedText();
    const QVariant v = rs.value(right.column);
    return v.isValid() && !v.isNull() && v.toBool() ? QString() : notAllowedText();
}

namespace {

// What opens each window or tab, and the right it needs: stated here once. The flag columns follow
// the rights routines of the main window and the billing screens; the letters are those the screens
// test as the clerk clicks.
struct OpeningRight {
    Opening opening;
    const char *column;   // nullptr: no flag
    const char *letters;  // nullptr: no letters
};
constexpr OpeningRight kOpenings[] = {
    {Opening::Free, nullptr, nullptr},
    {Opening::Verification, "Verify", nullptr},
    {Opening::ReportsMenu, "Reports", nullptr},
    {Opening::BuildFileMenu, "BuildFile", nullptr},
    {Opening::ConsolidationButtons, "Consolidate", nullptr},
    {Opening::PartitionButton, "PartitionAccount", nullptr},
    {Opening::NoticeStatusButton, "ClearanceOverride", nullptr},
    {Opening::HmoComputationButton, "SOA", nullptr},
    {Opening::ReportsList, "Reports", nullptr},
    {Opening::CloseOption, "Discharge", nullptr},
    {Opening::AccountNumberOption, "UpdateAccount", nullptr},
    {Opening::StatementTab, "SOA", nullptr},
    {Opening::UpdateBill, "UpdateBill", "ACET"},
    {Opening::AdjustBill, "AdjustBill", "ACET"},
    {Opening::HbpsTab, "HPBS", nullptr},
    {Opening::RevokeHbpsButton, "RevokeHBPS", nullptr},
    {Opening::DiscountWindow, "ComputeDiscount", nullptr},
    {Opening::ClearanceTab, "ClearanceSlip", "ACT"},
    {Opening::AccountTab, "UpdateAccount", "ATEKS"},
    {Opening::PaymentRequestTab, "PaymentRequest", "AKS"},
    {Opening::ConfirmationTab, "ComputeDiscount", nullptr},
    {Opening::RoomUpgradeButton, "RoomUpgrade", nullptr},
    {Opening::RuvButton, "RUVComputation", nullptr},
    {Opening::RevokeClearanceOption, nullptr, "TACE"},
};

// The opening of the window each save is made in: stated here once, beside the gate. A save whose
// window opens for everyone (Free) needs its login user there and active.
struct SaveRight {
    Save save;
    Opening opening;
};
constexpr SaveRight kSaveRights[] = {
    {Save::Close, Opening::CloseOption},
    {Save::UpdateBill, Opening::UpdateBill},
    {Save::AdjustBill, Opening::AdjustBill},
    {Save::AccountSettings, Opening::AccountTab},
    {Save::ClearanceSlip, Opening::ClearanceTab},
    {Save::Discount, Opening::DiscountWindow},
    // The VAT-exempt button stands on the Update Bill entry only.
    {Save::VatExemption, Opening::UpdateBill},
    // The statement's buttons and the HMO menu open these; the HMO button asks the same flag.
    {Save::PhilHealthEstimate, Opening::StatementTab},
    {Save::Shares, Opening::StatementTab},
    {Save::StatementFooter, Opening::ReportsList},
    // The notice queues print the sheet too, for those who may print it.
    {Save::Hbps, Opening::HbpsTab},
    {Save::RevokeHbps, Opening::RevokeHbpsButton},
    {Save::RoomUpgrade, Opening::RoomUpgradeButton},
    {Save::Ruv, Opening::RuvButton},
    {Save::BuildFile, Opening::BuildFileMenu},
    {Save::ClearanceOverride, Opening::NoticeStatusButton},
    {Save::Voucher, Opening::ReportsList},
    {Save::AccountNumber, Opening::AccountNumberOption},
    {Save::PartitionAccount, Opening::PartitionButton},
    {Save::Consolidation, Opening::ConsolidationButtons},
    {Save::CashBasis, Opening::Free},
    {Save::OutPatientCredit, Opening::StatementTab},
    {Save::Loa, Opening::Free},
    {Save::ClaimSlip, Opening::Free},
    {Save::PaymentRequest, Opening::PaymentRequestTab},
    // sp_Billing_SaveUserRights refuses an editor who may not edit rights, in the same transaction.
    {Save::UserRights, Opening::Free},
    {Save::ExcludePhic, Opening::StatementTab},
    {Save::BillUpTo, Opening::HbpsTab},
    {Save::RevokeClearance, Opening::RevokeClearanceOption},
    {Save::Confirmation, Opening::ConfirmationTab},
    {Save::OutPatientConfirmation, Opening::Free},
    {Save::MasterFile, Opening::Free},
    {Save::Certificate, Opening::ReportsMenu},
    {Save::DiscountRates, Opening::BuildFileMenu},
    {Save::ProfessionalFee, Opening::Free},
};

} // namespace

Right openingRight(Opening opening)
{
    for (const OpeningRight &o : kOpenings)
        if (o.opening == opening)
            return {o.column ? QString::fromLatin1(o.column) : QString(), o.letters ? QString::fromLatin1(o.letters) : QString()};
    throw db::DbError(QStringLiteral("The opening %1 has no right stated beside the gate.").arg(int(opening)));
}

const QList<Save> &gatedSaves()
{
    static const QList<Save> saves = [] {
        QList<Save> all;
        for (const SaveRight &s : kSaveRights)
            all << s.save;
        return all;
    }();
    return saves;
}

Opening saveOpening(Save save)
{
    for (const SaveRight &s : kSaveRights)
        if (s.save == save)
            return s.opening;
    throw db::DbError(QStringLiteral("The save %1 has no right stated beside the gate.").arg(int(save)));
}

Right saveRight(Save save) { return openingRight(saveOpening(save)); }

QString passSaveGate(db::Connection &c, const db::SignedLogin &login, Save save)
{
    const QString refusal = rightRefusal(c, login, saveRight(save));
    if (refusal.isEmpty())
        c.markGatePassed();
    return refusal;
}

// The writes that need no gate, and why:
// - LoginLog: the login component records each login, refused ones too, and each logout; the record
//   is of the user's coming and going, not a save he makes, and must be written when he has no right.
// - ReportWork: a statement's preparation rows (Billing..tbBillSOAPrepared and the like), written by
//   the procedure that fills a printed statement for the printing user and read back by its form;
//   they are the report's work, no ledger reads them, and every user may print.
// - SetUp: the databases' creation and upgrade, `billing-db` run by the hospital's administrator at
//   the machine, and a test's or a benchmark's own rows (its fixture, the change of another station
//   it stands in for); no clerk's screen sends them.
// A number taken for a save (a charge slip, a certificate) is taken inside that save's transaction,
// after its gate: it needs no kind of its own.
UngatedWrite::UngatedWrite(db::Connection &c, Ungated) : m_writes(c) {}

} // namespace companions
