#pragma once

#include "platform/ui/DatePicker.h"

#include "IncomeReportChoice.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace admin {

// A revenue code and its description, as the billing component's revenue-code check returns them.
struct RevenueCodeRecord {
    QString RevenueID;
    QString Revenue;
};
// Checks a typed revenue code (ValidateBillingRevenue); nothing when the code is not accepted.
using RevenueCodeCheck = std::function<std::optional<RevenueCodeRecord>(const QString &code)>;

// The daily income charges options: period, net or gross, detailed or summary, one revenue code or
// all. OK opens the chosen report, offers the Excel export at the hospitals that export, and shows it.
// Create one per showing, so that an accounting run leaves nothing behind for the next run.
class frmIncomeReportDate : public QDialog {
    Q_OBJECT
public:
    explicit frmIncomeReportDate(QWidget *parent = nullptr);

    QString PatientType;  // "I", "O", "C", "A" or "D"
    QString ReportType;   // "ACCOUNTING" selects the accounting copies

    // Sets the two properties on a fresh dialog and shows it modally.
    static void showFor(const QString &patientType, const QString &reportType = QString());

    // The revenue-code check the dialog uses; the default looks the code up exactly in the revenue
    // codes of the build file. The billing component's check replaces it once it is connected.
    static void setRevenueCodeCheck(RevenueCodeCheck check);

    // The dialog's settings as OK would read them.
    IncomeReportChoice choice() const;

    // Event handlers, public for the window's own signals and for tests.
    void optButton_Click(int index);
    void cmdRevenue_Click();
    void cmdOptions_Click(int index);

private:
    ui::DatePicker *m_reportDate;
    ui::DatePicker *m_endDate;
    QGroupBox *m_basisFrame;
    QRadioButton *m_net;
    QRadioButton *m_gross;
    QRadioButton *m_detailed;
    QRadioButton *m_summary;
    QRadioButton *m_specific;
    QRadioButton *m_all;
    QLineEdit *m_revenue;
    QLineEdit *m_revenueName;
    QPushButton *m_lookup;
    QGroupBox *m_itemFrame;
    QLineEdit *m_itemCode;
    QCheckBox *m_wtax;
};

} // namespace admin
