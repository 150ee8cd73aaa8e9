// The window at the desktop's scale (run with QT_FONT_DPI or QT_SCALE_FACTOR
// set, as the program starts): every control inside its parent and clear of
// its group's frame, and every box and button drawn with its whole border,
// no edge cut off where a fractional scale would round.
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <cmath>

#include "ui/Appearance.h"
#include "ui/StrengthMeter.h"
#include "ui/TformMenuPrincipal.h"
#include "WindowFixture.h"

using namespace velvarin::ui;

namespace {

// How far a pixel's colour is from `background`, summed over red, green, blue.
int Distance(QRgb pixel, QRgb background) {
    return std::abs(qRed(pixel) - qRed(background)) + std::abs(qGreen(pixel) - qGreen(background)) +
           std::abs(qBlue(pixel) - qBlue(background));
}

// Which sides of `rect` (device pixels in `image`) show no border line: a
// border is one of the two outermost pixel lines inside the rectangle that
// differs from the background by `contrast` along nine tenths of the side,
// the corners (rounded in some styles) left out.
QStringList SidesWithoutBorder(const QImage& image, const QRect& rect, QRgb background, int contrast,
                               const QStringList& sides) {
    QStringList missing;
    const auto sideShows = [&](bool horizontal, int fixed, int inward) {
        const int from = horizontal ? rect.left() : rect.top();
        const int length = horizontal ? rect.width() : rect.height();
        for (int depth = 0; depth < 2; ++depth) {
            int marked = 0, counted = 0;
            for (int i = length / 5; i < length - length / 5; ++i) {
                const int x = horizontal ? from + i : fixed + inward * depth;
                const int y = horizontal ? fixed + inward * depth : from + i;
                if (!image.rect().contains(x, y)) continue;
                ++counted;
                if (Distance(image.pixel(x, y), background) >= contrast) ++marked;
            }
            if (counted > 0 && marked * 10 >= counted * 9) return true;
        }
        return false;
    };
    const std::tuple<const char*, bool, int, int> edges[] = {{"top", true, rect.top(), 1},
                                                             {"bottom", true, rect.bottom(), -1},
                                                             {"left", false, rect.left(), 1},
                                                             {"right", false, rect.right(), -1}};
    for (const auto& [side, horizontal, fixed, inward] : edges) {
        if (sides.contains(QLatin1String(side)) && !sideShows(horizontal, fixed, inward)) missing << QLatin1String(side);
    }
    return missing;
}

// A widget's rectangle in the window's device pixels: the pixels its area
// covers at least half of.
QRect DeviceRect(const QWidget* widget, qreal scale) {
    const QRect r(widget->mapTo(widget->window(), QPoint()), widget->size());
    const int left = qRound(r.left() * scale), top = qRound(r.top() * scale);
    const int right = qRound((r.left() + r.width()) * scale) - 1, bottom = qRound((r.top() + r.height()) * scale) - 1;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Where the style lets a group's contents start, clear of its caption and frame.
int ContentsTop(QGroupBox* box) {
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    return box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, box).top();
}

const QStringList kAllSides{QStringLiteral("top"), QStringLiteral("bottom"), QStringLiteral("left"),
                            QStringLiteral("right")};

}  // namespace

class ScaledLayoutTest : public WindowFixture {
    Q_OBJECT
private slots:

    void controlsStayInsideTheirParents() {
        for (QWidget* control : window_->findChildren<QWidget*>()) {
            if (!control->isVisible() || control->isWindow() || control->parentWidget() == nullptr) continue;
            if (control->parentWidget()->inherits("QAbstractScrollArea") || control->inherits("QScrollBar")) continue;
            const QRect inside = control->parentWidget()->rect();
            QVERIFY2(inside.contains(control->geometry()), qPrintable(control->objectName()));
        }
    }

    // With a key typed, so that its strength meter shows under the key field.
    void noControlOverlapsAnother() {
        window_->txtClave->setText(QStringLiteral("clave"));
        QVERIFY(window_->medFuerzaClave->isVisible());
        for (QWidget* parent : {static_cast<QWidget*>(window_.get()), static_cast<QWidget*>(window_->GroupBox1),
                                static_cast<QWidget*>(window_->GroupBox2), static_cast<QWidget*>(window_->GroupBox3)}) {
            const QList<QWidget*> children = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            for (qsizetype i = 0; i < children.size(); ++i) {
                for (qsizetype j = i + 1; j < children.size(); ++j) {
                    const QWidget* a = children[i];
                    const QWidget* b = children[j];
                    if (!a->isVisible() || !b->isVisible() || a->isWindow() || b->isWindow()) continue;
                    QVERIFY2(!a->geometry().intersects(b->geometry()),
                             qPrintable(a->objectName() + QStringLiteral(" overlaps ") + b->objectName()));
                }
            }
        }
    }

    // The result box, like the other boxes, stands clear of its group's frame.
    void boxesClearTheirGroupFrames() {
        TformMenuPrincipal& w = *window_;
        const std::pair<QWidget*, QGroupBox*> firstInGroup[] = {
            {w.opAlgoritmoAES, w.GroupBox1}, {w.txtClave, w.GroupBox2}, {w.mTextoResultado, w.GroupBox3}};
        for (const auto& [control, group] : firstInGroup) {
            QVERIFY2(control->y() >= ContentsTop(group), qPrintable(control->objectName()));
        }
    }

    void everyBoxAndButtonKeepsItsBorder() {
        const qreal scale = window_->devicePixelRatioF();
        // The window at the desktop's scale, whole device pixels and the
        // layout's own part of it: 1.25 is a layout at 1.25 on pixels at 1.
        QCOMPARE(scale, std::round(scale));
        const QString asked = qEnvironmentVariable("VELVARIN_EXPECTED_SCALE", QStringLiteral("1"));
        QCOMPARE(window_->width() * scale, std::round(680 * asked.toDouble()));
        const QImage image = window_->grab().toImage();
        if (qEnvironmentVariableIsSet("SHOT")) image.save(qEnvironmentVariable("SHOT"));
        const QRgb background = window_->palette().color(QPalette::Window).rgb();
        TformMenuPrincipal& w = *window_;
        for (QWidget* control : std::initializer_list<QWidget*>{
                 w.txtClave, w.mTextoCifrarDescifrar, w.mTextoResultado, w.bCopiarTextoCifrar, w.bGuardarTextoCD,
                 w.bCifrar, w.bDescrifrar, w.bCopiarTextoCifrado, w.bGuardarTextoResultado, w.bCerrar}) {
            const QStringList missing = SidesWithoutBorder(image, DeviceRect(control, scale), background, 60, kAllSides);
            QVERIFY2(missing.isEmpty(), qPrintable(control->objectName() + QStringLiteral(" lacks its border at the ") +
                                                   missing.join(QStringLiteral(", "))));
        }
        // A group's frame is faint; where its top line runs is the style's
        // business, its sides are checked below the caption.
        for (QGroupBox* group : {w.GroupBox1, w.GroupBox2, w.GroupBox3}) {
            QRect frame = DeviceRect(group, scale);
            frame.setTop(qRound((group->mapTo(&w, QPoint()).y() + ContentsTop(group)) * scale));
            const QStringList missing = SidesWithoutBorder(image, frame, background, 12,
                                                           {QStringLiteral("bottom"), QStringLiteral("left"),
                                                            QStringLiteral("right")});
            QVERIFY2(missing.isEmpty(), qPrintable(group->objectName() + QStringLiteral(" lacks its frame at the ") +
                                                   missing.join(QStringLiteral(", "))));
        }
    }
};

int main(int argc, char** argv) {
    UseWholeDevicePixelRatios();  // as the program does
    QApplication app(argc, argv);
    ScaledLayoutTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "ScaledLayoutTest.moc"
