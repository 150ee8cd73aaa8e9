// The window and the age format: encrypting with the second radio button and
// decrypting whichever is checked, scrypt off the window's thread, the two
// prompts, and the key field's limit that belongs to the legacy format only.
//
// The window always encrypts at scrypt's work factor 18 (a second or more);
// the texts it only has to read are made here at the lightest one.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "CostlyAgeText.h"
#include "MangledArmor.h"
#include "age/Age.h"
#include "ui/BoxText.h"
#include "ui/TformMenuPrincipal.h"
#include "WindowFixture.h"

using namespace velvarin;
using namespace velvarin::ui;

namespace {

constexpr int kLightWork = 1;
constexpr int kScryptTimeoutMs = 60000;  // work factor 18 on a busy machine, with room to spare

const QString kWrongPassphrase = QStringLiteral("La clave no es correcta para este texto.");
const QString kDamaged = QStringLiteral("El texto cifrado está dañado o ha sido modificado.");

// Longer than the legacy format's 32 characters, and beyond Windows-1252.
const QString kPassphrase = QStringLiteral("una clave larga, más de treinta y dos: ő ✓");

QString LightAgeText(const QByteArray& plain, const QString& passphrase = kPassphrase) {
    const QByteArray key = passphrase.toUtf8();
    return QString::fromLatin1(age::Encrypt({plain.constData(), static_cast<std::size_t>(plain.size())},
                                            {key.constData(), static_cast<std::size_t>(key.size())},
                                            age::Form::Armored, kLightWork));
}

}  // namespace

class WindowAgeTest : public WindowFixture {
    Q_OBJECT
private:
    QString Result() const { return BoxTextOf(*window_->mTextoResultado); }

    // Clicks `button` and waits for the age operation it starts to end.
    void RunAge(QPushButton* button) {
        QSignalSpy finished(window_.get(), &TformMenuPrincipal::ageOperationFinished);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(finished.wait(kScryptTimeoutMs));
    }

private slots:

    void altAChoosesAgeAndTheKeyFieldTakesLongPassphrases() {
        TformMenuPrincipal& w = *window_;
        w.txtClave->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), w.txtClave);
        QTest::keyClick(w.txtClave, Qt::Key_A, Qt::AltModifier);
        QTRY_VERIFY(w.opAlgoritmoAge->isChecked());
        QVERIFY(!w.opAlgoritmoAES->isChecked());
        // On a button, the letter alone does it, as for the buttons' own letters.
        w.opAlgoritmoAES->setChecked(true);
        w.bCifrar->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), w.bCifrar);
        QTest::keyClick(w.bCifrar, Qt::Key_A);
        QTRY_VERIFY(w.opAlgoritmoAge->isChecked());
        w.txtClave->setText(kPassphrase);
        QCOMPARE(w.txtClave->text(), kPassphrase);
        // The legacy format takes 32 characters: its field cuts a longer key.
        QTest::mouseClick(w.opAlgoritmoAES, Qt::LeftButton);
        QCOMPARE(w.txtClave->text(), kPassphrase.left(32));
        QVERIFY(dialogs_->Untouched());
    }

    // Encrypting with age while the window goes on working: a second command
    // waits, the wait cursor and the busy bar show, and a timer on the
    // window's thread fires before scrypt is done.
    void encryptsWithAgeOffTheWindowsThreadAndDecryptsItBack() {
        TformMenuPrincipal& w = *window_;
        const QString text = QStringLiteral("Año nuevo\nő ✓ 😀\n");
        w.opAlgoritmoAge->setChecked(true);
        w.txtClave->setText(kPassphrase);
        w.mTextoCifrarDescifrar->setPlainText(text);
        w.mTextoResultado->setPlainText(QStringLiteral("anterior"));

        QSignalSpy finished(&w, &TformMenuPrincipal::ageOperationFinished);
        bool timerFired = false;
        QTimer::singleShot(10, &w, [&] { timerFired = finished.isEmpty(); });
        QTest::mouseClick(w.bCifrar, Qt::LeftButton);
        QVERIFY(!w.bCifrar->isEnabled());
        QVERIFY(!w.bDescrifrar->isEnabled());
        QVERIFY(w.pbOcupado->isVisible());
        QVERIFY(QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor);
        QTest::mouseClick(w.bDescrifrar, Qt::LeftButton);  // refused: disabled
        QCOMPARE(Result(), QStringLiteral("anterior"));
        QVERIFY(finished.wait(kScryptTimeoutMs));
        QVERIFY(timerFired);
        QVERIFY(w.bCifrar->isEnabled());
        QVERIFY(w.bDescrifrar->isEnabled());
        QVERIFY(!w.pbOcupado->isVisible());
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QVERIFY(dialogs_->Untouched());

        // Armored age, LF line ends, at the program's work factor; the plain
        // text travelled as UTF-8 with LF line ends.
        const QString armored = Result();
        QVERIFY(armored.startsWith(QStringLiteral("-----BEGIN AGE ENCRYPTED FILE-----\n")));
        QVERIFY(armored.endsWith(QStringLiteral("-----END AGE ENCRYPTED FILE-----\n")));
        const QByteArray key = kPassphrase.toUtf8();
        QCOMPARE(QString::fromStdString(age::Decrypt(armored.toStdString(), key.toStdString())), text);
        QVERIFY(armored.contains(QStringLiteral("\n")));

        w.mTextoCifrarDescifrar->setPlainText(armored);
        RunAge(w.bDescrifrar);
        QVERIFY(dialogs_->Untouched());
        QCOMPARE(Result(), text);
    }

    // Descifrar reads age with either button checked; with the legacy one,
    // the key field's 32 characters may cut a longer passphrase, and the
    // prompt then says what to do.
    void decryptsAgeWithTheLegacyButtonChecked() {
        TformMenuPrincipal& w = *window_;
        QVERIFY(w.opAlgoritmoAES->isChecked());
        const QString shortKey = QStringLiteral("corta y ñ");
        w.txtClave->setText(shortKey);
        w.mTextoCifrarDescifrar->setPlainText(LightAgeText("hola", shortKey));
        RunAge(w.bDescrifrar);
        QVERIFY(dialogs_->Untouched());
        QCOMPARE(Result(), QStringLiteral("hola"));

        w.txtClave->setText(kPassphrase);  // cut to 32
        w.mTextoCifrarDescifrar->setPlainText(LightAgeText("hola"));
        RunAge(w.bDescrifrar);
        QCOMPARE(dialogs_->prompts,
                 QStringList{kWrongPassphrase + QStringLiteral(" Si la clave tiene más de 32 caracteres, elija «age "
                                                               "con contraseña» y escríbala entera.")});
    }

    void failuresArePromptedAndLeaveTheResultBoxAlone_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("focus");
        const QString sound = LightAgeText("hola");
        QString altered = sound;
        altered[100] = altered[100] == u'A' ? u'B' : u'A';
        QString otherRecipient = QString::fromLatin1(age::Encrypt("hola", "k", age::Form::Binary, kLightWork));
        QTest::newRow("wrong passphrase") << sound << QStringLiteral("otra") << kWrongPassphrase
                                          << QStringLiteral("txtClave");
        QTest::newRow("altered") << altered << kPassphrase << kDamaged << QStringLiteral("mTextoCifrarDescifrar");
        QTest::newRow("cut short") << sound.left(sound.size() - 20) << kPassphrase << kDamaged
                                   << QStringLiteral("mTextoCifrarDescifrar");
        QTest::newRow("not text") << LightAgeText(QByteArray("\xFF\xFE\x00\x01", 4)) << kPassphrase
                                  << QStringLiteral("El texto descifrado no es un texto que la ventana pueda mostrar "
                                                    "(no es UTF-8, o contiene bytes cero): puede que sea un archivo. "
                                                    "Descífrelo con velvarin-cli, que lo escribe tal cual.")
                                  << QStringLiteral("mTextoCifrarDescifrar");
    }
    void failuresArePromptedAndLeaveTheResultBoxAlone() {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(QString, prompt);
        QFETCH(QString, focus);
        TformMenuPrincipal& w = *window_;
        w.opAlgoritmoAge->setChecked(true);
        w.txtClave->setText(key);
        w.mTextoCifrarDescifrar->setPlainText(text);
        w.mTextoResultado->setPlainText(QStringLiteral("anterior"));
        RunAge(w.bDescrifrar);
        QCOMPARE(dialogs_->prompts, QStringList{prompt});
        QVERIFY(dialogs_->errors.isEmpty());
        QCOMPARE(Result(), QStringLiteral("anterior"));
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), focus);
    }

    // As a pasted text may come: CR LF line ends and blank lines around.
    void armoredTextsReadWithCrLfAndBlankLines() {
        TformMenuPrincipal& w = *window_;
        QString crlf = LightAgeText("adiós\r\nhasta luego");
        crlf.replace(u'\n', QStringLiteral("\r\n"));
        w.opAlgoritmoAge->setChecked(true);
        w.txtClave->setText(kPassphrase);
        w.mTextoCifrarDescifrar->setPlainText(QStringLiteral("\n  \n") + crlf + QStringLiteral("\n\n"));
        RunAge(w.bDescrifrar);
        QVERIFY(dialogs_->Untouched());
        QCOMPARE(Result(), QStringLiteral("adiós\nhasta luego"));
    }

    // As mail and chat leave an armored text: it decrypts, and the window
    // says nothing more.
    void mangledArmoredTextsDecryptQuietly_data() {
        QTest::addColumn<QString>("text");
        const QByteArray plain = "adiós\r\nhasta luego";
        const QByteArray key = kPassphrase.toUtf8();
        const std::string text = age::Encrypt({plain.constData(), static_cast<std::size_t>(plain.size())},
                                              {key.constData(), static_cast<std::size_t>(key.size())},
                                              age::Form::Armored, kLightWork);
        for (const auto& [what, mangled] : velvarin::test::MangledArmors(text)) {
            if (what == "joined into one line" || what == "re-wrapped at 76" || what == "quoted twice" ||
                what == "after a BOM" || what == "inside a mail") {
                QTest::newRow(what.c_str()) << QString::fromUtf8(mangled);
            }
        }
    }
    void mangledArmoredTextsDecryptQuietly() {
        QFETCH(QString, text);
        TformMenuPrincipal& w = *window_;
        w.opAlgoritmoAge->setChecked(true);  // the key field takes the whole passphrase
        w.txtClave->setText(kPassphrase);
        w.mTextoCifrarDescifrar->setPlainText(text);
        RunAge(w.bDescrifrar);
        QVERIFY(dialogs_->Untouched());
        QCOMPARE(Result(), QStringLiteral("adiós\nhasta luego"));
    }

    // A text that asks scrypt for 2 GiB: the window asks first, No the
    // default (CostlyAgeText.h: its passphrase no longer opens it).
    void aCostlyTextIsOpenedOnlyIfTheUserSaysSo() {
        TformMenuPrincipal& w = *window_;
        w.txtClave->setText(QStringLiteral("clave"));
        w.mTextoCifrarDescifrar->setPlainText(QString::fromStdString(velvarin::test::ArmoredAgeAsking(21, "clave")));
        w.mTextoResultado->setPlainText(QStringLiteral("anterior"));

        // No: nothing is derived, and nothing changes.
        QSignalSpy finished(&w, &TformMenuPrincipal::ageOperationFinished);
        dialogs_->questionAnswers = {false};
        QTest::mouseClick(w.bDescrifrar, Qt::LeftButton);
        QCOMPARE(dialogs_->questions.size(), 1);
        QCOMPARE(dialogs_->questions[0].caption, QStringLiteral("Velvarin"));
        const QString question = dialogs_->questions[0].text;
        QVERIFY2(question.startsWith(QStringLiteral("Este texto pide 2 GiB de memoria y unos ")), qPrintable(question));
        QVERIFY2(question.endsWith(QStringLiteral(" segundos para comprobar la clave. ¿Continuar?")), qPrintable(question));
        QVERIFY(!w.pbOcupado->isVisible());
        QVERIFY(w.bDescrifrar->isEnabled());
        QTest::qWait(50);
        QCOMPARE(finished.count(), 0);
        QCOMPARE(Result(), QStringLiteral("anterior"));
        QVERIFY(dialogs_->prompts.isEmpty());

        // Yes: scrypt runs (some seconds) and finds the passphrase wrong.
        dialogs_->questionAnswers = {true};
        QTest::mouseClick(w.bDescrifrar, Qt::LeftButton);
        QCOMPARE(dialogs_->questions.size(), 2);
        QVERIFY(w.pbOcupado->isVisible());
        QVERIFY(finished.wait(kScryptTimeoutMs));
        QCOMPARE(dialogs_->prompts, QStringList{kWrongPassphrase});
        QCOMPARE(Result(), QStringLiteral("anterior"));
    }

    void closingWhileScryptRunsWaitsForItQuietly() {
        TformMenuPrincipal& w = *window_;
        w.opAlgoritmoAge->setChecked(true);
        w.txtClave->setText(kPassphrase);
        w.mTextoCifrarDescifrar->setPlainText(QStringLiteral("hola"));
        QTest::mouseClick(w.bCifrar, Qt::LeftButton);
        QVERIFY(w.pbOcupado->isVisible());
        w.close();
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QVERIFY(dialogs_->Untouched());
        QVERIFY(Result().isEmpty());
    }
};

QTEST_MAIN(WindowAgeTest)
#include "WindowAgeTest.moc"
