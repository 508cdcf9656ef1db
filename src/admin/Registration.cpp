#include "Registration.h"

#include "frmAccountStatusReport.h"
#include "frmAging.h"
#include "frmListOfOverStayingPatients.h"
#include "frmVerification.h"

#include "core/Dialogs.h"

namespace admin {

void registerWindows()
{
    core::registerDialog(QStringLiteral("frmVerification"), [] { return new frmVerification; });
    core::registerDialog(QStringLiteral("frmAccountStatusReport"), [] { return new frmAccountStatusReport; });
    core::registerDialog(QStringLiteral("frmAging"), [] { return new frmAging; });
    core::registerDialog(QStringLiteral("frmListOfOverStayingPatients"), [] { return new frmListOfOverStayingPatients; });
}

} // namespace admin
