#pragma once

#include <QVariantList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace accounts {

// Prints the request for a further payment: the in-patients of one group whose balance (or credit
// limit less balance) is above the group's threshold.
class frmPaymentRequest : public QWidget {
    Q_OBJECT
public:
    explicit frmPaymentRequest(QWidget *parent = nullptr);

    // The report's criterion code of a group (index 0 to 4).
    static QString criterionCode(int index);
    // The report's parameter list for the group selected now.
    QVariantList reportParameters() const;
    int selectedGroup() const;

    void optOptions_Click(int index);
    bool txtAmount_Validate(int index);
    void cmdPrint_Click();

    QLabel *lblTitle = nullptr, *lblSTitle = nullptr;
    QRadioButton *optOptions[5] = {};
    QLineEdit *txtAmount[5] = {};
    QPushButton *cmdFileValue[2] = {};

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void closeWindow();
};

} // namespace accounts
