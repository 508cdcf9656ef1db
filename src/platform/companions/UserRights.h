#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Statement.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace companions {

// One check box of the rights editor: its index, caption and the flag column it shows (none for a
// tab's Check All box).
struct RightsBox {
    int index;
    const char *caption;
    const char *column;
};

// A module's tab: its boxes, its Check All box, its stored code and search selector.
struct RightsModule {
    const char *formType;  // "CASHIER", "BILLING", "PARS"
    int tab;
    const char *code;
    const char *selector;
    int checkAll;
    QList<int> group;       // the boxes Check All sets, in order
    QList<int> resetRange;  // every box of the tab, Check All included
    const char *saved;      // the confirmation
};
const QList<RightsModule> &rightsModules();
const RightsModule *rightsModule(const QString &formType);
const QList<RightsBox> &rightsBoxes();
const RightsBox *rightsBox(int index);
// The 30 flag columns of a rights row, in the order the save procedure takes them.
const QStringList &rightsColumns();

// The save of one user's rights row of a module: the flag columns named in `on` set, every other 0.
// The program's goes through sp_Billing_SaveUserRights, which refuses an editor (his employee code)
// who may not edit rights; `call` names another procedure taking the same flags after `leading`.
db::Statement saveRightsStatement(const QString &editor, const QString &user, const RightsModule &module, const QSet<QString> &on);
db::Statement saveRightsCall(const QString &call, const QStringList &leading, const RightsModule &module, const QSet<QString> &on);

// The refusals of a save, as the clerk reads them.
QString notAllowedText();
QString inactiveUserText();

// Why a save guarded by a rights column of the billing module is refused to the user now, read
// afresh from the database (inside the save's transaction where it has one): his login user gone or
// disabled, or his rights row without the flag; empty when he may save. No column: his login user
// alone is read.
QString rightRefusal(db::Connection &c, const QString &employeeCode, const QString &column);

// The gate every write of a clerk's screen passes (core::RequireRight; the billing component's
// close and recall here). Each save is named here, and UserRights.cpp states, once and beside the
// gate, the right it needs (kSaveRights); a save without a right column still needs its login user
// there and active.
enum class Save {
    Close,              // close and recall
    UpdateBill,         // charges posted, fees deleted, loyalty points redeemed, deposits allocated
    AdjustBill,         // charges taken back, fees lowered
    AccountSettings,
    ClearanceSlip,
    Discount,           // the discount windows
    VatExemption,       // the VAT-exempt line
    PhilHealthEstimate,
    Shares,             // HMO and company shares, the statement's footer, the HMO computation
    Hbps,
    RevokeHbps,
    RoomUpgrade,
    Ruv,
    Package,
    BuildFile,          // the clearance cut-off, co-makers
    ClearanceOverride,
    Voucher,            // refund vouchers and promissory notes
    AccountNumber,
    PartitionAccount,
    Consolidation,      // consolidate and unconsolidate
    CashBasis,          // the cash-basis list
    OutPatientCredit,   // an out-patient's credit limit
    Loa,
    ClaimSlip,
    PaymentRequest,
    UserRights,         // the rights editor
    ExcludePhic,        // "Exclude PHIC" of either screen
    BillUpTo,
    RevokeClearance,    // the admission clearance revoked
    Confirmation,       // charges confirmed on the confirmation tab
    SpecialProcedure,
    MasterFile,
    Certificate,        // the charity office's certificates
    DiscountRates,      // the discount-rate table of Build File
    ProfessionalFee,    // an exam's professional fees (the help component)
};
// The rights column a save needs; empty: his login user there and active is enough.
QString saveRight(Save save);
// The gate: the first statement of the save's transaction on c. It reads the user's login user and
// rights row there and answers the refusal; passed (empty), the connection lets the transaction's
// writes through to its end.
QString passSaveGate(db::Connection &c, const QString &employeeCode, Save save);

// The kinds of writes that need no gate, each with its reason (UserRights.cpp, beside the gate).
// While an UngatedWrite lives its connection's writes are of that kind.
enum class Ungated {
    LoginLog,
    ReportWork,
    SetUp,
};
class UngatedWrite {
public:
    UngatedWrite(db::Connection &c, Ungated kind);

private:
    db::Connection::UngatedWrites m_writes;
};

} // namespace companions
