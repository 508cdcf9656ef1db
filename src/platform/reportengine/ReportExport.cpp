#include "ReportExport.h"

#include "ReportError.h"
#include "ValueFormat.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unordered_map>
#include <vector>

namespace reportengine {

namespace {

[[noreturn]] void writeFailed(const Document &doc, const QString &path, const QString &why)
{
    throw ReportError(QStringLiteral("Report %1 could not be written to '%2': %3")
                          .arg(doc.definition->fileName, QDir::toNativeSeparators(path), why));
}

// Why a file could not be written, in the clerk's words, from the system's error number.
QString whyNotWritten(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return QStringLiteral("the disk is full (there is not enough room on it to save the file).");
    case EACCES:
    case EPERM:
        return QStringLiteral("you may not save files in that folder.");
    case EROFS:
        return QStringLiteral("the disk cannot be written to (it is read-only).");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("the folder does not exist.");
    case 0:
        return QStringLiteral("the file cannot be written.");
    default:
        return QStringLiteral("the file cannot be written (%1).").arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

// An export written whole under its name or not at all. The bytes go to a temporary file in the
// destination's folder (the same disk), which replaces the target only once every byte of it is on
// the disk; until then an earlier file of that name stays as it was, and a failure leaves nothing
// behind. Every write is checked; the first failure is kept and reported in the clerk's words.
// The temporary file is its owner's alone while it is written; the file it becomes has the mode of
// the file it replaces, or of any new file (the process's umask).
class WholeFile : public QIODevice {
public:
    WholeFile(const Document &doc, const QString &path)
        : m_doc(doc), m_path(path), m_target(QFileInfo(path).isSymLink() ? QFileInfo(path).symLinkTarget() : path),
          m_temp(QFileInfo(m_target).absolutePath() + QStringLiteral("/.") + QFileInfo(m_target).fileName() + QStringLiteral(".XXXXXX"))
    {
        if (!m_temp.open()) {
            const int error = errno;
            fail(QFileInfo(QFileInfo(m_target).absolutePath()).isDir() ? error : ENOENT);
        }
        if (::fchmod(m_temp.handle(), S_IRUSR | S_IWUSR) != 0)
            fail(errno);
        QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    ~WholeFile() override { QIODevice::close(); }  // the temporary file goes with m_temp unless committed

    // The temporary file's name, for a writer that opens the file by name itself.
    QString temporaryName() const { return m_temp.fileName(); }
    int handle() const { return m_temp.handle(); }
    QString folder() const { return QFileInfo(m_target).absolutePath(); }

    [[noreturn]] void fail(int error) const { fail(whyNotWritten(error)); }
    [[noreturn]] void fail(const QString &why) const { writeFailed(m_doc, m_path, why); }

    // Every byte on the disk, then the target replaced in one step.
    void commit()
    {
        flushBuffer();
        if (m_error)
            fail(m_error);
        if (::fchmod(m_temp.handle(), finalMode()) != 0 || ::fsync(m_temp.handle()) != 0)
            fail(errno);
        QIODevice::close();
        m_temp.close();  // the file stays until renamed or, failing that, removed with m_temp
        std::error_code renamed;
        std::filesystem::rename(QFile::encodeName(m_temp.fileName()).toStdString(), QFile::encodeName(m_target).toStdString(), renamed);
        if (renamed)
            fail(renamed.value());
        m_temp.setAutoRemove(false);
        // The new name itself on the disk too.
        if (const int dir = ::open(QFile::encodeName(folder()).constData(), O_RDONLY | O_CLOEXEC); dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        if (m_error)
            return -1;
        m_buffer.append(data, size);
        if (m_buffer.size() >= kBufferSize)
            flushBuffer();
        return m_error ? -1 : size;
    }

private:
    static constexpr qsizetype kBufferSize = 1 << 16;

    // The replaced file's permissions, else those of a new file.
    mode_t finalMode() const
    {
        struct stat replaced {};
        if (::stat(QFile::encodeName(m_target).constData(), &replaced) == 0 && S_ISREG(replaced.st_mode))
            return replaced.st_mode & 0777;
        return 0666 & ~processUmask();
    }
    // Read where the system shows it, so that no other thread's new file is made under a changed mask.
    static mode_t processUmask()
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly))
            for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
                if (line.startsWith("Umask:")) {
                    bool ok = false;
                    const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                    if (ok)
                        return mode_t(mask);
                }
        const mode_t mask = ::umask(0022);
        ::umask(mask);
        return mask;
    }

    void flushBuffer()
    {
        const char *at = m_buffer.constData();
        qsizetype left = m_buffer.size();
        while (left > 0 && !m_error) {
            const ssize_t n = ::write(m_temp.handle(), at, size_t(left));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                m_error = n < 0 ? errno : ENOSPC;
                break;
            }
            at += n;
            left -= n;
        }
        m_buffer.clear();
    }

    const Document &m_doc;
    QString m_path, m_target;
    QTemporaryFile m_temp;
    QByteArray m_buffer;
    int m_error = 0;
};

// False when `written` stopped it.
bool paintAll(const Layout &layout, QPaintDevice &device, QPagedPaintDevice &paged, QPainter &painter, int from = 0,
              int to = -1, const PagesWritten &written = {})
{
    constexpr int kPagesBetweenReports = 20;
    const double scale = device.logicalDpiX() / 72.0;
    if (to < 0 || to >= layout.pageCount())
        to = layout.pageCount() - 1;
    for (int p = std::max(0, from); p <= to; ++p) {
        if (p > std::max(0, from)) {
            const int done = p - std::max(0, from);
            if (written && done % kPagesBetweenReports == 0 && !written(done))
                return false;
            paged.newPage();
        }
        layout.paint(painter, p, scale);
    }
    return true;
}

} // namespace

bool exportPdf(const Layout &layout, const QString &path, const PagesWritten &written)
{
    const Document &doc = layout.document();
    const ReportDefinition &def = *doc.definition;
    WholeFile file(doc, path);
    QPdfWriter writer(&file);
    writer.setCreator(QStringLiteral("Billing Station"));
    writer.setTitle(def.title.isEmpty() ? def.fileName : def.title);
    writer.setPageLayout(QPageLayout(def.pageSize, def.orientation, QMarginsF()));
    writer.setResolution(1200);
    QPainter painter;
    if (!painter.begin(&writer))
        file.fail(0);
    if (!paintAll(layout, writer, writer, painter, 0, -1, written)) {
        painter.end();
        return false;  // the temporary file goes, the target untouched
    }
    if (!painter.end())
        file.fail(0);
    file.commit();
    return true;
}

bool printReport(const Layout &layout, QPrinter &printer, const PagesWritten &written)
{
    const ReportDefinition &def = *layout.document().definition;
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(def.pageSize, def.orientation, QMarginsF()));
    printer.setDocName(def.title.isEmpty() ? def.fileName : def.title);
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(QStringLiteral("Report %1 could not be printed on '%2'.").arg(def.fileName, printer.printerName()));
    // A page range chosen in the print dialog, else every page.
    const bool range = printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0;
    if (!paintAll(layout, printer, printer, painter, range ? printer.fromPage() - 1 : 0, range ? printer.toPage() - 1 : -1, written)) {
        printer.abort();
        painter.end();
        return false;
    }
    painter.end();
    return true;
}

void printReport(const Layout &layout, const QString &printerName)
{
    const QPrinterInfo info = printerName.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(printerName);
    if (info.isNull())
        throw ReportError(printerName.isEmpty()
                              ? QStringLiteral("Report %1 could not be printed: there is no default printer.").arg(layout.document().definition->fileName)
                              : QStringLiteral("Report %1 could not be printed: the printer '%2' was not found.")
                                    .arg(layout.document().definition->fileName, printerName));
    QPrinter printer(info, QPrinter::HighResolution);
    printReport(layout, printer);
}

// ---- Workbook ----

namespace {

// Closes every descriptor of this process left open on a file in `folder` or on `file` (removed
// or not), but `keep`. The library closes none of its files when it fails part way (the rows, a
// part being copied, the workbook itself): each would hold its room on the disk until the program
// ends.
void closeLeftOpen(const QString &folder, const QString &file, int keep)
{
    const QByteArray inFolder = QFile::encodeName(QFileInfo(folder).canonicalFilePath()) + '/';
    const QByteArray at = QFile::encodeName(QFileInfo(file).canonicalFilePath());
    DIR *fds = ::opendir("/proc/self/fd");
    if (!fds)
        return;
    std::vector<int> open;
    while (const dirent *e = ::readdir(fds)) {
        char *end = nullptr;
        const long fd = std::strtol(e->d_name, &end, 10);
        if (end == e->d_name || *end || fd == ::dirfd(fds) || fd == keep)
            continue;
        char link[4096];
        const ssize_t n = ::readlinkat(::dirfd(fds), e->d_name, link, sizeof link - 1);
        if (n <= 0)
            continue;
        QByteArray name(link, n);
        if (name.endsWith(" (deleted)"))
            name.chop(10);
        if ((inFolder.size() > 1 && name.startsWith(inFolder)) || (!at.isEmpty() && name == at))
            open.push_back(int(fd));
    }
    ::closedir(fds);
    for (const int fd : open)
        ::close(fd);
}

class Workbook {
public:
    Workbook(const Document &doc, const QString &path)
        : m_doc(doc), m_out(doc, path),
          m_parts(m_out.folder() + QStringLiteral("/.") + QFileInfo(path).fileName() + QStringLiteral(".parts-XXXXXX"))
    {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        // The library's own temporary files (the rows, each part of the workbook) on the destination's
        // disk, the room the workbook needs looked for where it goes, in a folder of their own, so
        // that a refusal finds every one of them.
        if (!m_parts.isValid())
            m_out.fail(errno);
        m_tmp = QFile::encodeName(m_parts.path());
        options.tmpdir = m_tmp.data();
        m_file = QFile::encodeName(m_out.temporaryName());
        errno = 0;
        m_book = workbook_new_opt(m_file.constData(), &options);
        if (!m_book)
            m_out.fail(errno);
        QString title = doc.definition->title.isEmpty() ? QStringLiteral("Report") : doc.definition->title;
        for (QChar &c : title)
            if (QStringLiteral("[]:*?/\\").contains(c))
                c = QLatin1Char(' ');
        m_sheet = workbook_add_worksheet(m_book, title.left(31).toUtf8().constData());
        if (!m_sheet)
            m_sheet = workbook_add_worksheet(m_book, nullptr);
        if (!m_sheet)  // its temporary file could not be made
            m_out.fail(errno);
        m_bold = workbook_add_format(m_book);
        format_set_bold(m_bold);
    }

    void write();
    // The parts of write(), for a workbook written while the rows are read.
    void begin();
    void item(const FlowItem &it);
    void detail(const FlowTable &t, int row);
    void end();

private:
    // The format of a number or a date. No pattern is the plain (or bold) format itself, and patterns
    // that come to the same spreadsheet format share one: the library looks the index of a format
    // that duplicates another up again for every cell written in it.
    lxw_format *numberFormat(const QString &pattern, bool bold)
    {
        if (pattern.isEmpty())
            return bold ? m_bold : nullptr;
        QHash<QString, lxw_format *> &byPattern = m_formats[bold ? 1 : 0];
        const auto known = byPattern.constFind(pattern);
        if (known != byPattern.cend())
            return *known;
        const QString spreadsheet = spreadsheetFormat(pattern);
        QHash<QString, lxw_format *> &bySpreadsheet = m_spreadsheetFormats[bold ? 1 : 0];
        lxw_format *f = bySpreadsheet.value(spreadsheet);
        if (!f) {
            f = workbook_add_format(m_book);
            format_set_num_format(f, spreadsheet.toUtf8().constData());
            if (bold)
                format_set_bold(f);
            bySpreadsheet.insert(spreadsheet, f);
        }
        byPattern.insert(pattern, f);
        return f;
    }
    // Every write checked: the library's own, and the rows it keeps in its temporary file, whose
    // failed writes it does not see itself.
    void check(lxw_error e)
    {
        const int error = errno;
        switch (e) {
        case LXW_NO_ERROR:
            break;
        case LXW_ERROR_CREATING_XLSX_FILE:
        case LXW_ERROR_CREATING_TMPFILE:
        case LXW_ERROR_READING_TMPFILE:
        case LXW_ERROR_ZIP_FILE_OPERATION:
        case LXW_ERROR_ZIP_PARAMETER_ERROR:
        case LXW_ERROR_ZIP_BAD_ZIP_FILE:
        case LXW_ERROR_ZIP_INTERNAL_ERROR:
        case LXW_ERROR_ZIP_FILE_ADD:
        case LXW_ERROR_ZIP_CLOSE:
            m_out.fail(error);
        default:
            m_out.fail(QString::fromUtf8(lxw_strerror(e)));
        }
        if (m_sheet && m_sheet->optimize_tmpfile && ferror(m_sheet->optimize_tmpfile))
            m_out.fail(error);
    }
    void text(int col, const QString &s, lxw_format *f = nullptr)
    {
        if (!s.isEmpty())
            check(worksheet_write_string(m_sheet, m_row, lxw_col_t(col), s.toUtf8().constData(), f));
    }
    // A detail column's format for the last kind of value written in it.
    struct ColumnFormat {
        int type = -1;
        lxw_format *format = nullptr;
    };
    void value(int col, const QVariant &v, const QString &pattern, bool bold, ColumnFormat *cache = nullptr);
    void pageBand(const Band &b);

    const Document &m_doc;
    WholeFile m_out;
    QTemporaryDir m_parts;
    QByteArray m_tmp, m_file;
    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    lxw_format *m_bold = nullptr;
    QHash<QString, lxw_format *> m_formats[2];             // by pattern, plain and bold
    QHash<QString, lxw_format *> m_spreadsheetFormats[2];  // by spreadsheet format, plain and bold
    std::unordered_map<const ReportDefinition *, std::vector<ColumnFormat>> m_detailFormats;  // per table
    lxw_row_t m_row = 0;

    // After a failure (in the constructor too), whatever the library still holds is let go; the
    // file under way goes with m_out.
    void letGo()
    {
        if (m_book) {
            // The library closes the rows' file only as it copies them into the workbook.
            if (m_sheet && m_sheet->optimize_tmpfile) {
                std::fclose(m_sheet->optimize_tmpfile);
                m_sheet->optimize_tmpfile = nullptr;
            }
            lxw_workbook_free(m_book);
            m_book = nullptr;
        }
        closeLeftOpen(m_parts.path(), m_out.temporaryName(), m_out.handle());
    }
    struct LetGo {
        Workbook &book;
        ~LetGo() { book.letGo(); }
    } m_letGo{*this};
};

void Workbook::value(int col, const QVariant &v, const QString &pattern, bool bold, ColumnFormat *cache)
{
    if (!v.isValid() || v.isNull())
        return;
    const int type = v.metaType().id();
    const auto format = [&](auto make) {
        if (cache && cache->type == type)
            return cache->format;
        lxw_format *f = make();
        if (cache)
            *cache = ColumnFormat{type, f};
        return f;
    };
    if (v.metaType() == QMetaType::fromType<db::Money>()) {
        check(worksheet_write_number(m_sheet, m_row, lxw_col_t(col), v.value<db::Money>().toDouble(), format([&] {
                                         return numberFormat(pattern.isEmpty() ? QStringLiteral("#,##0.00") : pattern, bold);
                                     })));
    } else if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double || type == QMetaType::UInt
               || type == QMetaType::ULongLong || type == QMetaType::Float) {
        check(worksheet_write_number(m_sheet, m_row, lxw_col_t(col), v.toDouble(), format([&] { return numberFormat(pattern, bold); })));
    } else if (type == QMetaType::QDateTime || type == QMetaType::QDate) {
        const QDateTime dt = type == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
        if (!dt.isValid())
            return;
        const QDate date = dt.date();
        const QTime time = dt.time();
        lxw_datetime d{date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second() + time.msec() / 1000.0};
        check(worksheet_write_datetime(m_sheet, m_row, lxw_col_t(col), &d, format([&] {
                                           return numberFormat(pattern.isEmpty() || !isDatePattern(pattern) ? QStringLiteral("MM/dd/yyyy") : pattern,
                                                               bold);
                                       })));
    } else if (type == QMetaType::Bool) {
        check(worksheet_write_boolean(m_sheet, m_row, lxw_col_t(col), v.toBool(), bold ? m_bold : nullptr));
    } else {
        text(col, v.toString(), bold ? m_bold : nullptr);
    }
}

void Workbook::begin()
{
    // Column widths from the widest table (about two millimetres to a character).
    const FlowTable *widest = nullptr;
    for (const FlowTable &t : m_doc.tables)
        if (!widest || t.definition->columns.size() > widest->definition->columns.size())
            widest = &t;
    if (widest)
        for (int c = 0; c < widest->definition->columns.size(); ++c)
            check(worksheet_set_column(m_sheet, lxw_col_t(c), lxw_col_t(c), widest->definition->columns[c].width / 2.0, nullptr));
    pageBand(m_doc.definition->pageHeader);
}

void Workbook::pageBand(const Band &b)
{
    const ValueScope header = m_doc.pageScope(1, 1);
    for (const BandLine &l : b) {
        if (l.kind == BandLine::Kind::Text) {
            text(0, resolveText(l.text, header), l.style.bold ? m_bold : nullptr);
            ++m_row;
        } else if (l.kind == BandLine::Kind::Row) {
            int col = 0;
            for (const TextTemplate *t : {&l.left, &l.center, &l.right}) {
                const QString s = resolveText(*t, header);
                if (!s.isEmpty())
                    text(col++, s, l.style.bold ? m_bold : nullptr);
            }
            ++m_row;
        }
    }
}

void Workbook::detail(const FlowTable &t, int row)
{
    const ReportDefinition &td = *t.definition;
    std::vector<ColumnFormat> &formats = m_detailFormats[&td];
    if (formats.size() < size_t(td.columns.size()))
        formats.resize(size_t(td.columns.size()));
    for (int c = 0; c < td.columns.size(); ++c)
        value(c, t.rows.valueAt(row, t.columnIndex[c]), td.columns[c].format, false, &formats[size_t(c)]);
    ++m_row;
}

void Workbook::item(const FlowItem &it)
{
    switch (it.kind) {
    case FlowItem::Kind::Text:
        text(0, it.text(0), it.style().bold ? m_bold : nullptr);
        ++m_row;
        break;
    case FlowItem::Kind::Row: {
        int col = 0;
        for (int k = 0; k < 3; ++k)
            if (const QString &s = it.text(k); !s.isEmpty())
                text(col++, s, it.style().bold ? m_bold : nullptr);
        ++m_row;
        break;
    }
    case FlowItem::Kind::Captions: {
        const ReportDefinition &td = *m_doc.tables[it.table].definition;
        for (int c = 0; c < td.columns.size(); ++c)
            text(c, td.columns[c].caption, m_bold);
        ++m_row;
        break;
    }
    case FlowItem::Kind::Detail:
        detail(m_doc.tables[it.table], it.row);
        break;
    case FlowItem::Kind::Subtotal:
    case FlowItem::Kind::Total: {
        const ReportDefinition &td = *m_doc.tables[it.table].definition;
        int captionCol = 0;
        bool captionPlaced = false;
        for (int c = 0; c < td.columns.size(); ++c) {
            if (td.columns[c].sum)
                value(c, QVariant::fromValue(it.sums()[c]), td.columns[c].format, true);
            else if (!captionPlaced) {
                captionCol = c;
                captionPlaced = true;
            }
        }
        if (captionPlaced)
            text(captionCol, it.text(0), m_bold);
        ++m_row;
        break;
    }
    case FlowItem::Kind::Space:
    case FlowItem::Kind::Rule:
    case FlowItem::Kind::DoubleRule:
    case FlowItem::Kind::GroupStart:
        break;
    }
}

// The library copies each part of the workbook through a temporary file of its own into the zip
// and does not see a copy that failed: every part of the file written must hold something, and the
// sheet at least the rows written for it.
bool holdsEveryPart(const QString &path, quint64 sheetBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 22)
        return false;
    const qint64 tail = std::min<qint64>(file.size(), 22 + 65535);
    file.seek(file.size() - tail);
    const QByteArray end = file.read(tail);
    const auto u16 = [](const QByteArray &b, qsizetype at) { return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8; };
    const auto u32 = [&](const QByteArray &b, qsizetype at) { return u16(b, at) | u16(b, at + 2) << 16; };
    const qsizetype eocd = end.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (eocd < 0 || eocd + 22 > end.size())
        return false;
    const quint32 entries = u16(end, eocd + 10), size = u32(end, eocd + 12), offset = u32(end, eocd + 16);
    if (entries == 0 || !file.seek(offset))
        return false;
    const QByteArray directory = file.read(size);
    qsizetype at = 0;
    for (quint32 k = 0; k < entries; ++k) {
        if (at + 46 > directory.size() || u32(directory, at) != 0x02014b50)
            return false;
        const quint32 unpacked = u32(directory, at + 24);
        const qsizetype nameLength = u16(directory, at + 28);
        const QByteArray name = directory.mid(at + 46, nameLength);
        if (unpacked == 0 || (unpacked != 0xFFFFFFFF && name == "xl/worksheets/sheet1.xml" && unpacked < sheetBytes))
            return false;
        at += 46 + nameLength + u16(directory, at + 30) + u16(directory, at + 32);
    }
    return true;
}

void Workbook::end()
{
    pageBand(m_doc.definition->pageFooter);
    quint64 sheetBytes = 0;
    if (FILE *rows = m_sheet->optimize_tmpfile) {
        if (std::fflush(rows) != 0 || std::ferror(rows))
            m_out.fail(errno);
        sheetBytes = quint64(std::max<long>(0, std::ftell(rows)));
    }
    lxw_workbook *book = m_book;
    m_book = nullptr;
    m_sheet = nullptr;  // the library frees it with the workbook
    errno = 0;
    check(workbook_close(book));
    if (!holdsEveryPart(m_out.temporaryName(), sheetBytes))
        m_out.fail(ENOSPC);  // a part the library could not copy whole: its disk was full
    m_out.commit();
}

void Workbook::write()
{
    begin();
    for (const FlowItem &it : m_doc.flow)
        item(it);
    end();
}

} // namespace

void exportWorkbook(const Document &document, const QString &path)
{
    Workbook book(document, path);
    book.write();
}

void exportWorkbook(const Report &report, db::Connection &connection, const QString &path, const QDateTime &printDate)
{
    if (!report.streamable()) {
        exportWorkbook(report.fetch(connection, printDate), path);
        return;
    }
    // The rows go into the sheet batch by batch; the sheet itself is written to a temporary file
    // as it grows, so memory stays flat however long the report.
    std::unique_ptr<Workbook> book;
    report.fetchInBatches(
        connection, 4096,
        [&](const Document &doc) {
            book = std::make_unique<Workbook>(doc, path);
            book->begin();
            for (const FlowItem &it : doc.flow)
                book->item(it);
        },
        [&](const Document &doc) {
            const FlowTable &t = doc.tables[0];
            const int n = t.rows.recordCount();
            for (int r = 0; r < n; ++r)
                book->detail(t, r);
        },
        [&](const Document &doc) {
            for (const FlowItem &it : doc.flow)
                book->item(it);
            book->end();
        },
        printDate);
}

// ---- Rich text ----

namespace {

QByteArray rtfText(const QString &s)
{
    QByteArray out;
    out.reserve(s.size() + 8);
    for (QChar c : s) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u == '\n') {
            out += "\\line ";
        } else if (u < 0x20) {
            continue;
        } else if (u < 0x80) {
            out += char(u);
        } else {
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return out;
}

int twips(double mm) { return int(mm * 1440.0 / 25.4 + 0.5); }

class RichText {
public:
    explicit RichText(const Document &doc) : m_doc(doc), m_def(*doc.definition) {}
    QByteArray write();

private:
    QByteArray style(const TextStyle &s) const
    {
        QByteArray out = "\\plain\\f0\\fs" + QByteArray::number(int((s.size > 0 ? s.size : m_def.fontSize) * 2));
        if (s.bold)
            out += "\\b";
        if (s.italic)
            out += "\\i";
        return out + ' ';
    }
    QByteArray align(Qt::Alignment a) const
    {
        return (a & Qt::AlignRight) ? "\\qr" : (a & Qt::AlignHCenter) ? "\\qc" : "\\ql";
    }
    QByteArray rowTabs() const
    {
        const int width = twips(m_textWidthMm);
        return "\\tqc\\tx" + QByteArray::number(width / 2) + "\\tqr\\tx" + QByteArray::number(width);
    }
    QByteArray pageText(const TextTemplate &t);
    QByteArray pageBand(const Band &b);
    QByteArray tableTabs(const ReportDefinition &td) const;

    const Document &m_doc;
    const ReportDefinition &m_def;
    double m_textWidthMm = 0;
};

// Page numbers become fields, so the word processor fills them in on every page.
QByteArray RichText::pageText(const TextTemplate &t)
{
    QByteArray out;
    const ValueScope scope = m_doc.pageScope(1, 1);
    for (const auto &s : t.segments) {
        if (s.kind == TextTemplate::Segment::Kind::Special && s.index == int(TextTemplate::Special::Page)) {
            out += "{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}";
        } else if (s.kind == TextTemplate::Segment::Kind::Special && s.index == int(TextTemplate::Special::Pages)) {
            out += "{\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}}";
        } else {
            TextTemplate one;
            one.segments.push_back(s);
            out += rtfText(resolveText(one, scope));
        }
    }
    return out;
}

QByteArray RichText::pageBand(const Band &b)
{
    QByteArray out;
    for (const BandLine &l : b) {
        if (l.kind == BandLine::Kind::Text)
            out += "\\pard" + align(l.alignment) + style(l.style) + pageText(l.text) + "\\par\n";
        else if (l.kind == BandLine::Kind::Row)
            out += "\\pard" + rowTabs() + style(l.style) + pageText(l.left) + "\\tab " + pageText(l.center) + "\\tab "
                   + pageText(l.right) + "\\par\n";
        else if (l.kind == BandLine::Kind::Rule || l.kind == BandLine::Kind::DoubleRule)
            out += QByteArray("\\pard\\brdrb") + (l.kind == BandLine::Kind::Rule ? "\\brdrs" : "\\brdrdb") + "\\brdrw10\\fs4\\par\n";
    }
    return out;
}

QByteArray RichText::tableTabs(const ReportDefinition &td) const
{
    // One tab stop per column: at its start, middle or end as it is aligned.
    double total = 0;
    for (const Column &c : td.columns)
        total += c.width;
    const double factor = total > m_textWidthMm ? m_textWidthMm / total : 1.0;
    QByteArray out;
    double x = 0;
    for (int c = 0; c < td.columns.size(); ++c) {
        const Column &col = td.columns[c];
        const double w = col.width * factor;
        if (col.alignment & Qt::AlignRight)
            out += "\\tqr\\tx" + QByteArray::number(twips(x + w - 1));
        else if (col.alignment & Qt::AlignHCenter)
            out += "\\tqc\\tx" + QByteArray::number(twips(x + w / 2));
        else if (c > 0)
            out += "\\tx" + QByteArray::number(twips(x + 1));
        x += w;
    }
    return out;
}

QByteArray RichText::write()
{
    const QPageLayout pl(m_def.pageSize, m_def.orientation, QMarginsF());
    const QSizeF paper = pl.fullRect(QPageLayout::Millimeter).size();
    m_textWidthMm = paper.width() - m_def.margins.left() - m_def.margins.right();
    QByteArray out;
    out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n";
    out += "{\\fonttbl{\\f0\\fswiss " + rtfText(m_def.fontFamily) + ";}}\n";
    out += "{\\info{\\title " + rtfText(m_def.title.isEmpty() ? m_def.fileName : m_def.title) + "}}\n";
    out += "\\paperw" + QByteArray::number(twips(paper.width())) + "\\paperh" + QByteArray::number(twips(paper.height()));
    out += "\\margl" + QByteArray::number(twips(m_def.margins.left())) + "\\margr" + QByteArray::number(twips(m_def.margins.right()));
    out += "\\margt" + QByteArray::number(twips(m_def.margins.top())) + "\\margb" + QByteArray::number(twips(m_def.margins.bottom()));
    if (m_def.orientation == QPageLayout::Landscape)
        out += "\\landscape";
    out += "\n";
    if (!m_def.pageHeader.isEmpty())
        out += "{\\header " + pageBand(m_def.pageHeader) + "}\n";
    if (!m_def.pageFooter.isEmpty())
        out += "{\\footer " + pageBand(m_def.pageFooter) + "}\n";

    const TextStyle plain;
    const TextStyle bold{true, false, 0};
    for (const FlowItem &it : m_doc.flow) {
        switch (it.kind) {
        case FlowItem::Kind::Text:
            out += "\\pard" + align(it.alignment()) + style(it.style()) + rtfText(it.text(0)) + "\\par\n";
            break;
        case FlowItem::Kind::Row:
            out += "\\pard" + rowTabs() + style(it.style()) + rtfText(it.text(0)) + "\\tab " + rtfText(it.text(1)) + "\\tab "
                   + rtfText(it.text(2)) + "\\par\n";
            break;
        case FlowItem::Kind::Rule:
            out += "\\pard\\brdrb\\brdrs\\brdrw10\\fs4\\par\n";
            break;
        case FlowItem::Kind::DoubleRule:
            out += "\\pard\\brdrb\\brdrdb\\brdrw10\\fs4\\par\n";
            break;
        case FlowItem::Kind::Space:
            out += "\\pard\\sb" + QByteArray::number(twips(it.space())) + "\\fs2\\par\n";
            break;
        case FlowItem::Kind::Captions: {
            const ReportDefinition &td = *m_doc.tables[it.table].definition;
            out += "\\pard\\brdrb\\brdrs\\brdrw10" + tableTabs(td) + style(bold);
            for (int c = 0; c < td.columns.size(); ++c)
                out += (c > 0 ? "\\tab " : "") + rtfText(td.columns[c].caption);
            out += "\\par\n";
            break;
        }
        case FlowItem::Kind::Detail: {
            const FlowTable &t = m_doc.tables[it.table];
            const ReportDefinition &td = *t.definition;
            out += "\\pard" + tableTabs(td) + style(plain);
            for (int c = 0; c < td.columns.size(); ++c)
                out += (c > 0 ? "\\tab " : "") + rtfText(formatValue(t.rows.valueAt(it.row, t.columnIndex[c]), td.columns[c].format));
            out += "\\par\n";
            break;
        }
        case FlowItem::Kind::Subtotal:
        case FlowItem::Kind::Total: {
            const ReportDefinition &td = *m_doc.tables[it.table].definition;
            out += "\\pard" + tableTabs(td) + style(bold);
            bool captionPlaced = false;
            for (int c = 0; c < td.columns.size(); ++c) {
                if (c > 0)
                    out += "\\tab ";
                if (td.columns[c].sum) {
                    out += rtfText(formatValue(QVariant::fromValue(it.sums()[c]), td.columns[c].format));
                } else if (!captionPlaced) {
                    out += rtfText(it.text(0));
                    captionPlaced = true;
                }
            }
            out += "\\par\n";
            break;
        }
        case FlowItem::Kind::GroupStart:
            break;
        }
    }
    out += "}\n";
    return out;
}

} // namespace

void exportRichText(const Document &document, const QString &path)
{
    WholeFile file(document, path);
    RichText rtf(document);
    file.write(rtf.write());
    file.commit();
}

} // namespace reportengine
