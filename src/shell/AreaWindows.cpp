#include "AreaWindows.h"

#include "admin/Registration.h"
#include "computations/Registration.h"
#include "core/ApprovalPrompts.h"
#include "core/Dialogs.h"
#include "inpatient/frmInPatient.h"

namespace shell {

void registerAreaWindows()
{
    core::registerDialog(QStringLiteral("frmPassEntry"), [] { return new core::frmPassEntry; });
    // One line per area.
    admin::registerWindows();
    inpatient::registerInPatientScreen();
    computations::registerWindows();
}

} // namespace shell
