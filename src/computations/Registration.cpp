/*
 * Maps window names to factories that create a new dialog on each call. It also installs the
 * doctor pick list that the Doctor companion uses.
 */
#include "Registration.h"

#include "benefit/frmMedComputation.h"
#include "core/Dialogs.h"
#include "discount/frmComputeDiscount.h"
#include "discount/frmDiscountComputation.h"
#include "discount/frmDiscountRateEntry.h"
#include "discount/frmDiscountRates.h"
#include "fees/frmRUVComputation.h"
#include "package/frmPackageEntry.h"
#include "fees/frmVatExempt.h"
#include "lookup/frmHelpSearch.h"
#include "platform/companions/Companions.h"

namespace computations {

namespace {

// The doctor pick list of the doctor search, starting at the typed text.
bool pickDoctor(const QString &text, QString &code, QString &name)
{
    // The shared search dialog is set up again on every call, which replaces the caption, query
    // and search text from any earlier use.
    lookup::frmHelpSearch &dialog = lookup::frmHelpSearch::instance();
    dialog.setGetCaption(QStringLiteral("List Of Doctors"));
    // The typed text goes both into the query and into the dialog's search box.
    dialog.setSQL_Command(db::Statement("Build_File..Help_SearchDoctor ?, ?").arg("2").arg(text));
    dialog.setSearchString(text);
    // A cancelled search returns false and leaves code and name untouched.
    if (!dialog.showModal())
        return false;
    code = dialog.Code();
    name = dialog.Description();
    return true;
}

} // namespace

void registerWindows()
{
    core::registerDialog(QStringLiteral("frmVatExempt"), [] { return new frmVatExempt; });
    core::registerDialog(QStringLiteral("frmRUVComputation"), [] { return new frmRUVComputation; });
    core::registerDialog(QStringLiteral("frmDiscountRates"), [] { return new frmDiscountRates; });
    core::registerDialog(QStringLiteral("frmDiscountRateEntry"), [] { return new frmDiscountRateEntry; });
    core::registerDialog(QStringLiteral("frmComputeDiscount"), [] { return new frmComputeDiscount; });
    core::registerDialog(QStringLiteral("frmDiscountComputation"), [] { return new frmDiscountComputation; });
    core::registerDialog(QStringLiteral("frmPackageEntry"), [] { return new frmPackageEntry; });
    core::registerDialog(QStringLiteral("frmPassword"), [] { return new frmPassword; });
    core::registerDialog(QStringLiteral("frmMedComputation"), [] { return new frmMedComputation; });
    // pickDoctor is passed as a plain function, so later doctor searches open this list.
    companions::Doctor::setPickList(pickDoctor);
}

} // namespace computations
