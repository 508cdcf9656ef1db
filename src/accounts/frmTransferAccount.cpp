/*
 * Splits a stay's bill among a primary account and up to five partition accounts. m_model holds
 * Panels[0..5], each with account, company, amounts and fee lines. On first show Form_Load reads
 * the stay, the bill totals, the saved partitions and each account's professional-fee lines into
 * the model, and showPanel and showAmounts copy it to the widgets. A partition account is checked
 * when its box loses focus or "..." is pressed, and a hospital-bill part when its box is left and
 * again on Save. Add and Remove move fee lines through the model. Save validates, checks rights
 * and a waiting discount, then writes everything in one gated transaction.
 */
#include "frmTransferAccount.h"

#include "PartitionStore.h"
#include "StayRecords.h"

#include "core/BillState.h"
#include "core/Dialogs.h"
#include "core/Globals.h"
#include "core/LoginLog.h"
#include "core/Lookups.h"
#include "core/Numbers.h"
#include "core/Rights.h"
#include "core/StayAmounts.h"
#include "core/TextRoutines.h"
#include "core/Transaction.h"
#include "grid/FlexGrid.h"
#include "lookup/clsSearch.h"
#include "platform/companions/Companions.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/companions/clsPatientSearch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/LeaveCheck.h"
#include "platform/ui/MessageBox.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace accounts {

namespace {

// Titles of partitions 1 to 5; tab index p - 1 is partition p, as cmdAdd_Click relies on.
const char *const kTabs[] = {"1st Partition", "2nd Partition", "3rd Partition", "4th Partition", "5th Partition"};

// A named line edit, read-only or typed into, as its caller chooses.
QLineEdit *box(QWidget *parent, const QString &name, bool readOnly)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(readOnly);
    return e;
}

// A typed amount to the centavo, as the clerk sees it in "0.00".
db::Money toCentavo(db::Money amount) { return amount.rounded(2, db::Rounding::HalfAwayFromZero); }

} // namespace

frmTransferAccount::frmTransferAccount(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTransferAccount"));
    setWindowTitle(QStringLiteral("Multiple Company"));
    buildUi();
    m_keys = std::make_unique<ui::KeyPreview>(this);
    m_keys->setDropApostrophe(true);
    m_keys->setEscapeAction([this] { reject(); });
    for (QLineEdit *e : findChildren<QLineEdit *>())
        m_keys->setFilter(e, [](int code) { return core::UpperCaseKey(code); });
    // In the hospital-bill boxes, keys below 32 (control keys), digits and '.' pass unchanged;
    // every other key becomes 0, so signs and letters cannot be typed.
    for (int p = 1; p < 6; ++p)
        m_keys->setFilter(txtHospital[p], [](int code) {
            if (code < 32 || (code >= '0' && code <= '9') || code == '.')
                return code;
            return 0;
        });
}

frmTransferAccount::~frmTransferAccount() = default;

// Every widget array is indexed by panel: 0 is the primary account, 1 to 5 are the partitions.
void frmTransferAccount::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(QStringLiteral("Multiple Company"), this);
    layout->addWidget(heading);

    auto *header = new QGridLayout;
    const char *const nameLabels[] = {"Last Name", "First Name", "Middle Name"};
    for (int i = 0; i < 3; ++i) {
        txtPatientName[i] = box(this, QStringLiteral("txtPatientName(%1)").arg(i), true);
        header->addWidget(new QLabel(QLatin1String(nameLabels[i]), this), 0, i * 2);
        header->addWidget(txtPatientName[i], 0, i * 2 + 1);
    }
    struct Field { QLineEdit **target; const char *name; const char *label; };
    const Field fields[] = {{&txtIDNum, "txtIDNum", "Adm. #"}, {&txtHospNum, "txtHospNum", "Hosp. #"},
                            {&txtAccountNum, "txtAccountNum", "Account #"}, {&txtAdmDate, "txtAdmDate", "Adm Date"},
                            {&txtDcrDate, "txtDcrDate", "Disch Date"}, {&txtBillingDate, "txtBillingDate", "Billing Date"},
                            {&txtHospBill, "txtHospBill", "Hosp. Bill"}, {&txtProfFee, "txtProfFee", "Prof Fee"}};
    int i = 0;
    for (const Field &f : fields) {
        *f.target = box(this, QLatin1String(f.name), true);
        // The fields sit three to a row, each label and box pair taking two columns; e.g. i = 4
        // ("Disch Date") goes to row 2, columns 2 and 3.
        header->addWidget(new QLabel(QLatin1String(f.label), this), 1 + i / 3, (i % 3) * 2);
        header->addWidget(*f.target, 1 + i / 3, (i % 3) * 2 + 1);
        ++i;
    }
    layout->addLayout(header);

    // Builds the same controls for every panel. Only the primary's hospital-bill box is read-only,
    // since its share is not typed.
    auto makePanel = [this](int p, QWidget *parent) {
        auto *grid = new QGridLayout(parent);
        txtAccount[p] = box(parent, QStringLiteral("txtAccount(%1)").arg(p), false);
        cmdBuild[p] = new QPushButton(QStringLiteral("..."), parent);
        cmdBuild[p]->setObjectName(QStringLiteral("cmdBuild(%1)").arg(p));
        txtCompany[p] = box(parent, QStringLiteral("txtCompany(%1)").arg(p), true);
        txtTotal[p] = box(parent, QStringLiteral("txtTotal(%1)").arg(p), true);
        txtHospital[p] = box(parent, QStringLiteral("txtHospital(%1)").arg(p), p == 0);
        txtTotalPF[p] = box(parent, QStringLiteral("txtTotalPF(%1)").arg(p), true);
        grdDoctor[p] = new ui::FlexGrid(parent);
        grdDoctor[p]->setObjectName(QStringLiteral("grdDoctor(%1)").arg(p));
        // Column 0 is fixed; showPanel fills columns 1 to 4 with code, description, amount and the
        // optional fourth value.
        grdDoctor[p]->setCols(5);
        grdDoctor[p]->setRows(2);
        grdDoctor[p]->setFixedRows(1);
        grdDoctor[p]->setFixedCols(1);
        grid->addWidget(txtAccount[p], 0, 0);
        grid->addWidget(cmdBuild[p], 0, 1);
        grid->addWidget(txtCompany[p], 0, 2, 1, 3);
        grid->addWidget(new QLabel(QStringLiteral("Total"), parent), 1, 0);
        grid->addWidget(txtTotal[p], 1, 1);
        grid->addWidget(new QLabel(QStringLiteral("Hosp. Bill"), parent), 1, 2);
        grid->addWidget(txtHospital[p], 1, 3);
        grid->addWidget(new QLabel(QStringLiteral("PF"), parent), 2, 2);
        grid->addWidget(txtTotalPF[p], 2, 3);
        grid->addWidget(grdDoctor[p], 3, 0, 1, 5);
        // While an account check runs, m_checking stops the focus moves it makes from starting
        // another check.
        ui::onLeave(txtAccount[p], [this, p] {
            if (!m_checking)
                txtAccount_LostFocus(p);
        });
        connect(cmdBuild[p], &QPushButton::clicked, this, [this, p] { cmdBuild_Click(p); });
    };

    auto *body = new QHBoxLayout;
    auto *primary = new QGroupBox(QStringLiteral("Primary Account (Unpartitioned Account)"), this);
    makePanel(0, primary);
    body->addWidget(primary);

    auto *buttons = new QVBoxLayout;
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    for (int p = 1; p < 6; ++p) {
        auto *page = new QWidget(SSTab1);
        makePanel(p, page);
        SSTab1->addTab(page, QLatin1String(kTabs[p - 1]));
        cmdAdd[p] = new QPushButton(QStringLiteral("Add >>"), this);
        cmdAdd[p]->setObjectName(QStringLiteral("cmdAdd(%1)").arg(p));
        cmdRemove[p] = new QPushButton(QStringLiteral("<<Remove"), this);
        cmdRemove[p]->setObjectName(QStringLiteral("cmdRemove(%1)").arg(p));
        buttons->addWidget(cmdAdd[p]);
        buttons->addWidget(cmdRemove[p]);
        connect(cmdAdd[p], &QPushButton::clicked, this, [this, p] { cmdAdd_Click(p); });
        connect(cmdRemove[p], &QPushButton::clicked, this, [this, p] { cmdRemove_Click(p); });
    }
    body->addLayout(buttons);
    body->addWidget(SSTab1);
    layout->addLayout(body);

    auto *end = new QHBoxLayout;
    end->addStretch();
    cmdAccountOK = new QPushButton(QStringLiteral("&Save"), this);
    cmdAccountOK->setObjectName(QStringLiteral("cmdAccountOK"));
    cmdAccountCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdAccountCancel->setObjectName(QStringLiteral("cmdAccountCancel"));
    cmdAccountOK->setAutoDefault(false);
    cmdAccountCancel->setAutoDefault(false);
    end->addWidget(cmdAccountOK);
    end->addWidget(cmdAccountCancel);
    layout->addLayout(end);
    connect(cmdAccountOK, &QPushButton::clicked, this, [this] { cmdAccountOK_Click(); });
    // A refused hospital-bill part keeps the focus; "&Cancel" still leaves.
    for (int p = 1; p < 6; ++p)
        new ui::LeaveCheck(txtHospital[p], [this, p] { return m_checking || txtHospital_LostFocus(p); }, {cmdAccountCancel});
    connect(cmdAccountCancel, &QPushButton::clicked, this, [this] { cmdAccountCancel_Click(); });
}

// Form_Load returns at once after its first run. The billed-stay notice is queued on a zero timer
// so that it comes after the window shows, on the first show only.
void frmTransferAccount::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    const bool first = !m_loaded;
    Form_Load();
    if (first)
        QTimer::singleShot(0, this, [this] { ui::guard([this] { core::tellBilledOnOpen(m_admissionNumber); }); });
}

void frmTransferAccount::log(const QString &remark)
{
    core::clsPatients(core::userConnection()).Update_LogFile(core::g().EmployeeCode, remark);
}

QString frmTransferAccount::primaryAccount(const QString &stayAccount) const
{
    // A self-pay stay is under the patient's own account: the hospital number.
    return stayAccount.isEmpty() ? m_hospNum : stayAccount;
}

// A numeric admission number opens an inpatient admission; anything else opens an outpatient
// visit. Answers false when the record cannot be opened, and Form_Load then skips the bill totals.
// The patient fields are filled only when a hospital number was given.
bool frmTransferAccount::openStay()
{
    companions::AccountInfo account;
    QDateTime admitted, discharged, billed;
    if (core::IsNumeric(m_admissionNumber)) {
        companions::clsAdmission *admission = admissionObject();
        if (!admission || !admission->OpenAdmission(m_admissionNumber, m_hospNum))
            return false;
        account = admission->Account;
        admitted = admission->AdmissionDate;
        discharged = admission->DischargeDate;
        billed = admission->BillingDate;
        if (!m_hospNum.isEmpty()) {
            txtHospNum->setText(admission->HospNum);
            txtPatientName[0]->setText(admission->Patient.LastName.trimmed());
            txtPatientName[1]->setText(admission->Patient.FirstName.trimmed());
            txtPatientName[2]->setText(admission->Patient.MiddleName.trimmed());
        }
    } else {
        OutPatientVisit visit;
        if (!OpenOutPatient(m_admissionNumber, visit))
            return false;
        account = visit.Account;
        admitted = visit.AdmissionDate;
        discharged = visit.DischargeDate;
        billed = visit.BillingDate;
        if (!m_hospNum.isEmpty() && core::g().PatientSearch) {
            companions::clsPatientMaster &master = core::g().PatientSearch->Patientmaster();
            master.LoadPatient(m_hospNum);
            txtHospNum->setText(master.HospNum);
            txtPatientName[0]->setText(master.LastName.trimmed());
            txtPatientName[1]->setText(master.FirstName.trimmed());
            txtPatientName[2]->setText(master.MiddleName.trimmed());
        }
    }
    // Shown as "number - company".
    txtAccountNum->setText(account.AccountNumber + QStringLiteral(" - ") + account.Company);
    txtAdmDate->setText(dateText(admitted));
    txtDcrDate->setText(dateText(discharged));
    txtBillingDate->setText(dateText(billed));
    // Panel 0 takes the stay's own account; an empty one becomes the hospital number through
    // primaryAccount.
    m_model.Panels[0].Account = primaryAccount(account.AccountNumber);
    m_model.Panels[0].Company = account.Company;
    return true;
}

void frmTransferAccount::loadBillTotals()
{
    // For client "NEKLI" the totals come from the first row of two procedures, and a procedure
    // with no row gives a default Money; other clients ask the billing object.
    if (core::g().ClientName == QLatin1String("NEKLI")) {
        auto first = [](const char *statement, const char *column, const QString &idNum) {
            db::Recordset rs = core::userConnection().execute(db::Statement(statement).arg(idNum));
            return rs.eof() ? db::Money() : rs.money(QLatin1String(column));
        };
        m_model.BillHospital = first("Billing..[sp_PARS_ComputeCompleteHospitalBill_NoDeductions] ?", "HospitalBillSummarized", m_admissionNumber);
        m_model.BillProfFee = first("Billing..[sp_PARS_ComputeConfinementMedicalFee_NoDeductions] ?", "MedicalFeeSummarized", m_admissionNumber);
    } else {
        companions::clsBilling &billing = *core::g().BillingClass;
        m_model.BillHospital = billing.clsAR.HospitalBill(m_admissionNumber);
        m_model.BillProfFee = billing.clsAR.MedicalFee(m_admissionNumber);
    }
    txtHospBill->setText(core::plainNumber(m_model.BillHospital));
    txtProfFee->setText(core::plainNumber(m_model.BillProfFee));
}

// One row holds all five partitions in numbered columns, e.g. p = 3 reads Account3,
// Account3Company, Account3Amount, HospBill3 and ProfFee3. No row leaves the panels unchanged.
void frmTransferAccount::LoadPartitions()
{
    db::Recordset rs = core::userConnection().execute(PartitionStore::LoadPartition(m_admissionNumber));
    if (rs.eof())
        return;
    for (int p = 1; p < 6; ++p) {
        PartitionPanel &panel = m_model.Panels[p];
        panel.Account = rs.text(QStringLiteral("Account%1").arg(p));
        panel.Company = rs.text(QStringLiteral("Account%1Company").arg(p));
        panel.Total = rs.money(QStringLiteral("Account%1Amount").arg(p));
        panel.HospBill = rs.money(QStringLiteral("HospBill%1").arg(p));
        panel.ProfFee = rs.money(QStringLiteral("ProfFee%1").arg(p));
    }
}

// Covers the primary too. A panel without an account is skipped. A panel whose query returns no
// rows keeps its earlier heading and lines.
void frmTransferAccount::LoadPartitionFees()
{
    for (int p = 0; p < 6; ++p) {
        PartitionPanel &panel = m_model.Panels[p];
        if (panel.Account.trimmed().isEmpty())
            continue;
        db::Recordset rs = core::userConnection().execute(PartitionStore::LoadProfessionalFees(m_admissionNumber, panel.Account));
        if (rs.eof())
            continue;
        // The heading is an empty fixed-column title, then up to four field names joined by '|';
        // showPanel uses it as the grid's format string.
        QStringList heading{QString()};
        for (int c = 0; c < rs.fieldCount() && c < 4; ++c)
            heading << rs.fieldName(c);
        panel.Heading = heading.join(QLatin1Char('|'));
        panel.Lines.clear();
        for (; !rs.eof(); rs.moveNext()) {
            FeeLine line;
            // Fields are read by position: code, description, amount and, when present, a fourth
            // value.
            line.Code = ui::gridText(rs.value(0));
            line.Description = ui::gridText(rs.value(1));
            line.Amount = rs.money(2);
            line.Extra = rs.fieldCount() > 3 ? ui::gridText(rs.value(3)) : QString();
            panel.Lines.append(line);
        }
    }
}

void frmTransferAccount::Form_Load()
{
    if (m_loaded)
        return;
    // Set before loading, so a load that fails is not tried again on a later show.
    m_loaded = true;
    ui::Hourglass wait;
    try {
        log(QStringLiteral("Open Partition Account;"));
        SSTab1->setCurrentIndex(0);
        txtIDNum->setText(m_admissionNumber);
        if (openStay())
            loadBillTotals();
        LoadPartitions();
        LoadPartitionFees();
    } catch (const db::DbError &e) {
        // A database error ends the loading with a message, but the model is still recomputed and
        // shown with whatever was read.
        ui::msgBox(e.description(), ui::Icon::Critical, QStringLiteral("Error"));
    }
    m_model.recomputePrimary();
    for (int p = 0; p < 6; ++p)
        showPanel(p);
    for (int p = 1; p < 6; ++p) {
        const bool hasAccount = !m_model.Panels[p].Account.trimmed().isEmpty();
        // Add and Remove are enabled only for partitions that already have an account.
        setButtons(p, hasAccount);
        // A partition's hospital-bill part is typed once it has an account.
        txtHospital[p]->setReadOnly(!hasAccount);
    }
    // The primary's account, "..." button and company are disabled; its account comes from the
    // stay.
    txtAccount[0]->setEnabled(false);
    cmdBuild[0]->setEnabled(false);
    txtCompany[0]->setEnabled(false);
}

void frmTransferAccount::showPanel(int p)
{
    const PartitionPanel &panel = m_model.Panels[p];
    txtAccount[p]->setText(panel.Account);
    txtCompany[p]->setText(panel.Company);
    ui::FlexGrid *grid = grdDoctor[p];
    // There is always at least one data row under the heading; e.g. three lines give four rows,
    // and no lines give two.
    grid->setRows(1 + std::max<int>(1, int(panel.Lines.size())));
    grid->Clear();
    grid->setFormatString(panel.Heading);
    for (int i = 0; i < panel.Lines.size(); ++i) {
        const FeeLine &line = panel.Lines[i];
        grid->setTextMatrix(i + 1, 1, line.Code);
        grid->setTextMatrix(i + 1, 2, line.Description);
        grid->setTextMatrix(i + 1, 3, core::plainNumber(line.Amount));
        grid->setTextMatrix(i + 1, 4, line.Extra);
    }
    // Redraws the amounts of all six panels, because moving a line changes both the primary and
    // the partition.
    showAmounts();
}

void frmTransferAccount::showAmounts()
{
    for (int p = 0; p < 6; ++p) {
        const PartitionPanel &panel = m_model.Panels[p];
        txtTotal[p]->setText(core::plainNumber(panel.Total));
        txtHospital[p]->setText(core::plainNumber(panel.HospBill));
        txtTotalPF[p]->setText(core::plainNumber(panel.ProfFee));
    }
}

void frmTransferAccount::setButtons(int partition, bool on)
{
    cmdAdd[partition]->setEnabled(on);
    cmdRemove[partition]->setEnabled(on);
}

// Drops the account from both model and boxes and sends the focus back to the account box; Add and
// Remove stay disabled.
void frmTransferAccount::refuseAccount(int p)
{
    m_model.Panels[p].Account.clear();
    m_model.Panels[p].Company.clear();
    txtAccount[p]->clear();
    txtCompany[p]->clear();
    txtAccount[p]->setFocus();
}

// Enables Add and Remove, unlocks the hospital-bill part and moves the focus there.
void frmTransferAccount::acceptAccount(int p)
{
    setButtons(p, true);
    txtHospital[p]->setReadOnly(false);
    txtHospital[p]->setFocus();
}

void frmTransferAccount::txtAccount_LostFocus(int p)
{
    if (p < 1 || p > 5)
        return;
    // Add and Remove are switched off before the check; only acceptAccount turns them on again.
    m_checking = true;
    setButtons(p, false);
    core::Globals &g = core::g();
    const QString text = txtAccount[p]->text();
    try {
        // An empty box is refused unless "..." asked to browse all companies.
        if (text.isEmpty() && !g.BrowseAllCompanies) {
            refuseAccount(p);
        } else if (!g.BrowseAllCompanies && core::IsNumeric(text)) {
            // A numeric code is taken only when it is the patient's own hospital number; e.g. with
            // hospital # "12345", typing "12345" is accepted and "999" refused. No company name is
            // set then.
            if (text.trimmed() == txtHospNum->text().trimmed()) {
                m_model.Panels[p].Account = text;
                acceptAccount(p);
            } else {
                refuseAccount(p);
            }
        } else {
            lookup::clsSearch &search = lookup::BillingSearch(*g.BillingClass);
            // Browsing searches with an empty text; the browse flag is reset right after, whatever
            // the search found.
            const bool found = search.SearchCompany(g.BrowseAllCompanies ? QString() : text);
            g.BrowseAllCompanies = false;
            if (found) {
                m_model.Panels[p].Account = search.CompanyCode();
                m_model.Panels[p].Company = search.CompanyName();
                txtAccount[p]->setText(search.CompanyCode());
                txtCompany[p]->setText(search.CompanyName());
                // A found company is shown either way, but an inactive one is then refused with a
                // message.
                if (core::IsAccountActive(search.CompanyCode())) {
                    acceptAccount(p);
                } else {
                    ui::msgBox(QStringLiteral("Transfer to an INACTIVE ACCOUNT is not allowed."), ui::Icon::Information, QStringLiteral("Message"));
                    refuseAccount(p);
                }
            } else {
                refuseAccount(p);
                ui::msgBox(QStringLiteral("Account Code does not exist..."), ui::Icon::Critical);
                txtAccount[p]->setFocus();
            }
        }
    } catch (const db::DbError &e) {
        // A database error also resets the browse flag and refuses the account.
        g.BrowseAllCompanies = false;
        refuseAccount(p);
        ui::msgBox(e.description(), ui::Icon::Critical, QStringLiteral("Error"));
    }
    m_checking = false;
}

// Answers whether the focus may leave. Panel 0 or any index outside 1 to 5 always may.
bool frmTransferAccount::txtHospital_LostFocus(int p)
{
    if (p < 1 || p > 5)
        return true;
    const QString text = txtHospital[p]->text();
    // An empty box counts as zero; text that cannot be read as an amount, or a negative amount, is
    // refused.
    const std::optional<db::Money> typed = text.trimmed().isEmpty() ? db::Money() : core::typedAmount(text);
    if (!typed || typed->isNegative()) {
        ui::msgBox(QStringLiteral("Please check the amount entered!"), ui::Icon::Critical);
        txtHospital[p]->setFocus();
        return false;
    }
    const db::Money before = m_model.Panels[p].HospBill;
    // Rounded to the centavo first, e.g. 100.005 becomes 100.01. If the model then reports an
    // over-bill, the earlier part is put back and the focus stays.
    m_model.setHospBill(p, toCentavo(*typed));
    if (const auto refusal = m_model.overBill()) {
        m_model.setHospBill(p, before);
        ui::msgBox(refusal->text, refusal->critical ? ui::Icon::Critical : ui::Icon::Information, refusal->title);
        txtHospital[p]->setFocus();
        return false;
    }
    showAmounts();
    return true;
}

void frmTransferAccount::cmdBuild_Click(int p)
{
    if (p < 1 || p > 5)
        return;
    // The browse flag makes the check list all companies instead of using the typed code.
    core::g().BrowseAllCompanies = true;
    txtAccount_LostFocus(p);
}

void frmTransferAccount::cmdAdd_Click(int p)
{
    log(QStringLiteral("Click Add;"));
    // The partition's tab is shown first, so the clerk sees where the line goes.
    if (SSTab1->currentIndex() != p - 1)
        SSTab1->setCurrentIndex(p - 1);
    const int line = grdDoctor[0]->Row() - 1;
    const QList<FeeLine> &lines = m_model.Panels[0].Lines;
    if (line < 0 || line >= lines.size() || lines[line].Description.isEmpty())
        return;
    const QString answer = ui::inputBox(QStringLiteral("Amount To Transfer"), QStringLiteral("Professional Fee"),
                                        core::plainNumber(lines[line].Amount));
    const std::optional<db::Money> amount = core::typedAmount(answer);
    // A cancelled input box or text that cannot be read as an amount moves nothing.
    if (!amount)
        return;
    // A refused move shows the model's message and redraws nothing.
    if (const auto refusal = m_model.addLine(p, line, toCentavo(*amount))) {
        ui::msgBox(refusal->text, ui::Icon::Critical, refusal->title);
        return;
    }
    showPanel(0);
    showPanel(p);
}

void frmTransferAccount::cmdRemove_Click(int p)
{
    log(QStringLiteral("Click Remove;"));
    // Like Add, but the line is taken from the partition's own grid.
    const int line = grdDoctor[p]->Row() - 1;
    const QList<FeeLine> &lines = m_model.Panels[p].Lines;
    if (line < 0 || line >= lines.size() || lines[line].Description.isEmpty())
        return;
    m_model.removeLine(p, line);
    showPanel(0);
    showPanel(p);
}

bool frmTransferAccount::SavePartitions()
{
    ui::Hourglass wait;
    PartitionSlots parts;
    // All six panels are copied, the primary included, into the slots that are saved.
    for (int p = 0; p < 6; ++p) {
        parts[p].Account = m_model.Panels[p].Account;
        parts[p].Total = m_model.Panels[p].Total;
        parts[p].HospBill = m_model.Panels[p].HospBill;
        parts[p].ProfFee = m_model.Panels[p].ProfFee;
    }
    const QString employee = core::g().EmployeeCode;
    const bool nekli = core::g().ClientName == QLatin1String("NEKLI");
    db::Connection &c = core::userConnection();
    try {
        core::inGatedTransaction(c, core::Save::PartitionAccount, [&] {
            // The split's primary is the account the stay is under now, whatever it was when the
            // window opened.
            if (const std::optional<core::StayAccount> now = core::stayAccount(c, m_admissionNumber))
                parts[0].Account = primaryAccount(now->number);
            // Writes the partition row, then each partition's fee lines with a code, the amounts
            // and both the partition and primary accounts.
            c.execute(PartitionStore::SavePartition(m_admissionNumber, parts, employee));
            for (int p = 1; p < 6; ++p) {
                for (const FeeLine &line : m_model.Panels[p].Lines) {
                    const QString code = line.Code.trimmed();
                    if (code.isEmpty())
                        continue;
                    if (nekli) {
                        // For client "NEKLI" each item's revenue ID is also looked up and passed
                        // along; an item with no row passes an empty ID.
                        db::Recordset rs = c.execute(PartitionStore::RevenueOfItem(code, m_admissionNumber));
                        const QString revenue = rs.eof() ? QString() : rs.text(QStringLiteral("RevenueID"));
                        c.execute(PartitionStore::UpdateAccountProfessionalFeesNEK(m_admissionNumber, code, parts[p].Account,
                                                                                    parts[0].Account, line.Amount, employee, revenue));
                    } else {
                        c.execute(PartitionStore::UpdateAccountProfessionalFees(m_admissionNumber, code, parts[p].Account,
                                                                                 parts[0].Account, line.Amount, employee));
                    }
                }
            }
            // Recomputed last, after every fee line is written, still inside the transaction.
            c.execute(PartitionStore::Recompute(m_admissionNumber));
        });
    } catch (const db::DbError &) {
        // A database error only answers false; the caller shows the message. Any other exception
        // goes on up.
        return false;
    }
    return true;
}

void frmTransferAccount::cmdAccountOK_Click()
{
    // What is typed in a hospital-bill box counts even when the focus never left it.
    for (int p = 1; p < 6; ++p)
        if (txtHospital[p]->text() != core::plainNumber(m_model.Panels[p].HospBill) && !txtHospital_LostFocus(p))
            return;
    // Each check below returns with the dialog still open: model validation, save rights, waiting
    // discount, then the save itself.
    if (const auto refusal = m_model.validate()) {
        ui::msgBox(refusal->text, refusal->critical ? ui::Icon::Critical : ui::Icon::Information, refusal->title);
        return;
    }
    try {
        if (!core::MayUserSave(core::Save::PartitionAccount))
            return;
    } catch (const db::DbError &e) {
        ui::msgBox(e.description(), ui::Icon::Critical, QStringLiteral("Error"));
        return;
    }
    // The companies are given the bill as the law has it: not while its discount waits to be
    // computed again.
    bool companies = false;
    // True when any partition has a non-zero total, hospital-bill part or professional fee; only
    // then is the waiting discount checked.
    for (int p = 1; p < 6; ++p)
        companies = companies || !m_model.Panels[p].Total.isZero() || !m_model.Panels[p].HospBill.isZero()
                    || !m_model.Panels[p].ProfFee.isZero();
    if (companies) {
        const QString stale =
            StaleDiscountRefusal(core::userConnection(), m_admissionNumber, QStringLiteral("dividing the bill among its accounts"));
        if (!stale.isEmpty()) {
            ui::msgBox(stale, ui::Icon::Critical);
            return;
        }
    }
    if (!SavePartitions()) {
        ui::msgBox(QStringLiteral("There was a problem while saving the data... "), ui::Buttons::OKCancel, ui::Icon::Information);
        return;
    }
    try {
        log(QStringLiteral("Click Save ") + txtIDNum->text() + QLatin1Char(';'));
    } catch (const db::DbError &) {
        // the partition is saved; a remark that cannot be written does not undo it
    }
    // Reached only after a successful save; accept() then closes through done().
    ui::msgBox(QStringLiteral("Account successfully transferred... "), ui::Buttons::OKCancel, ui::Icon::Information);
    accept();
}

void frmTransferAccount::cmdAccountCancel_Click()
{
    // reject() goes through done(), which also logs the close.
    log(QStringLiteral("Click Cancel;"));
    reject();
}

// Every way out passes through here, so m_closed writes the close remark once; a remark that
// cannot be written does not stop the close.
void frmTransferAccount::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        try {
            log(QStringLiteral("Close Partition Account;"));
        } catch (const db::DbError &) {
        }
    }
    QDialog::done(result);
}

} // namespace accounts
