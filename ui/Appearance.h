// The window's font and the small style adjustments its controls need.
#pragma once

#include <QColor>
#include <QFont>
#include <QProxyStyle>

namespace velvarin::ui {

// Asks the toolkit for whole device pixel ratios only (1.25 drawn at 1, 1.75
// at 2): at a fractional ratio edges fall between pixels and boxes lose
// border lines. The fraction left over is the window's own to apply
// (LayoutScale). Must run before the application object is made.
void UseWholeDevicePixelRatios();

// What the window's design sizes are multiplied by on the primary screen:
// its logical pixels per inch over 96, the part of the desktop's scale that
// the device pixel ratio leaves (1 at 96 pixels per inch).
qreal LayoutScale();

// A design length in pixels at the layout's scale, rounded.
int Scaled(int length, qreal scale);

// The window font: a sans-serif of 11 pixels (8 points at 96 pixels per
// inch, scaled with LayoutScale) whose metrics are fixed, so that every
// caption fits its control and the layout is the same on every machine.
// Liberation Sans is metric-compatible with Arial, which stands in for it
// where it is missing.
QFont WindowFont();

inline constexpr QColor kNoteColour{128, 0, 0};  // maroon
inline constexpr QColor kLinkColour{0, 0, 255};  // blue

// Styles differ in how a password field masks its characters (a bullet, a
// circle, a star) and whether the last typed character is shown for a while;
// the key field always shows "*" and never a character of the key.
// Tool tips wake after half a second.
class WindowStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};

}  // namespace velvarin::ui
