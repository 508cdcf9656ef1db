/*
 * Loads procedures and functions from ".sql" files under script folders and from C++
 * registrations, reads the "--" comment header at the top of each into parameters and table
 * columns, and converts arguments to declared types the way the server does. addRoot indexes files
 * by folded "database/name"; when two roots hold the same name, the root added first keeps it.
 * load reads each file once per catalog and caches it by path. procedure prefers a file to a
 * native registration, and functions lists file functions first, then every native one whose key
 * no file uses. The native registrations live in two process-wide tables shared by every catalog.
 */
#include "Routines.h"

#include "DbError.h"
#include "ServerFunctions.h"
#include "SqlLexer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cmath>

namespace db {

namespace {

// Folded, so "Sales/GetOrder" and "sales/getorder" give one key; the file index and the native
// tables both use it.
QString key(const QString &database, const QString &name) { return (database + u'/' + name).toCaseFolded(); }

// One registration: a procedure entry leaves function empty and a function entry leaves procedure
// and runs empty.
struct NativeEntry {
    QString database;
    QString name;
    QString header;
    NativeProcedure procedure;
    NativeFunction function;
    QStringList runs;
};

// A function-local static, built on first use and kept for the process; a second registration
// under the same folded key replaces the first.
QHash<QString, NativeEntry> &nativeProcedures()
{
    static QHash<QString, NativeEntry> entries;
    return entries;
}

QHash<QString, NativeEntry> &nativeFunctions()
{
    static QHash<QString, NativeEntry> entries;
    return entries;
}

// A default must be a single literal with an optional leading minus: " -5" gives integer -5,
// "'abc'" text, "NULL" null; anything else throws DbError naming the routine.
SqlValue literalValue(const QString &text, const QString &routine)
{
    const QVector<SqlToken> tokens = tokenize(text);
    QVector<SqlToken> significant;
    for (const SqlToken &t : tokens)
        if (t.type != SqlToken::Type::Space)
            significant.push_back(t);
    bool negative = false;
    int k = 0;
    // The minus comes as its own punctuation token and is consumed before the literal.
    if (!significant.isEmpty() && significant[0].type == SqlToken::Type::Punct && significant[0].view(text) == u"-") {
        negative = true;
        k = 1;
    }
    // Exactly one significant token must follow, so "1 2", "-'x'" and "-NULL" all fail.
    if (significant.size() == k + 1) {
        const SqlToken &t = significant[k];
        if (t.type == SqlToken::Type::String && !negative && !t.unterminated)
            return SqlValue::text(tokenValue(text, t));
        if (t.type == SqlToken::Type::Number) {
            // Tried in turn as a whole number, as an exact Money with no rounding, and finally as
            // a double for what neither reads.
            const QString number = (negative ? QStringLiteral("-") : QString()) + t.view(text).toString();
            bool ok = false;
            const qlonglong i = number.toLongLong(&ok);
            if (ok)
                return SqlValue::integer(i);
            if (auto m = Money::parse(number, Rounding::Never))
                return SqlValue::amount(*m);
            return SqlValue::real(number.toDouble());
        }
        if (isKeyword(text, t, u"NULL") && !negative)
            return SqlValue::null();
    }
    throw DbError(QStringLiteral("The default value '%1' of '%2' cannot be read.").arg(text.trimmed(), routine));
}

// The declared type's name without its length, as written.
QStringView typeName(const QString &declared)
{
    // "VARCHAR(20)" gives "VARCHAR". The view points into declared, which must outlive it.
    const qsizetype paren = declared.indexOf(u'(');
    return (paren < 0 ? QStringView(declared) : QStringView(declared).left(paren)).trimmed();
}

QString baseType(const QString &declared) { return typeName(declared).toString().toUpper(); }

} // namespace

// Only the leading run of comment lines is read. Blank lines are skipped, the first non-comment
// line ends the header, and comment lines whose text does not start with '@' are passed over. For
// example "-- @Id INT = 5" gives name "@Id", type "INT" and integer default 5.
QVector<RoutineParameter> parseRoutineHeader(const QString &text, const QString &routine)
{
    QVector<RoutineParameter> params;
    const QStringList lines = text.split(u'\n');
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (!line.startsWith(QLatin1String("--")))
            break;
        const QString content = line.mid(2).trimmed();
        if (!content.startsWith(u'@'))
            continue;
        RoutineParameter p;
        qsizetype i = 0;
        // The name runs up to the first whitespace.
        while (i < content.size() && !content[i].isSpace())
            ++i;
        p.name = content.left(i);
        QString rest = content.mid(i).trimmed();
        // The default follows the first '=' outside quotes.
        qsizetype eq = -1;
        bool quoted = false;
        // A doubled quote toggles twice and so stays inside the quoted text; in "VARCHAR(5) =
        // 'a=b'" the first '=' is found before the quote.
        for (qsizetype k = 0; k < rest.size(); ++k) {
            if (rest[k] == u'\'')
                quoted = !quoted;
            else if (rest[k] == u'=' && !quoted) {
                eq = k;
                break;
            }
        }
        if (eq >= 0) {
            p.hasDefault = true;
            // The default is read before the name check, so a bad default throws its own error
            // first.
            p.defaultValue = literalValue(rest.mid(eq + 1), routine);
            rest = rest.left(eq).trimmed();
        }
        // A bare "@", or a line with nothing left for the type, is refused.
        if (p.name.size() < 2 || rest.isEmpty())
            throw DbError(QStringLiteral("The parameter line '%1' of '%2' cannot be read.").arg(line, routine));
        p.type = rest.toUpper();
        params.push_back(p);
    }
    return params;
}

// The first header line starting "-- RETURNS TABLE" is used. Taking the first '(' and the last ')'
// keeps nested parentheses such as VARCHAR(5) inside; missing or misordered ones give empty, the
// same as a scalar function.
QString parseRoutineTableColumns(const QString &text)
{
    for (const QString &raw : text.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (!line.startsWith(QLatin1String("--")))
            break;
        const QString content = line.mid(2).trimmed();
        if (!content.startsWith(QLatin1String("RETURNS TABLE"), Qt::CaseInsensitive))
            continue;
        const qsizetype open = content.indexOf(u'(');
        const qsizetype close = content.lastIndexOf(u')');
        if (open < 0 || close <= open)
            return {};
        return content.mid(open + 1, close - open - 1).trimmed();
    }
    return {};
}

SqlValue convertToDeclaredType(const SqlValue &value, const QString &declaredType)
{
    // Null passes unchanged for every declared type; a type matching none of the checks below also
    // leaves the value as given.
    if (value.isNull())
        return value;
    const bool isText = value.kind() == SqlValue::Kind::Text;
    // Text, the most common, is told from the declared type without copying it.
    const QStringView textType = typeName(declaredType);
    for (const char *name : {"VARCHAR", "NVARCHAR", "CHAR", "NCHAR", "TEXT", "NTEXT"}) {
        if (textType.compare(QLatin1String(name), Qt::CaseInsensitive) != 0)
            continue;
        // A non-text value becomes its rendered text.
        const SqlValue out = isText ? value : SqlValue::text(value.render());
        // A text longer than the declared length is cut to it, as the server cuts an argument.
        const qsizetype open = declaredType.indexOf(u'(');
        bool ok = false;
        // "VARCHAR(20)" gives 20. "VARCHAR(MAX)" does not parse and a type with no parenthesis
        // gives -1, so neither cuts.
        const qsizetype length = open < 0 ? -1 : QStringView(declaredType).mid(open + 1).chopped(1).trimmed().toLongLong(&ok);
        if (ok && length > 0 && out.textValue().size() > length) {
            // Cut between characters: a character of two halves that does not fit goes whole.
            const QString &whole = out.textValue();
            // With length 3 and a surrogate pair starting at index 2, at(2) is a high surrogate,
            // so only 2 characters are kept.
            const qsizetype cut = whole.at(length - 1).isHighSurrogate() ? length - 1 : length;
            return SqlValue::text(whole.left(cut));
        }
        return out;
    }
    const QString type = baseType(declaredType);
    // Only a text value yields text here. A non-text kind that no switch below handles reads as
    // empty text.
    const QString text = isText ? value.textValue().trimmed() : QString();

    if (const auto range = integerTypeRange(type)) {
        // A value the type cannot hold is refused, as the server refuses it.
        const auto held = [&](std::optional<qint64> whole) {
            if (!whole)
                throw DbError(QStringLiteral("Arithmetic overflow error converting expression to data type %1.").arg(type.toLower()));
            return SqlValue::integer(*whole);
        };
        const auto within = [&](qint64 i) { return i >= range->first && i <= range->second ? std::optional<qint64>(i) : std::nullopt; };
        switch (value.kind()) {
        case SqlValue::Kind::Integer:
            return held(within(value.integerValue()));
        case SqlValue::Kind::Real:
            // Truncation goes toward zero (2.9 to 2, -2.9 to -2) before the range check.
            return held(wholeInRange(std::trunc(value.realValue()), *range));
        case SqlValue::Kind::Amount:
            // Integer division also truncates toward zero, so an amount of -1.75 gives -1.
            return held(within(value.amountValue().units() / Money::Scale));
        default:
            break;
        }
        // Empty or blank text gives 0, not an error.
        if (text.isEmpty())
            return SqlValue::integer(0);
        bool ok = false;
        // Whole digits only: "12.5" or "1e3" fail and throw.
        const qlonglong i = text.toLongLong(&ok);
        if (!ok || i < range->first || i > range->second)
            throw DbError(QStringLiteral("Error converting data type varchar to %1.").arg(type.toLower()));
        return SqlValue::integer(i);
    }
    if (type == u"MONEY" || type == u"SMALLMONEY" || type == u"DECIMAL" || type == u"NUMERIC") {
        switch (value.kind()) {
        case SqlValue::Kind::Integer:
            return SqlValue::amount(Money::fromInt(value.integerValue()));
        case SqlValue::Kind::Real:
            return SqlValue::amount(Money::fromDouble(value.realValue()));
        case SqlValue::Kind::Amount:
            return value;
        default:
            break;
        }
        // MONEY and SMALLMONEY text goes through the server's money parser; DECIMAL and NUMERIC
        // text rounds half to even.
        if (type == u"MONEY" || type == u"SMALLMONEY") {
            if (auto m = parseServerMoney(text))
                return SqlValue::amount(*m);
        } else if (auto m = Money::parse(text, Rounding::HalfEven)) {
            return SqlValue::amount(*m);
        }
        throw DbError(type.endsWith(QLatin1String("MONEY")) ? moneyConversionError(text)
                                                            : QStringLiteral("Error converting data type varchar to numeric."));
    }
    if (type == u"FLOAT" || type == u"REAL") {
        // A non-text value is kept as it is, so an integer or money stays that kind rather than
        // becoming real.
        if (!isText)
            return value;
        if (auto d = parseServerNumber(text))
            return SqlValue::real(*d);
        throw DbError(QStringLiteral("Error converting data type varchar to float."));
    }
    if (type == u"BIT") {
        switch (value.kind()) {
        case SqlValue::Kind::Integer:
            // Any nonzero value gives 1.
            return SqlValue::integer(value.integerValue() != 0);
        case SqlValue::Kind::Real:
            return SqlValue::integer(value.realValue() != 0);
        case SqlValue::Kind::Amount:
            return SqlValue::integer(!value.amountValue().isZero());
        default:
            break;
        }
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return SqlValue::integer(1);
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || text.isEmpty())
            return SqlValue::integer(0);
        // Numeric text such as "2" gives 1, and "0.0" gives 0.
        if (auto d = parseServerNumber(text))
            return SqlValue::integer(*d != 0);
        throw DbError(QStringLiteral("Error converting data type varchar to bit."));
    }
    if (type == u"DATETIME" || type == u"SMALLDATETIME" || type == u"DATE" || type == u"DATETIME2") {
        // Every non-text value is refused with the numeric wording.
        if (!isText)
            throw DbError(QStringLiteral("Operand type clash: numeric is incompatible with datetime"));
        if (text.isEmpty())
            return SqlValue::text(QStringLiteral("1900-01-01 00:00:00"));
        QDateTime dt = parseServerDateTime(text);
        if (!dt.isValid())
            throw DbError(QStringLiteral("Conversion failed when converting date and/or time from character string."));
        // The server's datetime starts on 1 January 1753.
        if (type == u"DATETIME" && dt.date() < QDate(1753, 1, 1))
            throw DbError(QStringLiteral("The conversion of a varchar data type to a datetime data type resulted in an out-of-range value."));
        // DATE keeps the day and drops the time.
        if (type == u"DATE")
            dt = QDateTime(dt.date(), QTime(0, 0));
        return SqlValue::text(storedDateTimeText(dt));
    }
    return value;
}

// Arguments are positional: those given come first, then the defaults. The first missing parameter
// without a default throws. Defaults are converted as well, so a default of '5' for INT becomes
// the integer 5.
QVector<SqlValue> Routine::completeArguments(const QVector<SqlValue> &given) const
{
    if (given.size() > parameters.size())
        throw DbError(QStringLiteral("Procedure or function %1 has too many arguments specified.").arg(name));
    QVector<SqlValue> out;
    out.reserve(parameters.size());
    for (int k = 0; k < parameters.size(); ++k) {
        const RoutineParameter &p = parameters[k];
        if (k < given.size()) {
            out.push_back(convertToDeclaredType(given[k], p.type));
        } else if (p.hasDefault) {
            out.push_back(convertToDeclaredType(p.defaultValue, p.type));
        } else {
            throw DbError(QStringLiteral("Procedure or function '%1' expects parameter '%2', which was not supplied.").arg(name, p.name));
        }
    }
    return out;
}

void registerNativeProcedure(const QString &database, const QString &name, const QString &header, NativeProcedure procedure,
                             QStringList runs)
{
    // Replaces any entry already under the same folded key.
    nativeProcedures().insert(key(database, name), NativeEntry{database, name, header, std::move(procedure), {}, std::move(runs)});
}

void registerNativeFunction(const QString &database, const QString &name, const QString &header, NativeFunction function)
{
    nativeFunctions().insert(key(database, name), NativeEntry{database, name, header, {}, std::move(function), {}});
}

QStringList nativeProcedureNames()
{
    QStringList names;
    // Listed in hash order, which is unspecified.
    for (const NativeEntry &e : std::as_const(nativeProcedures()))
        names << e.database + u'.' + e.name;
    return names;
}

void RoutineCatalog::addRoot(const QString &root)
{
    // Indexed at once. Because scan inserts only absent keys, a later root never overrides an
    // earlier one.
    m_roots.push_back(root);
    index(root);
}

void RoutineCatalog::index(const QString &root)
{
    // Each subfolder of <root>/<kind> is taken as a database. The iterator does not recurse, so
    // only ".sql" files directly inside it count. completeBaseName keeps a mode suffix:
    // "Get.Weekly.sql" gives "Get.Weekly".
    const auto scan = [&](const QString &kind, QHash<QString, QString> &files) {
        const QDir base(root + u'/' + kind);
        if (!base.exists())
            return;
        for (const QString &database : base.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QDirIterator it(base.filePath(database), {QStringLiteral("*.sql")}, QDir::Files);
            while (it.hasNext()) {
                const QString path = it.next();
                const QString k = key(database, QFileInfo(path).completeBaseName());
                // Within one root, of two files differing only in case, the one the iterator meets
                // first is kept.
                if (!files.contains(k))
                    files.insert(k, path);
            }
        }
    };
    scan(QStringLiteral("procedures"), m_procedureFiles);
    scan(QStringLiteral("functions"), m_functionFiles);
}

std::shared_ptr<const Routine> RoutineCatalog::load(const QString &path, const QString &database, const QString &name) const
{
    // The cache is keyed by path, so names that reach the same file share one Routine.
    const QString cacheKey = path;
    if (auto found = m_loaded.value(cacheKey))
        return found;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("Cannot read the routine file '%1'.").arg(path));
    auto routine = std::make_shared<Routine>();
    routine->database = database;
    routine->name = name;
    // The body is read as UTF-8. A header that fails to parse throws here, before anything is
    // cached.
    routine->body = QString::fromUtf8(file.readAll());
    routine->parameters = parseRoutineHeader(routine->body, name);
    routine->tableColumns = parseRoutineTableColumns(routine->body);
    m_loaded.insert(cacheKey, routine);
    return routine;
}

std::shared_ptr<const Routine> RoutineCatalog::procedure(const QString &database, const QString &name) const
{
    // A procedure file called before, under the same spelling.
    const QString written = database + u'/' + name;
    // This map is keyed by the exact spelling, so another casing goes through the folded lookup
    // and then load's path cache.
    if (auto found = m_calledFiles.value(written))
        return found;
    const QString k = written.toCaseFolded();
    const auto file = m_procedureFiles.constFind(k);
    if (file != m_procedureFiles.constEnd()) {
        // The name comes from the file, so the routine carries the file's spelling rather than the
        // caller's.
        auto routine = load(file.value(), database, QFileInfo(file.value()).completeBaseName());
        m_calledFiles.insert(written, routine);
        return routine;
    }
    // Native procedures are reached only when no file has the name. Each call builds a fresh
    // Routine and parses the header again.
    const auto native = nativeProcedures().constFind(k);
    if (native == nativeProcedures().constEnd())
        return nullptr;
    auto routine = std::make_shared<Routine>();
    routine->database = native->database;
    routine->name = native->name;
    routine->parameters = parseRoutineHeader(native->header, native->name);
    routine->nativeProcedure = native->procedure;
    routine->runs = native->runs;
    return routine;
}

bool RoutineCatalog::hasModes(const QString &database, const QString &name) const
{
    // The prefix is folded "database/name." plus a dot; the file "Report.Daily.sql" has the key
    // "sales/report.daily" and matches it. Every procedure file is checked in turn.
    const QString prefix = key(database, name) + u'.';
    for (auto it = m_procedureFiles.constBegin(); it != m_procedureFiles.constEnd(); ++it)
        if (it.key().startsWith(prefix))
            return true;
    return false;
}

QStringList RoutineCatalog::modes(const QString &database, const QString &name) const
{
    const QString prefix = key(database, name) + u'.';
    QStringList out;
    for (auto it = m_procedureFiles.constBegin(); it != m_procedureFiles.constEnd(); ++it)
        if (it.key().startsWith(prefix))
            out << QFileInfo(it.value()).completeBaseName();
    // Sorted, since hash order is arbitrary.
    out.sort(Qt::CaseInsensitive);
    return out;
}

QVector<std::shared_ptr<const Routine>> RoutineCatalog::functions() const
{
    QVector<std::shared_ptr<const Routine>> out;
    QSet<QString> seen;
    for (auto it = m_functionFiles.constBegin(); it != m_functionFiles.constEnd(); ++it) {
        const QFileInfo info(it.value());
        // The database is the name of the folder holding the file, so ".../functions/Sales/f.sql"
        // gives "Sales".
        out.push_back(load(it.value(), QFileInfo(info.path()).fileName(), info.completeBaseName()));
        seen.insert(it.key());
    }
    for (auto it = nativeFunctions().constBegin(); it != nativeFunctions().constEnd(); ++it) {
        // A file function shadows a native one with the same folded key.
        if (seen.contains(it.key()))
            continue;
        auto routine = std::make_shared<Routine>();
        routine->database = it->database;
        routine->name = it->name;
        routine->parameters = parseRoutineHeader(it->header, it->name);
        routine->nativeFunction = it->function;
        out.push_back(routine);
    }
    return out;
}

} // namespace db
