/*
 * Implements the "Select Date Range" prompt with two pickers, both set to the server date the
 * program last read. View Report stores both dates formatted as "MM/dd/yyyy" and accepts. Cancel,
 * Escape and the close button go through reject, which empties both strings, so an empty StartDate
 * means the range was not chosen. Form_Load runs once from the constructor and also starts both
 * strings empty.
 */
#include "frmSelectDateRange.h"

#include "core/Globals.h"
#include "core/Numbers.h"
#include "platform/ui/EventGuard.h"

#include "platform/ui/DatePicker.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace admin {

frmSelectDateRange::frmSelectDateRange(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectDateRange"));
    setWindowTitle(QStringLiteral("Select Date Range"));
    // A fixed-size dialog with a title and a close button, and nothing more.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_start = new ui::DatePicker(QStringLiteral("dtpStartDate"), this);
    m_end = new ui::DatePicker(QStringLiteral("dtpEndDate"), this);
    form->addRow(QStringLiteral("Start Date:"), m_start);
    form->addRow(QStringLiteral("End Date:"), m_end);
    layout->addLayout(form);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *view = new QPushButton(QStringLiteral("&View Report"), this);
    view->setObjectName(QStringLiteral("cmdView"));
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setAutoDefault(false);
    buttons->addWidget(view);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(view, &QPushButton::clicked, this, [this] { ui::guard([this] { cmdView_Click(); }); });
    // The window's cancel button: QDialog sends Escape to reject().
    connect(cancel, &QPushButton::clicked, this, &frmSelectDateRange::reject);
    Form_Load();
}

void frmSelectDateRange::Form_Load()
{
    // The server's date as the program last read it; not read anew.
    const auto server = core::parseDate(core::g().ServerDate);
    // If ServerDate does not parse, both pickers fall back to the workstation's date.
    const QDate date = server ? server->date() : QDate::currentDate();
    m_start->setDate(date);
    m_end->setDate(date);
    // The strings start empty, so a window closed without View Report reads as cancelled.
    m_startDate.clear();
    m_endDate.clear();
}

void frmSelectDateRange::reject()
{
    m_startDate.clear();
    m_endDate.clear();
    QDialog::reject();
}

void frmSelectDateRange::cmdView_Click()
{
    // Each end is formatted from the start of its day, so only the date part goes into the string.
    m_startDate = core::formatDate(m_start->date().startOfDay(), QStringLiteral("MM/dd/yyyy"));
    m_endDate = core::formatDate(m_end->date().startOfDay(), QStringLiteral("MM/dd/yyyy"));
    accept();
}

} // namespace admin
