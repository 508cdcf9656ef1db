#include "Recordset.h"
#include "EmbeddedBackend.h"

#include "DbError.h"
#include "DigitText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <optional>
#include <vector>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace db {

namespace {

QString foldName(const QString &name) { return name.toCaseFolded(); }

// The position of a named column; an unknown name throws.
int columnNamed(const Recordset &rs, const QString &name)
{
    const int column = rs.fieldIndex(name);
    if (column < 0)
        throw DbError(QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal. (%1)").arg(name));
    return column;
}

const QString kNoCurrent = QStringLiteral(
    "Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a current record.");

// Character n of a UTF-16 or a single-byte text.
inline char16_t at(QStringView s, qsizetype n) { return s[n].unicode(); }
inline char16_t at(QLatin1StringView s, qsizetype n) { return char16_t(static_cast<unsigned char>(s[n].toLatin1())); }

template <typename Text>
int digitsAt(Text s, qsizetype pos, int count, bool &ok)
{
    int v = 0;
    if (pos + count > s.size()) {
        ok = false;
        return 0;
    }
    for (int k = 0; k < count; ++k) {
        const char16_t c = at(s, pos + k);
        if (c < '0' || c > '9') {
            ok = false;
            return 0;
        }
        v = v * 10 + (c - '0');
    }
    return v;
}

// Whether the zone's offset is the same all through a day (no change of clocks), and that offset.
// Each day is looked up once in a table of the last few years' days, emptied now and then should
// the zone change.
bool steadyDay(QDate date, int &offset)
{
    struct Day {
        qint64 day = std::numeric_limits<qint64>::min();
        int offset = 0;
        bool steady = false;
    };
    constexpr int kDays = 4096;
    thread_local std::vector<Day> days(kDays);
    thread_local int uses = 0;
    if (++uses > 65536) {
        uses = 0;
        std::fill(days.begin(), days.end(), Day{});
    }
    const qint64 day = date.toJulianDay();
    Day &known = days[size_t(day & (kDays - 1))];
    if (known.day != day) {
        const QDateTime start(date, QTime(0, 0));
        const QDateTime end(date.addDays(1), QTime(0, 0));
        known.day = day;
        known.offset = start.offsetFromUtc();
        known.steady = start.isValid() && end.isValid() && end.offsetFromUtc() == known.offset;
    }
    offset = known.offset;
    return known.steady;
}

// A local date-time without the C library's conversion on every value, where the day is steady.
QDateTime localDateTime(QDate date, QTime time)
{
    int offset = 0;
    if (!steadyDay(date, offset))
        return QDateTime(date, time);
    constexpr qint64 kUnixEpochDay = 2440588;  // Julian day of 1970-01-01
    const qint64 ms = (date.toJulianDay() - kUnixEpochDay) * 86400000 + time.msecsSinceStartOfDay() - qint64(offset) * 1000;
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
}

struct StoredMoment {
    QDate date;
    QTime time;
};

// The date and time of a stored date-time ("yyyy-MM-dd", then " HH:mm", ":ss", ".zzz"); none when it
// is not one.
template <typename Text>
std::optional<StoredMoment> storedMoment(Text s)
{
    bool ok = true;
    const int y = digitsAt(s, 0, 4, ok);
    if (!ok || s.size() < 10 || at(s, 4) != u'-' || at(s, 7) != u'-')
        return std::nullopt;
    const int mo = digitsAt(s, 5, 2, ok);
    const int d = digitsAt(s, 8, 2, ok);
    if (!ok)
        return std::nullopt;
    const QDate date(y, mo, d);
    if (!date.isValid())
        return std::nullopt;
    if (s.size() == 10)
        return StoredMoment{date, QTime(0, 0)};
    if (s.size() < 16 || (at(s, 10) != u' ' && at(s, 10) != u'T') || at(s, 13) != u':')
        return std::nullopt;
    const int h = digitsAt(s, 11, 2, ok);
    const int mi = digitsAt(s, 14, 2, ok);
    int sec = 0;
    int ms = 0;
    if (s.size() >= 19 && at(s, 16) == u':') {
        sec = digitsAt(s, 17, 2, ok);
        if (s.size() > 20 && at(s, 19) == u'.') {
            int scale = 100;
            for (qsizetype k = 20; k < s.size() && k < 23; ++k) {
                const char16_t c = at(s, k);
                if (c < '0' || c > '9')
                    break;
                ms += (c - '0') * scale;
                scale /= 10;
            }
        }
    }
    if (!ok)
        return std::nullopt;
    const QTime time(h, mi, sec, ms);
    if (!time.isValid())
        return std::nullopt;
    return StoredMoment{date, time};
}

template <typename Text>
QDateTime parseStored(Text s)
{
    const auto moment = storedMoment(s);
    return moment ? localDateTime(moment->date, moment->time) : QDateTime();
}

// Whether a text has the layout of a stored date-time ("yyyy-MM-dd HH:mm:ss"), whatever its numbers.
template <typename Text>
bool hasStoredDateTimeLayout(Text s)
{
    if (s.size() != 19 || at(s, 4) != u'-' || at(s, 7) != u'-' || (at(s, 10) != u' ' && at(s, 10) != u'T') || at(s, 13) != u':'
        || at(s, 16) != u':')
        return false;
    bool ok = true;
    digitsAt(s, 0, 4, ok);
    return ok;
}

// A stored date-time's text as its value gives it (ISO, with milliseconds), made without the value
// on a steady day; none where the value must be made.
template <typename Text>
std::optional<QString> storedMomentText(Text s)
{
    const auto moment = storedMoment(s);
    int offset = 0;
    if (!moment || !steadyDay(moment->date, offset))
        return std::nullopt;
    // yyyy-MM-ddTHH:mm:ss.zzz
    QString text(23, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    const QTime &t = moment->time;
    putDate(out, moment->date);
    out[10] = u'T';
    putTime(out + 11, t);
    out[19] = u'.';
    putDigits(out + 20, t.msec(), 3);
    return text;
}

} // namespace

Recordset::ColumnType columnTypeForDeclared(const char *declared)
{
    if (!declared || !*declared)
        return Recordset::ColumnType::Natural;
    const QByteArray t = QByteArray(declared).toUpper();
    if (t.startsWith("MONEY") || t.startsWith("SMALLMONEY") || t.startsWith("DECIMAL") || t.startsWith("NUMERIC"))
        return Recordset::ColumnType::Money;
    if (t.startsWith("DATETIME") || t.startsWith("SMALLDATETIME") || t == "DATE" || t.startsWith("DATE "))
        return Recordset::ColumnType::DateTime;
    if (t.startsWith("BIT") || t.startsWith("BOOL"))
        return Recordset::ColumnType::Boolean;
    return Recordset::ColumnType::Natural;
}

QDateTime parseStoredDateTime(QStringView s) { return parseStored(s); }

bool isDamagedStoredDateTime(QStringView s) { return hasStoredDateTimeLayout(s) && !parseStored(s).isValid(); }

std::optional<std::pair<QDate, QTime>> steadyStoredMoment(QLatin1StringView s)
{
    const auto moment = storedMoment(s);
    int offset = 0;
    if (!moment || !steadyDay(moment->date, offset))
        return std::nullopt;
    return std::pair{moment->date, moment->time};
}

// ---- Storage ----

namespace {

// A large result's full-size blocks are cut from regions of 2 MiB, aligned so that the system can
// back each with one large page: touching fresh memory a page of 4 KiB at a time is most of what a
// large first fetch in a process costs. The first pieces of a result are allocated one by one, so
// that a small or middling result takes no region of its own.
constexpr size_t kRegionSize = 2u << 20;
constexpr size_t kPiecesBeforeRegions = 16;

char *allocateRegion()
{
#ifdef __linux__
    // Mapped twice the size, then cut to an aligned region.
    void *mapped = mmap(nullptr, 2 * kRegionSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    char *start = static_cast<char *>(mapped);
    char *aligned = reinterpret_cast<char *>((reinterpret_cast<std::uintptr_t>(start) + kRegionSize - 1) & ~(std::uintptr_t(kRegionSize) - 1));
    if (aligned > start)
        munmap(start, size_t(aligned - start));
    if (char *tail = aligned + kRegionSize; tail < start + 2 * kRegionSize)
        munmap(tail, size_t(start + 2 * kRegionSize - tail));
    madvise(aligned, kRegionSize, MADV_HUGEPAGE);  // a hint: without large pages the region works the same
    return aligned;
#else
    return static_cast<char *>(::operator new(kRegionSize));
#endif
}

void releaseRegion(char *region)
{
#ifdef __linux__
    munmap(region, kRegionSize);
#else
    ::operator delete(region);
#endif
}

// Regions and pieces of results gone wait here for the next fetch, for any thread: it then fills
// memory already touched, which the heap would otherwise hand back to the system.
template <class Block, size_t kKept>
struct Pool {
    std::mutex mutex;
    std::vector<Block> blocks;

    static Pool &instance()
    {
        static auto *pool = new Pool;  // never destroyed: results may outlive static destruction
        return *pool;
    }
    bool take(Block &block)
    {
        const std::lock_guard lock(mutex);
        if (blocks.empty())
            return false;
        block = std::move(blocks.back());
        blocks.pop_back();
        return true;
    }
    // Keeps what room allows and leaves the rest in the list given.
    void give(std::vector<Block> &given)
    {
        const std::lock_guard lock(mutex);
        while (!given.empty() && blocks.size() < kKept) {
            blocks.push_back(std::move(given.back()));
            given.pop_back();
        }
    }
};
using RegionPool = Pool<char *, 24>;  // 48 MiB
using PiecePool = Pool<std::unique_ptr<char[]>, 2 * kPiecesBeforeRegions>;  // 2 MiB

// A result's data, its regions and pieces handed to the pools as it goes.
template <class Data>
void recycle(Data *data)
{
    RegionPool::instance().give(data->regions);
    PiecePool::instance().give(data->pieces);
    delete data;
}

} // namespace

Recordset::Data::~Data()
{
    for (char *region : regions)
        releaseRegion(region);
}

char *Recordset::Data::newPiece()
{
    static_assert(sizeof(Cell) * kCellBlock <= kArenaBlock && kRegionSize % kArenaBlock == 0);
    if (regionNext == regionEnd) {
        if (pieces.size() < kPiecesBeforeRegions) {
            std::unique_ptr<char[]> piece;
            if (!PiecePool::instance().take(piece))
                piece.reset(new char[kArenaBlock]);
            pieces.push_back(std::move(piece));
            return pieces.back().get();
        }
        char *region = nullptr;
        regions.reserve(regions.size() + 1);
        if (!RegionPool::instance().take(region))
            region = allocateRegion();
        regions.push_back(region);
        regionNext = regions.back();
        regionEnd = regionNext + kRegionSize;
    }
    char *piece = regionNext;
    regionNext += kArenaBlock;
    return piece;
}

char *Recordset::Data::newArenaBlock(size_t length)
{
    // Blocks double from the first size up to kArenaBlock; a long text gets a block of its own size.
    const size_t next = arenaBlocks.empty() ? firstArenaBlock : std::min(arenaSize * 2, kArenaBlock);
    arenaSize = std::max(next, length);
    char *block = nullptr;
    if (arenaSize == kArenaBlock) {
        block = newPiece();
    } else {
        ownBlocks.emplace_back(new char[arenaSize]);
        block = ownBlocks.back().get();
    }
    arenaBlocks.push_back(block);
    arenaUsed = 0;
    return block;
}

void Recordset::Data::newCellBlock()
{
    if (cellBlocks.empty()) {
        firstCells.reset(new Cell[firstCellBlock]);
        cellBlocks.push_back(firstCells.get());
        cellNext = firstCells.get();
        cellEnd = cellNext + firstCellBlock;
        return;
    }
    const size_t used = size_t(cellEnd - cellBlocks.back());
    if (cellBlocks.size() == 1 && used < kCellBlock) {
        // The first block doubles, its cells copied over, until it is full size.
        const size_t size = std::min(used * 2, kCellBlock);
        std::unique_ptr<Cell[]> grown(new Cell[size]);
        std::memcpy(static_cast<void *>(grown.get()), firstCells.get(), used * sizeof(Cell));
        firstCells = std::move(grown);
        cellBlocks.back() = firstCells.get();
        cellNext = firstCells.get() + used;
        cellEnd = firstCells.get() + size;
        return;
    }
    // Cell is trivial: the piece's bytes are its cells, each written before it is read.
    Cell *block = reinterpret_cast<Cell *>(newPiece());
    cellBlocks.push_back(block);
    cellNext = block;
    cellEnd = block + kCellBlock;
}

// ---- Builder ----

namespace {

const std::shared_ptr<const Recordset::Columns> &noColumns()
{
    static const auto none = std::make_shared<const Recordset::Columns>();
    return none;
}

} // namespace

Recordset::Builder::Builder() : m_data(new Data, &recycle<Data>) { m_data->header = noColumns(); }

Recordset::Columns &Recordset::Builder::ownColumns()
{
    if (m_data->header.use_count() != 1 || m_data->header == noColumns())
        m_data->header = std::make_shared<Columns>(*m_data->header);
    // Made here, not const, and held by this builder alone.
    return const_cast<Columns &>(*m_data->header);
}

void Recordset::Builder::addColumn(const QString &name, ColumnType type)
{
    Columns &c = ownColumns();
    const QString folded = foldName(name);
    if (!c.index.contains(folded))
        c.index.insert(folded, m_data->columns);  // the first of equal names wins, as ADO
    c.names.push_back(name);
    c.types.push_back(type);
    ++m_data->columns;
}

void Recordset::Builder::setColumnType(int column, ColumnType type)
{
    if (m_data->header->types[column] != type)
        ownColumns().types[column] = type;
}

std::shared_ptr<const Recordset::Columns> Recordset::Builder::columns() const { return m_data->header; }

void Recordset::Builder::setColumns(std::shared_ptr<const Columns> columns)
{
    m_data->columns = int(columns->names.size());
    m_data->header = std::move(columns);
}

void Recordset::Builder::reserveRows(int rows) { m_data->cellBlocks.reserve(size_t(rows) * m_data->columns / Data::kCellBlock + 1); }

void Recordset::Builder::expect(size_t cells, size_t textBytes)
{
    if (!m_data->cellBlocks.empty() || !m_data->arenaBlocks.empty())
        return;
    m_data->firstCellBlock = std::clamp<size_t>(cells, 64, Data::kCellBlock);
    m_data->firstArenaBlock = std::clamp<size_t>(textBytes, 1024, Data::kArenaBlock);
}




void Recordset::Builder::addText(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    addText(utf8.constData(), int(utf8.size()));
}

void Recordset::Builder::addCell(const Recordset &from, int row, int column)
{
    const Cell &source = from.cell(row, column);
    if (source.kind == Cell::Text) {
        addText(source.text, source.length);
        return;
    }
    m_data->push() = source;
}

void Recordset::Builder::addMoney(Money m)
{
    Cell &c = m_data->push();
    c.kind = Cell::Amount;
    c.i = m.units();
}

void Recordset::Builder::addBool(bool b)
{
    Cell &c = m_data->push();
    c.kind = Cell::Bool;
    c.i = b ? 1 : 0;
}

void Recordset::Builder::setRecordsAffected(qint64 n) { m_data->affected = n; }

int Recordset::Builder::columnCount() const { return m_data->columns; }

Recordset Recordset::Builder::finish()
{
    Recordset r;
    r.m_data = std::move(m_data);  // a builder makes one result
    return r;
}

// ---- Recordset ----

Recordset::Recordset()
{
    // One empty result shared by every default-made recordset.
    static const std::shared_ptr<const Data> empty = [] {
        auto d = std::make_shared<Data>();
        d->header = noColumns();
        return d;
    }();
    m_data = empty;
}

int Recordset::recordCount() const { return m_data->rows; }
bool Recordset::eof() const { return m_row >= m_data->rows; }
bool Recordset::bof() const { return m_row < 0 || m_data->rows == 0; }
void Recordset::moveFirst() { m_row = 0; }
void Recordset::moveLast() { m_row = m_data->rows > 0 ? m_data->rows - 1 : 0; }

void Recordset::moveNext()
{
    if (eof())
        throw DbError(kNoCurrent);
    ++m_row;
}

void Recordset::movePrevious()
{
    if (m_row < 0)
        throw DbError(kNoCurrent);
    --m_row;
}

void Recordset::setAbsolutePosition(int row) { m_row = std::clamp(row, -1, m_data->rows); }

int Recordset::fieldCount() const { return m_data->columns; }
QStringList Recordset::fieldNames() const { return m_data->header->names; }

QString Recordset::fieldName(int column) const
{
    if (column < 0 || column >= m_data->columns)
        throw DbError(QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
    return m_data->header->names[column];
}

int Recordset::fieldIndex(const QString &name) const
{
    for (int k = 0; k < m_data->columns; ++k)  // exact match first: no folding on the common path
        if (m_data->header->names[k] == name)
            return k;
    return m_data->header->index.value(foldName(name), -1);
}

void Recordset::requireCurrent() const
{
    if (m_row < 0 || m_row >= m_data->rows)
        throw DbError(kNoCurrent);
}

int Recordset::compareAt(int row, int column, const Recordset &other, int otherRow, int otherColumn) const
{
    const Cell &a = cell(row, column);
    const Cell &b = other.cell(otherRow, otherColumn);
    auto rank = [](const Cell &c) { return c.kind == Cell::Null ? 0 : (c.kind == Cell::Text ? 2 : 1); };
    if (rank(a) != rank(b))
        return rank(a) < rank(b) ? -1 : 1;
    switch (rank(a)) {
    case 0:
        return 0;
    case 2:
        return compareServerTexts(QByteArray::fromRawData(a.text, a.length), QByteArray::fromRawData(b.text, b.length));
    default:
        break;
    }
    // Numbers: exact between whole numbers, flags and amounts (in ten-thousandths); a real by value.
    if (a.kind != Cell::Real && b.kind != Cell::Real) {
        auto units = [](const Cell &c) { return c.kind == Cell::Amount ? __int128(c.i) : __int128(c.i) * 10000; };
        const __int128 x = units(a), y = units(b);
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    auto value = [](const Cell &c) { return c.kind == Cell::Real ? c.d : (c.kind == Cell::Amount ? double(c.i) / 10000.0 : double(c.i)); };
    const double x = value(a), y = value(b);
    return x < y ? -1 : (y < x ? 1 : 0);
}

const Recordset::Cell &Recordset::cell(int row, int column) const
{
    if (column < 0 || column >= m_data->columns)
        throw DbError(QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
    if (row < 0 || row >= m_data->rows)
        throw DbError(kNoCurrent);
    const size_t k = size_t(row) * m_data->columns + column;
    return m_data->cellBlocks[k / Data::kCellBlock][k % Data::kCellBlock];
}

QVariant Recordset::toVariant(const Cell &c, ColumnType type) const
{
    switch (c.kind) {
    case Cell::Null:
        return QVariant();
    case Cell::Amount:
        return QVariant::fromValue(Money::fromUnits(c.i));
    case Cell::Bool:
        return QVariant(c.i != 0);
    case Cell::Integer:
        if (type == ColumnType::Money)
            return QVariant::fromValue(Money::fromInt(c.i));
        if (type == ColumnType::Boolean)
            return QVariant(c.i != 0);
        return QVariant::fromValue<qlonglong>(c.i);
    case Cell::Real:
        if (type == ColumnType::Money)
            return QVariant::fromValue(moneyOf(c, type));
        if (type == ColumnType::Boolean)
            return QVariant(c.d != 0);
        return QVariant(c.d);
    case Cell::Text: {
        if (type == ColumnType::DateTime) {
            // The stored form is plain ASCII: read it where it lies. Neighbouring rows often hold the
            // same moment (the lines of one slip): the last one read is kept.
            thread_local char lastText[24];
            thread_local int lastLength = -1;
            thread_local QDateTime last;
            if (c.length == lastLength && std::memcmp(c.text, lastText, size_t(c.length)) == 0)
                return last;
            const QDateTime dt = parseStored(QLatin1StringView(c.text, c.length));
            if (dt.isValid()) {
                if (c.length <= int(sizeof lastText)) {
                    std::memcpy(lastText, c.text, size_t(c.length));
                    lastLength = c.length;
                    last = dt;
                }
                return dt;
            }
            // Not a date, in a date's layout: a stored date damaged outside the program.
            if (hasStoredDateTimeLayout(QLatin1StringView(c.text, c.length)))
                return QVariant();
        }
        if (type == ColumnType::Natural) {
            // Made in place: the common case, without a copy of the text's header.
            QVariant v(QMetaType::fromType<QString>());
            *static_cast<QString *>(v.data()) = QString::fromUtf8(c.text, c.length);
            return v;
        }
        const QString s = QString::fromUtf8(c.text, c.length);
        if (type == ColumnType::Money) {
            if (auto m = Money::parse(s))
                return QVariant::fromValue(*m);
        } else if (type == ColumnType::Boolean) {
            if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || s == QLatin1String("1"))
                return QVariant(true);
            if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || s == QLatin1String("0"))
                return QVariant(false);
        }
        return s;
    }
    }
    return {};
}

QVariant Recordset::value(const QString &name) const { return value(columnNamed(*this, name)); }

QVariant Recordset::value(int column) const { return valueAt(m_row, column); }

bool Recordset::isNull(const QString &name) const
{
    const int column = columnNamed(*this, name);
    requireCurrent();
    return cell(m_row, column).kind == Cell::Null;
}

// The text and the amount of a cell read from the cell itself for the common kinds; the rest as
// its value gives them.
QString Recordset::textOf(const Cell &c, ColumnType type) const
{
    switch (c.kind) {
    case Cell::Null:
        return QString();
    case Cell::Amount:
        return moneyOf(c, type).toPlainString();
    case Cell::Integer:
        if (type == ColumnType::Natural)
            return QString::number(c.i);
        if (type == ColumnType::Money)
            return moneyOf(c, type).toPlainString();
        break;
    case Cell::Real:
        if (type == ColumnType::Natural)
            return QString::number(c.d, 'g', 15);
        if (type == ColumnType::Money)
            return moneyOf(c, type).toPlainString();
        break;
    case Cell::Text:
        if (type == ColumnType::Natural)
            return QString::fromUtf8(c.text, c.length);
        break;
    case Cell::Bool:
        break;
    }
    const QVariant v = toVariant(c, type);
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>().toPlainString();
    if (v.metaType().id() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("M/d/yyyy h:mm:ss AP"));
    return v.toString();
}

Money Recordset::moneyOf(const Cell &c, ColumnType type) const
{
    switch (c.kind) {
    case Cell::Null:
        return Money();
    case Cell::Amount:
        return Money::fromUnits(c.i);
    case Cell::Integer:
        if (type != ColumnType::Boolean)
            return Money::fromInt(c.i);
        break;
    case Cell::Real:
        if (type == ColumnType::Money) {
            const double scaled = c.d * Money::Scale;
            if (std::fabs(scaled) < 9.0e15)
                return Money::fromUnits(std::llround(scaled));
            return Money::fromDouble(c.d);
        }
        break;
    case Cell::Text:
    case Cell::Bool:
        break;
    }
    return Money::fromVariant(toVariant(c, type));
}

QString Recordset::text(const QString &name) const { return text(columnNamed(*this, name)); }

QString Recordset::text(int column) const
{
    const Cell &c = cell(m_row, column);
    return textOf(c, m_data->header->types[column]);
}

Money Recordset::money(const QString &name) const { return money(columnNamed(*this, name)); }

Money Recordset::money(int column) const
{
    const Cell &c = cell(m_row, column);
    return moneyOf(c, m_data->header->types[column]);
}

// The cell is found first: it checks the column before the column's type is read.
QVariant Recordset::valueAt(int row, int column) const
{
    const Cell &c = cell(row, column);
    return toVariant(c, m_data->header->types[column]);
}

QString Recordset::stringAt(int row, int column) const
{
    const Cell &c = cell(row, column);
    const ColumnType type = m_data->header->types[column];
    if (c.kind == Cell::Null)
        return QString();
    if (c.kind == Cell::Text && type == ColumnType::Natural)
        return QString::fromUtf8(c.text, c.length);
    if (c.kind == Cell::Text && type == ColumnType::DateTime)
        if (auto text = storedMomentText(QLatin1StringView(c.text, c.length)))
            return *std::move(text);
    return toVariant(c, type).toString();
}

bool Recordset::isNullAt(int row, int column) const { return cell(row, column).kind == Cell::Null; }

qint64 Recordset::recordsAffected() const { return m_data->affected; }

} // namespace db
