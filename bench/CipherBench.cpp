// EncryptBlocks and DecryptBlocks on each cipher path, beside OpenSSL's
// AES-256-ECB over the same bytes. Both sides read from memory that is
// already touched and write into memory that is already touched; both have
// their key schedule made before the clock starts (ours: a keyed cipher).
#include <cstring>

#include "BenchSupport.h"
#include "ReferenceCipher.h"
#include "cipher/AES.h"
#include "cipher/CipherPath.h"

namespace velvarin::bench {

namespace {

void RegisterDirection(bool encrypt, const Size& size) {
    const std::string op = encrypt ? "EncryptBlocks" : "DecryptBlocks";
    const std::string anchor = op + "/EVP-aes-256-ecb/" + size.name;
    Register(anchor, size.bytes, [encrypt, bytes = size.bytes](benchmark::State& state) {
        EvpEcb evp(encrypt);
        evp.SetKey(Key32());
        const auto* in = reinterpret_cast<const std::uint8_t*>(RandomText(bytes).data());
        std::uint8_t* out = ScratchBuffer(bytes);
        for (auto _ : state) {
            evp.Run(in, out, bytes);
            benchmark::DoNotOptimize(out);
        }
    });
    for (CipherPath path : SupportedCipherPaths()) {
        // The portable path takes seconds a run on 64 MiB; it is measured on 1 KiB.
        if (path == CipherPath::Portable && size.bytes > 1024 * 1024) continue;
        const std::string name = op + "/" + CipherPathName(path) + "/" + size.name;
        Register(name, size.bytes, [encrypt, path, bytes = size.bytes](benchmark::State& state) {
            TKey256 key;
            std::copy(Key32(), Key32() + 32, key.begin());
            const KeyedCipher cipher(key, path);
            const auto* in = reinterpret_cast<const std::uint8_t*>(RandomText(bytes).data());
            std::uint8_t* out = ScratchBuffer(bytes);
            for (auto _ : state) {
                (encrypt ? EncryptBlocks : DecryptBlocks)(in, out, bytes / 16, cipher);
                benchmark::DoNotOptimize(out);
            }
        });
        double goal = 0;
        if (size.bytes > 1024 * 1024 && path == CipherPath::Vaes512) goal = 0.5;
        if (size.bytes > 1024 * 1024 && path == CipherPath::AesNi) goal = 1.0;
        AddRatio(op + " " + size.name + " (" + CipherPathName(path) + ") / EVP ECB", name, anchor, goal);
    }
}

// The constant-time portable path against the table-driven reference it
// replaced, block by block over 64 KiB (in cache), each direction.
void RegisterPortableAgainstTables(bool encrypt) {
    constexpr std::size_t kBytes = 64 * 1024;
    const std::string op = encrypt ? "EncryptBlocks" : "DecryptBlocks";
    const std::string tables = op + "/table-reference/64KiB", bitsliced = op + "/bitsliced/64KiB";
    Register(tables, kBytes, [encrypt](benchmark::State& state) {
        TKey256 key;
        std::copy(Key32(), Key32() + 32, key.begin());
        TRoundKeys w;
        ExpandKey(w, key);
        const auto* in = reinterpret_cast<const std::uint8_t*>(RandomText(kBytes).data());
        std::uint8_t* out = ScratchBuffer(kBytes);
        for (auto _ : state) {
            for (std::size_t i = 0; i < kBytes; i += 16) {
                TBlock128 block;
                std::memcpy(block.data(), in + i, 16);
                (encrypt ? EncryptBlock : DecryptBlock)(block, w);
                std::memcpy(out + i, block.data(), 16);
            }
            benchmark::DoNotOptimize(out);
        }
    });
    Register(bitsliced, kBytes, [encrypt](benchmark::State& state) {
        TKey256 key;
        std::copy(Key32(), Key32() + 32, key.begin());
        const KeyedCipher cipher(key, CipherPath::Portable);
        const auto* in = reinterpret_cast<const std::uint8_t*>(RandomText(kBytes).data());
        std::uint8_t* out = ScratchBuffer(kBytes);
        for (auto _ : state) {
            (encrypt ? EncryptBlocks : DecryptBlocks)(in, out, kBytes / 16, cipher);
            benchmark::DoNotOptimize(out);
        }
    });
    AddRatio(op + " 64KiB bitsliced / table reference", bitsliced, tables, encrypt ? 1.0 : 0);
}

}  // namespace

void RegisterCipherBenchmarks() {
    for (const Size& size : kSizes) {
        RegisterDirection(true, size);
        RegisterDirection(false, size);
    }
    RegisterPortableAgainstTables(true);
    RegisterPortableAgainstTables(false);
}

}  // namespace velvarin::bench
