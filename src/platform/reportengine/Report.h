#pragma once

#include "ReportDefinition.h"

#include "platform/db/Money.h"
#include "platform/db/Recordset.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVector>

#include <functional>
#include <memory>

namespace db { class Connection; }

namespace reportengine {

// Where a template takes its values from.
struct ValueScope {
    const ReportDefinition *definition = nullptr;
    const QVector<QVariant> *parameters = nullptr;
    const db::Recordset *rows = nullptr;  // the detail data, or null
    int row = -1;                         // -1: no current row
    const QVector<db::Recordset> *dataSets = nullptr;  // by the definition's data set position
    QString hospitalName, hospitalAddress;
    QDateTime printDate;
    int page = 0, pages = 0;  // pages < 0: not known yet
};

QString resolveText(const TextTemplate &t, const ValueScope &scope);

// One piece of a report's content, in reading order; pages, spreadsheet and rich text are made from it.
// A detail row is its table and row alone, as small as a long report's hundreds of thousands of rows
// need; what the other kinds print (texts, style, space, sums) is kept beside, made when first set.
struct FlowItem {
    enum class Kind : quint8 { Text, Row, Rule, DoubleRule, Space, Captions, Detail, Subtotal, Total, GroupStart };
    struct Content {
        TextStyle style;
        Qt::Alignment alignment = Qt::AlignLeft;
        double space = 0;     // Space, millimetres
        QString text[3];      // Text: [0]; Row: left, center, right; Subtotal/Total: caption; GroupStart: label
        QVector<db::Money> sums;  // Subtotal/Total: one per column (zero where the column is not summed)
    };

    Kind kind = Kind::Text;
    bool keepWithNext = false;
    qint16 level = 0;     // GroupStart, Subtotal: the group's depth
    int table = -1;       // Captions, Detail, Subtotal, Total
    int row = -1;         // Detail

    const QString &text(int k) const { return content().text[k]; }
    TextStyle style() const { return content().style; }
    Qt::Alignment alignment() const { return content().alignment; }
    double space() const { return content().space; }
    const QVector<db::Money> &sums() const { return content().sums; }
    // For the one building the item.
    Content &content();

private:
    const Content &content() const;
    std::shared_ptr<Content> m_content;
};

// A detail table: its columns and its rows.
struct FlowTable {
    const ReportDefinition *definition = nullptr;
    db::Recordset rows;
    QVector<int> columnIndex;  // per column, the field's position in rows
};

// A filled report: the content of the report and its subreports, ready to be paged or exported.
struct Document {
    std::shared_ptr<const ReportDefinition> definition;
    QString hospitalName, hospitalAddress;
    QDateTime printDate;
    QVector<QVariant> parameters;
    QVector<db::Recordset> dataSets;  // of the main report
    QVector<FlowTable> tables;
    QVector<FlowItem> flow;

    // The scope page headers and footers read (main report, first detail row).
    ValueScope pageScope(int page, int pages) const;
};

// An opened report-definition file with the values it will be filled with.
//
//   auto report = Report::open("SOA.rpt");
//   report->setHospitalTexts(company, address);
//   report->setParameters({idNum, accountNo});
//   report->openSubreport("HospitalBill", {idNum});
//   Document doc = report->fetch(connection);
class Report {
public:
    explicit Report(std::shared_ptr<const ReportDefinition> definition);

    // A file name ("SOA.rpt", "\SOA.RPT") is looked up in the report folder, letter case aside; a
    // full path is taken only when it names the report folder itself, any other folder (or a link
    // out of it) is refused. Throws ReportError when missing, refused or malformed.
    static std::unique_ptr<Report> open(const QString &file);

    const ReportDefinition &definition() const { return *m_definition; }
    QString fileName() const { return m_definition->fileName; }

    void setHospitalTexts(const QString &name, const QString &address);

    // Value i goes to parameter field i; values past the fields are ignored and fields past the
    // list get none (empty in text, NULL in statements). Throws ReportError for a value a field
    // cannot take.
    void setParameters(const QVariantList &values);
    // The same for a named subreport. Throws ReportError when the report has no such subreport.
    void openSubreport(const QString &name, const QVariantList &values);

    // What writes the report's rows into the database before its statements read them (a statement's
    // preparation): run on the filling connection each time the report is read, under the same long
    // read, so that a Cancel heard while it runs stops it (with kCancelledText).
    using Preparation = std::function<void(db::Connection &)>;
    void setPreparation(Preparation preparation) { m_preparation = std::move(preparation); }

    // The converted value of a field; invalid when it got none.
    QVariant parameterValue(int field) const;
    QVariant subreportParameterValue(const QString &subreport, int field) const;

    // Runs the data statements on the connection and builds the content. Throws ReportError
    // naming the report when a statement is refused or a field is missing from the data. A report's
    // statements (here and in fetchInBatches) run as a long read: the connection's time-out, meant
    // for a save, does not cut them off (Connection::LongRead).
    Document fetch(db::Connection &connection, const QDateTime &printDate = QDateTime::currentDateTime()) const;

    // Whether the detail rows can be handed over as they are read: one data set, the detail, in one
    // table without groups, totals, summed columns or subreports, so nothing needs the whole set.
    bool streamable() const;
    // For a streamable report: runs the data as fetch() does, but reads the detail rows in batches.
    // `opened` gets the document whose flow holds what comes before the rows (report header,
    // captions), `rows` each batch as tables[0].rows (and dataSets[0]), `closed` the document whose
    // flow holds what follows the rows (report footer), with the first batch back in place for the
    // page header and footer. Throws ReportError as fetch() does.
    void fetchInBatches(db::Connection &connection, int batchRows, const std::function<void(const Document &)> &opened,
                        const std::function<void(const Document &)> &rows, const std::function<void(const Document &)> &closed,
                        const QDateTime &printDate = QDateTime::currentDateTime()) const;

    // Any report: fetch() with the detail rows read in batches of `batchRows`. While the statement
    // runs (on the embedded files a read holds every other station's save), `reading` gets the number
    // of rows read after each batch: a count to show and a Cancel to hear, nothing longer. Once the
    // statement is done, `read` gets the number of batches and a function that builds the document
    // of the first n of them as fetch() would if they were all (their sums, their pages). Then the
    // document of all rows is put together, `building` (when given) told the rows put in so far after
    // each batch: a long report takes a while there too. Returns that document, which lays out into
    // the same pages as fetch()'s (its detail rows in one table per batch). Throws ReportError as
    // fetch() does, and lets through what the three throw.
    using FirstBatches = std::function<Document(int batches)>;
    using Reading = std::function<void(int rowsRead)>;
    using Read = std::function<void(int batches, const FirstBatches &firstBatches)>;
    using Building = std::function<void(int rowsBuilt)>;
    Document fetchInBatches(db::Connection &connection, int batchRows, const Reading &reading, const Read &read,
                            const Building &building = {}, const QDateTime &printDate = QDateTime::currentDateTime()) const;

private:
    // A document with this report's definition, texts and values, and nothing read yet.
    Document emptyDocument(const QDateTime &printDate) const;
    void prepare(db::Connection &connection) const;
    Document fetchPrepared(db::Connection &connection, const QDateTime &printDate) const;

    std::shared_ptr<const ReportDefinition> m_definition;
    QString m_hospitalName, m_hospitalAddress;
    QVector<QVariant> m_values;
    QHash<QString, QVector<QVariant>> m_subValues;  // by subreport name, folded
    Preparation m_preparation;
};

// Converts a value to a field's type; throws ReportError naming the report and field.
QVariant convertParameter(const ReportDefinition &definition, int field, const QVariant &value);

} // namespace reportengine
