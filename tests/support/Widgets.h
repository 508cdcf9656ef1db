#pragma once

#include <QAbstractButton>
#include <algorithm>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <QTreeView>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

namespace testing_support {

// A control of a window by its name; a missing one fails the test.
template <typename T>
T *child(QWidget &w, const QString &name)
{
    T *c = w.findChild<T *>(name);
    EXPECT_TRUE(c) << name.toStdString();
    return c;
}

inline void click(QWidget &w, const QString &name)
{
    if (auto *b = child<QAbstractButton>(w, name))
        b->click();
}

// Every shown column of a list or table is wide enough for what it holds and its heading (no text
// cut to "..."): the width the view itself asks for its text, pictures and check boxes. Columns a
// pixel or two wide are the design's hidden ones.
inline ::testing::AssertionResult columnsHoldTheirText(QAbstractItemView &view, QHeaderView &header)
{
    for (int c = 0; c < header.count(); ++c) {
        if (header.isSectionHidden(c) || header.sectionSize(c) <= 2)
            continue;
        const int needed = std::max(view.sizeHintForColumn(c), header.isVisible() ? header.sectionSizeHint(c) : 0);
        if (needed > header.sectionSize(c))
            return ::testing::AssertionFailure() << "column " << c << " is " << header.sectionSize(c) << " wide, its text needs " << needed;
    }
    return ::testing::AssertionSuccess();
}
// A list's rows as it shows them: how many, a cell's text, the first row showing a text in a column
// (-1 with none).
inline int rowsOf(const QAbstractItemView &view) { return view.model()->rowCount(); }
inline QString cellOf(const QAbstractItemView &view, int row, int column) { return view.model()->index(row, column).data().toString(); }
inline int rowShowing(const QAbstractItemView &view, int column, const QString &text)
{
    for (int r = 0; r < rowsOf(view); ++r)
        if (cellOf(view, r, column) == text)
            return r;
    return -1;
}

// The same by the fonts' own measure: each shown cell's text in its own font, and each heading,
// with the style's text margins, is no wider than its column.
inline ::testing::AssertionResult textsFitTheirColumns(QAbstractItemView &view, QHeaderView &header)
{
    const int margins = 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
    const QAbstractItemModel &model = *view.model();
    for (int c = 0; c < header.count(); ++c) {
        if (header.isSectionHidden(c) || header.sectionSize(c) <= 2)
            continue;
        QStringList texts;
        int needed = header.isVisible() ? header.sectionSizeHint(c) : 0;
        for (int r = 0; r < model.rowCount(view.rootIndex()); ++r) {
            const QModelIndex cell = model.index(r, c, view.rootIndex());
            const QVariant font = cell.data(Qt::FontRole);
            const QString text = cell.data().toString();
            const int width = QFontMetrics(font.isValid() ? qvariant_cast<QFont>(font) : view.font()).horizontalAdvance(text) + margins;
            if (width > needed) {
                needed = width;
                texts = {text};
            }
        }
        if (needed > header.sectionSize(c))
            return ::testing::AssertionFailure() << "column " << c << " is " << header.sectionSize(c) << " wide, \""
                                                 << texts.join(QString()).toStdString() << "\" needs " << needed;
    }
    return ::testing::AssertionSuccess();
}
inline ::testing::AssertionResult textsFitTheirColumns(QTreeView &view) { return textsFitTheirColumns(view, *view.header()); }
inline ::testing::AssertionResult textsFitTheirColumns(QTableView &view) { return textsFitTheirColumns(view, *view.horizontalHeader()); }

inline ::testing::AssertionResult columnsHoldTheirText(QTreeView &view) { return columnsHoldTheirText(view, *view.header()); }
inline ::testing::AssertionResult columnsHoldTheirText(QTableView &view) { return columnsHoldTheirText(view, *view.horizontalHeader()); }

} // namespace testing_support
