/*
 * Fills the window registry that areas and the main window open windows through: the
 * password-entry dialog is registered here directly under its design name, and each area's own
 * registration routine then registers that area's windows.
 */
#include "AreaWindows.h"

#include "accounts/Registration.h"
#include "admin/Registration.h"
#include "breakdowns/Registration.h"
#include "computations/Registration.h"
#include "core/ApprovalPrompts.h"
#include "core/Dialogs.h"
#include "notices/NoticeWindows.h"
#include "inpatient/frmInPatient.h"
#include "outpatient/frmOutPatient.h"
#include "statements/Registration.h"

namespace shell {

void registerAreaWindows()
{
    // The lambda builds a new frmPassEntry on every call, so each request for this design name
    // gets its own dialog.
    core::registerDialog(QStringLiteral("frmPassEntry"), [] { return new core::frmPassEntry; });
    // One line per area.
    notices::registerWindows();
    admin::registerWindows();
    inpatient::registerInPatientScreen();
    outpatient::registerOutPatientScreen();
    computations::registerWindows();
    statements::registerWindows();
    breakdowns::registerWindows();
    accounts::registerWindows();
}

} // namespace shell
