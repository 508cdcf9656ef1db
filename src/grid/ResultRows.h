#pragma once

#include "platform/db/Recordset.h"

#include <QAbstractTableModel>
#include <QString>

#include <functional>
#include <vector>

namespace db {
class Connection;
class Statement;
}

namespace ui {

// The rows of a search as a list shows them, read in batches: each batch is kept as it was read
// (the result's own compact rows, never an item per cell), the view learns of the rows read so far
// when its owner shows them, and a cell's text is made only when the view asks for it, so that a
// long result shows its first rows as fast as a short one. The patient finder's list and the
// deposit window's patient grid are made of it.
class ResultRows : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void clear();
    // The rows of a new search follow; the old ones stay until its first batch comes.
    void startReading() { m_starting = true; }
    void addBatch(const db::Recordset &rs);
    // The view learns of the rows read since it was last told.
    void showRead();
    int rowsRead() const { return m_read; }

    // Runs the statement and takes its rows in batches, the first of `firstBatchRows` (a screenful):
    // when more follow it, the view is shown that much at once and `firstShown` runs, before the
    // rest is read. A failure goes to the caller, leaving the rows of the last search when it came
    // before the first rows of this one, and none when after (part of a result is no result).
    void read(db::Connection &connection, const db::Statement &statement, int firstBatchRows, int batchRows,
              const std::function<void()> &firstShown);

    // The text of a field (its place in the result) of a row, in the order the rows were read.
    QString resultText(int resultRow, int field) const;
    // The result's fields, once a reading has begun.
    int fieldCount() const { return m_first.fieldCount(); }
    QString fieldName(int field) const { return m_first.fieldName(field); }
    int fieldIndex(const QString &name) const { return m_first.fieldIndex(name); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : m_shown; }

protected:
    // While the model resets: what a derived model keeps of the rows goes too.
    virtual void cleared() {}
    // The first batch of a new reading came: its fields are known.
    virtual void started() {}

private:
    std::vector<db::Recordset> m_batches;
    std::vector<int> m_starts;  // the first row of each batch
    db::Recordset m_first;      // the first batch of the reading: its fields
    int m_read = 0;             // rows read
    int m_shown = 0;            // rows the view knows of
    bool m_starting = false;
};

} // namespace ui
