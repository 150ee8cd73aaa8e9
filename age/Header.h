// The header of an age file: the version line, the recipient stanzas and the
// MAC line, written and read strictly to the format's grammar.
//
//     age-encryption.org/v1
//     -> scrypt <salt> <work factor>
//     <body, Base64 without filling, in lines of 64, the last one shorter>
//     --- <HMAC-SHA-256 of everything up to "---">
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velvarin::age {

inline constexpr std::string_view kVersionLine = "age-encryption.org/v1\n";
inline constexpr std::size_t kFileKeyBytes = 16;
inline constexpr std::size_t kMacBytes = 32;
// A passphrase header takes about 150 bytes; headers with many recipients of
// other kinds take a few KiB. More than this is not worth holding.
inline constexpr std::size_t kMostHeaderBytes = 1 << 20;

struct Stanza {
    std::string type;               // the first argument
    std::vector<std::string> args;  // the others
    std::vector<std::uint8_t> body;
};

struct Header {
    std::vector<Stanza> stanzas;
    std::array<std::uint8_t, kMacBytes> mac{};
    std::string_view macInput;  // the header's text up to and including "---"
};

// Finds the end of the header in a file's text that arrives piece by piece:
// the first line after the version line that begins with "---" ends it.
class HeaderScanner {
public:
    // The header's size (to the end of its MAC line) once `text`, the file's
    // text so far, holds all of it; nothing while more text may complete it.
    // Throws EDamaged(Header) as soon as the text cannot be a header.
    std::optional<std::size_t> End(std::string_view text);

private:
    std::size_t lineStart_ = kVersionLine.size();  // of the first line not yet seen whole
    std::size_t searched_ = 0;                     // where that line's end is still to be looked for
};

// Parses a header's whole text (as HeaderScanner::End finds it); throws
// EDamaged(Header) where it departs from the grammar. The header points into
// `text`.
Header ParseHeader(std::string_view text);

// The header's text for `stanzas`, up to and including "---": what the MAC
// covers. Writing " <MAC>\n" behind it completes the header.
std::string WriteHeaderWithoutMac(const std::vector<Stanza>& stanzas);
void AppendMacLine(const std::array<std::uint8_t, kMacBytes>& mac, std::string& header);

// A passphrase stanza's contents, read by ReadScryptStanza.
struct ScryptStanza {
    std::array<std::uint8_t, 16> salt{};
    int workFactor = 0;
    std::array<std::uint8_t, kFileKeyBytes + 16> body{};  // the file key sealed, and its tag
};

inline constexpr std::string_view kScryptType = "scrypt";
// What the salt is prefixed with before it enters scrypt.
inline constexpr std::string_view kScryptSaltLabel = "age-encryption.org/v1/scrypt";

// The header's passphrase stanza, checked; nothing when it has none. Throws
// EDamaged(Header) for a passphrase stanza beside any other stanza or with
// malformed arguments or body, and EWorkFactorTooHigh past kMaxWorkFactor.
std::optional<ScryptStanza> ReadScryptStanza(const Header& header);

}  // namespace velvarin::age
