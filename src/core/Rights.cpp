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

struct Rule {
    const char *column;  // nullptr: always off
    Target target;
    const char *control;  // object name, or the tab index for Tab
    int tab = -1;
};

// True when the object is the window's own: not inside a child window of its workspace (a billing
// screen carries menus and tabs of the same names).
bool ownedBy(const QObject *o, const QWidget *window)
{
    for (const QObject *p = o->parent(); p && p != window; p = p->parent())
        if (qobject_cast<const QMdiSubWindow *>(p))
            return false;
    return true;
}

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
    if (auto *action = ownChild<QAction>(window, n)) {
        action->setEnabled(on);
        return;
    }
    if (auto *w = ownChild<QWidget>(window, n))
        w->setEnabled(on);
}

void setTab(QWidget *window, int index, bool on)
{
    if (auto *tabs = ownChild<QTabWidget>(window, QStringLiteral("SSTab1")))
        if (index < tabs->count())
            tabs->setTabEnabled(index, on);
}

void apply(QWidget *window, const QString &userCode, const QString &formType, const std::vector<Rule> &rules)
{
    db::Recordset rs = g().CurrentUser->SQLConnection().execute(
        db::Statement("SELECT * FROM BILLING..tbFinancialUserSettings Where UserID = ? and FormType = ?").arg(userCode).arg(formType));
    const bool haveRow = !rs.eof();
    for (const Rule &r : rules) {
        // A missing row, a missing column and a null flag all leave the control off.
        bool on = false;
        if (haveRow && r.column && rs.hasField(QString::fromLatin1(r.column))) {
            const QVariant v = rs.value(QString::fromLatin1(r.column));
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

QString RightRefusal(db::Connection &c, Save save)
{
    return companions::rightRefusal(c, userEmployeeCode(), companions::saveRight(save));
}

void RequireRight(db::Connection &c, Save save)
{
    const QString refusal = companions::passSaveGate(c, userEmployeeCode(), save);
    if (!refusal.isEmpty())
        throw Refusal(refusal, QString(),
                      refusal == companions::notAllowedText() ? ui::Icon::Information : ui::Icon::Exclamation);
}

bool UserRightsFlag(const QString &column)
{
    if (!g().CurrentUser)
        return false;
    return companions::rightRefusal(g().CurrentUser->SQLConnection(), userEmployeeCode(), column).isEmpty();
}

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

QString toolbarButtonName(const QString &key) { return QStringLiteral("Toolbar1_") + key; }

bool HasUserRight(const QString &letters, const QString &userRights)
{
    for (const QChar c : letters)
        if (userRights.contains(c, Qt::CaseSensitive))
            return true;
    return false;
}

bool HasUserRight(const QString &letters)
{
    if (!g().CurrentUser)
        return false;
    return HasUserRight(letters, g().CurrentUser->UserRights());
}

void ApplyMainMenuRights(QWidget *mainWindow, const QString &userCode, const QString &formType)
{
    static const std::vector<Rule> rules = {
        {"Verify", Target::Control, "mnuVerification"},
        {"Verify", Target::Control, "Toolbar1_Verification"},
        {"Reports", Target::Control, "mnuReports"},
        {"Reports", Target::Control, "Toolbar1_Reports"},
        {nullptr, Target::AlwaysOff, "Toolbar1_Discharge"},
        {"BuildFile", Target::Control, "mnuBuildFile"},
        {"Consolidate", Target::Control, "Toolbar1_Consolidate"},
        {"Consolidate", Target::Control, "Toolbar1_Unconsolidate"},
        {"PartitionAccount", Target::Control, "Toolbar1_AcctTransfer"},
        {"ClearanceOverride", Target::Control, "Toolbar1_DischargeStatus"},
        {"SOA", Target::Control, "Toolbar1_ComputeHMO"},
    };
    apply(mainWindow, userCode, formType, rules);
    // The patient finder is shown maximized, with or without a rights row.
    QMetaObject::invokeMethod(mainWindow, "showLookUpMaximized");
}

void ApplyVerificationAndReportsRights(QWidget *mainWindow, const QString &userCode, const QString &formType)
{
    static const std::vector<Rule> rules = {
        {"Verify", Target::Control, "mnuVerification"},
        {"Verify", Target::Control, "Toolbar1_Verification"},
        {"Reports", Target::Control, "mnuReports"},
        {"Reports", Target::Control, "Toolbar1_Reports"},
    };
    apply(mainWindow, userCode, formType, rules);
}

void ApplyInPatientRights(QWidget *screen, const QString &userCode, const QString &formType)
{
    static const std::vector<Rule> rules = {
        {"Reports", Target::Control, "cmdOption(5)"},
        {"Discharge", Target::Control, "cmdOption(3)"},
        {"UpdateAccount", Target::Control, "cmdOption(4)"},
        {"UpdateAccount", Target::Tab, nullptr, 4},
        {"SOA", Target::Tab, nullptr, 0},
        {"UpdateBill", Target::Control, "cmdOption(0)"},
        {"AdjustBill", Target::Control, "cmdOption(1)"},
        {"UpdateBill", Target::UpdateBillFlag, nullptr},
        {"AdjustBill", Target::AdjustBillFlag, nullptr},
        {"ClearanceSlip", Target::Tab, nullptr, 1},
        {"HPBS", Target::Tab, nullptr, 3},
        {"RevokeHBPS", Target::Control, "cmdRevoke"},
        {"PaymentRequest", Target::Tab, nullptr, 5},
        {"ComputeDiscount", Target::Tab, nullptr, 6},
        {"RoomUpgrade", Target::Control, "cmdTransfer"},
        {"RUVComputation", Target::Control, "cmdRUVCompute"},
    };
    apply(screen, userCode, formType, rules);
}

void ApplyOutPatientRights(QWidget *screen, const QString &userCode, const QString &formType)
{
    static const std::vector<Rule> rules = {
        {"Reports", Target::Control, "cmdOption(5)"},
        {"Discharge", Target::Control, "cmdOption(2)"},
        {"UpdateAccount", Target::Control, "cmdOption(6)"},
        {"SOA", Target::Tab, nullptr, 0},
        {"UpdateBill", Target::Control, "cmdOption(0)"},
        {"AdjustBill", Target::Control, "cmdOption(1)"},
        {"UpdateBill", Target::UpdateBillFlag, nullptr},
        {"AdjustBill", Target::AdjustBillFlag, nullptr},
        {"HPBS", Target::Tab, nullptr, 1},
        {"RevokeHBPS", Target::Control, "cmdRevoke"},
        {"ComputeDiscount", Target::Tab, nullptr, 3},
    };
    apply(screen, userCode, formType, rules);
}

} // namespace core
