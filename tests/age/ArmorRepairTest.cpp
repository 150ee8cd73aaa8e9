// Armored texts as mail and chat leave them: each mangled form is refused
// by the strict reader, made strict again by RepairArmor exactly as it was
// written, and decrypts; what is more than a changed layout stays refused.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "age/Age.h"
#include "age/ArmorRepair.h"
#include "age/TextKind.h"

namespace velvarin::test {
namespace {

constexpr int kLightWork = 1;

// The text's lines, without their line ends.
std::vector<std::string> LinesOf(std::string_view text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        lines.emplace_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// The lines, each after `prefix` and before `end`.
std::string Laid(const std::vector<std::string>& lines, std::string_view prefix, std::string_view end) {
    std::string text;
    for (const std::string& line : lines) text += std::string(prefix) + line + std::string(end);
    return text;
}

// The armor's Base64 re-cut into lines of `width`, between its own lines.
std::string Rewrapped(const std::vector<std::string>& lines, std::size_t width) {
    std::string base64;
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) base64 += lines[i];
    std::string text = lines.front() + "\n";
    for (std::size_t at = 0; at < base64.size(); at += width) text += base64.substr(at, width) + "\n";
    return text + lines.back() + "\n";
}

class ArmorRepair : public testing::Test {
protected:
    const std::string plain_ = RandomString(3000, 5);
    const std::string text_ = age::Encrypt(plain_, "k", age::Form::Armored, kLightWork);
    const std::vector<std::string> lines_ = LinesOf(text_);
};

TEST_F(ArmorRepair, MangledLayoutsAreMadeStrictAgainAndDecrypt) {
    const std::pair<const char*, std::string> cases[] = {
        {"joined into one line", Laid(lines_, "", "")},
        {"re-wrapped at 72", Rewrapped(lines_, 72)},
        {"re-wrapped at 76", Rewrapped(lines_, 76)},
        {"line ends turned into spaces", Laid(lines_, "", " ")},
        {"CR alone", Laid(lines_, "", "\r")},
        {"quoted once", Laid(lines_, "> ", "\n")},
        {"quoted twice", Laid(lines_, "> > ", "\n")},
        {"quoted twice, no space between", Laid(lines_, ">> ", "\r\n")},
        {"quoted, then line ends turned into spaces", Laid(lines_, "> ", " ")},
        {"after a BOM", "\xEF\xBB\xBF" + text_},
        {"inside a mail",
         "From: Ana <ana@example.org>\nSubject: el informe\n\nHola, te lo mando cifrado:\n\n" + text_ +
             "\nUn abrazo,\n-- \nAna\n"},
        {"blank lines around and between", std::string(2000, '\n') + Laid(lines_, "", "\n\n") + std::string(2000, '\n')},
    };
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
        const std::optional<std::string> repaired = age::RepairArmor(Laid(LinesOf(text), "> ", " "));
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
