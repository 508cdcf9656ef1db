/*
 * Tests the patient finder window against a demo database, through its public calls and through
 * real keyboard and mouse events. The first tests check two pure helpers: how typed text is
 * classified, and which patient type a search kind selects. FinderFixture runs a search by setting
 * the box text and calling the Find click handler, then reads the SQL the search sent from the
 * connection's statement log. Tests that open patients register LoggingScreen as the in-patient
 * screen factory, clear the global screenLog first, and undo the registration at the end. Several
 * tests open a second connection on the session folder and write rows as another station would
 * before they search.
 */
#include "core/BillingScreens.h"
#include "core/Globals.h"
#include "finder/frmLookUp.h"
#include "support/Clerk.h"
#include "support/DemoSession.h"
#include "support/ScriptedPrompter.h"
#include "support/Widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

using testing_support::DemoSession;
using testing_support::ScriptedPrompter;
using testing_support::cellOf;
using testing_support::rowsOf;

TEST(Finder, TypedTextIsClassified)
{
    // Each case pairs typed text with the kind ClassifySearchText must return; the text is printed
    // when a case fails.
    struct Case { const char *text; int kind; };
    // The cases show four patterns. A leading minus gives 4, even alone. Digits, with or without a
    // trailing B, give 3, and surrounding spaces are ignored. H followed only by digits gives 2.
    // Anything else gives 1, including a lone H or B and "H12A".
    const Case cases[] = {
        {"-305", 4}, {"12345", 3}, {"H000123", 2}, {"HARRIS", 1}, {"4567B", 3}, {"BOB", 1},
        {"H", 1}, {"B", 1}, {"-", 4}, {"H12A", 1}, {" 12 ", 3},
    };
    for (const Case &c : cases)
        EXPECT_EQ(finder::ClassifySearchText(QString::fromLatin1(c.text)), c.kind) << c.text;
}

TEST(Finder, SearchKindSetsThePatientType)
{
    // These values are also the indices of the optPatientType radio buttons used by
    // FinderFixture::option.
    enum { In = 0, Out = 1, Both = 2 };
    struct Case { const char *kind; int before; int after; };
    // "Room #" turns In into Both and any other type into In. "Advanced" and "Hospital #" each
    // have one case here, and "Last Name" keeps Both unchanged.
    const Case cases[] = {
        {"Room #", Both, In}, {"Room #", In, Both}, {"Room #", Out, In},
        {"Last Name", Both, Both}, {"Advanced", In, Both}, {"Hospital #", Out, In},
    };
    for (const Case &c : cases)
        EXPECT_EQ(finder::PatientTypeAfterKind(QString::fromLatin1(c.kind), c.before), c.after) << c.kind << " " << c.before;
}

namespace {

// Members are built in declaration order, so the session and prompter exist before the window is
// constructed and are destroyed after it.
struct FinderFixture {
    DemoSession session{QStringLiteral("clerk")};
    ScriptedPrompter prompter;
    finder::frmLookUp window;
    FinderFixture()
    {
        window.show();
        // Logging must be on before any search, or lastStatement has nothing to read.
        session.connection().setStatementLog(true);
    }
    // Index 0 selects in-patients, 1 out-patients and 2 both, as the statements in the next tests
    // show.
    void option(int i) { window.findChild<QRadioButton *>(QStringLiteral("optPatientType(%1)").arg(i))->setChecked(true); }
    void search(const QString &text)
    {
        // The log is cleared first, so entry 0 is the first statement this search sends.
        session.connection().clearStatementLog();
        window.searchBox()->setText(text);
        // Calls the Find handler directly, so the text set above bypasses the box's key filtering.
        window.cmdFind_Click();
    }
    // Returns an empty string when the search sent nothing.
    QString lastStatement() { return session.connection().statementLog().value(0); }
};

} // namespace

// Each search picks its procedure from the selected patient type and its argument slot from the
// text's kind. A name goes to the first argument, uppercased and trimmed. "-101" goes to the
// fourth argument as '101', without the minus. "H100341" goes to the second argument without the
// H, and "260401B" goes whole to the third.
TEST(Finder, EachSearchSendsItsProcedureWithTrimmedValues)
{
    FinderFixture f;
    f.search(QStringLiteral("  dela cruz  "));
    EXPECT_EQ(f.lastStatement(), QStringLiteral("Billing..sp_Billing_LoadMasterPatients 'DELA CRUZ','',''"));
    f.option(0);
    f.search(QStringLiteral("-101"));
    EXPECT_EQ(f.lastStatement(), QStringLiteral("Billing..sp_Billing_LoadInPatients '','','', '101'"));
    f.option(1);
    f.search(QStringLiteral("H100341"));
    EXPECT_EQ(f.lastStatement(), QStringLiteral("Billing..sp_Billing_LoadOutPatients '','100341',''"));
    f.search(QStringLiteral("260401B"));
    EXPECT_EQ(f.lastStatement(), QStringLiteral("Billing..sp_Billing_LoadOutPatients '','','260401B'"));
    // A kind other than Advanced passes the text untrimmed, into its one argument.
    f.window.findChild<QComboBox *>(QStringLiteral("cboSearch"))->setCurrentText(QStringLiteral("Room #"));
    f.option(0);
    f.search(QStringLiteral(" 101"));
    EXPECT_EQ(f.lastStatement(), QStringLiteral("Billing..sp_Billing_LoadInPatients '','','', ' 101'"));
}

TEST(Finder, RowsAreMarkedAndNothingFoundIsSaid)
{
    FinderFixture f;
    // "SAN" matches several last names, and the demo data includes both billed and open rows among
    // them.
    f.search(QStringLiteral("SAN"));  // SANCHEZ (billed admission, open visit), SANTIAGO, SANTOS...
    QTreeView *list = f.window.list();
    ASSERT_TRUE(list->isEnabled());
    ASSERT_GT(rowsOf(*list), 1);
    bool sawBilled = false;
    bool sawOpen = false;
    for (int i = 0; i < rowsOf(*list); ++i) {
        const auto cell = [&](int c) { return list->model()->index(i, c); };
        // A row counts as billed when its column 4 is not empty. The checks below expect the
        // Billed role tag, bold text in all 9 columns and a blue foreground on such rows, and no
        // bold on open rows.
        const bool billed = !cellOf(*list, i, 4).isEmpty();
        EXPECT_EQ(cell(0).data(Qt::UserRole).toString(), billed ? QStringLiteral("Billed") : QStringLiteral("Open"));
        for (int c = 0; c < 9; ++c) {
            EXPECT_EQ(cell(c).data(Qt::FontRole).value<QFont>().bold(), billed);
            if (billed) {
                EXPECT_EQ(cell(c).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(0, 0, 192));
            }
        }
        (billed ? sawBilled : sawOpen) = true;
        if (i > 0) {  // sorted ascending by last name
            EXPECT_LE(cellOf(*list, i - 1, 1).compare(cellOf(*list, i, 1), Qt::CaseInsensitive), 0);
        }
    }
    EXPECT_TRUE(sawBilled);
    EXPECT_TRUE(sawOpen);
    // The first click on Last Name sorts it descending.
    f.window.sortByColumn(2);
    EXPECT_GE(cellOf(*list, 0, 1).compare(cellOf(*list, rowsOf(*list) - 1, 1), Qt::CaseInsensitive), 0);

    // With no match, the list is emptied and disabled, and exactly one message is shown.
    f.search(QStringLiteral("ZZZ"));
    EXPECT_FALSE(list->isEnabled());
    EXPECT_EQ(rowsOf(*list), 0);
    ASSERT_EQ(f.prompter.messages.size(), 1);
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("No patient was found that matches that criterion."));
    EXPECT_EQ(f.prompter.messages.last().title, QStringLiteral("Notification"));
}

namespace {

// Stands in for the in-patient screen: records what the finder sets on it.
QStringList screenLog;
// Each override only appends a tag to screenLog, so a test can compare the whole call sequence.
// unload returns true, so the finder may replace the screen.
struct LoggingScreen : core::BillingScreen {
    QWidget w;
    QWidget *window() override { return &w; }
    void setAdmissionNumber(const QString &n) override { screenLog << QStringLiteral("adm ") + n; }
    void setHospNum(const QString &n) override { screenLog << QStringLiteral("hosp ") + n; }
    void selectFirstTab() override { screenLog << QStringLiteral("tab"); }
    void showModeless() override { screenLog << QStringLiteral("show"); }
    bool unload() override
    {
        screenLog << QStringLiteral("unload");
        return true;
    }
};

} // namespace

TEST(Finder, OneRowOpensThePatientAndTheScreenGetsItsNumbers)
{
    auto &log = screenLog;
    log.clear();
    // From here on, each in-patient the finder opens is built as a LoggingScreen.
    core::registerBillingScreen(core::ScreenKind::InPatient, [] { return std::make_unique<LoggingScreen>(); });
    FinderFixture f;
    // A search that finds exactly one row opens it without a click. The screen receives the
    // admission number, then the hospital number, then is moved to its first tab and shown
    // modelessly.
    f.search(QStringLiteral("260301"));
    EXPECT_TRUE(f.window.Valid());
    EXPECT_EQ(f.window.AdmissionNumber(), QStringLiteral("260301"));
    EXPECT_EQ(f.window.HospNum(), QStringLiteral("100201"));
    EXPECT_TRUE(core::g().InPatientOpen);
    EXPECT_EQ(log, (QStringList{"adm 260301", "hosp 100201", "tab", "show"}));
    // Another in-patient: the open screen is unloaded first.
    log.clear();
    f.search(QStringLiteral("260321"));
    // The screen already open is unloaded before the next in-patient's numbers are set.
    EXPECT_EQ(log.value(0), QStringLiteral("unload"));
    // An out-patient visit has no screen in this build yet: its numbers are still taken.
    f.search(QStringLiteral("260401B"));
    EXPECT_EQ(f.window.AdmissionNumber(), QStringLiteral("260401B"));
    EXPECT_FALSE(core::g().OutPatientOpen);
    // Undoes the registration so the logging factory does not stay in place for later tests.
    core::forgetBillingScreen(core::ScreenKind::InPatient);
    core::registerBillingScreen(core::ScreenKind::InPatient, nullptr);
}

// A result far longer than the list shows: the last row is reached by keys and by the scroll bar,
// and Enter or a double-click on it opens that admission, as the database has it.
TEST(Finder, TheLastRowOfALongResultOpensItsOwnAdmission)
{
    screenLog.clear();
    core::registerBillingScreen(core::ScreenKind::InPatient, [] { return std::make_unique<LoggingScreen>(); });
    FinderFixture f;
    f.option(0);
    // 400 rows are far more than the list can show at once.
    constexpr int kPatients = 400;
    {
        const auto station = db::Connection::open(db::DatabaseSettings::embedded(f.session.folder()));
        for (int k = 0; k < kPatients; ++k) {
            const QString hospNum = QString::number(180000 + k);
            station->execute(db::Statement("INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES (?, ?, ?, ?)")
                                 .arg(hospNum).arg("LONGLIST").arg(QStringLiteral("N%1").arg(k, 3, 10, QLatin1Char('0'))).arg("M"));
            // Because 7919 and 400 share no factor, (k * 7919) % 400 visits every value 0 to 399
            // exactly once. Each admission number is therefore distinct and out of name order. For
            // k = 399 it gives 81, so N399's admission is 270081.
            station->execute(db::Statement("INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AdmDate, RoomID) VALUES (?, ?, ?, ?)")
                                 .arg(QString::number(270000 + (k * 7919) % kPatients)).arg(hospNum).arg("2026-03-01 08:00:00").arg("303"));
        }
    }
    // The stay of the last name in the list's order, read from the database.
    const db::Recordset last = f.session.connection().execute(db::Statement(
        "SELECT TOP 1 p.IDNum, p.HospNum FROM Patient_Data..tbPatient p JOIN Patient_Data..tbMaster m ON m.HospNum = p.HospNum"
        " WHERE m.LastName = ? ORDER BY m.FirstName DESC").arg("LONGLIST"));
    ASSERT_FALSE(last.eof());
    const QString admission = last.text(QStringLiteral("IDNum"));
    const QString hospNum = last.text(QStringLiteral("HospNum"));

    // The window must be active for the simulated keys to reach the focused widget.
    ASSERT_TRUE(testing_support::activate(&f.window));
    QLineEdit *box = f.window.searchBox();
    box->clear();
    box->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("LONGLIST"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTreeView *list = f.window.list();
    // After a search with several rows, focus moves to the list and its first row becomes current.
    ASSERT_EQ(rowsOf(*list), kPatients);
    ASSERT_EQ(QApplication::focusWidget(), list);
    EXPECT_EQ(list->currentIndex().row(), 0);
    EXPECT_TRUE(screenLog.isEmpty()) << "nothing opens by itself";

    // End moves the current row to the last one, and Return opens it.
    testing_support::press(Qt::Key_End);
    ASSERT_EQ(list->currentIndex().row(), kPatients - 1);
    EXPECT_EQ(cellOf(*list, kPatients - 1, 2), QStringLiteral("N399"));
    testing_support::press(Qt::Key_Return);
    EXPECT_EQ(screenLog, (QStringList{"adm " + admission, "hosp " + hospNum, "tab", "show"}));
    EXPECT_EQ(f.window.AdmissionNumber(), admission);
    EXPECT_EQ(f.window.HospNum(), hospNum);

    // Back to the top by keys, then to the end by the scroll bar and a double-click on the last row.
    screenLog.clear();
    // Reactivates the list, since the screen opened above took part in the window activation.
    ASSERT_TRUE(testing_support::activate(list));
    list->setFocus();
    testing_support::press(Qt::Key_Home);
    ASSERT_EQ(list->currentIndex().row(), 0);
    // Scrolling alone does not change the current row, which stays 0 until the clicks below.
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    const QRect lastRow = list->visualRect(list->model()->index(kPatients - 1, 1));
    // The click position is only meaningful if the row's rectangle lies inside the viewport.
    ASSERT_TRUE(list->viewport()->rect().contains(lastRow.center())) << "the last row is in sight";
    // A double-click as the mouse gives it: a click, then the second press.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, lastRow.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, lastRow.center());
    EXPECT_EQ(list->currentIndex().row(), kPatients - 1);
    // Entries 1 and 2 are checked because the screen opened by Enter is unloaded first, which
    // writes "unload" at entry 0.
    EXPECT_EQ(screenLog.value(1), "adm " + admission);
    EXPECT_EQ(screenLog.value(2), "hosp " + hospNum);
    core::forgetBillingScreen(core::ScreenKind::InPatient);
    core::registerBillingScreen(core::ScreenKind::InPatient, nullptr);
}

// A click on a column's caption sorts the list by it, the first click descending, the next ascending;
// the clerk's row stays the chosen one.
TEST(Finder, AClickOnACaptionSortsByThatColumn)
{
    FinderFixture f;
    ASSERT_TRUE(testing_support::activate(&f.window));
    f.search(QStringLiteral("SAN"));
    QTreeView *list = f.window.list();
    ASSERT_GT(rowsOf(*list), 3);
    // Makes row 2 current. Its column 0 value, the admission, identifies it after the rows move.
    testing_support::clickCell(list, 2, 1);
    const QString chosen = cellOf(*list, 2, 0);
    QHeaderView *header = list->header();
    const auto clickCaption = [&](int column) {
        // Clicks the middle of the section in header viewport coordinates, so the click lands on
        // that caption even if the header is scrolled.
        testing_support::clickOn(header->viewport(), QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2));
        // Waiting longer than the double-click interval makes the next click on the same caption
        // count as a new single click.
        QTest::qWait(QApplication::doubleClickInterval() + 50);  // two clicks, not a double-click
    };
    // Each pass clicks the First Name caption again. The first click sorts descending and the
    // second ascending.
    for (const Qt::SortOrder order : {Qt::DescendingOrder, Qt::AscendingOrder}) {
        clickCaption(2);  // First Name
        EXPECT_TRUE(header->isSortIndicatorShown());
        EXPECT_EQ(header->sortIndicatorSection(), 2);
        EXPECT_EQ(header->sortIndicatorOrder(), order);
        for (int i = 1; i < rowsOf(*list); ++i) {
            const int c = cellOf(*list, i - 1, 2).compare(cellOf(*list, i, 2), Qt::CaseInsensitive);
            EXPECT_TRUE(order == Qt::DescendingOrder ? c >= 0 : c <= 0) << i;
        }
        // After each sort, the chosen admission must be both the current row and the only selected
        // row.
        ASSERT_TRUE(list->currentIndex().isValid());
        EXPECT_EQ(cellOf(*list, list->currentIndex().row(), 0), chosen);
        const QModelIndexList selected = list->selectionModel()->selectedRows();
        ASSERT_EQ(selected.size(), 1);
        EXPECT_EQ(cellOf(*list, selected.first().row(), 0), chosen);
    }
}

TEST(Finder, KeysAreCapitalisedApostrophesDroppedAndPastedOnesHarmless)
{
    FinderFixture f;
    QLineEdit *box = f.window.searchBox();
    box->clear();
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("o'brien"));
    // Typed letters are uppercased as they arrive and the apostrophe is dropped.
    EXPECT_EQ(box->text(), QStringLiteral("OBRIEN"));
    // Text that arrives otherwise is only ever a value.
    f.search(QStringLiteral("O'BRIEN'); DELETE FROM Patient_Data..tbMaster; --"));
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("No patient was found that matches that criterion."));
    // The table still has rows afterwards.
    EXPECT_GT(f.session.connection().execute(db::Statement("select count(*) from Patient_Data..tbMaster")).value(0).toInt(), 0);
    // Enter in an empty box searches nothing.
    f.session.connection().clearStatementLog();
    box->clear();
    // Enter on an empty box must not send any statement.
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(f.session.connection().statementLog().isEmpty());
}

namespace {

// Types text as a keyboard would, letters beyond ASCII included.
void typeKeys(QWidget *w, const QString &text)
{
    for (const QChar c : text) {
        // The key code is the uppercase letter's code point, and the event text carries the
        // character as typed. Sending with sendEvent delivers each press and release at once, in
        // order.
        QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

} // namespace

TEST(Finder, FilipinoNamesAreTypedInCapitalsAndFoundWhateverTheirCase)
{
    FinderFixture f;
    // Stores the last name in mixed case with an ñ, so the search below has to match regardless of
    // case.
    f.session.connection().execute(db::Statement("UPDATE Patient_Data..tbMaster SET LastName = ? WHERE HospNum = '100201'").arg(QStringLiteral("Ibañez")));
    QLineEdit *box = f.window.searchBox();
    box->clear();
    box->setFocus();
    typeKeys(box, QStringLiteral("ibañez"));
    EXPECT_EQ(box->text(), QStringLiteral("IBAÑEZ"));
    QTest::keyClick(box, Qt::Key_Return);
    QTreeView *list = f.window.list();
    ASSERT_TRUE(list->isEnabled());
    ASSERT_GT(rowsOf(*list), 0);
    // Rows show the name as stored, not as typed.
    for (int i = 0; i < rowsOf(*list); ++i)
        EXPECT_EQ(cellOf(*list, i, 1), QStringLiteral("Ibañez"));
    // Other accented letters too.
    typeKeys(box, QStringLiteral("é"));
    EXPECT_TRUE(box->text().endsWith(QStringLiteral("É")));
}

TEST(Finder, ANameTypedAsTheHintSaysFindsThePatientInEachList)
{
    FinderFixture f;
    struct Case {
        const char *typed;
        bool found;
    };
    // Text follows a "last, first, middle" pattern. Spaces after the commas are optional, the
    // first and middle parts may be prefixes, and either part may be empty or left out. A part
    // that matches nothing finds no row.
    const Case cases[] = {
        {"DELA CRUZ, JOSE, SANTOS", true}, {"DELA CRUZ, JO, SA", true}, {"DELA CRUZ,JOSE,SANTOS", true},
        {"DELA CRUZ, , SANTOS", true},     {"DELA CRUZ, JOSE", true},   {"DELA CRUZ, JOSE, ZZZ", false},
        {"DELA CRUZ, ZZZ, SANTOS", false},
    };
    // The same cases must hold for in-patients, out-patients and both.
    for (int option : {0, 1, 2}) {
        f.option(option);
        for (const Case &c : cases) {
            f.prompter.messages.clear();
            f.search(QLatin1String(c.typed));
            QTreeView *list = f.window.list();
            // The list is enabled exactly when something was found. Every row shown must belong to
            // hospital number 100201, which the finder shows in column 7.
            EXPECT_EQ(list->isEnabled(), c.found) << c.typed << " option " << option;
            for (int i = 0; i < rowsOf(*list); ++i)
                EXPECT_EQ(cellOf(*list, i, 7), QStringLiteral("100201")) << c.typed << " option " << option;
        }
    }
}

// The in-patient list by name follows what another station writes: a patient renamed, an admission added.
TEST(Finder, InPatientsAreFoundByTheNameAnotherStationGaveThem)
{
    FinderFixture f;
    f.option(0);
    {
        // The second connection closes at the end of this block, before the search runs.
        const auto station = db::Connection::open(db::DatabaseSettings::embedded(f.session.folder()));
        station->execute(db::Statement("UPDATE Patient_Data..tbMaster SET LastName = ?, FirstName = ? WHERE HospNum = ?")
                            .arg("DELOS SANTOS").arg("JOSEPH").arg("100201"));
        station->execute(db::Statement("INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AdmDate, RoomID) VALUES (?, ?, ?, ?)")
                            .arg("269901").arg("100201").arg("2026-03-20 10:00:00").arg("101"));
    }
    // The first name is given as a prefix, and the search must find the patient's older admission
    // 260301 and the one just added.
    f.search(QStringLiteral("DELOS SANTOS, JOS"));
    QTreeView *list = f.window.list();
    ASSERT_TRUE(list->isEnabled());
    QStringList admissions;
    for (int i = 0; i < rowsOf(*list); ++i) {
        EXPECT_EQ(cellOf(*list, i, 1), QStringLiteral("DELOS SANTOS"));
        EXPECT_EQ(cellOf(*list, i, 2), QStringLiteral("JOSEPH"));
        admissions << cellOf(*list, i, 0);
    }
    EXPECT_TRUE(admissions.contains(QStringLiteral("260301"))) << admissions.join(u',').toStdString();
    EXPECT_TRUE(admissions.contains(QStringLiteral("269901"))) << admissions.join(u',').toStdString();
    f.prompter.messages.clear();
    // The old name no longer finds the patient.
    f.search(QStringLiteral("DELA CRUZ, JOSE"));
    EXPECT_FALSE(list->isEnabled());
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("No patient was found that matches that criterion."));
}

// Namesakes come by first name, then newest stay first, whatever their middle names, in every list:
// the admissions by name and by room, the visits, and both merged.
TEST(Finder, NamesakesComeNewestStayFirstInEveryList)
{
    FinderFixture f;
    {
        const auto station = db::Connection::open(db::DatabaseSettings::embedded(f.session.folder()));
        struct Admission { const char *hospNum, *first, *middle, *idNum, *admitted; };
        // The three ANAs are admitted in January, March and February, with middle names A, B and
        // C. Ordering by middle name would give 269911, 269912, 269913; the expected order is
        // newest first, 269912, 269913, 269911. BEA comes last by first name even though her stay
        // is the oldest.
        const Admission admissions[] = {
            {"190001", "ANA", "A", "269911", "2026-01-05 08:00:00"}, {"190002", "ANA", "B", "269912", "2026-03-05 08:00:00"},
            {"190003", "ANA", "C", "269913", "2026-02-05 08:00:00"}, {"190004", "BEA", "", "269914", "2025-12-05 08:00:00"},
        };
        for (const Admission &a : admissions) {
            station->execute(db::Statement("INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES (?, ?, ?, ?)")
                                 .arg(a.hospNum).arg("ORDERTEST").arg(a.first).arg(a.middle));
            station->execute(db::Statement("INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AdmDate, RoomID) VALUES (?, ?, ?, ?)")
                                 .arg(a.idNum).arg(a.hospNum).arg(a.admitted).arg("909"));
        }
        // Visits exist for ANA A in February and ANA C in April.
        station->execute(db::Statement("INSERT INTO Patient_Data..tbOutPatient (IDNum, HospNum, AdmDate) VALUES (?, ?, ?), (?, ?, ?)")
                             .arg("269921B").arg("190001").arg("2026-02-20 08:00:00")
                             .arg("269923B").arg("190003").arg("2026-04-01 08:00:00"));
    }
    f.window.activateWindow();
    // The window must be active for the simulated keys.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.window));
    QLineEdit *box = f.window.searchBox();
    struct Case { int option; const char *typed; const char *expected; };
    // With both types selected, visits and admissions are merged by date: 269923B (April), 269912
    // (March), 269921B (20 February), 269913 (5 February), 269911 (January), then BEA. Adding ",
    // ANA" drops BEA. The "-909" room search gives the same order as the name search.
    for (const Case c : {Case{0, "ORDERTEST", "269912,269913,269911,269914"}, Case{0, "-909", "269912,269913,269911,269914"},
                         Case{1, "ORDERTEST", "269923B,269921B"},
                         Case{2, "ORDERTEST", "269923B,269912,269921B,269913,269911,269914"},
                         Case{2, "ORDERTEST, ANA", "269923B,269912,269921B,269913,269911"}}) {
        f.option(c.option);
        box->clear();
        box->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), QLatin1String(c.typed));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTreeView *list = f.window.list();
        QStringList shown;
        for (int i = 0; i < rowsOf(*list); ++i)
            shown << cellOf(*list, i, 0);
        EXPECT_EQ(shown.join(u','), QLatin1String(c.expected)) << c.option << ' ' << c.typed;
    }
}

TEST(Finder, ADoubleClickOnTheEmptyListSaysNoRecordsFound)
{
    FinderFixture f;
    QTreeView *list = f.window.list();
    ASSERT_FALSE(list->isEnabled());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    ASSERT_EQ(f.prompter.messages.size(), 1);
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("No records found!\nSorry you can't proceed!"));
    EXPECT_EQ(f.prompter.messages.last().icon, ui::Icon::Information);
    EXPECT_FALSE(f.window.Valid());
}

TEST(Finder, ASearchLeavesTheHeadersSortIconsAsTheyWere)
{
    FinderFixture f;
    QHeaderView *header = f.window.list()->header();
    f.search(QStringLiteral("SAN"));
    EXPECT_FALSE(header->isSortIndicatorShown()) << "no header was clicked yet";
    f.window.sortByColumn(3);  // First Name, descending
    f.search(QStringLiteral("SANT"));
    EXPECT_TRUE(header->isSortIndicatorShown());
    EXPECT_EQ(header->sortIndicatorSection(), 2);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    // The rows themselves are by last name, as after every search.
    QTreeView *list = f.window.list();
    for (int i = 1; i < rowsOf(*list); ++i)
        EXPECT_LE(cellOf(*list, i - 1, 1).compare(cellOf(*list, i, 1), Qt::CaseInsensitive), 0);
}

// A search that finds more than a screenful shows its first rows before the last are read, in every
// mode; the admissions and visits of "Both" come merged in the list's order: last name, first name,
// newest first.
TEST(Finder, ALongResultShowsItsFirstRowsBeforeTheLastAreRead)
{
    FinderFixture f;
    constexpr int kPatients = 300;
    {
        // Each patient: an admission on 1 February and a visit on 1 March; first names given in an
        // order of their own, so that the list's order is the database's work.
        const auto station = db::Connection::open(db::DatabaseSettings::embedded(f.session.folder()));
        // All 900 inserts are committed together.
        station->beginTrans();
        for (int k = 0; k < kPatients; ++k) {
            // 7 and 300 share no factor, so each first name N000 to N299 is used once, in a
            // scrambled order. For example, k = 1 gets N007, admission 280007 and visit 380007B.
            const int name = (k * 7) % kPatients;
            const QString hospNum = QString::number(185000 + k);
            station->execute(db::Statement("INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES (?, ?, ?, ?)")
                                 .arg(hospNum).arg("STREAMLIST").arg(QStringLiteral("N%1").arg(name, 3, 10, QLatin1Char('0'))).arg("M"));
            station->execute(db::Statement("INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AdmDate, RoomID) VALUES (?, ?, ?, ?)")
                                 .arg(QString::number(280000 + name)).arg(hospNum).arg("2026-02-01 08:00:00").arg("303"));
            station->execute(db::Statement("INSERT INTO Patient_Data..tbOutPatient (IDNum, HospNum, AdmDate) VALUES (?, ?, ?)")
                                 .arg(QStringLiteral("%1B").arg(380000 + name)).arg(hospNum).arg("2026-03-01 08:00:00"));
        }
        station->commitTrans();
    }
    // The rows the list holds each time it paints rows.
    struct Paints : QObject {
        QTreeView *list = nullptr;
        QList<int> rows;
        // Records the row count at each paint of the viewport while it has rows. Returning the
        // base result lets the paint go ahead.
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Paint && list->model()->rowCount() > 0)
                rows << list->model()->rowCount();
            return QObject::eventFilter(watched, event);
        }
    } paints;
    QTreeView *list = f.window.list();
    paints.list = list;
    list->viewport()->installEventFilter(&paints);
    ASSERT_TRUE(testing_support::activate(&f.window));

    struct Case { int option; int rows; };
    // "Both" returns one admission and one visit per patient, 600 rows in all.
    for (const Case c : {Case{2, 2 * kPatients}, Case{0, kPatients}, Case{1, kPatients}}) {
        f.option(c.option);
        paints.rows.clear();
        QLineEdit *box = f.window.searchBox();
        box->clear();
        box->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("streamlist"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(rowsOf(*list), c.rows) << c.option;
        ASSERT_FALSE(paints.rows.isEmpty()) << c.option;
        // The first paint with rows has to happen while fewer than all rows are loaded.
        EXPECT_LT(paints.rows.first(), c.rows) << "option " << c.option << ": the first rows were on screen before the last were read";
        QStringList expected;
        for (int name = 0; name < kPatients; ++name) {
            // For each first name in order, the March visit comes before the February admission,
            // because the newest stay comes first.
            if (c.option != 0)
                expected << QStringLiteral("%1B").arg(380000 + name);
            if (c.option != 1)
                expected << QString::number(280000 + name);
        }
        QStringList shown;
        for (int i = 0; i < rowsOf(*list); ++i)
            shown << cellOf(*list, i, 0);
        EXPECT_EQ(shown, expected) << c.option;
        EXPECT_EQ(list->currentIndex().row(), 0);
    }
    // Removes the filter before the local object goes out of scope.
    list->viewport()->removeEventFilter(&paints);
}
