// The editor that takes the result box's text at the first edit, laid over
// the box with the same text, cursor and scroll position, and dropped at the
// next setPlainText.
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

#include "ui/LineLayouts.h"
#include "ui/ResultView.h"
#include "ui/TextBox.h"

namespace velvarin::ui {

QPlainTextEdit* ResultView::editor() {
    if (owner_) return owner_->TakeText();
    if (editor_) return editor_;
    const bool hadFocus = hasFocus();
    auto* box = new TextBox(this);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setTabChangesFocus(true);
    box->setAccessibleName(accessibleName());
    box->setAccessibleDescription(accessibleDescription());
    box->setPlainText(lines_.Text());
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(static_cast<int>(anchor_));
    cursor.setPosition(static_cast<int>(position_), QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
    box->setGeometry(rect());
    // Next in the tab order after the box, and the one that takes its focus.
    QWidget::setTabOrder(this, box);
    setFocusProxy(box);
    box->show();
    box->verticalScrollBar()->setValue(verticalScrollBar()->value());
    box->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
    if (hadFocus) box->setFocus(Qt::OtherFocusReason);
    connect(box, &QPlainTextEdit::textChanged, this, &ResultView::textChanged);
    connect(box, &QPlainTextEdit::selectionChanged, this, &ResultView::selectionChanged);
    connect(box, &QPlainTextEdit::cursorPositionChanged, this, &ResultView::cursorPositionChanged);
    connect(box, &TextBox::openFileRequested, this, &ResultView::openFileRequested);
    connect(box, &TextBox::filesDropped, this, &ResultView::filesDropped);
    editor_ = box;
    // The editor holds the text now.
    ShowCaret(false);
    lines_.Set(HeldText(), layouts_->Widths());
    layouts_->Clear();
    return box;
}

// Back to showing the text itself: the editor goes, the focus stays.
void ResultView::DropEditor() {
    if (!editor_) return;
    QPlainTextEdit* box = editor_;
    editor_ = nullptr;
    const bool hadFocus = box->hasFocus();
    box->disconnect(this);
    setFocusProxy(nullptr);
    if (hadFocus) setFocus(Qt::OtherFocusReason);
    box->hide();
    box->deleteLater();
}

}  // namespace velvarin::ui
