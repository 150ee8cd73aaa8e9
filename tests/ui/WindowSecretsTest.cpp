// The key stays secret in the window: it never reaches the screen's other
// texts, the clipboard, a saved file, the program's output or a settings
// file, and the program's memory cannot be read through a core dump or by
// another process of the same user.
#include <QApplication>
#include <QClipboard>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "TestFiles.h"
#include "FakeDialogs.h"
#include "ProcessWatch.h"
#include "ui/SaveDialog.h"
#include "ui/TformMenuPrincipal.h"

using namespace velvarin::ui;

namespace {

// Distinctive, so that no other text holds it by chance; its "ñ" is one
// byte in the Windows-1252 form that is encrypted with.
const QString kKey = QStringLiteral("Qz7-clave-ñandú-distintiva-9Kx");
// Its two ends, the same in every form: a leak of the whole key, or of a part
// cut at either end, holds at least one.
const QByteArray kKeyEnds[] = {QByteArrayLiteral("Qz7-clave-"), QByteArrayLiteral("distintiva-9Kx")};

// Where the test sends the program's standard output and error, and the
// home and settings folders it gives it, so that all can be searched.
QTemporaryDir* g_home = nullptr;
QString g_outputPath;

bool HoldsTheKey(const QByteArray& bytes) {
    for (const QByteArray& end : kKeyEnds)
        if (bytes.contains(end)) return true;
    return false;
}

}  // namespace

class WindowSecretsTest : public QObject {
    Q_OBJECT
private slots:
    void keyNeverLeavesTheKeyField() {
        FakeDialogs dialogs;
        TformMenuPrincipal window(dialogs);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTemporaryDir files;
        QApplication::clipboard()->setText(QStringLiteral("antes"));

        // What the key field itself offers: nothing to copy.
        window.txtClave->setText(kKey);
        window.txtClave->selectAll();
        window.txtClave->copy();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("antes"));

        // Every command, the failing ones too.
        window.mTextoCifrarDescifrar->setPlainText(QStringLiteral("Un texto secreto."));
        window.bCifrar->click();
        const QString encrypted = window.mTextoResultado->toPlainText();
        window.mTextoCifrarDescifrar->setPlainText(encrypted);
        window.bDescrifrar->click();
        window.mTextoCifrarDescifrar->setPlainText(QStringLiteral("esto no es Base64"));
        window.bDescrifrar->click();
        window.mTextoCifrarDescifrar->setPlainText(QStringLiteral("ZAAAAA=="));  // a forged length header
        window.bDescrifrar->click();
        window.bCopiarTextoCifrar->click();
        const QByteArray copiedInput = QApplication::clipboard()->text().toUtf8();
        window.bCopiarTextoCifrado->click();
        const QByteArray copiedResult = QApplication::clipboard()->text().toUtf8();
        dialogs.saveAnswers << SaveFileChoice{files.filePath(QStringLiteral("entrada.txt")), {}}
                            << SaveFileChoice{files.filePath(QStringLiteral("resultado.txt")), {}};
        window.bGuardarTextoCD->click();
        window.bGuardarTextoResultado->click();
        QCOMPARE(dialogs.errors.size(), 1);     // the text that is not Base64
        QCOMPARE(dialogs.questions.size(), 1);  // the forged length header

        QVERIFY(!HoldsTheKey(copiedInput));
        QVERIFY(!HoldsTheKey(copiedResult));
        for (const auto& box : dialogs.errors) QVERIFY2(!HoldsTheKey(box.text.toUtf8()), qPrintable(box.text));
        for (const QString& prompt : dialogs.prompts) QVERIFY2(!HoldsTheKey(prompt.toUtf8()), qPrintable(prompt));
        for (const auto& question : dialogs.questions) QVERIFY(!HoldsTheKey(question.text.toUtf8()));
        QVERIFY(!HoldsTheKey(window.mTextoResultado->toPlainText().toUtf8()));
        QVERIFY(!HoldsTheKey(ReadFile(files.filePath(QStringLiteral("entrada.txt")))));
        QVERIFY(!HoldsTheKey(ReadFile(files.filePath(QStringLiteral("resultado.txt")))));

        // Nothing written anywhere else: not to the output, nor a settings
        // or cache file in the home folder.
        std::fflush(nullptr);
        QVERIFY(!HoldsTheKey(ReadFile(g_outputPath)));
        QDirIterator home(g_home->path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (home.hasNext()) {
            const QString path = home.next();
            if (path == g_outputPath) continue;
            QVERIFY2(!HoldsTheKey(ReadFile(path)), qPrintable(path));
        }
    }

    void programIsNotDumpable() {
        // A process that is not dumpable has the files under /proc/<pid>
        // owned by root, so that no other process of its user can read its
        // memory. To see that, the program must run as another user than
        // root: as nobody when the tests run as root.
        std::vector<std::string> argv = velvarin::test::AsAnotherUserThanRoot({VELVARIN_APP_PATH});
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        std::string path = "PATH=/usr/bin:/bin", platform = "QT_QPA_PLATFORM=offscreen",
                    home = "HOME=" + g_home->path().toStdString();
        char* environment[] = {path.data(), platform.data(), home.data(), nullptr};
        const pid_t pid = fork();
        QVERIFY(pid >= 0);
        if (pid == 0) {
            const int null = open("/dev/null", O_RDWR);
            dup2(null, STDIN_FILENO);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            execve(args[0], args.data(), environment);
            _exit(127);
        }
        // Its window up, the program waits for events.
        const bool waiting = velvarin::test::WaitUntilAsleep(pid, "velvarin");
        const bool ownedByRoot = velvarin::test::ProcFilesOwnedByRoot(pid);
        const std::string uids = velvarin::test::StatusField(pid, "Uid");
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);

        QVERIFY2(waiting, "the program did not come to wait for events");
        QVERIFY2(std::stoul(uids) != 0, uids.c_str());
        QVERIFY2(ownedByRoot, "the program is dumpable");
    }
};

int main(int argc, char** argv) {
    // A home and settings folders of the test's own, and the output in a
    // file, set before Qt starts.
    QTemporaryDir home;
    g_home = &home;
    const QByteArray path = QFile::encodeName(home.path());
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"}) {
        setenv(name, path.constData(), 1);
    }
    g_outputPath = home.filePath(QStringLiteral("salida-del-programa.txt"));
    const int output = open(QFile::encodeName(g_outputPath).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int savedError = dup(STDERR_FILENO);
    const std::string where = "(the output of this run goes to " + g_outputPath.toStdString() + ")\n";
    ::write(savedError, where.data(), where.size());
    dup2(output, STDOUT_FILENO);
    dup2(output, STDERR_FILENO);

    QApplication app(argc, argv);
    WindowSecretsTest test;
    const int failures = QTest::qExec(&test, argc, argv);

    // The test's own report went to the file too: show it.
    std::fflush(nullptr);
    dup2(savedError, STDERR_FILENO);
    const QByteArray report = ReadFile(g_outputPath);
    ::write(STDERR_FILENO, report.constData(), static_cast<std::size_t>(report.size()));
    return failures;
}

#include "WindowSecretsTest.moc"
