#include "ui/NameOnlyFileIcons.h"

#include <QCoreApplication>
#include <QDir>
#include <QMimeDatabase>

namespace velvarin::ui {

namespace {

// Only the name is looked at: the file is never opened.
QMimeType TypeByName(const QFileInfo& info) {
    return QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
}

bool IsDriveRoot(const QFileInfo& info) { return info.isDir() && QDir(info.absoluteFilePath()).isRoot(); }

// Qt's own word, in the language of its loaded translation, which may still
// file it under the file dialog.
QString QtWord(const char* source, const char* disambiguation = nullptr) {
    for (const char* context : {"QAbstractFileIconProvider", "QFileDialog"}) {
        const QString word = QCoreApplication::translate(context, source, disambiguation);
        if (word != QLatin1String(source)) return word;
    }
    return QString::fromLatin1(source);
}

}  // namespace

QIcon NameOnlyFileIcons::icon(const QFileInfo& info) const {
    if (IsDriveRoot(info)) return icon(Drive);
    if (info.isDir()) return icon(Folder);
    if (!info.isFile()) return icon(File);  // a pipe, a device, a broken link
    const QMimeType type = TypeByName(info);
    return QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(), icon(File)));
}

QString NameOnlyFileIcons::type(const QFileInfo& info) const {
    if (IsDriveRoot(info)) return QtWord("Drive");
    if (info.isDir()) return QtWord("Folder", "All other platforms");
    if (!info.isFile()) return QtWord("Unknown");
    const QMimeType type = TypeByName(info);
    return type.comment().isEmpty() ? type.name() : type.comment();
}

NameOnlyFileIcons* FileDialogIcons() {
    static NameOnlyFileIcons icons;
    return &icons;
}

}  // namespace velvarin::ui
