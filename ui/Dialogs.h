// The modal dialogs the window opens: the information prompt, the save-file
// dialog, the error box and the passphrase generator. The window reaches them through this interface,
// so that tests answer them in place of a user.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "frontend/Format.h"
#include "platform/Secret.h"

class QAbstractButton;
class QFileDialog;
class QMessageBox;
class QWidget;

namespace velvarin::ui {

struct SaveFileRequest {
    QStringList filters;    // name filters, the first one the default
    QString selectedFilter;
    QString defaultSuffix;  // appended to a name typed without one
    QString fileName;       // proposed; empty the first time
};

struct SaveFileChoice {
    QString fileName;  // a full path
    QString filter;
};

struct OpenFileRequest {
    QStringList filters;  // name filters, the first one the default
    QString folder;       // where the dialog opens; empty for the current folder
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // An information box captioned "Información" with one button, "Aceptar",
    // which Enter and Escape both press.
    virtual void Inform(QWidget* parent, const QString& text) = 0;

    // The save-file dialog; asks before an existing file is replaced.
    // Nothing when the user cancels.
    virtual std::optional<SaveFileChoice> AskSaveFile(QWidget* parent, const SaveFileRequest& request) = 0;

    // An error box with the stop icon and one OK button.
    virtual void ShowError(QWidget* parent, const QString& caption, const QString& text) = 0;

    // The open-file dialog: an existing file's full path, or nothing when the
    // user cancels.
    virtual std::optional<QString> AskOpenFile(QWidget* parent, const OpenFileRequest& request) = 0;

    // A question with the warning icon and the buttons "Sí" and "No"; "No"
    // is the default, and Escape presses it too. True for "Sí".
    virtual bool AskWarning(QWidget* parent, const QString& caption, const QString& text) = 0;

    // "Generar contraseña" (PassphraseDialog) for `format`: the passphrase
    // the user chose to use, or nothing when the dialog was closed.
    virtual std::optional<SecretBytes> AskPassphrase(QWidget* parent, frontend::Format format) = 0;
};

// The dialogs a user sees.
class QtDialogs final : public Dialogs {
public:
    void Inform(QWidget* parent, const QString& text) override;
    std::optional<SaveFileChoice> AskSaveFile(QWidget* parent, const SaveFileRequest& request) override;
    void ShowError(QWidget* parent, const QString& caption, const QString& text) override;
    std::optional<QString> AskOpenFile(QWidget* parent, const OpenFileRequest& request) override;
    bool AskWarning(QWidget* parent, const QString& caption, const QString& text) override;
    std::optional<SecretBytes> AskPassphrase(QWidget* parent, frontend::Format format) override;
};

// How QtDialogs sets up its dialogs before it runs them. The file dialogs are
// the desktop's own where it has one, and Qt's own otherwise.
void ConfigureInformationBox(QMessageBox& box, const QString& text);
void ConfigureErrorBox(QMessageBox& box, const QString& caption, const QString& text);
// Returns the "Sí" button.
QAbstractButton* ConfigureWarningQuestion(QMessageBox& box, const QString& caption, const QString& text);
void ConfigureSaveFileDialog(QFileDialog& dialog, const SaveFileRequest& request);
void ConfigureOpenFileDialog(QFileDialog& dialog, const OpenFileRequest& request);

// The name a save dialog's choice is written under: `suffix` appended when the
// chosen name has none. Desktop dialogs ask before replacing the name that
// they return, which may lack the suffix, so the caller asks again when this
// name differs and exists.
QString WithDefaultSuffix(const QString& chosen, const QString& suffix);

}  // namespace velvarin::ui
