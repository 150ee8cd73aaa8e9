// The clipboard that forgets, under a real X server: another program
// (xclip) reads Velvarin's secret copy until its time is up, and then finds
// nothing, in the clipboard and in the primary selection that Velvarin held
// with the same text or as a secret copy of its own; a text another program
// copied since is still there after that time; closing the window clears a
// secret copy at once; an encrypted text stays. Run by with-xvfb.sh on the
// xcb platform.
#include <QClipboard>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "FakeDialogs.h"
#include "envelope/Envelope.h"
#include "ui/Clipboard.h"
#include "ui/TformMenuPrincipal.h"

using namespace velvarin;
using namespace velvarin::ui;
using namespace std::chrono_literals;

namespace {

constexpr auto kLife = 1500ms;
constexpr int kPastItsTimeMs = 2500;

const QString kSecret = QStringLiteral("un texto en claro, ñ €");

// What another program reads from the X selection `selection` ("clipboard",
// "primary"), as `target`; empty where no program holds it. This program
// answers xclip's request from its event loop, which runs meanwhile.
QString ReadByXclip(const QString& selection, const QString& target = QStringLiteral("UTF8_STRING")) {
    QProcess xclip;
    QSignalSpy finished(&xclip, &QProcess::finished);
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"), selection,
                                          QStringLiteral("-t"), target});
    if (!finished.wait(10000)) return QStringLiteral("<xclip no termina>");
    return xclip.exitCode() == 0 ? QString::fromUtf8(xclip.readAllStandardOutput()) : QString();
}

// Another program copies `text`: xclip, which stays to serve it.
void CopyByXclip(const QString& text) {
    QProcess::execute(QStringLiteral("sh"),
                      {QStringLiteral("-c"), QStringLiteral("printf %s \"$1\" | xclip -selection clipboard -i >/dev/null 2>&1"),
                       QStringLiteral("sh"), text});
}

}  // namespace

class ClipboardX11Test : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<FakeDialogs> dialogs_;
    std::unique_ptr<TformMenuPrincipal> window_;

    // Puts `text` into the input box and clicks its copy button.
    void CopyInput(const QString& text) {
        window_->mTextoCifrarDescifrar->setPlainText(text);
        window_->bCopiarTextoCifrar->click();
        QCOMPARE(ReadByXclip(QStringLiteral("clipboard")), text);
    }

private slots:
    void init() {
        SetSecretCopyLifetimeForTests(kLife);
        dialogs_ = std::make_unique<FakeDialogs>();
        window_ = std::make_unique<TformMenuPrincipal>(*dialogs_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    void cleanup() {
        window_.reset();
        dialogs_.reset();
    }

    void aSecretCopyIsGoneAfterItsTime() {
        CopyInput(kSecret);
        QVERIFY(ReadByXclip(QStringLiteral("clipboard"), QStringLiteral("TARGETS")).contains(kPasswordManagerHint));
        QTest::qWait(kPastItsTimeMs);
        QCOMPARE(ReadByXclip(QStringLiteral("clipboard")), QString());
    }

    // The whole box selected (Ctrl+A) is X11's primary selection, which
    // Velvarin then holds: it goes with the copy of the same text.
    void thePrimarySelectionOfTheSameTextGoesWithIt() {
        window_->mTextoCifrarDescifrar->setPlainText(kSecret);
        QTest::keyClick(window_->mTextoCifrarDescifrar, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(ReadByXclip(QStringLiteral("primary")), kSecret);
        CopyInput(kSecret);
        QTest::qWait(kPastItsTimeMs);
        QCOMPARE(ReadByXclip(QStringLiteral("clipboard")), QString());
        QCOMPARE(ReadByXclip(QStringLiteral("primary")), QString());
    }

    // A passphrase selected in its dialog is offered as the primary
    // selection, marked secret: it goes the same way.
    void aSecretPrimarySelectionIsGoneAfterItsTime() {
        CopySecretText(kSecret, QClipboard::Selection);
        QCOMPARE(ReadByXclip(QStringLiteral("primary")), kSecret);
        QTest::qWait(kPastItsTimeMs);
        QCOMPARE(ReadByXclip(QStringLiteral("primary")), QString());
    }

    void aTextAnotherProgramCopiedSinceIsLeftAlone() {
        CopyInput(kSecret);
        CopyByXclip(QStringLiteral("de otro programa"));
        QTRY_COMPARE(ReadByXclip(QStringLiteral("clipboard")), QStringLiteral("de otro programa"));
        QTest::qWait(kPastItsTimeMs);
        QCOMPARE(ReadByXclip(QStringLiteral("clipboard")), QStringLiteral("de otro programa"));
    }

    void closingTheWindowClearsASecretCopyAtOnce() {
        SetSecretCopyLifetimeForTests(std::chrono::seconds(kSecretCopySeconds));
        CopyInput(kSecret);
        window_->close();
        QCOMPARE(ReadByXclip(QStringLiteral("clipboard")), QString());
    }

    void anEncryptedTextStays() {
        const QString encrypted = QString::fromLatin1(CifrarCadena("hola", "clave")).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        CopyInput(encrypted);
        QTest::qWait(kPastItsTimeMs);
        window_->close();
        QCOMPARE(ReadByXclip(QStringLiteral("clipboard")), encrypted);
    }
};

QTEST_MAIN(ClipboardX11Test)
#include "ClipboardX11Test.moc"
