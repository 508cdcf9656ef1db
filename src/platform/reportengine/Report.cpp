/*
 * Turns a report definition and caller-given parameter values into a Document: a flow of items
 * (band lines, captions, group starts, detail rows, subtotals, totals) over tables that point into
 * the rows the database returned. Values are converted to each field's type when they are set,
 * bound into each data set's statements and run, and data set 0, when it is the detail data, feeds
 * a table whose groups close with subtotals and whose end can carry a total. A stepped report
 * reads its detail one day or one key range per statement and merges the steps' rows back into the
 * report's order with a heap. fetch reads everything at once, while the two fetchInBatches forms
 * read the detail rows in batches, either streaming opening, row and closing parts to callbacks or
 * gathering the batches and then building the document from them. fetch and both fetchInBatches
 * forms run the report's preparation first, under a long read.
 */
#include "Report.h"

#include "ReportError.h"
#include "ReportsFolder.h"
#include "ValueFormat.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QDate>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace reportengine {

namespace {

// Wraps a value's text in single quotes for error messages; quotes inside the text are left as
// they are.
QString quoted(const QVariant &v)
{
    return QStringLiteral("'%1'").arg(v.toString());
}

// Names the field by index, name and type; being [[noreturn]], it lets each case of
// convertParameter's switch end with it instead of a return or a break.
[[noreturn]] void refuse(const ReportDefinition &def, int field, const QVariant &value)
{
    const ParameterField &f = def.parameters[field];
    throw ReportError(QStringLiteral("Report %1: parameter field %2 '%3' (%4) cannot take the value %5.")
                          .arg(def.displayName()).arg(field).arg(f.name, fieldTypeName(f.type), quoted(value)));
}

// Counts the listed integer and floating metatypes and db::Money as numbers; bool, text and dates
// are not, so callers test Bool on its own.
bool isNumeric(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Double: case QMetaType::Float:
        return true;
    default:
        return v.metaType() == QMetaType::fromType<db::Money>();
    }
}

// Maps a converted parameter to a bound value: invalid or null gives SQL null, Money an amount, a
// bool 1 or 0, a date a date; any type not listed, text included, is bound as its toString() text.
db::SqlValue sqlValue(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return db::SqlValue::null();
    if (v.metaType() == QMetaType::fromType<db::Money>())
        return db::SqlValue::amount(v.value<db::Money>());
    switch (v.metaType().id()) {
    case QMetaType::LongLong:
        return db::SqlValue::integer(v.toLongLong());
    case QMetaType::Double:
        return db::SqlValue::real(v.toDouble());
    case QMetaType::Bool:
        return db::SqlValue::integer(v.toBool() ? 1 : 0);
    case QMetaType::QDate:
        return db::SqlValue::date(v.toDate());
    default:
        return db::SqlValue::text(v.toString());
    }
}

// Used to detect a group change: two Money values compare as amounts, and any other pair uses
// QVariant's operator==.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.metaType() == QMetaType::fromType<db::Money>() && b.metaType() == QMetaType::fromType<db::Money>())
        return a.value<db::Money>() == b.value<db::Money>();
    return a == b;
}

// A date as the program and a clerk write it, M/d/yyyy (month and day of one or two digits) or
// yyyy-MM-dd, read without a date parser; the year may carry a minus, as Qt's parser reads these forms.
// Invalid for any other text and any day not in the calendar.
QDate writtenDate(QStringView t)
{
    // No slash means the ISO form, whose year is the first part; with slashes the form is M/d/yyyy
    // and the year is the third part.
    const bool iso = !t.contains(u'/');
    const QChar separator = iso ? u'-' : u'/';
    const int yearPart = iso ? 0 : 2;
    // parts holds the three numbers and digits how many digits each took; a digit is taken only
    // while its part has fewer than four, so a fifth digit falls to the last else and rejects the
    // text, and no part can overflow.
    int parts[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int part = 0;
    bool minus = false;
    for (const QChar c : t) {
        // A minus is taken once, only in the year part and before any of its digits: "-0044-03-15"
        // reads year -44, "3/15/-0044" the same; any other minus in the ISO form is a separator.
        if (c == u'-' && part == yearPart && digits[part] == 0 && !minus) {
            minus = true;
        } else if (c == separator) {
            // A fourth part, as in "1/2/3/2024", rejects the text.
            if (++part > 2)
                return {};
        } else if (c >= u'0' && c <= u'9' && digits[part] < 4) {
            parts[part] = parts[part] * 10 + (c.unicode() - u'0');
            ++digits[part];
        } else {
            return {};
        }
    }
    // Fewer than three parts, as in "2024-05", is invalid.
    if (part != 2)
        return {};
    if (minus)
        parts[yearPart] = -parts[yearPart];
    // ISO needs exactly 4, 2 and 2 digits: "2024-5-1" is refused; QDate itself refuses a day like
    // 2023-02-29.
    if (iso)
        return digits[0] == 4 && digits[1] == 2 && digits[2] == 2 ? QDate(parts[0], parts[1], parts[2]) : QDate();
    // Month and day take one or two digits and the year four: "7/4/2024" gives 4 July 2024, while
    // "07/04/24" is refused.
    if (digits[0] < 1 || digits[0] > 2 || digits[1] < 1 || digits[1] > 2 || digits[2] != 4)
        return {};
    return QDate(parts[2], parts[0], parts[1]);
}

// Fields past the values given stay invalid (no value) and values past the fields are ignored; a
// refused value throws and nothing is returned.
QVector<QVariant> convertAll(const ReportDefinition &def, const QVariantList &values)
{
    QVector<QVariant> out(def.parameters.size());
    const int n = std::min<int>(int(values.size()), int(def.parameters.size()));
    for (int i = 0; i < n; ++i)
        out[i] = convertParameter(def, i, values[i]);
    return out;
}

} // namespace

// Null or invalid input gives no value. The result's type follows the field: Text gives a QString,
// Number a qlonglong, a double or a Money, Money a Money, Date a QDate, Boolean a bool; anything
// the field cannot take throws through refuse.
QVariant convertParameter(const ReportDefinition &def, int field, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    const int type = value.metaType().id();
    const bool isText = type == QMetaType::QString || type == QMetaType::QByteArray || type == QMetaType::QChar;
    // An empty box gives no value to a field of any type but text.
    if (isText && value.toString().trimmed().isEmpty() && def.parameters[field].type != FieldType::Text)
        return {};
    switch (def.parameters[field].type) {
    case FieldType::Text:
        // A string passes unchanged; dates, date-times, bools, doubles and Money are formatted
        // with no format of their own, and any other type uses toString().
        if (type == QMetaType::QString)
            return value;
        if (type == QMetaType::QDate || type == QMetaType::QDateTime || type == QMetaType::Bool
            || type == QMetaType::Double || value.metaType() == QMetaType::fromType<db::Money>())
            return formatValue(value, QString());
        return value.toString();
    case FieldType::Number:
        // A bool in a number field becomes 1 or 0.
        if (type == QMetaType::Bool)
            return qlonglong(value.toBool() ? 1 : 0);
        if (value.metaType() == QMetaType::fromType<db::Money>())
            return value;
        // A double stays a double unless it is infinite or NaN, which is refused.
        if (type == QMetaType::Double || type == QMetaType::Float) {
            if (!std::isfinite(value.toDouble()))
                refuse(def, field, value);
            return value.toDouble();
        }
        // The remaining integer types widen to qlonglong.
        if (isNumeric(value))
            return value.toLongLong();
        // Text is first tried as a whole integer, so " 42 " gives 42; "42.50" fails that and is
        // then tried as a Money amount.
        if (isText) {
            const QString t = value.toString().trimmed();
            bool ok = false;
            const qlonglong i = t.toLongLong(&ok);
            if (ok)
                return i;
            if (auto m = db::Money::parse(t))
                return QVariant::fromValue(*m);
        }
        // A date, or text that is neither an integer nor an amount, is refused.
        refuse(def, field, value);
    case FieldType::Money:
        // Numbers and bools go through Money::fromVariant; a DbError from it becomes this field's
        // refusal.
        if (isNumeric(value) || type == QMetaType::Bool) {
            try {
                return QVariant::fromValue(db::Money::fromVariant(value));
            } catch (const db::DbError &) {
                refuse(def, field, value);
            }
        }
        // Commas are removed before parsing, so "1,250.00" reads as 1250.00; the text is not
        // trimmed first.
        if (isText) {
            QString t = value.toString();
            t.remove(QLatin1Char(','));
            if (auto m = db::Money::parse(t))
                return QVariant::fromValue(*m);
        }
        refuse(def, field, value);
    case FieldType::Date:
        // An invalid date or date-time gives no value rather than a refusal; a date-time keeps
        // only its date.
        if (type == QMetaType::QDate)
            return value.toDate().isValid() ? value : QVariant();
        if (type == QMetaType::QDateTime)
            return value.toDateTime().isValid() ? QVariant(value.toDateTime().date()) : QVariant();
        // Text is tried in the two written forms first, then as a stored date-time whose date is
        // kept.
        if (isText) {
            const QString t = value.toString().trimmed();
            if (const QDate d = writtenDate(t); d.isValid())
                return d;
            const QDateTime dt = db::parseStoredDateTime(t);
            if (dt.isValid())
                return dt.date();
        }
        refuse(def, field, value);
    case FieldType::Boolean:
        if (type == QMetaType::Bool)
            return value;
        // Non-zero integers are true; a Double is left out here and so is refused.
        if (isNumeric(value) && type != QMetaType::Double)
            return value.toLongLong() != 0;
        if (isText) {
            // Words are matched ignoring case and surrounding space: true, yes, y, 1 or false, no,
            // n, 0; any other text is refused.
            const QString t = value.toString().trimmed().toLower();
            if (t == QLatin1String("true") || t == QLatin1String("yes") || t == QLatin1String("y") || t == QLatin1String("1"))
                return true;
            if (t == QLatin1String("false") || t == QLatin1String("no") || t == QLatin1String("n") || t == QLatin1String("0"))
                return false;
        }
        refuse(def, field, value);
    }
    // Reached only for a field type none of the five cases handles.
    return {};
}

// Builds the text by appending each segment in order against the scope. A parameter index past the
// values, a data set index past those read, or a row outside the recordset adds nothing, but a
// column name the recordset lacks throws.
QString resolveText(const TextTemplate &t, const ValueScope &scope)
{
    QString out;
    for (const auto &s : t.segments) {
        using K = TextTemplate::Segment::Kind;
        switch (s.kind) {
        case K::Literal:
            out += s.text;
            break;
        case K::Parameter:
            // With no parameters in scope, parameter segments print nothing.
            if (scope.parameters && s.index < scope.parameters->size())
                out += formatValue(scope.parameters->at(s.index), s.format);
            break;
        case K::Column:
        // A Column segment reads the scope's current row; a DataSetColumn segment reads row 0 of
        // the data set at s.index.
        case K::DataSetColumn: {
            const db::Recordset *rs = nullptr;
            int row = 0;
            if (s.kind == K::Column) {
                rs = scope.rows;
                row = scope.row;
            } else if (scope.dataSets && s.index < scope.dataSets->size()) {
                rs = &scope.dataSets->at(s.index);
            }
            // No rows in scope, as in a report with no detail data, prints nothing for the column.
            if (!rs)
                break;
            const int col = rs->fieldIndex(s.text);
            if (col < 0)
                throw ReportError(QStringLiteral("Report %1: the data has no column '%2'.")
                                      .arg(scope.definition->displayName(), s.text));
            // Row -1, set when the data came back empty, prints nothing even though the column
            // exists.
            if (row >= 0 && row < rs->recordCount())
                out += formatValue(rs->valueAt(row, col), s.format);
            break;
        }
        case K::Special:
            switch (TextTemplate::Special(s.index)) {
            case TextTemplate::Special::HospitalName: out += scope.hospitalName; break;
            case TextTemplate::Special::HospitalAddress: out += scope.hospitalAddress; break;
            case TextTemplate::Special::Page: out += QString::number(scope.page); break;
            // A negative count means the page total is not known yet and prints "...".
            case TextTemplate::Special::Pages: out += scope.pages < 0 ? QStringLiteral("...") : QString::number(scope.pages); break;
            // With no format of its own, the print date shows as month/day/year.
            case TextTemplate::Special::PrintDate: out += formatValue(scope.printDate, s.format.isEmpty() ? QStringLiteral("MM/dd/yyyy") : s.format); break;
            }
            break;
        }
    }
    return out;
}

// Copy-on-write: copies of a FlowItem share one Content; the first write creates it, and a write
// while another item still shares it copies it first, so earlier copies keep their texts.
FlowItem::Content &FlowItem::content()
{
    if (!m_content)
        m_content = std::make_shared<Content>();
    else if (m_content.use_count() > 1)
        m_content = std::make_shared<Content>(*m_content);
    return *m_content;
}

// Reading never allocates: an item with no content reads one shared empty Content.
const FlowItem::Content &FlowItem::content() const
{
    static const Content none;
    return m_content ? *m_content : none;
}

// The scope for page-level texts: all parameters and data sets, and, when data set 0 is the detail
// data and was read, its first row as the current row.
ValueScope Document::pageScope(int page, int pages) const
{
    ValueScope s;
    s.definition = definition.get();
    s.parameters = &parameters;
    s.dataSets = &dataSets;
    if (definition->dataSetIndex(QString()) == 0 && !dataSets.isEmpty()) {
        s.rows = &dataSets[0];
        s.row = 0;
    }
    s.hospitalName = hospitalName;
    s.hospitalAddress = hospitalAddress;
    s.printDate = printDate;
    s.page = page;
    s.pages = pages;
    return s;
}

// Starts with one empty value per parameter field, so parameterValue answers before setParameters
// is called.
Report::Report(std::shared_ptr<const ReportDefinition> definition)
    : m_definition(std::move(definition)), m_values(m_definition->parameters.size())
{
}

// An empty path means no file was found; the message names only the file's last path part,
// backslashes counted as separators.
std::unique_ptr<Report> Report::open(const QString &file)
{
    FileStamp stamp;
    const QString path = findReportFile(file, &stamp);
    if (path.isEmpty()) {
        QString name = file;
        name.replace(QLatin1Char('\\'), QLatin1Char('/'));
        throw ReportError(QStringLiteral("The report file '%1' was not found in %2.")
                              .arg(name.section(QLatin1Char('/'), -1), reportsFolder()));
    }
    return std::make_unique<Report>(loadDefinition(path, stamp));
}

void Report::setHospitalTexts(const QString &name, const QString &address)
{
    m_hospitalName = name;
    m_hospitalAddress = address;
}

// Replaces every value at once, so fields not given go back to no value; a refused value throws
// during conversion, before m_values is assigned.
void Report::setParameters(const QVariantList &values)
{
    m_values = convertAll(*m_definition, values);
}

// Values are kept under the subreport's lower-cased name from its definition; opening it again
// replaces them. Only a subreport opened here prints when its band line is reached.
void Report::openSubreport(const QString &name, const QVariantList &values)
{
    const ReportDefinition *sub = m_definition->subreport(name);
    if (!sub)
        throw ReportError(QStringLiteral("Report %1 has no subreport '%2'.").arg(m_definition->fileName, name));
    m_subValues.insert(sub->name.toLower(), convertAll(*sub, values));
}

// A field index out of range gives an invalid QVariant.
QVariant Report::parameterValue(int field) const
{
    return m_values.value(field);
}

// A subreport that is unknown or was never opened gives no value.
QVariant Report::subreportParameterValue(const QString &subreport, int field) const
{
    const ReportDefinition *sub = m_definition->subreport(subreport);
    return sub ? m_subValues.value(sub->name.toLower()).value(field) : QVariant();
}

namespace {

// The database's refusal of a report's data, in the report's words.
ReportError refusedData(const ReportDefinition &def, const db::DbError &e)
{
    // Keeps the database's own description after the report's name.
    return ReportError(QStringLiteral("Report %1: the database refused the data: %2").arg(def.displayName(), e.description()));
}

// Binds one value per entry of part.bindings, in order: bindings {0, 2, 0} binds field 0, field 2,
// then field 0 again, and field 0 is converted only once; an index outside the values binds null.
db::Statement boundStatement(const DataSet::Part &part, const QVector<QVariant> &values)
{
    db::Statement st(part.sql);
    st.reserve(part.bindings.size());
    // A field the text names several times (a report's date) is made a value once.
    std::vector<std::optional<db::SqlValue>> made(size_t(values.size()));
    for (int field : part.bindings) {
        if (field < 0 || field >= values.size()) {
            st.value(db::SqlValue::null());
            continue;
        }
        std::optional<db::SqlValue> &v = made[size_t(field)];
        if (!v)
            v = sqlValue(values[field]);
        st.value(*v);
    }
    return st;
}

// A stepped report's gathered table: gone before its data is read (a reading cut off may have left
// it) and dropped once it is read, whether or not the reading ended well.
class GatheredTable {
public:
    // Only a report whose steps gather gets a table name; any other report does nothing here or on
    // destruction. A failing first drop stops the read as a report error.
    GatheredTable(db::Connection &connection, const ReportDefinition &def)
        : m_connection(connection), m_name(def.steps.gathers() ? def.steps.gather : QString())
    {
        if (m_name.isEmpty())
            return;
        try {
            drop();
        } catch (const db::DbError &e) {
            throw refusedData(def, e);
        }
    }
    // Drop errors are swallowed so the destructor never throws while an exception from the read is
    // unwinding.
    ~GatheredTable()
    {
        if (m_name.isEmpty())
            return;
        try {
            drop();
        } catch (const db::DbError &) {
            // Cut off with the reading: the next reading drops it first.
        }
    }
    GatheredTable(const GatheredTable &) = delete;
    GatheredTable &operator=(const GatheredTable &) = delete;

private:
    // The table name is written into the statement text, not bound as a value.
    void drop() { m_connection.execute(db::Statement(QStringLiteral("drop table if exists %1").arg(m_name))); }

    db::Connection &m_connection;
    QString m_name;
};

// The values of the fields for each step of a stepped report: each day of its period, or each range
// of its keys; none when the report reads its rows whole, or when the period's values are not two
// dates in order (the statement then runs once, as written), or when its keys are none (`noKeys`
// set: the report has no rows). On a server, whose reads hold no save, the rows are read whole, so
// that no merge of the program's orders what the server ordered.
QVector<QVector<QVariant>> stepValues(db::Connection &connection, const ReportDefinition &def, const QVector<QVariant> &values,
                                      bool &noKeys)
{
    // Steps are built only when the definition sets them; otherwise the empty list means one read
    // as written.
    noKeys = false;
    QVector<QVector<QVariant>> steps;
    if (!def.steps.isSet())
        return steps;
    // Each step copies the report's values and overwrites the start and end fields, growing the
    // copy when either field lies past its end.
    auto step = [&](const QVariant &first, const QVariant &last) {
        QVector<QVariant> v = values;
        v.resize(std::max<int>(int(v.size()), std::max(def.steps.startField, def.steps.endField) + 1));
        v[def.steps.startField] = first;
        v[def.steps.endField] = last;
        steps.push_back(v);
    };
    // Without saves held by reads, a keyed report gets one step with both bounds empty and a dated
    // report gets none.
    if (!connection.backend().readsHoldSaves()) {
        // Read whole, ordered by the database alone: a keyed read is one step from no key to none.
        if (def.steps.keyRows > 0)
            step(QVariant(), QVariant());
        return steps;
    }
    if (def.steps.keyRows > 0) {
        // The keys are a short read of their own.
        const db::Recordset keys = connection.execute(boundStatement(def.steps.keys, values));
        // The key read runs with the report's values. With keyRows 100 and 250 keys, k is 0, 100
        // and 200, giving steps (none, key 100), (key 100, key 200) and (key 200, none): each ends
        // at the next step's first key, the last at none.
        const int n = keys.recordCount();
        // Each step from its first key up to the next step's first (not included); the first from no
        // key and the last to none, so that a key listed after the keys were read is in a step too.
        for (int k = 0; k < n; k += def.steps.keyRows)
            step(k == 0 ? QVariant() : keys.valueAt(k, 0), k + def.steps.keyRows >= n ? QVariant() : keys.valueAt(k + def.steps.keyRows, 0));
        // The keys list every key a row can have: none listed, the report is read as of them.
        noKeys = n == 0;
        // With no keys, steps stays empty and noKeys tells the caller to read nothing.
        return steps;
    }
    // A dated period gives one step per day, start and end both that day: 3/1 to 3/3 gives three
    // steps. A missing, invalid or reversed date gives none.
    const QDate first = values.value(def.steps.startField).toDate();
    const QDate last = values.value(def.steps.endField).toDate();
    if (!first.isValid() || !last.isValid() || last < first)
        return steps;
    for (QDate d = first; d <= last; d = d.addDays(1))
        step(d, d);
    return steps;
}

// Reads the detail data's last statement, `whole` as bound for the report's values, handing its
// rows to `batch` in batches of `batchRows`: at once for a report read whole, or, for a stepped
// one, each step (a day of its period, a range of its keys) as a statement of its own, the steps'
// rows merged in the report's order once the last step is read.
void readDetail(db::Connection &connection, const ReportDefinition &def, const QVector<QVariant> &values, const db::Statement &whole,
                int batchRows, const std::function<void(const db::Recordset &)> &batch)
{
    try {
        // In a gathering report the steps already filled the table during runData, so the whole
        // statement reads it directly.
        if (def.steps.gathers()) {
            // The steps wrote the gathered table; its reading is one statement.
            connection.executeInBatches(whole, batchRows, batch);
            return;
        }
        bool noKeys = false;
        const QVector<QVector<QVariant>> steps = stepValues(connection, def, values, noKeys);
        // No keys: one empty recordset with the statement's columns is handed over, so the caller
        // still learns the shape.
        if (noKeys) {
            batch(connection.columnsOf(whole));
            return;
        }
        // No steps (not stepped, read on a server, or dates not in order): one read as written.
        if (steps.isEmpty()) {
            connection.executeInBatches(whole, batchRows, batch);
            return;
        }
        // Each step rebinds the detail data set's last statement with that step's values.
        const DataSet::Part &part = def.dataSets[def.dataSetIndex(QString())].statements.last();
        QVector<db::Recordset> read;  // every step's rows, in their order
        QVector<int> stepOf;          // the step of each
        for (int d = 0; d < steps.size(); ++d)
            connection.executeInBatches(boundStatement(part, steps[d]), batchRows, [&](const db::Recordset &rows) {
                // Empty batches are dropped except while read is still empty, so the first batch
                // received is always kept to give the columns.
                if (rows.recordCount() > 0 || read.isEmpty()) {
                    read.push_back(rows);
                    stepOf.push_back(d);
                }
            });
        // The first kept batch is the shape: its columns name the merge keys and the output
        // columns.
        const db::Recordset shape = read.first();
        QVector<int> keys;
        QVector<bool> down;
        // Each order key becomes a column index and a direction; a key the data lacks throws.
        for (const ReadSteps::Key &k : def.steps.order) {
            const int c = shape.fieldIndex(k.field);
            if (c < 0)
                throw ReportError(QStringLiteral("Report %1: the order of its steps names '%2', which the data does not return.")
                                      .arg(def.displayName(), k.field));
            keys.push_back(c);
            down.push_back(k.descending);
        }
        // A column that one step's rows showed as dates is dates in all.
        QVector<db::Recordset::ColumnType> types(shape.fieldCount(), db::Recordset::ColumnType::Natural);
        // Only row 0 of each batch is looked at; a date-time there marks that column DateTime in
        // every output batch.
        for (const db::Recordset &r : read)
            for (int c = 0; c < r.fieldCount(); ++c) {
                const QVariant v = r.recordCount() > 0 ? r.valueAt(0, c) : QVariant();
                if (v.metaType().id() == QMetaType::QDateTime)
                    types[c] = db::Recordset::ColumnType::DateTime;
            }
        // Each step's rows are in the report's order already: merged a row at a time, the earlier
        // step first among equal rows.
        struct Cursor {
            int part;  // into read
            int row;
        };
        QVector<Cursor> cursors;
        // A cursor starts at the first batch of each step when that batch holds rows; the step's
        // later batches are reached by moving the cursor on.
        for (int p = 0; p < read.size(); ++p)
            if (read[p].recordCount() > 0 && (p == 0 || stepOf[p] != stepOf[p - 1]))
                cursors.push_back(Cursor{p, 0});
        // Compares the order keys left to right, a descending key reversing the sign; when all
        // keys are equal the earlier step comes first, so the merge keeps the steps' order.
        auto before = [&](const Cursor &x, const Cursor &y) {
            for (int k = 0; k < keys.size(); ++k) {
                const int c = read[x.part].compareAt(x.row, keys[k], read[y.part], y.row, keys[k]);
                if (c != 0)
                    return down[k] ? c > 0 : c < 0;
            }
            return stepOf[x.part] < stepOf[y.part];
        };
        // The std heap functions keep the largest element first, so the comparison is reversed to
        // keep the row that sorts first on top.
        auto heapOrder = [&](const Cursor &x, const Cursor &y) { return before(y, x); };
        std::make_heap(cursors.begin(), cursors.end(), heapOrder);
        const int columns = shape.fieldCount();
        auto startBatch = [&](db::Recordset::Builder &b) {
            b.setColumnsOf(shape);
            for (int c = 0; c < columns; ++c)
                if (types[c] == db::Recordset::ColumnType::DateTime)
                    b.setColumnType(c, types[c]);
        };
        auto out = std::make_unique<db::Recordset::Builder>();
        startBatch(*out);
        int rows = 0;
        bool handed = false;
        // A batch size of zero or less is taken as one.
        batchRows = std::max(1, batchRows);
        while (!cursors.isEmpty()) {
            // pop_heap moves the first row's cursor to the end, where its row is copied and the
            // cursor advanced before being pushed back.
            std::pop_heap(cursors.begin(), cursors.end(), heapOrder);
            Cursor &c = cursors.last();
            for (int k = 0; k < columns; ++k)
                out->addCell(read[c.part], c.row, k);
            out->endRow();
            // Each full batch is handed over at once and a new builder started with the same
            // columns and date-time types.
            if (++rows == batchRows) {
                batch(out->finish());
                handed = true;
                out = std::make_unique<db::Recordset::Builder>();
                startBatch(*out);
                rows = 0;
            }
            // The next row of the step: in this batch of its rows, or the first of its next one.
            if (++c.row >= read[c.part].recordCount()) {
                const int next = c.part + 1;
                if (next < read.size() && stepOf[next] == stepOf[c.part]) {
                    c.part = next;
                    c.row = 0;
                } else {
                    read[c.part] = db::Recordset();
                    cursors.removeLast();
                    continue;
                }
                // c.part has just advanced, so c.part - 1 is the batch just finished, released to
                // free its rows.
                read[c.part - 1] = db::Recordset();
            }
            std::push_heap(cursors.begin(), cursors.end(), heapOrder);
        }
        // The last partial batch is handed over, or an empty one when no batch was handed at all,
        // so this merge calls batch at least once.
        if (rows > 0 || !handed)
            batch(out->finish());
    } catch (const db::DbError &e) {
        // A database error in any key read, step read or gathered read becomes the report's
        // refusal.
        throw refusedData(def, e);
    }
}

// Appends a report's items to one Document and runs its statements on one connection; a
// subreport's items are built into the same document.
class Builder {
public:
    Builder(Document &doc, db::Connection &conn) : m_doc(doc), m_conn(conn) {}

    // `lastOfDetail`: the detail data's last statement is not run but handed back there.
    QVector<db::Recordset> runData(const ReportDefinition &def, const QVector<QVariant> &values,
                                   db::Statement *lastOfDetail = nullptr);
    // The parts of a streamed report: what comes before its rows, and what follows them.
    void opening(const ReportDefinition &def, const QVector<QVariant> &values, const QVector<db::Recordset> &sets);
    void closing(const ReportDefinition &def, const QVector<QVariant> &values, const QVector<db::Recordset> &sets);
    // `detail`: the detail rows in the batches they were read in (null: sets[0] whole); `built`, when
    // given, is told the detail rows put in so far after each batch of them, and may throw to stop.
    void buildReport(const ReportDefinition &def, const QVector<QVariant> &values, const QVector<db::Recordset> &sets,
                     const QHash<QString, QVector<QVariant>> *subValues, const QVector<db::Recordset> *detail = nullptr,
                     const std::function<void(int rows)> &built = {});

private:
    void band(const Band &b, const ValueScope &scope, bool keep, const QHash<QString, QVector<QVariant>> *subValues);
    // One table per batch of rows, all of the same columns: the captions and sums name the first.
    void table(const ReportDefinition &def, const ValueScope &base, const QVector<db::Recordset> &batches,
               const std::function<void(int rows)> &built);

    Document &m_doc;
    db::Connection &m_conn;
};

// Runs each data set's statements in order and keeps the last statement's rows as that set's
// result; earlier statements run only for what they do. The first data set is the one treated as
// the detail.
QVector<db::Recordset> Builder::runData(const ReportDefinition &def, const QVector<QVariant> &values, db::Statement *lastOfDetail)
{
    QVector<db::Recordset> sets;
    // Worked out once and reused for every stepped statement of the first data set.
    std::optional<QVector<QVector<QVariant>>> steps;  // of a gathering report, read at its first step
    for (const DataSet &set : def.dataSets) {
        db::Recordset last;
        for (const DataSet::Part &part : set.statements) {
            // A stepped statement runs once per step and its rows are dropped; with no steps and
            // keys not ruled out it runs once with the values as given, and with no keys it does
            // not run.
            if (part.stepped && sets.isEmpty()) {
                // Gathered a step at a time, each its own statement; two values that are not dates
                // in order run it once, as written.
                try {
                    if (!steps) {
                        bool noKeys = false;
                        steps = stepValues(m_conn, def, values, noKeys);
                        if (steps->isEmpty() && !noKeys)
                            steps->push_back(values);
                    }
                    for (const QVector<QVariant> &step : std::as_const(*steps))
                        m_conn.execute(boundStatement(part, step));
                } catch (const db::DbError &e) {
                    throw refusedData(def, e);
                }
                continue;
            }
            const db::Statement st = boundStatement(part, values);
            // The detail's last statement: handed back unrun when the caller reads it in batches,
            // and the loop stops, so sets[0] holds whatever an earlier statement of that set
            // returned.
            if (sets.isEmpty() && &part == &set.statements.last()) {
                if (lastOfDetail) {
                    *lastOfDetail = st;
                    break;
                }
                // A stepped report that does not gather reads its steps merged, with a batch size
                // of int max so the merge produces them as one batch.
                if (def.steps.isSet() && !def.steps.gathers()) {
                    // Stepped: the steps' rows in one result.
                    readDetail(m_conn, def, values, st, std::numeric_limits<int>::max(), [&](const db::Recordset &rows) { last = rows; });
                    break;
                }
            }
            // The error names the data set when it has a name.
            try {
                last = m_conn.execute(st);
            } catch (const db::DbError &e) {
                throw ReportError(QStringLiteral("Report %1: the database refused the data%2: %3")
                                      .arg(def.displayName(),
                                           set.name.isEmpty() ? QString() : QStringLiteral(" '%1'").arg(set.name),
                                           e.description()));
            }
        }
        // One recordset per data set in definition order, so sets[i] belongs to def.dataSets[i].
        sets.push_back(last);
    }
    return sets;
}

// Turns each line of a band into one flow item with its style, alignment and texts resolved
// against the scope; keep marks items to stay with what follows, as group headers do. A subreport
// line adds no item of its own but builds the subreport's items in place.
void Builder::band(const Band &b, const ValueScope &scope, bool keep, const QHash<QString, QVector<QVariant>> *subValues)
{
    for (const BandLine &l : b) {
        FlowItem item;
        FlowItem::Content &content = item.content();
        content.style = l.style;
        content.alignment = l.alignment;
        item.keepWithNext = keep;
        switch (l.kind) {
        case BandLine::Kind::Text:
            item.kind = FlowItem::Kind::Text;
            content.text[0] = resolveText(l.text, scope);
            break;
        case BandLine::Kind::Row:
            item.kind = FlowItem::Kind::Row;
            content.text[0] = resolveText(l.left, scope);
            content.text[1] = resolveText(l.center, scope);
            content.text[2] = resolveText(l.right, scope);
            break;
        case BandLine::Kind::Rule:
            item.kind = FlowItem::Kind::Rule;
            break;
        case BandLine::Kind::DoubleRule:
            item.kind = FlowItem::Kind::DoubleRule;
            break;
        case BandLine::Kind::Space:
            item.kind = FlowItem::Kind::Space;
            content.space = l.space;
            break;
        case BandLine::Kind::Subreport: {
            // A subreport the caller did not open prints nothing, and neither does one whose detail
            // table has no rows: no heading, captions or totals of an empty section.
            const ReportDefinition *sub = scope.definition->subreport(l.subreport);
            // Opened values are found under the subreport's lower-cased name, as openSubreport
            // stored them.
            if (!(subValues && subValues->contains(sub->name.toLower())))
                continue;
            const QVector<QVariant> values = subValues->value(sub->name.toLower());
            // The opened values are padded with no value, or cut, to the subreport's field count.
            QVector<QVariant> full(sub->parameters.size());
            for (int i = 0; i < values.size() && i < full.size(); ++i)
                full[i] = values[i];
            const QVector<db::Recordset> sets = runData(*sub, full);
            // Skipped when its detail is data set 0, it has columns, and no rows came back.
            if (sub->dataSetIndex(QString()) == 0 && !sub->columns.isEmpty() && sets[0].recordCount() == 0)
                continue;
            // No subreport values are passed on, so a subreport inside a subreport prints nothing.
            buildReport(*sub, full, sets, nullptr);
            continue;
        }
        }
        m_doc.flow.push_back(std::move(item));
    }
}

// Emits the report header, then the detail table when data set 0 is the detail and there are
// columns, then the report footer.
void Builder::buildReport(const ReportDefinition &def, const QVector<QVariant> &values, const QVector<db::Recordset> &sets,
                          const QHash<QString, QVector<QVariant>> *subValues, const QVector<db::Recordset> *detail,
                          const std::function<void(int rows)> &built)
{
    ValueScope scope;
    scope.definition = &def;
    scope.parameters = &values;
    scope.dataSets = &sets;
    scope.hospitalName = m_doc.hospitalName;
    scope.hospitalAddress = m_doc.hospitalAddress;
    scope.printDate = m_doc.printDate;
    const bool hasDetail = def.dataSetIndex(QString()) == 0;
    if (hasDetail) {
        scope.rows = &sets[0];
        // The header reads the first detail row, or none when the data is empty.
        scope.row = sets[0].recordCount() > 0 ? 0 : -1;
    }
    band(def.reportHeader, scope, false, subValues);
    // Without given batches, the whole of sets[0] is the only batch.
    const QVector<db::Recordset> whole = hasDetail && !detail ? QVector<db::Recordset>{sets[0]} : QVector<db::Recordset>();
    const QVector<db::Recordset> &batches = detail ? *detail : whole;
    if (hasDetail && !def.columns.isEmpty())
        table(def, scope, batches, built);
    if (hasDetail) {
        // The report footer reads the last row.
        scope.row = -1;
        for (const db::Recordset &b : batches)
            if (b.recordCount() > 0) {
                scope.rows = &b;
                scope.row = b.recordCount() - 1;
            }
    }
    band(def.reportFooter, scope, false, subValues);
}

// Starts a streamed report: its header against the first batch, one table over that batch with its
// columns resolved to indexes (a missing column throws), and a captions item pointing at it as
// table 0.
void Builder::opening(const ReportDefinition &def, const QVector<QVariant> &values, const QVector<db::Recordset> &sets)
{
    ValueScope scope;
    scope.definition = &def;
    scope.parameters = &values;
    scope.dataSets = &sets;
    scope.hospitalName = m_doc.hospitalName;
    scope.hospitalAddress = m_doc.hospitalAddress;
    scope.printDate = m_doc.printDate;
    scope.rows = &sets[0];
    scope.row = sets[0].recordCount() > 0 ? 0 : -1;
    band(def.reportHeader, scope, false, nullptr);
    const db::Recordset &rs = sets[0];
    FlowTable t;
    t.definition = &def;
    t.rows = rs;
    for (const Column &c : def.columns) {
        const int i = rs.fieldIndex(c.field);
        if (i < 0)
            throw ReportError(QStringLiteral("Report %1: the data has no column '%2'.").arg(def.displayName(), c.field));
        t.columnIndex.push_back(i);
    }
    m_doc.tables.push_back(t);
    FlowItem captions;
    captions.kind = FlowItem::Kind::Captions;
    captions.table = 0;
    m_doc.flow.push_back(captions);
}

void Builder::closing(const ReportDefinition &def, const QVector<QVariant> &values, const QVector<db::Recordset> &sets)
{
    ValueScope scope;
    scope.definition = &def;
    scope.parameters = &values;
    scope.dataSets = &sets;
    scope.hospitalName = m_doc.hospitalName;
    scope.hospitalAddress = m_doc.hospitalAddress;
    scope.printDate = m_doc.printDate;
    scope.rows = &sets[0];
    // With an empty set the row is -1, so the footer's column values print nothing.
    scope.row = sets[0].recordCount() - 1;
    band(def.reportFooter, scope, false, nullptr);
}

// Pushes one FlowTable per batch with shared column indexes, then walks the rows in order,
// emitting group starts and headers, detail items, subtotals as groups close, and a total at the
// end.
void Builder::table(const ReportDefinition &def, const ValueScope &base, const QVector<db::Recordset> &batches,
                    const std::function<void(int rows)> &built)
{
    // Column, group and once-field positions are all taken from the first batch and used for every
    // batch.
    const db::Recordset &rs = batches.first();
    FlowTable t;
    t.definition = &def;
    auto fieldIndex = [&](const QString &field) {
        const int i = rs.fieldIndex(field);
        if (i < 0)
            throw ReportError(QStringLiteral("Report %1: the data has no column '%2'.").arg(def.displayName(), field));
        return i;
    };
    for (const Column &c : def.columns)
        t.columnIndex.push_back(fieldIndex(c.field));
    QVector<int> groupIndex;
    for (const Group &g : def.groups)
        groupIndex.push_back(fieldIndex(g.field));
    const int tableNo = int(m_doc.tables.size());
    int total = 0;
    for (const db::Recordset &b : batches) {
        t.rows = b;
        m_doc.tables.push_back(t);
        total += b.recordCount();
    }

    const int levels = int(def.groups.size());
    const int columns = int(def.columns.size());
    // sums[g] holds the running sums of group level g and sums[levels] the grand total, one Money
    // per column.
    QVector<QVector<db::Money>> sums(levels + 1, QVector<db::Money>(columns));
    struct Place {
        int batch = 0, row = 0;
    };
    QVector<Place> firstRow(levels);
    QVector<int> summed;
    for (int c = 0; c < columns; ++c)
        if (def.columns[c].sum)
            summed.push_back(c);
    // A column summed once per value of a field: the values each level has counted, per column.
    QVector<int> onceIndex(columns, -1);
    for (int c : summed)
        if (!def.columns[c].once.isEmpty())
            onceIndex[c] = fieldIndex(def.columns[c].once);
    // counted[level][column] holds the once-field values already added at that level, so each
    // value counts once per group.
    QVector<QVector<QSet<QString>>> counted(levels + 1, QVector<QSet<QString>>(columns));

    FlowItem captions;
    captions.kind = FlowItem::Kind::Captions;
    captions.table = tableNo;
    m_doc.flow.push_back(captions);

    ValueScope scope = base;
    // Points the scope at a row, so texts resolve against it.
    auto at = [&](Place p) {
        scope.rows = &batches[p.batch];
        scope.row = p.row;
    };
    // A subtotal's text reads its group's first row; the level's sums and counted values are then
    // reset so the next group of that level starts at zero.
    auto closeGroup = [&](int level) {
        const Group &g = def.groups[level];
        if (g.hasSubtotal) {
            at(firstRow[level]);
            FlowItem item;
            item.kind = FlowItem::Kind::Subtotal;
            item.table = tableNo;
            item.level = qint16(level);
            item.content().text[0] = resolveText(g.subtotal, scope);
            item.content().sums = sums[level];
            m_doc.flow.push_back(std::move(item));
        }
        sums[level].fill(db::Money());
        for (QSet<QString> &keys : counted[level])
            keys.clear();
    };
    // Room for the rows and for the groups' items between them: a long report's flow is not moved
    // as it grows (room never written takes no memory).
    m_doc.flow.reserve(m_doc.flow.size() + total + total / 4 + 64);
    // The previous row's place, compared across batch boundaries to see which groups changed.
    Place previous;
    bool first = true;
    Place last;
    int done = 0;
    for (int k = 0; k < batches.size(); ++k) {
        const db::Recordset &batch = batches[k];
        const int n = batch.recordCount();
        for (int r = 0; r < n; ++r) {
            // changed is the outermost level whose value differs from the previous row, levels
            // meaning none. With groups Ward then Doctor, a row of the same ward but another
            // doctor gives 1: only the Doctor group closes and a new one opens. The first row
            // opens all levels.
            int changed = levels;
            if (first) {
                changed = 0;
                first = false;
            } else {
                const db::Recordset &before = batches[previous.batch];
                for (int g = 0; g < levels; ++g)
                    if (!sameValue(batch.valueAt(r, groupIndex[g]), before.valueAt(previous.row, groupIndex[g]))) {
                        changed = g;
                        break;
                    }
                // Inner groups close before outer ones, so subtotals come out innermost first.
                for (int g = levels - 1; g >= changed; --g)
                    closeGroup(g);
            }
            for (int g = changed; g < levels; ++g) {
                firstRow[g] = Place{k, r};
                at(firstRow[g]);
                FlowItem start;
                start.kind = FlowItem::Kind::GroupStart;
                start.level = qint16(g);
                start.keepWithNext = true;
                // With no tree label, the group's own value formatted with no format labels it.
                start.content().text[0] = def.groups[g].treeLabel.isEmpty() ? formatValue(batch.valueAt(r, groupIndex[g]), QString())
                                                                  : resolveText(def.groups[g].treeLabel, scope);
                m_doc.flow.push_back(std::move(start));
                band(def.groups[g].header, scope, true, nullptr);
            }
            FlowItem detail;
            detail.kind = FlowItem::Kind::Detail;
            detail.table = tableNo + k;
            detail.row = r;
            m_doc.flow.push_back(std::move(detail));
            // Each summed column adds the row's value to every level and the total; with a once
            // field, a level that already counted the row's value skips it, so an amount repeated
            // on three rows sharing one value is added once.
            for (int c : summed) {
                db::Money m;
                try {
                    m = db::Money::fromVariant(batch.valueAt(r, t.columnIndex[c]));
                } catch (const db::DbError &) {
                    throw ReportError(QStringLiteral("Report %1: column '%2' holds '%3', which is not a number.")
                                          .arg(def.displayName(), def.columns[c].field, batch.valueAt(r, t.columnIndex[c]).toString()));
                }
                // The key stays empty and unused when the column has no once field.
                const QString key = onceIndex[c] < 0 ? QString() : batch.valueAt(r, onceIndex[c]).toString();
                for (int g = 0; g <= levels; ++g) {
                    if (onceIndex[c] >= 0) {
                        if (counted[g][c].contains(key))
                            continue;
                        counted[g][c].insert(key);
                    }
                    sums[g][c] += m;
                }
            }
            previous = Place{k, r};
            last = previous;
        }
        done += n;
        // built hears the running row count after each batch and may throw to stop the build.
        if (built)
            built(done);
    }
    // Every group still open closes, innermost first; with no rows none was opened.
    if (total > 0)
        for (int g = levels - 1; g >= 0; --g)
            closeGroup(g);
    // The total reads the last row, or with no rows the first batch's columns and no row.
    if (def.hasTotals) {
        if (total > 0) {
            at(last);
        } else {
            scope.rows = &rs;
            scope.row = -1;
        }
        FlowItem item;
        item.kind = FlowItem::Kind::Total;
        item.table = tableNo;
        item.content().text[0] = resolveText(def.totalsCaption, scope);
        item.content().sums = sums[levels];
        m_doc.flow.push_back(std::move(item));
    }
}

} // namespace

// Only a report with one detail data set that has statements and columns, no groups, totals or
// summed columns, and no subreport in its report header or footer qualifies: opening and closing
// build none of those.
bool Report::streamable() const
{
    const ReportDefinition &def = *m_definition;
    if (def.dataSets.size() != 1 || def.dataSetIndex(QString()) != 0 || def.dataSets[0].statements.isEmpty() || def.columns.isEmpty() || !def.groups.isEmpty()
        || def.hasTotals)
        return false;
    for (const Column &c : def.columns)
        if (c.sum)
            return false;
    for (const Band *b : {&def.reportHeader, &def.reportFooter})
        for (const BandLine &l : *b)
            if (l.kind == BandLine::Kind::Subreport)
                return false;
    return true;
}

namespace {

// The one batched reader: runs a report's data as fetch() does, but hands the rows of the detail
// data's last statement to `batch` as they are read instead of fetching them whole.
void readInBatches(const ReportDefinition &def, const QVector<QVariant> &values, Builder &builder, db::Connection &connection,
                   int batchRows, QVector<db::Recordset> &sets, const std::function<void(const db::Recordset &)> &batch)
{
    // The gathered table is dropped before the data runs and again when this function leaves, on
    // error too.
    const GatheredTable gathered(connection, def);
    db::Statement detail;
    // runData stops at the detail's last statement and hands it back here unrun.
    sets = builder.runData(def, values, &detail);
    readDetail(connection, def, values, detail, batchRows, batch);
}

} // namespace

// A document holding the report's definition, hospital texts, converted values and print date,
// with no data or items yet.
Document Report::emptyDocument(const QDateTime &printDate) const
{
    Document doc;
    doc.definition = m_definition;
    doc.hospitalName = m_hospitalName;
    doc.hospitalAddress = m_hospitalAddress;
    doc.printDate = printDate;
    doc.parameters = m_values;
    return doc;
}

void Report::fetchInBatches(db::Connection &connection, int batchRows, const std::function<void(const Document &)> &opened,
                            const std::function<void(const Document &)> &rows, const std::function<void(const Document &)> &closed,
                            const QDateTime &printDate) const
{
    // Callers must check streamable() first; the opening and closing used here build no groups,
    // sums or subreports.
    Q_ASSERT(streamable());
    // A report reads as long as its rows take: never cut off by the time-out meant for a save.
    const db::Connection::LongRead longRead(connection);
    prepare(connection);
    Document doc = emptyDocument(printDate);
    Builder b(doc, connection);
    db::Recordset firstRows;  // page headers and footers read the first row
    db::Recordset lastRows;   // the last batch that held rows: the report footer reads its last row
    bool first = true;
    // The first batch also builds the header and captions, hands them to opened and clears the
    // flow, so each call of rows sees only the table's current batch.
    readInBatches(*m_definition, m_values, b, connection, batchRows, doc.dataSets, [&](const db::Recordset &batch) {
        doc.dataSets[0] = batch;
        if (first) {
            first = false;
            firstRows = batch;
            b.opening(*m_definition, m_values, doc.dataSets);
            opened(doc);
            doc.flow.clear();
        }
        doc.tables[0].rows = batch;
        if (batch.recordCount() > 0)
            lastRows = batch;
        rows(doc);
    });
    // The footer reads the last batch that held rows; when none did, the last batch handed stays
    // in place.
    if (lastRows.fieldCount() > 0)
        doc.dataSets[0] = lastRows;
    b.closing(*m_definition, m_values, doc.dataSets);
    // The first batch is put back before closed, because page headers and footers read the first
    // row.
    doc.dataSets[0] = firstRows;
    doc.tables[0].rows = firstRows;
    closed(doc);
}

// Reads the detail in batches, telling reading the running row count; read then gets the batch
// count and a builder of a document from the first batches, and the document built from every
// batch, with building told its progress, is returned.
Document Report::fetchInBatches(db::Connection &connection, int batchRows, const Reading &reading, const Read &read,
                                const Building &building, const QDateTime &printDate) const
{
    const ReportDefinition &def = *m_definition;
    const db::Connection::LongRead longRead(connection);
    prepare(connection);
    // With no detail data or no statements, the report is fetched normally and read is offered one
    // build that returns it.
    if (def.dataSetIndex(QString()) != 0 || def.dataSets[0].statements.isEmpty()) {
        Document doc = fetchPrepared(connection, printDate);
        read(1, [&doc](int) { return doc; });
        return doc;
    }
    QVector<db::Recordset> sets;
    QVector<db::Recordset> batches;
    int rows = 0;
    Document running;
    Builder runner(running, connection);
    readInBatches(def, m_values, runner, connection, batchRows, sets, [&](const db::Recordset &batch) {
        // Empty batches after the first are dropped.
        if (batch.recordCount() == 0 && !batches.isEmpty())
            return;
        batches.push_back(batch);
        rows += batch.recordCount();
        reading(rows);
    });
    // The statement is done: what follows holds no other station.
    auto build = [&](int count, const Building &built) {
        // count is clamped to at least one batch and at most all of them.
        const QVector<db::Recordset> first = batches.mid(0, std::clamp(count, 1, int(batches.size())));
        Document doc = emptyDocument(printDate);
        doc.dataSets = sets;
        doc.dataSets[0] = first.first();
        Builder b(doc, connection);
        // Subreports are built with the values openSubreport stored.
        b.buildReport(def, m_values, doc.dataSets, &m_subValues, &first, built);
        return doc;
    };
    read(int(batches.size()), [&](int count) { return build(count, {}); });
    return build(int(batches.size()), building);
}

// The preparation is optional and runs on the connection before any data is read.
void Report::prepare(db::Connection &connection) const
{
    if (m_preparation)
        m_preparation(connection);
}

// The long read keeps a slow report from the time-out set for saves.
Document Report::fetch(db::Connection &connection, const QDateTime &printDate) const
{
    const db::Connection::LongRead longRead(connection);
    prepare(connection);
    return fetchPrepared(connection, printDate);
}

Document Report::fetchPrepared(db::Connection &connection, const QDateTime &printDate) const
{
    Document doc = emptyDocument(printDate);
    Builder b(doc, connection);
    {
        // The gathered table lives only through runData and is dropped before the document is
        // built.
        const GatheredTable gathered(connection, *m_definition);
        doc.dataSets = b.runData(*m_definition, m_values);
    }
    b.buildReport(*m_definition, m_values, doc.dataSets, &m_subValues);
    return doc;
}

} // namespace reportengine
