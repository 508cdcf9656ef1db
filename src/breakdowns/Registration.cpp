#include "Registration.h"

#include "ShareBreakdown.h"

#include "core/Dialogs.h"

namespace breakdowns {

void registerWindows()
{
    core::registerDialog(QStringLiteral("frmSOABreakDownPartition"), [] { return new frmSOABreakDownPartition; });
    core::registerDialog(QStringLiteral("frmSOABreakdownPerItem"), [] { return new frmSOABreakdownPerItem; });
    core::registerDialog(QStringLiteral("frmSOABreakDown"), [] { return new frmSOABreakDown; });
}

} // namespace breakdowns
