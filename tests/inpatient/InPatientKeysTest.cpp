#include "ScreenFixture.h"

#include <QCursor>

#include "admin/Registration.h"
#include "admin/frmReportDateEntry.h"
#include "core/Dialogs.h"

#include <QDateEdit>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using testing_support::boxText;
using testing_support::ScreenFixture;
using inpatient::frmInPatient;

TEST(InPatientKeys, FunctionKeysGiveZeroCodeOrPassThrough)
{
    struct Case {
        int key;
        int after;
    };
    // F2..F4 reach the option bar, F5..F10 the statement buttons, F6 the HBPS tab.
    const Case cases[] = {{112, 48}, {113, 48}, {114, 48}, {115, 48}, {116, 48}, {117, 48}, {118, 48},
                          {119, 119}, {120, 48}, {121, 48}, {122, 122}, {123, 123}, {65, 65}};
    ScreenFixture f;
    frmInPatient *s = f.open(QStringLiteral("260306"));
    for (const Case &c : cases) {
        int code = c.key;
        s->Form_KeyDown(code, 1);  // the shift state is ignored
        EXPECT_EQ(code, c.after) << c.key;
        s->ShowTab(0);
    }
}

TEST(InPatientKeys, StatementKeysSetTheDirectPrintFlagAndPressTheirButton)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool direct;
        int button;
    };
    const Case cases[] = {
        {Qt::Key_F9, Qt::NoModifier, true, 1}, {Qt::Key_F5, Qt::ShiftModifier, false, 4},
        {Qt::Key_F7, Qt::ControlModifier, false, 1}, {Qt::Key_F10, Qt::NoModifier, true, 4},
    };
    ScreenFixture f;
    frmInPatient *s = f.open(QStringLiteral("260306"));
    EXPECT_FALSE(s->DirectPrintSOA);
    QSignalSpy pressed(s, &frmInPatient::statementButtonPressed);
    for (const Case &c : cases) {
        pressed.clear();
        QTest::keyClick(s->box(QStringLiteral("txtRoom")), c.key, c.modifiers);
        EXPECT_EQ(s->DirectPrintSOA, c.direct) << c.key;
        ASSERT_EQ(pressed.size(), 1) << c.key;
        EXPECT_EQ(pressed.at(0).at(0).toInt(), c.button);
    }
    // After F10 a click with the mouse keeps printing directly.
    pressed.clear();
    s->statementButton(4)->click();
    EXPECT_TRUE(s->DirectPrintSOA);
    EXPECT_EQ(pressed.size(), 1);
    // F8 and F12 do nothing.
    pressed.clear();
    QTest::keyClick(s->box(QStringLiteral("txtRoom")), Qt::Key_F8);
    QTest::keyClick(s->box(QStringLiteral("txtRoom")), Qt::Key_F12);
    EXPECT_TRUE(pressed.isEmpty());
    EXPECT_EQ(f.screen(), s);
}

// The billing letter's button carries no caption: "Billing Letter" beside it is its caption, and a
// click on it presses the button.
TEST(InPatientKeys, TheBillingLetterCaptionPressesItsButton)
{
    ScreenFixture f;
    frmInPatient *s = f.open(QStringLiteral("260306"));
    ASSERT_TRUE(testing_support::activate(s));
    QSignalSpy pressed(s, &frmInPatient::statementButtonPressed);
    testing_support::clickOn(s->findChild<QLabel *>(QStringLiteral("lblBillingLetter")));
    ASSERT_EQ(pressed.size(), 1);
    EXPECT_EQ(pressed.at(0).at(0).toInt(), 0);
    EXPECT_EQ(s->statementButton(0)->accessibleName(), QStringLiteral("Billing Letter"));
}

TEST(InPatientKeys, KeysOfControlsTheUserMayNotUseDoNothing)
{
    ScreenFixture f(QStringLiteral("viewer"));  // no rights row: the S.O.A. tab and the options are off
    frmInPatient *s = f.open(QStringLiteral("260306"));
    ASSERT_FALSE(s->tabs()->isTabEnabled(0));
    QSignalSpy pressed(s, &frmInPatient::statementButtonPressed);
    for (Qt::Key key : {Qt::Key_F5, Qt::Key_F7, Qt::Key_F9, Qt::Key_F10})
        QTest::keyClick(s->box(QStringLiteral("txtRoom")), key);
    EXPECT_TRUE(pressed.isEmpty());
    EXPECT_FALSE(s->DirectPrintSOA);
}

TEST(InPatientKeys, F6ShowsTheHbpsTabAndF1TheMasterFile)
{
    ScreenFixture f;
    frmInPatient *s = f.open(QStringLiteral("260306"));
    QList<std::tuple<QString, core::DialogProperties, core::OpenMode>> opened;
    core::setDialogObserver([&](const QString &name, const core::DialogProperties &p, core::OpenMode mode) { opened.append({name, p, mode}); });
    QTest::keyClick(s->box(QStringLiteral("txtRoom")), Qt::Key_F1);
    core::setDialogObserver(nullptr);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(std::get<0>(opened[0]), QStringLiteral("frmMasterFileRegistration"));
    const core::DialogProperties expected = {{QStringLiteral("HospNum"), QStringLiteral("100236")}, {QStringLiteral("AdmissionNumber"), QStringLiteral("260306")}};
    EXPECT_EQ(std::get<1>(opened[0]), expected);
    EXPECT_EQ(std::get<2>(opened[0]), core::OpenMode::Modeless);
    EXPECT_EQ(f.screen(), s) << "the screen stays open beside it";
}

// F6 opens the HBPS tab only for a user whose rights open it to the mouse too.
TEST(InPatientKeys, F6FollowsTheUsersRights)
{
    for (const bool allowed : {true, false}) {
        ScreenFixture f(allowed ? QStringLiteral("admin") : QStringLiteral("cashier"));
        SCOPED_TRACE(allowed ? "admin" : "cashier (no HBPS right)");
        frmInPatient *s = f.open(QStringLiteral("260306"));
        ASSERT_TRUE(s);
        EXPECT_EQ(s->tabs()->isTabEnabled(3), allowed);
        ASSERT_TRUE(s->isAncestorOf(testing_support::focused())) << testing_support::focusName();
        testing_support::press(Qt::Key_F6);
        // The tab's loading notes the click and, without a discharge notice, says so.
        EXPECT_EQ(f.remarks().contains(QStringLiteral("Click HPBS Tab;")), allowed);
        EXPECT_EQ(f.prompter.lastText() == QStringLiteral("Patient has no discharge notice yet."), allowed);
        EXPECT_EQ(s->tabs()->currentIndex(), 0);
    }
}

// F11 runs the refund voucher once, for a user whose Reports right opens its menu.
TEST(InPatientKeys, F11RunsTheRefundVoucherOnceUnderTheReportsRight)
{
    for (const bool allowed : {true, false}) {
        ScreenFixture f(allowed ? QStringLiteral("admin") : QStringLiteral("viewer"));
        SCOPED_TRACE(allowed ? "admin" : "viewer (no Reports right)");
        frmInPatient *s = f.open(QStringLiteral("260306"));
        ASSERT_TRUE(s);
        EXPECT_EQ(s->optionButton(5)->isEnabled(), allowed);
        QSignalSpy triggered(s->menuItem(QStringLiteral("mnuRefundVoucher")), &QAction::triggered);
        ASSERT_TRUE(s->isAncestorOf(testing_support::focused())) << testing_support::focusName();
        testing_support::press(Qt::Key_F11);
        EXPECT_EQ(triggered.size(), allowed ? 1 : 0);
        EXPECT_EQ(s->menuItem(QStringLiteral("mnuRefundVoucher"))->shortcut(), QKeySequence(Qt::Key_F11));
    }
}

TEST(InPatientKeys, EveryRouteOutUnloadsOnce)
{
    enum Route { Escape, NextPatient, Exit, CloseBox, Finder };
    for (Route route : {Escape, NextPatient, Exit, CloseBox, Finder}) {
        ScreenFixture f;
        frmInPatient *s = f.open(QStringLiteral("260309"));
        ASSERT_TRUE(f.vipShown());
        QPointer<frmInPatient> alive = s;
        switch (route) {
        case Escape: {
            QLineEdit *typing = s->box(QStringLiteral("txtCheck"));  // in the middle of an entry
            typing->setFocus();
            QTest::keyClicks(typing, QStringLiteral("12"));
            QTest::keyClick(typing, Qt::Key_Escape);
            break;
        }
        case NextPatient:
            s->optionButton(6)->click();
            break;
        case Exit:
            s->optionButton(7)->click();
            break;
        case CloseBox:
            qobject_cast<QMdiSubWindow *>(s->parentWidget())->close();
            break;
        case Finder:
            f.open(QStringLiteral("260301"));
            break;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(f.remarks().count(QStringLiteral("Close Patient Info 260309;")), 1) << route;
        EXPECT_FALSE(f.vipShown()) << route;
        if (route != Finder) {
            EXPECT_FALSE(core::g().InPatientOpen) << route;
            EXPECT_EQ(f.screen(), nullptr) << route;
            EXPECT_TRUE(alive.isNull()) << route;
            // The finder opens the next one as usual.
            EXPECT_NE(f.open(QStringLiteral("260301")), nullptr);
        }
    }
}

TEST(InPatientKeys, CheckNumberTakesDigitsAndSignsOnly)
{
    ScreenFixture f;
    frmInPatient *s = f.open(QStringLiteral("260306"));
    QLineEdit *check = s->box(QStringLiteral("txtCheck"));
    check->clear();
    check->setFocus();
    QTest::keyClicks(check, QStringLiteral("1a2B+.-x9"));
    EXPECT_EQ(check->text(), QStringLiteral("12+.-9"));
    QTest::keyClick(check, Qt::Key_Backspace);
    EXPECT_EQ(check->text(), QStringLiteral("12+.-"));
}

TEST(InPatientKeys, ReportPeriodDialogWritesTheScreensDates)
{
    ScreenFixture f;
    admin::registerWindows();
    frmInPatient *s = f.open(QStringLiteral("260306"));
    f.prompter.onDialog([](QDialog &d) {
        auto *dates = static_cast<admin::frmReportDateEntry &>(d).dtStartDate();
        dates->setDate(QDate(2026, 3, 1));
        d.findChild<QPushButton *>(QStringLiteral("cmdOptions(0)"))->click();
        return int(QDialog::Accepted);
    });
    // The ledger of a specific period asks for the period first; the viewer is then closed.
    s->statementButton(6)->click();
    EXPECT_EQ(s->StartDate(), QStringLiteral("03/01/2026"));
    EXPECT_EQ(s->EndDate().size(), 10);
}

TEST(InPatientKeys, OptionCaptionHighlightStaysOnTheLastPointedButton)
{
    // The pointer away from where the screen opens: an earlier test may have left it over the bar.
    QCursor::setPos(QPoint(5000, 5000));
    ScreenFixture f;
    frmInPatient *s = f.open(QStringLiteral("260306"));
    auto colour = [s](int i) { return s->control<QLabel>(QStringLiteral("lblDischarge(%1)").arg(i))->palette().color(QPalette::WindowText); };
    auto underlined = [s](int i) { return s->control<QLabel>(QStringLiteral("lblDischarge(%1)").arg(i))->font().underline(); };
    for (int i = 0; i <= 7; ++i)
        EXPECT_EQ(colour(i), QColor(255, 255, 255));
    QTest::mouseMove(s->optionButton(1));
    emit s->optionButton(1)->mouseMoved();
    EXPECT_EQ(colour(1), QColor(255, 255, 0));
    EXPECT_TRUE(underlined(1));
    QTest::mouseMove(s->box(QStringLiteral("txtRoom")));  // off the bar: it stays
    EXPECT_EQ(colour(1), QColor(255, 255, 0));
    emit s->optionButton(3)->mouseMoved();
    EXPECT_EQ(colour(1), QColor(255, 255, 255));
    EXPECT_FALSE(underlined(1));
    EXPECT_TRUE(underlined(3));
}

// The caption under an option's picture is part of the button: it clicks as the picture does, and
// not while the option is off.
TEST(InPatientKeys, AnOptionsCaptionClicksAsItsPicture)
{
    ScreenFixture f(QStringLiteral("clerk"));
    frmInPatient *s = f.open(QStringLiteral("260306"));
    ASSERT_TRUE(s);
    auto *caption = s->control<QLabel>(QStringLiteral("lblDischarge(0)"));
    QTest::mouseMove(caption);
    testing_support::clickOn(caption);
    EXPECT_EQ(s->EntryMode, QStringLiteral("UPDATE BILL"));
    EXPECT_EQ(s->tabs()->currentIndex(), 2);
    EXPECT_EQ(caption->palette().color(QPalette::WindowText), QColor(255, 255, 0)) << "pointed at, it is highlighted";
    // Update Bill is now off: its caption does nothing either.
    ASSERT_FALSE(s->optionButton(0)->isEnabled());
    f.prompter.messages.clear();
    testing_support::clickOn(caption);
    EXPECT_TRUE(f.prompter.messages.isEmpty());
    EXPECT_EQ(s->EntryMode, QStringLiteral("UPDATE BILL"));
}
