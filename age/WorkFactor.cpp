#include "age/WorkFactor.h"

#include <array>
#include <chrono>
#include <cmath>
#include <string>

#include "age/Age.h"
#include "age/Armor.h"
#include "age/Header.h"
#include "age/Primitives.h"

namespace velvarin::age {

namespace {

// Timed once to scale from: 16 MiB, past the processor's nearer caches, as
// the larger work factors are; smaller ones ran visibly faster per step.
constexpr int kTimedWorkFactor = 14;

// The header's text at the start of a whole age text, decoded from the
// armor where it is armored; nothing where it has no header's end.
std::optional<std::string> HeaderOf(std::string_view text) {
    const std::string_view start = text.substr(0, kMostHeaderBytes);
    HeaderScanner scanner;
    if (start.starts_with(kBinaryStart)) {
        const std::optional<std::size_t> end = scanner.End(start);
        if (!end) return std::nullopt;
        return std::string(start.substr(0, *end));
    }
    // Armored: a line at a time, until the header has ended.
    ArmorReader armor;
    std::array<std::uint8_t, kArmorLineBytes> line;
    std::string header;
    for (std::size_t used = 0; used < text.size() && header.size() <= kMostHeaderBytes;) {
        const std::size_t n = armor.Read(text, &used, line.data(), line.size());
        header.append(reinterpret_cast<const char*>(line.data()), n);
        if (const std::optional<std::size_t> end = scanner.End(header)) return header.substr(0, *end);
    }
    return std::nullopt;
}

}  // namespace

std::optional<int> WorkFactorOf(std::string_view text) {
    try {
        const std::optional<std::string> header = HeaderOf(text);
        if (!header) return std::nullopt;
        const std::optional<ScryptStanza> stanza = ReadScryptStanza(ParseHeader(*header));
        if (!stanza) return std::nullopt;
        return stanza->workFactor;
    } catch (const EAge&) {
        return std::nullopt;
    }
}

double ScryptSecondsEstimate(int workFactor) {
    static const double timedSeconds = [] {
        std::array<std::uint8_t, kKeyBytes> key;
        const std::array<std::uint8_t, 16> salt{};
        const auto start = std::chrono::steady_clock::now();
        Scrypt("medida", salt, kTimedWorkFactor, key);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }();
    return std::ldexp(timedSeconds, workFactor - kTimedWorkFactor);
}

}  // namespace velvarin::age
