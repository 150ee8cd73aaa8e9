#include "envelope/Halves.h"

#include <exception>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "codec/Base64.h"
#include "envelope/EnvelopeParts.h"

namespace velvarin::detail {

namespace {

// The shortest text worth a second thread. Starting one took about 0.1 ms
// where this was measured, as long as one thread takes over 1 to 2 MiB;
// from 2 MiB on the two threads were ahead, from 4 MiB clearly.
constexpr std::size_t kTwoThreadsFrom = std::size_t{4} << 20;

// Runs `second` on a new thread while `first` runs on this one. False, with
// neither run, when no thread can be had. What `second` throws comes back in
// `failure`; what `first` throws goes on once `second` is done.
template <class First, class Second>
bool SideBySide(First&& first, Second&& second, std::exception_ptr& failure) {
    std::thread thread;
    try {
        thread = std::thread([&] {
            try {
                second();
            } catch (...) {
                failure = std::current_exception();
            }
        });
    } catch (const std::system_error&) {
        return false;
    }
    struct Joiner {
        std::thread& thread;
        ~Joiner() { thread.join(); }
    } joiner{thread};
    first();
    return true;
}

// Feeds `piece` to `operation` and writes what it gives to `out`, at most
// `room` bytes; returns how many it wrote.
template <class Operation, class Byte>
std::size_t RunThrough(Operation& operation, std::string_view piece, Byte* out, std::size_t room) {
    operation.Feed(piece);
    std::size_t written = 0;
    while (std::size_t n = operation.Next(out + written, room - written)) written += n;
    return written;
}

}  // namespace

bool WorthTwoThreads(std::size_t size) {
    static const bool secondCore = std::thread::hardware_concurrency() >= 2;
    return secondCore && size >= kTwoThreadsFrom;
}

bool EncryptInHalves(std::string_view text, const TextKey& key, TextEncryptor& whole, char* out, std::size_t size) {
    // The halves meet where a line of the encrypted text begins.
    const std::size_t lines = text.size() / kLineBytes / 2;
    const std::size_t from = lines * kLineBytes;
    const std::size_t firstChars = lines * kLineCharsWithEnd;
    std::size_t firstWritten = 0;
    std::exception_ptr failure;
    const bool ran = SideBySide(
        [&] { firstWritten = RunThrough(whole, text.substr(0, from), out, firstChars); },
        [&] {
            const auto* blockBefore = reinterpret_cast<const std::uint8_t*>(text.data() + from - 16);
            TextEncryptor rest = TextParts::EncryptorFrom(key, text.size(), from, blockBefore);
            char* const restOut = out + firstChars;
            const std::size_t written = RunThrough(rest, text.substr(from), restOut, size - firstChars);
            if (written + rest.Finish(restOut + written) != size - firstChars) {
                throw std::logic_error("EncryptInHalves: the second half's text is not the size expected");
            }
        },
        failure);
    if (!ran) return false;
    if (failure) std::rethrow_exception(failure);
    if (firstWritten != firstChars) throw std::logic_error("EncryptInHalves: the first half's text is not the size expected");
    return true;
}

bool DecryptInHalves(std::string_view text, const TextKey& key, std::int32_t length, std::uint8_t* out,
                     std::size_t room) {
    // The halves meet after the first `lines` lines and 48 characters of
    // the next: 48m + 36 decoded bytes, a whole number of Base64 groups and,
    // behind the header, of blocks. (Where a line begins, the header's 4
    // bytes would leave a block cut.)
    const std::size_t lines = text.size() / kLineCharsWithEnd / 2;
    const std::size_t cut = lines * kLineCharsWithEnd + 48;
    const std::uint64_t from = lines * kLineBytes + 32;
    const std::uint64_t mostBytes = Base64DecodedSizeBound(text.size());
    TextDecryptor first(key, mostBytes);
    TextParts::StopAt(first, from);
    std::exception_ptr failure;
    const bool ran = SideBySide(
        [&] { RunThrough(first, text.substr(0, cut), out, from + 64); },
        [&] {
            TextDecryptor rest = TextParts::DecryptorFrom(key, mostBytes, length, from);
            std::uint8_t* const restOut = out + from;
            const std::size_t written = RunThrough(rest, text.substr(cut), restOut, room - from);
            rest.Finish(restOut + written);
        },
        failure);
    // The second half is right only if the first one ends where it began.
    if (!ran || !TextParts::EndsAt(first, from)) return false;
    if (failure) std::rethrow_exception(failure);
    return true;
}

}  // namespace velvarin::detail
