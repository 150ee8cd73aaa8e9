// Icons and type names for the file dialogs' lists, taken from file names
// alone. Qt's own provider guesses a file's type from its first bytes when
// the name does not tell, and a file whose read never ends (a kernel log
// under /proc, a file on a hung network share) would then hold the dialog,
// and with it the window, for good.
#pragma once

#include <QFileIconProvider>

namespace velvarin::ui {

class NameOnlyFileIcons final : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
};

// The one provider the file dialogs share; it lives as long as the program.
NameOnlyFileIcons* FileDialogIcons();

}  // namespace velvarin::ui
