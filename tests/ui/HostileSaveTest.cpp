// The window's save where the file system says no: a folder that may not be
// written, a full device, a file system too small for the text. Each ends in
// the error box; the old file keeps its content, no temporary file is left
// behind, and the save dialog keeps the name just chosen.
//
// Root passes every permission check and may replace device files, so these
// cases build their own small file systems in a mount namespace private to
// this test program, and never touch the real /dev.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "TestFiles.h"
#include "WindowFixture.h"
#include "ui/SaveDialog.h"
#include "ui/TformMenuPrincipal.h"

using namespace velvarin::ui;

namespace {

const QByteArray kOld = "contenido anterior\r\n";

bool Mount(const QString& where, const char* options) {
    return mount("tmpfs", QFile::encodeName(where).constData(), "tmpfs", 0, options) == 0;
}

}  // namespace

class HostileSaveTest : public WindowFixture {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString disk_;  // where this case's file system is mounted, if any
    bool privateMounts_ = false;

    // Saves the input box, holding `text`, to `path` and returns what the
    // error box showed: "caption: text", or nothing.
    QString Save(const QString& path, const QString& text) {
        window_->mTextoCifrarDescifrar->setPlainText(text);
        dialogs_->saveAnswers << SaveFileChoice{path, window_->dlGuardar->Filters()[0]};
        window_->bGuardarTextoCD->click();
        QStringList shown;
        for (const auto& box : dialogs_->errors) shown << box.caption + QStringLiteral(": ") + box.text;
        return shown.join(u'\n');
    }

    QStringList Names(const QString& folder) const {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

private slots:
    void initTestCase() {
        // A mount namespace of our own: what we mount is seen by no one else
        // and goes away with this program.
        privateMounts_ = unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    }

    void init() {
        OpenWindow();
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        disk_ = dir_->filePath(QStringLiteral("disco"));
        QVERIFY(QDir().mkpath(disk_));
    }

    void cleanup() {
        CloseWindow();
        umount2(QFile::encodeName(disk_).constData(), MNT_DETACH);  // nothing when not mounted
        chmod(QFile::encodeName(disk_).constData(), 0700);
        dir_.reset();
    }

    void folderThatMayNotBeWritten() {
        const QString path = disk_ + QStringLiteral("/texto.txt");
        if (geteuid() == 0) {
            // Read-only: the one thing root cannot write through.
            if (!privateMounts_ || !Mount(disk_, "size=1m")) QSKIP("no private mounts here");
            QVERIFY(WriteFile(path, kOld));
            QCOMPARE(mount(nullptr, QFile::encodeName(disk_).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
        } else {
            QVERIFY(WriteFile(path, kOld));
            QCOMPARE(chmod(QFile::encodeName(disk_).constData(), 0555), 0);
        }
        QCOMPARE(Save(path, QStringLiteral("nuevo")), QStringLiteral("Velvarin: Cannot create file %1.").arg(path));
        QCOMPARE(ReadFile(path), kOld);
        QCOMPARE(Names(disk_), QStringList{QStringLiteral("texto.txt")});
        QCOMPARE(window_->dlGuardar->FileName(), path);
    }

    void fileSystemTooSmallForTheText() {
        if (!privateMounts_ || !Mount(disk_, "size=64k")) QSKIP("no private mounts here");
        const QString path = disk_ + QStringLiteral("/texto.txt");
        QVERIFY(WriteFile(path, kOld));
        QCOMPARE(Save(path, QString(200000, u'x')), QStringLiteral("Velvarin: Stream write error."));
        QCOMPARE(ReadFile(path), kOld);
        QCOMPARE(Names(disk_), QStringList{QStringLiteral("texto.txt")});
        QCOMPARE(window_->dlGuardar->FileName(), path);
    }

    void fullDevice() {
        // A device like /dev/full, made in a file system of our own: writes
        // to it fail with "no space left". The save must report that and
        // leave the device in place, not put a file of that name there.
        if (!privateMounts_ || !Mount(disk_, "size=1m")) QSKIP("no private mounts here");
        const QString path = disk_ + QStringLiteral("/lleno");
        if (mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 7)) != 0) {
            QSKIP("cannot make a device file here");
        }
        // Today the save puts a new file in the device's place and reports
        // success (QSaveFile writes a file beside it and renames it over).
        QEXPECT_FAIL("", "a device is replaced by a file of its name", Abort);
        QCOMPARE(Save(path, QStringLiteral("hola")), QStringLiteral("Velvarin: Stream write error."));
        struct stat info {};
        QCOMPARE(stat(QFile::encodeName(path).constData(), &info), 0);
        QVERIFY2(S_ISCHR(info.st_mode), "the device was replaced by a file");
        QCOMPARE(Names(disk_), QStringList{QStringLiteral("lleno")});
    }
};

QTEST_MAIN(HostileSaveTest)
#include "HostileSaveTest.moc"
