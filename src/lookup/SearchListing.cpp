/*
 * Resolves a listing type to a code and description and fills the matching record of the
 * code-search component. Simple code tables are described by kListings, with an exact-code
 * statement and a list statement each. Charge-entry items are described by kItemListings, whose
 * statements itemStatement assembles around the department or section filter, and stations have a
 * query of their own. The code and item paths try the typed text as an exact code first, then open
 * the program-wide frmSearch pick list and read the picked entry again by its code before filling
 * the record; the station path takes the pick list's result directly.
 */
#include "SearchListing.h"

#include "frmSearch.h"
#include "grid/FlexGrid.h"
#include "core/Globals.h"
#include "platform/companions/Companions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace lookup {

namespace {

// One simple code table: its listing type, the pick-list caption and two statements with one
// placeholder each.
struct CodeListing {
    qint32 type;
    const char *caption;
    const char *exact;  // the entry by its code: Code, Description, Extra
    const char *list;   // Description, Code; "##" takes the typed text
};

// SearchListing scans this table in order; each type appears once, so the first match is the only
// one.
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

// Only the address record takes the Extra column, the province; the other types keep code and
// description, and a type with no case leaves the component unchanged.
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
    // A blank text skips the exact look-up and goes straight to the pick list; for "  5 " the
    // trimmed "5" is bound to the exact statement's single placeholder.
    if (!code.isEmpty()) {
        const db::Recordset exact = c.execute(db::Statement(QString::fromLatin1(l.exact)).arg(code));
        if (!exact.eof()) {
            fillRecord(codeSearch, l.type, exact);
            return true;
        }
    }
    frmSearch &search = frmSearch::instance();
    search.setSearchCaption(QString::fromLatin1(l.caption));
    // The list statement's one placeholder gets the pattern "##%", while the trimmed text becomes
    // the pick list's starting criteria.
    search.setQuery(db::Statement(QString::fromLatin1(l.list)).arg("##%"));
    search.setCriteria(code);
    search.setDisableSearch(false);
    if (!search.showModal())
        return false;
    // Only the picked code is used, so the entry is read again through the exact statement to get
    // Description and Extra in the shape fillRecord expects; a row gone since the pick gives
    // false.
    const db::Recordset picked = c.execute(db::Statement(QString::fromLatin1(l.exact)).arg(search.ResultCode()));
    if (picked.eof())
        return false;
    fillRecord(codeSearch, l.type, picked);
    return true;
}

// The listings of charge entry: doctors, exams of one or two departments, other revenue items of a
// section. Each reads (Code, Description, LastName, FirstName, RateA..RateH).
struct ItemListing {
    qint32 type;
    const char *caption;
    const char *departments;  // exams: the departments of the listing
    // Pointer to the clsCodeSearch member this listing fills, so one routine serves all eleven
    // listings through codeSearch.*record.
    companions::clsCodeSearch::ItemListing companions::clsCodeSearch::*record;
};

// Doctors and other revenue items have no departments (nullptr) and get their own branches in
// itemStatement; "HS,EL" names two departments and so yields two placeholders.
const ItemListing kItemListings[] = {
    {DoctorListing, "LIST OF DOCTORS", nullptr, &companions::clsCodeSearch::DoctorRecord},
    {AudioExamListing, "LIST OF AUDIOMETRY EXAMS", "AU", &companions::clsCodeSearch::AudioExamRecord},
    {CTExamListing, "LIST OF CT SCAN EXAMS", "CT", &companions::clsCodeSearch::CTExamRecord},
    {HSExamListing, "LIST OF HEART STATION EXAMS", "HS,EL", &companions::clsCodeSearch::HSExamRecord},
    {LABExamListing, "LIST OF LABORATORY EXAMS", "LB", &companions::clsCodeSearch::LABExamRecord},
    {NuclearExamListing, "LIST OF NUCLEAR MEDICINE EXAMS", "NU", &companions::clsCodeSearch::NuclearExamRecord},
    {OtherRevenueListing, "LIST OF OTHER REVENUES", nullptr, &companions::clsCodeSearch::OtherRevenueRecord},
    {PTExamListing, "LIST OF PHYSICAL THERAPY EXAMS", "PT", &companions::clsCodeSearch::PTExamRecord},
    {RTSExamListing, "LIST OF PATHOLOGY EXAMS", "PA", &companions::clsCodeSearch::RTSExamRecord},
    {UltraSoundListing, "LIST OF ULTRASOUND EXAMS", "US", &companions::clsCodeSearch::UltraSoundRecord},
    {XRayExamListing, "LIST OF X-RAY EXAMS", "XR", &companions::clsCodeSearch::XRayExamRecord},
};

// The eight rate columns in the order fillItem reads them.
const char kRates[] = "RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH";

// The listing's rows as one statement over (Code, Description, LastName, FirstName, rates), the
// condition `where` appended; the values of the listing's own filter come first.
db::Statement itemStatement(const ItemListing &l, const companions::clsCodeSearch &codeSearch, const QString &select, const QString &where)
{
    QString from;
    QStringList values;
    if (l.type == DoctorListing) {
        // The doctor query yields zero for all eight rates so that every listing returns the same
        // columns.
        from = QStringLiteral("SELECT %1 FROM (SELECT DoctorID AS Code, LastName + ', ' + FirstName AS Description, LastName, FirstName,"
                              " 0 AS RateA, 0 AS RateB, 0 AS RateC, 0 AS RateD, 0 AS RateE, 0 AS RateF, 0 AS RateG, 0 AS RateH"
                              " FROM Build_File..tbCoDoctor WHERE Active = 1) AS l");
    } else if (l.type == OtherRevenueListing) {
        // The first argument puts %1 back in place of itself, keeping a slot for the outer select
        // list, while %2 takes the rate columns; from.arg(select) below then fills only that %1.
        from = QStringLiteral("SELECT %1 FROM (SELECT ItemID AS Code, OtherRevenue AS Description, '' AS LastName, '' AS FirstName, %2"
                               " FROM Build_File..tbCoOtherRevenue WHERE Active = 1 AND RevenueID = ?) AS l")
                   .arg(QStringLiteral("%1"), QString::fromLatin1(kRates));
        // The section's OtherSectionID fills the RevenueID placeholder.
        values << codeSearch.OtherSectionID;
    } else {
        // For "HS,EL" this gives the marks "?, ?" and the values HS and EL, in the same order.
        const QStringList departments = QString::fromLatin1(l.departments).split(u',');
        QStringList marks;
        for (const QString &d : departments) {
            marks << QStringLiteral("?");
            values << d;
        }
        from = QStringLiteral("SELECT %1 FROM (SELECT ExamID AS Code, Description, '' AS LastName, '' AS FirstName, %2"
                              " FROM Build_File..tbCoExam WHERE Active = 1 AND RevenueID IN (%3)) AS l")
                   .arg(QStringLiteral("%1"), QString::fromLatin1(kRates), marks.join(QStringLiteral(", ")));
    }
    // from.arg(select) fills the remaining %1; with "TOP 2 Code" the statement reads "SELECT TOP 2
    // Code FROM (...) AS l WHERE ...". The caller's own arg calls then bind the placeholders in
    // where, after these values.
    db::Statement statement(from.arg(select) + QStringLiteral(" WHERE ") + where);
    for (const QString &v : values)
        statement.arg(v);
    return statement;
}

void fillItem(companions::clsCodeSearch::ItemListing &record, const db::Recordset &rs)
{
    record.ResultCode = rs.text(QStringLiteral("Code"));
    record.Description = rs.text(QStringLiteral("Description"));
    record.LastName = rs.text(QStringLiteral("LastName"));
    record.FirstName = rs.text(QStringLiteral("FirstName"));
    db::Money *rates[] = {&record.RateA, &record.RateB, &record.RateC, &record.RateD,
                          &record.RateE, &record.RateF, &record.RateG, &record.RateH};
    const char *names[] = {"RateA", "RateB", "RateC", "RateD", "RateE", "RateF", "RateG", "RateH"};
    // rates and names pair up by index, so both arrays must list the eight columns in the same
    // order.
    for (int i = 0; i < 8; ++i)
        *rates[i] = rs.money(QString::fromLatin1(names[i]));
}

bool searchItems(companions::clsCodeSearch &codeSearch, const ItemListing &l, const QString &searchText)
{
    db::Connection &c = core::userConnection();
    const QString all = QStringLiteral("*");
    const QString text = searchText.trimmed();
    // take reads the whole row for one exact code and fills the listing's record through the
    // pointer to member; it gives false when no active item has that code.
    auto take = [&](const QString &code) {
        const db::Recordset rs = c.execute(itemStatement(l, codeSearch, all, QStringLiteral("Code = ?")).arg(code));
        if (rs.eof())
            return false;
        fillItem(codeSearch.*l.record, rs);
        return true;
    };
    // A text that is a whole code is taken at once; any other text, and an empty one, goes on to
    // the prefix search.
    if (!text.isEmpty() && take(text))
        return true;
    // The matches by code or by the start of the name (or last name).
    const QString like = text + QStringLiteral("%");
    // Doctors are matched on last name as well as code; the other listings match on their
    // Description.
    const QString matching = l.type == DoctorListing ? QStringLiteral("(Code LIKE ? OR LastName LIKE ?)")
                                                     : QStringLiteral("(Code LIKE ? OR Description LIKE ?)");
    // Two rows are enough to tell none, one and several apart.
    const db::Recordset found = c.execute(
        itemStatement(l, codeSearch, QStringLiteral("TOP 2 Code"), matching + QStringLiteral(" ORDER BY Description")).arg(like).arg(like));
    if (found.eof())
        return false;
    // A single match is read again through take, since this statement selected only its code.
    if (found.recordCount() == 1)
        return take(found.text(QStringLiteral("Code")));
    frmSearch &search = frmSearch::instance();
    search.setSearchCaption(QString::fromLatin1(l.caption));
    // The pick list shows Description, then Code, ordered by Description; each of its two
    // placeholders gets "##%".
    search.setQuery(itemStatement(l, codeSearch, QStringLiteral("Description, Code"),
                                  QStringLiteral("(Code LIKE ? OR Description LIKE ?) ORDER BY Description"))
                        .arg("##%")
                        .arg("##%"));
    search.setCriteria(text);
    search.setDisableSearch(false);
    if (!search.showModal())
        return false;
    // Only the picked code leaves the pick list; take reloads its full row and gives false if it
    // is gone.
    return take(search.ResultCode());
}

} // namespace

bool SearchListing(companions::clsCodeSearch &codeSearch, const QString &searchText, qint32 listingType)
{
    // Each table is tried in turn and a type found in one goes to that table's routine, so the
    // tables and the station case must not share a type.
    for (const CodeListing &l : kListings)
        if (l.type == listingType)
            return searchCodes(codeSearch, l, searchText);
    for (const ItemListing &l : kItemListings)
        if (l.type == listingType)
            return searchItems(codeSearch, l, searchText);
    // A type in neither table that is not the station listing returns false without any query.
    if (listingType != StationListing)
        return false;
    // The pick list returns its second column: the station's code, never its name.
    frmSearch &search = frmSearch::instance();
    search.setSearchCaption(QStringLiteral("LIST OF STATIONS"));
    search.setQuery(db::Statement("Select Station as Description, StationID as Code from Build_File..tbCoStation"
                                  " where Station like ? order by Station")
                        .arg("##%"));
    // Unlike the other listings, the text goes in untrimmed and no exact-code look-up comes first.
    search.setCriteria(searchText);
    search.setDisableSearch(false);
    if (!search.showModal())
        return false;
    codeSearch.StationRecord.ResultCode = search.ResultCode();
    codeSearch.StationRecord.ResultDescription = search.list()->TextMatrix(search.list()->Row(), 1);
    return true;
}

} // namespace lookup
