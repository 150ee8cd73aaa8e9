// The window's text boxes and files: a box saved to a file, a file opened
// or dropped into a box.
#pragma once

#include <QString>
#include <QStringList>

class QPlainTextEdit;
class QWidget;

namespace velvarin::ui {

class Dialogs;
class Prompter;
class SaveDialog;

class BoxFiles {
public:
    BoxFiles(Dialogs& dialogs, QWidget* window, SaveDialog& saveDialog, Prompter& prompter)
        : dialogs_(dialogs), window_(window), saveDialog_(saveDialog), prompter_(prompter) {}

    // Each for either box: the input box (an InputBox) or the result box (a
    // ResultView).

    // Writes the box's text, in Windows-1252 with CR LF line ends, to the
    // file the save dialog gives; a character Windows-1252 cannot hold is
    // named first, and nothing is written.
    template <class Box>
    void Save(Box* box);
    // Asks for a text file and shows it in the box (InputBox::Load).
    template <class Box>
    void OpenInto(Box* box);
    // Shows a file dropped on the box; more than one are refused.
    template <class Box>
    void DropOn(Box* box, const QStringList& paths);

private:
    template <class Box>
    void LoadInto(Box* box, const QString& path);

    Dialogs& dialogs_;
    QWidget* window_;
    SaveDialog& saveDialog_;
    Prompter& prompter_;
    QString lastOpenedFile_;  // where the open dialog starts next time
};

}  // namespace velvarin::ui
