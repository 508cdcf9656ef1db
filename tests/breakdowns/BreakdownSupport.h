#pragma once

#include "breakdowns/ShareBreakdown.h"
#include "grid/ctlGrid.h"
#include "platform/companions/Companions.h"
#include "support/ScriptedPrompter.h"
#include "support/SignedIn.h"
#include "support/TestDatabase.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>


namespace breakdown_tests {

// Admission 900001 of patient 9001: hospital lines in the four PhilHealth categories, a category
// '9', a revenue code without a category row (null), a fee with a payment and an estimate, and the
// shares stored earlier (200 on D1, 1000 on the fee). Hospital bill 11500, fees 5000.
extern const char *const kAdmissionFixture;

// A test database with the fixture, a signed-in clerk (E1002) and the billing component.
class BreakdownTest : public ::testing::Test {
protected:
    BreakdownTest();
    ~BreakdownTest() override;

    // A window of type T with the opener's four inputs, shown (so loaded).
    template <typename T>
    std::unique_ptr<T> open(const QString &admission = QStringLiteral("900001"),
                            const QString &account = QStringLiteral("C100"),
                            const QString &accountName = QStringLiteral("ACME CORP"))
    {
        auto w = std::make_unique<T>();
        w->setAdmissionNumber(admission);
        w->setHospNumber(QStringLiteral("9001"));
        w->setAccountNum(account);
        w->setAccountName(accountName);
        w->show();
        return w;
    }

    // Types a text into a cell and commits it with one Enter, as the clerk does.
    static void typeInto(grid::ctlGrid *g, int row, int col, const QString &text);
    static bool entryOpenOn(grid::ctlGrid *g, int row, int col);

    testing_support::TestDatabase database;
    testing_support::SignedIn session{database};
    companions::clsBilling billing;
    testing_support::ScriptedPrompter prompter;
};

} // namespace breakdown_tests
