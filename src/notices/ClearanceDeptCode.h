#pragma once

#include <QString>

#include <vector>

namespace notices {

// One of the 25 departments that clear a discharged admission. `index` is its check box in the
// clearance window and its place among the clearance statement's values; its clearance lies in the
// column `<code>ClearDate`. 21 of them also stand in the discharge-notice status list, at their own
// position with their own headers (which differ from the clearance window's labels).
struct ClearanceDeptCode {
    int index;
    const char *code;
    const char *label;         // the clearance window's check box
    int statusPosition;        // 1..21 in the status list; 0: not listed there
    const char *statusHeader;  // the status column's header
    int statusWidth;           // twips
    const char *dateHeader;    // the date column's header

    QString column() const { return QString::fromLatin1(code) + QStringLiteral("ClearDate"); }
};

// The 25 departments in index order.
const std::vector<ClearanceDeptCode> &clearanceDepartments();
// The 21 departments of the status list, in its column order.
std::vector<ClearanceDeptCode> statusListDepartments();

} // namespace notices
