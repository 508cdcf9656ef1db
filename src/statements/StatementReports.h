#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QVariantList>

#include <functional>

namespace db { class Connection; }

namespace statements {

// Where the statement commands send their reports: open a file with its list, fill its subreports,
// then show or print it. The engine's routines (reports::OpenReport...) stand behind the default;
// failures come back as exceptions, as the routines raise them.
class ReportOutput {
public:
    virtual ~ReportOutput() = default;
    virtual void open(const QString &file, const QVariantList &values) = 0;
    virtual void subreport(const QString &name, const QVariantList &values) = 0;
    virtual void show(bool groupTree, const QString &caption, bool directPrint, bool modal) = 0;
    // What writes the next report's rows first (a statement's preparation), on the clerk's connection.
    // Here it runs at once; the engine runs it when the report opened next is read, under the viewer's
    // progress and Cancel. An empty one drops one not yet taken.
    using Preparation = std::function<void(db::Connection &)>;
    virtual void prepare(const Preparation &preparation);
};

// The report routines of the program (OpenReport, OpenSubReport, ShowReport).
class EngineReports : public ReportOutput {
public:
    void open(const QString &file, const QVariantList &values) override;
    void subreport(const QString &name, const QVariantList &values) override;
    void show(bool groupTree, const QString &caption, bool directPrint, bool modal) override;
    void prepare(const Preparation &preparation) override;

private:
    Preparation m_preparation;  // for the report opened next
};

// The shared engine output.
ReportOutput &engineReports();

// Records what a command opened, filled and showed, without a report engine. A file named in
// `missing` fails to open with the engine's message for a missing file.
class RecordingReports : public ReportOutput {
public:
    struct Subreport {
        QString name;
        QVariantList values;
    };
    struct Shown {
        bool groupTree = false;
        QString caption;
        bool directPrint = false;
        bool modal = false;
    };
    struct Opened {
        QString file;
        QVariantList values;
        QList<Subreport> subreports;
        QList<Shown> shown;
    };

    void open(const QString &file, const QVariantList &values) override;
    void subreport(const QString &name, const QVariantList &values) override;
    void show(bool groupTree, const QString &caption, bool directPrint, bool modal) override;

    // The last report opened (an empty one when none was).
    const Opened &last() const;
    QStringList subreportNames() const;

    QList<Opened> opened;
    QSet<QString> missing;
};

} // namespace statements
