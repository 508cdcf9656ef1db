#include "SearchListing.h"

#include "frmSearch.h"
#include "grid/FlexGrid.h"
#include "platform/companions/Companions.h"

namespace lookup {

bool SearchListing(companions::clsCodeSearch &codeSearch, const QString &searchText, qint32 listingType)
{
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
