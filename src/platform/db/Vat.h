#pragma once

#include "Money.h"

namespace db {

// The 12 % VAT inside a VAT-inclusive amount: amount × 12 / 112, rounded once to centavos, an exact
// half to the even cent. The program reaches it as core::vatOf, procedures as
// Billing..fn_VatUnits(units), in ten-thousandths.
Money vatOf(Money inclusive);

} // namespace db
