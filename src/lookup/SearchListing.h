#pragma once

#include <QString>

namespace companions {
class clsCodeSearch;
}

namespace lookup {

// The code-search component's listings: shows the pick list of one listing type, narrowed by the
// search text, and on a pick fills the type's record of the component. True when a row was picked.
// Listing types: 10, the nurse stations (StationRecord).
enum ListingType : qint32 { StationListing = 10 };
bool SearchListing(companions::clsCodeSearch &codeSearch, const QString &searchText, qint32 listingType);

} // namespace lookup
