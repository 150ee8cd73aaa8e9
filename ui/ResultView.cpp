/*
 * Shows a text held in TextLines without building a document for it. The view keeps its own anchor
 * and cursor offsets, reads the vertical scroll bar's value as the first line shown, and asks
 * LineLayouts to lay out and paint only the lines inside the clip. Once an editor has taken the
 * text, most accessors forward to it and painting stops. SetCursor is the one place the offsets
 * change: it emits the cursor and selection signals, and sends accessibility events, only for what
 * actually moved. A font change rebuilds the layouts through Relayout.
 */
#include "ui/ResultView.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleHints>
#include <QTextCursor>
#include <algorithm>
#include <climits>
#include <cmath>

#include "ui/BoxText.h"
#include "ui/LineLayouts.h"
#include "ui/ResultViewAccessible.h"

namespace velvarin::ui {

namespace {

// A text document's own margin around its text, which the text boxes keep.
constexpr qreal kDocumentMargin = 4;
// The horizontal scroll bar's step, as the text boxes set it.
constexpr int kHorizontalStep = 20;

}  // namespace

ResultView::ResultView(QWidget* parent)
    : QAbstractScrollArea(parent), openFile_(new QAction(QStringLiteral("Abrir archivo…"), this)) {
    // Registers the accessibility factory, once per process, so that screen readers get
    // ResultViewAccessible for this widget.
    InstallResultViewAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_KeyCompression);
    setAttribute(Qt::WA_InputMethodEnabled);
    setInputMethodHints(Qt::ImhMultiLine);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    viewport()->setCursor(Qt::IBeamCursor);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    horizontalScrollBar()->setSingleStep(kHorizontalStep);
    // The vertical value counts whole lines, as LineTop and LineAtY read it, so one step scrolls
    // one line.
    verticalScrollBar()->setSingleStep(1);

    openFile_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    // Ctrl+O reaches the action only while this box itself has the focus.
    openFile_->setShortcutContext(Qt::WidgetShortcut);
    addAction(openFile_);
    connect(openFile_, &QAction::triggered, this, &ResultView::openFileRequested);
    // Runs last because layouts_ stays empty until Relayout makes it, and LineHeight,
    // UpdateScrollBars and paintEvent all use it.
    Relayout();
}

ResultView::~ResultView() = default;

// ---- The text ----

void ResultView::setPlainText(const QString& text) { setHeldText(HeldText(text)); }

void ResultView::setHeldText(HeldText text) {
    // Read before DropEditor, while characterCount and hasSelection may still answer from the
    // editor.
    const qsizetype oldSize = characterCount();
    const bool hadSelection = hasSelection();
    DropEditor();
    lines_.Set(std::move(text), layouts_->Widths());
    // Layouts cached for lines of the old text are dropped once the new lines are set.
    layouts_->Clear();
    anchor_ = position_ = 0;
    doubleClickWord_ = tripleClickLine_ = {};
    preferredX_ = -1;
    pageCursorY_ = -1;
    // The range must fit the new line count before the values go back to 0.
    UpdateScrollBars();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    if (hasFocus()) ShowCaret(true);
    viewport()->update();
    // Reads the new text from lines_, so it must come after lines_.Set.
    AnnounceTextChange(oldSize);
    emit textChanged();
    // Anchor and cursor are both 0 now, so the selection changed only if there was one.
    if (hadSelection) emit selectionChanged();
}

// While editing, the editor's text is the one that counts; lines_ still holds the text last set.
QString ResultView::toPlainText() const { return isEditing() ? BoxTextOf(*editor_) : lines_.Text(); }

HeldText ResultView::heldText() const { return isEditing() ? HeldText(BoxTextOf(*editor_)) : lines_.Held(); }

qsizetype ResultView::characterCount() const {
    // A QTextDocument counts one more character for its last paragraph separator, hence the -1.
    return isEditing() ? editor_->document()->characterCount() - 1 : lines_.Size();
}

qsizetype ResultView::blockCount() const { return isEditing() ? editor_->blockCount() : lines_.LineCount(); }

// What a text box tells assistive technology when its text is replaced.
void ResultView::AnnounceTextChange(qsizetype oldSize) {
    if (!QAccessible::isActive()) return;
    const QString& text = lines_.Text();
    // Only its length reaches the event: an old size of 5 gives five spaces.
    const QString removed(oldSize, u' ');  // the count matters, not the characters
    // Empty to empty changes nothing, so nothing is announced.
    if (oldSize == 0 && text.isEmpty()) return;
    if (oldSize == 0) {
        QAccessibleTextInsertEvent event(this, 0, text);
        QAccessible::updateAccessibility(&event);
    } else if (text.isEmpty()) {
        QAccessibleTextRemoveEvent event(this, 0, removed);
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleTextUpdateEvent event(this, 0, removed, text);
        QAccessible::updateAccessibility(&event);
    }
}

// ---- The cursor and the selection ----

qsizetype ResultView::cursorPosition() const { return isEditing() ? editor_->textCursor().position() : position_; }

qsizetype ResultView::anchor() const { return isEditing() ? editor_->textCursor().anchor() : anchor_; }

QString ResultView::selectedText() const {
    const QString text = toPlainText();
    return text.mid(selectionStart(), selectionEnd() - selectionStart());
}

void ResultView::setSelection(qsizetype anchor, qsizetype position) {
    if (isEditing()) {
        // Offsets are clamped to the editor's text the same way, then the cursor takes the anchor
        // first and keeps it while it moves to `position`.
        const int end = editor_->document()->characterCount() - 1;
        QTextCursor cursor = editor_->textCursor();
        cursor.setPosition(static_cast<int>(std::clamp<qsizetype>(anchor, 0, end)));
        cursor.setPosition(static_cast<int>(std::clamp<qsizetype>(position, 0, end)), QTextCursor::KeepAnchor);
        editor_->setTextCursor(cursor);
        return;
    }
    SetCursor(anchor, position);
}

void ResultView::selectAll() {
    if (isEditing()) return editor_->selectAll();
    // The anchor goes to the start and the cursor to the end, so the cursor ends up after the last
    // character.
    SetCursor(0, lines_.Size());
}

void ResultView::copy() const {
    if (isEditing()) return editor_->copy();
    CopyTo(QClipboard::Clipboard);
}

void ResultView::CopyTo(int mode) const {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const auto where = static_cast<QClipboard::Mode>(mode);
    // A request for the primary selection on a platform without one leaves the clipboard
    // untouched; the clipboard owns the QMimeData once it is set.
    if (!hasSelection() || (where == QClipboard::Selection && !clipboard->supportsSelection())) return;
    auto* data = new QMimeData;
    data->setText(selectedText());
    clipboard->setMimeData(data, where);
}

// A drag or clipboard that holds only an empty string counts as holding no text.
bool ResultView::HoldsText(const QMimeData* data) { return data && data->hasText() && !data->text().isEmpty(); }

void ResultView::MoveCursor(qsizetype position, bool keepAnchor) {
    // Without `keepAnchor` the anchor follows the cursor, which collapses the selection.
    SetCursor(keepAnchor ? anchor_ : position, position);
}

void ResultView::SetCursor(qsizetype anchor, qsizetype position) {
    anchor = std::clamp<qsizetype>(anchor, 0, lines_.Size());
    position = std::clamp<qsizetype>(position, 0, lines_.Size());
    // Offsets are clamped first, so a request beyond the text that clamps to the current place
    // emits nothing.
    if (anchor == anchor_ && position == position_) return;
    const qsizetype oldStart = selectionStart();
    const qsizetype oldEnd = selectionEnd();
    // Example: going from anchor 3, cursor 7 to anchor 5, cursor 7 leaves the cursor where it was,
    // so only selectionChanged fires; going from anchor 3, cursor 7 to anchor 3, cursor 9 fires
    // both signals.
    const bool moved = position != position_;
    anchor_ = anchor;
    position_ = position;
    if (hasFocus()) ShowCaret(true);  // a moved caret shows at once
    viewport()->update();
    if (moved) {
        // Up and Down, Page Up and Page Down put these back.
        preferredX_ = -1;
        pageCursorY_ = -1;
        emit cursorPositionChanged();
        if (QAccessible::isActive()) {
            QAccessibleTextCursorEvent event(this, static_cast<int>(position_));
            QAccessible::updateAccessibility(&event);
        }
    }
    if (selectionStart() != oldStart || selectionEnd() != oldEnd) {
        emit selectionChanged();
        if (QAccessible::isActive()) {
            QAccessibleTextSelectionEvent event(this, static_cast<int>(selectionStart()),
                                                static_cast<int>(selectionEnd()));
            event.setCursorPosition(static_cast<int>(position_));
            QAccessible::updateAccessibility(&event);
        }
    }
}

// ---- Geometry ----

qreal ResultView::Margin() const { return kDocumentMargin; }

qreal ResultView::LineHeight() const { return layouts_->LineHeight(); }

// The first line that shows is the scroll bar's value; at the very top the
// document's margin stands above it.
qreal ResultView::LineTop(qsizetype line) const {
    const int first = verticalScrollBar()->value();
    return (first == 0 ? Margin() : 0) + static_cast<qreal>(line - first) * LineHeight();
}

qsizetype ResultView::LineAtY(qreal y) const {
    const int first = verticalScrollBar()->value();
    const qreal below = y - (first == 0 ? Margin() : 0);
    // A y inside the top margin floors to a negative line, and a y below the text to a line past
    // the last; the clamp maps both to real lines.
    const auto line = first + static_cast<qsizetype>(std::floor(below / LineHeight()));
    return std::clamp<qsizetype>(line, 0, lines_.LineCount() - 1);
}

// The cursor place nearest to a point: above a line's top its start, below
// its bottom its end.
qsizetype ResultView::OffsetAtPoint(QPointF point) const {
    const qsizetype line = LineAtY(point.y());
    const qreal top = LineTop(line);
    if (point.y() < top) return lines_.LineStart(line);
    if (point.y() >= top + LineHeight()) return lines_.LineEnd(line);
    // LineLayouts measure from the unscrolled left edge, so the horizontal scroll value is added
    // back.
    return lines_.LineStart(line) + layouts_->ColumnAt(line, point.x() + horizontalScrollBar()->value());
}

QRect ResultView::CaretRect(qsizetype offset) const {
    const qsizetype line = lines_.LineOf(offset);
    const qreal x = layouts_->XOf(line, offset - lines_.LineStart(line)) - horizontalScrollBar()->value();
    const int width = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    return QRectF(x, LineTop(line), width, LineHeight()).toRect();
}

// Whole lines between the margins above and below, as a text box counts
// them for its scroll bar.
int ResultView::LinesThatFit() const {
    const qreal room = viewport()->height() - 2 * Margin() - 1;
    return std::max(0, static_cast<int>(std::floor(room / LineHeight())));
}

void ResultView::UpdateScrollBars() {
    // QScrollBar ranges are ints, so a longer text is counted as INT_MAX lines.
    const auto lines = static_cast<int>(std::min<qsizetype>(lines_.LineCount(), INT_MAX));
    const int page = std::min(LinesThatFit(), lines);
    // With 100 lines and 5 that fit, the largest value is 95, which puts the last line at the
    // bottom.
    verticalScrollBar()->setRange(0, std::max(0, lines - page));
    verticalScrollBar()->setPageStep(page);
    const int width = viewport()->width();
    const auto contentWidth = static_cast<int>(std::min<qreal>(lines_.Widest() + 2 * Margin(), INT_MAX));
    // The horizontal range is only the width by which the text and its two margins overflow the
    // viewport.
    horizontalScrollBar()->setRange(0, std::max(0, contentWidth - width));
    horizontalScrollBar()->setPageStep(width);
}

void ResultView::Relayout() {
    // Builds new layouts for the current font, then remeasures the lines with them.
    layouts_ = std::make_unique<LineLayouts>(lines_, font(), viewport(), Margin());
    lines_.Remeasure(layouts_->Widths());
    UpdateScrollBars();
    viewport()->update();
}

void ResultView::ensureVisible(qsizetype offset) {
    if (isEditing()) return;
    const qsizetype line = lines_.LineOf(offset);
    QScrollBar* vertical = verticalScrollBar();
    const int height = viewport()->height();
    // A line above the first one shown becomes the first one shown.
    if (line < vertical->value()) {
        vertical->setValue(static_cast<int>(line));
    } else if (LineTop(line) + LineHeight() > height) {
        // The first line that keeps this one whole at the bottom.
        const auto whole = static_cast<qsizetype>(std::floor(height / LineHeight()));
        qsizetype first = line - whole + 1;
        if (first <= 0) first = Margin() + static_cast<qreal>(line + 1) * LineHeight() <= height ? 0 : 1;
        vertical->setValue(static_cast<int>(first));
    }
    const QRect caret = CaretRect(offset);
    // A caret outside the viewport horizontally is scrolled to the middle of the viewport.
    if (caret.left() < 0 || caret.right() > viewport()->width() - 1) {
        QScrollBar* horizontal = horizontalScrollBar();
        horizontal->setValue(caret.center().x() + horizontal->value() - viewport()->width() / 2);
    }
}

// ---- For assistive technology ----

QRect ResultView::characterRect(qsizetype offset) const {
    // The end of the text and negative offsets have no character, so they get an empty rectangle.
    if (offset < 0 || offset >= lines_.Size()) return {};
    const qsizetype line = lines_.LineOf(offset);
    const qsizetype column = offset - lines_.LineStart(line);
    const QFontMetrics metrics(font(), viewport());
    const QString rest = lines_.LinePart(line, column, std::min(column + 2, lines_.LineEnd(line) - lines_.LineStart(line)));
    // Takes two code units when the first is a high surrogate, so a surrogate pair is measured as
    // one character.
    const QString character = rest.left(rest.size() > 1 && rest.front().isHighSurrogate() ? 2 : 1);
    const qreal x = layouts_->XOf(line, column) - horizontalScrollBar()->value();
    const QRect rect(static_cast<int>(x), static_cast<int>(LineTop(line)), metrics.horizontalAdvance(character),
                     metrics.height());
    // Accessibility works in screen coordinates, so the rectangle is moved from viewport to global
    // coordinates.
    return rect.translated(viewport()->mapToGlobal(QPoint()));
}

qsizetype ResultView::offsetAt(QPoint globalPoint) const {
    const QPoint point = viewport()->mapFromGlobal(globalPoint);
    if (!viewport()->rect().contains(point)) return -1;
    const qsizetype line = LineAtY(point.y());
    const qreal top = LineTop(line);
    // Unlike OffsetAtPoint, a point in a margin above or below a line's box hits no character.
    if (point.y() < top || point.y() >= top + LineHeight()) return -1;
    const qreal x = point.x() + horizontalScrollBar()->value();
    const qsizetype column = layouts_->ColumnAt(line, x);
    const qsizetype start = lines_.LineStart(line);
    // The character whose box holds the point: the one before the nearest
    // cursor place when the point is left of that place.
    const qsizetype hit = x < layouts_->XOf(line, column) ? column - 1 : column;
    // A hit at the line's end lands on its LF or on the end of the text, and neither is a
    // character.
    return hit < 0 || start + hit >= lines_.LineEnd(line) ? -1 : start + hit;
}

// ---- Painting ----

void ResultView::paintEvent(QPaintEvent* event) {
    // While editing, the editor laid over the box does the drawing.
    if (isEditing()) return;
    QPainter painter(viewport());
    const int left = horizontalScrollBar()->value();
    const int caretWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    QRectF clip = event->rect();
    // Nothing right of the text's own right margin, as a text box keeps it.
    clip.setRight(std::min(clip.right(), -left + std::max<qreal>(viewport()->width(), lines_.Widest() + 2 * Margin()) -
                                             Margin() + caretWidth));
    painter.setClipRect(clip);
    painter.setPen(palette().text().color());

    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    LineSelection selection;
    selection.format.setBackground(palette().brush(group, QPalette::Highlight));
    selection.format.setForeground(palette().brush(group, QPalette::HighlightedText));
    const qsizetype selectedFrom = selectionStart();
    const qsizetype selectedTo = selectionEnd();
    // A drop marker takes the caret's place; -1 draws no caret at all.
    const qsizetype caret = dropOffset_ >= 0 ? dropOffset_ : caretOn_ ? position_ : -1;

    const qsizetype first = verticalScrollBar()->value();
    qsizetype line = first;
    for (; line < lines_.LineCount(); ++line) {
        const qreal top = LineTop(line);
        // Lines start from the first one shown and go down the screen, so the first line below the
        // clip ends the loop.
        if (top > clip.bottom()) break;
        if (top + LineHeight() < clip.top()) continue;
        const qsizetype start = lines_.LineStart(line);
        // A selection that goes on past the line shows its line break too.
        selection.start = selectedFrom - start;
        // Offsets relative to the line may fall below 0 or past its end. Example: in a line from
        // 10 to 15, a selection from 12 to 30 gives 2 and 20, so the line is selected up to its
        // end and its line break is shown too.
        selection.end = selectedTo - start;
        const bool selected =
            selectedTo > selectedFrom && selection.start <= lines_.LineEnd(line) - start && selection.end > 0;
        const bool caretHere = caret >= start && caret <= lines_.LineEnd(line);
        layouts_->Draw(painter, line, QPointF(-left, top), clip, selected ? &selection : nullptr,
                       caretHere ? caret - start : -1, caretWidth);
    }
    // Layouts of lines outside those just painted are dropped, so only the shown lines stay laid
    // out.
    layouts_->KeepOnly(first, line);
}

void ResultView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
    // The editor covers the whole box, so it follows every resize.
    if (editor_) editor_->setGeometry(rect());
}

// Painting reads the scroll bars' values itself, so a repaint is all that scrolling needs.
void ResultView::scrollContentsBy(int, int) { viewport()->update(); }

void ResultView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) Relayout();
}

// ---- Focus and the caret ----

void ResultView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    ShowCaret(true);
    viewport()->update();
}

void ResultView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    ShowCaret(false);
    viewport()->update();
}

// The caret blinks while the box has the focus, as in any text box.
void ResultView::ShowCaret(bool on) {
    // No caret of its own while editing, since the editor shows one.
    caretOn_ = on && !isEditing();
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    // Each phase lasts half the flash time; a flash time under 2 leaves the caret on without a
    // timer.
    if (caretOn_ && flashTime >= 2) {
        caretBlink_.start(flashTime / 2, this);
    } else {
        caretBlink_.stop();
    }
}

}  // namespace velvarin::ui
