// The in-patient screen's HBPS, Close/Open Account and Request for Payment tabs: what they load,
// the account settings' save, the entry fields of the account tabs and the VIP marker's blinking.

#include "frmInPatient.h"

#include "stay/StayRoutines.h"

#include "core/BillState.h"
#include "core/Globals.h"
#include "core/LoginLog.h"
#include "core/Numbers.h"
#include "core/Rights.h"
#include "core/StayAmounts.h"
#include "core/TextRoutines.h"
#include "core/Transaction.h"
#include "lookup/clsSearch.h"
#include "platform/companions/Companions.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/companions/clsPatientSearch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/LeaveCheck.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QSignalBlocker>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

namespace inpatient {

namespace {

// The 34 cost centres of the Close/Open Account tab (every setting box but cash basis, the
// promissory note and the optional PhilHealth computation).
const char *const kCostCentres[] = {
    "chkLB", "chkRTS", "chkXR", "chkUS", "chkCT", "chkPT", "chkPH", "chkCS", "chkNursery", "chkDR", "chkNuclear",
    "chkER", "chkICU", "chkDiet", "chkAudio", "chkHS", "chkDI", "chkMammo", "chkEndo", "chk3D", "chkBrachy", "chkChemo",
    "chkLinac", "chkECG", "chkOR", "chkMinorOR", "chkRadiation", "chkMRI", "chkPICU", "chkWC", "chkEye", "chkCCU",
    "chkNurse", "chkOxygen",
};

// The order in which the tab's loading sets its boxes: cash basis first, so that its click (which
// gives every cost centre its opposite) runs before each cost centre takes its own flag.
const char *const kLoadOrder[] = {
    "chkCashBasis", "chkPH", "chkCT", "chkLB", "chkDR", "chkNuclear", "chkER", "chkICU", "chkPICU", "chkDiet", "chkAudio",
    "chkNursery", "chkPT", "chkCS", "chkUS", "chkXR", "chkRTS", "chkHS", "chkDI", "chkMammo", "chkEndo", "chk3D",
    "chkBrachy", "chkChemo", "chkLinac", "chkECG", "chkOptionalMedicare", "chkPromisory", "chkOR", "chkMinorOR",
    "chkRadiation", "chkMRI", "chkPHICOptional", "chkWC", "chkEye", "chkCCU", "chkNurse", "chkOxygen",
};

// The account tabs' fields select their text on entry.
class FieldEvents : public QObject {
public:
    // Parented to the form passed in, so Qt deletes the filter together with it.
    explicit FieldEvents(QObject *owner) : QObject(owner) {}

    // The box is both watched and remembered; only remembered boxes get the select-all, so this
    // filter does nothing on other objects it happens to watch.
    void selectAllOnEntry(QLineEdit *box)
    {
        box->installEventFilter(this);
        m_selectAll.append(box);
    }

    // On focus-in the select-all is queued with zero delay, so it runs after the line edit has
    // finished handling the focus change and the key or click behind it, which would otherwise
    // place the cursor and drop the selection; with the box as context object, the call is dropped
    // if the box is gone by then.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            if (auto *box = qobject_cast<QLineEdit *>(watched); box && m_selectAll.contains(box))
                QTimer::singleShot(0, box, [box] { core::SelectAllText(box); });
        }
        // Never consumes an event: every focus, key and mouse event still reaches the box.
        return false;
    }

private:
    QList<QLineEdit *> m_selectAll;
};

// Parent and object name are set at creation; the name is how the form finds the button later,
// e.g. onClicked("cmdSave", ...) or control<QPushButton>("cmdPrint").
QPushButton *addButton(QWidget *parent, const char *name, const char *caption)
{
    auto *b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Labels start empty and are filled later by name, e.g. lblNoticeDate in loadPaymentRequestTab.
QLabel *addLabel(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

// ---- building ----------------------------------------------------------------------------------

void frmInPatient::buildAccountTabs(QWidget *hbps, QWidget *account, QWidget *payment)
{
    // HBPS: the notice, the order, the billing, the operation, diagnosis, fees and remarks.
    {
        // Installed directly on the HBPS page: three columns, frames in rows 0 to 2 and the button
        // row in row 3.
        auto *g = new QGridLayout(hbps);
        auto frame = [&](const char *caption, int row, int col, int colSpan = 1) {
            auto *f = new QGroupBox(QString::fromLatin1(caption), hbps);
            g->addWidget(f, row, col, 1, colSpan);
            return f;
        };
        // Returns the frame's vertical layout so more widgets can follow the labels, as the
        // operation frame does with its text box.
        auto labels = [&](QGroupBox *f, std::initializer_list<const char *> names) {
            auto *v = new QVBoxLayout(f);
            for (const char *n : names)
                v->addWidget(addLabel(f, n));
            return v;
        };
        labels(frame("Notice", 0, 0), {"lblNoticeDate", "lblNoticeTime", "lblNoticeNurse"});
        labels(frame("Ordered", 0, 1), {"lblOrderedDate", "lblOrderedTime"});
        labels(frame("Billed", 0, 2), {"lblBilledDate", "lblBilledTime", "lblBilledUpTo"});
        QVBoxLayout *operation = labels(frame("Operation Information", 1, 0), {"lblOperationDate"});
        // The layout's parentWidget() is the Operation Information frame, so the box sits in that
        // frame under the date label.
        operation->addWidget(addBox(operation->parentWidget(), QStringLiteral("txtOperation"), true));
        QGroupBox *diagnosis = frame("Medical Diagnosis", 1, 1);
        (new QVBoxLayout(diagnosis))->addWidget(addBox(diagnosis, QStringLiteral("txtDiag"), true));
        QGroupBox *fees = frame("Medical Fees", 1, 2);
        (new QVBoxLayout(fees))->addWidget(addBox(fees, QStringLiteral("txtDoctorFees"), true));
        QGroupBox *remarks = frame("Remarks", 2, 0, 3);
        auto *remarksBox = new QTextEdit(remarks);
        remarksBox->setObjectName(QStringLiteral("txtRemarks"));
        // Read-only: on this tab the remarks are shown, not edited.
        remarksBox->setReadOnly(true);
        (new QVBoxLayout(remarks))->addWidget(remarksBox);
        auto *buttons = new QHBoxLayout;
        buttons->addWidget(addButton(hbps, "cmdUpdateBilled", "Update Billed Info"));
        // The stretch keeps Update Billed Info on the left and pushes Print, Revoke and Cancel to
        // the right.
        buttons->addStretch(1);
        buttons->addWidget(addButton(hbps, "cmdPrint", "&Print"));
        buttons->addWidget(addButton(hbps, "cmdRevoke", "Revo&ke"));
        buttons->addWidget(addButton(hbps, "cmdCancelHBPS", "&Cancel"));
        g->addLayout(buttons, 3, 0, 1, 3);
    }
    // Close/Open Account: the approver, the PhilHealth exclusion and the save, below the settings.
    {
        // Expects the page to carry a QGridLayout already holding the settings; the note and the
        // approver row are added to it.
        auto *g = qobject_cast<QGridLayout *>(account->layout());
        auto *note = new QLabel(QStringLiteral("This option closes the patient's account.  Additional charges will not be processed by the "
                                               "profit centers except for Oxygen and Apparatus. In case of special arrangement, just "
                                               "indicate if patient is OK to avail of the hospital's services and facilities by "
                                               "<checking> the options below or <unchecking> it if not."),
                                account);
        // Plain text, so that <checking> and <unchecking> show literally instead of being read as
        // HTML tags.
        note->setTextFormat(Qt::PlainText);
        note->setWordWrap(true);
        // Beside the settings, under the credit fields, where the tab has room for it.
        QLayoutItem *credit = g->itemAtPosition(0, 3);
        if (auto *fields = credit ? qobject_cast<QGridLayout *>(credit->layout()) : nullptr)
            fields->addWidget(note, fields->rowCount(), 0, 1, 2);
        else
            g->addWidget(note, 13, 0, 1, 4);
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("Approved By"), account));
        row->addWidget(addBox(account, QStringLiteral("txtApproved(0)"), false));
        // Stretch factor 2 gives the approver's name twice the spare width of the code.
        row->addWidget(addBox(account, QStringLiteral("txtApproved(1)"), false), 2);
        QPushButton *find = addButton(account, "cmdFind", "...");
        find->setMaximumWidth(30);
        row->addWidget(find);
        auto *phic = new QCheckBox(QStringLiteral("Exclude PHIC (Summary of Accounts)"), account);
        // No flag property is set here; loadAccountTab gives a box with an empty flag the
        // patient's isPHIC value, and its toggles are written at once by chkPHICOptional_Click
        // rather than by Save.
        phic->setObjectName(QStringLiteral("chkPHICOptional"));
        row->addWidget(phic);
        row->addStretch(1);
        row->addWidget(addButton(account, "cmdSave", "&Save"));
        // Row 14 sits below row 13, the note's fallback place, so the two never overlap.
        g->addLayout(row, 14, 0, 1, 4);
    }
    // Request for Payment: the account figures above the letter kinds, the buttons below.
    {
        // Expects the page to carry a vertical layout already holding the letter kinds.
        auto *v = qobject_cast<QVBoxLayout *>(payment->layout());
        auto *figures = new QGroupBox(QStringLiteral("ACCOUNT INFORMATION"), payment);
        addCaptionedBoxes(new QGridLayout(figures), figures,
                          {{"Hospital Bill:", "txtHospitalBill"},
                           {"Medical Fee:", "txtMedicalFee"},
                           {"Total Payment:", "txtDeposit"},
                           {"Net Hospital:", "txtNetHospital"},
                           {"For Deposit:", "txtForDeposit", false}});
        // Index 0 puts the figures above everything already in the layout.
        v->insertWidget(0, figures);
        auto *buttons = new QHBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(addButton(payment, "cmdVerify", "Ver&ify"));
        buttons->addWidget(addButton(payment, "cmdRequestForPayment", "&Print"));
        buttons->addWidget(addButton(payment, "cmdCancelRequestForPament", "&Cancel"));
        // Inserted before the layout's last item, which stays at the bottom below the buttons.
        v->insertLayout(v->count() - 1, buttons);
    }
}

void frmInPatient::wireAccountFields()
{
    // Requires the form to own a ui::KeyPreview child before this runs.
    auto *keys = findChild<ui::KeyPreview *>();
    keys->setUpperCase(true);
    // Every key in these four boxes goes through txtCheck_KeyPress, and the filter returns the
    // code as that call leaves it; txtCheck itself is not among the four.
    for (const char *name : {"txtCard", "txtLOA", "txtCreditLimit", "txtForDeposit"})
        keys->setFilter(box(QString::fromLatin1(name)), [](int code) {
            txtCheck_KeyPress(code);
            return code;
        });

    // The running credit limit: the admission's credit line plus the check, card and LOA amounts.
    for (const char *name : {"txtCheck", "txtCard", "txtLOA"})
        connect(box(QString::fromLatin1(name)), &QLineEdit::textChanged, this, [this] {
            ui::guard([this] {
                auto typed = [this](const char *name) {
                    // Text that gives no amount counts as zero; each amount is rounded to two
                    // places, with halves going away from zero.
                    return core::typedAmount(box(QString::fromLatin1(name))->text()).value_or(db::Money()).rounded(2, db::Rounding::HalfAwayFromZero);
                };
                // Example: a base credit of 10000, a check of 1500.255 (rounded to 1500.26), a
                // card of 250 and an LOA of 0 give 11750.26.
                const db::Money sum = core::ToCurrency(BaseCreditLimit) + typed("txtCheck") + typed("txtCard") + typed("txtLOA");
                box(QStringLiteral("txtCreditLimit"))->setText(core::plainNumber(sum));
            });
        });

    // One filter serves all five boxes and lives as long as the form does.
    auto *events = new FieldEvents(this);
    for (const char *name : {"txtCreditLimit", "txtForDeposit", "txtRemark", "txtApproved(0)", "txtApproved(1)"})
        events->selectAllOnEntry(box(QString::fromLatin1(name)));
    // Leaving either approver box runs the same lookup, because txtApproved_Validate ignores the
    // index and always reads the code box.
    for (int i = 0; i < 2; ++i)
        ui::onLeave(box(QStringLiteral("txtApproved(%1)").arg(i)), [this, i] { txtApproved_Validate(i); });

    // The original room: editable, validated on leaving, with its search button.
    QLineEdit *originalRoom = box(QStringLiteral("txtOriginalRoom"));
    // Made editable here; the leave check below validates whatever the clerk types.
    originalRoom->setReadOnly(false);
    new ui::LeaveCheck(originalRoom, [this] { return txtOriginalRoom_Validate(); });
    // Only when the box sits in a grid: it is lifted out of its cell and put back, in the same
    // cell and spans, beside a search button.
    if (auto *header = qobject_cast<QGridLayout *>(originalRoom->parentWidget()->layout())) {
        int row = 0, col = 0, rowSpan = 0, colSpan = 0;
        header->getItemPosition(header->indexOf(originalRoom), &row, &col, &rowSpan, &colSpan);
        // Removed before being re-added, so the box belongs to one layout only.
        header->removeWidget(originalRoom);
        auto *pair = new QHBoxLayout;
        pair->setSpacing(1);
        pair->addWidget(originalRoom, 1);
        auto *search = addButton(originalRoom->parentWidget(), "cmdSearch", "...");
        // NoFocus keeps a click on the button from taking focus away from the box.
        search->setFocusPolicy(Qt::NoFocus);
        search->setMaximumWidth(24);
        pair->addWidget(search);
        header->addLayout(pair, row, col, rowSpan, colSpan);
        connect(search, &QPushButton::clicked, this, [originalRoom] {
            originalRoom->setFocus(Qt::OtherFocusReason);
            // A synthetic Tab makes the box pass focus on as a real Tab would, which runs its
            // leave check and so the room validation.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QApplication::sendEvent(originalRoom, &tab);
        });
    }

    auto *loaDate = control<ui::DatePicker>(QStringLiteral("dtpLOADate"));
    // The LOA date is checked each time the picker loses focus.
    ui::onLeave(loaDate, [this] { dtpLOADate_LostFocus(); });

    // toggled also fires when code calls setChecked, so when loadAccountTab sets chkCashBasis,
    // chkCashBasis_Click runs before the cost centres take their own values.
    connect(control<QCheckBox>(QStringLiteral("chkCashBasis")), &QCheckBox::toggled, this,
            [this] { ui::guard([this] { chkCashBasis_Click(); }); });
    connect(control<QCheckBox>(QStringLiteral("chkLOADate")), &QCheckBox::toggled, this,
            [this] { ui::guard([this] { chkLOADate_Click(); }); });
    connect(control<QCheckBox>(QStringLiteral("chkPHICOptional")), &QCheckBox::toggled, this, [this] {
        // The tab's loading shows the stored value; only the clerk's own change writes.
        if (!m_loadingAccountTab)
            ui::guard([this] { chkPHICOptional_Click(); });
    });
    onClicked("cmdSave", &frmInPatient::cmdSave_Click);
    onClicked("cmdFind", &frmInPatient::cmdFind_Click);
    wireHbpsButtons();
    onClicked("cmdUpdateBilled", &frmInPatient::cmdUpdateBilled_Click);
    onClicked("cmdRequestForPayment", &frmInPatient::cmdRequestForPayment_Click);
    onClicked("cmdCancelRequestForPament", &frmInPatient::cmdCancelRequestForPament_Click);
    onClicked("cmdVerify", &frmInPatient::cmdVerify_Click);
    onClicked("cmdTransfer", &frmInPatient::cmdTransfer_Click);

    // Created, named and connected here but not started in this file; each tick moves the VIP
    // label one colour step on, so the four steps take one second.
    auto *timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("timerB"));
    timer->setInterval(250);
    // A failing step stops the blinking rather than repeating its message.
    connect(timer, &QTimer::timeout, this, [this, timer] {
        if (!ui::guard([this] { timerB_Timer(); }))
            timer->stop();
    });
}

// ---- loading the tabs --------------------------------------------------------------------------

void frmInPatient::loadHbpsTab()
{
    appendRemark(QStringLiteral("Click HPBS Tab;"));
    const bool found = loadDischargeOrder("Billing..sp_billing_SearchNurseDischargeOrder_New ?", [this](const db::Recordset &rs) {
        // The sheet's status decides the buttons; a status of no kind known leaves them as they were.
        if (!rs.isNull(QStringLiteral("RecordStatus"))) {
            auto *print = control<QPushButton>(QStringLiteral("cmdPrint"));
            auto *revoke = control<QPushButton>(QStringLiteral("cmdRevoke"));
            const QString status = rs.text(QStringLiteral("RecordStatus"));
            // A null RecordStatus skips this block and leaves the buttons as they were, whereas an
            // empty one disables both, as R, S and F do.
            if (status.isEmpty() || status == QLatin1String("R") || status == QLatin1String("S") || status == QLatin1String("F")) {
                print->setEnabled(false);
                revoke->setEnabled(false);
            } else if (status == QLatin1String("P")) {
                print->setEnabled(true);
                // Revoking stays the right of those who hold it.
                revoke->setEnabled(core::MayOpen(core::Opening::RevokeHbpsButton));
            }
        }
        stay::ShowDischargeOrder(*this, rs, true);
    });
    // Without a sheet the screen goes back to the first tab.
    if (!found)
        ShowTab(0);
}

void frmInPatient::loadAccountTab()
{
    appendRemark(QStringLiteral("Click Close/Open Account Tab;"));
    // The patient row is read before the right check, so the query runs even when the tab is then
    // refused.
    db::Recordset patient = core::userConnection().execute(
        db::Statement("Select * from Patient_Data..tbPatient where IDNum = ?").arg(box(QStringLiteral("txtIDNum"))->text().trimmed()));
    // Any non-zero isPHIC counts, so a stored 2 also ticks the box; a missing row or a null value
    // leaves it clear.
    const bool excludePhic = !patient.eof() && !patient.isNull(QStringLiteral("isPHIC")) && patient.value(QStringLiteral("isPHIC")).toInt() != 0;
    if (!core::HasUserRight(core::Opening::AccountTab)) {
        ui::msgBox(QStringLiteral("Sorry you are not allowed to open/close patient's account!"), ui::Icon::Information);
        // A clerk without the right is sent back to the first tab.
        ShowTab(0);
        return;
    }
    box(QStringLiteral("txtCheck"))->setFocus();
    box(QStringLiteral("txtRemark"))->setText(AdmissionRemarks);
    // Set while the boxes are filled, so chkPHICOptional's toggle handler writes nothing;
    // chkCashBasis's handler is not gated by it and still runs.
    m_loadingAccountTab = true;
    for (const char *name : kLoadOrder) {
        auto *check = control<QCheckBox>(QString::fromLatin1(name));
        const QString flag = check->property("flag").toString();
        // A box with an empty flag property, as on chkPHICOptional, takes the patient's isPHIC;
        // every other box takes its stored setting through accountSetting.
        check->setChecked(flag.isEmpty() ? excludePhic : accountSetting(flag));
    }
    m_loadingAccountTab = false;
    // The LOA date picker takes a date only while its box is ticked, whatever the display left.
    chkLOADate_Click();
}

void frmInPatient::loadPaymentRequestTab()
{
    appendRemark(QStringLiteral("Click Request for Payment Tab;"));
    if (!core::HasUserRight(core::Opening::PaymentRequestTab)) {
        ui::msgBox(QStringLiteral("Sorry you are not allowed to process this option"), ui::Icon::Information);
        // Unlike the other tabs, a refusal here does not switch back to the first tab.
        return;
    }
    ui::Hourglass busy;
    // Passing true also presets For Deposit to the whole bill before payments.
    showPaymentRequestFigures(true);
    auto *noticeDate = control<QLabel>(QStringLiteral("lblNoticeDate"));
    // Cleared first, so a stay with no discharge sheet shows no date rather than the last one
    // shown.
    noticeDate->clear();
    db::Recordset rs = core::userConnection().execute(db::Statement("Billing..sp_billing_SearchNurseDischargeOrder ?").arg(m_idNum));
    if (!rs.eof())
        noticeDate->setText(stay::storedDateText(rs, QStringLiteral("NoticeDate"), QStringLiteral("MM/dd/yyyy")));
}

void frmInPatient::showPaymentRequestFigures(bool presetDeposit)
{
    // The stay's figures from its one routine over the ledger: the hospital bill and the medical fee
    // each after its discounts, VAT exemption, PhilHealth and HMO credits and before payments; the
    // payments on both parts. Net Hospital, the bill before payments, less the payments is what the
    // stay owes.
    const core::StayAmounts a = core::stayAmounts(core::userConnection(), m_idNum);
    // Example: a hospital part due 8000 with 2000 paid and a professional part due 3000 with 500
    // paid give a medical fee of 3500, a hospital bill of 10000 and payments of 2500.
    const db::Money medicalFee = a.professional.due + a.professional.payment;
    const db::Money hospitalBill = a.hospital.due + a.hospital.payment;
    const db::Money payments = a.hospital.payment + a.professional.payment;
    auto show = [this](const char *name, db::Money value) { box(QString::fromLatin1(name))->setText(core::formatNumber(value, QStringLiteral("0.00"))); };
    // All payments come off the hospital bill shown: in the example 10000 - 2500 = 7500, while the
    // medical fee stays at 3500, so together the two boxes, 11000, show what the stay still owes.
    show("txtHospitalBill", hospitalBill - payments);
    show("txtMedicalFee", medicalFee);
    show("txtDeposit", payments);
    // In the example 13500, the total before any payment.
    show("txtNetHospital", hospitalBill + medicalFee);
    // The print passes false, which keeps the amount the clerk typed in For Deposit.
    if (presetDeposit)
        show("txtForDeposit", hospitalBill + medicalFee);
}

// ---- Close/Open Account --------------------------------------------------------------------------

void frmInPatient::cmdSave_Click()
{
    QLineEdit *creditLimit = box(QStringLiteral("txtCreditLimit"));
    appendRemark(QStringLiteral("Click Save(Close/Open Account Tab) ") + creditLimit->text() + QStringLiteral(";"));
    // The credit limit goes to the database as a number: any other text is refused here.
    const std::optional<QString> credit = core::numericText(creditLimit->text());
    const std::optional<db::Money> creditAmount = credit ? db::Money::parse(*credit) : std::nullopt;
    if (!creditAmount) {
        ui::msgBox(QStringLiteral("Please enter a valid credit limit."), ui::Icon::Information);
        creditLimit->setFocus();
        return;
    }
    ui::Hourglass busy;
    // A partially checked box counts as ticked for the flags sent.
    auto checked = [this](const char *name) { return control<QCheckBox>(QString::fromLatin1(name))->checkState() != Qt::Unchecked; };
    // The LOA date is sent only while its box is fully checked; otherwise an empty string goes in
    // its place.
    const QString loaDate = control<QCheckBox>(QStringLiteral("chkLOADate"))->checkState() == Qt::Checked
                                ? core::formatDate(control<ui::DatePicker>(QStringLiteral("dtpLOADate"))->date().startOfDay(),
                                                   QStringLiteral("mm/dd/yyyy"))
                                : QString();

    // The settings in memory take the boxes' values before the statement runs.
    bool cashBasis = false;
    // Cash basis is derived from the cost centres, not read from its own box: a single cost centre
    // left clear makes it 1. Example: all 34 ticked but chkOxygen gives 1 even with chkCashBasis
    // clear.
    for (const char *name : kCostCentres)
        if (!checked(name))
            cashBasis = true;
    // Settings are matched to boxes through each box's flag property, exactly and
    // case-sensitively; a setting that no box carries keeps its value, and if several boxes carry
    // it the last one found wins.
    for (auto &[flag, value] : AccountSettingFlags) {
        if (flag == QLatin1String("cashbasis")) {
            value = cashBasis;
            continue;
        }
        for (QCheckBox *check : findChildren<QCheckBox *>())
            if (check->property("flag").toString() == flag)
                value = check->checkState() != Qt::Unchecked;
    }
    // Because they are set before the save, these in-memory values stay changed even when the save
    // below is refused or fails.
    AdmissionRemarks = box(QStringLiteral("txtRemark"))->text();

    QString remark = AdmissionRemarks;
    // Every single quote in the remark is stored as a backtick, e.g. O'Neil becomes O`Neil.
    remark.replace(QLatin1Char('\''), QLatin1Char('`'));
    auto flag = [&](const char *name) { return checked(name) ? 1 : 0; };
    auto amount = [this](const char *name) { return core::leadingNumber(box(QString::fromLatin1(name))->text()); };
    // 46 placeholders: the ID, then 45 values bound below in the procedure's parameter order. A
    // new parameter needs the repeat count and the chain changed together; chkPHICOptional is not
    // among the values.
    db::Statement save(QStringLiteral("Billing..sp_BILLING_CloseOpenAccount ?, ") + QStringLiteral("?, ").repeated(44) + QStringLiteral("?"));
    save.arg(m_idNum)
        .num(flag("chkLB")).num(flag("chkRTS")).num(flag("chkXR")).num(flag("chkUS")).num(flag("chkCT")).num(flag("chkPT"))
        .arg(remark)
        .num(*creditAmount)
        .arg(box(QStringLiteral("txtApproved(0)"))->text())
        .num(flag("chkPH")).num(flag("chkCS")).num(cashBasis ? 1 : 0).num(flag("chkNursery")).num(flag("chkPromisory"))
        .num(flag("chkDR")).num(flag("chkNuclear")).num(flag("chkER")).num(flag("chkICU")).num(flag("chkDiet"))
        .num(flag("chkAudio")).num(flag("chkHS")).num(flag("chkDI"))
        .arg(core::userEmployeeCode())
        .num(flag("chkOptionalMedicare"))
        .num(amount("txtCheck")).num(amount("txtCard")).num(amount("txtLOA"))
        .num(flag("chkMammo")).num(flag("chkEndo")).num(flag("chk3D")).num(flag("chkBrachy")).num(flag("chkChemo"))
        .num(flag("chkLinac")).num(flag("chkECG")).num(flag("chkOR")).num(flag("chkMinorOR")).num(flag("chkRadiation"))
        .num(flag("chkMRI")).num(flag("chkPICU")).num(flag("chkWC")).num(flag("chkEye")).num(flag("chkCCU"))
        .arg(loaDate)
        .num(flag("chkNurse")).num(flag("chkOxygen"));
    try {
        core::inTransaction(core::userConnection(), [&] {
            // The right is checked inside the transaction before the statement runs, so a refusal
            // stops the statement.
            core::RequireRight(core::userConnection(), core::Save::AccountSettings);
            core::userConnection().execute(save);
        });
    } catch (const core::Refusal &refusal) {
        // The hourglass is restored before any message, so the cursor is normal while the message
        // shows.
        busy.restore();
        refusal.show();
        return;
    } catch (const db::DbError &e) {
        busy.restore();
        // A closed bill keeps what its papers print (the remarks, the credit limit): refused in the
        // database, said as every closed bill's save says it.
        if (e.description().contains(core::billedMessage()))
            core::billedRefusal().show();
        else
            ui::msgBox(e.description(), ui::Icon::Critical);
        return;
    }
    busy.restore();
    ui::msgBox(QStringLiteral("Data successfully saved!"), ui::Icon::Information);
    // Only a successful save returns to the first tab; a refused or failed one stays on this tab.
    ShowTab(0);
}

void frmInPatient::chkCashBasis_Click()
{
    // Ticking cash basis clears all 34 cost centres and clearing it ticks them all; a partially
    // checked box counts as ticked and so clears them.
    const bool open = control<QCheckBox>(QStringLiteral("chkCashBasis"))->checkState() == Qt::Unchecked;
    for (const char *name : kCostCentres)
        control<QCheckBox>(QString::fromLatin1(name))->setChecked(open);
}

void frmInPatient::chkLOADate_Click()
{
    // Only a fully checked box enables the picker; a partially checked one leaves it disabled.
    control<ui::DatePicker>(QStringLiteral("dtpLOADate"))->setEnabled(control<QCheckBox>(QStringLiteral("chkLOADate"))->checkState() == Qt::Checked);
}

void frmInPatient::chkPHICOptional_Click()
{
    auto *phic = control<QCheckBox>(QStringLiteral("chkPHICOptional"));
    // The box's value as the visit's box stores it: 0 cleared, 1 ticked (2 greyed).
    const Qt::CheckState state = phic->checkState();
    const int value = state == Qt::Checked ? 1 : state == Qt::PartiallyChecked ? 2 : 0;
    db::Connection &c = core::userConnection();
    try {
        // Written at once in its own gated transaction, apart from Save, which does not send this
        // value.
        core::inGatedTransaction(c, core::Save::AccountSettings, [&] {
            c.execute(db::Statement("Update Patient_Data..tbPatient set isPHIC = ? where IDNum = ?")
                          .arg(QString::number(value))
                          .arg(box(QStringLiteral("txtIDNum"))->text().trimmed()));
        });
    } catch (const core::Refusal &refusal) {
        // Nothing written: the box shows what is stored.
        const QSignalBlocker quiet(phic);
        // The QSignalBlocker keeps this reversal from firing toggled and running the write again;
        // the box takes the opposite of its new state. A database error is not caught here and
        // goes on to the caller's ui::guard, with the box left as clicked.
        phic->setCheckState(state == Qt::Unchecked ? Qt::Checked : Qt::Unchecked);
        refusal.show();
    }
}

void frmInPatient::cmdFind_Click()
{
    QLineEdit *code = box(QStringLiteral("txtApproved(0)"));
    code->setFocus(Qt::OtherFocusReason);
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    // The synthetic Tab moves focus on from the code box, so its leave handler runs the approver
    // lookup just as a real Tab would.
    QApplication::sendEvent(code, &tab);
}

// ---- entry fields ------------------------------------------------------------------------------

void frmInPatient::txtApproved_Validate(int)
{
    companions::clsBilling *billing = core::g().BillingClass;
    // Without the billing component the lookup cannot run, and the error is thrown to the caller.
    if (!billing)
        throw db::DbError(QStringLiteral("The billing component is not connected."));
    lookup::clsSearch &search = lookup::BillingSearch(*billing);
    QLineEdit *code = box(QStringLiteral("txtApproved(0)"));
    QLineEdit *name = box(QStringLiteral("txtApproved(1)"));
    // A code that is found fills both boxes with the stored code and name; a code that is not
    // found clears both, with no message.
    if (search.SearchApprovedBy(code->text().trimmed())) {
        code->setText(search.ApprovedBy());
        name->setText(search.ApproveByName());
    } else {
        code->clear();
        name->clear();
    }
}

bool frmInPatient::txtOriginalRoom_Validate()
{
    companions::clsPatientSearch *search = core::g().PatientSearch;
    if (!search)
        throw db::DbError(QStringLiteral("The patient-search component is not connected."));
    QLineEdit *room = box(QStringLiteral("txtOriginalRoom"));
    // An unknown room leaves the text as typed and returns false to the leave check; a known one
    // is replaced by the room the search returns.
    if (!search->validateroom(room->text().trimmed()))
        return false;
    room->setText(search->Room());
    return true;
}

void frmInPatient::dtpLOADate_LostFocus()
{
    auto *picker = control<ui::DatePicker>(QStringLiteral("dtpLOADate"));
    const std::optional<QDateTime> admitted = core::parseDate(box(QStringLiteral("txtAdmDate"))->text().trimmed());
    // Nothing happens when the admission date cannot be parsed or the LOA date is on or after it,
    // so a date equal to the admission day passes.
    if (!admitted || picker->date() >= admitted->date())
        return;
    ui::msgBox(QStringLiteral("Invalid LOA Date. It should be greater than Admission Date."), ui::Icon::Information, QStringLiteral("WARNING!"));
    // The refocus is queued so it applies after the focus change under way, which would otherwise
    // take focus straight back out of the picker.
    QTimer::singleShot(0, picker, [picker] { picker->setFocus(Qt::OtherFocusReason); });
}

void frmInPatient::timerB_Timer()
{
    QLabel *vip = mainVipLabel();
    // Without a VIP label the tick does nothing.
    if (!vip)
        return;
    static const QColor steps[] = {QColor(255, 192, 192), QColor(255, 0, 0), QColor(192, 0, 0), QColor(128, 0, 0)};
    const QColor now = vip->palette().color(QPalette::Window);
    QColor next = steps[0];
    // Finds the current colour among the four and moves to the next, wrapping from step 3 to step
    // 0; a colour not among them, as on the first tick, starts at step 0.
    for (int i = 0; i < 4; ++i)
        if (now == steps[i])
            next = steps[(i + 1) % 4];
    QPalette p = vip->palette();
    p.setColor(QPalette::Window, next);
    // A label paints no background by default; auto-fill makes its Window colour show.
    vip->setAutoFillBackground(true);
    vip->setPalette(p);
}

} // namespace inpatient
