// Armored texts as mail and chat leave them: each mangled form is refused
// by the strict reader, made strict again by RepairArmor exactly as it was
// written, and decrypts; what is more than a changed layout stays refused.
#include <gtest/gtest.h>

#include "MangledArmor.h"
#include "TestSupport.h"
#include "age/Age.h"
#include "age/ArmorRepair.h"
#include "age/TextKind.h"

namespace velvarin::test {
namespace {

constexpr int kLightWork = 1;

class ArmorRepair : public testing::Test {
protected:
    const std::string plain_ = RandomString(3000, 5);
    const std::string text_ = age::Encrypt(plain_, "k", age::Form::Armored, kLightWork);
    const std::vector<std::string> lines_ = ArmorLines(text_);
};

TEST_F(ArmorRepair, MangledLayoutsAreMadeStrictAgainAndDecrypt) {
    const auto cases = MangledArmors(text_);
    for (const auto& [what, mangled] : cases) {
        SCOPED_TRACE(what);
        EXPECT_THROW(age::Decrypt(mangled, "k"), age::EArmor);
        EXPECT_TRUE(age::HoldsArmor(mangled));
        const std::optional<std::string> repaired = age::RepairArmor(mangled);
        ASSERT_TRUE(repaired.has_value());
        EXPECT_EQ(*repaired, text_);
        EXPECT_EQ(age::Decrypt(*repaired, "k"), plain_);
    }
}

TEST_F(ArmorRepair, WhatIsMoreThanALayoutStaysRefused) {
    const std::size_t body = text_.find('\n') + 1;
    std::string cut = text_, changed = text_, foreign = text_, midLineQuote = text_;
    cut.erase(body + 200, 20);
    changed[text_.size() - 100] = changed[text_.size() - 100] == 'A' ? 'B' : 'A';  // in the last chunk
    foreign.insert(body + 100, "*");
    midLineQuote.insert(body + 30, "> ");
    const std::string withoutEnd = text_.substr(0, text_.rfind("-----END"));
    const std::string endFirst = lines_.back() + "\n" + withoutEnd;
    const std::pair<const char*, std::string> refusedUnread[] = {
        {"two armors", text_ + "\n" + text_},
        {"a begin line without an end line", withoutEnd},
        {"the end line before the begin line", endFirst},
        {"a character neither Base64 nor white space", foreign},
        {"a no-break space", text_.substr(0, body + 64) + "\xC2\xA0" + text_.substr(body + 64)},
        {"a quote mark inside a line", midLineQuote},
        {"nothing between the lines", lines_.front() + "\n" + lines_.back() + "\n"},
        {"no armor", "QUJD\r\n"},
    };
    for (const auto& [what, text] : refusedUnread) EXPECT_EQ(age::RepairArmor(text), std::nullopt) << what;

    // Laid out again, but caught by the armor's rules or the authentication.
    for (const std::string& text : {cut, changed}) {
        const std::optional<std::string> repaired = age::RepairArmor(Laid(ArmorLines(text), "> ", " "));
        ASSERT_TRUE(repaired.has_value());
        EXPECT_THROW(age::Decrypt(*repaired, "k"), age::EAge);
    }
}

TEST_F(ArmorRepair, HoldsArmorSeesABeginLineWithItsEndLineAnywhereWholeOrInPieces) {
    const std::pair<std::string, bool> cases[] = {
        {text_, true},
        {"\xEF\xBB\xBF" + text_, true},
        {"texto antes\n" + text_ + "y después", true},
        {Laid(lines_, "", ""), true},
        {lines_.front() + "\n", false},
        {lines_.back() + "\n" + lines_.front() + "\n", false},
        {"QUJD\r\n", false},
        {"", false},
        {lines_.front() + "END AGE ENCRYPTED FILE-----\n", false},  // the end line would borrow the begin line's dashes
    };
    for (const auto& [text, holds] : cases) {
        EXPECT_EQ(age::HoldsArmor(text), holds) << text.substr(0, 80);
        // The same for a text read in pieces, the lines cut anywhere.
        for (const std::size_t piece : {1, 2, 7, 33, 34, 1000}) {
            age::ArmorWatch watch;
            for (std::size_t at = 0; at < text.size(); at += piece) watch.See(std::string_view(text).substr(at, piece));
            EXPECT_EQ(watch.Holds(), holds) << "pieces of " << piece << ": " << text.substr(0, 80);
        }
    }
}

}  // namespace
}  // namespace velvarin::test
