/*
 * Lays a report document out into pages of placed texts and lines, all in points, and paints any
 * page on a device. The constructor works out the printable area from the definition's page size
 * and margins, then build() walks the document's flow once: it fixes each table's column spans and
 * row heights, places items top to bottom, starts a page where the next item does not fit, and
 * finally adds the page header and footer to every page. Every text is shaped once per font into
 * glyph runs kept in shared blocks, and a place on a page holds only a position and a shape index.
 * After many texts in one font, texts made of common characters are composed from cached glyphs
 * instead of being shaped again. Fonts are measured on a fixed 720 dpi image, and paint() rescales
 * the cached glyphs to the device, drawing each page's glyphs as one run per raw font.
 */
#include "ReportLayout.h"

#include "ReportError.h"
#include "ValueFormat.h"

#include "platform/db/Money.h"

#include <QGlyphRun>
#include <QImage>
#include <QRegularExpression>
#include <QPageLayout>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <mutex>

namespace reportengine {

namespace {

// 72 points per inch over 25.4 mm per inch: a 20 mm margin is about 56.7 points.
constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kCellPad = 2.0;     // points each side of a cell
constexpr double kRowPad = 1.5;      // points under a detail row
constexpr double kBandGap = 4.0;     // between the page header or footer and the body
constexpr double kRuleHeight = 4.0;
constexpr double kDoubleRuleHeight = 5.0;
// placeText stops shrinking a figure here; a figure still too wide at this size is recorded as an
// overrun.
constexpr double kSmallestFigure = 5.0;  // points: the smallest size a figure shrinks to and stays readable

// Fonts are measured at 720 dots per inch without hinting, so that widths hold on any device.
const QImage &measureDevice()
{
    // 28346 dots per metre is 720 dots per inch, since 28346 × 0.0254 ≈ 720; the one-pixel image
    // is only a device for metrics, built once on first use.
    static const QImage image = [] {
        QImage i(1, 1, QImage::Format_Mono);
        i.setDotsPerMeterX(28346);
        i.setDotsPerMeterY(28346);
        return i;
    }();
    return image;
}
// At 720 dpi a point is 10 device units, so a line spacing of 140 measured units is 14 points.
constexpr double kMeasureScale = 0.1;  // measured units to points

// Used by placeText to tell whether the part an ellipsis cut off a band text held a digit.
bool holdsDigit(const QString &text)
{
    for (const QChar c : text)
        if (c.isDigit())
            return true;
    return false;
}

// A number, an amount, a date or a code made of digits: printed whole or not at all.
bool isFigure(const QVariant &value, const Column &column, const QString &text)
{
    // Any numeric, date or time value is a figure whatever its formatted text looks like.
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        return true;
    default:
        break;
    }
    // A Money value, or any value in a column that has a format, also counts as a figure.
    if (value.metaType() == QMetaType::fromType<db::Money>() || !column.format.isEmpty())
        return true;
    // Otherwise the trimmed text must look like a figure: an optional sign or opening parenthesis,
    // digits with , . / : between them and at least one digit, then an optional closing
    // parenthesis or percent sign and one optional capital letter. "(1,234.50)" and "31/12" match;
    // "AB-12" does not.
    static const QRegularExpression figure(QStringLiteral("^[-+(]?[0-9,./:]*[0-9][0-9,./:]*[)%]?[A-Z]?$"));
    return figure.match(text.trimmed()).hasMatch();
}

} // namespace

// pageCountKnown decides whether the page scope gets the page total or -1. onPages is told the
// page count while a long layout is built.
Layout::Layout(std::shared_ptr<const Document> document, bool pageCountKnown, PagesLaid onPages)
    : m_document(std::move(document)), m_pageCountKnown(pageCountKnown), m_onPages(std::move(onPages))
{
    const ReportDefinition &def = *m_document->definition;
    // With zero margins the layout's full rectangle is the paper size in points, with width and
    // height already swapped for landscape.
    const QPageLayout pl(def.pageSize, def.orientation, QMarginsF());
    m_pageSize = pl.fullRectPoints().size();
    m_left = def.margins.left() * kPointsPerMm;
    m_right = m_pageSize.width() - def.margins.right() * kPointsPerMm;
    m_top = def.margins.top() * kPointsPerMm;
    m_bottom = m_pageSize.height() - def.margins.bottom() * kPointsPerMm;
    // The body must be at least 72 points, one inch, wide and high; otherwise the report's file
    // name goes into the thrown ReportError.
    if (m_right - m_left < 72 || m_bottom - m_top < 72)
        throw ReportError(QStringLiteral("Report %1: the margins leave no room on the page.").arg(def.fileName));
    // All pages are laid out here, so a constructed Layout always holds the finished report.
    build();
}

Layout::~Layout() = default;
Layout::Layout(Layout &&) noexcept = default;
Layout &Layout::operator=(Layout &&) noexcept = default;

// A style size of zero or less falls back to the definition's font size. The same family, size and
// weight always map to the same index through fontIndex.
quint16 Layout::fontFor(const ReportDefinition &def, const TextStyle &style)
{
    QFont f(def.fontFamily);
    f.setStyleHint(QFont::SansSerif);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setPointSizeF(style.size > 0 ? style.size : def.fontSize);
    f.setBold(style.bold);
    f.setItalic(style.italic);
    return fontIndex(f);
}

// Keeps the family, weight and slant of an existing entry at a new point size; placeText uses it
// to shrink a figure.
quint16 Layout::resizedFont(quint16 font, double size)
{
    QFont f = m_fonts[font].font;
    f.setPointSizeF(size);
    return fontIndex(f);
}

// Fonts are told apart only by family, point size, bold and italic. The first time a font is seen,
// its metrics on the measuring image are stored, with line height, ascent and widest glyph already
// scaled to points.
quint16 Layout::fontIndex(const QFont &f)
{
    const QString key = QStringLiteral("%1|%2|%3|%4").arg(f.family()).arg(f.pointSizeF()).arg(f.bold()).arg(f.italic());
    const auto it = m_fontIndex.find(key);
    if (it != m_fontIndex.end())
        return *it;
    QFontMetricsF fm(f, &measureDevice());
    m_fonts.push_back(FontEntry{f, f.pointSizeF(), fm, fm.lineSpacing() * kMeasureScale, fm.ascent() * kMeasureScale, fm.maxWidth() * kMeasureScale});
    // shape() indexes m_shapeIndex by font, so it grows with m_fonts to keep the two in step.
    m_shapeIndex.emplace_back();
    const quint16 index = quint16(m_fonts.size() - 1);
    m_fontIndex.insert(key, index);
    return index;
}

// Fills a lazily created cache through a const method. The returned line belongs to the font's
// single reused QTextLayout, so each caller reads it before anything else is shaped in that font.
QTextLine Layout::shapeLine(quint16 font, const QString &text) const
{
    // One shaper per font, reused from text to text.
    if (m_shapers.size() <= font)
        m_shapers.resize(font + 1);
    if (!m_shapers[font]) {
        m_shapers[font] = std::make_unique<QTextLayout>(QString(), m_fonts[font].font, &measureDevice());
        QTextOption option;
        // No wrapping keeps the whole text on one line, and trailing spaces count toward its
        // width.
        option.setWrapMode(QTextOption::NoWrap);
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        m_shapers[font]->setTextOption(option);
    }
    QTextLayout &shaper = *m_shapers[font];
    // A line or paragraph separator would end the shaped line there; on one printed line it is
    // nothing, as a line feed is.
    if (text.contains(QChar::LineSeparator) || text.contains(QChar::ParagraphSeparator)) {
        QString oneLine = text;
        oneLine.remove(QChar::LineSeparator).remove(QChar::ParagraphSeparator);
        shaper.setText(oneLine);
    } else {
        shaper.setText(text);
    }
    // With wrapping off, one createLine takes in the whole text.
    shaper.beginLayout();
    const QTextLine line = shaper.createLine();
    shaper.endLayout();
    return line;
}

// A raw font is appended the first time it is seen and its index never changes afterwards; paint's
// scaled copies in m_paintFonts depend on this because they are only ever appended to.
int Layout::rawFontIndex(const QRawFont &raw) const
{
    const auto index = int(std::find(m_rawFonts.begin(), m_rawFonts.end(), raw) - m_rawFonts.begin());
    if (index == int(m_rawFonts.size()))
        m_rawFonts.push_back(raw);
    return index;
}

namespace {

// The characters a report prints most: figures, names and the marks between them.
constexpr char16_t kPlainCharacters[] = u"0123456789.,-()/:% ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz'&#\u00d1\u00f1";
// The minus one drops the array's terminating null.
constexpr int kPlainCount = int(std::size(kPlainCharacters)) - 1;

// Each plain character's place in kPlainCharacters; -1 for any other character.
int plainSlot(QChar c)
{
    // Every plain character is below 256 (Ñ and ñ included), so a 256-entry table covers them all,
    // and their count fits in a qint8.
    static const auto places = [] {
        std::array<qint8, 256> t;
        t.fill(-1);
        for (int k = 0; k < kPlainCount; ++k)
            t[kPlainCharacters[k]] = qint8(k);
        return t;
    }();
    // A character at or above 256 is never plain.
    return c.unicode() < 256 ? places[c.unicode()] : -1;
}

// Texts shaped in a font before its plain glyphs are worth finding: a short report never pays for them.
constexpr int kShapesBeforePlainGlyphs = 256;

} // namespace

// The glyphs of a font's plain characters: a character is taken when the font gives it one glyph of
// its own. Found once per font in the process.
struct Layout::PlainGlyphs {
    // The first character that shapes as one glyph at x 0 sets this raw font and y. A character
    // shaped in any other raw font, or at another height, is left untaken, so a composed text
    // always comes from this one font.
    QRawFont rawFont;
    // Offset of the glyphs from the baseline, in measured units.
    float y = 0;  // from the baseline
    std::array<bool, kPlainCount> taken{};
    std::array<quint32, kPlainCount> glyph{};
    std::array<double, kPlainCount> advance{};  // measured units
};

// The cache is shared by every layout in the process, keyed by the font's full key, and the mutex
// guards only the lookup and the insert. Shaping happens without the lock, so two threads may each
// build the same font; the later insert replaces the earlier one, and each caller keeps the copy
// it built.
std::shared_ptr<const Layout::PlainGlyphs> Layout::plainGlyphs(quint16 font) const
{
    static std::mutex mutex;
    // Never destroyed: its fonts must not outlive the application's font database at exit.
    static auto *known = new QHash<QString, std::shared_ptr<const PlainGlyphs>>;
    const QString key = m_fonts[font].font.key();
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (const auto found = known->constFind(key); found != known->cend())
            return *found;
    }
    auto plain = std::make_shared<PlainGlyphs>();
    bool first = true;
    for (int k = 0; k < kPlainCount; ++k) {
        // Each character is shaped on its own and is taken only when it comes out as a single
        // glyph in a single run at x 0.
        const QTextLine line = shapeLine(font, QString(QChar(kPlainCharacters[k])));
        if (!line.isValid())
            continue;
        const QList<QGlyphRun> runs = line.glyphRuns();
        if (runs.size() != 1 || runs[0].glyphIndexes().size() != 1 || runs[0].positions().size() != 1
            || runs[0].positions()[0].x() != 0)
            continue;
        // Baseline-relative, like the positions shape() stores for shaped texts.
        const float y = float(runs[0].positions()[0].y() - (line.y() + line.ascent()));
        if (first) {
            plain->rawFont = runs[0].rawFont();
            plain->y = y;
            first = false;
        } else if (!(runs[0].rawFont() == plain->rawFont) || y != plain->y) {
            continue;  // from another font, or placed otherwise
        }
        plain->taken[k] = true;
        plain->glyph[k] = runs[0].glyphIndexes()[0];
        // The character's advance is the width of its one-glyph line, in measured units.
        plain->advance[k] = line.naturalTextWidth();
    }
    const std::lock_guard<std::mutex> lock(mutex);
    known->insert(key, plain);
    return plain;
}

// A pair of taken characters is taken when the font shapes it as their two glyphs, the second moved
// by a kerning (no ligature, no other change); asked once per pair and font by each layout.
bool Layout::pairTaken(quint16 font, int a, int b, double *kerning) const
{
    // Each layout keeps its own kPlainCount × kPlainCount table per font. It is filled lazily and
    // only ever called from shape(), after m_plain[font] has been set.
    if (m_pairs.size() <= font)
        m_pairs.resize(font + 1);
    std::vector<Pair> &pairs = m_pairs[font];
    if (pairs.empty())
        pairs.resize(size_t(kPlainCount) * kPlainCount);
    Pair &pair = pairs[size_t(a) * kPlainCount + size_t(b)];
    if (pair.state == Pair::Unknown) {
        // Marked Refused before shaping, so every path that fails to match leaves the pair refused
        // and it is never shaped again.
        pair.state = Pair::Refused;
        const PlainGlyphs &plain = *m_plain[font];
        const QTextLine line = shapeLine(font, QString(QChar(kPlainCharacters[a])) + QChar(kPlainCharacters[b]));
        const QList<QGlyphRun> runs = line.glyphRuns();
        if (runs.size() == 1 && runs[0].rawFont() == plain.rawFont) {
            const QList<quint32> glyphs = runs[0].glyphIndexes();
            const QList<QPointF> positions = runs[0].positions();
            // The pair must come out as the two single glyphs from the same raw font, the first at
            // x 0 and both at the plain height.
            if (glyphs.size() == 2 && positions.size() == 2 && glyphs[0] == plain.glyph[a] && glyphs[1] == plain.glyph[b]
                && positions[0].x() == 0 && positions[0].y() == positions[1].y()
                && float(positions[0].y() - (line.y() + line.ascent())) == plain.y) {
                // The kerning is where the second glyph lands minus the first glyph's advance:
                // with an advance of 50 and the second glyph at 47, the kerning is -3.
                const double k = positions[1].x() - plain.advance[a];
                // The line's width must be exactly the two advances plus the kerning, so that
                // shaping changed nothing else.
                if (line.naturalTextWidth() == plain.advance[a] + k + plain.advance[b]) {
                    pair.state = Pair::Taken;
                    pair.kerning = k;
                }
            }
        }
    }
    *kerning = pair.kerning;
    return pair.state == Pair::Taken;
}

// Blocks reserve room for 65536 glyphs, or for the whole text if it is longer, and a new block
// starts whenever a text would not fit in the last one. A block therefore never grows past what it
// reserved, and it is never reallocated.
Layout::GlyphBlock &Layout::glyphRoom(qsizetype count) const
{
    constexpr size_t kBlockGlyphs = 1 << 16;
    if (m_glyphBlocks.empty() || m_glyphBlocks.back().glyphs.size() + size_t(count) > m_glyphBlocks.back().glyphs.capacity()) {
        GlyphBlock &block = m_glyphBlocks.emplace_back();
        block.glyphs.reserve(std::max(kBlockGlyphs, size_t(count)));
        block.positions.reserve(std::max(kBlockGlyphs, size_t(count)));
    }
    return m_glyphBlocks.back();
}

int Layout::shape(quint16 font, const QString &text) const
{
    // A text already shaped in this font returns its index right away, so the counter below counts
    // only new texts.
    QHash<QString, int> &index = m_shapeIndex[font].of(text);
    const auto known = index.constFind(text);
    if (known != index.cend())
        return *known;
    if (m_plain.size() <= font) {
        m_plain.resize(font + 1);
        m_shapesMade.resize(font + 1, 0);
    }
    Shape shaped;
    shaped.firstRun = int(m_runs.size());
    // Plain glyphs are fetched for a font only after 256 new texts in it. Composing starts from
    // the next text onward.
    if (++m_shapesMade[font] > kShapesBeforePlainGlyphs && !m_plain[font])
        m_plain[font] = plainGlyphs(font);
    // Put together from the plain glyphs when every character and every pair of neighbours is taken;
    // the glyphs placed so far are taken back at the first one that is not.
    bool composed = m_plain[font] && !text.isEmpty();
    if (composed) {
        const PlainGlyphs &plain = *m_plain[font];
        // One glyph per character at most.
        GlyphBlock &block = glyphRoom(text.size());
        const size_t first = block.glyphs.size();
        double x = 0;
        int previous = -1;
        for (const QChar c : text) {
            const int k = plainSlot(c);
            double kerning = 0;
            // At the first untaken character or pair, the block is cut back to where this text
            // began, so the failed attempt leaves nothing behind.
            if (k < 0 || !plain.taken[k] || (previous >= 0 && !pairTaken(font, previous, k, &kerning))) {
                composed = false;
                block.glyphs.resize(first);
                block.positions.resize(first);
                break;
            }
            // Each glyph after the first moves by the previous glyph's advance plus the pair's
            // kerning, the same sum pairTaken checked.
            if (previous >= 0)
                x += plain.advance[previous] + kerning;
            block.glyphs.push_back(plain.glyph[k]);
            block.positions.push_back(GlyphPosition{float(x), plain.y});
            previous = k;
        }
        if (composed) {
            // glyphRoom always returns the last block, so that is the block this run points into.
            m_runs.push_back(GlyphRun{rawFontIndex(plain.rawFont), int(m_glyphBlocks.size() - 1), int(first), int(block.glyphs.size() - first)});
            shaped.runs = 1;
            // "10" with two advances of 55 and no kerning puts '0' at x 55 and gives a width of
            // (55 + 55) × 0.1 = 11 points.
            shaped.width = (x + plain.advance[previous]) * kMeasureScale;
        }
    }
    // A default QTextLine is invalid, so a composed text skips the shaping below.
    const QTextLine line = composed ? QTextLine() : shapeLine(font, text);
    if (line.isValid()) {
        shaped.width = line.naturalTextWidth() * kMeasureScale;
        const double baseline = line.y() + line.ascent();
        // More than one run only where a fallback font supplies some of the characters.
        for (const QGlyphRun &run : line.glyphRuns()) {
            GlyphRun g;
            g.rawFont = rawFontIndex(run.rawFont());
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            // Only as many glyphs as there are positions are kept.
            g.count = int(std::min(glyphs.size(), positions.size()));
            GlyphBlock &block = glyphRoom(g.count);
            g.block = int(m_glyphBlocks.size() - 1);
            g.first = int(block.glyphs.size());
            block.glyphs.insert(block.glyphs.end(), glyphs.cbegin(), glyphs.cbegin() + g.count);
            for (qsizetype k = 0; k < g.count; ++k)
                block.positions.push_back(GlyphPosition{float(positions[k].x()), float(positions[k].y() - baseline)});
            m_runs.push_back(g);
            ++shaped.runs;
        }
    }
    shaped.text = text;
    m_shapes.push_back(shaped);
    const int added = int(m_shapes.size() - 1);
    index.insert(text, added);
    return added;
}

// In points, and it shapes the text (caching the shape) if it was not shaped before.
double Layout::width(quint16 font, const QString &text) const
{
    return m_shapes[shape(font, text)].width;
}

// Measured through the font metrics without going through shape(), so the trial lines tried while
// wrapping are never stored as shapes.
double Layout::measure(quint16 font, const QString &text) const
{
    return m_fonts[font].metrics.horizontalAdvance(text) * kMeasureScale;
}

// Anything that is not positive leaves no room and gives an empty string.
QString Layout::elide(quint16 font, const QString &text, double available) const
{
    if (available <= 0)
        return {};
    // The cheap test comes first: 10 characters with a widest glyph of 8 points fit in 100 points
    // without shaping anything.
    if (text.size() * m_fonts[font].maxWidth <= available || width(font, text) <= available)
        return text;
    // elidedText works in measured units, hence the division by kMeasureScale.
    return m_fonts[font].metrics.elidedText(text, Qt::ElideRight, available / kMeasureScale);
}

// Fills each paragraph split on '\n' greedily, word by word. Runs of spaces collapse to one, and
// an empty paragraph still gives one empty line.
QStringList Layout::wrap(quint16 font, const QString &text, double available) const
{
    QStringList out;
    for (const QString &para : text.split(QLatin1Char('\n'))) {
        const QStringList words = para.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QString line;
        for (const QString &w : words) {
            const QString candidate = line.isEmpty() ? w : line + QLatin1Char(' ') + w;
            // The first word on a line is always taken, even if it alone is too wide; the elision
            // below cuts it.
            if (line.isEmpty() || measure(font, candidate) <= available) {
                line = candidate;
                continue;
            }
            out << line;
            line = w;
        }
        out << line;
    }
    for (QString &l : out)
        l = elide(font, l, available);  // a single word wider than the page
    return out;
}

// Unlike wrap(), this never shortens a text: a word too wide for the cell is broken across lines
// instead.
QStringList Layout::wrapCell(quint16 font, const QString &text, double available) const
{
    QStringList out;
    for (const QString &para : text.split(QLatin1Char('\n'))) {
        QString line;
        for (QString w : para.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString candidate = line.isEmpty() ? w : line + QLatin1Char(' ') + w;
            if (measure(font, candidate) <= available) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty())
                out << line;
            // A word wider than the cell is broken where it must be, never shortened: after its last
            // slash or hyphen that fits, else at the last letter that fits.
            while (w.size() > 1 && measure(font, w) > available) {
                // Searches down from one character short for the longest prefix that fits, never
                // below one character. So each piece is at least one character long, and the loop
                // stops once the rest fits or is a single character.
                qsizetype n = w.size() - 1;
                while (n > 1 && measure(font, w.left(n)) > available)
                    --n;
                // For "ACCOUNTS-PAYABLE", where "ACCOUNTS-PAY" is the longest prefix that fits,
                // the hyphen at 8 gives "ACCOUNTS-" and leaves "PAYABLE". A slash or hyphen at the
                // very start is not used.
                const qsizetype joint = std::max(w.left(n).lastIndexOf(QLatin1Char('/')), w.left(n).lastIndexOf(QLatin1Char('-')));
                if (joint > 0)
                    n = joint + 1;
                out << w.left(n);
                w = w.mid(n);
            }
            // What is left of a broken word starts the next line, where the words after it can
            // join it.
            line = w;
        }
        // An empty paragraph gives one empty line, which keeps blank lines in captions and cells.
        out << line;
    }
    return out;
}

// Appends one placed text to the page, or nothing for an empty text. Fit::Value shrinks the font
// until the text fits; any other fit elides it on the right, and Fit::Band records an overrun only
// when the cut-off part held a digit.
void Layout::placeText(Page &page, quint16 font, const QString &text, double left, double right, double baseline,
                       Qt::Alignment alignment, Fit fit, const ReportDefinition *table, const Column *column, int shaped)
{
    if (text.isEmpty())
        return;
    const auto overrun = [&] {
        // Within a table the overrun names the table and the column's field before the text.
        m_overruns << (table && column ? table->displayName() + QLatin1Char(' ') + column->field + QStringLiteral(": ") + text : text);
    };
    // A caller that has already shaped this text in this font passes the index in, so it is not
    // looked up again.
    if (shaped < 0)
        shaped = shape(font, text);
    const double available = right - left;
    QString shown = text;
    if (fit == Fit::Value) {
        // A figure too wide for its place prints smaller, never over its neighbour.
        double size = m_fonts[font].size;
        while (m_shapes[shaped].width > available + 0.01 && available > 0 && size > kSmallestFigure) {
            // The new size is the proportional size rounded down to a quarter point, at least a
            // quarter point below the current size and never under 5. Size 9, width 60 and room 50
            // give 9 × 50 / 60 = 7.5. Widths do not scale exactly with size, so the loop shapes
            // again and checks once more.
            const double smaller = std::floor(size * available / m_shapes[shaped].width * 4) / 4;
            size = std::max(kSmallestFigure, std::min(smaller, size - 0.25));
            font = resizedFont(font, size);
            shaped = shape(font, text);
        }
        if (m_shapes[shaped].width > available + 0.01)
            overrun();
    } else if (m_shapes[shaped].width > available) {
        // The shown text ends in an ellipsis, so text.mid(shown.size() - 1) is exactly the part
        // that was cut off. For example, "Page 12 of 340" shown as "Page 12 of…" cuts off "340",
        // which holds digits.
        shown = available <= 0 ? QString() : m_fonts[font].metrics.elidedText(text, Qt::ElideRight, available / kMeasureScale);
        if (shown != text) {
            if (fit == Fit::Band && holdsDigit(text.mid(std::max<qsizetype>(0, shown.size() - 1))))
                overrun();
            shaped = shape(font, shown);
        }
    }
    double x = left;
    // Right or centre alignment uses the width of the text actually shown.
    if (alignment & Qt::AlignRight)
        x = right - m_shapes[shaped].width;
    else if (alignment & Qt::AlignHCenter)
        x = left + (right - left - m_shapes[shaped].width) / 2;
    // The text shaped is the one shown: a text placed again (a date, a department, an amount) takes no
    // memory of its own, and a place holds only where it is and which shape.
    page.texts.push_back(Text{QPointF(x, baseline), font, shaped});
}

// Each text or row line counts one line of its own font, since bands never wrap; a subreport line
// takes no height.
double Layout::bandHeight(const ReportDefinition &def, const Band &band)
{
    double h = 0;
    for (const BandLine &l : band) {
        switch (l.kind) {
        case BandLine::Kind::Text:
        case BandLine::Kind::Row:
            h += m_fonts[fontFor(def, l.style)].lineHeight;
            break;
        case BandLine::Kind::Rule: h += kRuleHeight; break;
        case BandLine::Kind::DoubleRule: h += kDoubleRuleHeight; break;
        case BandLine::Kind::Space: h += l.space * kPointsPerMm; break;
        case BandLine::Kind::Subreport: break;
        }
    }
    return h;
}

// Page headers and footers: one line per text, no wrapping.
void Layout::placeBand(Page &page, const ReportDefinition &def, const Band &band, double y, const ValueScope &scope)
{
    for (const BandLine &l : band) {
        const quint16 f = fontFor(def, l.style);
        switch (l.kind) {
        case BandLine::Kind::Text:
            placeText(page, f, resolveText(l.text, scope), m_left, m_right, y + m_fonts[f].ascent, l.alignment);
            y += m_fonts[f].lineHeight;
            break;
        case BandLine::Kind::Row:
            placeText(page, f, resolveText(l.left, scope), m_left, m_right, y + m_fonts[f].ascent, Qt::AlignLeft);
            placeText(page, f, resolveText(l.center, scope), m_left, m_right, y + m_fonts[f].ascent, Qt::AlignHCenter);
            placeText(page, f, resolveText(l.right, scope), m_left, m_right, y + m_fonts[f].ascent, Qt::AlignRight);
            y += m_fonts[f].lineHeight;
            break;
        case BandLine::Kind::Rule:
            // A rule is drawn half a point wide in the middle of its 4-point height.
            page.lines.push_back(Line{QLineF(m_left, y + kRuleHeight / 2, m_right, y + kRuleHeight / 2), 0.5f});
            y += kRuleHeight;
            break;
        case BandLine::Kind::DoubleRule:
            // The two lines sit 1.5 and 3.5 points into the 5-point height.
            page.lines.push_back(Line{QLineF(m_left, y + 1.5, m_right, y + 1.5), 0.5f});
            page.lines.push_back(Line{QLineF(m_left, y + 3.5, m_right, y + 3.5), 0.5f});
            y += kDoubleRuleHeight;
            break;
        case BandLine::Kind::Space:
            y += l.space * kPointsPerMm;
            break;
        case BandLine::Kind::Subreport:
            break;
        }
    }
}

// Column widths are given in millimetres. They shrink proportionally when their total exceeds the
// body, and never grow to fill it. Any room left over goes to columns whose widest sum needs more,
// left to right, until none is left. A 500-point body with 400 points of columns leaves 100; a
// 60-point column needing 80 takes 20, leaving 80.
QVector<std::pair<double, double>> Layout::columnSpans(const ReportDefinition &def, const QVector<double> &needed) const
{
    double total = 0;
    for (const Column &c : def.columns)
        total += c.width * kPointsPerMm;
    const double available = m_right - m_left;
    const double factor = total > available ? available / total : 1.0;
    QVector<double> widths;
    for (const Column &c : def.columns)
        widths.push_back(c.width * kPointsPerMm * factor);
    // A sum wider than its column takes what the page has left beside the columns.
    double spare = available - total * factor;
    for (int c = 0; c < widths.size() && c < needed.size() && spare > 0.01; ++c) {
        const double grow = std::min(needed[c] - widths[c], spare);
        if (grow > 0) {
            widths[c] += grow;
            spare -= grow;
        }
    }
    QVector<std::pair<double, double>> spans;
    double x = m_left;
    for (const double w : widths) {
        spans.push_back({x, x + w});
        x += w;
    }
    return spans;
}

// Works in phases: the widest sums, then each table's geometry, then the flow placed with page
// breaks, and last the headers and footers once the page count is known.
void Layout::build()
{
    const Document &doc = *m_document;
    const ReportDefinition &def = *doc.definition;
    const double headerHeight = bandHeight(def, def.pageHeader);
    const double footerHeight = bandHeight(def, def.pageFooter);
    // The gap is left only beside a band that has some height.
    const double bodyTop = m_top + headerHeight + (headerHeight > 0 ? kBandGap : 0);
    const double bodyBottom = m_bottom - footerHeight - (footerHeight > 0 ? kBandGap : 0);
    const quint16 baseFont = fontFor(def, TextStyle{});
    // The body must hold at least four lines of the report's base font.
    if (bodyBottom - bodyTop < 4 * m_fonts[baseFont].lineHeight)
        throw ReportError(QStringLiteral("Report %1: the page header and footer leave no room for the report.").arg(def.fileName));

    struct TableGeometry {
        QVector<std::pair<double, double>> spans;
        quint16 font = 0, bold = 0;
        double rowHeight = 0, captionHeight = 0, sumHeight = 0, totalHeight = 0;
        int captionLines = 1;
    };
    // The widest sum of each summed column, per table definition (its batches share one geometry).
    QHash<const ReportDefinition *, QVector<double>> widestSums;
    // Every subtotal and total is formatted in bold before anything is placed, so the column
    // spans, which depend on the widest sum, are fixed once per table definition.
    for (const FlowItem &it : doc.flow) {
        if (it.kind != FlowItem::Kind::Subtotal && it.kind != FlowItem::Kind::Total)
            continue;
        const ReportDefinition &td = *doc.tables[it.table].definition;
        QVector<double> &widest = widestSums[&td];
        widest.resize(td.columns.size());
        const quint16 bold = fontFor(td, TextStyle{true, false, 0});
        for (int c = 0; c < td.columns.size() && c < it.sums().size(); ++c)
            if (td.columns[c].sum)
                widest[c] = std::max(widest[c], width(bold, formatValue(QVariant::fromValue(it.sums()[c]), td.columns[c].format)) + 2 * kCellPad);
    }
    // One geometry per FlowTable, indexed the same way as the items' table numbers.
    QVector<TableGeometry> tables;
    for (const FlowTable &t : doc.tables) {
        TableGeometry g;
        g.spans = columnSpans(*t.definition, widestSums.value(t.definition));
        g.font = fontFor(*t.definition, TextStyle{});
        g.bold = fontFor(*t.definition, TextStyle{true, false, 0});
        g.rowHeight = m_fonts[g.font].lineHeight + kRowPad;
        // Captions wrap; the caption row is as high as its longest caption.
        const ReportDefinition &td = *t.definition;
        for (int c = 0; c < td.columns.size(); ++c)
            g.captionLines = std::max(g.captionLines, int(wrapCell(g.bold, td.columns[c].caption,
                                                                   g.spans[c].second - g.spans[c].first - 2 * kCellPad).size()));
        // The caption rule is drawn 1 point under the last caption line; the extra 2 points leave
        // room for it.
        g.captionHeight = g.captionLines * m_fonts[g.bold].lineHeight + kRowPad + 2;
        // A sum row starts its text 2 points down, with a rule at 1 point. A total adds 4 points
        // for its double rule under the figures.
        g.sumHeight = m_fonts[g.bold].lineHeight + kRowPad + 3;
        g.totalHeight = g.sumHeight + 4;
        tables.push_back(g);
    }

    double y = bodyTop;
    int activeTable = -1;
    // The first page exists before any item is placed.
    m_pages.push_back(Page{});
    // Group marks wait here until the next item is placed, so each mark gets the page where the
    // group's content begins.
    QVector<int> pendingMarks;

    // Wraps each caption exactly as the geometry did, so the number of lines matches
    // captionHeight, and rules off the whole table width under the captions.
    auto placeCaptions = [&](int t) {
        const TableGeometry &g = tables[t];
        const ReportDefinition &td = *doc.tables[t].definition;
        Page &page = m_pages.last();
        const double baseline = y + m_fonts[g.bold].ascent;
        for (int c = 0; c < td.columns.size(); ++c) {
            const double l = g.spans[c].first + kCellPad, r = g.spans[c].second - kCellPad;
            const QStringList lines = wrapCell(g.bold, td.columns[c].caption, r - l);
            for (int k = 0; k < lines.size(); ++k)
                placeText(page, g.bold, lines[k], l, r, baseline + k * m_fonts[g.bold].lineHeight, td.columns[c].alignment, Fit::Cut);
        }
        const double ly = y + g.captionLines * m_fonts[g.bold].lineHeight + 1;
        page.lines.push_back(Line{QLineF(g.spans.first().first, ly, g.spans.last().second, ly), 0.5f});
        y += g.captionHeight;
    };
    constexpr int kPagesBetweenReports = 20;
    // Progress is reported when the page count before adding is a multiple of 20. With
    // repeatCaptions set, the active table's captions open the new page.
    auto newPage = [&](bool repeatCaptions) {
        if (m_onPages && m_pages.size() % kPagesBetweenReports == 0)
            m_onPages(int(m_pages.size()));
        // A page holds about what the one before held: its texts get their room at once rather than
        // growing into it, which on a long report is most of the memory the layout touches.
        const qsizetype texts = m_pages.last().texts.size();
        m_pages.push_back(Page{});
        // 800 texts on the last page reserve 900 on the new one.
        m_pages.last().texts.reserve(texts + texts / 8);
        y = bodyTop;
        if (repeatCaptions && activeTable >= 0)
            placeCaptions(activeTable);
    };
    // A detail row's cells as printed: figures and cut columns on one line, other texts wrapped.
    struct Cell {
        QStringList lines;
        bool figure = false;
        int shape = -1;  // of the cell's text when it is printed as it stands
    };
    // A text wrapped in a column once: the same account or description recurs on many rows.
    std::map<std::pair<int, int>, QHash<QString, QStringList>> wrapped;  // per table and column
    // Each cell is shaped in the table's font first. A cell that fits keeps that shape for
    // printing. A figure or a cut column stays on one line and is shrunk or elided by placeText,
    // while any other text is wrapped (once per text) and its lines are shaped when placed.
    auto detailCells = [&](const FlowItem &it) {
        const TableGeometry &g = tables[it.table];
        const FlowTable &t = doc.tables[it.table];
        const ReportDefinition &td = *t.definition;
        QVector<Cell> cells;
        cells.reserve(td.columns.size());
        for (int c = 0; c < td.columns.size(); ++c) {
            const Column &col = td.columns[c];
            const QVariant value = t.rows.valueAt(it.row, t.columnIndex[c]);
            const QString text = formatValue(value, col.format);
            const double available = g.spans[c].second - g.spans[c].first - 2 * kCellPad;
            Cell cell;
            // Only a text too wide for its cell needs to know what it is.
            cell.shape = shape(g.font, text);
            if (m_shapes[cell.shape].width <= available) {
                cell.lines << text;
            } else {
                cell.figure = isFigure(value, col, text);
                if (cell.figure || col.cut)
                    cell.lines << text;
                else {
                    QHash<QString, QStringList> &known = wrapped[{it.table, c}];
                    auto found = known.constFind(text);
                    if (found == known.cend())
                        found = known.insert(text, wrapCell(g.font, text, available));
                    cell.lines = *found;
                    cell.shape = -1;
                }
            }
            cells.push_back(cell);
        }
        return cells;
    };
    // The tallest cell sets the row's height, with at least one line.
    auto cellsHeight = [&](const FlowItem &it, const QVector<Cell> &cells) {
        int lines = 1;
        for (const Cell &c : cells)
            lines = std::max(lines, int(c.lines.size()));
        return lines * m_fonts[tables[it.table].font].lineHeight + kRowPad;
    };
    // Computes the cells again; it is only used for the look-ahead of items kept with the next.
    auto detailHeight = [&](const FlowItem &it) { return cellsHeight(it, detailCells(it)); };
    // Height of a flow item as placed; text that wraps counts its first line (the rest may break).
    auto itemHeight = [&](const FlowItem &it, bool whole) -> double {
        switch (it.kind) {
        case FlowItem::Kind::Text: {
            const ReportDefinition &d = def;
            const quint16 f = fontFor(d, it.style());
            const int lines = whole ? int(wrap(f, it.text(0), m_right - m_left).size()) : 1;
            return lines * m_fonts[f].lineHeight;
        }
        case FlowItem::Kind::Row: return m_fonts[fontFor(def, it.style())].lineHeight;
        case FlowItem::Kind::Rule: return kRuleHeight;
        case FlowItem::Kind::DoubleRule: return kDoubleRuleHeight;
        case FlowItem::Kind::Space: return it.space() * kPointsPerMm;
        case FlowItem::Kind::Captions: return tables[it.table].captionHeight + tables[it.table].rowHeight;
        case FlowItem::Kind::Detail: return detailHeight(it);
        case FlowItem::Kind::Subtotal: return tables[it.table].sumHeight;
        case FlowItem::Kind::Total: return tables[it.table].totalHeight;
        case FlowItem::Kind::GroupStart: return 0;
        }
        return 0;
    };
    // Allows 0.01 points so rounding does not push an item that just fits onto the next page.
    auto fits = [&](double h) { return y + h <= bodyBottom + 0.01; };
    // Counts as the top either the body's top or just under repeated captions. Breaking there
    // would gain nothing, so a block taller than the body never opens a run of empty pages.
    auto atTop = [&]() { return y <= bodyTop + 0.01 || (activeTable >= 0 && y <= bodyTop + tables[activeTable].captionHeight + 0.01); };

    const QVector<FlowItem> &flow = doc.flow;
    for (int i = 0; i < flow.size(); ++i) {
        const FlowItem &it = flow[i];
        const bool tableItem = it.kind == FlowItem::Kind::Detail || it.kind == FlowItem::Kind::Subtotal
                               || it.kind == FlowItem::Kind::Total;
        // An item outside a table, unless kept with the next, ends the active table, so its
        // captions are no longer repeated after a break.
        if (!tableItem && it.kind != FlowItem::Kind::Captions && !it.keepWithNext)
            activeTable = -1;
        // At the first item of a kept run, the whole run plus the first line of the item after it
        // must fit on this page. Otherwise a new page is started, unless this is already the top.
        if (it.keepWithNext && (i == 0 || !flow[i - 1].keepWithNext)) {
            // A group's start and header stay with the first line after them.
            double block = 0;
            int j = i;
            for (; j < flow.size() && flow[j].keepWithNext; ++j)
                block += itemHeight(flow[j], true);
            if (j < flow.size())
                block += itemHeight(flow[j], false);
            if (!fits(block) && !atTop())
                newPage(true);
        }
        // A group start takes no space, and its page is set once the next item has been placed.
        if (it.kind == FlowItem::Kind::GroupStart) {
            pendingMarks.push_back(int(m_groups.size()));
            m_groups.push_back(GroupMark{it.text(0), it.level, 0});
            continue;
        }
        if (it.kind == FlowItem::Kind::Captions) {
            // Cleared before the check, so a break here does not repeat the previous table's
            // captions.
            activeTable = -1;
            if (!fits(itemHeight(it, false)) && !atTop())
                newPage(false);
            activeTable = it.table;
        }
        // A detail row's cells are laid out once, for its height and for printing.
        QVector<Cell> cells;
        if (it.kind == FlowItem::Kind::Detail) {
            cells = detailCells(it);
            // There is no top check here: a row taller than the body still takes a new page and
            // then runs past its foot.
            if (!fits(cellsHeight(it, cells)))
                newPage(true);
        } else if (it.kind != FlowItem::Kind::Text && it.kind != FlowItem::Kind::Captions && !fits(itemHeight(it, false))) {
            newPage(tableItem || it.keepWithNext);
        }
        // Set after any break, so a mark points at the page where its first item actually landed.
        for (int m : pendingMarks)
            m_groups[m].page = int(m_pages.size() - 1);
        pendingMarks.clear();

        switch (it.kind) {
        case FlowItem::Kind::Text: {
            const quint16 f = fontFor(def, it.style());
            for (const QString &line : wrap(f, it.text(0), m_right - m_left)) {
                // Each wrapped line is checked on its own, so a long text runs on across pages.
                if (!fits(m_fonts[f].lineHeight))
                    newPage(it.keepWithNext);
                placeText(m_pages.last(), f, line, m_left, m_right, y + m_fonts[f].ascent, it.alignment());
                y += m_fonts[f].lineHeight;
            }
            break;
        }
        case FlowItem::Kind::Row: {
            const quint16 f = fontFor(def, it.style());
            const double baseline = y + m_fonts[f].ascent;
            placeText(m_pages.last(), f, it.text(0), m_left, m_right, baseline, Qt::AlignLeft);
            placeText(m_pages.last(), f, it.text(1), m_left, m_right, baseline, Qt::AlignHCenter);
            placeText(m_pages.last(), f, it.text(2), m_left, m_right, baseline, Qt::AlignRight);
            y += m_fonts[f].lineHeight;
            break;
        }
        case FlowItem::Kind::Rule:
            m_pages.last().lines.push_back(Line{QLineF(m_left, y + kRuleHeight / 2, m_right, y + kRuleHeight / 2), 0.5f});
            y += kRuleHeight;
            break;
        case FlowItem::Kind::DoubleRule:
            m_pages.last().lines.push_back(Line{QLineF(m_left, y + 1.5, m_right, y + 1.5), 0.5f});
            m_pages.last().lines.push_back(Line{QLineF(m_left, y + 3.5, m_right, y + 3.5), 0.5f});
            y += kDoubleRuleHeight;
            break;
        case FlowItem::Kind::Space:
            // A space ends at the body's foot at most; the next item then starts a new page.
            y = std::min(y + it.space() * kPointsPerMm, bodyBottom);
            break;
        case FlowItem::Kind::Captions:
            placeCaptions(it.table);
            break;
        case FlowItem::Kind::Detail: {
            const TableGeometry &g = tables[it.table];
            const ReportDefinition &td = *doc.tables[it.table].definition;
            const double baseline = y + m_fonts[g.font].ascent;
            int lines = 1;
            for (int c = 0; c < td.columns.size(); ++c) {
                const Column &col = td.columns[c];
                // A cell that fit its column has figure false and goes as Fit::Cut, which is
                // harmless because it already fits.
                const Fit fit = cells[c].figure ? Fit::Value : Fit::Cut;
                for (int k = 0; k < cells[c].lines.size(); ++k)
                    placeText(m_pages.last(), g.font, cells[c].lines[k], g.spans[c].first + kCellPad, g.spans[c].second - kCellPad,
                              baseline + k * m_fonts[g.font].lineHeight, col.alignment, fit, &td, &col,
                              cells[c].shape);
                lines = std::max(lines, int(cells[c].lines.size()));
            }
            y += lines * m_fonts[g.font].lineHeight + kRowPad;
            break;
        }
        case FlowItem::Kind::Subtotal:
        case FlowItem::Kind::Total: {
            const TableGeometry &g = tables[it.table];
            const ReportDefinition &td = *doc.tables[it.table].definition;
            Page &page = m_pages.last();
            const double top = y + 2;
            const double baseline = top + m_fonts[g.bold].ascent;
            // The caption runs from the table's left edge to the first summed column, or across
            // the whole table if no column is summed.
            double captionRight = g.spans.last().second;
            for (int c = 0; c < td.columns.size(); ++c)
                if (td.columns[c].sum) {
                    captionRight = g.spans[c].first;
                    break;
                }
            placeText(page, g.bold, it.text(0), g.spans.first().first + kCellPad, captionRight - kCellPad, baseline, Qt::AlignLeft);
            for (int c = 0; c < td.columns.size(); ++c) {
                const Column &col = td.columns[c];
                if (!col.sum)
                    continue;
                const double l = g.spans[c].first + kCellPad, r = g.spans[c].second - kCellPad;
                // Each summed column gets a rule 1 point above its figure.
                page.lines.push_back(Line{QLineF(l, y + 1, r, y + 1), 0.5f});
                placeText(page, g.bold, formatValue(QVariant::fromValue(it.sums()[c]), col.format), l, r, baseline, col.alignment,
                          Fit::Value, &td, &col);
                // A total also gets a double rule under each figure, at 1 and 3 points below its
                // line.
                if (it.kind == FlowItem::Kind::Total) {
                    const double ly = top + m_fonts[g.bold].lineHeight + 1;
                    page.lines.push_back(Line{QLineF(l, ly, r, ly), 0.5f});
                    page.lines.push_back(Line{QLineF(l, ly + 2, r, ly + 2), 0.5f});
                }
            }
            y += it.kind == FlowItem::Kind::Total ? g.totalHeight : g.sumHeight;
            break;
        }
        case FlowItem::Kind::GroupStart:
            break;
        }
    }
    // Marks for groups at the end of the flow with nothing after them take the last page.
    for (int m : pendingMarks)
        m_groups[m].page = int(m_pages.size() - 1);

    // Page headers and footers, now that the number of pages is known. On a long report this takes a
    // while too: the pages laid out are told again every so many pages, so that it can be stopped.
    const int pages = int(m_pages.size());
    for (int p = 0; p < pages; ++p) {
        // From page 20 on, the band pass reports the full page count every 20 pages.
        if (m_onPages && p > 0 && p % kPagesBetweenReports == 0)
            m_onPages(pages);
        // Pages are numbered from 1; the total is -1 when the page count is not to be known.
        const ValueScope scope = doc.pageScope(p + 1, m_pageCountKnown ? pages : -1);
        placeBand(m_pages[p], def, def.pageHeader, m_top, scope);
        // The footer is placed so that it ends at the bottom margin.
        placeBand(m_pages[p], def, def.pageFooter, m_bottom - footerHeight, scope);
    }
}

// scale is device units per point. Glyphs were stored in measured units, so they and the raw
// fonts' pixel sizes are multiplied by scale × 0.1. The scaled fonts are cached until the factor
// changes, and fonts added since the last paint are appended.
void Layout::paint(QPainter &painter, int index, double scale) const
{
    const Page &page = m_pages[index];
    painter.save();
    // Black on the paper whatever the device's own foreground is (a screen widget's follows the theme).
    QPen pen(Qt::black);
    painter.setPen(pen);
    // The glyphs shaped when the page was laid out, at the device's size: every text of a page in one
    // font goes out as one run.
    const double factor = scale * kMeasureScale;  // device units per measured unit
    if (factor != m_paintFactor) {
        m_paintFonts.clear();
        m_paintFactor = factor;
    }
    while (m_paintFonts.size() < m_rawFonts.size()) {
        QRawFont f = m_rawFonts[m_paintFonts.size()];
        // A 10-point font measures 100 units at 720 dpi; at a scale of 2 the factor is 0.2, so it
        // is painted at 20 device pixels.
        f.setPixelSize(f.pixelSize() * factor);
        m_paintFonts.push_back(f);
    }
    std::vector<std::vector<quint32>> glyphs(m_rawFonts.size());
    std::vector<std::vector<QPointF>> positions(m_rawFonts.size());
    std::vector<size_t> counts(m_rawFonts.size(), 0);
    // A first pass counts glyphs per raw font, so the gathering pass never reallocates.
    for (const Text &t : page.texts) {
        const Shape &shaped = m_shapes[t.shape];
        for (int r = shaped.firstRun; r < shaped.firstRun + shaped.runs; ++r)
            counts[m_runs[r].rawFont] += size_t(m_runs[r].count);
    }
    for (size_t f = 0; f < counts.size(); ++f) {
        glyphs[f].reserve(counts[f]);
        positions[f].reserve(counts[f]);
    }
    for (const Text &t : page.texts) {
        // Text positions are in points; the glyph offsets are in measured units, hence the two
        // different factors.
        const QPointF origin = t.pos * scale;
        const Shape &shaped = m_shapes[t.shape];
        for (int r = shaped.firstRun; r < shaped.firstRun + shaped.runs; ++r) {
            const GlyphRun &run = m_runs[r];
            const GlyphBlock &block = m_glyphBlocks[run.block];
            glyphs[run.rawFont].insert(glyphs[run.rawFont].end(), block.glyphs.begin() + run.first,
                                       block.glyphs.begin() + run.first + run.count);
            std::vector<QPointF> &to = positions[run.rawFont];
            for (int k = run.first; k < run.first + run.count; ++k)
                to.push_back(QPointF(origin.x() + block.positions[k].x * factor, origin.y() + block.positions[k].y * factor));
        }
    }
    for (size_t f = 0; f < glyphs.size(); ++f) {
        if (glyphs[f].empty())
            continue;
        QGlyphRun run;
        run.setRawFont(m_paintFonts[f]);
        // The run points into the vectors rather than holding its own glyphs, and they stay alive
        // through the draw call.
        run.setRawData(glyphs[f].data(), positions[f].data(), int(glyphs[f].size()));
        painter.drawGlyphRun(QPointF(0, 0), run);
    }
    // Rules are drawn after the text, with their widths scaled to the device.
    for (const Line &l : page.lines) {
        pen.setWidthF(l.width * scale);
        painter.setPen(pen);
        painter.drawLine(QLineF(l.line.p1() * scale, l.line.p2() * scale));
    }
    painter.restore();
}

// One string per placed text, in the order it was placed; header and footer texts come after the
// body's because the bands are placed last.
QStringList Layout::pageTexts(int index) const
{
    QStringList out;
    for (const Text &t : m_pages[index].texts)
        out << text(t);
    return out;
}

} // namespace reportengine
