/*
 * Shows the hospital's clearance cut-off time in a time-only editor and writes it back on Save.
 * The constructor builds the widgets and then calls Form_Load, which reads the stored value. A
 * click runs cmdSave_Click, which calls SaveCutOffTime. That method rethrows a Refusal to its
 * caller and turns any other std::exception into false. cmdSave_Click shows a Refusal itself and
 * returns; otherwise it reports success or failure in a message box. Nothing here reloads the
 * stored time after a save, so the editor keeps what the clerk set.
 */
#include "frmClearanceTime.h"

#include "core/Globals.h"
#include "core/BillState.h"
#include "core/Numbers.h"
#include "core/Rights.h"
#include "core/Transaction.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"

#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace notices {

frmClearanceTime::frmClearanceTime(QWidget *parent)
    : QDialog(parent), m_time(new QDateTimeEdit), m_save(new QPushButton(QStringLiteral("&Save")))
{
    setObjectName(QStringLiteral("frmClearanceTime"));
    setWindowTitle(QStringLiteral("Clearance Cut-Off Time"));
    auto *layout = new QVBoxLayout(this);
    auto *frame = new QGroupBox(QStringLiteral("Clearance Cut-Off Time"));
    auto *row = new QHBoxLayout(frame);
    m_time->setObjectName(QStringLiteral("dtpTime"));
    // Only the time of day is edited; the date part stays the one loaded.
    m_time->setDisplayFormat(QStringLiteral("hh:mm:ss AP"));
    // The editor starts at midnight of today, so it still shows that value if Form_Load finds no
    // row or fails.
    m_time->setDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
    m_save->setObjectName(QStringLiteral("cmdSave"));
    m_save->setAutoDefault(false);
    row->addWidget(m_time, 1);
    row->addWidget(m_save);
    layout->addWidget(frame);
    connect(m_save, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    // Loading runs last because it needs m_time to exist.
    ui::guard([this] { Form_Load(); });
}

void frmClearanceTime::Form_Load()
{
    const db::Recordset rs = core::g().CurrentUser->SQLConnection().execute(
        db::Statement("Select CutOffClearanceTime from Patient_Data..tbHospitalInfo"));
    // An empty result keeps the midnight value set in the constructor.
    if (rs.eof())
        return;
    const QVariant v = rs.value(QStringLiteral("CutOffClearanceTime"));
    // No stored time yet: midnight of today.
    m_time->setDateTime(v.isNull() ? QDateTime(QDate::currentDate(), QTime(0, 0)) : v.toDateTime());
}

bool frmClearanceTime::SaveCutOffTime()
{
    ui::Hourglass hourglass;
    try {
        auto *user = core::g().CurrentUser;
        db::Connection &c = user->SQLConnection();
        // The value travels as the stored date-time form, whatever the workstation's regional format.
        const db::SqlValue value = core::dateValue(m_time->dateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        core::inTransaction(c, [&] {
            // The menu that opens the window asks for the build-file right; the save asks again.
            core::RequireRight(c, core::Save::BuildFile);
            // The statement has no filter, so it sets the column on every row of tbHospitalInfo.
            c.execute(db::Statement("Update Patient_Data..tbHospitalInfo set CutOffClearanceTime = ?").value(value));
            // Transdate comes from the server's GetDate(), not the workstation clock; UserID is
            // the current user's employee code.
            c.execute(db::Statement("Insert Into Billing..tbBillClearanceLog(Transdate, CutOffTime, UserID) values(GetDate(), ?,?)")
                          .value(value)
                          .arg(user->employeecode()));
        });
        return true;
    } catch (const core::Refusal &) {
        // A Refusal, including one from RequireRight, is passed up so that cmdSave_Click can show
        // it instead of the generic error text.
        throw;
    } catch (const std::exception &) {
        // Any other std::exception is reported only as false. An exception of a type outside
        // std::exception is not caught here.
        return false;
    }
}

void frmClearanceTime::cmdSave_Click()
{
    bool saved = false;
    try {
        saved = SaveCutOffTime();
    } catch (const core::Refusal &refusal) {
        refusal.show();
        return;
    }
    if (saved)
        ui::msgBox(QStringLiteral("Clearance Cut-Off time has been successfully updated."), ui::Icon::Information, QStringLiteral("MESSAGE"));
    else
        ui::msgBox(QStringLiteral("An error occurred while updating the time. Please try again."), ui::Icon::Information,
                   QStringLiteral("MESSAGE"));
}

} // namespace notices
