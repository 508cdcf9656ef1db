/*
 * The outgoing page's focus moves to the tab bar as the bar's index changes, before the widget's
 * own page switch. After the widget's currentChanged has run the handler, settleFocus decides
 * where the focus lands, and m_parked carries the state between the two.
 */
#include "TabControl.h"

#include "EventGuard.h"

#include <QTabBar>

namespace ui {

TabControl::TabControl(QWidget *parent) : QTabWidget(parent)
{
    // Connected before the tab control's own page switch, which moves the focus into the new page.
    auto *bar = new QTabBar(this);
    connect(bar, &QTabBar::currentChanged, this, [this] { parkFocus(); });
    setTabBar(bar);
    connect(this, &QTabWidget::currentChanged, this, [this](int index) { selected(index); });
}

void TabControl::parkFocus()
{
    QWidget *focus = window()->focusWidget();
    QWidget *page = currentWidget();
    // Focus that lies outside the page being left, as on the tab bar after a click, is not parked
    // and is left where it is.
    if (!focus || !page || !page->isAncestorOf(focus))
        return;
    m_parked = true;
    tabBar()->setFocus(Qt::OtherFocusReason);
}

void TabControl::selected(int index)
{
    if (m_handler)
        guard([this, index] { m_handler(index); });
    settleFocus();
}

void TabControl::settleFocus()
{
    if (!m_parked)
        return;
    m_parked = false;
    QWidget *page = currentWidget();
    // A handler that moved the focus off the tab bar has placed it itself, so it stays there.
    if (!page || window()->focusWidget() != tabBar())
        return;
    if (QWidget *last = page->focusWidget(); last && last->isVisibleTo(page) && last->isEnabled()) {
        last->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Takes the first visible, enabled descendant that accepts Tab and has no proxy, in
    // focus-chain order; the walk ends when it comes back to the page.
    for (QWidget *w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() && w->isVisibleTo(page)
            && w->isEnabled()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    page->setFocus(Qt::OtherFocusReason);
}

} // namespace ui
