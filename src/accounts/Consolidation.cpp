/*
 * Provides two windows for merging an out-patient visit's charges into an in-patient stay.
 * frmForConsolidation lists candidate stays. Picking one stores its hospital number and admission
 * number in the globals, checks the user's right and whether the stay was already consolidated,
 * then opens frmConsolidation modeless and reloads its list when that window is destroyed.
 * frmConsolidation fills the in-patient side once, on its first show. Its search button picks an
 * out-patient visit and fills that side, and only then enables Consolidate, which checks, asks and
 * runs the consolidation procedure inside a transaction.
 */
#include "Consolidation.h"

#include "core/BillingScreens.h"

#include "StayRecords.h"

#include "core/Dialogs.h"
#include "core/Globals.h"
#include "core/Lookups.h"
#include "core/Numbers.h"
#include "core/Rights.h"
#include "core/StayAmounts.h"
#include "core/Transaction.h"
#include "core/BillState.h"
#include "grid/FlexGrid.h"
#include "lookup/clsSearch.h"
#include "platform/companions/Companions.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ColumnWidths.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace accounts {

namespace {

QString amountText(db::Money value) { return core::formatNumber(value, QStringLiteral("0.00")); }

// A stay's hospital bill and doctors' fees as each side shows them: its charges less their discount
// (with the VAT exempted with it), from the stay's ledger.
struct BillParts {
    db::Money hospitalBill;
    db::Money medicalFee;
};
// Gross less discount on each side, read from the stay's ledger. For example, hospital charges of
// 1,000.00 with a 100.00 discount show 900.00.
BillParts billAfterDiscount(const QString &idNum)
{
    const core::StayAmounts a = core::stayAmounts(core::userConnection(), idNum);
    return {a.hospital.gross - a.hospital.discount, a.professional.gross - a.professional.discount};
}

// The window's own figures, shown as "0.00".
db::Money boxAmount(const QLineEdit *box) { return core::typedAmount(box->text()).value_or(db::Money()); }

// The account number, " - " only when it is not blank, then the company.
QString accountLine(const companions::AccountInfo &account)
{
    // A number "123" gives "123 - " then the company. A blank or all-space number adds no
    // separator, so only its own characters precede the company.
    return account.AccountNumber + (account.AccountNumber.trimmed().isEmpty() ? QString() : QStringLiteral(" - ")) + account.Company;
}

// Every box is a child of the window, which is what lets clearAll find and empty it through
// findChildren.
QLineEdit *readOnlyBox(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    return e;
}

bool hasConsolidateRight()
{
    // This check only gates the buttons. ConsolidateBills checks the right again, inside its
    // transaction, with RequireRight.
    return core::MayUserSave(core::Save::Consolidation);
}

} // namespace

frmConsolidation::frmConsolidation(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmConsolidation"));
    setWindowTitle(QStringLiteral("  Consolidation of In patient and OPD Charges"));
    auto *layout = new QVBoxLayout(this);

    auto *patient = new QGroupBox(QStringLiteral("Patient's Info"), this);
    auto *pg = new QGridLayout(patient);
    // Each label sits in an even column with its box in the next odd one.
    const char *const nameLabels[] = {"Last Name", "First Name", "Middle Name"};
    for (int i = 0; i < 3; ++i) {
        txtPxName[i] = readOnlyBox(patient, QStringLiteral("txtPxName(%1)").arg(i));
        pg->addWidget(new QLabel(QLatin1String(nameLabels[i]), patient), 0, i * 2);
        pg->addWidget(txtPxName[i], 0, i * 2 + 1);
    }
    txtHospNum = readOnlyBox(patient, QStringLiteral("txtHospNum"));
    txtBirthDate = readOnlyBox(patient, QStringLiteral("txtBirthDate"));
    txtAge = readOnlyBox(patient, QStringLiteral("txtAge"));
    pg->addWidget(new QLabel(QStringLiteral("Hospital #"), patient), 1, 0);
    pg->addWidget(txtHospNum, 1, 1);
    pg->addWidget(new QLabel(QStringLiteral("Sex"), patient), 1, 2);
    auto *sex = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        optSex[i] = new QRadioButton(i == 0 ? QStringLiteral("M") : QStringLiteral("F"), patient);
        optSex[i]->setObjectName(QStringLiteral("optSex(%1)").arg(i));
        sex->addWidget(optSex[i]);
    }
    pg->addLayout(sex, 1, 3);
    pg->addWidget(new QLabel(QStringLiteral("Birth Date"), patient), 2, 0);
    pg->addWidget(txtBirthDate, 2, 1);
    pg->addWidget(new QLabel(QStringLiteral("Age"), patient), 2, 2);
    pg->addWidget(txtAge, 2, 3);
    layout->addWidget(patient);

    auto *stays = new QHBoxLayout;
    // The eight boxes, names and labels are matched by position. The search button is made only
    // for the frame built with search true, and the connect at the end of the constructor relies
    // on that button existing.
    auto stayFrame = [this, stays](const QString &title, std::array<QLineEdit **, 8> boxes, const QStringList &names, bool search) {
        auto *frame = new QGroupBox(title, this);
        auto *grid = new QGridLayout(frame);
        const char *const labels[] = {"Adm #", "Adm. Date", "Dcr. Date", "Billing. Date", "Company", "Hosp Bill", "Med Fee", "Total Bill"};
        for (int i = 0; i < 8; ++i) {
            *boxes[i] = readOnlyBox(frame, names[i]);
            grid->addWidget(new QLabel(QLatin1String(labels[i]), frame), i, 0);
            grid->addWidget(*boxes[i], i, 1);
        }
        if (search) {
            cmdSearch = new QPushButton(QStringLiteral("..."), frame);
            cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
            grid->addWidget(cmdSearch, 0, 2);
        }
        stays->addWidget(frame);
    };
    stayFrame(QStringLiteral("In Patient"),
              {&txtIDNum, &txtAdmDate, &txtDcrDate, &txtBillingDate, &txtCompany, &txtHospitalBill, &txtMedicalFee, &txtTotalBill},
              {"txtIDNum", "txtAdmDate", "txtDcrDate", "txtBillingDate", "txtCompany", "txtHospitalBill", "txtMedicalFee", "txtTotalBill"},
              false);
    stayFrame(QStringLiteral("Out Patient"),
              {&txtOPDID, &txtOPDAdmDate, &txtOPDDcrDate, &txtOPDBillingDate, &txtOPDCompany, &txtOPDHospBill, &txtOPDMedFee, &txtOPDTotalBill},
              {"txtOPDID", "txtOPDAdmDate", "txtOPDDcrDate", "txtOPDBillingDate", "txtOPDCompany", "txtOPDHospBill", "txtOPDMedFee",
               "txtOPDTotalBill"},
              true);
    layout->addLayout(stays);

    auto *charges = new QGroupBox(QStringLiteral("List of OPD Charges"), this);
    auto *cl = new QVBoxLayout(charges);
    grdList = new ui::FlexGrid(charges);
    grdList->setObjectName(QStringLiteral("grdList"));
    grdList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdList->setFixedCols(0);
    cl->addWidget(grdList);
    layout->addWidget(charges, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    const char *const captions[] = {"&Consolidate", "&Close"};
    for (int i = 0; i < 2; ++i) {
        cmdOptions[i] = new QPushButton(QLatin1String(captions[i]), this);
        cmdOptions[i]->setObjectName(QStringLiteral("cmdOptions(%1)").arg(i));
        buttons->addWidget(cmdOptions[i]);
    }
    // Consolidate stays off until cmdSearch_Click has filled the out-patient side without an
    // error.
    cmdOptions[0]->setEnabled(false);
    layout->addLayout(buttons);

    connect(cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });
    connect(cmdOptions[0], &QPushButton::clicked, this, [this] { cmdConsolidate_Click(); });
    connect(cmdOptions[1], &QPushButton::clicked, this, [this] { close(); });
}

void frmConsolidation::setHospNum(const QString &value)
{
    m_hospNum = value;
    // Before the first show this only stores the number, and showEvent does the load. After that
    // it reloads only when the admission or hospital number differs from what was loaded.
    if (m_loaded && (m_admissionNumber != m_loadedAdmission || m_hospNum != m_loadedHospNum)) {
        m_loaded = false;
        Form_Load();
    }
}

void frmConsolidation::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Form_Load returns at once after the first load, so hiding and showing the window again does
    // not reload it.
    Form_Load();
}

void frmConsolidation::clearAll()
{
    // This empties both stay frames and the patient boxes, so an earlier out-patient pick never
    // survives a reload.
    for (QLineEdit *e : findChildren<QLineEdit *>())
        e->clear();
    for (QRadioButton *b : optSex) {
        // An auto-exclusive radio button cannot be unchecked directly, so exclusivity is lifted
        // while both are cleared.
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
    // The grid is cut to one row past its fixed rows before Clear empties its text.
    grdList->setRows(grdList->FixedRows() + 1);
    grdList->Clear();
    cmdOptions[0]->setEnabled(false);
}

void frmConsolidation::loadPatient()
{
    companions::clsPatientMaster *master = patientMaster();
    if (!master)
        return;
    // The patient is loaded even for an empty number, but the boxes are filled only when there is
    // one.
    master->LoadPatient(m_hospNum);
    if (m_hospNum.isEmpty())
        return;
    txtHospNum->setText(master->HospNum);
    txtPxName[0]->setText(master->LastName.trimmed());
    txtPxName[1]->setText(master->FirstName.trimmed());
    txtPxName[2]->setText(master->MiddleName.trimmed());
    txtAge->setText(master->Age);
    // Only "F" checks a button here. Any other value leaves the buttons as they were, which is
    // both unchecked after clearAll.
    if (master->Sex == QLatin1String("F"))
        optSex[1]->setChecked(true);
}

void frmConsolidation::Form_Load()
{
    if (m_loaded)
        return;
    // m_loaded is set before any work, so a missing admission or a database error is not retried
    // on the next show. Only setHospNum clears it. The loaded numbers are kept for setHospNum's
    // comparison.
    m_loaded = true;
    m_loadedAdmission = m_admissionNumber;
    m_loadedHospNum = m_hospNum;
    clearAll();
    ui::Hourglass wait;
    try {
        companions::clsAdmission *admission = admissionObject();
        // When the stay cannot be opened, the window stays blank, and Consolidate, already
        // disabled by clearAll, stays off.
        if (!admission || !admission->OpenAdmission(m_admissionNumber, m_hospNum))
            return;
        txtHospNum->setText(m_hospNum);
        txtIDNum->setText(m_admissionNumber);
        txtAdmDate->setText(dateText(admission->AdmissionDate));
        txtDcrDate->setText(dateText(admission->DischargeDate));
        txtBillingDate->setText(dateText(admission->BillingDate));
        txtCompany->setText(accountLine(admission->Account));
        loadPatient();
        const BillParts bill = billAfterDiscount(m_admissionNumber);
        txtMedicalFee->setText(amountText(bill.medicalFee));
        txtHospitalBill->setText(amountText(bill.hospitalBill));
        // The total adds the figures as the boxes show them in "0.00" form. For example, 900.00
        // and 250.00 give 1150.00.
        txtTotalBill->setText(amountText(boxAmount(txtHospitalBill) + boxAmount(txtMedicalFee)));
    } catch (const db::DbError &e) {
        ui::msgBox(e.description(), ui::Icon::Critical, QStringLiteral("Error"));
    }
}

void frmConsolidation::LoadOPDCharges()
{
    grdList->Clear();
    static const int widths[] = {1, 1000, 2000, 1000, 1000, 1000, 4200, 1000};
    grdList->setCols(8);
    for (int c = 0; c < 8; ++c)
        grdList->setColWidth(c, widths[c]);
    // The charges are loaded for whatever number the out-patient box holds, so that box must be
    // filled first.
    db::Recordset rs = core::userConnection().execute(db::Statement("BILLING..sp_BILLING_LoadOPDCharges ?").arg(txtOPDID->text()));
    grdList->setRecordset(rs);
    ui::widenColumnsToContents(*grdList);
}

void frmConsolidation::cmdSearch_Click()
{
    try {
        lookup::clsSearch &search = lookup::BillingSearch(*core::g().BillingClass);
        // A cancelled or empty search turns Consolidate off, so it never acts on a stale pick.
        if (!search.SearchOPDForConsolidation(m_hospNum)) {
            cmdOptions[0]->setEnabled(false);
            return;
        }
        ui::Hourglass wait;
        // The visit number goes into its box first, because OpenOutPatient, LoadOPDCharges and
        // billAfterDiscount all read it from there.
        txtOPDID->setText(search.IDNum());
        OutPatientVisit visit;
        if (OpenOutPatient(txtOPDID->text(), visit)) {
            txtOPDBillingDate->setText(dateText(visit.BillingDate));
            txtOPDAdmDate->setText(dateText(visit.AdmissionDate));
            txtOPDDcrDate->setText(dateText(visit.DischargeDate));
            txtOPDCompany->setText(accountLine(visit.Account));
        }
        loadPatient();
        LoadOPDCharges();
        const BillParts bill = billAfterDiscount(txtOPDID->text());
        txtOPDMedFee->setText(amountText(bill.medicalFee));
        txtOPDHospBill->setText(amountText(bill.hospitalBill));
        txtOPDTotalBill->setText(amountText(boxAmount(txtOPDHospBill) + boxAmount(txtOPDMedFee)));
        // Consolidate is enabled only when every step above finished without a database error.
        cmdOptions[0]->setEnabled(true);
    } catch (const db::DbError &e) {
        cmdOptions[0]->setEnabled(false);
        ui::msgBox(e.description(), ui::Icon::Critical, QStringLiteral("Error"));
    }
}

void frmConsolidation::cmdConsolidate_Click()
{
    if (!hasConsolidateRight())
        return;
    // The checks run in this order: the right, the in-patient stay, a non-zero out-patient total,
    // pending requests, the user's confirmation, then the consolidation itself.
    if (txtIDNum->text().trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("The in-patient admission of the patient was not found."), ui::Icon::Critical);
        return;
    }
    // This compares the total as shown, so a blank or "0.00" box stops here while a negative total
    // passes.
    if (boxAmount(txtOPDTotalBill) == db::Money()) {
        ui::msgBox(QStringLiteral("Sorry! You can't consolidate zero amount"), ui::Icon::Critical);
        return;
    }
    try {
        if (core::HasPendingRequests(txtOPDID->text())) {
            ui::msgBox(QStringLiteral("Out Patient Bill has pending requests.\r\n"
                                      "Please call the concerned DEPARTMENTS to CHARGE/CANCEL any pending requests\r\n"
                                      "before proceeding with the consolidation."),
                       ui::Icon::Information, QStringLiteral("Important!"));
            return;
        }
    } catch (const db::DbError &e) {
        ui::msgBox(e.description(), ui::Icon::Critical, QStringLiteral("Error"));
        return;
    }
    if (ui::msgBox(QStringLiteral("Are you sure you want to consolidate these records?"), ui::Buttons::YesNo, ui::Icon::Question)
        != ui::Answer::Yes)
        return;
    bool done = false;
    try {
        // A Refusal is not caught by ConsolidateBills, so it reaches here and ends the click
        // without the error message below.
        done = ConsolidateBills(txtIDNum->text(), txtOPDID->text());
    } catch (const core::Refusal &refusal) {
        refusal.show();
        return;
    }
    if (done) {
        // The trimmed numbers of both stays are read before the window closes.
        const QStringList stays = {txtIDNum->text().trimmed(), txtOPDID->text().trimmed()};
        ui::msgBox(QStringLiteral("The patients In patient and out patient charges were successfully consolidated"), ui::Icon::Information);
        close();
        core::refreshBillingScreensOf(stays);
    } else {
        // The database's reason follows, so the clerk knows what to mend.
        QString text = QStringLiteral("An error occurred while consolidating the patients");
        if (!m_refusal.isEmpty())
            text += QStringLiteral("\r\n") + m_refusal;
        ui::msgBox(text, ui::Icon::Critical);
    }
}

db::Statement frmConsolidation::ConsolidateStatement(const QString &admissionNumber, const QString &opdNumber, const QString &hospNum,
                                                    db::Money amount, const QString &employeeCode)
{
    // The amount goes as a plain number, not in the "0.00" form the boxes show.
    return db::Statement("Billing..sp_BILLING_Consolidate ?, ?,?, ?, ?")
        .arg(admissionNumber)
        .arg(opdNumber)
        .arg(hospNum)
        .arg(core::plainNumber(amount))
        .arg(employeeCode);
}

bool frmConsolidation::ConsolidateBills(const QString &admissionNumber, const QString &opdNumber)
{
    ui::Hourglass wait;
    m_refusal.clear();
    try {
        companions::clsBilling &billing = *core::g().BillingClass;
        // The amount is recomputed from the billing object for the visit, not taken from the
        // boxes, so it can differ from the total shown.
        const db::Money amount = billing.HospitalBill(opdNumber) + billing.MedicalFee(opdNumber);
        const QString employee = core::userEmployeeCode();
        db::Connection &c = core::userConnection();
        // The right check and the consolidation share one transaction, so a failure in either
        // leaves neither applied.
        core::inTransaction(c, [&] {
            core::RequireRight(c, core::Save::Consolidation);
            c.execute(ConsolidateStatement(admissionNumber, opdNumber, m_hospNum, amount, employee));
        });
        return true;
    } catch (const db::DbError &e) {
        // The database's message is kept for cmdConsolidate_Click, and false reports the failure
        // to it.
        m_refusal = e.description();
        return false;
    }
}

frmForConsolidation::frmForConsolidation(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmForConsolidation"));
    setWindowTitle(QStringLiteral("Out-Patient's For Consolidation"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Select the PATIENT you want to consolidate by clicking on the specified row then "
                                                "CLICK OK to proceed with the consolidation."),
                                 this));
    grdList = new ui::FlexGrid(this);
    grdList->setObjectName(QStringLiteral("grdList"));
    grdList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdList->setFixedCols(0);
    layout->addWidget(grdList, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdOK = new QPushButton(QStringLiteral("&OK    "), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOptions = new QPushButton(QStringLiteral("&Close"), this);
    cmdOptions->setObjectName(QStringLiteral("cmdOptions"));
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdOptions);
    layout->addLayout(buttons);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdOptions, &QPushButton::clicked, this, [this] { close(); });
    // A click on a grid row does the same as OK, so one click opens the consolidation window.
    connect(grdList, &ui::FlexGrid::Click, this, [this] { cmdOK_Click(); });
}

void frmForConsolidation::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    Form_Load();
}

void frmForConsolidation::Form_Load()
{
    // The list loads once here. Later refreshes call loadList directly.
    if (m_loaded)
        return;
    m_loaded = true;
    loadList();
}

void frmForConsolidation::loadList()
{
    static const int widths[] = {1000, 1000, 1000, 3000, 1000, 1000, 1000, 1000};
    // The grid is cut back to its fixed rows first, so an empty result shows no stale rows.
    grdList->setRows(grdList->FixedRows());
    grdList->setCols(8);
    for (int c = 0; c < 8; ++c)
        grdList->setColWidth(c, widths[c]);
    try {
        db::Recordset rs = core::userConnection().execute(db::Statement("Billing..sp_BILLING_LoadPatientForConsolidation"));
        if (!rs.eof())
            grdList->setRecordset(rs);
        ui::widenColumnsToContents(*grdList);
    } catch (const db::DbError &e) {
        ui::msgBox(e.description(), ui::Icon::Critical, QStringLiteral("Error"));
    }
}

bool frmForConsolidation::GetSelectedData()
{
    core::Globals &g = core::g();
    // Both globals are cleared first, so a failed pick leaves them empty rather than holding an
    // earlier choice.
    g.SelectedHospNum.clear();
    g.SelectedAdmissionNumber.clear();
    const int row = grdList->Row();
    // The row must be a data row, the grid must have at least three columns, and column 0 must
    // hold a hospital number. Column 2 holds the admission number.
    if (row >= grdList->FixedRows() && row < grdList->Rows() && grdList->Cols() > 2 && !grdList->TextMatrix(row, 0).isEmpty()) {
        g.SelectedAdmissionNumber = grdList->TextMatrix(row, 2);
        g.SelectedHospNum = grdList->TextMatrix(row, 0);
        return true;
    }
    ui::msgBox(QStringLiteral("Please select patient's record from the grid!\r\nNote: Be sure you have searched records"), ui::Icon::Information);
    return false;
}

void frmForConsolidation::cmdOK_Click()
{
    if (!GetSelectedData())
        return;
    if (!hasConsolidateRight())
        return;
    core::Globals &g = core::g();
    // Only a numeric number, an in-patient admission, may be consolidated from here, and
    // out-patient visit numbers are refused.
    if (!core::IsNumeric(g.SelectedAdmissionNumber)) {
        ui::msgBox(QStringLiteral("Sorry, you are not allowed to use this option to OPD."), ui::Icon::Critical);
        return;
    }
    try {
        // Any row returned means the stay was already consolidated.
        if (!core::userConnection().execute(db::Statement("Billing..sp_Billing_CheckIfConsolidated ?").arg(g.SelectedAdmissionNumber)).eof()) {
            ui::msgBox(QStringLiteral("The patient has already been consolidated."), ui::Icon::Information);
            return;
        }
    } catch (const db::DbError &e) {
        ui::msgBox(e.description(), ui::Icon::Critical, QStringLiteral("Error"));
        return;
    }
    core::openDialog(QStringLiteral("frmConsolidation"),
                     {{QStringLiteral("AdmissionNumber"), g.SelectedAdmissionNumber}, {QStringLiteral("HospNum"), g.SelectedHospNum}},
                     core::OpenMode::Modeless);
    // The visits consolidated there leave the list when that window closes.
    if (QWidget *consolidation = core::openWindow(QStringLiteral("frmConsolidation")))
        connect(consolidation, &QObject::destroyed, this, [this] { ui::guard([this] { loadList(); }); });
}

} // namespace accounts
