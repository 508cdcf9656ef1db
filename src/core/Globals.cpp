#include "Globals.h"

namespace core {

Globals &g()
{
    static Globals globals;
    return globals;
}

void resetGlobals() { g() = Globals(); }

} // namespace core
