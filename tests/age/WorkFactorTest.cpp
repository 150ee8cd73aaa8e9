// What a text asks of scrypt, told before any derivation: read from a whole
// text in each of its forms, and given to the Decryptor's hook before scrypt
// runs, so that a costly text can be stopped before it costs anything.
#include <gtest/gtest.h>

#include <vector>

#include "TestSupport.h"
#include "age/Age.h"
#include "age/Armor.h"
#include "age/ArmorRepair.h"
#include "age/WorkFactor.h"

namespace velvarin::test {
namespace {

// A binary text written at work factor 9, its stanza then made to ask for
// `workFactor`: its MAC no longer holds, but the work factor is read, and
// acted on, before the MAC is checked.
std::string BinaryAsking(const std::string& workFactor) {
    const std::string text = age::Encrypt("hola", "k", age::Form::Binary, 9);
    const std::size_t at = text.find(" 9\n");
    return text.substr(0, at + 1) + workFactor + text.substr(at + 2);
}

std::string Armored(const std::string& binary) {
    age::ArmorWriter armor;
    std::string text;
    armor.Write(reinterpret_cast<const std::uint8_t*>(binary.data()), binary.size(), text);
    armor.Finish(text);
    return text;
}

std::string JoinedIntoOneLine(std::string text) {
    std::erase(text, '\n');
    return text;
}

TEST(WorkFactor, IsReadFromEveryFormOfAWholeTextWithoutDeriving) {
    const std::string costly = BinaryAsking("21");
    const std::optional<std::string> repaired = age::RepairArmor("> " + JoinedIntoOneLine(Armored(costly)));
    ASSERT_TRUE(repaired.has_value());
    const std::pair<const char*, std::string> read[] = {
        {"binary", costly},
        {"armored", Armored(costly)},
        {"armored with CR LF and blank lines", "\r\n" + std::string(Armored(costly)).insert(34, "\r")},
        {"repaired", *repaired},
    };
    for (const auto& [what, text] : read) EXPECT_EQ(age::WorkFactorOf(text), 21) << what;
    EXPECT_EQ(age::WorkFactorOf(age::Encrypt("hola", "k", age::Form::Armored, 3)), 3);

    const std::pair<const char*, std::string> unread[] = {
        {"refused unread: above 22", Armored(BinaryAsking("23"))},
        {"no passphrase stanza", "age-encryption.org/v1\n-> X25519 abc\nAAAA\n--- " + std::string(43, 'A') + "\n"},
        {"cut inside the header", costly.substr(0, costly.find("---"))},
        {"armor that is not strict", JoinedIntoOneLine(Armored(costly))},
        {"a legacy text", "QUJD\r\n"},
        {"empty", ""},
    };
    for (const auto& [what, text] : unread) EXPECT_EQ(age::WorkFactorOf(text), std::nullopt) << what;
}

struct Stop {};

TEST(WorkFactor, TheDecryptorTellsItBeforeScryptRuns) {
    // Stopped at 21, before 2 GiB and some seconds of scrypt.
    std::vector<int> told;
    age::Decryptor stopped("k", [&](int workFactor) {
        told.push_back(workFactor);
        throw Stop{};
    });
    const std::string costly = Armored(BinaryAsking("21"));
    stopped.Feed(costly);
    std::uint8_t out[64];
    EXPECT_THROW(stopped.Next(out, sizeof out), Stop);
    EXPECT_EQ(told, std::vector<int>{21});

    // Told once, before the passphrase is found wrong, or the text opens.
    const std::string text = age::Encrypt("hola", "k", age::Form::Armored, 9);
    for (const char* passphrase : {"otra", "k"}) {
        told.clear();
        age::Decryptor decryptor(passphrase, [&](int workFactor) { told.push_back(workFactor); });
        decryptor.Feed(text);
        try {
            std::size_t n = decryptor.Next(out, sizeof out);
            decryptor.Finish();
            n += decryptor.Next(out + n, sizeof out - n);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(out), n), "hola");
        } catch (const age::EWrongPassphrase&) {
            EXPECT_EQ(std::string(passphrase), "otra");
        }
        EXPECT_EQ(told, std::vector<int>{9}) << passphrase;
    }
}

TEST(WorkFactor, CostsMemoryAndTimeDoublingWithEachStep) {
    EXPECT_EQ(age::ScryptMemoryBytes(age::kWorkFactor), std::uint64_t{256} << 20);
    EXPECT_EQ(age::ScryptMemoryBytes(21), std::uint64_t{2} << 30);
    EXPECT_EQ(age::ScryptMemoryBytes(age::kMaxWorkFactor), std::uint64_t{4} << 30);
    const double seconds = age::ScryptSecondsEstimate(20);
    EXPECT_GT(seconds, 0.0);
    EXPECT_DOUBLE_EQ(age::ScryptSecondsEstimate(21), 2 * seconds);
}

}  // namespace
}  // namespace velvarin::test
