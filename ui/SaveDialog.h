// dlGuardar: the save-file dialog both save buttons share. It offers plain
// text files and all files, appends "txt" to a name typed without an
// extension, asks before a file is replaced, and proposes the file name and
// type chosen last, for the life of the window.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace velvarin::ui {

class Dialogs;

class SaveDialog final : public QObject {
    Q_OBJECT
public:
    SaveDialog(Dialogs& dialogs, QObject* parent);

    // Shows the dialog. True when the user chose a file, whose full path
    // FileName() then gives; on cancel the last choice stays.
    bool Execute(QWidget* parent);

    QString FileName() const { return fileName_; }
    QString SelectedFilter() const { return selectedFilter_; }
    const QStringList& Filters() const { return filters_; }
    QString DefaultSuffix() const { return QStringLiteral("txt"); }

private:
    Dialogs& dialogs_;
    QStringList filters_;
    QString selectedFilter_;
    QString fileName_;
};

}  // namespace velvarin::ui
