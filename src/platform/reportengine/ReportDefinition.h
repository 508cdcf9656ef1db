#pragma once

#include "ReportsFolder.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QVector>

#include <memory>

namespace reportengine {

enum class FieldType { Text, Number, Money, Date, Boolean };
QString fieldTypeName(FieldType type);

// A text with field references, split once when the file is read.
struct TextTemplate {
    enum class Special { HospitalName, HospitalAddress, Page, Pages, PrintDate };
    struct Segment {
        enum class Kind { Literal, Parameter, Column, DataSetColumn, Special };
        Kind kind = Kind::Literal;
        QString text;     // the literal, or the column name
        QString dataSet;  // DataSetColumn: the named data set
        QString format;   // empty: the value's own default
        int index = -1;   // Parameter: field position; DataSetColumn: data set position; Special: the Special
    };
    QVector<Segment> segments;

    bool isEmpty() const { return segments.isEmpty(); }
    bool usesPageCount() const;
};

struct TextStyle {
    bool bold = false;
    bool italic = false;
    double size = 0;  // points; 0 is the report's font size
};

struct ParameterField {
    QString name;
    FieldType type = FieldType::Text;
};

// One or more statements separated by ';'; all run in order and the last one gives the rows.
// Each parameter reference became a '?' whose value is the field at the bound position.
struct DataSet {
    struct Part {
        QString sql;
        QVector<int> bindings;  // parameter field position of each '?', in order
        bool stepped = false;   // writes the steps' gathered table: runs once per step
    };
    QString name;  // empty: the detail data
    QVector<Part> statements;
    int line = 0;
};

// The detail rows read in steps, each its own statement (on the embedded files each a read of its
// own, so that another station's save waits for one step's read, not the whole): the detail's last
// statement runs once per day of the period between two date fields (`days`), or once per range of
// `keyRows` keys that `keySql` lists in order (`keys`; it may name parameter fields), the range's first key and the next
// range's first in two fields (none for the first range's first and the last range's next); the steps' rows are merged in `order`, the statement's own ORDER BY written as its result
// columns, an earlier step first among rows equal in it. Or, for rows that a step cannot give whole
// (a summary's groups span the period), the detail's statements that insert into the temporary table
// `gather` run once per step and the last statement reads that table once, after the last step.
struct ReadSteps {
    struct Key {
        QString field;
        bool descending = false;
    };
    int startField = -1;  // -1: the rows are read whole
    int endField = -1;
    int keyRows = 0;      // 0: by days
    QString keySql;
    DataSet::Part keys;  // keySql compiled: the parameter fields it names bound
    QString startName, endName;  // by keys: the values' names, which take the positions past the parameter fields
    QVector<Key> order;
    QString gather;  // '#Name'; empty: the last statement is stepped and merged in `order`
    int line = 0;
    bool isSet() const { return startField >= 0; }
    bool gathers() const { return isSet() && !gather.isEmpty(); }
};

struct Column {
    QString field;
    QString caption;
    double width = 25;  // millimetres
    Qt::Alignment alignment = Qt::AlignLeft;
    QString format;
    bool sum = false;
    QString once;      // with sum: the field whose each value counts once in a subtotal or total
    bool cut = false;  // a text too long for the column ends in "…" instead of growing its row
    int line = 0;
};

struct BandLine {
    enum class Kind { Text, Row, Rule, DoubleRule, Space, Subreport };
    Kind kind = Kind::Text;
    TextStyle style;
    Qt::Alignment alignment = Qt::AlignLeft;
    TextTemplate text;                 // Text
    TextTemplate left, center, right;  // Row
    double space = 0;                  // Space, millimetres
    QString subreport;                 // Subreport
    bool onlyWhenOpened = false;       // Subreport: marked as one some callers leave off (none prints unopened)
    int line = 0;
};
using Band = QVector<BandLine>;

struct Group {
    QString field;
    Band header;
    bool hasSubtotal = false;
    TextTemplate subtotal;   // caption of the subtotal row
    TextTemplate treeLabel;  // empty: the field's value
    int line = 0;
};

struct ReportDefinition {
    QString fileName;  // as found on disk, for messages
    QString name;      // a subreport's name; empty for the main report
    QString title;
    QPageSize pageSize{QPageSize::Letter};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{12.7, 12.7, 12.7, 12.7};  // millimetres
    QString fontFamily = QStringLiteral("DejaVu Sans");
    double fontSize = 9;

    QVector<ParameterField> parameters;
    QVector<DataSet> dataSets;
    ReadSteps steps;
    QVector<Column> columns;
    QVector<Group> groups;
    bool hasTotals = false;
    TextTemplate totalsCaption;
    Band reportHeader, pageHeader, pageFooter, reportFooter;
    QVector<std::shared_ptr<ReportDefinition>> subreports;

    int parameterIndex(const QString &name) const;  // -1 when absent
    int dataSetIndex(const QString &name) const;    // "" is the detail data
    const ReportDefinition *subreport(const QString &name) const;
    // "SOA.rpt" or "SOA.rpt, subreport 'HospitalBill'", for messages.
    QString displayName() const;
};

// Reads a definition; a malformed one throws ReportError naming the file and line.
std::shared_ptr<ReportDefinition> parseDefinition(const QString &text, const QString &fileName);
// The file's definition, parsed once and kept while the file's time and size stay as they were;
// stamp is the file's time and size when already looked at (an unknown one is looked at here).
std::shared_ptr<const ReportDefinition> loadDefinition(const QString &path, FileStamp stamp = {});

} // namespace reportengine
