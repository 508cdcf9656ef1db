#pragma once

#include <QString>

namespace companions {
class clsCodeSearch;
}

namespace lookup {

// The code-search component's listings: shows the pick list of one listing type, narrowed by the
// search text, and on a pick fills the type's record of the component. True when a row was picked.
// Listing types: 0 addresses (AddressRecord), 2 religions (ReligionRecord), 3 companies
// (CompanyRecord), 7 nationalities (NationalityRecord), 10 the nurse stations (StationRecord), 13
// civil status (CivilStatusRecord). A text that is a code of listings 0, 2, 3, 7 and 13 finds its
// entry without the list.
enum ListingType : qint32 {
    AddressListing = 0,
    ReligionListing = 2,
    CompanyListing = 3,
    NationalityListing = 7,
    StationListing = 10,
    CivilStatusListing = 13,
};
bool SearchListing(companions::clsCodeSearch &codeSearch, const QString &searchText, qint32 listingType);

} // namespace lookup
