#include "frmInPatient.h"

#include "core/BillState.h"
#include "core/Globals.h"
#include "core/Lookups.h"
#include "core/NumberSeries.h"
#include "core/Numbers.h"
#include "core/Rights.h"
#include "core/Transaction.h"
#include "grid/ctlGrid.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/db/Connection.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Hourglass.h"
#include "reports/ReportRoutines.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>

namespace inpatient {

namespace {

QString employeeName()
{
    const auto &g = core::g();
    return g.CurrentUser ? g.CurrentUser->employeename() : QString();
}

// "March 07, 2009".
QString slipDate(const QDate &date) { return core::formatDate(QDateTime(date, QTime(0, 0)), QStringLiteral("MMMM dd, yyyy")); }

// "02:05 PM".
QString slipTime(const QTime &time) { return core::formatDate(QDateTime(QDate(2000, 1, 1), time), QStringLiteral("hh:mm AM/PM")); }

// The time typed in the clearance time box; text that is no time is printed as typed.
QString slipTime(const QString &typed)
{
    const QString text = typed.trimmed();
    for (const char *format : {"h:mm AP", "h:mm:ss AP", "h:mmAP", "H:mm", "H:mm:ss"}) {
        const QTime t = QTime::fromString(text.toUpper(), QString::fromLatin1(format));
        if (t.isValid())
            return slipTime(t);
    }
    return text;
}

} // namespace

void frmInPatient::wireSlips()
{
    auto *page = findChild<QGroupBox *>(QStringLiteral("FraOptions(1)"));
    auto *grid = qobject_cast<QGridLayout *>(page->layout());
    grid->addWidget(new QLabel(QStringLiteral("Remarks"), page), 1, 0);
    QLineEdit *remark = addBox(page, QStringLiteral("txtClearanceRemark"), false);
    grid->addWidget(remark, 1, 1, 1, 2);
    auto *ok = new QPushButton(QStringLiteral("&OK"), page);
    ok->setObjectName(QStringLiteral("cmdClearanceSlip"));
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), page);
    cancel->setObjectName(QStringLiteral("cmdcancelClearanceslip"));
    // The buttons keep their own width side by side, whatever the columns above them take.
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    grid->addLayout(buttons, 3, 1, 1, 2);
    grid->setRowStretch(4, 1);
    // The Tab key goes down the tab as it reads: the effectivity and its remarks, the room's date
    // and time, then the buttons.
    QWidget *order[] = {control<ui::DatePicker>(QStringLiteral("dtpDate")), box(QStringLiteral("txtTime")), remark,
                        control<ui::DatePicker>(QStringLiteral("dtpRoomDate")), control<ui::TimeBox>(QStringLiteral("dtpRoomTime")), ok, cancel};
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    connect(ok, &QPushButton::clicked, this, [this] { ui::guard([this] { cmdClearanceSlip_Click(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { ui::guard([this] { cmdcancelClearanceslip_Click(); }); });
    connect(control<QPushButton>(QStringLiteral("cmdAppPrint")), &QPushButton::clicked, this,
            [this] { ui::guard([this] { cmdAppPrint_Click(); }); });
}

void frmInPatient::refreshClearanceTimes()
{
    const auto &g = core::g();
    // A time the clerk left as the screen preset it is the time of printing; so are the dates and
    // the room's time left as preset, and the effective and the room's times agree.
    if (QLineEdit *time = box(QStringLiteral("txtTime")); !time->isModified()) {
        core::RefreshServerDate();
        const QDateTime now = core::parseDate(g.ServerDate).value_or(QDateTime::currentDateTime());
        time->setText(core::formatDate(now, QStringLiteral("Hh:Nn AM/PM")));
        if (auto *date = control<ui::DatePicker>(QStringLiteral("dtpDate")); date->date() == m_clearancePreset.date())
            date->setDate(now.date());
        auto *roomDate = control<ui::DatePicker>(QStringLiteral("dtpRoomDate"));
        auto *roomTime = control<QTimeEdit>(QStringLiteral("dtpRoomTime"));
        if (QDateTime(roomDate->date(), roomTime->time()) == m_clearancePreset) {
            roomDate->setDate(now.date());
            roomTime->setTime(QTime(now.time().hour(), now.time().minute()));
            m_clearancePreset = QDateTime(roomDate->date(), roomTime->time());
        }
    }
}

void frmInPatient::cmdClearanceSlip_Click()
{
    const auto &g = core::g();
    appendRemark(QStringLiteral("Click OK (Clearance Tab);"));
    ui::Hourglass busy;
    refreshClearanceTimes();
    QVariantList values{
        g.Address1,
        PatientFullName,
        PatientSex,
        box(QStringLiteral("txtRoom"))->text(),
        slipDate(control<ui::DatePicker>(QStringLiteral("dtpDate"))->date()),
        slipTime(box(QStringLiteral("txtTime"))->text()),
        employeeName(),
        QString(),
        m_idNum,
        box(QStringLiteral("txtClearanceRemark"))->text(),
        slipDate(control<ui::DatePicker>(QStringLiteral("dtpRoomDate"))->date()),
        slipTime(control<QTimeEdit>(QStringLiteral("dtpRoomTime"))->time()),
    };
    // The number is taken before the slip shows and stays taken whether or not it is printed; a
    // slip that cannot be opened gives its number back.
    try {
        core::inTransaction(core::userConnection(), [&] {
            core::RequireRight(core::userConnection(), core::Save::ClearanceSlip);
            values[7] = QString::number(core::TakeClearanceCertNumber(core::userConnection()));
            reports::OpenReport(g.ReportsPath + QStringLiteral("\\ClearanceSlip.rpt"), values);
        });
    } catch (const core::Refusal &refusal) {
        busy.restore();
        refusal.show();
        return;
    }
    busy.restore();
    ui::restoreDefaultPointer();
    reports::ShowReport(false, QStringLiteral("Clearance Slip"), false, true);
}

void frmInPatient::cmdcancelClearanceslip_Click()
{
    appendRemark(QStringLiteral("Click Cancel (Clearance Tab);"));
    ShowTab(0);
}

void frmInPatient::cmdAppPrint_Click()
{
    const auto &g = core::g();
    const QVariantList values{
        m_idNum,
        m_grdAppSlip->GetText(m_grdAppSlip->Row(), 1),
        PatientFullName,
        box(QStringLiteral("txtHospNum"))->text().trimmed(),
        g.Company,
        g.Address1,
        employeeName(),
    };
    reports::OpenReport(g.ReportsPath + QStringLiteral("\\ORApprovalSlip.rpt"), values);
    ui::restoreDefaultPointer();
    reports::ShowReport(false, QStringLiteral("OR Approval Slip"), false, true);
}

} // namespace inpatient
