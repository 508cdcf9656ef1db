#pragma once

// The lines of a laid-out report as the paper shows them: the texts of one baseline, left to right,
// joined by single blanks.

#include "platform/reportengine/ReportLayout.h"

#include <QList>
#include <QMap>
#include <QStringList>

#include <algorithm>

namespace testing_support {

inline QStringList paperLines(const reportengine::Layout &layout)
{
    QStringList lines;
    for (int p = 0; p < layout.pageCount(); ++p) {
        QMap<int, QList<const reportengine::Layout::Text *>> rows;
        for (const auto &t : layout.page(p).texts)
            rows[qRound(t.pos.y())].append(&t);
        for (auto &row : rows) {
            std::sort(row.begin(), row.end(), [](auto *a, auto *b) { return a->pos.x() < b->pos.x(); });
            QStringList words;
            for (auto *t : row)
                words << layout.text(*t).trimmed();
            lines << words.join(QLatin1Char(' ')).simplified();
        }
    }
    return lines;
}

} // namespace testing_support
