// The dialogs as a user sees them: their settings, and the keys that close them.
#include <QAbstractButton>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMimeDatabase>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "TestFiles.h"
#include "ui/Appearance.h"
#include "ui/Dialogs.h"
#include "ui/NameOnlyFileIcons.h"
#include "ui/SaveDialog.h"

using namespace velvarin::ui;

namespace {

SaveFileRequest FirstRequest() {
    QtDialogs dialogs;
    SaveDialog dlGuardar(dialogs, nullptr);
    return {dlGuardar.Filters(), dlGuardar.SelectedFilter(), dlGuardar.DefaultSuffix(), dlGuardar.FileName()};
}

void CheckOnlyButtonIsAceptar(const QMessageBox& box) {
    QCOMPARE(box.buttons().size(), 1);
    QAbstractButton* button = box.buttons().constFirst();
    QCOMPARE(button->text(), QStringLiteral("Aceptar"));
    QCOMPARE(static_cast<QAbstractButton*>(box.defaultButton()), button);
    QCOMPARE(box.escapeButton(), button);
}

// Ends the test process with a message should it still be alive after
// `seconds`, so that a hang shows as a failure, not as a test that never ends.
class Watchdog {
public:
    Watchdog(int seconds, const char* what)
        : thread_([this, seconds, what] {
              std::unique_lock lock(mutex_);
              if (!done_.wait_for(lock, std::chrono::seconds(seconds), [this] { return finished_; })) {
                  std::fprintf(stderr, "FAIL: %s did not finish within %d s\n", what, seconds);
                  std::_Exit(1);
              }
          }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_one();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;
};

}  // namespace

class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    void saveDialogSettings() {
        const SaveFileRequest request = FirstRequest();
        QCOMPARE(request.filters,
                 (QStringList{QStringLiteral("Archivos de texto plano (*.txt)"), QStringLiteral("Todos los archivos (*)")}));
        QCOMPARE(request.selectedFilter, request.filters[0]);
        QCOMPARE(request.defaultSuffix, QStringLiteral("txt"));
        QVERIFY(request.fileName.isEmpty());

        QFileDialog dialog;
        ConfigureSaveFileDialog(dialog, request);
        QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(dialog.nameFilters(), request.filters);
        QCOMPARE(dialog.selectedNameFilter(), request.filters[0]);
        QVERIFY(dialog.defaultSuffix().isEmpty());  // appended once the dialog is closed
        QVERIFY(!dialog.testOption(QFileDialog::DontConfirmOverwrite));
        QVERIFY(!dialog.testOption(QFileDialog::ReadOnly));
    }

    // The dialog proposes the file and type chosen last; a name typed
    // without an extension gets ".txt".
    void saveDialogProposesTheLastChoice_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("with extension") << "notas.txt" << "notas.txt";
        QTest::newRow("other extension") << "notas.md" << "notas.md";
        // The suffix is appended after the dialog, which returns the name as typed.
        QTest::newRow("without extension") << "notas" << "notas";
    }
    void saveDialogProposesTheLastChoice() {
        QFETCH(QString, typed);
        QFETCH(QString, chosen);
        QTemporaryDir dir;
        SaveFileRequest request = FirstRequest();
        request.fileName = dir.filePath(typed);
        request.selectedFilter = request.filters[1];
        QFileDialog dialog;
        ConfigureSaveFileDialog(dialog, request);
        QCOMPARE(dialog.selectedNameFilter(), request.filters[1]);
        QCOMPARE(dialog.selectedFiles(), QStringList{dir.filePath(chosen)});
    }

    // The name the file is written under, and the question asked where a
    // desktop dialog did not ask about that name.
    void defaultSuffix_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("no extension") << "/d/notas" << "/d/notas.txt";
        QTest::newRow("with extension") << "/d/notas.txt" << "/d/notas.txt";
        QTest::newRow("other extension") << "/d/notas.md" << "/d/notas.md";
        QTest::newRow("dot in the folder only") << "/d.x/notas" << "/d.x/notas.txt";
        QTest::newRow("hidden file") << "/d/.notas" << "/d/.notas";
    }
    void defaultSuffix() {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QCOMPARE(WithDefaultSuffix(chosen, QStringLiteral("txt")), written);
        QCOMPARE(WithDefaultSuffix(chosen, QString()), chosen);
    }

    // A name chosen without extension whose ".txt" file exists: the user is
    // asked, and "No" brings the dialog back on that name.
    void replacingTheSuffixedFileIsAsked() {
        QTemporaryDir dir;
        QVERIFY(WriteFile(dir.filePath(QStringLiteral("notas.txt")), "antes"));
        SaveFileRequest request = FirstRequest();
        request.fileName = dir.filePath(QStringLiteral("notas"));
        QStringList seen;  // what each dialog showed, in order
        const auto answer = [&](bool yes) {
            auto* modal = QApplication::activeModalWidget();
            if (auto* file = qobject_cast<QFileDialog*>(modal)) {
                seen << QStringLiteral("dialog: ") + QFileInfo(file->selectedFiles().value(0)).fileName();
                if (seen.size() > 3) return file->reject();
                static_cast<QDialog*>(file)->accept();  // as the "Guardar" button does
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                seen << QStringLiteral("question");
                for (QAbstractButton* b : box->buttons()) {
                    if (box->buttonRole(b) == (yes ? QMessageBox::YesRole : QMessageBox::NoRole)) return b->click();
                }
            }
        };
        // Each answer is given from an event of its own: the dialog's own
        // question opens inside the call that accepts it.
        QTimer driver;
        connect(&driver, &QTimer::timeout, [&] {
            const bool yes = seen.size() >= 3;
            QTimer::singleShot(0, [&answer, yes] { answer(yes); });
        });
        driver.start(50);
        QtDialogs dialogs;
        const auto choice = dialogs.AskSaveFile(nullptr, request);
        driver.stop();
        QCOMPARE(seen, (QStringList{QStringLiteral("dialog: notas"), QStringLiteral("question"),
                                    QStringLiteral("dialog: notas.txt"), QStringLiteral("question")}));
        QVERIFY(choice);
        QCOMPARE(choice->fileName, dir.filePath(QStringLiteral("notas.txt")));
    }

    // A folder can hold files whose reading never ends; the dialog lists it
    // from the names alone, stays responsive and closes.
    void fileDialogNeverReadsTheFilesItLists() {
        QTemporaryDir dir;
        const QByteArray silentPipe = QFile::encodeName(dir.filePath(QStringLiteral("tuberia")));
        QCOMPARE(mkfifo(silentPipe.constData(), 0600), 0);  // opening it waits for a writer
        const QByteArray heldPipe = QFile::encodeName(dir.filePath(QStringLiteral("registro")));
        QCOMPARE(mkfifo(heldPipe.constData(), 0600), 0);
        const int writer = open(heldPipe.constData(), O_RDWR);  // reading it waits for data
        QVERIFY(writer >= 0);
        // Its bytes say PDF, its name nothing: only reading could tell.
        QVERIFY(WriteFile(dir.filePath(QStringLiteral("documento")), "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n"));
        QVERIFY(WriteFile(dir.filePath(QStringLiteral("notas.txt")), "hola"));

        {
            Watchdog watchdog(30, "listing and closing the file dialog");
            auto dialog = std::make_unique<QFileDialog>();
            ConfigureOpenFileDialog(*dialog, {FirstRequest().filters, dir.path()});
            dialog->setViewMode(QFileDialog::Detail);
            dialog->selectNameFilter(FirstRequest().filters[1]);
            dialog->show();
            auto* model = dialog->findChild<QFileSystemModel*>();
            QVERIFY(model);
            QCOMPARE(model->iconProvider(), static_cast<QAbstractFileIconProvider*>(FileDialogIcons()));
            // The pipes are system files, which the dialog does not list.
            const auto typeOf = [&](const char* name) {
                return model->type(model->index(dir.filePath(QLatin1String(name))));
            };
            QTRY_VERIFY_WITH_TIMEOUT(!typeOf("documento").isEmpty() && !typeOf("notas.txt").isEmpty(), 5000);
            const QMimeDatabase types;
            QCOMPARE(typeOf("documento"), types.mimeTypeForName(QStringLiteral("application/octet-stream")).comment());
            QCOMPARE(typeOf("notas.txt"), types.mimeTypeForName(QStringLiteral("text/plain")).comment());

            // The window's events still flow while the dialog shows the folder.
            QElapsedTimer clock;
            clock.start();
            bool ticked = false;
            QTimer::singleShot(0, [&] { ticked = true; });
            QTRY_VERIFY_WITH_TIMEOUT(ticked, 1000);
            QVERIFY(clock.elapsed() < 1000);
            dialog->reject();
            dialog.reset();  // waits for the thread that lists the folder
        }
        close(writer);
    }

    void informationBox() {
        QMessageBox box;
        ConfigureInformationBox(box, QStringLiteral("Debe introducir el texto a cifrar."));
        QCOMPARE(box.font(), WindowFont());
        QCOMPARE(box.windowTitle(), QStringLiteral("Información"));
        QCOMPARE(box.icon(), QMessageBox::Information);
        QCOMPARE(box.text(), QStringLiteral("Debe introducir el texto a cifrar."));
        CheckOnlyButtonIsAceptar(box);
    }

    void errorBox() {
        QMessageBox box;
        ConfigureErrorBox(box, QStringLiteral("Velvarin"), QStringLiteral("Stream read error."));
        QCOMPARE(box.font(), WindowFont());
        QCOMPARE(box.windowTitle(), QStringLiteral("Velvarin"));
        QCOMPARE(box.icon(), QMessageBox::Critical);
        QCOMPARE(box.text(), QStringLiteral("Stream read error."));
        CheckOnlyButtonIsAceptar(box);
    }

    void warningQuestion() {
        QMessageBox box;
        const QAbstractButton* yes = ConfigureWarningQuestion(box, QStringLiteral("Velvarin"), QStringLiteral("¿Seguro?"));
        QCOMPARE(box.windowTitle(), QStringLiteral("Velvarin"));
        QCOMPARE(box.icon(), QMessageBox::Warning);
        QCOMPARE(box.text(), QStringLiteral("¿Seguro?"));
        QCOMPARE(box.buttons().size(), 2);
        QCOMPARE(yes->text(), QStringLiteral("Sí"));
        QCOMPARE(box.defaultButton()->text(), QStringLiteral("No"));
        QCOMPARE(box.escapeButton(), static_cast<QAbstractButton*>(box.defaultButton()));
    }

    void keysCloseTheBoxes_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("box");
        QTest::newRow("Enter, prompt") << int(Qt::Key_Return) << "prompt";
        QTest::newRow("Escape, prompt") << int(Qt::Key_Escape) << "prompt";
        QTest::newRow("Space, prompt") << int(Qt::Key_Space) << "prompt";
        QTest::newRow("Enter, error") << int(Qt::Key_Return) << "error";
        QTest::newRow("Escape, error") << int(Qt::Key_Escape) << "error";
        QTest::newRow("Enter, question") << int(Qt::Key_Return) << "question";  // "No", the default
        QTest::newRow("Escape, question") << int(Qt::Key_Escape) << "question";
    }
    void keysCloseTheBoxes() {
        QFETCH(int, key);
        QFETCH(QString, box);
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        bool pressed = false;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box) return;
            pressed = true;
            QWidget* target = box->focusWidget() ? box->focusWidget() : box;
            QTest::keyClick(target, static_cast<Qt::Key>(key));
        });
        // Should the key not close it, the box is closed here so that the test
        // ends and fails instead of waiting for ever.
        bool stillOpen = false;
        QTimer safety;
        safety.setSingleShot(true);
        connect(&safety, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                stillOpen = true;
                box->done(0);
            }
        });
        safety.start(5000);
        QtDialogs dialogs;
        if (box == "error") {
            dialogs.ShowError(&window, QStringLiteral("Velvarin"), QStringLiteral("x."));
        } else if (box == "question") {
            QVERIFY(!dialogs.AskWarning(&window, QStringLiteral("Velvarin"), QStringLiteral("¿x?")));
        } else {
            dialogs.Inform(&window, QStringLiteral("x"));
        }
        QVERIFY(pressed);
        QVERIFY(!stillOpen);
    }
};

QTEST_MAIN(DialogsTest)
#include "DialogsTest.moc"
