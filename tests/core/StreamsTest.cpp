// The in-memory streams the text operations stand on.
#include <gtest/gtest.h>

#include "error/Error.h"
#include "stream/Streams.h"

namespace velvarin {
namespace {

TEST(Streams, ExactReadFailsWithTheReadErrorWhenShort) {
    TMemoryStream m;
    m.WriteExact("abc", 3);
    m.SetPosition(0);
    char buffer[4];
    try {
        // Three bytes are held and four are asked for, so ReadExact must throw rather than return
        // a short read.
        m.ReadExact(buffer, 4);
        FAIL();
    } catch (const EReadError& e) {
        EXPECT_STREQ(e.what(), "Stream read error");
    }
}

TEST(Streams, MemoryStreamReadsWritesAndResizes) {
    TMemoryStream m;
    m.WriteExact("hola", 4);
    EXPECT_EQ(m.Size(), 4u);
    m.SetPosition(2);
    // Writing at position 2 overwrites the last two bytes and extends the stream by one: "hola"
    // becomes "hoLA!", size 5.
    m.WriteExact("LA!", 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.Memory()), m.Size()), "hoLA!");
    m.SetPosition(0);
    char buffer[8];
    // Read returns what it got, 5 of the 8 bytes asked for, then 0 at the end.
    EXPECT_EQ(m.Read(buffer, 8), 5u);
    EXPECT_EQ(m.Read(buffer, 8), 0u);
    // Cutting the size below the position pulls the position back to the new size.
    m.SetSize(2);
    EXPECT_EQ(m.Position(), 2u);
}

TEST(Streams, StringStreamSetSizeCutsAndEmpties) {
    TStringStream s("abcdef");
    s.SetSize(3);
    EXPECT_EQ(s.DataString(), "abc");
    // A negative size empties the stream rather than failing.
    s.SetSize(-5);
    EXPECT_EQ(s.DataString(), "");
    // A write after emptying the stream lands at its start.
    s.WriteExact("xy", 2);
    EXPECT_EQ(s.DataString(), "xy");
}

TEST(Streams, MessagesAsTheUserReadsThem) {
    EXPECT_STREQ(EWriteError().what(), "Stream write error");
    EXPECT_STREQ(EFCreateError("/tmp/x/y.txt").what(), "Cannot create file /tmp/x/y.txt");
    EXPECT_STREQ(EOutOfMemory().what(), "Out of memory while expanding memory stream");
}

}  // namespace
}  // namespace velvarin
