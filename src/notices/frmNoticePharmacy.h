#pragma once

#include <QDialog>

class QPushButton;
class QTimer;

namespace ui {
class FlexGrid;
class KeyPreview;
} // namespace ui

namespace notices {

// "Pharmacy": the pharmacy's pending notices for billing, read-only, refreshed on activation and
// every minute.
class frmNoticePharmacy : public QDialog {
    Q_OBJECT
public:
    explicit frmNoticePharmacy(QWidget *parent = nullptr);

    void LoadPharmacyNotices();
    // Activation and the timer: a failure keeps the rows and says nothing; the next tick tries again.
    void reload();

    ui::FlexGrid *grdDispWindow() const { return m_grid; }
    QPushButton *cmdCancel() const { return m_cancel; }
    QTimer *Timer1() const { return m_timer; }

protected:
    bool event(QEvent *event) override;

private:
    ui::FlexGrid *m_grid;
    QPushButton *m_cancel;
    QTimer *m_timer;
    ui::KeyPreview *m_keys;
};

} // namespace notices
