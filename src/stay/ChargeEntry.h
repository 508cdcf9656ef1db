#pragma once

#include "platform/db/Money.h"

#include <QObject>
#include <QString>
#include <QVector>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

namespace ui {
class FlexGrid;
}

namespace stay {

// The charge-entry editor of a billing screen's Transaction Entry grid: one entry box floats over
// the current cell; Enter validates what was typed in that column, fills the row and moves on to
// the next cell open for entry; the grid's total is kept in the gross box. Both billing screens use
// it, each with its own grid, state and screen values.
//
// Columns: 1 Dept. Code, 2 Item Code, 3 Doc. Num, 4 Description, 5 Price, 6 Quantity, 7 Amount,
// hidden 8 WithItems, 9 price-open flag ("N" passes over Price), 10 SearchInventory, 11 LocationID,
// 12 DrCr ("P" a professional fee), 13 LGRP, 14 what is left of a charge picked for reversal,
// 15 Req. Doc.
class ChargeEntry : public QObject {
    Q_OBJECT
public:
    static constexpr int Columns = 16;
    static constexpr int EntryRows = 40;

    // What the editor reads of its screen.
    struct Screen {
        // Whose stay: set by the screen base from the screen it serves.
        bool inPatient = true;
        std::function<QString()> admissionNumber = [] { return QString(); };
        // The header's room rate, as shown (client XAMP prices "RA" lines with it); none on a visit.
        std::function<QString()> roomRate = [] { return QString(); };
        // The letter "A" to "H" that picks an item's price.
        std::function<QString()> rateClass;
        // The room's default surgeon's and anesthesiologist's fees (in-patient screen).
        std::function<db::Money()> surgicalFee = [] { return db::Money(); };
        std::function<db::Money()> anesthesiologyFee = [] { return db::Money(); };
    };
    // The screen's per-column state and mode, kept by the screen and changed here.
    struct State {
        QVector<bool> *skip = nullptr;      // the entry passes over the column
        QVector<bool> *lookup = nullptr;    // Enter runs the item lookup
        QVector<qint16> *filter = nullptr;  // key filter: 1 capitals, 2 signed number
        QString *mode = nullptr;            // "UPDATE BILL", "ADJUST BILL" or empty
        QString *lastDocNumber = nullptr;   // the document number typed last
    };

    ChargeEntry(ui::FlexGrid &grid, QLineEdit &entry, QLineEdit &gross, QPushButton &save, QPushButton *deleteDoctor,
                State state, Screen screen, QObject *parent = nullptr);

    ui::FlexGrid &grid() const { return m_grid; }
    QLineEdit &entryBox() const { return m_entry; }
    bool inPatient() const { return m_screen.inPatient; }

    // The layout applied each time the tab opens (the grid already cleared): 40 rows, 16 columns,
    // headings, widths and the per-column state.
    void layout();

    // Cell events. Entering places the entry box over the current cell with its text (unless the
    // column is passed over); leaving hides it. A program move raises none of them.
    void enterCell();
    void leaveCell();
    void rowColChange();
    void moveTo(int row, int col);

    // The entry box's keys: a typed character code in, the code to let through out (0 swallows
    // it). Enter runs the current column's step, Escape drops the typing; then the column's filter.
    int keyPress(int code);
    // Up and Down move the entry one row.
    void keyDown(int key);
    // The skip rules of the Price and Amount cells, when the entry box gets the focus back.
    void gotFocus();
    // The text of a column's filter applied to a whole text (what is pasted passes it as typed keys).
    QString filtered(int col, const QString &text) const;

    void MoveToNextEntryCell();
    bool IsQuantityEntered() const;
    void ComputeLineAmount();
    void ComputeGrossAmount();
    bool IsDuplicateItem(int row, const QString &revenueID, const QString &itemID) const;
    // The check before saving: no zero amount on a line that is no professional fee, no negative
    // amount; the cursor goes to the row at fault.
    bool ValidateExamAmounts();

    // The item-code lookups of the Item Code column (and Doc. Num of an "MD" row, in-patient).
    void LookupItemCode(QString &text, bool isProfessionalFee);
    bool LookupDoctorCode(QString &text);
    bool LookupExamCode(QString &text);
    // One of the ancillary departments whose items are exams (exact, case-sensitive).
    static bool IsExamDepartment(const QString &code);

    // Leave, move on, enter.
    void advance();

private:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void enterStep();
    void stepDeptCode();
    void stepDocNum();
    void stepQuantity();
    void stepAmount(int col);
    // Back into the cell after a refusal.
    void again(int row, int col);
    QString amountMessage(int row) const;
    // In adjustment mode, what is left of the picked charge (column 14); nothing in update mode.
    std::optional<db::Money> reversalLimit() const;
    void stepReqDoc();
    void escape();
    void reenterLater();
    QString cell(int col) const;
    void setCell(int col, const QString &text);
    int lastRow() const;
    QVector<bool> &skip() const { return *m_state.skip; }

    ui::FlexGrid &m_grid;
    QLineEdit &m_entry;
    QLineEdit &m_gross;
    QPushButton &m_save;
    QPushButton *m_deleteDoctor;
    State m_state;
    Screen m_screen;
    bool m_programMove = false;
    // The entry box gave the focus away (left its cell): entering again is a focus change.
    bool m_boxLeft = true;
};

} // namespace stay
