#pragma once

#include "Money.h"

namespace db {

// The 12 % VAT inside a VAT-inclusive amount: amount × 12 / 112, rounded once to centavos, an exact
// half to the even cent. The program reaches it as core::vatOf, procedures as
// Billing..fn_VatUnits(units), in ten-thousandths.
Money vatOf(Money inclusive);

// amount × rate, exact, rounded once to centavos (by default an exact half to the even cent); the
// rate is read as its 15 significant digits (0.2 is exactly 0.2). The program reaches it as
// core::discountOf, procedures as Billing..fn_DiscountUnits(units, rate), in ten-thousandths.
Money discountOf(Money amount, double rate, Rounding rounding = Rounding::HalfEven);

} // namespace db
