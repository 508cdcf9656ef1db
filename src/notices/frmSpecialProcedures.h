#pragma once

#include "platform/companions/UserRights.h"

#include <QDialog>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class FlexGrid;
}

namespace notices {

// "Special Procedures / Materials Specification": the special-procedure charges of one admission or
// visit; the clerk picks one and types or corrects its specification.
class frmSpecialProcedures : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString AdmissionNumber READ AdmissionNumber WRITE setAdmissionNumber)
    // The save of the entry that opened it: Update Bill's or Adjust Bill's.
    Q_PROPERTY(companions::Save Save MEMBER m_gateSave)
public:
    explicit frmSpecialProcedures(QWidget *parent = nullptr);
    ~frmSpecialProcedures() override;

    QString AdmissionNumber() const { return m_admission; }
    // Shown again for another admission or visit while open: the list of that one.
    void setAdmissionNumber(const QString &value);

    void InitializeGrid();
    void LoadSpecialProcedures();
    void ClearItem();
    void mshList_Click();
    void cmdSave_Click();

    ui::FlexGrid *mshList() const { return m_grid; }
    QLineEdit *txtSpecification() const { return m_specification; }
    QPushButton *cmdSave() const { return m_save; }
    QPushButton *cmdExit() const { return m_exit; }
    QString requestNumber() const { return m_requestNumber; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The box's check when the focus leaves it for the list or Save: false (with the warning) for
    // a blank text.
    bool specificationValidates();

    QString m_admission;
    companions::Save m_gateSave = companions::Save::UpdateBill;
    QString m_requestNumber;
    ui::FlexGrid *m_grid;
    QGroupBox *m_item;
    QLabel *m_revenueId, *m_revenueName, *m_refNum, *m_transDate, *m_quantity, *m_amount, *m_userId;
    QLineEdit *m_specification;
    QPushButton *m_save, *m_exit;
    bool m_loaded = false;
};

} // namespace notices
