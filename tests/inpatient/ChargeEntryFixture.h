#pragma once

#include "ScreenFixture.h"

#include "grid/FlexGrid.h"
#include "stay/ChargeEntry.h"

#include <QPushButton>
#include <QTest>

namespace testing_support {

// Admission 260301 (room 101, rate class A) on its Transaction Entry tab in a bill mode; keys are
// typed into the entry box as the clerk types them.
struct ChargeEntryFixture : ScreenFixture {
    inpatient::frmInPatient *s = nullptr;
    ui::FlexGrid *grid = nullptr;
    QLineEdit *entry = nullptr;
    stay::ChargeEntry *editor = nullptr;

    // option 0: Update Bill, 1: Adjust Bill.
    explicit ChargeEntryFixture(int option = 0, const QString &admission = QStringLiteral("260301")) { openTab(option, admission); }
    void openTab(int option, const QString &admission = QStringLiteral("260301"))
    {
        s = open(admission);
        clickOn(s->optionButton(option));
        grid = s->entryGrid();
        entry = s->box(QStringLiteral("txtRevenueEntry"));
        editor = s->chargeEntry();
    }
    // Types over what the entry box holds selected and presses Enter; the keys go to the focus,
    // which must be the entry box.
    void enter(const QString &text)
    {
        EXPECT_EQ(focused(), entry) << "the keys went to " << focusName();
        typeLine(text);
    }
    // A click on a cell of the grid.
    void at(int row, int col) { clickCell(grid, row, col); }
    // The cursor put on an empty cell that a click cannot reach (a click on an empty cell begins
    // its row at Dept. Code), as the editor's own steps put it there.
    void placeAt(int row, int col)
    {
        s->grdRevenueEntry_LeaveCell();
        s->moveEntryCell(row, col);
        s->grdRevenueEntry_EnterCell();
    }
    QString cell(int row, int col) const { return grid->TextMatrix(row, col); }
    // Fills a row as the editor leaves it: Dept. Code, Item Code, Doc. Num, Quantity, Amount, DrCr,
    // LGRP and Req. Doc.
    void row(int r, const QString &dept, const QString &item, const QString &doc, const QString &qty, const QString &amount,
             const QString &drCr = QStringLiteral("D"), const QString &requestDoc = QString(), const QString &lgrp = QStringLiteral("H"))
    {
        const std::pair<int, QString> cells[] = {{1, dept}, {2, item}, {3, doc}, {6, qty}, {7, amount}, {12, drCr}, {13, lgrp}, {15, requestDoc}};
        for (const auto &[col, text] : cells)
            grid->setTextMatrix(r, col, text);
    }
    QPushButton *button(const char *name) const { return s->control<QPushButton>(QString::fromLatin1(name)); }
    QString gross() const { return s->box(QStringLiteral("txtGross"))->text(); }
    bool skip(int col) const { return s->SkipColumn[col]; }
};

} // namespace testing_support
