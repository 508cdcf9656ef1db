/*
 * Account searches for the billing component, run on the user's connection. Three of them share
 * one helper driven by a Listing: the exact statement by the trimmed text, else the shared
 * frmSearch pick list, then the exact statement again by the picked code. The approving officer is
 * looked up only exactly and the out-patient visit only through a list, and each public search
 * writes its members only when it answers true.
 */
#include "clsSearch.h"

#include "frmSearch.h"

#include "core/Globals.h"
#include "platform/companions/Companions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <optional>

namespace lookup {

namespace {

// The exact statement must name its columns Code and Description, since search reads them by those
// names.
struct Listing {
    const char *caption;
    const char *exact;  // the record by its code
    const char *list;   // Description, Code (the pick list answers its second column); "##" takes the typed text
};

const Listing kCompanies = {
    "LIST OF COMPANIES",
    "SELECT AccountNum AS Code, Company AS Description FROM Build_File..tbCoCompany WHERE AccountNum = ?",
    "SELECT Company AS Description, AccountNum AS Code FROM Build_File..tbCoCompany WHERE Company LIKE ? ORDER BY Company",
};

const Listing kBusinessClasses = {
    "LIST OF BUSINESS CLASSES",
    "SELECT Code, IsNull(Description, '') AS Description FROM Build_File..tbCoBusinessClass WHERE Code = ?",
    "SELECT IsNull(Description, '') AS Description, Code FROM Build_File..tbCoBusinessClass WHERE Description LIKE ? ORDER BY Description",
};

const Listing kCoMakers = {
    "LIST OF CO-MAKERS",
    "SELECT CoMakerCode AS Code, Name AS Description FROM Billing..tbParsCoMaker WHERE CoMakerCode = ?",
    "SELECT Name AS Description, CoMakerCode AS Code FROM Billing..tbParsCoMaker WHERE Name LIKE ? ORDER BY Name",
};

// The code and description found for the text, exactly or from the pick list.
std::optional<std::pair<QString, QString>> search(const Listing &l, const QString &text)
{
    db::Connection &c = core::userConnection();
    const QString code = text.trimmed();
    // An empty or blank text skips the exact lookup and opens the list unnarrowed.
    if (!code.isEmpty()) {
        const db::Recordset exact = c.execute(db::Statement(QString::fromLatin1(l.exact)).arg(code));
        if (!exact.eof())
            return std::make_pair(exact.text(QStringLiteral("Code")), exact.text(QStringLiteral("Description")));
    }
    frmSearch &dialog = frmSearch::instance();
    dialog.setSearchCaption(QString::fromLatin1(l.caption));
    dialog.setCriteria(code);
    // Set on each use because one dialog instance serves every search.
    dialog.setDisableSearch(false);
    // The trailing % turns the list's LIKE into a prefix match on whatever replaces ##.
    dialog.setQuery(db::Statement(QString::fromLatin1(l.list)).arg("##%"));
    if (!dialog.showModal())
        return std::nullopt;
    // The picked code is re-read with the exact statement, so the description comes from the
    // record; a code gone since the list was shown gives no result.
    const db::Recordset picked = c.execute(db::Statement(QString::fromLatin1(l.exact)).arg(dialog.ResultCode()));
    if (picked.eof())
        return std::nullopt;
    return std::make_pair(picked.text(QStringLiteral("Code")), picked.text(QStringLiteral("Description")));
}

} // namespace

bool clsSearch::SearchCompany(const QString &text)
{
    const auto found = search(kCompanies, text);
    if (!found)
        return false;
    std::tie(m_companyCode, m_companyName) = *found;
    return true;
}

bool clsSearch::SearchBusinessClass(const QString &text)
{
    const auto found = search(kBusinessClasses, text);
    if (!found)
        return false;
    std::tie(m_businessClassCode, m_businessClass) = *found;
    return true;
}

bool clsSearch::SearchCoMaker(const QString &text)
{
    const auto found = search(kCoMakers, text);
    if (!found)
        return false;
    std::tie(m_coMakerCode, m_coMakerDesc) = *found;
    return true;
}

bool clsSearch::SearchApprovedBy(const QString &code)
{
    const QString typed = code.trimmed();
    // A blank code is refused without running a query.
    if (typed.isEmpty())
        return false;
    const db::Recordset rs = core::userConnection().execute(
        db::Statement("SELECT EmployeeCode, EmployeeName FROM Billing..tbSecUser WHERE EmployeeCode = ? AND Active = 1").arg(typed));
    if (rs.eof())
        return false;
    m_approvedBy = rs.text(QStringLiteral("EmployeeCode"));
    m_approveByName = rs.text(QStringLiteral("EmployeeName"));
    return true;
}

bool clsSearch::SearchOPDForConsolidation(const QString &hospNum)
{
    frmSearch &dialog = frmSearch::instance();
    dialog.setSearchCaption(QStringLiteral("LIST OF OUT-PATIENT VISITS"));
    dialog.setCriteria(QString());
    dialog.setDisableSearch(false);
    // Both columns are IDNum, so the picked code is the visit number; an AdmNum that is null or
    // empty marks the visit as unconsolidated, and the newest visits come first.
    dialog.setQuery(db::Statement("SELECT IDNum AS Description, IDNum AS Code"
                                  " FROM Patient_Data..tbOutPatient WHERE HospNum = ? AND isnull(AdmNum, '') = ''"
                                  " AND IDNum LIKE ? ORDER BY AdmDate DESC")
                        .arg(hospNum)
                        .arg("##%"));
    if (!dialog.showModal())
        return false;
    // Checked again against the patient and the empty AdmNum, so a visit consolidated after the
    // list was shown is refused.
    const db::Recordset picked = core::userConnection().execute(db::Statement(
        "SELECT IDNum FROM Patient_Data..tbOutPatient WHERE IDNum = ? AND HospNum = ? AND isnull(AdmNum, '') = ''")
                                                                    .arg(dialog.ResultCode())
                                                                    .arg(hospNum));
    if (picked.eof())
        return false;
    m_idNum = picked.text(QStringLiteral("IDNum"));
    return true;
}

clsSearch &BillingSearch(companions::clsBilling &billing)
{
    if (!billing.clsSearch)
        billing.clsSearch = std::make_shared<clsSearch>();
    return *billing.clsSearch;
}

} // namespace lookup
