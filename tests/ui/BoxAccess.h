// The window's two text boxes, whichever kind each is: the input box a
// QPlainTextEdit, the result box a ResultView.
#pragma once

#include <QPlainTextEdit>
#include <utility>

#include "ui/ResultView.h"

inline QString TextOf(QAbstractScrollArea* box) {
    if (auto* result = qobject_cast<velvarin::ui::ResultView*>(box)) return result->toPlainText();
    return static_cast<QPlainTextEdit*>(box)->toPlainText();
}

inline void SetText(QAbstractScrollArea* box, const QString& text) {
    if (auto* result = qobject_cast<velvarin::ui::ResultView*>(box)) return result->setPlainText(text);
    static_cast<QPlainTextEdit*>(box)->setPlainText(text);
}

// Where the selection starts and ends.
inline std::pair<qsizetype, qsizetype> SelectionOf(QAbstractScrollArea* box) {
    if (auto* result = qobject_cast<velvarin::ui::ResultView*>(box)) {
        return {result->selectionStart(), result->selectionEnd()};
    }
    const QTextCursor cursor = static_cast<QPlainTextEdit*>(box)->textCursor();
    return {cursor.selectionStart(), cursor.selectionEnd()};
}
