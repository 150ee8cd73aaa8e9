// The age reader on any text: armor, header, stanzas, nonce and chunks, fed
// whole and in pieces. It must never crash or leak, allocate no more than
// its fixed buffers and what the input holds, give the same outcome and the
// same plain text however the text is cut, and give no plain text at all
// unless a chunk opened. The repair of a mangled armor must give a text that
// is its own repair, and for an armored text the strict reader took, the
// same outcome.
//
// The reader opens the header with the test kit's file key ("YELLOW
// SUBMARINE"), so that the seed corpus (the test kit's files) reaches the
// MAC and the payload. The first byte picks the size of the pieces (1 to
// 127, or whole) and, with its top bit, also a run with the passphrase
// "password" where the header's work factor is light enough.
#include <array>
#include <optional>
#include <string>

#include "FeedInPieces.h"
#include "FuzzSupport.h"
#include "age/Age.h"
#include "age/ArmorRepair.h"
#include "age/GivenFileKey.h"
#include "age/Header.h"

using namespace velvarin;

namespace {

constexpr std::array<std::uint8_t, 16> kFileKey = {'Y', 'E', 'L', 'L', 'O', 'W', ' ', 'S',
                                                    'U', 'B', 'M', 'A', 'R', 'I', 'N', 'E'};

struct Run {
    std::string released;
    std::string error;  // what() of the failure, empty on success
    bool operator==(const Run&) const = default;
};

Run Decrypt(age::Decryptor& decryptor, std::string_view text, std::size_t piece) {
    Run run;
    std::uint8_t buffer[1000];
    const auto drain = [&] {
        while (const std::size_t n = decryptor.Next(buffer, piece == 0 ? sizeof buffer : piece + 1)) {
            run.released.append(reinterpret_cast<const char*>(buffer), n);
        }
    };
    try {
        test::FeedInPieces(decryptor, text, piece, drain);
    } catch (const age::EDamaged& e) {
        run.error = std::string(e.what()) + " " + e.Detail();
    } catch (const age::EAge& e) {
        run.error = e.what();
    }
    return run;
}

// The passphrase stanza's work factor, when the header reads that far.
std::optional<int> WorkFactorOf(std::string_view text) {
    try {
        age::HeaderScanner scanner;
        const std::optional<std::size_t> end = scanner.End(text);
        if (!end) return std::nullopt;
        const std::optional<age::ScryptStanza> stanza = age::ReadScryptStanza(age::ParseHeader(text.substr(0, *end)));
        if (stanza) return stanza->workFactor;
    } catch (const age::EAge&) {
    }
    return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t piece = data[0] & 0x7F;
    const bool withPassphrase = data[0] & 0x80;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    fuzz::AllocationWatch::Start();
    age::Decryptor whole(age::Decryptor::GivenFileKey{kFileKey});
    const Run once = Decrypt(whole, text, 0);
    fuzz::AllocationWatch::Stop();
    if (fuzz::AllocationWatch::Watching()) {
        // A chunk's plain and sealed buffers, and the header held as text.
        FUZZ_CHECK(fuzz::AllocationWatch::Largest() <= age::kChunkBytes + 16 + 2 * text.size(),
                   "an allocation the input does not justify");
    }
    FUZZ_CHECK(once.error.empty() || once.released.size() % age::kChunkBytes == 0,
               "plain text given out of a chunk that did not open");

    age::Decryptor pieced(age::Decryptor::GivenFileKey{kFileKey});
    FUZZ_CHECK(Decrypt(pieced, text, piece) == once, "the same outcome whole and in pieces");

    if (const std::optional<std::string> repaired = age::RepairArmor(text)) {
        FUZZ_CHECK(age::RepairArmor(*repaired) == repaired, "a repaired armor is its own repair");
        age::Decryptor fromRepaired(age::Decryptor::GivenFileKey{kFileKey});
        const Run run = Decrypt(fromRepaired, *repaired, 0);
        FUZZ_CHECK(!once.error.empty() || text.starts_with(age::kBinaryStart) || run == once,
                   "a strict armor repairs to itself");
    }

    if (withPassphrase) {
        const std::optional<int> workFactor = WorkFactorOf(text);
        if (workFactor && *workFactor <= 10) {
            age::Decryptor byPassphrase("password");
            Decrypt(byPassphrase, text, piece);
        }
    }
    return 0;
}
