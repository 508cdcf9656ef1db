#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/DatabaseSettings.h"
#include "platform/db/EmbeddedBackend.h"
#include "support/FolderFiles.h"
#include "support/FullDisk.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QScopeGuard>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>

#include <sqlite3.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

using db::Money;
using db::Statement;
using testing_support::TestDatabase;
using testing_support::filesOf;
using testing_support::makeFolderUnwritable;

namespace {

class EmbeddedBackend : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.run(QStringLiteral(
            "CREATE TABLE Billing.tbNote (IDNum VARCHAR(10) COLLATE TSQL PRIMARY KEY, Remarks VARCHAR(200) COLLATE TSQL,"
            " Amount MONEY, NoteDate DATETIME, Paid BIT);"
            "CREATE TABLE Patient_Data.tbFixture (HospNum VARCHAR(10) COLLATE TSQL PRIMARY KEY, LastName VARCHAR(50) COLLATE TSQL);"
            "INSERT INTO Billing.tbNote VALUES ('1', 'first', 100.25, '2026-01-02 08:00:00', 1);"
            "INSERT INTO Patient_Data.tbFixture VALUES ('H1', 'Santos');"));
    }
    int count(const char *sql) { return int(db->execute(Statement(sql)).value(0).toLongLong()); }

    TestDatabase db;
};

} // namespace

TEST_F(EmbeddedBackend, CreatesSixDatabaseFilesAndResolvesUnprefixedNamesInBilling)
{
    for (const QString &name : db::EmbeddedBackend::databaseNames())
        EXPECT_TRUE(QFileInfo::exists(QDir(db.folder()).filePath(name + ".sqlite"))) << name.toStdString();
    db.run(QStringLiteral("CREATE TABLE Station.tbNote (IDNum VARCHAR(10));"));
    auto rs = db->execute(Statement("select Remarks, Amount, NoteDate, Paid from tbNote"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text("remarks"), QStringLiteral("first"));
    EXPECT_EQ(rs.money("AMOUNT"), Money::fromUnits(1002500));
    EXPECT_EQ(rs.value("NoteDate").toDateTime(), QDateTime(QDate(2026, 1, 2), QTime(8, 0)));
    EXPECT_TRUE(rs.value("Paid").toBool());
    // Database names in any case.
    EXPECT_EQ(db->execute(Statement("select LastName from PATIENT_DATA..TBFIXTURE")).text("LastName"), QStringLiteral("Santos"));
}

TEST_F(EmbeddedBackend, HostileValueIsStoredVerbatimAndChangesNothingElse)
{
    const QString hostile = QStringLiteral("x'); DELETE FROM Billing..tbNote; --");
    db->execute(Statement("INSERT INTO Billing..tbNote (IDNum, Remarks) VALUES (?, ?)").arg("2").arg(hostile));
    EXPECT_EQ(count("select count(*) from Billing..tbNote"), 2);
    auto rs = db->execute(Statement("select Remarks from Billing..tbNote where IDNum = ?").arg("2"));
    EXPECT_EQ(rs.text("Remarks"), hostile);
    // The log shows the statement as it reads, apostrophes doubled.
    db->setStatementLog(true);
    db->execute(Statement("select * from Billing..tbNote where Remarks = ?").arg(hostile));
    EXPECT_EQ(db->statementLog().last(),
              QStringLiteral("select * from Billing..tbNote where Remarks = 'x''); DELETE FROM Billing..tbNote; --'"));
}

TEST_F(EmbeddedBackend, TransactionOverTwoDatabasesRollsBackAsOne)
{
    db->beginTrans();
    db->execute(Statement("UPDATE Billing..tbNote SET Remarks = ?").arg("changed"));
    db->execute(Statement("INSERT INTO Patient_Data..tbFixture VALUES (?, ?)").arg("H2").arg("Cruz"));
    db->rollbackTrans();
    EXPECT_EQ(db->execute(Statement("select Remarks from tbNote")).text("Remarks"), QStringLiteral("first"));
    EXPECT_EQ(count("select count(*) from Patient_Data..tbFixture"), 1);

    db->beginTrans();
    db->execute(Statement("UPDATE Billing..tbNote SET Remarks = ?").arg("kept"));
    db->beginTrans();  // an inner level rolls back alone
    db->execute(Statement("INSERT INTO Patient_Data..tbFixture VALUES (?, ?)").arg("H3").arg("Reyes"));
    db->rollbackTrans();
    db->execute(Statement("INSERT INTO Patient_Data..tbFixture VALUES (?, ?)").arg("H4").arg("Lim"));
    db->commitTrans();
    EXPECT_EQ(db->execute(Statement("select Remarks from tbNote")).text("Remarks"), QStringLiteral("kept"));
    EXPECT_EQ(count("select count(*) from Patient_Data..tbFixture"), 2);
    EXPECT_THROW(db->commitTrans(), db::DbError);
}

// A file that may not grow (the system's limit on a file's size) refuses a save as a full disk
// does, in the same words, and the save is undone whole.
TEST_F(EmbeddedBackend, AFileSizeLimitRefusesASaveAsAFullDisk)
{
    QString refused;
    {
        const testing_support::FileSizeLimit limit(1);
        try {
            db->beginTrans();
            db->execute(Statement("UPDATE Billing..tbNote SET Remarks = ?").arg(QString(4000, QLatin1Char('x'))));
            db->execute(Statement("INSERT INTO Patient_Data..tbFixture VALUES (?, ?)").arg("H2").arg("Cruz"));
            db->commitTrans();
        } catch (const db::DbError &e) {
            refused = e.description();
            while (db->transactionDepth() > 0)
                db->rollbackTrans();
        }
    }
    EXPECT_EQ(refused, db::EmbeddedBackend::diskFullText());
    EXPECT_EQ(db->execute(Statement("select Remarks from tbNote")).text("Remarks"), QStringLiteral("first"));
    EXPECT_EQ(count("select count(*) from Patient_Data..tbFixture"), 1);
}

TEST_F(EmbeddedBackend, TextComparesAsTheServerDoes)
{
    db.run(QStringLiteral("INSERT INTO Patient_Data.tbFixture VALUES ('abc', 'x');"));
    EXPECT_EQ(count("select count(*) from Patient_Data..tbFixture where HospNum = 'ABC  '"), 1);
    EXPECT_EQ(db->execute(Statement("select count(*) from Patient_Data..tbFixture where LastName = ?").arg("SANTOS ")).value(0).toInt(), 1);
    EXPECT_EQ(count("select count(*) from Patient_Data..tbFixture where HospNum = ' abc'"), 0);  // leading blanks count
    EXPECT_EQ(count("select count(*) from Patient_Data..tbFixture where LastName = 'ñ'"), 0);
    db.run(QStringLiteral("INSERT INTO Patient_Data.tbFixture VALUES ('n1', 'Peña');"));
    EXPECT_EQ(count("select count(*) from Patient_Data..tbFixture where LastName = 'PEÑA'"), 1);
    // The key treats equal texts as one.
    EXPECT_THROW(db->execute(Statement("INSERT INTO Patient_Data..tbFixture VALUES ('ABC ', 'y')")), db::DbError);
}

TEST_F(EmbeddedBackend, LongTextsCompareAsTheServerDoes)
{
    // Texts longer than a machine word, differing only after their first eight bytes.
    const struct {
        const char *a;
        const char *b;
        bool equal;
    } cases[] = {
        {"dela cruz-santos", "DELA CRUZ-SANTOS  ", true},
        {"SANTIAGO reyes", "SANTIAGO REYES", true},
        {"PEÑAFLORIDA DE LA", "peñaflorida de la ", true},
        {"VILLANUEVA JR", "villanueva sr", false},
        {"DELA CRUZ-SANTOSA", "DELA CRUZ-SANTOS", false},
        {"Ibañez", "IBAÑEZ", true},
        {"ÉCIJA-MUÑOZ", "écija-muñoz", true},
        {"PEÑA", "PENA", false},
        {"ÉCIJA", "ECIJA", false},
    };
    int n = 0;
    for (const auto &c : cases) {
        const QString key = QStringLiteral("L%1").arg(++n);
        db->execute(Statement("INSERT INTO Patient_Data..tbFixture VALUES (?, ?)").arg(key).arg(QString::fromUtf8(c.a)));
        const int found = db->execute(Statement("select count(*) from Patient_Data..tbFixture where HospNum = ? and LastName = ?")
                                          .arg(key).arg(QString::fromUtf8(c.b)))
                              .value(0)
                              .toInt();
        EXPECT_EQ(found, c.equal ? 1 : 0) << c.a << " / " << c.b;
    }

    // The names alone in the table (each its own key), as its key orders them.
    const auto sorted = [&](const QStringList &names) {
        db->execute(Statement("DELETE FROM Patient_Data..tbFixture"));
        for (const QString &name : names)
            db->execute(Statement("INSERT INTO Patient_Data..tbFixture VALUES (?, ?)").arg(name).arg(name));
        QStringList order;
        for (auto rs = db->execute(Statement("select HospNum from Patient_Data..tbFixture order by HospNum")); !rs.eof(); rs.moveNext())
            order.push_back(rs.text("HospNum"));
        return order;
    };
    // Letters fold to capitals, so '_' sorts after 'z' however long the common start.
    EXPECT_EQ(sorted({QStringLiteral("ABCDEFGH_"), QStringLiteral("abcdefghz"), QStringLiteral("ABCDEFGHA"), QStringLiteral("abcdefgh"),
                      QStringLiteral("ABCDEFGHÑ")}),
              (QStringList{QStringLiteral("abcdefgh"), QStringLiteral("ABCDEFGHA"), QStringLiteral("ABCDEFGHÑ"), QStringLiteral("abcdefghz"),
                           QStringLiteral("ABCDEFGH_")}));

    // "Ñ" is the letter after "N", before "O", in either case, as on the server.
    EXPECT_EQ(sorted({QStringLiteral("PEZ"), QStringLiteral("peña"), QStringLiteral("PEO"), QStringLiteral("PENZ"), QStringLiteral("PEÑAFLOR"),
                      QStringLiteral("PENA"), QStringLiteral("NUÑEZ"), QStringLiteral("nuo")}),
              (QStringList{QStringLiteral("NUÑEZ"), QStringLiteral("nuo"), QStringLiteral("PENA"), QStringLiteral("PENZ"), QStringLiteral("peña"),
                           QStringLiteral("PEÑAFLOR"), QStringLiteral("PEO"), QStringLiteral("PEZ")}));
    EXPECT_EQ(count("select count(*) from Patient_Data..tbFixture where HospNum > 'PENZZ' and HospNum < 'PEO'"), 2);

    // The same order after a letter beyond ASCII, whatever its case: an index on names stays sorted.
    EXPECT_EQ(sorted({QStringLiteral("PEÑA_"), QStringLiteral("peñaz"), QStringLiteral("PEÑAA"), QStringLiteral("Peñá")}),
              (QStringList{QStringLiteral("PEÑAA"), QStringLiteral("peñaz"), QStringLiteral("PEÑA_"), QStringLiteral("Peñá")}));
}

TEST_F(EmbeddedBackend, RefusedStatementsRaiseTheirTextAndKeepIt)
{
    EXPECT_THROW(db->execute(Statement("select * from tbMissing")), db::DbError);
    EXPECT_EQ(db->lastError(), QStringLiteral("Invalid object name 'tbMissing'."));
    db->execute(Statement("select 1"));
    EXPECT_TRUE(db->lastError().isEmpty());
    // A statement must be given exactly its values.
    EXPECT_THROW(db->execute(Statement("select ?")), db::DbError);
    EXPECT_THROW(db->execute(Statement("select ?").num(1).num(2)), db::DbError);
}

TEST_F(EmbeddedBackend, SeveralStatementsInOneTextGiveTheLastRows)
{
    auto rs = db->execute(Statement("UPDATE Billing..tbNote SET Amount = ? WHERE IDNum = ?; SELECT Amount FROM Billing..tbNote WHERE IDNum = ?")
                              .num(Money::fromUnits(5)).arg("1").arg("1"));
    EXPECT_EQ(rs.money("Amount"), Money::fromUnits(5));
    auto upd = db->execute(Statement("UPDATE Billing..tbNote SET Paid = 0"));
    EXPECT_EQ(upd.fieldCount(), 0);
    EXPECT_EQ(upd.recordsAffected(), 1);
}

TEST_F(EmbeddedBackend, FolderSurvivesReopening)
{
    const QString folder = db.folder();
    db->execute(Statement("INSERT INTO Billing..tbNote (IDNum) VALUES (?)").arg("9"));
    auto again = db::Connection::open(db::DatabaseSettings::embedded(folder));
    EXPECT_EQ(again->execute(Statement("select count(*) as n from tbNote")).value("n").toInt(), 2);
    EXPECT_THROW(db::EmbeddedBackend::open(folder + "/absent", db::EmbeddedBackend::OpenMode::MustExist), db::DbError);
}

TEST_F(EmbeddedBackend, StatementRunAgainReadsItsColumnsAsTheyAreNow)
{
    // A computed column is a date-time column only while its values are dates, run by run.
    const Statement computed("select IsNull(?, Remarks) as Shown from Billing..tbNote");
    auto dates = db->execute(Statement(computed).arg("2026-03-04 10:00:00"));
    EXPECT_EQ(dates.value("Shown").toDateTime(), QDateTime(QDate(2026, 3, 4), QTime(10, 0)));
    auto texts = db->execute(Statement(computed).arg("not a date"));
    EXPECT_EQ(texts.value("shown"), QVariant(QStringLiteral("not a date")));
    EXPECT_EQ(db->execute(Statement(computed).arg("2026-03-04 10:00:00")).value("Shown").metaType().id(), QMetaType::QDateTime);

    // A column added by another connection shows in the next run of a statement prepared before.
    const Statement all("select * from Billing..tbNote");
    EXPECT_EQ(db->execute(all).fieldCount(), 5);
    auto other = db::Connection::open(db::DatabaseSettings::embedded(db.folder()));
    static_cast<db::EmbeddedBackend &>(other->backend()).setSchemaWork(true);
    other->execute(Statement("ALTER TABLE Billing..tbNote ADD COLUMN Station VARCHAR(10) COLLATE TSQL DEFAULT 'NS1'"));
    auto after = db->execute(all);
    ASSERT_EQ(after.fieldCount(), 6);
    EXPECT_EQ(after.fieldName(5), QStringLiteral("Station"));
    EXPECT_EQ(after.text("station"), QStringLiteral("NS1"));
    EXPECT_EQ(after.money("Amount"), Money::fromUnits(1002500));
}

TEST_F(EmbeddedBackend, StatementRunAgainReadsEveryRowWhateverItsLastResultHeld)
{
    // The same kept statement returns results larger and smaller than the one before (each sizes
    // its storage by the last), beside another large result whose storage is handed on.
    auto &backend = static_cast<db::EmbeddedBackend &>(db->backend());
    const QString numbers = QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1)"
        " SELECT i, printf('T%06d', i) AS Label, CASE WHEN i % 3 = 0 THEN NULL ELSE i * 0.25 END AS Share,"
        " substr('abcdefghijklmnopqrstuvwxyz', 1 + i % 26) AS Tail FROM n WHERE i <= ?1");
    const QString others = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) SELECT i, 'x' || i FROM n");
    for (const int rows : {3000, 7, 5000, 1, 0, 2500}) {
        auto rs = backend.run(numbers, {db::SqlValue::integer(rows)});
        backend.run(others, {db::SqlValue::integer(9000)});
        ASSERT_EQ(rs.recordCount(), rows);
        int i = 1;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++i) {
            ASSERT_EQ(rs.value(0).toLongLong(), i);
            ASSERT_EQ(rs.text(1), QStringLiteral("T%1").arg(i, 6, 10, QLatin1Char('0')));
            ASSERT_EQ(rs.isNullAt(i - 1, 2), i % 3 == 0) << i;
            if (i % 3 != 0) {
                ASSERT_EQ(rs.value(2).toDouble(), i * 0.25) << i;
            }
            ASSERT_EQ(rs.text(QStringLiteral("tail")), QStringLiteral("abcdefghijklmnopqrstuvwxyz").mid(i % 26)) << i;
        }
    }
}

TEST_F(EmbeddedBackend, EachCommandHasItsOwnTimeLimitFromItsOwnStart)
{
    // A procedure of some thousands of steps, and one that never ends on its own.
    QTemporaryDir routines;
    ASSERT_TRUE(QDir(routines.path()).mkpath(QStringLiteral("procedures/Billing")));
    const auto write = [&](const char *name, const char *body) {
        QFile f(routines.filePath(QStringLiteral("procedures/Billing/%1.sql").arg(QLatin1String(name))));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(body);
    };
    write("sp_Test_Count", "-- @Upto INT\n"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) SELECT count(*) AS Steps FROM n;\n");
    write("sp_Test_Endless", "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT count(*) FROM n;\n");
    auto &backend = static_cast<db::EmbeddedBackend &>(db->backend());
    backend.addRoutineFolder(routines.path());

    db->setCommandTimeout(1);
    db->execute(Statement("select 1"));
    QThread::msleep(1300);  // idle past the limit since the last statement
    EXPECT_EQ(db->execute(Statement("Billing..sp_Test_Count ?").num(50000)).value("Steps").toInt(), 50000);
    QThread::msleep(1300);  // and since the last procedure call
    EXPECT_EQ(db->execute(Statement("Billing..sp_Test_Count ?").num(50000)).value("Steps").toInt(), 50000);
    EXPECT_EQ(count("select count(*) from Billing..tbNote"), 1);

    // The limit still stops a procedure that runs past it, and the next command runs.
    try {
        db->execute(Statement("Billing..sp_Test_Endless"));
        ADD_FAILURE() << "an endless procedure was not stopped";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.description(), QStringLiteral("Query timeout expired"));
    }
    EXPECT_EQ(db->execute(Statement("Billing..sp_Test_Count ?").num(10)).value("Steps").toInt(), 10);
}

// A statement that writes only the connection's own temporary table (a report gathering its rows)
// reads the shared files as a read does: another station's open save does not hold it, and it holds
// no save of theirs. A write to a shared file still waits for that save.
TEST_F(EmbeddedBackend, WritingOnlyTheConnectionsOwnTableTakesNoWriteLockOfTheFiles)
{
    auto other = db::Connection::open(db::DatabaseSettings::embedded(db.folder()));
    other->beginTrans();
    other->execute(Statement("insert into Patient_Data..tbFixture values ('H2', 'Reyes')"));
    db->setCommandTimeout(1);
    db->execute(Statement("create table #Gathered (IDNum varchar(10), Amount money)"));
    for (int day = 0; day < 2; ++day)
        db->execute(Statement("insert into #Gathered select IDNum, Amount from Billing..tbNote"));
    EXPECT_EQ(count("select count(*) from #Gathered"), 2);
    db->execute(Statement("drop table if exists #Gathered"));
    try {
        db->execute(Statement("update Billing..tbNote set Remarks = 'here' where IDNum = '1'"));
        ADD_FAILURE() << "a write to a shared file went past another station's open save";
    } catch (const db::DbError &) {
    }
    other->commitTrans();
    EXPECT_EQ(count("select count(*) from Patient_Data..tbFixture"), 2);
    db->execute(Statement("update Billing..tbNote set Remarks = 'here' where IDNum = '1'"));
    EXPECT_EQ(db->execute(Statement("select Remarks from Billing..tbNote")).value(0).toString(), QStringLiteral("here"));
}

// A report's step begun while another station's save holds the write lock lets that save commit
// first (its commit would wait for the whole step, and every station behind it), the window served
// meanwhile; a write lock left open holds the report up for a moment once.
TEST_F(EmbeddedBackend, ALongReadLetsAnotherStationsSaveCommitFirst)
{
    auto other = db::Connection::open(db::DatabaseSettings::embedded(db.folder()));
    other->beginTrans();
    other->execute(Statement("insert into Patient_Data..tbFixture values ('H2', 'Reyes')"));
    int served = 0;
    {
        db::Connection::LongRead read(db.connection(), [&] {
            if (served++ == 0)
                other->commitTrans();
            return true;
        });
        EXPECT_EQ(count("select count(*) from Patient_Data..tbFixture"), 2);
    }
    EXPECT_GE(served, 1);

    // Left open past the bound, it is taken for no save about to commit: the next read does not wait.
    other->beginTrans();
    other->execute(Statement("insert into Patient_Data..tbFixture values ('H3', 'Cruz')"));
    for (const int waits : {1, 0}) {
        served = 0;
        db::Connection::LongRead read(db.connection(), [&] { return ++served > 0; });
        EXPECT_EQ(count("select count(*) from Patient_Data..tbFixture"), 2);
        EXPECT_EQ(served > 0, waits == 1);
    }
    other->rollbackTrans();
}

// A read gives way only to a save on a file it reads; one calling a function gives way to a save on
// any file (the function's body may read it). A write lock left open on a file holds up that file's
// reads once, whatever reads of other files come between. (The other station here writes the
// patients' file alone, as a tool would; the program's saves take every file's write lock.)
TEST_F(EmbeddedBackend, AReadGivesWayOnlyToASaveOnAFileItReads)
{
    QTemporaryDir routines;
    ASSERT_TRUE(QDir(routines.path()).mkpath(QStringLiteral("functions/Billing")));
    {
        QFile f(routines.filePath(QStringLiteral("functions/Billing/fn_Test_Patients.sql")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("-- @Floor INT\nSELECT count(*) + ?1 FROM Patient_Data.tbFixture\n");
    }
    static_cast<db::EmbeddedBackend &>(db->backend()).addRoutineFolder(routines.path());
    const char *notes = "select count(*) from Billing..tbNote";
    const char *patients = "select count(*) from Patient_Data..tbFixture";
    const char *called = "select Billing.dbo.fn_Test_Patients(0) from Billing..tbNote";
    for (const char *sql : {notes, patients, called})
        EXPECT_EQ(count(sql), 1) << sql;  // kept from a run before the saves

    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(QDir(db.folder()).filePath(QStringLiteral("Patient_Data.sqlite")).toUtf8().constData(), &other), SQLITE_OK);
    const auto closeOther = qScopeGuard([&] { sqlite3_close(other); });
    // Its write lock, as a save holds it from its start.
    auto save = [&] { ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(other); };
    struct Case {
        const char *sql;
        bool waits;
    };
    auto read = [&](const Case &c, bool commitWhenServed) {
        SCOPED_TRACE(c.sql);
        int served = 0;
        {
            db::Connection::LongRead reading(db.connection(), [&] {
                if (served++ == 0 && commitWhenServed) {
                    EXPECT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
                }
                return true;
            });
            EXPECT_EQ(count(c.sql), 1);
        }
        EXPECT_EQ(served > 0, c.waits);
        return served > 0;
    };
    for (const Case &c : {Case{notes, false}, Case{patients, true}, Case{called, true}}) {
        save();
        if (!read(c, true)) {
            ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        }
    }

    save();
    for (const Case &c : {Case{patients, true}, Case{notes, false}, Case{patients, false}})
        read(c, false);
    EXPECT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
}

// A temporary table's text column declared with the database's comparison, or with none, sorts and
// groups as the files' columns do (capitals and small letters alike).
TEST_F(EmbeddedBackend, ATemporaryColumnOfTheDatabasesCollationComparesAsTheFilesDo)
{
    db->execute(Statement("create table #Names (Name varchar(20) collate database_default, Plain varchar(20))"));
    for (const char *name : {"CT SCAN", "Central Supply", "central supply"})
        db->execute(Statement("insert into #Names values (?, ?)").arg(QString::fromLatin1(name)).arg(QString::fromLatin1(name)));
    const db::Recordset sorted = db->execute(Statement("select Name, count(*) as N from #Names group by Name order by Name"));
    ASSERT_EQ(sorted.recordCount(), 2);
    EXPECT_EQ(sorted.stringAt(0, 0).toUpper(), QStringLiteral("CENTRAL SUPPLY"));
    EXPECT_EQ(sorted.valueAt(0, 1).toInt(), 2);
    EXPECT_EQ(sorted.stringAt(1, 0), QStringLiteral("CT SCAN"));
    EXPECT_EQ(db->execute(Statement("select count(distinct Plain) from #Names")).value(0).toInt(), 2);
    EXPECT_EQ(db->execute(Statement("select top 1 Plain from #Names order by Plain desc")).value(0).toString(), QStringLiteral("CT SCAN"));
    db->execute(Statement("drop table if exists #Names"));
}

// A temporary table made again in another shape (two reports gathering into tables of one name) is
// read in its new shape by a statement run before on the old one; one read before the table was
// made reads it once made.
TEST_F(EmbeddedBackend, ATemporaryTableMadeAgainInAnotherShapeIsReadInItsNewShape)
{
    const char *add = "insert into #Days values ('01/15/2026')";
    const char *read = "select D from #Days where D = '01/15/2026'";
    EXPECT_THROW(db->execute(Statement(read)), db::DbError);
    for (const char *type : {"datetime", "varchar(20)", "datetime", "datetime"}) {
        SCOPED_TRACE(type);
        db->execute(Statement(QStringLiteral("create table #Days (D %1)").arg(QLatin1String(type))));
        db->execute(Statement(add));
        const db::Recordset found = db->execute(Statement(read));
        ASSERT_EQ(found.recordCount(), 1);
        if (QLatin1String(type) == QLatin1String("datetime"))
            EXPECT_EQ(found.valueAt(0, 0).toDateTime(), QDateTime(QDate(2026, 1, 15), QTime(0, 0)));
        else
            EXPECT_EQ(found.valueAt(0, 0).toString(), QStringLiteral("01/15/2026"));
        db->execute(Statement("drop table if exists #Days"));
    }
}

// A report's own table made and dropped at each reading leaves the connection's other statements
// prepared as they were (not prepared again at their next run), and they read what another station
// saved meanwhile; a dropped one is gone to the statements; inside a transaction over the files the
// table is made, written and undone with it.
TEST_F(EmbeddedBackend, AStatementsOwnTableMadeAgainLeavesTheOtherStatementsPreparedAndReadingRight)
{
    const char *read = "select Remarks from Billing..tbNote where IDNum = ?";
    EXPECT_EQ(db->execute(Statement(read).arg("1")).value(0).toString(), QStringLiteral("first"));
    sqlite3 *handle = static_cast<db::EmbeddedBackend &>(db->backend()).handle();
    auto kept = [&](const char *words, bool reads) {
        for (sqlite3_stmt *st = sqlite3_next_stmt(handle, nullptr); st; st = sqlite3_next_stmt(handle, st))
            if (QString::fromUtf8(sqlite3_sql(st)).contains(QLatin1String(words), Qt::CaseInsensitive) && bool(sqlite3_stmt_readonly(st)) == reads)
                return st;
        return static_cast<sqlite3_stmt *>(nullptr);
    };
    sqlite3_stmt *reading = kept("tbNote where", true);
    ASSERT_NE(reading, nullptr);
    const int preparedAgain = sqlite3_stmt_status(reading, SQLITE_STMTSTATUS_REPREPARE, 0);
    sqlite3_stmt *gathering = nullptr;
    int gatheringPrepared = 0;
    auto other = db::Connection::open(db::DatabaseSettings::embedded(db.folder()));
    for (const char *remarks : {"second", "third", "fourth"}) {
        SCOPED_TRACE(remarks);
        db->execute(Statement("drop table if exists #Gathered"));
        db->execute(Statement("create table #Gathered (IDNum varchar(10), Amount money)"));
        db->execute(Statement("insert into #Gathered select IDNum, Amount from Billing..tbNote"));
        EXPECT_EQ(count("select count(*) from #Gathered"), 1);
        db->execute(Statement("drop table #Gathered"));
        if (!gathering) {
            gathering = kept("insert into", false);
            ASSERT_NE(gathering, nullptr);
            gatheringPrepared = sqlite3_stmt_status(gathering, SQLITE_STMTSTATUS_REPREPARE, 0);
        }
        other->execute(Statement("update Billing..tbNote set Remarks = ? where IDNum = '1'").arg(remarks));
        EXPECT_EQ(db->execute(Statement(read).arg("1")).value(0).toString(), QString::fromLatin1(remarks));
    }
    EXPECT_EQ(sqlite3_stmt_status(reading, SQLITE_STMTSTATUS_REPREPARE, 0), preparedAgain);
    EXPECT_EQ(sqlite3_stmt_status(gathering, SQLITE_STMTSTATUS_REPREPARE, 0), gatheringPrepared);
    // Dropped, it is no table; made again otherwise, it has its new rows.
    EXPECT_THROW(db->execute(Statement("select IDNum from #Gathered")), db::DbError);
    EXPECT_THROW(db->execute(Statement("drop table #Gathered")), db::DbError);
    db->execute(Statement("select IDNum, Remarks into #Gathered from Billing..tbNote"));
    EXPECT_EQ(db->execute(Statement("select Remarks from #Gathered")).value(0).toString(), QStringLiteral("fourth"));
    db->execute(Statement("drop table #Gathered"));

    db->beginTrans();
    db->execute(Statement("select IDNum, Amount into #Gathered from Billing..tbNote"));
    db->execute(Statement("update Billing..tbNote set Amount = (select sum(Amount) * 2 from #Gathered)"));
    db->rollbackTrans();
    EXPECT_EQ(db->execute(Statement("select Amount from Billing..tbNote")).money("Amount"), Money::fromUnits(1002500));
    EXPECT_THROW(db->execute(Statement("select count(*) from #Gathered")), db::DbError);
    db->beginTrans();
    db->execute(Statement("select IDNum, Amount into #Gathered from Billing..tbNote"));
    db->execute(Statement("update Billing..tbNote set Amount = (select sum(Amount) * 2 from #Gathered)"));
    db->commitTrans();
    EXPECT_EQ(db->execute(Statement("select Amount from Billing..tbNote")).money("Amount"), Money::fromUnits(2005000));
    EXPECT_EQ(count("select count(*) from #Gathered"), 1);
}

namespace {

constexpr QFileDevice::Permissions kEveryone = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
    | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;

// Makes a file one that cannot be written: without write permission, or (for root, whom permissions
// do not stop) immutable. False when this system cannot do it.
bool makeUnwritable(const QString &path, bool on)
{
    if (::getuid() != 0)
        return QFile::setPermissions(path, on ? QFileDevice::ReadOwner : (QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QProcess chattr;
    chattr.start(QStringLiteral("chattr"), {on ? QStringLiteral("+i") : QStringLiteral("-i"), path});
    return chattr.waitForFinished(5000) && chattr.exitStatus() == QProcess::NormalExit && chattr.exitCode() == 0;
}

} // namespace

TEST(EmbeddedOpening, AFileThatCannotBeReadOrWrittenNamesTheRealCauseAndIsLeftAsItWas)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("db"));
    db::EmbeddedBackend::open(folder, db::EmbeddedBackend::OpenMode::CreateIfMissing);
    const QString billing = QDir(folder).filePath(QStringLiteral("Billing.sqlite"));
    auto errorOf = [&] {
        try {
            db::EmbeddedBackend::open(folder, db::EmbeddedBackend::OpenMode::MustExist);
        } catch (const db::DbError &e) {
            return e.description();
        }
        return QStringLiteral("(opened)");
    };

    // Not a database: the engine's reason and the file, and the file is not touched.
    const QString medicare = QDir(folder).filePath(QStringLiteral("Medicare.sqlite"));
    const QByteArray notes = QByteArray("these are not the Medicare tables\n").repeated(200);
    QByteArray tables;
    {
        QFile f(medicare);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        tables = f.readAll();
        f.resize(0);
        f.seek(0);
        f.write(notes);
    }
    const QString refused = errorOf();
    EXPECT_TRUE(refused.contains(QStringLiteral("file is not a database"))) << refused.toStdString();
    EXPECT_TRUE(refused.contains(QDir::toNativeSeparators(medicare))) << refused.toStdString();
    QFile f(medicare);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), notes);
    f.close();
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(tables);
    f.close();

    // A file that cannot be written is named at opening, not at the first save.
    if (!makeUnwritable(billing, true))
        GTEST_SKIP() << "this system cannot make a file unwritable";
    const QString readOnly = errorOf();
    makeUnwritable(billing, false);
    EXPECT_EQ(readOnly, QStringLiteral("Cannot open database \"Billing\": the file '%1' cannot be written (it is read-only, or on a "
                                       "read-only disk or share). Nothing was changed; have the file made writable, then open the "
                                       "folder again.")
                            .arg(QDir::toNativeSeparators(billing)));
    EXPECT_NO_THROW(db::EmbeddedBackend::open(folder, db::EmbeddedBackend::OpenMode::MustExist));

    // A folder where the file should be: named, with what to do; the folder is left as it is.
    const QString prepaid = QDir(folder).filePath(QStringLiteral("Prepaid.sqlite"));
    ASSERT_TRUE(QFile::rename(prepaid, prepaid + QStringLiteral(".kept")));
    ASSERT_TRUE(QDir().mkdir(prepaid));
    EXPECT_EQ(errorOf(), QStringLiteral("Cannot open database \"Prepaid\": '%1' is a folder, not a database file. Nothing was "
                                        "changed; have it moved away and this folder's own Prepaid.sqlite put back from the last backup.")
                             .arg(QDir::toNativeSeparators(prepaid)));
    EXPECT_TRUE(QDir(prepaid).isEmpty());
}

TEST(EmbeddedOpening, NewFilesAreTheOwnersAloneAndStaleSuperJournalsGo)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("db"));
    db::EmbeddedBackend::open(folder, db::EmbeddedBackend::OpenMode::CreateIfMissing);
    for (const QString &name : db::EmbeddedBackend::databaseNames() + QStringList{QStringLiteral("catalog")})
        EXPECT_EQ(QFileInfo(QDir(folder).filePath(name + QStringLiteral(".sqlite"))).permissions()
                      & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup
                         | QFileDevice::ReadOther | QFileDevice::WriteOther),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner)
            << name.toStdString();

    // A super-journal a killed process left behind goes once the files are checked; while another
    // station holds the database it stays (it may be that station's commit).
    const QString stale = QDir(folder).filePath(QStringLiteral("catalog.sqlite-mj0A1B2C3D"));
    {
        auto holder = db::EmbeddedBackend::open(folder, db::EmbeddedBackend::OpenMode::MustExist);
        holder->begin(0);
        holder->run(QStringLiteral("CREATE TABLE Billing.tbHeld (x)"), {});
        QFile f(stale);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QDir(folder).filePath(QStringLiteral("Billing.sqlite-journal")).toUtf8() + '\0');
        f.close();
        db::EmbeddedBackend::open(folder, db::EmbeddedBackend::OpenMode::MustExist);
        EXPECT_TRUE(QFileInfo::exists(stale));
        holder->rollback(0);
    }
    db::EmbeddedBackend::open(folder, db::EmbeddedBackend::OpenMode::MustExist);
    EXPECT_FALSE(QFileInfo::exists(stale));

    // Beside a harmless journal (zeroed after its commit) it goes too; one that a journal still
    // names stays.
    const QString journal = QDir(folder).filePath(QStringLiteral("Billing.sqlite-journal"));
    const QString named = QDir(folder).filePath(QStringLiteral("catalog.sqlite-mj11223344"));
    auto write = [](const QString &path, const QByteArray &bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    write(journal, QByteArray(512, '\0'));
    write(stale, QByteArray("x"));
    db::EmbeddedBackend::open(folder, db::EmbeddedBackend::OpenMode::MustExist);
    EXPECT_FALSE(QFileInfo::exists(stale));
    const QByteArray name = named.toUtf8();
    QByteArray tail = QByteArray(512, '\0') + QByteArray::fromHex("40000001") + name;
    QByteArray length(4, '\0');
    qToBigEndian<quint32>(quint32(name.size()), length.data());
    tail += length + QByteArray(4, '\0') + QByteArray::fromHex("d9d505f920a163d7");
    write(journal, tail);
    write(named, QByteArray("x"));
    db::EmbeddedBackend::open(folder, db::EmbeddedBackend::OpenMode::MustExist);
    EXPECT_TRUE(QFileInfo::exists(named));

    // The super-journal of a commit over several files is created the owner's alone.
    auto backend = db::EmbeddedBackend::open(folder, db::EmbeddedBackend::OpenMode::MustExist);
    sqlite3_vfs *vfs = nullptr;
    ASSERT_EQ(sqlite3_file_control(backend->handle(), "Billing", SQLITE_FCNTL_VFS_POINTER, &vfs), SQLITE_OK);
    const QString created = QDir(folder).filePath(QStringLiteral("catalog.sqlite-mj55667788"));
    std::vector<char> file(size_t(vfs->szOsFile));
    auto *handle = reinterpret_cast<sqlite3_file *>(file.data());
    ASSERT_EQ(vfs->xOpen(vfs, created.toUtf8().constData(), handle,
                         SQLITE_OPEN_SUPER_JOURNAL | SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE, nullptr),
              SQLITE_OK);
    handle->pMethods->xClose(handle);
    EXPECT_EQ(QFileInfo(created).permissions() & kEveryone, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Folders the program creates for its databases (at its first start, or by the tool) are the
// owner's alone, as the files in them are.
TEST(EmbeddedOpening, CreatedFoldersAreTheOwnersAlone)
{
    QTemporaryDir dir;
    const QByteArray before = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("home/data")).toUtf8());
    const QString folder = db::DatabaseSettings::defaultFolder();
    if (before.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", before);
    ASSERT_TRUE(folder.startsWith(dir.filePath(QStringLiteral("home/data")))) << folder.toStdString();
    db::EmbeddedBackend::open(folder, db::EmbeddedBackend::OpenMode::CreateIfMissing);
    for (QString path = folder; path != dir.path(); path = QFileInfo(path).absolutePath())
        EXPECT_EQ(QFileInfo(path).permissions() & (kEveryone | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)
            << path.toStdString();
}

namespace {

QString refusalOf(const std::function<void()> &work)
{
    try {
        work();
    } catch (const db::DbError &e) {
        return e.description();
    }
    return QStringLiteral("(done)");
}

} // namespace

namespace {

// The identity the header of a database file carries (the engine's application number).
int identityOf(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(68))
        return -1;
    return qFromBigEndian<qint32>(f.read(4).constData());
}

void setIdentity(const QString &path, qint32 identity)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(68));
    char bytes[4];
    qToBigEndian(identity, bytes);
    f.write(bytes, 4);
}

} // namespace

// Some of the six files missing, emptied to 0 bytes, or another folder's (copied or linked in, from a
// folder made before files had an identity too): refused, naming the folder and those files, in
// either mode; nothing is made again empty and no file changes, nor is another of the folder's files
// copied over one of them upgraded as if it were that one. So is a catalog that holds the
// hospital's tables (a database file put in its place: the statements' unprefixed names would find
// them there before the ledger's), and a damaged one larger than a catalog is made; a damaged
// catalog that holds nothing of the hospital's is made again, and the six files stay as they were; a
// folder in the catalog's place is named as the catalog.
TEST(EmbeddedOpening, AFolderMissingSomeOfItsFilesIsRefusedAndLeftAsItWas)
{
    enum class Spoil { Removed, Emptied, Copied, Linked, CopiedFromAnOldFolder, BillingCopied, Truncated, RandomBytes, Folder };
    struct Case {
        QStringList files;
        Spoil spoil;
        db::EmbeddedBackend::OpenMode mode;
        const char *fault;    // what the incomplete folder's refusal says of the files
        const char *refusal;  // or a refusal of its own (%1 the folder, %2 the file); neither: opened
        int size = 0;         // of the random bytes
    };
    const Case cases[] = {
        {{QStringLiteral("Medicare.sqlite"), QStringLiteral("Prepaid.sqlite")}, Spoil::Removed, db::EmbeddedBackend::OpenMode::CreateIfMissing, "are missing", nullptr},
        {{QStringLiteral("Billing.sqlite")}, Spoil::Removed, db::EmbeddedBackend::OpenMode::CreateIfMissing, "is missing", nullptr},
        {{QStringLiteral("Station.sqlite")}, Spoil::Removed, db::EmbeddedBackend::OpenMode::MustExist, "is missing", nullptr},
        {{QStringLiteral("Billing.sqlite")}, Spoil::Emptied, db::EmbeddedBackend::OpenMode::CreateIfMissing, "is empty (0 bytes)", nullptr},
        {{QStringLiteral("Patient_Data.sqlite")}, Spoil::Emptied, db::EmbeddedBackend::OpenMode::MustExist, "is empty (0 bytes)", nullptr},
        {{QStringLiteral("Billing.sqlite"), QStringLiteral("Patient_Data.sqlite"), QStringLiteral("Medicare.sqlite"),
          QStringLiteral("Build_File.sqlite"), QStringLiteral("Station.sqlite"), QStringLiteral("Prepaid.sqlite")},
         Spoil::Emptied, db::EmbeddedBackend::OpenMode::CreateIfMissing, "are empty (0 bytes)", nullptr},
        {{QStringLiteral("Billing.sqlite")}, Spoil::Copied, db::EmbeddedBackend::OpenMode::CreateIfMissing, "belongs to another database folder", nullptr},
        {{QStringLiteral("Billing.sqlite")}, Spoil::Linked, db::EmbeddedBackend::OpenMode::MustExist, "belongs to another database folder", nullptr},
        {{QStringLiteral("Medicare.sqlite")}, Spoil::CopiedFromAnOldFolder, db::EmbeddedBackend::OpenMode::MustExist, "belongs to another database folder", nullptr},
        {{QStringLiteral("Medicare.sqlite")}, Spoil::BillingCopied, db::EmbeddedBackend::OpenMode::MustExist, "holds the Billing database", nullptr},
        {{QStringLiteral("Prepaid.sqlite")}, Spoil::BillingCopied, db::EmbeddedBackend::OpenMode::CreateIfMissing, "holds the Billing database", nullptr},
        {{QStringLiteral("catalog.sqlite")}, Spoil::Folder, db::EmbeddedBackend::OpenMode::MustExist, nullptr,
         "Cannot open the database folder '%1': its catalog '%2' is a folder, not the catalog file."},
        {{QStringLiteral("catalog.sqlite")}, Spoil::BillingCopied, db::EmbeddedBackend::OpenMode::MustExist, nullptr,
         "Cannot open the database folder '%1': its catalog.sqlite holds tables of the hospital's databases (BillingOthersSOA, "},
        {{QStringLiteral("catalog.sqlite")}, Spoil::BillingCopied, db::EmbeddedBackend::OpenMode::CreateIfMissing, nullptr,
         "Cannot open the database folder '%1': its catalog.sqlite holds tables of the hospital's databases ("},
        {{QStringLiteral("catalog.sqlite")}, Spoil::RandomBytes, db::EmbeddedBackend::OpenMode::MustExist, nullptr,
         "The folder's catalog '%2' is damaged (file is not a database) and is larger than the program makes it", 50000},
        {{QStringLiteral("catalog.sqlite")}, Spoil::Truncated, db::EmbeddedBackend::OpenMode::MustExist, nullptr, nullptr},
        {{QStringLiteral("catalog.sqlite")}, Spoil::RandomBytes, db::EmbeddedBackend::OpenMode::CreateIfMissing, nullptr, nullptr, 4096},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("db"));
        const QString other = dir.filePath(QStringLiteral("other"));
        db::EmbeddedBackend::open(folder, db::EmbeddedBackend::OpenMode::CreateIfMissing);
        db::EmbeddedBackend::open(other, db::EmbeddedBackend::OpenMode::CreateIfMissing);
        for (const QString &name : c.files) {
            const QString path = QDir(folder).filePath(name);
            const QString theirs = QDir(other).filePath(name);
            if (c.spoil == Spoil::Truncated) {
                ASSERT_TRUE(QFile(path).resize(100));
                continue;
            }
            ASSERT_TRUE(QFile::remove(path));
            if (c.spoil == Spoil::Folder) {
                ASSERT_TRUE(QDir().mkpath(QDir(path).filePath(QStringLiteral("inside"))));
            } else if (c.spoil == Spoil::Emptied) {
                ASSERT_TRUE(QFile(path).open(QIODevice::WriteOnly));
            } else if (c.spoil == Spoil::Copied || c.spoil == Spoil::CopiedFromAnOldFolder) {
                ASSERT_TRUE(QFile::copy(theirs, path));
                if (c.spoil == Spoil::CopiedFromAnOldFolder)
                    setIdentity(path, 0);
            } else if (c.spoil == Spoil::Linked) {
                ASSERT_TRUE(QFile::link(theirs, path));
            } else if (c.spoil == Spoil::BillingCopied) {
                ASSERT_TRUE(QFile::copy(QDir(folder).filePath(QStringLiteral("Billing.sqlite")), path));
            } else if (c.spoil == Spoil::RandomBytes) {
                QByteArray bytes(c.size, '\0');
                for (int k = 0; k < c.size; ++k)
                    bytes[k] = char((k * 7919 + 13) % 251);
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(bytes);
            }
        }
        const QMap<QString, QByteArray> before = filesOf(folder);
        const QMap<QString, QByteArray> theirsBefore = filesOf(other);
        const QString refused = refusalOf([&] { db::EmbeddedBackend::open(folder, c.mode); });
        const std::string what = refused.toStdString();
        EXPECT_EQ(filesOf(other), theirsBefore) << what;
        if (!c.fault && !c.refusal) {
            // Made again, as when absent: it reads as an empty catalog, and nothing else changed.
            EXPECT_EQ(refused, QStringLiteral("(done)"));
            QMap<QString, QByteArray> six = before;
            QMap<QString, QByteArray> after = filesOf(folder);
            six.remove(QStringLiteral("catalog.sqlite"));
            after.remove(QStringLiteral("catalog.sqlite"));
            EXPECT_EQ(after, six);
            auto opened = db::EmbeddedBackend::open(folder, db::EmbeddedBackend::OpenMode::MustExist);
            EXPECT_EQ(opened->run(QStringLiteral("SELECT count(*) FROM main.sqlite_master"), {}).value(0).toLongLong(), 0);
            continue;
        }
        if (c.fault) {
            EXPECT_TRUE(refused.startsWith(QStringLiteral("The database folder '%1' is incomplete: %2 %3")
                                               .arg(QDir::toNativeSeparators(folder), c.files.join(QLatin1String(", ")), QLatin1String(c.fault))))
                << what;
            EXPECT_TRUE(refused.contains(QStringLiteral("Nothing was created or changed"))) << what;
        } else {
            const QString file = QDir::toNativeSeparators(QDir(folder).filePath(c.files[0]));
            const QString said = QString::fromLatin1(c.refusal).replace(QLatin1String("%1"), QDir::toNativeSeparators(folder)).replace(QLatin1String("%2"), file);
            EXPECT_TRUE(refused.startsWith(said)) << what;
            EXPECT_TRUE(refused.contains(QStringLiteral("Nothing was"))) << what;
            EXPECT_FALSE(refused.contains(QStringLiteral("Billing.sqlite"))) << what;
        }
        EXPECT_FALSE(refused.contains(QStringLiteral("remove"), Qt::CaseInsensitive)) << what;
        EXPECT_EQ(filesOf(folder), before) << what;
    }
}

// Two of the folder's files swapped by their names: refused before anything changes, saying which
// renames mend them; renamed as said, the folder opens.
TEST(EmbeddedOpening, SwappedFilesAreNamedWithTheRenamesThatMendThem)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("db"));
    db::EmbeddedBackend::open(folder, db::EmbeddedBackend::OpenMode::CreateIfMissing);
    const QDir d(folder);
    auto swap = [&] {
        ASSERT_TRUE(QFile::rename(d.filePath(QStringLiteral("Billing.sqlite")), d.filePath(QStringLiteral("swap"))));
        ASSERT_TRUE(QFile::rename(d.filePath(QStringLiteral("Medicare.sqlite")), d.filePath(QStringLiteral("Billing.sqlite"))));
        ASSERT_TRUE(QFile::rename(d.filePath(QStringLiteral("swap")), d.filePath(QStringLiteral("Medicare.sqlite"))));
    };
    swap();
    const QMap<QString, QByteArray> before = filesOf(folder);
    EXPECT_EQ(refusalOf([&] { db::EmbeddedBackend::open(folder, db::EmbeddedBackend::OpenMode::MustExist); }),
              QStringLiteral("The database files of the folder '%1' are under each other's names: Billing.sqlite holds the Medicare "
                             "database and Medicare.sqlite holds the Billing database. Nothing was created or changed; rename them "
                             "after the databases they hold (Billing.sqlite to Medicare.sqlite, Medicare.sqlite to Billing.sqlite), "
                             "then open the folder again.")
                  .arg(QDir::toNativeSeparators(folder)));
    QMap<QString, QByteArray> after = filesOf(folder);
    after.remove(QStringLiteral("catalog.sqlite"));
    QMap<QString, QByteArray> six = before;
    six.remove(QStringLiteral("catalog.sqlite"));
    EXPECT_EQ(after, six);
    swap();
    EXPECT_NO_THROW(db::EmbeddedBackend::open(folder, db::EmbeddedBackend::OpenMode::MustExist));
}

// A folder made before its files had an identity opens, and its six files get one identity then;
// a file of another such folder copied in afterwards is refused.
TEST(EmbeddedOpening, AFolderWithoutAnIdentityGetsOneAtItsFirstOpening)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("db"));
    db::EmbeddedBackend::open(folder, db::EmbeddedBackend::OpenMode::CreateIfMissing);
    const QString billing = QDir(folder).filePath(QStringLiteral("Billing.sqlite"));
    const int made = identityOf(billing);
    EXPECT_NE(made, 0);
    for (const QString &name : db::EmbeddedBackend::databaseNames())
        setIdentity(QDir(folder).filePath(db::EmbeddedBackend::fileName(name)), 0);

    db::EmbeddedBackend::open(folder, db::EmbeddedBackend::OpenMode::MustExist);
    const int given = identityOf(billing);
    EXPECT_NE(given, 0);
    for (const QString &name : db::EmbeddedBackend::databaseNames())
        EXPECT_EQ(identityOf(QDir(folder).filePath(db::EmbeddedBackend::fileName(name))), given) << name.toStdString();
    EXPECT_NO_THROW(db::EmbeddedBackend::open(folder, db::EmbeddedBackend::OpenMode::MustExist));
    EXPECT_EQ(identityOf(billing), given);
}

// A new folder is built beside it and moved in whole; what an opening killed part-way left beside it
// goes at the next, unless a program building it still holds it locked.
TEST(EmbeddedOpening, ANewFolderIsMovedInWholeAndOnlyStoppedBuildsAreCleared)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("db"));
    auto leaveBuild = [&](const char *name) {
        const QString path = dir.filePath(QLatin1String(name));
        EXPECT_TRUE(QDir().mkpath(path));
        QFile half(QDir(path).filePath(QStringLiteral("Billing.sqlite")));
        EXPECT_TRUE(half.open(QIODevice::WriteOnly));
        return path;
    };
    const QString stopped = leaveBuild(".db.creating-4000001");
    leaveBuild(".other.creating-4000003");
    const QString building = leaveBuild(".db.creating-4000002");
    const int held = ::open(QFile::encodeName(building).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    ASSERT_TRUE(QDir().mkpath(folder));  // an empty folder is a new one too

    db::EmbeddedBackend::open(folder, db::EmbeddedBackend::OpenMode::CreateIfMissing);
    ::close(held);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral(".db.creating-4000002"), QStringLiteral("db")}));
    for (const QString &name : db::EmbeddedBackend::databaseNames())
        EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(db::EmbeddedBackend::fileName(name)))) << name.toStdString();

    // One left by a creation killed before it finished, whatever its name, goes at the next opening
    // of a folder beside it.
    leaveBuild(".new.creating-4000004");
    db::EmbeddedBackend::open(folder, db::EmbeddedBackend::OpenMode::MustExist);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("db")});
}

// A folder that cannot be written, its files writable: named at opening; and when it turns
// read-only under an open connection, a save names it and what to do. No file changes.
TEST(EmbeddedOpening, AReadOnlyFolderIsNamedAtOpeningAndAtASave)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("db"));
    db::EmbeddedBackend::open(folder, db::EmbeddedBackend::OpenMode::CreateIfMissing)
        ->run(QStringLiteral("CREATE TABLE Billing.tbNote (IDNum VARCHAR(10), Remarks VARCHAR(60))"), {});
    auto open = db::EmbeddedBackend::open(folder, db::EmbeddedBackend::OpenMode::MustExist);
    const QMap<QString, QByteArray> before = filesOf(folder);
    if (!makeFolderUnwritable(folder, true))
        GTEST_SKIP() << "this system cannot make a folder unwritable";
    const auto writable = qScopeGuard([&] { makeFolderUnwritable(folder, false); });
    const QString expected = QStringLiteral("The database folder '%1' cannot be written (it is read-only, or on a read-only disk "
                                            "or share): every save writes its journal there. Nothing was saved; have the folder "
                                            "made writable, then try again.")
                                 .arg(QDir::toNativeSeparators(folder));
    EXPECT_EQ(refusalOf([&] { db::EmbeddedBackend::open(folder, db::EmbeddedBackend::OpenMode::MustExist); }), expected);
    EXPECT_EQ(refusalOf([&] { db::EmbeddedBackend::open(folder, db::EmbeddedBackend::OpenMode::CreateIfMissing); }), expected);

    db::Connection connection(std::move(open));
    EXPECT_EQ(refusalOf([&] { connection.execute(Statement("INSERT INTO Billing..tbNote VALUES (?, ?)").arg(QStringLiteral("1")).arg(QStringLiteral("a"))); }),
              expected);
    EXPECT_EQ(connection.execute(Statement("SELECT count(*) FROM Billing..tbNote")).value(0).toLongLong(), 0);
    makeFolderUnwritable(folder, false);
    EXPECT_EQ(filesOf(folder), before);
}

// A damaged page (the ledger's root page overwritten): the first read and the first save name the
// file and what to do, and change no file.
TEST(EmbeddedOpening, ADamagedPageNamesItsFileAtTheFirstReadAndSave)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("db"));
    db::EmbeddedBackend::Options demo;
    demo.demo = true;
    qint64 page = 0;
    qint64 root = 0;
    {
        auto backend = db::EmbeddedBackend::open(folder, demo);
        page = backend->run(QStringLiteral("PRAGMA Billing.page_size"), {}).value(0).toLongLong();
        root = backend->run(QStringLiteral("SELECT rootpage FROM Billing.sqlite_master WHERE name = 'tbBillDailyBill'"), {}).value(0).toLongLong();
    }
    ASSERT_GT(root, 1);
    const QString billing = QDir(folder).filePath(QStringLiteral("Billing.sqlite"));
    {
        QFile f(billing);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek((root - 1) * page));
        f.write(QByteArray(int(page), '\x5a'));
    }
    const QMap<QString, QByteArray> before = filesOf(folder);
    const QString expected = QStringLiteral("The database file '%1' is damaged (database disk image is malformed). Nothing was saved; "
                                            "stop working on it and have the administrator restore the file from the last backup.")
                                 .arg(QDir::toNativeSeparators(billing));
    db::Connection connection(db::EmbeddedBackend::open(folder, db::EmbeddedBackend::OpenMode::MustExist));
    EXPECT_EQ(refusalOf([&] { connection.execute(Statement("SELECT sum(Quantity) FROM Billing..tbBillDailyBill")); }), expected);
    EXPECT_EQ(refusalOf([&] {
                  connection.execute(Statement("UPDATE Billing..tbBillDailyBill SET Quantity = Quantity WHERE IDNum = ?").arg(QStringLiteral("260312")));
              }),
              expected);
    // The other files go on being read.
    EXPECT_GT(connection.execute(Statement("SELECT count(*) FROM Patient_Data..tbHospitalInfo")).value(0).toLongLong(), 0);
    EXPECT_EQ(filesOf(folder), before);
}

// The catalog damaged under an open connection: a save names the catalog, never one of the six
// files, and changes none of them; the next opening makes the catalog again.
TEST(EmbeddedOpening, ACatalogDamagedWhileOpenIsNamedAsItself)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("db"));
    db::Connection connection(db::EmbeddedBackend::open(folder, db::EmbeddedBackend::OpenMode::CreateIfMissing));
    ASSERT_EQ(connection.execute(Statement("SELECT count(*) FROM Billing..tbBillDailyBill")).value(0).toLongLong(), 0);
    const QString catalog = QDir(folder).filePath(QStringLiteral("catalog.sqlite"));
    {
        QFile f(catalog);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(4096, '\x5a'));
    }
    QMap<QString, QByteArray> six = filesOf(folder);
    six.remove(QStringLiteral("catalog.sqlite"));
    const QString refused = refusalOf([&] {
        connection.execute(Statement("UPDATE Billing..tbBillChargeSlip SET LastChargeSlipNumber = LastChargeSlipNumber"));
    });
    EXPECT_TRUE(refused.startsWith(QStringLiteral("The folder's catalog '%1' is damaged (").arg(QDir::toNativeSeparators(catalog))))
        << refused.toStdString();
    EXPECT_FALSE(refused.contains(QStringLiteral("Billing.sqlite"))) << refused.toStdString();
    QMap<QString, QByteArray> after = filesOf(folder);
    after.remove(QStringLiteral("catalog.sqlite"));
    EXPECT_EQ(after, six);
    EXPECT_NO_THROW(db::EmbeddedBackend::open(folder, db::EmbeddedBackend::OpenMode::MustExist));
}

// The connection tells its write watch of every row written to the hospital's databases outside the
// save gate's mark and outside an ungated scope, whatever the statement: a plain one, a procedure, a
// table emptied whole; never of a statement's own temporary table. The mark lasts as long as the
// transaction it was set in; a DROP is never taken for a deletion and skipped.
TEST(WriteWatch, ReportsEveryRowWrittenOutsideTheGateAndNothingInside)
{
    TestDatabase database;
    db::Connection &c = database.connection();
    QStringList heard;
    db::Connection::setWriteWatch([&](const db::Connection &, const db::Statement *statement, const QString &table) {
        heard << table + QLatin1Char(' ') + (statement ? statement->text() : QString());
        return false;
    });
    const auto quiet = qScopeGuard([] { db::Connection::setWriteWatch({}); });
    auto write = [&](const char *sql) {
        heard.clear();
        c.execute(db::Statement(sql));
        heard.removeDuplicates();
        return heard;
    };
    EXPECT_EQ(write("INSERT INTO Billing..tbBillFooter (IDNum, Footer1) VALUES ('1', 'A')"),
              QStringList{"Billing..tbBillFooter INSERT INTO Billing..tbBillFooter (IDNum, Footer1) VALUES ('1', 'A')"});
    EXPECT_EQ(write("DELETE FROM Billing..tbBillFooter"), QStringList{"Billing..tbBillFooter DELETE FROM Billing..tbBillFooter"})
        << "a table emptied whole is heard";
    EXPECT_EQ(write("SELECT 1 AS one INTO #mine"), QStringList());
    EXPECT_EQ(write("SELECT count(*) FROM Billing..tbBillFooter"), QStringList());

    EXPECT_THROW(c.markGatePassed(), db::DbError) << "only inside a transaction";
    c.beginTrans();
    c.markGatePassed();
    EXPECT_EQ(write("INSERT INTO Billing..tbBillFooter (IDNum, Footer1) VALUES ('2', 'B')"), QStringList());
    c.commitTrans();
    EXPECT_EQ(write("UPDATE Billing..tbBillFooter SET Footer1 = 'C'").size(), 1) << "the mark went with its transaction";
    {
        const db::Connection::UngatedWrites ungated(c);
        EXPECT_EQ(write("UPDATE Billing..tbBillFooter SET Footer1 = 'D'"), QStringList());
    }
    database.run(QStringLiteral("CREATE TABLE Billing.scratch (x INT); DROP TABLE Billing.scratch;"));
    EXPECT_TRUE(c.execute(db::Statement("SELECT name FROM Billing.sqlite_master WHERE name = 'scratch'")).eof()) << "the DROP was done";
}

// A long charge slip (689 lines on one stay) refused by the disk as it saves, in the demo hospital:
// the clerk reads what stopped it, in words, and nothing of the slip is stored. The ledger's file may
// grow no further (the system's limit on a file's size, reached as the slip's pages are written out),
// or the folder is made read-only while the program runs.
TEST(EmbeddedOpening, ALongSlipRefusedByTheDiskAsItSavesIsNamedInWords)
{
    struct Case {
        const char *what;
        bool limit;  // else the folder made read-only
    } const cases[] = {{"the ledger's file at the size limit", true}, {"the folder made read-only", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TestDatabase demo(testing_support::TestDatabase::Content::Demo);
        const QString folder = demo.folder();
        const qint64 ledger = QFileInfo(QDir(folder).filePath(QStringLiteral("Billing.sqlite"))).size();
        const auto lines = [&] { return demo->execute(Statement("SELECT count(*) FROM Billing..tbBillDailyBill WHERE RefNum = 'C9000BI'")).value(0).toInt(); };
        QString refused;
        {
            std::optional<testing_support::FileSizeLimit> limit;
            if (c.limit)
                limit.emplace(rlim_t(ledger));
            else if (!makeFolderUnwritable(folder, true))
                GTEST_SKIP() << "this system cannot make a folder unwritable";
            try {
                demo->beginTrans();
                for (int r = 0; r < 689; ++r)
                    demo->execute(Statement("BILLING..sp_PARS_SaveCharges 'I', '260301', '100201', 'C9000BI', 'LB', 'LB002', '1', '190.00', "
                                            "'E1002', '101', 'D', '', ''"));
                demo->commitTrans();
            } catch (const db::DbError &e) {
                refused = e.description();
                while (demo->transactionDepth() > 0)
                    demo->rollbackTrans();
            }
            if (!c.limit)
                makeFolderUnwritable(folder, false);
        }
        const QString unwritable = QStringLiteral("The database folder '%1' cannot be written (it is read-only, or on a read-only disk "
                                                  "or share): every save writes its journal there. Nothing was saved; have the folder "
                                                  "made writable, then try again.")
                                       .arg(QDir::toNativeSeparators(folder));
        EXPECT_EQ(refused, c.limit ? db::EmbeddedBackend::diskFullText() : unwritable);
        EXPECT_EQ(lines(), 0);
    }
}
