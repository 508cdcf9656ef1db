#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QTimeEdit;

namespace ui {
class DatePicker;
}

namespace inpatient {

// Until when a discharged patient may keep the room, and the hourly rate beyond it: kept on the
// admission's discharge notice. The opener sets IDNum and shows it modally.
class frmBillUpTo : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString IDNum READ IDNum WRITE setIDNum)

public:
    explicit frmBillUpTo(QWidget *parent = nullptr);

    QString IDNum() const { return m_idNum; }
    void setIDNum(const QString &value) { m_idNum = value; }

    void Form_Load();
    // Writes the date, time, rate and clerk to the notice; false (nothing written) for a rate that
    // is not a number, an admission without a notice, or a refused statement.
    bool UpdateBillUpTo();
    void cmdSave_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString m_idNum;
    ui::DatePicker *m_date;
    QTimeEdit *m_time;
    QLineEdit *m_rate;
};

} // namespace inpatient
