/*
 * Checks the lookup and patient companions on their own, without any entry window. A fixture ties
 * the billing and patient-search companions to the demo session's database and keeps a scripted
 * prompter that plays each pick list a lookup opens. The tests find records by code and by a typed
 * choice, and list the out-patient visits still open to consolidation. They also read an admission
 * and a patient master record field by field, including a patient who has none of the family
 * fields.
 */
#include "core/Globals.h"
#include "grid/FlexGrid.h"
#include "lookup/SearchListing.h"
#include "lookup/clsSearch.h"
#include "lookup/frmSearch.h"
#include "platform/companions/Companions.h"
#include "platform/companions/clsPatientSearch.h"
#include "platform/db/Connection.h"
#include "support/DemoSession.h"
#include "support/ScriptedPrompter.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class Components : public ::testing::Test {
protected:
    Components()
    {
        // Both companions are pointed at the demo session's connection before any test uses them.
        // The code search is used as it is built.
        billing.InitConnection(session.connection().connectionString());
        patients.InitConnection(session.connection().connectionString(), QString());
    }
    // The next pick list: narrowed by the typed text, the first row taken with Enter.
    void pickTyping(const QString &typed, QString *caption = nullptr)
    {
        // The handler shows the list and records its title when a pointer is given. It then
        // replaces the search text with the typed text, so that text alone narrows the list, and
        // presses Return.
        prompter.onDialog([typed, caption](QDialog &d) {
            auto &dialog = dynamic_cast<lookup::frmSearch &>(d);
            dialog.show();
            if (caption)
                *caption = dialog.windowTitle();
            dialog.searchBox()->clear();
            QTest::keyClicks(dialog.searchBox(), typed);
            QTest::keyClick(dialog.searchBox(), Qt::Key_Return);
            return dialog.result();
        });
    }

    testing_support::DemoSession session;
    companions::clsBilling billing;
    companions::clsPatientSearch patients;
    companions::clsCodeSearch codes;
    testing_support::ScriptedPrompter prompter;
};

TEST_F(Components, EachListingFindsByCodePicksFromItsListAndReportsNothingFound)
{
    // Reads back the fields each listing type writes into the code search. A type not handled
    // gives an empty list.
    auto record = [this](qint32 type) -> QStringList {
        switch (type) {
        case lookup::AddressListing: return {codes.AddressRecord.ResultCode, codes.AddressRecord.Town, codes.AddressRecord.Province};
        case lookup::ReligionListing: return {codes.ReligionRecord.Religion};
        case lookup::CompanyListing: return {codes.CompanyRecord.AccountNumber, codes.CompanyRecord.CompanyName};
        case lookup::NationalityListing: return {codes.NationalityRecord.Nationality};
        case lookup::CivilStatusListing: return {codes.CivilStatusRecord.CivilStatus};
        }
        return {};
    };
    // Each case holds a code found directly and its record, then text typed into the pick list and
    // the record of the row that text leads to.
    const struct {
        qint32 type;
        const char *code;
        QStringList byCode;
        const char *typed;
        QStringList picked;
    } cases[] = {
        {lookup::AddressListing, "2304", {"2304", "LA PAZ", "TARLAC"}, "CAMI", {"2306", "CAMILING", "TARLAC"}},
        {lookup::ReligionListing, "INC", {"IGLESIA NI CRISTO"}, "BAP", {"BAPTIST"}},
        {lookup::CompanyListing, "C0003", {"C0003", "DEPED DIVISION OF TARLAC"}, "TARLAC E", {"C0002", "TARLAC ELECTRIC COOPERATIVE"}},
        {lookup::NationalityListing, "KOR", {"KOREAN"}, "JAP", {"JAPANESE"}},
        {lookup::CivilStatusListing, "W", {"WIDOWED"}, "SEP", {"SEPARATED"}},
    };
    for (const auto &c : cases) {
        // Cleared each round, so the check below sees only the dialogs this lookup opened.
        prompter.dialogs.clear();
        EXPECT_TRUE(lookup::SearchListing(codes, c.code, c.type)) << c.type;
        EXPECT_EQ(record(c.type), c.byCode) << c.type;
        EXPECT_TRUE(prompter.dialogs.isEmpty()) << c.type;  // a code needs no list

        // An empty code opens the pick list, which the typed text narrows before Return takes a
        // row.
        pickTyping(c.typed);
        EXPECT_TRUE(lookup::SearchListing(codes, "", c.type)) << c.type;
        EXPECT_EQ(record(c.type), c.picked) << c.type;

        pickTyping("NO SUCH ENTRY");  // an empty list: nothing picked, the record kept
        EXPECT_FALSE(lookup::SearchListing(codes, "", c.type)) << c.type;
        // This step depends on the one before it: the record still holds what that pick wrote.
        EXPECT_EQ(record(c.type), c.picked) << c.type;
    }
}

TEST_F(Components, OutPatientVisitsOfferedForConsolidationLeaveOutConsolidatedOnes)
{
    // The same search object is used for both searches, so its IDNum can be read after each of
    // them.
    lookup::clsSearch &search = lookup::BillingSearch(billing);
    QStringList listed;
    // The first list is read in full, column 2 of each row below the heading, and Return takes its
    // first row.
    prompter.onDialog([&](QDialog &d) {
        auto &dialog = dynamic_cast<lookup::frmSearch &>(d);
        dialog.show();
        for (int r = 1; r < dialog.list()->Rows(); ++r)
            listed << dialog.list()->TextMatrix(r, 2);
        QTest::keyClick(dialog.searchBox(), Qt::Key_Return);
        return dialog.result();
    });
    ASSERT_TRUE(search.SearchOPDForConsolidation("100229"));
    EXPECT_FALSE(listed.isEmpty());
    EXPECT_EQ(search.IDNum(), listed.first());
    // Setting AdmNum marks the first listed visit as consolidated into admission 260305.
    session.connection().execute(db::Statement("UPDATE Patient_Data..tbOutPatient SET AdmNum = '260305' WHERE IDNum = ?").arg(listed.first()));
    QStringList again;
    // This time the list is read and then cancelled.
    prompter.onDialog([&](QDialog &d) {
        auto &dialog = dynamic_cast<lookup::frmSearch &>(d);
        dialog.show();
        for (int r = 1; r < dialog.list()->Rows(); ++r)
            again << dialog.list()->TextMatrix(r, 2);
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(search.SearchOPDForConsolidation("100229"));
    EXPECT_FALSE(again.contains(listed.first()));
    EXPECT_EQ(search.IDNum(), listed.first());  // a cancelled search keeps the last visit
}

TEST_F(Components, AdmissionAndMasterRecordsCarryGuarantorFamilyAndAddress)
{
    companions::clsAdmission &a = patients.Admission();
    // Admission 260305 of patient 100229 is opened with its address, room and guarantor.
    ASSERT_TRUE(a.OpenAdmission("260305", "100229"));
    EXPECT_EQ(a.Patient.HospitalNumber, "100229");
    EXPECT_EQ(a.Patient.Address.Town, "LA PAZ");
    EXPECT_EQ(a.Patient.Address.Barangay, "SAN SEBASTIAN");
    EXPECT_EQ(a.Room.RoomID, "203");
    EXPECT_EQ(a.Guarantor.GuarantorName, "MENDOZA, LIZA GARCIA");
    EXPECT_EQ(a.Guarantor.GuarantorEmployer, "SAN MIGUEL CORPORATION");

    companions::clsPatientMaster &m = patients.Patientmaster();
    // The master record of the same patient carries civil status, religion, nationality, spouse,
    // employer and contact.
    ASSERT_TRUE(m.LoadPatient("100229"));
    EXPECT_EQ(m.HospitalNumber(), "100229");
    EXPECT_EQ(m.CivilStatus.Description, "MARRIED");
    EXPECT_EQ(m.Religion.Description, "AGLIPAYAN");
    EXPECT_EQ(m.Nationality.Description, "FILIPINO");
    EXPECT_EQ(m.SSSGSIS, "33-1234567-8");
    EXPECT_EQ(m.BarangayCaptain, "HON. PEDRO SANTOS");
    EXPECT_EQ(m.Spouse.SpouseName, "MENDOZA, LIZA GARCIA");
    EXPECT_EQ(m.Employer.EmployerTelNumber, "(045) 982-2000");
    EXPECT_EQ(m.Contact.ContactRelationship, "WIFE");
    EXPECT_EQ(m.BirthDate.date(), QDate(1984, 9, 1));

    ASSERT_TRUE(m.LoadPatient("100201"));  // a patient without them: empty texts
    // Loading a second patient must clear the spouse read for the first, not keep MENDOZA, LIZA
    // GARCIA.
    EXPECT_EQ(m.Spouse.SpouseName, "");
    EXPECT_EQ(m.CivilStatus.Description, "SINGLE");
}

} // namespace
