#include "AreaWindows.h"

#include "admin/Registration.h"
#include "core/ApprovalPrompts.h"
#include "core/Dialogs.h"
#include "statements/Registration.h"

namespace shell {

void registerAreaWindows()
{
    core::registerDialog(QStringLiteral("frmPassEntry"), [] { return new core::frmPassEntry; });
    // One line per area.
    admin::registerWindows();
    statements::registerWindows();
}

} // namespace shell
