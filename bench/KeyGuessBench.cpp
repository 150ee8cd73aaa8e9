// What a guess at a key costs on one core of this machine, for scale beside
// the attacker model's figures (keys/AttackerModel.h), and what the strength
// estimate costs on the longest key it reads and on a far longer one.
//
//   keys/guess, Velvarin's format: one AES-256 key expansion (the project's
//       cipher, on the path in use) and one block deciphered;
//   keys/guess, age at work factor 18: one scrypt N = 2^18, r = 8, p = 1
//       through OpenSSL's EVP_PBE_scrypt;
//   keys/GuessBits: the estimate on a key of 256 characters (all it reads)
//       and of 10,000 (cut to 256), and zxcvbn on all 10,000 for contrast.
//
//     build/bench/velvarin_keys_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "cipher/AES.h"
#include "keys/Strength.h"
#include "keys/Zxcvbn.h"

namespace velvarin {
namespace {

// Guesses a second, of the benchmark's CPU time (the machine is shared).
void CountGuesses(benchmark::State& state) {
    state.counters["guesses/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void GuessVelvarinKey(benchmark::State& state) {
    TKey256 key{};
    TBlock128 block{};
    std::uint64_t guess = 0;
    for (auto _ : state) {
        ++guess;
        for (int i = 0; i < 8; ++i) key[i] = static_cast<std::uint8_t>(guess >> (8 * i));
        const KeyedCipher cipher(key);
        DecryptBlocks(block.data(), block.data(), 1, cipher);
        benchmark::DoNotOptimize(block);
    }
    CountGuesses(state);
}

void GuessAgeKey(benchmark::State& state) {
    constexpr std::string_view kPassphrase = "correct horse battery staple";
    const std::array<unsigned char, 16> salt{};
    std::array<unsigned char, 32> out{};
    for (auto _ : state) {
        if (EVP_PBE_scrypt(kPassphrase.data(), kPassphrase.size(), salt.data(), salt.size(), std::uint64_t{1} << 18,
                           8, 1, std::uint64_t{1} << 30, out.data(), out.size()) != 1)
            std::abort();
        benchmark::DoNotOptimize(out);
    }
    CountGuesses(state);
}

// Printable ASCII that repeats no pattern zxcvbn knows.
std::string RandomKey(std::size_t characters) {
    std::string key;
    std::uint32_t x = 2463534242;
    while (key.size() < characters) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        key += static_cast<char>('!' + x % 94);
    }
    return key;
}

void EstimateKey(benchmark::State& state) {
    const std::string key = RandomKey(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(keys::GuessBits(key, keys::Format::Age));
}

void ZxcvbnWholeKey(benchmark::State& state) {
    const std::string key = RandomKey(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(keys::detail::ZxcvbnBits(key));
}

BENCHMARK(GuessVelvarinKey)->Name("keys/guess, Velvarin's format");
BENCHMARK(GuessAgeKey)->Name("keys/guess, age at work factor 18")->Unit(benchmark::kMillisecond);
BENCHMARK(EstimateKey)->Name("keys/GuessBits")->Arg(256)->Arg(10'000)->Unit(benchmark::kMillisecond);
BENCHMARK(ZxcvbnWholeKey)->Name("keys/zxcvbn on the whole key")->Arg(10'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velvarin

BENCHMARK_MAIN();
