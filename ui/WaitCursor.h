// The wait cursor over the application for as long as a WaitCursor lives.
#pragma once

#include <QApplication>

namespace velvarin::ui {

class WaitCursor {
public:
    WaitCursor() {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The display gets the new cursor now, not once the work is done.
        QGuiApplication::sync();
    }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace velvarin::ui
