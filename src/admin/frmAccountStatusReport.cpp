/*
 * Builds the account status report's options dialog and turns its choices into a report file and
 * its values. The constructor lays out a date picker, a cut-off box, five order buttons and OK and
 * Cancel. OK reads the checked order and passes it to accountStatusReport with the cut-off, the
 * date, the global address and the client name. It then opens that report, closes the dialog and
 * shows the report.
 */
#include "frmAccountStatusReport.h"

#include "AdminSupport.h"

#include "core/Globals.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/KeyPreview.h"
#include "reports/ReportRoutines.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace admin {

namespace {

// Both tables share the option buttons' index; index 3 is the station order, the only one with
// extra values.
const char *const kOrders[5] = {"Balance", "Name", "AccountLimit", "Station", "Company"};
const char *const kCaptions[5] = {"Sorted by Balance", "Sorted by Name", "Sorted by Account Limit", "Sorted by Station",
                                  "Sorted by Company"};

} // namespace

AccountStatusChoice accountStatusReport(int option, bool cutOff, const QDate &date, const QString &address,
                                        const QString &clientName)
{
    const QString day = date.toString(QStringLiteral("MM/dd/yyyy"));
    // QZB's station list never takes the cut-off.
    if (option == 3 && clientName == QLatin1String("QZB"))
        cutOff = false;
    AccountStatusChoice c;
    // Option 0 with cut-off gives PatientsAccountStatusReportByBalance_WithCutOff.rpt; option 1
    // without it gives PatientsAccountStatusReportByName.rpt.
    c.file = QStringLiteral("PatientsAccountStatusReportBy%1%2.rpt")
                 .arg(QLatin1String(kOrders[option]), cutOff ? QStringLiteral("_WithCutOff") : QString());
    // Every order takes the address and the date; the station order adds the date again and the
    // cut-off as a 16-bit 1 or 0.
    c.parameters = {address, day};
    if (option == 3)
        c.parameters << day << QVariant::fromValue<qint16>(cutOff ? 1 : 0);
    // The group tree is shown only for the station and company orders.
    c.groupTree = option == 3 || option == 4;
    return c;
}

frmAccountStatusReport::frmAccountStatusReport(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAccountStatusReport"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *layout = new QVBoxLayout(this);
    addTitle(this, layout, QStringLiteral("Patient's Account Status Report"));

    auto *form = new QFormLayout;
    m_date = new ui::DatePicker(QStringLiteral("dtpReportDate"), this);
    m_date->setDate(QDate::currentDate());
    form->addRow(QStringLiteral("Report Date:"), m_date);
    layout->addLayout(form);
    m_cutOff = new QCheckBox(QStringLiteral("with Cut-Off"), this);
    m_cutOff->setObjectName(QStringLiteral("chkCutOff"));
    layout->addWidget(m_cutOff);
    for (int i = 0; i < 5; ++i) {
        m_options[i] = new QRadioButton(QString::fromLatin1(kCaptions[i]), this);
        m_options[i]->setObjectName(QStringLiteral("optOptions(%1)").arg(i));
        layout->addWidget(m_options[i]);
    }
    // One order starts checked, so OK always has a choice.
    m_options[0]->setChecked(true);
    layout->addWidget(new QLabel(QStringLiteral("Click one from the options above  or <ESC>/Cancel to exit"), this));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    const char *captions[2] = {"&OK", "&Cancel"};
    for (int i = 0; i < 2; ++i) {
        auto *b = new QPushButton(QString::fromLatin1(captions[i]), this);
        b->setObjectName(QStringLiteral("cmdOptions(%1)").arg(i));
        b->setAutoDefault(false);
        // Enter takes the date and the option shown: OK.
        b->setDefault(i == 0);
        b->setFlat(true);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, i] { ui::guard([this, i] { cmdOptions_Click(i); }); });
    }
    layout->addLayout(buttons);

    auto *keys = new ui::KeyPreview(this);
    // Enter is not turned into a move on, so the default OK button takes it.
    keys->setEnterMovesOn(false);
    keys->setDropApostrophe(true);
    keys->setEscapeAction([this] { reject(); });
}

void frmAccountStatusReport::cmdOptions_Click(int index)
{
    if (index == 1) {
        reject();
        return;
    }
    int option = 0;
    // Option stays 0, the balance order, if no button were checked.
    for (int i = 0; i < 5; ++i)
        if (m_options[i]->isChecked()) {
            option = i;
            break;
        }
    ui::Hourglass busy;
    const AccountStatusChoice c = accountStatusReport(option, m_cutOff->isChecked(), m_date->date(), core::g().Address1,
                                                      core::g().ClientName);
    reports::OpenReport(reportFile(c.file), c.parameters);
    // The dialog is closed before the report is shown, and the busy cursor is restored first so
    // the report is not shown under it.
    accept();
    busy.restore();
    reports::ShowReport(c.groupTree, QStringLiteral("Patients Account Status Report"), false, true);
}

} // namespace admin
