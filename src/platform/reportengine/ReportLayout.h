#pragma once

#include "Report.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLineF>
#include <QPointF>
#include <QRawFont>
#include <QSizeF>
#include <QString>
#include <QVector>

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QTextLayout;
class QTextLine;

namespace reportengine {

// A filled report cut into pages. Everything is placed in points (1/72 inch) from the top left
// corner of the paper; paint() draws one page at any scale, so the viewer, the printer and the
// PDF all show the same pages.
class Layout {
public:
    // A placed text: where, in which font, and its glyphs (shaped when it was measured, shared by every
    // place the same text prints in the same font). What it says is its shape's (text()).
    struct Text {
        QPointF pos;  // baseline start
        quint16 font = 0;
        int shape = -1;
    };
    struct Line {
        QLineF line;
        float width = 0.5f;
    };
    struct Page {
        QVector<Text> texts;
        QVector<Line> lines;
    };
    struct GroupMark {
        QString label;
        int level = 0;
        int page = 0;
    };

    // pageCountKnown false: the document is the first part of a report still being read; its pages
    // show "..." for the number of pages. onPages, when given, is told the pages laid out so far
    // every so many pages, and the whole count again every so many pages while their headers and
    // footers are placed; it may throw to stop the layout.
    using PagesLaid = std::function<void(int pages)>;
    explicit Layout(std::shared_ptr<const Document> document, bool pageCountKnown = true, PagesLaid onPages = {});
    ~Layout();
    Layout(Layout &&) noexcept;
    Layout &operator=(Layout &&) noexcept;

    const Document &document() const { return *m_document; }
    std::shared_ptr<const Document> sharedDocument() const { return m_document; }
    QSizeF pageSize() const { return m_pageSize; }  // points, as oriented
    int pageCount() const { return int(m_pages.size()); }
    const Page &page(int index) const { return m_pages[index]; }
    const QVector<GroupMark> &groups() const { return m_groups; }

    // Draws a page with its top left corner at the painter's origin; scale is device pixels per point.
    void paint(QPainter &painter, int page, double scale) const;

    // Every text of a page in drawing order (for finding text and for tests).
    QStringList pageTexts(int page) const;

    // Numbers, amounts and dates that did not fit where they print ("column: text"). They are never
    // cut: one too wide for its place prints in a smaller size of its font, and is noted here when
    // even the smallest readable size is too wide (the definition needs a wider column).
    const QStringList &overruns() const { return m_overruns; }

    // The width of a placed text, in points from its position.
    double textWidth(const Text &text) const { return m_shapes[text.shape].width; }
    // What a placed text says.
    const QString &text(const Text &text) const { return m_shapes[text.shape].text; }

private:
    struct FontEntry {
        QFont font;
        double size = 0;  // points
        QFontMetricsF metrics;
        double lineHeight = 0, ascent = 0, maxWidth = 0;
    };
    // A text shaped once: its glyphs with their places from the start of its baseline, in measured
    // units, and its width in points. Placing, measuring and drawing all use the same glyphs.
    struct GlyphRun {
        int rawFont = 0;  // in m_rawFonts
        int block = 0;    // its glyphs in m_glyphBlocks[block], from first on
        int first = 0;
        int count = 0;
    };
    struct GlyphPosition {
        float x, y;
    };
    // Glyphs and their places in blocks that never move: a block filled, the next one begun, so a long
    // report takes room as its texts come and nothing is copied as it grows.
    struct GlyphBlock {
        std::vector<quint32> glyphs;
        std::vector<GlyphPosition> positions;
    };
    struct Shape {
        double width = 0;
        int firstRun = 0;  // in m_runs
        int runs = 0;
        QString text;      // what was shaped: the texts placed share it
    };
    quint16 fontFor(const ReportDefinition &def, const TextStyle &style);
    int shape(quint16 font, const QString &text) const;
    // The font's shaper laid out on one line of text.
    QTextLine shapeLine(quint16 font, const QString &text) const;
    int rawFontIndex(const QRawFont &raw) const;
    // The block with room for `count` more glyphs of one run (the last one, else a new one).
    GlyphBlock &glyphRoom(qsizetype count) const;
    struct PlainGlyphs;
    std::shared_ptr<const PlainGlyphs> plainGlyphs(quint16 font) const;
    bool pairTaken(quint16 font, int a, int b, double *kerning) const;
    // Width of a text as it will be drawn (shaped once and kept).
    double width(quint16 font, const QString &text) const;
    // Width of a candidate text that is only measured (a line being filled, a word being broken).
    double measure(quint16 font, const QString &text) const;
    QString elide(quint16 font, const QString &text, double available) const;
    QStringList wrap(quint16 font, const QString &text, double available) const;
    double bandHeight(const ReportDefinition &def, const Band &band);
    void placeBand(Page &page, const ReportDefinition &def, const Band &band, double y, const ValueScope &scope);
    // How a text that is too wide is handled: a value is never cut (an overrun is noted), a band text
    // is cut (noted when what is cut holds a figure), a text the definition cuts is cut.
    enum class Fit { Value, Band, Cut };
    void placeText(Page &page, quint16 font, const QString &text, double left, double right, double baseline,
                   Qt::Alignment alignment, Fit fit = Fit::Band, const ReportDefinition *table = nullptr,
                   const Column *column = nullptr, int shaped = -1);  // shaped: text's shape when known
    // A cell's text in lines no wider than available: at blanks, and inside a word only when the
    // word alone is wider.
    QStringList wrapCell(quint16 font, const QString &text, double available) const;
    // needed: per column the width its widest sum takes (empty: none); a column narrower than that
    // is widened into the page's unused width.
    QVector<std::pair<double, double>> columnSpans(const ReportDefinition &def, const QVector<double> &needed) const;
    // The same font at another size.
    quint16 resizedFont(quint16 font, double size);
    // The font's place in m_fonts, added when new.
    quint16 fontIndex(const QFont &font);
    void build();

    std::shared_ptr<const Document> m_document;
    bool m_pageCountKnown = true;
    PagesLaid m_onPages;
    QSizeF m_pageSize;
    double m_left = 0, m_right = 0, m_top = 0, m_bottom = 0;
    std::vector<FontEntry> m_fonts;
    QHash<QString, quint16> m_fontIndex;
    // Shaped texts, each distinct text of a font once. Kept where nothing is moved as they grow, and
    // looked up in parts that each grow on their own: a year's report shapes millions, and a store
    // grown whole at once (copied, or its index built again) held the window for a tenth of a second.
    struct ShapeIndex {
        std::array<QHash<QString, int>, 64> parts;
        QHash<QString, int> &of(const QString &text) { return parts[qHash(text, 0) % parts.size()]; }
    };
    mutable std::deque<Shape> m_shapes;
    mutable std::deque<GlyphRun> m_runs;
    mutable std::vector<GlyphBlock> m_glyphBlocks;
    mutable std::vector<ShapeIndex> m_shapeIndex;  // per font
    mutable std::vector<QRawFont> m_rawFonts;
    mutable std::vector<std::unique_ptr<QTextLayout>> m_shapers;  // per font
    mutable std::vector<std::shared_ptr<const PlainGlyphs>> m_plain;  // per font, once it has shaped enough
    mutable std::vector<int> m_shapesMade;                            // per font
    struct Pair {
        enum State : char { Unknown, Taken, Refused } state = Unknown;
        double kerning = 0;
    };
    mutable std::vector<std::vector<Pair>> m_pairs;  // per font, each pair of plain characters
    // The fonts at the size of the device last painted on.
    mutable std::vector<QRawFont> m_paintFonts;
    mutable double m_paintFactor = 0;
    QVector<Page> m_pages;
    QVector<GroupMark> m_groups;
    QStringList m_overruns;
};

} // namespace reportengine

// A page's texts move by copying their bytes when the page's list grows.
Q_DECLARE_TYPEINFO(reportengine::Layout::Text, Q_RELOCATABLE_TYPE);
