// New passphrases keep the rules of their kind, never repeat, and draw on
// the whole alphabet or word list; the uniform draw they rest on stays in
// range and reaches every value.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "keys/Passphrase.h"
#include "keys/Random.h"
#include "keys/WordList.h"

namespace velvarin::keys {
namespace {

constexpr int kDraws = 2000;

std::vector<std::string_view> Split(std::string_view text) {
    std::vector<std::string_view> parts;
    for (std::size_t end; (end = text.find(kPassphraseSeparator)) != std::string_view::npos;) {
        parts.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    parts.push_back(text);
    return parts;
}

TEST(Passphrase, VelvarinKindKeepsItsRules) {
    EXPECT_GE(PassphraseBits(Format::Velvarin), 128);
    for (const char lookAlike : std::string_view("0Oo1Il"))
        EXPECT_EQ(kVelvarinAlphabet.find(lookAlike), std::string_view::npos) << lookAlike;
    EXPECT_EQ(std::set<char>(kVelvarinAlphabet.begin(), kVelvarinAlphabet.end()).size(), kVelvarinAlphabet.size());

    std::set<std::string> drawn;
    std::set<char> used;
    for (int i = 0; i < kDraws; ++i) {
        const SecretBytes passphrase = GeneratePassphrase(Format::Velvarin);
        const std::string_view text = passphrase.View();
        EXPECT_LE(text.size(), kVelvarinKeyCharacters);
        const auto groups = Split(text);
        ASSERT_EQ(groups.size(), kVelvarinGroups) << text;
        for (const std::string_view group : groups) {
            ASSERT_EQ(group.size(), kVelvarinGroupLength) << text;
            for (const char c : group) ASSERT_NE(kVelvarinAlphabet.find(c), std::string_view::npos) << text;
            used.insert(group.begin(), group.end());
        }
        EXPECT_TRUE(drawn.insert(std::string(text)).second) << "repetida: " << text;
    }
    EXPECT_EQ(used.size(), kVelvarinAlphabet.size());  // the whole alphabet, ends included
}

TEST(Passphrase, AgeKindKeepsItsRules) {
    const auto list = SpanishWords();
    const std::set<std::string_view> words(list.begin(), list.end());
    EXPECT_GE(PassphraseBits(Format::Age), kAgeLeastBits);
    EXPECT_LT((AgePassphraseWords() - 1) * std::log2(list.size()), kAgeLeastBits);  // no word more than needed

    std::set<std::string> drawn;
    for (int i = 0; i < kDraws; ++i) {
        const SecretBytes passphrase = GeneratePassphrase(Format::Age);
        const auto parts = Split(passphrase.View());
        ASSERT_EQ(parts.size(), AgePassphraseWords()) << passphrase.View();
        for (const std::string_view word : parts) ASSERT_TRUE(words.contains(word)) << passphrase.View();
        EXPECT_TRUE(drawn.insert(std::string(passphrase.View())).second) << "repetida: " << passphrase.View();
    }
}

TEST(Passphrase, GeneratedFormGivesItsBits) {
    const double wordBits = std::log2(SpanishWords().size());
    const double characterBits = std::log2(kVelvarinAlphabet.size());
    const struct {
        std::string_view key;
        double bits;  // 0: not of a generated form
    } cases[] = {
        {"casa", wordBits},       // a group of the alphabet too, worth more
        {"lago", wordBits},
        {"casa-perro-verde", 3 * wordBits},
        {"7Kq4-Xm9p-2bzT-eR8w-Hn3c-vF6j", 24 * characterBits},
        {"7Kq4", 4 * characterBits},
        {"", 0},
        {"Casa-perro", 0},        // upper case is not in the list
        {"casa--perro", 0},       // an empty part
        {"casa-perro-", 0},
        {"casa perro", 0},
        {"canción", 0},
        {"7Kq4-Xm9", 0},          // a short group
        {"7Kq0-Xm9p", 0},         // a look-alike
    };
    for (const auto& c : cases) {
        const std::optional<double> bits = GeneratedFormBits(c.key);
        if (c.bits == 0) {
            EXPECT_FALSE(bits) << c.key;
        } else {
            ASSERT_TRUE(bits) << c.key;
            EXPECT_DOUBLE_EQ(*bits, c.bits) << c.key;
        }
    }
}

TEST(UniformBelow, StaysBelowAndReachesEveryValue) {
    // The large bounds are where a careless rejection rule goes wrong: just
    // past half of 2^32 nearly half the draws are thrown away.
    for (const std::uint32_t bound : {1u, 2u, 3u, 7u, 56u, 0x80000001u, 0xFFFFFFFFu}) {
        std::set<std::uint32_t> seen;
        for (int i = 0; i < 1000; ++i) {
            const std::uint32_t n = UniformBelow(bound);
            ASSERT_LT(n, bound);
            seen.insert(n);
        }
        if (bound <= 56) {
            EXPECT_EQ(seen.size(), bound) << bound;
        }
    }
}

}  // namespace
}  // namespace velvarin::keys
