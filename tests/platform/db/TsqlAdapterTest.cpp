/*
 * Runs server-style statements through the embedded database's translating adapter and checks what
 * comes back and what gets stored. Each test builds its tables in SetUp, then sends statements
 * through Statement and db->execute. It compares the results, flattened to text by render, or the
 * description of the DbError thrown. query takes the translated path, while raw hands engine SQL
 * straight to the backend. raw addresses tables as Billing.tbNote rather than Billing..tbNote, so
 * it shows stored values, storage classes and query plans as the engine keeps them. Tests that
 * change shared rows check them again through raw.
 */
#include "platform/db/DbError.h"
#include "platform/db/EmbeddedBackend.h"
#include "platform/db/ServerFunctions.h"
#include "platform/db/TsqlTranslator.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

#include <gtest/gtest.h>

using db::Money;
using db::Statement;
using testing_support::TestDatabase;

namespace {

// SetUp calls this, and so do tests that register native routines, because they add the folder
// again after registering.
QString fixtureFolder()
{
    // Named by the build: a compiler cache can make __FILE__ relative to another folder.
    return QStringLiteral(DB_TEST_FIXTURES);
}

// A result as one text: the header, then one line per row; values as a clerk would read them.
QString render(db::Recordset rs)
{
    // The header always comes first, so a result with no rows renders as the header line alone.
    QStringList lines{rs.fieldNames().join(u'|')};
    for (int row = 0; row < rs.recordCount(); ++row) {
        QStringList cells;
        for (int c = 0; c < rs.fieldCount(); ++c) {
            // valueAt is read by row then column, so cells come out in the recordset's field order
            // and line up with the header.
            const QVariant v = rs.valueAt(row, c);
            // The invalid check comes before any type test, so a NULL renders as NULL whatever the
            // column's type. This is how an aggregate over no rows shows as "LogSequence\nNULL".
            if (!v.isValid())
                cells << QStringLiteral("NULL");
            else if (v.metaType() == QMetaType::fromType<Money>())
                cells << v.value<Money>().toPlainString();
            else if (v.metaType() == QMetaType::fromType<QDateTime>())
                cells << db::storedDateTimeText(v.toDateTime());
            else if (v.metaType() == QMetaType::fromType<bool>())
                cells << (v.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
            else
                cells << v.toString();
        }
        // A row with no columns still adds an empty line here.
        lines << cells.join(u'|');
    }
    // There is no trailing newline, so expected strings end on the last row's text.
    return lines.join(u'\n');
}

// Every test gets a fresh fixture object, so its own db and the rows that SetUp inserts.
class TsqlAdapter : public ::testing::Test {
protected:
    // The three room transfers for '12' are inserted out of date order, so "top 1 ... order by"
    // must sort rather than return the first inserted row. Text columns carry COLLATE TSQL, and
    // the collation tests rely on that.
    void SetUp() override
    {
        // This folder is where the statements later find procedures such as
        // sp_billing_update_remark and functions such as fn_Test_NotesFrom.
        backend().addRoutineFolder(fixtureFolder());
        // This is engine SQL run directly. Names like Billing.tbNote are the engine's qualified
        // form, which the tests read back through raw.
        db.run(QStringLiteral(
            "CREATE TABLE Billing.tbNote (IDNum VARCHAR(10) COLLATE TSQL PRIMARY KEY, Remarks VARCHAR(200) COLLATE TSQL,"
            " Amount MONEY, NoteDate DATETIME, Paid BIT);"
            "CREATE TABLE Billing.tbBilling_UserLogin (LogSequence INTEGER, EmployeeID VARCHAR(10) COLLATE TSQL);"
            "CREATE TABLE Billing.tbBillChargeSlip (LastChargeSlipNumber INTEGER);"
            "CREATE TABLE Billing.tbParsPromisory (PnNumber VARCHAR(10) COLLATE TSQL);"
            "CREATE TABLE Patient_Data.tbHospitalInfo (HospitalName VARCHAR(60) COLLATE TSQL);"
            "CREATE TABLE Patient_Data.tbMaster (HospNum VARCHAR(10) COLLATE TSQL, SeniorCitizenID VARCHAR(20) COLLATE TSQL);"
            "CREATE TABLE Patient_Data.tbAdmRoomTransfer (IDNum VARCHAR(10) COLLATE TSQL, RoomID VARCHAR(10) COLLATE TSQL,"
            " TransferDate DATETIME);"
            "CREATE TABLE Build_File.tbcoAddress (ZipCode VARCHAR(10) COLLATE TSQL, Town VARCHAR(40) COLLATE TSQL,"
            " Province VARCHAR(40) COLLATE TSQL);"
            "CREATE TABLE Build_File.tbExam (ItemID VARCHAR(10) COLLATE TSQL, RevenueID VARCHAR(5) COLLATE TSQL,"
            " Description VARCHAR(60) COLLATE TSQL, RateE MONEY);"
            "CREATE TABLE Station.tbNurseDischargeNotice (IDNum VARCHAR(10) COLLATE TSQL, BillUpTo DATETIME, HourlyRate MONEY,"
            " Remarks VARCHAR(60) COLLATE TSQL, IsSendSMS BIT);"
            "INSERT INTO Billing.tbNote VALUES ('12', 'first', 100.25, '2026-01-02 08:00:00', 1);"
            "INSERT INTO Billing.tbNote VALUES ('13', 'second', 50, '2026-01-05 09:30:00', 0);"
            "INSERT INTO Billing.tbBilling_UserLogin VALUES (1, 'E01'), (3, 'E02');"
            "INSERT INTO Billing.tbBillChargeSlip VALUES (4);"
            "INSERT INTO Billing.tbParsPromisory VALUES ('0009'), ('12'), ('X1');"
            "INSERT INTO Patient_Data.tbHospitalInfo VALUES ('General Hospital');"
            "INSERT INTO Patient_Data.tbMaster VALUES ('123', 'SC-77'), ('124', '');"
            "INSERT INTO Patient_Data.tbAdmRoomTransfer VALUES ('12', 'R101', '2026-01-02 08:00:00'),"
            " ('12', 'R205', '2026-01-04 10:00:00'), ('12', 'R150', '2026-01-03 09:00:00');"
            "INSERT INTO Build_File.tbcoAddress VALUES ('1000', 'Manila', 'Metro Manila'), ('2000', 'San Fernando', NULL);"
            "INSERT INTO Build_File.tbExam VALUES ('CBC', 'LB', 'Complete blood count', 250), ('FBS', 'LB', 'Fasting blood sugar', 180.5);"
            "INSERT INTO Station.tbNurseDischargeNotice VALUES ('12', NULL, 0, NULL, 0);"));
    }
    // static_cast with no check: the fixture relies on TestDatabase's backend being an
    // EmbeddedBackend.
    db::EmbeddedBackend &backend() { return static_cast<db::EmbeddedBackend &>(db->backend()); }
    // This goes through execute on the database object, the same path the statements under test
    // take.
    QString query(const Statement &s) { return render(db->execute(s)); }
    // The SQL is given to the backend with an empty argument list, so any placeholder in it would
    // stay unbound.
    QString raw(const QString &sql) { return render(backend().run(sql, {})); }

    // Content::Bare leaves the tables to SetUp and to the tests that create their own.
    TestDatabase db{TestDatabase::Content::Bare};
};

// This pairs a statement with its expected rendered result. The error tests reuse it, with rows
// holding the exact error description.
struct Case {
    const char *statement;
    const char *rows;
};

} // namespace

TEST_F(TsqlAdapter, StatementFormsReturnTheirRows)
{
    // Worked values: Max(logsequence) over 1 and 3 gives 4. isnumeric keeps '0009' and '12' and
    // drops 'X1', so the max converted is 12 and the result 13. The '2000' row has a NULL
    // Province, so ISNULL yields '' and the text ends in ", ". Len ignores trailing blanks, so 'ab
    // ' is 2. DATEDIFF in hours from 11:59 PM to the next midnight is 1, because it counts
    // boundaries crossed. DateAdd of one month to the 31st lands on the 28th.
    const Case cases[] = {
        // Names with database prefixes in any case, columns in any case.
        {"Select HospitalName From Patient_Data..tbHospitalInfo", "HospitalName\nGeneral Hospital"},
        {"select IDNUM from billing.dbo.TBNOTE Where idnum = '13'", "IDNum\n13"},
        {"Select top 1 * from PATIENT_DATA..tbAdmRoomTransfer where IDNum = '12' order by transferdate desc",
         "IDNum|RoomID|TransferDate\n12|R205|2026-01-04 10:00:00"},
        {"select top 1*from PATIENT_DATA..tbAdmRoomTransfer order by TransferDate", "IDNum|RoomID|TransferDate\n12|R101|2026-01-02 08:00:00"},
        {"select top (2) RoomID from Patient_Data..tbAdmRoomTransfer order by RoomID;", "RoomID\nR101\nR150"},
        // Scalar functions, with and without AS.
        {"Select billing.dbo.fn_CheckIfSeniorCitizen('123') as SeniorCitizen", "SeniorCitizen\n1"},
        {"Select Billing.dbo.fn_CheckIfSeniorCitizen( '124' ) IsSenior", "IsSenior\n0"},
        // The server's Replace() is a function, not a conflict clause.
        {"select Replace(RoomID, 'R', 'Room ') as Room from Patient_Data..tbAdmRoomTransfer where RoomID = 'R101'", "Room\nRoom 101"},
        // '+' joins texts and adds numbers.
        {"Select ISNULL( Town, '' ) + ', ' + ISNULL( Province, '' ) as ZipCodeDesc From Build_File..tbcoAddress Where ZipCode = '1000'",
         "ZipCodeDesc\nManila, Metro Manila"},
        {"Select ISNULL( Town, '' ) + ', ' + ISNULL( Province, '' ) as ZipCodeDesc From Build_File..tbcoAddress Where ZipCode = '2000'",
         "ZipCodeDesc\nSan Fernando, "},
        {"Select Max(logsequence) + 1  as LogSequence from Billing..tbBilling_UserLogin", "LogSequence\n4"},
        {"Select Max(Convert(Int, PnNumber )) + 1 as PnNumber From Billing..tbParsPromisory where isnumeric(PNNumber) = 1", "PnNumber\n13"},
        {"select 2 * 3 + 4 - 1 as n, 'a' + ('b' + 'c') as t, (1 + 2) * 2 as m", "n|t|m\n9|abc|6"},
        // Aggregates over no rows give one row.
        {"Select Max(logsequence) + 1 as LogSequence from Billing..tbBilling_UserLogin where EmployeeID = 'none'", "LogSequence\nNULL"},
        {"select isnull(sum(Amount), 0) as Amount from BILLING..tbNote where IDNum = 'none'", "Amount\n0"},
        // Text functions.
        {"Select Len('ab  ') as L, LTrim('  a') as A, RTRIM('b  ') + '|' as B, Upper('x') as U, Left('abcdef', 2) as Lf,"
         " Right('abcdef', 2) as Rt, SubString('abcdef', 2, 3) as S, CharIndex('C', 'abcabc') as C, IsNumeric('12.5') as N1,"
         " IsNumeric('x') as N2",
         "L|A|B|U|Lf|Rt|S|C|N1|N2\n2|a|b||X|ab|ef|bcd|3|1|0"},
        // Dates.
        {"Select DateDiff(day, '01/30/2026', '02/02/2026') as D, Convert(varchar, DateAdd(month, 1, '01/31/2026'), 101) as M,"
         " Year('03/04/2026') as Y, Month('03/04/2026') as Mo, Day('03/04/2026') as Dy, DATEDIFF(hh, '1/2/2026 11:59:00 PM', '01/03/2026') as H",
         "D|M|Y|Mo|Dy|H\n3|02/28/2026|2026|3|4|1"},
        {"select Convert(varchar(10), NoteDate, 101) as D, Convert(varchar, NoteDate, 112) as E from Billing..tbNote where IDNum = '12'",
         "D|E\n01/02/2026|20260102"},
        // Style 120 of a stored date, cut to the type's length; a text of a date's shape that is none stays as it is.
        {"select Convert(varchar(10), NoteDate, 120) as D, CONVERT(VARCHAR(7), NoteDate, 20) as M, Convert(varchar(30), NoteDate, 120) as F,"
         " Convert(varchar(10), '2026-02-30 10:00:00', 120) as X, Convert(char(12), NoteDate, 120) as C from Billing..tbNote where IDNum = '12'",
         "D|M|F|X|C\n2026-01-02|2026-01|2026-01-02 08:00:00|2026-02-30|2026-01-02 0"},
        {"select IDNum from Billing..tbNote where NoteDate between '01/01/2026' and '01/02/2026 23:59:59.99'", "IDNum\n12"},
        {"select IDNum from Billing..tbNote where NoteDate >= '1/5/2026 9:30:00 AM'", "IDNum\n13"},
        {"select count(*) as n from Billing..tbNote where Paid = 'True'", "n\n1"},
        // Procedures: with or without EXEC, any spacing, bracketed names, defaults, numbers, NULL.
        {"Billing..sp_billing_update_remark'12', 'x' ,  1", "IDNum|Remarks|Paid\n12|x|1"},
        {"exec BILLING..sp_billing_update_remark '12', 'y' ", "IDNum|Remarks|Paid\n12|y|0"},
        {"sp_billing_update_remark '13','', NULL", "IDNum|Remarks|Paid\n13||NULL"},
        {"Billing..[sp_PARS_ComputeCompleteHospitalBill_NoDeductions] '12'", "HospitalBillSummarized\n100.25"},
        {"Build_file.dbo.Help_SearchExams '1', 'LB', 'CBC'", "ItemID|Description|RateE\nCBC|Complete blood count|250"},
        {"Build_File..help_searchexams '1','LB'", "ItemID|Description|RateE\nCBC|Complete blood count|250\nFBS|Fasting blood sugar|180.5"},
        {"Billing..sp_Test_SaveNote '20', '01/02/2026 23:59:59.99', '12.50', 'True'", "IDNum|NoteDate|Amount|Paid\n20|2026-01-02 23:59:59.990|12.5|1"},
        {"Billing..sp_Test_SaveNote '21', '1/2/2026 8:05:09 PM', -3.5", "IDNum|NoteDate|Amount|Paid\n21|2026-01-02 20:05:09|-3.5|0"},
        {"Billing..sp_Test_SaveNote '22', '01/02/2026 07:15', .25, 1", "IDNum|NoteDate|Amount|Paid\n22|2026-01-02 07:15:00|0.25|1"},
    };
    // The cases share one database and run in array order. The procedure calls that rewrite note
    // 12 follow the reads of it, and each call sees the previous call's Remarks and Paid.
    for (const Case &c : cases)
        EXPECT_EQ(query(Statement(c.statement)).toStdString(), c.rows) << c.statement;
}

TEST_F(TsqlAdapter, ChangesLandInTheDatabase)
{
    // This is DELETE without FROM, the server's short form.
    db->execute(Statement("DELETE Billing..tbNote WHERE IDNum = '13'"));
    // With no WHERE, every row changes, and there is only one, from 4 to 5.
    db->execute(Statement("UPDATE BILLING..tbBillChargeSlip SET LastChargeSlipNumber = 5 "));
    db->execute(Statement("INSERT INTO BILLING..tbBillChargeSlip ( LastChargeSlipNumber ) Values ( 7 );"));
    // raw reads the engine table directly, so this confirms the delete reached storage and was not
    // just hidden by the adapter.
    EXPECT_EQ(raw("select IDNum from Billing.tbNote").toStdString(), "IDNum\n12");
    // order by 1 fixes the order of the updated 5 and the inserted 7.
    EXPECT_EQ(raw("select LastChargeSlipNumber from Billing.tbBillChargeSlip order by 1").toStdString(), "LastChargeSlipNumber\n5\n7");

    // Date, money and bit columns take the server's texts; a text column keeps them as written.
    db->execute(Statement("Update Station..tbNurseDischargeNotice set HourlyRate = ?, BillUpTo = ?, Remarks = ?, IsSendSMS = ? where Idnum = ?")
                    .arg("12.50").arg("01/02/2026 23:59:59.99").arg("01/02/2026").arg("True").arg("12"));
    // typeof shows the engine's storage class. The text "12.50" is stored as the real 12.5, the
    // two-digit milliseconds ".99" become ".990", "True" becomes 1, and Remarks keeps "01/02/2026"
    // untouched.
    EXPECT_EQ(raw("select BillUpTo, typeof(HourlyRate) as t, HourlyRate, Remarks, IsSendSMS from Station.tbNurseDischargeNotice"),
              QStringLiteral("BillUpTo|t|HourlyRate|Remarks|IsSendSMS\n2026-01-02 23:59:59.990|real|12.5|01/02/2026|1"));
    // A 12-hour time with PM is stored as 20:05:09, and the text '0' stored into the bit column
    // reads back as 0.
    db->execute(Statement("Update Station..tbNurseDischargeNotice set BillUpTo = '1/2/2026 8:05:09 PM', IsSendSMS = '0'"));
    // '03/04/2026' is read month first, so it stores month 3, day 4, at midnight. 'False' stores
    // as 0.
    db->execute(Statement("INSERT INTO Billing..tbNote (IDNum, NoteDate, Paid) VALUES (?, ?, 'False')").arg("30").arg("03/04/2026"));
    EXPECT_EQ(raw("select BillUpTo, IsSendSMS from Station.tbNurseDischargeNotice").toStdString(), "BillUpTo|IsSendSMS\n2026-01-02 20:05:09|0");
    EXPECT_EQ(raw("select NoteDate, Paid from Billing.tbNote where IDNum = '30'").toStdString(), "NoteDate|Paid\n2026-03-04 00:00:00|0");

    // A temporary table made by SELECT ... INTO.
    db->execute(Statement("select IDNum, Amount into #notes from Billing..tbNote where Amount > ?").num(10));
    // Note 13 was deleted above and note 30 has a NULL Amount, so only note 12 (100.25) passes
    // "Amount > 10", and the count is 1.
    EXPECT_EQ(query(Statement("select count(*) as n from #notes")).toStdString(), "n\n1");
    // The drop goes through the same translated path that created the temporary table.
    db->execute(Statement("drop table #notes"));
}

// A temporary table's texts group and sort as the files' texts do, as the server compares them: no
// case, no trailing blanks, the capitals' order.
TEST_F(TsqlAdapter, ATemporaryTablesTextsCompareAsTheServersDo)
{
    // Code, Label and Units declare no collation, while Kept names TSQL. The queries below test
    // that columns without a collation compare the same way.
    db->execute(Statement("create table #Items (Code varchar(10), Label varchar(20) not null, Kept char(3) collate TSQL, Units int)"));
    // Row by row, 'a1' and 'A1' differ only in case, and 'PARACETAMOL ' differs from 'Paracetamol'
    // in case and one trailing blank.
    db->execute(Statement("insert into #Items values ('a1', 'Paracetamol', 'x', 1), ('A1', 'PARACETAMOL ', 'x', 2), ('_z', 'y', 'x', 4),"
                          " ('B', 'x', 'x', 3)"));
    // a1 and A1 fall into one group, 1 + 2 = 3. B is 3 and _z is 4. Compared as capitals, '_'
    // sorts after 'Z', so _z comes last.
    EXPECT_EQ(query(Statement("select sum(Units) as Units from #Items group by Code order by Code")).toStdString(), "Units\n3\n3\n4");
    // The first two rows become one (Code, Label) group, leaving 3 groups out of 4 rows.
    EXPECT_EQ(query(Statement("select count(*) as n from (select Code, Label from #Items group by Code, Label) G")).toStdString(), "n\n3");
    // Both Paracetamol rows match 'paracetamol', so case and the trailing blank are ignored in
    // WHERE as well.
    EXPECT_EQ(query(Statement("select count(*) as n from #Items where Label = 'paracetamol'")).toStdString(), "n\n2");
    db->execute(Statement("drop table #Items"));
}

// A name worked by an expression sorts, groups and is told apart as the server compares texts, as a
// column does: "de Aguilar" among the D's, "deped" and "DEPED" one group; a plain column keeps its index.
TEST_F(TsqlAdapter, WorkedTextsCompareAsTheServersDo)
{
    // ixDocUnits gives Units an index, which the query-plan check at the end of this test depends
    // on.
    db.run(QStringLiteral("CREATE TABLE Build_File.tbDoc (DoctorID VARCHAR(5) COLLATE TSQL PRIMARY KEY, LastName VARCHAR(30) COLLATE TSQL,"
                          " FirstName VARCHAR(30) COLLATE TSQL, Units INTEGER);"
                          "CREATE INDEX Build_File.ixDocUnits ON tbDoc (Units);"
                          "INSERT INTO Build_File.tbDoc VALUES ('1', 'SALAZAR', 'ANA', 5), ('2', 'de Aguilar', 'Jose', 1), ('3', 'DAVID', 'Rey', 2),"
                          " ('4', 'Dela Cruz', 'Ma', 3), ('5', NULL, NULL, 4), ('6', 'deped', 'x', 6), ('7', 'DEPED', 'X', 7);"));
    // Traced for the descending case: SALAZAR (1); then deped and DEPED, which compare equal, so
    // the trailing "1" orders them 6 then 7; then Dela Cruz (4), de Aguilar (2), DAVID (3), and
    // '5', the DoctorID that IsNull supplies for the row with NULL names. Distinct names are
    // SALAZAR, de Aguilar, DAVID, Dela Cruz, '' and one deped, which makes 6. Units for dep% add
    // to 6 + 7 = 13.
    const Case cases[] = {
        {"select IsNull(LastName + ', ' + FirstName, DoctorID) as Doctor from Build_File..tbDoc order by Doctor",
         "Doctor\n5\nDAVID, Rey\nde Aguilar, Jose\nDela Cruz, Ma\ndeped, x\nDEPED, X\nSALAZAR, ANA"},
        {"select DoctorID from Build_File..tbDoc order by IsNull(LastName + ', ' + FirstName, DoctorID) desc, 1",
         "DoctorID\n1\n6\n7\n4\n2\n3\n5"},
        {"select X.Doctor from (select IsNull(LastName, '') + '/' as Doctor from Build_File..tbDoc) X"
         " where X.Doctor like 'd%' order by X.Doctor",
         "Doctor\nDAVID/\nde Aguilar/\nDela Cruz/\ndeped/\nDEPED/"},
        {"select count(*) as n from (select distinct IsNull(LastName, '') as Name from Build_File..tbDoc) X", "n\n6"},
        {"select count(distinct IsNull(LastName, '')) as n from Build_File..tbDoc", "n\n6"},
        {"select count(*) as n from (select IsNull(LastName, '') + '' as Name, sum(Units) as Units from Build_File..tbDoc"
         " group by IsNull(LastName, '') + '') X",
         "n\n6"},
        {"select sum(Units) as Units from Build_File..tbDoc where LastName like 'dep%' group by IsNull(LastName, '') + ''", "Units\n13"},
        {"select count(*) as n from (select IsNull(LastName, '') as Name from Build_File..tbDoc where Units = 6"
         " union select 'DEPED' + '' from Build_File..tbDoc) U",
         "n\n1"},
        {"select DoctorID, sum(Units) over (partition by IsNull(LastName, '') + '') as Units from Build_File..tbDoc"
         " where DoctorID in ('6', '7') order by DoctorID",
         "DoctorID|Units\n6|13\n7|13"},
        // Values a caller passes compared with the statement's own words, no column read.
        {"select count(*) as n from Build_File..tbDoc where IsNull(?, 'All') = 'All' and ? in ('a', 'D')",
         "n\n7"},
    };
    // The cases share tbDoc and none of them writes, so the order of the cases does not matter.
    for (const Case &c : cases) {
        Statement s(c.statement);
        // Only the last case has placeholders. Its two arguments bind left to right: "ALL" equals
        // 'All' once case is ignored, and "d" is in ('a', 'D'), so all 7 rows count.
        if (QString::fromLatin1(c.statement).contains(u'?'))
            s.arg("ALL").arg("d");
        EXPECT_EQ(query(s).toStdString(), c.rows) << c.statement;
    }
    // A column compared with a value keeps its own collation, an exact one too.
    db.run(QStringLiteral("CREATE TABLE Build_File.tbExact (Code VARCHAR(5)); INSERT INTO Build_File.tbExact VALUES ('a');"));
    // tbExact.Code has no COLLATE clause, so 'a' is not equal to the passed "A" on either side,
    // and the count is 0.
    EXPECT_EQ(query(Statement("select count(*) as n from Build_File..tbExact where Code = IsNull(?, '') or ? = Code").arg("A").arg("A"))
                  .toStdString(),
              "n\n0");
    // By its position, an expression without a name keeps the name the engine gives it.
    const db::Recordset unnamed = db->execute(Statement("select IsNull(LastName + ', ' + FirstName, DoctorID) from Build_File..tbDoc"
                                                        " where Units < 4 order by 1"));
    // The engine's own name for the unnamed column begins "ifnull ", so that is what IsNull is
    // passed to the engine as.
    EXPECT_EQ(unnamed.fieldName(0).left(7), QStringLiteral("ifnull "));
    // Whatever collation the translation adds does not show up in the generated column name.
    EXPECT_FALSE(unnamed.fieldName(0).contains(QStringLiteral("collate"), Qt::CaseInsensitive));
    // section(u'\n', 1) drops the header line. Units below 4 keeps doctors 2, 3 and 4, which sort
    // here ignoring case.
    EXPECT_EQ(render(unnamed).section(u'\n', 1).toStdString(), "DAVID, Rey\nde Aguilar, Jose\nDela Cruz, Ma");
    // A plain column's order comes from its index, text or number.
    const db::ColumnTypeLookup none;
    // The first statement orders by the primary key, the second by the indexed Units, with a
    // worked text column alongside.
    for (const char *ordered : {"select DoctorID from Build_File..tbDoc order by DoctorID",
                                "select Units, IsNull(LastName, '') as Name from Build_File..tbDoc order by Units desc"}) {
        // translateStatement is called directly with a default-constructed lookup. This yields the
        // engine SQL that the adapter would run, and its first statement is taken.
        const QString sql = db::translateStatement(QString::fromLatin1(ordered), none).statements.value(0).sql;
        // EXPLAIN QUERY PLAN reports a TEMP B-TREE when the engine has to sort. Its absence means
        // an index supplies the order.
        EXPECT_FALSE(raw(QStringLiteral("EXPLAIN QUERY PLAN ") + sql).contains(QStringLiteral("TEMP B-TREE"))) << ordered;
    }
}

// A date is stored as the text every comparison of the files reads: the date, the time to the second,
// and the milliseconds only when there are some; a statement's date works out to the same text.
TEST_F(TsqlAdapter, ADateIsStoredAsTheTextTheFilesCompare)
{
    // Each case pairs a QDateTime with the exact stored text that storedDateTimeText must return
    // for it.
    const struct {
        QDateTime value;
        const char *stored;
    } cases[] = {
        {QDateTime(QDate(2026, 1, 2), QTime(8, 0)), "2026-01-02 08:00:00"},
        {QDateTime(QDate(1753, 1, 1), QTime(0, 0)), "1753-01-01 00:00:00"},
        {QDateTime(QDate(2026, 3, 5), QTime(7, 8, 9, 50)), "2026-03-05 07:08:09.050"},
        {QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 997)), "9999-12-31 23:59:59.997"},
        {QDateTime(QDate(12, 6, 9), QTime(10, 11, 12)), "0012-06-09 10:11:12"},
    };
    // Worked values: 50 milliseconds print as ".050", always three digits when present. Zero
    // milliseconds print nothing. Year 12 is padded to "0012". 1753 and 9999 mark the ends of the
    // range.
    for (const auto &c : cases)
        EXPECT_EQ(db::storedDateTimeText(c.value), QLatin1String(c.stored));
    // count(*) with no FROM gives one row when the WHERE holds. DateAdd of one day to the passed
    // text must produce exactly the stored text form for the equality to succeed.
    EXPECT_EQ(db->execute(Statement("select count(*) where DateAdd(day, 1, ?) = '2026-03-01 00:00:00'").arg("2026-02-28")).value(0).toInt(), 1);
}

TEST_F(TsqlAdapter, DateFunctionsGiveTheStoredTextOfTheirDay)
{
    // These engine functions are called through raw, so they must read the part names themselves
    // in any case, such as 'DD', 'Wk', 'dy' and 'dw'. 1.9 added as 'dw' moves one day, so the
    // fraction is dropped. 365 days from the first day of 2028 ends on its last day. An empty text
    // gives the 1900 base date. One week boundary lies between the two dates passed to datediff,
    // so 'Week' gives 1.
    const Case cases[] = {
        {"select tsql_dateadd('day', 1, '2026-02-28') as d", "d\n2026-03-01 00:00:00"},
        {"select tsql_dateadd('DD', -1, '2026-03-01 07:08:09.050') as d", "d\n2026-02-28 07:08:09.050"},
        {"select tsql_dateadd('Wk', 2, '2026-12-25 23:59:59') as d", "d\n2027-01-08 23:59:59"},
        {"select tsql_dateadd('dy', 365, '2028-01-01') as d", "d\n2028-12-31 00:00:00"},
        {"select tsql_dateadd('dw', 1.9, '2026-01-01') as d", "d\n2026-01-02 00:00:00"},
        {"select tsql_dateadd('day', 1, ' 2026-01-01 ') as d", "d\n2026-01-02 00:00:00"},
        {"select tsql_dateadd('d', 1, '01/31/2026') as d", "d\n2026-02-01 00:00:00"},
        {"select tsql_dateadd('month', 1, '2026-01-31 10:00:00') as d", "d\n2026-02-28 10:00:00"},
        {"select tsql_todate('2026-01-02') as a, tsql_todate('2026-01-02 03:04:05.600') as b, tsql_todate(' 1/2/2026 ') as c,"
         " tsql_todate('') as e",
         "a|b|c|e\n2026-01-02 00:00:00|2026-01-02 03:04:05.600|2026-01-02 00:00:00|1900-01-01 00:00:00"},
        {"select tsql_datepart('QQ', '2026-05-06') as q, tsql_datediff('Week', '2026-01-03', '2026-01-04') as w", "q|w\n2|1"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(raw(QString::fromUtf8(c.statement)).toStdString(), c.rows) << c.statement;
    // ADD_FAILURE is reached only when raw returns. A thrown DbError skips it and lands in the
    // catch.
    try {
        raw(QStringLiteral("select tsql_dateadd('xday', 1, '2026-01-01')"));
        ADD_FAILURE() << "an unknown part was taken";
    } catch (const db::DbError &e) {
        // contains rather than equality, so any text the engine wraps around the message does not
        // matter.
        EXPECT_TRUE(e.description().contains(QStringLiteral("'xday' is not a recognized dateadd option."))) << e.description().toStdString();
    }
}

TEST_F(TsqlAdapter, GetDateComesBackAsADateTime)
{
    // One second of slack on each side allows for the clock reading being cut to whole seconds.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    auto rs = db->execute(Statement("Select *, GetDate() as CurDate From Patient_Data..tbHospitalInfo"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text("HospitalName"), QStringLiteral("General Hospital"));
    // The alias was written CurDate. Looking it up as "curdate" works, so field lookup ignores
    // case.
    const QVariant now = rs.value("curdate");
    // ASSERT stops the test here if the type is wrong, before toDateTime is compared.
    ASSERT_EQ(now.metaType(), QMetaType::fromType<QDateTime>());
    EXPECT_GE(now.toDateTime(), before);
    EXPECT_LE(now.toDateTime(), QDateTime::currentDateTime().addSecs(1));
    // Null stays null; a date column through IsNull is still a date.
    rs = db->execute(Statement("Select isnull(BillUpTo, GetDate()) as BillUpTo from Station..tbNurseDischargeNotice where IDNum = '12'"));
    // BillUpTo is NULL in the only notice row, so IsNull returns GetDate(). The test checks that
    // the value still arrives as a QDateTime.
    EXPECT_EQ(rs.value("BillUpTo").metaType(), QMetaType::fromType<QDateTime>());
}

TEST_F(TsqlAdapter, FailuresReadLikeTheServer)
{
    // Each failing case uses tbNote or the notice row, so the checks after the loop can prove that
    // no case wrote anything. The money limit is 922337203685477.5807, so .5808 overflows.
    // 2147483648.0 is one past the int maximum. Month 13 fails date conversion. Two adjacent texts
    // with no comma fail as syntax.
    const Case cases[] = {
        {"Billing..sp_NoSuchProcedure 'a'", "Could not find stored procedure 'Billing..sp_NoSuchProcedure'."},
        {"select * from Billing..tbMissing", "Invalid object name 'Billing.tbMissing'."},
        // The server reads Db.table as a schema's table: the database needs two dots.
        {"select * from Billing.tbNote", "Invalid object name 'Billing.tbNote'."},
        {"select n.Remarks from Patient_Data..tbHospitalInfo h join Billing.tbNote n on 1 = 1", "Invalid object name 'Billing.tbNote'."},
        {"select NoColumn from Billing..tbNote", "Invalid column name 'NoColumn'."},
        {"select Billing.dbo.fn_Missing('1') as x", "'fn_Missing' is not a recognized built-in function name."},
        {"select 'abc from Billing..tbNote", "Unclosed quotation mark after the character string 'abc from Billing..tbNote'."},
        {"Billing..sp_billing_update_remark '12', 'x', 1, 'extra'",
         "Procedure or function sp_billing_update_remark has too many arguments specified."},
        {"Billing..sp_billing_update_remark '12'",
         "Procedure or function 'sp_billing_update_remark' expects parameter '@Remark', which was not supplied."},
        {"Billing..sp_Test_SaveNote '40', 'not a date'", "Conversion failed when converting date and/or time from character string."},
        {"Billing..sp_Test_SaveNote '40', '01/02/2026', 'abc'", "Error converting data type varchar to money."},
        // What the type cannot hold.
        {"Billing..sp_Test_SaveNote '40', '01/02/2026', '922337203685477.5808'", "Arithmetic overflow error converting expression to data type money."},
        {"update Billing..tbNote set Amount = '-1,000,000,000,000,000'", "Arithmetic overflow error converting expression to data type money."},
        {"select Convert(money, 1e16) as m", "Arithmetic overflow error converting expression to data type money."},
        {"select Convert(int, '99999999999999999') as n", "The conversion of the varchar value '99999999999999999' overflowed an int column."},
        {"select Convert(int, 2147483648.0) as n", "Arithmetic overflow error converting expression to data type int."},
        {"Update Station..tbNurseDischargeNotice set BillUpTo = '13/45/2026'",
         "Conversion failed when converting date and/or time from character string."},
        {"Billing..sp_billing_update_remark '12' 'x'", "Incorrect syntax near 'x'."},
        {"select * from", "Incorrect syntax near the end of the statement."},
        // The engine's conflict clauses: a row is never removed by replacing it.
        {"replace into Billing..tbNote (IDNum, Remarks) values ('12', 'x')", "Incorrect syntax near 'replace'."},
        {"insert or replace into Billing..tbNote (IDNum, Remarks) values ('12', 'x')", "Incorrect syntax near 'or'."},
        {"insert or ignore into Billing..tbNote (IDNum, Remarks) values ('12', 'x')", "Incorrect syntax near 'or'."},
        {"update or replace Billing..tbNote set IDNum = '12'", "Incorrect syntax near 'or'."},
        {"insert into Billing..tbNote (IDNum, Remarks) values ('12', 'x') on conflict (IDNum) do update set Remarks = 'x'",
         "Incorrect syntax near 'conflict'."},
        {"insert into Billing..tbNote (IDNum, Remarks) values ('12', 'x') on conflict do nothing", "Incorrect syntax near 'conflict'."},
    };
    // Each case must throw. The expected field holds the exact description, compared in full.
    for (const Case &c : cases) {
        try {
            db->execute(Statement(c.statement));
            ADD_FAILURE() << "accepted: " << c.statement;
        } catch (const db::DbError &e) {
            EXPECT_EQ(e.description().toStdString(), c.rows) << c.statement;
        }
    }
    // Nothing was written by the refused statements.
    EXPECT_EQ(raw("select count(*) as n from Billing.tbNote").toStdString(), "n\n2");
    // The refused '13/45/2026' update left BillUpTo NULL.
    EXPECT_EQ(raw("select BillUpTo from Station.tbNurseDischargeNotice").toStdString(), "BillUpTo\nNULL");
}

TEST_F(TsqlAdapter, HostileValuesStayValues)
{
    // The value closes a quote, adds a DELETE, and starts a comment. It has to come back verbatim.
    const QString hostile = QStringLiteral("x'); DELETE FROM Billing.tbNote; --");
    // As an argument of a procedure and as a value of a statement.
    auto rs = db->execute(Statement("Billing..sp_billing_update_remark ?, ?, ?").arg("12").arg(hostile).num(1));
    // The procedure returns the updated row, so Remarks must equal the whole text, quote included.
    EXPECT_EQ(rs.text("Remarks"), hostile);
    rs = db->execute(Statement("select IDNum from Billing..tbNote where Remarks = ? or IDNum = ?").arg(hostile).arg("' or 1=1 --"));
    // Remarks now matches note 12 only, and the second value, bound as plain text, matches no
    // IDNum, so exactly 1 row.
    EXPECT_EQ(rs.recordCount(), 1);
    // A text written in a fixed statement is one literal, whatever it holds.
    rs = db->execute(Statement("select 'a''; DELETE FROM Billing.tbNote; --' as v, \"IDNum\" from Billing..tbNote where IDNum = '12'"));
    // The doubled quote inside the literal reads as one quote. The double-quoted "IDNum" reads as
    // a column name.
    EXPECT_EQ(rs.text("v"), QStringLiteral("a'; DELETE FROM Billing.tbNote; --"));
    // A value holding a date-time text stays text where the column is text.
    db->execute(Statement("UPDATE Billing..tbNote SET Remarks = ? WHERE IDNum = ?").arg("1/2/2026 8:05:09 PM").arg("13"));
    // Unlike the date columns above, a text column keeps the 12-hour form as written.
    EXPECT_EQ(raw("select Remarks from Billing.tbNote where IDNum = '13'").toStdString(), "Remarks\n1/2/2026 8:05:09 PM");
    // The count of 2 confirms that none of the texts above ran as a DELETE.
    EXPECT_EQ(raw("select count(*) as n from Billing.tbNote").toStdString(), "n\n2");
}

TEST_F(TsqlAdapter, ProcedureRunsAsOneAndNeverEndsTheCallersTransaction)
{
    // A failure halfway leaves nothing of the procedure behind.
    EXPECT_THROW(db->execute(Statement("Billing..sp_Test_FailHalfway '50'")), db::DbError);
    // raw reads the engine directly, so this shows that nothing the procedure wrote before failing
    // remains.
    EXPECT_EQ(raw("select count(*) as n from Billing.tbNote where IDNum = '50'").toStdString(), "n\n0");

    // Inside the caller's transaction: the caller decides.
    db->beginTrans();
    db->execute(Statement("UPDATE Billing..tbNote SET Remarks = 'kept' WHERE IDNum = '13'"));
    // The failure inside the caller's transaction must not end that transaction. The later
    // statements still belong to it.
    EXPECT_THROW(db->execute(Statement("Billing..sp_Test_FailHalfway '51'")), db::DbError);
    // This call throws too, and the transaction stays open for the next call and the rollback.
    EXPECT_THROW(db->execute(Statement("Billing..sp_Test_Commits '12'")), db::DbError);
    db->execute(Statement("Billing..sp_billing_update_remark '12', 'inside'"));
    // The rollback undoes both 'kept' on note 13 and 'inside' on note 12.
    db->rollbackTrans();
    EXPECT_EQ(raw("select IDNum, Remarks from Billing.tbNote order by IDNum").toStdString(), "IDNum|Remarks\n12|first\n13|second");

    db->beginTrans();
    db->execute(Statement("Billing..sp_billing_update_remark '12', 'inside'"));
    // The same call under commitTrans persists, so the rollback above was what removed it.
    db->commitTrans();
    EXPECT_EQ(raw("select Remarks from Billing.tbNote where IDNum = '12'").toStdString(), "Remarks\ninside");
}

TEST_F(TsqlAdapter, NativeProcedureAndFunctionRunUnderTheirNames)
{
    // The declaration text lists the parameters as comment lines. @Label carries the default 'n'
    // that the call below relies on.
    db::registerNativeProcedure(QStringLiteral("Billing"), QStringLiteral("sp_Test_Native"), QStringLiteral("-- @Count INT\n-- @Label VARCHAR(10) = 'n'"),
                                [](db::EmbeddedBackend &b, const QVector<db::SqlValue> &args) {
                                    // The arguments bind positionally, so the text '21' passed as
                                    // @Count INT yields 42.
                                    return b.run(QStringLiteral("SELECT ? * 2 AS Twice, ? AS Label"), args);
                                });
    // The lambda reads args[0], so the single declared parameter must be supplied.
    db::registerNativeFunction(QStringLiteral("Billing"), QStringLiteral("fn_Test_Native"), QStringLiteral("-- @Text VARCHAR(10)"),
                               [](const QVector<db::SqlValue> &args) { return db::SqlValue::text(args[0].textValue().toUpper()); });
    backend().addRoutineFolder(fixtureFolder());  // registers the functions known now
    // The call has no database prefix and an upper-case name, and still reaches the Billing
    // procedure. @Label falls back to 'n'.
    EXPECT_EQ(query(Statement("SP_TEST_NATIVE '21'")).toStdString(), "Twice|Label\n42|n");
    // Remarks of note 12 is 'first', which the function returns upper-cased.
    EXPECT_EQ(query(Statement("select Billing.dbo.FN_TEST_NATIVE(Remarks) as R from Billing..tbNote where IDNum = '12'")),
              QStringLiteral("R\nFIRST"));
}

// A function that declares its columns answers as a table, its arguments given by value or by a
// reader's own row, with its parameters' defaults; two readings of it in one statement each keep
// their own rows, and its text columns compare as declared.
TEST_F(TsqlAdapter, ATableFunctionAnswersRowsForItsArguments)
{
    // Only note 12 has an amount reaching 60 (100.25). Note 13 has 50.
    EXPECT_EQ(query(Statement("select IDNum, Remarks from Billing.dbo.fn_Test_NotesFrom(60)")), QStringLiteral("IDNum|Remarks\n12|first"));
    // The second argument, left out above, takes its default there. Here 'sec' narrows the result
    // to note 13.
    EXPECT_EQ(query(Statement("select IDNum from Billing.dbo.fn_Test_NotesFrom(0, 'sec')")), QStringLiteral("IDNum\n13"));
    // Two readings of the same function with different arguments keep separate rows. a has only
    // 12, and b has 12 and 13.
    EXPECT_EQ(query(Statement("select a.IDNum as A, b.IDNum as B from Billing.dbo.fn_Test_NotesFrom(60) a "
                              "cross join Billing.dbo.fn_Test_NotesFrom(0) b order by b.IDNum")),
              QStringLiteral("A|B\n12|12\n12|13"));
    // Each outer row passes its own Amount. 100.25 counts note 12 alone (1), and 50 counts both
    // (2).
    EXPECT_EQ(query(Statement("select n.IDNum, (select count(*) from Billing.dbo.fn_Test_NotesFrom(n.Amount) f) as Above "
                              "from Billing..tbNote n order by n.IDNum")),
              QStringLiteral("IDNum|Above\n12|1\n13|2"));
    // The function's Remarks column compares without case or trailing blanks, so 'FIRST ' matches
    // 'first'.
    EXPECT_EQ(query(Statement("select IDNum from Billing.dbo.fn_Test_NotesFrom(0) where Remarks = 'FIRST '")), QStringLiteral("IDNum\n12"));
    // Three arguments are more than the function declares, so the call throws.
    EXPECT_THROW(db->execute(Statement("select IDNum from Billing.dbo.fn_Test_NotesFrom(0, 'a', 'b')")), db::DbError);
}

// A table function read again inside its own reading, run after run (the second reading's statement
// kept for the next run), answers the rows of a single reading; a statement left before the end of
// either reading holds no read afterwards: another station writes.
TEST_F(TsqlAdapter, ATableFunctionReadWithinItselfAnswersAsReadOnce)
{
    // The inner reading runs once per row of the outer reading of the same function, inside it.
    const Statement nested("select n.IDNum, (select count(*) from Billing.dbo.fn_Test_NotesFrom(n.Amount) f) as Above "
                           "from Billing.dbo.fn_Test_NotesFrom(0) n order by n.IDNum");
    // The same Statement object runs three times, so a kept inner statement must give fresh rows
    // on every run.
    for (int run = 0; run < 3; ++run)
        EXPECT_EQ(query(nested), QStringLiteral("IDNum|Above\n12|1\n13|2")) << run;
    // top 1 stops after one row, leaving both readings unfinished.
    EXPECT_EQ(query(Statement("select top 1 a.IDNum as A, b.IDNum as B from Billing.dbo.fn_Test_NotesFrom(0) a "
                              "cross join Billing.dbo.fn_Test_NotesFrom(0) b")),
              QStringLiteral("A|B\n12|12"));
    // After the abandoned readings, a fresh reading with another argument still gives its own
    // rows.
    EXPECT_EQ(query(Statement("select IDNum from Billing.dbo.fn_Test_NotesFrom(60)")), QStringLiteral("IDNum\n12"));

    sqlite3 *other = nullptr;
    // The test opens a second connection straight to the Billing file in the test's folder, the
    // way another station would.
    ASSERT_EQ(sqlite3_open_v2(QDir(db.folder()).filePath(QStringLiteral("Billing.sqlite")).toUtf8().constData(), &other,
                              SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    // SQLITE_OK means the abandoned readings above left no read open that blocks the write.
    EXPECT_EQ(sqlite3_exec(other, "UPDATE tbBillChargeSlip SET LastChargeSlipNumber = 5", nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(other);
    // Closing the connection before the adapter reads again keeps the second connection out of the
    // following checks.
    sqlite3_close(other);
    // The adapter sees the other connection's write, 4 changed to 5.
    EXPECT_EQ(query(Statement("select LastChargeSlipNumber from Billing..tbBillChargeSlip")), QStringLiteral("LastChargeSlipNumber\n5"));
    // The kept nested statement still answers correctly after the outside write.
    EXPECT_EQ(query(nested), QStringLiteral("IDNum|Above\n12|1\n13|2"));
}

TEST_F(TsqlAdapter, UpdateAndDeleteOverAJoinChangeOnlyTheJoinedRows)
{
    // 260304 has no admission row and 260303 matches HMO2, so the joins below reach different
    // subsets.
    db.run(QStringLiteral(
        "CREATE TABLE Billing.tbLedger (IDNum VARCHAR(10) COLLATE TSQL, Line INTEGER, AccountNum VARCHAR(10) COLLATE TSQL, Amount MONEY);"
        "CREATE TABLE Patient_Data.tbAdm (IDNum VARCHAR(10) COLLATE TSQL, AccountNum VARCHAR(10) COLLATE TSQL);"
        "INSERT INTO Billing.tbLedger VALUES ('260302', 1, NULL, 10), ('260302', 2, NULL, 20), ('260303', 1, NULL, 30),"
        " ('260304', 1, 'OLD', 40);"
        "INSERT INTO Patient_Data.tbAdm VALUES ('260302', 'HMO1'), ('260303', 'HMO2');"));
    // The whole ledger folds into one line, ordered by IDNum and Line, with '-' standing for a
    // NULL AccountNum.
    const QString ledger = QStringLiteral(
        "select group_concat(IDNum || '/' || Line || '/' || ifnull(AccountNum, '-') || '/' || Amount, ' ') as L"
        " from (select * from Billing.tbLedger order by IDNum, Line)");
    // This snapshot is compared at the end to show the refused forms changed nothing.
    const QString before = raw(ledger);
    // Each case gives a statement, its expected affected-row count, and the whole ledger after it
    // runs.
    struct Change {
        const char *statement;
        qint64 affected;
        const char *after;  // the whole ledger afterwards
    };
    const Change cases[] = {
        {"Update Billing..tbLedger set AccountNum = P.AccountNum from Billing..tbLedger D inner join Patient_Data..tbAdm P"
         " on D.IDNum = P.IDNum where D.IDNum = '260302'",
         2, "260302/1/HMO1/10 260302/2/HMO1/20 260303/1/-/30 260304/1/OLD/40"},
        {"update D set D.AccountNum = P.AccountNum from Billing..tbLedger D join Patient_Data..tbAdm P on P.IDNum = D.IDNum",
         3, "260302/1/HMO1/10 260302/2/HMO1/20 260303/1/HMO2/30 260304/1/OLD/40"},
        {"update Billing..tbLedger set tbLedger.AccountNum = 'X' from Patient_Data..tbAdm P where P.IDNum = tbLedger.IDNum"
         " and P.AccountNum = 'HMO2'",
         1, "260302/1/-/10 260302/2/-/20 260303/1/X/30 260304/1/OLD/40"},
        {"update D set AccountNum = isnull(P.AccountNum, 'CASH') from tbLedger D left join Patient_Data..tbAdm P"
         " on P.IDNum = D.IDNum where D.Line = 1",
         3, "260302/1/HMO1/10 260302/2/-/20 260303/1/HMO2/30 260304/1/CASH/40"},
        {"update tbLedger with (rowlock) set Amount = Amount + 1 from tbLedger with (nolock) inner join Patient_Data..tbAdm P (nolock)"
         " on P.IDNum = tbLedger.IDNum where P.AccountNum = 'HMO2'",
         1, "260302/1/-/10 260302/2/-/20 260303/1/-/31 260304/1/OLD/40"},
        {"update L set Amount = 0 from Patient_Data..tbAdm P, Billing..tbLedger L join Patient_Data..tbAdm Q on Q.IDNum = L.IDNum"
         " where P.IDNum = L.IDNum and L.Line = 2",
         1, "260302/1/-/10 260302/2/-/0 260303/1/-/30 260304/1/OLD/40"},
        {"delete D from Billing..tbLedger D inner join Patient_Data..tbAdm P on P.IDNum = D.IDNum where P.AccountNum = 'HMO1'",
         2, "260303/1/-/30 260304/1/OLD/40"},
        {"delete from tbLedger from tbLedger L join Patient_Data..tbAdm P on P.IDNum = L.IDNum", 3, "260304/1/OLD/40"},
        {"delete tbLedger from Patient_Data..tbAdm P where P.IDNum = tbLedger.IDNum and P.AccountNum = 'HMO2'",
         1, "260302/1/-/10 260302/2/-/20 260304/1/OLD/40"},
    };
    for (const Change &c : cases) {
        // Each case runs in its own transaction and is rolled back, so every case starts from the
        // same ledger.
        db->beginTrans();
        const db::Recordset rs = db->execute(Statement(c.statement));
        // recordsAffected must count ledger rows changed, not rows produced by the join.
        EXPECT_EQ(rs.recordsAffected(), c.affected) << c.statement;
        // raw's header "L" is added in front, since after holds only the row text.
        EXPECT_EQ(raw(ledger).toStdString(), std::string("L\n") + c.after) << c.statement;
        db->rollbackTrans();
    }

    // A form that cannot be read one way is refused, and changes nothing.
    const Case refused[] = {
        {"update tbLedger set AccountNum = 'x' from tbLedger A join tbLedger B on A.IDNum = B.IDNum", "The table 'tbLedger' is ambiguous."},
        {"delete Q from tbLedger L join (select IDNum from Patient_Data..tbAdm) Q on Q.IDNum = L.IDNum", "Derived table 'Q' is not updatable."},
    };
    // Each refused form must throw with the exact description given.
    for (const Case &c : refused) {
        try {
            db->execute(Statement(c.statement));
            ADD_FAILURE() << "accepted: " << c.statement;
        } catch (const db::DbError &e) {
            EXPECT_EQ(e.description().toStdString(), c.rows) << c.statement;
        }
    }
    // The ledger matches the snapshot taken before the cases, so neither the rollbacks nor the
    // refused forms left a change.
    EXPECT_EQ(raw(ledger), before);
}

TEST_F(TsqlAdapter, AmountsStayExactInSumsAndArithmetic)
{
    // Amount is MONEY and Rate is REAL. The last check sums Rate to show that non-money numbers
    // are not rounded like amounts.
    db.run(QStringLiteral("CREATE TABLE Billing.tbPay (TransDate DATETIME, Amount MONEY, Rate REAL);"));
    // 839,652.36 in awkward parts over two months, and many dimes and seven-centavo lines in a third.
    const char *const parts[] = {"123456.78", "234567.89", "0.07", "481627.62", "0.01", "-0.01"};
    // The parts add up: 123456.78 + 234567.89 + 0.07 + 481627.62 + 0.01 - 0.01 = 839652.36. Each
    // is parsed to Money and bound as a number.
    for (const char *p : parts)
        db->execute(Statement("insert into Billing..tbPay (TransDate, Amount) values ('03/02/2026', ?)").num(*Money::parse(QString::fromLatin1(p))));
    db->execute(Statement("insert into Billing..tbPay (TransDate, Amount) values ('04/02/2026', 839652.36)"));
    // The thousand inserts run in one transaction, and commitTrans keeps them.
    db->beginTrans();
    // Odd k gives 0.1 and even k gives 0.07: 500 × 0.1 + 500 × 0.07 = 85. Neither double is exact
    // in binary, yet the sum must come out exactly 85.
    for (int k = 0; k < 1000; ++k)
        db->execute(Statement("insert into Billing..tbPay (TransDate, Amount) values ('05/02/2026', ?)").num(k % 2 ? 0.1 : 0.07));
    db->commitTrans();
    // Grouping on Year and Month gives one row per month. Month 3 holds the six parts, month 4
    // holds the single literal, and both sum to 839652.36.
    EXPECT_EQ(query(Statement("select Month(TransDate) as M, sum(Amount) as S, count(*) as N from Billing..tbPay"
                              " group by Year(TransDate), Month(TransDate) order by 1"))
                  .toStdString(),
              "M|S|N\n3|839652.36|6\n4|839652.36|1\n5|85|1000");
    // Over month 5: avg = 85 / 1000 = 0.085. R = 85 - 1679304.72 = -1679219.72. Amount * 1 sums
    // back to 85.
    EXPECT_EQ(query(Statement("select avg(Amount) as A, sum(Amount) - 839652.36 * 2 as R, sum(Amount * 1) as P"
                              " from Billing..tbPay where Month(TransDate) = 5"))
                  .toStdString(),
              "A|R|P\n0.085|-1679219.72|85");
    // Arithmetic on amounts, and sums over a window.
    EXPECT_EQ(query(Statement("select 839652.36 - 0.07 + 0.1 - 0.39 as D, 0.1 + 0.2 as E, sum(Amount) over () - 839652.36 as W"
                              " from Billing..tbPay where Amount = 839652.36"))
                  .toStdString(),
              "D|E|W\n839652|0.3|0");
    // A window function's value in a sum, the window with it.
    EXPECT_EQ(query(Statement("select Amount - lag(Amount, 1, 0) over (order by TransDate) + 0.01 as D from Billing..tbPay"
                              " where Month(TransDate) = 4"))
                  .toStdString(),
              "D\n839652.37");
    // The average of amounts is an amount, to four decimals.
    db.run(QStringLiteral("INSERT INTO Billing.tbPay (TransDate, Amount) VALUES ('2026-06-01 00:00:00', 0.1), ('2026-06-02 00:00:00', 0.2),"
                          " ('2026-06-03 00:00:00', 0.07);"));
    // (0.1 + 0.2 + 0.07) / 3 = 0.12333…, which gives 0.1233 at four decimals.
    EXPECT_EQ(query(Statement("select avg(Amount) as A from Billing..tbPay where Month(TransDate) = 6")).toStdString(), "A\n0.1233");
    // Other numbers are added as they are.
    db.run(QStringLiteral("INSERT INTO Billing.tbPay (Rate) VALUES (0.123456), (1);"));
    // Only the two rows given a Rate have a non-NULL value, so the sum is 0.123456 + 1.
    EXPECT_EQ(query(Statement("select sum(Rate) as S from Billing..tbPay")).toStdString(), "S\n1.123456");
}

TEST_F(TsqlAdapter, TextBecomesMoneyAsTheServerReadsIt)
{
    // stored holds the read-back text of the amount.
    struct Conversion {
        const char *text;
        const char *stored;  // as read back; "error" when refused
    };
    // Worked values: "0.00005" rounds up at the fourth decimal to 0.0001. An empty text reads as
    // 0. Commas, a leading '$' and surrounding blanks are accepted. ",5", "1.2.3" and trailing
    // letters are refused.
    const Conversion cases[] = {
        {"1,000", "1000"}, {"1,234.50", "1234.5"}, {" -12.5 ", "-12.5"}, {"$3.25", "3.25"}, {"", "0"},
        {"0.00005", "0.0001"}, {"abc", "error"}, {"1.2.3", "error"}, {",5", "error"}, {"12a", "error"},
    };
    // Every text goes through three paths: an update, a procedure argument, and an insert.
    for (const Conversion &c : cases) {
        SCOPED_TRACE(c.text);
        // A whole number must read back as an integer and a fractional one as a real, judged by
        // whether the expected text has a '.'. If no error is thrown where "error" is expected,
        // the read-back comparison fails instead.
        auto check = [&](const Statement &change, const QString &readBack) {
            const std::string expected = c.stored;
            try {
                db->execute(change);
                EXPECT_EQ(raw(readBack).toStdString(), "v|t\n" + expected + "|" + (expected.find('.') != std::string::npos ? "real" : "integer"));
            } catch (const db::DbError &e) {
                // A thrown error is only acceptable for a case marked "error", and its description
                // must be the server's message.
                EXPECT_EQ(expected, "error");
                EXPECT_EQ(e.description(), QStringLiteral("Error converting data type varchar to money."));
            }
        };
        // Amount is set back to 7 each time, so a refused update is seen leaving the 7 in place.
        db->execute(Statement("update Billing..tbNote set Amount = 7 where IDNum = '12'"));
        check(Statement("update Billing..tbNote set Amount = ? where IDNum = '12'").arg(c.text),
              QStringLiteral("select Amount as v, typeof(Amount) as t from Billing.tbNote where IDNum = '12'"));
        check(Statement("Billing..sp_Test_SaveNote '60', '01/02/2026', ?").arg(c.text),
              QStringLiteral("select Amount as v, typeof(Amount) as t from Billing.tbNote where IDNum = '60'"));
        check(Statement("insert into Billing..tbNote (IDNum, Amount) values ('61', ?)").arg(c.text),
              QStringLiteral("select Amount as v, typeof(Amount) as t from Billing.tbNote where IDNum = '61'"));
        // IDNum is tbNote's primary key, so notes 60 and 61 are removed before the next text adds
        // them again.
        db.run(QStringLiteral("DELETE FROM Billing.tbNote WHERE IDNum IN ('60', '61')"));
    }
    // A refused text left the amount as it was; Convert reads the same texts.
    EXPECT_EQ(raw("select Amount from Billing.tbNote where IDNum = '12'").toStdString(), "Amount\n7");
    // Convert(money, 2.00005) rounds at the fourth decimal, as stored text does.
    EXPECT_EQ(query(Statement("select Convert(money, '1,234.50') as M, Convert(money, 2.00005) as R")).toStdString(), "M|R\n1234.5|2.0001");
    // A money column compared with the text '7.00' matches the stored 7.
    EXPECT_EQ(query(Statement("select IDNum from Billing..tbNote where Amount = '7.00'")).toStdString(), "IDNum\n12");
}

TEST_F(TsqlAdapter, DeepNestingAndLongChainsAreAnsweredOrRefusedClearly)
{
    // This builds long statements by repeating a fragment n times.
    auto repeat = [](const QString &s, int n) { return s.repeated(n); };
    // Long chains are answered, exactly.
    EXPECT_EQ(query(Statement(QStringLiteral("select ") + repeat(QStringLiteral("1 + "), 9999) + QStringLiteral("1 as n"))).toStdString(),
              "n\n10000");
    // Each pair adds 0.1 - 0.07 = 0.03, and 5000 × 0.03 gives exactly 150.
    EXPECT_EQ(query(Statement(QStringLiteral("select 0") + repeat(QStringLiteral(" + 0.1 - 0.07"), 5000) + QStringLiteral(" as n")))
                  .toStdString(),
              "n\n150");
    // The empty text followed by 3000 copies of 'ab' makes 6000 characters.
    EXPECT_EQ(db->execute(Statement(QStringLiteral("select ''") + repeat(QStringLiteral(" + 'ab'"), 3000) + QStringLiteral(" as t")))
                  .text("t")
                  .size(),
              6000);
    // Nesting within the limit is read; past it, a clear refusal, however deep.
    EXPECT_EQ(query(Statement(QStringLiteral("select ") + repeat(QStringLiteral("(1 + "), 15) + QStringLiteral("1") + repeat(QStringLiteral(")"), 15)
                              + QStringLiteral(" as n")))
                  .toStdString(),
              "n\n16");
    // All three depths are past the limit, so every combination must be refused rather than
    // answered.
    for (int depth : {250, 10000, 40000}) {
        // Three shapes nest: bare parentheses, a sum inside parentheses, and CASE.
        for (const QString &open : {QStringLiteral("("), QStringLiteral("(1 + "), QStringLiteral("case when 1 = 1 then ")}) {
            // Only the CASE opener starts with 'c', and it closes with " end".
            const QString close = open.startsWith(u'c') ? QStringLiteral(" end") : QStringLiteral(")");
            try {
                db->execute(Statement(QStringLiteral("select ") + repeat(open, depth) + QStringLiteral("1") + repeat(close, depth)));
                ADD_FAILURE() << "accepted at depth " << depth;
            } catch (const db::DbError &e) {
                // Only the start of the description is fixed, so the rest of the message may vary.
                EXPECT_TRUE(e.description().startsWith(QStringLiteral("Some part of your SQL statement is nested too deeply"))) << depth;
            }
        }
    }
    // Procedures calling each other stop at the server's nesting limit.
    db::registerNativeProcedure(QStringLiteral("Billing"), QStringLiteral("sp_Test_Recurse"), QStringLiteral("-- @N INT"),
                                [](db::EmbeddedBackend &b, const QVector<db::SqlValue> &args) {
                                    // Each call runs the same procedure again with N + 1, so only
                                    // the nesting limit stops it.
                                    return b.execute(Statement("Billing..sp_Test_Recurse ?").num(int(args[0].integerValue() + 1)));
                                });
    // The folder is added again so the registration just made is picked up.
    backend().addRoutineFolder(fixtureFolder());
    try {
        db->execute(Statement("Billing..sp_Test_Recurse 1"));
        ADD_FAILURE() << "endless recursion accepted";
    } catch (const db::DbError &e) {
        // The error has to surface as one DbError at the outermost execute, with the limit of 32
        // in its text.
        EXPECT_EQ(e.description(), QStringLiteral("Maximum stored procedure, function, trigger, or view nesting level exceeded (limit 32)."));
    }
}

TEST_F(TsqlAdapter, OtherStationsCommonFormsAreRead)
{
    // ID INTEGER PRIMARY KEY makes the engine number the rows, so the second insert gets 2.
    db.run(QStringLiteral("CREATE TABLE Billing.tbSeq (ID INTEGER PRIMARY KEY, Remarks VARCHAR(10));"));
    // Worked values for Str: 123.456 in width 8 with 2 decimals is "  123.46". Str(2.5) uses a
    // width of 10 with no decimals, giving "         3". 12345 does not fit 3, giving "***".
    // 1234.5 in width 6 drops a decimal to fit. Space(-1) is NULL. DateName(dd) of note 13's date
    // is 5.
    const Case cases[] = {
        // Table hints are dropped.
        {"select IDNum from Billing..tbNote with (nolock) where IDNum = '12'", "IDNum\n12"},
        {"select N.IDNum from Billing..tbNote N (NOLOCK) join Billing..tbNote M with (nolock, readpast) on M.IDNum = N.IDNum"
         " where N.IDNum = '13'",
         "IDNum\n13"},
        // The identity an insert gave, both ways.
        {"insert into Billing..tbSeq (Remarks) values ('a'); insert into Billing..tbSeq (Remarks) values ('b');"
         " select SCOPE_IDENTITY() as I, @@IDENTITY as J",
         "I|J\n2|2"},
        // Space, Str, DateName.
        {"select 'a' + Space(3) + 'b' as S, Space(-1) as N", "S|N\na   b|NULL"},
        {"select Str(123.456, 8, 2) as A, Str(2.5) as B, Str(12345, 3) as C, Str(-1.25, 5, 1) as D, Str(1234.5, 6, 2) as E",
         "A|B|C|D|E\n  123.46|         3|***| -1.3|1234.5"},
        {"select DateName(month, '03/16/2026') as M, DateName(weekday, '03/16/2026') as W, DateName(yy, '03/16/2026') as Y,"
         " DATENAME(dd, NoteDate) as D from Billing..tbNote where IDNum = '13'",
         "M|W|Y|D\nMarch|Monday|2026|5"},
    };
    // Each case is checked on its own rendered text, labeled by its statement.
    for (const Case &c : cases)
        EXPECT_EQ(query(Statement(c.statement)).toStdString(), c.rows) << c.statement;

    // LIKE as the server reads it.
    struct Like {
        // This is the text tested against the pattern.
        const char *text;
        // The pattern is bound as a parameter, not written into the statement.
        const char *pattern;
        // This says whether the text should match the pattern.
        bool matches;
    };
    // Worked values: brackets hold a set or a range, and ranges ignore case too, so "m" falls in
    // [a-M]. [^a] excludes. [%], [_] and [[] match those characters literally. A ']' placed first
    // inside brackets is literal. The empty pattern matches only the empty text.
    const Like likes[] = {
        {"CBC", "[ABC]BC", true},  {"xBC", "[ABC]BC", false}, {"5%", "5[%]", true},     {"50", "5[%]", false},
        {"a_b", "a[_]b", true},    {"axb", "a[_]b", false},   {"b", "[^a]", true},      {"a", "[^a]", false},
        {"cbc", "C%", true},       {"m", "[a-M]", true},      {"n", "[a-m]", false},    {"ab]", "ab[]]", true},
        {"DELA CRUZ", "dela%", true}, {"Niño", "NIÑ_", true}, {"abc", "%b%c", true},    {"abc", "%c%b", false},
        {"[x]", "[[]x]", true},    {"", "%", true},           {"a", "", false},
    };
    // Both text and pattern arrive as bound values, so the pattern rules apply to parameters too.
    for (const Like &l : likes)
        EXPECT_EQ(db->execute(Statement("select case when ? like ? then 1 else 0 end as m").arg(l.text).arg(l.pattern)).value(0).toInt(),
                  l.matches ? 1 : 0)
            << l.text << " like " << l.pattern;
    // escape '!' makes "!%" match a literal percent sign.
    EXPECT_EQ(query(Statement("select case when '10%' like '10!%' escape '!' then 1 else 0 end as m")).toStdString(), "m\n1");
    // A pattern of any length is read in time proportional to it.
    EXPECT_EQ(db->execute(Statement("select count(*) from Billing..tbNote where Remarks like ?").arg(QString(50000, u'%') + QStringLiteral("st")))
                  .value(0)
                  .toInt(),
              1);

    // A text argument longer than its declared length is cut to it.
    const QString longRemark = QString(50000, u'r');
    // The 50000-character argument comes back as its first 200 characters, the length Remarks is
    // declared with in tbNote.
    EXPECT_EQ(db->execute(Statement("Billing..sp_billing_update_remark '12', ?").arg(longRemark)).text("Remarks"), longRemark.left(200));
}

// The edges of the server's types: the money type's minimum is an amount, a datetime before 1753 is
// not, and a text cut to its declared length keeps whole characters.
TEST_F(TsqlAdapter, ArgumentsAtTheEdgesOfTheServersTypes)
{
    // The money minimum, written with commas, and the first day of 1753 are both accepted. section
    // picks the first two fields of the first row.
    EXPECT_EQ(query(Statement("Billing..sp_Test_SaveNote '70', '1753-01-01', '-922,337,203,685,477.5808'")).section(u'\n', 1).section(u'|', 0, 1),
              "70|1753-01-01 00:00:00");
    // One step below the money minimum and any date before 1753 are refused with the server's
    // messages.
    const Case refused[] = {
        {"Billing..sp_Test_SaveNote '71', '01/02/2026', '-922337203685477.5809'", "Arithmetic overflow error converting expression to data type money."},
        {"Billing..sp_Test_SaveNote '71', '1752-12-31 23:59:59'",
         "The conversion of a varchar data type to a datetime data type resulted in an out-of-range value."},
        {"Billing..sp_Test_SaveNote '71', '0001-01-01'", "The conversion of a varchar data type to a datetime data type resulted in an out-of-range value."},
    };
    // Each refusal must throw with the exact description.
    for (const Case &c : refused) {
        try {
            db->execute(Statement(c.statement));
            ADD_FAILURE() << "accepted: " << c.statement;
        } catch (const db::DbError &e) {
            EXPECT_EQ(e.description().toStdString(), c.rows) << c.statement;
        }
    }
    // None of the refused saves of note 71 remained.
    EXPECT_EQ(raw("select count(*) as n from Billing.tbNote where IDNum = '71'").toStdString(), "n\n0");

    // @IDNum VARCHAR(20): nineteen letters and a character of two UTF-16 halves.
    const QString letters(19, u'A');
    // 19 letters plus the two-half character make 21 UTF-16 units. Cut to 20, the second half
    // would be split off, so the whole character goes and 19 letters remain.
    const QString typed = letters + QString::fromUtf8("\xF0\x9F\x98\x80");
    // Only the IDNum and date are passed, leaving the procedure's other parameters at their
    // defaults.
    db->execute(Statement("Billing..sp_Test_SaveNote ?, '01/02/2026'").arg(typed));
    EXPECT_EQ(raw("select IDNum from Billing.tbNote where NoteDate = '2026-01-02 00:00:00'"), "IDNum\n" + letters);
    // 18 letters, the pair, then 'C' make 21 units. Cutting to 20 keeps the pair whole and drops
    // the 'C'.
    db->execute(Statement("Billing..sp_Test_SaveNote ?, '01/03/2026'").arg(QString(18, u'B') + QString::fromUtf8("\xF0\x9F\x98\x80") + u'C'));
    // Each note is found by its own date, so the two saves are checked separately.
    EXPECT_EQ(raw("select IDNum from Billing.tbNote where NoteDate = '2026-01-03 00:00:00'"),
              "IDNum\n" + QString(18, u'B') + QString::fromUtf8("\xF0\x9F\x98\x80"));
}
