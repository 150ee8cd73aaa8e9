// The two stream loops: the rest of a source through a keyed cipher onto a
// destination, block by block.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "cipher/AES.h"
#include "error/Error.h"
#include "platform/Secret.h"

namespace velvarin {

namespace {

// In-memory streams are read and written in place rather than through Read
// and WriteExact. The bytes, sizes and positions come out the same; each
// chunk is just not copied twice on its way through the cipher.
struct InMemory {
    TMemoryStream* memorySource = nullptr;
    TStringStream* stringSource = nullptr;
    TMemoryStream* memoryDestination = nullptr;

    InMemory(ByteSource& source, ByteSink& destination)
        : memorySource(dynamic_cast<TMemoryStream*>(&source)),
          stringSource(dynamic_cast<TStringStream*>(&source)),
          memoryDestination(dynamic_cast<TMemoryStream*>(&destination)) {
        // One stream on both sides: the plain reads and writes decide how
        // they meet.
        if (memoryDestination != nullptr && memoryDestination == memorySource) {
            memorySource = nullptr;
            memoryDestination = nullptr;
        }
    }

    // Whether both sides are read and written in place, with no buffer between.
    bool InPlace() const { return (memorySource != nullptr || stringSource != nullptr) && memoryDestination != nullptr; }

    // Up to `count` bytes of the source, in place or read into `buffer`.
    const std::uint8_t* Read(ByteSource& source, std::uint8_t* buffer, std::size_t count, std::size_t& n) {
        if (memorySource != nullptr) return TakeInPlace(*memorySource, memorySource->Memory(), memorySource->Size(), count, n);
        if (stringSource != nullptr) {
            const std::string& text = stringSource->DataString();
            return TakeInPlace(*stringSource, reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), count, n);
        }
        n = source.Read(buffer, count);
        return buffer;
    }

    // Where the next `count` bytes go: in place, grown as WriteExact grows
    // it (Written then moves the position), or `buffer`.
    std::uint8_t* Room(std::uint8_t* buffer, std::size_t count) {
        if (memoryDestination == nullptr) return buffer;
        const std::size_t position = memoryDestination->Position();
        if (count > SIZE_MAX - position) throw EOutOfMemory();
        if (position + count > memoryDestination->Size()) memoryDestination->SetSize(position + count);
        return memoryDestination->Memory() + position;
    }

    void Written(ByteSink& destination, const std::uint8_t* buffer, std::size_t count) {
        if (memoryDestination == nullptr) {
            destination.WriteExact(buffer, count);
        } else {
            memoryDestination->SetPosition(memoryDestination->Position() + count);
        }
    }

private:
    template <typename Stream>
    static const std::uint8_t* TakeInPlace(Stream& stream, const std::uint8_t* data, std::size_t size,
                                           std::size_t count, std::size_t& n) {
        const std::size_t position = stream.Position();
        if (position >= size) {
            n = 0;
            return data;
        }
        n = std::min(count, size - position);
        stream.SetPosition(position + n);
        return data + position;
    }
};

using Blocks = void (*)(const std::uint8_t* in, std::uint8_t* out, std::size_t count, const KeyedCipher& cipher);

constexpr std::size_t kChunk = 16 * 1024;

// Reads the source a chunk at a time rather than 16 bytes at a time. The
// output is the same as a block-by-block loop: every read's whole blocks, and
// a read that ends in 1 to 15 bytes gives one more block filled up with zeros.
// The chunk stays in the first-level cache while the cipher runs over it.
// `chunk` (kChunk bytes) is where a stream not taken in place is read into or
// written from; it may be null when both are taken in place.
void Run(InMemory& inMemory, ByteSource& source, ByteSink& destination, const KeyedCipher& cipher, Blocks blocks,
         std::uint8_t* chunk) {
    for (;;) {
        std::size_t n = 0;
        const std::uint8_t* in = inMemory.Read(source, chunk, kChunk, n);
        if (n == 0) break;
        const std::size_t whole = n / 16, rest = n % 16, rounded = 16 * whole + (rest != 0 ? 16 : 0);
        std::uint8_t* out = inMemory.Room(chunk, rounded);
        blocks(in, out, whole, cipher);
        if (rest != 0) {  // the last block, filled up with zeros
            SecretArray<std::uint8_t, 16> last;
            last.Get().fill(0);
            std::memcpy(last.Data(), in + 16 * whole, rest);
            blocks(last.Data(), out + 16 * whole, 1, cipher);
        }
        inMemory.Written(destination, out, rounded);
    }
}

void RunStream(ByteSource& source, ByteSink& destination, const KeyedCipher& cipher, Blocks blocks) {
    InMemory inMemory(source, destination);
    if (inMemory.InPlace()) return Run(inMemory, source, destination, cipher, blocks, nullptr);
    // The text passes through the chunk: it is wiped on the way out.
    SecretArray<std::uint8_t, kChunk> chunk;
    Run(inMemory, source, destination, cipher, blocks, chunk.Data());
}

}  // namespace

void EncryptStream(ByteSource& source, ByteSink& destination, const KeyedCipher& cipher) {
    RunStream(source, destination, cipher, EncryptBlocks);
}

void DecryptStream(ByteSource& source, ByteSink& destination, const KeyedCipher& cipher) {
    RunStream(source, destination, cipher, DecryptBlocks);
}

void EncryptStream(ByteSource& source, ByteSink& destination, const TRoundKeys& w) {
    EncryptStream(source, destination, KeyedCipher(w));
}

void DecryptStream(ByteSource& source, ByteSink& destination, const TRoundKeys& w) {
    DecryptStream(source, destination, KeyedCipher(w));
}

}  // namespace velvarin
