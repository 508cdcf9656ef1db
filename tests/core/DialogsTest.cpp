/*
 * Tests the registry that opens windows by name. A factory is registered under a name, and
 * openDialog builds the window and writes the given properties into it. The window then goes
 * either to the installed ui::Prompter for a modal run or is shown modeless, in the workspace or
 * in a window of its own. Results come back as the window's properties after the run, an observer
 * sees each request, and openWindow finds a modeless window that is still open. The fixture
 * registers frmProbe before each test and clears the prompter, registration, workspace and
 * observer after it, since all of them are process-wide.
 */
#include "core/Dialogs.h"
#include "platform/ui/MessageBox.h"

#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A window with two inputs and one result, as the areas declare theirs.
class frmProbe : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString AdmissionNumber MEMBER AdmissionNumber)
    Q_PROPERTY(QString HospNumber MEMBER HospNumber)
    Q_PROPERTY(bool Saved MEMBER Saved)
public:
    // These are declared through Q_PROPERTY with MEMBER, so setting a property by name writes
    // straight into the field. That is how the seam passes inputs in and reads results out.
    QString AdmissionNumber;
    QString HospNumber;
    bool Saved = false;
    // Counts constructions, so a test can tell the reuse of an open window from a second window
    // being built.
    static inline int made = 0;
    frmProbe() { ++made; }
};

// Answers every modal dialog as the clerk would: sets the result and accepts.
class SavingPrompter : public ui::Prompter {
public:
    ui::Answer message(const ui::Message &) override { return ui::Answer::OK; }
    QString input(const ui::InputRequest &) override { return {}; }
    // Stands in for the modal run. It records the admission number the seam set before the run,
    // sets Saved through the property system as a save would, and reports acceptance without
    // showing anything.
    int modal(QDialog &d) override
    {
        shown = qobject_cast<frmProbe *>(&d)->AdmissionNumber;
        d.setProperty("Saved", true);
        return QDialog::Accepted;
    }
    QString shown;
};

class DialogSeam : public ::testing::Test {
protected:
    void SetUp() override
    {
        frmProbe::made = 0;
        core::registerDialog(QStringLiteral("frmProbe"), [] { return new frmProbe; });
    }
    void TearDown() override
    {
        // Each of these settings is global. Clearing them keeps one test's prompter, workspace or
        // observer from reaching the next test.
        ui::setPrompter(nullptr);
        core::unregisterDialog(QStringLiteral("frmProbe"));
        core::setDialogWorkspace(nullptr);
        core::setDialogObserver(nullptr);
    }
};

TEST_F(DialogSeam, AModalWindowTakesItsInputsAndHandsBackItsResults)
{
    SavingPrompter prompter;
    ui::setPrompter(&prompter);
    // The name is given in capitals while frmProbe was registered in mixed case, and the test
    // expects it to be found all the same.
    const auto r = core::openDialog(QStringLiteral("FRMPROBE"),
                                    {{QStringLiteral("AdmissionNumber"), QStringLiteral("260306")},
                                     {QStringLiteral("HospNumber"), QStringLiteral("000123")}});
    EXPECT_TRUE(r.opened);
    EXPECT_EQ(r.code, QDialog::Accepted);
    EXPECT_EQ(prompter.shown, QStringLiteral("260306"));
    EXPECT_EQ(r.properties.value(QStringLiteral("HospNumber")).toString(), QStringLiteral("000123"));
    EXPECT_TRUE(r.properties.value(QStringLiteral("Saved")).toBool());
}

TEST_F(DialogSeam, AnUnregisteredWindowOpensNothingButIsSeen)
{
    QStringList seen;
    // DialogProperties is read as a list of name and value pairs, so value(0).second is the first
    // pair's value. With the unregistered name below, the observer still sees the request and
    // records frmNotBuilt:1.
    core::setDialogObserver([&](const QString &n, const core::DialogProperties &p, core::OpenMode) {
        seen << n + u':' + p.value(0).second.toString();
    });
    const auto r = core::openDialog(QStringLiteral("frmNotBuilt"), {{QStringLiteral("IDNum"), QStringLiteral("1")}});
    EXPECT_FALSE(r.opened);
    EXPECT_EQ(seen, QStringList{QStringLiteral("frmNotBuilt:1")});
}

TEST_F(DialogSeam, AnOpenModelessWindowIsBroughtForwardWithItsNewInputs)
{
    QMdiArea area;
    core::setDialogWorkspace(&area);
    // The second modeless opening finds the first window still open. It writes the new input into
    // that window instead of building another, which leaves one construction and one subwindow.
    core::openDialog(QStringLiteral("frmProbe"), {{QStringLiteral("AdmissionNumber"), QStringLiteral("1")}}, core::OpenMode::Modeless);
    core::openDialog(QStringLiteral("frmProbe"), {{QStringLiteral("AdmissionNumber"), QStringLiteral("2")}}, core::OpenMode::Modeless);
    EXPECT_EQ(frmProbe::made, 1);
    auto *open = qobject_cast<frmProbe *>(core::openWindow(QStringLiteral("frmProbe")));
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->AdmissionNumber, QStringLiteral("2"));
    EXPECT_EQ(area.subWindowList().size(), 1);

    area.closeAllSubWindows();
    // Flushing deferred deletions after the close lets the closed window really go away before
    // openWindow is asked. The next opening then builds a second frmProbe.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(core::openWindow(QStringLiteral("frmProbe")), nullptr);
    core::openDialog(QStringLiteral("frmProbe"), {}, core::OpenMode::Modeless);
    EXPECT_EQ(frmProbe::made, 2);
}

TEST_F(DialogSeam, AWindowOfItsOwnOpensBesideTheWorkspaceOnce)
{
    QMdiArea area;
    core::setDialogWorkspace(&area);
    core::registerDialog(QStringLiteral("frmProbe"), [] { return new frmProbe; }, core::Placement::OwnWindow);
    core::openDialog(QStringLiteral("frmProbe"), {{QStringLiteral("AdmissionNumber"), QStringLiteral("1")}}, core::OpenMode::Modeless);
    QWidget *open = core::openWindow(QStringLiteral("frmProbe"));
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->isWindow());
    EXPECT_TRUE(open->isVisible());
    EXPECT_TRUE(area.subWindowList().isEmpty());
    core::openDialog(QStringLiteral("frmProbe"), {{QStringLiteral("AdmissionNumber"), QStringLiteral("2")}}, core::OpenMode::Modeless);
    EXPECT_EQ(core::openWindow(QStringLiteral("frmProbe")), open);
    EXPECT_EQ(frmProbe::made, 1);
    EXPECT_EQ(qobject_cast<frmProbe *>(open)->AdmissionNumber, QStringLiteral("2"));
    open->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(core::openWindow(QStringLiteral("frmProbe")), nullptr);
}

// Shows a modal dialog until its frame stands within the screen's available geometry, and tells
// whether it came to.
class PlacedPrompter : public ui::Prompter {
public:
    ui::Answer message(const ui::Message &) override { return ui::Answer::OK; }
    QString input(const ui::InputRequest &) override { return {}; }
    int modal(QDialog &d) override
    {
        // The dialog is shown so the window system places it. qWaitFor then polls, processing
        // events, until the frame fits the available geometry or its timeout passes, and the last
        // frame is kept for the failure message.
        d.show();
        within = QTest::qWaitFor([&] { return d.screen()->availableGeometry().contains(d.frameGeometry()); });
        frame = d.frameGeometry();
        d.hide();
        return QDialog::Rejected;
    }
    bool within = false;
    QRect frame;
};

// However its window was placed or sized, a window opened through the seam stands within the
// screen, its title bar in sight; a child window within the workspace.
TEST_F(DialogSeam, EveryWindowOpensWithinTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char *what;
        QPoint at;
        QSize size;
    };
    // Three placements are tried. The first lies wholly off the top left. The second starts 50 by
    // 20 pixels short of the bottom right corner, so most of it hangs off. The third is larger
    // than the screen by 200 by 300, with its top 30 pixels above the screen.
    const Case cases[] = {
        {"above and left of the screen", {-400, -300}, {300, 200}},
        {"past its bottom right", {area.right() - 50, area.bottom() - 20}, {300, 200}},
        {"larger than the screen", {area.left() + 10, area.top() - 30}, area.size() + QSize(200, 300)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The case is captured by value because the factory stays in the registry after this pass.
        // Registering again on each pass replaces the earlier factory.
        core::registerDialog(QStringLiteral("frmProbe"), [c] {
            auto *d = new frmProbe;
            d->move(c.at);
            d->resize(c.size);
            return d;
        });
        PlacedPrompter prompter;
        ui::setPrompter(&prompter);
        core::openDialog(QStringLiteral("frmProbe"));
        EXPECT_TRUE(prompter.within) << prompter.frame.x() << "," << prompter.frame.y() << " " << prompter.frame.width() << "x" << prompter.frame.height();

        // A window of its own, opened without the modal seam.
        core::registerDialog(QStringLiteral("frmProbe"), [c] {
            auto *d = new frmProbe;
            d->move(c.at);
            d->resize(c.size);
            return d;
        }, core::Placement::OwnWindow);
        core::openDialog(QStringLiteral("frmProbe"), {}, core::OpenMode::Modeless);
        QWidget *own = core::openWindow(QStringLiteral("frmProbe"));
        ASSERT_TRUE(own);
        EXPECT_TRUE(QTest::qWaitFor([&] { return own->screen()->availableGeometry().contains(own->frameGeometry()); }));
        own->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A child window larger than the workspace.
    QMdiArea workspace;
    // The workspace is smaller than the 900 by 700 window, so the seam itself must fit the
    // subwindow into the viewport.
    workspace.resize(600, 400);
    workspace.show();
    core::setDialogWorkspace(&workspace);
    core::registerDialog(QStringLiteral("frmProbe"), [] {
        auto *d = new frmProbe;
        d->resize(900, 700);
        return d;
    });
    core::openDialog(QStringLiteral("frmProbe"), {}, core::OpenMode::Modeless);
    QWidget *open = core::openWindow(QStringLiteral("frmProbe"));
    ASSERT_TRUE(open);
    auto *frame = qobject_cast<QMdiSubWindow *>(open->parentWidget());
    ASSERT_TRUE(frame);
    EXPECT_TRUE(workspace.viewport()->rect().contains(frame->geometry()));
    workspace.closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

#include "DialogsTest.moc"
