#pragma once

#include "platform/db/Money.h"

#include <QDialog>

#include <memory>

class QLineEdit;
class QPushButton;

namespace ui {
class KeyPreview;
}

namespace accounts {

// Asks for a care-of company (by its account number) and an amount; the caller reads Valid, Company
// and Amount after it closes.
class frmCareOf : public QDialog {
    Q_OBJECT
    Q_PROPERTY(bool Valid READ Valid)
    Q_PROPERTY(QString Company READ Company)
    Q_PROPERTY(db::Money Amount READ Amount)

public:
    explicit frmCareOf(QWidget *parent = nullptr);
    ~frmCareOf() override;

    bool Valid() const { return m_valid; }
    QString Company() const { return m_company; }
    db::Money Amount() const { return m_amount; }

    // The account box's check on leaving it; true when the clerk may leave.
    bool txtAccount_Validate();
    void cmdBrowse_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    QLineEdit *txtAccount[2] = {};
    QLineEdit *txtAmount = nullptr;
    QPushButton *cmdA = nullptr;
    QPushButton *cmdOptions[2] = {};

private:
    bool m_valid = false;
    QString m_company;
    db::Money m_amount;
    std::unique_ptr<ui::KeyPreview> m_keys;
};

} // namespace accounts
