// The desktop's own file dialogs. Qt finds them through its platform theme;
// on GNOME and KDE Debian's Qt 6 brings no theme of those desktops that shows
// their dialogs, but the XDG desktop portal does (the portal's theme keeps
// the desktop's own look for everything else, and Qt's own dialog stays the
// fallback where no portal answers). Flatpak and Snap get the portal from Qt
// itself.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace velvarin::app {

// The platform theme to ask Qt for, given the desktop's names
// (XDG_CURRENT_DESKTOP, a colon-separated list) and the theme the user chose
// (QT_QPA_PLATFORMTHEME): the portal's on GNOME and KDE when the user chose
// none, otherwise nothing, which leaves Qt's choice.
QByteArray PortalThemeFor(QByteArrayView currentDesktop, QByteArrayView chosenTheme);

// Asks Qt for that theme while the application object is made, and puts the
// environment back afterwards, so that programs started from the window
// (the browser) do not inherit the request.
class DesktopDialogs {
public:
    DesktopDialogs();                 // before the application object
    void ApplicationCreated() const;  // right after it
private:
    bool asked_ = false;
};

}  // namespace velvarin::app
