#include "frmReportDateEntry.h"

#include "core/Numbers.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace admin {

namespace {

MainWindowPeriodWriter &mainWindowWriter()
{
    static MainWindowPeriodWriter writer;
    return writer;
}

InPatientPeriodWriter &inPatientWriter()
{
    static InPatientPeriodWriter writer;
    return writer;
}

ui::DatePicker *datePicker(const char *name, QWidget *parent)
{
    return new ui::DatePicker(QLatin1String(name), parent);
}

} // namespace

void setMainWindowPeriodWriter(MainWindowPeriodWriter writer) { mainWindowWriter() = std::move(writer); }

void setInPatientPeriodWriter(InPatientPeriodWriter writer) { inPatientWriter() = std::move(writer); }

InPatientPeriodWriter inPatientPeriodWriter() { return inPatientWriter(); }

Period proposedPeriod(qint16 formType, const QDate &today)
{
    switch (formType) {
    case 2:
        return {today.addDays(-7), today};
    case 3:
        if (today.month() <= 6)
            return {QDate(today.year(), 1, 1), QDate(today.year(), 6, 30)};
        return {QDate(today.year(), 7, 1), QDate(today.year(), 12, 31)};
    case 4:
        return {QDate(today.year(), today.month(), 1), today};
    default:
        return {today, today};
    }
}

frmReportDateEntry::frmReportDateEntry(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmReportDateEntry"));
    // No title bar and no close box: the clerk leaves through the two buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
    setWindowTitle(QString());

    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Enter Report Date"), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont font = title->font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + 4);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    // The shadow of the title, kept for the callers that look for it.
    auto *shadow = new QLabel(title->text(), this);
    shadow->setObjectName(QStringLiteral("lblSTitle"));
    shadow->setVisible(false);
    layout->addWidget(title);

    auto *grid = new QGridLayout;
    m_start = datePicker("dtStartDate", this);
    m_end = datePicker("dtEndDate", this);
    grid->addWidget(new QLabel(QStringLiteral("From"), this), 0, 0);
    grid->addWidget(m_start, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("To"), this), 1, 0);
    grid->addWidget(m_end, 1, 1);
    layout->addLayout(grid);

    m_cutoff = new QCheckBox(QStringLiteral("with Cut-Off"), this);
    m_cutoff->setObjectName(QStringLiteral("chkCutoff"));
    m_cutoff->setVisible(false);
    layout->addWidget(m_cutoff);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    const char *captions[2] = {"&OK", "&Cancel"};
    for (int i = 0; i < 2; ++i) {
        m_options[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        m_options[i]->setObjectName(QStringLiteral("cmdOptions(%1)").arg(i));
        m_options[i]->setAutoDefault(false);
        buttons->addWidget(m_options[i]);
        connect(m_options[i], &QPushButton::clicked, this, [this, i] { ui::guard([this, i] { cmdOptions_Click(i); }); });
    }
    layout->addLayout(buttons);
    auto *keys = new ui::KeyPreview(this);
    keys->setEscapeAction([this] { reject(); });
}

void frmReportDateEntry::Form_Load()
{
    m_closeForm = false;
    m_confirmed = false;
    const Period p = proposedPeriod(m_formType, QDate::currentDate());
    m_start->setDate(p.start);
    m_end->setDate(p.end);
}

void frmReportDateEntry::Show()
{
    Form_Load();
    ui::execModal(*this);
    // However the window went (Cancel, Escape, the system's close command), only OK is a period.
    if (!m_confirmed)
        m_closeForm = true;
    m_cutoff->setChecked(false);
    m_cutoff->setVisible(false);
}

void frmReportDateEntry::reject()
{
    m_closeForm = true;
    QDialog::reject();
}

void frmReportDateEntry::cmdOptions_Click(int index)
{
    if (index == 1) {
        reject();
        return;
    }
    const QDate start = m_start->date();
    const QDate end = m_end->date();
    if (m_formType == 1) {
        if (inPatientWriter())
            inPatientWriter()(core::formatDate(start.startOfDay(), QStringLiteral("MM/dd/yyyy")),
                              core::formatDate(end.startOfDay(), QStringLiteral("MM/dd/yyyy")));
    } else if (mainWindowWriter()) {
        // A hidden box is never ticked, so such callers get 0.
        mainWindowWriter()(start, end, !m_cutoff->isHidden() && m_cutoff->isChecked() ? 1 : 0);
    }
    m_confirmed = true;
    accept();
}

} // namespace admin
