#pragma once

#include "Money.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace db {

// The rows a statement returned, fetched whole (a client-side cursor): the count is known before
// reading, the cursor moves both ways, values are read by column name without regard to case or
// by position. A copy shares the rows and keeps its own cursor.
class Recordset {
public:
    // How a column's values are handed out. Declared types decide (money, date-time, bit); a computed
    // column gives what its values hold.
    enum class ColumnType { Natural, Money, DateTime, Boolean };

    Recordset();

    int recordCount() const;
    bool eof() const;
    bool bof() const;
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    int absolutePosition() const { return m_row; }  // 0-based; recordCount() at EOF
    void setAbsolutePosition(int row);

    int fieldCount() const;
    QStringList fieldNames() const;
    QString fieldName(int column) const;
    int fieldIndex(const QString &name) const;  // -1 when absent
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }

    // Values of the current row. Null is an invalid QVariant, distinct from empty text. Money columns
    // give Money, date-time columns QDateTime, bit columns bool, other columns qlonglong, double or
    // QString. Reading past the ends or an unknown name throws DbError.
    QVariant value(const QString &name) const;
    QVariant value(int column) const;
    QVariant operator[](const QString &name) const { return value(name); }
    bool isNull(const QString &name) const;
    // Text of a value; null gives "".
    QString text(const QString &name) const;
    QString text(int column) const;
    Money money(const QString &name) const;
    Money money(int column) const;

    QVariant valueAt(int row, int column) const;
    // valueAt(row, column).toString(), a plain text read without making a QVariant.
    QString stringAt(int row, int column) const;
    bool isNullAt(int row, int column) const;

    // Rows changed by the statement that made this result (inserts, updates, deletes).
    qint64 recordsAffected() const;
    // The order of a value of this result and one of another as SQL orders them (below 0, 0, above
    // 0): no value first, then numbers by value, then texts (and stored date-times, as their text)
    // as the server compares them.
    int compareAt(int row, int column, const Recordset &other, int otherRow, int otherColumn) const;

    // Filled by the backends.
    class Builder;

    // The names and types of the columns, with the folded-name index. Shared by every result of one
    // prepared statement, so that it is built once, not on every execution.
    struct Columns {
        QStringList names;
        QVector<ColumnType> types;
        QHash<QString, int> index;  // folded names
    };

private:
    // Trivial, so that a block of them is allocated without being written first; each add sets
    // what its kind reads.
    struct Cell {
        enum Kind : std::uint8_t { Null, Integer, Real, Text, Amount, Bool } kind;
        std::int32_t length;
        union {
            std::int64_t i;
            double d;
            const char *text;  // into the arena, which never moves
        };
    };
    struct Data {
        std::shared_ptr<const Columns> header;
        // Row-major cells and the UTF-8 of every text cell, both in blocks that never move, so
        // that fetching never copies what it already holds.
        static constexpr size_t kCellBlock = 4096;
        static constexpr size_t kArenaBlock = 64 * 1024;
        // Every cell block but the last holds kCellBlock cells; the first grows to that size, so that
        // a small result allocates little. Full-size blocks of both kinds are pieces of kArenaBlock
        // bytes: the first few allocated one by one, a large result's cut from regions (see
        // Recordset.cpp).
        std::vector<Cell *> cellBlocks;
        Cell *cellNext = nullptr;  // the free part of the last block
        Cell *cellEnd = nullptr;
        std::vector<char *> arenaBlocks;
        size_t arenaSize = 0;  // size of the last arena block
        size_t arenaUsed = 0;
        Cell &push()
        {
            if (cellNext == cellEnd)
                newCellBlock();
            return *cellNext++;
        }
        const char *store(const char *utf8, size_t length)
        {
            if (length == 0)
                return "";
            char *p = arenaBlocks.empty() || arenaUsed + length > arenaSize ? newArenaBlock(length) : arenaBlocks.back() + arenaUsed;
            std::memcpy(p, utf8, length);
            arenaUsed += length;
            return p;
        }
        void newCellBlock();
        char *newArenaBlock(size_t length);
        char *newPiece();
        Data() = default;
        Data(const Data &) = delete;
        Data &operator=(const Data &) = delete;
        ~Data();
        std::unique_ptr<Cell[]> firstCells;
        std::vector<std::unique_ptr<char[]>> ownBlocks;  // arena blocks other than pieces
        std::vector<std::unique_ptr<char[]>> pieces;     // the first pieces, allocated one by one
        std::vector<char *> regions;
        char *regionNext = nullptr;  // the uncut part of the last region
        char *regionEnd = nullptr;
        size_t firstCellBlock = 64;  // sizes of the first blocks
        size_t firstArenaBlock = 1024;
        int columns = 0;
        int rows = 0;
        qint64 affected = 0;
    };

    const Cell &cell(int row, int column) const;
    QVariant toVariant(const Cell &c, ColumnType type) const;
    QString textOf(const Cell &c, ColumnType type) const;
    Money moneyOf(const Cell &c, ColumnType type) const;
    void requireCurrent() const;

    std::shared_ptr<const Data> m_data;
    int m_row = 0;
};

class Recordset::Builder {
public:
    Builder();
    void addColumn(const QString &name, ColumnType type);
    void setColumnType(int column, ColumnType type);
    // The column table built so far, to hand to a later result of the same statement.
    std::shared_ptr<const Columns> columns() const;
    // Takes a column table made before in place of adding the columns one by one.
    void setColumns(std::shared_ptr<const Columns> columns);
    void reserveRows(int rows);
    // Sizes the first blocks for about this many cells and bytes of text, as a statement's last
    // result held, instead of growing them from small.
    void expect(size_t cells, size_t textBytes);
    void addNull()
    {
        Cell &c = m_data->push();
        c.kind = Cell::Null;
        c.i = 0;
    }
    void addInteger(std::int64_t v)
    {
        Cell &c = m_data->push();
        c.kind = Cell::Integer;
        c.i = v;
    }
    void addReal(double v)
    {
        Cell &c = m_data->push();
        c.kind = Cell::Real;
        c.d = v;
    }
    void addText(const char *utf8, int length)
    {
        const char *stored = m_data->store(utf8, size_t(length));
        Cell &c = m_data->push();
        c.kind = Cell::Text;
        c.text = stored;
        c.length = length;
    }
    void addText(const QString &text);
    // The cell of another result as it is held there (a merge of results of one statement).
    void addCell(const Recordset &from, int row, int column);
    // The column table of another result.
    void setColumnsOf(const Recordset &from) { setColumns(from.m_data->header); }
    void addMoney(Money m);
    void addBool(bool b);
    void endRow() { ++m_data->rows; }
    void setRecordsAffected(qint64 n);
    int columnCount() const;
    Recordset finish();  // once: the builder is spent

private:
    Columns &ownColumns();  // a copy of its own when the table is shared

    std::shared_ptr<Data> m_data;
};

// Column type for a declared column type: MONEY, SMALLMONEY, DECIMAL, NUMERIC -> Money; DATETIME,
// DATE, SMALLDATETIME -> DateTime; BIT, BOOLEAN -> Boolean.
Recordset::ColumnType columnTypeForDeclared(const char *declared);

// Reads an ISO date-time as stored ("yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss[.zzz]", with 'T' too).
QDateTime parseStoredDateTime(QStringView text);
// A text laid out as a stored date-time ("yyyy-MM-dd HH:mm:ss") that is no date: a stored date
// damaged outside the program. It reads as no date at all (null), in a date column and in the date
// functions, so that a report or a list shows its row with the date empty rather than failing.
bool isDamagedStoredDateTime(QStringView text);
// The day and time a stored date-time's text stands for, on a day the clock keeps one offset all
// through: the date-time parseStoredDateTime makes of it gives them back unchanged. None for any
// other text or day.
std::optional<std::pair<QDate, QTime>> steadyStoredMoment(QLatin1StringView text);

} // namespace db
