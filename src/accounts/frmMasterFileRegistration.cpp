/*
 * Shows and edits a patient's master-file record: personal, family, employer and contact details,
 * sex, senior card and blocklist status. Form_Load opens the admission or else the out-patient,
 * fills the boxes from the patient master object and two stored procedures, and enables Save only
 * when all of that succeeded. It runs on the first show and again when setAdmissionNumber changes
 * the patient of an open window. The help buttons fill town, religion, nationality and civil
 * status from code-search listings. Save validates, then sends the edited values as one
 * stored-procedure call inside a gated transaction and closes the window, or its MDI frame when it
 * sits in one.
 */
#include "frmMasterFileRegistration.h"

#include "StayRecords.h"

#include "core/BillState.h"
#include "core/Globals.h"
#include "core/Rights.h"
#include "core/Numbers.h"
#include "lookup/SearchListing.h"
#include "platform/companions/Companions.h"
#include "platform/companions/clsPatientSearch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace accounts {

namespace {

// A limit of 0 leaves the length open, as for the town and civil status, which the lookups fill.
QLineEdit *box(QWidget *parent, const char *name, int limit)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (limit > 0)
        e->setMaxLength(limit);
    return e;
}

QPushButton *helpButton(QWidget *parent, const char *name)
{
    auto *b = new QPushButton(QStringLiteral("..."), parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// A missing patient search is thrown as a DbError so the callers' database-error handlers show it
// like any other failure.
companions::clsPatientSearch &patientSearch()
{
    if (!core::g().PatientSearch)
        throw db::DbError(QStringLiteral("The patient search is not connected."));
    return *core::g().PatientSearch;
}

} // namespace

frmMasterFileRegistration::frmMasterFileRegistration(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmMasterFileRegistration"));
    setWindowTitle(QStringLiteral("Patient Master File Information"));
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(QStringLiteral("Patient Master File Information"), this);
    QFont big = heading->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    heading->setFont(big);
    layout->addWidget(heading);

    auto *personal = new QGroupBox(QStringLiteral("Personal Information"), this);
    auto *p = new QGridLayout(personal);
    txtStreet = box(this, "txtStreet", 50);
    txtBarangay = box(this, "txtBarangay", 50);
    txtTown = box(this, "txtTown", 0);
    cmdZipcodeHelp = helpButton(this, "cmdZipcodeHelp");
    txtTelNum = box(this, "txtTelNum", 15);
    txtBirthDate = box(this, "txtBirthDate", 10);
    txtSSS = box(this, "txtSSS", 50);
    txtCivilStatus = box(this, "txtCivilStatus", 0);
    cmdCivilStatusHelp = helpButton(this, "cmdCivilStatusHelp");
    txtNationality = box(this, "txtNationality", 15);
    cmdNationalityHelp = helpButton(this, "cmdNationalityHelp");
    txtReligion = box(this, "txtReligion", 20);
    cmdReligionHelp = helpButton(this, "cmdReligionHelp");
    txtOccupation = box(this, "txtOccupation", 30);
    txtBarangayCaptain = box(this, "txtBarangayCaptain", 50);
    // Each row is a label, its box and an optional help button in a third column.
    const struct {
        const char *label;
        QLineEdit *edit;
        QPushButton *help;
    } rows[] = {{"Street", txtStreet, nullptr},           {"Barangay", txtBarangay, nullptr},
                {"Town / Prov.", txtTown, cmdZipcodeHelp}, {"Tel. No.", txtTelNum, nullptr},
                {"Birth date", txtBirthDate, nullptr},     {"SSS / GSIS", txtSSS, nullptr},
                {"Civil Status", txtCivilStatus, cmdCivilStatusHelp}, {"Nationality", txtNationality, cmdNationalityHelp},
                {"Religion", txtReligion, cmdReligionHelp}, {"Occupation", txtOccupation, nullptr},
                {"B. Captain", txtBarangayCaptain, nullptr}};
    int row = 0;
    for (const auto &r : rows) {
        p->addWidget(new QLabel(QLatin1String(r.label), this), row, 0);
        p->addWidget(r.edit, row, 1);
        if (r.help)
            p->addWidget(r.help, row, 2);
        ++row;
    }
    auto *sex = new QGroupBox(QStringLiteral("Sex"), this);
    auto *sexLayout = new QHBoxLayout(sex);
    optMale = new QRadioButton(QStringLiteral("Male"), sex);
    optMale->setObjectName(QStringLiteral("optMale"));
    optFemale = new QRadioButton(QStringLiteral("Female"), sex);
    optFemale->setObjectName(QStringLiteral("optFemale"));
    sexLayout->addWidget(optMale);
    sexLayout->addWidget(optFemale);
    // The sex group and the two check boxes span all three columns below the rows.
    p->addWidget(sex, row++, 0, 1, 3);
    chkSenior = new QCheckBox(QStringLiteral("Senior Citizen Card Holder"), this);
    chkSenior->setObjectName(QStringLiteral("chkSenior"));
    chkBlockListed = new QCheckBox(QStringLiteral("Blocklisted"), this);
    chkBlockListed->setObjectName(QStringLiteral("chkBlockListed"));
    p->addWidget(chkSenior, row++, 0, 1, 3);
    p->addWidget(chkBlockListed, row++, 0, 1, 3);
    auto *columns = new QHBoxLayout;
    columns->addWidget(personal);
    auto *right = new QVBoxLayout;
    columns->addLayout(right);
    layout->addLayout(columns);

    auto *family = new QGroupBox(QStringLiteral("Family Information"), this);
    auto *f = new QGridLayout(family);
    f->addWidget(new QLabel(QStringLiteral("Address"), this), 0, 2);
    f->addWidget(new QLabel(QStringLiteral("Tel. No."), this), 0, 3);
    // The members are reached through pointers so one loop can create, name and place each
    // person's three boxes.
    const struct {
        const char *label;
        QLineEdit **name, **address, **tel;
        const char *names[3];
    } people[] = {{"Spouse", &txtSpouseName, &txtSpouseAddress, &txtSpouseTelNum, {"txtSpouseName", "txtSpouseAddress", "txtSpouseTelNum"}},
                  {"Father", &txtFatherName, &txtFatherAddress, &txtFatherTelNum, {"txtFatherName", "txtFatherAddress", "txtFatherTelNum"}},
                  {"Mother", &txtMotherName, &txtMotherAddress, &txtMotherTelNum, {"txtMotherName", "txtMotherAddress", "txtMotherTelNum"}}};
    row = 1;
    for (const auto &person : people) {
        *person.name = box(this, person.names[0], 50);
        *person.address = box(this, person.names[1], 50);
        *person.tel = box(this, person.names[2], 15);
        f->addWidget(new QLabel(QLatin1String(person.label), this), row, 0);
        f->addWidget(*person.name, row, 1);
        f->addWidget(*person.address, row, 2);
        f->addWidget(*person.tel, row, 3);
        ++row;
    }
    right->addWidget(family);

    auto *employer = new QGroupBox(QStringLiteral("Employer Information"), this);
    auto *e = new QGridLayout(employer);
    txtEmployerName = box(this, "txtEmployerName", 50);
    txtEmployerAddress = box(this, "txtEmployerAddress", 50);
    txtEmployerTelNum = box(this, "txtEmployerTelNum", 15);
    const std::pair<const char *, QLineEdit *> employerRows[] = {
        {"Name", txtEmployerName}, {"Address", txtEmployerAddress}, {"Tel. No.", txtEmployerTelNum}};
    row = 0;
    for (const auto &[label, edit] : employerRows) {
        e->addWidget(new QLabel(QLatin1String(label), this), row, 0);
        e->addWidget(edit, row++, 1);
    }
    right->addWidget(employer);

    auto *contact = new QGroupBox(QStringLiteral("Other Contact Information"), this);
    auto *c = new QGridLayout(contact);
    txtContactName = box(this, "txtContactName", 50);
    txtContactRelation = box(this, "txtContactRelation", 50);
    txtContactAddress = box(this, "txtContactAddress", 50);
    txtContactTelNum = box(this, "txtContactTelNum", 15);
    const std::pair<const char *, QLineEdit *> contactRows[] = {
        {"Name", txtContactName}, {"Relation", txtContactRelation}, {"Address", txtContactAddress}, {"Tel. No.", txtContactTelNum}};
    row = 0;
    for (const auto &[label, edit] : contactRows) {
        c->addWidget(new QLabel(QLatin1String(label), this), row, 0);
        c->addWidget(edit, row++, 1);
    }
    right->addWidget(contact);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);

    connect(cmdSave, &QPushButton::clicked, this, [this] { ui::guard([this] { cmdSave_Click(); }); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { closeWindow(); });
    // Each lookup runs under ui::guard and names the listing that lookUp uses to pick its target
    // box.
    connect(cmdZipcodeHelp, &QPushButton::clicked, this, [this] { ui::guard([this] { lookUp(lookup::AddressListing); }); });
    connect(cmdReligionHelp, &QPushButton::clicked, this, [this] { ui::guard([this] { lookUp(lookup::ReligionListing); }); });
    connect(cmdNationalityHelp, &QPushButton::clicked, this, [this] { ui::guard([this] { lookUp(lookup::NationalityListing); }); });
    connect(cmdCivilStatusHelp, &QPushButton::clicked, this, [this] { ui::guard([this] { lookUp(lookup::CivilStatusListing); }); });
}

void frmMasterFileRegistration::setAdmissionNumber(const QString &value)
{
    m_admissionNumber = value;
    // Open already and given another patient: the window shows the new one, never the old data under
    // the new numbers.
    if (m_loaded && (m_admissionNumber != m_loadedAdmission || m_hospNum != m_loadedHospNum))
        Form_Load();
}

void frmMasterFileRegistration::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show loads; later changes of patient reload through setAdmissionNumber.
    if (!m_loaded)
        Form_Load();
    if (cmdCancel->isEnabled())
        cmdCancel->setFocus();
}

void frmMasterFileRegistration::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Each time the window becomes active again, focus goes back to Cancel.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && cmdCancel->isEnabled())
        cmdCancel->setFocus();
}

void frmMasterFileRegistration::clearFields()
{
    // Clears every line edit of the window, all groups included, so no value of the previous
    // patient is left for a save.
    for (QLineEdit *e : findChildren<QLineEdit *>())
        e->clear();
    setSex(QString());
    chkSenior->setChecked(false);
    chkBlockListed->setChecked(false);
    // The zip code is held outside the boxes and is sent with the update, so it is reset here as
    // well.
    m_zipCode.clear();
}

void frmMasterFileRegistration::setSex(const QString &sex)
{
    const QString upper = sex.toUpper();
    // Auto-exclusive buttons ignore an uncheck of the checked one; switching it off lets both end
    // up unchecked. For example, "f" checks Female, and an empty or unknown value checks neither.
    optMale->setAutoExclusive(false);
    optFemale->setAutoExclusive(false);
    optMale->setChecked(upper == QLatin1String("M"));
    optFemale->setChecked(upper != QLatin1String("M") && upper == QLatin1String("F"));
    optMale->setAutoExclusive(true);
    optFemale->setAutoExclusive(true);
}

void frmMasterFileRegistration::Form_Load()
{
    m_loaded = true;
    // The keys are recorded first so setAdmissionNumber compares against what this load used even
    // when the load fails.
    m_loadedAdmission = m_admissionNumber;
    m_loadedHospNum = m_hospNum;
    clearFields();
    // Save stays disabled unless the record is found and every load below succeeds, including
    // after a database error.
    cmdSave->setEnabled(false);
    ui::Hourglass wait;
    try {
        companions::clsAdmission *admission = admissionObject();
        // An admission number that opens no admission is tried as an out-patient number.
        bool found = admission && admission->OpenAdmission(m_admissionNumber, m_hospNum);
        if (!found)
            found = patientSearch().clsoutpatient().OpenOutPatient(m_admissionNumber);
        if (!found) {
            // The busy cursor is restored before any message box so the clerk is not left waiting
            // on an hourglass.
            wait.restore();
            // Nothing to save: an empty window would write empty values over the master record.
            ui::msgBox(QStringLiteral("Patient Record is not found in the Master File."), ui::Icon::Information,
                       QStringLiteral("Information"));
            return;
        }
        LoadMasterFile();
        loadSenior();
        cmdSave->setEnabled(true);
    } catch (const db::DbError &e) {
        wait.restore();
        ui::msgBox(e.description(), ui::Icon::Critical, QStringLiteral("Error"));
    }
}

// The master record is loaded by hospital number, not by the admission that was opened, and every
// text is trimmed before it is shown.
void frmMasterFileRegistration::LoadMasterFile()
{
    companions::clsPatientMaster &m = patientSearch().Patientmaster();
    m.LoadPatient(m_hospNum);
    txtStreet->setText(m.Address.HouseStreet.trimmed());
    txtBarangay->setText(m.Address.Barangay.trimmed());
    txtTown->setText(companions::AddressInfo::townAndProvince(m.Address.Town, m.Address.Province));
    txtTelNum->setText(m.TelNumber);
    // Shown as MM/dd/yyyy; an invalid date leaves the box empty, which a save accepts.
    txtBirthDate->setText(m.BirthDate.isValid() ? core::formatDate(m.BirthDate, QStringLiteral("MM/dd/yyyy")) : QString());
    txtSSS->setText(m.SSSGSIS);
    setSex(m.Sex);
    // The civil status shows only when the record has a code, so a description left without a code
    // stays hidden.
    if (!m.CivilStatus.Code.isEmpty())
        txtCivilStatus->setText(m.CivilStatus.Description.trimmed());
    txtNationality->setText(m.Nationality.Description.trimmed());
    txtReligion->setText(m.Religion.Description.trimmed());
    txtOccupation->setText(m.Occupation.trimmed());
    txtBarangayCaptain->setText(m.BarangayCaptain.trimmed());
    txtSpouseName->setText(m.Spouse.SpouseName.trimmed());
    txtSpouseAddress->setText(m.Spouse.SpouseAddress.trimmed());
    txtSpouseTelNum->setText(m.Spouse.SpouseTelNumber.trimmed());
    txtFatherName->setText(m.Father.FatherName.trimmed());
    txtFatherAddress->setText(m.Father.FatherAddress.trimmed());
    txtFatherTelNum->setText(m.Father.FatherTelNumber.trimmed());
    txtMotherName->setText(m.Mother.MotherName.trimmed());
    txtMotherAddress->setText(m.Mother.MotherAddress.trimmed());
    txtMotherTelNum->setText(m.Mother.MotherTelNumber.trimmed());
    txtEmployerName->setText(m.Employer.EmployerName.trimmed());
    txtEmployerAddress->setText(m.Employer.EmployerAddress.trimmed());
    txtEmployerTelNum->setText(m.Employer.EmployerTelNumber.trimmed());
    txtContactName->setText(m.Contact.ContactName.trimmed());
    txtContactAddress->setText(m.Contact.ContactAddress.trimmed());
    txtContactTelNum->setText(m.Contact.ContactTelNumber.trimmed());
    txtContactRelation->setText(m.Contact.ContactRelationship.trimmed());
    loadStatus();
}

void frmMasterFileRegistration::loadStatus()
{
    db::Recordset rs = core::userConnection().execute(db::Statement("Billing..sp_Pars_Load_Master_File_Info ?").arg(m_hospNum));
    // With no row, the blocklist box and the zip code keep the empty state left by clearFields.
    if (rs.eof())
        return;
    // Any case of B marks the patient blocklisted.
    chkBlockListed->setChecked(rs.text(QStringLiteral("PatientStatus")).toUpper() == QLatin1String("B"));
    m_zipCode = rs.text(QStringLiteral("ZipCode"));  // a Null zip code is sent empty
}

void frmMasterFileRegistration::loadSenior()
{
    // The senior card flag is looked up by admission number, unlike the status, which goes by
    // hospital number.
    db::Recordset rs = core::userConnection().execute(db::Statement("BILLING..sp_BILLING_LoadSeniorInfo ?").arg(m_admissionNumber));
    if (!rs.eof())
        chkSenior->setChecked(rs.value(QStringLiteral("SeniorCitizen")).toBool());
}

void frmMasterFileRegistration::lookUp(int listingType)
{
    companions::clsCodeSearch *codes = core::g().CodeSearch;
    if (!codes)
        throw db::DbError(QStringLiteral("The code search is not available."));
    // Any listing other than address, religion or nationality targets the civil status box,
    // matching the default case below.
    QLineEdit *target = listingType == lookup::AddressListing    ? txtTown
                        : listingType == lookup::ReligionListing ? txtReligion
                        : listingType == lookup::NationalityListing ? txtNationality
                                                                     : txtCivilStatus;
    // The current text seeds the search; a cancelled or empty search leaves the box unchanged.
    if (!lookup::SearchListing(*codes, target->text(), listingType))
        return;
    switch (listingType) {
    case lookup::AddressListing:
        txtTown->setText(companions::AddressInfo::townAndProvince(codes->AddressRecord.Town, codes->AddressRecord.Province));
        break;
    case lookup::ReligionListing:
        txtReligion->setText(codes->ReligionRecord.Religion);
        break;
    case lookup::NationalityListing:
        txtNationality->setText(codes->NationalityRecord.Nationality);
        break;
    default:
        txtCivilStatus->setText(codes->CivilStatusRecord.CivilStatus);
        break;
    }
}

// The update is positional: each value's place in this list is its parameter's place after the
// hospital number, so reordering the list or the procedure's parameters shifts every field. The
// blocklist goes as B or as an empty value.
QStringList frmMasterFileRegistration::updateValues() const
{
    return {txtStreet->text(),         txtBarangay->text(),        m_zipCode,
            txtTelNum->text(),         txtBirthDate->text(),       txtSSS->text(),
            txtOccupation->text(),     txtBarangayCaptain->text(), chkBlockListed->isChecked() ? QStringLiteral("B") : QString(),
            txtSpouseName->text(),     txtSpouseAddress->text(),   txtSpouseTelNum->text(),
            txtFatherName->text(),     txtFatherAddress->text(),   txtFatherTelNum->text(),
            txtMotherName->text(),     txtMotherAddress->text(),   txtMotherTelNum->text(),
            txtEmployerName->text(),   txtEmployerAddress->text(), txtEmployerTelNum->text(),
            txtContactName->text(),    txtContactAddress->text(),  txtContactTelNum->text(),
            txtContactRelation->text(), txtEmployerTelNum->text()};
}

// One placeholder for the hospital number and one more for each value, bound in the same order;
// with 26 values the call has 27 placeholders.
db::Statement frmMasterFileRegistration::UpdateStatement(const QString &hospNum, const QStringList &values)
{
    QString sql = QStringLiteral("Patient_Data..sp_Pars_Update_Master_File_Info ?");
    for (int i = 0; i < values.size(); ++i)
        sql += QStringLiteral(",?");
    db::Statement statement(sql);
    statement.arg(hospNum);
    for (const QString &v : values)
        statement.arg(v);
    return statement;
}

void frmMasterFileRegistration::cmdSave_Click()
{
    const QString birthDate = txtBirthDate->text();
    // An empty birth date is allowed; a typed one must parse as a date.
    if (!birthDate.isEmpty() && !core::parseDate(birthDate)) {
        ui::msgBox(QStringLiteral("Birth date is invalid."), ui::Icon::None, QStringLiteral("Input validation"));
        return;
    }
    // A blocklisted patient needs an explicit Yes; any other answer stops the save.
    if (chkBlockListed->isChecked()
        && ui::msgBox(QStringLiteral("This patient was marked as BLOCKLISTED.\nIs this correct?"), ui::Buttons::YesNo,
                      ui::Icon::Critical, QStringLiteral("Verification"), 2)
               != ui::Answer::Yes)
        return;
    try {
        ui::Hourglass wait;
        db::Connection &c = core::userConnection();
        // The update runs inside a transaction gated as a master-file save, and a gate refusal
        // arrives as core::Refusal.
        core::inGatedTransaction(c, core::Save::MasterFile, [&] { c.execute(UpdateStatement(m_hospNum, updateValues())); });
    } catch (const core::Refusal &refusal) {
        // A refusal or a database error is shown and keeps the window open with the typed values.
        refusal.show();
        return;
    } catch (const db::DbError &e) {
        ui::msgBox(e.description(), ui::Icon::Critical, QStringLiteral("Error"));
        return;
    }
    ui::msgBox(QStringLiteral("Record was updated."), ui::Icon::None, QStringLiteral("Notification"));
    closeWindow();
}

void frmMasterFileRegistration::closeWindow()
{
    // Inside an MDI area the sub-window frame is closed so it does not stay behind empty;
    // otherwise the window closes itself.
    QWidget *frame = qobject_cast<QMdiSubWindow *>(parentWidget()) ? parentWidget() : this;
    frame->close();
}

} // namespace accounts
