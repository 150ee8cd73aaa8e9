// CifrarCadena and DescifrarCadena beside OpenSSL's AES-256-ECB alone over
// the same text bytes. Both sides set their key up in every run (ours builds
// the key buffer and its schedule each call) and write into memory they keep
// from one run to the next: the forms of the operations that take the
// result string, and the same scratch buffer for OpenSSL.
//
// The forms that return a new string are measured too: each run they hand
// over fresh memory, whose first touch is what they then cost.
#include <map>
#include <utility>

#include "BenchSupport.h"
#include "cipher/CipherPath.h"
#include "codec/Base64.h"
#include "codec/CodecPath.h"
#include "envelope/Envelope.h"

namespace velvarin::bench {

namespace {

std::string_view Key() { return {reinterpret_cast<const char*>(Key32()), 32}; }

const std::string& EncryptedText(std::size_t bytes) {
    static std::map<std::size_t, std::string> texts;
    std::string& text = texts[bytes];
    if (text.empty()) text = CifrarCadena(RandomText(bytes), std::string(Key()));
    return text;
}

void FastestPaths() {
    SetCipherPath(SupportedCipherPaths().back());
    SetCodecPath(PreferredCodecPath());
}

void RegisterSize(const Size& size) {
    const std::size_t bytes = size.bytes;
    const std::string name(size.name);
    const std::string evpEncrypt = "EVP-aes-256-ecb/encrypt, key set up each run/" + name;
    const std::string evpDecrypt = "EVP-aes-256-ecb/decrypt, key set up each run/" + name;
    for (bool encrypt : {true, false}) {
        Register(encrypt ? evpEncrypt : evpDecrypt, bytes, [encrypt, bytes](benchmark::State& state) {
            EvpEcb evp(encrypt);
            const auto* in = reinterpret_cast<const std::uint8_t*>(RandomText(bytes).data());
            std::uint8_t* out = ScratchBuffer(bytes);
            for (auto _ : state) {
                evp.SetKey(Key32());
                evp.Run(in, out, bytes);
                benchmark::DoNotOptimize(out);
            }
        });
    }

    const std::string cifrar = "CifrarCadena/reused result/" + name;
    const std::string descifrar = "DescifrarCadena/reused result/" + name;
    Register(cifrar, bytes, [bytes](benchmark::State& state) {
        FastestPaths();
        std::string result;
        const std::string& text = RandomText(bytes);
        CifrarCadena(text, Key(), result);  // its memory, touched before the clock starts
        for (auto _ : state) {
            CifrarCadena(text, Key(), result);
            benchmark::DoNotOptimize(result.data());
        }
    });
    Register(descifrar, bytes, [bytes](benchmark::State& state) {
        FastestPaths();
        std::string result;
        const std::string& text = EncryptedText(bytes);
        DescifrarCadena(text, Key(), result);
        for (auto _ : state) {
            DescifrarCadena(text, Key(), result);
            benchmark::DoNotOptimize(result.data());
        }
    });
    AddRatio("CifrarCadena " + name + " (reused result) / EVP ECB encrypt", cifrar, evpEncrypt,
             bytes > 1024 * 1024 ? 0.55 : 0);
    AddRatio("DescifrarCadena " + name + " (reused result) / EVP ECB decrypt", descifrar, evpDecrypt,
             bytes > 1024 * 1024 ? 0.6 : 0);

    // What fresh memory costs shows only on large texts; on small ones the
    // timer's pause around the argument's copy would outweigh the work.
    if (bytes <= 1024 * 1024) return;
    const std::string cifrarNew = "CifrarCadena/new string/" + name;
    const std::string descifrarNew = "DescifrarCadena/new string/" + name;
    for (bool encrypt : {true, false}) {
        Register(encrypt ? cifrarNew : descifrarNew, bytes, [encrypt, bytes](benchmark::State& state) {
            FastestPaths();
            const std::string& text = encrypt ? RandomText(bytes) : EncryptedText(bytes);
            const std::string key(Key());
            for (auto _ : state) {
                state.PauseTiming();  // the caller's copy of the argument is not ours to count
                std::string argument = text;
                state.ResumeTiming();
                std::string result = encrypt ? CifrarCadena(std::move(argument), key)
                                             : DescifrarCadena(std::move(argument), key);
                benchmark::DoNotOptimize(result.data());
            }
        });
    }
    AddRatio("CifrarCadena " + name + " (new string) / EVP ECB encrypt", cifrarNew, evpEncrypt);
    AddRatio("DescifrarCadena " + name + " (new string) / EVP ECB decrypt", descifrarNew, evpDecrypt);
}

}  // namespace

void RegisterEnvelopeBenchmarks() {
    for (const Size& size : kSizes) RegisterSize(size);
}

}  // namespace velvarin::bench
