#include "ui/Dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeView>

#include "ui/Appearance.h"
#include "ui/NameOnlyFileIcons.h"
#include "ui/PassphraseDialog.h"

namespace velvarin::ui {

namespace {

// A box is a window of its own, which does not take the font of the window
// that opened it.
void UseWindowFont(QMessageBox& box) { box.setFont(WindowFont()); }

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
    UseWindowFont(box);
    box.setIcon(QMessageBox::Information);
    box.setWindowTitle(QStringLiteral("Información"));
    box.setText(text);
    box.setTextFormat(Qt::PlainText);
    SetOnlyButton(box);
}

void ConfigureErrorBox(QMessageBox& box, const QString& caption, const QString& text) {
    UseWindowFont(box);
    box.setIcon(QMessageBox::Critical);
    box.setWindowTitle(caption);
    box.setText(text);
    box.setTextFormat(Qt::PlainText);
    SetOnlyButton(box);
}

namespace {

// Qt's own dialog writes its dates in the format of the user's locale, which
// need not be Spanish; this writes them the Spanish way, as the rest of the
// program speaks.
class SpanishDates final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (const auto* files = qobject_cast<const QFileSystemModel*>(index.model())) {
            option->text = QLocale(QLocale::Spanish, QLocale::Spain).toString(files->lastModified(index), QLocale::ShortFormat);
        }
    }
};

constexpr int kDateColumn = 3;

// What the save and open dialogs share. Qt's own dialog, where the desktop
// has none, lists a folder without opening its files and opens wide enough
// that its side bar and columns show whole.
void ConfigureFileDialog(QFileDialog& dialog, const QStringList& filters) {
    dialog.setIconProvider(FileDialogIcons());
    dialog.setNameFilters(filters);
    dialog.setSizeGripEnabled(true);
    const QFontMetrics metrics(dialog.font());
    dialog.resize(metrics.averageCharWidth() * 150, metrics.height() * 32);
    if (auto* sideBar = dialog.findChild<QWidget*>(QStringLiteral("sidebar"))) {
        sideBar->setMinimumWidth(metrics.averageCharWidth() * 20);
    }
    if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        details->setItemDelegateForColumn(kDateColumn, new SpanishDates(details));
        QHeaderView* header = details->header();
        header->setMinimumSectionSize(metrics.averageCharWidth() * 8);
        // Size, type and date show whole; the name takes what is left.
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        header->setStretchLastSection(false);
    }
}

}  // namespace

QAbstractButton* ConfigureWarningQuestion(QMessageBox& box, const QString& caption, const QString& text) {
    UseWindowFont(box);
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(caption);
    box.setText(text);
    box.setTextFormat(Qt::PlainText);
    QPushButton* yes = box.addButton(QStringLiteral("Sí"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("No"), QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    return yes;
}

void ConfigureSaveFileDialog(QFileDialog& dialog, const SaveFileRequest& request) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    ConfigureFileDialog(dialog, request.filters);
    dialog.selectNameFilter(request.selectedFilter.isEmpty() ? request.filters.value(0) : request.selectedFilter);
    // The suffix is appended once the dialog is closed (WithDefaultSuffix):
    // desktop dialogs would append it only after they asked about replacing
    // the name without it.
    if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
}

void ConfigureOpenFileDialog(QFileDialog& dialog, const OpenFileRequest& request) {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    ConfigureFileDialog(dialog, request.filters);
    if (!request.folder.isEmpty()) dialog.setDirectory(request.folder);
}

QString WithDefaultSuffix(const QString& chosen, const QString& suffix) {
    const QFileInfo info(chosen);
    if (suffix.isEmpty() || chosen.isEmpty() || !info.suffix().isEmpty() || info.isDir()) return chosen;
    return chosen + u'.' + suffix;
}

namespace {

// Asked when the name with its suffix names a file the dialog did not ask about.
bool AskReplace(QWidget* parent, const QString& fileName) {
    QMessageBox box(parent);
    UseWindowFont(box);
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(QStringLiteral("Guardar como"));
    box.setTextFormat(Qt::PlainText);
    box.setText(QStringLiteral("%1 ya existe.\n¿Desea reemplazarlo?").arg(QDir::toNativeSeparators(fileName)));
    QPushButton* yes = box.addButton(QStringLiteral("Sí"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("No"), QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

}  // namespace

void QtDialogs::Inform(QWidget* parent, const QString& text) {
    QMessageBox box(parent);
    ConfigureInformationBox(box, text);
    box.exec();
    Reactivate(parent);
}

std::optional<SaveFileChoice> QtDialogs::AskSaveFile(QWidget* parent, const SaveFileRequest& request) {
    SaveFileRequest asked = request;
    for (;;) {
        QFileDialog dialog(parent);
        ConfigureSaveFileDialog(dialog, asked);
        const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
        Reactivate(parent);
        if (!accepted) return std::nullopt;
        const QString chosen = dialog.selectedFiles().constFirst();
        const QString fileName = WithDefaultSuffix(chosen, asked.defaultSuffix);
        if (fileName == chosen || !QFileInfo::exists(fileName) || AskReplace(parent, fileName)) {
            return SaveFileChoice{fileName, dialog.selectedNameFilter()};
        }
        // Not that one: the dialog opens again on the name.
        asked.fileName = fileName;
        asked.selectedFilter = dialog.selectedNameFilter();
    }
}

void QtDialogs::ShowError(QWidget* parent, const QString& caption, const QString& text) {
    QMessageBox box(parent);
    ConfigureErrorBox(box, caption, text);
    box.exec();
    Reactivate(parent);
}

std::optional<QString> QtDialogs::AskOpenFile(QWidget* parent, const OpenFileRequest& request) {
    QFileDialog dialog(parent);
    ConfigureOpenFileDialog(dialog, request);
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    Reactivate(parent);
    if (!accepted) return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

bool QtDialogs::AskWarning(QWidget* parent, const QString& caption, const QString& text) {
    QMessageBox box(parent);
    const QAbstractButton* yes = ConfigureWarningQuestion(box, caption, text);
    box.exec();
    Reactivate(parent);
    return box.clickedButton() == yes;
}

std::optional<SecretBytes> QtDialogs::AskPassphrase(QWidget* parent, frontend::Format format) {
    PassphraseDialog dialog(format, parent);
    const bool used = dialog.exec() == QDialog::Accepted;
    Reactivate(parent);
    if (!used) return std::nullopt;
    return dialog.TakePassphrase();
}

}  // namespace velvarin::ui
