#include "NoticeWindows.h"

#include "frmClearNotices.h"
#include "frmClearanceTime.h"
#include "frmCommunication.h"
#include "frmDischargeNoticeStatus.h"
#include "frmNoticePharmacy.h"
#include "frmRoomTransfer.h"
#include "core/Dialogs.h"

namespace notices {

void registerWindows()
{
    core::registerDialog(QStringLiteral("frmCommunication"), [] { return new frmCommunication; });
    core::registerDialog(QStringLiteral("frmClearNotices"), [] { return new frmClearNotices; });
    core::registerDialog(QStringLiteral("frmDischargeNoticeStatus"), [] { return new frmDischargeNoticeStatus; },
                         core::Placement::OwnWindow);
    core::registerDialog(QStringLiteral("frmClearanceTime"), [] { return new frmClearanceTime; });
    core::registerDialog(QStringLiteral("frmNoticePharmacy"), [] { return new frmNoticePharmacy; });
    core::registerDialog(QStringLiteral("frmRoomTransfer"), [] { return new frmRoomTransfer; });
}

} // namespace notices
