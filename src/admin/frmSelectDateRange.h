#pragma once

#include <QDialog>
#include <QString>

class QDateEdit;
class QPushButton;

namespace admin {

// The date-range prompt "Select Date Range": proposes the server's date for both ends; after
// Show(), StartDate and EndDate are the chosen dates as "MM/dd/yyyy", both empty when the clerk
// cancelled, pressed Escape or closed the window.
class frmSelectDateRange : public QDialog {
    Q_OBJECT
public:
    explicit frmSelectDateRange(QWidget *parent = nullptr);

    QString StartDate() const { return m_startDate; }
    QString EndDate() const { return m_endDate; }

    QDateEdit *dtpStartDate() const { return m_start; }
    QDateEdit *dtpEndDate() const { return m_end; }

    void Show();
    void reject() override;

private:
    void Form_Load();
    void cmdView_Click();

    QString m_startDate;
    QString m_endDate;
    QDateEdit *m_start;
    QDateEdit *m_end;
};

} // namespace admin
