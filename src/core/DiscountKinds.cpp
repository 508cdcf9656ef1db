#include "DiscountKinds.h"

namespace core {

QString discountKindOf(const QString &entry) { return entry.left(2).toUpper(); }

QString discountNameOf(const QString &entry) { return entry.size() > 4 ? entry.mid(4).toUpper() : QString(); }

} // namespace core
