// The clerk at the keyboard: the billing screens in the main window worked by keys alone, every
// message read in the real message box and answered by a key, and each window's access keys.

#include "ScenarioSupport.h"
#include "accounts/frmShowAllocation.h"
#include "core/Dialogs.h"
#include "grid/FlexGrid.h"
#include "inpatient/frmInPatient.h"
#include "outpatient/frmOutPatient.h"
#include "platform/companions/PasswordHash.h"
#include "platform/db/EmbeddedBackend.h"
#include "platform/ui/FlatButton.h"
#include "reports/ReportRoutines.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QAbstractSpinBox>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

namespace keyboard_scenario {

using namespace scenarios;
using testing_support::focusName;
using testing_support::focused;
using testing_support::press;

namespace {

// The access keys a window answers as it stands: its menu bar's, and those of the shown buttons,
// buddied labels, tabs and check-box frames of the window (of its active child window only, when
// it has a workspace), each with what carries it.
QMultiMap<QString, QString> accessKeys(QWidget *window)
{
    QMultiMap<QString, QString> keys;
    auto add = [&](const QString &text, const QString &owner) {
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (!key.isEmpty())
            keys.insert(key.toString(), owner + QStringLiteral(" \"") + text + QLatin1Char('"'));
    };
    if (auto *main = qobject_cast<QMainWindow *>(window))
        for (QAction *a : main->menuBar()->actions())
            if (a->isVisible())
                add(a->text(), QStringLiteral("menu"));
    QWidget *active = nullptr;
    if (auto *area = window->findChild<QMdiArea *>())
        active = area->activeSubWindow();
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window))
            continue;
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget() ? w->parentWidget() : nullptr); sub && sub != active)
            continue;
        bool inactiveChild = false;
        for (QWidget *p = w; p && p != window; p = p->parentWidget())
            if (auto *sub = qobject_cast<QMdiSubWindow *>(p); sub && sub != active)
                inactiveChild = true;
        if (inactiveChild)
            continue;
        const QString name = w->objectName();
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            add(b->text(), name);
        else if (auto *l = qobject_cast<QLabel *>(w); l && l->buddy())
            add(l->text(), name);
        else if (auto *g = qobject_cast<QGroupBox *>(w); g && g->isCheckable())
            add(g->title(), name);
        else if (auto *bar = qobject_cast<QTabBar *>(w))
            for (int i = 0; i < bar->count(); ++i)
                if (bar->isTabVisible(i))
                    add(bar->tabText(i), QStringLiteral("tab"));
    }
    return keys;
}

// The access keys that more than one shown control answers, on each tab of the window's tab
// control in turn; empty when every key is unique.
QStringList repeatedAccessKeys(QWidget *window, QTabWidget *tabs)
{
    QStringList repeated;
    const int shown = tabs ? tabs->currentIndex() : 0;
    for (int t = 0; t < (tabs ? tabs->count() : 1); ++t) {
        if (tabs) {
            if (!tabs->isTabEnabled(t) || !tabs->isTabVisible(t))
                continue;
            QSignalBlocker quiet(tabs);  // only what is shown counts; the tab's loading is not wanted
            tabs->setCurrentIndex(t);
        }
        const QMultiMap<QString, QString> keys = accessKeys(window);
        for (const QString &key : keys.uniqueKeys())
            if (keys.count(key) > 1)
                repeated << (tabs ? tabs->tabText(t) : QStringLiteral("window")) + QStringLiteral(": ") + key + QStringLiteral(" ")
                                + QStringList(keys.values(key)).join(QStringLiteral(", "));
    }
    if (tabs) {
        QSignalBlocker quiet(tabs);
        tabs->setCurrentIndex(shown);
    }
    return repeated;
}

// The clerk's day with the messages shown in real boxes and answered by keys.
struct KeyDay : DemoDay {
    KeyDay() { prompter.showMessages(); }

    template <typename Screen>
    Screen *openByKeys(const QString &number, core::ScreenKind kind)
    {
        finder::frmLookUp *finder = main->lookUp();
        EXPECT_TRUE(testing_support::activate(finder->searchBox()));
        finder->searchBox()->setFocus();
        press(Qt::Key_A, Qt::ControlModifier);
        testing_support::typeLine(number);
        core::BillingScreen *open = core::openBillingScreen(kind);
        return open ? qobject_cast<Screen *>(open->window()) : nullptr;
    }
};

} // namespace

// Each main window's access keys are unique on every tab, the main window's menus counted: Alt+S is
// Save alone, Alt+D the Deposit Allocation menu alone, Alt+R the Reports menu alone.
TEST(Keyboard, EachWindowsAccessKeysAreUnique)
{
    DemoDay day;
    EXPECT_EQ(repeatedAccessKeys(day.main.get(), nullptr), QStringList()) << "the finder";
    day.find(QStringLiteral("260312"));
    core::BillingScreen *stay = core::openBillingScreen(core::ScreenKind::InPatient);
    ASSERT_TRUE(stay) << day.prompter.lastText().toStdString();
    auto *in = qobject_cast<inpatient::frmInPatient *>(stay->window());
    EXPECT_EQ(repeatedAccessKeys(day.main.get(), in->tabs()), QStringList()) << "the in-patient screen";
    in->unloadScreen();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    day.find(QStringLiteral("260412B"));
    core::BillingScreen *visit = core::openBillingScreen(core::ScreenKind::OutPatient);
    ASSERT_TRUE(visit) << day.prompter.lastText().toStdString();
    auto *out = qobject_cast<outpatient::frmOutPatient *>(visit->window());
    EXPECT_EQ(repeatedAccessKeys(day.main.get(), out->tabs()), QStringList()) << "the out-patient screen";
}

// An out-patient visit by keys: F3 opens the entry, the slip is typed, Alt+S saves it (not Special
// Procedure), the message is read whole and Enter answers it; after it the keys still work: F3
// opens the entry again and Tab moves on. Ctrl+PgDn and Ctrl+PgUp step through the tabs; Alt+Down
// drops the Summary button's list down.
TEST(Keyboard, AnOutPatientVisitByKeysAlone)
{
    KeyDay day;
    auto *s = day.openByKeys<outpatient::frmOutPatient>(QStringLiteral("260412B"), core::ScreenKind::OutPatient);
    ASSERT_TRUE(s) << day.prompter.lastText().toStdString();
    ASSERT_TRUE(s->isAncestorOf(focused())) << focusName();
    const qint64 lines = day.counter("select count(*) from Billing..tbBillDailyBill where IDNum = '260412B'");

    press(Qt::Key_F3);
    ASSERT_EQ(s->EntryMode, QStringLiteral("UPDATE BILL"));
    QLineEdit *entry = s->box(QStringLiteral("txtRevenueEntry"));
    DemoDay::typeEntry(entry, QStringLiteral("LB"));
    DemoDay::typeEntry(entry, QStringLiteral("LB003"));
    const QString price = s->control<ui::FlexGrid>(QStringLiteral("grdRevenueEntry"))->TextMatrix(1, 5);
    DemoDay::typeEntry(entry, QString());
    DemoDay::typeEntry(entry, price);
    DemoDay::typeEntry(entry, QStringLiteral("1"));
    const auto said = day.prompter.messages.size();
    press(Qt::Key_S, Qt::AltModifier);
    // An access key presses its button as a click shown.
    (void)QTest::qWaitFor([&] { return day.prompter.messages.size() > said; }, 10000);
    testing_support::settle();
    ASSERT_EQ(day.prompter.lastText(), QStringLiteral("Data has been successfully saved!"));
    EXPECT_EQ(day.counter("select count(*) from Billing..tbBillDailyBill where IDNum = '260412B'"), lines + 1);
    EXPECT_EQ(day.prompter.dialogs, QStringList()) << "Special Procedure was not opened";

    // The keys go on after the message.
    (void)QTest::qWaitFor([&] { return s->isAncestorOf(focused()); }, 30000);
    EXPECT_TRUE(s->isAncestorOf(focused())) << "the focus is on " << focusName();
    QWidget *before = focused();
    press(Qt::Key_Tab);
    EXPECT_NE(focused(), before) << "Tab moves on";
    press(Qt::Key_F3);
    EXPECT_EQ(s->EntryMode, QStringLiteral("UPDATE BILL"));
    EXPECT_EQ(s->tabs()->currentIndex(), 2);
    EXPECT_EQ(focused(), entry) << focusName();
    press(Qt::Key_C, Qt::AltModifier);
    (void)QTest::qWaitFor([&] { return s->EntryMode.isEmpty(); }, 10000);
    testing_support::settle();
    EXPECT_EQ(s->EntryMode, QString()) << "Alt+C pressed Cancel";
    EXPECT_EQ(s->tabs()->currentIndex(), 0);
    ASSERT_TRUE(s->isAncestorOf(focused())) << "the focus is on " << focusName();

    // Enter presses the option button Tab reaches.
    for (int i = 0; i < 80 && focused() != s->optionButton(0); ++i)
        press(Qt::Key_Tab);
    ASSERT_EQ(focused(), s->optionButton(0)) << focusName();
    press(Qt::Key_Return);
    EXPECT_EQ(s->EntryMode, QStringLiteral("UPDATE BILL"));
    press(Qt::Key_C, Qt::AltModifier);
    (void)QTest::qWaitFor([&] { return s->EntryMode.isEmpty(); }, 10000);
    testing_support::settle();
    EXPECT_EQ(s->EntryMode, QString());

    // The tabs by keys: the next one the clerk may open, and back.
    press(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(s->tabs()->currentIndex(), 1);
    press(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(s->tabs()->currentIndex(), 0);

    // Summary's list by keys: the focus on the button, Alt+Down, Escape.
    ui::FlatButton *summary = s->statementButton(4);
    summary->setFocus();
    press(Qt::Key_Down, Qt::AltModifier);
    auto *list = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_TRUE(list) << "Alt+Down drops the list down";
    EXPECT_TRUE(testing_support::actionCaptioned(list, QStringLiteral("With Estimated PHIC")));
    press(Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(focused(), summary) << focusName();
    EXPECT_EQ(day.prompter.cut, QStringList());
}

// A bill closed from another station: F3 on the in-patient screen is refused with the whole
// message, and after Enter the keys are the screen's again.
TEST(Keyboard, ARefusalIsReadWholeAndTheKeysComeBack)
{
    KeyDay day;
    db::Connection other(db::EmbeddedBackend::open(day.session.folder(), {}));
    other.execute(db::Statement("update Patient_Data..tbPatient set BillingDate = GetDate(), BillingClerk = 'E1002' where IDNum = '260312'"));
    auto *s = day.openByKeys<inpatient::frmInPatient>(QStringLiteral("260312"), core::ScreenKind::InPatient);
    ASSERT_TRUE(s) << day.prompter.lastText().toStdString();
    ASSERT_TRUE(s->isAncestorOf(focused())) << focusName();
    day.prompter.messages.clear();

    press(Qt::Key_F3);
    ASSERT_FALSE(day.prompter.messages.isEmpty());
    EXPECT_EQ(day.prompter.lastText(), QStringLiteral("The patient's account was already closed (BILLED). Use the RECALL option to adjust transactions."));
    EXPECT_EQ(day.prompter.cut, QStringList());
    EXPECT_TRUE(s->isAncestorOf(focused())) << "the focus is on " << focusName();
    QWidget *before = focused();
    press(Qt::Key_Tab);
    EXPECT_NE(focused(), before);
}

// An in-patient stay from the finder by keys: the number and Enter open the screen, and F3 at once
// opens the entry; in its cell an Alt letter presses its button (Alt+T Compute Discount) or, when no
// shown button answers it (Room Upgrade is hidden for this hospital), is swallowed: neither is typed.
// After Exit the keys are in the finder's search box: another number and Enter open that stay, not
// the last one.
TEST(Keyboard, AStayFromTheFinderByKeysAndBackToTheFinder)
{
    KeyDay day;
    finder::frmLookUp *finder = day.main->lookUp();
    ASSERT_TRUE(testing_support::activate(finder->searchBox()));
    ASSERT_EQ(focused(), finder->searchBox()) << focusName();
    press(Qt::Key_A, Qt::ControlModifier);
    testing_support::typeLine(QStringLiteral("260312"));
    auto screen = [] {
        core::BillingScreen *open = core::openBillingScreen(core::ScreenKind::InPatient);
        return open ? qobject_cast<inpatient::frmInPatient *>(open->window()) : nullptr;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen() != nullptr; }, 10000)) << day.prompter.lastText().toStdString();
    inpatient::frmInPatient *s = screen();

    // As it opens the keys may still be on the screen's frame in the workspace: F3 is the screen's.
    s->parentWidget()->setFocus(Qt::OtherFocusReason);
    press(Qt::Key_F3);
    ASSERT_EQ(s->EntryMode, QStringLiteral("UPDATE BILL")) << "the keys are on " << focusName();
    QLineEdit *entry = s->box(QStringLiteral("txtRevenueEntry"));
    ASSERT_EQ(focused(), entry) << focusName();
    ASSERT_FALSE(s->control<QPushButton>(QStringLiteral("cmdTransfer"))->isVisible());
    press(Qt::Key_U, Qt::AltModifier);
    EXPECT_EQ(entry->text(), QString());
    EXPECT_EQ(day.prompter.dialogs, QStringList());
    // In the discount window's Discount Type, a list one may type into, Alt letters no button
    // answers are not typed either.
    QString typedKind = QStringLiteral("(not shown)");
    day.prompter.onDialog([&](QDialog &d) {
        d.show();
        EXPECT_TRUE(testing_support::activate(&d));
        auto *kind = d.findChild<QComboBox *>(QStringLiteral("cmbDiscount"));
        kind->setFocus();
        const QString before = kind->currentText();
        for (const Qt::Key key : {Qt::Key_Q, Qt::Key_Z, Qt::Key_J})
            press(key, Qt::AltModifier);
        typedKind = kind->currentText() == before ? QString() : kind->currentText();
        return int(QDialog::Rejected);
    });
    press(Qt::Key_T, Qt::AltModifier);
    EXPECT_EQ(day.prompter.dialogs, QStringList{QStringLiteral("frmDiscountComputation")});
    EXPECT_EQ(typedKind, QString()) << "typed into Discount Type";
    EXPECT_EQ(s->control<ui::FlexGrid>(QStringLiteral("grdRevenueEntry"))->TextMatrix(1, 1), QString());
    press(Qt::Key_C, Qt::AltModifier);
    (void)QTest::qWaitFor([&] { return s->EntryMode.isEmpty(); }, 10000);

    testing_support::clickOn(s->optionButton(7));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen() == nullptr; }, 10000));
    (void)QTest::qWaitFor([&] { return focused() == finder->searchBox(); }, 30000);
    ASSERT_EQ(focused(), finder->searchBox()) << focusName();
    testing_support::typeLine(QStringLiteral("260310"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen() != nullptr; }, 10000)) << day.prompter.lastText().toStdString();
    EXPECT_EQ(screen()->box(QStringLiteral("txtIDNum"))->text(), QStringLiteral("260310"));
}

// A viewer shown inside the main window from the out-patient screen: its pages have the keys,
// Escape closes it as it closes the modal viewer, and so does Ctrl+W; either way the screen it was
// opened from is the active window again, with the keys.
TEST(Keyboard, AViewerInsideTheMainWindowClosesByKeysBackToTheScreen)
{
    KeyDay day;
    auto *s = day.openByKeys<outpatient::frmOutPatient>(QStringLiteral("260412B"), core::ScreenKind::OutPatient);
    ASSERT_TRUE(s) << day.prompter.lastText().toStdString();
    auto *area = day.main->findChild<QMdiArea *>();
    QMdiSubWindow *screenWindow = area->activeSubWindow();
    ASSERT_TRUE(screenWindow && screenWindow->widget() == s);
    const QString exported = QDir(day.session.folder()).filePath(QStringLiteral("pending.xlsx"));
    const struct {
        const char *name;
        Qt::KeyboardModifiers modifiers;
        bool export_ = false;  // the report exported first, its message answered
    } ways[] = {{"Escape", Qt::NoModifier}, {"Ctrl+W", Qt::ControlModifier}, {"Escape after an export", Qt::NoModifier, true}};
    for (const auto &way : ways) {
        const Qt::KeyboardModifiers modifiers = way.modifiers;
        const bool escape = modifiers == Qt::NoModifier;
        SCOPED_TRACE(way.name);
        reports::OpenReport(core::g().ReportsPath + QStringLiteral("\\ListofOPDPendingRequests.rpt"),
                            {QStringLiteral("260412B"), QStringLiteral("X"), core::g().Company, core::g().Address1});
        reports::ShowReport(false, QStringLiteral("List of OPD Pending Requests"), false, false);
        QMdiSubWindow *viewer = area->activeSubWindow();
        ASSERT_TRUE(viewer && viewer != screenWindow);
        ASSERT_TRUE(testing_support::activate(viewer));
        ASSERT_TRUE(viewer->isAncestorOf(focused())) << focusName();
        EXPECT_EQ(focused()->objectName(), QStringLiteral("scrPages"));
        if (way.export_) {
            // More, then the spreadsheet export; its message is answered by Enter in the real box.
            press(Qt::Key_M, Qt::AltModifier);
            auto *excel = viewer->findChild<QToolButton *>(QStringLiteral("imgExcel"));
            ASSERT_TRUE(excel && excel->isVisible());
            day.prompter.onDialog([&](QDialog &d) {
                static_cast<QFileDialog &>(d).selectFile(exported);
                return int(QDialog::Accepted);
            });
            testing_support::clickOn(excel);
            ASSERT_TRUE(QFileInfo::exists(exported)) << day.prompter.lastText().toStdString();
            ASSERT_EQ(day.prompter.lastText(), QStringLiteral("Report was successfully exported to ") + QDir::toNativeSeparators(exported));
            (void)QTest::qWaitFor([&] { return viewer->isAncestorOf(focused()); }, 30000);
            ASSERT_TRUE(viewer->isAncestorOf(focused())) << "the keys are back in the viewer, not on " << focusName();
        }
        const QPointer<QMdiSubWindow> gone = viewer;
        press(escape ? Qt::Key_Escape : Qt::Key_W, modifiers);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(!gone || !gone->isVisible()) << "the viewer is closed";
        EXPECT_EQ(area->activeSubWindow(), screenWindow);
        (void)QTest::qWaitFor([&] { return s->isAncestorOf(focused()); }, 30000);
        EXPECT_TRUE(s->isAncestorOf(focused())) << focusName();
    }
}


namespace {

// The text a box shows as typed into: a line edit's (an editable list's or a number box's own line),
// a text box's of several lines; nothing for a box that takes no typing.
std::optional<QString> typedTextOf(QWidget *w)
{
    if (!w)
        return std::nullopt;
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return combo->isEditable() && combo->isEnabled() ? std::optional(combo->currentText()) : std::nullopt;
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(w))
        return spin->isReadOnly() ? std::nullopt : std::optional(spin->text());
    if (auto *line = qobject_cast<QLineEdit *>(w)) {
        if (auto *combo = qobject_cast<QComboBox *>(line->parentWidget()))
            return typedTextOf(combo);
        return line->isReadOnly() ? std::nullopt : std::optional(line->text());
    }
    if (auto *plain = qobject_cast<QPlainTextEdit *>(w))
        return plain->isReadOnly() ? std::nullopt : std::optional(plain->toPlainText());
    if (auto *rich = qobject_cast<QTextEdit *>(w))
        return rich->isReadOnly() ? std::nullopt : std::optional(rich->toPlainText());
    return std::nullopt;
}

// Whether the clerk's keys set the control: a box he types into, a list to pick from (an editable
// list's text read back as a box's), a grid he types into, a check or option box.
bool takesTheClerksKeys(QWidget *w)
{
    auto *line = qobject_cast<QLineEdit *>(w);
    auto *inList = line ? qobject_cast<QComboBox *>(line->parentWidget()) : nullptr;
    return typedTextOf(w) || (qobject_cast<QComboBox *>(w) && w->isEnabled()) || inList || qobject_cast<QAbstractItemView *>(w)
           || qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w);
}

// Whether a window shows a box the clerk can type into.
bool hasBoxToFill(QWidget &window)
{
    for (QWidget *w : window.findChildren<QWidget *>())
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && typedTextOf(w))
            return true;
    return false;
}

} // namespace

// Every window the program registers, opened over a stay as its screen opens it: the clerk types at
// once, and each key lands in the box he fills first, which has the focus as the window shows.
TEST(Keyboard, EveryWindowTakesTheKeysTypedAsItShows)
{
    DemoDay day;
    day.find(QStringLiteral("260312"));
    ASSERT_TRUE(core::openBillingScreen(core::ScreenKind::InPatient)) << day.prompter.lastText().toStdString();
    const QString hospNum = day.db().execute(db::Statement("select HospNum from Patient_Data..tbPatient where IDNum = '260312'")).value(0).toString();
    // The stay's facts a window declares, by the names its openers give them.
    const QHash<QString, QString> stay{{QStringLiteral("idnum"), QStringLiteral("260312")},
                                       {QStringLiteral("admissionnumber"), QStringLiteral("260312")},
                                       {QStringLiteral("admnum"), QStringLiteral("260312")},
                                       {QStringLiteral("hospnum"), hospNum}};
    const QString typed = QStringLiteral("12");
    QStringList tried, untitled;
    for (const QString &name : core::registeredDialogs()) {
        SCOPED_TRACE(name.toStdString());
        // Each window opened over the screen the clerk works in.
        ASSERT_TRUE(testing_support::activate(day.main.get()));
        // What the window shows and where the keys went, read as it shows.
        auto typeAtOnce = [&](QWidget &window) {
            if (window.isVisible()) {
                QWidget *frame = window.isWindow() ? &window : window.parentWidget();
                if (frame && frame->windowTitle().trimmed().isEmpty())
                    untitled << name;
            }
            // The master file opens on its Cancel button: it is opened to be read.
            if (!window.isVisible() || !hasBoxToFill(window) || name == QLatin1String("frmmasterfileregistration"))
                return;
            tried << name;
            // A window of its own (not a prompt over the screen) has the keys once the window system
            // makes it the active one.
            if (window.isWindow() && !window.isModal()) {
                ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            }
            testing_support::typeKeys(typed);
            QWidget *box = testing_support::focused();
            ASSERT_TRUE(box && window.isAncestorOf(box)) << "the keys went to " << testing_support::focusName();
            ASSERT_TRUE(takesTheClerksKeys(box)) << "the focus is on " << testing_support::focusName() << ", a control that takes no keys";
            // A box typed into shows every key; a list, a grid or a check box takes them its own way.
            auto *line = qobject_cast<QLineEdit *>(box);
            const bool list = qobject_cast<QComboBox *>(box) || (line && qobject_cast<QComboBox *>(line->parentWidget()));
            if (const std::optional<QString> text = typedTextOf(box); text && !list) {
                EXPECT_TRUE(text->contains(typed)) << testing_support::focusName() << " holds \"" << text->toStdString() << '"';
            }
        };
        day.prompter.messages.clear();
        day.prompter.onDialog([&](QDialog &d) {
            for (int i = d.metaObject()->propertyOffset(); i < d.metaObject()->propertyCount(); ++i) {
                const QString property = QString::fromLatin1(d.metaObject()->property(i).name());
                if (stay.contains(property.toLower()))
                    d.setProperty(d.metaObject()->property(i).name(), stay.value(property.toLower()));
            }
            // Shown as the dialog shows itself, modal over the screen.
            d.setWindowModality(Qt::ApplicationModal);
            d.show();
            typeAtOnce(d);
            return int(QDialog::Rejected);
        });
        // A dialog is shown modally (the handler above takes it); any other window opens without
        // waiting, on the workspace or as a window of its own.
        if (!core::openDialog(name).opened || day.prompter.dropDialogHandlers() == 0)
            continue;
        core::openDialog(name, {}, core::OpenMode::Modeless);
        if (QWidget *window = core::openWindow(name)) {
            typeAtOnce(*window);
            window->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    EXPECT_FALSE(tried.isEmpty());
    EXPECT_EQ(untitled, QStringList()) << "windows shown without a title";
}

// Every entry of the main window's Reports menu chosen: each window it shows on the way (a date
// window, a list, the report's viewer, on the workspace or over it) has a title.
TEST(Keyboard, EveryReportEntrysWindowsHaveATitle)
{
    DemoDay day;
    QList<QAction *> entries;
    std::function<void(QMenu *)> collect = [&](QMenu *menu) {
        for (QAction *a : menu->actions()) {
            if (a->menu())
                collect(a->menu());
            else if (!a->isSeparator() && a->isVisible() && !a->objectName().isEmpty())
                entries << a;
        }
    };
    QAction *reports = day.main->menuEntry(QStringLiteral("mnuReports"));
    ASSERT_TRUE(reports && reports->menu());
    collect(reports->menu());
    QStringList untitled, shown;
    auto check = [&](const QString &entry, QWidget &w) {
        shown << w.objectName();
        if (w.windowTitle().trimmed().isEmpty())
            untitled << entry + QLatin1Char(':') + w.objectName();
    };
    auto *area = day.main->findChild<QMdiArea *>();
    for (QAction *a : std::as_const(entries)) {
        SCOPED_TRACE(a->objectName().toStdString());
        const QString entry = a->objectName();
        for (int i = 0; i < 4; ++i)
            day.prompter.onDialog([&, entry](QDialog &d) {
                d.setWindowModality(Qt::ApplicationModal);
                d.show();
                check(entry, d);
                return int(QDialog::Rejected);
            });
        const QList<QMdiSubWindow *> before = area ? area->subWindowList() : QList<QMdiSubWindow *>();
        a->trigger();
        day.prompter.dropDialogHandlers();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != day.main.get() && !qobject_cast<QMenu *>(w) && !w->inherits("QTipLabel")) {
                check(entry, *w);
                w->close();
            }
        for (QMdiSubWindow *sub : area ? area->subWindowList() : QList<QMdiSubWindow *>())
            if (!before.contains(sub)) {
                check(entry, *sub);
                sub->close();
            }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_GT(entries.size(), 20);
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_EQ(untitled, QStringList()) << "windows shown without a title";
}

// The auditor's password typed through the X server as its prompt opens: its first keys before the
// window system has the prompt shown (they go to the screen under it), the rest the moment it shows,
// before it is the active window. Every key reaches the prompt's box, in order, none the screen, and
// the password opens the confirmation tab.
TEST(Keyboard, APromptTakesTheKeysTheWindowSystemSendsAsItShows)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "keys typed through the X server need an X display (QT_QPA_PLATFORM=xcb)";
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xdotool.isEmpty())
        GTEST_SKIP() << "xdotool, which types through the X server, is not installed (apt-get install xdotool)";
    // A hospital whose stays have the confirmation tab.
    DemoDay day(QStringLiteral("admin"), QStringLiteral("VELK"));
    day.find(QStringLiteral("260302"));
    core::BillingScreen *open = core::openBillingScreen(core::ScreenKind::InPatient);
    ASSERT_TRUE(open) << day.prompter.lastText().toStdString();
    auto *s = qobject_cast<inpatient::frmInPatient *>(open->window());
    ASSERT_TRUE(s);
    ASSERT_TRUE(testing_support::activate(s));
    // The texts of every box of the main window, the screen's among them (not the prompt's).
    auto boxTexts = [&day] {
        QStringList texts;
        for (QWidget *w : day.main->findChildren<QWidget *>())
            if (const std::optional<QString> text = typedTextOf(w); text && w->window() == day.main.get())
                texts << w->objectName() + QLatin1Char('=') + *text;
        return texts;
    };
    // Keys typed through the X server into the window it has focused; the tool waits for the
    // server to take them before it ends.
    auto typeThroughTheServer = [&xdotool](const QString &text) {
        QProcess keys;
        keys.start(xdotool, {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("0"), text});
        EXPECT_TRUE(keys.waitForFinished(60000) && keys.exitStatus() == QProcess::NormalExit && keys.exitCode() == 0)
            << "xdotool: " << keys.readAllStandardError().toStdString();
    };
    const QString password = QStringLiteral("AUDIT2026");
    QString typed = QStringLiteral("(no prompt)");
    day.prompter.onDialog([&](QDialog &d) {
        auto *box = d.findChild<QLineEdit *>(QStringLiteral("txtPassword"));
        EXPECT_TRUE(box);
        if (!box)
            return int(QDialog::Rejected);
        const QStringList before = boxTexts();
        // Shown as the program shows it (modal, over the whole program); the event loop does not
        // run until the keys are typed: the prompt is not the active window.
        typeThroughTheServer(password.left(5));
        d.setWindowModality(Qt::ApplicationModal);
        d.show();
        typeThroughTheServer(password.mid(5));
        (void)QTest::qWaitFor([&] { return box->text() == password; }, 10000);
        typed = box->text();
        EXPECT_EQ(boxTexts(), before) << "keys landed in the main window";
        testing_support::press(Qt::Key_Return);
        return d.result();
    });
    testing_support::clickTab(s->tabs(), 6);
    EXPECT_EQ(typed, password);
    EXPECT_EQ(s->tabs()->currentIndex(), 6) << day.prompter.lastText().toStdString();
}


namespace {

// Keys typed through the X server while the program runs, without waiting: the tool goes on
// typing as the windows open and close, as a clerk or a barcode reader does.
struct ServerKeys {
    QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    QProcess typing;

    // The reason the keys cannot be typed here; empty when they can.
    QString missing() const
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return QStringLiteral("keys typed through the X server need an X display (QT_QPA_PLATFORM=xcb)");
        if (xdotool.isEmpty())
            return QStringLiteral("xdotool, which types through the X server, is not installed (apt-get install xdotool)");
        return QString();
    }
    // One burst of keys, each a key name of xdotool's or a character (a capital typed with Shift
    // held), typed as fast as the X server takes them.
    void burst(const QStringList &typed)
    {
        QStringList args{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("0")};
        for (const QString &k : typed)
            args << (k.size() > 1 ? k : k.at(0).isUpper() ? QStringLiteral("shift+") + k.toLower() : k);
        typing.start(xdotool, args);
        EXPECT_TRUE(typing.waitForStarted(30000));
    }
    ::testing::AssertionResult typed()
    {
        if (typing.state() != QProcess::NotRunning
            && !QTest::qWaitFor([this] { return typing.state() == QProcess::NotRunning; }, 60000))
            return ::testing::AssertionFailure() << "xdotool did not end";
        if (typing.exitStatus() != QProcess::NormalExit || typing.exitCode() != 0)
            return ::testing::AssertionFailure() << "xdotool: " << typing.readAllStandardError().toStdString();
        return ::testing::AssertionSuccess();
    }
};

// The characters of a text, one key each.
QStringList keysOf(const char *text)
{
    QStringList keys;
    for (const QChar c : QString::fromLatin1(text))
        keys << QString(c);
    return keys;
}

} // namespace

// One burst through the X server with the program running: the keys before a prompt, the key that
// opens it, the keys for it, the key that closes it (Enter, or Escape) and the keys after it, the
// capitals typed with Shift. Every key lands in the window whose turn it is: the prompt takes only
// its own keys, the box after it the keys typed after its closing key; none is lost.
TEST(Keyboard, KeysTypedAheadLandInTheWindowThatHasTheFocusAtTheirTurn)
{
    ServerKeys keys;
    if (const QString why = keys.missing(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    QWidget window;
    window.setObjectName(QStringLiteral("window"));
    auto *column = new QVBoxLayout(&window);
    auto *before = new QLineEdit(&window);
    auto *after = new QLineEdit(&window);
    before->setObjectName(QStringLiteral("before"));
    after->setObjectName(QStringLiteral("after"));
    column->addWidget(before);
    column->addWidget(after);
    QDialog prompt(&window);
    prompt.setObjectName(QStringLiteral("prompt"));
    prompt.setWindowTitle(QStringLiteral("Prompt"));
    auto *box = new QLineEdit(&prompt);
    box->setObjectName(QStringLiteral("box"));
    (new QVBoxLayout(&prompt))->addWidget(box);
    QStringList inPrompt;
    // Enter in the first box opens the prompt, as a screen opens a list; Enter in the prompt takes
    // what was typed, Escape cancels it; then the clerk is in the second box.
    struct Keys : QObject {
        std::function<bool(QObject *, QKeyEvent *)> onKey;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            return event->type() == QEvent::KeyPress && onKey(watched, static_cast<QKeyEvent *>(event));
        }
    } filter;
    filter.onKey = [&](QObject *watched, QKeyEvent *key) {
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (watched == before && enter) {
            box->clear();
            box->setFocus();
            prompt.setWindowModality(Qt::ApplicationModal);
            // Keys lost would leave the prompt open: it is closed then, for the test to fail.
            QTimer lost;
            lost.setSingleShot(true);
            QObject::connect(&lost, &QTimer::timeout, &prompt, &QDialog::reject);
            lost.start(30000);
            // Shown as the program shows its prompts, the focus given back to the window after.
            ui::windowPrompter().modal(prompt);
            inPrompt << box->text();
            after->setFocus();
            return true;
        }
        if (watched == box && enter) {
            prompt.accept();
            return true;
        }
        return false;
    };
    before->installEventFilter(&filter);
    box->installEventFilter(&filter);
    window.show();
    ASSERT_TRUE(testing_support::activate(&window));

    struct Case {
        const char *before, *inPrompt, *closing, *after;
    };
    const Case cases[] = {
        {"ab", "Lb003", "Return", "Cd"}, {"AB", "LB003", "Escape", "XyZ"}, {"", "12345678ABCD", "Return", "q"},
        {"x", "", "Escape", "PH001"},    {"LB", "LB003", "Return", "D200"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.before) + " Return " + c.inPrompt + " " + c.closing + " " + c.after);
        before->clear();
        after->clear();
        inPrompt.clear();
        before->setFocus();
        ASSERT_TRUE(testing_support::focusIn(before));
        keys.burst(keysOf(c.before) + QStringList(QStringLiteral("Return")) + keysOf(c.inPrompt) + QStringList(QString::fromLatin1(c.closing))
                   + keysOf(c.after));
        ASSERT_TRUE(keys.typed());
        const QString expected = QString::fromLatin1(c.after);
        (void)QTest::qWaitFor([&] { return !inPrompt.isEmpty() && after->text() == expected; }, 20000);
        EXPECT_EQ(before->text(), QString::fromLatin1(c.before));
        EXPECT_EQ(inPrompt, QStringList(QString::fromLatin1(c.inPrompt)));
        EXPECT_EQ(after->text(), expected);
        EXPECT_FALSE(prompt.isVisible());
    }
}

// Adjust Bill by keys in one burst through the X server, the capitals typed with Shift: F4, the
// department LB and Enter open the Posted Charges list (LB001, LB002), LB002 finds its line there
// and Enter puts that line (not the first) on the row.
TEST(Keyboard, APostedLineTypedInCapitalsWithTheListsOpeningKeyIsTheOneReversed)
{
    ServerKeys keys;
    if (const QString why = keys.missing(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    KeyDay day;
    auto *s = day.openByKeys<inpatient::frmInPatient>(QStringLiteral("260312"), core::ScreenKind::InPatient);
    ASSERT_TRUE(s) << day.prompter.lastText().toStdString();
    ASSERT_TRUE(testing_support::activate(s));
    ASSERT_TRUE(s->isAncestorOf(focused())) << focusName();
    QStringList lists;
    day.prompter.onDialog([&](QDialog &d) {
        lists << d.objectName();
        return ui::windowPrompter().modal(d);
    });
    auto *grid = s->control<ui::FlexGrid>(QStringLiteral("grdRevenueEntry"));
    keys.burst(QStringList{QStringLiteral("F4")} + keysOf("LB") + QStringList{QStringLiteral("Return")} + keysOf("LB002")
               + QStringList{QStringLiteral("Return")});
    ASSERT_TRUE(keys.typed());
    (void)QTest::qWaitFor([&] { return !grid->TextMatrix(1, 2).isEmpty() && !QApplication::activeModalWidget(); }, 30000);
    EXPECT_EQ(s->EntryMode, QStringLiteral("ADJUST BILL"));
    EXPECT_EQ(lists, QStringList(QStringLiteral("frmChargeSearcher")));
    EXPECT_EQ(QStringList({grid->TextMatrix(1, 1), grid->TextMatrix(1, 2)}), QStringList({"LB", "LB002"}));
    EXPECT_EQ(grid->TextMatrix(1, 7), QStringLiteral("190.00"));
}

namespace {

// While it lives the program's own windows show every message and list, as on a clerk's screen;
// the modal windows shown are listed by name as they show, those named closed once active (a timer
// sees them from inside their own event loops). Windows still open when the keys were lost are
// closed after 30 s, for the test to fail rather than wait.
struct ProgramsOwnWindows : QObject {
    ui::Prompter &scripted;
    QStringList closeOnSight;
    QStringList opened;
    QTimer watch, lost;

    explicit ProgramsOwnWindows(ui::Prompter &p, QStringList close = {}) : scripted(p), closeOnSight(std::move(close))
    {
        ui::setPrompter(nullptr);
        qApp->installEventFilter(this);
        QObject::connect(&watch, &QTimer::timeout, [this] {
            QWidget *w = QApplication::activeModalWidget();
            if (w && w->isActiveWindow() && closeOnSight.contains(w->objectName()))
                closeModals();
        });
        watch.start(10);
        lost.setSingleShot(true);
        QObject::connect(&lost, &QTimer::timeout, [] { closeModals(); });
        lost.start(30000);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (auto *w = qobject_cast<QWidget *>(watched); w && event->type() == QEvent::Show && w->isWindow() && w->isModal())
            opened << w->objectName();
        return false;
    }
    ~ProgramsOwnWindows() override
    {
        qApp->removeEventFilter(this);
        watch.stop();
        lost.stop();
        closeModals();
        ui::setPrompter(&scripted);
    }
    static void closeModals()
    {
        for (int i = 0; i < 10 && QApplication::activeModalWidget(); ++i) {
            QWidget *w = QApplication::activeModalWidget();
            if (auto *d = qobject_cast<QDialog *>(w))
                d->reject();
            else
                w->close();
            QCoreApplication::processEvents();
        }
    }
};

} // namespace

// The roads on which keys were lost, each typed as one burst through the X server while the program
// runs, the key that opens a window and the keys after it at once, capitals with Shift: Alt+W Enter
// and the User Logs password; at an MD row's Doc. Num the bill's letters, Enter to its list, Enter
// Enter to pick it, Enter to keep its amount; Enter Escape at Req. Doc. and the next row; the Posted
// Charges list found by LB003 typed in capitals; Alt+Down on the Reports option. Each window opens
// once and every key lands where its turn puts it.
TEST(Keyboard, TheRoadsOnWhichKeysWereLostTypedInOneBurst)
{
    ServerKeys keys;
    if (const QString why = keys.missing(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    KeyDay day;
    const QString password = QStringLiteral("UserLogs2026");
    const QString salt = QStringLiteral("a1b2c3d4e5f60718293a4b5c6d7e8f90");
    day.db().execute(db::Statement("update Patient_Data..tbHospitalInfo set OPDPassword = ?")
                         .arg(QStringLiteral("pbkdf2-sha256$1000$%1$%2").arg(salt, companions::PasswordHash(password, salt, 1000))));
    auto messagesShown = [&day] {
        QStringList texts;
        for (const ui::Message &m : day.prompter.messages)
            texts << m.text;
        return texts;
    };

    // Alt+W Enter: User Logs' password prompt, typed into with the keys that open it.
    {
        SCOPED_TRACE("Alt+W Enter, the password, Enter");
        QLineEdit *search = day.main->lookUp()->searchBox();
        search->setFocus();
        ASSERT_TRUE(testing_support::focusIn(search));
        const QString before = search->text();
        ProgramsOwnWindows windows(day.prompter, {QStringLiteral("frmUserLogs")});
        keys.burst(QStringList{QStringLiteral("alt+w"), QStringLiteral("Return")} + keysOf("UserLogs2026") + QStringList{QStringLiteral("Return")});
        ASSERT_TRUE(keys.typed());
        (void)QTest::qWaitFor([&] { return windows.opened.contains(QStringLiteral("frmUserLogs")) && !QApplication::activeModalWidget(); }, 40000);
        EXPECT_EQ(windows.opened, QStringList({"frmPassEntry", "frmUserLogs"}));
        EXPECT_EQ(search->text(), before);
    }

    auto *s = day.openByKeys<inpatient::frmInPatient>(QStringLiteral("260312"), core::ScreenKind::InPatient);
    ASSERT_TRUE(s) << day.prompter.lastText().toStdString();
    ASSERT_TRUE(testing_support::activate(s));
    auto *grid = s->control<ui::FlexGrid>(QStringLiteral("grdRevenueEntry"));
    QLineEdit *entry = s->box(QStringLiteral("txtRevenueEntry"));
    auto cell = [grid](int row, int col) { return grid->TextMatrix(row, col); };
    auto cursor = [grid] { return testing_support::cursorOf(grid); };
    press(Qt::Key_F3);
    ASSERT_EQ(s->EntryMode, QStringLiteral("UPDATE BILL"));
    ASSERT_TRUE(testing_support::focusIn(entry));

    // An MD row to its Doc. Num; then ADM, Enter (the doctor's bills), Enter Enter (the list, the
    // bill picked), Enter (its amount kept): at Req. Doc.
    {
        SCOPED_TRACE("ADM Enter Enter Enter Enter at an MD row's Doc. Num");
        DemoDay::typeEntry(entry, QStringLiteral("MD"));
        DemoDay::typeEntry(entry, QStringLiteral("1012"));
        ASSERT_EQ(cursor(), QPoint(1, 3));
        ProgramsOwnWindows windows(day.prompter);
        keys.burst(keysOf("ADM") + QStringList(4, QStringLiteral("Return")));
        ASSERT_TRUE(keys.typed());
        (void)QTest::qWaitFor([&] { return cursor() == QPoint(1, 15) && !QApplication::activeModalWidget(); }, 40000);
        EXPECT_EQ(windows.opened, QStringList(QStringLiteral("frmLookupDocBill")));
        EXPECT_EQ(QStringList({cell(1, 1), cell(1, 2), cell(1, 3), cell(1, 7)}), QStringList({"MD", "1012", "34", "5,000.00"}));
        EXPECT_EQ(cursor(), QPoint(1, 15));
        EXPECT_EQ(entry->text(), QString());
    }

    // Enter (the doctors' list) and Escape at Req. Doc., and the next row's department and item.
    {
        SCOPED_TRACE("Enter Escape at Req. Doc., the next row");
        ProgramsOwnWindows windows(day.prompter);
        keys.burst(QStringList{QStringLiteral("Return"), QStringLiteral("Escape")} + keysOf("LB") + QStringList{QStringLiteral("Return")} + keysOf("LB003")
                   + QStringList{QStringLiteral("Return")});
        ASSERT_TRUE(keys.typed());
        (void)QTest::qWaitFor([&] { return !cell(2, 2).isEmpty() && !QApplication::activeModalWidget(); }, 40000);
        EXPECT_EQ(windows.opened, QStringList(QStringLiteral("frmSearch")));
        EXPECT_EQ(cell(1, 15), QString());
        EXPECT_EQ(QStringList({cell(2, 1), cell(2, 2), cell(2, 4)}), QStringList({"LB", "LB003", "FASTING BLOOD SUGAR"}));
        EXPECT_EQ(cursor(), QPoint(2, 3));
    }
    ASSERT_TRUE(testing_support::focusIn(entry));
    DemoDay::typeEntry(entry, QString());
    DemoDay::typeEntry(entry, cell(2, 5));
    DemoDay::typeEntry(entry, QStringLiteral("1"));
    EXPECT_EQ(messagesShown(), QStringList()) << "said on the way";
    testing_support::clickOn(s->control<QPushButton>(QStringLiteral("cmdUpdateBill")));
    ASSERT_EQ(day.prompter.lastText(), QStringLiteral("Data has been successfully saved!"));

    // Adjust Bill: F4, LB, Enter (the Posted Charges list), LB003 in capitals, Enter.
    {
        SCOPED_TRACE("F4 LB Enter LB003 Enter");
        ASSERT_TRUE(testing_support::activate(s));
        ProgramsOwnWindows windows(day.prompter);
        keys.burst(QStringList{QStringLiteral("F4")} + keysOf("LB") + QStringList{QStringLiteral("Return")} + keysOf("LB003")
                   + QStringList{QStringLiteral("Return")});
        ASSERT_TRUE(keys.typed());
        (void)QTest::qWaitFor([&] { return !cell(1, 2).isEmpty() && !QApplication::activeModalWidget(); }, 30000);
        EXPECT_EQ(s->EntryMode, QStringLiteral("ADJUST BILL"));
        EXPECT_EQ(windows.opened, QStringList(QStringLiteral("frmChargeSearcher")));
        EXPECT_EQ(QStringList({cell(1, 1), cell(1, 2), cell(1, 4)}), QStringList({"LB", "LB003", "FASTING BLOOD SUGAR"}));
    }

    // Alt+Down on the Reports option drops its list down.
    {
        SCOPED_TRACE("Alt+Down on the Reports option");
        s->optionButton(5)->setFocus();
        ASSERT_TRUE(testing_support::focusIn(s->optionButton(5)));
        keys.burst({QStringLiteral("alt+Down")});
        ASSERT_TRUE(keys.typed());
        EXPECT_TRUE(QTest::qWaitFor([] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()) != nullptr; }, 20000))
            << "the focus is on " << focusName();
        if (QWidget *list = QApplication::activePopupWidget())
            list->close();
    }
}

// Windows a clerk leaves by keys alone: a report's date window (the Account Status Report's and the
// List of Admissions by Company among them) has a title and takes its date with one Enter, the
// package window closes with Escape, and Tab leaves the deposits list's grid for the next control.
TEST(Keyboard, DateWindowsPackageAndDepositsAnswerTheKeys)
{
    DemoDay day;
    // One Enter in the date box takes the dates shown.
    const std::pair<const char *, const char *> windows[] = {{"frmReportDateEntry", ""},     {"frmReportDate", ""},
                                                              {"frmSelectDateRange", ""},     {"frmAccountStatusReport", ""},
                                                              {"frmAging", "List of Admissions"}};
    for (const auto &[name, reportType] : windows) {
        SCOPED_TRACE(name);
        int shown = 0;
        bool closedByOneEnter = false;
        std::string focus;
        day.prompter.onDialog([&](QDialog &d) {
            d.setWindowModality(Qt::ApplicationModal);
            d.show();
            ++shown;
            const qsizetype opened = day.prompter.dialogs.size();
            testing_support::press(Qt::Key_Return);
            // Taken: the window closed with the dates, or it showed its report (the list of admissions).
            closedByOneEnter = d.isHidden() || d.result() == QDialog::Accepted || day.prompter.dialogs.size() > opened;
            focus = focusName();
            EXPECT_FALSE(d.windowTitle().trimmed().isEmpty()) << "the window has no title";
            return d.result();
        });
        core::DialogProperties properties;
        if (*reportType)
            properties.append({QStringLiteral("ReportType"), QString::fromLatin1(reportType)});
        core::openDialog(QString::fromLatin1(name), properties);
        EXPECT_EQ(shown, 1);
        EXPECT_TRUE(closedByOneEnter) << "the focus is on " << focus << "; said: " << day.prompter.lastText().toStdString();
    }
    day.prompter.dropDialogHandlers();

    day.find(QStringLiteral("260305"));
    core::BillingScreen *open = core::openBillingScreen(core::ScreenKind::InPatient);
    ASSERT_TRUE(open) << day.prompter.lastText().toStdString();
    auto *s = qobject_cast<inpatient::frmInPatient *>(open->window());
    testing_support::clickOn(s->optionButton(0));
    testing_support::clickOn(s->findChild<QPushButton *>(QStringLiteral("cmdPackage")));
    QPointer<QWidget> package = core::openWindow(QStringLiteral("frmPackageEntry"));
    ASSERT_TRUE(package) << day.prompter.lastText().toStdString();
    ASSERT_TRUE(testing_support::activate(package));
    ASSERT_TRUE(package->isAncestorOf(focused())) << focusName();
    press(Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!package || !package->isVisible()) << "the package window is still open";

    // The Reports option drops its list down with Alt+Down; Escape closes it.
    ASSERT_TRUE(testing_support::activate(s));
    s->optionButton(5)->setFocus();
    press(Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(qobject_cast<QMenu *>(QApplication::activePopupWidget())) << "Alt+Down drops the Reports list down; the focus is on " << focusName();
    if (QApplication::activePopupWidget())
        press(Qt::Key_Escape);

    day.prompter.onDialog([&](QDialog &d) {
        auto &list = dynamic_cast<accounts::frmShowAllocation &>(d);
        list.show();
        EXPECT_TRUE(testing_support::activate(&list));
        DemoDay::findRemittanceAndPatient(list, QStringLiteral("0045301"), QStringLiteral("100229"), QStringLiteral("260305"), true);
        testing_support::clickCell(list.lvwPatients, 0, 0);
        EXPECT_EQ(focused(), list.lvwPatients) << focusName();
        press(Qt::Key_Tab);
        EXPECT_NE(focused(), list.lvwPatients) << "Tab stayed in the grid";
        EXPECT_TRUE(list.isAncestorOf(focused())) << focusName();
        return int(QDialog::Rejected);
    });
    day.chooseInMenuBar(QStringLiteral("Deposit Allocation"), QStringLiteral("Allocation of Deposit"));
}

} // namespace keyboard_scenario
