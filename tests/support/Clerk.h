#pragma once

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QRadioButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QStyle>
#include <QStyleOption>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QApplication>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace testing_support {

// What a clerk does at a window: it is made the active window first (a click on its title bar),
// then the mouse clicks on what it shows and the keys go wherever the focus is. Works alike
// offscreen and on a real X display, with or without a window manager.
//
//     ASSERT_TRUE(activate(screen));
//     typeLine("LB");
//     EXPECT_EQ(focused(), entryBox);

// Raises the window of w and waits until it is the active one.
[[nodiscard]] inline ::testing::AssertionResult activate(QWidget *w)
{
    if (!w)
        return ::testing::AssertionFailure() << "no window";
    QWidget *window = w->window();
    if (!window->isVisible())
        window->show();
    window->raise();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return ::testing::AssertionFailure() << "the window " << window->objectName().toStdString() << " did not become active";
    return ::testing::AssertionSuccess();
}

// Keys sent to no widget in particular go to the focus.
inline QWidget *const noWidget = nullptr;

// The widget the keys go to.
inline QWidget *focused() { return QApplication::focusWidget(); }
inline std::string focusName()
{
    QWidget *w = focused();
    return w ? (w->objectName().isEmpty() ? std::string(w->metaObject()->className()) : w->objectName().toStdString()) : "(none)";
}

// Lets what the last key or click posted run, as the event loop does between the clerk's keys.
inline void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Waits for the timer's next tick: what the window does on it has been done.
[[nodiscard]] inline bool ticked(QTimer *timer)
{
    QSignalSpy tick(timer, &QTimer::timeout);
    return tick.wait(10000);
}

// Keys need a window to go to.
[[nodiscard]] inline bool keysHaveSomewhereToGo()
{
    // A prompt that has just shown takes the keys once it is the focus window (the window system
    // tells so a moment later): until then they go to the window it blocks.
    if (QWidget *prompt = QApplication::activeModalWidget(); prompt && prompt->isVisible() && !QApplication::activePopupWidget()) {
        const auto focused = [prompt] { return QGuiApplication::focusWindow() == prompt->windowHandle() && prompt->isActiveWindow(); };
        if (!QTest::qWaitFor(focused, 10000)) {
            ADD_FAILURE() << "the prompt " << prompt->objectName().toStdString() << " did not get the focus";
            return false;
        }
    }
    if (!QApplication::focusWidget() && !QApplication::activeWindow()) {
        ADD_FAILURE() << "no window is active: the keys go nowhere";
        return false;
    }
    // Keys go to the platform's focus window, which the window manager moves a moment after the
    // windows change: a list that has just closed up may hold it still. The clerk types once it
    // is on a shown window. (Offscreen there is no window manager to move it.)
    if (QGuiApplication::platformName() != QLatin1String("offscreen") && !QApplication::activePopupWidget() && !QWidget::keyboardGrabber()) {
        const auto shown = [] {
            QWindow *w = QGuiApplication::focusWindow();
            return !w || w->isVisible();
        };
        if (!QTest::qWaitFor(shown, 10000)) {
            ADD_FAILURE() << "the keys' window is hidden: " << QGuiApplication::focusWindow()->objectName().toStdString();
            return false;
        }
    }
    return true;
}

// Waits until the box holds the focus of the active window: the keys typed next go into it.
[[nodiscard]] inline ::testing::AssertionResult focusIn(QWidget *box)
{
    if (!box)
        return ::testing::AssertionFailure() << "no box";
    if (!QTest::qWaitFor([box] { return QApplication::focusWidget() == box && box->isActiveWindow()
                                        && QGuiApplication::focusWindow() == box->window()->windowHandle(); }, 10000))
        return ::testing::AssertionFailure() << "the focus is on " << focusName() << ", not on " << box->objectName().toStdString();
    return ::testing::AssertionSuccess();
}

// Keys typed into whatever holds the focus.
inline void typeKeys(const QString &text)
{
    if (!keysHaveSomewhereToGo())
        return;
    QTest::keyClicks(noWidget, text);
    settle();
}
inline void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (!keysHaveSomewhereToGo())
        return;
    QTest::keyClick(noWidget, key, modifiers);
    settle();
}
// Text typed over what the focused box holds selected, then Enter; an empty text is the Delete key.
inline void typeLine(const QString &text)
{
    if (!keysHaveSomewhereToGo())
        return;
    if (text.isEmpty())
        QTest::keyClick(noWidget, Qt::Key_Delete);
    else
        QTest::keyClicks(noWidget, text);
    press(Qt::Key_Return);
}

// Where a click on a check box or an option button lands: on its box and caption, which may be
// narrower than the widget.
inline QPoint clickablePoint(QWidget *w)
{
    QStyleOptionButton option;
    option.initFrom(w);
    if (auto *box = qobject_cast<QCheckBox *>(w)) {
        option.text = box->text();
        return w->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, w).center();
    }
    if (auto *radio = qobject_cast<QRadioButton *>(w)) {
        option.text = radio->text();
        return w->style()->subElementRect(QStyle::SE_RadioButtonClickRect, &option, w).center();
    }
    return w->rect().center();
}

// A left click in the middle of a widget (of a check box's or option button's box and caption),
// or at a point of it; it lands on whatever lies on top there (a box floating over a grid's cell,
// say).
inline void clickOn(QWidget *w, QPoint at = QPoint())
{
    ASSERT_TRUE(w);
    if (at.isNull())
        at = clickablePoint(w);
    if (QWidget *top = w->childAt(at)) {
        at = top->mapFrom(w, at);
        w = top;
    }
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
    settle();
}
// A left click on a cell of a table or list, scrolled into view first.
inline void clickCell(QAbstractItemView *view, int row, int col)
{
    ASSERT_TRUE(view);
    const QModelIndex index = view->model()->index(row, col);
    view->scrollTo(index);
    const QRect cell = view->visualRect(index);
    ASSERT_TRUE(cell.isValid()) << "cell " << row << "," << col << " is not shown";
    clickOn(view->viewport(), cell.center());
}

// A click on a tab's caption.
inline void clickTab(QTabWidget *tabs, int index)
{
    ASSERT_TRUE(tabs);
    QTabBar *bar = tabs->tabBar();
    clickOn(bar, bar->tabRect(index).center());
}
// The list of a drop-down box opened with a click, and the first entry that begins with the text
// clicked in it.
inline void chooseInList(QComboBox *box, const QString &beginning)
{
    ASSERT_TRUE(box);
    const int row = box->findText(beginning, Qt::MatchStartsWith);
    ASSERT_GE(row, 0) << beginning.toStdString() << " is not in the list";
    // The arrow part drops the list down (the rest of an editable box is for typing).
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    const QRect arrow = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, arrow.center());
    settle();
    ASSERT_TRUE(box->view()->isVisible()) << "the list did not drop down";
    // A click that follows the opening one too closely is taken for its release and ignored, the
    // list left down: the clerk clicks again until the list takes it and closes.
    for (int attempt = 0; attempt < 20 && box->view()->isVisible(); ++attempt) {
        clickCell(box->view(), row, box->modelColumn());
        (void)QTest::qWaitFor([box] { return !box->view()->isVisible(); }, QApplication::doubleClickInterval() * 2);
    }
    EXPECT_FALSE(box->view()->isVisible()) << "the list did not take the click";
    EXPECT_EQ(box->currentIndex(), row);
}

// A click on a toolbar's button.
inline void clickToolbar(QToolBar *bar, QAction *button)
{
    ASSERT_TRUE(bar && button);
    QWidget *w = bar->widgetForAction(button);
    ASSERT_TRUE(w && w->isVisible()) << "the button is not on the toolbar";
    clickOn(w);
}

// The shown action of a menu or menu bar captioned text (its '&' aside); none when there is none.
inline QAction *actionCaptioned(const QWidget *owner, const QString &text)
{
    QAction *found = nullptr;
    for (QAction *a : owner->actions())
        if (a->isVisible() && a->text().remove(QLatin1Char('&')) == text)
            found = a;
    return found;
}
// A click that pops up a menu. The window is brought to the front first; a menu that closes as
// it comes (the window manager's late word on a window closed before) is clicked for again, as
// the clerk would.
inline void clickForMenu(QWidget *w, QPoint at)
{
    ASSERT_TRUE(activate(w));
    const auto popped = [] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()) != nullptr; };
    for (int attempt = 0; attempt < 3 && !popped(); ++attempt) {
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
        settle();
        (void)QTest::qWaitFor(popped, 5000);
    }
}
// The entry of the menu that has just popped up whose caption (without its access key) is the
// text, clicked; a submenu's entry opens the submenu for the next choice.
inline void chooseInMenu(const QString &text)
{
    (void)QTest::qWaitFor([] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()) != nullptr; }, 10000);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu) << "no menu popped up";
    QAction *entry = actionCaptioned(menu, text);
    ASSERT_TRUE(entry) << text.toStdString() << " is not in the menu";
    ASSERT_TRUE(entry->isEnabled()) << text.toStdString() << " is disabled";
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(entry).center());
    settle();
    // A submenu's entry opens it: the next entry is chosen there.
    if (QMenu *submenu = entry->menu()) {
        ASSERT_TRUE(QTest::qWaitFor([submenu] { return QApplication::activePopupWidget() == submenu; }, 10000))
            << text.toStdString() << " did not open its menu";
    }
}
// The arrow part of a drop-down button pressed (at the side, the rect given), then an entry of
// the menu it drops down.
inline void chooseInDropDown(QWidget *button, QRect arrow, const QString &text)
{
    ASSERT_TRUE(button);
    ASSERT_TRUE(arrow.isValid()) << "the button has no drop-down part";
    clickForMenu(button, arrow.center());
    chooseInMenu(text);
}

// A grid's current cell as (row, column).
template <class Grid>
QPoint cursorOf(const Grid *grid)
{
    return {grid->Row(), grid->Col()};
}

} // namespace testing_support
