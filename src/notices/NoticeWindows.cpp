/*
 * Makes the discharge-notice windows openable by their design names. Each registerDialog call
 * pairs a name with a factory lambda that builds a fresh window on each call. The core::Dialogs
 * seam keeps these pairs, and windows are later opened by name:
 * frmAdmCertificate::cmdSearch_Click, for instance, opens "frmSearchPCSOCert" through
 * core::openDialog.
 */
#include "NoticeWindows.h"

#include "frmAdmCertificate.h"
#include "frmBillClaimSlip.h"
#include "frmCashBasisPatients.h"
#include "frmCertificate.h"
#include "frmClearNotices.h"
#include "frmClearanceTime.h"
#include "frmCommunication.h"
#include "frmDischargeNoticeStatus.h"
#include "frmNoticePharmacy.h"
#include "frmRoomTransfer.h"
#include "frmSpecialProcedures.h"
#include "core/Dialogs.h"

namespace notices {

void registerWindows()
{
    core::registerDialog(QStringLiteral("frmCommunication"), [] { return new frmCommunication; });
    core::registerDialog(QStringLiteral("frmClearNotices"), [] { return new frmClearNotices; });
    // Only the status window passes Placement::OwnWindow. Every other window takes
    // registerDialog's default placement.
    core::registerDialog(QStringLiteral("frmDischargeNoticeStatus"), [] { return new frmDischargeNoticeStatus; },
                         core::Placement::OwnWindow);
    core::registerDialog(QStringLiteral("frmClearanceTime"), [] { return new frmClearanceTime; });
    core::registerDialog(QStringLiteral("frmNoticePharmacy"), [] { return new frmNoticePharmacy; });
    core::registerDialog(QStringLiteral("frmRoomTransfer"), [] { return new frmRoomTransfer; });
    core::registerDialog(QStringLiteral("frmCertificate"), [] { return new frmCertificate; });
    core::registerDialog(QStringLiteral("frmSearchCert"), [] { return new frmSearchCert; });
    core::registerDialog(QStringLiteral("frmAdmCertificate"), [] { return new frmAdmCertificate; });
    // This string must match the one frmAdmCertificate::cmdSearch_Click passes to
    // core::openDialog, or the search button has nothing to open.
    core::registerDialog(QStringLiteral("frmSearchPCSOCert"), [] { return new frmSearchPCSOCert; });
    core::registerDialog(QStringLiteral("frmCashBasisPatients"), [] { return new frmCashBasisPatients; });
    core::registerDialog(QStringLiteral("frmBillClaimSlip"), [] { return new frmBillClaimSlip; });
    core::registerDialog(QStringLiteral("frmSpecialProcedures"), [] { return new frmSpecialProcedures; });
}

} // namespace notices
