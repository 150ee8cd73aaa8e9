// Texts between the boxes (Unicode) and the operations (Windows-1252, CR LF).
#include <QTest>

#include "TestFiles.h"
#include "charset/Windows1252.h"
#include "error/Error.h"
#include "ui/BoxText.h"
#include "ui/HeldText.h"

using namespace velvarin;
using namespace velvarin::ui;

class BoxTextTest : public QObject {
    Q_OBJECT
private slots:
    // Lone LF, U+2028 and U+2029 become CR LF, while an existing CR LF stays as one pair. Latin-1
    // characters keep their own byte value. The five bytes Windows-1252 leaves undefined come from
    // the C1 code points of the same value.
    void boxTextBecomesWindows1252WithCrLf_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii") << QStringLiteral("Hola, mundo 123") << QByteArray("Hola, mundo 123");
        QTest::newRow("lone LF") << QStringLiteral("a\nb\n") << QByteArray("a\r\nb\r\n");
        QTest::newRow("CR LF stays") << QStringLiteral("a\r\nb") << QByteArray("a\r\nb");
        QTest::newRow("paragraph separator") << QStringLiteral("a\u2029b") << QByteArray("a\r\nb");
        QTest::newRow("line separator") << QStringLiteral("a\u2028b") << QByteArray("a\r\nb");
        QTest::newRow("only a line break") << QStringLiteral("\n") << QByteArray("\r\n");
        QTest::newRow("tab") << QStringLiteral("a\tb") << QByteArray("a\tb");
        QTest::newRow("latin-1") << QStringLiteral("ñáÿ¿") << QByteArray("\xF1\xE1\xFF\xBF");
        QTest::newRow("no-break space") << QStringLiteral("a\u00A0b") << QByteArray("a\xA0" "b");
        QTest::newRow("0x80..0x9F") << QStringLiteral("€ŠŽšžŸ“”–—…")
                                    << QByteArray("\x80\x8A\x8E\x9A\x9E\x9F\x93\x94\x96\x97\x85");
        QTest::newRow("undefined bytes as C1") << QStringLiteral("\u0081\u008D\u008F\u0090\u009D")
                                               << QByteArray("\x81\x8D\x8F\x90\x9D");
    }
    void boxTextBecomesWindows1252WithCrLf() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(Bytes(BoxTextToBytes(text)), bytes);
    }

    // The position counts code points from 1. A line break counts as one, so U+1F600 after "x" is
    // at 2 despite taking two UTF-16 units. A lone surrogate is reported as its own value. U+0080
    // cannot be written because byte 0x80 already means the euro sign.
    void characterOutsideWindows1252IsNamed_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<uint>("codePoint");
        QTest::addColumn<qulonglong>("position");
        QTest::newRow("o with double acute") << QStringLiteral("ab\u0151") << 0x151u << 3ull;
        QTest::newRow("after a line break") << QStringLiteral("a\n\u0151") << 0x151u << 3ull;
        QTest::newRow("outside the BMP") << QStringLiteral("x\U0001F600") << 0x1F600u << 2ull;
        QTest::newRow("lone surrogate") << QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b") << 0xD800u << 2ull;
        QTest::newRow("U+0080, whose byte is the euro") << QStringLiteral("\u0080") << 0x80u << 1ull;
    }
    void characterOutsideWindows1252IsNamed() {
        QFETCH(QString, text);
        QFETCH(uint, codePoint);
        QFETCH(qulonglong, position);
        // Any other exception type is not caught here and propagates out of the test function.
        try {
            BoxTextToBytes(text);
            QFAIL("no failure");
        } catch (const EUnrepresentableCharacter& e) {
            QCOMPARE(static_cast<uint>(e.codePoint), codePoint);
            QCOMPARE(static_cast<qulonglong>(e.position), position);
        }
    }

    // Only CR LF pairs become LF, and lone CR and LF characters are kept. The text ends at the
    // first zero byte, so a leading zero byte gives an empty text.
    void bytesBecomeBoxText_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("CR LF is a line break") << QByteArray("a\r\nb\r\n") << QStringLiteral("a\nb\n");
        QTest::newRow("lone CR and LF stay") << QByteArray("a\rb\nc") << QStringLiteral("a\rb\nc");
        QTest::newRow("cut at the first zero byte") << QByteArray("ab\0cd\0e", 7) << QStringLiteral("ab");
        QTest::newRow("zero byte first") << QByteArray("\0abc", 4) << QString();
        QTest::newRow("windows-1252") << QByteArray("\x80\x81\xA0\xF1\xFF") << QStringLiteral("€\u0081\u00A0ñÿ");
    }
    void bytesBecomeBoxText() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(BytesToBoxText(View(bytes)), text);
    }

    void everyByteButZeroSurvivesTheRoundTrip() {
        QByteArray bytes;
        // Zero is left out because it cuts the text short. Lone CR and LF are left out because a
        // lone LF comes back as CR LF, so the only line breaks included are CR LF pairs.
        for (int b = 1; b < 256; ++b) {
            if (b != '\r' && b != '\n') bytes += static_cast<char>(b);
        }
        bytes += "\r\nend\r\n";
        QCOMPARE(Bytes(BoxTextToBytes(BytesToBoxText(View(bytes)))), bytes);
    }

    // A text held as bytes gives the operation what its characters would:
    // the bytes themselves where every line ends in CR LF, else a copy with
    // each line break made CR LF.
    void heldBytesForTheOperation_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("forOperation");
        QTest::addColumn<bool>("asHeld");
        // asHeld means the result points into the held bytes themselves. In the third and fourth
        // rows, "\r\r\n" is one break and a trailing lone CR also becomes CR LF, so a copy is made
        // in scratch. A zero byte still gives a prefix view of the held bytes.
        QTest::newRow("CR LF") << QByteArray("a\r\n\x80\r\n") << QByteArray("a\r\n\x80\r\n") << true;
        QTest::newRow("no line break") << QByteArray("abc") << QByteArray("abc") << true;
        QTest::newRow("LF") << QByteArray("a\nb\n") << QByteArray("a\r\nb\r\n") << false;
        QTest::newRow("lone CR, CR before CR LF") << QByteArray("a\rb\r\r\nc\r") << QByteArray("a\r\nb\r\nc\r\n")
                                                  << false;
        QTest::newRow("cut at a zero byte") << QByteArray("ab\r\n\0c\nd", 8) << QByteArray("ab\r\n") << true;
    }
    void heldBytesForTheOperation() {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, forOperation);
        QFETCH(bool, asHeld);
        const HeldText held = HeldText::FromWindows1252(std::string(View(bytes)));
        // Receives the converted copy when one is needed. `given` may point into it, so it has to
        // outlive `given`.
        SecretBytes scratch;
        const std::string_view given = held.ForOperation(scratch);
        QCOMPARE(Bytes(given), forOperation);
        QCOMPARE(given.data() == held.Windows1252().data(), asHeld);
        // What the characters would give, and what they are.
        const QString characters = held.ToCharacters();
        QCOMPARE(Bytes(BoxTextToBytes(characters)), forOperation);
        QVERIFY(!characters.contains(u'\r'));
        SecretBytes converted;
        QCOMPARE(Bytes(HeldText(characters).ForOperation(converted)), forOperation);
        QCOMPARE(held.Utf8(), HeldText(characters).Utf8());
    }

    void placeOfCharacter_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qulonglong>("position");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("index");
        QTest::newRow("first") << QStringLiteral("abc") << 1ull << 1 << 1 << 0;
        QTest::newRow("same line") << QStringLiteral("abc") << 3ull << 1 << 3 << 2;
        QTest::newRow("start of second line") << QStringLiteral("ab\ncd") << 4ull << 2 << 1 << 3;
        QTest::newRow("second line") << QStringLiteral("ab\ncd") << 5ull << 2 << 2 << 4;
        QTest::newRow("paragraph separator") << QStringLiteral("a\u2029b") << 3ull << 2 << 1 << 2;
        QTest::newRow("CR LF is one break") << QStringLiteral("a\r\nb") << 4ull << 2 << 1 << 3;
        QTest::newRow("after a surrogate pair") << QStringLiteral("\U0001F600x") << 2ull << 1 << 2 << 2;
    }
    void placeOfCharacter() {
        QFETCH(QString, text);
        QFETCH(qulonglong, position);
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(int, index);
        const TextPlace place = PlaceOfCharacter(text, position);
        QCOMPARE(place.line, line);
        QCOMPARE(place.column, column);
        QCOMPARE(place.index, index);
    }
};

// Runs with a QCoreApplication only, since these conversions need no widgets.
QTEST_GUILESS_MAIN(BoxTextTest)
#include "BoxTextTest.moc"
