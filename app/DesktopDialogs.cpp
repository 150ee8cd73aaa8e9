/*
 * Asks Qt for the XDG portal theme only on GNOME or KDE, and only while the application object is
 * built, unsetting the variable right afterwards.
 */
#include "app/DesktopDialogs.h"

#include <QList>
#include <QtGlobal>

namespace velvarin::app {

namespace {

constexpr char kThemeVariable[] = "QT_QPA_PLATFORMTHEME";

}  // namespace

QByteArray PortalThemeFor(QByteArrayView currentDesktop, QByteArrayView chosenTheme) {
    // A value of only white space counts as no choice.
    if (!chosenTheme.trimmed().isEmpty()) return {};
    // Names are trimmed and upper-cased, so "ubuntu:GNOME" and "kde" both select the portal.
    for (const QByteArray& name : currentDesktop.toByteArray().split(':')) {
        const QByteArray desktop = name.trimmed().toUpper();
        if (desktop == "GNOME" || desktop == "KDE") return QByteArrayLiteral("xdgdesktopportal");
    }
    return {};
}

DesktopDialogs::DesktopDialogs() {
    const QByteArray theme = PortalThemeFor(qgetenv("XDG_CURRENT_DESKTOP"), qgetenv(kThemeVariable));
    if (theme.isEmpty()) return;
    qputenv(kThemeVariable, theme);
    asked_ = true;
}

void DesktopDialogs::ApplicationCreated() const {
    if (asked_) qunsetenv(kThemeVariable);
}

}  // namespace velvarin::app
