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
    // Charge entry: doctors (DoctorRecord), the exams of a department and the other revenue items of
    // the section in OtherSectionID (listing 21). An exact code is taken at once, a text that one
    // item matches (by code or by the start of its name) too; several matches open the pick list,
    // none gives false without it. Only active doctors and items are found.
    DoctorListing = 1,
    AudioExamListing = 12,
    CTExamListing = 14,
    HSExamListing = 17,
    LABExamListing = 18,
    NuclearExamListing = 20,
    OtherRevenueListing = 21,
    PTExamListing = 23,
    RTSExamListing = 25,
    UltraSoundListing = 27,
    XRayExamListing = 29,
};
bool SearchListing(companions::clsCodeSearch &codeSearch, const QString &searchText, qint32 listingType);

} // namespace lookup
