#pragma once

#include <QIcon>
#include <QString>
#include <QWidget>

class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace notices {

// "Discharge Notice Status": how far each admission with a discharge notice has got through the
// clearance of 21 departments, a status icon and the clear date per department. The clerk narrows
// the list by typing, sorts it by any column, and opens the clearance window for a row. A window of
// its own beside the main window; every activation rebuilds the columns and reloads the list.
class frmDischargeNoticeStatus : public QWidget {
    Q_OBJECT
public:
    explicit frmDischargeNoticeStatus(QWidget *parent = nullptr);

    void Form_Activate();
    void LoadNotices(const QString &search);
    // Reverses the one sort order and sorts by the column's text, without regard to case.
    void lvwData_ColumnClick(int column);
    void lvwData_DblClick();
    void OpenClearance();
    void cmdOptions_Click(int index);

    QTreeWidget *lvwData() const { return m_list; }
    QLineEdit *txtSearch() const { return m_search; }
    QPushButton *cmdFind() const { return m_find; }
    QPushButton *cmdOptions(int index) const { return m_options[index]; }
    QProgressBar *pbProgress() const { return m_progress; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    int sortKey() const { return m_sortKey; }
    // The two icons of the status cells, by key ("Cleared", "Uncleared").
    static QIcon statusIcon(const QString &key);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildColumns();

    QTreeWidget *m_list;
    QLineEdit *m_search;
    QPushButton *m_find;
    QPushButton *m_options[2];
    QProgressBar *m_progress;
    Qt::SortOrder m_sortOrder = Qt::DescendingOrder;  // the first load turns it to ascending
    int m_sortKey = 1;
    QString m_admission;
};

} // namespace notices
