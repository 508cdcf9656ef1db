#pragma once

// The sample values kept beside a report definition in "<name>.params" (REPORTS/README.md): one value
// per line in parameter order, then each subreport's after its "[subreport Name]" line.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QTextStream>
#include <QVariantList>

#include <utility>

namespace testing_support {

struct ReportSample {
    QVariantList values;
    QList<std::pair<QString, QVariantList>> subreports;
};

inline ReportSample readReportSample(const QString &definition)
{
    ReportSample sample;
    const QFileInfo info(definition);
    QFile file(info.dir().filePath(info.completeBaseName() + QStringLiteral(".params")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return sample;
    QVariantList *list = &sample.values;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1String("[subreport ")) && line.endsWith(QLatin1Char(']'))) {
            sample.subreports.append({line.mid(11, line.size() - 12).trimmed(), {}});
            list = &sample.subreports.last().second;
            continue;
        }
        list->append(line == QLatin1String("\"\"") ? QString() : line);
    }
    return sample;
}

} // namespace testing_support
