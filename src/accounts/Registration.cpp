#include "Registration.h"

#include "Consolidation.h"
#include "StayRecords.h"
#include "frmRefundVoucher.h"
#include "frmTransferAccount.h"
#include "frmUpDateAccountNum.h"

#include "core/Dialogs.h"

namespace accounts {

void registerWindows()
{
    registerEmbeddedProcedures();
    core::registerDialog(QStringLiteral("frmTransferAccount"), [] { return new frmTransferAccount; });
    core::registerDialog(QStringLiteral("frmUpDateAccountNum"), [] { return new frmUpDateAccountNum; });
    core::registerDialog(QStringLiteral("frmConsolidation"), [] { return new frmConsolidation; });
    core::registerDialog(QStringLiteral("frmForConsolidation"), [] { return new frmForConsolidation; });
    core::registerDialog(QStringLiteral("frmRefundVoucher"), [] { return new frmRefundVoucher; });
}

} // namespace accounts
