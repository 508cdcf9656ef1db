/*
 * Implements the report period dialog, whose two date pickers are filled by proposedPeriod from
 * the FormType the caller sets. Setting FormType resets both pickers, and the constructor proposes
 * type 0 straight away so the dialog shows today to today before any caller sets one. OK copies
 * both dates and the cut-off tick into the read-back fields and marks the dialog confirmed.
 * Cancel, Escape and the close command reach reject, which clears that mark so CloseForm reads
 * true.
 */
#include "frmReportDateEntry.h"

#include "platform/ui/DatePicker.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/KeyPreview.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace admin {

namespace {

// Creates a picker under the given object name, which callers use to find it.
ui::DatePicker *datePicker(const char *name, QWidget *parent)
{
    return new ui::DatePicker(QLatin1String(name), parent);
}

} // namespace

Period proposedPeriod(qint16 formType, const QDate &today)
{
    switch (formType) {
    case 2:
        // Seven days back through today: on the 10th of a month this gives the 3rd to the 10th,
        // eight days counting both ends.
        return {today.addDays(-7), today};
    case 3:
        // January to June fall in the first half and July to December in the second; the end can
        // lie after today.
        if (today.month() <= 6)
            return {QDate(today.year(), 1, 1), QDate(today.year(), 6, 30)};
        return {QDate(today.year(), 7, 1), QDate(today.year(), 12, 31)};
    case 4:
        // From the first of the current month through today.
        return {QDate(today.year(), today.month(), 1), today};
    default:
        // Types 0, 1, 5 and any other value.
        return {today, today};
    }
}

frmReportDateEntry::frmReportDateEntry(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmReportDateEntry"));
    // A title and no close box: the clerk leaves through the two buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Enter Report Date"));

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
    // Enter in a date box takes the period shown: OK, as the report date's window does.
    m_options[0]->setDefault(true);
    layout->addLayout(buttons);
    auto *keys = new ui::KeyPreview(this);
    // Enter is not turned into a move to the next box, so it can reach the default OK button.
    keys->setEnterMovesOn(false);
    // Escape goes through reject, so it clears the confirmation just as Cancel does.
    keys->setEscapeAction([this] { reject(); });
    // Type 0 proposes today to today until a caller sets its own FormType.
    setFormType(0);
}

void frmReportDateEntry::setFormType(qint16 formType)
{
    m_formType = formType;
    // The proposal uses the workstation's clock, not the server's date.
    const Period p = proposedPeriod(m_formType, QDate::currentDate());
    m_start->setDate(p.start);
    m_end->setDate(p.end);
}

void frmReportDateEntry::setShowCutoff(bool show)
{
    m_showCutoff = show;
    // The flag is kept with the box's visibility because OK reads the flag, not the box's
    // visibility.
    m_cutoff->setVisible(show);
}

void frmReportDateEntry::reject()
{
    // This also clears a confirmation left by an earlier OK when the window is opened again.
    m_confirmed = false;
    QDialog::reject();
}

void frmReportDateEntry::cmdOptions_Click(int index)
{
    if (index == 1) {
        reject();
        return;
    }
    // The dates are taken only on OK; after a Cancel they keep their earlier values, which is why
    // callers must check CloseForm first.
    m_startDate = m_start->date();
    m_endDate = m_end->date();
    // A hidden box is never ticked, so such callers get 0.
    m_cutoffTicked = m_showCutoff && m_cutoff->isChecked() ? 1 : 0;
    m_confirmed = true;
    accept();
}

} // namespace admin
