/*
 * Runs the refund voucher window, which works in one of two modes. A search by R.V. number loads a
 * stored voucher for reprinting and saving. "New Refund" starts a voucher for the stay held in the
 * m_…Property members. The clerk picks a refund type, which sets m_letter and whether a doctor
 * applies. A doctor look-up reads a withholding rate that splits the amount into payment and tax
 * through readWithholding and showWithholding. cmdIssue_Click passes refuseSave, then issues or
 * saves inside a transaction, and print closes the window. The amount check runs when focus leaves
 * the amount for another control and when Save / Print is pressed while the amount has focus.
 */
#include "frmRefundVoucher.h"

#include "StayRecords.h"

#include "core/BillState.h"
#include "core/Globals.h"
#include "core/Numbers.h"
#include "core/Rights.h"
#include "core/TextRoutines.h"
#include "core/Transaction.h"
#include "lookup/SearchListing.h"
#include "platform/companions/Companions.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/db/DbError.h"
#include "platform/reportengine/ReportError.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"
#include "reports/ReportRoutines.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace accounts {

namespace {

// Appended to an error's text once that text's trailing periods are removed, so the message never
// ends in a double period.
const char *const kNotSaved = ". Data is not successfully saved. Please try again.";
const char *const kSearchFirst = "Please search the Refund Voucher Number first.";

// Database and report errors give their own description; any other exception gives what() read as
// UTF-8.
QString errorText(const std::exception &e)
{
    if (const auto *d = dynamic_cast<const db::DbError *>(&e))
        return d->description();
    if (const auto *r = dynamic_cast<const reportengine::ReportError *>(&e))
        return r->description();
    return QString::fromUtf8(e.what());
}

// The refusal, and that nothing was saved, said once.
QString notSavedText(const std::exception &e)
{
    // A text that already says nothing was saved is returned as it stands; otherwise "Right
    // denied." becomes "Right denied" followed by kNotSaved.
    QString text = errorText(e);
    if (text.contains(QLatin1String("Nothing was saved")))
        return text;
    while (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text + QString::fromLatin1(kNotSaved);
}

QString amountText(db::Money value) { return core::formatNumber(value, QStringLiteral("#,##0.00")); }

// An amount as the clerk typed it, to the centavo as the boxes show it; zero when it is no amount.
db::Money typedCentavos(const QLineEdit *box)
{
    // Text that typedAmount cannot read counts as zero, so callers compare against zero rather
    // than testing for failure; 10.005 rounds to 10.01 and -10.005 to -10.01.
    return core::typedAmount(box->text()).value_or(db::Money()).rounded(2, db::Rounding::HalfAwayFromZero);
}

// A maxLength of zero or less keeps the line edit's default limit.
QLineEdit *namedBox(const char *name, int maxLength = 0)
{
    auto *e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

QPushButton *namedButton(const QString &caption, const char *name)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(QString::fromLatin1(name));
    // Not auto-default, so the button does not become the one Enter presses when the window sits
    // inside a dialog.
    b->setAutoDefault(false);
    return b;
}

// Every query and save in the window goes through the current user's connection.
db::Connection &connection() { return core::g().CurrentUser->SQLConnection(); }

} // namespace

frmRefundVoucher::frmRefundVoucher(QWidget *parent)
    : QWidget(parent), m_rvNum(namedBox("txtRvNum", 12)), m_amount(namedBox("txtAmount")), m_doctor(namedBox("txtDoctor")),
      m_payment(namedBox("txtPayment")), m_withholding(namedBox("txtWithHoldingTax")), m_specification(namedBox("txtSpecification", 60)),
      m_recipient(namedBox("txtRecipient", 30)), m_relationship(namedBox("txtRelationship", 30)), m_excess(new QLabel),
      m_doctorName(new QLabel), m_typeFrame(new QGroupBox(QStringLiteral(" Refund Type (Excess In) "))),
      m_doctorFrame(new QGroupBox(QStringLiteral(" Doctor "))), m_new(namedButton(QStringLiteral("&New Refund"), "cmdNew")),
      m_search(namedButton(QStringLiteral("..."), "cmdSearch")), m_issue(namedButton(QStringLiteral("&Save / Print"), "cmdIssue")),
      m_exit(namedButton(QStringLiteral("E&xit"), "cmdExit")), m_doctorHelp(namedButton(QStringLiteral("..."), "cmdDoctorHelp"))
{
    setObjectName(QStringLiteral("frmRefundVoucher"));
    setWindowTitle(QStringLiteral("Refund Voucher"));
    m_excess->setObjectName(QStringLiteral("lblExcess"));
    m_doctorName->setObjectName(QStringLiteral("lblDoctor"));
    m_typeFrame->setObjectName(QStringLiteral("frameRefundType"));
    m_doctorFrame->setObjectName(QStringLiteral("frameDoctor"));
    // Plain text, so doctor names and amounts are never read as rich text.
    for (QWidget *w : {static_cast<QWidget *>(m_excess), static_cast<QWidget *>(m_doctorName)})
        static_cast<QLabel *>(w)->setTextFormat(Qt::PlainText);
    m_excess->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_excess->setFrameShape(QFrame::StyledPanel);
    m_doctorName->setFrameShape(QFrame::StyledPanel);
    for (QLineEdit *e : {m_amount, m_payment, m_withholding})
        e->setAlignment(Qt::AlignRight);
    // Payment and withholding are computed by showWithholding and are never typed.
    for (QLineEdit *e : {m_payment, m_withholding}) {
        e->setReadOnly(true);
        e->setEnabled(false);
    }

    auto *layout = new QVBoxLayout(this);
    auto *instruction = new QLabel(QStringLiteral(
        "Enter REFUND VOUCHER to EDIT / REPRINT. Click NEW REFUND to issue new refund, otherwise Click EXIT or Press Alt + X to Close Form."));
    instruction->setWordWrap(true);
    layout->addWidget(instruction);
    auto *top = new QGridLayout;
    auto caption = [](const char *text, QWidget *buddy) {
        auto *l = new QLabel(QString::fromLatin1(text));
        l->setBuddy(buddy);
        return l;
    };
    // A captioned row of a grid: the caption, then its field.
    auto row = [&caption](QGridLayout *grid, int r, const char *text, QWidget *field) {
        grid->addWidget(caption(text, field), r, 0);
        grid->addWidget(field, r, 1);
    };
    top->addWidget(caption("R.V. No.", m_rvNum), 0, 0);
    auto *number = new QHBoxLayout;
    number->addWidget(m_rvNum);
    number->addWidget(m_search);
    top->addLayout(number, 0, 1);
    row(top, 1, "Amount to Refund", m_amount);
    row(top, 2, "Net Hospital Bill", m_excess);
    layout->addLayout(top);

    auto *types = new QGridLayout(m_typeFrame);
    // One radio button per refund type. toggled fires both for the button turned off and for the
    // one turned on, and only the one turned on runs optRefundType_Click, so each choice runs it
    // once.
    for (int i = 0; i < RefundTypeCount; ++i) {
        m_types[i] = new QRadioButton(refundType(i).caption);
        m_types[i]->setObjectName(QStringLiteral("optRefundType(%1)").arg(i));
        types->addWidget(m_types[i], i, 0, 1, 2);
        connect(m_types[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                ui::guard([this, i] { optRefundType_Click(i); });
        });
    }
    // The description row goes under the last radio button.
    row(types, RefundTypeCount, "Description", m_specification);
    layout->addWidget(m_typeFrame);

    auto *doctor = new QGridLayout(m_doctorFrame);
    auto *code = new QHBoxLayout;
    code->addWidget(m_doctor);
    code->addWidget(m_doctorHelp);
    doctor->addWidget(caption("Doctor", m_doctor), 0, 0);
    doctor->addLayout(code, 0, 1);
    row(doctor, 1, "Name", m_doctorName);
    row(doctor, 2, "Payment", m_payment);
    row(doctor, 3, "W/ Tax", m_withholding);
    layout->addWidget(m_doctorFrame);

    auto *people = new QGridLayout;
    row(people, 0, "Recipient", m_recipient);
    row(people, 1, "Relationship", m_relationship);
    layout->addLayout(people);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_new);
    buttons->addStretch();
    buttons->addWidget(m_issue);
    buttons->addWidget(m_exit);
    layout->addLayout(buttons);

    // Opening: nothing to save yet, no type, no doctor.
    m_issue->setEnabled(false);
    // The amount stays closed until cmdNew_Click or a failed search opens it.
    m_amount->setEnabled(false);
    m_typeFrame->setEnabled(false);
    m_doctorFrame->setEnabled(false);

    // These filters catch Enter in the two code boxes and mouse presses on Save / Print.
    m_rvNum->installEventFilter(this);
    m_doctor->installEventFilter(this);
    // A click on Save / Print leaves the focus in the amount, whose check then runs first and can
    // stop the click.
    m_issue->setFocusPolicy(Qt::TabFocus);
    // Tab focus only, so a mouse press leaves focus in the amount and eventFilter can still see
    // m_amount->hasFocus().
    m_issue->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        // Leaving the amount for another control of this window (Exit excepted) checks it.
        if (old == m_amount && now && now != m_exit && isAncestorOf(now) && !m_validating)
            txtAmount_Validate();
    });
    connect(m_new, &QPushButton::clicked, this, [this] { ui::guard([this] { cmdNew_Click(); }); });
    connect(m_search, &QPushButton::clicked, this, [this] { ui::guard([this] { cmdSearch_Click(); }); });
    connect(m_doctorHelp, &QPushButton::clicked, this, [this] { ui::guard([this] { cmdDoctorHelp_Click(); }); });
    connect(m_issue, &QPushButton::clicked, this, [this] { ui::guard([this] { cmdIssue_Click(); }); });
    // Exit closes directly and runs no amount check.
    connect(m_exit, &QPushButton::clicked, this, &QWidget::close);
}

bool frmRefundVoucher::eventFilter(QObject *watched, QEvent *event)
{
    // A press or double-click on Save / Print is swallowed when the amount has focus and fails its
    // check, so clicked never fires.
    if (watched == m_issue && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        && m_amount->hasFocus() && !txtAmount_Validate())
        return true;
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter in the R.V. number searches only when the box is not blank, but it is consumed
            // either way.
            if (watched == m_rvNum) {
                if (!m_rvNum->text().trimmed().isEmpty())
                    ui::guard([this] { cmdSearch_Click(); });
                return true;
            }
            if (watched == m_doctor) {
                // Enter in the doctor box opens the doctor search, just like its "..." button.
                ui::guard([this] { cmdDoctorHelp_Click(); });
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmRefundVoucher::cmdNew_Click()
{
    // Money leaves on the bill as the law has it: not while its discount waits to be computed again.
    QString stale;
    {
        ui::Hourglass hourglass;
        // This check comes first; a non-empty refusal stops the new voucher before any field or
        // mode changes.
        stale = StaleDiscountRefusal(connection(), m_idNumProperty, QString::fromLatin1(IssuingRefundVoucher));
    }
    if (!stale.isEmpty()) {
        ui::msgBox(stale, ui::Icon::Critical, QStringLiteral("Warning"));
        return;
    }
    // The new voucher takes the stay given to the window, and its hospital bill is shown as the
    // net bill.
    m_idNum = m_idNumProperty;
    m_accountNum = m_accountProperty;
    m_hospNum = m_hospNumProperty;
    m_excess->setText(amountText(m_hospitalBill));
    // New mode is set before the counter check; an uninitialised counter closes the window anyway.
    m_newMode = true;
    bool counter = false;
    {
        ui::Hourglass hourglass;
        counter = CheckRefundVoucherCounter(connection());
    }
    if (!counter) {
        ui::msgBox(QStringLiteral("Refund Voucher Number table is not initialized.\nPlease contact your EDP Administrator."),
                   ui::Icon::Critical, QStringLiteral("Information"));
        close();
        return;
    }
    // Whose money the excess is, when a company's remittance makes part of it.
    QString remitted;
    {
        ui::Hourglass hourglass;
        // A non-empty notice is shown for information only and does not stop the voucher.
        remitted = RemittedExcessNotice(connection(), m_idNum);
    }
    if (!remitted.isEmpty())
        ui::msgBox(remitted, ui::Icon::Information, QStringLiteral("Information"));
    // "NEW" stands in the read-only number box until a save replaces it with the issued number.
    m_rvNum->setText(QStringLiteral("NEW"));
    m_rvNum->setReadOnly(true);
    m_amount->setReadOnly(false);
    m_amount->setEnabled(true);
    m_typeFrame->setEnabled(true);
    m_amount->setFocus();
    m_new->setEnabled(false);
}

void frmRefundVoucher::cmdSearch_Click()
{
    std::optional<RefundVoucher> found;
    {
        ui::Hourglass hourglass;
        found = LoadRefundVoucher(connection(), m_rvNum->text());
    }
    // When no voucher is found, the stay and account are cleared, so refuseSave refuses until the
    // clerk searches again or starts a new voucher.
    if (!found) {
        ui::msgBox(QStringLiteral("Refund Voucher Number does not exists."), ui::Icon::Information, QStringLiteral("Message"));
        m_typeFrame->setEnabled(true);
        m_amount->setReadOnly(false);
        m_issue->setEnabled(false);
        m_idNum.clear();
        m_accountNum.clear();
        return;
    }
    const RefundVoucher &v = *found;
    m_rvNum->setText(v.VoucherNum);
    m_foundNumber = v.VoucherNum;
    m_idNum = v.IDNum;
    m_hospNum = v.HospNum;
    m_accountNum = v.AccountNum;
    m_amount->setText(amountText(v.RefundAmount));
    // The net bill is shown as the negative of the refund; a refund of 1,500.00 shows -1,500.00.
    m_excess->setText(amountText(-v.RefundAmount));
    // The type's choice clears the doctor boxes before they are filled.
    m_letter = v.RefundType;
    selectOption(refundTypeOption(v.RefundType));
    m_doctor->setText(v.DoctorCode);
    m_doctorName->setText(v.DoctorName);
    // The payment is the refund less the stored tax; 5,000.00 with 500.00 withheld shows 4,500.00.
    m_payment->setText(amountText(v.RefundAmount - v.WithHoldingTax));
    m_withholding->setText(amountText(v.WithHoldingTax));
    m_recipient->setText(v.Recipient);
    m_relationship->setText(v.Relationship);
    // A found voucher keeps its type, doctor and amount; only the recipient and relationship stay
    // editable.
    m_typeFrame->setEnabled(false);
    m_doctorFrame->setEnabled(false);
    m_amount->setReadOnly(true);
    m_issue->setEnabled(true);
    m_newMode = false;
    // With no look-up marked, the amount check does not recompute the stored withholding.
    m_lookedUp = false;
}

void frmRefundVoucher::selectOption(int index)
{
    if (index >= 0) {
        // A button that is already checked is left alone, so no toggle fires and the doctor boxes
        // are not cleared.
        if (!m_types[index]->isChecked())
            m_types[index]->setChecked(true);
        return;
    }
    // Another letter: no option.
    for (QRadioButton *b : m_types) {
        // A radio button in an exclusive group cannot be unchecked while auto-exclusive is on, so
        // it is turned off around the uncheck.
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
}

void frmRefundVoucher::optRefundType_Click(int index)
{
    const RefundType &type = refundType(index);
    // Every doctor value and the rate are reset first, so a type without a doctor saves no doctor
    // or tax.
    m_doctorFrame->setEnabled(false);
    m_doctor->clear();
    m_doctorName->clear();
    m_specification->clear();
    m_payment->setText(QStringLiteral("0.00"));
    m_withholding->setText(QStringLiteral("0.00"));
    m_lookedUp = false;
    m_rate.reset();
    m_letter = type.letter;
    m_specification->setText(type.specification);
    m_doctorFrame->setEnabled(type.doctor);
    m_issue->setEnabled(true);
    if (type.doctor) {
        // A doctor type gets back the values of the last look-up, so switching types and back
        // keeps the chosen doctor and its split.
        m_doctor->setText(m_rememberedCode);
        m_doctorName->setText(m_rememberedName);
        m_payment->setText(m_rememberedPayment);
        m_withholding->setText(m_rememberedTax);
        m_lookedUp = m_rememberedLookedUp;
        m_rate = m_rememberedRate;
        m_doctor->setFocus();
    }
}

bool frmRefundVoucher::txtAmount_Validate()
{
    // Any amount above zero passes; an amount that cannot be read counts as zero and fails.
    if (typedCentavos(m_amount) > db::Money()) {
        // The withholding follows the amount once a doctor was looked up.
        if (m_lookedUp && m_doctorFrame->isEnabled())
            showWithholding();
        return true;
    }
    // m_validating stays set while the message box holds focus, so the focusChanged handler does
    // not check again.
    m_validating = true;
    ui::msgBox(QStringLiteral("Zero (0) amount is not allowed."), ui::Icon::Critical, QStringLiteral("Warning!"));
    // The amount is reset to the net bill as shown, for example "1,234.50".
    m_amount->setText(m_excess->text());
    m_amount->setFocus();
    m_validating = false;
    return false;
}

void frmRefundVoucher::cmdDoctorHelp_Click()
{
    companions::clsCodeSearch *codeSearch = core::g().CodeSearch;
    // A picked doctor shows as "DR. LAST, FIRST" and is remembered for type switches. The
    // withholding is read even when the search is cancelled or unavailable, using whatever code is
    // typed.
    if (codeSearch && lookup::SearchListing(*codeSearch, m_doctor->text(), lookup::DoctorListing)) {
        const auto &picked = codeSearch->DoctorRecord;
        m_doctor->setText(picked.ResultCode);
        m_doctorName->setText(QStringLiteral("DR. ") + picked.LastName + QStringLiteral(", ") + picked.FirstName);
        m_rememberedCode = m_doctor->text();
        m_rememberedName = m_doctorName->text();
    }
    readWithholding();
}

void frmRefundVoucher::readWithholding()
{
    {
        ui::Hourglass hourglass;
        // The look-up uses the trimmed code. With no row, or a null WithHoldTax, no rate is set,
        // which means nothing is withheld.
        const db::Recordset rs =
            connection().execute(db::Statement("Billing..spPars_SearchDoctorWithHolding ?").arg(m_doctor->text().trimmed()));
        m_rate.reset();
        if (!rs.eof() && !rs.isNull(QStringLiteral("WithHoldTax")))
            m_rate = rs.value(QStringLiteral("WithHoldTax")).toDouble();
    }
    // The look-up is marked done even without a rate, so later amount checks keep the split
    // current.
    m_lookedUp = true;
    showWithholding();
    m_rememberedRate = m_rate;
    m_rememberedLookedUp = true;
}

void frmRefundVoucher::showWithholding()
{
    // Without a rate, the payment copies the amount text exactly as typed and the tax shows 0.00.
    if (!m_rate) {
        m_payment->setText(m_amount->text());
        m_withholding->setText(QStringLiteral("0.00"));
    } else {
        const db::Money amount = typedCentavos(m_amount);
        // Otherwise the tax is computed from the rounded amount at the rate, and the payment is
        // the rest; 10,000.00 with 1,000.00 withheld pays 9,000.00.
        const db::Money withholding = core::discountOf(amount, *m_rate, db::Rounding::HalfAwayFromZero);
        m_withholding->setText(amountText(withholding));
        m_payment->setText(amountText(amount - withholding));
    }
    // Remembered so that optRefundType_Click can restore them.
    m_rememberedPayment = m_payment->text();
    m_rememberedTax = m_withholding->text();
}

bool frmRefundVoucher::SaveRefundVoucher(const RefundVoucher &voucher)
{
    try {
        ui::Hourglass hourglass;
        core::inTransaction(connection(), [&] {
            // The right is checked inside the transaction, so a right lost since the early check
            // still stops the save.
            core::RequireRight(connection(), core::Save::Voucher);
            accounts::SaveRefundVoucher(connection(), voucher, core::g().CurrentUser->employeecode());
        });
        return true;
    } catch (const core::Refusal &refusal) {
        refusal.show();
        return false;
    } catch (const std::exception &e) {
        ui::msgBox(notSavedText(e), ui::Icon::Critical, QStringLiteral("Warning"));
        return false;
    }
}

// Returns true when the save must stop. The checks run in order: the right, the stay and number,
// the amount, then the database's refusal for a new voucher.
bool frmRefundVoucher::refuseSave()
{
    if (!core::MayUserSave(core::Save::Voucher))
        return true;
    // A failed look-up leaves no admission; a found voucher is saved only under its own number.
    if (m_idNum.isEmpty()
        || (!m_newMode
            && (m_foundNumber.isEmpty() || m_rvNum->text().trimmed().compare(m_foundNumber.trimmed(), Qt::CaseInsensitive) != 0))) {
        ui::msgBox(QString::fromLatin1(kSearchFirst), ui::Icon::Information);
        return true;
    }
    if (m_newMode && typedCentavos(m_amount) <= db::Money()) {
        ui::msgBox(QStringLiteral("Zero (0) amount is not allowed."), ui::Icon::Critical, QStringLiteral("Warning!"));
        return true;
    }
    if (m_newMode) {
        // The database's rule, told before a number is taken: the bill as the law has it, and no more
        // than it owes the patient.
        QString refusal;
        {
            ui::Hourglass hourglass;
            // The rounded amount and the type letter go to the database check before any number is
            // taken.
            refusal = RefundVoucherRefusal(connection(), m_idNum, typedCentavos(m_amount), m_letter);
        }
        if (!refusal.isEmpty()) {
            ui::msgBox(refusal, ui::Icon::Critical, QStringLiteral("Warning"));
            m_amount->setFocus();
            return true;
        }
    }
    return false;
}

void frmRefundVoucher::cmdIssue_Click()
{
    if (refuseSave())
        return;
    // The split is recomputed from the amount as it now stands before it is read into the voucher.
    if (m_newMode && m_lookedUp && m_doctorFrame->isEnabled())
        showWithholding();
    RefundVoucher v;
    v.IDNum = m_idNum;
    v.HospNum = m_hospNum;
    v.RefundAmount = typedCentavos(m_amount);
    v.WithHoldingTax = typedCentavos(m_withholding);
    // Type C with tax withheld is saved as D. m_letter itself changes, so the report is printed
    // with D as well.
    if (m_letter == QLatin1String("C") && v.WithHoldingTax > db::Money())
        m_letter = QStringLiteral("D");
    v.RefundType = m_letter;
    v.DoctorCode = m_doctor->text();
    v.Recipient = m_recipient->text();
    v.Relationship = m_relationship->text();

    if (m_newMode) {
        // Number, voucher, lines and specification: all of it, or nothing.
        v.AccountNum = m_accountNum;
        try {
            ui::Hourglass hourglass;
            // The issued number replaces "NEW" in the box; on any failure other than a refusal,
            // the box shows "NEW" again.
            m_rvNum->setText(core::inTransaction(connection(), [&] {
                // The early check told the clerk at once; this one, as it saves, is what holds.
                core::RequireRight(connection(), core::Save::Voucher);
                return IssueRefundVoucher(connection(), v, m_specification->text(), core::g().CurrentUser->employeecode());
            }));
        } catch (const core::Refusal &refusal) {
            refusal.show();
            return;
        } catch (const std::exception &e) {
            m_rvNum->setText(QStringLiteral("NEW"));
            ui::msgBox(notSavedText(e), ui::Icon::Critical, QStringLiteral("Warning"));
            return;
        }
        // Leaving new mode before the signal means a handler of voucherIssued sees the voucher as
        // issued.
        m_newMode = false;
        emit voucherIssued(m_idNum);
        ui::msgBox(QStringLiteral("Data was successfully saved."), ui::Icon::Information, QStringLiteral("Information"));
    } else {
        // A found voucher keeps its own account and number.
        v.VoucherNum = m_rvNum->text();
        v.AccountNum = m_accountNum;
        // On a failed save, the number box opens again for another search.
        if (!SaveRefundVoucher(v)) {
            m_rvNum->setReadOnly(false);
            return;
        }
    }
    // Printing closes the window whether or not the report opens.
    print(m_letter, m_idNum);
}

QString frmRefundVoucher::reportFileFor(const QString &printerName)
{
    // Only an exact match of this printer name picks the other layout; the result is appended to
    // ReportsPath.
    return printerName == QLatin1String("hp LaserJet 1320") ? QStringLiteral("\\HP_RefundVoucher.rpt")
                                                              : QStringLiteral("\\RefundVoucher.rpt");
}

void frmRefundVoucher::print(const QString &letter, const QString &idNum)
{
    // The report receives the voucher number, type letter and stay.
    const QVariantList parameters{m_rvNum->text(), letter, idNum};
    try {
        reports::OpenReport(core::g().ReportsPath + reportFileFor(core::g().PrinterName), parameters);
    } catch (const std::exception &e) {
        // The voucher is saved; it is reprinted through its number.
        close();
        ui::msgBox(errorText(e), ui::Icon::Critical);
        return;
    }
    close();
    reports::ShowReport(false, QStringLiteral("Refund Voucher"), false, true);
}

// The focus moves while the window is taken apart; its check must not run on a half-gone window.
frmRefundVoucher::~frmRefundVoucher() { disconnect(qApp, &QApplication::focusChanged, this, nullptr); }

} // namespace accounts
