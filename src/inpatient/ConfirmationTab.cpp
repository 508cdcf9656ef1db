#include "frmInPatient.h"

#include "core/Globals.h"
#include "platform/db/Connection.h"

#include <QLineEdit>

namespace inpatient {

bool frmInPatient::CheckIfVatExemptChargesExists()
{
    db::Recordset rs = core::userConnection().execute(
        db::Statement("Billing..Billing_CheckVatExemptCharge ?").arg(box(QStringLiteral("txtIDNum"))->text().trimmed()));
    return !rs.eof();
}

} // namespace inpatient
