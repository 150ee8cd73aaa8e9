// The clipboard that forgets, on the offscreen platform: a secret copy (a
// plain text, a passphrase) goes from the clipboard when its time is up and
// when the window closes, unless something else was copied since; an
// encrypted text stays; the copy button counts down, and a screen reader is
// told once. (Under a real X server: ClipboardX11Test.cpp.)
#include <QClipboard>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "envelope/Envelope.h"
#include "ui/Clipboard.h"
#include "ui/TformMenuPrincipal.h"
#include "BoxAccess.h"
#include "WindowFixture.h"

using namespace velvarin;
using namespace velvarin::ui;
using namespace std::chrono_literals;

namespace {

constexpr auto kShortLife = 200ms;

QClipboard& Clipboard() { return *QGuiApplication::clipboard(); }

QString EncryptedText() {
    return QString::fromLatin1(CifrarCadena("hola", "clave")).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace

class ClipboardTest : public WindowFixture {
    Q_OBJECT
private:
    // Puts `text` into `box` and clicks its copy button.
    void CopyFrom(QAbstractScrollArea* box, QPushButton* button, const QString& text) {
        SetText(box, text);
        button->click();
        QCOMPARE(Clipboard().text(), text);
    }

private slots:
    void init() {
        OpenWindow();
        SetSecretCopyLifetimeForTests(kShortLife);
    }
    void cleanup() {
        ForgetSecretCopy();
        CloseWindow();
    }

    void aSecretCopyGoesWhenItsTimeIsUpAnEncryptedOneStays_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("plain text from the input box") << "mTextoCifrarDescifrar" << "dos\nlíneas €" << true;
        QTest::newRow("decrypted text from the result box") << "mTextoResultado" << "adiós" << true;
        QTest::newRow("encrypted text") << "mTextoResultado" << EncryptedText() << false;
        QTest::newRow("armored age text") << "mTextoCifrarDescifrar"
                                          << "-----BEGIN AGE ENCRYPTED FILE-----\nYWdlLWVuY3J5cHRpb24ub3JnL3Yx\n"
                                             "-----END AGE ENCRYPTED FILE-----\n"
                                          << false;
    }
    void aSecretCopyGoesWhenItsTimeIsUpAnEncryptedOneStays() {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(bool, cleared);
        TformMenuPrincipal& w = *window_;
        const bool input = box == QLatin1String("mTextoCifrarDescifrar");
        CopyFrom(input ? static_cast<QAbstractScrollArea*>(w.mTextoCifrarDescifrar) : w.mTextoResultado,
                 input ? w.bCopiarTextoCifrar : w.bCopiarTextoCifrado, text);
        QTest::qWait(2 * kShortLife.count());
        QCOMPARE(Clipboard().text(), cleared ? QString() : text);
    }

    void aGeneratedPassphraseGoesToo() {
        CopySecretText(QStringLiteral("caballo-pila-grapa"));
        QCOMPARE(Clipboard().mimeData()->data(QString::fromLatin1(kPasswordManagerHint)), QByteArray("secret"));
        QTRY_COMPARE_WITH_TIMEOUT(Clipboard().text(), QString(), 5 * kShortLife.count());
    }

    void aTextCopiedSinceIsLeftAlone() {
        TformMenuPrincipal& w = *window_;
        const QString hint = w.bCopiarTextoCifrado->toolTip();
        CopyFrom(w.mTextoResultado, w.bCopiarTextoCifrado, QStringLiteral("secreto"));
        Clipboard().setText(QStringLiteral("otro programa"));
        QCOMPARE(w.bCopiarTextoCifrado->toolTip(), hint);  // nothing left to count down
        QTest::qWait(2 * kShortLife.count());
        QCOMPARE(Clipboard().text(), QStringLiteral("otro programa"));
        w.close();
        QCOMPARE(Clipboard().text(), QStringLiteral("otro programa"));
    }

    void closingTheWindowClearsASecretCopyAtOnce() {
        SetSecretCopyLifetimeForTests(std::chrono::seconds(kSecretCopySeconds));
        TformMenuPrincipal& w = *window_;
        CopyFrom(w.mTextoCifrarDescifrar, w.bCopiarTextoCifrar, QStringLiteral("secreto"));
        w.close();
        QCOMPARE(Clipboard().text(), QString());

        OpenWindow();
        CopyFrom(window_->mTextoResultado, window_->bCopiarTextoCifrado, EncryptedText());
        window_->close();
        QCOMPARE(Clipboard().text(), EncryptedText());
    }

    // The tooltip counts the seconds down. The accessible description says
    // that the copy will go, and screen readers hear of each change to it
    // (QWidget sends them an event): so it changes once as the copy is made,
    // never with the countdown, and is given back when the copy has gone.
    void theCopyButtonCountsDownAndTellsAScreenReaderOnce() {
        SetSecretCopyLifetimeForTests(2500ms);
        QPushButton* button = window_->bCopiarTextoCifrado;
        const QString hint = button->toolTip();
        const QString description = button->accessibleDescription();

        CopyFrom(window_->mTextoResultado, button, QStringLiteral("secreto"));
        const QString told = description + QStringLiteral(". El texto copiado se borrará del portapapeles en 3 segundos.");
        QCOMPARE(button->toolTip(), hint + QStringLiteral("\nSe borrará del portapapeles en 3 s."));
        QCOMPARE(button->accessibleDescription(), told);
        QTRY_COMPARE(button->toolTip(), hint + QStringLiteral("\nSe borrará del portapapeles en 2 s."));
        QCOMPARE(button->accessibleDescription(), told);
        QTRY_COMPARE_WITH_TIMEOUT(Clipboard().text(), QString(), 5000);
        QCOMPARE(button->toolTip(), hint);
        QCOMPARE(button->accessibleDescription(), description);
    }

    void secretCopiesAreMarkedForEachDesktopsHistory() {
        const struct {
            Desktop desktop;
            QStringList formats;
            QByteArray value;
        } cases[] = {
            {Desktop::Other, {QStringLiteral("x-kde-passwordManagerHint")}, "secret"},
            {Desktop::Windows,
             {QStringLiteral("application/x-qt-windows-mime;value=\"ExcludeClipboardContentFromMonitorProcessing\""),
              QStringLiteral("application/x-qt-windows-mime;value=\"CanIncludeInClipboardHistory\""),
              QStringLiteral("application/x-qt-windows-mime;value=\"CanUploadToCloudClipboard\"")},
             QByteArray(4, '\0')},  // a DWORD 0
        };
        for (const auto& c : cases) {
            QMimeData data;
            data.setText(QStringLiteral("secreto"));
            MarkSecret(data, c.desktop);
            QStringList formats = data.formats();
            formats.removeAll(QStringLiteral("text/plain"));
            QCOMPARE(formats, c.formats);
            for (const QString& format : c.formats) QCOMPARE(data.data(format), c.value);
        }
    }
};

QTEST_MAIN(ClipboardTest)
#include "ClipboardTest.moc"
