/*
 * Shows one admission's discharge clearance as a grid of department tick boxes and saves all of
 * them at once. Each show that is not spontaneous reloads the admission held in m_admission and
 * ticks each department whose stored column holds a value. Save writes the admission, the clerk's
 * employee code, one flag per box and an all-cleared flag through one stored procedure under the
 * ClearanceOverride gate. Close rejects the dialog.
 */
#include "frmClearNotices.h"

#include "ClearanceDeptCode.h"
#include "core/Globals.h"
#include "core/BillState.h"
#include "core/Rights.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace notices {

frmClearNotices::frmClearNotices(QWidget *parent)
    : QDialog(parent), m_checkAll(new QCheckBox(QStringLiteral("Departments"))), m_idNum(new QLineEdit), m_name(new QLineEdit)
{
    setObjectName(QStringLiteral("frmClearNotices"));
    setWindowTitle(QStringLiteral("Discharge Orders"));
    auto *layout = new QVBoxLayout(this);
    for (const char *name : {"lblTitle", "lblSTitle"}) {
        auto *title = new QLabel(QStringLiteral("Discharge Orders"));
        title->setObjectName(QString::fromLatin1(name));
        layout->addWidget(title);
        title->setVisible(QLatin1String(name) == QLatin1String("lblTitle"));
    }
    auto *fields = new QFormLayout;
    m_idNum->setObjectName(QStringLiteral("txtIDNum"));
    m_name->setObjectName(QStringLiteral("txtPxName"));
    m_idNum->setReadOnly(true);
    m_name->setReadOnly(true);
    fields->addRow(QStringLiteral("Admission #"), m_idNum);
    fields->addRow(QStringLiteral("Patient's Name"), m_name);
    layout->addLayout(fields);

    auto *departments = new QGroupBox;
    auto *grid = new QGridLayout(departments);
    m_checkAll->setObjectName(QStringLiteral("chkCheckAll"));
    grid->addWidget(m_checkAll, 0, 0, 1, 3);
    // The boxes go three to a row below the Departments box. For example, index 4 lands at row 2,
    // column 1.
    for (const ClearanceDeptCode &d : clearanceDepartments()) {
        auto *box = new QCheckBox(QString::fromLatin1(d.label));
        box->setObjectName(QStringLiteral("ChkOption(%1)").arg(d.index));
        grid->addWidget(box, 1 + d.index / 3, d.index % 3);
        m_boxes[std::size_t(d.index)] = box;
    }
    layout->addWidget(departments);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    const char *captions[] = {"&Save ", "&Close"};
    for (int i = 0; i < 2; ++i) {
        auto *b = new QPushButton(QString::fromLatin1(captions[i]));
        b->setObjectName(QStringLiteral("cmdOptions(%1)").arg(i));
        // Neither button becomes the default when it has focus, so Enter does not press Save or
        // Close.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, i] { cmdOptions_Click(i); });
        buttons->addWidget(b);
        m_options[std::size_t(i)] = b;
    }
    layout->addLayout(buttons);
    connect(m_checkAll, &QCheckBox::clicked, this, [this] { chkCheckAll_Click(); });
}

bool frmClearNotices::event(QEvent *e)
{
    // Filled as it opens. Activated again (a message closed, the clerk back from another program) it
    // keeps the clerk's ticks.
    if (e->type() == QEvent::Show && !e->spontaneous())
        ui::guard([this] { Form_Activate(); });
    return QDialog::event(e);
}

void frmClearNotices::Form_Activate()
{
    const db::Recordset row = core::g().CurrentUser->SQLConnection().execute(
        db::Statement("Billing..sp_BILLING_LoadDischargeNoticePerPatient ?").arg(m_admission));
    // With no row, the fields and ticks stay as they were.
    if (row.eof())
        return;
    m_idNum->setText(row.value(QStringLiteral("IDNum")).toString());
    m_name->setText(row.value(QStringLiteral("PatientName")).toString());
    for (const ClearanceDeptCode &d : clearanceDepartments()) {
        const QVariant v = row.value(d.column());
        // A date clears the department; null or empty text does not.
        m_boxes[std::size_t(d.index)]->setChecked(!v.isNull() && !v.toString().isEmpty());
    }
}

// Every enabled box takes the Departments tick; disabled boxes keep their own.
void frmClearNotices::chkCheckAll_Click()
{
    for (QCheckBox *box : m_boxes)
        if (box->isEnabled())
            box->setChecked(m_checkAll->isChecked());
}

// The statement has 28 placeholders: the admission, the employee code and 26 more. These take one
// 0 or 1 per box, in m_boxes order, and last the all-cleared flag, which is 1 only when every box
// is ticked.
bool frmClearNotices::SaveClearance()
{
    ui::Hourglass hourglass;
    try {
        auto *user = core::g().CurrentUser;
        db::Statement s(QStringLiteral("Billing..sp_BILLING_ClearNotices ?, ?") + QStringLiteral(", ? ").repeated(26));
        s.arg(m_admission).arg(user->employeecode());
        int allCleared = 1;
        for (QCheckBox *box : m_boxes) {
            const int cleared = box->isChecked() ? 1 : 0;
            if (!cleared)
                allCleared = 0;
            s.num(cleared);
        }
        s.num(allCleared);
        db::Connection &c = user->SQLConnection();
        core::inGatedTransaction(c, core::Save::ClearanceOverride, [&] { c.execute(s); });
        return true;
    } catch (const core::Refusal &) {
        throw;
    } catch (const std::exception &) {
        return false;
    }
}

// Index 1 is Close and index 0 is Save. The dialog is accepted only after a successful save, and a
// failed save keeps it open with the clerk's ticks.
void frmClearNotices::cmdOptions_Click(int index)
{
    if (index == 1) {
        reject();
        return;
    }
    ui::guard([this] {
        // The right is read again here: the status list stays open while rights change.
        if (!core::MayUserSave(core::Save::ClearanceOverride))
            return;
        if (SaveClearance()) {
            ui::msgBox(QStringLiteral("Data successfully saved!"), ui::Icon::Information);
            accept();
        } else {
            ui::msgBox(QStringLiteral("There was an error in saving the data!"), ui::Icon::Critical);
        }
    });
}

} // namespace notices
