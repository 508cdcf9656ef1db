#pragma once

#include <QString>

namespace core {

// A discount-type entry of the discount lists reads as the kind's two letters, two separators and
// the name ("CF- SENIOR CITIZEN"). The kind is the first two characters, upper-cased; the name the
// text after the fourth, upper-cased (empty for a shorter entry).
QString discountKindOf(const QString &entry);
QString discountNameOf(const QString &entry);

} // namespace core
