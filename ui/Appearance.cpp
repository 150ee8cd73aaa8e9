/*
 * Provides the window's scale and font helpers and a proxy style that fixes how the key field
 * masks its characters and when tool tips appear.
 */
#include "ui/Appearance.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <cmath>

namespace velvarin::ui {

void UseWholeDevicePixelRatios() {
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
}

qreal LayoutScale() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Example: 120 logical dots per inch gives 1.25; with no primary screen the design is used
    // unscaled.
    return screen ? screen->logicalDotsPerInchY() / 96.0 : 1.0;
}

// Example: 11 at scale 1.25 is 13.75, rounded to 14.
int Scaled(int length, qreal scale) { return static_cast<int>(std::lround(length * scale)); }

QFont WindowFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(Scaled(11, LayoutScale()));
    // Full hinting gives whole-pixel advances from the font's own
    // instructions, not from the desktop's hinting settings.
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

int WindowStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                           QStyleHintReturn* returnData) const {
    switch (hint) {
        case SH_LineEdit_PasswordCharacter:
            return '*';
        case SH_LineEdit_PasswordMaskDelay:
            // Zero delay means the last typed character is never shown unmasked.
            return 0;
        case SH_ToolTip_WakeUpDelay:
            return 500;
        // Every other hint is left to the base style.
        default:
            return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

}  // namespace velvarin::ui
