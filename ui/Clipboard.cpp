/*
 * Recognises text shaped like the encryption's Base64 output and puts text on the clipboard,
 * adding the clipboard-manager hint unless the text looks encrypted. LooksEncrypted makes one pass
 * over the text: it checks the line shape, the digit alphabet and where padding stands, and keeps
 * the first eight digits. It then decodes the length header from those digits and compares the
 * text's byte count with EncryptedByteCount for that length.
 */
#include "ui/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <cstdint>

#include "codec/Base64.h"
#include "envelope/Envelope.h"

namespace velvarin::ui {

namespace {

constexpr auto kLineLength = static_cast<qsizetype>(kLineChars);

// Without the ASCII check, U+0141 narrowed to char would read as "A".
int Base64Value(QChar c) { return c.unicode() < 0x80 ? velvarin::Base64Value(static_cast<char>(c.unicode())) : -1; }

}  // namespace

bool LooksEncrypted(QStringView text) {
    // Walks the Base64 digits without their line breaks: every line but the
    // last is full, the last ends with its line break; "=" only at the end.
    std::uint32_t first8[8] = {};
    std::int64_t digits = 0;
    int padding = 0;
    qsizetype lineLength = 0;
    bool lastLine = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // CR LF is taken as one LF break.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
        if (c == u'\n') {
            // A leading break or two breaks in a row reject the text.
            if (lineLength == 0) return false;
            lastLine = lineLength < kLineLength;
            lineLength = 0;
            continue;
        }
        // Any digit after a short line, or a line longer than kLineLength, rejects the text.
        if (lastLine || ++lineLength > kLineLength) return false;
        const int value = Base64Value(c);
        // "=" is tested before the digit value; a digit after any "=" rejects.
        if (c == u'=') {
            ++padding;
        } else if (value < 0 || padding > 0) {
            return false;
        } else if (digits < 8) {
            first8[digits] = static_cast<std::uint32_t>(value);
        }
        // Padding counts as a digit, so the multiple-of-4 check covers it.
        ++digits;
    }
    if (digits < 8 || digits % 4 != 0 || padding > 2) return false;

    // The length header: the first 4 of the 6 bytes the first 8 digits hold.
    const std::uint32_t high = first8[0] << 18 | first8[1] << 12 | first8[2] << 6 | first8[3];
    const std::uint32_t low = first8[4] << 18 | first8[5] << 12 | first8[6] << 6 | first8[7];
    // Bytes 0 to 3 read little-endian: byte 0 is the top 8 bits of `high`.
    const std::uint32_t header = (high >> 16 & 0xFF) | (high >> 8 & 0xFF) << 8 | (high & 0xFF) << 16 |
                                 (low >> 16 & 0xFF) << 24;
    const auto length = static_cast<std::int32_t>(header);
    if (length < 0) return false;
    // For example, 12 digits with one "=" hold 9 - 1 = 8 bytes.
    const auto bytes = static_cast<std::uint64_t>(digits / 4 * 3 - padding);
    return bytes == EncryptedByteCount(static_cast<std::uint64_t>(length));
}

namespace {

void Copy(const QString& text, bool secret, QClipboard::Mode mode) {
    auto* data = new QMimeData;
    data->setText(text);
    if (secret) data->setData(QString::fromLatin1(kPasswordManagerHint), QByteArrayLiteral("secret"));
    // The clipboard takes ownership of `data`.
    QGuiApplication::clipboard()->setMimeData(data, mode);
}

}  // namespace

void CopyBoxText(const QString& text) { Copy(text, !LooksEncrypted(text), QClipboard::Clipboard); }

void CopySecretText(const QString& text, QClipboard::Mode mode) { Copy(text, true, mode); }

}  // namespace velvarin::ui
