#include "ui/TextFile.h"

#include <QDir>
#include <QSaveFile>

#include "error/Error.h"

namespace velvarin::ui {

void WriteTextFile(const QString& path, std::string_view bytes) {
    QSaveFile file(path);
    // Writing in place when no new file can be made beside the old one would
    // risk a partly written file.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) throw EFCreateError(QDir::toNativeSeparators(path).toStdString());
    qint64 written = 0;
    while (written < static_cast<qint64>(bytes.size())) {
        const qint64 n = file.write(bytes.data() + written, static_cast<qint64>(bytes.size()) - written);
        if (n <= 0) throw EWriteError();  // the unfinished file is removed with `file`
        written += n;
    }
    if (!file.commit()) throw EWriteError();
}

}  // namespace velvarin::ui
