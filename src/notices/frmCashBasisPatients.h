#pragma once

#include <QDialog>
#include <QIcon>
#include <QString>

class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace notices {

// "List of Patients With Balances Higher than Credit Limit": the in-patients whose bill passed
// their credit line, each with a tick for cash basis. Every tick or untick is written at once.
class frmCashBasisPatients : public QDialog {
    Q_OBJECT
public:
    explicit frmCashBasisPatients(QWidget *parent = nullptr);

    // Fills the list; run once, when the window first shows.
    void LoadPatientsList();
    // Reverses the one sort direction and sorts by the column's text.
    void lvwPatients_ColumnClick(int column);

    QTreeWidget *lvwPatients() const { return m_list; }
    QProgressBar *pbProgress() const { return m_progress; }
    QPushButton *cmdClose() const { return m_close; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    // The pictures of the rows and headers, by key: "Open", "Billed", "ArrowUp", "ArrowDown", "Blank".
    static QIcon picture(const QString &key);
    // The key of the picture a row or a header shows.
    static QString pictureKey(const QTreeWidgetItem *item, int column);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void InitializeColumns();
    void lvwPatients_ItemCheck(QTreeWidgetItem *item);

    QTreeWidget *m_list;
    QProgressBar *m_progress;
    QPushButton *m_close;
    Qt::SortOrder m_sortOrder = Qt::DescendingOrder;  // the load's first flip makes it ascending
    bool m_loaded = false;
};

} // namespace notices
