// The in-patient screen's behaviour: loading and unloading the admission, the client switches, the
// statement tab's own parts, the tab and option handlers, the revocation of the admission clearance,
// the closing and recall of the bill and the keys. The window itself is built in InPatientLayout.cpp.
#include "frmInPatient.h"

#include "AccountFlags.h"

#include "stay/StayRoutines.h"

#include "core/ApprovalPrompts.h"
#include "core/BillState.h"
#include "core/BillingScreenAdapter.h"
#include "core/BillingScreens.h"
#include "core/Dialogs.h"
#include "core/Globals.h"
#include "core/LoginLog.h"
#include "core/Lookups.h"
#include "core/NumberSeries.h"
#include "core/Numbers.h"
#include "core/Rights.h"
#include "core/StayAmounts.h"
#include "core/TextRoutines.h"
#include "core/Transaction.h"
#include "grid/ctlGrid.h"
#include "platform/companions/Companions.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/companions/clsPatientSearch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QToolBar>

#include <optional>

namespace inpatient {

namespace {

// True only for a column that is present, not NULL and truthy. A missing column or a NULL counts
// as off, so flags read this way default to false.
bool flagValue(const db::Recordset &rs, const QString &column)
{
    const QVariant v = rs.value(column);
    return v.isValid() && !v.isNull() && v.toBool();
}

bool admissionFlag(const companions::AdmissionData &a, const QString &flag)
{
    // Maps each admission flag name to its field. Names are compared exactly and with case, so
    // only the spellings listed here are found.
    const std::pair<const char *, bool> values[] = {
        {"Okeyph", a.Okeyph}, {"okeyct", a.okeyct}, {"okeyhs", a.okeyhs}, {"okeylab", a.okeylab},
        {"okeynu", a.okeynu}, {"okeypt", a.okeypt}, {"okeycs", a.okeycs}, {"okeyultra", a.okeyultra},
        {"okeyxray", a.okeyxray}, {"okeyau", a.okeyau}, {"okeyrts", a.okeyrts}, {"cashbasis", a.cashbasis},
    };
    for (const auto &[name, value] : values)
        if (flag == QLatin1String(name))
            return value;
    // An unknown flag name counts as off.
    return false;
}

} // namespace

// ---- opening and closing -----------------------------------------------------------------------

void frmInPatient::appendRemark(const QString &remark) { logRemark(remark); }

void frmInPatient::setMainVipLabel(bool visible)
{
    // If no VIP label can be found, nothing is shown or hidden.
    if (QLabel *label = mainVipLabel())
        label->setVisible(visible);
}

QLabel *frmInPatient::mainVipLabel() const
{
    QWidget *main = nullptr;
    if (QMdiArea *workspace = core::dialogWorkspace())
        main = workspace->window();
    // Looks first in the window that holds the dialog workspace. If that window has no lblVIP, it
    // searches the top-level widgets named frmMain, and the last one found wins.
    if (!main || !main->findChild<QLabel *>(QStringLiteral("lblVIP"))) {
        main = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmMain"))
                main = w;
    }
    return main ? main->findChild<QLabel *>(QStringLiteral("lblVIP")) : nullptr;
}

void frmInPatient::Form_Load()
{
    // Together with m_unloaded, this lets Form_Unload act once per load: it does nothing before
    // the screen loads or after it has already run.
    m_loaded = true;
    m_unloaded = false;
    // 1. The toolbar starts empty; the admission display adds its marker.
    m_toolbar->clear();
    // 2. The admission, rights and dates.
    OpenPatientInfo();
    // Resets direct printing on each load, so a setting from an earlier admission does not carry
    // over.
    DirectPrintSOA = false;
    // 3. Switches 1 to 3, the VIP marker, switches 4 to 13.
    applyClientSwitches(1, 3);
    QString idNum = box(QStringLiteral("txtIDNum"))->text();
    // Strips leading blanks only; trailing blanks stay in the number used by the query.
    while (idNum.startsWith(QLatin1Char(' ')))
        idNum.remove(0, 1);
    db::Recordset vip = core::userConnection().execute(db::Statement("Select VIP from Patient_Data..tbPatient2 where IDNum = ?").arg(idNum));
    // flagValue makes a NULL VIP count as not VIP. The label is only ever shown here; Form_Unload
    // hides it.
    if (!vip.eof() && flagValue(vip, QStringLiteral("VIP")))
        setMainVipLabel(true);
    // timerB runs from each load until Form_Unload stops it.
    findChild<QTimer *>(QStringLiteral("timerB"))->start();
    applyClientSwitches(4, 13);
}

void frmInPatient::applyClientSwitches(int first, int last)
{
    const auto &g = core::g();
    const QString &client = g.ClientName;
    // Runs each switch number from first to last inclusive. Numbers outside 1 to 13 do nothing.
    for (int n = first; n <= last; ++n) {
        switch (n) {
        case 1:
            if (client != QLatin1String("VELK"))
                m_tabs->setTabVisible(6, false);
            break;
        case 2:
            if (client == QLatin1String("VELK"))
                showMedicareTypeAndControlNum();
            break;
        case 3:
            if (g.isLoyaltyCard) {
                setShown(QStringLiteral("cmdRedeem"), true);
                setShown(QStringLiteral("cmdRedeemDL"), true);
            }
            break;
        case 4:
            if (client != QLatin1String("RUF"))
                setShown(QStringLiteral("cmdTransfer"), false);
            break;
        case 5:
            // Switches 5 to 7 combine on statement button 8. For example, with itemized HMO on and
            // tabular off, switch 5 hides the button, switch 6 keeps its drop-down, and switch 7
            // shows it again.
            if (!g.isHMOTabular)
                statementButton(8)->setVisible(false);
            break;
        case 6:
            if (!g.isHMOItemized) {
                setShown(QStringLiteral("mnuItemized"), false);
                statementButton(8)->setDropDownStyle(false);
            }
            break;
        case 7:
            if (client == QLatin1String("KEPO") || g.isHMOItemized || g.isHMOTabular)
                statementButton(8)->setVisible(true);
            break;
        case 8:
            if (client != QLatin1String("TNV")) {
                statementButton(1)->setDropDownStyle(false);
                setShown(QStringLiteral("mnuOriginalbyDept"), false);
                statementButton(3)->setDropDownStyle(false);
                setShown(QStringLiteral("mnuSOASummary3"), false);
                setShown(QStringLiteral("mnuPHICPackage"), false);
            }
            break;
        case 9:
            if (client == QLatin1String("XAMP")) {
                control<QLabel>(QStringLiteral("lblDischarge(3)"))->setText(QStringLiteral("Close Bill"));
                setShown(QStringLiteral("chkPF"), true);
                InitializeProfessionalFeeGrid();
                // Uses m_idNum, which OpenPatientInfo has already set by the time Form_Load runs
                // these switches.
                LoadProfessionalFees(m_idNum);
            }
            break;
        case 10:
            if (client == QLatin1String("QAV"))
                for (int i = 0; i < 3; ++i)
                    setShown(indexed("optPaymentOption", i), true);
            break;
        case 11:
            if (client == QLatin1String("NEKLI"))
                setShown(QStringLiteral("fraNotices"), true);
            break;
        case 12:
            if (client == QLatin1String("FROTEN")) {
                setShown(QStringLiteral("cmdSpecialProcedure"), false);
                setShown(QStringLiteral("cmdDeleteDoctor"), true);
                setShown(QStringLiteral("cmdRedeemDL"), false);
                setShown(QStringLiteral("cmdRedeem"), false);
            }
            break;
        case 13:
            if (client == QLatin1String("QZB")) {
                setShown(QStringLiteral("mnuRequestRefund"), true);
                const QString rights = g.CurrentUser ? g.CurrentUser->UserRights() : QString();
                // The credit limit is editable only when the user's rights contain an S, in either
                // case. With no current user, the rights are empty and the box is disabled.
                box(QStringLiteral("txtCreditLimit"))->setEnabled(rights.contains(QLatin1Char('S'), Qt::CaseInsensitive));
            }
            break;
        default:
            break;
        }
    }
}

void frmInPatient::Form_Unload()
{
    // Guards against unloading before a load or unloading twice.
    if (!m_loaded || m_unloaded)
        return;
    m_unloaded = true;
    auto &g = core::g();
    // Logs the remark before the numbers are cleared, so the remark still names the admission
    // being closed.
    appendRemark(QStringLiteral("Close Patient Info ") + box(QStringLiteral("txtIDNum"))->text() + QStringLiteral(";"));
    m_hospNum.clear();
    m_idNum.clear();
    // Tells the rest of the program that no in-patient screen is open.
    g.InPatientOpen = false;
    findChild<QTimer *>(QStringLiteral("timerB"))->stop();
    setMainVipLabel(false);
}

// ---- the admission ------------------------------------------------------------------------------

bool frmInPatient::LoadAdmission()
{
    auto &g = core::g();
    // Throws when no admission component is attached, instead of dereferencing a null pointer.
    if (!g.Admission)
        throw db::DbError(QStringLiteral("The patient-search component is not connected."));
    // OpenAdmission gets both numbers, and its result decides whether the display is refreshed.
    return g.Admission->OpenAdmission(m_idNum, m_hospNum);
}

void frmInPatient::OpenPatientInfo()
{
    auto &g = core::g();
    ui::Hourglass busy;
    // When the admission cannot be loaded, the boxes keep what they showed, but the dates, the
    // clearance preset, the discharge label and the rights below are still set.
    if (LoadAdmission()) {
        box(QStringLiteral("txtHospNum"))->setText(m_hospNum);
        box(QStringLiteral("txtIDNum"))->setText(m_idNum);
        appendRemark(QStringLiteral("Open Patient Info ") + box(QStringLiteral("txtIDNum"))->text() + QStringLiteral(";"));
        DisplayAdmission();
        LoadPatientMaster();
        db::Recordset fees = core::userConnection().execute(
            db::Statement("Billing..sp_Billing_LoadRoomFees ?").arg(box(QStringLiteral("txtRoom"))->text().trimmed()));
        // A room without a fee row, or a fee left empty, gives no default fee.
        SurgicalFee = fees.eof() ? db::Money() : fees.money(QStringLiteral("SurgicalFee"));
        AnesthesiologyFee = fees.eof() ? db::Money() : fees.money(QStringLiteral("AnesthesiologyFee"));
    }
    // Uses the server date when it parses, and the local clock otherwise.
    const QDateTime server = core::parseDate(g.ServerDate).value_or(QDateTime::currentDateTime());
    control<ui::DatePicker>(QStringLiteral("dtpDate"))->setDate(server.date());
    control<ui::DatePicker>(QStringLiteral("dtpRoomDate"))->setDate(server.date());
    box(QStringLiteral("txtTime"))->setText(core::formatDate(server, QStringLiteral("Hh:Nn AM/PM")));
    control<QTimeEdit>(QStringLiteral("dtpRoomTime"))->setTime(QTime(server.time().hour(), server.time().minute()));
    // Records the minute these fields were filled. refreshClearanceTimes compares the fields
    // against this value to tell untouched ones from edited ones.
    m_clearancePreset = QDateTime(server.date(), QTime(server.time().hour(), server.time().minute()));
    // An empty billing date means the bill is open, so the option offers to close it; otherwise it
    // offers a recall.
    control<QLabel>(QStringLiteral("lblDischarge(3)"))
        ->setText(box(QStringLiteral("txtBillingDate"))->text().trimmed().isEmpty() ? QStringLiteral("Discharge (Close Bill)")
                                                                                   : QStringLiteral("Recall"));
    applyRights([&] { core::ApplyInPatientRights(this, g.EmployeeCode, QStringLiteral("2")); });
    busy.restore();
    // Restores the normal pointer after the hourglass, so the cursor does not stay busy.
    ui::restoreDefaultPointer();
}

bool frmInPatient::accountSetting(const QString &flag) const
{
    // A linear search in which the first matching name wins. A flag not in the list counts as off.
    for (const auto &[name, value] : AccountSettingFlags)
        if (name == flag)
            return value;
    return false;
}

void frmInPatient::DisplayAdmission()
{
    const auto &g = core::g();
    const companions::AdmissionData &a = *g.Admission;

    // 1. Account.
    QLineEdit *account = box(QStringLiteral("txtAccount"));
    // The box shows "number - company", while Tag keeps the bare number that the statement source
    // and the description lookup read. Receivable row 3 is set to the same account.
    account->setText(a.Account.AccountNumber + QStringLiteral(" - ") + a.Account.Company);
    account->setProperty("Tag", a.Account.AccountNumber);
    setReceivableAccount(3, a.Account.AccountNumber, a.Account.Company);
    AccountCompany = a.Account.Company;

    // 2. Accommodation of the room (none when the room or its accommodation is not on file).
    db::Recordset room = core::userConnection().execute(db::Statement(
        "select B.Accomodation from build_file..tbcoroom A left join build_file..tbcoaccomodation B on B.AccomodationID = A.AccomodationID  where A.roomid = ?")
                                                  .arg(a.Room.RoomID));
    // A room with no row, or no accommodation, gives empty text.
    const QString accommodation = room.eof() ? QString() : room.text(QStringLiteral("Accomodation"));

    // 3. Room.
    box(QStringLiteral("txtRoom"))->setText(g.ClientName == QLatin1String("QZB") ? a.Room.RoomID + QStringLiteral(" - ") + accommodation
                                                                               : a.Room.RoomID);
    RoomClass = a.Room.roomClassID;
    box(QStringLiteral("txtOriginalRoom"))->setText(a.Room.RoomID);
    box(QStringLiteral("txtRoomRate"))->setText(core::plainNumber(a.Room.RoomRate));

    // 4. Dates and times.
    box(QStringLiteral("txtAdmDate"))->setText(stay::shownDate(a.AdmissionDate));
    AdmissionTime = stay::shownTime(a.AdmissionDate);
    box(QStringLiteral("txtAdmTime"))->setText(AdmissionTime);
    DischargeTime = stay::shownTime(a.DischargeDate);
    box(QStringLiteral("txtDcrTime"))->setText(DischargeTime);
    box(QStringLiteral("txtDcrDate"))->setText(stay::shownDate(a.DischargeDate));
    box(QStringLiteral("txtBillingDate"))->setText(stay::shownDate(a.BillingDate));
    BillingTime = stay::shownTime(a.BillingDate);
    box(QStringLiteral("txtBillingTime"))->setText(BillingTime);

    // 5. to 9.
    AttendingDoctor = a.AttendingDoctor1.CompleteName;
    box(QStringLiteral("txtAttendingDr"))->setText(AttendingDoctor);
    // Formatted with two decimals, so 5000 becomes "5000.00". The same text fills the credit limit
    // box and BaseCreditLimit further down.
    const QString creditLine = core::formatNumber(a.Creditline, QStringLiteral("0.00"));
    box(QStringLiteral("txtBillingClerk"))->setText(core::GetClerkName(a.BillingClerk));
    box(QStringLiteral("txtDischargeClerk"))->setText(core::GetClerkName(a.DischargeClerk));
    AdmissionRemarks = a.Remarks;
    ServiceDescription = a.Service.Description;
    // Two clients get the long class names. The codes H, P and S map to a short or long name; for
    // example, P gives "PC" or "PRIVATE CASE". Any other code clears the classification.
    const bool longClass = g.ClientName == QLatin1String("JOR") || g.ClientName == QLatin1String("ZANTIR");
    if (a.PatientClass == QLatin1String("H"))
        PatientClassification = longClass ? QStringLiteral("HOUSE CASE") : QStringLiteral("HC");
    else if (a.PatientClass == QLatin1String("P"))
        PatientClassification = longClass ? QStringLiteral("PRIVATE CASE") : QStringLiteral("PC");
    else if (a.PatientClass == QLatin1String("S"))
        PatientClassification = longClass ? QStringLiteral("SERVICE PATIENT") : QStringLiteral("SP");
    else
        PatientClassification.clear();
    // The flag list is rebuilt on each display. Admission flags come first, then the cash-basis
    // flags, and OptionalMedicareComputation comes last.
    AccountSettingFlags.clear();
    for (const AccountFlag &f : kAccountFlags)
        if (f.admission)
            AccountSettingFlags.append({QString::fromLatin1(f.flag), admissionFlag(a, QString::fromLatin1(f.flag))});

    // 10. Names and the window caption.
    if (!m_hospNum.trimmed().isEmpty()) {
        box(QStringLiteral("txtPatientName(0)"))->setText(a.Patient.LastName);
        box(QStringLiteral("txtPatientName(1)"))->setText(a.Patient.FirstName);
        box(QStringLiteral("txtPatientName(2)"))->setText(a.Patient.MiddleName);
        // This gives "First Middle Last". When OpenPatientInfo runs, LoadPatientMaster then
        // replaces it with "Last, First Middle"; after a recall, only this form is set.
        PatientFullName = a.Patient.FirstName.trimmed() + QStringLiteral(" ") + a.Patient.MiddleName.trimmed() + QStringLiteral(" ")
                          + a.Patient.LastName.trimmed();
        const QString package = GetPackageName(box(QStringLiteral("txtIDNum"))->text());
        const QString description = GetAccountDescription(account->property("Tag").toString());
        // The caption is the description alone, or "description (Package: name)" when a package is
        // recorded.
        setWindowTitle(package.trimmed().isEmpty() ? description : description + QStringLiteral(" (Package: ") + package + QStringLiteral(")"));
    }

    // 11. and 12. The cash-basis settings; without a row every one is off.
    db::Recordset cash = core::userConnection().execute(db::Statement("BILLING..sp_BILLING_LoadCashBasisInfo ?").arg(m_idNum));
    // With no cash-basis row, every cash-basis flag and value below is off or empty.
    const bool haveCash = !cash.eof();
    for (const AccountFlag &f : kAccountFlags) {
        const QString flag = QString::fromLatin1(f.flag);
        // OptionalMedicareComputation is skipped here and appended after the LOA step, which puts
        // it at the end of the list.
        if (!f.admission && flag != QLatin1String("OptionalMedicareComputation"))
            AccountSettingFlags.append({flag, haveCash && flagValue(cash, flag)});
    }
    // Without a row, this gives an invalid QVariant, which the LOA step treats as no date.
    auto column = [&](const char *name) { return haveCash ? cash.value(QString::fromLatin1(name)) : QVariant(); };

    // 13. LOA date: shown for one client; 1 January 1900 (or none) means no LOA date.
    QCheckBox *loaCheck = control<QCheckBox>(QStringLiteral("chkLOADate"));
    ui::DatePicker *loaDate = control<ui::DatePicker>(QStringLiteral("dtpLOADate"));
    if (g.ClientName == QLatin1String("RUF")) {
        QVariant v = column("LOADate");
        QDateTime when = v.toDateTime();
        // A date stored as text is parsed; anything unparseable stays invalid.
        if (!when.isValid() && v.isValid())
            when = core::parseDate(v.toString()).value_or(QDateTime());
        // For example, a stored 1900-01-01 leaves the box unchecked and puts today's date in the
        // picker.
        const bool none = !when.isValid() || core::formatDate(when, QStringLiteral("mm/dd/yyyy")) == QLatin1String("01/01/1900");
        loaCheck->setChecked(!none);
        loaDate->setDate(none ? QDate::currentDate() : when.date());
    } else {
        // All other clients hide both the checkbox and the date.
        loaCheck->setVisible(false);
        loaDate->setVisible(false);
    }

    // 14. and 15.
    AccountSettingFlags.append({QStringLiteral("OptionalMedicareComputation"), haveCash && flagValue(cash, QStringLiteral("OptionalMedicareComputation"))});
    auto text = [&](const char *name) { return haveCash ? cash.text(QString::fromLatin1(name)) : QString(); };
    box(QStringLiteral("txtCheck"))->setText(text("Check"));
    box(QStringLiteral("txtCard"))->setText(text("Card"));
    box(QStringLiteral("txtLOA"))->setText(text("loa"));
    box(QStringLiteral("txtCreditLimit"))->setText(creditLine);
    BaseCreditLimit = creditLine;

    // 16. A consolidated out-patient visit.
    const QString opd = text("OPDIDNum");
    // The OPD label and number show only when a consolidated visit number exists.
    control<QLabel>(QStringLiteral("lblOPDNum"))->setVisible(!opd.isEmpty());
    box(QStringLiteral("txtOPDNum"))->setVisible(!opd.isEmpty());
    box(QStringLiteral("txtOPDNum"))->setText(opd);

    // 17.
    ShowForm1Status();
}

void frmInPatient::LoadPatientMaster()
{
    auto &g = core::g();
    // Loads the patient master by the hospital number, which must be set before this call.
    companions::clsPatientMaster &master = g.PatientSearch->Patientmaster();
    master.LoadPatient(m_hospNum);
    g.CurrentPatientAge.clear();
    g.CurrentPatientAge = master.Age;
    PatientAge = master.Age;
    PatientSex = master.Sex;
    PatientTelNumber = master.TelNumber;
    // Only with a hospital number is the full name replaced, this time in "Last, First Middle"
    // order.
    if (!m_hospNum.trimmed().isEmpty())
        PatientFullName = master.LastName.trimmed() + QStringLiteral(", ") + master.FirstName.trimmed() + QStringLiteral(" ")
                          + master.MiddleName.trimmed();
    PatientAddress = master.Address.line();
}

QString frmInPatient::GetAccountDescription(const QString &accountNum) const
{
    db::Recordset rs = core::userConnection().execute(db::Statement(
        "select isnull(B.Description, C.Company) as Description from BUILD_FILE..tbCoCompany C left join BUILD_FILE..tbCoBusinessClass B on C.Class = B.Code where AccountNum = ?")
                                                .arg(accountNum));
    // No company row gives "PERSONAL". The left join falls back to the company name when its
    // business class has no description.
    return rs.eof() ? QStringLiteral("PERSONAL") : rs.text(QStringLiteral("Description"));
}

void frmInPatient::ShowForm1Status()
{
    const auto &g = core::g();
    auto addMarker = [this] {
        QAction *marker = m_toolbar->addAction(style()->standardIcon(QStyle::SP_FileDialogInfoView), QStringLiteral("Form 1 Submitted"));
        marker->setObjectName(QStringLiteral("Form1"));
        marker->setData(QStringLiteral("form1"));
    };
    // For all clients but one, the marker appears when a Form 1 row exists and the toolbar is
    // still empty, so repeated displays add it only once.
    if (g.ClientName != QLatin1String("RUF")) {
        db::Recordset rs = core::userConnection().execute(db::Statement("select IDNum from MEDICARE..tbMedForm1 where IDNum = ?").arg(m_idNum));
        if (!rs.eof() && m_toolbar->actions().isEmpty())
            addMarker();
        return;
    }
    db::Recordset rs = core::userConnection().execute(
        db::Statement("select isnull(Form1UserID,'') as Form1UserID from MEDICARE..tbQualityObjective where IDNum = ?").arg(m_idNum));
    // For that one client, a recorded Form 1 user clears the toolbar first, so the marker replaces
    // anything already on it.
    if (!rs.eof() && !rs.text(QStringLiteral("Form1UserID")).isEmpty()) {
        m_toolbar->clear();
        addMarker();
    }
}

// ---- the statement tab ----------------------------------------------------------------------------

namespace {

// A list of the tab that cannot be read says why; the tab's other parts still load.
void shownOnFailure(const std::function<void()> &load)
{
    try {
        load();
    } catch (const std::exception &e) {
        // Restores the pointer before the message box, so the message is not shown under a busy
        // cursor.
        ui::restoreDefaultPointer();
        ui::msgBox(QString::fromUtf8(e.what()));
    }
}

// One summarized part of the bill by its procedure; a failure is shown and gives no value.
std::optional<db::Money> summarizedPart(const char *procedure, const char *column, const QString &admissionNumber)
{
    try {
        // The procedure name is placed into the statement text and the admission number is bound
        // as its argument. No row gives zero.
        db::Recordset rs = core::userConnection().execute(db::Statement(QStringLiteral("Billing..%1 ?").arg(QLatin1String(procedure))).arg(admissionNumber));
        return rs.eof() ? db::Money() : rs.money(QString::fromLatin1(column));
    } catch (const std::exception &e) {
        ui::msgBox(QString::fromUtf8(e.what()), ui::Icon::Critical, QStringLiteral("Error"));
        // nullopt, after the critical message, lets callers tell a failed read from a true zero.
        return std::nullopt;
    }
}

std::optional<db::Money> hospitalPart(const QString &admissionNumber)
{
    return summarizedPart("sp_PARS_ComputeHospitalBillSummarized", "HospitalBillSummarized", admissionNumber);
}

std::optional<db::Money> medicalPart(const QString &admissionNumber)
{
    return summarizedPart("sp_PARS_ComputeMedicalFeeSummarized", "MedicalFeeSummarized", admissionNumber);
}

} // namespace

// The first parameter is ignored. The result is the two boxes' values added together; for example,
// 1,500.00 for fees and 10,000.00 for the hospital bill give 11,500.00.
db::Money frmInPatient::showAmountDue(db::Money, const StayAmountsRead &stay)
{
    // What is still owed on the doctors' fees (their credits and payments taken off).
    box(QStringLiteral("txtProfFee"))->setText(core::regionalAmount(stay().professional.due));
    return valueOf(box(QStringLiteral("txtProfFee"))) + valueOf(box(QStringLiteral("txtTotalHospBill")));
}

// A failed read becomes zero, after summarizedPart has already shown its message.
db::Money frmInPatient::HospitalBill(const QString &admissionNumber) { return hospitalPart(admissionNumber).value_or(db::Money()); }

db::Money frmInPatient::MedicalFee(const QString &admissionNumber) { return medicalPart(admissionNumber).value_or(db::Money()); }

db::Money frmInPatient::TotalBill(const QString &admissionNumber)
{
    // Asks for the medical part first and then the hospital part, so if both fail the clerk sees
    // two messages.
    const db::Money fee = MedicalFee(admissionNumber);
    return fee + HospitalBill(admissionNumber);
}

// ---- the Transaction Entry grid --------------------------------------------------------------------


// ---- OR approval slips --------------------------------------------------------------------------

void frmInPatient::InitializeApprovalGrid()
{
    // Nine widths cover columns 0 to 8. Column 0 is the narrow leading column, and headers fill
    // columns 1 to 8.
    static const int widths[] = {250, 800, 2500, 900, 9000, 3000, 3000, 3000, 3000};
    static const char *headers[] = {"Ref. #", "Sched. Date", "Proc. ID", "Description", "Surgeon", "Anesthesiologist", "Remarks", "Requested By"};
    m_grdAppSlip->setCols(9);
    for (int c = 0; c < 9; ++c)
        m_grdAppSlip->SetColWidth(c, widths[c]);
    for (int c = 1; c <= 8; ++c) {
        // Headers go in row 0, and each of their columns is locked against editing.
        m_grdAppSlip->SetText(0, c, QString::fromLatin1(headers[c - 1]));
        m_grdAppSlip->SetColumnLock(c, true);
    }
}

void frmInPatient::LoadScheduleOperation(const QString &admissionNumber)
{
    // Rebuilds the grid's columns on each load, so no old layout carries over.
    InitializeApprovalGrid();
    db::Recordset rs = core::userConnection().execute(db::Statement("Billing..sp_Billing_ORApprovalSlip ?").arg(admissionNumber));
    static const char *columns[] = {"TransNum", "ScheduleDate", "ProcedureID", "ProcDesc", "Surgeon", "Anesthesiologist", "Remarks", "RequestedBy"};
    // Keeps row 1 as a blank data row. With no schedules the current row stays on it, and
    // cmdAppPrint_Click then reads an empty cell.
    m_grdAppSlip->setRows(2);
    for (int c = 1; c <= 8; ++c)
        m_grdAppSlip->SetText(1, c, QString());
    if (rs.eof()) {
        m_grdAppSlip->setRow(1);
        return;
    }
    // n counts data rows from 1, and the grid grows one row at a time; for example, three
    // schedules fill rows 1 to 3 in a grid of four rows.
    for (int n = 1; !rs.eof(); rs.moveNext(), ++n) {
        if (m_grdAppSlip->Rows() <= n)
            m_grdAppSlip->setRows(n + 1);
        for (int c = 1; c <= 8; ++c) {
            const QVariant v = rs.value(QString::fromLatin1(columns[c - 1]));
            // Date columns are written through generalDate, and every other column as plain text.
            const QString cell = v.metaType() == QMetaType::fromType<QDateTime>() ? core::generalDate(v.toDateTime())
                                                                                  : rs.text(QString::fromLatin1(columns[c - 1]));
            m_grdAppSlip->SetText(n, c, cell);
        }
    }
}

// ---- tabs, options and keys ---------------------------------------------------------------------

void frmInPatient::ShowTab(int index)
{
    // Selecting the statement tab again reloads it; any other change runs the selection handling
    // through the tab control.
    if (m_tabs->currentIndex() == index) {
        // Reloads only after Form_Load has run, so reselecting before the screen has loaded does
        // nothing.
        if (index == 0 && m_loaded)
            SSTab1_Click(0);
        return;
    }
    // Changing the index runs the tab control's selection handling.
    m_tabs->setCurrentIndex(index);
}

void frmInPatient::loadStatementTab()
{
    // Each list is loaded on its own, so a failure in one still lets the other load. Receivables
    // and totals are not wrapped, so their errors propagate.
    shownOnFailure([this] { LoadChargesSummary(m_idNum); });
    shownOnFailure([this] { LoadPayments(m_idNum); });
    LoadReceivableAndTotals();
}

void frmInPatient::SSTab1_Click(int index)
{
    auto &g = core::g();
    // Any tab other than the entry tab clears EntryMode and restores the modes. The entry tab
    // keeps the mode that an option set.
    if (index != 2) {
        EntryMode.clear();
        restoreModes();
    }
    const QString notAllowed = QStringLiteral("Sorry you are not allowed to process this option");
    switch (index) {
    case 0:
        LoadStatementTab();
        break;
    case 1:
        appendRemark(QStringLiteral("Click Clearance Tab;"));
        // Without the right, the clerk is told and sent back to the statement tab.
        if (!core::HasUserRight(core::Opening::ClearanceTab)) {
            ui::msgBox(notAllowed, ui::Icon::Information);
            ShowTab(0);
            break;
        }
        // Entering the tab refreshes any time and dates that were left as preset.
        refreshClearanceTimes();
        break;
    case 2: {
        appendRemark(QStringLiteral("Click Transaction Entry Tab;"));
        control<QLabel>(QStringLiteral("Label1(1)"))->setText(EntryMode);
        m_tabs->setTabText(2, EntryMode);
        if (g.isLoyaltyCard) {
            db::Recordset card = core::userConnection().execute(
                db::Statement("select * from PATIENT_DATA..tbCardMaster where HospNum = ?").arg(box(QStringLiteral("txtHospNum"))->text()));
            // Redeem is enabled only when a card row exists for the hospital number.
            control<QPushButton>(QStringLiteral("cmdRedeem"))->setEnabled(!card.eof());
        }
        // With no mode set, the grid is blanked and the clerk is sent back to the statement tab.
        if (EntryMode.isEmpty()) {
            blankChargeGrid();
            ui::msgBox(QStringLiteral("Please click <Update Bill> or <Adjust Bill> button to activate the menu!"), ui::Icon::Information);
            ShowTab(0);
            return;
        }
        if (EntryMode == QLatin1String("UPDATE BILL")) {
            // Only in update mode, and only when a rate row exists. For example, rate 150, 3 hours
            // and amount 450 show "ROOM => Hourly Rate: 150.00 | Hours: 3 | Amount: 450.00".
            db::Recordset rate = core::userConnection().execute(db::Statement("Billing..sp_Billing_GetHourlyRate ?").arg(m_idNum));
            if (!rate.eof())
                control<QLabel>(QStringLiteral("lblHourlyRate"))
                    ->setText(QStringLiteral("ROOM => Hourly Rate: ")
                              + core::formatNumber(rate.money(QStringLiteral("HourlyRate")), QStringLiteral("###,###,##0.00"))
                              + QStringLiteral(" | Hours: ") + rate.text(QStringLiteral("HourCount")) + QStringLiteral(" | Amount: ")
                              + core::formatNumber(rate.money(QStringLiteral("Amount")), QStringLiteral("###,##0.00")));
        }
        openChargeGrid();
        break;
    }
    case 3:
        loadHbpsTab();
        break;
    case 4:
        loadAccountTab();
        break;
    case 5:
        loadPaymentRequestTab();
        break;
    case 6:
        openConfirmationTab();
        break;
    case 7:
        appendRemark(QStringLiteral("Click OR Approval Slip Tab;"));
        LoadScheduleOperation(box(QStringLiteral("txtIDNum"))->text().trimmed());
        break;
    default:
        break;
    }
}

void frmInPatient::cmdOption_Click(int index)
{
    auto &g = core::g();
    const QString notAllowed = QStringLiteral("Sorry you are not allowed to process this option");
    switch (index) {
    case 0:
    case 1: {
        // Option 0 is update and option 1 is adjust. The discount button shows only in update
        // mode.
        const bool update = index == 0;
        control<QPushButton>(QStringLiteral("cmdDiscount"))->setVisible(update);
        // For one client, the transfer button becomes an enabled Vat-Exempt button in update mode
        // and is hidden in adjust mode.
        if (g.ClientName == QLatin1String("GOSPA")) {
            auto *transfer = control<QPushButton>(QStringLiteral("cmdTransfer"));
            transfer->setVisible(update);
            if (update) {
                transfer->setEnabled(true);
                transfer->setText(QStringLiteral("Vat-Exempt"));
            }
        }
        enterEntryMode(update);
        break;
    }
    case 2:
        if (core::HasUserRight(core::Opening::RevokeClearanceOption))
            RevokeAdmissionClearance();
        else
            ui::msgBox(notAllowed, ui::Icon::Information);
        break;
    case 3:
        ToggleCloseRecallBill();
        break;
    case 4:
        // After the account number is updated, the whole admission is reloaded and the statement
        // tab is shown or reloaded.
        openAccountNumberUpdate();
        OpenPatientInfo();
        ShowTab(0);
        break;
    case 6:
    case 7:
        // Options 6 and 7 behave the same way. The open flag is cleared only when unloadScreen
        // reports success.
        if (unloadScreen())
            g.InPatientOpen = false;
        break;
    default:
        break;
    }
}

void frmInPatient::RevokeAdmissionClearance()
{
    const QString notification = QStringLiteral("Notification");
    // Both a billing date and a discharge date mean the patient is fully discharged, so revoking
    // stops here.
    if (!box(QStringLiteral("txtBillingDate"))->text().trimmed().isEmpty() && !box(QStringLiteral("txtDcrDate"))->text().trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("The patient has been discharged by both billing and admitting. Admission cannot be revoked."), ui::Buttons::OK,
                   ui::Icon::None, notification);
        return;
    }
    // Default button 2 makes No the default answer.
    if (ui::msgBox(QStringLiteral("Are you sure you want to revoke the patient's \nadmission clearance ?"), ui::Buttons::YesNo,
                   ui::Icon::Exclamation, QStringLiteral("Verification"), 2)
        != ui::Answer::Yes)
        return;
    db::Recordset rs = core::userConnection().execute(db::Statement("Billing..sp_billing_searchinpatient ?,?,10").arg(m_idNum).arg(QString()));
    if (!rs.eof()) {
        const QString remark = rs.text(QStringLiteral("Remarks"));
        if (remark.contains(QLatin1String("OKEYNA"))) {
            const int blank = remark.indexOf(QLatin1Char(' '));
            // The name is the text after the first blank. A remark written below as "OKEYNA" +
            // "123 E01" gives "E01"; a remark with no blank is shown whole.
            const QString by = blank < 0 ? remark : remark.mid(blank + 1);
            ui::msgBox(QStringLiteral("The patient's admission has already been revoked by ") + by + QStringLiteral("."), ui::Buttons::OK,
                       ui::Icon::None, notification);
            return;
        }
    }
    // The billing component is required, and its absence is raised as a database error.
    companions::clsBilling *billing = core::g().BillingClass;
    if (!billing)
        throw db::DbError(QStringLiteral("The billing component is not connected."));
    // What is owed counts in centavos: a bill paid to the centavo has no balance.
    const db::Money total = billing->TotalBill(m_idNum).rounded(2, db::Rounding::HalfAwayFromZero);
    if (total > db::Money()) {
        ui::msgBox(QStringLiteral("Patient still has a balance of P ") + core::formatNumber(total, QStringLiteral("##,###,##0.00"))
                       + QStringLiteral(".\nYou cannot revoke the admission of this patient."),
                   ui::Buttons::OK, ui::Icon::None, notification);
        return;
    }
    ui::Hourglass busy;
    // The remark is "OKEYNA", the admission number, a blank, then the employee code. The search
    // above reads this same form back.
    const QString remark = QStringLiteral("OKEYNA") + m_idNum + QStringLiteral(" ") + core::g().EmployeeCode;
    db::Connection &c = core::userConnection();
    // The gated transaction checks the RevokeClearance save right around the remark update.
    core::inGatedTransaction(c, core::Save::RevokeClearance,
                             [&] { c.execute(db::Statement("Billing..sp_billing_update_remark ?,?,1").arg(m_idNum).arg(remark)); });
    busy.restore();
    ui::msgBox(QStringLiteral("Admission clearance was revoked."), ui::Buttons::OK, ui::Icon::None, notification);
}

bool frmInPatient::stationsCleared()
{
    db::Recordset notice = core::userConnection().execute(
        db::Statement("select IDNUM from STATION..TBNURSEDISCHARGENOTICE Where IDNUM = ?").arg(m_idNum));
    // A discharge notice row for the admission means the nurse has discharged the patient.
    if (!notice.eof())
        return true;
    ui::msgBox(QStringLiteral("Patient is not yet Discharged by Nurse.\nPlease follow up the Nurse to clear the patient."), ui::Buttons::OK,
               ui::Icon::Critical, QStringLiteral("Important!"));
    return false;
}

bool frmInPatient::closeBill(companions::clsBilling &billing, const QString &dcrDate, const QString &billingDate, const QString &employee)
{
    // One client uses this screen's own CloseBill, with its prompts. All other clients take the
    // shared stay closing.
    if (core::g().ClientName == QLatin1String("XAMP"))
        return CloseBill(m_idNum, dcrDate, billingDate, m_hospNum);
    return StayScreen::closeBill(billing, dcrDate, billingDate, employee);
}

void frmInPatient::billRecalled()
{
    // The display shows the admission as it is stored now, not as it was when the screen opened.
    if (LoadAdmission())
        DisplayAdmission();
}

void frmInPatient::billClosed(const QDateTime &)
{
    const auto &g = core::g();
    // showStoredClosing ignores its argument and reloads the stored closing.
    showStoredClosing(QDateTime());
    // The cash-basis box is checked once the bill is closed.
    control<QCheckBox>(QStringLiteral("chkCashBasis"))->setChecked(true);
    // That client stops here, with no text message and no control number.
    if (g.ClientName == QLatin1String("XAMP"))
        return;
    // A failed text-message request is reported and the closing goes on.
    if (g.IsAllowSendSMS && boxText(QStringLiteral("txtDcrDate")).trimmed().isEmpty())
        ui::guard([this] { SendSMS(); });
    // The control number is generated only for one client, and only when none is shown yet, so a
    // second closing does not take another number.
    if (g.ClientName == QLatin1String("VELK") && control<QLabel>(QStringLiteral("lblControlNum"))->text().isEmpty())
        GenerateControlNum();
}

void frmInPatient::showStoredClosing(const QDateTime &)
{
    // The header shows the closing as stored: its billing date, time and clerk.
    if (LoadAdmission()) {
        // The header is refreshed only when the admission reloads.
        const companions::AdmissionData &a = *core::g().Admission;
        box(QStringLiteral("txtBillingDate"))->setText(stay::shownDate(a.BillingDate));
        BillingTime = stay::shownTime(a.BillingDate);
        box(QStringLiteral("txtBillingTime"))->setText(BillingTime);
        box(QStringLiteral("txtBillingClerk"))->setText(core::GetClerkName(a.BillingClerk));
    }
}

db::Money frmInPatient::billOwed(const QString &admissionNumber, bool &ok)
{
    const std::optional<db::Money> fee = medicalPart(admissionNumber);
    // The hospital part is asked for only when the medical part was read, so a failure shows a
    // single message. When ok is false, zero is returned.
    const std::optional<db::Money> hospital = fee ? hospitalPart(admissionNumber) : std::nullopt;
    ok = fee && hospital;
    return ok ? *fee + *hospital : db::Money();
}

bool frmInPatient::CloseBill(const QString &admissionNumber, const QString &dcrDate, const QString &, const QString &)
{
    const QString verification = QStringLiteral("Verification");
    // Default button 1 makes Yes the default here, unlike the balance question below.
    if (dcrDate.isEmpty()
        && ui::msgBox(QStringLiteral("The patient was not yet discharged by the Admissions Department.\n"
                                     "Do you still want to proceed and close the patient's account ?"),
                      ui::Buttons::YesNo, ui::Icon::Exclamation, verification, 1)
               != ui::Answer::Yes)
        return false;
    // A total that cannot be read closes nothing.
    bool ok = false;
    // Rounds to centavos before comparing, as in the revocation.
    const db::Money total = billOwed(admissionNumber, ok).rounded(2, db::Rounding::HalfAwayFromZero);
    if (!ok)
        return false;
    if (total > db::Money()
        && ui::msgBox(QStringLiteral("The patient still has a balance of P ") + core::formatNumber(total, QStringLiteral("##,###,##0.00"))
                          + QStringLiteral(".\nDo you still want to close the patient's bill?"),
                      ui::Buttons::YesNo, ui::Icon::Exclamation, verification, 2)
               != ui::Answer::Yes)
        return false;
    // Only a numeric admission number, after trimming, is discharged. Any other number returns
    // true with nothing written.
    if (core::IsNumeric(admissionNumber.trimmed()))
        return Discharge_InPatient(admissionNumber);
    return true;
}

bool frmInPatient::Discharge_InPatient(const QString &admissionNumber, const QString &, const QString &, const QString &, bool)
{
    qint64 closed = 0;
    try {
        db::Connection &c = core::userConnection();
        // The right is checked inside the same transaction as the discharge.
        closed = core::inTransaction(c, [&] {
            core::RequireRight(c, core::Save::Close);
            return c.execute(db::Statement("BILLING..sp_billing_discharge_Inpatient ?, ?").arg(admissionNumber).arg(core::userEmployeeCode()))
                .recordsAffected();
        });
    } catch (const core::Refusal &refusal) {
        // A Refusal is caught before the database error, so a missing right shows its own message.
        refusal.show();
        return false;
    } catch (const db::DbError &e) {
        // Refused by the database (a discount to compute again, say): the clerk is told why.
        ui::msgBox(e.description(), ui::Icon::Exclamation, QStringLiteral("Notification"));
        return false;
    } catch (const std::exception &) {
        // Any other exception fails the closing without a message.
        return false;
    }
    // Billed meanwhile at another station: nothing was closed here.
    if (closed == 0)
        companions::tellAlreadyClosed(admissionNumber);
    // Only a closing that changed at least one row counts as success.
    return closed > 0;
}

void frmInPatient::SendSMS()
{
    const auto &g = core::g();
    const QString idNum = box(QStringLiteral("txtIDNum"))->text().trimmed();
    db::Recordset rs = core::userConnection().execute(db::Statement(
        "Select isnull(z.IsSendSMS,0) as IsSendSMS,isnull(y.CellNum,'') as CellNum from Patient_data..tbpatient z  left join Patient_data..tbmaster y on z.HospNum = y.HospNum where IDNum = ?")
                                                .arg(idNum));
    if (rs.eof())
        return;
    const QString cellNum = rs.text(QStringLiteral("CellNum"));
    // Nothing happens when there is no cell number, or when IsSendSMS is already 1, so a patient
    // gets at most one message.
    if (cellNum.isEmpty() || rs.value(QStringLiteral("IsSendSMS")).toInt() == 1)
        return;
    // Both statements run in one transaction gated by the Close right, so the sent flag is set
    // only together with the send.
    core::inGatedTransaction(core::userConnection(), core::Save::Close, [&] {
        core::userConnection().execute(db::Statement("Patient_data..sp_Adm_SentSMS_toPatient ?,?,?,?")
                                 .arg(g.CurrentUser ? g.CurrentUser->employeename() : QString())
                                 .arg(cellNum)
                                 .arg(core::userEmployeeCode())
                                 .arg(PatientFullName));
        core::userConnection().execute(db::Statement("Update Patient_Data..tbPatient set IsSendSMS = 1 where IDNum = ?").arg(idNum));
    });
}

void frmInPatient::cmdRefresh_Click()
{
    LoadStatementTab();
    // Switches to the statement tab only when another tab is current.
    if (m_tabs->currentIndex() != 0)
        m_tabs->setCurrentIndex(0);
}

void frmInPatient::txtCheck_KeyPress(int &keyAscii)
{
    // Control characters, such as backspace (8), pass through unchanged.
    if (keyAscii < 32)
        return;
    // Any other character outside digits, point, plus and minus is zeroed, so the box does not
    // take it; for example, "a" (97) becomes 0.
    if (!QStringLiteral("1234567890.+-").contains(QChar(char16_t(keyAscii))))
        keyAscii = 0;
}

void frmInPatient::Form_KeyDown(int &keyCode, int /*shift*/)
{
    // Keys handled by the shared handler go no further.
    if (sharedKeyDown(keyCode))
        return;
    switch (keyCode) {
    case 113:
    case 114:
    case 115: {
        // Key codes 113, 114 and 115 (F2, F3 and F4) map to option 3 (close or recall), option 0
        // (update) and option 1 (adjust).
        const int option = keyCode == 113 ? 3 : keyCode == 114 ? 0 : 1;
        keyCode = 48;
        // The option runs only when optionOn reports it available.
        if (optionOn(option))
            cmdOption_Click(option);
        return;
    }
    default:
        return;
    }
}

QString takeIPDControlNumber(db::Connection &c, const QString &admissionNumber, const QDate &today)
{
    // Takes the next control number for an admission stay on the given day.
    return core::TakeStayControlNumber(c, core::StayKind::Admission, admissionNumber, today);
}

// ---- registration -------------------------------------------------------------------------------

void registerInPatientScreen()
{
    // Registers a factory that wraps a new screen in the billing adapter for each request, then
    // registers the account tab's windows.
    core::registerBillingScreen(core::ScreenKind::InPatient, [] { return std::make_unique<core::BillingScreenAdapter<frmInPatient>>(core::ScreenKind::InPatient); });
    registerAccountTabWindows();
}

} // namespace inpatient
