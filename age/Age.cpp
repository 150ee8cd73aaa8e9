// Whole texts through the streaming encryptor and decryptor.
#include "age/Age.h"

#include <algorithm>
#include <string>

#include "platform/Secret.h"

namespace velvarin::age {

// --- Whole texts ---

namespace {

// Each drain round grows the result by this much, lets Next fill what it can, then trims the
// result back to what Next wrote.
constexpr std::size_t kWholeTextStep = 256 * 1024;

}  // namespace

std::string Encrypt(std::string_view plain, std::string_view passphrase, Form form, int workFactor) {
    Encryptor encryptor(passphrase, form, workFactor);
    std::string result;
    const auto drain = [&] {
        for (;;) {
            const std::size_t size = result.size();
            result.resize(size + kWholeTextStep);
            const std::size_t n = encryptor.Next(result.data() + size, kWholeTextStep);
            result.resize(size + n);
            // Next returns 0 once the fed piece is used up, or, after Finish, once all of the text
            // is out.
            if (n == 0) return;
        }
    };
    // Feed requires the piece before to be used up, so each Feed is drained before Finish releases
    // the last chunk and the rest of the text.
    encryptor.Feed(plain);
    drain();
    encryptor.Finish();
    drain();
    return result;
}

void Decrypt(std::string_view text, std::string_view passphrase, std::string& result) {
    // The plain text is shorter than its age text, so the result never moves
    // and leaves no copy behind in freed memory.
    result.clear();
    result.reserve(text.size());
    try {
        Decryptor decryptor(passphrase);
        const auto drain = [&] {
            for (;;) {
                const std::size_t size = result.size();
                // Capping the room at the spare capacity keeps each resize within the reservation
                // made above.
                const std::size_t room = std::min(kWholeTextStep, result.capacity() - size);
                result.resize(size + room);
                const std::size_t n = decryptor.Next(reinterpret_cast<std::uint8_t*>(result.data()) + size, room);
                result.resize(size + n);
                if (n == 0) return;
            }
        };
        decryptor.Feed(text);
        drain();
        decryptor.Finish();
        drain();
    } catch (...) {
        // Any failure, in the header, the armor or a chunk, wipes the plain text already given out
        // before the exception goes on, leaving the result empty.
        Wipe(result);
        throw;
    }
}

std::string Decrypt(std::string_view text, std::string_view passphrase) {
    std::string result;
    Decrypt(text, passphrase, result);
    return result;
}

}  // namespace velvarin::age
