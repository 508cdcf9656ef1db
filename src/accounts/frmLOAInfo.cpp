/*
 * Shows and saves the LOA details of one admission. Header boxes are filled from member values,
 * and the approval number, receiver, informed and received date-times, amount, covered status and
 * remarks can be edited. On the first show, Form_Load resets every field to today, now, 0.00 and
 * Covered, then overlays the stored record, if there is one. Save checks the amount, writes
 * through one stored procedure inside a gated transaction, and reloads the record. Database errors
 * on save come back from SaveData as false with their description, while a core::Refusal reaches
 * cmdSave_Click and is shown there.
 */
#include "frmLOAInfo.h"

#include "core/Globals.h"
#include "core/BillState.h"
#include "core/Rights.h"
#include "core/Numbers.h"
#include "core/TextRoutines.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DatePicker.h"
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
#include <QTimeEdit>
#include <QVBoxLayout>

namespace accounts {

namespace {

// Makes a named line edit, optionally read-only. The header boxes use read-only; the editable
// fields do not.
QLineEdit *box(QWidget *parent, const char *name, bool readOnly = false)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(readOnly);
    return e;
}

// Turns a stored value into a date-time. A missing or null value gives an invalid date-time, a
// string goes through core::parseDate with failure giving invalid, and anything else is converted
// directly. Callers read invalid as "not on record".
QDateTime stored(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QDateTime();
    if (v.typeId() == QMetaType::QString)
        return core::parseDate(v.toString()).value_or(QDateTime());
    return v.toDateTime();
}

} // namespace

frmLOAInfo::frmLOAInfo(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLOAInfo"));
    setWindowTitle(QStringLiteral("LOA Information"));
    auto *layout = new QVBoxLayout(this);
    auto *header = new QGridLayout;
    txtIDNum = box(this, "txtIDNum", true);
    txtHospNum = box(this, "txtHospNum", true);
    txtPatientName = box(this, "txtPatientName", true);
    txtAccountNum = box(this, "txtAccountNum", true);
    txtAccountName = box(this, "txtAccountName", true);
    header->addWidget(new QLabel(QStringLiteral("Adm #"), this), 0, 0);
    header->addWidget(txtIDNum, 0, 1);
    header->addWidget(new QLabel(QStringLiteral("Hosp #"), this), 0, 2);
    header->addWidget(txtHospNum, 0, 3);
    header->addWidget(new QLabel(QStringLiteral("Patient Name"), this), 1, 0);
    header->addWidget(txtPatientName, 1, 1, 1, 3);
    header->addWidget(new QLabel(QStringLiteral("Account #"), this), 2, 0);
    header->addWidget(txtAccountNum, 2, 1);
    header->addWidget(txtAccountName, 2, 2, 1, 2);
    layout->addLayout(header);

    auto *fields = new QGridLayout;
    txtApprovalNum = box(this, "txtApprovalNum");
    txtReceiver = box(this, "txtReceiver");
    txtLOAAmount = box(this, "txtLOAAmount");
    txtLOAAmount->setAlignment(Qt::AlignRight);
    txtRemarks = box(this, "txtRemarks");
    // Each moment is edited as a date picker plus a separate time edit. dateTimeText joins the
    // pair when saving.
    dtpDateInformed = new ui::DatePicker(QStringLiteral("dtpDateInformed"), this);
    dtpDateReceived = new ui::DatePicker(QStringLiteral("dtpDateReceived"), this);
    dtpTimeInformed = new QTimeEdit(this);
    dtpTimeInformed->setObjectName(QStringLiteral("dtpTimeInformed"));
    dtpTimeReceived = new QTimeEdit(this);
    dtpTimeReceived->setObjectName(QStringLiteral("dtpTimeReceived"));
    for (QTimeEdit *t : {dtpTimeInformed, dtpTimeReceived})
        t->setDisplayFormat(QStringLiteral("h:mm:ss AP"));
    int row = 0;
    // The lambda captures row by reference and advances it, which places each label and field on
    // the next grid row. The status group takes row 7 across both columns, and Remarks lands on
    // row 8.
    auto add = [&](const char *label, QWidget *w) {
        fields->addWidget(new QLabel(QLatin1String(label), this), row, 0);
        fields->addWidget(w, row++, 1);
    };
    add("Approval #", txtApprovalNum);
    add("Receiver", txtReceiver);
    add("Date Informed", dtpDateInformed);
    add("Time Informed", dtpTimeInformed);
    add("Date Received", dtpDateReceived);
    add("Time Received", dtpTimeReceived);
    add("LOA Amount", txtLOAAmount);
    auto *status = new QGroupBox(QStringLiteral("LOA Status"), this);
    auto *statusLayout = new QHBoxLayout(status);
    optCovered = new QRadioButton(QStringLiteral("Covered"), status);
    optCovered->setObjectName(QStringLiteral("optCovered"));
    optUncovered = new QRadioButton(QStringLiteral("Uncovered"), status);
    optUncovered->setObjectName(QStringLiteral("optUncovered"));
    statusLayout->addWidget(optCovered);
    statusLayout->addWidget(optUncovered);
    fields->addWidget(status, row++, 0, 1, 2);
    add("Remarks", txtRemarks);
    layout->addLayout(fields);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    for (QPushButton *b : {cmdSave, cmdClose}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(cmdSave, &QPushButton::clicked, this, [this] { ui::guard([this] { cmdSave_Click(); }); });
    // Close rejects at once, discarding anything not yet saved.
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

void frmLOAInfo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // m_loaded limits Form_Load to the first show, so hiding and showing the dialog again keeps
    // edits in the boxes.
    if (!m_loaded) {
        m_loaded = true;
        ui::guard([this] { Form_Load(); });
    }
}

void frmLOAInfo::Form_Load()
{
    txtIDNum->setText(m_idNum);
    txtHospNum->setText(m_hospNum);
    txtPatientName->setText(m_patientName);
    txtAccountNum->setText(m_accountNum);
    txtAccountName->setText(m_accountName);
    // The defaults are set before the load, so they remain when there is no record or the load
    // fails.
    ClearAll();
    LoadInfo();
}

void frmLOAInfo::ClearAll()
{
    txtApprovalNum->clear();
    txtReceiver->clear();
    txtRemarks->clear();
    const QDateTime now = QDateTime::currentDateTime();
    dtpDateInformed->setDate(now.date());
    dtpDateReceived->setDate(now.date());
    dtpTimeInformed->setTime(now.time());
    dtpTimeReceived->setTime(now.time());
    txtLOAAmount->setText(QStringLiteral("0.00"));
    optCovered->setChecked(true);
}

void frmLOAInfo::LoadInfo()
{
    db::Recordset rs;
    try {
        // The admission number is trimmed for the look-up. A database error shows its description
        // and leaves the defaults in place.
        rs = core::userConnection().execute(db::Statement("Billing..Billing_LoadLOAInfo ?").arg(txtIDNum->text().trimmed()));
    } catch (const db::DbError &e) {
        ui::msgBox(e.description(), ui::Icon::Critical, QStringLiteral("Error"));
        return;
    }
    if (rs.eof())
        return;
    txtApprovalNum->setText(rs.text(QStringLiteral("ApprovalNo")));
    txtReceiver->setText(rs.text(QStringLiteral("LOAReceiver")));
    txtRemarks->setText(rs.text(QStringLiteral("LOARemarks")));
    // A date not on record shows today and now.
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime informed = stored(rs.value(QStringLiteral("LOADateInformed")));
    const QDateTime received = stored(rs.value(QStringLiteral("LOADateReceived")));
    dtpDateInformed->setDate(informed.isValid() ? informed.date() : now.date());
    dtpTimeInformed->setTime(informed.isValid() ? informed.time() : now.time());
    dtpDateReceived->setDate(received.isValid() ? received.date() : now.date());
    dtpTimeReceived->setTime(received.isValid() ? received.time() : now.time());
    // A null amount shows as 0.00, the same as the default.
    txtLOAAmount->setText(rs.isNull(QStringLiteral("LOAAmount")) ? QStringLiteral("0.00") : rs.money(QStringLiteral("LOAAmount")).toPlainString());
    // Any status other than exactly "Covered", including an empty one, selects Uncovered.
    if (rs.text(QStringLiteral("LOAStatus")) == QLatin1String("Covered"))
        optCovered->setChecked(true);
    else
        optUncovered->setChecked(true);
}

QString frmLOAInfo::dateTimeText(const QDate &date, const QTime &time)
{
    // The date part and the time part are joined into one date-time and formatted as text, which
    // SaveStatement then passes to core::dateValue.
    return core::formatDate(QDateTime(date, time), QStringLiteral("mm/dd/yyyy h:mm:ss AM/PM"));
}

db::Statement frmLOAInfo::SaveStatement(const QString &employeeCode) const
{
    // The nine parameters are, in order: admission number, approval number, amount, informed
    // date-time, receiver, received date-time, status word, remarks and employee code. An amount
    // that does not parse would go as zero, but cmdSave_Click refuses that case before this point.
    return db::Statement("Billing..Billing_SaveLOAInfo ?, ?,?, ?, ?, ?, ?, ?, ?")
        .arg(txtIDNum->text())
        .arg(txtApprovalNum->text())
        .arg(core::plainNumber(LOAAmount().value_or(db::Money())))
        .value(core::dateValue(dateTimeText(dtpDateInformed->date(), dtpTimeInformed->time())))
        .arg(txtReceiver->text())
        .value(core::dateValue(dateTimeText(dtpDateReceived->date(), dtpTimeReceived->time())))
        .arg(optCovered->isChecked() ? "Covered" : "Uncovered")
        .arg(txtRemarks->text())
        .arg(employeeCode);
}

bool frmLOAInfo::SaveData()
{
    ui::Hourglass wait;
    // Cleared on each attempt, so the message shows only this attempt's error.
    m_saveError.clear();
    try {
        db::Connection &c = core::userConnection();
        // Only db::DbError is caught here. A core::Refusal passes out of SaveData to
        // cmdSave_Click.
        core::inGatedTransaction(c, m_gateSave, [&] { c.execute(SaveStatement(core::userEmployeeCode())); });
    } catch (const db::DbError &e) {
        m_saveError = e.description();
        return false;
    }
    return true;
}

std::optional<db::Money> frmLOAInfo::LOAAmount() const
{
    const QString text = txtLOAAmount->text();
    // Empty or all-space text counts as zero. Other text goes to core::typedAmount, and an empty
    // optional means the text is not an amount.
    if (text.trimmed().isEmpty())
        return db::Money();
    return core::typedAmount(text);
}

void frmLOAInfo::cmdSave_Click()
{
    // Nothing is saved on a guess: the amount is an amount or the save is refused.
    if (!LOAAmount()) {
        ui::msgBox(QStringLiteral("Please check entered data. Saving is unsuccessful."), ui::Icon::Information, QStringLiteral("MESSAGE"));
        txtLOAAmount->setFocus();
        return;
    }
    bool saved = false;
    try {
        saved = SaveData();
    } catch (const core::Refusal &refusal) {
        // A refusal shows its own message and stops there, without the failure message below.
        refusal.show();
        return;
    }
    if (!saved) {
        ui::msgBox(QStringLiteral("Please check entered data. Saving is unsuccessful.\n") + m_saveError, ui::Icon::Information,
                   QStringLiteral("Error"));
        return;
    }
    ui::msgBox(QStringLiteral("LOA Details successfully saved."), ui::Icon::Information, QStringLiteral("MESSAGE"));
    // The dialog shows what was saved, so that a second save keeps the letter as it stands.
    ClearAll();
    LoadInfo();
}

} // namespace accounts
