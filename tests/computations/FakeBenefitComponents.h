#pragma once

#include "core/Globals.h"
#include "platform/companions/Companions.h"
#include "platform/db/DbError.h"

#include <functional>

namespace computations_test {

// A member-type component with one member type, fixed case rates and an O.R. ceiling list as given.
class FakeMedType : public companions::MedType {
public:
    QList<db::Money> ceilings;
    companions::MedCaseRate rates{db::Money::fromInt(100), db::Money::fromInt(50), db::Money::fromInt(40)};

    QList<MemberType> MemberTypes() const override { return {{QStringLiteral("9"), QStringLiteral("FAKE TYPE")}}; }
    bool Select(const QString &code) override
    {
        if (code != QLatin1String("1"))
            return false;
        for (auto &rate : m_caseRates)
            rate = rates;
        m_orCeilings = ceilings;
        return true;
    }
};

// A PhilHealth component whose saved-estimate lookup fails.
class FailingMedicare : public companions::clsMedicare {
public:
    bool LoadSavedEstimate(const QString &) override { throw db::DbError(QStringLiteral("The estimate store is unavailable.")); }
};

// Puts a component in place of a module-wide one while it lives.
template <typename Component>
struct Installed {
    Component *&reference;
    Component *previous;
    Installed(Component *&ref, Component *replacement) : reference(ref), previous(ref) { reference = replacement; }
    ~Installed() { reference = previous; }
};

} // namespace computations_test
