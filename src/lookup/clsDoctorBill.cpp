/*
 * Loads and keeps one doctor's bill, looked up by ID on the login user's connection. SearchDocBill
 * turns the doctor code into a 32-bit number and runs frmLookupDocBill for that doctor. It then
 * reads the chosen ID back from the program globals and hands it to LoadDoctorBill, which fills
 * the fields or resets them.
 */
#include "clsDoctorBill.h"

#include "LookupSupport.h"
#include "core/Globals.h"
#include "core/Numbers.h"
#include "core/TextRoutines.h"
#include "frmLookupDocBill.h"
#include "platform/db/Connection.h"
#include "platform/ui/MessageBox.h"

#include <cmath>
#include <limits>
#include <optional>

namespace lookup {

namespace {

// A whole number that fits 32 bits, rounded half to even as the classic conversion rounds.
std::optional<qint32> toInt32(double value)
{
    const double rounded = std::nearbyint(value);
    // NaN, infinities and values outside qint32 give nullopt; 3e9 fails, while -2147483648.0
    // passes.
    if (!std::isfinite(rounded) || rounded < double(std::numeric_limits<qint32>::min())
        || rounded > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint32(rounded);
}

} // namespace

void clsDoctorBill::reset()
{
    m_docCode = 0;
    m_docBillID = 0;
    m_description.clear();
    m_amount = db::Money();
}

bool clsDoctorBill::LoadDoctorBill(qint32 DoctorBillID)
{
    // m_docCode holds the loaded bill's ID, so asking again for the same bill skips the query;
    // after a reset it is 0, so a request for bill 0 also returns here.
    if (DoctorBillID == m_docCode)
        return true;
    if (DoctorBillID == 0) {
        reset();
        return true;
    }
    const db::Recordset bill = sharedConnection().execute(
        db::Statement("Select * From Build_File..tbCoDoctorBill Where DoctorBillID = ?").num(DoctorBillID));
    // For a missing bill the fields are cleared, so no earlier bill stays loaded.
    if (bill.eof()) {
        reset();
        return false;
    }
    // DoctorBillID is read as a 64-bit value and then narrowed to 32 bits.
    m_docCode = qint32(bill.value(QStringLiteral("DoctorBillID")).toLongLong());
    m_description = bill.text(QStringLiteral("Description"));
    m_amount = bill.money(QStringLiteral("Amount"));
    return true;
}

bool clsDoctorBill::SearchDocBill(const QString &DoctorID, const QString &SearchKey)
{
    // A doctor code that is not a whole number of 32 bits names no doctor's bills.
    if (!core::IsNumeric(DoctorID))
        return false;
    const std::optional<qint32> doctorCode = toInt32(core::ToDouble(DoctorID));
    if (!doctorCode)
        return false;

    frmLookupDocBill dialog;
    dialog.setSearchString(SearchKey);
    dialog.setLookupType(*doctorCode);
    dialog.Form_Load();
    // When Form_Load finds an exact match, the dialog is never shown and the search string itself
    // becomes the selected bill ID.
    if (dialog.blnExactMatch)
        core::g().SelectedDoctorBillID = dialog.SearchString();
    else
        ui::execModal(dialog);

    // An empty selection means nothing was chosen, and an ID outside 32 bits also returns false
    // before any query.
    const QString chosen = core::g().SelectedDoctorBillID.toString();
    if (chosen.isEmpty())
        return false;
    const std::optional<qint32> billID = toInt32(core::ToDouble(chosen));
    if (!billID)
        return false;
    return LoadDoctorBill(*billID);
}

} // namespace lookup
