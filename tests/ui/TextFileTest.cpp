// Saving a box's bytes: whole, atomic, and failures that leave the old file.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>

#include "error/Error.h"
#include "stream/Streams.h"
#include "ui/TextFile.h"

using namespace velvarin;
using namespace velvarin::ui;

namespace {

QByteArray Read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return "<missing>";
    return file.readAll();
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

std::string_view View(const QByteArray& b) { return {b.constData(), static_cast<std::size_t>(b.size())}; }

// Makes every write past `bytes` fail with EFBIG for as long as it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

}  // namespace

class TextFileTest : public QObject {
    Q_OBJECT
private slots:
    void fileHoldsExactlyTheBytes_data() {
        QTest::addColumn<QByteArray>("old");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("new file") << QByteArray() << QByteArray("l\xEDnea 1\r\nl\xEDnea 2 \x80");
        QTest::newRow("replaces a longer file") << QByteArray(5000, 'x') << QByteArray("corto");
        QTest::newRow("empty text empties the file") << QByteArray("contenido anterior") << QByteArray();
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
        if (!old.isEmpty()) Write(path, old);
        WriteTextFile(path, View(bytes));
        QCOMPARE(Read(path), bytes);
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
        Write(path, "contenido anterior");
        const QByteArray big(64 * 1024, 'A');
        try {
            const FileSizeLimit limit(4096);
            WriteTextFile(path, View(big));
            QFAIL("no failure");
        } catch (const EWriteError& e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Stream write error"));
        }
        QCOMPARE(Read(path), QByteArray("contenido anterior"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("texto.txt")});
    }
};

QTEST_GUILESS_MAIN(TextFileTest)
#include "TextFileTest.moc"
