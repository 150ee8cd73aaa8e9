// The main window's make-up: members, places, anchors, keyboard order,
// captions, hints, glyphs and font.
#include <QClipboard>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QStyleOptionButton>
#include <QTest>
#include <QUrl>
#include <type_traits>

#include "ui/AnchorLayout.h"
#include "ui/SaveDialog.h"
#include "ui/TformMenuPrincipal.h"
#include "WindowFixture.h"

using namespace velvarin::ui;

namespace {

// Answers the window itself for its own name, since findChild searches only its descendants; null
// when no child has that name.
QWidget* Control(TformMenuPrincipal& w, const QString& name) {
    if (name == QLatin1String("formMenuPrincipal")) return &w;
    return w.findChild<QWidget*>(name);
}

// Drops the accelerator marker so it does not count toward a caption's width: "C&ifrar" becomes
// "Cifrar".
QString WithoutAmpersand(QString caption) { return caption.remove(u'&'); }

// Design places at 96 pixels per inch, from the parent's top-left corner.
struct Place {
    const char* name;
    const char* parent;
    // x, y, width and height in the parent's coordinates, the same frame QWidget::geometry
    // reports.
    QRect rect;
};
// The order matters: resizeMovesAndStretchesByAnchors_data lists its expected rects index by index
// in this order, so an entry added or moved here must be matched there.
const Place kPlaces[] = {
    {"GroupBox1", "formMenuPrincipal", {8, 8, 665, 56}},
    {"opAlgoritmoAES", "GroupBox1", {32, 25, 201, 17}},
    {"GroupBox2", "formMenuPrincipal", {8, 73, 665, 251}},
    {"txtClave", "GroupBox2", {39, 29, 322, 21}},
    {"mTextoCifrarDescifrar", "GroupBox2", {8, 80, 649, 132}},
    {"bCopiarTextoCifrar", "GroupBox2", {8, 216, 75, 29}},
    {"bGuardarTextoCD", "GroupBox2", {104, 216, 75, 29}},
    {"bCifrar", "GroupBox2", {486, 216, 75, 29}},
    {"bDescrifrar", "GroupBox2", {582, 216, 75, 29}},
    {"GroupBox3", "formMenuPrincipal", {8, 339, 665, 203}},
    {"mTextoResultado", "GroupBox3", {8, 24, 649, 140}},
    {"bCopiarTextoCifrado", "GroupBox3", {8, 168, 75, 29}},
    {"bGuardarTextoResultado", "GroupBox3", {104, 168, 75, 29}},
    {"bCerrar", "GroupBox3", {536, 168, 121, 29}},
    {"Label14", "formMenuPrincipal", {0, 546, 680, 15}},
    {"opAlgoritmoAge", "GroupBox1", {257, 25, 260, 17}},
    {"pbOcupado", "GroupBox3", {200, 174, 320, 17}},
};

struct Button {
    const char* name;
    const char* caption;
    // The Qt key that the caption's ampersand must give with Alt; no two entries may share one.
    int accelerator;
    const char* hint;
    const char* glyph;
    // Both the size of the image file itself and the size the button must show it at.
    QSize glyphSize;
};
// Taken as the whole set of hinted buttons: any other widget's tooltip must be empty, and the
// count of distinct accelerators must equal this list's length.
const Button kButtons[] = {
    {"bCopiarTextoCifrar", "&Copiar", Qt::Key_C,
     "Copia el contenido del texto a cifrar/descifrar al portapapeles de Windows", ":/glyphs/copiar.svg", {17, 17}},
    {"bGuardarTextoCD", "G&uardar", Qt::Key_U, "Guardar el texto a encriptar/desencriptar en un documento de texto",
     ":/glyphs/guardar.svg", {16, 16}},
    {"bCifrar", "C&ifrar", Qt::Key_I, "Cifra el texto introducido según la clave indicada", ":/glyphs/cifrar.svg",
     {23, 23}},
    {"bDescrifrar", "&Descifrar", Qt::Key_D, "Descifra el texto introducido según la clave indicada",
     ":/glyphs/descifrar.svg", {13, 13}},
    {"bCopiarTextoCifrado", "C&opiar", Qt::Key_O, "Copia el contenido del resultado al portapapeles de Windows",
     ":/glyphs/copiar.svg", {17, 17}},
    {"bGuardarTextoResultado", "&Guardar", Qt::Key_G, "Guardar el texto del resultado en un documento de texto",
     ":/glyphs/guardar.svg", {16, 16}},
    {"bCerrar", "C&errar aplicación", Qt::Key_E, "Cierra esta aplicación", ":/glyphs/cerrar.svg", {17, 22}},
};

}  // namespace

// Each slot gets a freshly shown window through the fixture's init and cleanup, so one test's
// resizing, maximising or focus changes never reach the next.
class WindowLayoutTest : public WindowFixture {
    Q_OBJECT
private:
    // Empty, editable, not wrapped, both scroll bars, Tab moves on, Enter
    // starts a new line: the input box a QPlainTextEdit, the result box a
    // ResultView.
    template <class Box>
    static void CheckTextBox(Box* box) {
        QVERIFY(box->toPlainText().isEmpty());
        QVERIFY(!box->isReadOnly());
        // if constexpr drops this line for any Box other than QPlainTextEdit, so that type need
        // not have lineWrapMode.
        if constexpr (std::is_same_v<Box, QPlainTextEdit>) QCOMPARE(box->lineWrapMode(), QPlainTextEdit::NoWrap);
        QCOMPARE(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QVERIFY(box->tabChangesFocus());
        // A long line scrolls sideways.
        box->setPlainText(QString(2000, u'x'));
        // Unwrapped, 2000 x's are wider than the box, so the horizontal bar's maximum goes above
        // zero.
        QVERIFY(box->horizontalScrollBar()->maximum() > 0);
        // lineCount counts laid-out lines; 1 shows no wrapping split the long line.
        if constexpr (std::is_same_v<Box, QPlainTextEdit>) QCOMPARE(box->document()->lineCount(), 1);
        QCOMPARE(box->blockCount(), 1);
        // Enter starts a new line.
        box->setFocus();
        // The cursor goes to the text's end first; Return must then add a second block rather than
        // move focus, even with tabChangesFocus on.
        QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(box->blockCount(), 2);
    }

private slots:

    void membersUnderTheirNamesAndKinds() {
        TformMenuPrincipal& w = *window_;
        const struct {
            const char* name;
            QObject* member;
            const char* kind;
            const char* parent;
        } members[] = {
            {"GroupBox1", w.GroupBox1, "QGroupBox", "formMenuPrincipal"},
            {"opAlgoritmoAES", w.opAlgoritmoAES, "QRadioButton", "GroupBox1"},
            {"opAlgoritmoAge", w.opAlgoritmoAge, "QRadioButton", "GroupBox1"},
            {"pbOcupado", w.pbOcupado, "QProgressBar", "GroupBox3"},
            {"GroupBox2", w.GroupBox2, "QGroupBox", "formMenuPrincipal"},
            {"Label1", w.Label1, "QLabel", "GroupBox2"},
            {"txtClave", w.txtClave, "QLineEdit", "GroupBox2"},
            {"mTextoCifrarDescifrar", w.mTextoCifrarDescifrar, "QPlainTextEdit", "GroupBox2"},
            {"Label2", w.Label2, "QLabel", "GroupBox2"},
            {"GroupBox3", w.GroupBox3, "QGroupBox", "formMenuPrincipal"},
            {"mTextoResultado", w.mTextoResultado, "velvarin::ui::ResultView", "GroupBox3"},
            {"bCopiarTextoCifrado", w.bCopiarTextoCifrado, "QPushButton", "GroupBox3"},
            {"bGuardarTextoResultado", w.bGuardarTextoResultado, "QPushButton", "GroupBox3"},
            {"bCerrar", w.bCerrar, "QPushButton", "GroupBox3"},
            {"Label14", w.Label14, "QLabel", "formMenuPrincipal"},
            {"bGuardarTextoCD", w.bGuardarTextoCD, "QPushButton", "GroupBox2"},
            {"bCopiarTextoCifrar", w.bCopiarTextoCifrar, "QPushButton", "GroupBox2"},
            {"bCifrar", w.bCifrar, "QPushButton", "GroupBox2"},
            {"bDescrifrar", w.bDescrifrar, "QPushButton", "GroupBox2"},
            {"Label3", w.Label3, "QLabel", "GroupBox2"},
            {"dlGuardar", w.dlGuardar, "velvarin::ui::SaveDialog", "formMenuPrincipal"},
        };
        for (const auto& m : members) {
            // QVERIFY2 returns before a null member is used on the next lines, naming it in the
            // failure.
            QVERIFY2(m.member, m.name);
            QCOMPARE(m.member->objectName(), QLatin1String(m.name));
            // inherits compares against the class name the meta-object records, namespace
            // included, hence the full "velvarin::ui::" names.
            QVERIFY2(m.member->inherits(m.kind), m.name);
            QCOMPARE(m.member->parent()->objectName(), QLatin1String(m.parent));
        }
        for (const char* handler : {"bCerrarClick()", "bCopiarTextoCifradoClick()", "Label14Click()",
                                    "bCopiarTextoCifrarClick()", "bCifrarClick()", "bDescrifrarClick()",
                                    "bGuardarTextoCDClick()", "bGuardarTextoResultadoClick()"}) {
            // indexOfSlot needs the normalized signature with its parentheses and answers -1 when
            // there is no such slot.
            QVERIFY2(w.metaObject()->indexOfSlot(handler) >= 0, handler);
        }
    }

    void geometryAt96Dpi() {
        TformMenuPrincipal& w = *window_;
        // The rects in kPlaces hold only at 96 logical dpi; at any other value this fails before a
        // single geometry is checked.
        QCOMPARE(w.logicalDpiX(), 96);
        // The design size that every expected rect, here and in the resize and maximise tests, is
        // measured against.
        QCOMPARE(w.size(), QSize(680, 561));
        QCOMPARE(w.windowTitle(), QStringLiteral("Velvarin " VELVARIN_VERSION));
        for (const Place& place : kPlaces) {
            QWidget* control = Control(w, QLatin1String(place.name));
            QVERIFY2(control, place.name);
            QCOMPARE(control->parentWidget()->objectName(), QLatin1String(place.parent));
            QCOMPARE(control->geometry(), place.rect);
        }
        // The labels stand at their places, sized to their text.
        for (auto [label, topLeft] : {std::pair{w.Label1, QPoint(8, 32)}, std::pair{w.Label2, QPoint(8, 64)},
                                      std::pair{w.Label3, QPoint(368, 32)}}) {
            QCOMPARE(label->pos(), topLeft);
            // Only the labels' positions are fixed; their sizes follow the font through sizeHint.
            QCOMPARE(label->size(), label->sizeHint());
        }
    }

    void resizeMovesAndStretchesByAnchors_data() {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QList<QRect>>("expected");  // in the order of kPlaces
        // Worked case: GroupBox1 widens 665 to 765; GroupBox2 also grows 251 to 301 high, so
        // bCifrar, anchored right and bottom, goes from (486, 216) to (586, 266); GroupBox3,
        // anchored at the bottom, moves from y 339 to 389 keeping its 203.
        QTest::newRow("grown by 100, 50") << QSize(780, 611)
                                          << QList<QRect>{{8, 8, 765, 56},     {32, 25, 201, 17},  {8, 73, 765, 301},
                                                          {39, 29, 322, 21},   {8, 80, 749, 182},  {8, 266, 75, 29},
                                                          {104, 266, 75, 29},  {586, 266, 75, 29}, {682, 266, 75, 29},
                                                          {8, 389, 765, 203},  {8, 24, 749, 140},  {8, 168, 75, 29},
                                                          {104, 168, 75, 29},  {636, 168, 121, 29}, {0, 596, 780, 15},
                                                          {257, 25, 260, 17},  {200, 174, 420, 17}};
        // Smaller than designed: the stretching controls shrink down to
        // nothing, and the others overlap.
        QTest::newRow("shrunk by 400, 300") << QSize(280, 261)
                                            << QList<QRect>{{8, 8, 265, 56},    {32, 25, 201, 17},  {8, 73, 265, 0},
                                                            {39, 29, 322, 21},  {8, 80, 249, 0},    {8, -35, 75, 29},
                                                            {104, -35, 75, 29}, {86, -35, 75, 29},  {182, -35, 75, 29},
                                                            {8, 39, 265, 203},  {8, 24, 249, 140},  {8, 168, 75, 29},
                                                            {104, 168, 75, 29}, {136, 168, 121, 29}, {0, 246, 280, 15},
                                                            {257, 25, 260, 17}, {200, 174, 0, 17}};
    }
    void resizeMovesAndStretchesByAnchors() {
        QFETCH(QSize, client);
        QFETCH(QList<QRect>, expected);
        TformMenuPrincipal& w = *window_;
        w.resize(client);
        QTRY_COMPARE(w.size(), client);  // no minimum size holds it back
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QWidget* control = Control(w, QLatin1String(kPlaces[i].name));
            // QVERIFY2 so a failure names the control, which a compare of two rects would not.
            QVERIFY2(control->geometry() == expected[i], kPlaces[i].name);
        }
        // Label1 and Label3 keep their design places through every resize.
        QCOMPARE(w.Label1->pos(), QPoint(8, 32));
        QCOMPARE(w.Label3->pos(), QPoint(368, 32));
    }

    void anchorRules_data() {
        QTest::addColumn<int>("anchors");
        QTest::addColumn<QRect>("expected");
        // Qt::Edge flags, ORed into the int column that Anchors() takes.
        const int l = Qt::LeftEdge, t = Qt::TopEdge, r = Qt::RightEdge, b = Qt::BottomEdge;
        // A control at (10, 20, 30, 40) in a 100 x 100 parent grown to 150 x 80.
        QTest::newRow("left, top") << (l | t) << QRect(10, 20, 30, 40);
        // Worked: the parent gains 50 in width and loses 20 in height, so both horizontal anchors
        // stretch the width to 30 + 50 = 80.
        QTest::newRow("left, right") << (l | t | r) << QRect(10, 20, 80, 40);
        // Right only: x moves to 10 + 50 = 60 and the size is kept.
        QTest::newRow("right only") << (t | r) << QRect(60, 20, 30, 40);
        // Top and bottom: the height becomes 40 - 20 = 20.
        QTest::newRow("top, bottom") << (l | t | b) << QRect(10, 20, 30, 20);
        // Bottom only: y moves to 20 - 20 = 0.
        QTest::newRow("bottom only") << (l | b) << QRect(10, 0, 30, 40);
        QTest::newRow("all four") << (l | t | r | b) << QRect(10, 20, 80, 20);
    }
    void anchorRules() {
        QFETCH(int, anchors);
        QFETCH(QRect, expected);
        // AnchoredRect is called directly, from the design rect and the design and current parent
        // sizes, with no widget involved.
        QCOMPARE(AnchoredRect({10, 20, 30, 40}, Anchors(anchors), {100, 100}, {150, 80}), expected);
        // Shrinking never gives a negative size.
        QCOMPARE(AnchoredRect({10, 20, 30, 40}, Anchors(anchors), {100, 100}, {0, 0}).width() >= 0, true);
    }

    void maximisedWindowGivesTheExtraHeightToTheInputBox() {
        TformMenuPrincipal& w = *window_;
        w.showMaximized();
        QTRY_VERIFY(w.height() > 561 && w.width() > 680);
        // Whatever size the platform maximises to, dw and dh are measured from the 680 x 561
        // design size and every expectation below is derived from them.
        const int dw = w.width() - 680, dh = w.height() - 561;
        QCOMPARE(w.mTextoCifrarDescifrar->size(), QSize(649 + dw, 132 + dh));
        // The result box keeps its 140 height; only the input box takes the extra height.
        QCOMPARE(w.mTextoResultado->size(), QSize(649 + dw, 140));
        // bottom() is the last pixel row, so +1 gives the edge: at design size 339 + 203 = 542 =
        // 561 - 15 - 4, a 4-pixel gap above the 15-high Label14.
        QCOMPARE(w.GroupBox3->geometry().bottom() + 1, w.height() - 15 - 4);
        // An 8-pixel right margin kept at any size: at design size 665 - (582 + 75) = 8, and for
        // bCerrar 665 - (536 + 121) = 8.
        QCOMPARE(w.GroupBox2->width() - w.bDescrifrar->geometry().right() - 1, 8);
        QCOMPARE(w.GroupBox3->width() - w.bCerrar->geometry().right() - 1, 8);
        QCOMPARE(w.Label14->geometry(), QRect(0, w.height() - 15, w.width(), 15));
    }

    void tabCycle() {
        TformMenuPrincipal& w = *window_;
        const QList<QWidget*> cycle{w.opAlgoritmoAES,
                                    w.txtClave,
                                    w.mTextoCifrarDescifrar,
                                    w.bCifrar,
                                    w.bDescrifrar,
                                    w.bCopiarTextoCifrar,
                                    w.bGuardarTextoCD,
                                    w.mTextoResultado,
                                    w.bCopiarTextoCifrado,
                                    w.bGuardarTextoResultado,
                                    w.bCerrar};
        QCOMPARE(QApplication::focusWidget(), w.opAlgoritmoAES);  // the focus at start
        // i runs from 1 to size, so the last Tab, from bCerrar, wraps to index 0 and closes the
        // loop; opAlgoritmoAge is not in it, so Tab must skip it.
        for (qsizetype i = 1; i <= cycle.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), cycle[i % cycle.size()]);
        }
        // Backtab then walks the same list from its last entry down to the first.
        for (qsizetype i = cycle.size() - 1; i >= 0; --i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget(), cycle[i]);
        }
    }

    void keyFieldLimitAndMask() {
        QLineEdit* key = window_->txtClave;
        QCOMPARE(key->echoMode(), QLineEdit::Password);
        // 33 keystrokes against a 32-character limit: the last one is dropped and each kept
        // character shows as an asterisk.
        QTest::keyClicks(key, QString(33, u'k'));
        QCOMPARE(key->text(), QString(32, u'k'));
        QCOMPARE(key->displayText(), QString(32, u'*'));

        key->clear();
        const QString forty = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyzABCD");
        QGuiApplication::clipboard()->setText(forty);
        // The pasted 40 characters are cut to the first 32, just as typing is.
        key->paste();
        QCOMPARE(key->text(), forty.left(32));
        QCOMPARE(key->displayText(), QString(32, u'*'));

        // Entered by keyboard, its whole text is selected.
        QTest::keyClick(window_->opAlgoritmoAES, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), key);
        QCOMPARE(key->selectedText(), forty.left(32));
    }

    void textBoxes() {
        CheckTextBox(window_->mTextoCifrarDescifrar);
        // A failed QVERIFY or QCOMPARE returns only from CheckTextBox, so the failure is checked
        // here to stop before the second box.
        if (QTest::currentTestFailed()) return;
        CheckTextBox(window_->mTextoResultado);
    }

    void hintsOnlyOnTheButtons() {
        QHash<QString, QString> hints;
        for (const Button& b : kButtons) hints.insert(QLatin1String(b.name), QString::fromUtf8(b.hint));
        QVERIFY(window_->toolTip().isEmpty());
        for (QWidget* widget : window_->findChildren<QWidget*>()) {
            // hints.value gives an empty string for any name not in kButtons, so every other
            // child, unnamed ones included, must have no tooltip.
            QCOMPARE(widget->toolTip(), hints.value(widget->objectName()));
        }
    }

    void captionsAndAccelerators() {
        TformMenuPrincipal& w = *window_;
        // Label14's caption ends in the host part of the build's web address; an address with no
        // host fails here.
        const QString host = QUrl(QStringLiteral(VELVARIN_WEB_ADDRESS)).host();
        QVERIFY(!host.isEmpty());
        const std::pair<QWidget*, QString> plain[] = {
            {w.GroupBox1, QStringLiteral("Algoritmo de cifrado ")},
            {w.GroupBox2, QStringLiteral("Clave y texto a cifrar / descifrar ")},
            {w.GroupBox3, QStringLiteral("Resultado ")},
            {w.Label1, QStringLiteral("Clave")},
            {w.Label2, QStringLiteral("Texto a cifrar / descifrar")},
            {w.Label3, QStringLiteral("<< La clave es necesaria para cifrar y descifrar el texto")},
            {w.Label14, QStringLiteral("Más aplicaciones y nuevas versiones en ") + host},
            {w.opAlgoritmoAES, QStringLiteral("AES-256 con codificación base64")},
        };
        for (const auto& [widget, caption] : plain) {
            // Group boxes keep their caption in title, the rest in text; read through the property
            // system so one loop covers both.
            QString text = widget->property(widget->inherits("QGroupBox") ? "title" : "text").toString();
            QCOMPARE(text, caption);
            QVERIFY(QKeySequence::mnemonic(text).isEmpty());  // no accelerator of its own
        }
        QSet<int> accelerators;
        for (const Button& b : kButtons) {
            auto* button = w.findChild<QPushButton*>(QLatin1String(b.name));
            QCOMPARE(button->text(), QString::fromUtf8(b.caption));
            QCOMPARE(QKeySequence::mnemonic(button->text()), QKeySequence(Qt::ALT | b.accelerator));
            accelerators.insert(b.accelerator);
            QVERIFY(!button->isDefault());
            QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
        }
        // Seven buttons and seven distinct keys: any repeated accelerator makes the set smaller
        // than std::size(kButtons).
        QCOMPARE(accelerators.size(), std::size(kButtons));
        // The age button's letter is its own too.
        QCOMPARE(w.opAlgoritmoAge->text(), QStringLiteral("&age con contraseña (scrypt, autenticado)"));
        QCOMPARE(QKeySequence::mnemonic(w.opAlgoritmoAge->text()), QKeySequence(Qt::ALT | Qt::Key_A));
        QVERIFY(!accelerators.contains(Qt::Key_A));
        // The legacy format is checked at every start.
        QVERIFY(w.opAlgoritmoAES->isChecked());
        QVERIFY(!w.opAlgoritmoAge->isChecked());
    }

    void colourfulLabels() {
        TformMenuPrincipal& w = *window_;
        QCOMPARE(w.Label3->palette().color(QPalette::WindowText), QColor(128, 0, 0));
        QCOMPARE(w.Label14->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QVERIFY(!w.Label14->font().underline());
        // Masked so that any vertical alignment flag does not affect the check.
        QCOMPARE(w.Label14->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        QCOMPARE(w.Label14->cursor().shape(), Qt::PointingHandCursor);
    }

    void glyphsAtTheirOwnSize() {
        for (const Button& b : kButtons) {
            auto* button = window_->findChild<QPushButton*>(QLatin1String(b.name));
            // The image file itself must be glyphSize, and the button shows it at that size, so
            // the glyph is never scaled.
            QCOMPARE(QImageReader(QLatin1String(b.glyph)).size(), b.glyphSize);
            QVERIFY2(!button->icon().isNull(), b.name);
            QCOMPARE(button->iconSize(), b.glyphSize);
            QCOMPARE(button->icon().actualSize(b.glyphSize), b.glyphSize);
        }
    }

    void everyCaptionFitsItsControl() {
        TformMenuPrincipal& w = *window_;
        // A font fixed in pixels keeps the widths measured below the same at any dpi.
        QCOMPARE(w.font().pixelSize(), 11);
        const QFontMetrics metrics(w.font());
        for (const Button& b : kButtons) {
            auto* button = w.findChild<QPushButton*>(QLatin1String(b.name));
            QStyleOptionButton option;
            option.initFrom(button);
            const QStyle* style = button->style();
            // Caption without its ampersand, a 4-pixel gap, the icon, the style's button margin
            // and a frame on each side; e.g. a caption 40 wide with a 17-wide icon, margin 6 and
            // frame 2 needs 40 + 4 + 17 + 6 + 4 = 71 of a 75-wide button.
            const int needed = metrics.horizontalAdvance(WithoutAmpersand(button->text())) + 4 +
                               button->iconSize().width() + style->pixelMetric(QStyle::PM_ButtonMargin, &option, button) +
                               2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
            QVERIFY2(needed <= button->width(), b.name);
        }
        // The two radio buttons side by side, whole, inside their group.
        for (QRadioButton* button : {w.opAlgoritmoAES, w.opAlgoritmoAge}) {
            QVERIFY(button->sizeHint().width() <= button->width());
            // 8 pixels are kept clear at the group's right edge.
            QVERIFY(button->geometry().right() < w.GroupBox1->width() - 8);
        }
        QVERIFY(w.opAlgoritmoAES->geometry().right() < w.opAlgoritmoAge->x());
        QVERIFY(w.Label1->geometry().right() < w.txtClave->x());
        QVERIFY(w.Label3->geometry().right() < w.GroupBox2->width() - 8);
        QVERIFY(w.Label2->geometry().bottom() < w.mTextoCifrarDescifrar->y());
        QVERIFY(metrics.horizontalAdvance(w.Label14->text()) <= w.Label14->width());
        for (QGroupBox* box : {w.GroupBox1, w.GroupBox2, w.GroupBox3}) {
            // 16 leaves 8 pixels on each side of the title.
            QVERIFY(metrics.horizontalAdvance(box->title()) < box->width() - 16);
        }
    }

    void clickingTheRadioButtonChangesNothing() {
        // AES is already checked at start, so the click changes nothing and must leave the fake
        // dialogs untouched.
        QTest::mouseClick(window_->opAlgoritmoAES, Qt::LeftButton);
        QVERIFY(window_->opAlgoritmoAES->isChecked());
        QVERIFY(dialogs_->Untouched());
    }
};

// Creates the application and runs each private slot as a test, with the fixture's init and
// cleanup around it.
QTEST_MAIN(WindowLayoutTest)
#include "WindowLayoutTest.moc"
