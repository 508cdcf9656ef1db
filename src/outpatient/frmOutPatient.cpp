// The out-patient screen's behaviour: loading and unloading the visit, the client switches, the
// tab selection and the closing and recall of the bill. The window itself is built in
// OutPatientLayout.cpp.
#include "frmOutPatient.h"

#include "DiscountTab.h"

#include "core/BillingScreenAdapter.h"
#include "core/BillingScreens.h"
#include "core/Dialogs.h"
#include "core/Globals.h"
#include "core/Lookups.h"
#include "core/Numbers.h"
#include "core/Rights.h"
#include "core/TextRoutines.h"
#include "platform/companions/Companions.h"
#include "platform/companions/clsPatientSearch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"
#include "statements/frmOPDPendingRequest.h"
#include "stay/StayRoutines.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace outpatient {

namespace {

// Caption of lblDischarge(2) while the bill is open, and the same text as option 2 on the bar.
const QString kOpenCaption = QStringLiteral("Discharge (Close Bill)");
// Shown instead once txtBillingDate holds a date, meaning the bill is closed.
const QString kBilledCaption = QStringLiteral("Recall");

} // namespace

// ---- opening and closing -----------------------------------------------------------------------

void frmOutPatient::Form_Load()
{
    // These flags let Form_Unload run its clearing once, and only after a load.
    m_loaded = true;
    m_unloaded = false;
    InitializeOutPatient();
    applySwitches();
    // Set after the client switches, so each load starts with direct printing off.
    DirectPrintSOA = false;
}

void frmOutPatient::InitializeOutPatient()
{
    auto &g = core::g();
    // busy is restored at the end of the loading, before the client-specific button changes below.
    ui::Hourglass busy;
    // The boxes get the visit numbers first: LoadPHIC reads txtIDNum, and LoadOutPatientVisit
    // reads it for the package name.
    box(QStringLiteral("txtHospNum"))->setText(m_hospNum);
    box(QStringLiteral("txtIDNum"))->setText(m_idNum);
    // Visit fields load only when the visit opens; the PHIC flag and patient master load either
    // way.
    if (OpenOutPatient())
        LoadOutPatientVisit();
    LoadPHIC();
    LoadPatientMaster();
    control<QLabel>(QStringLiteral("lblDischarge(2)"))
        ->setText(box(QStringLiteral("txtBillingDate"))->text().trimmed().isEmpty() ? kOpenCaption : kBilledCaption);
    ShowTab(0);
    applyRights([this] { core::ApplyOutPatientRights(this, core::userEmployeeCode(), QStringLiteral("2")); });
    busy.restore();
    ui::restoreDefaultPointer();
    // Checked before the TNV return, so KEPO gets button 6 whatever follows.
    if (g.ClientName == QLatin1String("KEPO"))
        statementButton(6)->setVisible(true);
    if (g.ClientName == QLatin1String("TNV"))
        return;
    // Every client except TNV loses the drop-downs of statement buttons 1 and 3 and the two extra
    // statement menus.
    statementButton(1)->setDropDownStyle(false);
    statementButton(3)->setDropDownStyle(false);
    setShown(QStringLiteral("mnuOriginalbyDept"), false);
    setShown(QStringLiteral("mnuSOASummary3"), false);
}

// Runs after InitializeOutPatient, so it can override what that left shown. Later lines in it
// override earlier ones.
void frmOutPatient::applySwitches()
{
    const auto &g = core::g();
    const QString &client = g.ClientName;
    if (client != QLatin1String("RUF"))
        setShown(QStringLiteral("chkPHICOptional"), false);
    // Example: with isHMOItemized on and isHMOTabular off, button 6 is hidden here, then shown
    // again by the test at 839.
    if (!g.isHMOTabular)
        statementButton(6)->setVisible(false);
    if (!g.isHMOItemized) {
        setShown(QStringLiteral("mnuItemized"), false);
        statementButton(6)->setDropDownStyle(false);
    }
    // Only VELK keeps the Acct Confirmation tab, and only VELK shows the medicare type and control
    // number.
    if (client != QLatin1String("VELK"))
        m_tabs->setTabVisible(4, false);
    if (client == QLatin1String("VELK"))
        showMedicareTypeAndControlNum();
    if (client == QLatin1String("KEPO") || g.isHMOItemized || g.isHMOTabular)
        statementButton(6)->setVisible(true);
    if (client == QLatin1String("FROTEN"))
        for (const char *name : {"cmdSpecialProcedure", "cmdDeleteDoctor", "cmdRedeemDL", "cmdRedeem"})
            setShown(QString::fromLatin1(name), false);
    if (client == QLatin1String("QZB"))
        setShown(QStringLiteral("mnuRequestRefund"), true);
}

// Each activation hides the Discount Computation tab again.
void frmOutPatient::Form_Activate() { m_tabs->setTabVisible(3, false); }

void frmOutPatient::Form_Unload()
{
    // A second unload, or one without a load, does nothing, so the open flag and main window are
    // touched once.
    if (!m_loaded || m_unloaded)
        return;
    m_unloaded = true;
    // Clearing the numbers empties IDNum and HospNum for anything still reading the screen.
    m_hospNum.clear();
    m_idNum.clear();
    core::g().OutPatientOpen = false;
    core::mainWindowActivate();
}

// ---- the visit ----------------------------------------------------------------------------------

bool frmOutPatient::OpenOutPatient()
{
    auto &g = core::g();
    // Without the search component there is no way to open the visit, so the load stops with an
    // error.
    if (!g.PatientSearch)
        throw db::DbError(QStringLiteral("The patient-search component is not connected."));
    // The result decides whether InitializeOutPatient loads the visit fields.
    return g.PatientSearch->clsoutpatient().OpenOutPatient(m_idNum);
}

void frmOutPatient::LoadOutPatientVisit()
{
    const companions::clsOutPatient &v = core::g().PatientSearch->clsoutpatient();
    box(QStringLiteral("txtBillingDate"))->setText(stay::shownDate(v.BillingDate));
    box(QStringLiteral("txtAdmDate"))->setText(stay::shownDate(v.AdmissionDate));
    box(QStringLiteral("txtDcrDate"))->setText(stay::shownDate(v.DischargeDate));
    AdmissionTime = stay::shownTime(v.AdmissionDate);
    DischargeTime = stay::shownTime(v.DischargeDate);
    BillingTime = stay::shownTime(v.BillingDate);
    AttendingDoctor = v.Doctor1.CompleteName;
    box(QStringLiteral("txtAttendingDr"))->setText(AttendingDoctor);
    QLineEdit *account = box(QStringLiteral("txtAccount"));
    // Example: account 123 of company X shows "123 - X", while Tag keeps "123" for AccountNum.
    account->setText(v.Account.AccountNumber + QStringLiteral(" - ") + v.Account.Company);
    account->setProperty("Tag", v.Account.AccountNumber);
    AccountCompany = v.Account.Company;
    // The visit's own account fills receivable slot 3.
    setReceivableAccount(3, v.Account.AccountNumber, AccountCompany);
    box(QStringLiteral("txtRoom"))->clear();
    // Out-patient visits have no room, and their classification is a single space rather than
    // empty.
    PatientClassification = QStringLiteral(" ");
    ServiceDescription = v.Service1.Description;
    PackageName = GetPackageName(box(QStringLiteral("txtIDNum"))->text());
    SecondDoctor = v.Doctor2.CompleteName;
    ThirdDoctor = v.Doctor3.CompleteName;

    db::Recordset credit = core::userConnection().execute(
        db::Statement("Select IsNull( CreditLine, 0 ) as CreditLimit From Patient_Data..tbOutpatient Where IdNum = ?").arg(m_idNum));
    box(QStringLiteral("txtCreditLimit"))
        ->setText(credit.eof() ? QStringLiteral("0.00") : core::formatNumber(credit.money(QStringLiteral("CreditLimit")), QStringLiteral("#,##0.00")));

    db::Recordset hmo = core::userConnection().execute(db::Statement("Select Billing.dbo.fn_IsHMO(?) as IsHMO").arg(m_idNum));
    // Exactly "Y": the comparison is case-sensitive.
    RateClass = !hmo.eof() && hmo.text(QStringLiteral("IsHMO")).compare(QLatin1String("Y"), Qt::CaseSensitive) == 0 ? QStringLiteral("C")
                                                                                                                   : QStringLiteral("A");

    db::Recordset consolidated = core::userConnection().execute(db::Statement("Select Billing.dbo.fn_GetConsolidatedNumber(?) as IDNUM").arg(m_idNum));
    const QString admission = consolidated.eof() ? QString() : consolidated.text(QStringLiteral("IDNUM"));
    // The label and box show only when the visit is consolidated with an admission number.
    control<QLabel>(QStringLiteral("lblOPDNum"))->setVisible(!admission.isEmpty());
    box(QStringLiteral("txtOPDNum"))->setVisible(!admission.isEmpty());
    box(QStringLiteral("txtOPDNum"))->setText(admission);
}

void frmOutPatient::LoadPatientMaster()
{
    auto &g = core::g();
    if (!g.PatientSearch)
        throw db::DbError(QStringLiteral("The patient-search component is not connected."));
    companions::clsPatientMaster &master = g.PatientSearch->Patientmaster();
    // The master is loaded even with an empty hospital number; then only age, telephone and
    // address are taken from it.
    master.LoadPatient(m_hospNum);
    PatientAge = master.Age;
    PatientTelNumber = master.TelNumber;
    if (!m_hospNum.isEmpty()) {
        box(QStringLiteral("txtHospNum"))->setText(master.HospitalNumber());
        box(QStringLiteral("txtPatientName(0)"))->setText(master.LastName.trimmed());
        box(QStringLiteral("txtPatientName(1)"))->setText(master.FirstName.trimmed());
        box(QStringLiteral("txtPatientName(2)"))->setText(master.MiddleName.trimmed());
        // Example: last, first and middle names give "Last, First Middle", each trimmed.
        PatientFullName = master.LastName.trimmed() + QStringLiteral(", ") + master.FirstName.trimmed() + QStringLiteral(" ")
                          + master.MiddleName.trimmed();
    }
    // Taken whether or not a hospital number was given.
    PatientAddress = master.Address.line();
}

void frmOutPatient::LoadPHIC()
{
    db::Recordset rs = core::userConnection().execute(
        db::Statement("Select isPHIC from Patient_Data..tbOutPatient where IDNum = ?").arg(box(QStringLiteral("txtIDNum"))->text().trimmed()));
    // A change of the box writes the flag back, this one too.
    QCheckBox *phic = control<QCheckBox>(QStringLiteral("chkPHICOptional"));
    // Checked only when a row exists and isPHIC is 1; a 0, another value or no row leaves it
    // unchecked.
    phic->setChecked(!rs.eof() && rs.value(QStringLiteral("isPHIC")).toInt() == 1);
}

void frmOutPatient::ResetDiscountComputation() { m_discountTab->ResetDiscountComputation(); }

void frmOutPatient::ShowTab(int tab)
{
    // The tab's frame is enabled before the tab's handling runs, so that the box it opens takes the
    // focus; a handler that turns to another tab sets the frames again.
    for (int i = 0; i < 3; ++i)
        if (QWidget *frame = findChild<QWidget *>(indexed("FraOptions", i)))
            frame->setEnabled(i == tab);
    // Selecting the tab comes last, after the frames are set.
    m_tabs->setCurrentIndex(tab);
}

// ---- closing and recalling the bill -------------------------------------------------------------

bool frmOutPatient::stationsCleared()
{
    // Any nurse-station row for the visit whose status is still empty counts as pending.
    db::Recordset pending = core::userConnection().execute(db::Statement(
        "SELECT ISNULL(Recordstatus,'') as RecordStatus from STATION..tbNurseCommunicationFile where recordstatus = '' and idnum = ?")
                                                     .arg(m_idNum));
    // No pending row lets the bill close; otherwise the clerk is told to clear the patient first.
    if (pending.eof())
        return true;
    ui::msgBox(QStringLiteral("Patient has a PENDING REQUEST!.\nPlease follow up the ER Department to clear the patient."), ui::Buttons::OK,
               ui::Icon::Critical, QStringLiteral("Important!"));
    return false;
}

bool frmOutPatient::mayRecall()
{
    // A numeric visit number skips the check; only other numbers are tested for consolidation.
    if (core::IsNumeric(m_idNum))
        return true;
    db::Recordset consolidated = core::userConnection().execute(
        db::Statement("Select isnull(AdmNum,'') as AdmNum from Patient_Data..tbOutPatient Where  IDNum = ? and isnull(AdmNum,'') <> '' ")
            .arg(m_idNum));
    // Blocked only when the visit has a non-empty AdmNum, that is, when it is consolidated.
    if (consolidated.eof())
        return true;
    ui::msgBox(QStringLiteral("You are not allowed to Recall the Patient's bill since its been consolidated with an In-Patient "
                              "Account! Unconsolidated it first before proceeding with the Transaction."),
               ui::Buttons::OK, ui::Icon::None, QStringLiteral("MESSAGE"));
    return false;
}

// The billing date box is not touched here; only the time kept for the statements is cleared.
void frmOutPatient::billRecalled() { BillingTime.clear(); }

void frmOutPatient::billClosed(const QDateTime &server)
{
    BillingTime = stay::shownTime(server);  // the statements print both
    // The bill is closed whatever happens to its number: a failed numbering is shown and the screen
    // still shows the closed bill.
    if (core::g().ClientName == QLatin1String("VELK") && control<QLabel>(QStringLiteral("lblControlNum"))->text().isEmpty())
        ui::guard([this] { GenerateControlNum(); });
}

bool frmOutPatient::entryGridShown() const
{
    QWidget *frame = findChild<QWidget *>(QStringLiteral("FraOptions(2)"));
    // False when the frame is missing or not visible, as when another tab is current.
    return frame && frame->isVisible();
}

bool frmOutPatient::CheckOPPendingRequests(const QString &idNum) { return statements::noPendingRequests(idNum); }

// ---- registration -------------------------------------------------------------------------------

void registerOutPatientScreen()
{
    // Each call of the factory makes a new adapter holding a new screen.
    core::registerBillingScreen(core::ScreenKind::OutPatient,
                                [] { return std::make_unique<core::BillingScreenAdapter<frmOutPatient>>(core::ScreenKind::OutPatient); });
}

} // namespace outpatient
