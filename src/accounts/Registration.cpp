/*
 * Maps each account window's design name to a factory through core::registerDialog, so the windows
 * can be created by name. Nothing is built at registration: each factory creates a new dialog
 * without a parent only when it is called. A window missing from this list, or listed under a
 * misspelled name, cannot be reached by its name through this registration.
 */
#include "Registration.h"

#include "Allocation.h"
#include "Consolidation.h"
#include "StayRecords.h"
#include "frmRefundVoucher.h"
#include "frmAllocationPayment.h"
#include "frmCareOf.h"
#include "frmLOAInfo.h"
#include "frmLoyaltyCardRedeem.h"
#include "frmMasterFileRegistration.h"
#include "frmPaymentRequest.h"
#include "frmShowAllocation.h"
#include "frmCoMakerEntry.h"
#include "frmPromisory.h"
#include "frmTransferAccount.h"
#include "frmUpDateAccountNum.h"

#include "core/Dialogs.h"

namespace accounts {

void registerWindows()
{
    // The name strings must match each window's design name exactly, since the window is looked up
    // by that text.
    core::registerDialog(QStringLiteral("frmCoMakerEntry"), [] { return new frmCoMakerEntry; });
    core::registerDialog(QStringLiteral("frmPromisory"), [] { return new frmPromisory; });
    core::registerDialog(QStringLiteral("frmTransferAccount"), [] { return new frmTransferAccount; });
    core::registerDialog(QStringLiteral("frmUpDateAccountNum"), [] { return new frmUpDateAccountNum; });
    // The two consolidation windows both come from Consolidation.h.
    core::registerDialog(QStringLiteral("frmConsolidation"), [] { return new frmConsolidation; });
    core::registerDialog(QStringLiteral("frmForConsolidation"), [] { return new frmForConsolidation; });
    core::registerDialog(QStringLiteral("frmRefundVoucher"), [] { return new frmRefundVoucher; });
    core::registerDialog(QStringLiteral("frmShowAllocation"), [] { return new frmShowAllocation; });
    core::registerDialog(QStringLiteral("frmAllocationPayment"), [] { return new frmAllocationPayment; });
    core::registerDialog(QStringLiteral("frmPaymentRequest"), [] { return new frmPaymentRequest; });
    core::registerDialog(QStringLiteral("frmLoyaltyCardRedeem"), [] { return new frmLoyaltyCardRedeem; });
    core::registerDialog(QStringLiteral("frmLoyaltyCardInquiry"), [] { return new frmLoyaltyCardInquiry; });
    core::registerDialog(QStringLiteral("frmCareOf"), [] { return new frmCareOf; });
    core::registerDialog(QStringLiteral("frmMasterFileRegistration"), [] { return new frmMasterFileRegistration; });
    core::registerDialog(QStringLiteral("frmLOAInfo"), [] { return new frmLOAInfo; });
}

} // namespace accounts
