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

// After a restore, or after another program wrote the files: each file's own integrity check, and
// every stay's kept balance against the sums of its ledger lines (as the ledger's triggers keep it).
int check(const QStringList &args, Io &io)
{
    if (const QString unknown = unknownOption(args); !unknown.isEmpty() || args.size() != 1)
        return usage(io, unknown, "usage: billing-db check DIR\n");
    auto backend = openExisting(args[0]);
    bool whole = true;
    if (datagen::generationStopped(args[0])) {
        whole = false;
        io.out << "Generation\tUNFINISHED\n"
               << "\tA generation stopped before it finished: the files are not a whole hospital. Generate into a new folder.\n";
    }
    for (const QString &name : db::EmbeddedBackend::databaseNames()) {
        const db::Recordset rs = backend->run(QStringLiteral("PRAGMA \"%1\".integrity_check(100)").arg(name), {});
        QStringList problems;
        for (int row = 0; row < rs.recordCount(); ++row)
            problems.push_back(rs.valueAt(row, 0).toString());
        const bool ok = problems == QStringList{QStringLiteral("ok")};
        whole = whole && ok;
        io.out << name << "\t" << (ok ? QStringLiteral("ok") : QStringLiteral("DAMAGED")) << "\n";
        if (!ok)
            for (const QString &problem : std::as_const(problems))
                io.out << "\t" << problem << "\n";
    }
    // The ledger read once, grouped by stay, each stay's kept row found by its key; then the kept rows
    // of stays without a line.
    const db::Recordset differ = backend->run(QStringLiteral(
        "WITH ledger AS (SELECT IDNum, PatientType, Lines, ChargeUnits, CreditUnits FROM Billing.vwBillBalanceRecount)"
        " SELECT l.IDNum, l.PatientType, k.Lines, k.ChargeUnits, k.CreditUnits, l.Lines, l.ChargeUnits, l.CreditUnits"
        "   FROM ledger l LEFT JOIN Billing.tbBillBalance k ON k.IDNum = l.IDNum AND k.PatientType = l.PatientType"
        "  WHERE k.IDNum IS NULL OR k.Lines IS NOT l.Lines OR k.ChargeUnits IS NOT l.ChargeUnits OR k.CreditUnits IS NOT l.CreditUnits"
        " UNION ALL"
        " SELECT k.IDNum, k.PatientType, k.Lines, k.ChargeUnits, k.CreditUnits, NULL, NULL, NULL"
        "   FROM Billing.tbBillBalance k"
        "  WHERE NOT EXISTS (SELECT 1 FROM Billing.tbBillDailyBill d WHERE d.IDNum = k.IDNum AND d.PatientType = k.PatientType)"
        "  ORDER BY 1, 2"), {});
    const qint64 kept = backend->run(QStringLiteral("SELECT count(*) FROM Billing.tbBillBalance"), {}).value(0).toLongLong();
    if (differ.recordCount() == 0) {
        io.out << "Kept balances: all " << kept << " agree with the ledger.\n";
    } else {
        io.out << "Kept balances: " << differ.recordCount() << (differ.recordCount() == 1 ? " stay differs" : " stays differ")
               << " from the ledger:\n"
               << "IDNum\tPatientType\tKeptLines\tKeptCharges\tKeptCredits\tLedgerLines\tLedgerCharges\tLedgerCredits\n";
        for (int row = 0; row < differ.recordCount(); ++row)
            io.out << differ.valueAt(row, 0).toString() << "\t" << differ.valueAt(row, 1).toString() << "\t"
                   << cellText(differ.valueAt(row, 2)) << "\t" << unitsText(differ.valueAt(row, 3)) << "\t"
                   << unitsText(differ.valueAt(row, 4)) << "\t" << cellText(differ.valueAt(row, 5)) << "\t"
                   << unitsText(differ.valueAt(row, 6)) << "\t" << unitsText(differ.valueAt(row, 7)) << "\n";
    }
    // A line whose amount, quantity or other number holds a text or bytes (written before the
    // number columns were held, or by a program without the program's triggers): the balances and the
    // rules read it as another amount than the kept balance and the cap did, or as none.
    QStringList notNumbers;
    for (const db::EmbeddedBackend::NumberColumn &c : backend->numberColumns(QStringLiteral("Billing")))
        if (c.table == u"tbBillDailyBill")
            notNumbers.push_back(QStringLiteral("SELECT TransID, IDNum, PatientType, '%1', quote(\"%1\") FROM Billing.tbBillDailyBill"
                                                " WHERE typeof(\"%1\") NOT IN ('integer', 'real', 'null')")
                                     .arg(c.column));
    const db::Recordset texts = notNumbers.isEmpty()
                                    ? db::Recordset()
                                    : backend->run(notNumbers.join(QLatin1String(" UNION ALL ")) + QStringLiteral(" ORDER BY 1, 4"), {});
    if (texts.recordCount() > 0) {
        io.out << "Ledger lines: " << texts.recordCount() << (texts.recordCount() == 1 ? " value is" : " values are")
               << " not a number:\n"
               << "TransID\tIDNum\tPatientType\tColumn\tStored\n";
        for (int row = 0; row < texts.recordCount(); ++row)
            io.out << cellText(texts.valueAt(row, 0)) << "\t" << cellText(texts.valueAt(row, 1)) << "\t" << cellText(texts.valueAt(row, 2))
                   << "\t" << cellText(texts.valueAt(row, 3)) << "\t" << cellText(texts.valueAt(row, 4)) << "\n";
    }
    // So in every other table: a voucher's, a deposit's or a share's amount, a flag a rule compares.
    QStringList otherNotNumbers;
    for (const QString &database : db::EmbeddedBackend::databaseNames()) {
        const QStringList rowTables = [&] {
            QStringList out;
            const db::Recordset t = backend->run(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table'"
                                                                " AND upper(sql) NOT LIKE '%WITHOUT ROWID%'")
                                                     .arg(database),
                                                 {});
            for (int row = 0; row < t.recordCount(); ++row)
                out.push_back(t.valueAt(row, 0).toString());
            return out;
        }();
        for (const db::EmbeddedBackend::NumberColumn &c : backend->numberColumns(database))
            if (!(database == u"Billing" && c.table == u"tbBillDailyBill") && rowTables.contains(c.table))
                otherNotNumbers.push_back(QStringLiteral("SELECT '%1', '%2', rowid, '%3', quote(\"%3\") FROM \"%1\".\"%2\""
                                                         " WHERE typeof(\"%3\") NOT IN ('integer', 'real', 'null')")
                                              .arg(database, c.table, c.column));
    }
    const db::Recordset otherTexts = otherNotNumbers.isEmpty() ? db::Recordset()
                                                               : backend->run(otherNotNumbers.join(QLatin1String(" UNION ALL "))
                                                                                  + QStringLiteral(" ORDER BY 1, 2, 3, 4"),
                                                                              {});
    if (otherTexts.recordCount() > 0) {
        io.out << "Other records: " << otherTexts.recordCount() << (otherTexts.recordCount() == 1 ? " value is" : " values are")
               << " not a number:\n"
               << "Database\tTable\tRowID\tColumn\tStored\n";
        for (int row = 0; row < otherTexts.recordCount(); ++row)
            io.out << cellText(otherTexts.valueAt(row, 0)) << "\t" << cellText(otherTexts.valueAt(row, 1)) << "\t"
                   << cellText(otherTexts.valueAt(row, 2)) << "\t" << cellText(otherTexts.valueAt(row, 3)) << "\t"
                   << cellText(otherTexts.valueAt(row, 4)) << "\n";
    }
    // A record that names a row of another table which is gone (an allocation whose deposit was
    // removed, a consolidation record whose line was): the next row numbered so would take it.
    struct Orphan {
        QString database, table, rowId, column, names;
    };
    QList<Orphan> orphans;
    for (const QString &database : db::EmbeddedBackend::databaseNames()) {
        const db::Recordset found = backend->run(QStringLiteral("PRAGMA \"%1\".foreign_key_check").arg(database), {});
        for (int row = 0; row < found.recordCount(); ++row) {
            const QString table = found.valueAt(row, 0).toString();
            const QVariant rowId = found.valueAt(row, 1);
            const db::Recordset key = backend->run(QStringLiteral("SELECT \"from\", \"to\" FROM pragma_foreign_key_list(?1, ?2) WHERE id = ?3 ORDER BY seq"),
                                                   {db::SqlValue::text(table), db::SqlValue::text(database),
                                                    db::SqlValue::integer(found.valueAt(row, 3).toLongLong())});
            const QString column = key.valueAt(0, 0).toString();
            const QVariant value = rowId.isNull() ? QVariant()
                                                  : backend->run(QStringLiteral("SELECT \"%1\" FROM \"%2\".\"%3\" WHERE rowid = ?1").arg(column, database, table),
                                                                 {db::SqlValue::integer(rowId.toLongLong())})
                                                        .value(0);
            orphans.push_back({database, table, cellText(rowId), column,
                               found.valueAt(row, 2).toString() + u'.' + key.valueAt(0, 1).toString() + u' ' + cellText(value)});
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
    const db::Recordset types = backend->run(QStringLiteral(
        "SELECT k.IDNum, k.PatientType, k.Lines, CASE WHEN p.IDNum IS NOT NULL AND o.IDNum IS NOT NULL THEN 'I and O'"
        "            WHEN p.IDNum IS NOT NULL THEN 'I' ELSE 'O' END"
        "  FROM Billing.tbBillBalance k"
        "  LEFT JOIN Patient_Data.tbPatient p ON p.IDNum = k.IDNum LEFT JOIN Patient_Data.tbOutPatient o ON o.IDNum = k.IDNum"
        " WHERE (p.IDNum IS NOT NULL AND o.IDNum IS NOT NULL)"
        "    OR (p.IDNum IS NOT NULL AND k.PatientType <> 'I') OR (o.IDNum IS NOT NULL AND k.PatientType <> 'O')"
        " ORDER BY 1, 2"), {});
    if (types.recordCount() > 0) {
        io.out << "Patient types: " << types.recordCount() << (types.recordCount() == 1 ? " stay's lines are" : " stays' lines are")
               << " not of their stay's type (the lists and the statements read them apart):\n"
               << "IDNum\tPatientType\tLines\tStay\n";
        for (int row = 0; row < types.recordCount(); ++row)
            io.out << cellText(types.valueAt(row, 0)) << "\t" << cellText(types.valueAt(row, 1)) << "\t" << cellText(types.valueAt(row, 2))
                   << "\t" << cellText(types.valueAt(row, 3)) << "\n";
    }
    return whole && differ.recordCount() == 0 && texts.recordCount() == 0 && otherTexts.recordCount() == 0 && orphans.isEmpty()
                   && types.recordCount() == 0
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
QStringList rightsRowsOf(db::Connection &connection, const QString &employeeCode)
{
    QStringList rows;
    db::Recordset rs = connection.execute(
        db::Statement("SELECT * FROM Billing..tbFinancialUserSettings WHERE UserID = ? ORDER BY FormType").arg(employeeCode));
    for (; !rs.eof(); rs.moveNext()) {
        const QString formType = rs.text(QStringLiteral("FormType"));
        QString module = QStringLiteral("form type ") + formType;
        for (const companions::RightsModule &m : companions::rightsModules())
            if (formType == QLatin1String(m.code))
                module = QLatin1String(m.formType);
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
    const QStringList known = {QStringLiteral("--employee"), QStringLiteral("--name"), QStringLiteral("--rights"), QStringLiteral("--position"),
                               QStringLiteral("--billing-rights")};
    for (int k = 0; k < args.size(); ++k) {
        if (args[k] == u"--admin") {
            admin = true;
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
                  "       [--position TEXT] [--admin]\n";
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
    // Rights rows a removed user left under the new user's employee code are his from now on: said,
    // and shown, as they stand.
    const QStringList leftRows = exists ? QStringList() : rightsRowsOf(connection, options.value(QStringLiteral("--employee")));
    const std::optional<QString> password = io.readPassword ? io.readPassword() : std::nullopt;
    if (!password || password->trimmed().isEmpty()) {
        io.err << "No password was given (blanks alone are none); nothing was changed.\n";
        return 1;
    }
    const QString salt = companions::PasswordSalt();
    const QString hash = companions::PasswordHash(*password, salt, companions::HashIterations);
    const QString employeeCode = options.value(QStringLiteral("--employee"), exists ? found.text(QStringLiteral("EmployeeCode")) : QString());
    connection.beginTrans();
    try {
        if (exists) {
            connection.execute(db::Statement("UPDATE Billing..tbSecUser SET PasswordSalt = ?, PasswordHash = ?, HashIterations = ? WHERE UserID = ?")
                                   .arg(salt).arg(hash).num(companions::HashIterations).arg(userId));
            const std::pair<const char *, const char *> columns[] = {
                {"--employee", "EmployeeCode"}, {"--name", "EmployeeName"}, {"--rights", "UserRights"}, {"--position", "Position"}};
            // The user's rights rows follow his employee code.
            const QString oldCode = found.text(QStringLiteral("EmployeeCode"));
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
                                                   "                                   and prints what the upgrade dropped or mended\n")},
        {QStringLiteral("exec"), QStringLiteral("  billing-db exec DIR [--schema] STATEMENT\n"
                                                "                                   runs one statement as the program would; rows as tab-separated\n"
                                                "                                   text under a header line (NULL for a null value). A statement that\n"
                                                "                                   creates, changes or drops a table, view, index or trigger, attaches\n"
                                                "                                   a file or sets a PRAGMA is refused unless --schema is given (which\n"
                                                "                                   also lets it write the kept balance and a closed stay's kept\n"
                                                "                                   revenue codes, to mend what check found)\n")},
        {QStringLiteral("check"), QStringLiteral("  billing-db check DIR             checks each of the six files (integrity check) and every stay's\n"
                                                 "                                   kept balance against its ledger lines, and lists the stays that\n"
                                                 "                                   differ, the ledger lines and other records holding a text\n"
                                                 "                                   where a number belongs, the records naming a row that is gone\n"
                                                 "                                   (an allocation whose deposit was removed) and the stays whose\n"
                                                 "                                   lines are not of their stay's patient type,\n"
                                                 "                                   and says when a generation stopped part-way; exit status 1 when\n"
                                                 "                                   anything is damaged, differs, is not a number or unfinished. Run\n"
                                                 "                                   it after a restore or after another program wrote the files\n")},
        {QStringLiteral("hospital"), QStringLiteral("  billing-db hospital DIR --name NAME --address ADDRESS [OPTION VALUE]...\n"
                                                    "                                   writes the hospital's settings: the first time name and address are\n"
                                                    "                                   needed, later only what changes. The options (flags are 0 or 1):\n")
                                         + settings},
        {QStringLiteral("user"), QStringLiteral("  billing-db user DIR USERID [--employee CODE] [--name NAME] [--rights LETTERS] [--billing-rights LIST]\n"
                                                "                 [--position TEXT] [--admin]\n"
                                                "                                   adds a login user, or resets an existing user's password (and\n"
                                                "                                   changes the fields given). A new user needs --employee and --name.\n"
                                                "                                   A new user takes the rights rows his employee code already holds\n"
                                                "                                   (a user removed before left them); the command lists them.\n"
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
