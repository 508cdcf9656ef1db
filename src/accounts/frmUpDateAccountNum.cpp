/*
 * Shows one stay's details read-only (an admission, or an outpatient visit when the number is not
 * numeric) and lets the user give the stay a new account number. Form_Load fills the boxes once,
 * on first show. The two account boxes are checked by txtAccount_Validate when the focus leaves
 * them or the build button is pressed; it records the outcome in m_checked and m_checkedText so
 * that optSave_Click can skip a second check of unchanged text. optSave_Click then checks rights,
 * billed state and the stored split before SaveAccountNumber sends the update. Save, cancel and
 * closing each write a line to the user log.
 */
#include "frmUpDateAccountNum.h"

#include "PartitionModel.h"
#include "PartitionStore.h"
#include "StayRecords.h"

#include "core/BillState.h"
#include "core/Globals.h"
#include "core/LoginLog.h"
#include "core/Lookups.h"
#include "core/Numbers.h"
#include "core/Rights.h"
#include "core/TextRoutines.h"
#include "core/Transaction.h"
#include "lookup/clsSearch.h"
#include "platform/companions/Companions.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/companions/clsPatientSearch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/LeaveCheck.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace accounts {

namespace {

// Shown in the discharge-date box when the stay's discharge date is not valid.
const QString kEmptyDate = QStringLiteral("  /  /    ");

} // namespace

// Builds every box read-only except the two account boxes, which are the only place the user
// types.
frmUpDateAccountNum::frmUpDateAccountNum(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUpDateAccountNum"));
    setWindowTitle(QStringLiteral("Update Account Number"));
    auto *layout = new QVBoxLayout(this);
    // Makes a read-only line edit carrying the given object name.
    auto line = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        return e;
    };
    auto *header = new QGridLayout;
    txtHospNum = line("txtHospNum");
    txtAccountNum = line("txtAccountNum");
    txtAccountType = line("txtAccountType");
    txtCompany = line("txtCompany");
    header->addWidget(new QLabel(QStringLiteral("Hosp. #"), this), 0, 0);
    header->addWidget(txtHospNum, 0, 1);
    header->addWidget(new QLabel(QStringLiteral("Account #"), this), 0, 2);
    header->addWidget(txtAccountNum, 0, 3);
    header->addWidget(new QLabel(QStringLiteral("Acct. Type"), this), 0, 4);
    header->addWidget(txtAccountType, 0, 5);
    header->addWidget(new QLabel(QStringLiteral("Company"), this), 1, 0);
    header->addWidget(txtCompany, 1, 1, 1, 5);
    layout->addLayout(header);

    // Each group box is appended to the main layout as it is made, so the frames stack in the
    // order they are created below.
    auto frame = [this, layout](const QString &title) {
        auto *box = new QGroupBox(title, this);
        auto *grid = new QGridLayout(box);
        layout->addWidget(box);
        return grid;
    };
    QGridLayout *other = frame(QStringLiteral("Other Info"));
    txtIDNum = line("txtIDNum");
    txtRoom = line("txtRoom");
    txtAdmDate = line("txtAdmDate");
    txtDcrDate = line("txtDcrDate");
    const std::pair<const char *, QLineEdit *> others[] = {{"Adm #", txtIDNum}, {"Room #", txtRoom}, {"Adm. Date", txtAdmDate}, {"Dcr. Date", txtDcrDate}};
    int c = 0;
    for (const auto &[label, box] : others) {
        other->addWidget(new QLabel(QLatin1String(label), this), 0, c++);
        other->addWidget(box, 0, c++);
    }
    QGridLayout *names = frame(QStringLiteral("Patient's Name"));
    const char *const nameLabels[] = {"Last Name", "First Name", "Middle Name"};
    for (int i = 0; i < 3; ++i) {
        txtPatientName[i] = line(QStringLiteral("txtPatientName(%1)").arg(i).toLatin1().constData());
        names->addWidget(new QLabel(QLatin1String(nameLabels[i]), this), 0, i * 2);
        names->addWidget(txtPatientName[i], 0, i * 2 + 1);
    }
    QGridLayout *address = frame(QStringLiteral("Patient's Address"));
    // Only address boxes 0, 1 and 3 are made here; showAddress writes exactly these three, with
    // box 3 holding town and province together.
    const std::pair<int, const char *> addressBoxes[] = {{0, "House/St."}, {1, "Barangay"}, {3, "Town/Prov."}};
    int row = 0;
    for (const auto &[index, label] : addressBoxes) {
        txtAddress[index] = line(QStringLiteral("txtAddress(%1)").arg(index).toLatin1().constData());
        address->addWidget(new QLabel(QLatin1String(label), this), row, 0);
        address->addWidget(txtAddress[index], row++, 1);
    }
    txtZipCode = line("txtZipCode");
    address->addWidget(new QLabel(QStringLiteral("Zip Code"), this), row, 0);
    address->addWidget(txtZipCode, row, 1);
    QGridLayout *guarantor = frame(QStringLiteral("Responsible for the Patient's Account "));
    const char *const guarantorLabels[] = {"Name", "Address", "Tel. #", "Employer", "Emp. Add."};
    // All five guarantor boxes are made; the outpatient load fills all five, the inpatient load
    // fills only the first four.
    for (int i = 0; i < 5; ++i) {
        txtGuarantor[i] = line(QStringLiteral("txtGuarantor(%1)").arg(i).toLatin1().constData());
        guarantor->addWidget(new QLabel(QLatin1String(guarantorLabels[i]), this), i, 0);
        guarantor->addWidget(txtGuarantor[i], i, 1);
    }

    auto *account = new QHBoxLayout;
    account->addWidget(new QLabel(QStringLiteral("New Acct. #"), this));
    // Box 0 holds the typed account code, box 1 the name filled in by the check.
    for (int i = 0; i < 2; ++i) {
        txtAccount[i] = new QLineEdit(this);
        txtAccount[i]->setObjectName(QStringLiteral("txtAccount(%1)").arg(i));
        account->addWidget(txtAccount[i]);
    }
    // Moving between the two account boxes is no leaving.
    for (QLineEdit *box : txtAccount)
        ui::onLeave(box, [this] {
            // The check moves focus itself (refuse, message boxes), which could fire this leave
            // handler again while a check is running; m_checking stops that re-entry.
            if (!m_checking)
                txtAccount_Validate();
        }, {txtAccount[0], txtAccount[1]});
    cmdBuild = new QPushButton(QStringLiteral("..."), this);
    cmdBuild->setObjectName(QStringLiteral("cmdBuild(2)"));
    // With no focus, pressing the button does not pull focus out of the account box, so the leave
    // check does not run on top of the click's own check.
    cmdBuild->setFocusPolicy(Qt::NoFocus);
    account->addWidget(cmdBuild);
    layout->addLayout(account);
    layout->addWidget(new QLabel(QStringLiteral("Type the LastName / Hospital Number of the Patient or <ESC>/Close to exit"), this));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    const char *const captions[] = {"&Save ", "&Cancel"};
    for (int i = 0; i < 2; ++i) {
        optOptions[i] = new QPushButton(QLatin1String(captions[i]), this);
        optOptions[i]->setObjectName(QStringLiteral("optOptions(%1)").arg(i));
        // Without this, Enter in a line edit could press Save or Cancel as the dialog's default
        // button.
        optOptions[i]->setAutoDefault(false);
        buttons->addWidget(optOptions[i]);
    }
    layout->addLayout(buttons);
    connect(cmdBuild, &QPushButton::clicked, this, [this] { cmdBuild_Click(); });
    connect(optOptions[0], &QPushButton::clicked, this, [this] { optSave_Click(); });
    connect(optOptions[1], &QPushButton::clicked, this, [this] { optCancel_Click(); });

    // Runs after every line edit exists, so the upper-case filter reaches all of them; Escape
    // rejects, which still passes through done and its close log.
    m_keys = std::make_unique<ui::KeyPreview>(this);
    m_keys->setDropApostrophe(true);
    m_keys->setEscapeAction([this] { reject(); });
    for (QLineEdit *e : findChildren<QLineEdit *>())
        m_keys->setFilter(e, [](int code) { return core::UpperCaseKey(code); });
}

frmUpDateAccountNum::~frmUpDateAccountNum() = default;

// Parameters in order: the stay number, the new account code and the saving employee's code.
db::Statement frmUpDateAccountNum::UpdateAccountStatement(const QString &idNum, const QString &account, const QString &employeeCode)
{
    return db::Statement("Billing..sp_Billing_UpdateAccountNum ?,  ?, ?").arg(idNum).arg(account).arg(employeeCode);
}

// Runs on every show; Form_Load's m_loaded flag keeps the load to the first one.
void frmUpDateAccountNum::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Form_Load();
}

// Can throw db::DbError; every caller swallows it so a failed log never blocks the action.
void frmUpDateAccountNum::log(const QString &remark)
{
    core::clsPatients(core::userConnection()).Update_LogFile(core::g().EmployeeCode, remark);
}

// m_loaded is set first, so a load that throws is not retried on a later show. The hospital and
// stay numbers are shown before the try, so they appear even for "NEW", which loads nothing else.
void frmUpDateAccountNum::Form_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    ui::Hourglass wait;
    txtHospNum->setText(m_hospNum);
    txtIDNum->setText(m_admissionNumber);
    try {
        if (m_admissionNumber == QLatin1String("NEW"))
            return;
        // A numeric number is an admission; if there is no admission object or it cannot be
        // opened, only the two numbers are shown.
        if (core::IsNumeric(m_admissionNumber)) {
            companions::clsAdmission *admission = admissionObject();
            if (admission && admission->OpenAdmission(m_admissionNumber, m_hospNum))
                LoadInPatientAccount();
        } else {
            OutPatientVisit visit;
            if (OpenOutPatient(m_admissionNumber, visit)) {
                // An invalid admission date falls back to the server date; if that cannot be
                // parsed either, an invalid QDateTime reaches dateText.
                txtAdmDate->setText(dateText(visit.AdmissionDate.isValid() ? visit.AdmissionDate
                                                                            : core::parseDate(core::g().ServerDate).value_or(QDateTime())));
                txtDcrDate->setText(visit.DischargeDate.isValid() ? dateText(visit.DischargeDate) : kEmptyDate);
                LoadOutPatientAccount();
                loadPatientFromMaster();
            }
        }
    } catch (const db::DbError &e) {
        // Boxes filled before the failing query keep their values.
        ui::msgBox(e.description(), ui::Icon::Critical, QStringLiteral("Error"));
    }
}

void frmUpDateAccountNum::showAddress(const QString &house, const QString &barangay, const QString &town,
                                      const QString &province, const QString &zip)
{
    // House and barangay are trimmed; town and province are joined by
    // AddressInfo::townAndProvince.
    txtAddress[0]->setText(house.trimmed());
    txtAddress[1]->setText(barangay.trimmed());
    txtAddress[3]->setText(companions::AddressInfo::townAndProvince(town, province));
    txtZipCode->setText(zip);
}

void frmUpDateAccountNum::LoadInPatientAccount()
{
    // Dereferenced without a check; only reached after Form_Load found the object and opened the
    // admission.
    const companions::clsAdmission &a = *admissionObject();
    txtGuarantor[0]->setText(a.Guarantor.GuarantorName.trimmed());
    txtGuarantor[1]->setText(a.Guarantor.GuarantorAddress.trimmed());
    txtGuarantor[2]->setText(a.Guarantor.GuarantorTelNumber.trimmed());
    txtGuarantor[3]->setText(a.Guarantor.GuarantorEmployer.trimmed());
    txtAdmDate->setText(dateText(a.AdmissionDate.isValid() ? a.AdmissionDate
                                                            : core::parseDate(core::g().ServerDate).value_or(QDateTime())));
    txtDcrDate->setText(a.DischargeDate.isValid() ? dateText(a.DischargeDate) : kEmptyDate);
    txtRoom->setText(a.Room.RoomID);
    // Without a hospital number the name boxes stay empty and the hospital box keeps the empty
    // number given.
    if (!m_hospNum.isEmpty()) {
        txtHospNum->setText(a.Patient.HospitalNumber);
        txtPatientName[0]->setText(a.Patient.LastName.trimmed());
        txtPatientName[1]->setText(a.Patient.FirstName.trimmed());
        txtPatientName[2]->setText(a.Patient.MiddleName.trimmed());
    }
    showAddress(a.Patient.Address.HouseStreet, a.Patient.Address.Barangay, a.Patient.Address.Town,
                a.Patient.Address.Province, a.Patient.Address.ZipCode);
    // The current account and company come from the patient table; no row leaves both boxes empty.
    db::Recordset rs = core::userConnection().execute(db::Statement("Billing..sp_PARS_LoadAccountNumFromtbPatient ?").arg(m_admissionNumber));
    if (!rs.eof()) {
        txtAccountNum->setText(rs.text(QStringLiteral("AccountNum")).trimmed());
        txtCompany->setText(rs.text(QStringLiteral("Company")).trimmed());
    }
}

void frmUpDateAccountNum::LoadOutPatientAccount()
{
    db::Recordset rs = core::userConnection().execute(db::Statement("Billing..sp_PARS_LoadOutPatientGuarantor ?").arg(m_admissionNumber));
    // With no guarantor row the guarantor, account and company boxes all stay empty.
    if (rs.eof())
        return;
    const char *const columns[] = {"GuarantorName", "GuarantorAddress", "GuarantorTelNum", "GuarantorEmployer", "EmployerAddress"};
    for (int i = 0; i < 5; ++i)
        txtGuarantor[i]->setText(rs.text(QLatin1String(columns[i])).trimmed());
    txtAccountNum->setText(rs.text(QStringLiteral("AccountNum")).trimmed());
    txtCompany->setText(rs.text(QStringLiteral("Company")).trimmed());
}

void frmUpDateAccountNum::loadPatientFromMaster()
{
    companions::clsPatientMaster *master = patientMaster();
    if (!master)
        return;
    // The patient is loaded and the address shown even for an empty hospital number; only the name
    // boxes depend on it.
    master->LoadPatient(m_hospNum);
    if (!m_hospNum.isEmpty()) {
        txtHospNum->setText(master->HospNum);
        txtPatientName[0]->setText(master->LastName.trimmed());
        txtPatientName[1]->setText(master->FirstName.trimmed());
        txtPatientName[2]->setText(master->MiddleName.trimmed());
    }
    showAddress(master->Address.HouseStreet, master->Address.Barangay, master->Address.Town, master->Address.Province,
                master->Address.ZipCode);
}

// Clears both the code and the name so a refused account leaves nothing that looks accepted.
void frmUpDateAccountNum::refuse()
{
    txtAccount[0]->clear();
    txtAccount[1]->clear();
    txtAccount[0]->setFocus();
}

// A code equal to the hospital number is the patient's own account: hospital number 123456 typed
// as 123456 shows PERSONAL with no search. Any other text, empty included, goes to the company
// search; a hit replaces the box with the found code and name, then an inactive account is refused
// and both boxes cleared.
bool frmUpDateAccountNum::txtAccount_Validate()
{
    m_checking = true;
    bool accepted = false;
    const QString text = txtAccount[0]->text();
    try {
        if (!text.isEmpty() && text == txtHospNum->text()) {
            txtAccount[1]->setText(QStringLiteral("PERSONAL"));
            accepted = true;
        } else {
            lookup::clsSearch &search = lookup::BillingSearch(*core::g().BillingClass);
            if (search.SearchCompany(text.trimmed())) {
                txtAccount[0]->setText(search.CompanyCode());
                txtAccount[1]->setText(search.CompanyName());
                if (core::IsAccountActive(search.CompanyCode())) {
                    accepted = true;
                } else {
                    ui::msgBox(QStringLiteral("Transfer to an INACTIVE ACCOUNT is not allowed."), ui::Icon::Information, QStringLiteral("Message"));
                    refuse();
                }
            } else {
                refuse();
                ui::msgBox(QStringLiteral("Account Code does not exist..."), ui::Icon::Critical);
                txtAccount[0]->setFocus();
            }
        }
    } catch (const db::DbError &e) {
        refuse();
        ui::msgBox(e.description(), ui::Icon::Critical, QStringLiteral("Error"));
    }
    // Recorded on every outcome; after a refusal the recorded text is the cleared box and
    // m_checked is false, so Save checks again.
    m_checked = accepted;
    m_checkedText = txtAccount[0]->text();
    m_checking = false;
    return accepted;
}

// Focus is put in box 0 first so a refusal's focus change stays within the account boxes.
void frmUpDateAccountNum::cmdBuild_Click()
{
    txtAccount[0]->setFocus();
    txtAccount_Validate();
}

// Returns false on a database error without a message of its own; optSave_Click shows the error.
bool frmUpDateAccountNum::SaveAccountNumber()
{
    db::Connection &c = core::userConnection();
    try {
        // The update runs inside core::inGatedTransaction for the account-number save.
        core::inGatedTransaction(c, core::Save::AccountNumber, [&] {
            c.execute(UpdateAccountStatement(m_admissionNumber, txtAccount[0]->text(),
                                             core::userEmployeeCode()));
        });
    } catch (const db::DbError &) {
        return false;
    }
    return true;
}

// Steps run in order: save right, non-empty code, account check, billed state, stored split, save,
// log; any failure stops before the update.
void frmUpDateAccountNum::optSave_Click()
{
    try {
        // A refused right returns quietly here; any message is left to MayUserSave.
        if (!core::MayUserSave(core::Save::AccountNumber))
            return;
    } catch (const db::DbError &e) {
        ui::msgBox(e.description(), ui::Icon::Critical, QStringLiteral("Error"));
        return;
    }
    if (txtAccount[0]->text().trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Account Code does not exist..."), ui::Icon::Critical);
        txtAccount[0]->setFocus();
        return;
    }
    // A box changed since its last check (or never checked) is checked before it is sent.
    if ((!m_checked || txtAccount[0]->text() != m_checkedText) && !txtAccount_Validate())
        return;
    // A closed bill keeps its account, split or not, until it is recalled; an account that is already
    // a partition of the stay's split cannot be its primary account too.
    try {
        if (core::isBilled(core::userConnection(), m_admissionNumber)) {
            core::billedRefusal().show();
            return;
        }
        // Compares Account1 to Account5 of the first split row only, trimmed and case-insensitive:
        // Account3 stored as abc refuses ABC with partition 3 named. With no split row nothing is
        // compared.
        const db::Recordset split = core::userConnection().execute(PartitionStore::LoadPartition(m_admissionNumber));
        for (int p = 1; !split.eof() && p < 6; ++p) {
            const QString account = txtAccount[0]->text().trimmed();
            if (split.text(QStringLiteral("Account%1").arg(p)).trimmed().compare(account, Qt::CaseInsensitive) == 0) {
                ui::msgBox(inPartitionMessage(account, p), ui::Icon::Critical);
                txtAccount[0]->setFocus();
                return;
            }
        }
    } catch (const db::DbError &e) {
        ui::msgBox(e.description(), ui::Icon::Critical, QStringLiteral("Error"));
        return;
    }
    if (!SaveAccountNumber()) {
        ui::msgBox(QStringLiteral("There was an error in saving the data!"), ui::Icon::Critical, QStringLiteral("Error"));
        return;
    }
    try {
        // A failed log is ignored so a saved change still reports success.
        log(QStringLiteral("Click Save (Update Account Number Form) ") + txtAccount[0]->text() + QLatin1Char(';'));
    } catch (const db::DbError &) {
    }
    ui::msgBox(QStringLiteral("Data successfully saved!"), ui::Icon::Information, QStringLiteral("Notification"));
    accept();
}

void frmUpDateAccountNum::optCancel_Click()
{
    try {
        log(QStringLiteral("Click Cancel (Update Account Number Form);"));
    } catch (const db::DbError &) {
    }
    // Only a Yes answer closes; the cancel click is logged whether or not the user stays.
    if (ui::msgBox(QStringLiteral("Are you sure you want to exit w/o saving?"), ui::Buttons::YesNo, ui::Icon::Question,
                   QStringLiteral("Vreification"))
        == ui::Answer::Yes)
        reject();
}

// accept, reject and Escape all end here; m_closed keeps the close log to one line even if done
// runs again.
void frmUpDateAccountNum::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        try {
            log(QStringLiteral("Close Update Account Number ") + txtHospNum->text() + QLatin1Char(';'));
        } catch (const db::DbError &) {
        }
    }
    QDialog::done(result);
}

} // namespace accounts
