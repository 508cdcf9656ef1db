/*
 * Registers frmOPDPendingRequest under its own name so other code can open it.
 */
#include "Registration.h"

#include "frmOPDPendingRequest.h"

#include "core/Dialogs.h"

namespace statements {

void registerWindows()
{
    core::registerDialog(QStringLiteral("frmOPDPendingRequest"), [] { return new frmOPDPendingRequest; });
}

} // namespace statements
