// The age test kit: every vector gives its expected outcome, and releases
// exactly the plain text its `payload` hash names, whole or in pieces.
#include <gtest/gtest.h>

#include <set>

#include "AgeTestSupport.h"
#include "TestSupport.h"
#include "age/GivenFileKey.h"
#include "codec/CodecPath.h"

namespace velvarin::test {
namespace {

// Whole, a byte at a time (short files only: a byte a time through 16 MiB
// is slow and finds nothing more), and in pieces that cut lines and chunks.
std::vector<std::size_t> PieceSizesFor(const AgeVector& vector) {
    if (vector.file.size() < 100000) return {0, 1, 4099};
    return {0, 4099};
}

void ExpectRun(const AgeVector& vector, const DecryptRun& run, Outcome expected) {
    EXPECT_EQ(NameOf(run.outcome), NameOf(expected)) << run.message;
    // What was released must be what the test kit allows, no more, no less.
    const std::string* payload = vector.Field("payload");
    if (payload && (expected == Outcome::Success || expected == Outcome::PayloadFailure)) {
        EXPECT_EQ(Sha256Hex(run.released), *payload) << run.released.size() << " bytes released";
    } else if (expected != Outcome::Success) {
        EXPECT_EQ(run.released, "");
    }
}

TEST(AgeVectors, PassphraseVectorsGiveTheirExpectedOutcome) {
    int seen = 0;
    for (const AgeVector& vector : AgeVectors()) {
        const std::string* passphrase = vector.Field("passphrase");
        if (!passphrase) continue;
        ++seen;
        for (const std::size_t piece : PieceSizesFor(vector)) {
            SCOPED_TRACE(vector.name + ", pieces of " + std::to_string(piece));
            age::Decryptor decryptor(*passphrase);
            ExpectRun(vector, RunDecryptor(decryptor, vector.file, piece, piece == 1 ? 7 : 1 << 16),
                      OutcomeNamed(*vector.Field("expect")));
        }
    }
    EXPECT_EQ(seen, 26);
}

// Through a given file key, the checks that do not depend on the kind of
// recipient: a vector made for another kind gives its own outcome, but for
// these, where the fault lies in a public-key stanza's own rules (a point of
// the wrong size or order, an argument too many), which only that kind of
// recipient reads. "no match" vectors open with the right file key.
const std::set<std::string> kFaultsOfOtherRecipients = {
    "hybrid_extra_argument", "hybrid_identity",     "hybrid_long_share",     "hybrid_low_order",
    "hybrid_not_canonical_enc", "hybrid_short_share", "hybrid_x25519_arg",   "x25519_extra_argument",
    "x25519_identity",       "x25519_long_share",   "x25519_low_order",      "x25519_not_canonical_share",
    "x25519_short_share",
};

Outcome OutcomeWithFileKey(const AgeVector& vector) {
    const Outcome expected = OutcomeNamed(*vector.Field("expect"));
    if (expected == Outcome::NoMatch || kFaultsOfOtherRecipients.contains(vector.name)) return Outcome::Success;
    return expected;
}

void ExpectOutcomeWithFileKey(const AgeVector& vector, const std::string& fileKey) {
    const Bytes key = FromHex(fileKey);
    for (const std::size_t piece : PieceSizesFor(vector)) {
        SCOPED_TRACE(vector.name + ", pieces of " + std::to_string(piece));
        age::Decryptor decryptor(age::Decryptor::GivenFileKey{key});
        const Outcome expected = OutcomeWithFileKey(vector);
        const DecryptRun run = RunDecryptor(decryptor, vector.file, piece, piece == 1 ? 7 : 1 << 16);
        if (expected == Outcome::Success && !vector.Field("payload")) {
            EXPECT_EQ(NameOf(run.outcome), "success") << run.message;  // no hash to hold it to
        } else {
            ExpectRun(vector, run, expected);
        }
    }
}

TEST(AgeVectors, EveryFileKeyVectorGivesItsOutcomeThroughTheHeaderMacAndPayloadChecks) {
    int seen = 0;
    for (const AgeVector& vector : AgeVectors()) {
        const std::string* fileKey = vector.Field("file key");
        if (!fileKey) continue;
        ++seen;
        ExpectOutcomeWithFileKey(vector, *fileKey);
    }
    EXPECT_EQ(seen, 143);
}

// The armor's lines go through the codec's vector paths: its vectors give
// the same outcome on every path the processor has.
TEST(AgeVectors, ArmorVectorsGiveTheirOutcomeOnEveryCodecPath) {
    for (const CodecPath path : SupportedCodecPaths()) {
        SCOPED_TRACE(CodecPathName(path));
        const ScopedCodecPath scoped(path);
        int seen = 0;
        for (const AgeVector& vector : AgeVectors()) {
            const std::string* fileKey = vector.Field("file key");
            if (!fileKey || !vector.name.starts_with("armor")) continue;
            ++seen;
            ExpectOutcomeWithFileKey(vector, *fileKey);
        }
        EXPECT_EQ(seen, 33);
    }
}

TEST(AgeVectors, FilesForOtherRecipientsAreRefusedAsHavingNoPassphraseStanza) {
    int seen = 0;
    for (const AgeVector& vector : AgeVectors()) {
        const Outcome expected = OutcomeNamed(*vector.Field("expect"));
        if (vector.Field("passphrase") || (expected != Outcome::Success && expected != Outcome::NoMatch)) continue;
        ++seen;
        SCOPED_TRACE(vector.name);
        EXPECT_THROW(age::Decrypt(vector.file, "password"), age::ENoPassphraseStanza);
    }
    EXPECT_GT(seen, 20);
}

}  // namespace
}  // namespace velvarin::test
