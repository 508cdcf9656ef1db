#pragma once

#include <QColor>
#include <QDate>
#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <optional>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class QToolBar;
class QToolButton;
class QWidget;

namespace finder {
class frmLookUp;
}

namespace shell {

// The program's one top-level window: the menu tree, the toolbar, the notice panels and timers; the
// child windows live in its workspace.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    QMdiArea *workspace() const { return m_workspace; }
    // A menu entry or submenu by its name ("mnuReports"); nullptr for an unknown name.
    QAction *menuEntry(const QString &name) const { return m_entries.value(name); }
    QMenu *submenu(const QString &name) const { return m_menus.value(name); }
    QAction *toolbarButton(const QString &key) const;

    // Shows the window as it was left at the last exit; the first time, maximized.
    void showAsLastLeft();
    // Runs once when start-up shows the window.
    void MDIForm_Load();

    // Copies the finder's selected row into SelectedAdmissionNumber and SelectedHospNum.
    bool GetSelectedData();
    // Switch the Verification and Reports commands back on (as the user's rights allow) or off.
    void FormActivate();
    void FormDeActivate();

    // Report period written by the period dialog.
    QDate StartDate() const { return m_startDate; }
    void setStartDate(const QDate &d) { m_startDate = d; }
    QDate EndDate() const { return m_endDate; }
    void setEndDate(const QDate &d) { m_endDate = d; }
    qint16 Cutoff() const { return m_cutoff; }
    void setCutoff(qint16 c) { m_cutoff = c; }

    // Where the calculator is looked for (tests point it elsewhere).
    void setCalculatorProgram(const QString &program) { m_calculator = program; }
    QString calculatorProgram() const;

    // What closing the window does besides saving the printer choice (start-up hands in the
    // closing of the login-log row).
    void setUnloadAction(std::function<void()> action) { m_unloadAction = std::move(action); }

    // The main window's patient finder; created when first needed.
    finder::frmLookUp *lookUp();

    // Toolbar commands by the clicked button's key, and the Reports button's drop-down by the
    // entry's key; unknown keys run nothing.
    void Toolbar1_ButtonClick(const QString &key);
    void Toolbar1_ButtonMenuClick(const QString &key);
    // A menu entry or notice button of the command table by its name ("mnuCert", "cmdNotice").
    void runCommand(const QString &control);

    // The timers and their ticks.
    QTimer *timer(const QString &name) const;
    void Timer1_Timer();            // discharge notices
    void tmrConsolidation_Timer();  // visits awaiting consolidation
    void tmrNotice_Timer();         // pharmacy notices
    void Timer2_Timer();            // blinks cmdCommunication
    void tmrConsolidation1_Timer(); // blinks cmdConsolidate
    qint16 BlinkStep() const { return m_blinkStep; }
    static QColor blinkColour(int step);
    // A notice button's background colour.
    static QColor backColour(const QWidget *button);

public slots:
    void showLookUpMaximized();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildMenus();
    void buildToolbar();
    void buildPanels();
    void applyClientRules();
    void choosePrinter(const QString &printer);
    void checkPrinterMenu();
    void pageSetup();
    void startCalculator();
    void MDIForm_Unload();
    void updateWindowMenu();
    void showChildMenus(QMdiSubWindow *active);
    // The title and the finder's list follow the active child window.
    void followActiveWindow(QMdiSubWindow *active);
    void updateTitle();
    void buildTimers();
    void wireCommands();
    void consolidate();
    void unconsolidate();
    void printRoomRates();
    void ShowHMOComputation();
    void cmdNotice_Click();
    // One poll: whether the procedure returned rows; nothing when it failed.
    std::optional<bool> poll(const char *procedure) const;
    void showNotice(const char *button, const char *label, const char *procedure);
    void blink(QWidget *button);

    QMdiArea *m_workspace;
    QHash<QString, QAction *> m_entries;
    QHash<QString, QMenu *> m_menus;
    QToolBar *m_toolbar = nullptr;
    QList<QAction *> m_windowListActions;
    QList<QPointer<QAction>> m_childMenus;  // the active child window's menus in the menu bar
    QDate m_startDate;
    QDate m_endDate;
    qint16 m_cutoff = 0;
    QString m_calculator;
    std::function<void()> m_unloadAction;
    bool m_unloaded = false;
    QPointer<finder::frmLookUp> m_lookUp;  // cleared by Qt when the finder closes
    QPointer<QMdiSubWindow> m_lastActive;  // the child window active last
    bool m_titling = false;
    qint16 m_blinkStep = 0;
    QAction *m_noticeAction = nullptr;  // cmdNotice's place on the toolbar
    // The blinking notice buttons, found once: each tick only paints one.
    QWidget *m_communication = nullptr;
    QWidget *m_consolidate = nullptr;
};

} // namespace shell
