#pragma once

#include <QDialog>
#include <QTableView>

#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace db {
class Connection;
class Statement;
}

namespace ui {
class KeyPreview;
}

namespace accounts {

class PatientRows;

// The grid of the patients found: the procedure's result as it comes, one column per result column
// right of a narrow fixed column, the result's column names as headings. Its rows are read in
// batches, the first screenful shown before the rest is read, and a cell's text is made only when
// the grid shows it (the finder's way), so that "all of them" neither waits for nor holds a grid
// cell per value. Rows and columns are counted as the flex grid counts them: row 0 the headings,
// column 0 the fixed one.
class PatientGrid : public QTableView {
    Q_OBJECT
public:
    explicit PatientGrid(QWidget *parent = nullptr);
    ~PatientGrid() override;

    // Reads the statement's rows into the grid; false when it found none. A failure leaves the grid
    // as it was and goes to the caller.
    bool read(db::Connection &connection, const db::Statement &statement);
    // The header row and one blank row.
    void empty();

    int Rows() const;
    int Cols() const;
    QString TextMatrix(int row, int col) const;
    int Row() const;
    void setRow(int row);
    void setColWidth(int col, int twips);

private:
    PatientRows *m_rows;
};

// The list of lump-sum deposits and company remittances by O.R. number, the patients under the
// paying account of the picked one, and the allocation dialog for a deposit and a patient.
class frmShowAllocation : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString FormType READ FormType WRITE setFormType)

public:
    explicit frmShowAllocation(QWidget *parent = nullptr);
    ~frmShowAllocation() override;

    QString FormType() const { return m_formType; }
    void setFormType(const QString &value) { m_formType = value; }

    // Reloads the deposit list.
    void LoadData();
    // What the window does each time it becomes the active window.
    void Form_Activate();
    void cmdFindPayments_Click();
    void cmdFindPatients_Click();
    void pickDeposit();
    void cmdSelect_Click();

    enum class GridState { NotSearched, Filled, NoneFound };
    GridState gridState() const { return m_gridState; }
    QString accountKey() const { return m_accountKey; }

    QLineEdit *txtORNum = nullptr;
    QTreeWidget *lvwLookUp = nullptr;
    QPushButton *cmdFind[2] = {};
    QComboBox *cboSearch = nullptr;
    QLineEdit *txtLastName = nullptr;
    PatientGrid *lvwPatients = nullptr;
    QPushButton *cmdSelect = nullptr, *cmdCancel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormatLists(const QString &text);
    void LoadAllocationPatients(const QString &accountKey);
    bool GetSelectedPayment();
    bool GetSelectedPatient();
    void emptyPatients();
    void sortBy(int column);

    QString m_formType;
    struct {
        QString account, companyId, remaining, checkNum, orNumber;
    } m_deposit;
    QString m_accountKey;
    struct {
        QString admissionNumber, hospNum, name, admDate;
    } m_patient;
    GridState m_gridState = GridState::NotSearched;
    Qt::SortOrder m_sortOrder = Qt::DescendingOrder;
    bool m_shown = false;
    std::unique_ptr<ui::KeyPreview> m_keys;
};

} // namespace accounts
