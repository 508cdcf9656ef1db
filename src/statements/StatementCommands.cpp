/*
 * Holds the screen's commands. References to the statement source and the report output are
 * stored, and every command reads and prints through them. run wraps each command with the guard
 * and hourglass and clears any leftover preparation. items builds the ordered menu table, and
 * connect binds the bar buttons and that table to a screen's widgets. Menu actions the screen
 * lacks are created in list order. The ledger prints dispatched by the bar, the period question
 * and the detailed HMO print follow.
 */
#include "StatementCommands.h"

#include "StatementConventions.h"

#include "core/Dialogs.h"
#include "core/Globals.h"
#include "core/Numbers.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Hourglass.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QWidget>

namespace statements {

// Only references are kept, so the source and the report output must outlive this object.
StatementCommands::StatementCommands(StatementSource &source, ReportOutput &reports, QObject *parent)
    : QObject(parent), m_source(source), m_reports(reports)
{
}

bool StatementCommands::run(const std::function<void()> &command)
{
    // Returns what ui::guard returns. The hourglass lives inside the guarded lambda, so the
    // pointer is back before the preparation is cleared.
    const bool done = ui::guard([&] {
        ui::Hourglass busy;
        command();
    });
    // A preparation its statement never opened is not run for another report.
    m_reports.prepare({});
    return done;
}

QList<StatementCommands::Item> StatementCommands::items()
{
    QList<Item> list;
    addMenuItems(list);
    return list;
}

namespace {

// A statement menu of the screen by its design name: the menu itself or its menu action.
QMenu *findMenu(QWidget *screen, const QString &name)
{
    // An empty design name finds no menu.
    if (name.isEmpty())
        return nullptr;
    // Matches the QMenu's object name first, then the object name of the menu's action.
    if (auto *menu = screen->findChild<QMenu *>(name))
        return menu;
    for (QMenu *menu : screen->findChildren<QMenu *>())
        if (menu->menuAction()->objectName() == name)
            return menu;
    return nullptr;
}

} // namespace

void StatementCommands::connect(QWidget *screen)
{
    // A null screen gets no connections.
    if (!screen)
        return;
    for (int index : barButtons()) {
        // Buttons are named by index, for example cmdStatementOfAccounts(2). Indices the screen
        // lacks are skipped.
        if (auto *button = screen->findChild<QAbstractButton *>(QStringLiteral("cmdStatementOfAccounts(%1)").arg(index)))
            QObject::connect(button, &QAbstractButton::clicked, this, [this, index] { cmdStatementOfAccounts_Click(index); });
    }
    const QList<Item> all = items();
    for (qsizetype i = 0; i < all.size(); ++i) {
        const Item &item = all[i];
        // Copied, because `all` is destroyed when connect returns and the lambdas outlive it.
        const auto command = item.command;
        // A button with the item's name takes precedence over an action of that name.
        if (auto *button = screen->findChild<QAbstractButton *>(item.name)) {
            QObject::connect(button, &QAbstractButton::clicked, this, [command] { command(); });
            continue;
        }
        QAction *action = screen->findChild<QAction *>(item.name);
        // Items with no action and no menu found are skipped.
        if (!action) {
            QMenu *menu = findMenu(screen, item.menu);
            if (!menu)
                continue;
            // In the order of the list: before the first later item of the same menu the menu has.
            QAction *before = nullptr;
            // For example, if items A, B and C share menu M and M has only C, A is inserted before
            // C. B then finds C and goes between A and C. With no later item found, before stays
            // null and the action is appended.
            for (qsizetype j = i + 1; j < all.size() && !before; ++j) {
                if (all[j].menu != item.menu)
                    continue;
                for (QAction *a : menu->actions())
                    if (a->objectName() == all[j].name) {
                        before = a;
                        break;
                    }
            }
            // Parented to the menu, which owns it.
            action = new QAction(item.caption, menu);
            action->setObjectName(item.name);
            menu->insertAction(before, action);
        }
        // With this as the context object, Qt drops the connection when StatementCommands is
        // destroyed.
        QObject::connect(action, &QAction::triggered, this, [command] { command(); });
    }
}

namespace {

// Hands the report to the viewer (or the printer) with the default pointer back.
void show(ReportOutput &reports, bool groupTree, const QString &caption, bool directPrint)
{
    ui::restoreDefaultPointer();
    reports.show(groupTree, caption, directPrint, true);
}

} // namespace

void StatementCommands::PrintBillingLetter()
{
    const QString id = m_source.IDNum();
    // Takes the values of billingLetterList with two subreports keyed by the ID number, and is
    // always shown in the viewer.
    m_reports.open(reportFile(QStringLiteral("\\BillingLetter.rpt")), billingLetterList(m_source));
    m_reports.subreport(QStringLiteral("HospitalBill"), {id});
    m_reports.subreport(QStringLiteral("MedicalFee"), {id});
    show(m_reports, false, QStringLiteral("Summarized Statement Of Accounts"), false);
}

void StatementCommands::PrintLedgerByDate(const QString &letterhead)
{
    const QString id = m_source.IDNum();
    m_reports.open(reportFile(QStringLiteral("\\StatementOfAccountPatientsLedgerByDate.rpt"),
                              QStringLiteral("\\HP_StatementOfAccountPatientsLedgerByDate.rpt")),
                   byDateList(m_source, letterhead));
    m_reports.subreport(QStringLiteral("HospitalBill"), {id});
    m_reports.subreport(QStringLiteral("MedicalFee"), {id});
    m_reports.subreport(QStringLiteral("ReportFooter"), {id});
    // Direct printing follows the source's flag. The caption alone depends on the screen.
    show(m_reports, false,
         isOutPatient() ? QStringLiteral("Statement of Account") : QStringLiteral("Statement of Account By Date"),
         m_source.DirectPrint());
}

void StatementCommands::PrintLedgerByDepartment(const QString &letterhead)
{
    const QString id = m_source.IDNum();
    m_reports.open(reportFile(QStringLiteral("\\StatementOfAccountPatientsLedgerByDepartment.rpt"),
                              QStringLiteral("\\HP_StatementOfAccountPatientsLedgerByDepartment.rpt")),
                   byDepartmentList(m_source, letterhead));
    const QString &client = core::g().ClientName;
    // Only VELK and QAV get the bill and fee subreports. Every client gets AmountDue.
    if (client == QLatin1String("VELK") || client == QLatin1String("QAV")) {
        m_reports.subreport(QStringLiteral("HospitalBill"), {id});
        m_reports.subreport(QStringLiteral("MedicalFee"), {id});
    }
    m_reports.subreport(QStringLiteral("AmountDue"), {id});
    if (isOutPatient())
        show(m_reports, false, QStringLiteral("Statement of Account"), m_source.DirectPrint());
    else
        show(m_reports, true, QStringLiteral("Statement of Account By Department"), m_source.DirectPrint());
}

void StatementCommands::PrintLedgerByUser(const QString &letterhead)
{
    m_reports.open(reportFile(QStringLiteral("\\SOA_byUser.rpt"), QStringLiteral("\\HP_SOA_byUser.rpt")),
                   byUserList(m_source, letterhead));
    // No subreports, and the report is never printed directly.
    show(m_reports, false,
         isOutPatient() ? QStringLiteral("Statement of Account") : QStringLiteral("Statement of Account By Encoder"),
         false);
}

bool StatementCommands::askPeriod()
{
    ui::restoreDefaultPointer();
    const core::DialogResult period =
        core::openDialog(QStringLiteral("frmReportDateEntry"), {{QStringLiteral("FormType"), QVariant::fromValue<qint16>(1)}});
    // A window that did not open, or a true CloseForm, returns false and leaves the stored dates
    // unchanged.
    if (!period.opened || period.properties.value(QStringLiteral("CloseForm")).toBool())
        return false;
    const auto text = [&](const char *name) {
        // Each date is taken at the start of its day and written with two-digit month and day and
        // a four-digit year.
        return core::formatDate(period.properties.value(QLatin1String(name)).toDate().startOfDay(), QStringLiteral("MM/dd/yyyy"));
    };
    m_source.setStartDate(text("StartDate"));
    m_source.setEndDate(text("EndDate"));
    return true;
}

void StatementCommands::PrintLedgerSpecificPeriod(const QString &letterhead)
{
    refuseStaleDiscount();
    // A cancelled period ends the command without a message. The hourglass starts only after the
    // window.
    if (!askPeriod())
        return;
    ui::Hourglass busy;
    m_reports.open(reportFile(QStringLiteral("\\StatementOfAccountPatientsLedgerByDept_SDate.rpt"),
                              QStringLiteral("\\HP_StatementOfAccountPatientsLedgerByDept_SDate.rpt")),
                   specificPeriodList(m_source, letterhead));
    show(m_reports, false, QStringLiteral("Statement of Account By Department - Specific Date"), false);
}

void StatementCommands::PrintDetailedHMO()
{
    m_reports.open(reportFile(QStringLiteral("\\SOA_Detailed_HMO.rpt")), detailedHMOList(m_source));
    show(m_reports, false, QStringLiteral("HMO Statement Of Accounts"), false);
}

void StatementCommands::addMenuItems(QList<Item> &items)
{
    const QString options = QStringLiteral("mnuSOAOptions");
    // The package formats go in a different menu on each screen.
    const QString package = isOutPatient() ? QStringLiteral("mnuSOAPackage") : QStringLiteral("mnuSOAPackageHead");
    // The order of the list matters, because connect inserts created actions by it.
    items.append({QStringLiteral("mnuSOASummary1"), options, QStringLiteral("Tabular Format"), [this] { mnuSOASummary1_Click(); }});
    items.append({QStringLiteral("mnuSOASummary2"), options, QStringLiteral("Departmental Format"), [this] { mnuSOASummary2_Click(); }});
    items.append({QStringLiteral("mnuSOASummary3"), options, QStringLiteral("Format 3 (Original)"), [this] { mnuSOASummary3_Click(); }});
    // Adds the Primary item, then Company 1 to 5, each handler keeping its own n.
    auto accounts = [&] {
        items.append({QStringLiteral("mnuPrimaryAccount"), options, QStringLiteral("Primary Account"), [this] { mnuPrimaryAccount_Click(); }});
        for (int n = 1; n <= 5; ++n)
            items.append({QStringLiteral("mnuCompany%1").arg(n), options, QStringLiteral("Company %1").arg(n), [this, n] { mnuCompany_Click(n); }});
    };
    // The in-patient screen lists the account items before With Estimated PHIC, the out-patient
    // screen after it.
    if (!isOutPatient()) {
        items.append({QStringLiteral("mnuPHICPackage"), options, QStringLiteral("PHIC Package"), [this] { mnuPHICPackage_Click(); }});
        accounts();
    }
    items.append({QStringLiteral("mnuEstimatedPHIC"), options, QStringLiteral("With Estimated PHIC"), [this] { mnuEstimatedPHIC_Click(); }});
    if (isOutPatient())
        accounts();
    // Both screens show the PHIC Summary caption under different item names. Only the in-patient
    // screen has the non-tabular package item.
    if (isOutPatient()) {
        items.append({QStringLiteral("mnuPHIC"), options, QStringLiteral("PHIC Summary"), [this] { mnuPHIC_Click(); }});
    } else {
        items.append({QStringLiteral("mnuPHICSummary"), options, QStringLiteral("PHIC Summary"), [this] { mnuPHICSummary_Click(); }});
        items.append({QStringLiteral("mnuSOAPackage"), options, QStringLiteral("Package Non-tabular Format"), [this] { mnuSOAPackage_Click(); }});
    }
    items.append({QStringLiteral("mnuSOAPackage1"), package, QStringLiteral("Format 1"), [this] { mnuSOAPackage1_Click(); }});
    items.append({QStringLiteral("mnuSOAPackage2"), package, QStringLiteral("Format 2"), [this] { mnuSOAPackage2_Click(); }});

    const QString byDate = QStringLiteral("mnuSOAbyDate");
    const QString byDept = QStringLiteral("mnuSOAByDept");
    const QString byUser = QStringLiteral("mnuSOAbyUser");
    const QString hmo = QStringLiteral("mnuHMO");
    items.append({QStringLiteral("mnuOriginalbyDate"), byDate, QStringLiteral("Original Format"), [this] { mnuOriginalbyDate_Click(); }});
    items.append({QStringLiteral("mnuOriginalbyDept"), byDept, QStringLiteral("Original Format"), [this] { mnuOriginalbyDept_Click(); }});
    items.append({QStringLiteral("mnuSOAByDeptSpecific"), byDept, QStringLiteral("Specific Dept"), [this] { mnuSOAByDeptSpecific_Click(); }});
    items.append({QStringLiteral("mnuSOAByDeptAll"), byDept, QStringLiteral("All Dept"), [this] { mnuSOAByDeptAll_Click(); }});
    items.append({QStringLiteral("mnuSOAByDeptPackage"), byDept, QStringLiteral("Executive Plan"), [this] { mnuSOAByDeptPackage_Click(); }});
    items.append({QStringLiteral("mnuOriginalbyUser"), byUser, QStringLiteral("Original Format"), [this] { mnuOriginalbyUser_Click(); }});
    items.append({QStringLiteral("mnuItemized"), hmo, QStringLiteral("Itemized"), [this] { mnuItemized_Click(); }});
    items.append({QStringLiteral("mnuDepartmental"), hmo, QStringLiteral("Departmental"), [this] { mnuDepartmental_Click(); }});
    // The report items go after every statement item.
    addReportItems(items);
}

} // namespace statements
