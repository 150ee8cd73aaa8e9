// The lines of a TextLines laid out as a text box lays out its lines, for
// drawing them and finding places in them, built only for the lines that are
// asked for and dropped once they no longer show.
//
// A line of more than some thousand characters is laid out in pieces, each
// put where its characters' advances place it (LineWidths), so that a line
// of megabytes costs what its visible part costs; kerning across a piece's
// edge is lost.
#pragma once

#include <QFont>
#include <QTextCharFormat>
#include <QTextOption>
#include <memory>
#include <unordered_map>
#include <vector>

#include "ui/LineWidths.h"

class QPainter;
class QPaintDevice;
class QTextLayout;

namespace velvarin::ui {

class TextLines;

// A selection within one line, in columns of the line; `end` may pass the
// line's end, which shows its line break selected.
struct LineSelection {
    qsizetype start = 0;
    qsizetype end = 0;
    QTextCharFormat format;
};

class LineLayouts {
public:
    LineLayouts(const TextLines& lines, const QFont& font, QPaintDevice* device, qreal margin);
    ~LineLayouts();
    LineLayouts(const LineLayouts&) = delete;
    LineLayouts& operator=(const LineLayouts&) = delete;

    // Forgets every layout: the text has changed.
    void Clear();
    // Keeps the layouts of lines `first` to `last` only.
    void KeepOnly(qsizetype first, qsizetype last);

    // The height of every line.
    qreal LineHeight() const { return lineHeight_; }
    // How wide lines are in the layouts' font.
    const LineWidths& Widths() const { return widths_; }

    // Draws `line` with the layout's origin at `origin` (the line's text
    // starts `margin` to its right), what falls in `clip` only; a caret at
    // `caretColumn` unless it is negative.
    void Draw(QPainter& painter, qsizetype line, QPointF origin, const QRectF& clip, const LineSelection* selection,
              qsizetype caretColumn, int caretWidth);

    // Where a cursor before `column` stands, from the layout's origin.
    qreal XOf(qsizetype line, qsizetype column);
    // The cursor position nearest to `x`, from the layout's origin.
    qsizetype ColumnAt(qsizetype line, qreal x);

private:
    struct Piece;
    std::vector<Piece>& PiecesOf(qsizetype line);
    QTextLayout& LayoutOf(qsizetype line, Piece& piece);
    // The piece that a cursor at `column` belongs to.
    Piece& PieceAt(std::vector<Piece>& pieces, qsizetype column);

    const TextLines& lines_;
    QFont font_;
    QPaintDevice* device_;
    qreal margin_;
    QTextOption option_;
    LineWidths widths_;
    qreal lineHeight_;
    std::unordered_map<qsizetype, std::vector<Piece>> laidOut_;
};

}  // namespace velvarin::ui
