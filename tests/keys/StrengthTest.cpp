// The strength estimate: keys ordered as a person would expect in both
// formats, the verdicts at their edges, the age figure following the work
// factor, and the key cut where each format stops reading it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "keys/Passphrase.h"
#include "keys/Strength.h"

namespace velvarin::keys {
namespace {

constexpr int kWorkFactor = 18;  // what Velvarin writes

TEST(Strength, KeysRankAsAPersonWouldExpect) {
    if (!StrengthAvailable()) GTEST_SKIP() << "sin zxcvbn";
    for (const Format format : {Format::Velvarin, Format::Age}) {
        const SecretBytes generated = GeneratePassphrase(format);
        // Each group falls faster than every key of the next; all but the
        // generated passphrase in under a day.
        const std::vector<std::vector<std::string_view>> groups = {
            {""},
            {"password1", "123456"},
            {"mariposa", "qwertyuiop", "12/05/1987"},
            {generated.View()},
        };
        for (std::size_t g = 0; g + 1 < groups.size(); ++g) {
            for (const std::string_view weaker : groups[g]) {
                for (const std::string_view stronger : groups[g + 1])
                    EXPECT_LT(*GuessBits(weaker, format), *GuessBits(stronger, format))
                        << "«" << weaker << "» < «" << stronger << "»";
                EXPECT_EQ(EstimateStrength(weaker, format, kWorkFactor)->verdict, Verdict::VeryWeak) << weaker;
            }
        }
        EXPECT_EQ(EstimateStrength(generated.View(), format, kWorkFactor)->verdict, Verdict::VeryStrong)
            << generated.View();
    }
}

TEST(Strength, AgeStretchingLiftsTheSameKey) {
    if (!StrengthAvailable()) GTEST_SKIP() << "sin zxcvbn";
    // Ten random lower-case letters: minutes for Velvarin's format, which
    // costs a guess one key expansion, centuries behind scrypt.
    const std::string_view key = "vbqhxdjwkr";
    EXPECT_EQ(EstimateStrength(key, Format::Velvarin, kWorkFactor)->verdict, Verdict::VeryWeak);
    EXPECT_TRUE(BelowWarningTime(key, Format::Velvarin, kWorkFactor));
    EXPECT_GE(EstimateStrength(key, Format::Age, kWorkFactor)->verdict, Verdict::Acceptable);
    EXPECT_FALSE(BelowWarningTime(key, Format::Age, kWorkFactor));
    // Each step of the work factor doubles the time.
    EXPECT_DOUBLE_EQ(ExpectedSeconds(40, Format::Age, kWorkFactor + 1),
                     2 * ExpectedSeconds(40, Format::Age, kWorkFactor));
    EXPECT_DOUBLE_EQ(ExpectedSeconds(40, Format::Velvarin, 10), ExpectedSeconds(40, Format::Velvarin, kWorkFactor));
}

TEST(Strength, EachFormatReadsTheKeyAsItUsesIt) {
    if (!StrengthAvailable()) GTEST_SKIP() << "sin zxcvbn";
    // Velvarin's format counts a key's first 32 characters, a two-byte
    // character as one; age the first 256, so a huge key is estimated in
    // bounded time.
    const std::string first32 = "Xq7#mB2!pL9$vR4&kT8*wN3^zH6@cF5%";
    EXPECT_EQ(*GuessBits(first32 + "ñandú-sobra", Format::Velvarin), *GuessBits(first32, Format::Velvarin));
    std::string enes;
    for (int i = 0; i < 40; ++i) enes += "ñ";
    EXPECT_EQ(*GuessBits(enes, Format::Velvarin), *GuessBits(enes.substr(0, 64), Format::Velvarin));
    EXPECT_GT(*GuessBits(enes, Format::Velvarin), *GuessBits(enes.substr(0, 32), Format::Velvarin));

    std::string huge;
    while (huge.size() < 100'000) huge += first32;
    EXPECT_EQ(*GuessBits(huge, Format::Age), *GuessBits(huge.substr(0, kEstimatedCharacters), Format::Age));
    EXPECT_GT(*GuessBits(first32 + "ñandú-sobra", Format::Age), *GuessBits(first32, Format::Age));
}

TEST(Strength, VerdictsAtTheirEdges) {
    const double year = kSecondsPerYear;
    const struct {
        double seconds;
        Verdict verdict;
    } cases[] = {
        {0, Verdict::VeryWeak},
        {kSecondsPerDay * 0.999, Verdict::VeryWeak},
        {kSecondsPerDay, Verdict::Weak},
        {99.9 * year, Verdict::Weak},
        {100 * year, Verdict::Acceptable},
        {9999 * year, Verdict::Acceptable},
        {1e4 * year, Verdict::Strong},
        {1e6 * year, Verdict::VeryStrong},
        {std::exp2(1000), Verdict::VeryStrong},
    };
    for (const auto& c : cases) EXPECT_EQ(VerdictFor(c.seconds), c.verdict) << c.seconds;
}

TEST(Strength, WithoutZxcvbnSaysSo) {
    if (StrengthAvailable()) GTEST_SKIP() << "con zxcvbn";
    EXPECT_FALSE(EstimateStrength("password1", Format::Velvarin, kWorkFactor));
    EXPECT_FALSE(GuessBits("password1", Format::Age));
    EXPECT_FALSE(BelowWarningTime("password1", Format::Age, kWorkFactor));
}

}  // namespace
}  // namespace velvarin::keys
