// One window per test function: a fresh window over fake dialogs and empty
// settings of the test's own, shown and active before each test, gone after
// it. Window tests derive from it; one that needs more around each test calls
// OpenWindow/CloseWindow from its own init/cleanup. Its meta-object is
// compiled once, in a library of its own (WindowFixture.cpp).
#pragma once

#include <QObject>
#include <QTemporaryDir>
#include <memory>

#include "FakeDialogs.h"
#include "ui/TformMenuPrincipal.h"

class WindowFixture : public QObject {
    Q_OBJECT
protected:
    std::unique_ptr<FakeDialogs> dialogs_;
    std::unique_ptr<velvarin::ui::TformMenuPrincipal> window_;

    void OpenWindow();
    void CloseWindow();
    // The window closed and started again on the same settings, as a user
    // restarts the program.
    void RestartWindow();

private:
    std::unique_ptr<QTemporaryDir> settings_;

    void ShowNewWindow();

private slots:
    void init() { OpenWindow(); }
    void cleanup() { CloseWindow(); }
};
