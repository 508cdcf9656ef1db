#pragma once

#include "support/Clerk.h"
#include "support/ScriptedPrompter.h"
#include "platform/db/Connection.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QTabWidget>
#include <QTreeWidget>

namespace testing_support {

// What a stay's ledger holds: its lines and its balance.
inline QString ledgerOf(db::Connection &db, const QString &idNum)
{
    QString out;
    for (db::Recordset r = db.execute(
             db::Statement("select TransID, RevenueID, Amount from Billing..tbBillDailyBill where IDNum = ? order by TransID").arg(idNum));
         !r.eof(); r.moveNext())
        out += r.text(QStringLiteral("TransID")) + QLatin1Char(' ') + r.text(QStringLiteral("RevenueID")) + QLatin1Char(' ')
               + r.money(QStringLiteral("Amount")).toPlainString() + QLatin1Char(';');
    db::Recordset b = db.execute(db::Statement("select Balance from Billing..vwBillBalance where IDNum = ?").arg(idNum));
    return out + (b.eof() ? QString() : b.money(QStringLiteral("Balance")).toPlainString());
}

// The failures shown (a handler's exception reaches the clerk as a critical message).
inline QString failuresShown(const ScriptedPrompter &prompter)
{
    QString out;
    for (const auto &m : prompter.messages)
        if (m.icon == ui::Icon::Critical)
            out += m.text + QLatin1Char('\n');
    return out;
}

// The focus is inside the page of the tab given.
inline bool focusInPage(QTabWidget *tabs, int tab)
{
    QWidget *w = QApplication::focusWidget();
    return w && tabs->widget(tab)->isAncestorOf(w);
}

// How the clerk reaches a tab.
enum class TabRoute { Mouse, NextKey, PreviousKey };

// The tab reached the clerk's way: a click on its caption, or Ctrl+PgDn / Ctrl+PgUp from the
// statement tab as many times as it lies away among the tabs shown.
inline void reachTab(QTabWidget *tabs, int tab, TabRoute route)
{
    if (route == TabRoute::Mouse) {
        clickTab(tabs, tab);
        return;
    }
    QList<int> shown;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabVisible(i) && tabs->isTabEnabled(i))
            shown << i;
    const int at = int(shown.indexOf(tab));
    const int steps = route == TabRoute::NextKey ? at : int(shown.size()) - at;
    for (int i = 0; i < steps; ++i)
        press(route == TabRoute::NextKey ? Qt::Key_PageDown : Qt::Key_PageUp, Qt::ControlModifier);
}

// The focus and the keys a clerk moves through a page with: every control of the current page
// takes the focus in turn, then Tab, Down, Up and Shift+Tab go to whatever holds it.
inline void moveThroughPage(QTabWidget *tabs)
{
    QWidget *page = tabs->currentWidget();
    const int tab = tabs->currentIndex();
    for (QWidget *w : page->findChildren<QWidget *>()) {
        if (tabs->currentIndex() != tab)
            break;
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) {
            w->setFocus(Qt::TabFocusReason);
            settle();
        }
    }
    for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Down, Qt::Key_Up, Qt::Key_Tab, Qt::Key_Backtab})
        press(key);
}

} // namespace testing_support
