#include "ui/Dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace velvarin::ui {

namespace {

// The one button of both boxes: the default button and the cancel button,
// so that Enter and Escape press it too.
void SetOnlyButton(QMessageBox& box) {
    QPushButton* accept = box.addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
    box.setDefaultButton(accept);
    box.setEscapeButton(accept);
}

// Gives the keyboard back to the window that opened a dialog. Window managers
// do so themselves; without one (a bare X server) the window would stay
// inactive and its Alt+letter keys and hints would not work.
void Reactivate(QWidget* parent) {
    if (parent) parent->window()->activateWindow();
}

}  // namespace

void ConfigureInformationBox(QMessageBox& box, const QString& text) {
    box.setIcon(QMessageBox::Information);
    box.setWindowTitle(QStringLiteral("Información"));
    box.setText(text);
    box.setTextFormat(Qt::PlainText);
    SetOnlyButton(box);
}

void ConfigureErrorBox(QMessageBox& box, const QString& caption, const QString& text) {
    box.setIcon(QMessageBox::Critical);
    box.setWindowTitle(caption);
    box.setText(text);
    box.setTextFormat(Qt::PlainText);
    SetOnlyButton(box);
}

void ConfigureSaveFileDialog(QFileDialog& dialog, const SaveFileRequest& request) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt's own dialog appends the default suffix before it asks about
    // replacing a file, so the question is asked of the file that is written.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setNameFilters(request.filters);
    dialog.selectNameFilter(request.selectedFilter.isEmpty() ? request.filters.value(0) : request.selectedFilter);
    dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.setSizeGripEnabled(true);
    if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
}

void QtDialogs::Inform(QWidget* parent, const QString& text) {
    QMessageBox box(parent);
    ConfigureInformationBox(box, text);
    box.exec();
    Reactivate(parent);
}

std::optional<SaveFileChoice> QtDialogs::AskSaveFile(QWidget* parent, const SaveFileRequest& request) {
    QFileDialog dialog(parent);
    ConfigureSaveFileDialog(dialog, request);
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    Reactivate(parent);
    if (!accepted) return std::nullopt;
    return SaveFileChoice{dialog.selectedFiles().constFirst(), dialog.selectedNameFilter()};
}

void QtDialogs::ShowError(QWidget* parent, const QString& caption, const QString& text) {
    QMessageBox box(parent);
    ConfigureErrorBox(box, caption, text);
    box.exec();
    Reactivate(parent);
}

}  // namespace velvarin::ui
