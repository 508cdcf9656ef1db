/*
 * Holds a search result as the batches it was read in, plus the result row each batch starts at.
 * It tells the view about rows in two steps: addBatch counts them in m_read, and showRead
 * announces the span not yet in m_shown. read drives one search through the connection's batched
 * execution. A cell's text is found by a binary search over the batch starts.
 */
#include "ResultRows.h"

#include "platform/db/Connection.h"
#include "platform/db/Statement.h"

#include <algorithm>
#include <utility>

namespace ui {

void ResultRows::clear()
{
    beginResetModel();
    m_batches.clear();
    m_starts.clear();
    m_first = db::Recordset();
    m_read = m_shown = 0;
    m_starting = false;
    cleared();
    endResetModel();
}

void ResultRows::addBatch(const db::Recordset &rs)
{
    // Only the first batch of a new reading, empty or not, replaces the old rows; clear also drops
    // m_starting, so later batches append.
    if (m_starting) {
        clear();
        m_first = rs;
        started();
    }
    // Empty batches are not kept, so m_starts stays strictly increasing for the upper_bound in
    // resultText.
    if (rs.recordCount() == 0)
        return;
    m_batches.push_back(rs);
    m_starts.push_back(m_read);
    m_read += rs.recordCount();
}

void ResultRows::showRead()
{
    if (m_read == m_shown)
        return;
    beginInsertRows(QModelIndex(), m_shown, m_read - 1);
    m_shown = m_read;
    endInsertRows();
}

void ResultRows::read(db::Connection &connection, const db::Statement &statement, int firstBatchRows, int batchRows,
                      const std::function<void()> &firstShown)
{
    bool first = true;
    startReading();
    try {
        connection.executeInBatches(statement, batchRows, [&](const db::Recordset &batch) {
            addBatch(batch);
            // exchange marks the first batch as done. Only a full first batch is shown early;
            // every later row waits for the owner's showRead.
            if (!std::exchange(first, false) || batch.recordCount() < firstBatchRows)
                return;
            showRead();
            if (firstShown)
                firstShown();
        }, firstBatchRows);
    } catch (...) {
        // Part of a result is no result; a search that failed before its first rows leaves the
        // rows of the last one.
        if (m_starting)
            m_starting = false;
        else
            clear();
        throw;
    }
}

QString ResultRows::resultText(int resultRow, int field) const
{
    if (field < 0 || resultRow < 0 || resultRow >= m_read)
        return QString();
    // With starts {0, 50, 120} and row 60, upper_bound points at 120, so the row is in batch 1,
    // row 10 of it.
    const size_t batch = size_t(std::upper_bound(m_starts.begin(), m_starts.end(), resultRow) - m_starts.begin()) - 1;
    return m_batches[batch].stringAt(resultRow - m_starts[batch], field);
}

} // namespace ui
