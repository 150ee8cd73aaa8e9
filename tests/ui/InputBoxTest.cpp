// The input box with a long text that arrives whole: shown in the fast view
// and held as it came, until the first edit hands it to the editor, with the
// editor's undo history as a user expects it. Short texts stay the editor's.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>

#include "ui/BoxText.h"
#include "ui/HeldText.h"
#include "ui/InputBox.h"

using namespace velvarin::ui;

namespace {

// A long text in lines, every character one Windows-1252 holds; long as
// bytes and as characters (each CR LF one line break).
std::string LongBytes() {
    std::string text;
    while (text.size() < static_cast<std::size_t>(kLongText) * 9 / 8) text += "l\xEDnea de un texto largo\r\n";
    return text;
}

QString LongCharacters() { return BytesToBoxText(LongBytes()) + QStringLiteral("pegado"); }

void Type(InputBox& box, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(box.Shown(), key, modifiers);
}

// The platform's keys for it: Ctrl+Shift+Z redoes on some, Ctrl+Y on others.
void Type(InputBox& box, QKeySequence::StandardKey key) { QTest::keySequence(box.Shown(), key); }

QString TextOf(const InputBox& box) { return BoxTextOf(box); }

}  // namespace

class InputBoxTest final : public QObject {
    Q_OBJECT

private slots:
    void init() {
        box_ = std::make_unique<InputBox>(nullptr);
        box_->setAccessibleName(QStringLiteral("Texto a cifrar o descifrar"));
        box_->resize(649, 132);
        box_->show();
        box_->activateWindow();
        box_->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(box_.get()));
    }
    void cleanup() { box_.reset(); }


    // A file's long text shows in the view as it was read, not copied; the
    // history starts with it, so Ctrl+Z leaves it. The first key hands it
    // to the editor where the cursor stood, and its undo goes back to the
    // loaded text, no further.
    void loadedTextIsHeldUntilTheFirstEdit() {
        InputBox& box = *box_;
        box.setPlainText(QStringLiteral("antes"));
        const HeldText loaded = HeldText::FromWindows1252(LongBytes());
        box.Load(loaded);
        QVERIFY(box.ShowsLongText());
        QCOMPARE(box.Held().Windows1252().data(), loaded.Windows1252().data());
        QCOMPARE(box.Shown()->accessibleName(), QStringLiteral("Texto a cifrar o descifrar"));
        QVERIFY(box.Shown()->hasFocus());
        const QString text = loaded.ToCharacters();
        Type(box, QKeySequence::Undo);
        QVERIFY(box.ShowsLongText());
        QCOMPARE(TextOf(box), text);

        Type(box, Qt::Key_End, Qt::ControlModifier);
        Type(box, Qt::Key_X);
        QVERIFY(!box.ShowsLongText());
        QVERIFY(box.hasFocus());
        QCOMPARE(TextOf(box), text + u'x');
        box.undo();
        QCOMPARE(TextOf(box), text);
        QVERIFY(!box.document()->isUndoAvailable());
    }

    // A long paste over the whole text is one step of the history: undone,
    // the text before it comes back with its own history; redone, the paste
    // again; a key after it hands it over as that step.
    void longPasteIsOneStepOfTheHistory() {
        InputBox& box = *box_;
        Type(box, Qt::Key_A);
        Type(box, Qt::Key_B);
        const QString pasted = LongCharacters();
        QApplication::clipboard()->setText(pasted);
        Type(box, QKeySequence::SelectAll);
        Type(box, QKeySequence::Paste);
        QVERIFY(box.ShowsLongText());
        QCOMPARE(TextOf(box), pasted);

        Type(box, QKeySequence::Undo);
        QVERIFY(!box.ShowsLongText());
        QCOMPARE(TextOf(box), QStringLiteral("ab"));
        Type(box, QKeySequence::Redo);
        QVERIFY(box.ShowsLongText());
        QCOMPARE(TextOf(box), pasted);

        Type(box, Qt::Key_Home, Qt::ControlModifier);
        Type(box, Qt::Key_X);
        QVERIFY(!box.ShowsLongText());
        QCOMPARE(TextOf(box), u'x' + pasted);
        box.undo();
        QCOMPARE(TextOf(box), pasted);
        box.undo();
        QCOMPARE(TextOf(box), QStringLiteral("ab"));
        QApplication::clipboard()->clear();
    }

    // What does not arrive whole and long stays the editor's: a short file,
    // a long paste into part of the text, a short paste over the whole.
    void otherTextsStayTheEditors() {
        InputBox& box = *box_;
        box.Load(HeldText::FromWindows1252("corto\r\n"));
        QVERIFY(!box.ShowsLongText());
        QCOMPARE(TextOf(box), QStringLiteral("corto\n"));

        QApplication::clipboard()->setText(LongCharacters());
        Type(box, QKeySequence::Paste);  // at the cursor, the start
        QVERIFY(!box.ShowsLongText());
        QCOMPARE(TextOf(box), LongCharacters() + QStringLiteral("corto\n"));

        QApplication::clipboard()->setText(QStringLiteral("breve"));
        Type(box, QKeySequence::SelectAll);
        Type(box, QKeySequence::Paste);
        QVERIFY(!box.ShowsLongText());
        QCOMPARE(TextOf(box), QStringLiteral("breve"));
        QApplication::clipboard()->clear();
    }

    // The view's scroll bars are the ones that show, over the editor's,
    // whenever the editor lays its own out again (as the window's layout
    // has it do).
    void theViewsScrollBarsShow() {
        InputBox& box = *box_;
        box.Load(HeldText::FromWindows1252(LongBytes()));
        box.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        box.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box.resize(box.width() + 1, box.height());
        QTest::qWait(50);
        const auto* view = qobject_cast<QAbstractScrollArea*>(box.Shown());
        QVERIFY(view->verticalScrollBar()->maximum() > 0);
        QCOMPARE(box.childAt(box.width() - 6, box.height() / 2), view->verticalScrollBar());
        QCOMPARE(box.childAt(box.width() / 2, box.height() - 6), view->horizontalScrollBar());
    }

    // setPlainText and clear, as the window and its tests use them, take the
    // text back from the view.
    void settingTheTextEndsTheView() {
        InputBox& box = *box_;
        box.Load(HeldText::FromWindows1252(LongBytes()));
        box.setPlainText(QStringLiteral("nuevo"));
        QVERIFY(!box.ShowsLongText());
        QCOMPARE(TextOf(box), QStringLiteral("nuevo"));
        box.Load(HeldText::FromWindows1252(LongBytes()));
        box.clear();
        QVERIFY(!box.ShowsLongText());
        QVERIFY(TextOf(box).isEmpty());
    }

private:
    std::unique_ptr<InputBox> box_;
};

QTEST_MAIN(InputBoxTest)
#include "InputBoxTest.moc"
