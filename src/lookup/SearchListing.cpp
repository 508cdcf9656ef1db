#include "SearchListing.h"

#include "frmSearch.h"
#include "grid/FlexGrid.h"
#include "core/Globals.h"
#include "platform/companions/Companions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace lookup {

namespace {

struct CodeListing {
    qint32 type;
    const char *caption;
    const char *exact;  // the entry by its code: Code, Description, Extra
    const char *list;   // Description, Code; "##" takes the typed text
};

const CodeListing kListings[] = {
    {AddressListing, "LIST OF ADDRESSES",
     "SELECT ZipCode AS Code, isnull(Town, '') AS Description, isnull(Province, '') AS Extra FROM Build_File..tbCoAddress WHERE ZipCode = ?",
     "SELECT isnull(Town, '') + ', ' + isnull(Province, '') AS Description, ZipCode AS Code FROM Build_File..tbCoAddress"
     " WHERE Town LIKE ? ORDER BY Town"},
    {ReligionListing, "LIST OF RELIGIONS",
     "SELECT ReligionID AS Code, Religion AS Description, '' AS Extra FROM Build_File..tbCoReligion WHERE ReligionID = ?",
     "SELECT Religion AS Description, ReligionID AS Code FROM Build_File..tbCoReligion WHERE Religion LIKE ? ORDER BY Religion"},
    {CompanyListing, "LIST OF COMPANIES",
     "SELECT AccountNum AS Code, Company AS Description, '' AS Extra FROM Build_File..tbCoCompany WHERE AccountNum = ?",
     "SELECT Company AS Description, AccountNum AS Code FROM Build_File..tbCoCompany WHERE Company LIKE ? ORDER BY Company"},
    {NationalityListing, "LIST OF NATIONALITIES",
     "SELECT NationalityID AS Code, Nationality AS Description, '' AS Extra FROM Build_File..tbCoNationality WHERE NationalityID = ?",
     "SELECT Nationality AS Description, NationalityID AS Code FROM Build_File..tbCoNationality WHERE Nationality LIKE ? ORDER BY Nationality"},
    {CivilStatusListing, "LIST OF CIVIL STATUS",
     "SELECT CivilStatusID AS Code, CivilStatus AS Description, '' AS Extra FROM Build_File..tbCoCivilStatus WHERE CivilStatusID = ?",
     "SELECT CivilStatus AS Description, CivilStatusID AS Code FROM Build_File..tbCoCivilStatus WHERE CivilStatus LIKE ? ORDER BY CivilStatus"},
};

void fillRecord(companions::clsCodeSearch &codeSearch, qint32 type, const db::Recordset &entry)
{
    const QString code = entry.text(QStringLiteral("Code"));
    const QString description = entry.text(QStringLiteral("Description"));
    switch (type) {
    case AddressListing:
        codeSearch.AddressRecord = {code, description, entry.text(QStringLiteral("Extra"))};
        break;
    case ReligionListing:
        codeSearch.ReligionRecord = {code, description};
        break;
    case CompanyListing:
        codeSearch.CompanyRecord = {code, description};
        break;
    case NationalityListing:
        codeSearch.NationalityRecord = {code, description};
        break;
    case CivilStatusListing:
        codeSearch.CivilStatusRecord = {code, description};
        break;
    default:
        break;
    }
}

bool searchCodes(companions::clsCodeSearch &codeSearch, const CodeListing &l, const QString &searchText)
{
    db::Connection &c = core::userConnection();
    const QString code = searchText.trimmed();
    if (!code.isEmpty()) {
        const db::Recordset exact = c.execute(db::Statement(QString::fromLatin1(l.exact)).arg(code));
        if (!exact.eof()) {
            fillRecord(codeSearch, l.type, exact);
            return true;
        }
    }
    frmSearch &search = frmSearch::instance();
    search.setSearchCaption(QString::fromLatin1(l.caption));
    search.setQuery(db::Statement(QString::fromLatin1(l.list)).arg("##%"));
    search.setCriteria(code);
    search.setDisableSearch(false);
    if (!search.showModal())
        return false;
    const db::Recordset picked = c.execute(db::Statement(QString::fromLatin1(l.exact)).arg(search.ResultCode()));
    if (picked.eof())
        return false;
    fillRecord(codeSearch, l.type, picked);
    return true;
}

} // namespace

bool SearchListing(companions::clsCodeSearch &codeSearch, const QString &searchText, qint32 listingType)
{
    for (const CodeListing &l : kListings)
        if (l.type == listingType)
            return searchCodes(codeSearch, l, searchText);
    if (listingType != StationListing)
        return false;
    // The pick list returns its second column: the station's code, never its name.
    frmSearch &search = frmSearch::instance();
    search.setSearchCaption(QStringLiteral("LIST OF STATIONS"));
    search.setQuery(db::Statement("Select Station as Description, StationID as Code from Build_File..tbCoStation"
                                  " where Station like ? order by Station")
                        .arg("##%"));
    search.setCriteria(searchText);
    search.setDisableSearch(false);
    if (!search.showModal())
        return false;
    codeSearch.StationRecord.ResultCode = search.ResultCode();
    codeSearch.StationRecord.ResultDescription = search.list()->TextMatrix(search.list()->Row(), 1);
    return true;
}

} // namespace lookup
