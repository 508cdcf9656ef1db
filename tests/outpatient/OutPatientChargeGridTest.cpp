#include "OutPatientFixture.h"
#include "support/Widgets.h"

#include "core/TextRoutines.h"
#include "grid/FlexGrid.h"
#include "stay/ChargeEntry.h"
#include "lookup/frmChargeSearcher.h"
#include "platform/db/EmbeddedBackend.h"

#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using outpatient::frmOutPatient;
using testing_support::boxText;
using testing_support::OutPatientFixture;
using testing_support::cursorOf;

namespace {

// An open visit on its Transaction Entry tab in a mode; keys typed into the entry box as the clerk
// types them.
struct GridFixture : OutPatientFixture {
    frmOutPatient *s = nullptr;
    ui::FlexGrid *grid = nullptr;
    QLineEdit *entry = nullptr;

    explicit GridFixture(int option = 0, const QString &visit = QStringLiteral("260450B"))
    {
        s = open(visit);
        s->optionButton(option)->click();
        grid = s->control<ui::FlexGrid>(QStringLiteral("grdRevenueEntry"));
        entry = s->box(QStringLiteral("txtRevenueEntry"));
    }
    void enter(const QString &text)
    {
        entry->selectAll();
        if (text.isEmpty())
            QTest::keyClick(entry, Qt::Key_Delete);
        else
            QTest::keyClicks(entry, text);
        QTest::keyClick(entry, Qt::Key_Return);
    }
    void at(int row, int col)
    {
        s->grdRevenueEntry_LeaveCell();
        s->chargeEntry()->moveTo(row, col);
        s->grdRevenueEntry_EnterCell();
    }
    // Window activations still pending reach this test's windows, not the next test's.
    ~GridFixture() { QCoreApplication::processEvents(); }
    QString cell(int row, int col) const { return grid->TextMatrix(row, col); }
    QPushButton *save() const { return s->control<QPushButton>(QStringLiteral("cmdUpdateBill")); }
    int lines(const QString &visit)
    {
        db::Recordset rs = db().execute(db::Statement("select count(*) as N from Billing..tbBillDailyBill where IDNum = ?").arg(visit));
        return rs.value(QStringLiteral("N")).toInt();
    }
    // A laboratory row typed as the clerk types it: code, item, document, price, quantity 2.
    void labRow()
    {
        enter(QStringLiteral("lb"));
        enter(QStringLiteral("lb001"));
        enter(QStringLiteral("D100"));
        enter(entry->text());
        enter(QStringLiteral("2"));
    }
};

} // namespace

TEST(OutPatientChargeGrid, LayoutAndTheCellHandlers)
{
    GridFixture f;
    // The design's widths at least, wider where a heading needs it ("Dept. Code", "Quantity").
    const std::pair<int, int> widths[] = {{1, 1000}, {2, 1000}, {4, 4000}, {5, 1000}, {6, 800}, {7, 1000}, {15, 1000}};
    EXPECT_EQ(f.grid->ColWidth(0), 0);
    for (const auto &[col, twips] : widths)
        EXPECT_GE(f.grid->ColWidth(col), twips) << col;
    ui::FlexGrid fresh;
    fresh.setCols(16);
    EXPECT_GE(f.grid->ColWidth(3), fresh.ColWidth(3)) << "Doc. Num keeps the grid's default width";
    EXPECT_TRUE(testing_support::columnsHoldTheirText(*f.grid)) << "every heading whole";
    for (int col = 8; col <= 14; ++col)
        EXPECT_EQ(f.grid->ColWidth(col), 0) << col;
    for (int col = 1; col <= 15; ++col)
        EXPECT_EQ(f.s->LookupColumn[col], col == 2) << "only Item Code looks up, column " << col;
    EXPECT_EQ(cursorOf(f.grid), QPoint(1, 1));
    EXPECT_TRUE(f.entry->isVisible());
    EXPECT_EQ(f.entry->text(), QString());

    // The editor's move into an empty Item Code cell stays there.
    f.enter(QStringLiteral("lb"));
    EXPECT_EQ(cursorOf(f.grid), QPoint(1, 2));
    EXPECT_TRUE(f.entry->isVisible());
    // The clerk clicks an empty cell: the row begins at Dept. Code.
    f.grid->setCurrentCell(3, 6);
    EXPECT_EQ(cursorOf(f.grid), QPoint(3, 1));
    EXPECT_TRUE(f.entry->isVisible());
    EXPECT_EQ(f.entry->geometry(), f.grid->cellRect(3, 1));
    // A filled Description cell is passed over: the entry box stays hidden.
    f.grid->setCurrentCell(1, 4);
    EXPECT_EQ(cursorOf(f.grid), QPoint(1, 4));
    EXPECT_FALSE(f.entry->isVisible());

    // A doctor's fee row: no price and no quantity are proposed.
    f.at(2, 1);
    f.enter(QStringLiteral("MD"));
    f.grid->setTextMatrix(2, 5, QStringLiteral("100.00"));
    f.grid->setTextMatrix(2, 6, QStringLiteral("3"));
    f.enter(QStringLiteral("1001"));
    EXPECT_EQ(f.cell(2, 4), QStringLiteral("DR. REYES, ANTONIO"));
    EXPECT_EQ(f.cell(2, 5), QString());
    EXPECT_EQ(f.cell(2, 6), QString());
    // A Doc. Num on a doctor's row is stored like any other.
    EXPECT_EQ(cursorOf(f.grid), QPoint(2, 3));
    f.enter(QStringLiteral("D7"));
    EXPECT_EQ(f.cell(2, 3), QStringLiteral("D7"));

    // Past the last row: the message names 15 items, the cursor stays and Save is on.
    f.prompter.onDialog([](QDialog &) { return 0; });
    f.at(39, 15);
    f.enter(QString());
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Data entry is limited to 15 items only."));
    EXPECT_EQ(cursorOf(f.grid), QPoint(39, 15));
    EXPECT_TRUE(f.save()->isEnabled());
}

TEST(OutPatientChargeGrid, AdjustBillPicksAPostedLineOntoTheQuantity)
{
    GridFixture f(1);
    f.run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, "
                         "TransDate) values ('O', '260450B', '100201', 'C1790BI', 'LB', 'LB002', 3, 360, '2026-03-16 08:00:00')"));
    f.prompter.onDialog([](QDialog &d) {
        auto &posted = dynamic_cast<lookup::frmChargeSearcher &>(d);
        posted.show();
        posted.list()->setRow(1);
        QTest::keyClick(posted.list(), Qt::Key_Return);
        posted.hide();
        return posted.result();
    });
    f.enter(QStringLiteral("LB"));
    EXPECT_EQ(f.cell(1, 2), QStringLiteral("LB002"));
    EXPECT_EQ(f.cell(1, 6), QStringLiteral("3"));
    EXPECT_EQ(cursorOf(f.grid), QPoint(1, 6)) << "the Quantity column, not Amount";
}

TEST(OutPatientChargeGrid, SavePostsTheSlipOnceOrNothing)
{
    GridFixture f;
    const QString dueBefore = boxText(f.s, "txtTotalDue");
    const int before = f.lines(QStringLiteral("260450B"));
    f.labRow();
    EXPECT_EQ(cursorOf(f.grid), QPoint(1, 15));
    const QString amount = f.cell(1, 7);
    ASSERT_FALSE(amount.isEmpty());

    // A row the ledger refuses: nothing of the slip is posted and the grid stays for another try.
    f.at(2, 1);
    f.enter(QStringLiteral("xr"));
    f.enter(QStringLiteral("xr004"));
    f.enter(QString());
    f.enter(f.entry->text());
    f.enter(QStringLiteral("1"));
    static_cast<db::EmbeddedBackend &>(f.db().backend())
        .run(QStringLiteral("CREATE TRIGGER Billing.trRefuseXR BEFORE INSERT ON tbBillDailyBill WHEN NEW.RevenueID = 'XR' "
                            "BEGIN SELECT RAISE(ABORT, 'ledger refused'); END;"),
             {});
    f.prompter.messages.clear();
    f.save()->click();
    EXPECT_TRUE(f.prompter.lastText().contains(QStringLiteral("ledger refused"))) << f.prompter.lastText().toStdString();
    EXPECT_EQ(f.lines(QStringLiteral("260450B")), before);
    EXPECT_EQ(f.cell(1, 2), QStringLiteral("LB001"));
    EXPECT_EQ(f.s->EntryMode, QStringLiteral("UPDATE BILL"));
    EXPECT_EQ(f.s->tabs()->currentIndex(), 2);

    // Without the refused row the slip posts: type "O", the visit's empty room, and the statement
    // tab shows it.
    f.grid->setTextMatrix(2, 1, QString());
    f.save()->click();
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Data has been successfully saved!"));
    db::Recordset line = f.db().execute(db::Statement("select * from Billing..tbBillDailyBill where IDNum = '260450B' and RefNum = 'D100'"));
    ASSERT_FALSE(line.eof());
    EXPECT_EQ(line.text("PatientType"), QStringLiteral("O"));
    EXPECT_EQ(line.text("ItemID"), QStringLiteral("LB001"));
    EXPECT_EQ(line.text("RoomID"), QString());
    EXPECT_EQ(line.value("Quantity").toInt(), 2);
    EXPECT_EQ(f.lines(QStringLiteral("260450B")), before + 1);
    EXPECT_EQ(f.s->tabs()->currentIndex(), 0);
    EXPECT_EQ(f.s->EntryMode, QString());
    EXPECT_EQ(core::ToCurrency(boxText(f.s, "txtTotalDue")), core::ToCurrency(dueBefore) + core::ToCurrency(amount));
    bool listed = false;
    auto *charges = f.s->control<QTreeWidget>(QStringLiteral("lvwCharges"));
    for (int i = 0; i < charges->topLevelItemCount(); ++i)
        listed = listed || charges->topLevelItem(i)->text(0).contains(QStringLiteral("LABORATORY"));
    EXPECT_TRUE(listed);
}
