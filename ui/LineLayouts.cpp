/*
 * Lays out the lines of a TextLines on demand and caches them per line in laidOut_, then draws
 * them and maps columns to x and back. A line of up to kWholeLine characters is one piece. A
 * longer line is cut into pieces of about kPieceLength, each starting at the x that LineWidths
 * sums for it. Each piece's QTextLayout is made the first time it is drawn or measured. The cached
 * pieces hold the text as it was, so a change of text needs Clear.
 */
#include "ui/LineLayouts.h"

#include <QPainter>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <climits>

#include "ui/TextLines.h"

namespace velvarin::ui {

namespace {

// Lines up to this length are laid out whole, as a text box does.
constexpr qsizetype kWholeLine = 4096;
// Length of the pieces of a long line; one more where the cut would split a surrogate pair.
constexpr qsizetype kPieceLength = 1024;
// Glyphs may reach a little past their advances (italics, accents).
constexpr qreal kOverhang = 32;

// The options a plain text box lays its lines out with: the document's own,
// without wrapping.
QTextOption TextBoxOption() {
    // The default option of a fresh document, so that settings such as tab stops match a plain
    // text box's.
    QTextOption option = QTextDocument().defaultTextOption();
    option.setWrapMode(QTextOption::NoWrap);
    return option;
}

void LayOutOneLine(QTextLayout& layout, QPointF position) {
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // The line's height includes leading, which lineHeight_ relies on.
    line.setLeadingIncluded(true);
    // A width no text reaches, so nothing wraps, kept below INT_MAX by twice the start x.
    line.setLineWidth(INT_MAX - 2 * position.x());
    line.setPosition(position);
    layout.endLayout();
}

}  // namespace

struct LineLayouts::Piece {
    qsizetype start;  // columns of the line
    qsizetype end;
    qreal x;                              // where it starts, from the layout's origin
    std::unique_ptr<QTextLayout> layout;  // made when first needed
};

LineLayouts::LineLayouts(const TextLines& lines, const QFont& font, QPaintDevice* device, qreal margin)
    : lines_(lines), font_(font), device_(device), margin_(margin), option_(TextBoxOption()), widths_(font, device) {
    QTextLayout empty(QString(), font_, device_);
    empty.setTextOption(option_);
    LayOutOneLine(empty, {margin_, 0});
    // The height of an empty line in the same font, taken as every line's.
    lineHeight_ = empty.lineAt(0).height();
}

LineLayouts::~LineLayouts() = default;

void LineLayouts::Clear() { laidOut_.clear(); }

void LineLayouts::KeepOnly(qsizetype first, qsizetype last) {
    // A dropped line is laid out afresh by PiecesOf the next time it is asked for.
    std::erase_if(laidOut_, [&](const auto& entry) { return entry.first < first || entry.first > last; });
}

std::vector<LineLayouts::Piece>& LineLayouts::PiecesOf(qsizetype line) {
    // operator[] makes an empty entry for a new line. Every split gives at least one piece, even
    // for an empty line, so an empty vector means the line has not been split yet.
    auto& pieces = laidOut_[line];
    if (!pieces.empty()) return pieces;
    const QString text = lines_.Line(line);
    if (text.size() <= kWholeLine) {
        pieces.push_back({0, text.size(), margin_, nullptr});
        return pieces;
    }
    qreal x = margin_;
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = std::min(text.size(), start + kPieceLength);
        // A cut right after a high surrogate moves one on, so the piece becomes 1025 long and the
        // pair stays together.
        if (end < text.size() && text[end - 1].isHighSurrogate()) ++end;  // never half a character
        pieces.push_back({start, end, x, nullptr});
        // Sums the advances: with a margin of 4 and a first piece 6000 wide, the second piece
        // starts at 6004.
        x += widths_.Width(QStringView(text).mid(start, end - start));
        start = end;
    }
    return pieces;
}

QTextLayout& LineLayouts::LayoutOf(qsizetype line, Piece& piece) {
    if (!piece.layout) {
        // A copy of its own: the layout may outlive the text it was made from.
        const QString part = lines_.LinePart(line, piece.start, piece.end);
        // The pointer-and-size constructor copies the characters, whereas copying `part` could
        // share its storage.
        piece.layout = std::make_unique<QTextLayout>(QString(part.constData(), part.size()), font_, device_);
        piece.layout->setTextOption(option_);
        // Placed at the piece's x, so every piece of the line draws from the same origin.
        LayOutOneLine(*piece.layout, {piece.x, 0});
    }
    return *piece.layout;
}

LineLayouts::Piece& LineLayouts::PieceAt(std::vector<Piece>& pieces, qsizetype column) {
    // Finds the first piece whose end is past `column`. With pieces [0,1024) and [1024,2048),
    // column 1024 goes to the second piece, and column 2048 finds none and takes the last.
    const auto after = std::upper_bound(pieces.begin(), pieces.end(), column,
                                        [](qsizetype c, const Piece& piece) { return c < piece.end; });
    return after == pieces.end() ? pieces.back() : *after;
}

void LineLayouts::Draw(QPainter& painter, qsizetype line, QPointF origin, const QRectF& clip,
                       const LineSelection* selection, qsizetype caretColumn, int caretWidth) {
    std::vector<Piece>& pieces = PiecesOf(line);
    // Found before the loop, so that only its own piece draws the caret, and only if that piece is
    // not skipped.
    Piece* caretPiece = caretColumn >= 0 ? &PieceAt(pieces, caretColumn) : nullptr;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        Piece& piece = pieces[i];
        const bool last = i + 1 == pieces.size();
        // Skips a piece when the next one starts left of the clip, with kOverhang of room for
        // glyphs.
        if (!last && origin.x() + pieces[i + 1].x + kOverhang < clip.left()) continue;
        // Pieces run left to right, so the first one wholly right of the clip ends the loop.
        if (origin.x() + piece.x - kOverhang > clip.right()) break;
        QTextLayout& layout = LayoutOf(line, piece);
        QList<QTextLayout::FormatRange> ranges;
        if (selection) {
            // Only the last piece shows the selection past its end.
            const qsizetype start = std::max(selection->start, piece.start);
            // A selection from 1000 to 1500, over pieces at 0 and 1024 (the last), gives range
            // (1000, 24) in the first piece and (0, 476) in the second.
            const qsizetype end = last ? selection->end : std::min(selection->end, piece.end);
            if (end > start)
                ranges.append(
                    {static_cast<int>(start - piece.start), static_cast<int>(end - start), selection->format});
        }
        layout.draw(&painter, origin, ranges, clip);
        if (caretPiece == &piece)
            layout.drawCursor(&painter, origin, static_cast<int>(caretColumn - piece.start), caretWidth);
    }
}

qreal LineLayouts::XOf(qsizetype line, qsizetype column) {
    Piece& piece = PieceAt(PiecesOf(line), column);
    // cursorToX measures from the layout's origin, and the piece's x is already in its line
    // position.
    return LayoutOf(line, piece).lineAt(0).cursorToX(static_cast<int>(column - piece.start));
}

qsizetype LineLayouts::ColumnAt(qsizetype line, qreal x) {
    std::vector<Piece>& pieces = PiecesOf(line);
    auto after =
        std::upper_bound(pieces.begin(), pieces.end(), x, [](qreal at, const Piece& piece) { return at < piece.x; });
    Piece& piece = after == pieces.begin() ? pieces.front() : *(after - 1);
    // xToCursor gives a column within the piece; piece.start makes it a column of the line.
    return piece.start + LayoutOf(line, piece).lineAt(0).xToCursor(x, QTextLine::CursorBetweenCharacters);
}

}  // namespace velvarin::ui
