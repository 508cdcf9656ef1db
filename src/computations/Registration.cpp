#include "Registration.h"

#include "core/Dialogs.h"
#include "discount/frmComputeDiscount.h"
#include "discount/frmDiscountRateEntry.h"
#include "discount/frmDiscountRates.h"
#include "fees/frmRUVComputation.h"
#include "package/frmPackageEntry.h"
#include "fees/frmVatExempt.h"

namespace computations {

void registerWindows()
{
    core::registerDialog(QStringLiteral("frmVatExempt"), [] { return new frmVatExempt; });
    core::registerDialog(QStringLiteral("frmRUVComputation"), [] { return new frmRUVComputation; });
    core::registerDialog(QStringLiteral("frmDiscountRates"), [] { return new frmDiscountRates; });
    core::registerDialog(QStringLiteral("frmDiscountRateEntry"), [] { return new frmDiscountRateEntry; });
    core::registerDialog(QStringLiteral("frmComputeDiscount"), [] { return new frmComputeDiscount; });
    core::registerDialog(QStringLiteral("frmPackageEntry"), [] { return new frmPackageEntry; });
    core::registerDialog(QStringLiteral("frmPassword"), [] { return new frmPassword; });
}

} // namespace computations
