#pragma once

namespace db {

// Lets QVariant and Money properties take the numbers and texts callers hand over (double, int,
// decimal text with thousands commas) and give a double back. Done once before main by the money
// type itself, so every program and test sees the same conversions; safe to call again.
void registerMoneyConversions();

} // namespace db
