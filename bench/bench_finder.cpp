// The patient finder's searches on a hospital-size database, in each of its three modes (In Patient,
// Out Patient, and Both, the mode it opens in): through the mode's own procedure and Recordset,
// against a hand-written query that returns the same rows in the same order, stepped straight on
// SQLite (goal: within 1.5 times); and the whole search as the clerk waits for it, through the finder
// window itself (offscreen): the procedure, the list filled and sorted. Goals at 1,000,000 patients:
// a surname alone ("SANTOS") under 50 ms in every mode, "SURNAME, FIRST" under 10 ms; a search that
// finds more than a screenful ("S") shows its first rows before the last are read.
//
// And a stay opened by keys in the main window as the clerk opens it (OpenStayByNumber and
// OpenStayByName, run only when BENCH_FINDER_OPEN_STAY is set: "most" for the stay with the most
// ledger lines, or a stay's number): its number
// typed into the finder's search box and Enter (the one row found opens at once), or its name typed
// and Enter, then Enter on its row in the list; timed from that last Enter until the in-patient
// screen is shown, its statement tab filled and painted. Goal: under a second at 1,000,000 patients.
//
// The database is generated once (BENCH_PATIENTS patients, default 1,000,000) into BENCH_FINDER_DB,
// default /tmp/billing-bench-finder-<patients>, and reused by later runs. The searches write nothing;
// opening the stay signs in the benchmarks' clerk and writes what a clerk's opening and closing of the
// screen write (the login log, the screen's remarks).
#include "BenchSupport.h"
#include "GeneratedHospital.h"
#include "core/BillingScreens.h"
#include "core/Globals.h"
#include "core/LoginLog.h"
#include "core/Numbers.h"
#include "core/Startup.h"
#include "finder/frmLookUp.h"
#include "platform/companions/Companions.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/companions/clsPatientSearch.h"
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedBackend.h"
#include "platform/ui/Keyboard.h"
#include "shell/AreaWindows.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <QWindow>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <map>
#include <string>

namespace {

QString benchFolder()
{
    static const QString folder = generatedHospital("BENCH_FINDER_DB", "finder");
    return folder;
}

db::Connection &connection()
{
    static std::unique_ptr<db::Connection> conn =
        std::make_unique<db::Connection>(db::EmbeddedBackend::open(benchFolder(), db::EmbeddedBackend::OpenMode::MustExist));
    return *conn;
}

// The finder's modes: the option index and the procedure each calls.
enum Mode { InPatient = 0, OutPatient = 1, Both = 2 };
const char *const kModeNames[] = {"In", "Out", "Both"};

db::Statement procedure(Mode mode, const char *name, const char *idNum)
{
    switch (mode) {
    case InPatient:
        return db::Statement("Billing..sp_Billing_LoadInPatients ?,?,?, ?").arg(name).arg("").arg(idNum).arg("");
    case OutPatient:
        return db::Statement("Billing..sp_Billing_LoadOutPatients ?,?,?").arg(name).arg("").arg(idNum);
    case Both:
        break;
    }
    return db::Statement("Billing..sp_Billing_LoadMasterPatients ?,?,?").arg(name).arg("").arg(idNum);
}

// The finder window as a clerk has it after signing in: shown (offscreen) and maximised-sized. Closed
// by main() while the application still runs.
std::unique_ptr<finder::frmLookUp> finderWindow;

finder::frmLookUp &window()
{
    static companions::clsCurrentUser user;
    if (!finderWindow) {
        user.adoptConnection(db::Connection::open(db::DatabaseSettings::embedded(benchFolder())));
        core::g().CurrentUser = &user;
        finderWindow = std::make_unique<finder::frmLookUp>();
        finderWindow->resize(1280, 800);
        finderWindow->show();
        // On screen, as the clerk's is: a window not yet exposed paints nothing.
        for (int i = 0; i < 100 && !(finderWindow->windowHandle() && finderWindow->windowHandle()->isExposed()); ++i)
            QApplication::processEvents();
        QApplication::processEvents();
    }
    return *finderWindow;
}

// One search typed into the finder in a mode: the procedure, the list filled and sorted.
int windowSearch(Mode mode, const char *text)
{
    window().findChild<QRadioButton *>(QStringLiteral("optPatientType(%1)").arg(int(mode)))->setChecked(true);
    window().searchBox()->setText(QString::fromLatin1(text));
    window().cmdFind_Click();
    return window().list()->model()->rowCount();
}

// Reads every value of the list's nine columns in every row, found by name, as the finder's list
// reads them.
qint64 readAll(db::Recordset &rs)
{
    static const char *const kListColumns[] = {"IDNum", "LastName", "FirstName", "MiddleName", "BillingDate",
                                               "dcrDate", "AccountNum", "HospNum", "RoomID"};
    int columns[9];
    for (int c = 0; c < 9; ++c)
        columns[c] = rs.fieldIndex(QString::fromLatin1(kListColumns[c]));
    qint64 n = 0;
    for (int r = 0; r < rs.recordCount(); ++r)
        for (int c : columns)
            n += rs.stringAt(r, c).size();
    return n;
}

qint64 rawRead(const char *sql, const std::vector<std::string> &args, int *rows = nullptr)
{
    // Prepared once per text, as one would by hand.
    static std::map<const char *, sqlite3_stmt *> prepared;
    sqlite3_stmt *&st = prepared[sql];
    if (!st && sqlite3_prepare_v3(static_cast<db::EmbeddedBackend &>(connection().backend()).handle(), sql, -1,
                                  SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
        std::fprintf(stderr, "%s\n%s\n", sqlite3_errmsg(static_cast<db::EmbeddedBackend &>(connection().backend()).handle()), sql);
    for (size_t i = 0; i < args.size() && int(i) < sqlite3_bind_parameter_count(st); ++i)
        sqlite3_bind_text(st, int(i + 1), args[i].c_str(), -1, SQLITE_TRANSIENT);
    qint64 n = 0;
    int count = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++count;
        for (int c = 0; c < 9; ++c)
            n += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c))).size();
    }
    sqlite3_reset(st);
    if (rows)
        *rows = count;
    return n;
}

// By hand, the same rows in the same order on the same indexes: an admission and a visit by its own
// copy of its patient's name, the two merged in the list's order (last name, first name, newest
// first); a surname alone is searched without a first name. ?1 the last name, ?2 the first name
// (prefixes), ?3 the number.
#define ADMISSIONS_BY_SURNAME                                                                                              \
    "SELECT p.IDNum, p.ListLastName AS LastName, p.ListFirstName AS FirstName, p.ListMiddleName,"                          \
    " IFNULL(strftime('%m/%d/%Y', p.BillingDate), ''), IFNULL(strftime('%m/%d/%Y', p.DcrDate), ''), p.AccountNum,"         \
    " p.HospNum, p.RoomID, p.AdmDate AS SortDate FROM Patient_Data.tbPatient p"                                            \
    " WHERE p.ListLastName >= ?1 AND p.ListLastName < ?1 || CHAR(65535)"
#define VISITS_BY_SURNAME                                                                                                  \
    "SELECT o.IDNum, o.ListLastName AS LastName, o.ListFirstName AS FirstName, o.ListMiddleName,"                          \
    " IFNULL(strftime('%m/%d/%Y', o.BillingDate), ''), IFNULL(strftime('%m/%d/%Y', o.DcrDate), ''), o.AccountNum,"         \
    " o.HospNum, '', o.AdmDate AS SortDate FROM Patient_Data.tbOutPatient o"                                                 \
    " WHERE o.ListLastName >= ?1 AND o.ListLastName < ?1 || CHAR(65535)"
#define ADMISSIONS_BY_NAME ADMISSIONS_BY_SURNAME " AND p.ListFirstName >= ?2 AND p.ListFirstName < ?2 || CHAR(65535)"
#define VISITS_BY_NAME VISITS_BY_SURNAME " AND o.ListFirstName >= ?2 AND o.ListFirstName < ?2 || CHAR(65535)"
#define ADMISSIONS_BY_NUMBER                                                                                               \
    "SELECT p.IDNum, m.LastName AS LastName, m.FirstName AS FirstName, m.MiddleName,"                                      \
    " IFNULL(strftime('%m/%d/%Y', p.BillingDate), ''), IFNULL(strftime('%m/%d/%Y', p.DcrDate), ''), p.AccountNum,"         \
    " p.HospNum, p.RoomID, p.AdmDate AS SortDate FROM Patient_Data.tbPatient p JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum" \
    " WHERE p.IDNum = ?3"
#define VISITS_BY_NUMBER                                                                                                   \
    "SELECT o.IDNum, m.LastName AS LastName, m.FirstName AS FirstName, m.MiddleName,"                                      \
    " IFNULL(strftime('%m/%d/%Y', o.BillingDate), ''), IFNULL(strftime('%m/%d/%Y', o.DcrDate), ''), o.AccountNum,"         \
    " o.HospNum, '', o.AdmDate AS SortDate FROM Patient_Data.tbOutPatient o JOIN Patient_Data.tbMaster m ON m.HospNum = o.HospNum" \
    " WHERE o.IDNum = ?3"
#define IN_ORDER " ORDER BY LastName, FirstName, SortDate DESC"

const char *const kRawBySurname[] = {ADMISSIONS_BY_SURNAME IN_ORDER, VISITS_BY_SURNAME IN_ORDER,
                                     ADMISSIONS_BY_SURNAME " UNION ALL " VISITS_BY_SURNAME IN_ORDER};
const char *const kRawByName[] = {ADMISSIONS_BY_NAME IN_ORDER, VISITS_BY_NAME IN_ORDER,
                                  ADMISSIONS_BY_NAME " UNION ALL " VISITS_BY_NAME IN_ORDER};
const char *const kRawByNumber[] = {ADMISSIONS_BY_NUMBER, VISITS_BY_NUMBER, ADMISSIONS_BY_NUMBER " UNION ALL " VISITS_BY_NUMBER IN_ORDER};

// The searches: what the clerk types, and how the hand-written query reads it.
struct Search {
    const char *name;   // benchmark name's end
    const char *typed;  // procedure's name argument
    const char *idNum;  // procedure's number argument
    std::vector<std::string> raw;
    const char *const *rawTexts;  // the hand-written query of each mode
    bool byNumber;
};
const Search kSearches[] = {
    {"Surname", "SANTOS", "", {"SANTOS", "", ""}, kRawBySurname, false},
    {"SurnameFirst", "SANTOS, AIZA", "", {"SANTOS", "AIZA", ""}, kRawByName, false},
    {"Number", "", "", {"", "", ""}, kRawByNumber, true},  // the number is the mode's, chosen from the data
};

std::string number[3];  // an admission number, a visit number

void registerProcedurePairs()
{
    for (int m = 0; m < 3; ++m) {
        const Mode mode = Mode(m);
        for (const Search &s : kSearches) {
            const std::string ours = std::string("Procedure") + kModeNames[m] + s.name;
            const std::string raw = std::string("Raw") + kModeNames[m] + s.name;
            benchmark::RegisterBenchmark(ours.c_str(), [mode, s](benchmark::State &state) {
                const std::string idNum = s.byNumber ? number[mode] : std::string();
                int rows = 0;
                for (auto _ : state) {
                    db::Recordset rs = connection().execute(procedure(mode, s.typed, idNum.c_str()));
                    benchmark::DoNotOptimize(readAll(rs));
                    rows = rs.recordCount();
                }
                state.counters["rows"] = rows;
            })->Unit(s.byNumber ? benchmark::kMicrosecond : benchmark::kMillisecond);
            benchmark::RegisterBenchmark(raw.c_str(), [mode, s](benchmark::State &state) {
                std::vector<std::string> args = s.raw;
                if (s.byNumber)
                    args[2] = number[mode];
                const char *sql = s.rawTexts[mode];
                int rows = 0;
                for (auto _ : state)
                    benchmark::DoNotOptimize(rawRead(sql, args, &rows));
                state.counters["rows"] = rows;
            })->Unit(s.byNumber ? benchmark::kMicrosecond : benchmark::kMillisecond);
        }
    }
}

void registerWindowSearches()
{
    for (int m = 0; m < 3; ++m) {
        const Mode mode = Mode(m);
        for (const char *typed : {"SANTOS", "SANTOS, AIZA"}) {
            const std::string name = std::string("Window") + kModeNames[m] + (typed[6] ? "SurnameFirst" : "Surname");
            benchmark::RegisterBenchmark(name.c_str(), [mode, typed](benchmark::State &state) {
                int rows = 0;
                for (auto _ : state)
                    rows = windowSearch(mode, typed);
                state.counters["rows"] = rows;
            })->Unit(benchmark::kMillisecond);
        }
    }
}

// Counts the list's paints that show rows, and when the first came.
class FirstRows : public QObject {
public:
    QElapsedTimer clock;
    qint64 first = -1;
    int rowsThen = 0;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && first < 0 && window().list()->model()->rowCount() > 0) {
            first = clock.nsecsElapsed();
            rowsThen = window().list()->model()->rowCount();
        }
        return QObject::eventFilter(watched, event);
    }
};

// "S" in the mode the finder opens in: the time until the list first shows rows; `whole_ms` until
// the search has ended, the list filled and sorted.
void WindowBothFirstRows(benchmark::State &state)
{
    FirstRows watch;
    window().list()->viewport()->installEventFilter(&watch);
    int rows = 0;
    for (auto _ : state) {
        windowSearch(Both, "SANTOS, AIZA");  // the list holds another search's rows before
        watch.first = -1;
        watch.clock.start();
        rows = windowSearch(Both, "S");
        const qint64 whole = watch.clock.nsecsElapsed();
        state.SetIterationTime(double(watch.first < 0 ? whole : watch.first) / 1e9);
        state.counters["whole_ms"] = double(whole) / 1e6;
        state.counters["rows_at_first_paint"] = watch.rowsThen;
    }
    state.counters["rows"] = rows;
    window().list()->viewport()->removeEventFilter(&watch);
}

// ---- the stay opened by keys in the main window ----------------------------------------------

// The stay opened: its number, its patient's name as the finder lists it, its ledger lines.
struct Stay {
    QString idNum, lastName, firstName;
    qint64 lines = 0;
};
Stay theStay;

void findStay()
{
    // A stay named leaves the ledger unread (for a first opening from a cold page cache).
    theStay.idNum = qEnvironmentVariable("BENCH_FINDER_OPEN_STAY");
    if (theStay.idNum == QLatin1String("most"))
        theStay.idNum.clear();
    sqlite3_stmt *st = nullptr;
    sqlite3 *h = static_cast<db::EmbeddedBackend &>(connection().backend()).handle();
    if (theStay.idNum.isEmpty())
        sqlite3_prepare_v2(h,
                           "SELECT b.IDNum, count(*) AS n FROM Billing.tbBillDailyBill b"
                           " WHERE b.IDNum NOT LIKE '%B' GROUP BY b.IDNum ORDER BY n DESC, b.IDNum LIMIT 1",
                           -1, &st, nullptr);
    else
        sqlite3_prepare_v2(h, "SELECT ?1, (SELECT count(*) FROM Billing.tbBillDailyBill WHERE IDNum = ?1)", -1, &st, nullptr);
    const QByteArray named = theStay.idNum.toUtf8();
    sqlite3_bind_text(st, 1, named.constData(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(st) == SQLITE_ROW) {
        theStay.idNum = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        theStay.lines = sqlite3_column_int64(st, 1);
    }
    sqlite3_finalize(st);
    db::Recordset name = connection().execute(
        db::Statement("SELECT m.LastName, m.FirstName FROM Patient_Data..tbPatient p JOIN Patient_Data..tbMaster m ON m.HospNum = p.HospNum"
                      " WHERE p.IDNum = ?")
            .arg(theStay.idNum));
    theStay.lastName = name.text(QStringLiteral("LastName")).trimmed();
    theStay.firstName = name.text(QStringLiteral("FirstName")).trimmed();
}

// The program as start-up leaves it: the benchmarks' clerk logged in, the hospital's settings and
// the companions loaded, the main window shown with the finder in its workspace and active.
struct Program {
    companions::clsCurrentUser user;
    companions::clsBilling billing;
    companions::clsPatientSearch search;
    std::unique_ptr<core::clsPatients> patients;
    BenchPrompter prompter;
    std::unique_ptr<shell::frmMain> main;

    Program()
    {
        auto &g = core::g();
        user.adoptConnection(db::Connection::open(db::DatabaseSettings::embedded(benchFolder())));
        user.setPasswordDeptCode(QStringLiteral("2"));
        g.CurrentUser = &user;
        signInBenchClerk(user);
        g.EmployeeCode = user.employeecode();
        ui::setPrompter(&prompter);
        ui::installKeyboardConventions();
        core::LoadHospitalInfo(user.SQLConnection());
        g.DbConnectionString = user.SQLConnection().connectionString();
        billing.InitConnection(g.DbConnectionString);
        g.BillingClass = &billing;
        search.InitConnection(g.DbConnectionString, QString());
        g.PatientSearch = &search;
        g.Admission = &search.Admission();
        patients = std::make_unique<core::clsPatients>(user.SQLConnection());
        g.Patients = patients.get();
        core::OpenLoginLog(user.SQLConnection(), g.EmployeeCode, QStringLiteral("LogIn (BILLING):"),
                           core::generalDate(QDateTime::currentDateTime()));
        shell::registerAreaWindows();
        main = std::make_unique<shell::frmMain>();
        main->resize(1280, 800);
        main->show();
        main->MDIForm_Load();
        main->activateWindow();
        if (!QTest::qWaitForWindowActive(main.get()))
            std::printf("the main window did not become active\n");
    }
    ~Program()
    {
        if (core::BillingScreen *open = core::openBillingScreen(core::ScreenKind::InPatient))
            open->unload();
        core::forgetBillingScreen(core::ScreenKind::InPatient);
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui::setPrompter(nullptr);
    }
};
std::unique_ptr<Program> program;

// Keys sent to no widget in particular go to the focus.
QWidget *const noWidget = nullptr;

// Waits, handling events, until the condition holds; false after the time-out.
template <typename Condition>
bool waitFor(Condition condition, int ms = 60000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Notes when the statement tab's list of charges is first painted with rows, wherever the screen
// is made: the filter is the application's.
class PaintWatch : public QObject {
public:
    QElapsedTimer clock;
    qint64 painted = -1;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && painted < 0 && watched->parent()
            && watched->parent()->objectName() == QLatin1String("lvwCharges")) {
            auto *charges = qobject_cast<QTreeWidget *>(watched->parent());
            if (charges && charges->topLevelItemCount() > 0)
                painted = clock.nsecsElapsed();
        }
        return QObject::eventFilter(watched, event);
    }
};

// The in-patient screen the finder opened, when it is the stay's.
QWidget *openedStay()
{
    core::BillingScreen *open = core::openBillingScreen(core::ScreenKind::InPatient);
    return open && open->admissionNumberText().trimmed() == theStay.idNum ? open->window() : nullptr;
}

// The screen left with Escape as the clerk leaves it: the finder is active again, its search box
// with the keys.
bool backToFinder()
{
    if (QWidget *screen = openedStay()) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : screen, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    finder::frmLookUp *finder = program->main->lookUp();
    if (!waitFor([&] { return !openedStay() && finder->isVisible(); }))
        return false;
    finder->searchBox()->setFocus();
    return waitFor([&] { return QApplication::focusWidget() == finder->searchBox(); });
}

// One opening: what the clerk types into the finder, then Enter (and with a name, Enter again on
// the stay's row); the time from the last Enter until the screen is shown with its statement tab
// filled and painted.
double openStayOnce(bool byName, double &searchMs)
{
    finder::frmLookUp *finder = program->main->lookUp();
    QTest::keyClick(noWidget, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(noWidget, byName ? theStay.lastName + QStringLiteral(", ") + theStay.firstName : theStay.idNum);
    QCoreApplication::processEvents();
    QElapsedTimer clock;
    searchMs = 0;
    if (byName) {
        clock.start();
        QTest::keyClick(noWidget, Qt::Key_Return);
        searchMs = double(clock.nsecsElapsed()) / 1e6;
        // Down to the stay's row, the keys on the list.
        QTreeView *list = finder->list();
        for (int i = 0; i < 1000 && list->currentIndex().isValid()
                        && list->model()->index(list->currentIndex().row(), 0).data().toString() != theStay.idNum;
             ++i)
            QTest::keyClick(noWidget, Qt::Key_Down);
        QCoreApplication::processEvents();
    }
    PaintWatch watch;
    qApp->installEventFilter(&watch);
    watch.clock.start();
    QTest::keyClick(noWidget, Qt::Key_Return);
    const bool shown = openedStay() && waitFor([&] { return watch.painted >= 0; });
    qApp->removeEventFilter(&watch);
    const double ms = double(watch.painted) / 1e6;
    return shown ? ms : -1;
}

void OpenStayByKeys(benchmark::State &state, bool byName)
{
    if (!program)
        program = std::make_unique<Program>();
    if (!backToFinder()) {
        state.SkipWithError("the finder did not take the keys");
        return;
    }
    double search = 0;
    static bool opened = false;  // the program's first opening of a screen is counted apart
    for (auto _ : state) {
        const double ms = openStayOnce(byName, search);
        if (!opened)
            state.counters["first_ms"] = ms;
        opened = true;
        if (ms < 0) {
            state.SkipWithError("the stay's screen was not shown with its lines");
            return;
        }
        state.SetIterationTime(ms / 1e3);
        state.PauseTiming();
        if (!backToFinder()) {
            state.SkipWithError("the finder did not take the keys again");
            return;
        }
        state.ResumeTiming();
    }
    state.counters["lines"] = double(theStay.lines);
    if (byName)
        state.counters["search_ms"] = search;
}

// A benchmark's time by its name, whatever its run name adds ("/iterations:5/manual_time").
const double *timeOf(const RatioReporter &reporter, const std::string &name)
{
    for (const auto &[run, ms] : reporter.times)
        if (run == name || run.rfind(name + "/", 0) == 0)
            return &ms;
    return nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    prepareBenchEnvironment();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    connection();
    auto first = [](const char *sql) {
        db::Recordset rs = connection().execute(db::Statement(sql));
        return rs.value(0).toString().toStdString();
    };
    number[InPatient] = number[Both] = first("SELECT IDNum FROM Patient_Data..tbPatient WHERE IDNum = '1000777'");
    number[OutPatient] = first("SELECT MIN(IDNum) FROM Patient_Data..tbOutPatient WHERE IDNum >= '2000777B'");
    registerProcedurePairs();
    registerWindowSearches();
    benchmark::RegisterBenchmark("WindowBothFirstRows", WindowBothFirstRows)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
    // Only when asked for: it signs in and writes the login log.
    if (!qEnvironmentVariableIsEmpty("BENCH_FINDER_OPEN_STAY")) {
        findStay();
        std::printf("the stay opened: %s (%s, %s), %lld ledger lines\n", qPrintable(theStay.idNum), qPrintable(theStay.lastName),
                    qPrintable(theStay.firstName), theStay.lines);
        for (const bool byName : {false, true})
            benchmark::RegisterBenchmark(byName ? "OpenStayByName" : "OpenStayByNumber",
                                         [byName](benchmark::State &state) { OpenStayByKeys(state, byName); })
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(5);
    }
    // Every path starts from the same warm page cache.
    for (const char *sql : kRawBySurname)
        rawRead(sql, {"SANTOS", "", ""});
    windowSearch(Both, "SANTOS");
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char *mode : kModeNames)
        for (const Search &s : kSearches)
            reporter.printRatio(std::string("Procedure") + mode + s.name, std::string("Raw") + mode + s.name, "goal: at most 1.5");
    for (const char *mode : kModeNames)
        for (const char *search : {"Surname", "SurnameFirst"}) {
            const std::string name = std::string("Window") + mode + search;
            if (reporter.times.count(name))
                std::printf("%s: %.1f ms (goal: %s)\n", name.c_str(), reporter.times[name], search[7] ? "under 10" : "under 50");
        }
    if (const double *ms = timeOf(reporter, "WindowBothFirstRows"))
        std::printf("WindowBothFirstRows: %.1f ms to the first rows on screen\n", *ms);
    for (const char *name : {"OpenStayByNumber", "OpenStayByName"})
        if (const double *ms = timeOf(reporter, name))
            std::printf("%s: %.1f ms from Enter to the screen (goal: under 1000)\n", name, *ms);
    program.reset();
    finderWindow.reset();
    core::resetGlobals();
    return 0;
}
