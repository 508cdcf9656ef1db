/*
 * Implements the dialog that records until when a discharged patient may keep the room and the
 * hourly rate beyond that time. The constructor builds the date, time and rate fields in a grid
 * and wires Save. Each show made by the program runs Form_Load, which reads the notice for
 * m_idNum, so IDNum must be set before the dialog is shown. UpdateBillUpTo checks the rate, joins
 * the date and time into one string, and updates the notice inside a rights-gated transaction.
 * cmdSave_Click reports the outcome and closes the dialog only when the save succeeded.
 */
#include "frmBillUpTo.h"

#include "core/Globals.h"
#include "core/Rights.h"
#include "core/Numbers.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"

#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimeEdit>

namespace inpatient {

frmBillUpTo::frmBillUpTo(QWidget *parent)
    : QDialog(parent), m_date(new ui::DatePicker(QStringLiteral("dtpRoomDate"), this)), m_time(new QTimeEdit(this)),
      m_rate(new QLineEdit(this))
{
    setObjectName(QStringLiteral("frmBillUpTo"));
    setWindowTitle(QStringLiteral("frmBillUpTo"));
    m_time->setObjectName(QStringLiteral("dtpRoomTime"));
    // Shows the time on a 12-hour clock with minutes only, matching the seconds-free time that
    // Form_Load sets.
    m_time->setDisplayFormat(QStringLiteral("hh:mm AP"));
    m_rate->setObjectName(QStringLiteral("txtRate"));
    auto *save = new QPushButton(QStringLiteral("&Save"), this);
    save->setObjectName(QStringLiteral("cmdSave"));

    auto *g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Patient may stay up to:"), this), 0, 0, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Date"), this), 1, 0);
    g->addWidget(m_date, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Time"), this), 1, 2);
    g->addWidget(m_time, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("In Excess of this, the hourly rate shall Apply:"), this), 2, 0, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Hourly Rate"), this), 3, 0);
    g->addWidget(m_rate, 3, 1);
    g->addWidget(save, 4, 3);
    connect(save, &QPushButton::clicked, this, [this] { ui::guard([this] { cmdSave_Click(); }); });
}

void frmBillUpTo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring from minimized. Only
    // shows made by the program reload the notice, so restoring the window keeps the clerk's
    // edits.
    if (!event->spontaneous())
        ui::guard([this] { Form_Load(); });
}

void frmBillUpTo::Form_Load()
{
    db::Recordset rs = core::userConnection().execute(
        db::Statement("Select BillUpTo, isnull(HourlyRate,0) as HourlyRate from Station..tbNurseDischargeNotice where IDNum = ?").arg(m_idNum));
    QDateTime upTo;
    if (!rs.eof()) {
        const QVariant v = rs.value(QStringLiteral("BillUpTo"));
        // A value the driver returns as text rather than as a date is parsed from that text. A
        // NULL value stays invalid and falls through to the current time below.
        upTo = v.toDateTime();
        if (!upTo.isValid() && !v.isNull())
            upTo = core::parseDate(v.toString()).value_or(QDateTime());
        // The query turns a NULL rate into 0, so a notice without a rate shows "0" in its own
        // format.
        m_rate->setText(rs.text(QStringLiteral("HourlyRate")));
    }
    // No notice, or a notice without a bill-up-to: today and the time now.
    if (!upTo.isValid())
        upTo = QDateTime::currentDateTime();
    m_date->setDate(upTo.date());
    // Drops seconds so that the stored time matches what the field displays.
    m_time->setTime(QTime(upTo.time().hour(), upTo.time().minute()));
}

bool frmBillUpTo::UpdateBillUpTo()
{
    ui::Hourglass busy;
    // The rate must first pass as numeric text and then parse as money. Either failure returns
    // false before any statement runs.
    const std::optional<QString> rate = core::numericText(m_rate->text());
    const std::optional<db::Money> amount = rate ? db::Money::parse(*rate) : std::nullopt;
    if (!amount)
        return false;
    // Joins the date and a 24-hour time; for example, 7 March 2009 at 2:05 PM becomes "03/07/2009
    // 14:05".
    const QString upTo = core::formatDate(m_date->date().startOfDay(), QStringLiteral("mm/dd/yyyy")) + QLatin1Char(' ')
                         + m_time->time().toString(QStringLiteral("HH:mm"));
    try {
        db::Connection &c = core::userConnection();
        // The gated transaction checks the BillUpTo save right around the update and returns the
        // update's result.
        const db::Recordset done = core::inGatedTransaction(c, core::Save::BillUpTo, [&] {
            return c.execute(
                db::Statement("Update Station..tbNurseDischargeNotice set UpdBillUpToClerk = ?, HourlyRate = ?, BillUpTo = ? where Idnum = ?")
                    .arg(core::g().EmployeeCode)
                    .num(*amount)
                    .arg(upTo)
                    .arg(m_idNum));
        });
        // An admission without a notice has nothing to keep the date on.
        return done.recordsAffected() > 0;
    } catch (const db::DbError &) {
        // A database error counts as a failed save, and cmdSave_Click turns it into its generic
        // error message.
        return false;
    }
}

void frmBillUpTo::cmdSave_Click()
{
    // On failure the dialog stays open, so the clerk can correct the rate and try again.
    if (!UpdateBillUpTo()) {
        ui::msgBox(QStringLiteral("An error occurred while saving!"), ui::Icon::Critical);
        return;
    }
    ui::msgBox(QStringLiteral("Data has been successfully saved!"), ui::Icon::Information);
    // Closes the modal dialog as accepted only after a save that changed a row.
    accept();
}

} // namespace inpatient
