// Saving a box's bytes: whole, atomic, and failures that leave the old file.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "TestFiles.h"
#include "error/Error.h"
#include "ui/TextFile.h"

using namespace velvarin;
using namespace velvarin::ui;

// Tests WriteTextFile. Each data row may seed an old file, then writes bytes and checks that the
// file holds exactly those bytes and that no other file is left beside it. The failure cases check
// the exception type and message. A missing folder, or a path that is a folder, throws
// EFCreateError naming the native path. A write cut short by FileSizeLimit throws EWriteError and
// leaves the old content. Each test works in its own QTemporaryDir.
class TextFileTest : public QObject {
    Q_OBJECT
private slots:
    void fileHoldsExactlyTheBytes_data() {
        QTest::addColumn<QByteArray>("old");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("new file") << QByteArray() << QByteArray("l\xEDnea 1\r\nl\xEDnea 2 \x80");
        QTest::newRow("replaces a longer file") << QByteArray(5000, 'x') << QByteArray("corto");
        QTest::newRow("empty text empties the file") << QByteArray("contenido anterior") << QByteArray();
        // All 256 byte values, zero and non-UTF-8 bytes included, must pass through undecoded and
        // uncut.
        QTest::newRow("every byte value") << QByteArray("x") << [] {
            QByteArray all;
            for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
            return all;
        }();
    }
    void fileHoldsExactlyTheBytes() {
        QFETCH(QByteArray, old);
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("texto.txt"));
        // An empty `old` means no file exists before the write.
        if (!old.isEmpty()) QVERIFY(WriteFile(path, old));
        WriteTextFile(path, View(bytes));
        QCOMPARE(ReadFile(path), bytes);
        // Lists only non-hidden files, so a visible leftover temporary file would fail here.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("texto.txt")});
    }

    void fileThatCannotBeCreatedIsNamed_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing folder") << QStringLiteral("no-existe/texto.txt");
        QTest::newRow("a folder") << QStringLiteral("carpeta");
    }
    void fileThatCannotBeCreatedIsNamed() {
        QFETCH(QString, name);
        QTemporaryDir dir;
        // Made in every row so that "a folder" names an existing directory; QDir::Files leaves it
        // out of the count at the end.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("carpeta")));
        const QString path = dir.filePath(name);
        try {
            WriteTextFile(path, "texto");
            QFAIL("no failure");
        } catch (const EFCreateError& e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Cannot create file ") + QDir::toNativeSeparators(path));
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }

    void failedWriteKeepsTheOldContent() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("texto.txt"));
        QVERIFY(WriteFile(path, "contenido anterior"));
        const QByteArray big(64 * 1024, 'A');
        try {
            // Scoped inside try, so the limit is restored before the checks run. The 64 KiB write
            // passes the 4096-byte cap, and SIGXFSZ is ignored so the process survives.
            const FileSizeLimit limit(4096);
            WriteTextFile(path, View(big));
            QFAIL("no failure");
        } catch (const EWriteError& e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Stream write error"));
        }
        QCOMPARE(ReadFile(path), QByteArray("contenido anterior"));
        // Hidden is added so a hidden temporary file left by the failed write would also show.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("texto.txt")});
    }
};

QTEST_GUILESS_MAIN(TextFileTest)
#include "TextFileTest.moc"
