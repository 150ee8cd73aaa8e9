// The messages of the read, write and memory errors, as the user reads them.
#include <gtest/gtest.h>

#include "error/Error.h"

namespace velvarin {
namespace {

TEST(Errors, MessagesAsTheUserReadsThem) {
    EXPECT_STREQ(EReadError().what(), "Stream read error");
    EXPECT_STREQ(EWriteError().what(), "Stream write error");
    EXPECT_STREQ(EFCreateError("/tmp/x/y.txt").what(), "Cannot create file /tmp/x/y.txt");
    EXPECT_STREQ(EOutOfMemory().what(), "Out of memory while expanding memory stream");
}

}  // namespace
}  // namespace velvarin
