/*
 * Exercises frmDiscountRates, which lists, saves and removes discount rates per discount type,
 * account and revenue department in Build_File..tbCoDiscountRates. The fixture shows the window
 * with the reports path set to its default. Its helpers pick a type the way a user would, click a
 * grid row, find a row by revenue ID, and read a stored rate back as "rate/NetPHIC" or "none".
 * Saving goes through save, which fills the department and rate boxes and presses update. Tests
 * cover listing, saving with range checks, confirmed removal, department lookup, printing and
 * registration.
 */
#include "ComputationsFixture.h"

#include "computations/discount/frmDiscountRates.h"
#include "core/Globals.h"
#include "core/Startup.h"
#include "grid/FlexGrid.h"
#include "lookup/frmHelpSearch.h"
#include "platform/reportengine/ReportLayout.h"
#include "platform/reportengine/ReportViewerWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

using computations::frmDiscountRates;
using computations_test::ComputationsFixture;

namespace {

struct DiscountRates : ComputationsFixture {
    frmDiscountRates window;

    DiscountRates()
    {
        // Printing reads its report from this path; the print test later points it at a missing
        // folder.
        core::g().ReportsPath = core::DefaultReportsPath();
        window.show();
    }
    QComboBox *types() { return child<QComboBox>(&window, "cboDiscountType"); }
    ui::FlexGrid *list() { return window.Grid1(); }
    QLineEdit *box(const char *name) { return child<QLineEdit>(&window, name); }
    QCheckBox *netPhic() { return child<QCheckBox>(&window, "chkNetPHIC"); }
    void choose(const QString &code)
    {
        // MatchStartsWith lets a bare code such as "EM" find the "EM - ..." entry.
        const int i = types()->findText(code, Qt::MatchStartsWith);
        ASSERT_GE(i, 0) << code.toStdString();
        types()->setCurrentIndex(i);
        // setCurrentIndex does not emit activated, since Qt emits that signal only for a user's
        // choice, so it is emitted here to reach the window's handler.
        emit types()->activated(i);
    }
    void clickRow(int row)
    {
        // Clicks the rate column, shifted into viewport coordinates as the mouse event goes to the
        // viewport.
        const QRect cell = list()->cellRect(row, 3).translated(-list()->viewport()->geometry().topLeft());
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, cell.center());
    }
    int rowOf(const QString &revenueID)
    {
        // Starts below the header row and matches on column 7, the revenue ID. Gives -1 when no
        // row has it.
        for (int r = 1; r < list()->Rows(); ++r)
            if (list()->TextMatrix(r, 7) == revenueID)
                return r;
        return -1;
    }
    QString stored(const QString &type, const QString &account, const QString &revenue)
    {
        const db::Recordset r = db().execute(
            db::Statement("SELECT Rate, NetPHIC FROM Build_File..tbCoDiscountRates WHERE DiscountType = ? AND AccountNum = ? "
                          "AND RevenueID = ?")
                .arg(type)
                .arg(account)
                .arg(revenue));
        // The rate has two decimals and NetPHIC becomes /1 or /0, so a stored 12.5 with NetPHIC
        // set reads "12.50/1".
        return r.eof() ? QStringLiteral("none") : QString::number(r.value("Rate").toDouble(), 'f', 2) + (r.value("NetPHIC").toBool() ? "/1" : "/0");
    }
    void save(const QString &revenue, const QString &rate)
    {
        box("txtRevenueID")->setText(revenue);
        box("txtRate")->setText(rate);
        click(&window, "cmdUpdate");
    }
};

} // namespace

TEST_F(DiscountRates, ChoosingATypeListsItsRatesAndARowFillsTheFields)
{
    EXPECT_EQ(window.windowTitle(), "Discount Rates");
    // Six types are loaded and none is chosen until the user picks one.
    ASSERT_EQ(types()->count(), 6);
    EXPECT_EQ(types()->itemText(0), "CF - SENIOR CITIZEN");
    EXPECT_EQ(types()->currentIndex(), -1);

    choose("EM");
    // Fifteen rows are the header plus EM's fourteen rates.
    EXPECT_EQ(list()->Rows(), 15);
    EXPECT_EQ(list()->FormatString().left(13), "Type|<Company");
    EXPECT_TRUE(box("txtRevenueID")->text().isEmpty()) << "loading the list chooses no row";
    const int pharmacy = rowOf("PH");
    ASSERT_GT(pharmacy, 0);
    clickRow(pharmacy);
    EXPECT_EQ(box("txtRevenueID")->text(), "PH");
    EXPECT_EQ(box("txtRevenue")->text(), "PHARMACY");
    EXPECT_EQ(box("txtRate")->text(), "10.00");
    EXPECT_FALSE(netPhic()->isChecked());
    // Column 6 holds the account, which here is the company C0005.
    EXPECT_EQ(list()->TextMatrix(pharmacy, 6), "C0005");

    choose("CF");
    clickRow(rowOf("PH"));
    EXPECT_TRUE(netPhic()->isChecked()) << "\"True\" ticks the box";

    // A type without rates: the header and one empty row, which empties the fields.
    choose("CH");
    // A type with no rates still shows the header and one empty row.
    EXPECT_EQ(list()->Rows(), 2);
    clickRow(1);
    EXPECT_EQ(box("txtRevenueID")->text(), "");
    EXPECT_FALSE(netPhic()->isChecked());
}

TEST_F(DiscountRates, SaveReadsTheRateAndRefusesOneOutsideZeroToHundred)
{
    choose("EM");
    click(&window, "cmdAdd");
    // Add ticks NetPHIC and clears the fields for a new rate.
    EXPECT_TRUE(netPhic()->isChecked());
    EXPECT_EQ(box("txtRevenueID")->text(), "");

    // An empty department saves nothing and says nothing.
    save("", "20");
    EXPECT_TRUE(sent("Build_File..sp_Bui_UpdateBillingDiscountRates").isEmpty());
    EXPECT_TRUE(prompter.messages.isEmpty());

    // "12.5 %" is read as 12.5. It is stored with a blank account, beside the company C0005 row
    // rather than over it.
    save("PH", "12.5 %");
    EXPECT_EQ(sent("Build_File..sp_Bui_UpdateBillingDiscountRates").value(0),
              "Build_File..sp_Bui_UpdateBillingDiscountRates 'EM', '', 'PH', 12.5, 1, 'EM',''");
    EXPECT_EQ(stored("EM", "", "PH"), "12.50/1");
    EXPECT_EQ(stored("EM", "C0005", "PH"), "10.00/0") << "the company's own rate stays";
    EXPECT_EQ(list()->Rows(), 16) << "the list is reloaded with the new rate";
    EXPECT_EQ(list()->TextMatrix(rowOf("PH"), 3), "12.50");
    EXPECT_EQ(box("txtRate")->text(), "12.5 %") << "the fields keep what was typed";

    struct Refused {
        const char *rate, *message;
    };
    // "1,000" is read as 1000 and -5 as below zero. Each has its own critical message and nothing
    // is stored.
    for (const Refused &r : {Refused{"1,000", "Discount rate cannot be greater than 100 Percent."},
                             Refused{"-5", "Discount rate cannot be lesser than Zero(0)."}}) {
        save("XR", QString::fromLatin1(r.rate));
        EXPECT_EQ(prompter.lastText(), r.message);
        EXPECT_EQ(prompter.messages.last().title, "Message");
        EXPECT_EQ(prompter.messages.last().icon, ui::Icon::Critical);
        EXPECT_EQ(stored("EM", "", "XR"), "none");
    }
    // 100 itself is accepted, so the upper bound is inclusive.
    EXPECT_EQ(computations::discountRateOf("100")->toPlainString(), "100");

    // A rate that is no number is refused, not stored as 0.00.
    clickRow(rowOf("LB"));
    netPhic()->setChecked(false);
    save("LB", "abc");
    EXPECT_EQ(prompter.lastText(), "Please enter valid discount rate.");
    EXPECT_EQ(stored("EM", "", "LB"), "none");
    // The company's own LB rate keeps its 50.00.
    EXPECT_EQ(stored("EM", "C0005", "LB"), "50.00/0");

    // The procedure itself refuses a rate outside 0 to 100, whoever calls it.
    for (const char *rate : {"150", "-5"}) {
        // The procedure throws for either bound when called directly, and nothing is stored.
        EXPECT_THROW(run(QStringLiteral("Build_File..sp_Bui_UpdateBillingDiscountRates 'EM', '', 'XR', %1, 0, 'EM'").arg(QLatin1String(rate))),
                     std::exception)
            << rate;
        EXPECT_EQ(stored("EM", "", "XR"), "none") << rate;
    }

    // The same type, account and revenue again replaces the rate.
    save("PH", "15");
    // NetPHIC was unticked above, so the replacement is stored as /0.
    EXPECT_EQ(stored("EM", "", "PH"), "15.00/0");
}

TEST_F(DiscountRates, RemoveAsksThenDeletesTheRowOfTypeAccountAndRevenue)
{
    choose("EM");
    clickRow(rowOf("RB"));
    // The first removal is declined, and the RB rate stays stored.
    prompter.answer(ui::Answer::No);
    click(&window, "cmdRemove");
    EXPECT_EQ(prompter.lastText(), "Do you want to remove?");
    EXPECT_EQ(stored("EM", "C0005", "RB"), "50.00/0");

    click(&window, "cmdRemove");
    // The delete matches the type, the account with null read as empty, and the revenue ID.
    EXPECT_EQ(sent("Delete From BUILD_FILE..tbCoDiscountRates").value(0),
              "Delete From BUILD_FILE..tbCoDiscountRates Where DiscountType = 'EM' and isnull(AccountNum,'') = 'C0005' and "
              "RevenueID = 'RB'");
    EXPECT_EQ(stored("EM", "C0005", "RB"), "none");
    EXPECT_EQ(rowOf("RB"), -1);
    EXPECT_EQ(list()->Rows(), 14);
    EXPECT_EQ(box("txtRevenueID")->text(), "RB") << "the fields still hold the removed rate";
}

TEST_F(DiscountRates, TheDepartmentLookUpTakesAnExactCodeOrOpensTheList)
{
    box("txtRevenueID")->setFocus();
    // An exact code in lower case is taken without a dialog and shown upper-cased with its name.
    box("txtRevenueID")->setText("ph");
    QTest::keyClick(box("txtRevenueID"), Qt::Key_Return);
    EXPECT_EQ(box("txtRevenueID")->text(), "PH");
    EXPECT_EQ(box("txtRevenue")->text(), "PHARMACY");
    EXPECT_TRUE(prompter.dialogs.isEmpty());

    QString caption;
    prompter.onDialog([&](QDialog &d) {
        auto &list = dynamic_cast<lookup::frmHelpSearch &>(d);
        list.show();
        caption = list.findChild<QLabel *>("lblCaption")->text();
        // The list opens with the typed text upper-cased in its search box; Return there takes the
        // match.
        EXPECT_EQ(list.searchBox()->text(), "ULTRA");
        QTest::keyClick(list.searchBox(), Qt::Key_Return);
        return list.result();
    });
    box("txtRevenueID")->setText("ultra");
    QTest::keyClick(box("txtRevenueID"), Qt::Key_Return);
    EXPECT_EQ(caption, " List of Department");
    EXPECT_EQ(box("txtRevenueID")->text(), "US");
    EXPECT_EQ(box("txtRevenue")->text(), "ULTRASOUND");
    // The lookup runs the revenue search exactly once.
    EXPECT_TRUE(sent("Build_file.dbo.Help_SearchRevenueCode '5D', 'ultra'").size() == 1);

    // A cancelled list changes nothing.
    prompter.onDialog([](QDialog &d) {
        d.show();
        // Escape closes the list; both fields keep what they held before.
        QTest::keyClick(&d, Qt::Key_Escape);
        return d.result();
    });
    box("txtRevenueID")->setText("zz");
    QTest::keyClick(box("txtRevenueID"), Qt::Key_Return);
    EXPECT_EQ(box("txtRevenueID")->text(), "zz");
    EXPECT_EQ(box("txtRevenue")->text(), "ULTRASOUND");
}

TEST_F(DiscountRates, PrintShowsTheTypesRatesInAModalViewer)
{
    choose("PW");
    bool shown = false;
    prompter.onDialog([&](QDialog &d) {
        shown = true;
        EXPECT_EQ(d.objectName(), "frmReportViewervbModal");
        EXPECT_EQ(d.windowTitle(), "List of Discount Rates");
        d.show();
        // Gathers every page's text from the viewer's layout, so the checks below find the
        // department, the address line and the type's label anywhere in the report.
        const reportengine::Layout *layout = d.findChild<reportengine::ReportViewerWidget *>("CRViewer1")->layout();
        QStringList texts;
        for (int p = 0; layout && p < layout->pageCount(); ++p)
            texts << layout->pageTexts(p);
        EXPECT_TRUE(texts.contains("PHARMACY"));
        EXPECT_TRUE(texts.contains(core::g().Address1));
        EXPECT_TRUE(texts.contains("PW - PERSON WITH DISABILITY"));
        return int(QDialog::Rejected);
    });
    click(&window, "cmdPrint");
    EXPECT_TRUE(shown);

    // A missing report file is reported like a failed save.
    core::g().ReportsPath = "/no/such/folder";
    click(&window, "cmdPrint");
    // A missing report file ends in a message starting "error : " instead of a viewer.
    EXPECT_TRUE(prompter.lastText().startsWith("error : ")) << prompter.lastText().toStdString();
}

TEST_F(DiscountRates, IsRegisteredUnderItsDesignNameAsAModalWindow)
{
    bool opened = false;
    prompter.onDialog([&](QDialog &d) {
        // The dialog opened by this name carries it as its object name.
        opened = d.objectName() == "frmDiscountRates";
        return int(QDialog::Rejected);
    });
    core::openDialog("frmDiscountRates");
    EXPECT_TRUE(opened);
}
