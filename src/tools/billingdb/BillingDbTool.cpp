#include "BillingDbTool.h"

#include "platform/companions/PasswordHash.h"
#include "platform/companions/UserRights.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/EmbeddedBackend.h"
#include "platform/db/ServerFunctions.h"
#include "tools/datagen/DataGenerator.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>

#include <sqlite3.h>

namespace billingdb {

namespace {

QString cellText(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("NULL");
    if (v.metaType() == QMetaType::fromType<db::Money>())
        return v.value<db::Money>().toPlainString();
    if (v.metaType() == QMetaType::fromType<QDateTime>())
        return db::storedDateTimeText(v.toDateTime());
    if (v.metaType() == QMetaType::fromType<bool>())
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (v.metaType() == QMetaType::fromType<double>())
        return db::plainNumberText(v.toDouble());
    QString s = v.toString();
    s.replace(u'\\', QLatin1String("\\\\"));
    s.replace(u'\t', QLatin1String("\\t"));
    s.replace(u'\n', QLatin1String("\\n"));
    s.replace(u'\r', QLatin1String("\\r"));
    return s;
}

// The first argument written as an option (a dash or two, a letter, no blank: "--demo=yes" and
// "--dem0" too) that is none of `known`; empty when there is none.
QString unknownOption(const QStringList &args, const QStringList &known = {})
{
    static const QRegularExpression option(QStringLiteral("^--?[A-Za-z]\\S*$"));
    for (const QString &arg : args)
        if (option.match(arg).hasMatch() && !known.contains(arg))
            return arg;
    return {};
}

// A command given an option it does not take, or the wrong arguments: refused with its usage.
int usage(Io &io, const QString &unknown, const char *usageLine)
{
    if (!unknown.isEmpty())
        io.err << "Unknown option '" << unknown << "'.\n";
    io.err << usageLine;
    return 2;
}

bool holdsDatabase(const QString &folder)
{
    for (const QString &name : db::EmbeddedBackend::databaseNames())
        if (QFileInfo::exists(QDir(folder).filePath(db::EmbeddedBackend::fileName(name))))
            return true;
    return false;
}

std::unique_ptr<db::EmbeddedBackend> openExisting(const QString &folder)
{
    return db::EmbeddedBackend::open(folder, db::EmbeddedBackend::OpenMode::MustExist);
}

void printVersions(db::EmbeddedBackend &backend, QTextStream &out)
{
    for (const QString &name : db::EmbeddedBackend::databaseNames()) {
        const db::Recordset rs = backend.run(QStringLiteral("PRAGMA %1.user_version").arg(name), {});
        out << name << "\tversion " << rs.value(0).toLongLong() << "\n";
    }
}

// Another program made the folder while this one was building its own: what it holds is kept, and
// this run fails when that is not what it was asked to make.
int createdMeanwhile(db::EmbeddedBackend &backend, bool demo, Io &io)
{
    const bool theirsDemo = backend.run(QStringLiteral("SELECT count(*) FROM Patient_Data.tbMaster"), {}).value(0).toLongLong() > 0;
    QTextStream &said = theirsDemo == demo ? io.out : io.err;
    said << "Another program created the folder '" << QDir::toNativeSeparators(backend.folder()) << "' meanwhile, "
         << (theirsDemo ? "with" : "without") << " the demo data; this run created nothing.\n";
    if (theirsDemo != demo) {
        said << (demo ? "The demo data asked for is not there: name a new folder for the demo hospital.\n"
                      : "It holds the demo hospital, not the empty databases asked for: name a new folder.\n");
        return 1;
    }
    printVersions(backend, io.out);
    return 0;
}

int create(const QStringList &args, Io &io)
{
    QStringList rest = args;
    const bool demo = rest.removeAll(QStringLiteral("--demo")) > 0;
    if (const QString unknown = unknownOption(rest); !unknown.isEmpty() || rest.size() != 1)
        return usage(io, unknown, "usage: billing-db create DIR [--demo]\n");
    const QFileInfo given(rest[0]);
    const QString shown = QDir::toNativeSeparators(rest[0]);
    if (holdsDatabase(rest[0])) {
        io.err << "The folder '" << shown << "' already holds a database.\n";
        return 1;
    }
    if (given.exists() && !given.isDir()) {
        io.err << "'" << shown << "' is a file, not a folder.\n";
        return 1;
    }
    if (given.isDir() && !QDir(rest[0]).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        io.err << "The folder '" << shown << "' holds other files: name a new or empty folder.\n";
        return 1;
    }
    // Built beside the folder and moved in whole: a run stopped part-way leaves no half-made folder
    // (the next run clears what it left aside).
    db::EmbeddedBackend::Options options;
    options.demo = demo;
    auto backend = db::EmbeddedBackend::open(rest[0], options);
    if (!backend->created())
        return createdMeanwhile(*backend, demo, io);
    io.out << "Created " << QDir::toNativeSeparators(backend->folder()) << (demo ? " with the demo data" : "") << "\n";
    printVersions(*backend, io.out);
    return 0;
}

int generate(const QStringList &args, Io &io)
{
    const int at = int(args.indexOf(QStringLiteral("--patients")));
    bool ok = false;
    const qint64 patients = at >= 0 && at + 1 < args.size() ? args[at + 1].toLongLong(&ok) : 0;
    QStringList rest = args;
    if (at >= 0)
        rest.remove(at, std::min<qsizetype>(2, rest.size() - at));
    if (const QString unknown = unknownOption(rest); !unknown.isEmpty() || rest.size() != 1 || !ok || patients <= 0 || patients > 1000000)
        return usage(io, unknown, "usage: billing-db generate DIR --patients N   (N from 1 to 1000000)\n");
    QElapsedTimer clock;
    clock.start();
    // The hospital as of the present hour: its in-house patients came in the last days.
    const QDateTime now = QDateTime::currentDateTime();
    const datagen::GeneratedCounts n = datagen::generateHospitalData(rest[0], patients, 1, QDateTime(now.date(), QTime(now.time().hour(), 0)));
    io.out << "Generated " << n.patients << " patients, " << n.admissions << " admissions, " << n.visits << " visits, "
           << n.chargeLines << " ledger lines in " << QString::number(clock.elapsed() / 1000.0, 'f', 1) << " s\n";
    return 0;
}

int upgrade(const QStringList &args, Io &io)
{
    if (const QString unknown = unknownOption(args); !unknown.isEmpty() || args.size() != 1)
        return usage(io, unknown, "usage: billing-db upgrade DIR\n");
    auto backend = openExisting(args[0]);
    printVersions(*backend, io.out);
    for (const QString &note : backend->upgradeNotes())
        io.out << note << "\n";
    // Stays another program wrote closed keep now what their close would have kept.
    for (const QString &note : backend->keepClosedStays())
        io.out << note << "\n";
    return 0;
}

int exec(const QStringList &args, Io &io)
{
    QStringList rest = args;
    const bool schema = rest.removeAll(QStringLiteral("--schema")) > 0;
    if (const QString unknown = unknownOption(rest); !unknown.isEmpty() || rest.size() != 2)
        return usage(io, unknown, "usage: billing-db exec DIR [--schema] STATEMENT\n");
    auto backend = openExisting(rest[0]);
    backend->setSchemaWork(schema);
    db::Connection connection(std::move(backend));
    db::Recordset rs;
    try {
        rs = connection.execute(db::Statement(rest[1]));
    } catch (const db::DbError &e) {
        // What the program's own statements may not do, the tool does when asked to.
        if ((e.nativeCode() & 0xff) != SQLITE_AUTH || schema)
            throw;
        io.err << e.description() << "\n"
               << "Give --schema when that is what is meant: billing-db exec DIR --schema STATEMENT\n";
        return 1;
    }
    if (rs.fieldCount() == 0) {
        io.out << "(" << rs.recordsAffected() << " rows affected)\n";
        return 0;
    }
    io.out << rs.fieldNames().join(u'\t') << "\n";
    for (int row = 0; row < rs.recordCount(); ++row) {
        QStringList cells;
        for (int c = 0; c < rs.fieldCount(); ++c)
            cells.push_back(cellText(rs.valueAt(row, c)));
        io.out << cells.join(u'\t') << "\n";
    }
    return 0;
}

QString unitsText(const QVariant &units)
{
    return units.isNull() ? QStringLiteral("NULL") : db::Money::fromUnits(units.toLongLong()).toPlainString();
}

// A check reads the files in short steps, each its own read (the engine's lock taken and let go), so
// that a station's save waits for one step at most, never for the whole check: the stays by ranges
// of their keys, the other tables by ranges of their row numbers, each table's integrity on its own.
constexpr qint64 kStaysPerStep = 2000;
constexpr qint64 kRowsPerStep = 100000;
// A file up to this size is checked whole in one step (the pages no table holds counted too).
constexpr qint64 kWholeFileBytes = 64ll * 1024 * 1024;
// A table's integrity check is one read as long as the table (the ledger's some 7 seconds a 100,000
// patients): one of more rows is checked only when asked for (--whole), with no station signed in.
constexpr qint64 kRowsCheckedLive = 100000;

using Rows = QList<QVariantList>;

class CheckReads {
public:
    CheckReads(db::EmbeddedBackend &backend, Io &io) : m_backend(backend), m_io(io) {}

    // One read, then the check's step hook (a test's).
    db::Recordset read(const QString &sql, const QVector<db::SqlValue> &values = {})
    {
        db::Recordset rs = m_backend.run(sql, values);
        if (m_io.checkStepDone)
            m_io.checkStepDone();
        return rs;
    }

    static void append(Rows &rows, const db::Recordset &rs)
    {
        for (int row = 0; row < rs.recordCount(); ++row) {
            QVariantList cells;
            for (int c = 0; c < rs.fieldCount(); ++c)
                cells.push_back(rs.valueAt(row, c));
            rows.push_back(cells);
        }
    }

    // `sql` once per range of kStaysPerStep stays of the kept balance, in their keys' order: each
    // `@range(column)` in it holds that column to the range (?1 its first key, ?2 the next range's).
    Rows overStays(const QString &sql)
    {
        static const QRegularExpression range(QStringLiteral("@range\\(([^)]+)\\)"));
        Rows rows;
        QString first;  // '' is before every key
        for (;;) {
            const db::Recordset next = read(QStringLiteral("SELECT IDNum FROM Billing.tbBillBalance WHERE IDNum > ?1 ORDER BY IDNum LIMIT 1 OFFSET ?2"),
                                            {db::SqlValue::text(first), db::SqlValue::integer(kStaysPerStep - 1)});
            const bool last = next.recordCount() == 0;
            QString step = sql;
            step.replace(range, last ? QStringLiteral("(\\1 >= ?1)") : QStringLiteral("(\\1 >= ?1 AND \\1 < ?2)"));
            QVector<db::SqlValue> values{db::SqlValue::text(first)};
            if (!last)
                values.push_back(db::SqlValue::text(next.valueAt(0, 0).toString()));
            append(rows, read(step, values));
            if (last)
                return rows;
            first = next.valueAt(0, 0).toString();
        }
    }

    // `sql` once per range of kRowsPerStep row numbers of `table`, its rows in their numbers' order:
    // ?1 the range's first number, ?2 the next range's.
    Rows overRows(const QString &table, const QString &sql)
    {
        const db::Recordset bounds = read(QStringLiteral("SELECT min(rowid), max(rowid) FROM %1").arg(table));
        Rows rows;
        if (bounds.valueAt(0, 0).isNull())
            return rows;
        for (qint64 from = bounds.valueAt(0, 0).toLongLong(), last = bounds.valueAt(0, 1).toLongLong(); from <= last; from += kRowsPerStep)
            append(rows, read(sql, {db::SqlValue::integer(from), db::SqlValue::integer(from + kRowsPerStep)}));
        return rows;
    }

    QStringList tables(const QString &database, const QString &where = QString())
    {
        QStringList out;
        const db::Recordset t = read(QStringLiteral("SELECT name FROM \"%1\".sqlite_master WHERE type = 'table' %2 ORDER BY name").arg(database, where));
        for (int row = 0; row < t.recordCount(); ++row)
            out.push_back(t.valueAt(row, 0).toString());
        return out;
    }

    // The stations signed in (their login rows still open, of the last day: a station stopped
    // without signing out is not waited for past it), as "EMPLOYEE since DATE".
    QStringList signedIn()
    {
        const db::Recordset rs = read(QStringLiteral("SELECT EmployeeID, LoginDate FROM Billing.tbBilling_UserLogin"
                                                     " WHERE LogOutDate IS NULL AND LoginDate >= datetime('now', 'localtime', '-1 day')"
                                                     " ORDER BY LoginDate"));
        QStringList out;
        for (int row = 0; row < rs.recordCount(); ++row)
            out.push_back(rs.valueAt(row, 0).toString() + QStringLiteral(" since ") + cellText(rs.valueAt(row, 1)));
        return out;
    }

    // A small file's integrity check whole; a larger one's table by table, each with its indexes, a
    // table of more than kRowsCheckedLive rows only when `whole` (else named in `left`).
    QStringList integrityProblems(const QString &database, bool whole, QStringList &left)
    {
        const qint64 bytes = read(QStringLiteral("SELECT page_count * page_size FROM pragma_page_count('%1'), pragma_page_size('%1')").arg(database))
                                 .value(0)
                                 .toLongLong();
        QStringList problems;
        const auto add = [&problems](const db::Recordset &rs) {
            for (int row = 0; row < rs.recordCount(); ++row)
                if (const QString said = rs.valueAt(row, 0).toString(); said != u"ok" && problems.size() < 100)
                    problems.push_back(said);
        };
        if (bytes <= kWholeFileBytes) {
            add(read(QStringLiteral("PRAGMA \"%1\".integrity_check(100)").arg(database)));
            return problems;
        }
        const QStringList rowTables = tables(database, QStringLiteral("AND upper(sql) NOT LIKE '%WITHOUT ROWID%'"));
        for (const QString &table : tables(database)) {
            const QString rows = rowTables.contains(table) ? QStringLiteral("SELECT max(rowid) - min(rowid) + 1 FROM \"%1\".\"%2\"")
                                                           : QStringLiteral("SELECT count(*) FROM \"%1\".\"%2\"");
            if (!whole && read(rows.arg(database, table)).value(0).toLongLong() > kRowsCheckedLive) {
                left.push_back(table);
                continue;
            }
            add(read(QStringLiteral("PRAGMA \"%1\".integrity_check(\"%2\")").arg(database, table)));
        }
        return problems;
    }

private:
    db::EmbeddedBackend &m_backend;
    Io &m_io;
};

// After a restore, or after another program wrote the files: each file's own integrity check, and
// every stay's kept balance against the sums of its ledger lines (as the ledger's triggers keep it),
// and what the rules read that no constraint holds; each check in short reads (CheckReads), so
// that it may run while the stations save.
int check(const QStringList &args, Io &io)
{
    QStringList rest = args;
    const bool wholeTables = rest.removeAll(QStringLiteral("--whole")) > 0;
    if (const QString unknown = unknownOption(rest); !unknown.isEmpty() || rest.size() != 1)
        return usage(io, unknown, "usage: billing-db check DIR [--whole]\n");
    auto backend = openExisting(rest[0]);
    CheckReads reads(*backend, io);
    if (wholeTables) {
        if (const QStringList stations = reads.signedIn(); !stations.isEmpty()) {
            io.err << "Stations are signed in: " << stations.join(QLatin1String(", "))
                   << ". check --whole reads each of the largest tables whole and would hold their saves (about a minute for the "
                      "ledger of 1,000,000 patients): run it when they have signed out, or run check without --whole, which "
                      "leaves those tables' integrity check out.\n";
            return 1;
        }
    }
    bool whole = true;
    if (datagen::generationStopped(rest[0])) {
        whole = false;
        io.out << "Generation\tUNFINISHED\n"
               << "\tA generation stopped before it finished: the files are not a whole hospital. Generate into a new folder.\n";
    }
    bool anyLeft = false;
    for (const QString &name : db::EmbeddedBackend::databaseNames()) {
        QStringList left;
        const QStringList problems = reads.integrityProblems(name, wholeTables, left);
        whole = whole && problems.isEmpty();
        anyLeft = anyLeft || !left.isEmpty();
        io.out << name << "\t" << (problems.isEmpty() ? QStringLiteral("ok") : QStringLiteral("DAMAGED"));
        if (!left.isEmpty())
            io.out << " (integrity not checked: " << left.join(QLatin1String(", ")) << ")";
        io.out << "\n";
        for (const QString &problem : problems)
            io.out << "\t" << problem << "\n";
    }
    if (anyLeft)
        io.out << "The largest tables' integrity check reads each table whole and would hold the stations' saves: give --whole "
                  "when no station is working.\n";
    // Each range's ledger lines grouped by stay, each stay's kept row found by its key; then the
    // range's kept rows of stays without a line.
    const Rows differ = reads.overStays(QStringLiteral(
        "WITH ledger AS (SELECT IDNum, PatientType, Lines, ChargeUnits, CreditUnits FROM Billing.vwBillBalanceRecount WHERE @range(IDNum))"
        " SELECT l.IDNum, l.PatientType, k.Lines, k.ChargeUnits, k.CreditUnits, l.Lines, l.ChargeUnits, l.CreditUnits"
        "   FROM ledger l LEFT JOIN Billing.tbBillBalance k ON k.IDNum = l.IDNum AND k.PatientType = l.PatientType"
        "  WHERE k.IDNum IS NULL OR k.Lines IS NOT l.Lines OR k.ChargeUnits IS NOT l.ChargeUnits OR k.CreditUnits IS NOT l.CreditUnits"
        " UNION ALL"
        " SELECT k.IDNum, k.PatientType, k.Lines, k.ChargeUnits, k.CreditUnits, NULL, NULL, NULL"
        "   FROM Billing.tbBillBalance k"
        "  WHERE @range(k.IDNum)"
        "    AND NOT EXISTS (SELECT 1 FROM Billing.tbBillDailyBill d WHERE d.IDNum = k.IDNum AND d.PatientType = k.PatientType)"
        "  ORDER BY 1, 2"));
    const qint64 kept = reads.read(QStringLiteral("SELECT count(*) FROM Billing.tbBillBalance")).value(0).toLongLong();
    if (differ.isEmpty()) {
        io.out << "Kept balances: all " << kept << " agree with the ledger.\n";
    } else {
        io.out << "Kept balances: " << differ.size() << (differ.size() == 1 ? " stay differs" : " stays differ") << " from the ledger:\n"
               << "IDNum\tPatientType\tKeptLines\tKeptCharges\tKeptCredits\tLedgerLines\tLedgerCharges\tLedgerCredits\n";
        for (const QVariantList &row : differ)
            io.out << row[0].toString() << "\t" << row[1].toString() << "\t" << cellText(row[2]) << "\t" << unitsText(row[3]) << "\t"
                   << unitsText(row[4]) << "\t" << cellText(row[5]) << "\t" << unitsText(row[6]) << "\t" << unitsText(row[7]) << "\n";
    }
    // A line whose amount, quantity or other number holds a text or bytes (written before the
    // number columns were held, or by a program without the program's triggers): the balances and the
    // rules read it as another amount than the kept balance and the cap did, or as none.
    QStringList notNumbers;
    for (const db::EmbeddedBackend::NumberColumn &c : backend->numberColumns(QStringLiteral("Billing")))
        if (c.table == u"tbBillDailyBill")
            notNumbers.push_back(QStringLiteral("SELECT TransID, IDNum, PatientType, '%1', quote(\"%1\") FROM Billing.tbBillDailyBill"
                                                " WHERE TransID >= ?1 AND TransID < ?2 AND typeof(\"%1\") NOT IN ('integer', 'real', 'null')")
                                     .arg(c.column));
    const Rows texts = notNumbers.isEmpty() ? Rows()
                                            : reads.overRows(QStringLiteral("Billing.tbBillDailyBill"),
                                                             notNumbers.join(QLatin1String(" UNION ALL ")) + QStringLiteral(" ORDER BY 1, 4"));
    if (!texts.isEmpty()) {
        io.out << "Ledger lines: " << texts.size() << (texts.size() == 1 ? " value is" : " values are") << " not a number:\n"
               << "TransID\tIDNum\tPatientType\tColumn\tStored\n";
        for (const QVariantList &row : texts)
            io.out << cellText(row[0]) << "\t" << cellText(row[1]) << "\t" << cellText(row[2]) << "\t" << cellText(row[3]) << "\t"
                   << cellText(row[4]) << "\n";
    }
    // So in every other table: a voucher's, a deposit's or a share's amount, a flag a rule compares;
    // table by table in the order of their databases' and their names.
    QMap<std::pair<QString, QString>, QStringList> otherColumns;
    for (const QString &database : db::EmbeddedBackend::databaseNames()) {
        const QStringList rowTables = reads.tables(database, QStringLiteral("AND upper(sql) NOT LIKE '%WITHOUT ROWID%'"));
        for (const db::EmbeddedBackend::NumberColumn &c : backend->numberColumns(database))
            if (!(database == u"Billing" && c.table == u"tbBillDailyBill") && rowTables.contains(c.table))
                otherColumns[{database, c.table}].push_back(c.column);
    }
    Rows otherTexts;
    for (auto t = otherColumns.cbegin(); t != otherColumns.cend(); ++t) {
        const auto &[database, table] = t.key();
        QStringList columns = t.value();
        columns.sort();
        QStringList selects;
        for (const QString &column : std::as_const(columns))
            selects.push_back(QStringLiteral("SELECT '%1', '%2', rowid, '%3', quote(\"%3\") FROM \"%1\".\"%2\""
                                             " WHERE rowid >= ?1 AND rowid < ?2 AND typeof(\"%3\") NOT IN ('integer', 'real', 'null')")
                                  .arg(database, table, column));
        otherTexts += reads.overRows(QStringLiteral("\"%1\".\"%2\"").arg(database, table),
                                     selects.join(QLatin1String(" UNION ALL ")) + QStringLiteral(" ORDER BY 3, 4"));
    }
    if (!otherTexts.isEmpty()) {
        io.out << "Other records: " << otherTexts.size() << (otherTexts.size() == 1 ? " value is" : " values are") << " not a number:\n"
               << "Database\tTable\tRowID\tColumn\tStored\n";
        for (const QVariantList &row : std::as_const(otherTexts))
            io.out << cellText(row[0]) << "\t" << cellText(row[1]) << "\t" << cellText(row[2]) << "\t" << cellText(row[3]) << "\t"
                   << cellText(row[4]) << "\n";
    }
    // A record that names a row of another table which is gone (an allocation whose deposit was
    // removed, a consolidation record whose line was): the next row numbered so would take it.
    // Table by table, those that name another's rows.
    struct Orphan {
        QString database, table, rowId, column, names;
    };
    QList<Orphan> orphans;
    for (const QString &database : db::EmbeddedBackend::databaseNames()) {
        for (const QString &child : reads.tables(database, QStringLiteral("AND upper(sql) LIKE '%REFERENCES%'"))) {
            const db::Recordset found = reads.read(QStringLiteral("PRAGMA \"%1\".foreign_key_check(\"%2\")").arg(database, child));
            for (int row = 0; row < found.recordCount(); ++row) {
                const QString table = found.valueAt(row, 0).toString();
                const QVariant rowId = found.valueAt(row, 1);
                const db::Recordset key = reads.read(QStringLiteral("SELECT \"from\", \"to\" FROM pragma_foreign_key_list(?1, ?2) WHERE id = ?3 ORDER BY seq"),
                                                     {db::SqlValue::text(table), db::SqlValue::text(database),
                                                      db::SqlValue::integer(found.valueAt(row, 3).toLongLong())});
                const QString column = key.valueAt(0, 0).toString();
                const QVariant value = rowId.isNull() ? QVariant()
                                                      : reads.read(QStringLiteral("SELECT \"%1\" FROM \"%2\".\"%3\" WHERE rowid = ?1").arg(column, database, table),
                                                                   {db::SqlValue::integer(rowId.toLongLong())})
                                                            .value(0);
                orphans.push_back({database, table, cellText(rowId), column,
                                   found.valueAt(row, 2).toString() + u'.' + key.valueAt(0, 1).toString() + u' ' + cellText(value)});
            }
        }
    }
    if (!orphans.isEmpty()) {
        io.out << "Records naming a row that is gone: " << orphans.size() << (orphans.size() == 1 ? " record" : " records") << ":\n"
               << "Database\tTable\tRowID\tColumn\tNames\n";
        for (const Orphan &o : std::as_const(orphans))
            io.out << o.database << "\t" << o.table << "\t" << o.rowId << "\t" << o.column << "\t" << o.names << "\n";
    }
    // The lists of bills read a stay's kept balance by its patient type, its statements every line
    // under its number: lines of another type than their stay's, or a number that is an admission's
    // and a visit's, show on the one and not on the other.
    const Rows types = reads.overStays(QStringLiteral(
        "SELECT k.IDNum, k.PatientType, k.Lines, CASE WHEN p.IDNum IS NOT NULL AND o.IDNum IS NOT NULL THEN 'I and O'"
        "            WHEN p.IDNum IS NOT NULL THEN 'I' ELSE 'O' END"
        "  FROM Billing.tbBillBalance k"
        "  LEFT JOIN Patient_Data.tbPatient p ON p.IDNum = k.IDNum LEFT JOIN Patient_Data.tbOutPatient o ON o.IDNum = k.IDNum"
        " WHERE @range(k.IDNum)"
        "   AND ((p.IDNum IS NOT NULL AND o.IDNum IS NOT NULL)"
        "        OR (p.IDNum IS NOT NULL AND k.PatientType <> 'I') OR (o.IDNum IS NOT NULL AND k.PatientType <> 'O'))"
        " ORDER BY 1, 2"));
    if (!types.isEmpty()) {
        io.out << "Patient types: " << types.size() << (types.size() == 1 ? " stay's lines are" : " stays' lines are")
               << " not of their stay's type (the lists and the statements read them apart):\n"
               << "IDNum\tPatientType\tLines\tStay\n";
        for (const QVariantList &row : types)
            io.out << cellText(row[0]) << "\t" << cellText(row[1]) << "\t" << cellText(row[2]) << "\t" << cellText(row[3]) << "\n";
    }
    // A closed stay that keeps none of what its close keeps (written closed by another program than
    // the close): its papers follow the code and room tables as they change. `upgrade` keeps them.
    const Rows unkept = reads.overStays(QStringLiteral(
        "SELECT s.IDNum, s.PatientType, CASE WHEN u.Codes AND u.Rates THEN 'revenue codes and room rates'"
        "                                    WHEN u.Codes THEN 'revenue codes' ELSE 'room rates' END"
        "  FROM vwBillClosedStay s"
        " CROSS JOIN fn_ClosedStayUnkept(s.IDNum) u"
        " WHERE @range(s.IDNum) AND (u.Codes OR u.Rates) ORDER BY 1, 2"));
    if (!unkept.isEmpty()) {
        io.out << "Closed stays: " << unkept.size() << (unkept.size() == 1 ? " keeps" : " keep")
               << " none of what a close keeps (their papers follow the code and room tables as they change; `billing-db upgrade` keeps it):\n"
               << "IDNum\tPatientType\tLacks\n";
        for (const QVariantList &row : unkept)
            io.out << cellText(row[0]) << "\t" << cellText(row[1]) << "\t" << cellText(row[2]) << "\n";
    }
    // A refund voucher without its refund line (vwBillVoucherLines: under its number, on its stay or
    // moved from it by a consolidation), which another program removed: it pays out what no line shows.
    const Rows lineless = reads.overStays(QStringLiteral(
        "SELECT v.VoucherNum, v.IDNum FROM Billing.tbBillRefundVoucher v"
        " WHERE @range(v.IDNum)"
        "   AND NOT EXISTS (SELECT 1 FROM Billing.vwBillVoucherLines w WHERE w.VoucherNum = v.VoucherNum AND NOT w.TakesBack)"
        " ORDER BY 1"));
    if (!lineless.isEmpty()) {
        io.out << "Refund vouchers: " << lineless.size() << (lineless.size() == 1 ? " has" : " have")
               << " no refund line in the ledger:\nVoucherNum\tIDNum\n";
        for (const QVariantList &row : lineless)
            io.out << cellText(row[0]) << "\t" << cellText(row[1]) << "\n";
    }
    return whole && differ.isEmpty() && texts.isEmpty() && otherTexts.isEmpty() && orphans.isEmpty() && types.isEmpty() && unkept.isEmpty()
                   && lineless.isEmpty()
               ? 0
               : 1;
}

// The rights letters the program tests, and what each lets a user do.
struct RightsLetter {
    char letter;
    const char *grants;
};
constexpr RightsLetter kRightsLetters[] = {
    {'A', "everything every other letter allows"},
    {'C', "Update Bill and Adjust Bill, revoking an admission clearance, the Clearance tab"},
    {'E', "the revenue, accounting, cash and personal-account reports; Update Bill and Adjust Bill;\n"
          "        revoking an admission clearance; the Close/Open Account tab"},
    {'K', "the revenue, accounting, cash and personal-account reports; the Close/Open Account tab;\n"
          "        the Request for Payment tab and the old-accounts report"},
    {'S', "the same as K"},
    {'T', "Update Bill and Adjust Bill, revoking an admission clearance, the Clearance tab,\n"
          "        the Close/Open Account tab"},
};

// The boxes of the BILLING tab of User Settings, each with the rights column it keeps.
QList<const companions::RightsBox *> billingRightsBoxes()
{
    QList<const companions::RightsBox *> boxes;
    for (int i : companions::rightsModule(QStringLiteral("BILLING"))->group)
        boxes.push_back(companions::rightsBox(i));
    return boxes;
}

// The columns a --billing-rights list names ("all", "none", or names separated by commas); the
// first unknown name in `unknown`.
std::optional<QStringList> billingRightsNamed(const QString &list, QString &unknown)
{
    QStringList columns;
    if (list.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
        return columns;
    const QList<const companions::RightsBox *> boxes = billingRightsBoxes();
    if (list.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0) {
        for (const companions::RightsBox *b : boxes)
            columns.push_back(QLatin1String(b->column));
        return columns;
    }
    for (const QString &name : list.split(u',', Qt::SkipEmptyParts)) {
        const auto found = std::find_if(boxes.begin(), boxes.end(), [&](const companions::RightsBox *b) {
            return name.trimmed().compare(QLatin1String(b->column), Qt::CaseInsensitive) == 0;
        });
        if (found == boxes.end()) {
            unknown = name.trimmed();
            return std::nullopt;
        }
        columns.push_back(QLatin1String((*found)->column));
    }
    return columns;
}

// A user's BILLING rights row, written as User Settings writes it: the columns given on, the rest off.
void saveBillingRights(db::Connection &connection, const QString &employeeCode, const QStringList &on)
{
    // The folder's own administrator: the suite's procedure itself, as no editor is logged in.
    connection.execute(companions::saveRightsCall(QStringLiteral("BILLING..spBilling_SaveUserSettings"), QStringList{employeeCode},
                                                       *companions::rightsModule(QStringLiteral("BILLING")),
                                                       QSet<QString>(on.begin(), on.end())));
}

// The rights rows an employee code holds, one line each: the module and the rights it gives.
// A rights row's module as User Settings names it ("BILLING"), by its form type.
QString moduleName(const QString &formType)
{
    for (const companions::RightsModule &m : companions::rightsModules())
        if (formType == QLatin1String(m.code))
            return QLatin1String(m.formType);
    return QStringLiteral("form type ") + formType;
}

// The modules ("BILLING") of which both employee codes hold a rights row.
QStringList clashingModules(db::Connection &connection, const QString &own, const QString &other)
{
    QStringList modules;
    db::Recordset rs = connection.execute(db::Statement("SELECT a.FormType FROM Billing..tbFinancialUserSettings a"
                                                        " INNER JOIN Billing..tbFinancialUserSettings b ON b.FormType = a.FormType AND b.UserID = ?"
                                                        " WHERE a.UserID = ? ORDER BY a.FormType")
                                              .arg(other)
                                              .arg(own));
    for (; !rs.eof(); rs.moveNext()) {
        modules << moduleName(rs.text(QStringLiteral("FormType")));
    }
    return modules;
}

QStringList rightsRowsOf(db::Connection &connection, const QString &employeeCode)
{
    QStringList rows;
    db::Recordset rs = connection.execute(
        db::Statement("SELECT * FROM Billing..tbFinancialUserSettings WHERE UserID = ? ORDER BY FormType").arg(employeeCode));
    for (; !rs.eof(); rs.moveNext()) {
        const QString module = moduleName(rs.text(QStringLiteral("FormType")));
        QStringList on;
        for (const QString &column : companions::rightsColumns())
            if (rs.hasField(column) && rs.value(column).toInt() != 0)
                on << column;
        rows << module + QStringLiteral(": ") + (on.isEmpty() ? QStringLiteral("no right") : on.join(QStringLiteral(", ")));
    }
    return rows;
}

// The first character of letters that is not a rights letter; none when all are.
std::optional<QChar> unknownRightsLetter(const QString &letters)
{
    for (const QChar c : letters) {
        bool known = false;
        for (const RightsLetter &r : kRightsLetters)
            known = known || c == QLatin1Char(r.letter);
        if (!known)
            return c;
    }
    return std::nullopt;
}

// Why a text given for a column cannot be stored as given: longer than the
// column, or holding a control character or one that turns the direction of the text (a name that
// would show other than it is stored). Empty when it can.
QString textRefusal(const QString &what, const QString &text, int width)
{
    if (text.size() > width)
        return QStringLiteral("The %1 is longer than its %2 characters.").arg(what).arg(width);
    for (const QChar c : text) {
        const char32_t u = c.unicode();
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format || (u >= 0x202A && u <= 0x202E)
            || (u >= 0x2066 && u <= 0x2069))
            return QStringLiteral("The %1 holds a control or text-direction character (U+%2); type it with letters, digits and "
                                  "punctuation only.")
                .arg(what)
                .arg(QString::number(uint(u), 16).toUpper().rightJustified(4, QLatin1Char('0')));
    }
    return {};
}

// The hospital's settings the program reads from its one settings row, by the option that sets each.
struct HospitalSetting {
    const char *option;
    const char *column;
    bool flag;  // 0 or 1; otherwise text
    const char *what;
    int width = 0;  // a text's column
};
constexpr HospitalSetting kHospitalSettings[] = {
    {"--name", "Company", false, "the hospital's name, at the head of statements and slips (needed)", 100},
    {"--address", "Address1", false, "its address, under the name (needed)", 200},
    {"--tin", "tinno", false, "its taxpayer identification number, on the statements", 30},
    {"--contact", "ContactNo", false, "its telephone numbers, on the statements", 60},
    {"--finance-officer", "FinanceOfficer", false, "the finance officer named on the reports", 100},
    {"--head-billing", "HeadBilling", false, "the head of billing, who signs the account notices", 100},
    {"--administrator", "Administrator", false, "the hospital's administrator, who signs the certificates", 100},
    {"--client-code", "ClientName", false, "the client code of hospital-specific rules (left out: none)", 20},
    {"--server-name", "MTSServerName", false, "the name of the suite's application server", 60},
    {"--charge-unused-package-items", "isChargeUnusedPackageItems", true,
     "1: a package's unused items charged line by line; 0: one line"},
    {"--hmo-itemized", "isHMOItemized", true, "1: company and HMO shares per item; 0: per charge group"},
    {"--hmo-tabular", "isHMOTabular", true, "1: the Compute HMO button and the tabular HMO statements"},
    {"--loyalty-card", "isLoyaltyCard", true, "1: loyalty cards and their Redeem Points buttons"},
    {"--soa-columnar", "isSOAColumnar", true, "1: the summarized statement in columns"},
    {"--send-sms", "IsAllowSendSMS", true, "1: a text message to the patient when the bill closes"},
    {"--phic-pnf", "ActivatePHICPNF", true, "1: the PhilHealth PNF lines of the discount computation"},
};

const HospitalSetting *hospitalSetting(const QString &option)
{
    for (const HospitalSetting &h : kHospitalSettings)
        if (option == QLatin1String(h.option))
            return &h;
    return nullptr;
}

// Writes the hospital's settings row: made with the values given (name and address needed), or
// changed in the values given.
int hospital(const QStringList &args, Io &io)
{
    QString folder;
    QList<std::pair<const HospitalSetting *, QString>> given;
    for (int k = 0; k < args.size(); ++k) {
        if (!args[k].startsWith(QLatin1String("--"))) {
            if (!folder.isEmpty()) {
                io.err << "usage: billing-db hospital DIR --name NAME --address ADDRESS [OPTION VALUE]...\n";
                return 2;
            }
            folder = args[k];
            continue;
        }
        const HospitalSetting *setting = hospitalSetting(args[k]);
        if (!setting || k + 1 >= args.size()) {
            io.err << "Unknown or incomplete option '" << args[k] << "' (see billing-db --help).\n";
            return 2;
        }
        const QString value = args[++k].trimmed();
        if (setting->flag ? value != u"0" && value != u"1" : value.isEmpty()) {
            io.err << "The value of " << setting->option << (setting->flag ? " is 0 or 1.\n" : " is empty.\n");
            return 2;
        }
        if (const QString refusal = setting->flag ? QString() : textRefusal(QStringLiteral("value of %1").arg(QLatin1String(setting->option)), value, setting->width); !refusal.isEmpty()) {
            io.err << refusal << " Nothing was changed.\n";
            return 2;
        }
        given.push_back({setting, value});
    }
    if (folder.isEmpty() || given.isEmpty()) {
        io.err << "usage: billing-db hospital DIR --name NAME --address ADDRESS [OPTION VALUE]...\n";
        return 2;
    }
    db::Connection connection(openExisting(folder));
    connection.beginTrans();
    try {
        const bool exists = connection.execute(db::Statement("SELECT COUNT(*) FROM Patient_Data..tbHospitalInfo")).value(0).toLongLong() > 0;
        QStringList columns;
        for (const auto &[setting, value] : given)
            columns.push_back(QLatin1String(setting->column));
        if (!exists && !(columns.contains(QStringLiteral("Company")) && columns.contains(QStringLiteral("Address1")))) {
            connection.rollbackTrans();
            io.err << "The hospital has no settings yet: give at least --name and --address.\n";
            return 2;
        }
        // The column names come from the table above, never from the command line.
        QString text = exists ? QStringLiteral("UPDATE Patient_Data..tbHospitalInfo SET %1 = ?").arg(columns.join(QLatin1String(" = ?, ")))
                              : QStringLiteral("INSERT INTO Patient_Data..tbHospitalInfo (%1) VALUES (%2)")
                                    .arg(columns.join(QLatin1String(", ")), QStringList(columns.size(), QStringLiteral("?")).join(QLatin1String(", ")));
        db::Statement statement(text);
        for (const auto &[setting, value] : given) {
            if (setting->flag)
                statement.num(value.toInt());
            else
                statement.arg(value);
        }
        connection.execute(statement);
        connection.commitTrans();
        io.out << (exists ? "Changed the settings of the hospital.\n" : "Wrote the settings of the hospital.\n");
    } catch (...) {
        connection.rollbackTrans();
        throw;
    }
    return 0;
}

// The hospital's approval passwords: where each is kept and whether it is checked in capitals.
struct ApprovalPassword {
    const char *name;
    const char *what;
    bool capitals;
};
constexpr ApprovalPassword kApprovalPasswords[] = {
    {"OPDPassword", "opens the user logs (exact letter case)", false},
    {"ReceivablePassword", "the user-settings prompt's password (exact letter case; no window of this program asks for it)", false},
    {"Auditor", "opens the account confirmation of the billing screens (any letter case)", true},
};

int password(const QStringList &args, Io &io)
{
    const ApprovalPassword *target = nullptr;
    if (args.size() == 2)
        for (const ApprovalPassword &p : kApprovalPasswords)
            if (args[1].compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0)
                target = &p;
    if (const QString unknown = unknownOption(args); !unknown.isEmpty() || !target)
        return usage(io, unknown, "usage: billing-db password DIR NAME   (NAME: OPDPassword, ReceivablePassword or Auditor)\n");
    db::Connection connection(openExisting(args[0]));
    const std::optional<QString> typed = io.readPassword ? io.readPassword() : std::nullopt;
    if (!typed || typed->isEmpty()) {
        io.err << "No password was given; nothing was changed.\n";
        return 1;
    }
    // Kept only as a salted hash; the auditor's of its capitals, since it is checked in any case.
    const QString salt = companions::PasswordSalt();
    const QString clear = target->capitals ? typed->toUpper() : *typed;
    const QString stored = QStringLiteral("pbkdf2-sha256$%1$%2$%3")
                               .arg(companions::HashIterations)
                               .arg(salt, companions::PasswordHash(clear, salt, companions::HashIterations));
    const QString name = QLatin1String(target->name);
    if (name == QLatin1String("Auditor")) {
        if (connection.execute(db::Statement("SELECT COUNT(*) FROM Billing..tbBillPasswords")).value(0).toLongLong() == 0)
            connection.execute(db::Statement("INSERT INTO Billing..tbBillPasswords (Auditor) VALUES (?)").arg(stored));
        else
            connection.execute(db::Statement("UPDATE Billing..tbBillPasswords SET Auditor = ?").arg(stored));
    } else {
        if (connection.execute(db::Statement("SELECT COUNT(*) FROM Patient_Data..tbHospitalInfo")).value(0).toLongLong() == 0) {
            io.err << "The hospital settings row is missing (Patient_Data..tbHospitalInfo); nothing was changed.\n";
            return 1;
        }
        connection.execute(db::Statement(QStringLiteral("UPDATE Patient_Data..tbHospitalInfo SET %1 = ?").arg(name)).arg(stored));
    }
    io.out << "Set the " << name << " password.\n";
    return 0;
}

int user(const QStringList &args, Io &io)
{
    QStringList positional;
    QHash<QString, QString> options;
    bool admin = false;
    bool inherit = false;
    const QStringList known = {QStringLiteral("--employee"), QStringLiteral("--name"), QStringLiteral("--rights"), QStringLiteral("--position"),
                               QStringLiteral("--billing-rights")};
    for (int k = 0; k < args.size(); ++k) {
        if (args[k] == u"--admin") {
            admin = true;
        } else if (args[k] == u"--inherit-rights") {
            inherit = true;
        } else if (args[k].startsWith(QLatin1String("--"))) {
            if (!known.contains(args[k]) || k + 1 >= args.size()) {
                io.err << "Unknown or incomplete option '" << args[k] << "'.\n";
                return 2;
            }
            options.insert(args[k], args[k + 1]);
            ++k;
        } else {
            positional.push_back(args[k]);
        }
    }
    if (positional.size() != 2 || positional[1].trimmed().isEmpty()) {
        io.err << "usage: billing-db user DIR USERID [--employee CODE --name NAME] [--rights LETTERS] [--billing-rights LIST]\n"
                  "       [--position TEXT] [--admin] [--inherit-rights]\n";
        return 2;
    }
    // An ID is taken as typed: blanks around it are a typing slip, never another name for a user.
    const QString userId = positional[1];
    if (userId != userId.trimmed()) {
        io.err << "User ID '" << userId << "' has blanks before or after it: a user ID has none. Nothing was changed.\n";
        return 2;
    }
    const struct {
        const char *what;
        QString text;
        int width;
    } texts[] = {{"user ID", userId, 20},
                 {"employee code (--employee)", options.value(QStringLiteral("--employee")), 20},
                 {"name (--name)", options.value(QStringLiteral("--name")), 100},
                 {"position (--position)", options.value(QStringLiteral("--position")), 60}};
    for (const auto &t : texts) {
        if (const QString refusal = textRefusal(QLatin1String(t.what), t.text, t.width); !refusal.isEmpty()) {
            io.err << refusal << " Nothing was changed.\n";
            return 2;
        }
    }
    // An employee code keys the user's rights rows and every record of what he did: one of blanks, or
    // with a blank before it, is another code than the one he is known by (his saves would find no
    // user of his).
    if (options.contains(QStringLiteral("--employee"))) {
        const QString code = options.value(QStringLiteral("--employee"));
        if (code.trimmed().isEmpty()) {
            io.err << "The employee code (--employee) is blank. Nothing was changed.\n";
            return 2;
        }
        if (code.front().isSpace()) {
            io.err << "Employee code '" << code << "' has a blank before it: an employee code has none. Nothing was changed.\n";
            return 2;
        }
        if (code.back().isSpace()) {
            io.err << "Employee code '" << code << "' has a blank after it: an employee code has none. Nothing was changed.\n";
            return 2;
        }
    }
    // A name of blanks names nobody on the slips and logs that print it.
    if (options.contains(QStringLiteral("--name")) && options.value(QStringLiteral("--name")).trimmed().isEmpty()) {
        io.err << "The name (--name) is blank. Nothing was changed.\n";
        return 2;
    }
    if (admin && (options.contains(QStringLiteral("--rights")) || options.contains(QStringLiteral("--billing-rights")))) {
        io.err << "--admin gives every right: leave out --rights and --billing-rights.\n";
        return 2;
    }
    if (const auto bad = unknownRightsLetter(options.value(QStringLiteral("--rights")))) {
        io.err << "'" << *bad << "' in --rights is not a rights letter. The letters are A, C, E, K, S and T\n"
               << "(capitals; see billing-db --help).\n";
        return 2;
    }
    std::optional<QStringList> billingRights;
    if (admin) {
        QString none;
        billingRights = billingRightsNamed(QStringLiteral("all"), none);
        QString letters;
        for (const RightsLetter &r : kRightsLetters)
            letters += QLatin1Char(r.letter);
        options.insert(QStringLiteral("--rights"), letters);
    } else if (options.contains(QStringLiteral("--billing-rights"))) {
        QString unknown;
        billingRights = billingRightsNamed(options.value(QStringLiteral("--billing-rights")), unknown);
        if (!billingRights) {
            io.err << "'" << unknown << "' in --billing-rights is not a box of the BILLING rights (see billing-db --help).\n";
            return 2;
        }
    }
    db::Connection connection(openExisting(positional[0]));
    const db::Recordset found = connection.execute(db::Statement("SELECT UserID, EmployeeCode FROM Billing..tbSecUser WHERE UserID = ?").arg(userId));
    const bool exists = !found.eof();
    // A login ID is one user whatever its letter case: another case names the same user, which a
    // typing slip must neither reset nor move.
    if (exists && found.text(QStringLiteral("UserID")) != userId) {
        io.err << "User ID '" << userId << "' is the existing user '" << found.text(QStringLiteral("UserID"))
               << "' (employee " << found.text(QStringLiteral("EmployeeCode"))
               << "): user IDs do not differ by letter case. Nothing was changed.\n"
                  "To reset that user's password, give his ID as '"
               << found.text(QStringLiteral("UserID")) << "'; for a new user, choose another ID.\n";
        return 2;
    }
    if (!exists && (options.value(QStringLiteral("--employee")).isEmpty() || options.value(QStringLiteral("--name")).isEmpty())) {
        io.err << "A new user needs --employee CODE and --name NAME.\n";
        return 2;
    }
    // An employee code is one user's whatever its letter case (the rights rows are keyed by it).
    if (options.contains(QStringLiteral("--employee"))) {
        const QString code = options.value(QStringLiteral("--employee"));
        const db::Recordset holder = connection.execute(
            db::Statement("SELECT UserID, EmployeeCode FROM Billing..tbSecUser WHERE EmployeeCode = ? AND UserID <> ?").arg(code).arg(userId));
        if (!holder.eof()) {
            io.err << "Employee code '" << code << "' is user '" << holder.text(QStringLiteral("UserID")) << "''s (employee "
                   << holder.text(QStringLiteral("EmployeeCode"))
                   << "): employee codes do not differ by letter case. Nothing was changed.\n";
            return 2;
        }
    }
    // Rights rows a removed user left under the employee code the user is given (a new user, or one
    // moved onto another code) would be his: shown, and refused unless they are given to him.
    const QString oldCode = exists ? found.text(QStringLiteral("EmployeeCode")) : QString();
    const QString newCode = options.value(QStringLiteral("--employee"), oldCode);
    const bool newCodeHeld = !exists || newCode.compare(oldCode, Qt::CaseInsensitive) != 0;
    const QStringList leftRows = newCodeHeld ? rightsRowsOf(connection, newCode) : QStringList();
    if (!leftRows.isEmpty() && !inherit) {
        io.err << "Employee code '" << newCode << "' holds rights rows, left by a user removed before; " << userId << " would hold them:\n";
        for (const QString &row : leftRows)
            io.err << "  " << row << "\n";
        io.err << "Nothing was changed. To give them to " << userId << ", run the command again with --inherit-rights;\n"
                  "otherwise choose another employee code.\n";
        return 2;
    }
    if (!leftRows.isEmpty() && exists) {
        // One rights row per module: his own rows go with him only to modules the code holds none of.
        const QStringList clash = clashingModules(connection, oldCode, newCode);
        if (!clash.isEmpty()) {
            io.err << "User " << userId << " has rights rows of his own for " << clash.join(QStringLiteral(", ")) << ", and employee code '" << newCode
                   << "' holds rows for the same (left by a user removed before): a user has one row per module.\n"
                      "Nothing was changed. Remove the rows left under '"
                   << newCode << "' first, or choose another employee code.\n";
            return 2;
        }
    }
    const std::optional<QString> password = io.readPassword ? io.readPassword() : std::nullopt;
    if (!password || password->trimmed().isEmpty()) {
        io.err << "No password was given (blanks alone are none); nothing was changed.\n";
        return 1;
    }
    const QString salt = companions::PasswordSalt();
    const QString hash = companions::PasswordHash(*password, salt, companions::HashIterations);
    const QString employeeCode = newCode;
    connection.beginTrans();
    try {
        if (exists) {
            connection.execute(db::Statement("UPDATE Billing..tbSecUser SET PasswordSalt = ?, PasswordHash = ?, HashIterations = ? WHERE UserID = ?")
                                   .arg(salt).arg(hash).num(companions::HashIterations).arg(userId));
            const std::pair<const char *, const char *> columns[] = {
                {"--employee", "EmployeeCode"}, {"--name", "EmployeeName"}, {"--rights", "UserRights"}, {"--position", "Position"}};
            // The user's rights rows follow his employee code.
            if (employeeCode != oldCode)
                connection.execute(db::Statement("UPDATE Billing..tbFinancialUserSettings SET UserID = ? WHERE UserID = ?")
                                       .arg(employeeCode)
                                       .arg(oldCode));
            for (const auto &[option, column] : columns) {
                if (options.contains(QString::fromLatin1(option)))
                    connection.execute(db::Statement(QStringLiteral("UPDATE Billing..tbSecUser SET %1 = ? WHERE UserID = ?").arg(QLatin1String(column)))
                                           .arg(options.value(QString::fromLatin1(option)))
                                           .arg(userId));
            }
        } else {
            connection.execute(db::Statement("INSERT INTO Billing..tbSecUser (UserID, EmployeeCode, EmployeeName, Position, UserRights,"
                                             " PasswordSalt, PasswordHash, HashIterations) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                                   .arg(userId)
                                   .arg(employeeCode)
                                   .arg(options.value(QStringLiteral("--name")))
                                   .arg(options.value(QStringLiteral("--position")))
                                   .arg(options.value(QStringLiteral("--rights")))
                                   .arg(salt)
                                   .arg(hash)
                                   .num(companions::HashIterations));
        }
        // The administrator edits the users' rights under User Settings.
        if (admin)
            connection.execute(db::Statement("UPDATE Billing..tbSecUser SET CheckUserSettings = 1 WHERE UserID = ?").arg(userId));
        if (billingRights)
            saveBillingRights(connection, employeeCode, *billingRights);
        connection.commitTrans();
    } catch (...) {
        connection.rollbackTrans();
        throw;
    }
    io.out << (exists ? "Password reset for user " : "Added user ") << userId << (admin ? ", an administrator with every right" : "") << "\n";
    if (!leftRows.isEmpty()) {
        io.out << "Employee code '" << employeeCode << "' already held rights rows, left by a user removed before; " << userId
               << " holds them now" << (billingRights ? " (the BILLING row as --billing-rights gave it)" : "") << ":\n";
        for (const QString &row : leftRows)
            io.out << "  " << row << "\n";
        io.out << "Change them under User Settings.\n";
    }
    const bool rightsRow = connection.execute(db::Statement("SELECT COUNT(*) FROM Billing..tbFinancialUserSettings WHERE UserID = ? AND FormType = '2'")
                                                  .arg(employeeCode))
                               .value(0)
                               .toLongLong()
                           > 0;
    if (!rightsRow)
        io.out << userId << " has no rights on the billing screens yet: give them with --billing-rights, or under User Settings.\n";
    return 0;
}

} // namespace

namespace {

// Each command's part of the help, in the order the help lists them.
QList<std::pair<QString, QString>> commandHelps()
{
    QString rights;
    for (const RightsLetter &r : kRightsLetters)
        rights += QStringLiteral("     %1  %2\n").arg(QString(QLatin1Char(r.letter)), QString::fromLatin1(r.grants));
    QString settings;
    for (const HospitalSetting &h : kHospitalSettings)
        settings += QStringLiteral("     %1 %2\n").arg(QString::fromLatin1(h.option), -30).arg(QString::fromLatin1(h.what));
    QString billing;
    for (const companions::RightsBox *b : billingRightsBoxes())
        billing += QStringLiteral("     %1 %2\n").arg(QString::fromLatin1(b->column), -18).arg(QString::fromLatin1(b->caption));
    QString passwords;
    for (const ApprovalPassword &p : kApprovalPasswords)
        passwords += QStringLiteral("     %1  %2\n").arg(QString::fromLatin1(p.name), -18).arg(QString::fromLatin1(p.what));
    return {
        {QStringLiteral("create"), QStringLiteral("  billing-db create DIR [--demo]   a new database folder; --demo adds the demo data\n")},
        {QStringLiteral("generate"), QStringLiteral("  billing-db generate DIR --patients N\n"
                                                    "                                   fills a folder with hospital-size data for benchmarks; one\n"
                                                    "                                   stopped part-way through its commits is refused (check says so)\n")},
        {QStringLiteral("upgrade"), QStringLiteral("  billing-db upgrade DIR           brings an existing folder to the current schema, keeping its rows,\n"
                                                   "                                   and prints what the upgrade dropped or mended; a closed stay\n"
                                                   "                                   written without what its close keeps keeps it now\n")},
        {QStringLiteral("exec"), QStringLiteral("  billing-db exec DIR [--schema] STATEMENT\n"
                                                "                                   runs one statement as the program would; rows as tab-separated\n"
                                                "                                   text under a header line (NULL for a null value). A statement that\n"
                                                "                                   creates, changes or drops a table, view, index or trigger, attaches\n"
                                                "                                   a file or sets a PRAGMA is refused unless --schema is given (which\n"
                                                "                                   also lets it write the kept balance and a closed stay's kept\n"
                                                "                                   revenue codes, to mend what check found)\n")},
        {QStringLiteral("check"), QStringLiteral("  billing-db check DIR [--whole]   checks each of the six files (integrity check) and every stay's\n"
                                                 "                                   kept balance against its ledger lines, and lists the stays that\n"
                                                 "                                   differ, the ledger lines and other records holding a text\n"
                                                 "                                   where a number belongs, the records naming a row that is gone\n"
                                                 "                                   (an allocation whose deposit was removed) and the stays whose\n"
                                                 "                                   lines are not of their stay's patient type, the closed stays that\n"
                                                 "                                   keep none of what a close keeps (revenue codes, room rates), the\n"
                                                 "                                   refund vouchers without their refund line,\n"
                                                 "                                   and says when a generation stopped part-way; exit status 1 when\n"
                                                 "                                   anything is damaged, differs, is not a number or unfinished. Run\n"
                                                 "                                   it after a restore or after another program wrote the files.\n"
                                                 "                                   It may run while the stations save: it reads in short steps, so a\n"
                                                 "                                   save waits for one step (a second or two), never for the whole\n"
                                                 "                                   check. The integrity check of a table of more than 100,000 rows\n"
                                                 "                                   is one read as long as the table (about a minute for the ledger\n"
                                                 "                                   of 1,000,000 patients): it is left out and named, unless --whole\n"
                                                 "                                   is given; --whole refuses to start while a station is signed in\n")},
        {QStringLiteral("hospital"), QStringLiteral("  billing-db hospital DIR --name NAME --address ADDRESS [OPTION VALUE]...\n"
                                                    "                                   writes the hospital's settings: the first time name and address are\n"
                                                    "                                   needed, later only what changes. The options (flags are 0 or 1):\n")
                                         + settings},
        {QStringLiteral("user"), QStringLiteral("  billing-db user DIR USERID [--employee CODE] [--name NAME] [--rights LETTERS] [--billing-rights LIST]\n"
                                                "                 [--position TEXT] [--admin] [--inherit-rights]\n"
                                                "                                   adds a login user, or resets an existing user's password (and\n"
                                                "                                   changes the fields given). A new user needs --employee and --name.\n"
                                                "                                   A user given an employee code that already holds rights rows (a\n"
                                                "                                   user removed before left them) is refused, the rows listed, unless\n"
                                                "                                   --inherit-rights gives them to him.\n"
                                                "                                   The password is read from standard input (without echo at a\n"
                                                "                                   terminal), never from the command line.\n"
                                                "                                   --admin: every rights letter, every BILLING right, and the right to\n"
                                                "                                   edit the users' rights under User Settings.\n"
                                                "                                   LETTERS are the user's rights, each a capital letter:\n")
                                     + rights
                                     + QStringLiteral("                                   LIST: the BILLING rights of User Settings the user holds, all others\n"
                                                      "                                   off: all, none, or names separated by commas:\n")
                                     + billing},
        {QStringLiteral("password"), QStringLiteral("  billing-db password DIR NAME     sets one of the hospital's approval passwords, read from standard\n"
                                                    "                                   input and kept only as a salted hash. NAME is one of:\n")
                                         + passwords},
    };
}

struct Command {
    const char *name;
    int (*run)(const QStringList &, Io &);
};
constexpr Command kCommands[] = {{"create", create}, {"generate", generate}, {"upgrade", upgrade}, {"exec", exec},
                                 {"check", check},   {"hospital", hospital}, {"user", user},       {"password", password}};

const QString kExitStatus =
    QStringLiteral("Exit status: 0 on success, 1 when the command failed (the error is printed), 2 on wrong usage.\n");

} // namespace

QString helpText()
{
    QString text = QStringLiteral("billing-db: creates and inspects an embedded database folder of the billing station.\n\n");
    for (const auto &[command, help] : commandHelps())
        text += help;
    return text + QStringLiteral("  billing-db --help                this text\n\n") + kExitStatus;
}

int run(const QStringList &arguments, Io &io)
{
    if (arguments.isEmpty() || arguments[0] == u"--help" || arguments[0] == u"-h" || arguments[0] == u"help") {
        (arguments.isEmpty() ? io.err : io.out) << helpText();
        return arguments.isEmpty() ? 2 : 0;
    }
    const QString command = arguments[0];
    const QStringList rest = arguments.mid(1);
    for (const auto &[name, help] : commandHelps()) {
        if (name != command)
            continue;
        // Asked for, the command's help; nothing is opened or made.
        if (rest.contains(QStringLiteral("--help")) || rest.contains(QStringLiteral("-h"))) {
            io.out << help << "\n" << kExitStatus;
            return 0;
        }
        try {
            for (const Command &c : kCommands)
                if (command == QLatin1String(c.name))
                    return c.run(rest, io);
        } catch (const db::DbError &e) {
            io.err << e.description() << "\n";
            return 1;
        }
    }
    io.err << "Unknown command '" << command << "'.\n\n" << helpText();
    return 2;
}

} // namespace billingdb
