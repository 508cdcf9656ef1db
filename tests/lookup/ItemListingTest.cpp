/*
 * Tests the item lookups that turn typed text into one record of a shared code-search object. Each
 * test calls SearchListing with a listing kind and one of three things happens. A single match
 * fills that kind's record and returns true without a dialog. Several matches open the pick list
 * through the scripted prompter. No match returns false. The fixture gives each test a demo
 * database, a signed-in user, a prompter and a fresh search object.
 */
#include "grid/FlexGrid.h"
#include "lookup/SearchListing.h"
#include "lookup/frmSearch.h"
#include "platform/companions/Companions.h"
#include "support/ScriptedPrompter.h"
#include "support/SignedIn.h"
#include "support/TestDatabase.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using lookup::SearchListing;
using testing_support::ScriptedPrompter;
using testing_support::SignedIn;
using testing_support::TestDatabase;

namespace {

// Members are built in declaration order, so the database exists before the user that signs into
// it.
struct ItemListings : ::testing::Test {
    TestDatabase db{TestDatabase::Content::Demo};
    SignedIn user{db};
    ScriptedPrompter prompter;
    companions::clsCodeSearch codes;
};

} // namespace

// An exact code, or a text one item matches, is taken at once; several open the pick list; none
// gives false without it.
TEST_F(ItemListings, ExactOneSeveralOrNoMatch)
{
    // Padded lower-case text still finds LB003, so the lookup is expected to trim the input and
    // ignore its case.
    ASSERT_TRUE(SearchListing(codes, QStringLiteral(" lb003 "), lookup::LABExamListing));
    EXPECT_EQ(codes.LABExamRecord.ResultCode, QStringLiteral("LB003"));
    EXPECT_EQ(codes.LABExamRecord.Description, QStringLiteral("FASTING BLOOD SUGAR"));
    // Rates are keyed by an exact class letter: "C" gives 195, while "c" and an empty key give no
    // value.
    EXPECT_EQ(codes.LABExamRecord.rate(QStringLiteral("C")), db::Money::fromInt(195));
    EXPECT_FALSE(codes.LABExamRecord.rate(QStringLiteral("c")).has_value());
    EXPECT_FALSE(codes.LABExamRecord.rate(QString()).has_value());

    // "skull" matches one X-ray description, so it is taken directly and no dialog is recorded.
    ASSERT_TRUE(SearchListing(codes, QStringLiteral("skull"), lookup::XRayExamListing));
    EXPECT_EQ(codes.XRayExamRecord.ResultCode, QStringLiteral("XR003"));
    EXPECT_TRUE(prompter.dialogs.isEmpty());

    // An exam of another department is not in the listing.
    EXPECT_FALSE(SearchListing(codes, QStringLiteral("LB003"), lookup::XRayExamListing));
    EXPECT_TRUE(prompter.dialogs.isEmpty());

    QStringList listed;
    // The handler gathers column 2 of each row below the header row. It selects row 2 and presses
    // Return, and the dialog's result becomes the prompter's answer. Row 2 holds XR002, which is
    // why the record ends as XR002.
    prompter.onDialog([&](QDialog &d) {
        auto &search = dynamic_cast<lookup::frmSearch &>(d);
        search.show();
        for (int r = 1; r < search.list()->Rows(); ++r)
            listed << search.list()->TextMatrix(r, 2);
        search.list()->setRow(2);
        QTest::keyClick(search.list(), Qt::Key_Return);
        return search.result();
    });
    ASSERT_TRUE(SearchListing(codes, QStringLiteral("chest"), lookup::XRayExamListing));
    EXPECT_EQ(listed, QStringList({"XR001", "XR002"}));
    EXPECT_EQ(codes.XRayExamRecord.ResultCode, QStringLiteral("XR002"));

    // Doctors by code or last name; the record carries both names.
    ASSERT_TRUE(SearchListing(codes, QStringLiteral("navarro"), lookup::DoctorListing));
    EXPECT_EQ(codes.DoctorRecord.ResultCode, QStringLiteral("1009"));
    EXPECT_EQ(codes.DoctorRecord.LastName + QStringLiteral("/") + codes.DoctorRecord.FirstName, QStringLiteral("NAVARRO/FERDINAND"));
}

TEST_F(ItemListings, OtherRevenuesAreThoseOfTheSectionGiven)
{
    // Other revenues are looked up only within OtherSectionID. The same PH001 is found under "PH"
    // and refused under "CS".
    codes.OtherSectionID = QStringLiteral("PH");
    ASSERT_TRUE(SearchListing(codes, QStringLiteral("PH001"), lookup::OtherRevenueListing));
    EXPECT_EQ(codes.OtherRevenueRecord.Description, QStringLiteral("PARACETAMOL 500MG TAB"));
    EXPECT_EQ(codes.OtherRevenueRecord.RateE, db::Money::fromInt(10));
    codes.OtherSectionID = QStringLiteral("CS");
    EXPECT_FALSE(SearchListing(codes, QStringLiteral("PH001"), lookup::OtherRevenueListing));
    EXPECT_EQ(codes.OtherRevenueRecord.ResultCode, QStringLiteral("PH001")) << "a failed search leaves the record";
    // An inactive item is not found.
    db.run("UPDATE Build_File.tbCoOtherRevenue SET Active = 0 WHERE ItemID = 'PH002'");
    codes.OtherSectionID = QStringLiteral("PH");
    EXPECT_FALSE(SearchListing(codes, QStringLiteral("PH002"), lookup::OtherRevenueListing));
    EXPECT_TRUE(prompter.dialogs.isEmpty());
}
