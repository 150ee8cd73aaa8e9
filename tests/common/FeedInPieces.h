// An operation that takes its input piece by piece (Feed, then Finish) run
// over a whole input, for the tests and the fuzz targets that cut texts.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace velvarin::test {

// Feeds `input` to `stream` in pieces of `pieceSize` bytes (0: whole), then
// finishes it; `drain` takes the output after each piece and after the end.
template <typename Stream, typename Drain>
void FeedInPieces(Stream& stream, std::string_view input, std::size_t pieceSize, Drain drain) {
    const std::size_t step = pieceSize == 0 ? std::max<std::size_t>(input.size(), 1) : pieceSize;
    for (std::size_t at = 0; at < input.size(); at += step) {
        stream.Feed(input.substr(at, step));
        drain();
    }
    stream.Finish();
    drain();
}

}  // namespace velvarin::test
