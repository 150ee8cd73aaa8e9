// One window per test function: a fresh window over fake dialogs and empty
// settings of the test's own, shown and active before each test, gone after
// it. Window tests derive from it; one that needs more around each test calls
// OpenWindow/CloseWindow from its own init/cleanup.
#pragma once

#include <QObject>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "FakeDialogs.h"
#include "ui/TformMenuPrincipal.h"

class WindowFixture : public QObject {
    Q_OBJECT
protected:
    std::unique_ptr<FakeDialogs> dialogs_;
    std::unique_ptr<velvarin::ui::TformMenuPrincipal> window_;

    void OpenWindow() {
        // What the window remembers goes here, never into the user's settings.
        settings_ = std::make_unique<QTemporaryDir>();
        for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat}) {
            QSettings::setPath(format, QSettings::UserScope, settings_->path());
        }
        ShowNewWindow();
    }
    void CloseWindow() {
        window_.reset();
        dialogs_.reset();
        settings_.reset();
    }
    // The window closed and started again on the same settings, as a user
    // restarts the program.
    void RestartWindow() {
        window_.reset();
        ShowNewWindow();
    }

private:
    std::unique_ptr<QTemporaryDir> settings_;

    void ShowNewWindow() {
        dialogs_ = std::make_unique<FakeDialogs>();
        window_ = std::make_unique<velvarin::ui::TformMenuPrincipal>(*dialogs_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }

private slots:
    void init() { OpenWindow(); }
    void cleanup() { CloseWindow(); }
};
