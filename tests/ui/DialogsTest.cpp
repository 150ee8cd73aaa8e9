// The dialogs as a user sees them: their settings, and the keys that close them.
#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "ui/Dialogs.h"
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
        QCOMPARE(dialog.defaultSuffix(), QStringLiteral("txt"));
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
        QTest::newRow("without extension") << "notas" << "notas.txt";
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

    void informationBox() {
        QMessageBox box;
        ConfigureInformationBox(box, QStringLiteral("Debe introducir el texto a cifrar."));
        QCOMPARE(box.windowTitle(), QStringLiteral("Información"));
        QCOMPARE(box.icon(), QMessageBox::Information);
        QCOMPARE(box.text(), QStringLiteral("Debe introducir el texto a cifrar."));
        CheckOnlyButtonIsAceptar(box);
    }

    void errorBox() {
        QMessageBox box;
        ConfigureErrorBox(box, QStringLiteral("Velvarin"), QStringLiteral("Stream read error."));
        QCOMPARE(box.windowTitle(), QStringLiteral("Velvarin"));
        QCOMPARE(box.icon(), QMessageBox::Critical);
        QCOMPARE(box.text(), QStringLiteral("Stream read error."));
        CheckOnlyButtonIsAceptar(box);
    }

    void keysCloseTheBoxes_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("error");
        QTest::newRow("Enter, prompt") << int(Qt::Key_Return) << false;
        QTest::newRow("Escape, prompt") << int(Qt::Key_Escape) << false;
        QTest::newRow("Space, prompt") << int(Qt::Key_Space) << false;
        QTest::newRow("Enter, error") << int(Qt::Key_Return) << true;
        QTest::newRow("Escape, error") << int(Qt::Key_Escape) << true;
    }
    void keysCloseTheBoxes() {
        QFETCH(int, key);
        QFETCH(bool, error);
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
        if (error) {
            dialogs.ShowError(&window, QStringLiteral("Velvarin"), QStringLiteral("x."));
        } else {
            dialogs.Inform(&window, QStringLiteral("x"));
        }
        QVERIFY(pressed);
        QVERIFY(!stillOpen);
    }
};

QTEST_MAIN(DialogsTest)
#include "DialogsTest.moc"
