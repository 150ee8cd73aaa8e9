/*
 * Gives screen readers the result view's text through Qt's accessible text and editable-text
 * interfaces. A factory, registered once, makes ResultViewAccessible for every widget whose class
 * name is ResultView's. While the view shows its own text, the helpers at the top find character,
 * word, sentence and line pieces in toPlainText; once an editor holds the text, every read query
 * goes to the editor's own accessible interface instead. Each edit first sets the view's selection
 * and then works on the editor that editor() gives, which may make one at that moment.
 */
#include "ui/ResultViewAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPlainTextEdit>
#include <algorithm>

#include "ui/LineWords.h"
#include "ui/ResultView.h"

namespace velvarin::ui {

namespace {

// Both offsets at -1 mean that there is no piece; TextOf then gives an empty string.
struct Segment {
    qsizetype start = -1;
    qsizetype end = -1;
};

// Where the line that holds `offset` starts and ends, its LF left out.
Segment LineAround(const QString& text, qsizetype offset) {
    // Example in "ab\ncd": offset 4 gives 3 to 5, and offset 2, on the LF, gives 0 to 2, so an LF
    // belongs to the line that it ends.
    const qsizetype start = offset == 0 ? 0 : text.lastIndexOf(u'\n', offset - 1) + 1;
    const qsizetype lf = text.indexOf(u'\n', offset);
    return {start, lf < 0 ? text.size() : lf};
}

// The piece of `text` that a screen reader is given for `offset` by
// `boundary`: lines are the box's lines, and characters, words and sentences
// are found within a line by the text cursor's rules (LineWords).
Segment SegmentAt(const QString& text, qsizetype offset, QAccessible::TextBoundaryType boundary) {
    // The offset equal to the text's size is allowed: it is the cursor place after the last
    // character.
    if (offset < 0 || offset > text.size()) return {};
    if (boundary == QAccessible::NoBoundary) return {0, text.size()};
    const Segment line = LineAround(text, offset);
    if (boundary == QAccessible::LineBoundary || boundary == QAccessible::ParagraphBoundary) return line;
    const QStringView lineText = QStringView(text).mid(line.start, line.end - line.start);
    const qsizetype column = offset - line.start;
    Span span;
    if (boundary == QAccessible::CharBoundary) {
        // The line break is a character of its own.
        if (offset == line.end) return {offset, std::min(offset + 1, text.size())};
        span = CharacterAt(lineText, column);
    } else if (boundary == QAccessible::WordBoundary) {
        span = WordAt(lineText, column);
    } else {
        span = SentenceAt(lineText, column);
    }
    // The span counts from the start of the line, so it is moved back into whole-text offsets.
    return {line.start + span.first, line.start + span.second};
}

// The first piece after the one at `offset`.
Segment SegmentAfter(const QString& text, qsizetype offset, QAccessible::TextBoundaryType boundary) {
    const Segment at = SegmentAt(text, offset, boundary);
    if (at.start < 0 || boundary == QAccessible::NoBoundary) return {};
    // Past a line's LF; past the spaces after a word, which still belong to
    // it. An empty line is a line, but no word.
    const bool lines = boundary == QAccessible::LineBoundary || boundary == QAccessible::ParagraphBoundary;
    for (qsizetype next = at.end; next <= text.size(); ++next) {
        const Segment after = SegmentAt(text, next, boundary);
        // At the end of the text even an empty piece is returned, so trailing spaces with no word
        // after them still end the search.
        if (after.start >= at.end && (lines || after.end > after.start || next == text.size())) return after;
    }
    return {};
}

// The last piece before the one at `offset`.
Segment SegmentBefore(const QString& text, qsizetype offset, QAccessible::TextBoundaryType boundary) {
    const Segment at = SegmentAt(text, offset, boundary);
    // A piece that starts at 0 has nothing before it.
    if (at.start <= 0 || boundary == QAccessible::NoBoundary) return {};
    // The piece that holds the offset just before this piece's start.
    return SegmentAt(text, at.start - 1, boundary);
}

QString TextOf(const QString& text, Segment segment, int* startOffset, int* endOffset) {
    *startOffset = static_cast<int>(segment.start);
    *endOffset = static_cast<int>(segment.end);
    // Both offsets are passed back even for no piece, as -1.
    return segment.start < 0 ? QString() : text.mid(segment.start, segment.end - segment.start);
}

class ResultViewAccessible final : public QAccessibleWidget,
                                   public QAccessibleTextInterface,
                                   public QAccessibleEditableTextInterface {
public:
    // Reported with the EditableText role.
    explicit ResultViewAccessible(ResultView* view) : QAccessibleWidget(view, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }

    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Value ? View()->toPlainText() : QAccessibleWidget::text(kind);
    }

    // ---- QAccessibleTextInterface: the editor's, while it holds the text ----

    void selection(int index, int* startOffset, int* endOffset) const override {
        if (QAccessibleTextInterface* editor = EditorText()) return editor->selection(index, startOffset, endOffset);
        *startOffset = *endOffset = 0;
        // There is at most one selection, index 0; any other index gets 0 to 0.
        if (index != 0 || !View()->hasSelection()) return;
        *startOffset = static_cast<int>(View()->selectionStart());
        *endOffset = static_cast<int>(View()->selectionEnd());
    }
    int selectionCount() const override {
        if (QAccessibleTextInterface* editor = EditorText()) return editor->selectionCount();
        return View()->hasSelection() ? 1 : 0;
    }
    // One selection at most, as in any text box: a new one replaces it.
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int index) override {
        // Removing the selection collapses it at the cursor.
        if (index == 0) View()->setSelection(View()->cursorPosition(), View()->cursorPosition());
    }
    void setSelection(int index, int startOffset, int endOffset) override {
        if (index == 0) View()->setSelection(startOffset, endOffset);
    }
    int cursorPosition() const override { return static_cast<int>(View()->cursorPosition()); }
    void setCursorPosition(int position) override { View()->setSelection(position, position); }

    QString text(int startOffset, int endOffset) const override {
        if (QAccessibleTextInterface* editor = EditorText()) return editor->text(startOffset, endOffset);
        const QString text = View()->toPlainText();
        // Example: a start of -3 becomes 0, and an end before the start gives an empty string.
        const qsizetype start = std::clamp<qsizetype>(startOffset, 0, text.size());
        return text.mid(start, std::clamp<qsizetype>(endOffset, start, text.size()) - start);
    }
    // Counts toPlainText, which is the editor's text while editing.
    int characterCount() const override { return static_cast<int>(View()->toPlainText().size()); }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override {
        if (QAccessibleTextInterface* editor = EditorText())
            return editor->textBeforeOffset(offset, boundary, startOffset, endOffset);
        const QString text = View()->toPlainText();
        return TextOf(text, SegmentBefore(text, offset, boundary), startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override {
        if (QAccessibleTextInterface* editor = EditorText())
            return editor->textAfterOffset(offset, boundary, startOffset, endOffset);
        const QString text = View()->toPlainText();
        return TextOf(text, SegmentAfter(text, offset, boundary), startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override {
        if (QAccessibleTextInterface* editor = EditorText())
            return editor->textAtOffset(offset, boundary, startOffset, endOffset);
        const QString text = View()->toPlainText();
        return TextOf(text, SegmentAt(text, offset, boundary), startOffset, endOffset);
    }

    QRect characterRect(int offset) const override {
        if (QAccessibleTextInterface* editor = EditorText()) return editor->characterRect(offset);
        return View()->characterRect(offset);
    }
    int offsetAtPoint(const QPoint& point) const override {
        if (QAccessibleTextInterface* editor = EditorText()) return editor->offsetAtPoint(point);
        return static_cast<int>(View()->offsetAt(point));
    }
    void scrollToSubstring(int startIndex, int endIndex) override {
        if (QAccessibleTextInterface* editor = EditorText()) return editor->scrollToSubstring(startIndex, endIndex);
        // The start is scrolled to last, so it is the part that shows when both ends cannot show
        // at once.
        View()->ensureVisible(endIndex);
        View()->ensureVisible(startIndex);
    }
    // The whole text has one font.
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        if (QAccessibleTextInterface* editor = EditorText()) return editor->attributes(offset, startOffset, endOffset);
        *startOffset = 0;
        *endOffset = characterCount();
        const QFont font = View()->font();
        // A font sized in pixels is turned into points: 16 pixels at 96 dpi gives 12 points.
        const qreal points =
            font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / View()->logicalDpiY();
        return QStringLiteral(
                   "font-family:\"%1\";font-size:%2pt;font-weight:normal;font-style:normal;"
                   "text-position:baseline;text-align:left;")
            .arg(font.family())
            .arg(points);
    }

    // ---- QAccessibleEditableTextInterface: each edit goes to the editor ----

    void deleteText(int startOffset, int endOffset) override {
        // The view's selection is set first; editor() then takes the text together with that
        // selection, and removing the cursor's selection edits the editor's document.
        View()->setSelection(startOffset, endOffset);
        View()->editor()->textCursor().removeSelectedText();
    }
    void insertText(int offset, const QString& text) override {
        View()->setSelection(offset, offset);
        View()->editor()->insertPlainText(text);
    }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        View()->setSelection(startOffset, endOffset);
        View()->editor()->insertPlainText(text);
    }

private:
    ResultView* View() const { return static_cast<ResultView*>(widget()); }

    // Null while the view shows its own text, or where the editor gives no text interface.
    QAccessibleTextInterface* EditorText() const {
        if (!View()->isEditing()) return nullptr;
        QAccessibleInterface* editor = QAccessible::queryAccessibleInterface(View()->editor());
        return editor ? editor->textInterface() : nullptr;
    }
};

QAccessibleInterface* MakeResultViewAccessible(const QString& className, QObject* object) {
    // Any other class gets null, so other factories can answer for it.
    if (className != QLatin1String(ResultView::staticMetaObject.className())) return nullptr;
    return new ResultViewAccessible(static_cast<ResultView*>(object));
}

}  // namespace

void InstallResultViewAccessibility() {
    // A static local runs its initializer only once, so building many views installs the factory
    // only once.
    static const bool installed = [] {
        QAccessible::installFactory(&MakeResultViewAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace velvarin::ui
