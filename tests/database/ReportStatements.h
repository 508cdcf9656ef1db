#pragma once

// The statements of the report definitions (REPORTS/*.rpt) as the program sends them.

#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace testing_support {

// The statements of each [data] section of a report definition, with the line each starts on; each
// bound value ({?Field}) written as `field` writes it ("?", the marker the program sends; "@\\1", a
// variable named after the field).
inline QList<QPair<int, QString>> reportStatements(const QString &definition, const QString &field = QStringLiteral("?"))
{
    static const QRegularExpression section(QStringLiteral("^\\[[a-z-]+(?: [^\\]]+)?\\]\\s*$"));
    static const QRegularExpression data(QStringLiteral("^\\[data(?: [^\\]]+)?\\]\\s*$"));
    static const QRegularExpression bound(QStringLiteral("\\{\\?([^}]*)\\}"));
    QList<QPair<int, QString>> out;
    const QStringList lines = definition.split(QLatin1Char('\n'));
    int startLine = 0;
    QString current;
    bool inData = false;
    auto flush = [&] {
        if (inData && !current.trimmed().isEmpty())
            out.append({startLine, QString(current).replace(bound, field)});
        current.clear();
    };
    for (int i = 0; i < lines.size(); ++i) {
        if (section.match(lines[i]).hasMatch()) {
            flush();
            inData = data.match(lines[i]).hasMatch();
            startLine = i + 2;
            continue;
        }
        if (inData)
            current += lines[i] + QLatin1Char('\n');
    }
    flush();
    return out;
}

} // namespace testing_support
