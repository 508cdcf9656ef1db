/*
 * Tests the one-question lookups against a small fixture database. Each lookup sends one
 * statement, whose rendered text is compared exactly, and turns the result into a plain value.
 * Null and missing rows map to a fixed answer. The fixture loads kFixture for each test and then
 * turns on the signed-in connection's statement log, so log() holds only what the test sent. The
 * last tests cover the server date's fallback, the refusal to unconsolidate without a clerk's
 * login, and which lookups swallow a lost connection and which let the DbError through.
 */
#include "core/Globals.h"
#include "core/BillState.h"
#include "core/Lookups.h"
#include "core/Numbers.h"
#include "platform/db/DbError.h"
#include "support/SignedIn.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using db::Money;
using testing_support::SignedIn;
using testing_support::TestDatabase;

namespace {

// A small hospital: two admissions and two visits of three patients, two accounts, a clerk, a
// doctor's fees and PhilHealth's share of them, requests, zip codes and the auditor password.
const char *const kFixture = R"(
INSERT INTO Patient_Data.tbHospitalInfo (Company, Address1) VALUES ('TEST HOSPITAL', 'TARLAC CITY');
INSERT INTO Patient_Data.tbMaster (HospNum, LastName, SeniorCitizenID) VALUES
    ('H1', 'CRUZ', 'SC-0042'), ('H2', 'REYES', NULL), ('H3', 'SANTOS', '');
INSERT INTO Patient_Data.tbPatient (IDNum, HospNum, AdmDate, AccountNum) VALUES
    ('1001', 'H1', '2026-03-01 08:00:00', 'EMP01'),
    ('1002', 'H2', '2026-03-02 08:00:00', '');
INSERT INTO Patient_Data.tbPatient2 (IDNum, SeniorCitizen) VALUES ('1001', 1), ('1002', 0);
INSERT INTO Patient_Data.tbOutPatient (IDNum, HospNum, AdmDate, AccountNum, SeniorCitizen, AdmNum) VALUES
    ('501B', 'H1', '2026-02-20 08:00:00', 'EMP01', 0, '1001'),
    ('502B', 'H1', '2026-02-21 08:00:00', '', 1, '1001'),
    ('503B', 'H3', '2026-02-22 08:00:00', 'EMP01', 0, NULL),
    ('504B', 'H3', '2026-02-23 08:00:00', '', 0, '');
INSERT INTO Build_File.tbCoCompany (AccountNum, Company, Status) VALUES
    ('EMP01', 'HOSPITAL EMPLOYEES', 'A'), ('OLD01', 'OLD COMPANY', 'a'), ('OFF01', 'CLOSED COMPANY', 'I');
INSERT INTO Build_File.tbCoDiscountRates (DiscountType, AccountNum, RevenueID, Rate) VALUES
    ('EM', 'EMP01', 'RB', 50), ('CF', '', 'RB', 20);
INSERT INTO Build_File.tbCoAddress (ZipCode, Town, Province) VALUES
    ('2300', 'TARLAC CITY', 'TARLAC'), ('9999', NULL, NULL), ('9998', 'NOWHERE', NULL);
INSERT INTO Billing.tbSecUser (UserID, EmployeeCode, EmployeeName, PasswordSalt, PasswordHash, HashIterations) VALUES
    ('clerk', 'E1002', 'MARIA DELA CRUZ', '00', '00', 1);
INSERT INTO Billing.tbBillDailyBill (PatientType, IDNum, RevenueID, ItemID, Amount, DrCr, Lgrp, TransDate) VALUES
    ('I', '1001', 'MD', 'D001', 5000, 'P', 'F', '2026-03-02 08:00:00'),
    ('I', '1001', 'SU', 'D001', 1500.25, 'P', 'F', '2026-03-02 08:00:00'),
    ('I', '1001', 'MD', 'D001', -500, 'P', 'F', '2026-03-03 08:00:00'),
    ('I', '1001', 'VT', 'D001', 535.71, 'P', 'F', '2026-03-02 08:00:00'),
    ('I', '1001', 'PP', 'D001', 2000, 'P', 'S', '2026-03-04 08:00:00'),
    ('I', '1001', 'MD', 'D002', 900, 'P', 'F', '2026-03-02 08:00:00'),
    ('I', '1002', 'MD', 'D001', 700, 'P', 'F', '2026-03-02 08:00:00');
INSERT INTO Medicare.tbMedPHICEstimate (IDNum, BenefitGroup, DoctorID, ActualCharges, Benefit, TransDate) VALUES
    ('1001', 'PF', 'D001', 6000.25, 2400.5, '2026-03-05 08:00:00'),
    ('1001', 'RB', '', 6000, 3000, '2026-03-05 08:00:00');
INSERT INTO Station.tbNurseCommunicationFile (RecordID, IDNum, RequestDate, RecordStatus) VALUES
    (1, '1001', '2026-03-02 08:00:00', ''), (2, '1002', '2026-03-02 08:00:00', 'X'), (3, '1002', '2026-03-02 09:00:00', 'C');
INSERT INTO Billing.tbBillPasswords (Auditor) VALUES ('pbkdf2-sha256$1$00$11');
)";

class Lookups : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fixture rows go in before the log is turned on, so they never appear in log().
        db.run(QString::fromUtf8(kFixture));
        signedIn.connection().setStatementLog(true);
    }
    QStringList log() { return signedIn.connection().statementLog(); }

    TestDatabase db;
    // This member is declared after db, so the session signs in to a database that already holds
    // the fixture.
    SignedIn signedIn{db};
};

TEST_F(Lookups, EachSendsItsStatementAsWritten)
{
    auto &g = core::g();
    g.SelectedAdmissionNumber = QStringLiteral("1001");
    g.SelectedHospNum = QStringLiteral("H1");
    struct Case { std::function<void()> call; const char *text; };
    // GetDoctorPF is listed three times. Mode 1 uses Medic_GetPF, while modes 2 and 0 both use
    // Medic_GetMedicarePF.
    const Case cases[] = {
        {[] { core::RefreshServerDate(); }, "Select GetDate() As CurDate from patient_Data..tbHospitalInfo"},
        {[] { core::CheckConsolidations(QStringLiteral("501B")); }, "Billing..sp_BILLING_CheckConsolidations '501B'"},
        {[] { core::IsSeniorCitizen(QStringLiteral("1001")); }, "Select billing.dbo.fn_CheckIfSeniorCitizen('1001') as SeniorCitizen"},
        {[] { core::IsEmployeeAccount(QStringLiteral("1001"), QStringLiteral("EM")); }, "Billing..spBilling_GetPatientAccountClass '1001','EM'"},
        {[] { core::GetClerkName(QStringLiteral("E1002")); }, "Patient_Data..sp_Adm_GetClerkName 'E1002'"},
        {[] { core::HasPendingRequests(QStringLiteral("1001")); }, "Billing..sp_BILLING_RepListOfPendingRequest '1001'"},
        {[] { core::GetSeniorCitizenID(QStringLiteral("H1")); },
         "Select IsNull( SeniorCitizenID, '' ) as SeniorCitizenID From Patient_Data..tbMaster Where HospNum = 'H1'"},
        {[] { core::IsAccountActive(QStringLiteral("EMP01")); }, "Billing..sp_Pars_GetAccountName 'EMP01'"},
        {[] { core::GetZipCodeDesc(QStringLiteral("2300")); },
         "Select ISNULL( Town, '' ) + ', ' + ISNULL( Province, '' ) as ZipCodeDesc From Build_File..tbcoAddress Where ZipCode = '2300'"},
        {[] { core::GetDoctorPF(QStringLiteral("1001"), QStringLiteral("D001"), 1); }, "Medicare..Medic_GetPF '1001','D001'"},
        {[] { core::GetDoctorPF(QStringLiteral("1001"), QStringLiteral("D001"), 2); }, "Medicare..Medic_GetMedicarePF '1001','D001'"},
        {[] { core::GetDoctorPF(QStringLiteral("1001"), QStringLiteral("D001"), 0); }, "Medicare..Medic_GetMedicarePF '1001','D001'"},
    };
    for (const Case &c : cases) {
        // The log is cleared before each call, so the comparison sees that call's statements
        // alone, and a second statement would fail it.
        signedIn.connection().clearStatementLog();
        c.call();
        EXPECT_EQ(log(), QStringList{QString::fromUtf8(c.text)});
    }
}

TEST_F(Lookups, AValueWithAnApostropheIsBoundNotPasted)
{
    // The rendered text shows the value in place; the statement that runs binds it.
    EXPECT_EQ(core::GetZipCodeDesc(QStringLiteral("2300' OR '1'='1")), QString());
    // The whole text, quotes included, is taken as one account number and matches no company.
    // EMP01 still being active on the next line shows the company table was left untouched.
    EXPECT_FALSE(core::IsAccountActive(QStringLiteral("x'; DELETE FROM Build_File..tbCoCompany; --")));
    EXPECT_TRUE(core::IsAccountActive(QStringLiteral("EMP01")));
}

TEST_F(Lookups, ZipCodeKeepsTheCommaWhatEverIsMissing)
{
    EXPECT_EQ(core::GetZipCodeDesc(QStringLiteral("2300")), QStringLiteral("TARLAC CITY, TARLAC"));
    // Zip code 9999 has a null town and a null province. Each becomes empty while the comma and
    // space stay, which gives ", ". An unknown zip code returns no row and an empty string.
    EXPECT_EQ(core::GetZipCodeDesc(QStringLiteral("9999")), QStringLiteral(", "));
    EXPECT_EQ(core::GetZipCodeDesc(QStringLiteral("9998")), QStringLiteral("NOWHERE, "));
    EXPECT_EQ(core::GetZipCodeDesc(QStringLiteral("1234")), QString());
}

TEST_F(Lookups, AccountIsActiveOnlyForACapitalA)
{
    // EMP01 has status A. OFF01 has I, NONE has no row at all, and OLD01's lower-case a is not
    // enough either.
    EXPECT_TRUE(core::IsAccountActive(QStringLiteral("EMP01")));
    EXPECT_TRUE(core::IsAccountActive(QStringLiteral("emp01")));  // the account number is compared as the server does
    EXPECT_FALSE(core::IsAccountActive(QStringLiteral("OLD01")));  // status "a"
    EXPECT_FALSE(core::IsAccountActive(QStringLiteral("OFF01")));
    EXPECT_FALSE(core::IsAccountActive(QStringLiteral("NONE")));
}

// In mode 1, the F-group lines of 1001 for D001 are 5000, 1500.25 and -500. They sum to 6000.25,
// which fromUnits expresses as 60002500, in ten-thousandths. The 535.71 VT line, the S-group 2000
// and D002's 900 are left out. Other modes return the PF benefit of 2400.5, which is 24005000
// units.
TEST_F(Lookups, DoctorFeeByMode)
{
    // Mode 1: the fee lines and their adjustment, without the VAT line, the payment or another doctor.
    EXPECT_EQ(core::GetDoctorPF(QStringLiteral("1001"), QStringLiteral("D001"), 1), Money::fromUnits(60002500));
    // Any other mode: PhilHealth's share of the doctor's fee.
    EXPECT_EQ(core::GetDoctorPF(QStringLiteral("1001"), QStringLiteral("D001"), 2), Money::fromUnits(24005000));
    EXPECT_EQ(core::GetDoctorPF(QStringLiteral("1001"), QStringLiteral("D001"), 7), Money::fromUnits(24005000));
    // Nothing recorded: zero.
    EXPECT_EQ(core::GetDoctorPF(QStringLiteral("1001"), QStringLiteral("D009"), 1), Money());
    // D002 has a billing line of 900 but no benefit estimate, so mode 2 gives zero.
    EXPECT_EQ(core::GetDoctorPF(QStringLiteral("1001"), QStringLiteral("D002"), 2), Money());
}

TEST_F(Lookups, PatientQuestions)
{
    // The fixture flags 1001 in tbPatient2 and 502B in tbOutPatient as senior citizens. 1002 and
    // 503B are unflagged, and 9999 exists in neither table.
    EXPECT_TRUE(core::IsSeniorCitizen(QStringLiteral("1001")));
    EXPECT_FALSE(core::IsSeniorCitizen(QStringLiteral("1002")));
    EXPECT_TRUE(core::IsSeniorCitizen(QStringLiteral("502B")));
    EXPECT_FALSE(core::IsSeniorCitizen(QStringLiteral("503B")));
    EXPECT_FALSE(core::IsSeniorCitizen(QStringLiteral("9999")));

    // 1001 and 503B both carry account EMP01, which has an EM rate. The CF rate is tied to no
    // account.
    EXPECT_TRUE(core::IsEmployeeAccount(QStringLiteral("1001"), QStringLiteral("EM")));
    EXPECT_TRUE(core::IsEmployeeAccount(QStringLiteral("503B"), QStringLiteral("EM")));
    EXPECT_FALSE(core::IsEmployeeAccount(QStringLiteral("1001"), QStringLiteral("CF")));
    EXPECT_FALSE(core::IsEmployeeAccount(QStringLiteral("1002"), QStringLiteral("CF")));  // no account at all
    EXPECT_FALSE(core::IsEmployeeAccount(QStringLiteral("9999"), QStringLiteral("EM")));

    // H2's null ID comes back empty through the IsNull in the statement, and the missing H9 comes
    // back empty as well.
    EXPECT_EQ(core::GetSeniorCitizenID(QStringLiteral("H1")), QStringLiteral("SC-0042"));
    EXPECT_EQ(core::GetSeniorCitizenID(QStringLiteral("H2")), QString());
    EXPECT_EQ(core::GetSeniorCitizenID(QStringLiteral("H9")), QString());

    EXPECT_EQ(core::GetClerkName(QStringLiteral("E1002")), QStringLiteral("MARIA DELA CRUZ"));
    EXPECT_EQ(core::GetClerkName(QStringLiteral("E9999")), QString());

    EXPECT_TRUE(core::HasPendingRequests(QStringLiteral("1001")));
    EXPECT_FALSE(core::HasPendingRequests(QStringLiteral("1002")));  // done and cancelled only

    // 501B points to admission 1001 and counts as consolidated, while 503B's admission number is
    // null.
    EXPECT_TRUE(core::CheckConsolidations(QStringLiteral("501B")));
    EXPECT_FALSE(core::CheckConsolidations(QStringLiteral("503B")));
    EXPECT_FALSE(core::CheckConsolidations(QStringLiteral("504B")));  // an empty admission number is no consolidation
}

// The release itself is driven through the main window's command (the scenarios); here, without a
// clerk's login the save's gate refuses it before it is sent.
TEST_F(Lookups, UnconsolidateIsRefusedWithoutAClerksLogin)
{
    core::g().SelectedAdmissionNumber = QStringLiteral("1001");
    core::g().SelectedHospNum = QStringLiteral("H1");
    EXPECT_THROW(core::UnconsolidateBill(), core::Refusal);
    // The consolidation of 501B with 1001 is still in place after the refusal.
    EXPECT_TRUE(core::CheckConsolidations(QStringLiteral("501B")));
    EXPECT_FALSE(log().contains(QStringLiteral("Billing..sp_BILLING_UnConsolidate '1001', 'H1', ''")));
}

TEST_F(Lookups, ServerDateHasTheTimeAndFallsBackToTheWorkstationDate)
{
    // This is taken before the refresh and set at midnight, because the fallback is the
    // workstation's date without a time.
    const QString today = core::generalDate(QDateTime(QDate::currentDate(), QTime(0, 0)));
    core::RefreshServerDate();
    const auto server = core::parseDate(core::g().ServerDate);
    ASSERT_TRUE(server.has_value()) << core::g().ServerDate.toStdString();
    // The parsed server date must lie within two minutes of now. That shows it carries the time of
    // day and not just the date.
    EXPECT_LE(qAbs(server->secsTo(QDateTime::currentDateTime())), 120);

    // No settings row: the workstation's date without a time.
    db.run(QStringLiteral("DELETE FROM Patient_Data.tbHospitalInfo"));
    core::RefreshServerDate();
    EXPECT_EQ(core::g().ServerDate, today);

    // A lost connection: the same, and no error escapes.
    core::g().ServerDate = QStringLiteral("stale");
    // A current user without a connection stands in for the lost connection. The stale value must
    // be replaced by today's date, not kept.
    companions::clsCurrentUser nobody;
    core::g().CurrentUser = &nobody;
    core::RefreshServerDate();
    EXPECT_EQ(core::g().ServerDate, today);
}

TEST_F(Lookups, OnlyTheTrappingRoutinesSwallowAFailure)
{
    companions::clsCurrentUser nobody;  // no connection
    core::g().CurrentUser = &nobody;
    // GetClerkName and UnconsolidateBill trap the failure and answer empty and false.
    // IsAccountActive and GetDoctorPF let the DbError reach the caller.
    EXPECT_EQ(core::GetClerkName(QStringLiteral("E1002")), QString());
    EXPECT_FALSE(core::UnconsolidateBill());
    EXPECT_THROW(core::IsAccountActive(QStringLiteral("EMP01")), db::DbError);
    EXPECT_THROW(core::GetDoctorPF(QStringLiteral("1001"), QStringLiteral("D001"), 1), db::DbError);
}

} // namespace
