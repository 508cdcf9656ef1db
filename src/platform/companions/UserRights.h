#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Statement.h"

#include <QList>
#include <QMetaType>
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
// The program's goes through sp_Billing_SaveUserRights, which refuses an editor (the login signed in:
// his user ID and employee code) who may not edit rights; `call` names another procedure taking the
// same flags after `leading`.
db::Statement saveRightsStatement(const db::SignedLogin &editor, const QString &user, const RightsModule &module, const QSet<QString> &on);
db::Statement saveRightsCall(const QString &call, const QStringList &leading, const RightsModule &module, const QSet<QString> &on);

// The refusals of a save, as the clerk reads them.
QString notAllowedText();
QString inactiveUserText();
// The refusal of a write on the signed-in user's connection that passed no gate and is of no kind
// the gate does not need (Ungated): a fault of the program, refused with nothing written.
QString ungatedWriteText(const QString &table);

// A right: a flag column of the user's rights row of the billing module and rights letters of his
// login user, of which he holds any one. Either may be empty; both empty: his login user there and
// active is enough.
struct Right {
    QString column;
    QString letters;
};
// True when any one of the letters occurs in the held letters (case-sensitive).
bool holdsAnyLetter(const QString &letters, const QString &held);

// The signed-in login's user row (UserActive, UserLetters) with its rights row of the form type
// (s.*, null when it has none), read by the login's user ID and code as at the login; no row when
// that user is gone, renamed or given another code.
db::Recordset loginRightsRow(db::Connection &c, const db::SignedLogin &login, const QString &formType);

// Why a right is refused to the login signed in now, read afresh from the database (inside the
// save's transaction where it has one): his login user gone, disabled, renamed or given another
// employee code since the login (the row is read by its user ID and code as at the login, never by
// the code alone, which another user may hold now), his rights row without the flag, or his login
// user without any of the letters; empty when he holds it.
QString rightRefusal(db::Connection &c, const db::SignedLogin &login, const Right &right);

// What opens a clerk's window or tab. The right each needs is stated once, beside the gate
// (kOpenings in UserRights.cpp): the opening reads it there (core/Rights.cpp, the screens' letters),
// and every save made behind it asks it again as it saves (kSaveRights names the opening of each
// save's window; a button that asks its own right inside a tab is that window's opening).
enum class Opening {
    Free,                  // opens for every signed-in user
    // The main window.
    Verification,
    ReportsMenu,           // the Reports menu and its toolbar button
    BuildFileMenu,
    ConsolidationButtons,  // Consolidate and Unconsolidate
    PartitionButton,
    NoticeStatusButton,    // the discharge-notice status list and its clearance override
    HmoComputationButton,
    // Either billing screen.
    ReportsList,           // the screen's Reports option and its list
    CloseOption,           // Discharge / Recall
    AccountNumberOption,   // Update Acct. #
    StatementTab,
    UpdateBill,            // the Update Bill option and the entry tab it opens
    AdjustBill,            // the Adjust Bill option and the entry tab it opens
    HbpsTab,
    RevokeHbpsButton,
    DiscountWindow,        // Compute Discount's window and the out-patient's discount tab
    // The in-patient screen.
    ClearanceTab,
    AccountTab,            // Close/Open Account
    PaymentRequestTab,
    ConfirmationTab,
    RoomUpgradeButton,
    RuvButton,
    RevokeClearanceOption,
};
Right openingRight(Opening opening);

// The gate every write of a clerk's screen passes (core::RequireRight; the billing component's
// close and recall here). Each save is named here, and UserRights.cpp states once, beside the gate,
// the opening of the window it is made in (kSaveRights): the save asks that opening's right. A
// window that more than one opening opens is given the save of the one that opened it.
enum class Save {
    Close,              // close and recall
    UpdateBill,         // what the Update Bill entry saves: charges, fee deletions, loyalty points,
                        // packages, special procedures; deposits allocated
    AdjustBill,         // what the Adjust Bill entry saves: charges taken back, fees lowered, ...
    AccountSettings,    // the in-patient's Close/Open Account tab: its settings, Exclude PHIC, LOA
    ClearanceSlip,
    Discount,           // the discount windows
    VatExemption,       // the VAT-exempt line
    PhilHealthEstimate,
    Shares,             // HMO and company shares, the statement's footer, the HMO computation
    StatementFooter,    // the statement's footer opened from the Reports list
    Hbps,
    RevokeHbps,
    RoomUpgrade,
    Ruv,
    BuildFile,          // the clearance cut-off, co-makers
    ClearanceOverride,
    Voucher,            // refund vouchers and promissory notes
    AccountNumber,
    PartitionAccount,
    Consolidation,      // consolidate and unconsolidate
    CashBasis,          // the cash-basis list
    OutPatientCredit,   // an out-patient's credit limit
    Loa,                // an out-patient's LOA details
    ClaimSlip,
    PaymentRequest,
    UserRights,         // the rights editor
    ExcludePhic,        // "Exclude PHIC" of the out-patient's statement tab
    BillUpTo,
    RevokeClearance,    // the admission clearance revoked
    Confirmation,       // charges confirmed on the in-patient's confirmation tab
    OutPatientConfirmation,
    MasterFile,
    Certificate,        // the charity office's certificates
    DiscountRates,      // the discount-rate table of Build File
    ProfessionalFee,    // an exam's professional fees (the help component)
};
// Every save the gate knows, in the order kSaveRights states them.
const QList<Save> &gatedSaves();
// The opening of the window a save is made in, and the right the save asks: that opening's.
Opening saveOpening(Save save);
Right saveRight(Save save);
// The gate: the first statement of the save's transaction on c. It reads the user's login user and
// rights row there and answers the refusal; passed (empty), the connection lets the transaction's
// writes through to its end.
QString passSaveGate(db::Connection &c, const db::SignedLogin &login, Save save);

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

// A window that more than one opening opens takes its save as a property.
Q_DECLARE_METATYPE(companions::Save)
