#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QTimer;

namespace ui {
class FlexGrid;
class KeyPreview;
} // namespace ui

namespace notices {

// "Discharge Orders": the discharge orders waiting for billing. The clerk narrows the queue by
// typing, and prints the HBPS slip of a cleared admission: the printing date, the HBPS status and
// the automatic clearance of its remaining departments are recorded in one transaction, then the
// slip shows. The whole queue is read again on activation, every minute and after each print.
class frmCommunication : public QDialog {
    Q_OBJECT
public:
    explicit frmCommunication(QWidget *parent = nullptr);

    // Binds the queue for a search text; cmdPrint is enabled exactly while it holds an order.
    void LoadDischargeQueue(const QString &search);
    void cmdPrint_Click();
    // The whole queue again (activation, the timer, after a print). A failure keeps the rows and
    // says nothing: the next tick tries again.
    void reloadQueue();
    void Form_Activate() { reloadQueue(); }

    ui::FlexGrid *grdDispWindow() const { return m_grid; }
    QLineEdit *txtSearch() const { return m_search; }
    QPushButton *cmdPrint() const { return m_print; }
    QPushButton *cmdCancel() const { return m_cancel; }
    QTimer *Timer1() const { return m_timer; }
    QString selectedAdmission() const { return m_admission; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void formatGrid();

    ui::FlexGrid *m_grid;
    QLineEdit *m_search;
    QPushButton *m_print;
    QPushButton *m_cancel;
    QTimer *m_timer;
    ui::KeyPreview *m_keys;
    QString m_admission;
};

} // namespace notices
