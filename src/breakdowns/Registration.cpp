/*
 * Registers each share breakdown window with the window seam under its design name, so other code
 * can ask for the window by that string. Each entry pairs the name with a factory lambda that
 * returns a new instance of the matching class each time it is called.
 */
#include "Registration.h"

#include "ShareBreakdown.h"
#include "StatementLists.h"
#include "frmSOAFooter.h"

#include "core/Dialogs.h"

namespace breakdowns {

void registerWindows()
{
    core::registerDialog(QStringLiteral("frmSOABreakDownPartition"), [] { return new frmSOABreakDownPartition; });
    core::registerDialog(QStringLiteral("frmSOABreakdownPerItem"), [] { return new frmSOABreakdownPerItem; });
    core::registerDialog(QStringLiteral("frmSOABreakDown"), [] { return new frmSOABreakDown; });
    core::registerDialog(QStringLiteral("frmSOABreakDownPartitionVer2"), [] { return new frmSOABreakDownPartitionVer2; });
    core::registerDialog(QStringLiteral("frmSOABreakdownPerItem_QAV"), [] { return new frmSOABreakdownPerItem_QAV; });
    core::registerDialog(QStringLiteral("frmSOAFooter"), [] { return new frmSOAFooter; });
    core::registerDialog(QStringLiteral("frmStatementOfAccountViewing"), [] { return new frmStatementOfAccountViewing; });
    core::registerDialog(QStringLiteral("frmInPF"), [] { return new frmInPF; });
}

} // namespace breakdowns
