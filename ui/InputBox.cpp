#include "ui/InputBox.h"

#include <QAbstractUndoItem>
#include <QAccessible>
#include <QMimeData>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

#include "ui/BoxText.h"
#include "ui/WaitCursor.h"

namespace velvarin::ui {

// A long paste, one step of the editor's history: undone, the box shows
// what it showed before (the view's text then, or the editor's own);
// redone, the pasted text again.
class InputBox::LongPaste final : public QAbstractUndoItem {
public:
    LongPaste(InputBox* box, std::optional<HeldText> before, HeldText after)
        : box_(box), before_(std::move(before)), after_(std::move(after)) {}

    void undo() override {
        --box_->pastes_;
        if (box_->handingOver_) {
            box_->beforePastes_ = before_;
        } else if (before_) {
            box_->Show(*before_);
        } else {
            box_->Hide();
        }
    }
    void redo() override {
        ++box_->pastes_;
        box_->Show(after_);
    }

private:
    InputBox* box_;
    std::optional<HeldText> before_;
    HeldText after_;
};

InputBox::InputBox(QWidget* parent) : TextBox(parent) {
    // The text changed by other means (setPlainText) is the editor's again.
    connect(document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        if (removed + added > 0) TextChangedUnderTheView();
    });
}

HeldText InputBox::Held() const {
    if (ShowsLongText()) return view_->heldText();
    return HeldText(BoxTextOf(static_cast<const QPlainTextEdit&>(*this)));  // the editor's own
}

void InputBox::setPlainText(const QString& text) {
    TextChangedUnderTheView();
    TextBox::setPlainText(text);
}

void InputBox::clear() { setPlainText(QString()); }

void InputBox::Load(HeldText text) {
    if (!IsLongText(text)) {
        setPlainText(text.ToCharacters());
        return;
    }
    // The history starts afresh, as the editor's own setPlainText has it.
    setPlainText(QString());
    Show(std::move(text));
}

bool InputBox::ShowsLongText() const { return view_ && !view_->isHidden(); }

QWidget* InputBox::Shown() { return ShowsLongText() ? static_cast<QWidget*>(view_) : this; }

void InputBox::Select(qsizetype start, qsizetype end) {
    if (ShowsLongText()) return view_->setSelection(start, end);
    QTextCursor cursor = textCursor();
    cursor.setPosition(static_cast<int>(start));
    cursor.setPosition(static_cast<int>(end), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void InputBox::selectAll() {
    if (ShowsLongText()) return view_->selectAll();
    TextBox::selectAll();
}

void InputBox::insertFromMimeData(const QMimeData* source) {
    if (source && source->hasText()) {
        const QTextCursor cursor = textCursor();
        const bool whole = cursor.selectionStart() == 0 && cursor.selectionEnd() == document()->characterCount() - 1;
        if (whole) {
            QString text = source->text();
            if (text.size() >= kLongText) return PasteWhole(HeldText(std::move(text)));
        }
    }
    TextBox::insertFromMimeData(source);
}

void InputBox::resizeEvent(QResizeEvent* event) {
    TextBox::resizeEvent(event);
    if (view_) view_->setGeometry(rect());
}

bool InputBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ZOrderChange && ShowsLongText()) view_->raise();
    return TextBox::eventFilter(watched, event);
}

void InputBox::Show(HeldText text) {
    const bool hadFocus = hasFocus();
    if (!view_) {
        view_ = new ResultView(this);
        view_->setOwner(this);
        // A screen reader hears it as the box itself.
        if (QAccessibleInterface* box = QAccessible::queryAccessibleInterface(this)) {
            view_->setAccessibleName(box->text(QAccessible::Name));
        }
        view_->setAccessibleDescription(accessibleDescription());
        connect(view_, &ResultView::openFileRequested, this, &TextBox::openFileRequested);
        connect(view_, &ResultView::filesDropped, this, &TextBox::filesDropped);
        // Next in the tab order after the box, which gives it its focus.
        QWidget::setTabOrder(this, view_);
        // The editor's scroll bars are raised whenever it lays them out: the
        // view's must stay over them.
        horizontalScrollBar()->parentWidget()->installEventFilter(this);
        verticalScrollBar()->parentWidget()->installEventFilter(this);
    }
    view_->raise();
    view_->setGeometry(rect());
    view_->setHeldText(std::move(text));
    view_->show();
    setFocusProxy(view_);
    if (hadFocus) view_->setFocus(Qt::OtherFocusReason);
}

void InputBox::Hide() {
    if (!ShowsLongText()) return;
    const bool hadFocus = view_->hasFocus();
    setFocusProxy(nullptr);
    view_->hide();
    view_->clear();
    if (hadFocus) setFocus(Qt::OtherFocusReason);
}

void InputBox::PasteWhole(HeldText pasted) {
    std::optional<HeldText> before;
    if (ShowsLongText()) before = view_->heldText();
    document()->appendUndoItem(new LongPaste(this, std::move(before), pasted));
    ++pastes_;
    Show(std::move(pasted));
}

void InputBox::TextChangedUnderTheView() {
    if (handingOver_ || !ShowsLongText()) return;
    pastes_ = 0;
    Hide();
}

// ---- ResultView::Owner ----

// The first edit: the editor takes the view's text, cursor and scroll
// position, and the view goes.
QPlainTextEdit* InputBox::TakeText() {
    WaitCursor wait;  // a long text costs the editor a while
    const HeldText text = view_->heldText();
    const qsizetype anchor = view_->anchor();
    const qsizetype position = view_->cursorPosition();
    const int top = view_->verticalScrollBar()->value();
    const int left = view_->horizontalScrollBar()->value();

    handingOver_ = true;
    beforePastes_ = HeldText();  // what was loaded, when no paste covers it
    const bool pasted = pastes_ > 0;
    while (pastes_ > 0) document()->undo();
    if (pasted && !beforePastes_) {
        // Over the editor's own text: the text comes as that paste came, one
        // step of the history.
        QTextCursor cursor(document());
        cursor.select(QTextCursor::Document);
        cursor.insertText(text.ToCharacters());
    } else {
        // A loaded text: the history starts with it.
        TextBox::setPlainText(text.ToCharacters());
    }
    handingOver_ = false;

    QTextCursor cursor = textCursor();
    cursor.setPosition(static_cast<int>(anchor));
    cursor.setPosition(static_cast<int>(position), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    Hide();
    verticalScrollBar()->setValue(top);
    horizontalScrollBar()->setValue(left);
    return this;
}

bool InputBox::TakePaste(const QMimeData* data) {
    const bool whole = view_->selectionStart() == 0 && view_->selectionEnd() == view_->characterCount();
    if (!whole || !data || !data->hasText()) return false;
    QString text = data->text();
    if (text.size() < kLongText) return false;
    PasteWhole(HeldText(std::move(text)));
    return true;
}

bool InputBox::CanUndo() const { return document()->isUndoAvailable(); }

bool InputBox::CanRedo() const { return document()->isRedoAvailable(); }

void InputBox::Undo() { document()->undo(); }

void InputBox::Redo() { document()->redo(); }

}  // namespace velvarin::ui
