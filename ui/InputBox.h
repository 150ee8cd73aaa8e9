// The input box: an ordinary text editor for what is typed and edited, that
// shows a long text arriving whole in the fast view (ResultView) laid over
// it, until the first edit hands the text to the editor.
//
// A text editor builds an object for every line, a second for a text of
// 16 MiB; the view shows it at the cost of indexing its lines, and holds it
// as it came (HeldText), Windows-1252 bytes where it can, ready for an
// operation. A long text arrives whole as a file opened or dropped (Load),
// or as a paste that takes the whole box, empty or all selected.
//
// Undo, as a user expects of an editor: a file loaded starts the history
// afresh, as the editor's own setPlainText does, so that Ctrl+Z never empties
// a loaded text; a long paste is one step of the history, undone and redone
// with Ctrl+Z and Ctrl+Y or the menu, and the text before it comes back with
// its own history. At the first edit the editor takes the text: after a
// paste as that paste (Ctrl+Z then leads back through it), after a loaded
// file as the new start of the history.
#pragma once

#include <optional>

#include "ui/HeldText.h"
#include "ui/ResultView.h"
#include "ui/TextBox.h"

namespace velvarin::ui {

class InputBox final : public TextBox, private ResultView::Owner {
    Q_OBJECT
public:
    explicit InputBox(QWidget* parent);

    // The box's whole text, as it is held: not copied while the view holds
    // it; the editor's characters otherwise.
    HeldText Held() const;
    // The editor's own, which take the text back from the view first.
    void setPlainText(const QString& text);
    void clear();
    // The editor's own, or the view's while it holds the text.
    void selectAll();
    // Puts a file's text in the box, as its whole text and the start of its
    // history.
    void Load(HeldText text);
    // Whether the view holds the text (a long one that no edit has touched).
    bool ShowsLongText() const;
    // The view, while it holds the text; else the editor, this.
    QWidget* Shown();
    // Selects characters `start` to `end` of the text, wherever it is held.
    void Select(qsizetype start, qsizetype end);

protected:
    void insertFromMimeData(const QMimeData* source) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class LongPaste;

    // ResultView::Owner
    QPlainTextEdit* TakeText() override;
    bool TakePaste(const QMimeData* data) override;
    bool CanUndo() const override;
    bool CanRedo() const override;
    void Undo() override;
    void Redo() override;

    void Show(HeldText text);
    void Hide();
    // The text `pasted` over the whole text, as one step of the history.
    void PasteWhole(HeldText pasted);
    void TextChangedUnderTheView();

    ResultView* view_ = nullptr;  // made with the first long text
    // Long pastes the view shows, each one a step on top of the editor's
    // history (LongPaste).
    int pastes_ = 0;
    bool handingOver_ = false;
    // While the text is handed over: what the first of those pastes covered,
    // none for the editor's own text.
    std::optional<HeldText> beforePastes_;
};

}  // namespace velvarin::ui
