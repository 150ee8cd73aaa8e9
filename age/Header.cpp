/*
 * Reads and writes the age header. HeaderScanner::End finds where the header stops in text that
 * arrives piece by piece, and keeps its place in lineStart_ and searched_ between calls so the
 * bytes of an unfinished line are not searched again. ParseHeader then checks the whole text line
 * by line, gathering stanzas and their Base64 bodies until the MAC line, which must end the text.
 * ReadScryptStanza takes the passphrase stanza out of the parsed Header. WriteHeaderWithoutMac and
 * AppendMacLine build the same grammar for writing, and the MAC is computed over the first one's
 * output between the two calls.
 */
#include "age/Header.h"

#include <algorithm>

#include "age/Age.h"
#include "age/Base64.h"

namespace velvarin::age {

namespace {

// A body line of exactly this length means the body goes on to the next line.
constexpr std::size_t kBodyLineChars = 64;
constexpr std::string_view kStanzaPrefix = "-> ";
constexpr std::string_view kMacPrefix = "---";
// Worked: 32 bytes are 256 bits, and 256 / 6 rounds up to 43 characters.
constexpr std::size_t kMacChars = 43;  // 32 bytes in Base64 without filling

// Every departure from the grammar ends in EDamaged with Damage::Header, with the detail appended
// to a fixed prefix.
[[noreturn]] void Malformed(const std::string& what) {
    throw EDamaged(Damage::Header, "la cabecera no es válida: " + what);
}

// An argument: one or more printable ASCII characters, no space.
bool IsArgument(std::string_view s) {
    // The range 33 to 126 leaves out space and control characters, so an argument cannot hold the
    // separator.
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= 33 && c <= 126; });
}

// Decodes Base64 without filling into a byte string; nothing when it is not
// the encoder's own text.
std::optional<std::vector<std::uint8_t>> DecodeBytes(std::string_view text) {
    // The buffer is sized to an upper bound and then cut down to the count the decoder reports.
    std::vector<std::uint8_t> bytes(DecodedSizeBound(text.size()));
    const std::optional<std::size_t> n = DecodeBase64(text, bytes.data());
    if (!n) return std::nullopt;
    bytes.resize(*n);
    return bytes;
}

// Splits at every single space. It always returns at least one element, and doubled or trailing
// spaces give empty strings: "a  b" becomes {"a", "", "b"}, which IsArgument then rejects.
std::vector<std::string> SplitArguments(std::string_view s) {
    std::vector<std::string> args;
    for (;;) {
        const std::size_t space = s.find(' ');
        args.emplace_back(s.substr(0, space));
        if (space == std::string_view::npos) return args;
        s.remove_prefix(space + 1);
    }
}

// The work factor as the stanza writes it: decimal digits, no leading zero.
int ParseWorkFactor(std::string_view digits) {
    // A first digit of 1 to 9 rules out "0" and any leading zero such as "018".
    const bool wellFormed = !digits.empty() && digits[0] >= '1' && digits[0] <= '9' &&
                            std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!wellFormed) Malformed("el factor de trabajo de scrypt no es un número decimal");
    // Three or more digits are refused before parsing, so stoi sees at most two digits and cannot
    // overflow.
    if (digits.size() > 2) throw EWorkFactorTooHigh(digits);
    const int value = std::stoi(std::string(digits));
    if (value > kMaxWorkFactor) throw EWorkFactorTooHigh(digits);
    return value;
}

}  // namespace

// Compares only as many characters as have arrived, so a partial "age-enc" passes while a wrong
// first byte throws at once.
std::optional<std::size_t> HeaderScanner::End(std::string_view text) {
    const std::size_t versionChars = std::min(text.size(), kVersionLine.size());
    if (text.substr(0, versionChars) != kVersionLine.substr(0, versionChars)) {
        Malformed("no empieza por «age-encryption.org/v1»");
    }
    while (lineStart_ < text.size()) {
        // Starting at searched_ skips the part of an unfinished line that an earlier call already
        // searched.
        const std::size_t end = text.find('\n', std::max(lineStart_, searched_));
        if (end == std::string_view::npos) {
            searched_ = text.size();
            return std::nullopt;
        }
        // Only the line's prefix is checked here. Its exact form is left to ParseHeader.
        if (text.substr(lineStart_).starts_with(kMacPrefix)) return end + 1;
        lineStart_ = end + 1;
    }
    // Reached when the text ends just after a complete line that was not the MAC line.
    return std::nullopt;
}

Header ParseHeader(std::string_view text) {
    // Unlike End, this needs the whole version line.
    if (!text.starts_with(kVersionLine)) Malformed("no empieza por «age-encryption.org/v1»");
    Header header;
    // The pointer stays valid because a new stanza is added only while open is null.
    Stanza* open = nullptr;  // the stanza whose body is being read
    std::size_t start = kVersionLine.size();
    for (;;) {
        const std::size_t end = text.find('\n', start);
        // This also covers text whose last line has no newline.
        if (end == std::string_view::npos) Malformed("termina antes de la línea de su MAC");
        const std::string_view line = text.substr(start, end - start);
        if (open) {
            if (line.size() > kBodyLineChars) Malformed("una línea de una estrofa pasa de 64 caracteres");
            const std::optional<std::vector<std::uint8_t>> bytes = DecodeBytes(line);
            if (!bytes) Malformed("una estrofa no está en Base64 canónico");
            open->body.insert(open->body.end(), bytes->begin(), bytes->end());
            // Only a line shorter than 64 characters, maybe empty, ends a body.
            if (line.size() < kBodyLineChars) open = nullptr;
        } else if (line.starts_with(kStanzaPrefix)) {
            // A bare "-> " gives the single argument "", which the next check rejects.
            std::vector<std::string> args = SplitArguments(line.substr(kStanzaPrefix.size()));
            if (!std::all_of(args.begin(), args.end(), IsArgument)) Malformed("una estrofa tiene un argumento vacío o no imprimible");
            Stanza& stanza = header.stanzas.emplace_back();
            // The type is safe to take from front() because SplitArguments never returns an empty
            // vector.
            stanza.type = std::move(args.front());
            stanza.args.assign(std::make_move_iterator(args.begin() + 1), std::make_move_iterator(args.end()));
            open = &stanza;
        } else if (line.starts_with(kMacPrefix)) {
            if (header.stanzas.empty()) Malformed("no tiene ninguna estrofa");
            // The line must be exactly 47 characters: "---", one space, then 43 of Base64.
            if (line.size() != kMacPrefix.size() + 1 + kMacChars || line[kMacPrefix.size()] != ' ') {
                Malformed("la línea de su MAC no es «--- » y 43 caracteres");
            }
            const std::optional<std::vector<std::uint8_t>> mac = DecodeBytes(line.substr(kMacPrefix.size() + 1));
            if (!mac || mac->size() != kMacBytes) Malformed("su MAC no está en Base64 canónico");
            // The MAC line must be the text's last, so the text must be exactly what End measured.
            if (end + 1 != text.size()) Malformed("sigue tras la línea de su MAC");
            std::copy(mac->begin(), mac->end(), header.mac.begin());
            // start is where the MAC line begins, so macInput runs through its "---". It points
            // into text, which must outlive the Header.
            header.macInput = text.substr(0, start + kMacPrefix.size());
            return header;
        } else {
            Malformed("tiene una línea que no es una estrofa ni su MAC");
        }
        start = end + 1;
    }
}

std::string WriteHeaderWithoutMac(const std::vector<Stanza>& stanzas) {
    std::string text(kVersionLine);
    for (const Stanza& stanza : stanzas) {
        // Together with the next line this writes "-> type".
        text += "->";
        text += ' ' + stanza.type;
        for (const std::string& arg : stanza.args) text += ' ' + arg;
        text += '\n';
        std::string body;
        AppendBase64(stanza.body, body);
        // Full lines, then a shorter one, empty when the body fills its lines.
        std::size_t at = 0;
        // at never passes body.size(), so the subtraction cannot wrap. Worked: a 43-character body
        // skips this loop and is written as one short line.
        for (; body.size() - at >= kBodyLineChars; at += kBodyLineChars) {
            text.append(body, at, kBodyLineChars);
            text += '\n';
        }
        text.append(body, at);
        text += '\n';
    }
    // No space or MAC is added yet: AppendMacLine appends " <43 characters>\n".
    text += kMacPrefix;
    return text;
}

void AppendMacLine(const std::array<std::uint8_t, kMacBytes>& mac, std::string& header) {
    header += ' ';
    AppendBase64(mac, header);
    header += '\n';
}

std::optional<ScryptStanza> ReadScryptStanza(const Header& header) {
    // The first stanza typed "scrypt" is taken, and the size check below rejects any others.
    const auto found = std::find_if(header.stanzas.begin(), header.stanzas.end(),
                                    [](const Stanza& s) { return s.type == kScryptType; });
    if (found == header.stanzas.end()) return std::nullopt;
    // A passphrase is the only way in, or it would authenticate nothing.
    if (header.stanzas.size() != 1) Malformed("una estrofa de contraseña no va sola");
    if (found->args.size() != 2) Malformed("la estrofa de contraseña no tiene dos argumentos");
    ScryptStanza stanza;
    const std::optional<std::vector<std::uint8_t>> salt = DecodeBytes(found->args[0]);
    // The salt must decode to exactly 16 bytes.
    if (!salt || salt->size() != stanza.salt.size()) Malformed("la sal de scrypt no son 16 bytes en Base64 canónico");
    std::copy(salt->begin(), salt->end(), stanza.salt.begin());
    stanza.workFactor = ParseWorkFactor(found->args[1]);
    // The body must be 32 bytes: the 16-byte file key sealed, plus its 16-byte tag.
    if (found->body.size() != stanza.body.size()) Malformed("la clave de archivo sellada no mide 32 bytes");
    std::copy(found->body.begin(), found->body.end(), stanza.body.begin());
    return stanza;
}

}  // namespace velvarin::age
