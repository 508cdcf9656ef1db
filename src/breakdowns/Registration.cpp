#include "Registration.h"

#include "ShareBreakdown.h"

#include "core/Dialogs.h"

namespace breakdowns {

void registerWindows()
{
    core::registerDialog(QStringLiteral("frmSOABreakDownPartition"), [] { return new frmSOABreakDownPartition; });
    core::registerDialog(QStringLiteral("frmSOABreakdownPerItem"), [] { return new frmSOABreakdownPerItem; });
}

} // namespace breakdowns
