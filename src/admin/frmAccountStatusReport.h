#pragma once

#include <QDialog>
#include <QVariantList>

class QCheckBox;
class QRadioButton;
class QPushButton;

namespace ui {
class DatePicker;
}

namespace admin {

// What the account status report prints: the file and its values for an order, the cut-off choice,
// the report date and the client.
struct AccountStatusChoice {
    QString file;
    QVariantList parameters;
    bool groupTree = false;
};
AccountStatusChoice accountStatusReport(int option, bool cutOff, const QDate &date, const QString &address,
                                        const QString &clientName);

// Options of the patients' account status report: a date, one of five orders, with or without
// cut-off. OK opens the report, closes the window and shows the report.
class frmAccountStatusReport : public QDialog {
    Q_OBJECT
public:
    explicit frmAccountStatusReport(QWidget *parent = nullptr);

private:
    void cmdOptions_Click(int index);

    ui::DatePicker *m_date;
    QCheckBox *m_cutOff;
    QRadioButton *m_options[5];
};

} // namespace admin
