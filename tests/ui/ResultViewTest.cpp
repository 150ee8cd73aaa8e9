// The result box against the window's other text box: the same text back,
// the same pixels, the same answers to keys and the mouse, the same menu;
// and its own promises: it lays out only the lines that show, and the first
// edit hands the text to an editor.
#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QApplication>
#include <QClipboard>
#include <QLibraryInfo>
#include <QMenu>
#include <QMimeData>
#include <QPaintEngine>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>
#include <QUrl>
#include <memory>

#include "ui/Appearance.h"
#include "ui/BoxText.h"
#include "ui/ResultView.h"
#include "ui/TextBox.h"

using namespace velvarin::ui;

namespace {

// The old box sits here and the view sits at the same rectangle moved 680 pixels right (see init),
// so both have the same size. Whole-widget grabs can then be compared pixel for pixel, and
// viewport-relative mouse points land on the same text in each.
constexpr QRect kPlace{8, 24, 649, 140};  // the result box's place in its group

// The window's other text box, as the window sets it up.
std::unique_ptr<QPlainTextEdit> OldBox(QWidget* parent) {
    // The box is created with a parent, yet the function returns it in a unique_ptr; init releases
    // it at once so that only the parent window deletes it. No wrapping, scroll bars that are
    // always on, and Tab moving focus are the settings the view is expected to reproduce.
    auto box = std::make_unique<TextBox>(parent);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setTabChangesFocus(true);
    box->setGeometry(kPlace);
    return box;
}

// Lines of different widths, some longer than the box.
QString SampleText(int lines) {
    QString text;
    for (int i = 0; i < lines; ++i) {
        text += QStringLiteral("línea %1: %2 fin\n").arg(i).arg(QString(i % 13 * 9, u'x'));
    }
    return text;
}

// The cursor and scroll state compared between the two boxes after each key or mouse step. The
// defaulted == compares all four fields.
struct Place {
    qsizetype anchor, position;
    int top, left;
    bool operator==(const Place&) const = default;
};

// Reads the selection ends from a copy of the box's cursor and the offsets from both scroll bars.
Place PlaceOf(const QPlainTextEdit& box) {
    return {box.textCursor().anchor(), box.textCursor().position(), box.verticalScrollBar()->value(),
            box.horizontalScrollBar()->value()};
}

// The view exposes its anchor and position directly rather than through a QTextCursor, so the same
// Place is built from those.
Place PlaceOf(const ResultView& view) {
    return {view.anchor(), view.cursorPosition(), view.verticalScrollBar()->value(),
            view.horizontalScrollBar()->value()};
}

// A paint device that counts the runs of text drawn on it.
class TextCounter final : public QPaintDevice {
public:
    explicit TextCounter(QSize size) : size_(size) {}
    int runs() const { return engine_.runs; }
    // The engine is a mutable member, so this const override can return it. A QPainter opened on
    // the device draws through it, and only drawTextItem counts anything.
    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    // The device answers as 96 dpi, 32 bits deep and pixel ratio 1 at the given size; any metric
    // not listed answers 0.
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth:
                return size_.width();
            case PdmHeight:
                return size_.height();
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 96;
            case PdmDepth:
                return 32;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                // This is the ratio (1) multiplied by devicePixelRatioFScale(), truncated to int.
                return static_cast<int>(devicePixelRatioFScale());
            default:
                return 0;
        }
    }

private:
    // Image, polygon and state calls are accepted and ignored, so rendering proceeds normally
    // while nothing is drawn. Each text item increments runs.
    struct Engine final : QPaintEngine {
        int runs = 0;
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF&, const QTextItem&) override { ++runs; }
        Type type() const override { return User; }
    };
    QSize size_;
    mutable Engine engine_;
};

// Renders only the viewport, which is where the text is painted, into a counter of the viewport's
// size. The count stands in for how much text a paint touches, so it must stay bounded however
// long the text is.
int TextRunsPainted(ResultView& view) {
    TextCounter counter(view.viewport()->size());
    view.viewport()->render(&counter);
    return counter.runs();
}

// Builds a readable form of a Place for the failure message in CompareWithTheTextBox.
QByteArray Describe(const Place& p) {
    return QByteArray("anchor ") + QByteArray::number(p.anchor) + " cursor " + QByteArray::number(p.position) +
           " top " + QByteArray::number(p.top) + " left " + QByteArray::number(p.left);
}

}  // namespace

class ResultViewTest : public QObject {
    Q_OBJECT
private:
    // Owns the window and, through Qt parenting, both boxes and the button. The raw pointers below
    // are deleted with it.
    std::unique_ptr<QWidget> window_;
    QPlainTextEdit* old_ = nullptr;
    ResultView* view_ = nullptr;

    // Created after the view, so it follows the view in the window's focus chain.
    // firstEditHandsTheTextToAnEditor relies on that when it presses Tab from the editor.
    QPushButton* elsewhere_ = nullptr;

    // The old box and the view always get the same text, so any later difference comes from the
    // widgets themselves.
    void SetBoth(const QString& text) {
        old_->setPlainText(text);
        view_->setPlainText(text);
    }

    // The step label goes into the message, so a failure inside a long key or mouse script names
    // the step that diverged.
    void CompareWithTheTextBox(const QByteArray& step) {
        const Place expected = PlaceOf(*old_);
        const Place got = PlaceOf(*view_);
        QVERIFY2(got == expected, (step + ": expected " + Describe(expected) + ", got " + Describe(got)).constData());
    }

private slots:
    // At 1400 pixels wide the window holds the old box (x 8 to 657) and the view (x 688 to 1337)
    // side by side. The window font is set first, so both boxes inherit the same font.
    void init() {
        window_ = std::make_unique<QWidget>();
        window_->setFont(WindowFont());
        window_->resize(1400, 400);
        old_ = OldBox(window_.get()).release();
        view_ = new ResultView(window_.get());
        view_->setGeometry(kPlace.translated(680, 0));
        // Neither box has the focus unless a test gives it.
        elsewhere_ = new QPushButton(QStringLiteral("otro"), window_.get());
        elsewhere_->move(0, 200);
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        // This runs after the window is active, so the button really takes focus and neither box
        // paints a caret in the pixel comparisons.
        elsewhere_->setFocus();
    }
    // Deleting the window deletes every child, so each test starts with fresh widgets.
    void cleanup() { window_.reset(); }

    // Each row gives the input, what toPlainText must return, and the block count. For example,
    // "a\rb\r\r\nc" breaks at the lone CR, then at the CR and again at the CR LF, giving
    // "a\nb\n\nc" in 4 blocks. A trailing break adds an empty last block, so "\n\n" has 3.
    void textRoundTrips_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("back");
        QTest::addColumn<int>("lines");
        QTest::newRow("empty") << ""
                               << "" << 1;
        QTest::newRow("one line") << "hola"
                                  << "hola" << 1;
        QTest::newRow("line break at the end") << "hola\n"
                                               << "hola\n"
                                               << 2;
        QTest::newRow("LF") << "a\nb"
                            << "a\nb" << 2;
        QTest::newRow("CR LF is one break") << "a\r\nb\r\n"
                                            << "a\nb\n"
                                            << 3;
        QTest::newRow("a lone CR breaks the line") << "a\rb\r\r\nc"
                                                   << "a\nb\n\nc" << 4;
        QTest::newRow("Unicode separators") << "a\u2028b\u2029c"
                                            << "a\nb\nc" << 3;
        QTest::newRow("no-break space kept") << "a\u00A0b"
                                             << "a\u00A0b" << 1;
        QTest::newRow("only breaks") << "\n\n"
                                     << "\n\n"
                                     << 3;
    }
    // Besides the expected text, the view must agree with what the old box gives back, and a new
    // text leaves the cursor at 0 with nothing selected.
    void textRoundTrips() {
        QFETCH(QString, text);
        QFETCH(QString, back);
        QFETCH(int, lines);
        SetBoth(text);
        QCOMPARE(view_->toPlainText(), back);
        QCOMPARE(view_->toPlainText(), BoxTextOf(*old_));
        QCOMPARE(view_->blockCount(), lines);
        QCOMPARE(view_->cursorPosition(), 0);
        QVERIFY(!view_->hasSelection());
    }

    // The same pixels as the other text box, scrolled and selected alike.
    void looksLikeTheTextBox_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("position");
        QTest::newRow("empty") << QString() << 0 << 0 << 0 << 0;
        QTest::newRow("at the top") << SampleText(40) << 0 << 0 << 0 << 0;
        QTest::newRow("scrolled") << SampleText(40) << 7 << 45 << 0 << 0;
        QTest::newRow("at the bottom") << SampleText(40) << 1000 << 1000 << 0 << 0;
        QTest::newRow("a selection over lines") << SampleText(40) << 0 << 0 << 30 << 130;
        QTest::newRow("tabs, accents, euro") << QStringLiteral("a\tb\tc\n€ año — «x»\n\tfin") << 0 << 0 << 2 << 12;
    }
    // The selection is set before scrolling, so that any scrolling done to show the cursor is
    // overridden by the requested values.
    void looksLikeTheTextBox() {
        QFETCH(QString, text);
        QFETCH(int, top);
        QFETCH(int, left);
        QFETCH(int, anchor);
        QFETCH(int, position);
        SetBoth(text);
        QTextCursor cursor = old_->textCursor();
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        old_->setTextCursor(cursor);
        view_->setSelection(anchor, position);
        for (QAbstractScrollArea* box :
             {static_cast<QAbstractScrollArea*>(old_), static_cast<QAbstractScrollArea*>(view_)}) {
            box->verticalScrollBar()->setValue(top);
            box->horizontalScrollBar()->setValue(left);
        }
        // Scroll ranges and steps are checked before the pixels, so a layout difference fails with
        // a precise value rather than an image mismatch.
        for (Qt::Orientation orientation : {Qt::Vertical, Qt::Horizontal}) {
            const QScrollBar* o = orientation == Qt::Vertical ? old_->verticalScrollBar() : old_->horizontalScrollBar();
            const QScrollBar* v =
                orientation == Qt::Vertical ? view_->verticalScrollBar() : view_->horizontalScrollBar();
            QCOMPARE(v->maximum(), o->maximum());
            QCOMPARE(v->pageStep(), o->pageStep());
            QCOMPARE(v->singleStep(), o->singleStep());
            QCOMPARE(v->value(), o->value());
        }
        const QImage expected = old_->grab().toImage();
        const QImage shown = view_->grab().toImage();
        // On a mismatch both grabs are written to /tmp so that the difference can be inspected
        // after the run.
        if (shown != expected) {
            expected.save(QStringLiteral("/tmp/old.png"));
            shown.save(QStringLiteral("/tmp/view.png"));
        }
        QVERIFY(shown == expected);
    }

    // A text held as Windows-1252 bytes shows, scrolls, moves and reads as
    // its characters do in the other text box.
    void bytesShowAsTheirCharacters_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("lines");
        QByteArray lines;
        for (int i = 0; i < 40; ++i) lines += "l\xEDnea " + QByteArray::number(i) + QByteArray(i % 13 * 9, 'x') + "\r\n";
        QTest::newRow("CR LF lines") << lines << 41;
        QTest::newRow("LF, lone CR, CR before CR LF") << QByteArray("a\nb\rc\r\r\nd\r\r\r\ne") << 6;
        QTest::newRow("tabs, accents, euro") << QByteArray("a\tb\tc\r\n\x80 a\xF1o \x97 \xABx\xBB\r\n\tfin") << 3;
        // sizeof minus 1 drops only the literal's terminating zero and keeps the inner one. The
        // expected 2 lines mean the text ends at that zero, and the bytes after it are not shown.
        static constexpr char kZeroInside[] = "antes\r\ndel\0despu\xE9s";
        QTest::newRow("cut at a zero byte") << QByteArray(kZeroInside, sizeof kZeroInside - 1) << 2;
        QTest::newRow("empty") << QByteArray() << 1;
    }
    // The old box gets the bytes converted to a QString, while the view is given the bytes
    // themselves and must keep holding them as Windows-1252. Every display, scroll and cursor
    // check then runs against that held form.
    void bytesShowAsTheirCharacters() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, lines);
        old_->setPlainText(BytesToBoxText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
        view_->setHeldText(HeldText::FromWindows1252(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
        QVERIFY(view_->heldText().IsWindows1252());
        QCOMPARE(view_->toPlainText(), BoxTextOf(*old_));
        QCOMPARE(view_->blockCount(), lines);
        // A QTextDocument counts one more character than its text, for the last block's separator;
        // the view's count leaves it out.
        QCOMPARE(view_->characterCount(), old_->document()->characterCount() - 1);
        for (Qt::Orientation orientation : {Qt::Vertical, Qt::Horizontal}) {
            const QScrollBar* o = orientation == Qt::Vertical ? old_->verticalScrollBar() : old_->horizontalScrollBar();
            const QScrollBar* v =
                orientation == Qt::Vertical ? view_->verticalScrollBar() : view_->horizontalScrollBar();
            QCOMPARE(v->maximum(), o->maximum());
        }
        QVERIFY(view_->grab().toImage() == old_->grab().toImage());
        for (const auto& [key, modifiers] : {std::pair{Qt::Key_End, Qt::NoModifier}, {Qt::Key_Down, Qt::ShiftModifier},
                                             {Qt::Key_Right, Qt::ControlModifier}, {Qt::Key_End, Qt::ControlModifier}}) {
            QTest::keyClick(old_, key, modifiers);
            QTest::keyClick(view_, key, modifiers);
            CompareWithTheTextBox(QKeySequence(key | modifiers).toString().toUtf8());
        }
        // QTextCursor::selectedText marks line breaks with U+2029. Those are turned into \n before
        // comparing with the view's selection.
        QCOMPARE(view_->selectedText(), old_->textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n'));
    }

    // Every key that moves the cursor moves it, and scrolls, as in the other
    // text box.
    void keysMoveAsInTheTextBox_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("keys");
        const QString lines = SampleText(60);
        QTest::newRow("down and up") << lines << "Down*12 Up*14 Down*3";
        QTest::newRow("pages") << lines << "PgDown PgDown PgUp End+Ctrl PgUp Up Home+Ctrl Shift+PgDown Down PgUp PgUp";
        QTest::newRow("along a line") << lines << "Down*9 End Home End Left*40 Right Up*4 Down*2";
        QTest::newRow("words") << QStringLiteral("uno dos, tres.cuatro\n  cinco\n\nseis")
                               << "Right+Ctrl*9 Left+Ctrl*9 Right+Ctrl+Shift*3 Left";
        QTest::newRow("select and move") << lines
                                         << "Down*2 Right+Shift*5 Right Left+Shift*3 Left Down+Shift Up+Shift*4";
        QTest::newRow("to the ends") << lines << "End+Ctrl+Shift Home+Ctrl Down+Shift*70 Up+Shift*70";
    }
    void keysMoveAsInTheTextBox() {
        QFETCH(QString, text);
        QFETCH(QString, keys);
        SetBoth(text);
        for (const QString& step : keys.split(u' ')) {
            const QStringList parts = step.split(u'*');
            const QStringList names = parts[0].split(u'+');
            Qt::KeyboardModifiers modifiers;
            if (names.contains(QLatin1String("Ctrl"))) modifiers |= Qt::ControlModifier;
            if (names.contains(QLatin1String("Shift"))) modifiers |= Qt::ShiftModifier;
            // The key name always comes first and the modifiers follow it. QKeySequence parses
            // names such as "PgDown" and "End" into the key code.
            const int key = QKeySequence::fromString(names[0])[0].key();
            // The boxes are compared after every single press, not only after each step, so the
            // first key that diverges is the one reported.
            for (int i = 0; i < (parts.size() > 1 ? parts[1].toInt() : 1); ++i) {
                QTest::keyClick(old_, static_cast<Qt::Key>(key), modifiers);
                QTest::keyClick(view_, static_cast<Qt::Key>(key), modifiers);
                CompareWithTheTextBox(step.toUtf8());
            }
        }
    }

    // Clicks, Shift+clicks, drags, double and triple clicks select as in the
    // other text box; a press in the selection and no drag is a click.
    void mouseSelectsAsInTheTextBox_data() {
        QTest::addColumn<QString>("steps");
        QTest::newRow("click, then Shift+click") << "click 60,20 shift 200,70 shift 30,5";
        QTest::newRow("drag over lines") << "drag 150,30 40,90 drag 300,100 10,10";
        QTest::newRow("double click, then by words") << "double 60,20 shift 250,20 drag 90,45 10,45";
        QTest::newRow("triple click, then by lines") << "triple 60,33 shift 60,100";
        QTest::newRow("press in the selection") << "double 60,20 drag 62,20 64,21";
        QTest::newRow("above and below the text") << "click 100,1 shift 100,139";
    }
    void mouseSelectsAsInTheTextBox() {
        QFETCH(QString, steps);
        SetBoth(SampleText(6));
        const QStringList words = steps.split(u' ');
        // The index moves two words per step, plus one more for a drag's end point, which is read
        // at i + 2.
        for (qsizetype i = 0; i < words.size(); i += 2) {
            const QString& what = words[i];
            const QStringList at = words[i + 1].split(u',');
            const QPoint point(at[0].toInt(), at[1].toInt());
            QPoint to;
            if (what == QLatin1String("drag")) {
                const QStringList end = words[i + 2].split(u',');
                to = QPoint(end[0].toInt(), end[1].toInt());
                ++i;
            }
            for (QWidget* box : {old_->viewport(), view_->viewport()}) {
                if (what == QLatin1String("click")) {
                    QTest::mouseClick(box, Qt::LeftButton, {}, point);
                } else if (what == QLatin1String("shift")) {
                    QTest::mouseClick(box, Qt::LeftButton, Qt::ShiftModifier, point);
                } else if (what == QLatin1String("double") || what == QLatin1String("triple")) {
                    QTest::mouseDClick(box, Qt::LeftButton, {}, point);
                    // A triple click is a double click followed by one more click at the same
                    // point.
                    if (what == QLatin1String("triple")) QTest::mouseClick(box, Qt::LeftButton, {}, point);
                } else {
                    QTest::mousePress(box, Qt::LeftButton, {}, point);
                    // The move is sent by hand so that it carries the left button as held, which
                    // makes the box treat it as a drag.
                    QMouseEvent move(QEvent::MouseMove, to, box->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
                    QApplication::sendEvent(box, &move);
                    QTest::mouseRelease(box, Qt::LeftButton, {}, to);
                }
            }
            // After a drag the index has moved past the end point, so the label takes the start
            // point from i - 1.
            CompareWithTheTextBox((what + u' ' + words[i - (what == QLatin1String("drag") ? 1 : 0)]).toUtf8());
        }
    }

    // Ctrl+A selects the whole text and Ctrl+C copies the selection, as it
    // stands; with nothing selected the clipboard keeps what it held.
    void selectAllAndCopy() {
        // The text is 18 characters long: 4 on the first line with its break, 13 in "segunda
        // línea", and the final break. So Ctrl+A must select from 0 to 18. The no-break space must
        // be copied as it is.
        const QString text = QStringLiteral("a\u00A0b\nsegunda línea\n");
        view_->setPlainText(text);
        view_->setFocus();
        QGuiApplication::clipboard()->setText(QStringLiteral("antes"));
        // Nothing is selected yet, so Ctrl+C must leave the earlier clipboard text in place.
        QTest::keyClick(view_, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("antes"));
        QTest::keyClick(view_, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(view_->selectionStart(), 0);
        QCOMPARE(view_->selectionEnd(), text.size());
        QTest::keyClick(view_, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
        QTest::keyClick(view_, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(view_, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(view_, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(view_->selectedText(), QStringLiteral("a\u00A0"));
        view_->copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("a\u00A0"));
    }

    // The toolkit's own entries, worded and enabled as in the other text
    // box, then "Abrir archivo…".
    void contextMenuAsInTheTextBox() {
        // If the toolkit's Spanish translation is found, both menus are worded with it; if not,
        // both use the untranslated wording. Either way the entries are compared against each
        // other.
        QTranslator spanish;
        if (spanish.load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(&spanish);
        }
        SetBoth(QStringLiteral("hola mundo"));
        // This runs once with nothing selected and once with the first four characters selected,
        // so the enabled state of entries that depend on a selection is compared both ways.
        for (const bool selected : {false, true}) {
            QTextCursor cursor = old_->textCursor();
            cursor.setPosition(selected ? 4 : 0, QTextCursor::KeepAnchor);
            old_->setTextCursor(cursor);
            view_->setSelection(0, selected ? 4 : 0);
            // createStandardContextMenu gives the caller ownership of the menu, and the unique_ptr
            // deletes it at the end of each pass.
            const std::unique_ptr<QMenu> expected(old_->createStandardContextMenu());
            view_->setFocus();
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                    view_->viewport()->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(view_->viewport(), &event);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            const QList<QAction*> entries = menu->actions();
            // The view's menu has the old box's entries first, in the same order, and then two
            // more. The last of those is the view's open action.
            QCOMPARE(entries.size(), expected->actions().size() + 2);
            for (qsizetype i = 0; i < expected->actions().size(); ++i) {
                QCOMPARE(entries[i]->text(), expected->actions()[i]->text());
                QCOMPARE(entries[i]->isEnabled(), expected->actions()[i]->isEnabled());
                QCOMPARE(entries[i]->isSeparator(), expected->actions()[i]->isSeparator());
            }
            QCOMPARE(entries.last(), view_->openFileAction());
            QCOMPARE(entries.last()->text(), QStringLiteral("Abrir archivo…"));
            menu->close();
        }
        QCoreApplication::removeTranslator(&spanish);
    }

    // What a screen reader is told, offset by offset.
    void accessibleText_data() {
        // The text is "Hola mundo, qué tal" (offsets 0 to 18), a break at 19, "segunda línea" from
        // 20 to 32, a break at 33, the empty line at 34, and "cuarta" from 35 to 40. That makes 41
        // characters. For example, offset 29 is the í of "línea" and offset 42 lies past the end,
        // so it gives -1 and -1.
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("boundary");
        QTest::addColumn<QString>("at");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        const int character = QAccessible::CharBoundary, word = QAccessible::WordBoundary,
                  line = QAccessible::LineBoundary, all = QAccessible::NoBoundary;
        QTest::newRow("first character") << 0 << character << "H" << 0 << 1;
        QTest::newRow("a line break") << 19 << character << "\n" << 19 << 20;
        QTest::newRow("an accent") << 29 << character << "í" << 29 << 30;
        QTest::newRow("a word") << 2 << word << "Hola" << 0 << 4;
        QTest::newRow("the space after it") << 4 << word << "Hola" << 0 << 4;
        QTest::newRow("a comma") << 10 << word << "," << 10 << 11;
        QTest::newRow("a word on the second line") << 25 << word << "segunda" << 20 << 27;
        QTest::newRow("the empty line's word") << 34 << word << "" << 34 << 34;
        QTest::newRow("a line") << 22 << line << "segunda línea" << 20 << 33;
        QTest::newRow("a line at its line break") << 33 << line << "segunda línea" << 20 << 33;
        QTest::newRow("the empty line") << 34 << line << "" << 34 << 34;
        QTest::newRow("the last line at the end") << 41 << line << "cuarta" << 35 << 41;
        QTest::newRow("everything") << 7 << all << "Hola mundo, qué tal\nsegunda línea\n\ncuarta" << 0 << 41;
        QTest::newRow("past the end") << 42 << character << "" << -1 << -1;
    }
    void accessibleText() {
        QFETCH(int, offset);
        QFETCH(int, boundary);
        QFETCH(QString, at);
        QFETCH(int, start);
        QFETCH(int, end);
        view_->setPlainText(QStringLiteral("Hola mundo, qué tal\nsegunda línea\n\ncuarta"));
        QAccessibleInterface* box = QAccessible::queryAccessibleInterface(view_);
        QAccessibleTextInterface* text = box->textInterface();
        QVERIFY(text);
        // 41 is the text's own length, with no extra character counted for the end of the
        // document.
        QCOMPARE(text->characterCount(), 41);
        int gotStart = 0, gotEnd = 0;
        QCOMPARE(text->textAtOffset(offset, static_cast<QAccessible::TextBoundaryType>(boundary), &gotStart, &gotEnd),
                 at);
        QCOMPARE(gotStart, start);
        QCOMPARE(gotEnd, end);
    }

    void accessibleBox() {
        view_->setPlainText(QStringLiteral("Hola mundo, qué tal\nsegunda línea\n\ncuarta"));
        view_->setAccessibleName(QStringLiteral("Resultado"));
        QAccessibleInterface* box = QAccessible::queryAccessibleInterface(view_);
        // The view must present itself as editable, multi-line text and not as read-only, even
        // though it only shows the text until the first edit.
        QCOMPARE(box->role(), QAccessible::EditableText);
        QCOMPARE(box->text(QAccessible::Name), QStringLiteral("Resultado"));
        QCOMPARE(box->text(QAccessible::Value), view_->toPlainText());
        const QAccessible::State state = box->state();
        QVERIFY(state.focusable && state.editable && state.multiLine && state.selectableText && !state.readOnly);
        QAccessibleTextInterface* text = box->textInterface();
        int start = 0, end = 0;
        QCOMPARE(text->textBeforeOffset(22, QAccessible::LineBoundary, &start, &end),
                 QStringLiteral("Hola mundo, qué tal"));
        // The line after offset 22 is the empty line, so the text is empty and its start is 34.
        QCOMPARE(text->textAfterOffset(22, QAccessible::LineBoundary, &start, &end), QString());
        QCOMPARE(start, 34);
        QCOMPARE(text->textAfterOffset(2, QAccessible::WordBoundary, &start, &end), QStringLiteral("mundo"));
        QCOMPARE(text->text(5, 10), QStringLiteral("mundo"));

        // Selection and caret, both ways.
        text->setSelection(0, 5, 10);
        QCOMPARE(view_->selectedText(), QStringLiteral("mundo"));
        QCOMPARE(text->selectionCount(), 1);
        text->selection(0, &start, &end);
        QCOMPARE(QPair(start, end), QPair(5, 10));
        QCOMPARE(text->cursorPosition(), 10);
        text->addSelection(20, 27);  // one selection at most: it replaces
        QCOMPARE(view_->selectedText(), QStringLiteral("segunda"));
        text->setCursorPosition(3);
        QCOMPARE(text->selectionCount(), 0);
        QCOMPARE(view_->cursorPosition(), 3);

        // Where characters stand, and which stands at a point.
        const QRect second = text->characterRect(20);
        // The first character of the second line is expected 4 pixels in from the viewport's
        // corner and one 13-pixel line lower, given in screen coordinates.
        QCOMPARE(second.topLeft(), view_->viewport()->mapToGlobal(QPoint(4, 4 + 13)));
        QVERIFY(second.width() > 0);
        QCOMPARE(text->offsetAtPoint(text->characterRect(25).center()), 25);
        // x 600 lies to the right of the end of the short first line, so no character is at that
        // point.
        QCOMPARE(text->offsetAtPoint(view_->viewport()->mapToGlobal(QPoint(600, 20))), -1);
    }

    // However long the text, a paint draws the lines that show and no more.
    void paintsOnlyTheLinesThatShow() {
        QString text;
        // There are 200000 lines, each ending in a break, which makes 200001 blocks. The vertical
        // maximum equal to 200001 minus the page step shows that the scroll bar counts lines.
        for (int i = 0; i < 200000; ++i) text += QStringLiteral("línea %1 de muchas\n").arg(i);
        view_->setPlainText(text);
        // A page of lines plus one partly shown line. The limit below allows up to two runs for
        // each of these lines.
        const int shown = view_->verticalScrollBar()->pageStep() + 1;
        QCOMPARE(view_->verticalScrollBar()->maximum(), 200001 - view_->verticalScrollBar()->pageStep());
        // 199999 is past the maximum, so the scroll bar clamps it to the last page.
        for (int top : {0, 123456, 199999}) {
            view_->verticalScrollBar()->setValue(top);
            const int runs = TextRunsPainted(*view_);
            QVERIFY2(runs > 0 && runs <= 2 * shown, QByteArray::number(runs));
        }
        // One line of a megabyte: what shows of it, wherever the cursor is.
        view_->setPlainText(QString(1 << 20, u'x'));
        view_->setFocus();
        for (const Qt::Key key : {Qt::Key_Home, Qt::Key_End}) {
            QTest::keyClick(view_, key);
            const int runs = TextRunsPainted(*view_);
            QVERIFY2(runs > 0 && runs <= 4, QByteArray::number(runs));
        }
        QCOMPARE(view_->cursorPosition(), 1 << 20);
        QVERIFY(view_->horizontalScrollBar()->value() > 5000000);
    }

    // The first edit hands the text to an editor in the box's place; Tab
    // goes on from it as from the box, and a new text brings the box back.
    void firstEditHandsTheTextToAnEditor() {
        // Down only moves the cursor to the start of "dos", so the view keeps the text. X is the
        // first edit: it inserts at position 4, leaving the cursor at 5.
        view_->setPlainText(QStringLiteral("uno\ndos"));
        view_->setFocus();
        QTest::keyClick(view_, Qt::Key_Down);
        QVERIFY(!view_->isEditing());
        QTest::keyClick(view_, Qt::Key_X);
        QVERIFY(view_->isEditing());
        QCOMPARE(view_->toPlainText(), QStringLiteral("uno\nxdos"));
        QCOMPARE(view_->cursorPosition(), 5);
        QPlainTextEdit* editor = view_->editor();
        QCOMPARE(QApplication::focusWidget(), editor);
        // The editor covers the whole view, so it shows in the box's place.
        QCOMPARE(editor->geometry(), view_->rect());
        // The editor takes the view's place in the focus chain: Tab reaches the button created
        // after the view, and Backtab reaches the old box created before it.
        QTest::keyClick(editor, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), elsewhere_);
        QTest::keyClick(elsewhere_, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), editor);
        QTest::keyClick(editor, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), old_);

        editor->setFocus();
        // A new text ends editing even while the editor has focus, and the focus returns to the
        // view.
        view_->setPlainText(QStringLiteral("nuevo"));
        QVERIFY(!view_->isEditing());
        QCOMPARE(view_->toPlainText(), QStringLiteral("nuevo"));
        QCOMPARE(QApplication::focusWidget(), view_);
    }

    // Files dropped and Ctrl+O are the window's business: the text stays. A
    // dropped text is put in where it is dropped, by the editor.
    void drops() {
        // Dropped file URLs and Ctrl+O only emit signals for the window to act on, so the text and
        // the viewing state must stay as they are.
        view_->setPlainText(QStringLiteral("antes"));
        QSignalSpy dropped(view_, &ResultView::filesDropped);
        QSignalSpy open(view_, &ResultView::openFileRequested);
        // The enter event must be accepted first, or the drop that follows would not apply.
        const auto drop = [this](QMimeData& data) {
            QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(view_->viewport(), &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(view_->viewport(), &drop);
        };
        QMimeData files;
        files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt"))});
        drop(files);
        QCOMPARE(dropped.size(), 1);
        QCOMPARE(dropped[0][0].toStringList(), QStringList{QStringLiteral("/tmp/a.txt")});
        view_->setFocus();
        QTest::keyClick(view_, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(open.size(), 1);
        QCOMPARE(view_->toPlainText(), QStringLiteral("antes"));
        QVERIFY(!view_->isEditing());

        QMimeData text;
        text.setText(QStringLiteral("[soltado]"));
        drop(text);
        QVERIFY(view_->isEditing());
        // The drop at (10,10) falls after the first character, so the text goes in at position 1.
        // It is inserted by the editor, which is why editing has begun.
        QCOMPARE(view_->toPlainText(), QStringLiteral("a[soltado]ntes"));
    }
};

// QTEST_MAIN builds the application and runs each test slot between init and cleanup. The moc
// include is needed because Q_OBJECT classes are declared in this .cpp file.
QTEST_MAIN(ResultViewTest)
#include "ResultViewTest.moc"
