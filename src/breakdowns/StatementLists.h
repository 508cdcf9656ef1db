#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

namespace ui {
class BillGrid;
class FlexGrid;
}

namespace breakdowns {

// The statement-of-account lines of one admission in the caller's order, with their count; Print
// sends the account-viewing report straight to the printer.
class frmStatementOfAccountViewing : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString SortType MEMBER m_sortType)
    Q_PROPERTY(QString AdmissionNumber MEMBER m_admissionNumber)
public:
    explicit frmStatementOfAccountViewing(QWidget *parent = nullptr);
    ui::FlexGrid *grdLookUp() const { return m_grid; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load();
    void cmdPrint_Click();

    QString m_sortType;
    QString m_admissionNumber;
    ui::FlexGrid *m_grid;
    QLabel *m_total;
};

// The doctors' professional fees of one admission with their PhilHealth share, excess and totals.
class frmInPF : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString IDNum MEMBER m_idNum)
public:
    explicit frmInPF(QWidget *parent = nullptr);
    ui::BillGrid *grdPF() const { return m_grid; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString m_idNum;
    ui::BillGrid *m_grid;
    QLineEdit *m_totals[3];
};

} // namespace breakdowns
