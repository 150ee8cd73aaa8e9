/*
 * Builds each test's window: OpenWindow points both settings formats' user paths at a fresh
 * temporary folder, then shows a new window over new fake dialogs and waits until it is active;
 * RestartWindow keeps that folder.
 */
#include "WindowFixture.h"

#include <QSettings>
#include <QTest>

void WindowFixture::OpenWindow() {
    // What the window remembers goes here, never into the user's settings.
    settings_ = std::make_unique<QTemporaryDir>();
    for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, settings_->path());
    }
    ShowNewWindow();
}

void WindowFixture::CloseWindow() {
    // The window was built over *dialogs_, so it goes before them.
    window_.reset();
    dialogs_.reset();
    settings_.reset();
}

void WindowFixture::RestartWindow() {
    window_.reset();
    ShowNewWindow();
}

void WindowFixture::ShowNewWindow() {
    dialogs_ = std::make_unique<FakeDialogs>();
    window_ = std::make_unique<velvarin::ui::TformMenuPrincipal>(*dialogs_);
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}
