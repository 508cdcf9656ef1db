/*
 * Turns a report definition text into a ReportDefinition, with its subreports, and keeps parsed
 * definitions per file. parseDefinition hands the text to a Parser that walks it line by line.
 * Section headers switch the current section and the report being filled (the main one or a
 * subreport). The SQL lines of a data section are gathered unchanged, and every other line becomes
 * a parameter, column, setting, step setting or band line. After the last line, resolve runs on
 * the main report and then on each subreport. It binds template references to parameter and data
 * set indexes, checks rules that span sections, and compiles each data set's SQL into statements
 * with bound values. loadDefinition puts a mutex-guarded cache, keyed by path and file stamp, in
 * front of readDefinition.
 */
#include "ReportDefinition.h"

#include "ReportError.h"
#include "platform/db/SqlLexer.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QStringDecoder>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace reportengine {

// Gives the lower-case word that the [parameters] section accepts for each type. The empty result
// after the switch is reached only by a value outside the enum.
QString fieldTypeName(FieldType type)
{
    switch (type) {
    case FieldType::Text: return QStringLiteral("text");
    case FieldType::Number: return QStringLiteral("number");
    case FieldType::Money: return QStringLiteral("money");
    case FieldType::Date: return QStringLiteral("date");
    case FieldType::Boolean: return QStringLiteral("boolean");
    }
    return {};
}

// Only segments of kind Special are looked at. For those, index holds the TextTemplate::Special
// value that parseTemplate stored, so literal text that reads "Pages" never counts.
bool TextTemplate::usesPageCount() const
{
    for (const Segment &s : segments)
        if (s.kind == Segment::Kind::Special && s.index == int(Special::Pages))
            return true;
    return false;
}

// Does a linear, case-insensitive search. The position returned is also the binding index that
// compileSql records for a {?Name}, so the order of the parameter lines fixes the binding numbers.
// Returns -1 when no parameter has that name.
int ReportDefinition::parameterIndex(const QString &n) const
{
    for (int i = 0; i < parameters.size(); ++i)
        if (parameters[i].name.compare(n, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Case-insensitive search by name. The detail data set has an empty name, so
// dataSetIndex(QString()) finds it; resolve relies on this to test for detail data.
int ReportDefinition::dataSetIndex(const QString &n) const
{
    for (int i = 0; i < dataSets.size(); ++i)
        if (dataSets[i].name.compare(n, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Searches only this definition's own subreports list. The parser fills that list only on the main
// report. Example: "footer.RPT" loses its last four characters and becomes "footer", which matches
// a subreport named "Footer".
const ReportDefinition *ReportDefinition::subreport(const QString &name) const
{
    // Callers may name a subreport by its file name ("Footer.rpt").
    QString n = name;
    if (n.endsWith(QLatin1String(".rpt"), Qt::CaseInsensitive))
        n.chop(4);
    for (const auto &s : subreports)
        if (s->name.compare(n, Qt::CaseInsensitive) == 0)
            return s.get();
    return nullptr;
}

// Used in error messages: the main report shows just its file name, and a subreport shows
// "Sales.rpt, subreport 'Footer'".
QString ReportDefinition::displayName() const
{
    if (name.isEmpty())
        return fileName;
    return QStringLiteral("%1, subreport '%2'").arg(fileName, name);
}

namespace {

// Data makes the parser take lines raw as SQL. None, which holds before the first header and right
// after a [subreport] header, rejects any line that is not blank or a comment.
enum class Section { None, Report, Parameters, Data, Steps, Columns, Group, Totals, ReportHeader, PageHeader, PageFooter, ReportFooter };

// The anchors make the whole string match: a letter or underscore, then letters, digits or
// underscores. The empty string and "a b" fail.
bool isIdentifier(const QString &s)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(s).hasMatch();
}

// Splits "a b=c d=\"e f\"" into words; quoted parts keep their blanks, \" and \\ escape.
QStringList splitWords(const QString &text, bool *ok)
{
    QStringList out;
    QString cur;
    // inWord records that a word has begun even when it is still empty, so a bare "" yields an
    // empty word instead of vanishing.
    bool inWord = false, quoted = false;
    *ok = true;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes, a backslash takes the next character as it is. A backslash that is
            // the last character of the text has no next character and is kept as itself.
            if (c == QLatin1Char('\\') && i + 1 < text.size()) {
                cur += text[++i];
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                cur += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            inWord = true;
        } else if (c.isSpace()) {
            if (inWord)
                out << cur;
            cur.clear();
            inWord = false;
        } else {
            cur += c;
            inWord = true;
        }
    }
    // The words are still returned when a quote is left open; each caller decides whether ok
    // matters.
    if (quoted)
        *ok = false;
    if (inWord)
        out << cur;
    return out;
}

// Parses one definition text in a single pass and is used once per text. m_cur, m_section, m_band,
// m_group and m_lastText say where the next line goes. sectionHeader clears the band and group
// pointers before it appends a new group, so they are never used after that vector grows.
class Parser {
public:
    Parser(const QString &text, const QString &fileName) : m_fileName(fileName)
    {
        // Splitting on '\n' and then removing a trailing '\r' accepts both LF and CRLF files. A
        // line's number is its index plus one.
        m_lines = text.split(QLatin1Char('\n'));
        for (QString &l : m_lines)
            if (l.endsWith(QLatin1Char('\r')))
                l.chop(1);
    }

    std::shared_ptr<ReportDefinition> parse();

private:
    // Every parse error leaves through here as a ReportError. A line of 0 or below drops the line
    // part of the message; checks that concern the whole definition use this, for example [totals]
    // without [columns].
    [[noreturn]] void fail(int line, const QString &what) const
    {
        if (line <= 0)
            throw ReportError(QStringLiteral("%1: %2").arg(m_fileName, what));
        throw ReportError(QStringLiteral("%1, line %2: %3").arg(m_fileName).arg(line).arg(what));
    }

    bool sectionHeader(const QString &raw, int line);
    void finishData();
    void directive(const QString &raw, int line);
    void reportKey(const QString &key, const QString &value, int line);
    void bandDirective(Band &band, bool inGroup, const QString &keyword, const QStringList &options,
                       bool hasContent, const QString &content, int line);
    TextTemplate parseTemplate(const QString &text, int line);
    void resolve(ReportDefinition &def);
    void resolveTemplate(ReportDefinition &def, TextTemplate &t, int line);
    void resolveBand(ReportDefinition &def, Band &band, bool mayPlaceSubreports);
    void compileSql(ReportDefinition &def, DataSet &set, const QString &sql);

    QString m_fileName;
    QStringList m_lines;
    std::shared_ptr<ReportDefinition> m_main;
    ReportDefinition *m_cur = nullptr;
    Section m_section = Section::None;
    // The keys are section names, and data sections use "data " plus the lower-cased set name. So
    // [data] and [data Extra] can each appear once.
    QSet<QString> m_seen;  // sections met in the current report or subreport
    Band *m_band = nullptr;
    Group *m_group = nullptr;
    // Points at the last text line added to the current band. It is reset on blank or comment
    // lines and before any new directive, so it never outlives the band line it refers to.
    BandLine *m_lastText = nullptr;  // a text line that blank-led lines continue
    // The data section being read.
    QString m_dataName;
    QString m_dataSql;
    int m_dataLine = 0;
    // The line of the [totals] caption, given to resolve so that errors in that template name a
    // line.
    int m_totalsLine = 0;
};

// Reads every line before resolving anything, because templates and SQL may name parameters that
// are declared further down the file.
std::shared_ptr<ReportDefinition> Parser::parse()
{
    m_main = std::make_shared<ReportDefinition>();
    m_main->fileName = m_fileName;
    m_cur = m_main.get();
    for (int i = 0; i < m_lines.size(); ++i) {
        const QString &raw = m_lines[i];
        const int line = i + 1;
        // Headers are checked first, so a header ends a data section even though SQL lines are
        // otherwise taken word for word.
        if (sectionHeader(raw, line))
            continue;
        if (m_section == Section::Data) {
            // The '\n' is kept so compileSql can count newlines back to line numbers in the file.
            m_dataSql += raw + QLatin1Char('\n');
            continue;
        }
        const QString t = raw.trimmed();
        // A blank or comment line ends any continuation, so the next indented line is read as a
        // new directive.
        if (t.isEmpty() || t.startsWith(QLatin1Char('#'))) {
            m_lastText = nullptr;
            continue;
        }
        if (m_section == Section::None)
            fail(line, QStringLiteral("text outside a section"));
        // raw[0] exists because the trimmed text is not empty. Example: "text: Total for" followed
        // by "   {?Year}" gives the segments "Total for", " " and {?Year}.
        if (m_lastText && raw[0].isSpace()) {
            // Continuation of a text line.
            TextTemplate more = parseTemplate(t, line);
            auto &segs = m_lastText->text.segments;
            TextTemplate::Segment blank;
            blank.text = QStringLiteral(" ");
            segs.push_back(blank);
            segs += more.segments;
            continue;
        }
        m_lastText = nullptr;
        directive(raw, line);
    }
    // Closes a data section that runs to the end of the file.
    finishData();
    // The main report is resolved first, then each subreport against its own parameters and data
    // sets. All subreports exist by now, so a main band can name one that is declared later in the
    // file.
    resolve(*m_main);
    for (auto &sub : m_main->subreports)
        resolve(*sub);
    return m_main;
}

bool Parser::sectionHeader(const QString &raw, int line)
{
    // A header must be alone on its line, apart from trailing blanks. An optional name follows a
    // space or tab and may not contain ']'.
    static const QRegularExpression re(QStringLiteral(
        "^\\[(report|parameters|data|steps|columns|group|totals|report-header|page-header|page-footer|report-footer|subreport)"
        "(?:[ \\t]+([^\\]]*))?\\][ \\t]*$"));
    const auto m = re.match(raw);
    if (!m.hasMatch()) {
        // A bracketed line at the start of a line outside SQL is a section name we do not know.
        if (m_section != Section::Data && raw.startsWith(QLatin1Char('[')))
            fail(line, QStringLiteral("unknown section '%1'").arg(raw.trimmed()));
        return false;
    }
    // Saves any pending SQL into the report it belongs to, before m_cur can move to a new
    // subreport.
    finishData();
    m_lastText = nullptr;
    m_band = nullptr;
    m_group = nullptr;
    const QString kind = m.captured(1);
    const QString arg = m.captured(2).trimmed();
    // A subreport is being filled whenever m_cur is not the main report.
    const bool inSub = m_cur != m_main.get();
    auto once = [&](const QString &key) {
        if (m_seen.contains(key))
            fail(line, QStringLiteral("section [%1] appears twice").arg(key));
        m_seen.insert(key);
    };
    auto noArg = [&]() {
        if (!arg.isEmpty())
            fail(line, QStringLiteral("section [%1] takes no name").arg(kind));
    };
    auto notInSub = [&]() {
        if (inSub)
            fail(line, QStringLiteral("section [%1] is not allowed in a subreport").arg(kind));
    };
    // A [subreport] header only switches the target report; sections follow it. The font is copied
    // from the main report at this point, so font settings in [report] reach a subreport only when
    // [report] comes before it.
    if (kind == QLatin1String("subreport")) {
        if (!isIdentifier(arg))
            fail(line, QStringLiteral("a subreport needs a name: [subreport Name]"));
        // The duplicate check goes through subreport(), so names that differ only in case collide.
        if (m_main->subreport(arg))
            fail(line, QStringLiteral("subreport '%1' appears twice").arg(arg));
        auto sub = std::make_shared<ReportDefinition>();
        sub->fileName = m_fileName;
        sub->name = arg;
        sub->fontFamily = m_main->fontFamily;
        sub->fontSize = m_main->fontSize;
        // The main report's shared_ptr owns the subreport, so m_cur stays valid while later
        // subreports are appended.
        m_main->subreports.push_back(sub);
        m_cur = sub.get();
        // A subreport starts with a fresh set of seen sections, so it may repeat section kinds
        // that the main report already used.
        m_seen.clear();
        m_section = Section::None;
        return true;
    }
    if (kind == QLatin1String("report")) {
        noArg(); notInSub(); once(kind);
        m_section = Section::Report;
    } else if (kind == QLatin1String("parameters")) {
        noArg(); once(kind);
        m_section = Section::Parameters;
    } else if (kind == QLatin1String("data")) {
        if (!arg.isEmpty() && !isIdentifier(arg))
            fail(line, QStringLiteral("'%1' is not a data set name").arg(arg));
        // Each data set name may appear once per report, compared in lower case; the unnamed
        // detail set uses the key "data ".
        once(QStringLiteral("data ") + arg.toLower());
        m_section = Section::Data;
        m_dataName = arg;
        m_dataSql.clear();
        m_dataLine = line + 1;
    } else if (kind == QLatin1String("steps")) {
        noArg(); notInSub(); once(kind);
        m_section = Section::Steps;
        // A steps line above 0 is how resolve knows that a [steps] section was present.
        m_cur->steps.line = line;
    } else if (kind == QLatin1String("columns")) {
        noArg(); once(kind);
        m_section = Section::Columns;
    } else if (kind == QLatin1String("group")) {
        if (arg.isEmpty())
            fail(line, QStringLiteral("a group needs the field it breaks on: [group Field]"));
        // Groups may repeat, so once() is not called. Lines that follow go into this group's
        // header band.
        m_cur->groups.push_back(Group{});
        m_group = &m_cur->groups.last();
        m_group->field = arg;
        m_group->line = line;
        m_band = &m_group->header;
        m_section = Section::Group;
    } else if (kind == QLatin1String("totals")) {
        noArg(); once(kind);
        // hasTotals lets resolve require [columns] for a report that has totals.
        m_cur->hasTotals = true;
        m_section = Section::Totals;
    } else {
        // Report headers and footers are allowed in subreports, but page headers and footers are
        // not.
        noArg(); once(kind);
        if (kind == QLatin1String("report-header")) {
            m_section = Section::ReportHeader;
            m_band = &m_cur->reportHeader;
        } else if (kind == QLatin1String("report-footer")) {
            m_section = Section::ReportFooter;
            m_band = &m_cur->reportFooter;
        } else if (kind == QLatin1String("page-header")) {
            notInSub();
            m_section = Section::PageHeader;
            m_band = &m_cur->pageHeader;
        } else {
            notInSub();
            m_section = Section::PageFooter;
            m_band = &m_cur->pageFooter;
        }
    }
    return true;
}

// Saves the raw SQL as a single Part. resolve later takes statements.first().sql, clears the list
// and compiles it, once every parameter is known. Calling it outside a data section does nothing.
void Parser::finishData()
{
    if (m_section != Section::Data)
        return;
    m_section = Section::None;
    DataSet set;
    set.name = m_dataName;
    set.line = m_dataLine;
    m_cur->dataSets.push_back(set);
    // The SQL is compiled once the parameter fields are known (they may come later in the file).
    m_cur->dataSets.last().statements.push_back(DataSet::Part{m_dataSql, {}});
}

// Handles one non-blank, non-comment line according to the current section. A continuation line
// never reaches here.
void Parser::directive(const QString &raw, int line)
{
    const QString t = raw.trimmed();
    // A parameter line must be exactly "Name type". The name is unique without regard to case, and
    // the type word is matched in lower case.
    if (m_section == Section::Parameters) {
        bool ok = true;
        const QStringList w = splitWords(t, &ok);
        if (w.size() != 2)
            fail(line, QStringLiteral("a parameter field is written 'Name type'"));
        if (!isIdentifier(w[0]))
            fail(line, QStringLiteral("'%1' is not a field name").arg(w[0]));
        if (m_cur->parameterIndex(w[0]) >= 0)
            fail(line, QStringLiteral("parameter field '%1' appears twice").arg(w[0]));
        static const QHash<QString, FieldType> types{
            {QStringLiteral("text"), FieldType::Text}, {QStringLiteral("number"), FieldType::Number},
            {QStringLiteral("money"), FieldType::Money}, {QStringLiteral("date"), FieldType::Date},
            {QStringLiteral("boolean"), FieldType::Boolean}};
        const auto it = types.find(w[1].toLower());
        if (it == types.end())
            fail(line, QStringLiteral("unknown field type '%1' (text, number, money, date, boolean)").arg(w[1]));
        // The push order fixes each parameter's index, and compileSql records that index as the
        // binding for {?Name}.
        m_cur->parameters.push_back(ParameterField{w[0], *it});
        return;
    }
    // The first word is the field and the default caption. Later words are flags (sum, cut) or
    // key=value options.
    if (m_section == Section::Columns) {
        bool ok = true;
        const QStringList w = splitWords(t, &ok);
        if (!ok)
            fail(line, QStringLiteral("unterminated quotes"));
        Column c;
        c.field = w[0];
        c.caption = w[0];
        c.line = line;
        for (int i = 1; i < w.size(); ++i) {
            const QString &o = w[i];
            // eq > 0 requires a key before '='. A word such as "=5" matches no option and fails as
            // unknown.
            const int eq = int(o.indexOf(QLatin1Char('=')));
            const QString key = eq < 0 ? o : o.left(eq);
            const QString value = eq < 0 ? QString() : o.mid(eq + 1);
            // Flags must have no '=' and valued options must have one. For example, "sum=1" is
            // reported as an unknown column option.
            if (key == QLatin1String("sum") && eq < 0) {
                c.sum = true;
            } else if (key == QLatin1String("once") && eq > 0) {
                if (!isIdentifier(value))
                    fail(line, QStringLiteral("'%1' is not a field name").arg(value));
                c.once = value;
            } else if (key == QLatin1String("cut") && eq < 0) {
                c.cut = true;
            } else if (key == QLatin1String("width") && eq > 0) {
                bool num = false;
                c.width = value.toDouble(&num);
                if (!num || c.width <= 0)
                    fail(line, QStringLiteral("width must be a number of millimetres above 0"));
            } else if (key == QLatin1String("align") && eq > 0) {
                if (value == QLatin1String("left")) c.alignment = Qt::AlignLeft;
                else if (value == QLatin1String("center")) c.alignment = Qt::AlignHCenter;
                else if (value == QLatin1String("right")) c.alignment = Qt::AlignRight;
                else fail(line, QStringLiteral("align is left, center or right"));
            } else if (key == QLatin1String("format") && eq > 0) {
                c.format = value;
            } else if (key == QLatin1String("caption") && eq > 0) {
                c.caption = value;
            } else {
                fail(line, QStringLiteral("unknown column option '%1'").arg(o));
            }
        }
        // once is only meaningful together with sum.
        if (!c.once.isEmpty() && !c.sum)
            fail(line, QStringLiteral("once names what a sum counts once: the column needs sum too"));
        m_cur->columns.push_back(c);
        return;
    }
    // keyword [options][: content]
    const int colon = int(t.indexOf(QLatin1Char(':')));
    // Only the first colon splits the line, so the content may hold colons. "text bold: At:
    // {#PrintDate}" gives the keyword text, the option bold and the content "At: {#PrintDate}".
    const QString head = colon < 0 ? t : t.left(colon);
    const QString content = colon < 0 ? QString() : t.mid(colon + 1).trimmed();
    bool ok = true;
    QStringList words = splitWords(head, &ok);
    if (words.isEmpty() || !ok)
        fail(line, QStringLiteral("malformed line"));
    const QString keyword = words.takeFirst();
    // Report settings take no options and need the 'key: value' form.
    if (m_section == Section::Report) {
        if (!words.isEmpty() || colon < 0)
            fail(line, QStringLiteral("a report setting is written 'key: value'"));
        reportKey(keyword, content, line);
        return;
    }
    if (m_section == Section::Steps) {
        if (colon < 0 || !words.isEmpty())
            fail(line, QStringLiteral("a step setting is written 'days: StartField EndField', 'keys: ...', 'order: Field [desc], ...' or 'gather: #Name'"));
        ReadSteps &steps = m_cur->steps;
        if (keyword == QLatin1String("days") || keyword == QLatin1String("keys")) {
            const bool days = keyword == QLatin1String("days");
            QStringList fields = content.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (!days) {
                // keys: FirstField LastField by N of <statement listing the keys in order>
                static const QRegularExpression re(QStringLiteral("^(\\S+)\\s+(\\S+)\\s+by\\s+([0-9]+)\\s+of\\s+(.+)$"));
                const auto m = re.match(content);
                // Example: "keys: From To by 50 of select Id from Wards order by Id" gives
                // startName From, endName To, keyRows 50 and keySql "select Id from Wards order by
                // Id".
                if (!m.hasMatch() || m.captured(3).toInt() <= 0)
                    fail(line, QStringLiteral("'keys' is written 'FirstField LastField by N of statement'"));
                fields = {m.captured(1), m.captured(2)};
                steps.keyRows = m.captured(3).toInt();
                steps.keySql = m.captured(4);
            } else if (fields.size() != 2) {
                fail(line, QStringLiteral("'days' names the period's first and last date fields"));
            }
            if (!days) {
                // Two values of the steps' own, named as the statement takes them: not parameter fields.
                for (const QString &f : fields)
                    if (!isIdentifier(f) || m_cur->parameterIndex(f) >= 0)
                        fail(line, QStringLiteral("'%1' is no name of a step's key, or names a parameter field").arg(f));
                steps.startName = fields[0];
                steps.endName = fields[1];
                steps.startField = 0;  // placed past the parameter fields once they are all read
                steps.endField = 0;
            } else {
                // 'days' takes two Date parameter fields that are already declared, so
                // [parameters] must come before [steps]. Their indexes become startField and
                // endField.
                int *target[2] = {&steps.startField, &steps.endField};
                for (int k = 0; k < 2; ++k) {
                    const int index = m_cur->parameterIndex(fields[k]);
                    if (index < 0 || m_cur->parameters[index].type != FieldType::Date)
                        fail(line, QStringLiteral("'%1' is no date parameter field").arg(fields[k]));
                    *target[k] = index;
                }
            }
        } else if (keyword == QLatin1String("order")) {
            // Example: "order: Ward, Admitted desc" gives the keys {Ward, ascending} and
            // {Admitted, descending}. asc and desc match without regard to case.
            for (const QString &item : content.split(QLatin1Char(','))) {
                const QStringList w = item.split(QLatin1Char(' '), Qt::SkipEmptyParts);
                if (w.isEmpty() || w.size() > 2 || !isIdentifier(w[0]) || (w.size() == 2 && w[1].compare(QLatin1String("desc"), Qt::CaseInsensitive) != 0
                                                                         && w[1].compare(QLatin1String("asc"), Qt::CaseInsensitive) != 0))
                    fail(line, QStringLiteral("'order' lists result columns, each with 'desc' when it runs down"));
                steps.order.push_back(ReadSteps::Key{w[0], w.size() == 2 && w[1].compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0});
            }
        } else if (keyword == QLatin1String("gather")) {
            // The name must be '#' followed by an identifier, for example "#Rows".
            const QString name = content.trimmed();
            if (!name.startsWith(QLatin1Char('#')) || !isIdentifier(name.mid(1)))
                fail(line, QStringLiteral("'gather' names a temporary table: 'gather: #Name'"));
            steps.gather = name;
        } else {
            fail(line, QStringLiteral("unknown line in [steps] (only 'days:', 'keys:', 'order:' and 'gather:')"));
        }
        return;
    }
    if (m_section == Section::Totals) {
        if (keyword != QLatin1String("caption") || !words.isEmpty() || colon < 0)
            fail(line, QStringLiteral("unknown line in [totals] (only 'caption: text')"));
        // Only 'caption: text' is read here; a second caption line replaces the first.
        m_cur->totalsCaption = parseTemplate(content, line);
        m_totalsLine = line;
        return;
    }
    if (m_section == Section::Group) {
        // Only subtotal and tree are group-specific. Any other keyword inside a group falls
        // through to the group's header band.
        if (keyword == QLatin1String("subtotal") || keyword == QLatin1String("tree")) {
            if (!words.isEmpty() || colon < 0)
                fail(line, QStringLiteral("written '%1: text'").arg(keyword));
            if (keyword == QLatin1String("subtotal")) {
                m_group->hasSubtotal = true;
                m_group->subtotal = parseTemplate(content, line);
            } else {
                m_group->treeLabel = parseTemplate(content, line);
            }
            return;
        }
    }
    // Every section that reaches this line set m_band in sectionHeader: a report or page header or
    // footer, or a group header.
    bandDirective(*m_band, m_section == Section::Group, keyword, words, colon >= 0, content, line);
}

// Keys match case-sensitively. The page size matches in any case, but the orientation word does
// not.
void Parser::reportKey(const QString &key, const QString &value, int line)
{
    ReportDefinition &d = *m_cur;
    if (key == QLatin1String("title")) {
        d.title = value;
    } else if (key == QLatin1String("page")) {
        const QStringList w = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (w.isEmpty() || w.size() > 2)
            fail(line, QStringLiteral("page is written 'page: Letter portrait'"));
        const QString size = w[0].toLower();
        if (size == QLatin1String("letter")) d.pageSize = QPageSize(QPageSize::Letter);
        else if (size == QLatin1String("legal")) d.pageSize = QPageSize(QPageSize::Legal);
        else if (size == QLatin1String("a4")) d.pageSize = QPageSize(QPageSize::A4);
        else if (size == QLatin1String("a5")) d.pageSize = QPageSize(QPageSize::A5);
        else if (size == QLatin1String("folio"))  // long bond paper, 8.5 x 13 in
            d.pageSize = QPageSize(QSizeF(8.5, 13), QPageSize::Inch, QStringLiteral("Folio 8.5x13"));
        else fail(line, QStringLiteral("unknown page size '%1' (Letter, Legal, Folio, A4, A5)").arg(w[0]));
        if (w.size() == 2) {
            if (w[1] == QLatin1String("portrait")) d.orientation = QPageLayout::Portrait;
            else if (w[1] == QLatin1String("landscape")) d.orientation = QPageLayout::Landscape;
            else fail(line, QStringLiteral("orientation is portrait or landscape"));
        }
    } else if (key == QLatin1String("margins")) {
        const QStringList w = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // All four figures must be present and non-negative, in the order left, top, right,
        // bottom; for example "margins: 20 15 20 15".
        double m[4];
        bool ok = w.size() == 4;
        for (int i = 0; ok && i < 4; ++i) {
            m[i] = w[i].toDouble(&ok);
            ok = ok && m[i] >= 0;
        }
        if (!ok)
            fail(line, QStringLiteral("margins are four millimetre figures: left top right bottom"));
        d.margins = QMarginsF(m[0], m[1], m[2], m[3]);
    } else if (key == QLatin1String("font")) {
        if (value.isEmpty())
            fail(line, QStringLiteral("font needs a family name"));
        d.fontFamily = value;
    } else if (key == QLatin1String("font-size")) {
        bool ok = false;
        d.fontSize = value.toDouble(&ok);
        if (!ok || d.fontSize < 4 || d.fontSize > 72)
            fail(line, QStringLiteral("font-size is a number of points from 4 to 72"));
    } else {
        fail(line, QStringLiteral("unknown report setting '%1'").arg(key));
    }
}

// Options are read first, whatever the keyword, and then the keyword decides the content rules.
// The line is appended to the given band.
void Parser::bandDirective(Band &band, bool inGroup, const QString &keyword, const QStringList &options,
                           bool hasContent, const QString &content, int line)
{
    BandLine b;
    b.line = line;
    for (const QString &o : options) {
        if (o == QLatin1String("bold")) b.style.bold = true;
        else if (o == QLatin1String("italic")) b.style.italic = true;
        else if (o == QLatin1String("left")) b.alignment = Qt::AlignLeft;
        else if (o == QLatin1String("center")) b.alignment = Qt::AlignHCenter;
        else if (o == QLatin1String("right")) b.alignment = Qt::AlignRight;
        else if (o == QLatin1String("opened") && keyword == QLatin1String("subreport")) b.onlyWhenOpened = true;
        else if (o.startsWith(QLatin1String("size="))) {
            bool ok = false;
            b.style.size = o.mid(5).toDouble(&ok);
            if (!ok || b.style.size < 4 || b.style.size > 72)
                fail(line, QStringLiteral("size is a number of points from 4 to 72"));
        } else {
            fail(line, QStringLiteral("unknown option '%1'").arg(o));
        }
    }
    // need says whether the keyword requires ': content'. A mismatch either way is an error.
    auto needContent = [&](bool need) {
        if (need != hasContent)
            fail(line, need ? QStringLiteral("'%1' is written '%1: ...'").arg(keyword)
                            : QStringLiteral("'%1' takes no text").arg(keyword));
    };
    auto noOptions = [&]() {
        if (!options.isEmpty())
            fail(line, QStringLiteral("'%1' takes no options").arg(keyword));
    };
    if (keyword == QLatin1String("text")) {
        needContent(true);
        b.kind = BandLine::Kind::Text;
        b.text = parseTemplate(content, line);
    } else if (keyword == QLatin1String("row")) {
        needContent(true);
        b.kind = BandLine::Kind::Row;
        // Three parts separated by '|'; "\|" is a bar in the text.
        QStringList parts{QString()};
        // Example: "row: {#Page} | A \| B | {#PrintDate}" splits into "{#Page}", "A | B" and
        // "{#PrintDate}".
        for (int i = 0; i < content.size(); ++i) {
            if (content[i] == QLatin1Char('\\') && i + 1 < content.size() && content[i + 1] == QLatin1Char('|')) {
                parts.last() += QLatin1Char('|');
                ++i;
            } else if (content[i] == QLatin1Char('|')) {
                parts << QString();
            } else {
                parts.last() += content[i];
            }
        }
        if (parts.size() != 3)
            fail(line, QStringLiteral("a row has three parts: 'row: left | center | right'"));
        b.left = parseTemplate(parts[0].trimmed(), line);
        b.center = parseTemplate(parts[1].trimmed(), line);
        b.right = parseTemplate(parts[2].trimmed(), line);
    } else if (keyword == QLatin1String("rule") || keyword == QLatin1String("double-rule")) {
        needContent(false);
        noOptions();
        b.kind = keyword == QLatin1String("rule") ? BandLine::Kind::Rule : BandLine::Kind::DoubleRule;
    } else if (keyword == QLatin1String("space")) {
        needContent(true);
        noOptions();
        bool ok = false;
        b.kind = BandLine::Kind::Space;
        b.space = content.toDouble(&ok);
        if (!ok || b.space < 0 || b.space > 200)
            fail(line, QStringLiteral("space is a number of millimetres"));
    } else if (keyword == QLatin1String("subreport")) {
        needContent(true);
        // 'opened' is the only option allowed. onlyWhenOpened shows whether it was given, so one
        // option is accepted only in that case.
        if (options.size() > (b.onlyWhenOpened ? 1 : 0))
            fail(line, QStringLiteral("'subreport' takes one option: opened"));
        // This rejects subreports in groups and in subreports. resolveBand rejects them in the
        // main page header and footer.
        if (m_cur != m_main.get() || inGroup)
            fail(line, QStringLiteral("a subreport is placed only in the main report's header or footer"));
        b.kind = BandLine::Kind::Subreport;
        b.subreport = content;
    } else {
        fail(line, QStringLiteral("unknown line '%1' (text, row, rule, double-rule, space, subreport%2)")
                       .arg(keyword, inGroup ? QStringLiteral(", subtotal, tree") : QString()));
    }
    // The line is added before m_lastText is set, so a continuation extends the stored line rather
    // than the local copy.
    band.push_back(b);
    if (b.kind == BandLine::Kind::Text)
        m_lastText = &band.last();
}

// Splits text into literal segments and references. "{{" and "}}" stand for the characters
// themselves. A reference is ?Name for a parameter, #Name for a report value, Set.Column for a
// named data set, or Column otherwise. An optional ":format" follows the first colon; for example,
// "{Amount:0.00}" gives Column Amount with format "0.00".
TextTemplate Parser::parseTemplate(const QString &text, int line)
{
    TextTemplate t;
    QString literal;
    auto flush = [&]() {
        if (!literal.isEmpty()) {
            TextTemplate::Segment s;
            s.text = literal;
            t.segments.push_back(s);
            literal.clear();
        }
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('}')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('}')) {
                literal += c;
                ++i;
                continue;
            }
            fail(line, QStringLiteral("a '}' without its '{' (write '}}' for the character)"));
        }
        if (c != QLatin1Char('{')) {
            literal += c;
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == QLatin1Char('{')) {
            literal += c;
            ++i;
            continue;
        }
        // A reference ends at the next '}', so references do not nest.
        const int end = int(text.indexOf(QLatin1Char('}'), i + 1));
        if (end < 0)
            fail(line, QStringLiteral("a '{' without its '}' (write '{{' for the character)"));
        QString ref = text.mid(i + 1, end - i - 1);
        i = end;
        // The literal is flushed first so segments stay in the order of the text.
        flush();
        TextTemplate::Segment s;
        const int colon = int(ref.indexOf(QLatin1Char(':')));
        if (colon >= 0) {
            // The format is taken before trimming and is kept as written, spaces included.
            s.format = ref.mid(colon + 1);
            ref = ref.left(colon);
        }
        ref = ref.trimmed();
        if (ref.startsWith(QLatin1Char('?'))) {
            s.kind = TextTemplate::Segment::Kind::Parameter;
            s.text = ref.mid(1);
        } else if (ref.startsWith(QLatin1Char('#'))) {
            s.kind = TextTemplate::Segment::Kind::Special;
            s.text = ref.mid(1);
            static const QHash<QString, TextTemplate::Special> specials{
                {QStringLiteral("hospitalname"), TextTemplate::Special::HospitalName},
                {QStringLiteral("hospitaladdress"), TextTemplate::Special::HospitalAddress},
                {QStringLiteral("page"), TextTemplate::Special::Page},
                {QStringLiteral("pages"), TextTemplate::Special::Pages},
                {QStringLiteral("printdate"), TextTemplate::Special::PrintDate}};
            // Report values match in any case; index stores the Special value that usesPageCount
            // checks.
            const auto it = specials.find(s.text.toLower());
            if (it == specials.end())
                fail(line, QStringLiteral("unknown report value '{#%1}' (HospitalName, HospitalAddress, Page, Pages, PrintDate)")
                               .arg(s.text));
            s.index = int(*it);
        } else if (ref.contains(QLatin1Char('.'))) {
            s.kind = TextTemplate::Segment::Kind::DataSetColumn;
            const int dot = int(ref.indexOf(QLatin1Char('.')));
            // The part before the first dot names the set, and the rest names the column.
            s.dataSet = ref.left(dot).trimmed();
            s.text = ref.mid(dot + 1).trimmed();
        } else {
            s.kind = TextTemplate::Segment::Kind::Column;
            s.text = ref;
        }
        // Checked after the prefix is removed, so "{?}" and "{#}" fail here too.
        if (s.text.isEmpty())
            fail(line, QStringLiteral("an empty field reference '{}'"));
        t.segments.push_back(s);
    }
    flush();
    return t;
}

// Only parameter and data set references are bound here, against the given report. Column
// references and report values are not checked. Errors use the line of the template's band line or
// group.
void Parser::resolveTemplate(ReportDefinition &def, TextTemplate &t, int line)
{
    for (auto &s : t.segments) {
        using K = TextTemplate::Segment::Kind;
        if (s.kind == K::Parameter) {
            s.index = def.parameterIndex(s.text);
            if (s.index < 0)
                fail(line, QStringLiteral("'{?%1}' names no parameter field of %2").arg(s.text, def.displayName()));
        } else if (s.kind == K::DataSetColumn) {
            s.index = def.dataSetIndex(s.dataSet);
            // An empty set name is rejected on its own. Without that check, "{.X}" would find the
            // unnamed detail set.
            if (s.index < 0 || s.dataSet.isEmpty())
                fail(line, QStringLiteral("'{%1.%2}' names no data set of %3").arg(s.dataSet, s.text, def.displayName()));
        }
    }
}

// All four templates of every line are resolved; those the line's kind does not use are empty. A
// subreport name is replaced by the subreport's own name, so "footer.rpt" is stored as "Footer".
void Parser::resolveBand(ReportDefinition &def, Band &band, bool mayPlaceSubreports)
{
    for (BandLine &b : band) {
        resolveTemplate(def, b.text, b.line);
        resolveTemplate(def, b.left, b.line);
        resolveTemplate(def, b.center, b.line);
        resolveTemplate(def, b.right, b.line);
        if (b.kind == BandLine::Kind::Subreport) {
            // Page headers, page footers and group headers pass false here, so a subreport line
            // fails in any of them.
            if (!mayPlaceSubreports)
                fail(b.line, QStringLiteral("a subreport is placed only in the report header or footer"));
            const ReportDefinition *sub = m_main->subreport(b.subreport);
            if (!sub)
                fail(b.line, QStringLiteral("there is no [subreport %1] in this file").arg(b.subreport));
            b.subreport = sub->name;
        }
    }
}

// Order matters here. Templates and structural checks come first. Step key positions are set
// before compileSql, which binds {?From} to them. Sorting puts the detail set first before the
// gather check reads dataSets.first().
void Parser::resolve(ReportDefinition &def)
{
    const bool main = &def == m_main.get();
    resolveBand(def, def.reportHeader, main);
    resolveBand(def, def.reportFooter, main);
    resolveBand(def, def.pageHeader, false);
    resolveBand(def, def.pageFooter, false);
    for (Group &g : def.groups) {
        resolveBand(def, g.header, false);
        resolveTemplate(def, g.subtotal, g.line);
        resolveTemplate(def, g.treeLabel, g.line);
    }
    resolveTemplate(def, def.totalsCaption, m_totalsLine);
    const bool hasDetail = def.dataSetIndex(QString()) >= 0;
    // The error names the first column line or, when there are no columns, the first group line.
    if (!hasDetail && (!def.columns.isEmpty() || !def.groups.isEmpty()))
        fail(def.columns.isEmpty() ? def.groups.first().line : def.columns.first().line,
             QStringLiteral("columns and groups need a [data] section in %1").arg(def.displayName()));
    if (def.steps.keyRows > 0) {
        // Example: with three parameters, the step keys bind at 3 and 4, just past the last
        // parameter.
        def.steps.startField = int(def.parameters.size());
        def.steps.endField = def.steps.startField + 1;
    }
    // [steps] needs 'days' or 'keys', exactly one of 'order' and 'gather' (the == holds when both
    // or neither are present), and detail data.
    if (def.steps.line > 0 && (!def.steps.isSet() || def.steps.order.isEmpty() == def.steps.gather.isEmpty() || !hasDetail))
        fail(def.steps.line, QStringLiteral("[steps] needs 'days:' or 'keys:', 'order:' or 'gather:' (one of the two) and a [data] section in %1")
                                 .arg(def.displayName()));
    if (def.hasTotals && def.columns.isEmpty())
        fail(0, QStringLiteral("[totals] needs [columns] in %1").arg(def.displayName()));
    // The detail data first.
    std::stable_sort(def.dataSets.begin(), def.dataSets.end(),
                     [](const DataSet &a, const DataSet &b) { return a.name.isEmpty() && !b.name.isEmpty(); });
    for (DataSet &set : def.dataSets) {
        // The SQL is copied before the clear, since first() refers into the list that is about to
        // be emptied.
        const QString sql = set.statements.first().sql;
        set.statements.clear();
        compileSql(def, set, sql);
    }
    if (def.steps.keyRows > 0) {
        // The key statement is compiled as a set named "#keys". Its name is not empty, so step
        // keys are not bound in it; only parameter fields are.
        DataSet keys;
        keys.name = QStringLiteral("#keys");
        keys.line = def.steps.line;
        compileSql(def, keys, def.steps.keySql);
        if (keys.statements.size() != 1)
            fail(def.steps.line, QStringLiteral("'keys' lists them by one statement in %1").arg(def.displayName()));
        def.steps.keys = keys.statements.first();
    }
    if (def.steps.gathers()) {
        // The steps are the detail's statements that insert into the gathered table; the last reads it.
        QVector<DataSet::Part> &parts = def.dataSets.first().statements;
        int stepped = 0;
        for (DataSet::Part &part : parts) {
            QStringList words;
            // Gathers the first three tokens that are not space or comments, compared
            // case-insensitively. For example, "insert into #Rows select ..." with 'gather: #Rows'
            // marks the part as stepped.
            for (const db::SqlToken &tk : db::tokenize(part.sql)) {
                if (tk.type == db::SqlToken::Type::Space || tk.type == db::SqlToken::Type::Comment)
                    continue;
                words << tk.view(part.sql).toString();
                if (words.size() == 3)
                    break;
            }
            part.stepped = words.size() == 3 && words[0].compare(QLatin1String("insert"), Qt::CaseInsensitive) == 0
                           && words[1].compare(QLatin1String("into"), Qt::CaseInsensitive) == 0
                           && words[2].compare(def.steps.gather, Qt::CaseInsensitive) == 0;
            stepped += part.stepped ? 1 : 0;
            // Made by a statement with a bound value, the server would keep the table for that one
            // call only (a call with values runs as a procedure of its own).
            if (words.size() == 3 && words[0].compare(QLatin1String("create"), Qt::CaseInsensitive) == 0
                && words[1].compare(QLatin1String("table"), Qt::CaseInsensitive) == 0
                && words[2].compare(def.steps.gather, Qt::CaseInsensitive) == 0 && !part.bindings.isEmpty())
                fail(def.steps.line, QStringLiteral("the statement that creates %1 takes no value in %2").arg(def.steps.gather, def.displayName()));
        }
        // At least one statement must insert into the table, and the last statement, which reads
        // it, must not.
        if (stepped == 0 || parts.last().stepped)
            fail(def.steps.line, QStringLiteral("'gather: %1' needs statements 'insert into %1 ...' before the last statement of the data in %2")
                                     .arg(def.steps.gather, def.displayName()));
    }
}

// Splits the data text into statements at ';' and turns each {?Field} into a bound '?'. Quoted
// texts, bracketed names and comments are left as they are.
void Parser::compileSql(ReportDefinition &def, DataSet &set, const QString &sql)
{
    // Tokens come from the same lexer used for the gather check, so quotes and comments are
    // recognised the same way in both.
    const QVector<db::SqlToken> tokens = db::tokenize(sql);
    DataSet::Part part;
    // set.line is the first SQL line. Example: an offset on the third line of the SQL gives
    // set.line + 2.
    auto lineAt = [&](int offset) { return set.line + int(sql.left(offset).count(QLatin1Char('\n'))); };
    // Keeps the part only if it holds something other than space and comments. The part is reset
    // either way, so a trailing ';' or a comment after the last ';' adds no statement.
    auto endPart = [&]() {
        bool blank = true;
        for (QChar c : part.sql)
            if (!c.isSpace()) { blank = false; break; }
        // A part with nothing but comments is no statement either.
        if (!blank) {
            bool onlyComments = true;
            for (const auto &tk : db::tokenize(part.sql))
                if (tk.type != db::SqlToken::Type::Space && tk.type != db::SqlToken::Type::Comment) {
                    onlyComments = false;
                    break;
                }
            if (!onlyComments)
                set.statements.push_back(part);
        }
        part = DataSet::Part{};
    };
    int i = 0;
    while (i < tokens.size()) {
        const db::SqlToken &tk = tokens[i];
        using T = db::SqlToken::Type;
        if (tk.unterminated)
            fail(lineAt(tk.begin), QStringLiteral("unterminated quote or comment in the data of %1").arg(def.displayName()));
        // Quoted text, quoted and bracketed names, comments and space are copied whole, so a ';'
        // or '{' inside them neither splits statements nor starts a reference.
        if (tk.type == T::String || tk.type == T::QuotedName || tk.type == T::BracketName || tk.type == T::Comment
            || tk.type == T::Space) {
            part.sql += tk.view(sql);
            ++i;
            continue;
        }
        const QStringView v = tk.view(sql);
        if (v == QLatin1String(";")) {
            endPart();
            ++i;
            continue;
        }
        // A reference may span several tokens; the scan stops at the first token that closes it,
        // or at quoted text or a comment, which counts as not closed.
        if (v.startsWith(QLatin1Char('{'))) {
            // {?Name}: everything up to the next '}' outside quotes.
            int j = i;
            QString ref;
            bool closed = false;
            for (; j < tokens.size(); ++j) {
                const db::SqlToken &t2 = tokens[j];
                if (t2.type == T::String || t2.type == T::Comment || t2.type == T::QuotedName || t2.type == T::BracketName)
                    break;
                ref += t2.view(sql);
                if (ref.contains(QLatin1Char('}'))) {
                    closed = true;
                    break;
                }
            }
            const int close = int(ref.indexOf(QLatin1Char('}')));
            // The '}' must end the gathered text exactly. "{?A}x" arriving as one token fails, as
            // does "{A}" without the '?'.
            if (!closed || !ref.startsWith(QLatin1String("{?")) || close != ref.size() - 1)
                fail(lineAt(tk.begin), QStringLiteral("in the data of %1 a value is written {?Field}").arg(def.displayName()));
            const QString name = ref.mid(2, close - 2).trimmed();
            int index = def.parameterIndex(name);
            // A step's key, past the parameter fields.
            if (index < 0 && def.steps.keyRows > 0 && set.name.isEmpty())
                index = name.compare(def.steps.startName, Qt::CaseInsensitive) == 0 ? def.steps.startField
                        : name.compare(def.steps.endName, Qt::CaseInsensitive) == 0 ? def.steps.endField : -1;
            if (index < 0)
                fail(lineAt(tk.begin), QStringLiteral("'{?%1}' names no parameter field of %2").arg(name, def.displayName()));
            // Each reference becomes one '?', and bindings keeps the parameter indexes in '?'
            // order. Example: "d >= {?From} and d < {?To}" with From at 0 and To at 1 gives "d >=
            // ? and d < ?" and bindings [0, 1].
            part.sql += QLatin1Char('?');
            part.bindings.push_back(index);
            // j is the token that held the '}', so scanning resumes just after the reference.
            i = j + 1;
            continue;
        }
        // A '?' written directly would have no binding, so it is refused.
        if (tk.type == T::Placeholder || v.startsWith(QLatin1Char('?')))
            fail(lineAt(tk.begin), QStringLiteral("a bare '?' in the data of %1: values are written {?Field}").arg(def.displayName()));
        part.sql += v;
        ++i;
    }
    endPart();
    // set.line - 1 is the data section's header line.
    if (set.statements.isEmpty())
        fail(set.line - 1, QStringLiteral("the data section of %1 holds no statement").arg(def.displayName()));
}

} // namespace

// fileName appears only in messages and in the fileName stored on each definition; no file is read
// here.
std::shared_ptr<ReportDefinition> parseDefinition(const QString &text, const QString &fileName)
{
    Parser p(text, fileName);
    return p.parse();
}

namespace {

// Reads the whole file and checks that it looks like a definition before parsing, using only the
// base file name in messages.
std::shared_ptr<ReportDefinition> readDefinition(const QString &path)
{
    QFile f(path);
    const QString name = QFileInfo(path).fileName();
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("The report file '%1' cannot be read: %2").arg(name, f.errorString()));
    const QByteArray bytes = f.readAll();
    // A definition is UTF-8 text whose first line (after blanks and comments) opens a section; for
    // any other file, say so without showing what it holds.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    // Invalid UTF-8 or a NUL byte marks the file as not a definition.
    bool definition = !utf8.hasError() && !bytes.contains('\0');
    if (definition) {
        // Only the first line that is neither blank nor a comment is checked. A file of nothing
        // but blanks and comments passes and parses as an empty report.
        for (const QStringView line : QStringView(text).split(u'\n')) {
            const QStringView t = line.trimmed();
            if (t.isEmpty() || t.startsWith(u'#'))
                continue;
            definition = t.startsWith(u'[') && t.endsWith(u']');
            break;
        }
    }
    if (!definition)
        throw ReportError(QStringLiteral("The file '%1' is not a report definition.").arg(name));
    return parseDefinition(text, name);
}

// One cache entry: the stamp the file had when it was parsed, and the shared, read-only result.
struct KeptDefinition {
    FileStamp stamp;
    std::shared_ptr<const ReportDefinition> definition;
};

} // namespace

// Returns the cached definition when the file stamp matches, and otherwise reads and parses the
// file and caches the result. Errors from reading or parsing propagate as ReportError.
std::shared_ptr<const ReportDefinition> loadDefinition(const QString &path, FileStamp stamp)
{
    static QMutex mutex;
    static QHash<QString, KeptDefinition> kept;
    // A caller may pass an unknown stamp; the file's current stamp is then taken here.
    if (!stamp.known())
        stamp = fileStamp(path);
    // Kept under whole paths. A print names its report by the report folder's whole path: the path
    // as given is looked up first, and made whole only when it is not kept so.
    QString key = path;
    {
        QMutexLocker lock(&mutex);
        auto it = kept.constFind(path);
        // Only a relative path that missed is retried under its absolute form, and that form also
        // becomes the key for a new entry.
        if (it == kept.cend() && !QDir::isAbsolutePath(path)) {
            key = QFileInfo(path).absoluteFilePath();
            it = kept.constFind(key);
        }
        // A hit needs an equal, known stamp. A changed file, or one whose stamp cannot be known,
        // is parsed again.
        if (it != kept.cend() && it->stamp == stamp && stamp.known())
            return it->definition;
    }
    // A file that cannot be read or parsed is not kept: the next print reports it again.
    std::shared_ptr<const ReportDefinition> definition = readDefinition(path);
    QMutexLocker lock(&mutex);
    kept.insert(key, KeptDefinition{stamp, definition});
    return definition;
}

} // namespace reportengine
