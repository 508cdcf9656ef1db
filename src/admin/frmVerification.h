#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class KeyPreview;
}

namespace admin {

// Checks that a document (reference) number was posted and prints its list of transactions. The
// check runs whenever the focus leaves the reference box for another control of the dialog.
class frmVerification : public QDialog {
    Q_OBJECT
public:
    explicit frmVerification(QWidget *parent = nullptr);
    ~frmVerification() override;

    QLineEdit *txtRefNum() const { return m_refNum; }

    // True when a document with the box's trimmed reference exists; says so when it does not.
    bool checkReference();

private:
    void optOptions_Click(int index);
    void focusChanged(QWidget *old, QWidget *now);

    QLineEdit *m_refNum;
    QPushButton *m_options[2];
    ui::KeyPreview *m_keys;
    bool m_checking = false;
};

} // namespace admin
