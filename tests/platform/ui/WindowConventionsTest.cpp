#include "platform/companions/clsCurrentUser.h"
#include "platform/db/DbError.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/KeyPreview.h"
#include "support/Clerk.h"
#include "support/ScriptedPrompter.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using testing_support::ScriptedPrompter;

TEST(MessageBox, UntitledMessagesCarryTheProgramTitle)
{
    ScriptedPrompter prompter;
    ui::setProgramTitle(QStringLiteral("BILLING"));
    prompter.answer(ui::Answer::No);
    EXPECT_EQ(ui::msgBox(QStringLiteral("Proceed?"), ui::Buttons::YesNo, ui::Icon::Question), ui::Answer::No);
    ui::msgBox(QStringLiteral("Saved"), ui::Icon::Information, QStringLiteral("Message"));
    ASSERT_EQ(prompter.messages.size(), 2);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("BILLING"));
    EXPECT_EQ(prompter.messages[0].icon, ui::Icon::Question);
    EXPECT_EQ(prompter.messages[1].title, QStringLiteral("Message"));
}

// Every message, short or long, one line or several, a question or a notice, a refusal or a
// failure shown by the event guard, is shown whole on the real message box: wrapped at its blanks,
// as tall as it needs, within the screen, whether a window manager sizes it or not.
TEST(MessageBox, EveryMessageIsShownWhole)
{
    QWidget owner;
    owner.resize(400, 300);
    ASSERT_TRUE(testing_support::activate(&owner));
    ScriptedPrompter clerk;
    clerk.showMessages();
    struct Case {
        QString text;
        ui::Buttons buttons;
    };
    const QString folder = QStringLiteral("/home/clerk/.local/share/billing-station/databases");
    const Case cases[] = {
        {QStringLiteral("Invalid user"), ui::Buttons::OK},
        {QStringLiteral("Data has been successfully saved!"), ui::Buttons::OK},
        {QStringLiteral("Please click <Update Bill> or <Adjust Bill> button to activate the menu!"), ui::Buttons::OK},
        {QStringLiteral("The patient's account was already closed (BILLED). Use the RECALL option to adjust transactions."), ui::Buttons::OK},
        {QStringLiteral("Patient has a PENDING REQUEST!.\nPlease follow up the ER Department to clear the patient."), ui::Buttons::OK},
        {QStringLiteral("Do you want to close the patient's account? The bill can no longer be adjusted once it is closed."), ui::Buttons::YesNo},
        // The first start's message, with the commands to type under the whole folder.
        {companions::noLoginUserMessage(QStringLiteral("embedded:") + folder), ui::Buttons::OK},
        {QStringLiteral("The statement could not be printed because the printer did not answer. ").repeated(8), ui::Buttons::RetryCancel},
    };
    for (const Case &c : cases)
        ui::msgBox(c.text, c.buttons, ui::Icon::Information);
    // A failure caught by the event guard: the disk-full message of a save at login.
    ui::guard([] { throw db::DbError(QStringLiteral("The disk that holds the database is full. Nothing was saved; free some space on it and try again.")); });
    EXPECT_EQ(clerk.messages.size(), std::size(cases) + 1);
    EXPECT_EQ(clerk.cut, QStringList());
}

// The clerk answers a real message box by keys: Enter presses the focused button (the default one
// at first), Tab moves to the next, Alt+N presses No, Escape gives the cancelling answer; after it
// the focus is back in the box the clerk was typing in.
TEST(MessageBox, AnsweredByKeysAndTheFocusComesBack)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *first = new QLineEdit(&window);
    auto *second = new QLineEdit(&window);
    layout->addWidget(first);
    layout->addWidget(second);
    window.show();
    ASSERT_TRUE(testing_support::activate(&window));
    second->setFocus();

    // The keys typed once the box is the active window.
    auto answerWith = [](std::function<void()> keys) {
        auto *watch = new QTimer;
        QObject::connect(watch, &QTimer::timeout, [watch, keys] {
            auto *box = qobject_cast<ui::MessageDialog *>(QApplication::activeModalWidget());
            if (!box || !box->isActiveWindow())
                return;
            watch->stop();
            watch->deleteLater();
            keys();
        });
        watch->start(10);
    };
    const auto question = ui::Buttons::YesNoCancel;
    answerWith([] { testing_support::press(Qt::Key_Return); });
    EXPECT_EQ(ui::msgBox(QStringLiteral("Save?"), question, ui::Icon::Question), ui::Answer::Yes);
    answerWith([] { testing_support::press(Qt::Key_Tab); testing_support::press(Qt::Key_Enter, Qt::KeypadModifier); });
    EXPECT_EQ(ui::msgBox(QStringLiteral("Save?"), question, ui::Icon::Question), ui::Answer::No);
    answerWith([] { testing_support::press(Qt::Key_N, Qt::AltModifier); });
    EXPECT_EQ(ui::msgBox(QStringLiteral("Save?"), question, ui::Icon::Question), ui::Answer::No);
    answerWith([] { testing_support::press(Qt::Key_Escape); });
    EXPECT_EQ(ui::msgBox(QStringLiteral("Save?"), question, ui::Icon::Question), ui::Answer::Cancel);
    answerWith([] { testing_support::press(Qt::Key_Escape); });
    EXPECT_EQ(ui::msgBox(QStringLiteral("Saved."), ui::Icon::Information), ui::Answer::OK);
    answerWith([] { testing_support::press(Qt::Key_Return); });
    EXPECT_EQ(ui::msgBox(QStringLiteral("Delete the line?"), ui::Buttons::YesNo, ui::Icon::Question, QString(), 2), ui::Answer::No)
        << "the default button given is the focused one";
    // Y and N alone, small or capital, answer a Yes/No question whichever button has the focus.
    const std::tuple<Qt::Key, Qt::KeyboardModifiers, int, ui::Answer> letters[] = {
        {Qt::Key_Y, Qt::NoModifier, 2, ui::Answer::Yes},
        {Qt::Key_Y, Qt::ShiftModifier, 2, ui::Answer::Yes},
        {Qt::Key_N, Qt::NoModifier, 1, ui::Answer::No},
        {Qt::Key_N, Qt::ShiftModifier, 1, ui::Answer::No},
    };
    for (const auto &[key, modifiers, focused, answer] : letters) {
        answerWith([key, modifiers] { testing_support::press(key, modifiers); });
        EXPECT_EQ(ui::msgBox(QStringLiteral("Delete the line?"), ui::Buttons::YesNo, ui::Icon::Question, QString(), focused), answer);
    }
    // A letter no button underlines answers nothing: the Enter after it does.
    answerWith([] {
        testing_support::press(Qt::Key_Q);
        testing_support::press(Qt::Key_Return);
    });
    EXPECT_EQ(ui::msgBox(QStringLiteral("Delete the line?"), ui::Buttons::YesNo, ui::Icon::Question), ui::Answer::Yes);

    testing_support::settle();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(testing_support::focused(), second) << testing_support::focusName();
    testing_support::typeKeys(QStringLiteral("abc"));
    EXPECT_EQ(second->text(), QStringLiteral("abc"));
}

TEST(EventGuard, AFailureIsShownRolledBackAndThePointerRestored)
{
    ScriptedPrompter prompter;
    int cleanups = 0;
    ui::setFailureCleanup([&] { ++cleanups; });
    const bool ok = ui::guard([] {
        ui::Hourglass busy;
        QApplication::setOverrideCursor(Qt::WaitCursor);  // a second one left behind by the handler
        throw db::DbError(QStringLiteral("Invalid object name 'tbMissing'."));
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(cleanups, 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Invalid object name 'tbMissing'."));
    EXPECT_EQ(prompter.messages[0].icon, ui::Icon::Critical);
    EXPECT_TRUE(ui::guard([] {}));
    EXPECT_EQ(cleanups, 1);
    ui::setFailureCleanup(nullptr);
}

TEST(KeyPreview, EnterMovesOnFiltersChangeKeysAndApostrophesAreDropped)
{
    QDialog window;
    auto *layout = new QVBoxLayout(&window);
    auto *first = new QLineEdit(&window);
    auto *second = new QLineEdit(&window);
    layout->addWidget(first);
    layout->addWidget(second);
    ui::KeyPreview preview(&window);
    preview.setDropApostrophe(true);
    preview.setFilter(first, [](int code) { return code >= 'a' && code <= 'z' ? code - 32 : (code == '9' ? 0 : code); });
    bool escaped = false;
    preview.setEscapeAction([&] { escaped = true; });
    window.show();
    ASSERT_TRUE(testing_support::activate(&window));
    first->setFocus();

    QTest::keyClicks(first, QStringLiteral("ab'9c"));
    EXPECT_EQ(first->text(), QStringLiteral("ABC"));
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_TRUE(second->hasFocus());
    QTest::keyClicks(second, QStringLiteral("o'neil"));
    EXPECT_EQ(second->text(), QStringLiteral("oneil"));
    QTest::keyClick(second, Qt::Key_Escape);
    EXPECT_TRUE(escaped);
}

// Enter presses the focused button, in a plain window and in a dialog alike, a picture button too;
// in a dialog it is the focused button that Enter presses, not the default one.
TEST(Keyboard, EnterPressesTheFocusedButtonInEveryWindow)
{
    QWidget plain;
    auto *plainLayout = new QVBoxLayout(&plain);
    auto *box = new QLineEdit(&plain);
    auto *go = new QPushButton(QStringLiteral("&Go"), &plain);
    auto *picture = new ui::FlatButton(QStringLiteral("cmdOption(0)"), QStringLiteral("Update Bill"), &plain);
    for (QWidget *w : std::initializer_list<QWidget *>{box, go, picture})
        plainLayout->addWidget(w);
    ui::KeyPreview preview(&plain);  // Enter moves on in boxes, as the screens have it
    int goes = 0, pictures = 0;
    QObject::connect(go, &QPushButton::clicked, [&] { ++goes; });
    QObject::connect(picture, &QToolButton::clicked, [&] { ++pictures; });
    ASSERT_TRUE(testing_support::activate(&plain));
    box->setFocus();
    testing_support::press(Qt::Key_Return);
    EXPECT_EQ(testing_support::focused(), go) << "Enter in a box moves on";
    EXPECT_EQ(goes, 0);
    testing_support::press(Qt::Key_Return);
    EXPECT_EQ(goes, 1);
    picture->setFocus();
    testing_support::press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(pictures, 1);
    go->setEnabled(false);
    go->setFocus();
    testing_support::press(Qt::Key_Return);
    EXPECT_EQ(goes, 1);

    QDialog dialog;
    auto *dialogLayout = new QVBoxLayout(&dialog);
    auto *save = new QPushButton(QStringLiteral("&Save"), &dialog);
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), &dialog);
    dialogLayout->addWidget(save);
    dialogLayout->addWidget(cancel);
    save->setDefault(true);
    ui::KeyPreview dialogPreview(&dialog);
    int saves = 0, cancels = 0;
    QObject::connect(save, &QPushButton::clicked, [&] { ++saves; });
    QObject::connect(cancel, &QPushButton::clicked, [&] { ++cancels; });
    ASSERT_TRUE(testing_support::activate(&dialog));
    save->setFocus();
    testing_support::press(Qt::Key_Return);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(cancels, 0);
    EXPECT_EQ(testing_support::focused(), save) << "Enter on a button presses it and stays";
    cancel->setFocus();
    testing_support::press(Qt::Key_Return);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(saves, 1);
}

// A control the clerk is in switched off or hidden under the clerk (a tab changed after a save)
// leaves the keys with the window: the focus goes to the next control of the part still shown,
// so Tab and the function keys keep working.
TEST(Keyboard, AFocusLostUnderTheClerkGoesToTheNextControlShown)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *entryFrame = new QWidget(&window);
    auto *entryLayout = new QVBoxLayout(entryFrame);
    auto *save = new QPushButton(QStringLiteral("Save"), entryFrame);
    entryLayout->addWidget(save);
    auto *statementFrame = new QWidget(&window);
    auto *statementLayout = new QVBoxLayout(statementFrame);
    auto *remark = new QLineEdit(statementFrame);
    auto *refresh = new QPushButton(QStringLiteral("Refresh"), statementFrame);
    statementLayout->addWidget(remark);
    statementLayout->addWidget(refresh);
    layout->addWidget(entryFrame);
    layout->addWidget(statementFrame);
    ASSERT_TRUE(testing_support::activate(&window));

    save->setFocus();
    entryFrame->setEnabled(false);
    testing_support::settle();
    EXPECT_EQ(testing_support::focused(), remark) << testing_support::focusName();
    testing_support::press(Qt::Key_Tab);
    EXPECT_EQ(testing_support::focused(), refresh) << testing_support::focusName();

    entryFrame->setEnabled(true);
    save->setFocus();
    entryFrame->hide();
    testing_support::settle();
    EXPECT_TRUE(statementFrame->isAncestorOf(testing_support::focused())) << testing_support::focusName();
}

// Alt+W drops the Window menu; Escape closes it and leaves the menu bar too: the keys go back to
// the box the clerk was in.
TEST(Keyboard, EscapeLeavesTheMenuAndTheMenuBar)
{
    QMainWindow main;
    auto *box = new QLineEdit(&main);
    main.setCentralWidget(box);
    QMenu *windows = main.menuBar()->addMenu(QStringLiteral("&Window"));
    windows->addAction(QStringLiteral("&Cascade"));
    main.resize(400, 300);
    ASSERT_TRUE(testing_support::activate(&main));
    box->setFocus();
    testing_support::press(Qt::Key_W, Qt::AltModifier);
    ASSERT_EQ(QApplication::activePopupWidget(), windows) << "Alt+W drops the menu";
    testing_support::press(Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(testing_support::focused(), box) << testing_support::focusName();
    testing_support::typeKeys(QStringLiteral("x"));
    EXPECT_EQ(box->text(), QStringLiteral("x"));
}

// A workspace child's own Alt letter presses its button, though the main window's menu bar has a
// menu under the same letter; a letter the child has not still drops the menu.
TEST(Keyboard, AWorkspaceChildsAltLetterWinsOverTheMenuBar)
{
    QMainWindow main;
    auto *workspace = new QMdiArea(&main);
    main.setCentralWidget(workspace);
    QMenu *reports = main.menuBar()->addMenu(QStringLiteral("&Reports"));
    reports->addAction(QStringLiteral("&Daily"));
    QMenu *windows = main.menuBar()->addMenu(QStringLiteral("&Window"));
    windows->addAction(QStringLiteral("&Cascade"));
    auto *child = new QWidget;
    auto *layout = new QVBoxLayout(child);
    auto *box = new QLineEdit(child);
    auto *fee = new QRadioButton(QStringLiteral("P&rof. Fee Payment"), child);
    layout->addWidget(box);
    layout->addWidget(fee);
    workspace->addSubWindow(child)->show();
    main.resize(500, 400);
    ASSERT_TRUE(testing_support::activate(&main));
    box->setFocus();
    testing_support::press(Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the Reports menu stays shut";
    EXPECT_TRUE(fee->isChecked());
    EXPECT_EQ(testing_support::focused(), fee) << testing_support::focusName();
    testing_support::press(Qt::Key_W, Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), windows);
    testing_support::press(Qt::Key_Escape);
}
