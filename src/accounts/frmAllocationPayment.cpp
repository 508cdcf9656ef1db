/*
 * A dialog that posts a deposit amount to one admission's bill. It works either as an allocation
 * of a remitted deposit or, when the form type is "A", as an adjustment or correction. The m_
 * fields that Form_Load reads must be set before the dialog is first shown. Form_Load fills the
 * read-only boxes and reads the hospital bill and professional fee from the billing component. The
 * amount is checked when focus leaves its box and again on Save. cmdSave_Click builds the ledger
 * lines with allocationLines and writes them, with the receivable update, in one transaction that
 * first checks the right, a stale discount and the deposit left.
 */
#include "frmAllocationPayment.h"

#include "Allocation.h"
#include "StayRecords.h"
#include "platform/ui/ColumnWidths.h"
#include "platform/ui/LeaveCheck.h"

#include "core/BillState.h"
#include "core/Globals.h"
#include "core/Numbers.h"
#include "core/Rights.h"
#include "core/TextRoutines.h"
#include "core/Transaction.h"
#include "platform/companions/Companions.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/MessageBox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace accounts {

namespace {

// These are the starting titles; Form_Load switches all three title texts to kCorrection for form
// type "A".
const QString kAllocation = QStringLiteral("Allocation of Deposit");
const QString kCorrection = QStringLiteral("Adjustment/Correction");

// The dialog refuses the amount: more than what is left of the deposit now.
struct OverRemittance {};

// Shared by the check against the remittance box and the recheck inside the transaction, so the
// clerk sees the same message either way.
void tellOverRemittance()
{
    ui::msgBox(QStringLiteral("Total amount entered is greater than remaining remittance.\nPlease edit the amount before proceeding."),
               ui::Icon::Information, QStringLiteral("Information"));
}

} // namespace

frmAllocationPayment::frmAllocationPayment(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAllocationPayment"));
    setWindowTitle(kAllocation);
    auto *layout = new QVBoxLayout(this);
    lblTitle = new QLabel(kAllocation, this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont big = lblTitle->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    lblTitle->setFont(big);
    lblSTitle = new QLabel(kAllocation, this);
    lblSTitle->setObjectName(QStringLiteral("lblSTitle"));
    lblSTitle->hide();  // the title's shadow
    layout->addWidget(lblTitle);

    // Every box built here is read-only; txtAmount is the only editable box.
    auto box = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        ui::showStartOfText(*e);
        return e;
    };
    auto addRow = [this](QGridLayout *grid, int row, const QString &label, QLineEdit *e) {
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(e, row, 1);
    };

    auto *receipt = new QGroupBox(QStringLiteral(" Official Receipt Information "), this);
    auto *receiptGrid = new QGridLayout(receipt);
    txtDocNum = box("txtDocNum");
    txtCheckNum = box("txtCheckNum");
    addRow(receiptGrid, 0, QStringLiteral("Document #"), txtDocNum);
    addRow(receiptGrid, 1, QStringLiteral("Check #"), txtCheckNum);
    layout->addWidget(receipt);

    auto *admission = new QGroupBox(QStringLiteral(" Admission Information "), this);
    auto *admissionGrid = new QGridLayout(admission);
    txtIDNum = box("txtIDNum");
    txtHospNum = box("txtHospNum");
    txtAccount = box("txtAccount");
    txtPatientName = box("txtPatientName");
    txtAdmDate = box("txtAdmDate");
    txtPaymentCode = box("txtPaymentCode");
    txtRemittance = box("txtRemittance");
    txtHospBill = box("txtHospBill");
    txtProfFee = box("txtProfFee");
    const std::pair<const char *, QLineEdit *> rows[] = {
        {"Admission #", txtIDNum},     {"Hosp. #", txtHospNum},          {"Account #", txtAccount},
        {"Patient's Name", txtPatientName}, {"Adm. Date", txtAdmDate},   {"Payment Code", txtPaymentCode},
        {"Remittance", txtRemittance}, {"Hosp. Bill", txtHospBill},      {"Prof. Fee", txtProfFee}};
    // Rows are laid out in the order of the array, one grid row each.
    int row = 0;
    for (const auto &[label, e] : rows)
        addRow(admissionGrid, row++, QLatin1String(label), e);
    layout->addWidget(admission);

    fraDeposit = new QGroupBox(QStringLiteral("Deposit"), this);
    fraDeposit->setObjectName(QStringLiteral("fraDeposit"));
    auto *depositGrid = new QGridLayout(fraDeposit);
    txtAmount = new QLineEdit(this);
    txtAmount->setObjectName(QStringLiteral("txtAmount"));
    txtAmount->setAlignment(Qt::AlignRight);
    addRow(depositGrid, 0, QStringLiteral("Amount"), txtAmount);
    layout->addWidget(fraDeposit);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    const char *const captions[] = {"&Save   ", "&Cancel  "};
    for (int i = 0; i < 2; ++i) {
        cmdOptions[i] = new QPushButton(QLatin1String(captions[i]), this);
        // The object names follow a control-array pattern: cmdOptions(0) is Save and cmdOptions(1)
        // is Cancel.
        cmdOptions[i]->setObjectName(QStringLiteral("cmdOptions(%1)").arg(i));
        cmdOptions[i]->setAutoDefault(false);
        buttons->addWidget(cmdOptions[i]);
    }
    layout->addLayout(buttons);
    connect(cmdOptions[0], &QPushButton::clicked, this, [this] { ui::guard([this] { cmdSave_Click(); }); });
    // Cancel closes the dialog without writing anything.
    connect(cmdOptions[1], &QPushButton::clicked, this, &QDialog::reject);

    new ui::LeaveCheck(txtAmount, [this] { return txtAmount_Validate(); });
    m_keys = std::make_unique<ui::KeyPreview>(this);
    m_keys->setDropApostrophe(true);
    // Only the line edits that exist at this point get the upper-casing filter, so any box added
    // later must be created before this loop.
    for (QLineEdit *e : findChildren<QLineEdit *>())
        m_keys->setFilter(e, [](int code) { return core::UpperCaseKey(code); });
}

frmAllocationPayment::~frmAllocationPayment() = default;

void frmAllocationPayment::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Form_Load runs once, at the first show rather than in the constructor, so m_ fields set
    // after construction are seen. Later shows do not reload.
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
}

void frmAllocationPayment::Form_Load()
{
    txtHospNum->setText(m_hospNum);
    txtIDNum->setText(m_admissionNumber);
    txtAccount->setText(m_accountNum);
    txtPatientName->setText(m_pxName);
    txtPaymentCode->setText(QStringLiteral("RECEIVABLE"));
    txtRemittance->setText(m_remittance);
    txtCheckNum->setText(m_checkNum);
    txtDocNum->setText(m_docNum);
    txtAdmDate->setText(m_admDate);
    txtAmount->clear();
    db::Money hospitalBill, professionalFee;
    // If the billing component is missing or a read throws, the error is shown and both amounts
    // stay default Money.
    try {
        companions::clsBilling *billing = core::g().BillingClass;
        if (!billing)
            throw db::DbError(QStringLiteral("The billing component is not connected."));
        hospitalBill = billing->clsAR.HospitalBill(m_admissionNumber);
        professionalFee = billing->clsAR.MedicalFee(m_admissionNumber);
    } catch (const db::DbError &e) {
        ui::msgBox(e.description(), ui::Icon::Critical, QStringLiteral("Error"));
    }
    txtHospBill->setText(core::formatNumber(hospitalBill, QStringLiteral("0.00")));
    txtProfFee->setText(core::formatNumber(professionalFee, QStringLiteral("0.00")));
    // The balance is read back from the formatted texts: 1000.00 and 250.50 give 1250.50.
    m_receivableBalance = core::ToCurrency(txtHospBill->text()) + core::ToCurrency(txtProfFee->text());
    // Only "A" selects the correction title; any other form type, the empty one included, is an
    // allocation.
    const QString title = m_formType == QLatin1String("A") ? kCorrection : kAllocation;
    lblTitle->setText(title);
    lblSTitle->setText(title);
    setWindowTitle(title);
    fraDeposit->setEnabled(true);
    txtAmount->setFocus();
}

// When tell is false the amount is still refused, only silently. Zero passes this check; only a
// non-amount or a negative amount is refused.
bool frmAllocationPayment::amountAcceptable(const QString &text, bool tell)
{
    const std::optional<db::Money> amount = core::typedAmount(text);
    if (!amount) {
        if (tell)
            ui::msgBox(QStringLiteral("Please enter a valid amount!"), ui::Icon::Information, QStringLiteral("Warning"));
        return false;
    }
    if (amount->isNegative()) {
        if (tell)
            ui::msgBox(QStringLiteral("Please enter positive amount only."), ui::Icon::Information);
        return false;
    }
    return true;
}

bool frmAllocationPayment::txtAmount_Validate()
{
    const QString text = txtAmount->text();
    // An empty box passes the leaving check; Save refuses it instead.
    if (text.trimmed().isEmpty())
        return true;
    if (!amountAcceptable(text, true)) {
        m_refused = true;
        // The refused text is remembered so Save does not repeat the message for the same text. If
        // the clerk edits the text, the message shows again.
        m_refusedText = text;
        return false;
    }
    m_refused = false;
    // Reformats an accepted amount to two decimals, so "1500" becomes "1500.00".
    txtAmount->setText(core::formatNumber(*core::typedAmount(text), QStringLiteral("0.00")));
    return true;
}

void frmAllocationPayment::backToAmount()
{
    // Focus is returned only when the box is enabled.
    if (txtAmount->isEnabled())
        txtAmount->setFocus();
}

void frmAllocationPayment::cmdSave_Click()
{
    const QString text = txtAmount->text();
    if (text.trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Please Enter amount!"), ui::Icon::Information);
        backToAmount();
        return;
    }
    // An amount the leaving check refused is not sent (told once).
    if (!amountAcceptable(text, !(m_refused && m_refusedText == text))) {
        backToAmount();
        return;
    }
    txtAmount->setText(core::formatNumber(*core::typedAmount(text), QStringLiteral("0.00")));
    // The remittance box is a first check against what the window was given. Corrections skip both
    // this check and the database recheck.
    const bool allocation = m_formType != QLatin1String("A");
    if (allocation && core::ToCurrency(txtAmount->text()) > core::ToCurrency(txtRemittance->text())) {
        tellOverRemittance();
        backToAmount();
        return;
    }

    // Built from the reformatted amount text and the boxes as shown.
    AllocationInput input;
    input.formType = m_formType;
    input.admissionNumber = m_admissionNumber;
    input.hospNum = m_hospNum;
    input.amountText = txtAmount->text();
    input.employeeCode = core::userEmployeeCode();
    input.companyId = m_companyId;
    input.orNumber = txtDocNum->text();
    input.receivableBalance = m_receivableBalance;
    input.account = txtAccount->text();
    const auto lines = allocationLines(input);

    db::Connection &c = core::userConnection();
    try {
        core::inTransaction(c, [&] {
            // The allocation posts lines to the bill's ledger: the right to post them, asked as it saves.
            core::RequireRight(c, core::Save::UpdateBill);
            // The bill is paid as the law has it: not while a discount of it is stale.
            if (allocation) {
                // A refusal thrown here undoes the transaction; its worded text is shown through
                // Refusal::show.
                const QString stale = StaleDiscountRefusal(c, m_admissionNumber, QStringLiteral("allocating a payment"));
                if (!stale.isEmpty())
                    throw core::Refusal(stale, QString(), ui::Icon::Critical);
            }
            // Another clerk may have drawn on the deposit since the list was read.
            if (allocation) {
                // A deposit the database returns nothing for counts as nothing left, so any amount
                // above default Money is refused.
                const std::optional<db::Money> left = remainingDeposit(c, input.orNumber);
                if (core::ToCurrency(input.amountText) > left.value_or(db::Money()))
                    throw OverRemittance{};
            }
            // The allocation lines are written before the receivable update, both inside the same
            // transaction.
            for (const AllocationLine &line : lines)
                c.execute(allocationLineStatement(line));
            c.execute(receivableUpdateStatement(m_admissionNumber, input.employeeCode));
        });
    } catch (const core::Refusal &refusal) {
        refusal.show();
        return;
    } catch (const OverRemittance &) {
        tellOverRemittance();
        backToAmount();
        return;
    } catch (const db::DbError &e) {
        ui::msgBox(e.description(), ui::Icon::Critical, QStringLiteral("Error"));
        return;
    }
    // The dialog closes with accept only after the transaction has completed.
    ui::msgBox(QStringLiteral("Data has been successfully saved!"), ui::Icon::Information, QStringLiteral("Notification"));
    accept();
}

} // namespace accounts
