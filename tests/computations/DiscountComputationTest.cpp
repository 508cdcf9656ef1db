/*
 * Drives the discount computation window through its widgets against the demo database, then
 * checks its grid, its boxes, its messages and the ledger lines its saves post.
 * DiscountComputation opens the window with the seven properties the billing screens set, seeds
 * visits and admissions with hospital lines, and wraps Go, Compute and reads of grid cells and
 * boxes. DiscountSaving adds cell editing, the posted lines from the statement log, the save's
 * reference and the control counter. A test seeds its rows, opens the window, picks a kind with
 * Go, computes and often saves, then compares against figures worked by hand from the 12 % VAT and
 * 20 % rules. Settings in core::g() are shared by every test, so the fixture sets them on entry
 * and puts them back on exit, and cases that change the client name restore it themselves.
 */
#include "ComputationsFixture.h"

#include "computations/benefit/GridEntry.h"
#include "computations/discount/frmDiscountComputation.h"
#include "core/Globals.h"
#include "core/Numbers.h"
#include "core/Startup.h"
#include "core/StayAmounts.h"
#include "core/TextRoutines.h"
#include "grid/FlexGrid.h"
#include "platform/db/DbError.h"
#include "platform/reportengine/Report.h"
#include "support/Clerk.h"
#include "support/OtherStation.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <map>
#include <memory>

using computations::frmDiscountComputation;
using computations_test::ComputationsFixture;

namespace {

// The discount window on a stay, loaded as the billing screens open it (the seven properties).
struct DiscountComputation : ComputationsFixture {
    // The window under test. open() replaces it, which destroys the previous window, and tests
    // reset it to close a window before they seed or open the next stay.
    std::unique_ptr<frmDiscountComputation> w;

    // The demo hospital splits the VAT of the PhilHealth-covered lines and lists items: the tests
    // start from the plain VAT mode and name the switch where they need it.
    DiscountComputation()
    {
        // core::g() is one object for the whole run, so a setting changed here or in a test
        // carries into the next test unless the destructor puts it back.
        auto &g = core::g();
        // The print tests find the report files under this path; DiscountFormAndHistory expects
        // DiscountForm.rpt from it.
        g.ReportsPath = core::DefaultReportsPath();
        // 0 is the plain VAT mode: txtVat shows every department's exempted VAT and txtCSVat stays
        // 0.00, as the cases of VatModes show for both values.
        g.ActivatePHICPNF = 0;
        // Off by default, so only the tests that switch it on, together with chkPerItem, list and
        // save the items one by one.
        g.isHMOItemized = false;
    }
    ~DiscountComputation() override
    {
        // Puts back the demo's client name and both switches for whatever runs next, whatever the
        // test set them to.
        auto &g = core::g();
        g.ClientName = QStringLiteral("SRMC");
        g.ActivatePHICPNF = 1;
        g.isHMOItemized = true;
    }

    // Each call builds a fresh window, so nothing from an earlier open carries over, such as the
    // grid or the chosen kind. The account defaults to an empty string.
    void open(const QString &idNum, const QString &hospNum, const QString &account = QString())
    {
        w = std::make_unique<frmDiscountComputation>();
        // The tests read the loaded stay right after show(), for example its ID box and the
        // closed-bill message, so every property is set before it.
        w->setProperty("IDNum", idNum);
        w->setProperty("HospNum", hospNum);
        // A numeric IDNum is an admission in these tests and gets room 305. Visits, whose numbers
        // end in B, get OPD, and the saves later post that as the room argument, as the expected
        // lines in GoldenSeniorCitizenDiscountSavedTwice show.
        w->setProperty("RoomNo", core::IsNumeric(idNum) ? QStringLiteral("305") : QStringLiteral("OPD"));
        w->setProperty("Account", account);
        w->setProperty("LastName", QStringLiteral("DOMINGO"));
        w->setProperty("FirstName", QStringLiteral("AIZA"));
        w->setProperty("MiddleName", QStringLiteral("PINEDA"));
        w->show();
    }
    // A visit of the senior citizen 100362 with the hospital lines given (revenue, item, amount).
    void visit(const QString &idNum, const QList<std::tuple<QString, QString, QString>> &lines, int senior = 1)
    {
        // The visit belongs to patient 100362 and has an empty account. senior defaults to 1, so
        // Go on CF finds the visit flagged; passing 0 seeds an unflagged visit.
        run(QStringLiteral("insert into Patient_Data..tbOutPatient (IDNum, HospNum, AdmDate, AccountNum, SeniorCitizen) "
                           "values ('%1', '100362', '2026-03-16 09:00:00', '', %2)")
                .arg(idNum)
                .arg(senior));
        // Each line is an out-patient ('O') hospital debit ('D', Lgrp 'H') at one time of day. The
        // amount goes into the SQL unquoted, so fractional text such as 1234.565 keeps its
        // thousandths.
        for (const auto &[revenue, item, amount] : lines)
            run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RevenueID, ItemID, Amount, DrCr, Lgrp, "
                               "TransDate) values ('O', '%1', '100362', '%2', '%3', %4, 'D', 'H', '2026-03-16 09:30:00')")
                    .arg(idNum, revenue, item, amount));
    }

    // An admission of the same patient, flagged a senior citizen's, with the hospital lines given.
    void admission(const QString &idNum, const QList<std::tuple<QString, QString, QString>> &lines)
    {
        // An admission needs two rows: tbPatient for the stay and tbPatient2 for the
        // senior-citizen flag. This helper always sets the flag to 1.
        run(QStringLiteral("insert into Patient_Data..tbPatient (IDNum, HospNum, AdmDate) values ('%1', '100362', '2026-03-16 09:00:00')")
                .arg(idNum));
        run(QStringLiteral("insert into Patient_Data..tbPatient2 (IDNum, SeniorCitizen) values ('%1', 1)").arg(idNum));
        // The same lines as visit(), but posted with patient type 'I', which the saves then carry
        // into the ledger as in-patient.
        for (const auto &[revenue, item, amount] : lines)
            run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RevenueID, ItemID, Amount, DrCr, Lgrp, "
                               "TransDate) values ('I', '%1', '100362', '%2', '%3', %4, 'D', 'H', '2026-03-16 09:30:00')")
                    .arg(idNum, revenue, item, amount));
    }

    // Looks up a child of the current window by object name. If the widget is missing, child()
    // records a failure that names it.
    template <typename T>
    T *c(const char *name) { return child<T>(w.get(), name); }
    QComboBox *list() { return c<QComboBox>("cmbDiscount"); }
    ui::FlexGrid *grid() { return c<ui::FlexGrid>("grdSeniorDiscount"); }
    // Row 0 of the grid is the header, the computed lines follow, and one more row ends it, so an
    // empty grid has 2 rows and n lines give n + 2. The tests read these columns: 0 revenue, 1
    // description, 2 gross, 3 PhilHealth, 6 discount, 7 the Y/N PhilHealth-netting flag, 8 rate, 9
    // item.
    QString cell(int r, int col) { return grid()->TextMatrix(r, col); }
    QString box(const char *name) { return text(w.get(), name); }
    void press(const char *name) { click(w.get(), name); }
    // Go picks the kind. List entries read like 'CF- SENIOR CITIZEN', hence the prefix match. A
    // kind the list lacks makes ASSERT_GE return from choose() before Go is pressed on the wrong
    // entry.
    void choose(const QString &kind)
    {
        const int i = list()->findText(kind, Qt::MatchStartsWith);
        ASSERT_GE(i, 0) << kind.toStdString();
        list()->setCurrentIndex(i);
        press("cmdGo");
    }
    // Go, then Compute, the order the window needs: SeniorCitizenDiscountOfTheDemoVisit shows
    // Compute disabled until Go has set up a kind.
    void compute(const QString &kind)
    {
        choose(kind);
        press("cmdCompute");
    }
    // Reads one column of the query's current row, which is its first row right after the
    // statement runs.
    QVariant value(const QString &sql, const char *column) { return query(sql).value(QString::fromLatin1(column)); }
    // The stay's balance as the vwBillBalance view gives it; the saving tests compare it with the
    // amount due worked by hand.
    db::Money balance(const QString &idNum)
    {
        return db::Money::fromVariant(value(QStringLiteral("select Balance from Billing..vwBillBalance where IDNum = '%1'").arg(idNum), "Balance"));
    }
};

} // namespace

// The discount window of a closed bill opens for reading; the clerk is told it is closed before
// typing. An open bill's says nothing.
TEST_F(DiscountComputation, AClosedBillIsToldOnOpening)
{
    // In the demo data the first stay's bill is open and the second's is closed. Each pass clears
    // the scripted messages, so only the messages of that opening are checked.
    for (const auto &[idNum, hospNum, told] : {std::tuple{"260301", "100201", false}, std::tuple{"260315", "100299", true}}) {
        SCOPED_TRACE(idNum);
        prompter.messages.clear();
        open(idNum, hospNum);
        w->activateWindow();
        // The test waits for the window to be active and then settles, so any message the opening
        // queued has reached the prompter before the texts are collected.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        testing_support::settle();  // what the opening posted, it has said
        QStringList texts;
        for (const ui::Message &m : prompter.messages)
            texts << m.text;
        EXPECT_EQ(texts.contains("The patient's account was already closed (BILLED). Use the RECALL option to adjust transactions."), told)
            << texts.join('|').toStdString();
        EXPECT_TRUE(w->isVisible());
        // Destroys the window before the next stay opens, so the two passes never share a window.
        w.reset();
    }
}

// The demo visit 260460B is one pharmacy line of 7,579.00. 7,579.00 / 1.12 = 6,766.96, so the VAT
// is 812.04, and 20 % of 6,766.96 = 1,353.392, shown as 1,353.39.
TEST_F(DiscountComputation, SeniorCitizenDiscountOfTheDemoVisit)
{
    open(QStringLiteral("260460B"), QStringLiteral("100362"));
    EXPECT_EQ(box("txtIDNum"), QStringLiteral("260460B"));
    // Before Go the list sits on a blank entry, and neither Compute nor Reprint can be used.
    EXPECT_EQ(list()->itemText(0), QString());
    EXPECT_FALSE(c<QPushButton>("cmdCompute")->isEnabled());
    EXPECT_FALSE(c<QPushButton>("cmdReprintDiscount")->isEnabled());

    // Go on CF loads the patient's senior flag and ID from the demo data and hides the rate frame,
    // because CF's rate is fixed.
    choose(QStringLiteral("CF"));
    EXPECT_TRUE(c<QCheckBox>("chkSeniorCitizen")->isChecked());
    EXPECT_EQ(box("txtSeniorCitizenID"), QStringLiteral("SC-TAR-020023"));
    EXPECT_TRUE(c<QCheckBox>("chkVat")->isChecked()) << "an out-patient's VAT is included";
    EXPECT_TRUE(c<QGroupBox>("fmeRate")->isHidden());
    press("cmdCompute");
    // Header, the single PH line and the closing row.
    ASSERT_EQ(grid()->Rows(), 3);
    EXPECT_EQ(cell(1, 0), QStringLiteral("PH"));
    // The grid indents the description by four spaces.
    EXPECT_EQ(cell(1, 1), QStringLiteral("    PHARMACY"));
    EXPECT_EQ(cell(1, 2), QStringLiteral("7579.00"));
    EXPECT_EQ(cell(1, 6), QStringLiteral("1353.39"));
    EXPECT_EQ(cell(1, 7), QStringLiteral("N")) << "CF never nets PhilHealth";
    EXPECT_EQ(box("txtVat"), QStringLiteral("812.04"));
    EXPECT_EQ(box("txtCSVat"), QStringLiteral("0.00"));
    // The boxes carry thousands separators while the grid cells do not: 7579.00 in the grid,
    // 7,579.00 in the box.
    EXPECT_EQ(box("txtCharges"), QStringLiteral("7,579.00"));
    EXPECT_EQ(box("txtDiscount"), QStringLiteral("1,353.39"));
    // After Compute the kind is locked; Cancel, or the reset after a save, unlocks it.
    EXPECT_FALSE(list()->isEnabled());
    EXPECT_EQ(c<QLabel>("lblDiscount")->text(), QStringLiteral("TOTAL COMPUTED SENIOR CITIZEN"));
}

TEST_F(DiscountComputation, VatAndSeniorDiscountPerLineAreExactToTheCentavo)
{
    // Per case: the visit's lines, whether per-item mode is on, the expected discount of each grid
    // row, and the VAT box.
    struct Case {
        const char *visit;
        QList<std::tuple<QString, QString, QString>> lines;
        bool perItem;
        QStringList vats, discounts;  // per row, column 6; and txtVat
        const char *vat;
    };
    // Case 1: 893.125 rounds to 893.12, so the VAT is 107.18 and 20 % of 893.12 = 178.624, which
    // gives 178.62. Cases 2 and 3 use three lines of 100. Per item, each line is 100 / 1.12 =
    // 89.2857, with VAT 10.71 and a discount of 17.86; the VAT sums to 32.13. As one revenue, 300
    // / 1.12 = 267.857, so the VAT is 32.14 and 20 % is 53.57. Per-item mode rounds each line;
    // otherwise the revenue is rounded once.
    const QList<Case> cases{
        // 1,000.30 / 1.12 = 893.125: the tie goes to the even centavo.
        {"270001B", {{"PH", "PH001", "1000.30"}}, false, {}, {"178.62"}, "107.18"},
        {"270002B", {{"PH", "PH001", "100"}, {"PH", "PH002", "100"}, {"PH", "PH003", "100"}}, true, {}, {"17.86", "17.86", "17.86"}, "32.13"},
        {"270003B", {{"PH", "PH001", "100"}, {"PH", "PH002", "100"}, {"PH", "PH003", "100"}}, false, {}, {"53.57"}, "32.14"},
        // The VAT of 1.165 (0.1248...) is rounded once, to 0.12, not to 0.125 and then to 0.13.
        {"270004B", {{"PH", "PH001", "1.165"}}, false, {}, {"0.21"}, "0.12"},
    };
    for (const Case &t : cases) {
        SCOPED_TRACE(t.visit);
        visit(QString::fromLatin1(t.visit), t.lines);
        // The global switch is set before open() and chkPerItem after it, so both follow the
        // case's mode.
        core::g().isHMOItemized = t.perItem;
        open(QString::fromLatin1(t.visit), QStringLiteral("100362"));
        c<QCheckBox>("chkPerItem")->setChecked(t.perItem);
        // Clearing the log leaves only the statements of this Go and Compute for the order check
        // below.
        db().clearStatementLog();
        compute(QStringLiteral("CF"));
        // n lines give n + 2 rows. In per-item mode each item has its own row; otherwise there is
        // one row per revenue.
        ASSERT_EQ(grid()->Rows(), t.discounts.size() + 2);
        for (int r = 0; r < t.discounts.size(); ++r)
            EXPECT_EQ(cell(r + 1, 6), t.discounts[r]) << r;
        EXPECT_EQ(box("txtVat"), QString::fromLatin1(t.vat));
        if (t.perItem) {
            // In per-item mode column 9 holds the item, so the second row is PH002.
            EXPECT_EQ(cell(2, 9), QStringLiteral("PH002"));
            const QStringList log = db().statementLog();
            // Both statements must be in the log, and the preparing procedure must come before the
            // per-item listing. Comparing the two iterators compares their positions in the log.
            const auto prepared = std::find_if(log.begin(), log.end(), [](const QString &s) { return s.startsWith("Billing..Billing_InsertSeniorDiscount"); });
            const auto listed = std::find_if(log.begin(), log.end(), [](const QString &s) { return s.startsWith("Billing..spBilling_SearchItemsForDiscount_PerItem"); });
            EXPECT_TRUE(prepared != log.end() && listed != log.end() && prepared < listed) << "the per-item listing is prepared first";
        }
    }
}

// One visit is computed under different client names and kinds. A line's discount depends on the
// rate box, the kind's rate rows, the PhilHealth share of the line and, for CF, the doctor's fee.
TEST_F(DiscountComputation, LineRulesByKindAndClient)
{
    // LB 200 with a PhilHealth share of 190, ER 1.25, and a doctor's fee of 500.
    visit(QStringLiteral("270010B"), {{"LB", "LB001", "200"}, {"ER", "ER001", "1.25"}});
    // A PhilHealth credit (revenue PC, DrCr 'C') carries ItemID LB and so stands against the
    // laboratory line. The MD line is a professional fee ('P', Lgrp 'F') of doctor 1005.
    run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RevenueID, ItemID, Amount, DrCr, Lgrp, TransDate) values "
                       "('O', '270010B', '100362', 'PC', 'LB', 190, 'C', 'D', '2026-03-16 10:00:00'), "
                       "('O', '270010B', '100362', 'MD', '1005', 500, 'P', 'F', '2026-03-16 10:00:00')"));
    struct Case {
        const char *client;
        const char *kind;
        const char *rate;
        int row;
        // The expected text of columns 6, 7 and 8 of the given row, and of the total discount box.
        const char *col6, *col7, *col8, *total;
    };
    // Rows: ER, LB, then the doctor.
    const Case cases[] = {
        {"KEPO", "CH", "10", 2, "10.00", "N", "10.0000", "10.12"},  // the smaller of 20.00 and 200 - 190
        {"SRMC", "CH", "10", 1, "0.12", "N", "10.0000", "20.12"},   // 1.25 at 10 %: 0.125 to the even centavo
        {"SRMC", "CH", "5", 2, "10.00", "N", "5.0000", "10.06"},    // no rate table: the rate box
        {"SRMC", "CX", "5", 2, "", "N", "5.0000", "0.12"},          // CX has a rate for ER only: LB is no report line
        {"SRMC", "CF", "5", 3, "100.00", "N", "20.0000", "135.93"},  // the doctor: 20 % of his fee, in the grand total
    };
    // Worked figures for the rate box cases. At 10 %, ER's 1.25 gives 0.125, a tie that rounds to
    // the even 0.12, and LB adds 20.00, for a total of 20.12. At 5 %, LB gives 10.00 and ER
    // 0.0625, which rounds to 0.06, for a total of 10.06.
    for (const Case &t : cases) {
        SCOPED_TRACE(std::string(t.client) + " " + t.kind);
        core::g().ClientName = QString::fromLatin1(t.client);
        open(QStringLiteral("270010B"), QStringLiteral("100362"));
        // The rate is typed before Go and Compute so that a kind without rate rows computes at it.
        // A kind whose rows set a rate shows that rate in column 8 instead, as CF's 20.0000 shows.
        c<QLineEdit>("txtRate")->setText(QString::fromLatin1(t.rate));
        compute(QString::fromLatin1(t.kind));
        EXPECT_EQ(cell(t.row, 6), QString::fromLatin1(t.col6));
        EXPECT_EQ(cell(t.row, 7), QString::fromLatin1(t.col7));
        EXPECT_EQ(cell(t.row, 8), QString::fromLatin1(t.col8));
        EXPECT_EQ(box("txtDiscount"), QString::fromLatin1(t.total));
        // Only CF lists the doctor. Row 3 is his line, column 9 holds his code, and his 100.00 (20
        // % of 500) counts in the grand total and is also shown alone in txtProfDiscount.
        if (QLatin1String(t.kind) == QLatin1String("CF")) {
            EXPECT_EQ(cell(3, 0), QStringLiteral("MD"));
            EXPECT_EQ(cell(3, 9), QStringLiteral("1005"));
            EXPECT_EQ(box("txtProfDiscount"), QStringLiteral("100.00")) << "the fees' part of the grand total";
        }
        // Each pass restores the client name, so the next open() starts from the demo's.
        core::g().ClientName = QStringLiteral("SRMC");
    }

    // KEPO: a line PhilHealth covers whole gets nothing.
    visit(QStringLiteral("270011B"), {{"LB", "LB001", "200"}});
    // PhilHealth covers this visit's laboratory line whole: 200 against a charge of 200.
    run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RevenueID, ItemID, Amount, DrCr, Lgrp, TransDate) "
                       "values ('O', '270011B', '100362', 'PC', 'LB', 200, 'C', 'D', '2026-03-16 10:00:00')"));
    core::g().ClientName = QStringLiteral("KEPO");
    open(QStringLiteral("270011B"), QStringLiteral("100362"));
    c<QLineEdit>("txtRate")->setText(QStringLiteral("10"));
    compute(QStringLiteral("CH"));
    // The smaller of 10 % of 200 (20.00) and 200 - 200 is 0.00.
    EXPECT_EQ(cell(1, 6), QStringLiteral("0.00"));
    core::g().ClientName = QStringLiteral("SRMC");
}

TEST_F(DiscountComputation, RateTableFirstRowOfARevenueCounts)
{
    visit(QStringLiteral("270020B"), {{"PH", "PH001", "1000"}});
    run(QStringLiteral("update Patient_Data..tbOutPatient set AccountNum = 'C0005' where IDNum = '270020B'"));
    // A generic DC row is seeded for PH: empty account, 30 %, netting PhilHealth. The expected 10
    // %, not netted, comes from the account's own row in the demo data, which wins: 10 % of 1,000
    // = 100.00.
    run(QStringLiteral("insert into Build_File..tbCoDiscountRates (DiscountType, AccountNum, RevenueID, Rate, NetPHIC) values ('DC', '', 'PH', 30, 1)"));
    // The account is stored on the visit and is also passed as the window's Account property.
    open(QStringLiteral("270020B"), QStringLiteral("100362"), QStringLiteral("C0005"));
    compute(QStringLiteral("DC"));
    EXPECT_TRUE(c<QGroupBox>("fmeRate")->isHidden()) << "a kind with rates hides the rate";
    EXPECT_EQ(cell(1, 8), QStringLiteral("10.0000")) << "the account's row comes first";
    EXPECT_EQ(cell(1, 7), QStringLiteral("N"));
    EXPECT_EQ(cell(1, 6), QStringLiteral("100.00"));
}

TEST_F(DiscountComputation, VatModes)
{
    // Every VATable line's VAT is exempted with a senior's or PWD's discount, the laboratory's too,
    // and the "PH VAT" box shows every department's it exempts: in the PNF mode all but the central
    // supply's, which has a box of its own.
    visit(QStringLiteral("270030B"), {{"PH", "PH001", "112"}, {"CS", "CS001", "224"}, {"LB", "LB001", "336"}});
    struct Case {
        int pnf;
        const char *kind;
        const char *vat, *csVat;
    };
    // PH 112, CS 224 and LB 336 carry VAT of 12.00, 24.00 and 36.00, because each amount / 1.12
    // leaves 100, 200 and 300. In PNF mode txtVat is PH + LB = 48.00, txtCSVat is 24.00 and
    // txtPNFVT is PH's 12.00 alone. In plain mode txtVat holds all three, 72.00. CH exempts no
    // VAT.
    const Case cases[] = {
        {1, "PW", "48.00", "24.00"},  // PNF mode: PH and LB; CS to its own box only
        {0, "PW", "72.00", "0.00"},   // PH, CS and LB together
        {0, "CH", "0.00", "0.00"},
    };
    for (const Case &t : cases) {
        SCOPED_TRACE(t.kind);
        // Set before open(), so the window opened for this case runs in the case's mode.
        core::g().ActivatePHICPNF = qint16(t.pnf);
        open(QStringLiteral("270030B"), QStringLiteral("100362"));
        choose(QString::fromLatin1(t.kind));
        // Of the two kinds here, only PW is a senior's or PWD's discount, so only PW ticks the VAT
        // box and locks it.
        const bool senior = QLatin1String(t.kind) == QLatin1String("PW");
        EXPECT_EQ(c<QCheckBox>("chkVat")->isChecked(), senior);
        if (senior) {
            EXPECT_FALSE(c<QCheckBox>("chkVat")->isEnabled()) << "the law's exemption is not the clerk's to untick";
        }
        press("cmdCompute");
        EXPECT_EQ(box("txtVat"), QString::fromLatin1(t.vat));
        EXPECT_EQ(box("txtCSVat"), QString::fromLatin1(t.csVat));
        if (t.pnf == 1) {
            EXPECT_EQ(box("txtPNFVT"), QStringLiteral("12.00"));
        }
    }
}

TEST_F(DiscountComputation, KindsListedByTheClientAndThePatientsAge)
{
    struct Case {
        const char *client;
        QDate birth;  // of patient 100362
        bool senior;
    };
    // A birth date 60 years before today makes the patient 60 today, and one day later makes him
    // 59. Those two cases test the boundary.
    const QDate sixty = QDate::currentDate().addYears(-60);
    const Case cases[] = {
        {"ZELBAR", sixty, true},               // 60 today
        {"ZELBAR", sixty.addDays(1), false},   // 59
        {"ZELBAR", QDate(), true},             // no birth date
        {"SRMC", QDate(2000, 1, 1), true},
    };
    for (const Case &t : cases) {
        SCOPED_TRACE(std::string(t.client) + " " + t.birth.toString().toStdString());
        core::g().ClientName = QString::fromLatin1(t.client);
        // Writes the case's birth date, or NULL, to the patient master before the window opens.
        run(t.birth.isValid() ? QStringLiteral("update Patient_Data..tbMaster set BirthDate = '%1 00:00:00' where HospNum = '100362'")
                                    .arg(t.birth.toString(QStringLiteral("yyyy-MM-dd")))
                              : QStringLiteral("update Patient_Data..tbMaster set BirthDate = NULL where HospNum = '100362'"));
        open(QStringLiteral("260460B"), QStringLiteral("100362"));
        // For the age-checking client, CF is listed from the 60th birthday on and also when no
        // birth date is stored. For the other client it is listed whatever the age.
        EXPECT_EQ(list()->findText(QStringLiteral("CF- SENIOR CITIZEN")) >= 0, t.senior);
    }
    core::g().ClientName = QStringLiteral("SRMC");
    // With every discount type deleted the list is empty. Compute stays enabled, and pressing it
    // gives the select-a-type message instead of computing.
    run(QStringLiteral("delete from Build_File..tbCoDiscountType"));
    open(QStringLiteral("260460B"), QStringLiteral("100362"));
    EXPECT_EQ(list()->count(), 0);
    EXPECT_TRUE(c<QPushButton>("cmdCompute")->isEnabled()) << "an empty list leaves Compute as designed";
    press("cmdCompute");
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Please select discount type."));
}

// Ticking chkSeniorCitizen writes the flag straight to the stay, and unticking writes 0. The ID
// reaches tbMaster when txtSeniorCitizenID is validated.
TEST_F(DiscountComputation, SeniorCitizenFlagAndIdAreWrittenToTheStay)
{
    // A visit not flagged: Go leaves Compute off; ticking writes the visit's flag.
    open(QStringLiteral("260403B"), QStringLiteral("100383"));
    choose(QStringLiteral("CF"));
    EXPECT_FALSE(c<QCheckBox>("chkSeniorCitizen")->isChecked());
    EXPECT_FALSE(c<QPushButton>("cmdCompute")->isEnabled());
    c<QCheckBox>("chkSeniorCitizen")->click();
    // A visit's flag lives in tbOutPatient.
    EXPECT_EQ(value(QStringLiteral("select SeniorCitizen from Patient_Data..tbOutPatient where IDNum = '260403B'"), "SeniorCitizen").toInt(), 1);
    EXPECT_TRUE(c<QPushButton>("cmdCompute")->isEnabled());
    EXPECT_TRUE(c<QLineEdit>("txtSeniorCitizenID")->isEnabled());
    c<QCheckBox>("chkSeniorCitizen")->click();
    EXPECT_EQ(value(QStringLiteral("select SeniorCitizen from Patient_Data..tbOutPatient where IDNum = '260403B'"), "SeniorCitizen").toInt(), 0);

    // Compute for CF with an empty ID is refused (after Go for CF).
    c<QCheckBox>("chkSeniorCitizen")->click();
    press("cmdCompute");
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Senior Citizen ID is required for this Discount."));
    EXPECT_TRUE(list()->isEnabled()) << "nothing computed";
    // The apostrophe must reach tbMaster as typed, which the select below checks.
    c<QLineEdit>("txtSeniorCitizenID")->setText(QStringLiteral("SC-O'NEIL 1"));
    // Calling the validate handler is what stores the typed ID.
    w->txtSeniorCitizenID_Validate();
    EXPECT_EQ(value(QStringLiteral("select SeniorCitizenID from Patient_Data..tbMaster where HospNum = '100383'"), "SeniorCitizenID").toString(),
              QStringLiteral("SC-O'NEIL 1"));

    // An admission: the flag goes to the admission; its VAT is exempted as a visit's is.
    open(QStringLiteral("260321"), QStringLiteral("100341"));
    choose(QStringLiteral("CF"));
    EXPECT_TRUE(c<QCheckBox>("chkVat")->isChecked());
    EXPECT_FALSE(c<QCheckBox>("chkVat")->isEnabled());
    c<QCheckBox>("chkSeniorCitizen")->click();
    // The demo admission starts flagged, so this click unticks it, and 0 lands in tbPatient2
    // rather than in tbOutPatient.
    EXPECT_EQ(value(QStringLiteral("select SeniorCitizen from Patient_Data..tbPatient2 where IDNum = '260321'"), "SeniorCitizen").toInt(), 0);

    // PW: the VAT controls and the law's rate (no rate frame); a kind without rate rows shows the
    // rate frame.
    choose(QStringLiteral("PW"));
    EXPECT_FALSE(c<QCheckBox>("chkVat")->isHidden());
    EXPECT_TRUE(c<QGroupBox>("fmeRate")->isHidden());
    // CH has no rate rows, so its rate frame shows.
    choose(QStringLiteral("CH"));
    EXPECT_FALSE(c<QGroupBox>("fmeRate")->isHidden());
}

// The arrow buttons refuse to go past 100 % or below 0 and say so. txtRate_Validate returns true,
// which keeps the focus on the box, for 0 or for empty text, without a message. It returns false
// for 150 and accepts it.
TEST_F(DiscountComputation, RateControlsAndCancel)
{
    open(QStringLiteral("260402B"), QStringLiteral("100362"));
    auto *rate = c<QLineEdit>("txtRate");
    rate->setText(QStringLiteral("100"));
    QTest::mouseClick(c<QToolButton>("cmdRateUp"), Qt::LeftButton);
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Discount rate cannot be greater than 100 Percent."));
    rate->setText(QStringLiteral("0"));
    QTest::mouseClick(c<QToolButton>("cmdRateDown"), Qt::LeftButton);
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Discount rate cannot be lesser than Zero(0)."));
    // The down arrow leaves the 0 unchanged.
    EXPECT_EQ(rate->text(), QStringLiteral("0"));
    const int shown = prompter.messages.size();
    EXPECT_TRUE(w->txtRate_Validate()) << "0 keeps the focus";
    rate->clear();
    EXPECT_TRUE(w->txtRate_Validate()) << "empty keeps the focus";
    EXPECT_EQ(prompter.messages.size(), shown) << "without a message";
    rate->setText(QStringLiteral("150"));
    EXPECT_FALSE(w->txtRate_Validate());
    // values() holds the window's shared figures, with the rate kept as a fraction of one: 150 %
    // is 1.5.
    EXPECT_DOUBLE_EQ(frmDiscountComputation::values().DiscountRate, 1.5);

    // CX still computes at the accepted 150 % and lists at least one line.
    compute(QStringLiteral("CX"));
    EXPECT_GT(grid()->Rows(), 2);
    // Cancel empties the grid back to 2 rows, zeroes the boxes, unlocks the list on its blank
    // entry and hides the VAT box again.
    press("cmdCancelDiscount");
    EXPECT_EQ(grid()->Rows(), 2);
    EXPECT_EQ(cell(1, 0), QString());
    for (const char *name : {"txtCharges", "txtPHIC", "txtDiscount", "txtVat", "txtTotalSenior"})
        EXPECT_EQ(box(name), QStringLiteral("0.00")) << name;
    EXPECT_TRUE(list()->isEnabled());
    EXPECT_EQ(list()->currentIndex(), 0);
    EXPECT_TRUE(c<QCheckBox>("chkVat")->isHidden());
}

// core::openDialog builds the window by its registered name, sets the given properties and hands
// the dialog to the prompter's handler. The handler reads the loaded boxes and rejects, and the
// result still reports the window as opened.
TEST_F(DiscountComputation, OpenedThroughTheWindowSeam)
{
    QStringList seen;
    prompter.onDialog([&](QDialog &d) {
        d.show();
        // txtPatientName(0) is the object name of the first name box, which must show the last
        // name given.
        seen << d.objectName() << text(&d, "txtIDNum") << text(&d, "txtAccount") << text(&d, "txtPatientName(0)");
        return int(QDialog::Rejected);
    });
    const core::DialogResult r = core::openDialog(QStringLiteral("frmDiscountComputation"),
                                                  {{"IDNum", "260460B"}, {"HospNum", "100362"}, {"RoomNo", ""}, {"Account", "C0005"},
                                                   {"LastName", "DOMINGO"}, {"FirstName", "AIZA"}, {"MiddleName", "PINEDA"}});
    EXPECT_TRUE(r.opened);
    EXPECT_EQ(seen, (QStringList{"frmDiscountComputation", "260460B", "C0005", "DOMINGO"}));
}

// Enter on the discount's kind is Go, the kind typed or picked from its open list (Enter in the
// open list only picks); a blank kind gets Go's message and the focus back. Keys through the focus
// of the active window.
TEST_F(DiscountComputation, EnterOnTheKindIsGo)
{
    using testing_support::press;
    // Keys go through the application's focus, so the window must be active and the list focused
    // before anything is typed.
    open(QStringLiteral("260460B"), QStringLiteral("100362"));
    ASSERT_TRUE(testing_support::activate(w.get()));
    ASSERT_TRUE(testing_support::focusIn(list()));
    const int kinds = list()->count();

    // typeLine types the text and then Enter. 'cf' selects CF, and Go sets it up with the senior's
    // box ticked and the focus moved to the ID box.
    testing_support::typeLine(QStringLiteral("cf"));
    EXPECT_EQ(frmDiscountComputation::values().DiscountKind, QStringLiteral("CF"));
    EXPECT_TRUE(c<QCheckBox>("chkSeniorCitizen")->isVisible());
    EXPECT_TRUE(c<QCheckBox>("chkSeniorCitizen")->isChecked());
    EXPECT_TRUE(c<QPushButton>("cmdCompute")->isEnabled());
    EXPECT_EQ(testing_support::focused(), c<QLineEdit>("txtSeniorCitizenID")) << testing_support::focusName();
    EXPECT_EQ(list()->count(), kinds) << "a typed kind is not added to the list";

    list()->setFocus();
    ASSERT_TRUE(testing_support::focusIn(list()));
    // Ctrl+A selects the kind's text, so the empty line that follows leaves the kind blank.
    press(Qt::Key_A, Qt::ControlModifier);
    testing_support::typeLine(QString());
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Please choose Discount Type first."));
    EXPECT_EQ(testing_support::focused(), list()) << testing_support::focusName();
    EXPECT_TRUE(c<QCheckBox>("chkSeniorCitizen")->isHidden());

    // From the blank entry, Alt+Down opens the popup, and pressing Down pw times reaches PW.
    list()->setCurrentIndex(0);
    const int pw = list()->findText(QStringLiteral("PW"), Qt::MatchStartsWith);
    ASSERT_GT(pw, 0);
    press(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(QApplication::activePopupWidget()) << "Alt+Down opens the list";
    for (int i = 0; i < pw; ++i)
        press(Qt::Key_Down);
    // Return in the open popup picks PW and closes the popup but runs no Go, so the VAT box stays
    // hidden. The second Return, on the closed list, is Go.
    press(Qt::Key_Return);
    EXPECT_FALSE(QApplication::activePopupWidget());
    EXPECT_EQ(list()->currentIndex(), pw);
    EXPECT_TRUE(c<QCheckBox>("chkVat")->isHidden()) << "Enter in the open list only picks the kind";
    ASSERT_TRUE(testing_support::focusIn(list()));
    press(Qt::Key_Return);
    EXPECT_EQ(frmDiscountComputation::values().DiscountKind, QStringLiteral("PW"));
    EXPECT_TRUE(c<QCheckBox>("chkVat")->isVisible());
    EXPECT_TRUE(c<QGroupBox>("fmeRate")->isHidden());
}

// ---- adjusting, saving and printing ------------------------------------------------------------

namespace {

// Adds editing of grid cells through the txtEntry box, the posted ledger lines from the statement
// log, the reference of the last save and the control number counter.
struct DiscountSaving : DiscountComputation {
    void clickCell(int row, int col)
    {
        ui::FlexGrid *g = grid();
        // cellRect is in the grid's own coordinates while the click goes to its viewport, so the
        // viewport's offset inside the grid is subtracted before clicking the cell's centre.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(row, col).translated(-g->viewport()->geometry().topLeft()).center());
    }
    QLineEdit *entry() { return c<QLineEdit>("txtEntry"); }
    // Sets the entry's whole text, then Enter commits it to the cell; a refusal shows as a message
    // and leaves the cell unchanged.
    void type(const QString &text)
    {
        entry()->setText(text);
        QTest::keyClick(entry(), Qt::Key_Return);
    }
    // The ledger lines the save posted, as sent: procedure and arguments.
    QStringList posted() { return sent(QStringLiteral("BILLING..sp_PARS_SaveCharges_Discount")); }
    // Builds the expected log text: the procedure name, one space, then its arguments as the log
    // quotes them.
    static QString line(const QString &args) { return QStringLiteral("BILLING..sp_PARS_SaveCharges_Discount ") + args; }
    // The reference number of the window's last save, kept in its shared values.
    QString ref() const { return frmDiscountComputation::values().DiscountRefNum; }
    // The last control number that tbParsLastNumber holds; a failed save must leave it unchanged.
    double controlNumber() { return value(QStringLiteral("select ControlNum from Billing..tbParsLastNumber"), "ControlNum").toDouble(); }
};

} // namespace

// Every kind on either screen, the law's order for a senior citizen or a PWD: the 12 % VAT out
// first (rounded once to the centavo), 20 % of what is left, PhilHealth after both. Enter on the
// PhilHealth cell with its value unchanged changes nothing; the ledger ends at the amount due.
TEST_F(DiscountSaving, EveryKindOnBothScreensEndsAtTheAmountDue)
{
    struct Line {
        const char *amount;
        const char *seniorVat, *seniorDiscount, *seniorDue;  // CF and PW
        const char *charityDiscount, *charityDue;            // CH at the rate box's 5 %
        const char *employeeDiscount, *employeeDue;          // EM at 12 % typed
    };
    // For 7,579.00 the senior figures match the demo visit. CH takes 5 % of the gross, 378.95,
    // leaving 7,200.05. EM takes the 12 % typed, 909.48, leaving 6,669.52. For 1,234.565 the VAT
    // and discount are rounded but the amount due keeps the thousandths: 1,234.565 - 132.27 -
    // 220.46 = 881.835.
    const Line lines[] = {
        {"7579.00", "812.04", "1,353.39", "5413.57", "378.95", "7200.05", "909.48", "6669.52"},
        // 107.205 and 0.045 are exact halves: the even centavo.
        {"1000.58", "107.20", "178.68", "714.70", "50.03", "950.55", "120.07", "880.51"},
        {"0.42", "0.04", "0.08", "0.30", "0.02", "0.40", "0.05", "0.37"},
        {"1234.565", "132.27", "220.46", "881.835", "61.73", "1172.835", "148.15", "1086.415"},
        {"999999999.99", "107,142,857.14", "178,571,428.57", "714285714.28", "50,000,000.00", "949999999.99", "120,000,000.00",
         "879999999.99"},
    };
    const char *kinds[] = {"CF", "PW", "CH", "EM"};
    int stay = 0;
    for (const bool inPatient : {false, true})
        for (const Line &t : lines)
            for (const char *k : kinds) {
                const QString kind = QString::fromLatin1(k);
                // Each stay gets its own number: 2802, a two-digit count, and B for a visit. Five
                // amounts by four kinds on two screens make 40 stays, 280201B to 280220B and then
                // 280221 to 280240, so no two cases share a ledger.
                const QString idNum = QStringLiteral("2802%1").arg(++stay, 2, 10, QLatin1Char('0')) + (inPatient ? "" : "B");
                SCOPED_TRACE((idNum + " " + kind + " " + t.amount).toStdString());
                if (inPatient)
                    admission(idNum, {{"PH", "PH001", t.amount}});
                else
                    visit(idNum, {{"PH", "PH001", t.amount}});
                open(idNum, QStringLiteral("100362"));
                // The window must be active so the click and Enter below go through the real
                // focus.
                w->activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
                choose(kind);
                // EM has no rate rows here, so its 12 % comes from the rate box, typed after Go.
                if (kind == QLatin1String("EM"))
                    c<QLineEdit>("txtRate")->setText(QStringLiteral("12"));
                press("cmdCompute");
                const bool senior = kind == QLatin1String("CF") || kind == QLatin1String("PW");
                const QString vat = senior ? QString::fromLatin1(t.seniorVat) : QStringLiteral("0.00");
                const QString discount =
                    QString::fromLatin1(senior ? t.seniorDiscount : kind == QLatin1String("CH") ? t.charityDiscount : t.employeeDiscount);
                EXPECT_EQ(box("txtVat"), vat);
                EXPECT_EQ(box("txtDiscount"), discount);

                // Enter on the PhilHealth cell, through the window's focus, with 0.00 left as it is.
                clickCell(1, 3);
                ASSERT_TRUE(entry()->isVisible());
                ASSERT_EQ(QApplication::focusWidget(), entry());
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                EXPECT_EQ(box("txtDiscount").remove(QLatin1Char(',')), QString(discount).remove(QLatin1Char(',')));

                press("cmdSaveDiscount");
                EXPECT_EQ(prompter.lastText(), QStringLiteral("Discount Successfully Saved!"));
                const QString due = QString::fromLatin1(senior ? t.seniorDue : kind == QLatin1String("CH") ? t.charityDue : t.employeeDue);
                EXPECT_EQ(balance(idNum), db::Money::parse(due).value());
                // The boxes are what the ledger holds.
                auto credit = [&](const char *revenue) {
                    // Sums the credit lines of one revenue code: VT holds the exempted VAT, and
                    // the kind's own code holds the discount.
                    return value(QStringLiteral("select sum(Amount) as a from Billing..tbBillDailyBill where IDNum = '%1' and DrCr = 'C' "
                                                "and RevenueID = '%2'").arg(idNum, QLatin1String(revenue)), "a");
                };
                // For a kind other than CF or PW, the VT sum is compared with 0.00, so such a save
                // must post no VAT credit.
                EXPECT_EQ(db::Money::fromVariant(credit("VT")), db::Money::parse(QString(vat).remove(QLatin1Char(','))).value());
                EXPECT_EQ(db::Money::fromVariant(credit(k)), db::Money::parse(QString(discount).remove(QLatin1Char(','))).value());
                // Closes the window before the next stay is seeded.
                w.reset();
            }
}

TEST_F(DiscountSaving, TheVatOfALineIsExemptedOnceWhicheverWindowDoesIt)
{
    const db::Money due = db::Money::parse(QStringLiteral("5413.57")).value();
    // Opens the VAT-exempt window on a stay, records the amount it shows, presses Revoke, and
    // returns the recorded amount.
    auto vatExemptWindow = [this](const QString &idNum) {
        QString shown;
        prompter.onDialog([&](QDialog &d) {
            d.show();
            shown = text(&d, "txtVatExempt");
            click(&d, "cmdRevoke");
            // The dialog's own result after the click is what the handler returns.
            return d.result();
        });
        core::openDialog(QStringLiteral("frmVatExempt"), {{QStringLiteral("IDNum"), idNum}, {QStringLiteral("PatientName"), QStringLiteral("X")}});
        return shown;
    };
    // The VE and VT credits together: the VAT exempted by either window.
    auto exempted = [this](const QString &idNum) {
        return db::Money::fromVariant(value(QStringLiteral("select sum(Amount) as a from Billing..tbBillDailyBill where IDNum = '%1' "
                                                           "and RevenueID in ('VE', 'VT') and DrCr = 'C'").arg(idNum), "a"));
    };

    // The discount first: the VAT-exempt window, however it is reached, saves nothing more.
    open(QStringLiteral("260460B"), QStringLiteral("100362"));
    compute(QStringLiteral("CF"));
    press("cmdSaveDiscount");
    ASSERT_EQ(balance(QStringLiteral("260460B")), due);
    // The screens' check finds the VAT line the discount posted, which is why the VAT-exempt
    // window refuses below.
    EXPECT_FALSE(query(QStringLiteral("Billing..Billing_CheckVatExemptCharge '260460B'")).eof()) << "the screens' check sees the discount's VAT";
    vatExemptWindow(QStringLiteral("260460B"));
    EXPECT_TRUE(prompter.lastText().startsWith(QStringLiteral("Kindly reverse first the previous VAT-EXEMPT transaction")));
    EXPECT_EQ(exempted(QStringLiteral("260460B")), db::Money::parse(QStringLiteral("812.04")).value());
    EXPECT_EQ(balance(QStringLiteral("260460B")), due) << "not 4,601.53";

    // The VAT-exempt window first: the discount takes the VAT off its base but exempts none again.
    w.reset();
    // A fresh visit of the same 7,579 lets the VAT-exempt window run first.
    visit(QStringLiteral("270080B"), {{"PH", "PH001", "7579"}});
    EXPECT_EQ(vatExemptWindow(QStringLiteral("270080B")), QStringLiteral("812.04"));
    open(QStringLiteral("270080B"), QStringLiteral("100362"));
    compute(QStringLiteral("CF"));
    // The discount sees the VAT already exempted. It exempts no VAT again (0.00), but still takes
    // 20 % of the VAT-exclusive 6,766.96.
    EXPECT_EQ(box("txtVat"), QStringLiteral("0.00"));
    EXPECT_EQ(box("txtDiscount"), QStringLiteral("1,353.39"));
    press("cmdSaveDiscount");
    EXPECT_EQ(exempted(QStringLiteral("270080B")), db::Money::parse(QStringLiteral("812.04")).value());
    EXPECT_EQ(balance(QStringLiteral("270080B")), due);
}

// A stay can hold CF or PW but not both. The second save is refused, the ledger is left as it was
// and the computation is kept. Once the CF lines are reversed under their own reference, the PW
// save goes through.
TEST_F(DiscountSaving, OneOfTheSeniorAndPwdDiscountsPerStay)
{
    const db::Money due = db::Money::parse(QStringLiteral("5413.57")).value();
    open(QStringLiteral("260460B"), QStringLiteral("100362"));
    compute(QStringLiteral("CF"));
    press("cmdSaveDiscount");
    ASSERT_EQ(balance(QStringLiteral("260460B")), due);
    const QString saved = ref();
    // Counting every line of the stay lets the test confirm that the refused save posted nothing.
    const int lines = query(QStringLiteral("select count(*) as n from Billing..tbBillDailyBill where IDNum = '260460B'")).value("n").toInt();
    compute(QStringLiteral("PW"));
    press("cmdSaveDiscount");
    EXPECT_TRUE(prompter.lastText().startsWith(QStringLiteral("A senior citizen discount (CF) is already saved for this patient.")))
        << prompter.lastText().toStdString();
    EXPECT_EQ(balance(QStringLiteral("260460B")), due) << "not 3,248.14";
    EXPECT_EQ(query(QStringLiteral("select count(*) as n from Billing..tbBillDailyBill where IDNum = '260460B'")).value("n").toInt(), lines);
    EXPECT_EQ(cell(1, 6), QStringLiteral("1353.39")) << "the computation is kept";

    // Once the senior-citizen discount is reversed (on its own document), the PWD discount is saved.
    run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, Quantity, Amount, DrCr, Lgrp, "
                       "TransDate) values ('O', '260460B', '100362', '%1', 'CF', -1, -1353.39, 'C', 'D', '2026-03-17 09:00:00'), "
                       "('O', '260460B', '100362', '%1', 'VT', -1, -812.04, 'C', 'D', '2026-03-17 09:00:00')")
            .arg(saved));
    // The PW computation still on the grid is saved as it stands, without computing again.
    press("cmdSaveDiscount");
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Discount Successfully Saved!"));
    EXPECT_EQ(balance(QStringLiteral("260460B")), due);
}

// The first save on the demo visit posts the VAT credit, then the CF credit, under one reference.
// A second save reverses both and posts them again under a new reference.
TEST_F(DiscountSaving, GoldenSeniorCitizenDiscountSavedTwice)
{
    EXPECT_EQ(balance(QStringLiteral("260460B")), db::Money::fromInt(7579));
    open(QStringLiteral("260460B"), QStringLiteral("100362"));
    compute(QStringLiteral("CF"));
    press("cmdSaveDiscount");
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Discount Successfully Saved!"));
    const QString first = ref();
    // The credit lines in posting order: VT before CF, both under the save's reference, credits on
    // Lgrp D of an out-patient.
    db::Recordset lines = query(QStringLiteral("select RevenueID, RefNum, Amount, DrCr, Lgrp, PatientType from Billing..tbBillDailyBill "
                                               "where IDNum = '260460B' and DrCr = 'C' order by TransID"));
    QStringList got;
    for (; !lines.eof(); lines.moveNext())
        got << QStringLiteral("%1 %2 %3 %4%5 %6")
                   .arg(lines.text("RevenueID"), lines.text("RefNum"), lines.money("Amount").toString(), lines.text("DrCr"),
                        lines.text("Lgrp"), lines.text("PatientType"));
    // Each line reads revenue, reference, amount, DrCr written straight before Lgrp, then the
    // patient type.
    EXPECT_EQ(got, (QStringList{"VT " + first + " 812.04 CD O", "CF " + first + " 1353.39 CD O"}));
    EXPECT_EQ(balance(QStringLiteral("260460B")), db::Money::parse(QStringLiteral("5413.57")).value());
    // After a save the grid is emptied back to its 2 rows.
    EXPECT_EQ(grid()->Rows(), 2) << "the window is ready for the next kind";

    // Go finds the save; computing and saving again takes the whole earlier save back.
    choose(QStringLiteral("CF"));
    EXPECT_EQ(box("txtTotalSenior"), QStringLiteral("1,353.39"));
    EXPECT_EQ(c<QLineEdit>("txtTotalSenior")->property("Tag").toString(), first);
    EXPECT_TRUE(c<QPushButton>("cmdReprintDiscount")->isEnabled());
    press("cmdCompute");
    // Compute zeroes the standing total box.
    EXPECT_EQ(box("txtTotalSenior"), QStringLiteral("0.00"));
    db().clearStatementLog();
    press("cmdSaveDiscount");
    const QString second = ref();
    // The second save sends four lines. First the earlier CF and VT are reversed, with quantity -1
    // and negated amounts under the first reference; then VT and CF are posted again under the new
    // one. The arguments run: patient type, stay, patient, reference, revenue, item, quantity,
    // amount, user, room, DrCr.
    EXPECT_EQ(posted(), (QStringList{line("'O', '260460B', '100362', '" + first + "', 'CF', '', '-1', '-1353.39', 'E1001', 'OPD', 'C', '', ''"),
                                     line("'O', '260460B', '100362', '" + first + "', 'VT', '', '-1', '-812.04', 'E1001', 'OPD', 'C', '', ''"),
                                     line("'O', '260460B', '100362', '" + second + "', 'VT', '', '1', '812.04', 'E1001', 'OPD', 'C', '', ''"),
                                     line("'O', '260460B', '100362', '" + second + "', 'CF', '', '1', '1353.39', 'E1001', 'OPD', 'C', '', ''")}));
    EXPECT_EQ(balance(QStringLiteral("260460B")), db::Money::parse(QStringLiteral("5413.57")).value()) << "not 3,248.14";
    // Only the latest save's detail row remains, carrying the ID from the patient master.
    db::Recordset details = query(QStringLiteral("select RefNum, SeniorCitizenID, Discount from Billing..tbBillSeniorDiscountDetails where IDNum = '260460B'"));
    ASSERT_EQ(details.recordCount(), 1);
    EXPECT_EQ(details.text("RefNum"), second);
    EXPECT_EQ(details.text("SeniorCitizenID"), QStringLiteral("SC-TAR-020023"));
    EXPECT_EQ(details.money("Discount").toString(), QStringLiteral("1353.39"));

    // Computed and saved again without Go: the save still finds the standing one.
    list()->setCurrentIndex(list()->findText(QStringLiteral("CF"), Qt::MatchStartsWith));
    press("cmdCompute");
    press("cmdSaveDiscount");
    EXPECT_EQ(balance(QStringLiteral("260460B")), db::Money::parse(QStringLiteral("5413.57")).value());
}

TEST_F(DiscountSaving, LinesOfASaveInTheirOrder)
{
    // PW on a visit with pharmacy and two doctors; an earlier PW discount of 1,250.00 under D100.
    visit(QStringLiteral("270040B"), {{"PH", "PH001", "5000"}});
    run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, DrCr, Lgrp, TransDate) values "
                       "('O', '270040B', '100362', '', 'MD', '1005', 1, 800, 'P', 'F', '2026-03-16 10:00:00'), "
                       "('O', '270040B', '100362', '', 'MD', '1006', 1, 600, 'P', 'F', '2026-03-16 10:00:00'), "
                       "('O', '270040B', '100362', 'D100', 'PW', '', 1, 1250, 'C', 'D', '2026-03-16 11:00:00')"));
    open(QStringLiteral("270040B"), QStringLiteral("100362"));
    choose(QStringLiteral("PW"));
    // Go on PW shows the earlier 1,250.00 as standing.
    EXPECT_EQ(box("txtTotalSenior"), QStringLiteral("1,250.00"));
    press("cmdCompute");
    ASSERT_EQ(cell(2, 0), QStringLiteral("MD"));
    // Rows 2 and 3 are the two doctors after the pharmacy line. Their discounts and the boxes are
    // overwritten by hand, so the save posts what the grid and boxes hold, not what Compute
    // worked.
    grid()->setTextMatrix(2, 6, QStringLiteral("150.00"));
    grid()->setTextMatrix(3, 6, QStringLiteral("80.00"));
    c<QLineEdit>("txtDiscount")->setText(QStringLiteral("1,230.00"));
    c<QLineEdit>("txtProfDiscount")->setText(QStringLiteral("230.00"));
    db().clearStatementLog();
    press("cmdSaveDiscount");
    const QString r = ref();
    // The posted order: the doctors' FD shares (DrCr 'P'), the earlier PW reversed under D100,
    // then the VAT, then the hospital's part. The hospital's part is the total less the fees,
    // 1,230.00 - 230.00 = 1,000. The VAT 535.71 is 5,000 less 5,000 / 1.12 = 4,464.29.
    EXPECT_EQ(posted(), (QStringList{line("'O', '270040B', '100362', '" + r + "', 'FD', '1005', '1', '150.00', 'E1001', 'OPD', 'P', '', ''"),
                                     line("'O', '270040B', '100362', '" + r + "', 'FD', '1006', '1', '80.00', 'E1001', 'OPD', 'P', '', ''"),
                                     line("'O', '270040B', '100362', 'D100', 'PW', '', '-1', '-1250', 'E1001', 'OPD', 'C', '', ''"),
                                     line("'O', '270040B', '100362', '" + r + "', 'VT', '', '1', '535.71', 'E1001', 'OPD', 'C', '', ''"),
                                     line("'O', '270040B', '100362', '" + r + "', 'PW', '', '1', '1000', 'E1001', 'OPD', 'C', '', ''")}));
    const QStringList details = sent(QStringLiteral("BILLING..sp_BILLING_SaveDiscountDetails_New"));
    // Three detail rows, the first for the pharmacy.
    ASSERT_EQ(details.size(), 3);
    EXPECT_TRUE(details[0].startsWith("BILLING..sp_BILLING_SaveDiscountDetails_New '270040B', 'PW', 'PHARMACY', ")) << details[0].toStdString();
    // The doctors' shares settle their fees: the balance falls by the whole discount.
    EXPECT_EQ(balance(QStringLiteral("270040B")), db::Money::fromInt(5000 + 800 + 600 - 1230) - db::Money::parse(QStringLiteral("535.71")).value());
}

TEST_F(DiscountSaving, WhichLinesASavePosts)
{
    visit(QStringLiteral("270050B"), {{"CS", "CS001", "112"}});
    visit(QStringLiteral("270051B"), {{"PH", "PH001", "112"}});
    struct Case {
        const char *name;
        const char *visit;
        int pnf;
        const char *kind;
        QStringList revenues;  // of the lines posted, in order
        const char *message;
    };
    // In PNF mode the CS line's VAT posts under 1A instead of VT; in plain mode it posts under VT.
    // A CH save posts only its CH line, even with 12.00 typed into the VAT box.
    const Case cases[] = {
        {"PNF mode, VAT on CS lines only", "270050B", 1, "PW", {"1A", "PW"}, "Discount Successfully Saved!"},
        {"VT mode", "270051B", 0, "PW", {"VT", "PW"}, "Discount Successfully Saved!"},
        {"another kind with VAT in the boxes", "270051B", 0, "CH", {"CH"}, "Discount Successfully Saved!"},
    };
    for (const Case &t : cases) {
        SCOPED_TRACE(t.name);
        core::g().ActivatePHICPNF = qint16(t.pnf);
        open(QString::fromLatin1(t.visit), QStringLiteral("100362"));
        compute(QString::fromLatin1(t.kind));
        if (QLatin1String(t.kind) == QLatin1String("CH"))
            c<QLineEdit>("txtVat")->setText(QStringLiteral("12.00"));
        db().clearStatementLog();
        press("cmdSaveDiscount");
        QStringList revenues;
        for (const QString &s : posted())
            revenues << s.section(QStringLiteral(", "), 4, 4).remove(QLatin1Char('\''));
        EXPECT_EQ(revenues, t.revenues);
        EXPECT_EQ(prompter.lastText(), QString::fromLatin1(t.message));
    }
    // Back to the plain mode the fixture starts from, for the rest of the test.
    core::g().ActivatePHICPNF = 0;

    // CF with an ID and nothing left after the doctors' share: a main line of 0.
    open(QStringLiteral("260460B"), QStringLiteral("100362"));
    compute(QStringLiteral("CF"));
    // Putting the whole discount into the doctors' share leaves the hospital's CF line at 0. That
    // line is still posted, yet the message says no discount was saved.
    c<QLineEdit>("txtProfDiscount")->setText(box("txtDiscount"));
    db().clearStatementLog();
    press("cmdSaveDiscount");
    EXPECT_TRUE(posted().last().contains(QStringLiteral("'CF', '', '1', '0',"))) << posted().last().toStdString();
    EXPECT_EQ(prompter.lastText(), QStringLiteral("No computed discount was saved."));

    // A closed bill (260321) takes no discount: refused with the screen's message, nothing sent.
    open(QStringLiteral("260321"), QStringLiteral("100341"));
    choose(QStringLiteral("CH"));
    db().clearStatementLog();
    press("cmdSaveDiscount");
    EXPECT_EQ(prompter.lastText(), QStringLiteral("The patient's account was already closed (BILLED). Use the RECALL option to adjust transactions."));
    // The refusal comes before the earlier details are deleted, so no deletion is sent.
    EXPECT_TRUE(sent(QStringLiteral("Billing..sp_BILLING_DeleteExistingDiscountDetails")).isEmpty());
    EXPECT_TRUE(posted().isEmpty());

    // Nothing computed, on an admission (recalled): only the deletion of the kind Go chose; no line.
    db().execute(db::Statement("UPDATE Patient_Data..tbPatient SET BillingDate = NULL WHERE IDNum = '260321'"));
    open(QStringLiteral("260321"), QStringLiteral("100341"));
    choose(QStringLiteral("CH"));
    db().clearStatementLog();
    press("cmdSaveDiscount");
    // With Go on CH and nothing computed, the save only deletes the details of the kind Go chose.
    EXPECT_EQ(sent(QStringLiteral("Billing..sp_BILLING_DeleteExistingDiscountDetails")),
              QStringList{QStringLiteral("Billing..sp_BILLING_DeleteExistingDiscountDetails '260321', 'CH'")});
    EXPECT_TRUE(posted().isEmpty());
    EXPECT_EQ(prompter.lastText(), QStringLiteral("No computed discount was saved."));
    compute(QStringLiteral("CH"));
    press("cmdSaveDiscount");
    // After Compute, the admission's line posts with patient type 'I'.
    EXPECT_TRUE(posted().last().startsWith(line("'I', '260321', '100341', "))) << "an admission posts as in-patient";
}

// In per-item mode each item's gross and its 10 % go to sp_Billing_SaveDiscountedItems, and the
// revenue's sum, 10 + 20 = 30.00, goes once to the per-revenue procedure under the save's
// reference. The revenue detail procedure is not called.
TEST_F(DiscountSaving, PerItemSaveWritesItemsAndTheirSumPerRevenue)
{
    visit(QStringLiteral("270060B"), {{"PH", "PH001", "100"}, {"PH", "PH002", "200"}});
    core::g().isHMOItemized = true;
    open(QStringLiteral("270060B"), QStringLiteral("100362"));
    c<QCheckBox>("chkPerItem")->setChecked(true);
    c<QLineEdit>("txtRate")->setText(QStringLiteral("10"));
    compute(QStringLiteral("CH"));
    db().clearStatementLog();
    press("cmdSaveDiscount");
    EXPECT_EQ(sent(QStringLiteral("Billing..sp_Billing_SaveDiscountedItems")),
              (QStringList{"Billing..sp_Billing_SaveDiscountedItems '270060B', 'PH', 'PH001', '100.00', '10.00', 'PH'",
                           "Billing..sp_Billing_SaveDiscountedItems '270060B', 'PH', 'PH002', '200.00', '20.00', 'PH'"}));
    EXPECT_TRUE(sent(QStringLiteral("BILLING..sp_BILLING_SaveDiscountDetails_New")).isEmpty());
    EXPECT_EQ(sent(QStringLiteral("Billing..sp_Billing_SaveDiscountPerRevenue")).size(), 1);
    db::Recordset perRevenue = query(QStringLiteral("select RevenueID, Discount, RefNum from Billing..tbBillDiscountDetails where IDNum = '270060B'"));
    ASSERT_EQ(perRevenue.recordCount(), 1);
    EXPECT_EQ(perRevenue.money("Discount").toString(), QStringLiteral("30.00"));
    EXPECT_EQ(perRevenue.text("RefNum"), ref());
}

// A trigger makes the save fail part way. The failure's text reaches the clerk. The unchanged
// control number and the absence of credits show the whole save was undone, while the grid and
// boxes keep the computation for another try.
TEST_F(DiscountSaving, FailingDetailRowLeavesNothingAndKeepsTheGrid)
{
    open(QStringLiteral("260460B"), QStringLiteral("100362"));
    compute(QStringLiteral("CF"));
    const double counter = controlNumber();
    // The trigger aborts every insert into the senior detail table with the text 'detail refused'.
    runNative(QStringLiteral("CREATE TRIGGER Billing.trRefuseSenior BEFORE INSERT ON tbBillSeniorDiscountDetails "
                             "BEGIN SELECT RAISE(ABORT, 'detail refused'); END;"));
    press("cmdSaveDiscount");
    EXPECT_TRUE(prompter.lastText().contains(QStringLiteral("detail refused"))) << prompter.lastText().toStdString();
    EXPECT_EQ(controlNumber(), counter) << "the counter too";
    EXPECT_EQ(value(QStringLiteral("select count(*) as N from Billing..tbBillDailyBill where IDNum = '260460B' and DrCr = 'C'"), "N").toInt(), 0);
    EXPECT_EQ(cell(1, 6), QStringLiteral("1353.39")) << "the grid is kept";
    EXPECT_EQ(box("txtDiscount"), QStringLiteral("1,353.39"));
}

TEST_F(DiscountSaving, AdjustingLinesByHand)
{
    // ER 500 with PhilHealth 100, LB 1000 with PhilHealth 300, a doctor's fee of 500. The social
    // service kind (CX) takes 20 % of the charges less PhilHealth on ER and LB.
    run(QStringLiteral("update Build_File..tbCoDiscountRates set Rate = 20, NetPHIC = 1 where DiscountType = 'CX'"));
    run(QStringLiteral("insert into Build_File..tbCoDiscountRates (DiscountType, AccountNum, RevenueID, Rate, NetPHIC, SubType) "
                       "values ('CX', '', 'LB', 20, 1, 'CX')"));
    visit(QStringLiteral("270070B"), {{"ER", "ER001", "500"}, {"LB", "LB001", "1000"}});
    run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RevenueID, ItemID, Amount, DrCr, Lgrp, TransDate) values "
                       "('O', '270070B', '100362', 'PC', 'ER', 100, 'C', 'D', '2026-03-16 10:00:00'), "
                       "('O', '270070B', '100362', 'PC', 'LB', 300, 'C', 'D', '2026-03-16 10:00:00'), "
                       "('O', '270070B', '100362', 'MD', '1005', 500, 'P', 'F', '2026-03-16 10:00:00')"));
    open(QStringLiteral("270070B"), QStringLiteral("100362"));
    compute(QStringLiteral("CX"));
    ASSERT_EQ(cell(1, 7), QStringLiteral("Y"));
    EXPECT_EQ(box("txtPHIC"), QStringLiteral("400.00"));

    struct Step {
        int row, col;
        const char *typed;
        const char *message;  // empty: accepted
        const char *cellAfter;
    };
    // Steps on the ER row (1) and the LB row (2). A discount up to the gross 500 is accepted,
    // negatives included, but text that is no amount is refused. A PhilHealth share must lie
    // between 0 and the gross. LB's share is capped by the stay's PhilHealth, 650 accepted and
    // 650.01 refused. A refused entry leaves the cell unchanged.
    const Step steps[] = {
        {1, 6, "500", "", "500.00"},
        {1, 6, "500.01", "Discount cannot be greater than total charges.", "500.00"},
        {1, 6, "-5", "", "-5.00"},
        {1, 6, "abc", "Please enter a valid amount.", "-5.00"},
        {1, 3, "-1", "Negative Amount is not allowed.", "100.00"},
        {1, 3, "500.01", "PhilHealth Amount should not be greater than total charges.", "100.00"},
        {1, 3, "0", "", "0.00"},
        {1, 3, "150", "", "150.00"},
        {2, 3, "650.01", "PHIC Breakdown cannot be greater than actual PHIC Deduction.", "300.00"},
        {2, 3, "650", "", "650.00"},
    };
    for (const Step &t : steps) {
        SCOPED_TRACE(std::string(t.typed) + " in " + std::to_string(t.row) + "," + std::to_string(t.col));
        clickCell(t.row, t.col);
        ASSERT_TRUE(entry()->isVisible());
        // A message counts only if the step added one, so an accepted step expects empty text.
        const int before = prompter.messages.size();
        type(QString::fromLatin1(t.typed));
        EXPECT_EQ(prompter.messages.size() > before ? prompter.lastText() : QString(), QString::fromLatin1(t.message));
        EXPECT_EQ(cell(t.row, t.col), QString::fromLatin1(t.cellAfter));
    }
    EXPECT_EQ(cell(1, 6), QStringLiteral("70.00")) << "20 % of 500.00 less 150.00";
    EXPECT_EQ(c<QLineEdit>("txtPHIC")->property("Tag").toString(), QStringLiteral("400")) << "+50 then +350";

    // A new rate applies to every report line: (gross - PhilHealth) x rate; the doctor's line is
    // not one of this kind's.
    c<QLineEdit>("txtRate")->setText(QStringLiteral("10"));
    EXPECT_FALSE(w->txtRate_Validate());
    EXPECT_EQ(cell(1, 6), QStringLiteral("35.00"));
    EXPECT_EQ(cell(2, 6), QStringLiteral("35.00"));
    EXPECT_EQ(cell(3, 6), QString());

    // A PWD's discount stays the law's 20 % of the VAT-exclusive price whatever PhilHealth is
    // entered (ER 500.00: 446.43 without its VAT), and no rate reworks it.
    press("cmdCancelDiscount");
    compute(QStringLiteral("PW"));
    EXPECT_TRUE(c<QGroupBox>("fmeRate")->isHidden());
    // 20 % of the 446.43 is 89.286, shown as 89.29.
    EXPECT_EQ(cell(1, 6), QStringLiteral("89.29"));
    const QString total = box("txtDiscount");
    clickCell(1, 3);
    type(QStringLiteral("50"));
    EXPECT_EQ(cell(1, 3), QStringLiteral("50.00"));
    EXPECT_EQ(cell(1, 6), QStringLiteral("89.29"));
    EXPECT_EQ(box("txtDiscount"), total);
    // Neither the typed PhilHealth share nor a new rate changes PW's line.
    c<QLineEdit>("txtRate")->setText(QStringLiteral("10"));
    w->txtRate_Validate();
    EXPECT_EQ(cell(1, 6), QStringLiteral("89.29"));

    // A doctor's discount from 100.00 to 60.00: both totals fall by 40.00.
    auto discount = [this] { return db::Money::parse(box("txtDiscount").remove(QLatin1Char(','))).value(); };
    // Row 3 is the doctor's line. Setting it to 100 first gives a known starting point for the
    // 40.00 drop.
    clickCell(3, 6);
    type(QStringLiteral("100"));
    const db::Money before = discount();
    const db::Money prof = db::Money::parse(box("txtProfDiscount")).value();
    clickCell(3, 6);
    type(QStringLiteral("60"));
    EXPECT_EQ(discount(), before - db::Money::fromInt(40));
    EXPECT_EQ(db::Money::parse(box("txtProfDiscount")).value(), prof - db::Money::fromInt(40));
    EXPECT_FALSE(entry()->isVisible()) << "Enter on the last line hides the box";
    clickCell(1, 2);
    EXPECT_FALSE(entry()->isVisible()) << "the gross is not edited";

    // A rate discount worked again from a typed PhilHealth share rounds as every discount does: 10 %
    // of 1,000.00 less 299.95 is 70.005, to the even centavo 70.00 (not 70.01).
    run(QStringLiteral("update Build_File..tbCoDiscountRates set Rate = 10 where DiscountType = 'CX' and RevenueID = 'LB'"));
    press("cmdCancelDiscount");
    compute(QStringLiteral("CX"));
    ASSERT_EQ(cell(2, 0), QStringLiteral("LB"));
    clickCell(2, 3);
    type(QStringLiteral("299.95"));
    EXPECT_EQ(cell(2, 3), QStringLiteral("299.95"));
    EXPECT_EQ(cell(2, 6), QStringLiteral("70.00"));
}

TEST_F(DiscountSaving, RateChangeWithNoLinesChangesOnlyTheRate)
{
    open(QStringLiteral("260460B"), QStringLiteral("100362"));
    QTest::mouseClick(c<QToolButton>("cmdRateUp"), Qt::LeftButton);
    // With no lines, the up arrow only moves the rate, to 0.06, and the grid keeps its 2 empty
    // rows.
    EXPECT_DOUBLE_EQ(frmDiscountComputation::values().DiscountRate, 0.06);
    EXPECT_EQ(grid()->Rows(), 2);
    EXPECT_EQ(cell(1, 6), QString());
}

// Printing opens the report viewer through the prompter's dialog handler, which records the report
// file, the caption and the report's parameter values. A zero discount prints nothing.
TEST_F(DiscountSaving, DiscountFormAndHistory)
{
    struct Shown {
        QString file, caption;
        QStringList values;
        QString address;
    };
    QList<Shown> shown;
    // The handler reads core::g().CurrentReport while the viewer dialog is up, and reads each
    // parameter by position.
    auto viewer = [&](QDialog &d) {
        const auto &report = *core::g().CurrentReport;
        Shown one{QFileInfo(report.fileName()).fileName(), d.windowTitle(), {}, {}};
        for (int i = 0; i < report.definition().parameters.size(); ++i)
            one.values << report.parameterValue(i).toString();
        shown << one;
        return int(QDialog::Accepted);
    };
    // The clerk's name is the form's third parameter.
    const QString clerk = core::g().CurrentUser->employeename();

    open(QStringLiteral("260460B"), QStringLiteral("100362"));
    choose(QStringLiteral("CF"));
    EXPECT_EQ(box("txtTotalSenior"), QStringLiteral("0.00")) << "nothing saved yet";
    EXPECT_EQ(c<QLineEdit>("txtTotalSenior")->property("Tag").toString(), QString());
    EXPECT_FALSE(c<QPushButton>("cmdReprintDiscount")->isEnabled());
    press("cmdCompute");
    prompter.onDialog(viewer);
    press("cmdPrintDiscount");
    ASSERT_EQ(shown.size(), 1) << prompter.lastText().toStdString();
    EXPECT_EQ(shown[0].file, QStringLiteral("DiscountForm.rpt"));
    EXPECT_EQ(shown[0].caption, QStringLiteral("Discount Form"));
    // The parameters are the stay, the kind, the clerk, and the kind's name without its code.
    EXPECT_EQ(shown[0].values, (QStringList{"260460B", "CF", clerk, "SENIOR CITIZEN"}));

    // The earlier kind's amount does not follow to a kind with nothing saved.
    choose(QStringLiteral("CF"));
    // Printing also saved the computation: Go on CF now shows 1,353.39 as standing.
    EXPECT_EQ(box("txtTotalSenior"), QStringLiteral("1,353.39"));
    choose(QStringLiteral("PW"));
    EXPECT_EQ(box("txtTotalSenior"), QStringLiteral("0.00"));
    EXPECT_EQ(c<QLineEdit>("txtTotalSenior")->property("Tag").toString(), QString());
    EXPECT_FALSE(c<QPushButton>("cmdReprintDiscount")->isEnabled());

    // Reprint reads the list's text.
    choose(QStringLiteral("CF"));
    // Setting the edit text checks that Reprint takes the kind from the list's text.
    list()->setEditText(QStringLiteral("CF- SENIOR CITIZEN"));
    prompter.onDialog(viewer);
    press("cmdReprintDiscount");
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1].values, (QStringList{"260460B", "CF", clerk, "SENIOR CITIZEN"}));

    // A zero total prints nothing.
    compute(QStringLiteral("CH"));
    // A zero in the discount box makes Print refuse with the no-discount message, so no viewer
    // opens.
    c<QLineEdit>("txtDiscount")->setText(QStringLiteral("0.00"));
    press("cmdPrintDiscount");
    EXPECT_EQ(prompter.lastText(), QStringLiteral("No computed discount was saved."));
    EXPECT_EQ(shown.size(), 2);
}

// A senior citizen's or PWD's bill by the law on both screens, each figure worked by hand: every
// VATable line's 12 % VAT off (a doctor's fee's VAT line too), then 20 % of what is left; a package
// at its price as billed, whatever of it was charged before.
TEST_F(DiscountSaving, SeniorAndPwdBillsEndAtTheLawsAmountDue)
{
    struct Line {
        const char *revenue, *item, *amount, *drCr, *lgrp, *ref, *marker;
    };
    // PH 7,579 + LB 1,000 + RB 1,500 (VAT 812.04 + 107.14 + 160.71; 20 %: 1,353.39 + 178.57 + 267.86)
    // and Dr. 1005's fee of 1,000 with its VAT line of 107.14 on top: the fee is the price without
    // VAT, so its VAT line is exempted and 20 % of 1,000.00 (200.00) comes off, fees due 800.00.
    const QList<Line> feeAndHospital{{"PH", "PH001", "7579", "D", "H", "C1", ""},     {"LB", "LB001", "1000", "D", "H", "C1", ""},
                                     {"RB", "", "1500", "D", "H", "C1", ""},          {"MD", "1005", "1000", "P", "F", "", ""},
                                     {"VT", "1005", "107.14", "P", "F", "", ""}};
    // A package of 1,000.00: 400 charged inside it, the unused items (PK) 500 and the income (EP) 100;
    // or 1,100 charged inside it and the discount (EP) -100.
    const QList<Line> packageBelow{{"PH", "PH001", "400", "D", "H", "C7", ""}, {"PK", "", "500", "D", "H", "C8", "PK"},
                                   {"EP", "", "100", "D", "H", "C8", "PK"}};
    const QList<Line> packageAbove{{"PH", "PH001", "1100", "D", "H", "C7", ""}, {"EP", "", "-100", "D", "H", "C8", "PK"}};
    struct Case {
        const char *name, *idNum, *kind;
        QList<Line> lines;
        const char *vat, *discount;     // the window's boxes: its "PH VAT" every hospital department's VAT
        const char *feeVat, *feeShare;  // the doctor's VT credit and FD line
        const char *hospitalDue, *professionalDue, *due;
    };
    const Case cases[] = {
        {"fee's VAT, PWD in-patient", "281001", "PW", feeAndHospital, "1,079.89", "1,999.82", "107.14", "200.00", "7199.29", "800.00", "7999.29"},
        {"fee's VAT, senior out-patient", "281002B", "CF", feeAndHospital, "1,079.89", "1,999.82", "107.14", "200.00", "7199.29", "800.00",
         "7999.29"},
        {"package, items below its price", "281003B", "CF", packageBelow, "107.14", "178.57", "0", "0", "714.29", "0", "714.29"},
        {"package, items above its price", "281004", "PW", packageAbove, "107.14", "178.57", "0", "0", "714.29", "0", "714.29"},
    };
    auto money = [](const char *text) { return db::Money::parse(QString::fromLatin1(text)).value(); };
    for (const Case &t : cases) {
        SCOPED_TRACE(t.name);
        const QString idNum = QString::fromLatin1(t.idNum);
        // Visits end in B; the other stays are admissions.
        const bool inPatient = !idNum.endsWith(QLatin1Char('B'));
        if (inPatient)
            admission(idNum, {});
        else
            visit(idNum, {});
        for (const Line &l : t.lines) {
            // Each line carries its own reference, DrCr and Lgrp. PackageMarker takes the line's
            // marker, and PackageID is filled only when the marker is not empty.
            run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, Lgrp, "
                               "PackageMarker, PackageID, TransDate) values ('%1', '%2', '100362', '%3', '%4', '%5', %6, '%7', '%8', '%9', '%10', "
                               "'2026-03-16 09:30:00')")
                    .arg(inPatient ? "I" : "O", idNum, QLatin1String(l.ref), QLatin1String(l.revenue), QLatin1String(l.item),
                         QLatin1String(l.amount), QLatin1String(l.drCr), QLatin1String(l.lgrp), QLatin1String(l.marker))
                    .arg(*l.marker ? QStringLiteral("PKG001") : QString()));
            // Charges made inside the package (reference C7) are also listed among the package's
            // transactions.
            if (QLatin1String(l.ref) == QLatin1String("C7"))
                run(QStringLiteral("insert into Billing..tbPackage_Transaction (IDNum, PackageID, RevenueID, ItemID, Amount, RefNum, TransDate) "
                                   "values ('%1', 'PKG001', '%2', '%3', %4, 'C7', '2026-03-16 09:30:00')")
                        .arg(idNum, QLatin1String(l.revenue), QLatin1String(l.item), QLatin1String(l.amount)));
        }
        open(idNum, QStringLiteral("100362"));
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        compute(QString::fromLatin1(t.kind));
        EXPECT_EQ(box("txtVat"), QString::fromLatin1(t.vat)) << "the hospital's VAT exempted, shown";
        EXPECT_EQ(box("txtDiscount"), QString::fromLatin1(t.discount));
        press("cmdSaveDiscount");
        ASSERT_EQ(prompter.lastText(), QStringLiteral("Discount Successfully Saved!"));

        // Sums the stay's ledger lines that match the given condition.
        auto sum = [&](const QString &where) {
            return db::Money::fromVariant(
                value(QStringLiteral("select sum(Amount) as a from Billing..tbBillDailyBill where IDNum = '%1' and %2").arg(idNum, where), "a"));
        };
        EXPECT_EQ(sum(QStringLiteral("RevenueID = 'VT' and DrCr = 'C' and ItemID = '1005'")), money(t.feeVat)) << "the fee's VAT, to its doctor";
        // core::ToCurrency parses the window's formatted text, separators included.
        EXPECT_EQ(sum(QStringLiteral("RevenueID = 'VT' and DrCr = 'C' and ItemID = ''")), core::ToCurrency(QString::fromLatin1(t.vat)))
            << "the hospital's VAT, as the window showed it";
        EXPECT_EQ(sum(QStringLiteral("RevenueID = 'FD'")), money(t.feeShare));
        EXPECT_EQ(balance(idNum), money(t.due));
        // stayAmounts splits the amount due into the hospital's part and the professional fees'
        // part.
        const core::StayAmounts amounts = core::stayAmounts(db(), idNum);
        EXPECT_EQ(amounts.hospital.due, money(t.hospitalDue));
        EXPECT_EQ(amounts.professional.due, money(t.professionalDue));

        // Saved again: the first save goes back whole, the ledger ends at the same amount.
        compute(QString::fromLatin1(t.kind));
        press("cmdSaveDiscount");
        EXPECT_EQ(balance(idNum), money(t.due)) << "saved twice";
        w.reset();
    }
}

// A discount reversed through Adjust Bill (quantity 1, the amount negated, on the discount's
// reference) reads as reversed, and a new save starts from that: the VAT lines of the first save are
// taken back once, the new ones posted once.
TEST_F(DiscountSaving, DiscountReversedThroughAdjustBillReadsAsReversed)
{
    const db::Money due = db::Money::parse(QStringLiteral("5413.57")).value();
    open(QStringLiteral("260460B"), QStringLiteral("100362"));
    compute(QStringLiteral("CF"));
    press("cmdSaveDiscount");
    ASSERT_EQ(balance(QStringLiteral("260460B")), due);
    const QString first = ref();
    // The reversal posts the CF amount negated, with quantity 1, under the save's reference, and
    // leaves the VAT credit standing: 7,579.00 - 812.04 = 6,766.96.
    run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, Quantity, Amount, DrCr, Lgrp, "
                       "TransDate) values ('O', '260460B', '100362', '%1', 'CF', 1, -1353.39, 'C', 'D', '2026-03-17 09:00:00')")
            .arg(first));
    EXPECT_EQ(balance(QStringLiteral("260460B")), db::Money::parse(QStringLiteral("6766.96")).value()) << "7,579.00 less the VAT 812.04";

    choose(QStringLiteral("CF"));
    EXPECT_EQ(box("txtTotalSenior"), QStringLiteral("0.00")) << "not -1,353.39";
    EXPECT_FALSE(c<QPushButton>("cmdReprintDiscount")->isEnabled());
    press("cmdCompute");
    press("cmdSaveDiscount");
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Discount Successfully Saved!"));
    EXPECT_EQ(balance(QStringLiteral("260460B")), due);
    // The first save's VT is taken back once and the new one is posted once, so the VT credits sum
    // to a single 812.04.
    EXPECT_EQ(db::Money::fromVariant(value(QStringLiteral("select sum(Amount) as a from Billing..tbBillDailyBill where IDNum = '260460B' "
                                                          "and RevenueID = 'VT' and DrCr = 'C'"), "a")),
              db::Money::parse(QStringLiteral("812.04")).value())
        << "exempted once";
    // Go again shows the new save as standing.
    choose(QStringLiteral("CF"));
    EXPECT_EQ(box("txtTotalSenior"), QStringLiteral("1,353.39"));
}

// PhilHealth comes after the senior citizen's VAT exemption and discount: on the golden line the
// estimate's drugs are what the discount leaves (7,579.00 - 812.04 - 1,353.39 = 5,413.57), a
// benefit of 7,000.00 is refused in the window and cut to that in the database, and the estimated
// statement is due 0.00, not -1,586.43.
TEST_F(DiscountSaving, PhilHealthEstimateIsCappedAtWhatTheDiscountLeaves)
{
    const db::Money left = db::Money::parse(QStringLiteral("5413.57")).value();
    open(QStringLiteral("260460B"), QStringLiteral("100362"));
    compute(QStringLiteral("CF"));
    press("cmdSaveDiscount");
    ASSERT_EQ(balance(QStringLiteral("260460B")), left);
    w.reset();

    QString actual, capped;
    prompter.onDialog([&](QDialog &d) {
        d.show();
        d.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        // geCompute is the benefit grid: row 1 is drugs, column 1 its actual charges and column 2
        // the PhilHealth share.
        auto *g = child<computations::GridEntry>(&d, "geCompute");
        actual = g->GetText(1, 1);  // Drugs
        g->setRow(1);
        g->setCol(2);
        g->ShowEntry();
        QLineEdit *entry = g->entryBox();
        // 7000 is typed first and refused with the entry left open; 5413.57 is typed next and
        // accepted.
        for (const char *typed : {"7000", "5413.57"}) {
            const auto shown = prompter.messages.size();
            entry->selectAll();
            QTest::keyClicks(entry, QString::fromLatin1(typed));
            QTest::keyClick(entry, Qt::Key_Return);
            // When the first Enter left the entry open on row 1 without a message, a second Enter
            // completes the entry.
            if (entry->isVisible() && g->Row() == 1 && prompter.messages.size() == shown)
                QTest::keyClick(entry, Qt::Key_Return);
            if (QLatin1String(typed) == QLatin1String("7000")) {
                EXPECT_EQ(prompter.lastText(), QStringLiteral("The PhilHealth share cannot be more than the actual charges of the line (5,413.57)."));
                EXPECT_TRUE(entry->isVisible());
            }
        }
        capped = g->GetText(1, 2);
        // Save writes the capped share to tbMedPHICEstimate, which stored() reads after the
        // dialog.
        click(&d, "cmdSave");
        return d.result();
    });
    core::openDialog(QStringLiteral("frmMedComputation"), {{QStringLiteral("IDNum"), QStringLiteral("260460B")}, {QStringLiteral("HospNum"), QStringLiteral("100362")}});
    EXPECT_EQ(actual, QStringLiteral("5413.57")) << "not the gross 7,579.00";
    EXPECT_EQ(capped, QStringLiteral("5413.57"));
    auto stored = [this] {
        return db::Money::fromVariant(
            value(QStringLiteral("select Benefit from Medicare..tbMedPHICEstimate where IDNum = '260460B' and BenefitGroup = 'DM'"), "Benefit"));
    };
    EXPECT_EQ(stored(), left);

    // Another writer sending 7,000.00 meets the same cap.
    run(QStringLiteral("Billing..Medic_SaveActualComputation_Estimated '260460B', '100362', 0, 7579, 0, 0, 0, 7000, 0, 0, 0, 579, 0, 0, 'E1001', 1, 2"));
    EXPECT_EQ(stored(), left);

    // The estimated statement: the amount due after the estimate.
    run(QStringLiteral("BILLING..sp_PARS_LoadSOA '260460B', '', 'N', 'E1001', 'N', 'Y'"));
    EXPECT_EQ(db::Money::fromVariant(value(QStringLiteral("select sum(Due) as d from Billing..tbBillSOAPrepared where IDNum = '260460B' "
                                                          "and UserID = 'E1001'"), "d")),
              db::Money())
        << "not -1,586.43";
}

// Demo admission 260321, a senior citizen who is also a PWD, holds one kind: the PWD discount with
// its VAT lines, as the window computes it again (hospital VAT 1,240.71 and the fee's 857.14; 20 %:
// 2,067.86; the doctor's share 20 % of his fee of 8,000.00 = 1,600.00).
TEST_F(DiscountSaving, DemoAdmissionHoldsOneKindWithItsVatLines)
{
    // Reads the standing discount of one kind on the demo admission.
    auto standing = [this](const char *kind) {
        return db::Money::fromVariant(value(QStringLiteral("select Billing.dbo.fn_GetSeniorDiscount('260321', '%1') as d").arg(QLatin1String(kind)), "d"));
    };
    EXPECT_EQ(standing("CF"), db::Money());
    EXPECT_EQ(standing("PW"), db::Money::parse(QStringLiteral("2067.86")).value());
    open(QStringLiteral("260321"), QStringLiteral("100341"));
    compute(QStringLiteral("PW"));
    EXPECT_EQ(box("txtVat"), QStringLiteral("1,240.71")) << "every department's VAT, as its VT line credits it";
    EXPECT_EQ(box("txtDiscount"), QStringLiteral("3,667.86")) << "the hospital's 2,067.86 and the doctor's 1,600.00";
    EXPECT_EQ(box("txtProfDiscount"), QStringLiteral("1,600.00"));
    // The last row closes the grid, so Rows() - 2 is the last line, the doctor's.
    EXPECT_EQ(cell(grid()->Rows() - 2, 6), QStringLiteral("1600.00")) << "the doctor's line, last";
    auto credits = [this](const char *where) {
        return db::Money::fromVariant(
            value(QStringLiteral("select sum(Amount) as a from Billing..tbBillDailyBill where IDNum = '260321' and %1").arg(QLatin1String(where)), "a"));
    };
    // The VT credits are the hospital's 1,240.71 plus the fee's 857.14, 2,097.85 in all.
    EXPECT_EQ(credits("RevenueID = 'VT' and DrCr = 'C'"), db::Money::parse(QStringLiteral("2097.85")).value());
    EXPECT_EQ(credits("RevenueID = 'FD'"), db::Money::parse(QStringLiteral("1600.00")).value());
}

// An estimate saved before the discount follows it: on the golden line (7,579.00 less VAT 812.04 and
// 20 % 1,353.39 = 5,413.57) a drugs benefit of 7,000.00 saved first is brought down to 5,413.57 by
// the discount's save, in the database, in the benefit window reopened and on the estimated
// statement (due 0.00, not -1,586.43).
TEST_F(DiscountSaving, AnEstimateSavedBeforeTheDiscountFollowsIt)
{
    const db::Money left = db::Money::parse(QStringLiteral("5413.57")).value();
    // A drugs estimate of 7,000.00 is saved before any discount exists.
    run(QStringLiteral("Billing..Medic_SaveActualComputation_Estimated '260460B', '100362', 0, 7579, 0, 0, 0, 7000, 0, 0, 0, 579, 0, 0, 'E1001', 1, 2"));
    open(QStringLiteral("260460B"), QStringLiteral("100362"));
    compute(QStringLiteral("CF"));
    press("cmdSaveDiscount");
    ASSERT_EQ(balance(QStringLiteral("260460B")), left);
    w.reset();
    auto stored = [this](const char *column) {
        return db::Money::fromVariant(value(
            QStringLiteral("select %1 from Medicare..tbMedPHICEstimate where IDNum = '260460B' and BenefitGroup = 'DM'").arg(QLatin1String(column)),
            column));
    };
    // The discount's save brought both the benefit and the actual charges down to 5,413.57 and the
    // patient's share to 0.
    EXPECT_EQ(stored("Benefit"), left);
    EXPECT_EQ(stored("ActualCharges"), left);
    EXPECT_EQ(stored("PatientShare"), db::Money());

    QString actual, medicare;
    prompter.onDialog([&](QDialog &d) {
        d.show();
        auto *g = child<computations::GridEntry>(&d, "geCompute");
        actual = g->GetText(1, 1);
        medicare = g->GetText(1, 2);
        return int(QDialog::Rejected);
    });
    core::openDialog(QStringLiteral("frmMedComputation"), {{QStringLiteral("IDNum"), QStringLiteral("260460B")}, {QStringLiteral("HospNum"), QStringLiteral("100362")}});
    EXPECT_EQ(actual, QStringLiteral("5413.57"));
    EXPECT_EQ(medicare, QStringLiteral("5413.57")) << "not 7,000.00";

    run(QStringLiteral("BILLING..sp_PARS_LoadSOA '260460B', '', 'N', 'E1001', 'N', 'Y'"));
    EXPECT_EQ(db::Money::fromVariant(value(QStringLiteral("select sum(Due) as d from Billing..tbBillSOAPrepared where IDNum = '260460B' "
                                                          "and UserID = 'E1001'"), "d")),
              db::Money())
        << "not -1,586.43";
}

// A package of 1,000.00 (LB 1,500 and PH 100 charged inside it, the unused items 500, the discount
// -1,100) for a senior citizen bills 1,000.00 - VAT 107.14 - 20 % 178.57 = 714.29: PhilHealth's
// actual charges are that, shared over the items' categories (PH 100/1,600 of it: 44.64; LB the
// rest: 669.65), so a drugs estimate of 5,000.00 stands at 44.64 and the statement is due 669.65.
// The grid shows the package's discount on its row and the saved details add up to the discount.
TEST_F(DiscountSaving, APackagesDiscountAndPhilHealthFollowItsPrice)
{
    visit(QStringLiteral("281201B"), {});
    // Per line: revenue, item, amount, reference, package marker. The package's own lines get
    // PackageID TPK1.
    const char *lines[][5] = {{"LB", "LB001", "1500", "C7", ""}, {"PH", "PH002", "100", "C7", ""}, {"PK", "", "500", "C8", "PK"},
                              {"EP", "", "-1100", "C8", "PK"}, {"MS", "MS001", "50", "C9", ""}};
    for (const auto &l : lines) {
        run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, Lgrp, "
                           "PackageMarker, PackageID, TransDate) values ('O', '281201B', '100362', '%1', '%2', '%3', %4, 'D', 'H', '%5', '%6', "
                           "'2026-03-16 09:30:00')")
                .arg(QLatin1String(l[3]), QLatin1String(l[0]), QLatin1String(l[1]), QLatin1String(l[2]), QLatin1String(l[4]))
                .arg(*l[4] ? QStringLiteral("TPK1") : QString()));
        if (QLatin1String(l[3]) == QLatin1String("C7"))
            run(QStringLiteral("insert into Billing..tbPackage_Transaction (IDNum, PackageID, RevenueID, ItemID, Amount, RefNum, TransDate) "
                               "values ('281201B', 'TPK1', '%1', '%2', %3, 'C7', '2026-03-16 09:30:00')")
                    .arg(QLatin1String(l[0]), QLatin1String(l[1]), QLatin1String(l[2])));
    }
    open(QStringLiteral("281201B"), QStringLiteral("100362"));
    compute(QStringLiteral("CF"));
    // MS 50: VAT 5.36, 20 % of 44.64 = 8.93; the package: 178.57.
    EXPECT_EQ(box("txtCharges"), QStringLiteral("1,050.00"));
    EXPECT_EQ(box("txtDiscount"), QStringLiteral("187.50"));
    // Finds the package's row by its PK revenue; the last match wins.
    int packageRow = -1;
    for (int r = 1; r < grid()->Rows(); ++r)
        if (cell(r, 0) == QLatin1String("PK"))
            packageRow = r;
    ASSERT_GT(packageRow, 0);
    EXPECT_EQ(cell(packageRow, 6), QStringLiteral("178.57")) << "the package's row shows its discount";
    press("cmdSaveDiscount");
    ASSERT_EQ(prompter.lastText(), QStringLiteral("Discount Successfully Saved!"));
    EXPECT_EQ(db::Money::fromVariant(value(QStringLiteral("select sum(Discount) as d from Billing..tbBillSeniorDiscountDetails "
                                                          "where IDNum = '281201B'"), "d")),
              db::Money::parse(QStringLiteral("187.50")).value())
        << "the discount form's details";
    // The package's 714.29, plus MS 50 less 5.36 and 8.93, which is 35.71.
    const db::Money due = db::Money::parse(QStringLiteral("714.29")).value() + db::Money::parse(QStringLiteral("35.71")).value();
    EXPECT_EQ(balance(QStringLiteral("281201B")), due);

    // Actual charges per category: drugs 44.64, x-ray/laboratory/others 669.65 (MS has no category).
    std::map<QString, db::Money> actual;
    db::Recordset rs = db().execute(db::Statement("Medicare..Medic_LoadActualCharges '281201B'"));
    for (; !rs.eof(); rs.moveNext())
        actual[rs.text(QStringLiteral("Category"))] = db::Money::fromVariant(rs.value(QStringLiteral("Amount")));
    EXPECT_EQ(actual.size(), 2u);
    EXPECT_EQ(actual[QStringLiteral("2")], db::Money::parse(QStringLiteral("44.64")).value());
    EXPECT_EQ(actual[QStringLiteral("3")], db::Money::parse(QStringLiteral("669.65")).value());

    // A drugs benefit of 5,000 is saved against the actual charges 44.64 and 669.65, and it is cut
    // to 44.64.
    run(QStringLiteral("Billing..Medic_SaveActualComputation_Estimated '281201B', '100362', 0, 44.64, 669.65, 0, 0, 5000, 0, 0, 0, 0, 0, 0, 'E1001', 1, 2"));
    EXPECT_EQ(db::Money::fromVariant(value(QStringLiteral("select Benefit from Medicare..tbMedPHICEstimate where IDNum = '281201B' "
                                                          "and BenefitGroup = 'DM'"), "Benefit")),
              db::Money::parse(QStringLiteral("44.64")).value());
    // The statement's due is the balance less the drugs benefit: 750.00 - 44.64 = 705.36.
    run(QStringLiteral("BILLING..sp_PARS_LoadSOA '281201B', '', 'N', 'E1001', 'N', 'Y'"));
    EXPECT_EQ(db::Money::fromVariant(value(QStringLiteral("select sum(Due) as d from Billing..tbBillSOAPrepared where IDNum = '281201B' "
                                                          "and UserID = 'E1001'"), "d")),
              due - db::Money::parse(QStringLiteral("44.64")).value())
        << "not a negative amount due";
}

// A senior discount withdrawn whole: every cell set to 0.00 and Save takes back the discount and the
// VAT exempted with it (7,579.00 due again), and the message says so.
TEST_F(DiscountSaving, ASeniorDiscountWithdrawnTakesItsVatExemptionWithIt)
{
    open(QStringLiteral("260460B"), QStringLiteral("100362"));
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    compute(QStringLiteral("CF"));
    press("cmdSaveDiscount");
    ASSERT_EQ(balance(QStringLiteral("260460B")), db::Money::parse(QStringLiteral("5413.57")).value());
    compute(QStringLiteral("CF"));
    // Setting the only line's discount to 0 brings the total to 0.00. Saving then takes back both
    // the earlier discount and its VAT credit.
    clickCell(1, 6);
    ASSERT_TRUE(entry()->isVisible());
    type(QStringLiteral("0"));
    EXPECT_EQ(box("txtDiscount"), QStringLiteral("0.00"));
    press("cmdSaveDiscount");
    EXPECT_EQ(prompter.lastText(),
              QStringLiteral("The discount saved before, and any VAT exempted with it, was taken back: no discount stands on this bill."));
    EXPECT_EQ(balance(QStringLiteral("260460B")), db::Money::fromInt(7579)) << "not 6,766.96";
    EXPECT_EQ(db::Money::fromVariant(value(QStringLiteral("select sum(Amount) as a from Billing..tbBillDailyBill where IDNum = '260460B' "
                                                          "and RevenueID = 'VT' and DrCr = 'C'"), "a")),
              db::Money());
}

// A discount follows the charges it was worked on: PH 7,579.00 discounted, then 2 of its 10 units
// reversed (1,515.80) leave 6,063.20, of which the law gives 6,063.20 - VAT 649.63 - 20 % 1,082.71 =
// 4,330.86. The stale discount would close the bill at 3,897.77; the closing is refused, whoever
// closes it, with the message to compute the discount again, and closes once it is.
TEST_F(DiscountSaving, AStaleDiscountKeepsTheBillFromClosing)
{
    open(QStringLiteral("260460B"), QStringLiteral("100362"));
    compute(QStringLiteral("CF"));
    press("cmdSaveDiscount");
    ASSERT_EQ(balance(QStringLiteral("260460B")), db::Money::parse(QStringLiteral("5413.57")).value());
    // The reversal stands under the charge's own slip, as Adjust Bill posts it.
    db().execute(db::Statement("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, "
                               "DrCr, Lgrp, TransDate) select 'O', '260460B', '100362', RefNum, 'PH', 'PH001', -2, -1515.80, 'D', 'H', "
                               "'2026-03-16 11:00:00' from Billing..tbBillDailyBill where IDNum = '260460B' and ItemID = 'PH001' and Amount > 0"));
    EXPECT_EQ(balance(QStringLiteral("260460B")), db::Money::parse(QStringLiteral("3897.77")).value()) << "the stale discount";

    // Closing means setting BillingDate. The database refuses it while the discount is stale, and
    // the connection throws db::DbError carrying the message.
    const auto close = [this] {
        db().execute(db::Statement("UPDATE Patient_Data..tbOutPatient SET BillingDate = GetDate() WHERE IDNum = '260460B' AND BillingDate IS NULL"));
    };
    try {
        close();
        ADD_FAILURE() << "a bill with a stale discount closed";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.description(), QStringLiteral("The senior citizen discount was computed on other charges than the bill now holds. "
                                                  "Compute the discount again (Compute Discount) before closing the bill."));
    }
    EXPECT_TRUE(value(QStringLiteral("select BillingDate from Patient_Data..tbOutPatient where IDNum = '260460B'"), "BillingDate").isNull());

    // Once the discount is computed on 6,063.20 and saved, it stands and the closing goes through.
    compute(QStringLiteral("CF"));
    press("cmdSaveDiscount");
    EXPECT_EQ(balance(QStringLiteral("260460B")), db::Money::parse(QStringLiteral("4330.86")).value());
    EXPECT_NO_THROW(close());
    EXPECT_FALSE(value(QStringLiteral("select BillingDate from Patient_Data..tbOutPatient where IDNum = '260460B'"), "BillingDate").isNull());
}

// A basis recorded before bases were kept per code, item and doctor (ByLine 0) is still compared as
// it was recorded, by its lines counted and summed: a stay upgraded with a standing discount keeps
// the check it had until the discount is saved again.
TEST_F(DiscountSaving, ABasisRecordedBeforeIsComparedAsItWasRecorded)
{
    open(QStringLiteral("260460B"), QStringLiteral("100362"));
    compute(QStringLiteral("CF"));
    press("cmdSaveDiscount");
    // After the save, the basis is made to look recorded by line count and sum: ByLine 0 and no
    // per-line rows.
    run(QStringLiteral("update Billing..tbBillDiscountBasis set ByLine = 0 where IDNum = '260460B'"));
    run(QStringLiteral("delete from Billing..tbBillDiscountBasisLine"));
    auto stale = [this] { return value(QStringLiteral("select Billing.dbo.fn_StaleSeniorDiscount('260460B') as k"), "k").toString(); };
    EXPECT_EQ(stale(), QString());
    // A +280 and -280 pair sums to zero but adds two lines, so only the count shows the change.
    run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, DrCr, "
                       "Lgrp, TransDate) values ('O', '260460B', '100362', 'C9', 'LB', 'LB001', 1, 280, 'D', 'H', '2026-03-16 11:00:00'), "
                       "('O', '260460B', '100362', 'C9', 'LB', 'LB001', -1, -280, 'D', 'H', '2026-03-16 11:00:00')"));
    EXPECT_EQ(stale(), QStringLiteral("CF")) << "two more lines than were counted";
    compute(QStringLiteral("CF"));
    press("cmdSaveDiscount");
    EXPECT_EQ(stale(), QString()) << "saved again, the basis is kept per code, item and doctor";
}

// A refund gives the patient's money back: it is no sale. Visit 260460B (PH 7,579.00) discounted,
// then a refund voucher of type A, numbered by the series, posts its RV 686.43. No listing offers
// it a discount or a VAT exemption, PhilHealth's actual charges leave it out, and the discount
// stands as it was worked.
TEST_F(DiscountSaving, ARefundIsNoSale)
{
    open(QStringLiteral("260460B"), QStringLiteral("100362"));
    compute(QStringLiteral("CF"));
    press("cmdSaveDiscount");
    run(QStringLiteral("update Build_File..tbCoRevenueCode set MedicareType = '3' where RevenueID = 'SP'"));
    // A deposit of 6,100.00 on the bill of 5,413.57: 686.43 is owed back, refunded by the voucher.
    run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, Lgrp, TransDate) values "
                       "('O', '260460B', '100362', '0045915', 'DP', 6100, 'C', 'S', '2026-03-16 10:30:00')"));
    // The series stands at 9101, the number the voucher below carries.
    run(QStringLiteral("update Billing..tbBillRefundVoucherNumber set LastRVNum = 9101"));
    run(QStringLiteral("insert into Billing..tbBillRefundVoucher (VoucherNum, IDNum, HospNum, Amount, RefundType, TransDate) values "
                       "('00009101B', '260460B', '100362', 686.43, 'A', '2026-03-16 11:00:00')"));
    run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, Lgrp, TransDate) values "
                       "('O', '260460B', '100362', '00009101B', 'RV', 686.43, 'D', 'H', '2026-03-16 11:00:00')"));
    // The preparing procedure runs first, as Compute runs it before the per-item listing.
    run(QStringLiteral("Billing..Billing_InsertSeniorDiscount '260460B', '', 'CF'"));
    // Every listing must offer only the PH charge and never the RV line.
    for (const char *listing : {"Billing..spBilling_SearchItemsForDiscount '260460B', '', 'CF'",
                                "Billing..spBilling_SearchItemsForDiscount_PHICPNF '260460B', '', 'CF'",
                                "Billing..spBilling_SearchItemsForDiscount_PerItem '260460B', '', 'CF'",
                                "Billing..sp_BILLING_SeniorDiscount '260460B', 'CF', 0"}) {
        SCOPED_TRACE(listing);
        QStringList codes;
        for (db::Recordset rs = query(QString::fromLatin1(listing)); !rs.eof(); rs.moveNext())
            codes << rs.text(QStringLiteral("RevenueID"));
        EXPECT_EQ(codes, QStringList({QStringLiteral("PH")}));
    }
    // The RV line is not counted among the actual charges of type '3', so the function returns
    // NULL.
    EXPECT_TRUE(value(QStringLiteral("select Billing.dbo.fn_PHICActualCharge('260460B', '3') as a"), "a").isNull()) << "no other charge";
    // The discount still stands: no stale kind is reported.
    EXPECT_TRUE(value(QStringLiteral("select Billing.dbo.fn_StaleSeniorDiscount('260460B') as k"), "k").isNull());
}

// A discount worked from an account's rates stands only under that account: its save is refused
// when another station moved the bill meanwhile, and a save made before a move keeps the bill from
// closing until the discount is computed again under the account it is under.
TEST_F(DiscountSaving, ADiscountStandsOnlyUnderTheAccountWhoseRatesItWasWorkedFrom)
{
    // C0005's pharmacy rate is 10 %; H0001's 5 %.
    run(QStringLiteral("insert into Build_File..tbCoDiscountRates (DiscountType, AccountNum, RevenueID, Rate, NetPHIC) "
                       "values ('EM', 'H0001', 'PH', 5, 0)"));
    admission(QStringLiteral("280401"), {{"PH", "PH001", "9700"}});
    // The account is moved through otherStation on the session's folder, not through this window,
    // and the helper must return 0.
    const auto move = [this](const char *account) {
        ASSERT_EQ(testing_support::otherStation(session.folder(),
                                                QStringLiteral("UPDATE Patient_Data..tbPatient SET AccountNum = '%1' WHERE IDNum = '280401'")
                                                    .arg(QLatin1String(account))),
                  0);
    };
    // Opens the admission under the given account and computes EM from that account's rates.
    const auto computeUnder = [this](const QString &account) {
        open(QStringLiteral("280401"), QStringLiteral("100362"), account);
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        compute(QStringLiteral("EM"));
    };
    const db::Money billed = db::Money::parse(QStringLiteral("9700")).value();
    move("C0005");
    computeUnder(QStringLiteral("C0005"));
    EXPECT_EQ(box("txtDiscount"), QStringLiteral("970.00"));
    // The move happens between Compute and Save.
    move("H0001");
    press("cmdSaveDiscount");
    EXPECT_EQ(prompter.lastText(), QStringLiteral("The discount was computed at the rates of C0005, but the bill is now under H0001. "
                                                  "Compute the discount again."));
    EXPECT_EQ(balance(QStringLiteral("280401")), billed);
    // The refused save records no discount basis.
    EXPECT_EQ(value(QStringLiteral("select count(*) as n from Billing..tbBillDiscountBasis where IDNum = '280401'"), "n").toInt(), 0);

    // Worked again under H0001's rates: 9,700.00 x 5 %.
    computeUnder(QStringLiteral("H0001"));
    EXPECT_EQ(box("txtDiscount"), QStringLiteral("485.00"));
    press("cmdSaveDiscount");
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Discount Successfully Saved!"));
    EXPECT_EQ(balance(QStringLiteral("280401")), db::Money::parse(QStringLiteral("9215")).value());
    w.reset();

    const auto close = [this] {
        db().execute(db::Statement("UPDATE Patient_Data..tbPatient SET BillingDate = GetDate() WHERE IDNum = '280401' AND BillingDate IS NULL"));
    };
    // After the save under H0001, moving the bill back to C0005 blocks the closing.
    move("C0005");
    try {
        close();
        ADD_FAILURE() << "a discount of another account's rates closed";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.description(), QStringLiteral("The EM discount was computed at the rates of another account than the bill is under now. "
                                                  "Compute the discount again (Compute Discount) before closing the bill."));
    }
    EXPECT_TRUE(value(QStringLiteral("select BillingDate from Patient_Data..tbPatient where IDNum = '280401'"), "BillingDate").isNull());
    // Back under the account it was worked under, it stands again.
    move("H0001");
    EXPECT_NO_THROW(close());
}

// A senior citizen's visit consolidated into her admission, whose discount is then computed again
// (taking back the visit's save with its own), and the consolidation undone: the visit has its
// save and its reversal back, no discount where the law gives one, so it does not close until the
// discount is computed again; the admission's discount, worked on the visit's charges too, is stale
// as well.
TEST_F(DiscountSaving, AConsolidationUndoneLeavesEachStaysDiscountLawfulOrStale)
{
    const QString admissionNum = QStringLiteral("280501"), visitNum = QStringLiteral("280501B");
    admission(admissionNum, {{"PH", "PH001", "7579"}});
    visit(visitNum, {{"PH", "PH001", "1515.80"}});
    const auto computeAndSave = [this](const QString &idNum) {
        open(idNum, QStringLiteral("100362"));
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        compute(QStringLiteral("CF"));
        press("cmdSaveDiscount");
        EXPECT_EQ(prompter.lastText(), QStringLiteral("Discount Successfully Saved!"));
        w.reset();
    };
    const auto stale = [this](const QString &idNum) {
        return value(QStringLiteral("select Billing.dbo.fn_StaleSeniorDiscount('%1') as k").arg(idNum), "k").toString();
    };
    const auto close = [this](const QString &idNum) {
        // Closes a visit by setting BillingDate, with the stay number bound as a parameter.
        db().execute(db::Statement("UPDATE Patient_Data..tbOutPatient SET BillingDate = GetDate() WHERE IDNum = ? AND BillingDate IS NULL")
                         .arg(idNum));
    };
    // 1,515.80 - VAT 162.41 - 20 % 270.68.
    const db::Money visitDue = db::Money::parse(QStringLiteral("1082.71")).value();
    computeAndSave(visitNum);
    ASSERT_EQ(balance(visitNum), visitDue);
    // The visit's 1,082.71 is consolidated into the admission.
    run(QStringLiteral("Billing..sp_BILLING_Consolidate '280501', '280501B', '100362', 1082.71, 'E1001'"));
    // The admission's CF is then worked on its own charges plus the visit's.
    computeAndSave(admissionNum);
    EXPECT_EQ(stale(admissionNum), QString());

    // Undoing the consolidation gives the visit back its save and its reversal, so its whole
    // 1,515.80 is due with no discount standing.
    run(QStringLiteral("Billing..sp_BILLING_UnConsolidate '280501', '100362', 'E1001'"));
    EXPECT_EQ(balance(visitNum), db::Money::parse(QStringLiteral("1515.80")).value()) << "its save and its reversal back";
    EXPECT_EQ(stale(visitNum), QStringLiteral("CF"));
    EXPECT_EQ(stale(admissionNum), QStringLiteral("CF"));
    try {
        close(visitNum);
        ADD_FAILURE() << "the visit closed without its discount";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.description(), QStringLiteral("The senior citizen discount was computed on other charges than the bill now holds. "
                                                  "Compute the discount again (Compute Discount) before closing the bill."));
    }
    EXPECT_TRUE(value(QStringLiteral("select BillingDate from Patient_Data..tbOutPatient where IDNum = '280501B'"), "BillingDate").isNull());

    // Saved again on the visit, its discount stands and the visit closes.
    computeAndSave(visitNum);
    EXPECT_EQ(balance(visitNum), visitDue);
    EXPECT_EQ(stale(visitNum), QString());
    EXPECT_NO_THROW(close(visitNum));
}
