/*
 * Turns the signed-in user's rights into the enabled state of a window's controls, and wraps the
 * save gate and the letter checks. apply reads one rights row for the login and form type. It then
 * walks a static rule table, where each rule pairs an Opening, whose flag column it reads, with a
 * target: a named action or widget, a tab of "SSTab1", or the global CanUpdateBill and
 * CanAdjustBill flags. Controls are found by object name, and any that sit inside an MDI child
 * window are skipped. The gate functions report refusals from the companions as Refusal exceptions
 * or message boxes.
 */
#include "Rights.h"

#include "BillState.h"
#include "Globals.h"
#include "platform/companions/UserRights.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/db/DbError.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMetaObject>
#include <QTabWidget>
#include <QWidget>

namespace core {

namespace {

// What one flag column switches.
enum class Target { Control, Tab, UpdateBillFlag, AdjustBillFlag, AlwaysOff };

// For Tab rules, control is null and the index is in tab. For the two flag targets, neither field
// is read. tab stays -1 for every other rule.
struct Rule {
    Opening opening;  // the right that switches the control (AlwaysOff: none)
    Target target;
    const char *control;  // object name, or the tab index for Tab
    int tab = -1;
};

// True when the object is the window's own: not inside a child window of its workspace (a billing
// screen carries menus and tabs of the same names).
bool ownedBy(const QObject *o, const QWidget *window)
{
    // Walks up from the object's parent and stops at the window. Any QMdiSubWindow met on the way
    // means the object belongs to a child screen of the workspace, not to the window itself.
    for (const QObject *p = o->parent(); p && p != window; p = p->parent())
        if (qobject_cast<const QMdiSubWindow *>(p))
            return false;
    return true;
}

// Gives the first descendant of type T with that name that the window owns, in findChildren order.
// Null when there is none, which makes the callers leave the control untouched.
template <typename T>
T *ownChild(QWidget *window, const QString &name)
{
    for (T *c : window->findChildren<T *>(name))
        if (ownedBy(c, window))
            return c;
    return nullptr;
}

void setEnabled(QWidget *window, const char *name, bool on)
{
    const QString n = QString::fromLatin1(name);
    // An action is tried first, because menu entries and toolbar buttons may be QActions. A widget
    // of that name is used only when no action matches. When neither exists, nothing changes.
    if (auto *action = ownChild<QAction>(window, n)) {
        action->setEnabled(on);
        return;
    }
    if (auto *w = ownChild<QWidget>(window, n))
        w->setEnabled(on);
}

void setTab(QWidget *window, int index, bool on)
{
    // An index past the last tab is skipped. For example, the out-patient discount rule, index 3,
    // does nothing on an "SSTab1" that has only three tabs.
    if (auto *tabs = ownChild<QTabWidget>(window, QStringLiteral("SSTab1")))
        if (index < tabs->count())
            tabs->setTabEnabled(index, on);
}

void apply(QWidget *window, const QString &userCode, const QString &formType, const std::vector<Rule> &rules)
{
    // The rights row of the login signed in, read as the gate reads it: a code another user holds
    // now, or any code but the login's, switches everything off.
    const db::SignedLogin login = signedLogin();
    db::Recordset rs = companions::loginRightsRow(g().CurrentUser->SQLConnection(), login, formType);
    // The row counts only when all of these hold: it exists, the userCode passed in equals the
    // login's employee code, UserActive is true and UserID is not null. A window applied for any
    // other code therefore has every guarded control switched off.
    const bool haveRow = !rs.eof() && userCode == login.employeeCode && rs.value(QStringLiteral("UserActive")).toBool()
                         && !rs.value(QStringLiteral("UserID")).isNull();
    for (const Rule &r : rules) {
        // A missing row, a missing column and a null flag all leave the control off.
        bool on = false;
        // AlwaysOff rules get no column, so on stays false for them. Every other rule reads the
        // column that companions::openingRight assigns to its Opening.
        const QString column = r.target == Target::AlwaysOff ? QString() : companions::openingRight(r.opening).column;
        if (haveRow && !column.isEmpty() && rs.hasField(column)) {
            const QVariant v = rs.value(column);
            on = v.isValid() && !v.isNull() && v.toBool();
        }
        switch (r.target) {
        case Target::Control:
            setEnabled(window, r.control, on);
            break;
        case Target::AlwaysOff:
            setEnabled(window, r.control, false);
            break;
        case Target::Tab:
            setTab(window, r.tab, on);
            break;
        // The flags are written on every apply. A later apply that finds no row clears them, even
        // if an earlier one set them.
        case Target::UpdateBillFlag:
            g().CanUpdateBill = on;
            break;
        case Target::AdjustBillFlag:
            g().CanAdjustBill = on;
            break;
        }
    }
}

} // namespace

// Gives an empty SignedLogin unless there is a current user who is connected and has a connection.
db::SignedLogin signedLogin()
{
    companions::clsCurrentUser *user = g().CurrentUser;
    return user && user->Connected() && user->hasConnection() ? user->SQLConnection().signedLogin() : db::SignedLogin();
}

// Only reads the refusal text and does not pass the gate. An empty result means the user may save.
QString RightRefusal(db::Connection &c, Save save)
{
    return companions::rightRefusal(c, signedLogin(), companions::saveRight(save));
}

// When the gate refuses, it throws. The standard not-allowed text is shown with the Information
// icon, and any other refusal with Exclamation.
void RequireRight(db::Connection &c, Save save)
{
    const QString refusal = companions::passSaveGate(c, signedLogin(), save);
    if (!refusal.isEmpty())
        throw Refusal(refusal, QString(),
                      refusal == companions::notAllowedText() ? ui::Icon::Information : ui::Icon::Exclamation);
}

// Gives false with no current user. Otherwise it gives true only when the refusal text is empty. A
// DbError from reading the rights is not caught here.
bool MayOpen(Opening opening)
{
    if (!g().CurrentUser)
        return false;
    return companions::rightRefusal(g().CurrentUser->SQLConnection(), signedLogin(), companions::openingRight(opening)).isEmpty();
}

// A missing user, a refusal and a DbError are each shown to the clerk here, and each gives false.
// A DbError appears in a Critical box titled "Error".
bool MayUserSave(Save save)
{
    try {
        if (!g().CurrentUser)
            throw Refusal(companions::inactiveUserText(), QString(), ui::Icon::Exclamation);
        const QString refusal = RightRefusal(g().CurrentUser->SQLConnection(), save);
        if (!refusal.isEmpty())
            throw Refusal(refusal, QString(),
                          refusal == companions::notAllowedText() ? ui::Icon::Information : ui::Icon::Exclamation);
        return true;
    } catch (const Refusal &refusal) {
        refusal.show();
    } catch (const db::DbError &e) {
        ui::msgBox(e.description(), ui::Icon::Critical, QStringLiteral("Error"));
    }
    return false;
}

// For example, the key "Reports" gives "Toolbar1_Reports".
QString toolbarButtonName(const QString &key) { return QStringLiteral("Toolbar1_") + key; }

bool HasUserRight(const QString &letters, const QString &userRights) { return companions::holdsAnyLetter(letters, userRights); }

bool HasUserRight(Opening opening) { return HasUserRight(companions::openingRight(opening).letters); }

// Gives false when nobody is signed in. Otherwise it tests the current user's rights letters.
bool HasUserRight(const QString &letters)
{
    if (!g().CurrentUser)
        return false;
    return HasUserRight(letters, g().CurrentUser->UserRights());
}

void ApplyMainMenuRights(QWidget *mainWindow, const QString &userCode, const QString &formType)
{
    // The table is built once, on first use. The Discharge toolbar button is always switched off,
    // whatever the row says.
    static const std::vector<Rule> rules = {
        {Opening::Verification, Target::Control, "mnuVerification"},
        {Opening::Verification, Target::Control, "Toolbar1_Verification"},
        {Opening::ReportsMenu, Target::Control, "mnuReports"},
        {Opening::ReportsMenu, Target::Control, "Toolbar1_Reports"},
        {Opening::Free, Target::AlwaysOff, "Toolbar1_Discharge"},
        {Opening::BuildFileMenu, Target::Control, "mnuBuildFile"},
        {Opening::ConsolidationButtons, Target::Control, "Toolbar1_Consolidate"},
        {Opening::ConsolidationButtons, Target::Control, "Toolbar1_Unconsolidate"},
        {Opening::PartitionButton, Target::Control, "Toolbar1_AcctTransfer"},
        {Opening::NoticeStatusButton, Target::Control, "Toolbar1_DischargeStatus"},
        {Opening::HmoComputationButton, Target::Control, "Toolbar1_ComputeHMO"},
    };
    apply(mainWindow, userCode, formType, rules);
    // The patient finder is shown maximized, with or without a rights row.
    QMetaObject::invokeMethod(mainWindow, "showLookUpMaximized");
}

void ApplyVerificationAndReportsRights(QWidget *mainWindow, const QString &userCode, const QString &formType)
{
    static const std::vector<Rule> rules = {
        {Opening::Verification, Target::Control, "mnuVerification"},
        {Opening::Verification, Target::Control, "Toolbar1_Verification"},
        {Opening::ReportsMenu, Target::Control, "mnuReports"},
        {Opening::ReportsMenu, Target::Control, "Toolbar1_Reports"},
    };
    apply(mainWindow, userCode, formType, rules);
}

void ApplyInPatientRights(QWidget *screen, const QString &userCode, const QString &formType)
{
    // The tab indexes follow the positions in "SSTab1": statement 0, clearance 1, HBPS 3, account
    // 4, payment request 5, confirmation 6. Tab 2 has no rule and is left as it is. The UpdateBill
    // and AdjustBill columns each drive both a button and a global flag.
    static const std::vector<Rule> rules = {
        {Opening::ReportsList, Target::Control, "cmdOption(5)"},
        {Opening::CloseOption, Target::Control, "cmdOption(3)"},
        {Opening::AccountNumberOption, Target::Control, "cmdOption(4)"},
        {Opening::AccountTab, Target::Tab, nullptr, 4},
        {Opening::StatementTab, Target::Tab, nullptr, 0},
        {Opening::UpdateBill, Target::Control, "cmdOption(0)"},
        {Opening::AdjustBill, Target::Control, "cmdOption(1)"},
        {Opening::UpdateBill, Target::UpdateBillFlag, nullptr},
        {Opening::AdjustBill, Target::AdjustBillFlag, nullptr},
        {Opening::ClearanceTab, Target::Tab, nullptr, 1},
        {Opening::HbpsTab, Target::Tab, nullptr, 3},
        {Opening::RevokeHbpsButton, Target::Control, "cmdRevoke"},
        {Opening::PaymentRequestTab, Target::Tab, nullptr, 5},
        {Opening::ConfirmationTab, Target::Tab, nullptr, 6},
        {Opening::RoomUpgradeButton, Target::Control, "cmdTransfer"},
        {Opening::RuvButton, Target::Control, "cmdRUVCompute"},
    };
    apply(screen, userCode, formType, rules);
}

void ApplyOutPatientRights(QWidget *screen, const QString &userCode, const QString &formType)
{
    // On this screen, close and account number are option buttons 2 and 6, not 3 and 4. The
    // discount window is gated as tab 3 of "SSTab1".
    static const std::vector<Rule> rules = {
        {Opening::ReportsList, Target::Control, "cmdOption(5)"},
        {Opening::CloseOption, Target::Control, "cmdOption(2)"},
        {Opening::AccountNumberOption, Target::Control, "cmdOption(6)"},
        {Opening::StatementTab, Target::Tab, nullptr, 0},
        {Opening::UpdateBill, Target::Control, "cmdOption(0)"},
        {Opening::AdjustBill, Target::Control, "cmdOption(1)"},
        {Opening::UpdateBill, Target::UpdateBillFlag, nullptr},
        {Opening::AdjustBill, Target::AdjustBillFlag, nullptr},
        {Opening::HbpsTab, Target::Tab, nullptr, 1},
        {Opening::RevokeHbpsButton, Target::Control, "cmdRevoke"},
        {Opening::DiscountWindow, Target::Tab, nullptr, 3},
        // The screen's own statement menus, shown in the main window's menu bar, as its statement tab.
        {Opening::StatementTab, Target::Control, "mnuSOAPackage_menu"},
        {Opening::StatementTab, Target::Control, "mnuHMO_menu"},
    };
    apply(screen, userCode, formType, rules);
}

} // namespace core
