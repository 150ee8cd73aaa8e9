// One window per test function: a fresh window over fake dialogs, shown and
// active before each test, gone after it. Window tests derive from it; one
// that needs more around each test calls OpenWindow/CloseWindow from its own
// init/cleanup.
#pragma once

#include <QObject>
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
        dialogs_ = std::make_unique<FakeDialogs>();
        window_ = std::make_unique<velvarin::ui::TformMenuPrincipal>(*dialogs_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }
    void CloseWindow() {
        window_.reset();
        dialogs_.reset();
    }

private slots:
    void init() { OpenWindow(); }
    void cleanup() { CloseWindow(); }
};
