#pragma once

#include <QDialog>

namespace db {
class Recordset;
}

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace core {
class UserLogsAccess;
}
namespace ui {
class FlexGrid;
}

namespace admin {

// The login log of a period: the list, one user's rows, one row's details, and three printouts.
// Only the user-log password prompt can open it (it needs the prompt's grant).
class frmUserLogs : public QDialog {
    Q_OBJECT
public:
    frmUserLogs(const core::UserLogsAccess &access, QWidget *parent = nullptr);
    ~frmUserLogs() override;

    void Search_Log();
    void Clear_Fields();
    // Lists every user's rows of the period in the date boxes, then shows today in both boxes: when
    // the window shows, after a report viewer closes, and on REFRESH.
    void Form_Activate();

    ui::FlexGrid *gridLog() const { return m_grid; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void SearchUserLogs();
    void cmdPrint1_Click();
    void print(const QString &mode, const QString &key, const QString &start, const QString &end);
    void bind(const db::Recordset &rows);
    void selectRow(int row);
    int incrementalSearch(int code);
    // The date boxes hold complete, real dates from 1998 on; says so and keeps the focus otherwise.
    bool validDateBox(QLineEdit *box);
    void remark(const QString &text);
    void focusChanged(QWidget *old, QWidget *now);

    QLineEdit *m_start;
    QLineEdit *m_end;
    QLineEdit *m_search;
    QPushButton *m_searchButton;
    ui::FlexGrid *m_grid;
    QLineEdit *m_detail[5];
    QGroupBox *m_printFrame;
    QRadioButton *m_printOption[3];
    QString m_today;
    bool m_validating = false;
};

} // namespace admin
