/*
 * Opens a text file for a box in two stages. ReadTextFile checks the path with QFileInfo before
 * opening it and reads at most one byte past the size limit. It refuses on a read error, on size
 * or on a zero byte, each with its FileRefusal, and otherwise hands the bytes to
 * DecodeTextFileHeld. That function first tries UTF-8 converted to Windows-1252. It falls back to
 * the raw bytes when they are not UTF-8, and to DecodeTextFile's characters when a UTF-8 character
 * has no Windows-1252 byte. RefusalPrompt turns each refusal into its Spanish message.
 */
#include "ui/OpenedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "charset/Windows1252.h"
#include "error/Error.h"
#include "ui/BoxText.h"

namespace velvarin::ui {

OpenedFile ReadTextFile(const QString& path) {
    const QFileInfo info(path);
    // These checks come before opening, so a folder, pipe or device is never opened and an
    // oversized file is never read.
    if (!info.exists()) return {FileRefusal::Unreadable, {}};
    if (!info.isFile()) return {FileRefusal::NotAFile, {}};
    if (info.size() > kLargestOpenedFile) return {FileRefusal::TooLarge, {}};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {FileRefusal::Unreadable, {}};
    // One byte over the limit tells a file that grew since it was looked at.
    const QByteArray bytes = file.read(kLargestOpenedFile + 1);
    // A failed read shows only in error(), not in the returned bytes.
    if (file.error() != QFileDevice::NoError) return {FileRefusal::Unreadable, {}};
    if (bytes.size() > kLargestOpenedFile) return {FileRefusal::TooLarge, {}};
    // The zero-byte check comes before decoding, so a binary file is refused rather than decoded.
    if (bytes.contains('\0')) return {FileRefusal::HoldsZeroBytes, {}};
    return {FileRefusal::None,
            DecodeTextFileHeld(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))};
}

HeldText DecodeTextFileHeld(std::string_view bytes) {
    // The byte-order mark is dropped for the UTF-8 attempt only; both fallbacks get the bytes
    // whole.
    const std::string_view text = bytes.substr(bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0);
    try {
        // Which catch runs picks the holding. Bytes that are not UTF-8 are kept as Windows-1252
        // bytes. Valid UTF-8 with a character Windows-1252 lacks is held as characters.
        return HeldText::FromWindows1252(Utf8ToWindows1252(text, LineEnds::Convert));
    } catch (const EInvalidUtf8&) {
        return HeldText::FromWindows1252(std::string(bytes));  // Windows-1252 already
    } catch (const EUnrepresentableCharacter&) {
        return HeldText(DecodeTextFile(bytes));
    }
}

QString DecodeTextFile(std::string_view bytes) {
    // Stateless: a sequence cut short at the end is an error, not one kept for later.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    // The bytes are not valid UTF-8, so they are read as Windows-1252 instead.
    if (utf8.hasError()) return BytesToBoxText(bytes);  // converts CR LF itself
    CrLfToLineBreaks(text);
    return text;
}

QString RefusalPrompt(FileRefusal refusal, const QString& path) {
    const QString name = QDir::toNativeSeparators(path);
    switch (refusal) {
        // None has no message; it falls through to the empty string below.
        case FileRefusal::None:
            break;
        case FileRefusal::NotAFile:
            return QStringLiteral("«%1» no es un archivo de texto: solo se pueden abrir archivos normales, "
                                  "no carpetas, tuberías ni dispositivos.")
                .arg(name);
        case FileRefusal::Unreadable:
            return QStringLiteral("No se puede leer el archivo «%1»: no existe o no tiene permiso para leerlo.")
                .arg(name);
        case FileRefusal::TooLarge:
            return QStringLiteral("El archivo «%1» ocupa más de 64 MiB, el tamaño mayor que se puede abrir en un "
                                  "recuadro de texto.")
                .arg(name);
        case FileRefusal::HoldsZeroBytes:
            return QStringLiteral("El archivo «%1» contiene bytes nulos, así que no es un archivo de texto.").arg(name);
    }
    return {};
}

}  // namespace velvarin::ui
