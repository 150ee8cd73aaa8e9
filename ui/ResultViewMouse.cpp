// The result box's mouse, context menu and drops, answered as a text box
// answers them; edits go to the editor that takes over (ResultView::editor).
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QIcon>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyleHints>
#include <QTimerEvent>
#include <algorithm>

#include "ui/LineLayouts.h"
#include "ui/LineWords.h"
#include "ui/ResultView.h"
#include "ui/TextBox.h"

namespace velvarin::ui {

namespace {

// A context menu entry as a text box words it: the toolkit's own translated
// text, with its key.
QAction* AddEntry(QMenu* menu, const char* text, const char* name, QKeySequence::StandardKey key, bool enabled) {
    QString caption = QCoreApplication::translate("QWidgetTextControl", text);
    if (key != QKeySequence::UnknownKey && QGuiApplication::styleHints()->showShortcutsInContextMenus()) {
        caption += u'\t' + QKeySequence(key).toString(QKeySequence::NativeText);
    }
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    action->setEnabled(enabled);
    const QIcon icon = QIcon::fromTheme(QLatin1String(name));
    if (!icon.isNull()) action->setIcon(icon);
    return action;
}

}  // namespace

// ---- The mouse ----

void ResultView::mousePressEvent(QMouseEvent* event) {
    mayStartDrag_ = false;
    if (isEditing() || event->button() != Qt::LeftButton) return;
    const QPoint point = event->position().toPoint();
    mousePressed_ = true;
    if (tripleClick_.isActive() && (point - doubleClickPoint_).manhattanLength() < QApplication::startDragDistance()) {
        // The third click selects the cursor's line with its line break.
        const qsizetype line = lines_.LineOf(position_);
        const qsizetype next = line + 1 < lines_.LineCount() ? lines_.LineStart(line + 1) : lines_.LineEnd(line);
        SetCursor(lines_.LineStart(line), next);
        tripleClickLine_ = {anchor_, position_};
        tripleClick_.stop();
    } else {
        const qsizetype offset = OffsetAtPoint(point);
        if (event->modifiers() == Qt::ShiftModifier) {
            if (!tripleClickLine_.Empty()) {
                ExtendByLines(offset);
            } else if (!doubleClickWord_.Empty()) {
                ExtendByWords(offset, point.x() + horizontalScrollBar()->value());
            } else {
                MoveCursor(offset, true);
            }
        } else if (hasSelection() && offset >= selectionStart() && offset <= selectionEnd()) {
            mayStartDrag_ = true;
            pressPoint_ = point;
            return;
        } else {
            MoveCursor(offset, false);
            doubleClickWord_ = tripleClickLine_ = {};
        }
    }
    ensureVisible(position_);
}

void ResultView::mouseMoveEvent(QMouseEvent* event) {
    if (isEditing() || !(event->buttons() & Qt::LeftButton)) return;
    const QPoint point = event->position().toPoint();
    if (mayStartDrag_) {
        if ((point - pressPoint_).manhattanLength() > QApplication::startDragDistance()) {
            auto* data = new QMimeData;
            data->setText(selectedText());
            auto* drag = new QDrag(this);
            drag->setMimeData(data);
            drag->exec(Qt::CopyAction);
        }
        return;
    }
    ExtendMouseSelection(point);
    if (viewport()->rect().contains(point)) {
        autoScroll_.stop();
    } else if (!autoScroll_.isActive()) {
        autoScroll_.start(100, this);
    }
}

void ResultView::ExtendMouseSelection(QPoint point) {
    const qsizetype offset = OffsetAtPoint(point);
    if (!tripleClickLine_.Empty()) {
        ExtendByLines(offset);
    } else if (!doubleClickWord_.Empty()) {
        ExtendByWords(offset, point.x() + horizontalScrollBar()->value());
    } else if (mousePressed_) {
        MoveCursor(offset, true);
    }
}

// Keeps the word first selected and reaches the nearer edge of the word
// under the mouse, once the mouse is over that word.
void ResultView::ExtendByWords(qsizetype offset, qreal x) {
    const Range& first = doubleClickWord_;
    if (offset >= std::min(first.anchor, first.position) && offset <= std::max(first.anchor, first.position)) {
        return SetCursor(first.anchor, first.position);
    }
    const qsizetype line = lines_.LineOf(offset);
    const qsizetype start = lines_.LineStart(line);
    const std::optional<Span> word = WordReachedAt(lines_.Line(line), offset - start);
    if (!word) return;
    const qreal wordStartX = layouts_->XOf(line, word->first);
    const qreal wordEndX = layouts_->XOf(line, word->second);
    if (x < wordStartX || x > wordEndX) return;
    const qsizetype anchor =
        offset < first.position ? std::max(first.anchor, first.position) : std::min(first.anchor, first.position);
    SetCursor(anchor, start + (x - wordStartX < wordEndX - x ? word->first : word->second));
    CopyTo(QClipboard::Selection);
}

// Keeps the line first selected and reaches the start or the end (with its
// line break) of the line under the mouse.
void ResultView::ExtendByLines(qsizetype offset) {
    const Range& first = tripleClickLine_;
    const qsizetype firstStart = std::min(first.anchor, first.position);
    const qsizetype firstEnd = std::max(first.anchor, first.position);
    if (offset >= firstStart && offset <= firstEnd) return SetCursor(first.anchor, first.position);
    const qsizetype line = lines_.LineOf(offset);
    if (offset < first.position) {
        SetCursor(firstEnd, lines_.LineStart(line));
    } else {
        SetCursor(firstStart, line + 1 < lines_.LineCount() ? lines_.LineStart(line + 1) : lines_.LineEnd(line));
    }
    CopyTo(QClipboard::Selection);
}

void ResultView::mouseReleaseEvent(QMouseEvent* event) {
    if (isEditing()) return;
    const QPoint point = event->position().toPoint();
    if (mayStartDrag_ && event->button() == Qt::LeftButton) {
        // A press in the selection that was no drag is a click.
        mousePressed_ = false;
        const qsizetype offset = OffsetAtPoint(point);
        SetCursor(offset, offset);
    }
    if (mousePressed_) {
        mousePressed_ = false;
        CopyTo(QClipboard::Selection);
    } else if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        // The desktop's selection is pasted where the middle button is let go.
        const QMimeData* pasted = QGuiApplication::clipboard()->mimeData(QClipboard::Selection);
        if (!HoldsText(pasted)) return;
        const QString text = pasted->text();
        MoveCursor(OffsetAtPoint(point), false);
        editor()->insertPlainText(text);
        return;
    }
    if (autoScroll_.isActive()) {
        autoScroll_.stop();
        ensureVisible(position_);
    }
}

void ResultView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (isEditing() || event->button() != Qt::LeftButton) return;
    mayStartDrag_ = false;
    const QPoint point = event->position().toPoint();
    const qsizetype offset = OffsetAtPoint(point);
    const qsizetype line = lines_.LineOf(offset);
    const qsizetype start = lines_.LineStart(line);
    if (lines_.Line(line).isEmpty()) {
        SetCursor(offset, offset);
    } else {
        const Span word = WordUnderCursor(lines_.Line(line), offset - start);
        SetCursor(start + word.first, start + word.second);
        CopyTo(QClipboard::Selection);
    }
    doubleClickWord_ = {anchor_, position_};
    doubleClickPoint_ = point;
    tripleClick_.start(QApplication::doubleClickInterval(), this);
}

void ResultView::timerEvent(QTimerEvent* event) {
    if (event->timerId() == caretBlink_.timerId()) {
        caretOn_ = !caretOn_;
        viewport()->update(CaretRect(position_));
    } else if (event->timerId() == tripleClick_.timerId()) {
        tripleClick_.stop();
    } else if (event->timerId() == autoScroll_.timerId()) {
        // Selecting with the mouse past the box's edge scrolls the text, the
        // faster the further the mouse is.
        const QPoint point = viewport()->mapFromGlobal(QCursor::pos());
        const QRect inside = viewport()->rect();
        ExtendMouseSelection(point);
        const int beyondY = std::max(point.y() - inside.top(), inside.bottom() - point.y()) - inside.height();
        const int beyondX = std::max(point.x() - inside.left(), inside.right() - point.x()) - inside.width();
        const int beyond = std::max(beyondX, beyondY);
        if (beyond >= 0) {
            const int distance = std::max(beyond, 7);
            autoScroll_.start(4900 / (distance * distance), this);
            if (beyondY > 0) {
                verticalScrollBar()->triggerAction(point.y() < inside.center().y()
                                                       ? QAbstractSlider::SliderSingleStepSub
                                                       : QAbstractSlider::SliderSingleStepAdd);
            }
            if (beyondX > 0) {
                horizontalScrollBar()->triggerAction(point.x() < inside.center().x()
                                                         ? QAbstractSlider::SliderSingleStepSub
                                                         : QAbstractSlider::SliderSingleStepAdd);
            }
        }
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

// ---- The context menu ----

void ResultView::contextMenuEvent(QContextMenuEvent* event) {
    if (isEditing()) return event->ignore();
    QPoint at = event->globalPos();
    if (event->reason() == QContextMenuEvent::Keyboard) {
        // The menu key opens it at the cursor.
        ensureVisible(position_);
        at = viewport()->mapToGlobal(CaretRect(position_).center());
    }
    QMenu* menu = MakeContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(at);
}

// The entries of a text box's own menu, then "Abrir archivo…". There is
// nothing to undo in a text just set, unless the owner has; the entries that
// edit hand the text to the editor first.
QMenu* ResultView::MakeContextMenu() {
    auto* menu = new QMenu(this);
    const bool selected = hasSelection();
    QAction* undo = AddEntry(menu, "&Undo", "edit-undo", QKeySequence::Undo, owner_ && owner_->CanUndo());
    QAction* redo = AddEntry(menu, "&Redo", "edit-redo", QKeySequence::Redo, owner_ && owner_->CanRedo());
    if (owner_) {
        connect(undo, &QAction::triggered, this, [this] { owner_->Undo(); });
        connect(redo, &QAction::triggered, this, [this] { owner_->Redo(); });
    }
    menu->addSeparator();
    connect(AddEntry(menu, "Cu&t", "edit-cut", QKeySequence::Cut, selected), &QAction::triggered, this,
            [this] { editor()->cut(); });
    connect(AddEntry(menu, "&Copy", "edit-copy", QKeySequence::Copy, selected), &QAction::triggered, this,
            &ResultView::copy);
    connect(AddEntry(menu, "&Paste", "edit-paste", QKeySequence::Paste,
                     HoldsText(QGuiApplication::clipboard()->mimeData())),
            &QAction::triggered, this, [this] {
                if (!owner_ || !owner_->TakePaste(QGuiApplication::clipboard()->mimeData())) editor()->paste();
            });
    connect(AddEntry(menu, "Delete", "edit-delete", QKeySequence::UnknownKey, selected), &QAction::triggered, this,
            [this] { editor()->textCursor().removeSelectedText(); });
    menu->addSeparator();
    connect(AddEntry(menu, "Select All", "select-all", QKeySequence::SelectAll, lines_.Size() > 0), &QAction::triggered,
            this, &ResultView::selectAll);
    menu->addSeparator();
    menu->addAction(openFile_);
    return menu;
}

// ---- Drops ----

// A drag of files is taken whole; a text is put in where it is dropped.
void ResultView::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void ResultView::dragMoveEvent(QDragMoveEvent* event) {
    if (isEditing()) return event->ignore();
    if (!DraggedFiles(event->mimeData()).isEmpty()) return event->acceptProposedAction();
    if (!HoldsText(event->mimeData())) return event->ignore();
    event->acceptProposedAction();
    dropOffset_ = OffsetAtPoint(event->position().toPoint());
    viewport()->update();
}

void ResultView::dragLeaveEvent(QDragLeaveEvent*) {
    dropOffset_ = -1;
    viewport()->update();
}

void ResultView::dropEvent(QDropEvent* event) {
    dropOffset_ = -1;
    viewport()->update();
    if (isEditing()) return event->ignore();
    const QStringList paths = DraggedFiles(event->mimeData());
    if (!paths.isEmpty()) {
        event->acceptProposedAction();
        emit filesDropped(paths);
        return;
    }
    if (!HoldsText(event->mimeData())) return event->ignore();
    // The editor stands where the box stood: the same point in its viewport.
    // It takes a drop only after the drag has entered it.
    QWidget* target = editor()->viewport();
    QDragEnterEvent enter(event->position().toPoint(), event->possibleActions(), event->mimeData(), event->buttons(),
                          event->modifiers());
    QCoreApplication::sendEvent(target, &enter);
    QCoreApplication::sendEvent(target, event);
}

}  // namespace velvarin::ui
