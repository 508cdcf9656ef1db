/*
 * Holds the fixed table of clearance departments and derives the status-list subset from it.
 * clearanceDepartments builds the table once, in index order, and returns a reference to it.
 * statusListDepartments copies the entries whose statusPosition is positive and sorts them by that
 * position, so the status list's column order comes from statusPosition rather than from index.
 */
#include "ClearanceDeptCode.h"

#include <algorithm>

namespace notices {

const std::vector<ClearanceDeptCode> &clearanceDepartments()
{
    // This function-local static is built on the first call and shared by every later call.
    // Entries with statusPosition 0 carry null header pointers, and statusListDepartments leaves
    // those entries out.
    static const std::vector<ClearanceDeptCode> departments = {
        {0, "XR", "X-Ray", 1, "XR", 450, "X-Ray"},
        {1, "US", "Ultrasound", 2, "US", 450, "Ultrasound"},
        {2, "CT", "CT Scan", 3, "CT", 500, "CT Scan"},
        {3, "PA", "Pulmonary", 19, "PA", 450, "Pulmo"},
        {4, "PT", "PT", 4, "PT", 450, "Physical Therapy"},
        {5, "LB", "Laboratory", 5, "LB", 450, "Laboratory"},
        {6, "CS", "Central Supply", 6, "CS", 450, "Central Supply"},
        {7, "DT", "Dietary", 0, nullptr, 0, nullptr},
        {8, "NU", "Nuclear", 7, "NU", 450, "Nuclear"},
        {9, "Cancer", "Cancer", 12, "CA", 450, "Cancer"},
        {10, "OR", "Operating Room", 8, "OR", 450, "Operating Room"},
        {11, "HS", "Heart Station", 9, "HS", 450, "Heart Station"},
        {12, "NIC", "NICU", 0, nullptr, 0, nullptr},
        {13, "DR", "Delivery Room", 10, "DR", 450, "Delivery Room"},
        {14, "AU", "Audiometry", 0, nullptr, 0, nullptr},
        {15, "DI", "Hemodialysis", 16, "DI", 450, "Hemo"},
        {16, "PH", "Pharmacy", 17, "PH", 450, "Pharmacy"},
        {17, "IC", "ICU", 0, nullptr, 0, nullptr},
        {18, "ER", "Emergency Room", 11, "ER", 450, "Emergency Room"},
        {19, "EL", "ECG", 13, "EL", 450, "ECG"},
        {20, "MM", "Mammo", 14, "MM", 450, "Mammo"},
        {21, "EY", "Endo", 15, "EY", 450, "Endo"},
        {22, "RT", "Radiation", 18, "RT", 450, "Radiation"},
        {23, "CCU", "CCU", 20, "CCU", 550, "CCU"},
        {24, "LR", "Laser / Eye Center", 21, "EYE", 550, "LASER"},
    };
    return departments;
}

std::vector<ClearanceDeptCode> statusListDepartments()
{
    std::vector<ClearanceDeptCode> listed;
    for (const ClearanceDeptCode &d : clearanceDepartments())
        if (d.statusPosition > 0)
            listed.push_back(d);
    // The positions are all distinct, so the order is fully determined. For example, PA (index 3,
    // position 19) lands after Radiation (18) and before CCU (20).
    std::sort(listed.begin(), listed.end(), [](const auto &a, const auto &b) { return a.statusPosition < b.statusPosition; });
    return listed;
}

} // namespace notices
