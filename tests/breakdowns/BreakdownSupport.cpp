/*
 * Support for the breakdown window tests. The constructor loads one admission's charges, estimates
 * and stored shares. It then adds a clerk who can log in and holds the statements right, signs
 * that clerk in, and points the global billing component and employee code at the session. The
 * grid helpers drive a ctlGrid's in-place entry box the way a clerk does: they move to a cell,
 * open the editor, replace its text and commit with Enter, so tests go through the grid's own
 * commit path instead of setting cell text directly.
 */
#include "BreakdownSupport.h"

#include "platform/companions/PasswordHash.h"

#include "core/Globals.h"

#include <QApplication>
#include <QTest>


namespace breakdown_tests {

// The statements are separated by semicolons and executed in one run call. R1 is billed twice at
// 1500, so the room line totals 3000. ZZ is billed but has no row in the revenue code table. Only
// D1 and the MD fee have stored shares (200 and 1000), both under C100.
const char *const kAdmissionFixture = R"(
INSERT OR REPLACE INTO Build_File.tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP, MedicareType) VALUES
    ('R1', 'ROOM', 'D', 'H', '1'), ('D1', 'PHARMACY', 'D', 'H', '2'), ('D2', 'SUPPLIES', 'D', 'H', '2'),
    ('L1', 'LABORATORY', 'D', 'H', '3'), ('O1', 'OR CHARGES', 'D', 'H', '4'), ('X9', 'AMBULANCE', 'D', 'H', '9'),
    ('MD', 'PROFESSIONAL FEE', 'P', 'F', ''), ('PP', 'PAYMENT - PF', 'P', 'S', '');
INSERT INTO Billing.tbBillDailyBill (PatientType, IDNum, HospNum, RevenueID, ItemID, Description, Amount, DrCr, Lgrp, TransDate) VALUES
    ('I', '900001', '9001', 'R1', '', 'ROOM', 1500, 'D', 'H', '2026-03-10 08:00:00'),
    ('I', '900001', '9001', 'R1', '', 'ROOM', 1500, 'D', 'H', '2026-03-11 08:00:00'),
    ('I', '900001', '9001', 'D1', 'M1', 'PARACETAMOL', 2000, 'D', 'H', '2026-03-10 09:00:00'),
    ('I', '900001', '9001', 'D2', 'S1', 'GLOVES', 500, 'D', 'H', '2026-03-10 09:00:00'),
    ('I', '900001', '9001', 'L1', 'CBC', 'CBC', 1000, 'D', 'H', '2026-03-10 10:00:00'),
    ('I', '900001', '9001', 'O1', 'ORF', 'OR FEE', 4000, 'D', 'H', '2026-03-10 11:00:00'),
    ('I', '900001', '9001', 'X9', 'AMB', 'AMBULANCE', 700, 'D', 'H', '2026-03-10 12:00:00'),
    ('I', '900001', '9001', 'ZZ', 'Z1', 'OTHER', 300, 'D', 'H', '2026-03-10 12:00:00'),
    ('I', '900001', '9001', 'MD', 'DOC1', 'PROFESSIONAL FEE', 5000, 'P', 'F', '2026-03-10 13:00:00'),
    ('I', '900001', '9001', 'PP', 'DOC1', 'PAYMENT', 1000, 'P', 'S', '2026-03-11 13:00:00');
INSERT INTO Medicare.tbMedPHICEstimate (IDNum, BenefitGroup, DoctorID, Benefit, TransDate) VALUES
    ('900001', 'RB', '', 1000, '2026-03-12 08:00:00'), ('900001', 'DM', '', 800, '2026-03-12 08:00:00'),
    ('900001', 'OR', '', 1500, '2026-03-12 08:00:00'), ('900001', 'PF', 'DOC1', 500, '2026-03-12 08:00:00');
INSERT INTO Billing.tbBillHMOCharges (IDNum, RevenueID, ItemID, PrimaryAccount, PrimaryAmount, TransDate) VALUES
    ('900001', 'D1', '', 'C100', 200, '2026-03-12 09:00:00'),
    ('900001', 'MD', 'DOC1', 'C100', 1000, '2026-03-12 09:00:00');
INSERT INTO Build_File.tbCoCompany (AccountNum, Company, Status) VALUES ('C100', 'ACME CORP', 'A');
)";

BreakdownTest::BreakdownTest()
{
    database.run(QString::fromUtf8(kAdmissionFixture));
    // The clerk logged in, with the statements right the share windows save under.
    const QString salt = companions::PasswordSalt();
    // The salt and hash are bound as parameters, and the hash uses the same 1000 iterations stored
    // in HashIterations, so logging in with "pw" verifies against this row.
    database.connection().execute(db::Statement("INSERT INTO Billing..tbSecUser (UserID, EmployeeCode, EmployeeName, PasswordSalt, PasswordHash,"
                                                " HashIterations) VALUES ('clerk', 'E1002', 'CLERK', ?, ?, 1000)")
                                      .arg(salt)
                                      .arg(companions::PasswordHash(QStringLiteral("pw"), salt, 1000)));
    // The settings row is keyed by the employee code, not the login ID. SOA = 1 is the right the
    // share saves check; tests set it to 0 to see a refusal.
    database.connection().execute(db::Statement("INSERT INTO Billing..tbFinancialUserSettings (UserID, FormType, SOA) VALUES ('E1002', '2', 1)"));
    // A failed login is recorded as a test failure, but construction continues.
    EXPECT_TRUE(session.user.login(QStringLiteral("clerk"), QStringLiteral("pw")));
    billing.InitConnection(session.connection().connectionString());
    // Windows under test reach the billing component and the employee code through the globals, so
    // both are set before any test opens a window.
    core::g().BillingClass = &billing;
    core::g().EmployeeCode = QStringLiteral("E1002");
}

BreakdownTest::~BreakdownTest() = default;

// Used by typeInto after ShowEntry, and by tests to check that an entry stayed open after a
// refused value.
bool BreakdownTest::entryOpenOn(grid::ctlGrid *g, int row, int col)
{
    // The editor is found among the grid's children by its object name.
    auto *entry = g->findChild<QLineEdit *>(QStringLiteral("txtEntry"));
    return entry->isVisible() && g->Row() == row && g->Col() == col;
}

void BreakdownTest::typeInto(grid::ctlGrid *g, int row, int col, const QString &text)
{
    auto *entry = g->findChild<QLineEdit *>(QStringLiteral("txtEntry"));
    // Row and column are set before ShowEntry so the editor opens on that cell.
    g->setRow(row);
    g->setCol(col);
    g->ShowEntry();
    // ASSERT_TRUE returns from this void function on failure, so no keys are sent to an editor
    // that is not open.
    ASSERT_TRUE(entryOpenOn(g, row, col)) << "no entry box on " << row << "," << col;
    // Selecting all first makes the typed text replace the cell's value instead of being appended
    // to it.
    entry->selectAll();
    QTest::keyClicks(entry, text);
    // One Enter commits the text through the grid's own handlers, which may refuse it and keep the
    // entry open.
    QTest::keyClick(entry, Qt::Key_Return);
}

} // namespace breakdown_tests
