/*
 * Drives the age library's Decryptor and Encryptor over a text fed in pieces, turns the library's
 * exceptions into the test kit's outcome names, and loads the kit's vector files. RunDecryptor
 * feeds the text through FeedInPieces and drains the output after each piece, so the plain text
 * released before a failure is kept next to the outcome and message of the first age exception.
 * Outcome names convert both ways, so a vector's expect line and a test's failure report use the
 * same words. The vectors are read once, on the first call, from VELVARIN_AGE_VECTORS_DIR. Each is
 * parsed into fields and a file body that is inflated when zlib-compressed, and the list is sorted
 * by file name.
 */
#include "AgeTestSupport.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "FeedInPieces.h"
#include "TestSupport.h"

namespace velvarin::test {

// The match is exact and case-sensitive: any other spelling throws invalid_argument instead of
// falling back to some outcome.
Outcome OutcomeNamed(std::string_view expect) {
    if (expect == "success") return Outcome::Success;
    if (expect == "no match") return Outcome::NoMatch;
    if (expect == "HMAC failure") return Outcome::HmacFailure;
    if (expect == "header failure") return Outcome::HeaderFailure;
    if (expect == "payload failure") return Outcome::PayloadFailure;
    if (expect == "armor failure") return Outcome::ArmorFailure;
    throw std::invalid_argument("unknown expectation " + std::string(expect));
}

// Gives back the strings OutcomeNamed accepts, so NameOf(OutcomeNamed(s)) == s for each of the six
// names, and tests compare readable names.
std::string NameOf(Outcome outcome) {
    switch (outcome) {
        case Outcome::Success: return "success";
        case Outcome::NoMatch: return "no match";
        case Outcome::HmacFailure: return "HMAC failure";
        case Outcome::HeaderFailure: return "header failure";
        case Outcome::PayloadFailure: return "payload failure";
        case Outcome::ArmorFailure: return "armor failure";
    }
    // Only a value outside the six enumerators falls through the switch to here.
    return "?";
}

namespace {

// The test kit's kinds of failure, from ours: a passphrase that opens no
// stanza and a file with no passphrase stanza are both "no match", and a work
// factor refused unread is a header failure.
Outcome OutcomeOf(const age::EAge& e) {
    if (dynamic_cast<const age::EWrongPassphrase*>(&e) || dynamic_cast<const age::ENoPassphraseStanza*>(&e)) {
        return Outcome::NoMatch;
    }
    if (dynamic_cast<const age::EWorkFactorTooHigh*>(&e)) return Outcome::HeaderFailure;
    if (dynamic_cast<const age::EArmor*>(&e)) return Outcome::ArmorFailure;
    if (const auto* damaged = dynamic_cast<const age::EDamaged*>(&e)) {
        switch (damaged->Where()) {
            case age::Damage::Header: return Outcome::HeaderFailure;
            case age::Damage::HeaderMac: return Outcome::HmacFailure;
            case age::Damage::Payload: return Outcome::PayloadFailure;
        }
    }
    // An EAge matching none of the types above throws a logic_error, which RunDecryptor does not
    // catch, so the test stops instead of counting the failure as some outcome.
    throw std::logic_error("an age failure of no known kind");
}

}  // namespace

// FeedInPieces calls drain after each piece, so run.released holds every byte Next gave out before
// a failure, not only at the end.
DecryptRun RunDecryptor(age::Decryptor& decryptor, std::string_view text, std::size_t pieceSize, std::size_t room) {
    DecryptRun run;
    std::string buffer(room, '\0');
    const auto drain = [&] {
        // Next writes at most room bytes and returns how many; looping until it returns 0 takes
        // all it can give now, and a small room such as 7 makes it split its output.
        while (const std::size_t n = decryptor.Next(reinterpret_cast<std::uint8_t*>(buffer.data()), room)) {
            run.released.append(buffer, 0, n);
        }
    };
    // Only age exceptions become an outcome; any other exception propagates to the test.
    try {
        FeedInPieces(decryptor, text, pieceSize, drain);
    } catch (const age::EAge& e) {
        run.outcome = OutcomeOf(e);
        run.message = e.what();
    }
    return run;
}

// Unlike RunDecryptor, any exception propagates, because encryption has no expected outcomes to
// record.
std::string RunEncryptor(age::Encryptor& encryptor, std::string_view plain, std::size_t pieceSize, std::size_t room) {
    std::string text;
    std::string buffer(room, '\0');
    const auto drain = [&] {
        while (const std::size_t n = encryptor.Next(buffer.data(), room)) text.append(buffer, 0, n);
    };
    FeedInPieces(encryptor, plain, pieceSize, drain);
    return text;
}

std::string Sha256Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // For SHA-256 the digest is 32 bytes, so ToHex gives the 64-character form that a vector's
    // payload field holds.
    EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr);
    return ToHex(digest, size);
}

// fields is a multimap, so for a repeated key this returns one of its values. It returns null when
// the key is absent, which tells vector kinds apart.
const std::string* AgeVector::Field(const std::string& key) const {
    const auto found = fields.find(key);
    return found == fields.end() ? nullptr : &found->second;
}

namespace {

// Expects zlib-wrapped data (inflateInit, not raw deflate) and inflates it in 64 KiB rounds until
// inflate reports the stream's end.
std::string Inflate(const std::string& compressed) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) throw std::runtime_error("inflateInit");
    // zlib's API takes a non-const input pointer, but inflate only reads through it.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    z.avail_in = static_cast<uInt>(compressed.size());
    std::string out;
    int status = Z_OK;
    // Z_OK means progress with more to come; any other status, including running out of input
    // before the end, leaves the loop and is judged below.
    while (status == Z_OK) {
        char chunk[1 << 16];
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        status = inflate(&z, Z_NO_FLUSH);
        // Appends what this round wrote: the chunk size minus the room inflate left.
        out.append(chunk, sizeof chunk - z.avail_out);
    }
    // Frees zlib's state before the status check may throw.
    inflateEnd(&z);
    if (status != Z_STREAM_END) throw std::runtime_error("a vector's zlib data is damaged");
    return out;
}

AgeVector ReadVector(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string all{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // For "a: b\n\nBODY", blank is 4, the one header line is "a: b", and the file is everything
    // after the two newlines, "BODY", byte for byte.
    const std::size_t blank = all.find("\n\n");
    // This is checked before the blank-line test, so a file that could not be opened is reported
    // as unreadable rather than as lacking its blank line.
    if (!in.good() && !in.eof()) throw std::runtime_error("cannot read " + path.string());
    if (blank == std::string::npos) throw std::runtime_error("no blank line in " + path.string());
    AgeVector vector;
    vector.name = path.filename().string();
    // Since at stays below blank, find always stops at or before the blank line, and end is never
    // npos inside this loop.
    for (std::size_t at = 0; at < blank;) {
        const std::size_t end = all.find('\n', at);
        const std::string line = all.substr(at, end - at);
        const std::size_t colon = line.find(": ");
        if (colon == std::string::npos) throw std::runtime_error("a line without \": \" in " + path.string());
        // Each line is split at its first ": ", and emplace into the multimap keeps repeated keys
        // instead of overwriting them.
        vector.fields.emplace(line.substr(0, colon), line.substr(colon + 2));
        at = end + 1;
    }
    vector.file = all.substr(blank + 2);
    if (const std::string* compressed = vector.Field("compressed")) {
        // Only zlib is known; any other value throws instead of passing compressed bytes to a
        // test.
        if (*compressed != "zlib") throw std::runtime_error("unknown compression in " + path.string());
        vector.file = Inflate(vector.file);
    }
    return vector;
}

}  // namespace

const std::vector<AgeVector>& AgeVectors() {
    // A function-local static is built on the first call and shared after it; if loading throws,
    // the next call tries again.
    static const std::vector<AgeVector> vectors = [] {
        std::vector<AgeVector> all;
        for (const auto& entry : std::filesystem::directory_iterator(VELVARIN_AGE_VECTORS_DIR)) {
            all.push_back(ReadVector(entry.path()));
        }
        // directory_iterator's order is unspecified, so sorting by name gives every test the same
        // order.
        std::sort(all.begin(), all.end(), [](const AgeVector& a, const AgeVector& b) { return a.name < b.name; });
        // An empty directory throws, so a missing vector set fails the tests instead of leaving
        // their loops with nothing to check.
        if (all.empty()) throw std::runtime_error("no age vectors in " VELVARIN_AGE_VECTORS_DIR);
        return all;
    }();
    return vectors;
}

}  // namespace velvarin::test
