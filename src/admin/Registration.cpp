#include "Registration.h"

#include "frmAccountStatusReport.h"
#include "frmAging.h"
#include "frmListOfOverStayingPatients.h"
#include "frmReportDate.h"
#include "frmReportDateEntry.h"
#include "frmSelectDateRange.h"
#include "frmUserLogs.h"
#include "frmUserSettings.h"
#include "frmVerification.h"

#include "core/ApprovalPrompts.h"
#include "platform/ui/MessageBox.h"

#include "core/Dialogs.h"

namespace admin {

void registerWindows()
{
    core::registerDialog(QStringLiteral("frmVerification"), [] { return new frmVerification; });
    core::registerDialog(QStringLiteral("frmAccountStatusReport"), [] { return new frmAccountStatusReport; });
    core::registerDialog(QStringLiteral("frmAging"), [] { return new frmAging; });
    core::registerDialog(QStringLiteral("frmListOfOverStayingPatients"), [] { return new frmListOfOverStayingPatients; });
    // The report period dialogs; each caller keeps the period it reads back.
    core::registerDialog(QStringLiteral("frmReportDateEntry"), [] { return new frmReportDateEntry; });
    core::registerDialog(QStringLiteral("frmSelectDateRange"), [] { return new frmSelectDateRange; });
    // Shown without waiting it is a window of its own, beside the main window.
    core::registerDialog(QStringLiteral("frmReportDate"), [] { return new frmReportDate; }, core::Placement::OwnWindow);
    // The rights editor opens only for a user with the user-settings right.
    core::registerDialog(QStringLiteral("frmUserSettings"), []() -> QWidget * {
        return frmUserSettings::allowed() ? new frmUserSettings : nullptr;
    });
    core::frmUserPassword::setUserSettingsOpener([](const QString &formType) {
        core::openDialog(QStringLiteral("frmUserSettings"), {{QStringLiteral("FormType"), formType}}, core::OpenMode::Modeless);
    });
    // The user-log viewer is not registered by name: only the password prompt's grant opens it.
    core::frmPassEntry::setUserLogsOpener([](const core::UserLogsAccess &access) {
        frmUserLogs viewer(access);
        ui::execModal(viewer);
    });
}

} // namespace admin
