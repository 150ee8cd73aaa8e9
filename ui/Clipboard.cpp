#include "ui/Clipboard.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "age/Armor.h"
#include "codec/Base64.h"
#include "envelope/Envelope.h"

namespace velvarin::ui {

namespace {

constexpr auto kLineLength = static_cast<qsizetype>(kLineChars);

int Base64Value(QChar c) { return c.unicode() < 0x80 ? velvarin::Base64Value(static_cast<char>(c.unicode())) : -1; }

// An armored age text: its begin line, then nothing but Base64 and line
// ends up to its end line, and at most a line end after that.
bool LooksArmored(QStringView text) {
    const QString begin = QString::fromLatin1(age::kArmorBegin.data(), age::kArmorBegin.size());
    const QString end = QString::fromLatin1(age::kArmorEnd.data(), age::kArmorEnd.size());
    if (text.endsWith(u'\n')) text.chop(text.endsWith(u"\r\n") ? 2 : 1);
    if (!text.startsWith(begin) || !text.endsWith(end) || text.size() < begin.size() + end.size() + 2) return false;
    const QStringView body = text.sliced(begin.size(), text.size() - begin.size() - end.size());
    if (!body.startsWith(u'\n') && !body.startsWith(u'\r')) return false;
    return std::all_of(body.begin(), body.end(),
                       [](QChar c) { return c == u'\n' || c == u'\r' || c == u'=' || Base64Value(c) >= 0; });
}

// Velvarin's own encrypted text: see LooksEncrypted.
bool LooksLikeVelvarinsText(QStringView text) {
    // Walks the Base64 digits without their line breaks: every line but the
    // last is full, the last ends with its line break; "=" only at the end.
    std::uint32_t first8[8] = {};
    std::int64_t digits = 0;
    int padding = 0;
    qsizetype lineLength = 0;
    bool lastLine = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
        if (c == u'\n') {
            if (lineLength == 0) return false;
            lastLine = lineLength < kLineLength;
            lineLength = 0;
            continue;
        }
        if (lastLine || ++lineLength > kLineLength) return false;
        const int value = Base64Value(c);
        if (c == u'=') {
            ++padding;
        } else if (value < 0 || padding > 0) {
            return false;
        } else if (digits < 8) {
            first8[digits] = static_cast<std::uint32_t>(value);
        }
        ++digits;
    }
    if (digits < 8 || digits % 4 != 0 || padding > 2) return false;

    // The length header: the first 4 of the 6 bytes the first 8 digits hold.
    const std::uint32_t high = first8[0] << 18 | first8[1] << 12 | first8[2] << 6 | first8[3];
    const std::uint32_t low = first8[4] << 18 | first8[5] << 12 | first8[6] << 6 | first8[7];
    const std::uint32_t header = (high >> 16 & 0xFF) | (high >> 8 & 0xFF) << 8 | (high & 0xFF) << 16 |
                                 (low >> 16 & 0xFF) << 24;
    const auto length = static_cast<std::int32_t>(header);
    if (length < 0) return false;
    const auto bytes = static_cast<std::uint64_t>(digits / 4 * 3 - padding);
    return bytes == EncryptedByteCount(static_cast<std::uint64_t>(length));
}

// How long a secret copy stays: kSecretCopySeconds, but for tests.
std::chrono::milliseconds g_lifetime = std::chrono::seconds(kSecretCopySeconds);

// The secret copy on the clipboard, or in the primary selection, while
// there is one: it clears it when its time is up, and shows the countdown
// on the button that made it.
class SecretCopy final : public QObject {
public:
    // One for each of the two, made when first needed, gone with the
    // application.
    static SecretCopy& Instance(QClipboard::Mode mode) {
        static QPointer<SecretCopy> instances[2];
        QPointer<SecretCopy>& instance = instances[mode == QClipboard::Selection ? 1 : 0];
        if (!instance) instance = new SecretCopy(mode, QCoreApplication::instance());
        return *instance;
    }

    // `data` has just been put on the clipboard.
    void Start(QMimeData* data, QAbstractButton* button) {
        End();
        data_ = data;
        deadline_.setRemainingTime(g_lifetime);
        expiry_.start(g_lifetime);
        tick_.start();
        if (!button) return;
        button_ = button;
        tooltip_ = button->toolTip();
        description_ = button->accessibleDescription();
        // Told once: the description changes, and screen readers hear of it,
        // only now and when the copy is gone; the countdown goes to the
        // tooltip alone.
        button->setAccessibleDescription(
            QStringLiteral("%1. El texto copiado se borrará del portapapeles en %2 segundos.")
                .arg(description_)
                .arg(SecondsLeft()));
        ShowCountdown();
    }

    // Clears the copy where it is still held, and ends.
    void Forget() {
        if (StillHeld()) {
            QClipboard* clipboard = QGuiApplication::clipboard();
            // A box's text selected whole, the same text as the copy.
            if (mode_ == QClipboard::Clipboard && clipboard->supportsSelection() && clipboard->ownsSelection() &&
                clipboard->text(QClipboard::Selection) == data_->text()) {
                clipboard->clear(QClipboard::Selection);
            }
            clipboard->clear(mode_);
        }
        End();
    }

private:
    SecretCopy(QClipboard::Mode mode, QObject* parent) : QObject(parent), mode_(mode) {
        expiry_.setSingleShot(true);
        connect(&expiry_, &QTimer::timeout, this, &SecretCopy::Forget);
        tick_.setInterval(1000);
        connect(&tick_, &QTimer::timeout, this, &SecretCopy::ShowCountdown);
        // Another copy, Velvarin's own or another program's, took its place:
        // nothing is left to clear.
        QClipboard* clipboard = QGuiApplication::clipboard();
        connect(clipboard, mode == QClipboard::Selection ? &QClipboard::selectionChanged : &QClipboard::dataChanged,
                this, [this] {
                    if (expiry_.isActive() && !StillHeld()) End();
                });
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &SecretCopy::Forget);
    }

    // Qt hands back the data it was given only while this program owns the
    // clipboard (or the selection); once another copy replaces it, the data
    // is gone.
    bool StillHeld() const { return data_ && QGuiApplication::clipboard()->mimeData(mode_) == data_; }

    int SecondsLeft() const { return static_cast<int>(std::ceil(deadline_.remainingTime() / 1000.0)); }

    void ShowCountdown() {
        if (button_) {
            button_->setToolTip(
                QStringLiteral("%1\nSe borrará del portapapeles en %2 s.").arg(tooltip_).arg(SecondsLeft()));
        }
    }

    void End() {
        expiry_.stop();
        tick_.stop();
        data_ = nullptr;
        if (button_) {
            button_->setToolTip(tooltip_);
            button_->setAccessibleDescription(description_);
        }
        button_ = nullptr;
    }

    const QClipboard::Mode mode_;
    QPointer<QMimeData> data_;
    QPointer<QAbstractButton> button_;
    QString tooltip_, description_;  // the button's own, given back at the end
    QTimer expiry_, tick_;
    QDeadlineTimer deadline_;
};

void Copy(const QString& text, bool secret, QClipboard::Mode mode, QAbstractButton* button) {
    auto* data = new QMimeData;
    data->setText(text);
    if (secret) MarkSecret(*data);
    QGuiApplication::clipboard()->setMimeData(data, mode);
    if (secret) SecretCopy::Instance(mode).Start(data, button);
}

}  // namespace

bool LooksEncrypted(QStringView text) { return LooksLikeVelvarinsText(text) || LooksArmored(text); }

void MarkSecret(QMimeData& data, Desktop desktop) {
    if (desktop == Desktop::Other) {
        data.setData(QString::fromLatin1(kPasswordManagerHint), QByteArrayLiteral("secret"));
        return;
    }
    const QByteArray dwordZero(4, '\0');
    for (const char* format : {kWindowsExcludeFromMonitors, kWindowsCanIncludeInHistory, kWindowsCanUploadToCloud}) {
        data.setData(QString::fromLatin1(format), dwordZero);
    }
}

void CopyBoxText(const QString& text, QAbstractButton* button) {
    Copy(text, !LooksEncrypted(text), QClipboard::Clipboard, button);
}

void CopySecretText(const QString& text, QClipboard::Mode mode, QAbstractButton* button) {
    Copy(text, true, mode, button);
}

void ForgetSecretCopy() {
    for (const QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection}) SecretCopy::Instance(mode).Forget();
}

void SetSecretCopyLifetimeForTests(std::chrono::milliseconds lifetime) { g_lifetime = lifetime; }

}  // namespace velvarin::ui
