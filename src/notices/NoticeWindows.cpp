#include "NoticeWindows.h"

#include "frmClearNotices.h"
#include "frmCommunication.h"
#include "core/Dialogs.h"

namespace notices {

void registerWindows()
{
    core::registerDialog(QStringLiteral("frmCommunication"), [] { return new frmCommunication; });
    core::registerDialog(QStringLiteral("frmClearNotices"), [] { return new frmClearNotices; });
}

} // namespace notices
