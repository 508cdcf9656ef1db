/*
 * Builds the partial-payment request window, in which five radio buttons each pick a patient group
 * and each has its own threshold amount box, and only the box of the checked group is enabled.
 * Each amount is checked and reformatted when its box is left, and focusing a box selects its
 * text. Print/Save reads the checked group's code and amount into the report's parameters, opens
 * the RequestForPayment report, closes the window and then shows the report.
 */
#include "frmPaymentRequest.h"

#include "platform/ui/LeaveCheck.h"

#include "core/Globals.h"
#include "core/Numbers.h"
#include "core/TextRoutines.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"
#include "reports/ReportRoutines.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace accounts {

namespace {

// Indexed by group: kCaptions[i] and kCodes[i] describe the same group, and that index is what
// selectedGroup and criterionCode use.
const char *const kCaptions[5] = {"Self-pay patients with balance greater than",
                                  "Self - pay patients with credit limit less balance greater than",
                                  "All In-patients with balance greater than",
                                  "Company patients with credit limit less balance greater than",
                                  "Company patients with balance greater than"};
const char *const kCodes[5] = {"S1", "S2", "A", "C2", "C1"};
// Screen row to group index. Rows show groups 0, 1, 2, 4, 3, so the fourth row is group 4
// ("Company patients with balance", code C1) and the fifth is group 3 (C2).
const int kShownOrder[5] = {0, 1, 2, 4, 3};

} // namespace

frmPaymentRequest::frmPaymentRequest(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmPaymentRequest"));
    setWindowTitle(QStringLiteral("Request for Partial Payment"));
    auto *layout = new QVBoxLayout(this);
    lblTitle = new QLabel(QStringLiteral("Request for Partial Payment"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont big = lblTitle->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    lblTitle->setFont(big);
    lblSTitle = new QLabel(QStringLiteral("Request for Partial Payment"), this);
    lblSTitle->setObjectName(QStringLiteral("lblSTitle"));
    lblSTitle->hide();  // the title's shadow
    layout->addWidget(lblTitle);

    auto *grid = new QGridLayout;
    for (int i = 0; i < 5; ++i) {
        optOptions[i] = new QRadioButton(QLatin1String(kCaptions[i]), this);
        optOptions[i]->setObjectName(QStringLiteral("optOptions(%1)").arg(i));
        txtAmount[i] = new QLineEdit(QStringLiteral("0.00"), this);
        txtAmount[i]->setObjectName(QStringLiteral("txtAmount(%1)").arg(i));
        txtAmount[i]->setAlignment(Qt::AlignRight);
        // Only group 0's box starts enabled, matching the button checked further down.
        txtAmount[i]->setEnabled(i == 0);
        txtAmount[i]->installEventFilter(this);
        // The validation runs as the box is left, with the box's own index.
        new ui::LeaveCheck(txtAmount[i], [this, i] { return txtAmount_Validate(i); });
        connect(optOptions[i], &QRadioButton::clicked, this, [this, i] { optOptions_Click(i); });
    }
    for (int row = 0; row < 5; ++row) {
        const int i = kShownOrder[row];
        grid->addWidget(optOptions[i], row, 0);
        grid->addWidget(txtAmount[i], row, 1);
    }
    optOptions[0]->setChecked(true);
    layout->addLayout(grid);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    const char *const captions[] = {"&Close  ", "&Print/Save"};
    for (int i = 0; i < 2; ++i) {
        cmdFileValue[i] = new QPushButton(QLatin1String(captions[i]), this);
        cmdFileValue[i]->setObjectName(QStringLiteral("cmdFileValue(%1)").arg(i));
        buttons->addWidget(cmdFileValue[i]);
    }
    layout->addLayout(buttons);
    connect(cmdFileValue[0], &QPushButton::clicked, this, [this] { closeWindow(); });
    connect(cmdFileValue[1], &QPushButton::clicked, this, [this] { ui::guard([this] { cmdPrint_Click(); }); });
}

QString frmPaymentRequest::criterionCode(int index)
{
    // An index outside 0 to 4 gives an empty code.
    return index >= 0 && index < 5 ? QLatin1String(kCodes[index]) : QString();
}

int frmPaymentRequest::selectedGroup() const
{
    for (int i = 0; i < 5; ++i)
        if (optOptions[i]->isChecked())
            return i;
    // Falls back to group 0 when no button is checked.
    return 0;
}

QVariantList frmPaymentRequest::reportParameters() const
{
    const int i = selectedGroup();
    // Text that gives no amount counts as zero. The amount is rounded to two places half away from
    // zero, so 12.345 becomes 12.35 and -12.345 becomes -12.35.
    return {QString(), criterionCode(i), QVariant::fromValue(core::typedAmount(txtAmount[i]->text()).value_or(db::Money()).rounded(2, db::Rounding::HalfAwayFromZero)), core::g().Company};
}

bool frmPaymentRequest::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        for (QLineEdit *box : txtAmount)
            if (watched == box)
                QTimer::singleShot(0, box, [box] { box->selectAll(); });
    }
    return QWidget::eventFilter(watched, event);
}

void frmPaymentRequest::optOptions_Click(int index)
{
    for (int i = 0; i < 5; ++i)
        txtAmount[i]->setEnabled(i == index);
    // The newly enabled box takes the focus at once.
    txtAmount[index]->setFocus();
}

bool frmPaymentRequest::txtAmount_Validate(int index)
{
    QLineEdit *box = txtAmount[index];
    if (!core::IsNumeric(box->text())) {
        ui::msgBox(QStringLiteral("Please enter valid amount."), ui::Icon::Critical, QStringLiteral("Warning!"));
        return false;
    }
    // Rewritten with separators and two decimals, e.g. "1234.5" becomes "1,234.50".
    box->setText(core::formatNumber(core::ToCurrency(box->text()), QStringLiteral("#,##0.00")));
    return true;
}

void frmPaymentRequest::closeWindow()
{
    // Inside an MDI sub-window the frame is closed; otherwise the widget closes itself.
    QWidget *frame = qobject_cast<QMdiSubWindow *>(parentWidget()) ? parentWidget() : this;
    frame->close();
}

void frmPaymentRequest::cmdPrint_Click()
{
    ui::Hourglass wait;
    // Read before the window closes, while the boxes still hold the clerk's choice.
    const QVariantList parameters = reportParameters();
    reports::OpenReport(core::g().ReportsPath + QStringLiteral("\\RequestForPayment.rpt"), parameters);
    // The busy cursor ends before the window closes and the report is shown.
    wait.restore();
    closeWindow();
    reports::ShowReport(true, QStringLiteral("Request for Additional Payment"), false, true);
}

} // namespace accounts
