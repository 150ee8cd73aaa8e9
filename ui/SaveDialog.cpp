/*
 * Keeps the save dialog's filters, last file type and last file name between calls, hands them to
 * Dialogs::AskSaveFile on each Execute, and stores back what the user picked.
 */
#include "ui/SaveDialog.h"

#include "ui/Dialogs.h"

namespace velvarin::ui {

namespace {

QStringList FileTypes() {
#ifdef Q_OS_WIN
    const QString allFiles = QStringLiteral("Todos los archivos (*.*)");
#else
    // Here "*.*" would leave out every name without a dot.
    const QString allFiles = QStringLiteral("Todos los archivos (*)");
#endif
    return {QStringLiteral("Archivos de texto plano (*.txt)"), allFiles};
}

}  // namespace

SaveDialog::SaveDialog(Dialogs& dialogs, QObject* parent)
    : QObject(parent), dialogs_(dialogs), filters_(FileTypes()), selectedFilter_(filters_.constFirst()) {}

bool SaveDialog::Execute(QWidget* parent) {
    const auto choice = dialogs_.AskSaveFile(parent, {filters_, selectedFilter_, DefaultSuffix(), fileName_});
    if (!choice) return false;
    fileName_ = choice->fileName;
    // A filter that is not in the list is ignored, so selectedFilter_ always names one of
    // filters_.
    if (filters_.contains(choice->filter)) selectedFilter_ = choice->filter;
    return true;
}

}  // namespace velvarin::ui
